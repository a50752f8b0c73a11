#include "chart/CLiuYaomp.h"

#include <cstddef>
#include <vector>

#include "calendar/Names.h"
#include "chart/ChartFacts.h"
#include "resources/Strings.h"
#include "text/GbText.h"

namespace bazi::chart {

namespace {

namespace cal = bazi::calendar;
using bazi::text::Align;
using bazi::text::padGb;

constexpr std::array<std::string_view, kTrigrams> kTrigramNames = {"乾", "兑", "离", "震",
                                                                   "巽", "坎", "艮", "坤"};
// Trigram t is written with the bits of 7 - t, lowest bit (the top line) first.
constexpr std::array<std::string_view, kTrigrams> kTrigramLines = {"111", "211", "121", "221",
                                                                   "112", "212", "122", "222"};
// BranchIndex of the bottom line of each trigram, and the step (in pairs of
// branches, +1 or -1) from one line to the next going up.
constexpr std::array<int, kTrigrams> kFirstBranch = {1, 6, 4, 1, 2, 3, 5, 8};
constexpr std::array<int, kTrigrams> kBranchStep = {1, -1, -1, 1, -1, 1, 1, -1};
constexpr std::array<int, kTrigrams> kPalaceElement = {4, 4, 2, 1, 1, 0, 3, 3};

constexpr std::array<std::string_view, 5> kRelativeNames = {"兄弟", "子孙", "妻财", "官鬼", "父母"};
constexpr std::array<std::string_view, 6> kSpiritNames = {"玄武", "青龙", "朱雀",
                                                          "勾陈", "腾蛇", "白虎"};
// Spirit of the top line by day stem (StemIndex 癸 0 .. 壬 9).
constexpr std::array<int, cal::kStems> kTopSpirit = {5, 0, 0, 1, 1, 2, 3, 4, 4, 5};

constexpr std::string_view kHiddenNone = "          ";  // a row without hidden line, 10 bytes
constexpr std::string_view kNoHiddenAtAll = "    ";     // no hidden line in the hexagram

constexpr std::size_t kNameWidth = 8;  // GB bytes of one hexagram name slot

int Mod(int a, int m) {
    const int r = a % m;
    return r < 0 ? r + m : r;
}

std::size_t Index(int i) {
    return static_cast<std::size_t>(i);
}

char Plain(char c) {
    return c == '3' ? '1' : c == '4' ? '2' : c;
}

char Opposite(char c) {
    return Plain(c) == '1' ? '2' : '1';
}

// Character of line 1..6 (from the bottom) in a six-character hexagram.
std::size_t CharOfLine(int line) {
    return Index(kHexagramLines - line);
}

bool IsHexagram(const std::string& lines) {
    if (lines.size() != Index(kHexagramLines)) return false;
    for (const char c : lines) {
        if (c < '1' || c > '4') return false;
    }
    return true;
}

std::string PlainLines(const std::string& lines) {
    std::string plain = lines;
    for (char& c : plain) c = Plain(c);
    return plain;
}

// Trigram index of three plain line characters, -1 when there is none.
int TrigramOf(std::string_view three) {
    for (int t = 0; t < kTrigrams; ++t) {
        if (kTrigramLines[Index(t)] == three) return t;
    }
    return -1;
}

// The eight hexagrams of a palace, position 1 first.
std::array<std::string, kPalacePositions> PalaceHexagrams(int palace) {
    const std::string own(kTrigramLines[Index(palace)]);
    std::array<std::string, kPalacePositions> out;
    std::string h = own + own;
    out[0] = h;
    for (int line = 1; line <= 5; ++line) {
        h[CharOfLine(line)] = Opposite(h[CharOfLine(line)]);
        out[Index(line)] = h;
    }
    h[CharOfLine(4)] = Opposite(h[CharOfLine(4)]);
    out[6] = h;
    h.replace(3, 3, own);
    out[7] = h;
    return out;
}

// The 64 name slots of string resource 5503, each padded to 8 GB bytes.
const std::vector<std::string>& NameSlots() {
    static const std::vector<std::string> slots = [] {
        const std::string_view all = resources::StringResource(kHexagramNamesId);
        const text::GbOffsetMap map(all);
        std::vector<std::string> out;
        for (std::size_t i = 0; i < Index(kTrigrams * kPalacePositions); ++i) {
            const std::size_t begin = map.utf8OffsetOfGbOffset(i * kNameWidth);
            const std::size_t end = map.utf8OffsetOfGbOffset((i + 1) * kNameWidth);
            out.push_back(padGb(all.substr(begin, end - begin), kNameWidth));
        }
        return out;
    }();
    return slots;
}

const std::string& NameSlot(int palace, int position) {
    return NameSlots()[Index(palace * kPalacePositions + position - 1)];
}

std::string_view Picture(char line) {
    switch (line) {
        case '1':
            return "━━━  ";
        case '2':
            return "━　━  ";
        case '3':
            return "━━━○";
        default:
            return "━　━×";
    }
}

// "世" on the world row, "应" on the response row, padded with blanks to `width` bytes.
std::string WorldMark(int row, int world, std::size_t width) {
    const std::string_view mark = row == world                          ? "世"
                                  : row == (world + 3) % kHexagramLines ? "应"
                                                                        : "";
    return padGb(mark, width);
}

}  // namespace

std::string_view TrigramLines(int trigram) {
    return kTrigramLines[Index(trigram)];
}

std::string_view TrigramName(int trigram) {
    return kTrigramNames[Index(trigram)];
}

int PalaceElement(int palace) {
    return kPalaceElement[Index(palace)];
}

int WorldLineOfPosition(int position) {
    if (position == 1) return 5;
    if (position == 7) return 3;
    if (position == 8) return 2;
    return position - 2;
}

bool FindHexagramPalace(const std::string& lines, int& palace, int& position) {
    if (!IsHexagram(lines)) return false;
    const std::string plain = PlainLines(lines);
    const int upper = TrigramOf(std::string_view(plain).substr(0, 3));
    for (int k = 0; k < 4; ++k) {
        const int p = (upper + 2 * k) % kTrigrams;
        const auto hexagrams = PalaceHexagrams(p);
        for (int i = 0; i < kPalacePositions; ++i) {
            if (hexagrams[Index(i)] == plain) {
                palace = p;
                position = i + 1;
                return true;
            }
        }
    }
    return false;
}

std::array<int, kHexagramLines> HexagramBranches(const std::string& lines) {
    std::array<int, kHexagramLines> out;
    out.fill(-1);
    if (!IsHexagram(lines)) return out;
    const std::string plain = PlainLines(lines);
    const int upper = TrigramOf(std::string_view(plain).substr(0, 3));
    const int lower = TrigramOf(std::string_view(plain).substr(3, 3));
    for (int row = 0; row < kHexagramLines; ++row) {
        const int t = row < 3 ? lower : upper;
        out[Index(row)] =
            Mod(kFirstBranch[Index(t)] + 2 * kBranchStep[Index(t)] * row, cal::kBranches);
    }
    return out;
}

std::array<int, kHexagramLines> LineSpirits(int dayStem) {
    const int top = kTopSpirit[Index(Mod(dayStem, cal::kStems))];
    std::array<int, kHexagramLines> out{};
    for (int row = 0; row < kHexagramLines; ++row) {
        out[Index(row)] = Mod(top - (kHexagramLines - 1 - row), 6);
    }
    return out;
}

std::string HexagramName(int palace, int position) {
    const std::string& slot = NameSlot(palace, position);
    const std::size_t first = slot.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return slot.substr(first, slot.find_last_not_of(' ') + 1 - first);
}

void CLiuYaomp::Compute(const std::array<std::int16_t, 4>& pillars,
                        const calendar::CalendarDate& lunar, int selgua) {
    const int yearStem = cal::CycleStem(pillars[0]);
    const int yearBranch = cal::CycleBranch(pillars[0]);
    // The year counted 甲 1 .. 癸 10, or 子 1 .. 亥 12.
    const int v =
        selgua == 0 ? (yearStem == 0 ? 10 : yearStem) : (yearBranch == 0 ? 12 : yearBranch);
    const int s1 = v + lunar.month + lunar.day;
    int upper = Mod(s1, kTrigrams) - 1;
    if (upper < 0) upper = kTrigrams - 1;
    // The hour counted 子 1 .. 亥 12; hour 23 belongs to the 子 hour.
    int hour = lunar.hour;
    if (Mod(hour, 2) == 1) hour = Mod(hour + 1, 24);
    const int s2 = s1 + hour / 2 + 1;
    int lower = Mod(s2, kTrigrams) - 1;
    if (lower < 0) lower = kTrigrams - 1;
    moving_ = Mod(s2, kHexagramLines);
    if (moving_ == 0) moving_ = kHexagramLines;

    lines_[0] = std::string(TrigramLines(upper)) + std::string(TrigramLines(lower));
    lines_[1] = lines_[0];
    const std::size_t m = CharOfLine(moving_);
    lines_[0][m] = lines_[0][m] == '1' ? '3' : '4';
    lines_[1][m] = Opposite(lines_[1][m]);

    for (std::size_t k = 0; k < 2; ++k) {
        palace_[k] = 0;
        position_[k] = 1;
        FindHexagramPalace(lines_[k], palace_[k], position_[k]);
        world_[k] = WorldLineOfPosition(position_[k]);
        branches_[k] = HexagramBranches(lines_[k]);
    }

    // Relatives count from the main palace's element, for both hexagrams.
    const int element = PalaceElement(palace_[0]);
    const auto relative = [element](int branch) {
        return Mod(cal::BranchElement(branch) - element, cal::kElements);
    };
    std::array<bool, cal::kElements> present{};
    for (const int b : branches_[0]) present[Index(relative(b))] = true;
    const std::string own(TrigramLines(palace_[0]));
    const auto ownBranches = HexagramBranches(own + own);
    hidden_.fill(-1);
    bool anyHidden = false;
    for (int row = 0; row < kHexagramLines; ++row) {
        const int b = ownBranches[Index(row)];
        if (!present[Index(relative(b))]) {
            hidden_[Index(row)] = b;
            anyHidden = true;
        }
    }
    spirits_ = LineSpirits(cal::CycleStem(pillars[2]));

    const auto lineText = [&](int branch) {
        std::string s(kRelativeNames[Index(relative(branch))]);
        s += cal::BranchName(branch);
        s += cal::ElementName(cal::BranchElement(branch));
        return s;
    };

    std::string& t = text_;
    t = "干支：";
    constexpr std::array<std::string_view, 4> kPillarSuffix = {"年", "月", "日", "时"};
    for (std::size_t i = 0; i < 4; ++i) {
        t += padGb(cal::StemName(cal::CycleStem(pillars[i])), 4, Align::Right);
        t += cal::BranchName(cal::CycleBranch(pillars[i]));
        t += kPillarSuffix[i];
    }
    t += "\n\n";

    t += "主变卦    ";
    t += HexagramName(palace_[0], position_[0]);
    t += "(";
    t += TrigramName(palace_[0]);
    t += "宫";
    t += position_[0] == 7 ? "-游魂)" : position_[0] == 8 ? "-归魂)" : ")";
    t += "  之  ";
    // The changed hexagram's name is printed in its full slot, padding included.
    t += NameSlot(palace_[1], position_[1]);
    t += "(";
    t += TrigramName(palace_[1]);
    t += "宫)";
    const auto voids = DayVoidBranches(pillars[2]);
    t += "  [空亡:";
    t += cal::BranchName(voids[0]);
    t += "、";
    t += cal::BranchName(voids[1]);
    t += "]\n\n";

    for (int row = kHexagramLines - 1; row >= 0; --row) {
        const std::size_t r = Index(row);
        const std::size_t c = Index(kHexagramLines - 1 - row);
        t += kSpiritNames[Index(spirits_[r])];
        if (hidden_[r] >= 0) {
            t += " " + lineText(hidden_[r]) + " ";
        } else {
            t += anyHidden ? kHiddenNone : kNoHiddenAtAll;
        }
        t += Picture(lines_[0][c]);
        t += lineText(branches_[0][r]) + " ";
        t += WorldMark(row, world_[0], 5);
        t += Picture(lines_[1][c]);
        t += lineText(branches_[1][r]) + " ";
        t += WorldMark(row, world_[1], 3);
        t += "\n\n";
    }
}

void AppendLifelongHexagram(const std::array<std::int16_t, 4>& pillars,
                            const calendar::CalendarDate& lunar, int selgua, std::string& text) {
    CLiuYaomp hexagram;
    hexagram.Compute(pillars, lunar, selgua);
    text += "终身卦：";
    text += selgua == 0 ? "(用年干起)\r\n" : "(用年支起)\r\n";
    text += hexagram.Text();
    text += "\r\n";
}

}  // namespace bazi::chart
