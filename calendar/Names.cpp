/*
 * Turns the small integers of the cycle vocabulary into UTF-8 text and recognises groups of three
 * or four branches. The name functions read constant tables through Pick, or cut equal-width
 * entries out of one long text through Slice; both return an empty view for an index out of range.
 * The views point into static storage, so callers may keep them. The group rules return an element
 * or a code, or -1 when the branches do not form the group, and the order of the arguments does
 * not matter.
 */
#include "calendar/Names.h"

#include <array>
#include <cstddef>

namespace bazi::calendar {

namespace {

// The sign is tested before the cast, because a negative index such as the -1 of a failed lookup
// would turn into a huge unsigned number.
template <std::size_t N>
std::string_view Pick(const std::array<std::string_view, N>& table, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= N) return {};
    return table[static_cast<std::size_t>(index)];
}

// The last stem stands at index 0 so that a cycle number modulo 10 is the index: pair 10 gives 0,
// 癸.
constexpr std::array<std::string_view, 10> kStemNames = {"癸", "甲", "乙", "丙", "丁",
                                                         "戊", "己", "庚", "辛", "壬"};
constexpr std::array<std::string_view, 12> kBranchNames = {"亥", "子", "丑", "寅", "卯", "辰",
                                                           "巳", "午", "未", "申", "酉", "戌"};
constexpr std::array<std::string_view, 12> kZodiacNames = {"猪", "鼠", "牛", "虎", "兔", "龙",
                                                           "蛇", "马", "羊", "猴", "鸡", "狗"};
constexpr std::array<std::string_view, 5> kElementNames = {"水", "木", "火", "土", "金"};
// Indexed by element * 2 + 1 for yang or + 0 for yin, so 阳木 is 1 * 2 + 1 = 3.
constexpr std::array<std::string_view, 10> kPolarNames = {"阴水", "阳水", "阴木", "阳木", "阴火",
                                                          "阳火", "阴土", "阳土", "阴金", "阳金"};
constexpr std::array<std::string_view, 10> kTenGodNames = {"比肩", "劫财", "食神", "伤官", "偏财",
                                                           "正财", "七杀", "正官", "偏印", "正印"};
constexpr std::array<std::string_view, 10> kTenGodShort = {"比", "劫", "食", "伤", "才",
                                                           "财", "杀", "官", "枭", "印"};
// Each group covers two neighbouring ten gods, group = god / 2: 七杀 (6) and 正官 (7) both give 3, 官杀.
constexpr std::array<std::string_view, 5> kTenGodGroups = {"比劫", "食伤", "财星", "官杀", "印枭"};
constexpr std::array<std::string_view, 5> kSeasonNames = {"旺", "相", "休", "囚", "死"};
constexpr std::array<std::string_view, 7> kWeekdayNames = {"日", "一", "二", "三",
                                                           "四", "五", "六"};
constexpr std::array<std::string_view, 12> kWesternSigns = {
    "白羊", "金牛", "双子", "巨蟹", "狮子", "处女", "天秤", "天蝎", "人马", "摩羯", "宝瓶", "双鱼"};
constexpr std::array<std::string_view, 9> kPalaceNames = {"离", "坎", "坤", "震", "巽",
                                                          "中", "乾", "兑", "艮"};

// The name tables and their one-text forms in the header name the same characters.
template <std::size_t N>
constexpr bool SameAsText(const std::array<std::string_view, N>& names, std::string_view text,
                          std::size_t bytesEach) {
    for (std::size_t i = 0; i < N; ++i) {
        if (names[i] != text.substr(bytesEach * i, bytesEach)) return false;
    }
    // The loop alone would accept a text with extra characters at its end; the size test rejects
    // it.
    return text.size() == bytesEach * N;
}
// The last argument is the bytes per name, 3 for each character. Changing a name or the order in
// only one of the two forms stops the build.
static_assert(SameAsText(kStemNames, kStemText, 3));
static_assert(SameAsText(kBranchNames, kBranchText, 3));
static_assert(SameAsText(kElementNames, kElementText, 3));
static_assert(SameAsText(kTenGodShort, kTenGodShortText, 3));
static_assert(SameAsText(kSeasonNames, kSeasonStateText, 3));
static_assert(SameAsText(kTenGodNames, kTenGodText, 6));
static_assert(SameAsText(kTenGodGroups, kTenGodGroupText, 6));

// Name at `index` in a text of equal-width entries of `chars` characters each
// (every character here takes three UTF-8 bytes).
std::string_view Slice(std::string_view text, int index, int count, std::size_t charsEach,
                       std::size_t gapBytes) {
    if (index < 0 || index >= count) return {};
    // The gap belongs to the stride but not to the result: a term entry is 2 * 3 + 1 = 7 bytes
    // wide, so index 2 starts at byte 14 and yields 立春 without its blank.
    const std::size_t width = charsEach * 3 + gapBytes;
    return text.substr(static_cast<std::size_t>(index) * width, charsEach * 3);
}

bool Valid(int branch) {
    return detail::ValidBranch(branch);
}

}  // namespace

std::string_view StemName(int stem) {
    return Pick(kStemNames, stem);
}
std::string_view BranchName(int branch) {
    return Pick(kBranchNames, branch);
}
std::string_view ZodiacName(int branch) {
    return Pick(kZodiacNames, branch);
}
std::string_view ElementName(int element) {
    return Pick(kElementNames, element);
}
std::string_view PolarElementName(int code) {
    return Pick(kPolarNames, code);
}
std::string_view TenGodName(int god) {
    return Pick(kTenGodNames, god);
}
std::string_view TenGodShortName(int god) {
    return Pick(kTenGodShort, god);
}
std::string_view TenGodGroupName(int group) {
    return Pick(kTenGodGroups, group);
}
std::string_view StageName(int stage) {
    return Pick(detail::kStageNames, stage);
}
std::string_view SeasonStateName(int state) {
    return Pick(kSeasonNames, state);
}
std::string_view NayinName(int nayin) {
    return Pick(detail::kNayinNames, nayin);
}
std::string_view WeekdayName(int weekday) {
    return Pick(kWeekdayNames, weekday);
}
std::string_view WesternSignName(int sign) {
    return Pick(kWesternSigns, sign);
}
std::string_view PalaceName(int palace) {
    return Pick(kPalaceNames, palace);
}
std::string_view MansionName(int mansion) {
    return Slice(kMansionText, mansion, 28, 1, 0);
}
std::string_view SolarTermName(int index) {
    return Slice(kSolarTermText, index, 24, 2, 1);
}
std::string_view SectionalTermName(int month) {
    // Sectional terms sit at the even indices: month 2 gives 2, 立春, and month 12 gives 22, 大雪.
    // Months 0 and 13 give -2 and 24, hence an empty name.
    return SolarTermName(2 * (month - 1));
}

int StemPolarElement(int stem) {
    return detail::PickInt(detail::kStemPolar, stem);
}
int BranchPolarElement(int branch) {
    return detail::PickInt(detail::kBranchPolar, branch);
}

int StepCycle(int cycle, int delta) {
    // Floor modulo keeps backward steps in range: 0 stepped by -1 is 59, where plain % would leave
    // -1.
    return detail::FloorMod(cycle + delta, kCycle);
}

int ThreeCombination(int b1, int b2, int b3) {
    if (!Valid(b1) || !Valid(b2) || !Valid(b3)) return -1;
    // Without this test a repeated branch such as 1, 1, 5 would pass the remainder test below.
    if (b1 == b2 || b2 == b3 || b1 == b3) return -1;
    // Only three branches share each remainder modulo 4, so three different ones with equal
    // remainders are the whole group: 1, 5, 9 leave 1, which selects element 0, water.
    if (b1 % 4 != b2 % 4 || b2 % 4 != b3 % 4) return -1;
    return detail::kCombinationElement[static_cast<std::size_t>(b1 % 4)];
}

namespace {
// The set of the branches given, bit b for branch b; the sets below are compared
// with it instead of sorting the branches.
template <class... B>
constexpr unsigned BranchSet(B... branches) {
    // Branches must be validated first, since shifting by a negative count is undefined. A
    // repeated branch sets the same bit again, leaving a smaller set that cannot equal a full
    // group.
    return ((1u << branches) | ...);
}
}  // namespace

int ThreeMeeting(int b1, int b2, int b3) {
    if (!Valid(b1) || !Valid(b2) || !Valid(b3)) return -1;
    // Three consecutive branches from 亥, 寅, 巳 or 申.
    static constexpr std::array<int, 4> kMeetingElement = {0, 1, 2, 4};
    const unsigned set = BranchSet(b1, b2, b3);
    for (int k = 0; k < 4; ++k) {
        // Group k holds branches 3k to 3k + 2: 8, 6, 7 match k = 2, fire. The element comes from a
        // table because earth, 3, is skipped and k = 3 means metal, 4.
        if (set == BranchSet(3 * k, 3 * k + 1, 3 * k + 2)) {
            return kMeetingElement[static_cast<std::size_t>(k)];
        }
    }
    return -1;
}

int EarthMeeting(int b1, int b2, int b3, int b4) {
    if (!Valid(b1) || !Valid(b2) || !Valid(b3) || !Valid(b4)) return -1;
    return BranchSet(b1, b2, b3, b4) == BranchSet(2, 5, 8, 11) ? 3 : -1;
}

int ThreePunishment(int b1, int b2, int b3) {
    if (!Valid(b1) || !Valid(b2) || !Valid(b3)) return -1;
    const unsigned set = BranchSet(b1, b2, b3);
    // The result is the lowest branch index of the group, not an element.
    if (set == BranchSet(2, 8, 11)) return 2;
    if (set == BranchSet(3, 6, 9)) return 3;
    return -1;
}

}  // namespace bazi::calendar
