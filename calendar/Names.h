#pragma once
// The cycle vocabulary: stems, branches, the sixty pairs, elements, ten gods,
// growth stages, seasonal states, sound elements and the other name tables, with
// the rules that relate them. Facts are small integers everywhere in the system;
// they become text only through the tables here.
//
// Index conventions: StemIndex 0..9 with 癸 = 0, 甲 = 1; BranchIndex 0..11 with
// 亥 = 0, 子 = 1; CycleNumber 0..59 with stem n % 10 and branch n % 12 (0 = 癸亥,
// 1 = 甲子); ElementIndex 0 水 1 木 2 火 3 土 4 金 (generating order).
#include <array>
#include <cstddef>
#include <string_view>

namespace bazi::calendar {

inline constexpr int kStems = 10;
inline constexpr int kBranches = 12;
inline constexpr int kCycle = 60;
inline constexpr int kElements = 5;

// ---- name tables (UTF-8) ------------------------------------------------------
std::string_view StemName(int stem);          // [0, 9]
std::string_view BranchName(int branch);      // [0, 11]
std::string_view ZodiacName(int branch);      // [0, 11]
std::string_view ElementName(int element);    // [0, 4]
std::string_view PolarElementName(int code);  // [0, 9]
std::string_view TenGodName(int god);         // [0, 9] full name, 比肩 ..
std::string_view TenGodShortName(int god);    // [0, 9] 比 劫 食 伤 才 财 杀 官 枭 印
std::string_view TenGodGroupName(int group);  // [0, 4]
std::string_view StageName(int stage);        // [0, 11] 长生 ..
std::string_view SeasonStateName(int state);  // [0, 4] 旺 相 休 囚 死
std::string_view NayinName(int nayin);        // [0, 29]
std::string_view WeekdayName(int weekday);    // [0, 6], Sunday 0: 日 一 .. 六
std::string_view WesternSignName(int sign);   // [0, 11] 白羊 ..
std::string_view MansionName(int mansion);    // [0, 27], one character
std::string_view SolarTermName(int index);    // [0, 23], 0 = 小寒
std::string_view PalaceName(int palace);      // [0, 8] the nine palaces, 离 ..

// The tables whose names are all one character long (three UTF-8 bytes) as one text
// each, in index order: StemName(i) is kStemText.substr(3 * i, 3).
inline constexpr std::string_view kStemText = "癸甲乙丙丁戊己庚辛壬";
inline constexpr std::string_view kBranchText = "亥子丑寅卯辰巳午未申酉戌";
inline constexpr std::string_view kElementText = "水木火土金";
inline constexpr std::string_view kTenGodShortText = "比劫食伤才财杀官枭印";
inline constexpr std::string_view kSeasonStateText = "旺相休囚死";
// And those of two characters (six bytes): TenGodName(i) is kTenGodText.substr(6 * i, 6).
inline constexpr std::string_view kTenGodText = "比肩劫财食神伤官偏财正财七杀正官偏印正印";
inline constexpr std::string_view kTenGodGroupText = "比劫食伤财星官杀印枭";

// The names of the growth stages and of the sound elements, as StageName and
// NayinName give them.
namespace detail {
inline constexpr std::array<std::string_view, 12> kStageNames = {
    "长生", "沐浴", "冠带", "临官", "帝旺", "衰", "病", "死", "墓", "绝", "胎", "养"};
inline constexpr std::array<std::string_view, 30> kNayinNames = {
    "大海水", "海中金", "炉中火", "大林木", "路旁土", "剑锋金", "山头火", "洞下水",
    "城墙土", "白蜡金", "杨柳木", "泉中水", "屋上土", "霹雷火", "松柏木", "长流水",
    "沙中金", "山下火", "平地木", "壁上土", "金箔金", "佛灯火", "天河水", "大驿土",
    "钗钏金", "桑松木", "大溪水", "沙中土", "天上火", "石榴木"};
}  // namespace detail

// The 28 mansions as one text of 28 characters, index 0..27.
inline constexpr std::string_view kMansionText =
    "轸角亢氐房心尾箕斗牛女虚危室壁奎娄胃昴毕觜参井鬼柳星张翼";
// The 24 terms from 小寒, each name two characters and a blank. In GB2312 bytes
// each entry is 5 bytes wide, the sectional-term name of month k at offset 10(k - 1).
inline constexpr std::string_view kSolarTermText =
    "小寒 大寒 立春 雨水 惊蛰 春分 清明 谷雨 立夏 小满 芒种 夏至 小暑 大暑 立秋 处暑 "
    "白露 秋分 寒露 霜降 立冬 小雪 大雪 冬至 ";
// Name of the sectional term that opens Gregorian month k's solar month, k 1..12.
std::string_view SectionalTermName(int month);

// ---- facts of stems and branches ------------------------------------------------------
// Small tables read at every step of a chart, defined here so that they are read in
// place rather than through a call.
namespace detail {
template <std::size_t N>
constexpr int PickInt(const std::array<int, N>& table, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= N) return -1;
    return table[static_cast<std::size_t>(index)];
}
constexpr int FloorMod(int a, int m) {
    const int r = a % m;
    return r < 0 ? r + m : r;
}
constexpr bool ValidBranch(int branch) {
    return branch >= 0 && branch < kBranches;
}
inline constexpr std::array<int, 10> kStemElements = {0, 1, 1, 2, 2, 3, 3, 4, 4, 0};
inline constexpr std::array<int, 10> kStemPolar = {0, 3, 2, 5, 4, 7, 6, 9, 8, 1};
inline constexpr std::array<int, 10> kStemBirthBranch = {4, 0, 7, 3, 10, 3, 10, 6, 1, 9};
inline constexpr std::array<int, 12> kBranchElements = {0, 0, 3, 1, 1, 3, 2, 2, 3, 4, 4, 3};
inline constexpr std::array<int, 12> kBranchPolar = {0, 1, 6, 3, 2, 7, 4, 5, 6, 9, 8, 7};
inline constexpr std::array<int, 12> kBranchMainStem = {9, 0, 6, 1, 2, 5, 3, 4, 6, 7, 8, 5};
inline constexpr std::array<std::string_view, 12> kHiddenStems = {
    "19", "0", "086", "135", "2", "250", "735", "64", "264", "579", "8", "845"};
inline constexpr std::array<int, 30> kNayinElements = {0, 4, 2, 1, 3, 4, 2, 0, 3, 4, 1, 0, 3, 2, 1,
                                                       0, 4, 2, 1, 3, 4, 2, 0, 3, 4, 1, 0, 3, 2, 1};
}  // namespace detail

inline int StemElement(int stem) {
    return detail::PickInt(detail::kStemElements, stem);
}
inline int BranchElement(int branch) {
    return detail::PickInt(detail::kBranchElements, branch);
}
int StemPolarElement(int stem);  // element * 2 + (1 yang, 0 yin)
int BranchPolarElement(int branch);
// The branch where the stem is 长生.
inline int BirthBranchOfStem(int stem) {
    return detail::PickInt(detail::kStemBirthBranch, stem);
}
// The branch taken as one stem.
inline int MainStemOfBranch(int branch) {
    return detail::PickInt(detail::kBranchMainStem, branch);
}
// Hidden stems in stored order, as digits of StemIndex ("086" for 丑).
inline std::string_view HiddenStems(int branch) {
    if (!detail::ValidBranch(branch)) return {};
    return detail::kHiddenStems[static_cast<std::size_t>(branch)];
}
inline bool IsYangStem(int stem) {
    return stem % 2 == 1;
}
inline bool IsYangBranch(int branch) {
    return branch % 2 == 1;
}
inline int NayinElement(int nayin) {
    return detail::PickInt(detail::kNayinElements, nayin);
}

// ---- rules ---------------------------------------------------------------------------
inline int CycleStem(int cycle) {
    return cycle % 10;
}
inline int CycleBranch(int cycle) {
    return cycle % 12;
}
// Pair of a stem and a branch of equal parity; -1 when their parities differ.
inline int CycleOf(int stem, int branch) {
    if (stem < 0 || stem >= kStems || !detail::ValidBranch(branch) || (stem - branch) % 2 != 0) {
        return -1;
    }
    return stem + 10 * (detail::FloorMod(stem - branch, 12) / 2);
}
// Steps a pair by `delta`, wrapping in 0..59.
int StepCycle(int cycle, int delta);
namespace detail {
constexpr int TenGodByRule(int day, int other) {
    const int a = day % 10;
    int x = other % 10;
    if (x < a) x += 10;
    if (a % 2 == 0 && (x - a) % 2 == 1) x += 2;
    return (x - a) % 10;
}
// The rule for every pair of stems, looked up without the rule's branches.
inline constexpr auto kTenGods = [] {
    std::array<std::array<signed char, kStems>, kStems> gods{};
    for (int day = 0; day < kStems; ++day) {
        for (int other = 0; other < kStems; ++other) {
            gods[static_cast<std::size_t>(day)][static_cast<std::size_t>(other)] =
                static_cast<signed char>(TenGodByRule(day, other));
        }
    }
    return gods;
}();
}  // namespace detail

// Ten god of `other` seen from day stem `day`.
inline int TenGodOf(int day, int other) {
    if (day < 0 || day >= kStems || other < 0 || other >= kStems) {
        return detail::TenGodByRule(day, other);
    }
    return detail::kTenGods[static_cast<std::size_t>(day)][static_cast<std::size_t>(other)];
}
// Stem that is ten god `god` for day stem `day`.
inline int StemOfTenGod(int day, int god) {
    int r = (day % 10 + god) % 10;
    if (day % 2 == 0 && god % 2 == 1) {
        r -= 2;
        if (r < 0) r += 10;
    }
    return r;
}
inline int TenGodGroup(int god) {
    return god / 2;
}
namespace detail {
// The stages of every stem in every branch: a yang stem counts forward from its
// birth branch, a yin stem backward.
inline constexpr auto kGrowthStages = [] {
    std::array<std::array<signed char, kBranches>, kStems> stages{};
    for (std::size_t stem = 0; stem < stages.size(); ++stem) {
        const int p = kStemBirthBranch[stem];
        for (int branch = 0; branch < kBranches; ++branch) {
            const int stage = stem % 2 == 1 ? FloorMod(branch - p, 12) : FloorMod(p - branch, 12);
            stages[stem][static_cast<std::size_t>(branch)] = static_cast<signed char>(stage);
        }
    }
    return stages;
}();
inline constexpr std::array<int, 5> kSeasonStates = {0, 1, 4, 3, 2};
}  // namespace detail

// Growth stage 0..11 of a stem in a branch.
inline int GrowthStage(int stem, int branch) {
    if (stem < 0 || stem >= kStems || !detail::ValidBranch(branch)) return -1;
    return detail::kGrowthStages[static_cast<std::size_t>(stem)][static_cast<std::size_t>(branch)];
}
// Sound element 0..29 of a pair.
inline int NayinOf(int cycle) {
    if (cycle % 2 == 1) cycle = (cycle + 1) % 60;
    return cycle / 2;
}
// Seasonal state 0..4 of element `element` in a month whose branch has element `monthElement`.
inline int SeasonStateOf(int element, int monthElement) {
    return detail::kSeasonStates[static_cast<std::size_t>(
        detail::FloorMod(element - monthElement, 5))];
}

// ---- relation codes (-1 when the members do not form the relation) ---------------------
namespace detail {
// Element of the three-combination group a branch belongs to (branches with equal
// index mod 4 form one group: 申子辰, 亥卯未, 寅午戌, 巳酉丑).
inline constexpr std::array<int, 4> kCombinationElement = {1, 0, 4, 2};
constexpr bool IsEarthStorage(int b) {
    return b == 2 || b == 5 || b == 8 || b == 11;
}
}  // namespace detail

// 0 戊癸 fire .. 4 丁壬 wood
inline int StemCombination(int s1, int s2) {
    const int lo = s1 < s2 ? s1 : s2;
    const int hi = s1 < s2 ? s2 : s1;
    return (lo >= 0 && hi < kStems && hi - lo == 5) ? lo : -1;
}
// The smaller BranchIndex of the pair.
inline int SixCombination(int b1, int b2) {
    const bool six =
        detail::ValidBranch(b1) && detail::ValidBranch(b2) && b1 != b2 && (b1 + b2) % 12 == 3;
    return six ? (b1 < b2 ? b1 : b2) : -1;
}
// The smaller BranchIndex (0..5).
inline int SixClash(int b1, int b2) {
    const bool clash =
        detail::ValidBranch(b1) && detail::ValidBranch(b2) && (b1 - b2 == 6 || b2 - b1 == 6);
    return clash ? (b1 < b2 ? b1 : b2) : -1;
}
// The smaller BranchIndex.
inline int SixHarm(int b1, int b2) {
    const bool harm =
        detail::ValidBranch(b1) && detail::ValidBranch(b2) && b1 != b2 && (b1 + b2) % 12 == 9;
    return harm ? (b1 < b2 ? b1 : b2) : -1;
}
int ThreeCombination(int b1, int b2, int b3);  // the element of 申子辰, 亥卯未, 寅午戌, 巳酉丑
// Element * 10 (+5 when a member is 丑 辰 未 戌).
inline int HalfCombination(int b1, int b2) {
    if (!detail::ValidBranch(b1) || !detail::ValidBranch(b2) || b1 == b2 || b1 % 4 != b2 % 4) {
        return -1;
    }
    const bool middle1 = b1 % 3 == 1;  // 子 卯 午 酉 are 1, 4, 7, 10
    const bool middle2 = b2 % 3 == 1;
    if (middle1 == middle2) return -1;
    const int element = detail::kCombinationElement[static_cast<std::size_t>(b1 % 4)];
    return element * 10 + ((detail::IsEarthStorage(b1) || detail::IsEarthStorage(b2)) ? 5 : 0);
}
int ThreeMeeting(int b1, int b2, int b3);  // the element of 亥子丑, 寅卯辰, 巳午未, 申酉戌
int EarthMeeting(int b1, int b2, int b3, int b4);  // 3 (earth) when all of 辰戌丑未 are there
// 子卯 1; 辰辰 午午 酉酉 亥亥 the branch
inline int Punishment(int b1, int b2) {
    if (!detail::ValidBranch(b1) || !detail::ValidBranch(b2)) return -1;
    if ((b1 == 1 && b2 == 4) || (b1 == 4 && b2 == 1)) return 1;
    if (b1 == b2 && (b1 == 5 || b1 == 7 || b1 == 10 || b1 == 0)) return b1;
    return -1;
}
int ThreePunishment(int b1, int b2, int b3);  // 丑未戌 2; 寅巳申 3

}  // namespace bazi::calendar
