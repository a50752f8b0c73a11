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
int StemElement(int stem);
int BranchElement(int branch);
int StemPolarElement(int stem);  // element * 2 + (1 yang, 0 yin)
int BranchPolarElement(int branch);
int BirthBranchOfStem(int stem);   // the branch where the stem is 长生
int MainStemOfBranch(int branch);  // the branch taken as one stem
// Hidden stems in stored order, as digits of StemIndex ("086" for 丑).
std::string_view HiddenStems(int branch);
inline bool IsYangStem(int stem) {
    return stem % 2 == 1;
}
inline bool IsYangBranch(int branch) {
    return branch % 2 == 1;
}
int NayinElement(int nayin);

// ---- rules ---------------------------------------------------------------------------
inline int CycleStem(int cycle) {
    return cycle % 10;
}
inline int CycleBranch(int cycle) {
    return cycle % 12;
}
// Pair of a stem and a branch of equal parity; -1 when their parities differ.
int CycleOf(int stem, int branch);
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
// Growth stage 0..11 of a stem in a branch.
int GrowthStage(int stem, int branch);
// Sound element 0..29 of a pair.
int NayinOf(int cycle);
// Seasonal state 0..4 of element `element` in a month whose branch has element `monthElement`.
int SeasonStateOf(int element, int monthElement);

// ---- relation codes (-1 when the members do not form the relation) ---------------------
int StemCombination(int s1, int s2);           // 0 戊癸 fire .. 4 丁壬 wood
int SixCombination(int b1, int b2);            // the smaller BranchIndex of the pair
int SixClash(int b1, int b2);                  // the smaller BranchIndex (0..5)
int SixHarm(int b1, int b2);                   // the smaller BranchIndex
int ThreeCombination(int b1, int b2, int b3);  // the element of 申子辰, 亥卯未, 寅午戌, 巳酉丑
int HalfCombination(int b1, int b2);           // element * 10 (+5 when a member is 丑 辰 未 戌)
int ThreeMeeting(int b1, int b2, int b3);  // the element of 亥子丑, 寅卯辰, 巳午未, 申酉戌
int EarthMeeting(int b1, int b2, int b3, int b4);  // 3 (earth) when all of 辰戌丑未 are there
int Punishment(int b1, int b2);               // 子卯 1; 辰辰 午午 酉酉 亥亥 the branch
int ThreePunishment(int b1, int b2, int b3);  // 丑未戌 2; 寅巳申 3

}  // namespace bazi::calendar
