#pragma once
// The lifelong hexagram (终身卦): a six-line hexagram raised from the year, the
// lunar month, day and hour of birth, laid out with its palace, the stems and
// branches of its lines, the six relatives and spirits, world and response lines,
// hidden lines and the hexagram it changes into.
//
// Lines are characters: '1' yang, '2' yin, '3' moving yang, '4' moving yin. A
// trigram is three of them and a hexagram six, written top line first (the upper
// trigram first), so character k is line 6 - k counted from the bottom.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "calendar/CalendarDate.h"
#include "chart/ChartRecord.h"

namespace bazi::chart {

class TextWriter;

inline constexpr int kTrigrams = 8;            // 乾 兑 离 震 巽 坎 艮 坤, index [0, 7]
inline constexpr int kHexagramLines = 6;       // line rows [0, 5] from the bottom
inline constexpr int kPalacePositions = 8;     // positions [1, 8] within a palace
inline constexpr int kHexagramNamesId = 5503;  // string resource: 64 names of 8 GB bytes

class CLiuYaomp {
  public:
    // Raises the hexagram of a chart: its four pillars (CycleNumber), its lunar
    // date and time, and `selgua` (0 from the year stem, 1 from the year branch).
    void Compute(const PerPillar<std::int16_t>& pillars, const calendar::CalendarDate& lunar,
                 int selgua);
    // The laid-out text (UTF-8, "\n" line ends).
    const std::string& Text() const { return text_; }

    // Palace 0..7 (乾 兑 离 震 巽 坎 艮 坤) and position 1..8 of the main and changed hexagram.
    int MainPalace() const { return palace_[0]; }
    int MainPosition() const { return position_[0]; }
    int ChangedPalace() const { return palace_[1]; }
    int ChangedPosition() const { return position_[1]; }
    // Six line characters, upper trigram first: '1' yang, '2' yin, '3' / '4' moving.
    const std::string& MainLines() const { return lines_[0]; }
    const std::string& ChangedLines() const { return lines_[1]; }

    // The moving line, 1..6 from the bottom.
    int MovingLine() const { return moving_; }
    // World line 0..5 from the bottom of the main and changed hexagram; the
    // response line is three rows away.
    int MainWorld() const { return world_[0]; }
    int ChangedWorld() const { return world_[1]; }
    // Branch of each line, row 0 the bottom line.
    const std::array<int, kHexagramLines>& MainBranches() const { return branches_[0]; }
    const std::array<int, kHexagramLines>& ChangedBranches() const { return branches_[1]; }
    // The hidden line (伏神) of each row: its branch, or -1 when the row has none.
    const std::array<int, kHexagramLines>& HiddenBranches() const { return hidden_; }
    // The spirit 0..5 (玄武 青龙 朱雀 勾陈 腾蛇 白虎) of each row, row 0 the bottom line.
    const std::array<int, kHexagramLines>& Spirits() const { return spirits_; }

  private:
    friend void AppendLifelongHexagram(const PerPillar<std::int16_t>& pillars,
                                       const calendar::CalendarDate& lunar, int selgua,
                                       std::string& text);
    // The facts of the hexagram, without its text.
    void Raise(const PerPillar<std::int16_t>& pillars, const calendar::CalendarDate& lunar,
               int selgua);
    // Writes the laid-out text of the raised hexagram.
    void WriteText(const PerPillar<std::int16_t>& pillars, TextWriter& t) const;
    // Relative 0..4 (兄弟 子孙 妻财 官鬼 父母) of a branch from the main palace's element.
    int RelativeOf(int branch) const;

    std::string text_;
    std::array<std::string, 2> lines_;
    std::array<int, 2> palace_{};
    std::array<int, 2> position_{};
    std::array<int, 2> world_{};
    std::array<std::array<int, kHexagramLines>, 2> branches_{};
    std::array<int, kHexagramLines> hidden_{};
    std::array<int, kHexagramLines> spirits_{};
    int moving_ = 0;
    bool anyHidden_ = false;
};

// Finds the palace 0..7 and position 1..8 of six line characters (moving marks read
// as plain lines). False when the lines are not a hexagram.
bool FindHexagramPalace(const std::string& lines, int& palace, int& position);

// The three line characters of trigram 0..7, top line first ("111" for 乾).
std::string_view TrigramLines(int trigram);
// Name of trigram / palace 0..7: 乾 兑 离 震 巽 坎 艮 坤.
std::string_view TrigramName(int trigram);
// Element of palace 0..7 (乾 兑 金, 离 火, 震 巽 木, 坎 水, 艮 坤 土).
int PalaceElement(int palace);
// World line 0..5 from the bottom of palace position 1..8.
int WorldLineOfPosition(int position);
// Branches of the six lines of a hexagram (纳甲), row 0 the bottom line; each
// trigram counts as itself, whatever the palace.
std::array<int, kHexagramLines> HexagramBranches(const std::string& lines);
// Spirit 0..5 of each row (row 0 the bottom line) for day stem 0..9.
std::array<int, kHexagramLines> LineSpirits(int dayStem);
// Name of the hexagram at palace 0..7 and position 1..8, without its padding;
// read from string resource 5503.
std::string HexagramName(int palace, int position);

// Appends the header block: "终身卦：(用年干起)\r\n" or "(用年支起)", the text, "\r\n".
// The text's own "\n" line ends are kept as they are.
void AppendLifelongHexagram(const PerPillar<std::int16_t>& pillars,
                            const calendar::CalendarDate& lunar, int selgua, std::string& text);

}  // namespace bazi::chart
