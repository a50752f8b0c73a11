#pragma once
// The vocabulary of the report's rule lists: the names a rule is written in, resolved
// when the program is compiled (God("正官") is the TenGodIndex of 正官), and the facts a
// rule asks of a chart. Every fact has one name here; a pillar position is a Pillar, the
// other facts are int indices (stem, branch, ten god, group, element, stage, spirit slot),
// and every predicate takes the chart first, then the pillar or pillars, then what it
// asks about:
//
//     StemGod(r, kMonth) == God("正官") && GroupCount(r, Group("财星")) > 2
//
// Counts and strengths follow one pattern: GodCount and GroupCount read the year, month
// and hour stems with the main stems of the four branches; StemGodCount and
// StemGroupCount the three stems alone; BranchGodCount and BranchGroupCount the main
// stems of the branches; HiddenGodCount and HiddenGroupCount every hidden stem;
// GodCountWithHidden and GroupCountWithHidden the three stems with every hidden stem.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>

#include "calendar/Names.h"
#include "chart/ChartRecord.h"

namespace bazi::report::rules {

namespace cal = bazi::calendar;

// The chart a rule reads; rules take it as `const R& r`.
using R = chart::ChartRecord;

// ---- names ------------------------------------------------------------------------------
// Index of `name` in a table of names: back to back and all of one width, or parted by
// blanks. A name the table does not hold stops the compilation.
consteval int IndexIn(std::string_view table, std::string_view name) {
    if (table.find(' ') == std::string_view::npos) {
        for (std::size_t i = 0; i + name.size() <= table.size(); i += name.size()) {
            if (table.substr(i, name.size()) == name) return static_cast<int>(i / name.size());
        }
    } else {
        int index = 0;
        for (std::size_t i = 0; i < table.size(); ++index) {
            const std::size_t end = std::min(table.find(' ', i), table.size());
            if (table.substr(i, end - i) == name) return index;
            i = end + 1;
        }
    }
    throw "a name that the table does not hold";  // not a constant expression
}

// Growth stages by StageIndex, and the spirit slots of spiritCount (slot 20 is never set).
inline constexpr std::string_view kStageText = "长生 沐浴 冠带 临官 帝旺 衰 病 死 墓 绝 胎 养";
inline constexpr std::string_view kSpiritText =
    "羊刃 桃花 驿马 华盖 禄神 空亡 金神 魁罡 太极 将星 文昌 天乙 劫煞 灾煞 学堂 词馆 天德 "
    "月德 孤辰 寡宿 - 德秀 拱禄 勾煞 绞煞 亡神 大耗 十恶大败 四废 孤鸾 童子";

consteval int Stem(std::string_view name) {
    return IndexIn(cal::kStemText, name);
}
consteval int Branch(std::string_view name) {
    return IndexIn(cal::kBranchText, name);
}
consteval int Element(std::string_view name) {
    return IndexIn(cal::kElementText, name);
}
consteval int God(std::string_view name) {
    return IndexIn(cal::kTenGodText, name);
}
consteval int Group(std::string_view name) {
    return IndexIn(cal::kTenGodGroupText, name);
}
consteval int Stage(std::string_view name) {
    return IndexIn(kStageText, name);
}
consteval int Season(std::string_view name) {
    return IndexIn(cal::kSeasonStateText, name);
}
consteval int Spirit(std::string_view name) {
    return IndexIn(kSpiritText, name);
}
// The CycleNumber of a pillar written as its stem and branch ("己卯").
consteval int Cycle(std::string_view name) {
    const int s = Stem(name.substr(0, 3));
    const int b = Branch(name.substr(3, 3));
    return s + 10 * (((s - b) % 12 + 12) % 12 / 2);
}

// ---- positions and roles ---------------------------------------------------------------
using chart::kPillars;  // the four positions, year to hour
using chart::Pillar;
inline constexpr Pillar kYear = Pillar::Year, kMonth = Pillar::Month, kDay = Pillar::Day,
                        kHour = Pillar::Hour;
// The pillars whose stem has a ten god (the day stem has none); the stem pairs (year,
// month) and (month, hour) in this order.
inline constexpr std::array<Pillar, 3> kGodStems = {kYear, kMonth, kHour};
inline constexpr std::array<std::array<Pillar, 2>, 2> kStemPairs = {
    {{kYear, kMonth}, {kMonth, kHour}}};
// Roles (roleGroup, roleElement): 用神, 喜神, 忌神, 仇神.
inline constexpr std::size_t kYong = 0, kXi = 1, kJi = 2, kChou = 3;
// Favour classes of a stem or branch (stemFavour, branchFavour); 2 is neutral.
inline constexpr std::uint8_t kFavourable = 0, kUnfavourable = 1;

constexpr std::size_t At(int index) {
    return static_cast<std::size_t>(index);
}

// Some pillar, year to hour, satisfies `holds(p)`; how many do.
template <typename Holds>
bool AnyPillar(Holds holds) {
    for (const Pillar p : kPillars) {
        if (holds(p)) return true;
    }
    return false;
}
template <typename Holds>
int PillarsWhere(Holds holds) {
    int n = 0;
    for (const Pillar p : kPillars) n += holds(p) ? 1 : 0;
    return n;
}
// Some stem with a ten god (year, month, hour) satisfies `holds(p)`.
template <typename Holds>
bool AnyGodStem(Holds holds) {
    return std::any_of(kGodStems.begin(), kGodStems.end(), holds);
}

// ---- the person and the day master -------------------------------------------------------
inline bool IsMale(const R& r) {
    return r.birthInput.male != 0;
}
inline bool IsFemale(const R& r) {
    return r.birthInput.male == 0;
}
// strengthLevel [0, 6]; 3 is balanced, above it the day master is strong (身旺), below it
// weak (身弱).
inline int Level(const R& r) {
    return r.strengthLevel;
}
inline bool DayStrong(const R& r) {
    return r.strengthLevel > 3;
}
inline bool DayWeak(const R& r) {
    return r.strengthLevel < 3;
}

// ---- stems, branches and pillars ---------------------------------------------------------
inline int StemAt(const R& r, Pillar pillar) {
    return cal::CycleStem(r.pillars[pillar]);
}
inline int BranchAt(const R& r, Pillar pillar) {
    return cal::CycleBranch(r.pillars[pillar]);
}
inline int DayStem(const R& r) {
    return StemAt(r, kDay);
}
inline int StemElementAt(const R& r, Pillar pillar) {
    return cal::StemElement(StemAt(r, pillar));
}
inline int BranchElementAt(const R& r, Pillar pillar) {
    return cal::BranchElement(BranchAt(r, pillar));
}
inline int DayElement(const R& r) {
    return StemElementAt(r, kDay);
}
// The element of a pillar's sound element (纳音).
inline int SoundElement(const R& r, Pillar pillar) {
    return r.nayinElement[pillar];
}
// The pillar is the CycleNumber `cycle` (Cycle("癸巳")); one of `cycles`.
inline bool PillarIs(const R& r, Pillar pillar, int cycle) {
    return r.pillars[pillar] == cycle;
}
inline bool PillarIn(const R& r, Pillar pillar, std::initializer_list<int> cycles) {
    for (const int n : cycles) {
        if (r.pillars[pillar] == n) return true;
    }
    return false;
}
// The pillar's branch is one of `branches`.
inline bool BranchIn(const R& r, Pillar pillar, std::initializer_list<int> branches) {
    const int branch = BranchAt(r, pillar);
    for (const int b : branches) {
        if (branch == b) return true;
    }
    return false;
}
// How many of the four stems (the day stem included), or of the four branches, are one
// of the given; whether the stem or the branch stands among the four at all.
inline int StemsAmong(const R& r, std::initializer_list<int> stems) {
    int n = 0;
    for (const Pillar p : kPillars) {
        for (const int s : stems) n += StemAt(r, p) == s;
    }
    return n;
}
inline int BranchesAmong(const R& r, std::initializer_list<int> branches) {
    int n = 0;
    for (const Pillar p : kPillars) {
        for (const int b : branches) n += BranchAt(r, p) == b;
    }
    return n;
}
inline bool HasStem(const R& r, int stem) {
    for (const Pillar p : kPillars) {
        if (StemAt(r, p) == stem) return true;
    }
    return false;
}
inline bool HasBranch(const R& r, int branch) {
    for (const Pillar p : kPillars) {
        if (BranchAt(r, p) == branch) return true;
    }
    return false;
}
// The four branches are the four given, one each, in any order.
inline bool FourBranchesAre(const R& r, std::array<int, 4> branches) {
    for (const int b : branches) {
        if (BranchesAmong(r, {b}) != 1) return false;
    }
    return true;
}
// The branches of pillars `p` and `q` are `a` and `b`, in either order.
inline bool BranchesAre(const R& r, Pillar p, Pillar q, int a, int b) {
    const int x = BranchAt(r, p), y = BranchAt(r, q);
    return (x == a && y == b) || (x == b && y == a);
}
// The four pillars are all yang, all yin.
inline bool AllYang(const R& r) {
    for (const auto n : r.pillars) {
        if (n % 2 == 0) return false;
    }
    return true;
}
inline bool AllYin(const R& r) {
    for (const auto n : r.pillars) {
        if (n % 2 == 1) return false;
    }
    return true;
}
// The four pillars lie in one decade (旬) of the cycle.
inline bool PillarsInOneDecade(const R& r) {
    auto decade = [](int cycle) { return (cycle + 59) % 60 / 10; };
    for (const auto n : r.pillars) {
        if (decade(n) != decade(r.pillars[kYear])) return false;
    }
    return true;
}
// 丑, 辰, 未 and 戌, the storehouse (墓库) branches.
inline bool IsTombBranch(int branch) {
    return branch == 2 || branch == 5 || branch == 8 || branch == 11;
}

// ---- elements --------------------------------------------------------------------------
inline bool Generates(int element, int other) {
    return (element + 1) % 5 == other;
}
inline bool Overcomes(int element, int other) {
    return (element + 2) % 5 == other;
}
// The element of a ten-god group for this day stem (官杀: the element that overcomes it).
inline int GroupElement(const R& r, int group) {
    return (DayElement(r) + group) % 5;
}
// The yang stem of an element (壬 甲 丙 戊 庚), whose growth stages stand for the element's.
inline int YangStemOf(int element) {
    return (2 * element + 9) % 10;
}

// ---- ten gods, groups and stages of a pillar ---------------------------------------------
inline const chart::StemFacts& StemOf(const R& r, Pillar pillar) {
    return r.stemFacts[pillar];
}
inline const chart::BranchFacts& BranchOf(const R& r, Pillar pillar) {
    return r.branchFacts[pillar];
}
// The ten god and group of a pillar's stem (none, 255, for the day stem) and of its
// branch's main stem.
inline int StemGod(const R& r, Pillar pillar) {
    return StemOf(r, pillar).tenGod;
}
inline int StemGroup(const R& r, Pillar pillar) {
    return StemOf(r, pillar).group;
}
inline int BranchGod(const R& r, Pillar pillar) {
    return BranchOf(r, pillar).tenGod;
}
inline int BranchGroup(const R& r, Pillar pillar) {
    return BranchOf(r, pillar).group;
}
// The ten god (the group) on the pillar's stem or its branch.
inline bool GodOn(const R& r, Pillar pillar, int god) {
    return StemGod(r, pillar) == god || BranchGod(r, pillar) == god;
}
inline bool GroupOn(const R& r, Pillar pillar, int group) {
    return StemGroup(r, pillar) == group || BranchGroup(r, pillar) == group;
}
// The pillar's stem is `stemGod` over a branch of `branchGod` (the stem "坐" the branch);
// on some pillar.
inline bool Sits(const R& r, Pillar pillar, int stemGod, int branchGod) {
    return StemGod(r, pillar) == stemGod && BranchGod(r, pillar) == branchGod;
}
inline bool SitsSomewhere(const R& r, int stemGod, int branchGod) {
    return AnyPillar([&](Pillar p) { return Sits(r, p, stemGod, branchGod); });
}
// One of the two gods is the pillar's stem and the other its branch.
inline bool Holds(const R& r, Pillar pillar, int god, int other) {
    return Sits(r, pillar, god, other) || Sits(r, pillar, other, god);
}
// A hidden stem of the pillar's branch (its main stem among them) is the god, the group.
inline bool HidesGod(const R& r, Pillar pillar, int god) {
    const auto& hidden = BranchOf(r, pillar).hiddenGod;
    return std::find(hidden.begin(), hidden.end(), god) != hidden.end();
}
inline bool HidesGroup(const R& r, Pillar pillar, int group) {
    const auto& hidden = BranchOf(r, pillar).hiddenGroup;
    return std::find(hidden.begin(), hidden.end(), group) != hidden.end();
}
// One of the two gods is the pillar's stem and the other hides in its branch.
inline bool WithHidden(const R& r, Pillar pillar, int god, int other) {
    return (StemGod(r, pillar) == god && HidesGod(r, pillar, other)) ||
           (StemGod(r, pillar) == other && HidesGod(r, pillar, god));
}
// The stems of pillars `p` and `q` are the gods `g` and `h`, in either order; are of the
// groups `g` and `h`.
inline bool PairOf(const R& r, Pillar p, Pillar q, int g, int h) {
    return (StemGod(r, p) == g && StemGod(r, q) == h) || (StemGod(r, p) == h && StemGod(r, q) == g);
}
inline bool GroupPairOf(const R& r, Pillar p, Pillar q, int g, int h) {
    return (StemGroup(r, p) == g && StemGroup(r, q) == h) ||
           (StemGroup(r, p) == h && StemGroup(r, q) == g);
}
// Growth stage of the pillar's stem in its own branch; one of `stages`.
inline int StemStage(const R& r, Pillar pillar) {
    return StemOf(r, pillar).stage;
}
inline bool StemStageIn(const R& r, Pillar pillar, std::initializer_list<int> stages) {
    const int stage = StemStage(r, pillar);
    for (const int s : stages) {
        if (stage == s) return true;
    }
    return false;
}
// 长生, 沐浴, 冠带, 临官 or 帝旺: the stages before 衰 (生旺).
inline bool Thriving(int stage) {
    return stage <= Stage("帝旺");
}
// The month-command pattern list holds `code` (0 建禄, 1 羊刃, 2..9 the ten god).
inline bool MonthPattern(const R& r, int code) {
    for (const auto c : r.monthPatterns) {
        if (c < 0) return false;
        if (c == code) return true;
    }
    return false;
}

// ---- favour and roles ------------------------------------------------------------------
inline bool StemFavourable(const R& r, Pillar pillar) {
    return StemOf(r, pillar).stemFavour == kFavourable;
}
inline bool StemUnfavourable(const R& r, Pillar pillar) {
    return StemOf(r, pillar).stemFavour == kUnfavourable;
}
inline bool BranchFavourable(const R& r, Pillar pillar) {
    return BranchOf(r, pillar).branchFavour == kFavourable;
}
inline bool BranchUnfavourable(const R& r, Pillar pillar) {
    return BranchOf(r, pillar).branchFavour == kUnfavourable;
}
// The group, or the element, is that of the 用神 or the 喜神 (喜用, favoured); of the 忌神
// or the 仇神 (忌, shunned); the group of the 用神 alone.
inline bool FavouredGroup(const R& r, int group) {
    return group == r.roleGroup[kYong] || group == r.roleGroup[kXi];
}
inline bool ShunnedGroup(const R& r, int group) {
    return group == r.roleGroup[kJi] || group == r.roleGroup[kChou];
}
inline bool UsefulGodGroup(const R& r, int group) {
    return group == r.roleGroup[kYong];
}
inline bool FavouredElement(const R& r, int element) {
    return element == r.roleElement[kYong] || element == r.roleElement[kXi];
}
inline bool ShunnedElement(const R& r, int element) {
    return element == r.roleElement[kJi] || element == r.roleElement[kChou];
}

// ---- counts and strengths (the pattern is in the comment at the top) -------------------
inline int GodCount(const R& r, int god) {
    return r.tenGodCount[At(god)];
}
inline int GroupCount(const R& r, int group) {
    return r.groupCount[At(group)];
}
inline int StemGodCount(const R& r, int god) {
    return r.stemGodCount[At(god)];
}
inline int StemGroupCount(const R& r, int group) {
    return r.stemGroupCount[At(group)];
}
inline int BranchGodCount(const R& r, int god) {
    return r.branchGodCount[At(god)];
}
inline int BranchGroupCount(const R& r, int group) {
    return r.branchGroupCount[At(group)];
}
inline int HiddenGodCount(const R& r, int god) {
    return r.hiddenGodCount[At(god)];
}
inline int HiddenGroupCount(const R& r, int group) {
    return r.hiddenGroupCount[At(group)];
}
inline int GodCountWithHidden(const R& r, int god) {
    return r.tenGodCountHidden[At(god)];
}
inline int GroupCountWithHidden(const R& r, int group) {
    return r.groupCountHidden[At(group)];
}
inline int ElementCount(const R& r, int element) {
    return r.elementCount[At(element)];
}
inline int GodStrength(const R& r, int god) {
    return r.tenGodStrength[At(god)];
}
inline int GroupStrength(const R& r, int group) {
    return r.groupStrength[At(group)];
}
inline int ElementStrength(const R& r, int element) {
    return r.elementStrength[At(element)];
}
// No 偏印 on a stem to harm a 食神 (the condition of many 食神 lines).
inline bool NoPianYinStem(const R& r) {
    return StemGodCount(r, God("偏印")) == 0;
}

// ---- spirits and stars (counted only with the 吉神凶煞 section on) ---------------------------
inline bool SpiritsCounted(const R& r) {
    return r.settings.SectionOn(1);
}
// The spirit is on the pillar; on some pillar; how many pillars carry it.
inline bool Carries(const R& r, Pillar pillar, int spirit) {
    return r.spiritCount[pillar][At(spirit)] > 0;
}
inline bool Anywhere(const R& r, int spirit) {
    return AnyPillar([&](Pillar p) { return Carries(r, p, spirit); });
}
inline int PillarsCarrying(const R& r, int spirit) {
    return PillarsWhere([&](Pillar p) { return Carries(r, p, spirit); });
}

// ---- relations -------------------------------------------------------------------------
// A relation code of StemFacts or BranchFacts that is set.
inline bool Has(std::int16_t relation) {
    return relation != chart::kNone16;
}
inline bool StemCombined(const R& r, Pillar pillar) {
    return Has(StemOf(r, pillar).combination);
}
// How many of the given stems stand in a stem combination.
inline int CombinedStems(const R& r, std::span<const Pillar> pillars) {
    return static_cast<int>(std::count_if(pillars.begin(), pillars.end(),
                                          [&](Pillar p) { return StemCombined(r, p); }));
}
// Some stem holds the stem-combination code (0 戊癸 .. 4 丁壬).
inline bool StemCombinationIs(const R& r, int code) {
    return AnyPillar([&](Pillar p) { return StemOf(r, p).combination == code; });
}
// The stems of two pillars combine (五合).
inline bool StemsCombine(const R& r, Pillar p, Pillar q) {
    return cal::StemCombination(StemAt(r, p), StemAt(r, q)) >= 0;
}
// How many of the stems with a ten god are `god` and combine with the day stem.
inline int StemsCombiningDay(const R& r, int god) {
    return static_cast<int>(std::count_if(kGodStems.begin(), kGodStems.end(), [&](Pillar p) {
        return StemGod(r, p) == god && StemsCombine(r, p, kDay);
    }));
}
inline bool Clashed(const R& r, Pillar pillar) {
    return Has(BranchOf(r, pillar).clash);
}
// Punished (刑): by 子卯, by itself or in a 三刑; by 子卯 or in a 三刑 alone (another branch
// punishes it); by itself alone (辰辰, 午午, 酉酉, 亥亥: the code is the branch, never 1).
inline bool Punished(const R& r, Pillar pillar) {
    const auto& b = BranchOf(r, pillar);
    return Has(b.punishment) || Has(b.threePunishment);
}
inline bool CrossPunished(const R& r, Pillar pillar) {
    const auto& b = BranchOf(r, pillar);
    return b.punishment == 1 || Has(b.threePunishment);
}
inline bool SelfPunished(const R& r, Pillar pillar) {
    const auto& b = BranchOf(r, pillar);
    return Has(b.punishment) && b.punishment != 1;
}
// The branch stands in a six, three or half combination; in a three combination, a half
// combination or a three meeting.
inline bool BranchCombined(const R& r, Pillar pillar) {
    const auto& b = BranchOf(r, pillar);
    return Has(b.sixCombination) || Has(b.threeCombination) || Has(b.halfCombination);
}
inline bool InCombination(const R& r, Pillar pillar) {
    const auto& b = BranchOf(r, pillar);
    return Has(b.threeCombination) || Has(b.halfCombination) || Has(b.threeMeeting);
}
// The branch's combinations and meeting form the element.
inline bool CombinationMakes(const R& r, Pillar pillar, int element) {
    const auto& b = BranchOf(r, pillar);
    return b.threeCombination == element ||
           (Has(b.halfCombination) && b.halfCombination / 10 == element) ||
           b.threeMeeting == element;
}
// The branch has no clash and no combining relation (which would release a spirit on it).
inline bool BranchFree(const R& r, Pillar pillar) {
    const auto& b = BranchOf(r, pillar);
    return !Has(b.clash) && !Has(b.threeCombination) && !Has(b.halfCombination) &&
           !Has(b.threeMeeting) && !Has(b.sixCombination);
}
// The branch has none of the relations that fill or break its void (空亡 无解): no
// clash, combination, meeting or 三刑.
inline bool VoidUnreleased(const R& r, Pillar pillar) {
    return BranchFree(r, pillar) && !Has(BranchOf(r, pillar).threePunishment);
}
// Relations of two pillars' branches: a clash (six apart); a six combination, a half
// combination or one three combination; a punishment of the two or a 三刑 holding both.
inline bool BranchesClash(const R& r, Pillar p, Pillar q) {
    return cal::SixClash(BranchAt(r, p), BranchAt(r, q)) >= 0;
}
inline bool BranchesCombine(const R& r, Pillar p, Pillar q) {
    const int a = BranchAt(r, p), b = BranchAt(r, q);
    return cal::SixCombination(a, b) >= 0 || cal::HalfCombination(a, b) >= 0 ||
           (Has(BranchOf(r, p).threeCombination) &&
            BranchOf(r, p).threeCombination == BranchOf(r, q).threeCombination);
}
inline bool BranchesPunish(const R& r, Pillar p, Pillar q) {
    return cal::Punishment(BranchAt(r, p), BranchAt(r, q)) >= 0 ||
           (Has(BranchOf(r, p).threePunishment) && Has(BranchOf(r, q).threePunishment));
}

}  // namespace bazi::report::rules
