#include "chart/CLiuYaomp.h"

#include <cstddef>
#include <vector>

#include "calendar/Names.h"
#include "chart/ChartFacts.h"
#include "chart/TextWriter.h"
#include "resources/Strings.h"
#include "text/GbText.h"

namespace bazi::chart {

namespace {

namespace cal = bazi::calendar;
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

// The six relatives and the six spirits, two characters each.
constexpr std::string_view kRelativeNames = "兄弟子孙妻财官鬼父母";
constexpr std::string_view kSpiritNames = "玄武青龙朱雀勾陈腾蛇白虎";
// Spirit of the top line by day stem (StemIndex 癸 0 .. 壬 9).
constexpr std::array<int, cal::kStems> kTopSpirit = {5, 0, 0, 1, 1, 2, 3, 4, 4, 5};

constexpr std::string_view kHiddenNone = "          ";  // a row without hidden line, 10 bytes
constexpr std::string_view kNoHiddenAtAll = "    ";     // no hidden line in the hexagram

constexpr std::size_t kNameWidth = 8;  // GB bytes of one hexagram name slot
// The world and response marks ("世", "应", none) of a row, padded to 5 GB bytes in the
// main hexagram and to 3 in the changed one; the stems of the first line, right-aligned
// in 4 GB bytes.
constexpr auto kMainMarks = PaddedCells(std::array<std::string_view, 3>{"世", "应", ""}, 5);
constexpr auto kChangedMarks = PaddedCells(std::array<std::string_view, 3>{"世", "应", ""}, 3);
constexpr std::size_t kStemWidth = 4;
constexpr auto kStemCells = PaddedCells<cal::kStems>(cal::kStemText, kStemWidth, true);
// Bytes the block 终身卦 takes.
constexpr std::size_t kLifelongHexagramBytes = 1024;

constexpr int Mod(int a, int m) {
    const int r = a % m;
    return r < 0 ? r + m : r;
}

constexpr std::size_t Index(int i) {
    return static_cast<std::size_t>(i);
}

constexpr char Plain(char c) {
    return c == '3' ? '1' : c == '4' ? '2' : c;
}

constexpr char Opposite(char c) {
    return Plain(c) == '1' ? '2' : '1';
}

// Character of line 1..6 (from the bottom) in a six-character hexagram.
constexpr std::size_t CharOfLine(int line) {
    return Index(kHexagramLines - line);
}

bool IsHexagram(const std::string& lines) {
    if (lines.size() != Index(kHexagramLines)) return false;
    for (const char c : lines) {
        if (c < '1' || c > '4') return false;
    }
    return true;
}

// Trigram index of three line characters ('1' to '4', moving lines read as plain):
// the trigram whose lines are the bits of 7 - t, top line first.
int TrigramOf(std::string_view three) {
    int bits = 0;
    for (std::size_t k = 0; k < 3; ++k) {
        if (Plain(three[k]) == '1') bits |= 1 << k;
    }
    return kTrigrams - 1 - bits;
}

// The six plain lines of a hexagram, upper trigram first.
using Lines = std::array<char, kHexagramLines>;

constexpr Lines Doubled(int trigram) {
    const std::string_view own = kTrigramLines[Index(trigram)];
    return {own[0], own[1], own[2], own[0], own[1], own[2]};
}

// The eight hexagrams of a palace, position 1 first: the doubled trigram, lines 1 to 5
// changed one after another, line 4 changed back (游魂), and the lower trigram
// restored (归魂).
constexpr std::array<Lines, kPalacePositions> PalaceHexagrams(int palace) {
    std::array<Lines, kPalacePositions> out{};
    Lines h = Doubled(palace);
    out[0] = h;
    for (int line = 1; line <= 5; ++line) {
        h[CharOfLine(line)] = Opposite(h[CharOfLine(line)]);
        out[Index(line)] = h;
    }
    h[CharOfLine(4)] = Opposite(h[CharOfLine(4)]);
    out[6] = h;
    const Lines own = Doubled(palace);
    for (std::size_t k = 3; k < 6; ++k) h[k] = own[k];
    out[7] = h;
    return out;
}

// Where a hexagram stands: its palace and position, or palace -1.
struct Place {
    int palace = -1;
    int position = 0;
};

// The hexagram of an upper and a lower trigram is looked for in the palace of its
// upper trigram and in the three palaces two, four and six after it.
constexpr Place SearchPlace(int upper, int lower) {
    const std::string_view u = kTrigramLines[Index(upper)];
    const std::string_view l = kTrigramLines[Index(lower)];
    const Lines wanted = {u[0], u[1], u[2], l[0], l[1], l[2]};
    for (int k = 0; k < 4; ++k) {
        const int p = (upper + 2 * k) % kTrigrams;
        const auto hexagrams = PalaceHexagrams(p);
        for (int i = 0; i < kPalacePositions; ++i) {
            if (hexagrams[Index(i)] == wanted) return {p, i + 1};
        }
    }
    return {};
}

// The places of the 64 hexagrams by upper and lower trigram.
constexpr auto kPlaces = [] {
    std::array<std::array<Place, kTrigrams>, kTrigrams> places{};
    for (int upper = 0; upper < kTrigrams; ++upper) {
        for (int lower = 0; lower < kTrigrams; ++lower) {
            places[Index(upper)][Index(lower)] = SearchPlace(upper, lower);
        }
    }
    return places;
}();

// Branches of the six lines of the hexagram of two trigrams, row 0 the bottom line.
std::array<int, kHexagramLines> BranchesOf(int upper, int lower) {
    std::array<int, kHexagramLines> out{};
    for (int row = 0; row < kHexagramLines; ++row) {
        const int t = row < 3 ? lower : upper;
        out[Index(row)] =
            Mod(kFirstBranch[Index(t)] + 2 * kBranchStep[Index(t)] * row, cal::kBranches);
    }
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

const std::string& NameSlot(const std::vector<std::string>& slots, int palace, int position) {
    return slots[Index(palace * kPalacePositions + position - 1)];
}

// A name slot without its padding.
std::string_view Trimmed(std::string_view slot) {
    const std::size_t first = slot.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return slot.substr(first, slot.find_last_not_of(' ') + 1 - first);
}

// The picture of a line: yang, yin, moving yang, moving yin (any other character).
constexpr std::array<std::string_view, 4> kPictures = {"━━━  ", "━　━  ", "━━━○", "━　━×"};

std::string_view Picture(char line) {
    return kPictures[line >= '1' && line <= '3' ? Index(line - '1') : 3];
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
    const std::string_view all(lines);
    const Place place =
        kPlaces[Index(TrigramOf(all.substr(0, 3)))][Index(TrigramOf(all.substr(3)))];
    if (place.palace < 0) return false;
    palace = place.palace;
    position = place.position;
    return true;
}

std::array<int, kHexagramLines> HexagramBranches(const std::string& lines) {
    std::array<int, kHexagramLines> out;
    out.fill(-1);
    if (!IsHexagram(lines)) return out;
    const std::string_view all(lines);
    return BranchesOf(TrigramOf(all.substr(0, 3)), TrigramOf(all.substr(3)));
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
    return std::string(Trimmed(NameSlot(NameSlots(), palace, position)));
}

void CLiuYaomp::Raise(const PerPillar<std::int16_t>& pillars, const calendar::CalendarDate& lunar,
                      int selgua) {
    const int yearStem = cal::CycleStem(pillars[Pillar::Year]);
    const int yearBranch = cal::CycleBranch(pillars[Pillar::Year]);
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

    lines_[0].assign(TrigramLines(upper)).append(TrigramLines(lower));
    lines_[1] = lines_[0];
    const std::size_t m = CharOfLine(moving_);
    lines_[0][m] = lines_[0][m] == '1' ? '3' : '4';
    lines_[1][m] = Opposite(lines_[1][m]);

    for (std::size_t k = 0; k < 2; ++k) {
        const std::string_view all(lines_[k]);
        const int u = TrigramOf(all.substr(0, 3));
        const int l = TrigramOf(all.substr(3));
        const Place place = kPlaces[Index(u)][Index(l)];
        palace_[k] = place.palace < 0 ? 0 : place.palace;
        position_[k] = place.palace < 0 ? 1 : place.position;
        world_[k] = WorldLineOfPosition(position_[k]);
        branches_[k] = BranchesOf(u, l);
    }

    // The hidden lines: the lines of the palace's own doubled trigram whose relative
    // the main hexagram lacks.
    std::array<bool, cal::kElements> present{};
    for (const int b : branches_[0]) present[Index(RelativeOf(b))] = true;
    const auto ownBranches = BranchesOf(palace_[0], palace_[0]);
    hidden_.fill(-1);
    anyHidden_ = false;
    for (int row = 0; row < kHexagramLines; ++row) {
        const int b = ownBranches[Index(row)];
        if (!present[Index(RelativeOf(b))]) {
            hidden_[Index(row)] = b;
            anyHidden_ = true;
        }
    }
    spirits_ = LineSpirits(cal::CycleStem(pillars[Pillar::Day]));
}

// Relatives count from the main palace's element, for both hexagrams.
int CLiuYaomp::RelativeOf(int branch) const {
    return Mod(cal::BranchElement(branch) - PalaceElement(palace_[0]), cal::kElements);
}

void CLiuYaomp::WriteText(const PerPillar<std::int16_t>& pillars, TextWriter& t) const {
    const auto lineText = [&](int branch) {
        t << FixedName<2>{kRelativeNames, RelativeOf(branch)} << name::Branch(branch)
          << name::Element(cal::BranchElement(branch));
    };
    // "世" on the world row, "应" on the response row, padded with blanks.
    const auto worldMark = [&](int row, int world, const std::array<Cell, 3>& marks) {
        t << marks[row == world ? 0 : row == (world + 3) % kHexagramLines ? 1 : 2];
    };

    t << "干支：";
    for (const Pillar p : kPillars) {
        t.CellOf(kStemCells, cal::CycleStem(pillars[p]), kStemWidth);
        t << name::Branch(cal::CycleBranch(pillars[p])) << name::Position(p);
    }
    t << "\n\n";

    const auto& slots = NameSlots();
    t << "主变卦    " << Trimmed(NameSlot(slots, palace_[0], position_[0])) << "("
      << TrigramName(palace_[0]) << "宫"
      << (position_[0] == 7   ? "-游魂)"
          : position_[0] == 8 ? "-归魂)"
                              : ")");
    // The changed hexagram's name is printed in its full slot, padding included.
    t << "  之  " << NameSlot(slots, palace_[1], position_[1]) << "(" << TrigramName(palace_[1])
      << "宫)";
    const auto voids = DayVoidBranches(pillars[Pillar::Day]);
    t << "  [空亡:" << name::Branch(voids[0]) << "、" << name::Branch(voids[1]) << "]\n\n";

    for (int row = kHexagramLines - 1; row >= 0; --row) {
        const std::size_t r = Index(row);
        const std::size_t c = Index(kHexagramLines - 1 - row);
        t << FixedName<2>{kSpiritNames, spirits_[r]};
        if (hidden_[r] >= 0) {
            t << " ";
            lineText(hidden_[r]);
            t << " ";
        } else {
            t << (anyHidden_ ? kHiddenNone : kNoHiddenAtAll);
        }
        t << Picture(lines_[0][c]);
        lineText(branches_[0][r]);
        t << " ";
        worldMark(row, world_[0], kMainMarks);
        t << Picture(lines_[1][c]);
        lineText(branches_[1][r]);
        t << " ";
        worldMark(row, world_[1], kChangedMarks);
        t << "\n\n";
    }
}

void CLiuYaomp::Compute(const PerPillar<std::int16_t>& pillars, const calendar::CalendarDate& lunar,
                        int selgua) {
    Raise(pillars, lunar, selgua);
    text_.clear();
    TextWriter t(text_);
    WriteText(pillars, t);
}

// Flattened, as a writer of a whole section (see TextWriter).
[[gnu::flatten]] void AppendLifelongHexagram(const PerPillar<std::int16_t>& pillars,
                                             const calendar::CalendarDate& lunar, int selgua,
                                             std::string& text) {
    CLiuYaomp hexagram;
    hexagram.Raise(pillars, lunar, selgua);
    TextWriter t(text, kLifelongHexagramBytes);
    t << "终身卦：" << (selgua == 0 ? "(用年干起)\r\n" : "(用年支起)\r\n");
    hexagram.WriteText(pillars, t);
    t << "\r\n";
}

}  // namespace bazi::chart
