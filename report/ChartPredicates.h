#pragma once
// The vocabulary of the report's rule lists: the names a rule is written in, resolved
// when the program is compiled (God("正官") is the TenGodIndex of 正官), and the facts a
// rule asks of a chart. Every fact has one name here; a pillar position is a Pillar, a ten
// god a GodId, a ten-god group a GroupId and an element an ElementId, so that one is never
// taken for another; stems, branches, stages and spirit slots are int indices. Every
// predicate takes the chart first, then the pillar or pillars, then what it asks about:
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
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "calendar/Names.h"
#include "chart/ChartRecord.h"
#include "chart/Spirits.h"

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
inline constexpr std::string_view kSpiritText = chart::kSpiritNameText;

consteval int Stem(std::string_view name) {
    return IndexIn(cal::kStemText, name);
}
consteval int Branch(std::string_view name) {
    return IndexIn(cal::kBranchText, name);
}
// A ten god (TenGodIndex; kNoGod for the day stem), a ten-god group (TenGodGroup) and an
// element (ElementIndex): distinct types, so that a group is not asked where a god is.
enum class GodId : std::uint8_t {};
enum class GroupId : std::uint8_t {};
enum class ElementId : std::uint8_t {};
inline constexpr GodId kNoGod = GodId{chart::kNone8};

template <class Id>
concept FactId =
    std::same_as<Id, GodId> || std::same_as<Id, GroupId> || std::same_as<Id, ElementId>;

// The index a god, a group or an element has in its tables, and the id of an index.
template <FactId Id>
constexpr int Index(Id id) {
    return static_cast<int>(id);
}
template <FactId Id>
constexpr Id IdAt(int index) {
    return static_cast<Id>(index);
}
constexpr GodId AsGod(int index) {
    return IdAt<GodId>(index);
}
constexpr GroupId AsGroup(int index) {
    return IdAt<GroupId>(index);
}
constexpr ElementId AsElement(int index) {
    return IdAt<ElementId>(index);
}

consteval ElementId Element(std::string_view name) {
    return AsElement(IndexIn(cal::kElementText, name));
}
consteval GodId God(std::string_view name) {
    return AsGod(IndexIn(cal::kTenGodText, name));
}
consteval GroupId Group(std::string_view name) {
    return AsGroup(IndexIn(cal::kTenGodGroupText, name));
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
using chart::Role;
inline constexpr Role kYong = Role::Yong, kXi = Role::Xi, kJi = Role::Ji, kChou = Role::Chou;
// Favour classes of a stem or branch (stemFavour, branchFavour); 2 is neutral.
inline constexpr std::uint8_t kFavourable = 0, kUnfavourable = 1;

constexpr std::size_t At(int index) {
    return static_cast<std::size_t>(index);
}
template <FactId Id>
constexpr std::size_t At(Id id) {
    return At(Index(id));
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
inline ElementId StemElementAt(const R& r, Pillar pillar) {
    return AsElement(cal::StemElement(StemAt(r, pillar)));
}
inline ElementId BranchElementAt(const R& r, Pillar pillar) {
    return AsElement(cal::BranchElement(BranchAt(r, pillar)));
}
inline ElementId DayElement(const R& r) {
    return StemElementAt(r, kDay);
}
// The element of a pillar's sound element (纳音).
inline ElementId SoundElement(const R& r, Pillar pillar) {
    return AsElement(r.nayinElement[pillar]);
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
inline bool Generates(ElementId element, ElementId other) {
    return (Index(element) + 1) % 5 == Index(other);
}
inline bool Overcomes(ElementId element, ElementId other) {
    return (Index(element) + 2) % 5 == Index(other);
}
// The element of a ten-god group for this day stem (官杀: the element that overcomes it).
inline ElementId GroupElement(const R& r, GroupId group) {
    return AsElement((Index(DayElement(r)) + Index(group)) % 5);
}
// The yang stem of an element (壬 甲 丙 戊 庚), whose growth stages stand for the element's.
inline int YangStemOf(ElementId element) {
    return (2 * Index(element) + 9) % 10;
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
inline GodId StemGod(const R& r, Pillar pillar) {
    return GodId{StemOf(r, pillar).tenGod};
}
inline GroupId StemGroup(const R& r, Pillar pillar) {
    return GroupId{StemOf(r, pillar).group};
}
inline GodId BranchGod(const R& r, Pillar pillar) {
    return GodId{BranchOf(r, pillar).tenGod};
}
inline GroupId BranchGroup(const R& r, Pillar pillar) {
    return GroupId{BranchOf(r, pillar).group};
}
// The ten god (the group) on the pillar's stem or its branch.
inline bool GodOn(const R& r, Pillar pillar, GodId god) {
    return StemGod(r, pillar) == god || BranchGod(r, pillar) == god;
}
inline bool GroupOn(const R& r, Pillar pillar, GroupId group) {
    return StemGroup(r, pillar) == group || BranchGroup(r, pillar) == group;
}
// The pillar's stem is `stemGod` over a branch of `branchGod` (the stem "坐" the branch);
// on some pillar.
inline bool Sits(const R& r, Pillar pillar, GodId stemGod, GodId branchGod) {
    return StemGod(r, pillar) == stemGod && BranchGod(r, pillar) == branchGod;
}
inline bool SitsSomewhere(const R& r, GodId stemGod, GodId branchGod) {
    return AnyPillar([&](Pillar p) { return Sits(r, p, stemGod, branchGod); });
}
// One of the two gods is the pillar's stem and the other its branch.
inline bool Holds(const R& r, Pillar pillar, GodId god, GodId other) {
    return Sits(r, pillar, god, other) || Sits(r, pillar, other, god);
}
// A hidden stem of the pillar's branch (its main stem among them) is the god, the group.
inline bool HidesGod(const R& r, Pillar pillar, GodId god) {
    const auto& hidden = BranchOf(r, pillar).hiddenGod;
    return std::find(hidden.begin(), hidden.end(), Index(god)) != hidden.end();
}
inline bool HidesGroup(const R& r, Pillar pillar, GroupId group) {
    const auto& hidden = BranchOf(r, pillar).hiddenGroup;
    return std::find(hidden.begin(), hidden.end(), Index(group)) != hidden.end();
}
// One of the two gods is the pillar's stem and the other hides in its branch.
inline bool WithHidden(const R& r, Pillar pillar, GodId god, GodId other) {
    return (StemGod(r, pillar) == god && HidesGod(r, pillar, other)) ||
           (StemGod(r, pillar) == other && HidesGod(r, pillar, god));
}
// The stems of pillars `p` and `q` are the gods `g` and `h`, in either order; are of the
// groups `g` and `h`.
inline bool PairOf(const R& r, Pillar p, Pillar q, GodId g, GodId h) {
    return (StemGod(r, p) == g && StemGod(r, q) == h) || (StemGod(r, p) == h && StemGod(r, q) == g);
}
inline bool GroupPairOf(const R& r, Pillar p, Pillar q, GroupId g, GroupId h) {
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
// The pattern of the ten god `god` (正财格 .. 正印格): its code is the god's TenGodIndex.
inline bool MonthPattern(const R& r, GodId god) {
    return MonthPattern(r, Index(god));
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
inline bool FavouredGroup(const R& r, GroupId group) {
    return Index(group) == r.RoleGroup(kYong) || Index(group) == r.RoleGroup(kXi);
}
inline bool ShunnedGroup(const R& r, GroupId group) {
    return Index(group) == r.RoleGroup(kJi) || Index(group) == r.RoleGroup(kChou);
}
inline bool UsefulGodGroup(const R& r, GroupId group) {
    return Index(group) == r.RoleGroup(kYong);
}
inline bool FavouredElement(const R& r, ElementId element) {
    return Index(element) == r.RoleElement(kYong) || Index(element) == r.RoleElement(kXi);
}
inline bool ShunnedElement(const R& r, ElementId element) {
    return Index(element) == r.RoleElement(kJi) || Index(element) == r.RoleElement(kChou);
}

// The group and the element of a role (kYong, kXi, kJi, kChou).
inline GroupId GroupOfRole(const R& r, Role role) {
    return GroupId{r.RoleGroup(role)};
}
inline ElementId ElementOfRole(const R& r, Role role) {
    return ElementId{r.RoleElement(role)};
}

// ---- counts and strengths (the pattern is in the comment at the top) -------------------
inline int GodCount(const R& r, GodId god) {
    return r.tenGodCount[At(god)];
}
inline int GroupCount(const R& r, GroupId group) {
    return r.groupCount[At(group)];
}
inline int StemGodCount(const R& r, GodId god) {
    return r.stemGodCount[At(god)];
}
inline int StemGroupCount(const R& r, GroupId group) {
    return r.stemGroupCount[At(group)];
}
inline int BranchGodCount(const R& r, GodId god) {
    return r.branchGodCount[At(god)];
}
inline int BranchGroupCount(const R& r, GroupId group) {
    return r.branchGroupCount[At(group)];
}
inline int HiddenGodCount(const R& r, GodId god) {
    return r.hiddenGodCount[At(god)];
}
inline int HiddenGroupCount(const R& r, GroupId group) {
    return r.hiddenGroupCount[At(group)];
}
inline int GodCountWithHidden(const R& r, GodId god) {
    return r.tenGodCountHidden[At(god)];
}
inline int GroupCountWithHidden(const R& r, GroupId group) {
    return r.groupCountHidden[At(group)];
}
inline int ElementCount(const R& r, ElementId element) {
    return r.elementCount[At(element)];
}
inline int GodStrength(const R& r, GodId god) {
    return r.tenGodStrength[At(god)];
}
inline int GroupStrength(const R& r, GroupId group) {
    return r.groupStrength[At(group)];
}
inline int ElementStrength(const R& r, ElementId element) {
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
// How many of the given stems (kPillars, kGodStems, …) stand in a stem combination.
template <typename Pillars>
int CombinedStems(const R& r, const Pillars& pillars) {
    int n = 0;
    for (const Pillar p : pillars) n += StemCombined(r, p) ? 1 : 0;
    return n;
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
inline int StemsCombiningDay(const R& r, GodId god) {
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
inline bool CombinationMakes(const R& r, Pillar pillar, ElementId element) {
    const auto& b = BranchOf(r, pillar);
    const int e = Index(element);
    return b.threeCombination == e || (Has(b.halfCombination) && b.halfCombination / 10 == e) ||
           b.threeMeeting == e;
}
// Some branch belongs to a three combination, or a three meeting, of the element.
inline bool CombinationOf(const R& r, ElementId element) {
    return AnyPillar([&](Pillar p) { return BranchOf(r, p).threeCombination == Index(element); });
}
inline bool MeetingOf(const R& r, ElementId element) {
    return AnyPillar([&](Pillar p) { return BranchOf(r, p).threeMeeting == Index(element); });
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
