#include "report/Ancestry.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>
#include <vector>

#include "calendar/Names.h"
#include "report/RuleNames.h"
#include "report/SectionRules.h"

namespace bazi::report {

namespace {

using namespace named;
using chart::ChartRecord;

constexpr int kSpiritsFlag = 1;  // the section flag of 吉神凶煞, which counts the spirits

// ---- facts of the chart -------------------------------------------------------------------

// YS, YB, MS, MB: the ten god of the year stem, year branch, month stem, month branch.
bool YS(R r, God god) {
    return StemIs(r, kYear, god);
}
bool YB(R r, God god) {
    return BranchIs(r, kYear, god);
}
bool MS(R r, God god) {
    return StemIs(r, kMonth, god);
}
bool MB(R r, God god) {
    return BranchIs(r, kMonth, god);
}
// YS and MS (or YS and YB) are the ten gods `a` and `b`, in either order.
bool YearMonthStemsAre(R r, God a, God b) {
    return (YS(r, a) && MS(r, b)) || (YS(r, b) && MS(r, a));
}
bool YearPillarIs(R r, God a, God b) {
    return (YS(r, a) && YB(r, b)) || (YS(r, b) && YB(r, a));
}
// One of YS, YB, MS, MB is the ten god, or has the group.
bool InYearMonth(R r, God god) {
    return YS(r, god) || YB(r, god) || MS(r, god) || MB(r, god);
}
bool InYearMonth(R r, Group group) {
    return StemGroupIs(r, kYear, group) || BranchGroupIs(r, kYear, group) ||
           StemGroupIs(r, kMonth, group) || BranchGroupIs(r, kMonth, group);
}

bool StageIn(R r, int pillar, std::initializer_list<Stage> stages) {
    for (const Stage s : stages) {
        if (StemOf(r, pillar).stage == s.index) return true;
    }
    return false;
}

// Count over the main stems of the four branches, by group.
int BranchGroupCount(R r, Group group) {
    return At(r.branchGroupCount, group.index);
}

// The group is the group of the 用神 or the 喜神; of the 忌神 or the 仇神.
bool FavouredGroup(R r, Group group) {
    return r.roleGroup[kYong] == group.index || r.roleGroup[kXi] == group.index;
}
bool GroupShunned(R r, int group) {
    return r.roleGroup[kJi] == group || r.roleGroup[kChou] == group;
}

// The branches of two pillars clash (stand six apart).
bool BranchesClash(R r, int p, int q) {
    return (BranchAt(r, p) - BranchAt(r, q) + 12) % 12 == 6;
}
// The branches of two pillars are `a` and `b`, in either order.
bool BranchesAre(R r, int p, int q, Branch a, Branch b) {
    const int x = BranchAt(r, p), y = BranchAt(r, q);
    return (x == a.index && y == b.index) || (x == b.index && y == a.index);
}
bool Carries(R r, int pillar, int slot) {
    return SpiritOn(r, pillar, slot) > 0;
}
// A pillar is known to be free of a spirit only when the spirits were counted.
bool KnownFree(R r, int pillar, int slot) {
    return r.settings.SectionOn(kSpiritsFlag) && !Carries(r, pillar, slot);
}
template <typename Test>
bool AnyPillar(Test test) {
    for (int p = 0; p < 4; ++p) {
        if (test(p)) return true;
    }
    return false;
}

// ---- lines tested place by place -----------------------------------------------------------
// A line tested pillar by pillar (or stem pair by stem pair): the first place where `when`
// holds decides it, and it is written there when `also` holds too (always when `also` is
// null); it is never tested again. The lines of a list thus come out in the order of the
// places that decide them.
struct PlaceLine {
    bool (*when)(R r, int place);
    std::string_view text;
    bool (*also)(R r, int place) = nullptr;
};

void AppendFirstMatches(R r, int places, std::span<const PlaceLine> lines, std::string& text) {
    std::vector<bool> decided(lines.size());
    for (int place = 0; place < places; ++place) {
        for (std::size_t k = 0; k < lines.size(); ++k) {
            const PlaceLine& line = lines[k];
            if (decided[k] || !line.when(r, place)) continue;
            decided[k] = true;
            if (line.also == nullptr || line.also(r, place)) text += line.text;
        }
    }
}

// The stem pairs (year, month) and (month, hour), in this order.
constexpr std::array<std::array<int, 2>, 2> kStemPairs = {{{kYear, kMonth}, {kMonth, kHour}}};

// ---- the rule list -------------------------------------------------------------------------
// YS is 正官 with the month stem in 财星, or MS is 正官 with the year stem in 财星.
bool OfficerOverWealth(R r) {
    return (YS(r, "正官") && StemGroupIs(r, kMonth, "财星")) ||
           (MS(r, "正官") && StemGroupIs(r, kYear, "财星"));
}
// Rule 5: the year and month pillars hold a 伤官 and a 劫财 (stem or branch).
bool HurtAndRob(R r) {
    return InYearMonth(r, God("伤官")) && InYearMonth(r, God("劫财"));
}

// Rules 1 to 52.
constexpr RuleLine kRules[] = {
    // 1
    {[](R r) {
         return InYearMonth(r, God("正官")) && InYearMonth(r, God("正印")) &&
                InYearMonth(r, Group("财星"));
     },
     "  ★岁月财官印全，三代祖业富贵。\r\n"},
    // 2
    {[](R r) {
         return ((YS(r, "食神") && StemGroupIs(r, kMonth, "财星")) ||
                 (MS(r, "食神") && StemGroupIs(r, kYear, "财星"))) &&
                StemGodCount(r, "偏印") == 0;
     },
     "  ★财食在岁月上，祖业丰隆。\r\n"},
    // 3
    {[](R r) { return GroupStrength(r, "食伤") > 39 && OfficerOverWealth(r); },
     "  ★年月财官有助，必享祖上之福(有食伤生财，财生官)。\r\n"},
    // 4
    {[](R r) {
         // 长生 沐浴 冠带 临官 帝旺: the stages before 衰.
         return OfficerOverWealth(r) && StemOf(r, kYear).stage < Stage("衰").index &&
                StemOf(r, kMonth).stage < Stage("衰").index;
     },
     "  ★年月财官临旺地，祖业根基雄厚，必有万贯家资。\r\n"},
    // 5
    {&HurtAndRob, "  ◆岁月有伤官劫财，生于贫贱之家。\r\n"},
    {[](R r) {
         return !HurtAndRob(r) && InYearMonth(r, Group("财星")) && InYearMonth(r, God("正官")) &&
                InYearMonth(r, God("正印"));
     },
     "  ★岁月有财官印绶，生于富贵之家。\r\n"},
    // 6
    {[](R r) { return YS(r, "食神") && StemFavourable(r, kYear) && StemGodCount(r, "偏印") == 0; },
     "  ★食神现年柱为喜用，受祖上福荫，事业可发展，平安福禄。\r\n"},
    // 7
    {[](R r) { return YS(r, "伤官") && StemUnfavourable(r, kYear); },
     "  ★伤官现年柱为忌，祖业凋零。\r\n"},
    // 8
    {[](R r) { return YS(r, "正财") && StemFavourable(r, kYear); },
     "  ★正财现年柱为喜用，祖上富有。\r\n"},
    // 9
    {[](R r) {
         return StageIn(r, kYear, {"临官"}) ||
                (StageIn(r, kYear, {"帝旺"}) && !Has(BranchOf(r, kYear).clash));
     },
     "  ★年干坐帝旺临官之地，祖上富贵。\r\n"},
    // 10
    {[](R r) {
         return r.strengthLevel <= 2 && (FavouredGroup(r, "比劫") || FavouredGroup(r, "印枭"));
     },
     "  ★日主弱，用神为正印或比肩帮扶者，主得双亲或兄妹之宠爱，并倍得余荫或遗产。\r\n"},
    // 11: the second line only when the first does not hold.
    {[](R r) { return YB(r, "偏印") && FavouredGroup(r, "印枭"); },
     "  ★年坐枭为用神，主得余荫或遗产。\r\n"},
    {[](R r) {
         return !(YB(r, "偏印") && FavouredGroup(r, "印枭")) && YB(r, "伤官") &&
                FavouredGroup(r, "食伤");
     },
     "  ★年坐伤为用神，主得余荫或遗产。\r\n"},
    // 12
    {[](R r) { return YS(r, "伤官") && YB(r, "伤官") && StemUnfavourable(r, kYear); },
     "  ◆伤官重叠在年柱为忌，破祖业，背井离乡。\r\n"},
    // 13
    {[](R r) {
         return YS(r, "正官") && StemGroupCount(r, "官杀") == 1 && StemGodCount(r, "伤官") == 0;
     },
     "  ★年干正官独现，为司家产继承权，又掌家权之星，所以在年干者，必为一家之继承。\r\n"},
    // 14
    {[](R r) { return YS(r, "正官") && (MS(r, "正印") || MS(r, "正财")); },
     "  ★年干正官，月干正印，或正财，诞生为长子，主理家政。即非长子，终亦掌长子之权，享受祖荫"
     "。\r\n"},
    // 15
    {[](R r) {
         auto helps = [&r](bool stem, int pillar) {
             const int group = stem ? StemOf(r, pillar).group : BranchOf(r, pillar).group;
             return group == Group("比劫").index || group == Group("印枭").index;
         };
         return YS(r, "正官") && !YB(r, "伤官") && !MS(r, "伤官") && !MB(r, "伤官") &&
                helps(false, kYear) && helps(true, kMonth) && helps(false, kMonth) &&
                !Has(BranchOf(r, kYear).clash) && KnownFree(r, kYear, chart::kKongWang);
     },
     "  ◆生年正官不坐不邻伤官，而所坐所邻为帮日主，不空亡、冲刑者，少年得志，又得祖上或其他长辈"
     "鼎力扶持。\r\n"},
    // 16
    {[](R r) {
         const int officers = BranchGroupIs(r, kYear, "官杀") + StemGroupIs(r, kMonth, "官杀") +
                              BranchGroupIs(r, kMonth, "官杀");
         return YS(r, "比肩") && BranchGroupCount(r, "比劫") > 0 && r.strengthLevel < 3 &&
                officers >= 2;
     },
     "  ◆年干比肩无根，日干无根，年月二柱见官杀者，幼年家境不佳。\r\n"},
    // 17
    {[](R r) {
         return r.strengthLevel > 3 && YS(r, "比肩") && YB(r, "比肩") && !StemFavourable(r, kYear);
     },
     "  ◆日主有根，年柱干支皆比肩重叠者，幼年家境不佳。\r\n"},
    // 18
    {[](R r) {
         return r.strengthLevel > 3 && !StemFavourable(r, kYear) &&
                StemGroupCount(r, "比劫") == 2 && !StemGroupIs(r, kHour, "比劫");
     },
     "  ◆日主有根，年月二干为比肩或劫财者，幼年家贫。\r\n"},
    // 19
    {[](R r) {
         return YS(r, "比肩") && BranchGroupIs(r, kYear, "财星") &&
                !StemGroupIs(r, kMonth, "官杀") && !BranchGroupIs(r, kMonth, "官杀") &&
                StemGroupCount(r, "印枭") > 0 && GroupStrength(r, "印枭") > 89;
     },
     "  ◆年干比肩坐下财星，月柱干支皆无官杀星，原命局四柱印星明显有力，出生后其家境更显荣昌，或"
     "从困苦中转为兴旺。\r\n"},
    // 20
    {[](R r) {
         return MS(r, "比肩") && BranchGroupCount(r, "比劫") == 1 &&
                (StemGroupIs(r, kYear, "官杀") || BranchGroupIs(r, kYear, "官杀")) &&
                BranchGroupCount(r, "官杀") > 0;
     },
     "  ◆月干比肩无根，而年干或年支，出现官杀星，而官杀星有根，出身贫困。\r\n"},
    // 21
    {[](R r) { return BranchGodCount(r, "正财") == 4 && StemGroupCount(r, "财星") == 0; },
     "  ◆原命四支本气皆正财，天干都不见财星，则出身于贫困之家。\r\n"},
    // 22
    {[](R r) {
         const int stage = cal::GrowthStage(DayStem(r), BranchAt(r, kYear));
         return YS(r, "正印") && MS(r, "劫财") && stage >= Stage("衰").index &&
                stage <= Stage("绝").index;  // 衰 病 死 墓 绝
     },
     "  ◆年干正印，坐下为日主衰绝之地，而月干又是劫财者，失去继承祖产之权，其祖产由其弟妹继承。"
     "\r\n"},
    // 23
    {[](R r) {
         const int state = StemOf(r, kYear).seasonState;
         return YS(r, "七杀") &&
                (state == Season("休").index || state == Season("囚").index ||
                 state == Season("死").index) &&
                BranchGroupCount(r, "官杀") == 0 && !StemFavourable(r, kYear);
     },
     "  ◆年干偏官若失令，无根，生长在清寒世家。\r\n"},
    // 24
    {[](R r) { return YS(r, "偏财") && !StemUnfavourable(r, kYear); },
     "  ★年干偏财，家产必归自己所有，又能继承祖业，但继承较迟。\r\n"},
    // 25
    {[](R r) {
         return StemGroupIs(r, kYear, "财星") && !Has(StemOf(r, kYear).combination) &&
                StemGroupCount(r, "比劫") == 0 && r.strengthLevel > 3 && GroupCount(r, "比劫") > 2;
     },
     "  ★比劫太多（三个以上）日主有根，年干财星不遭克合，必生富家。且得富妻，深得父力资助。\r\n"},
    // 26
    {[](R r) { return YS(r, "正财") && StemFavourable(r, kYear); },
     "  ★生年有正财为喜用，父为富贵人，且得其助力。\r\n"},
    // 27
    {[](R r) { return YS(r, "正财") && (MS(r, "正财") || MS(r, "正官")); },
     "  ★生年，生月两干皆正财，或生年正财，生月正官者，必生富家，或相续二姓而获富。\r\n"},
    // 28: both lines may be written.
    {[](R r) {
         return YS(r, "正财") && YB(r, "正财") && GroupCount(r, "财星") == 2 &&
                (StemGroupIs(r, kMonth, "食伤") || BranchGroupIs(r, kMonth, "食伤"));
     },
     "  ★年干支皆正财，其它干支不见财星，月干或支有食神或伤官，祖上大富。\r\n"},
    {[](R r) {
         return YS(r, "正财") && YB(r, "正财") && GroupCount(r, "财星") == 2 &&
                (MS(r, "正官") || MB(r, "正官"));
     },
     "  ★年干支皆正财，其他干支不见财星，月干或支有官星，必祖上官贵。\r\n"},
    // 29
    {[](R r) {
         return StemGroupIs(r, kMonth, "财星") && BranchGroupIs(r, kMonth, "财星") &&
                GroupCount(r, "财星") == 2;
     },
     "  ★月干支皆财星，其他干支不再出现财星，双亲富豪，且能继承其产业。\r\n"},
    // 30
    {[](R r) { return YS(r, "伤官") && StemUnfavourable(r, kYear); },
     "  ★年干见伤官为忌，非母亲头胎所生伤福气，不继祖业，与双亲缘薄，自己生涯劳累奔波。\r\n"},
    // 31
    {[](R r) {
         return (YS(r, "伤官") || YB(r, "伤官")) && MB(r, "伤官") && GroupStrength(r, "印枭") < 90;
     },
     "  ◆年干或年支伤官，月支又伤官，年月之位又无强有力的印星，则幼年家境甚贫。\r\n"},
    // 32
    {[](R r) { return (YS(r, "伤官") || YB(r, "伤官")) && (MS(r, "伤官") || MB(r, "伤官")); },
     "  ◆年月并见伤官，六亲缘薄。\r\n"},
    // 33
    {[](R r) { return MS(r, "食神") && MB(r, "食神") && GroupCount(r, "食伤") > 2; },
     "  ◆月干支皆为食神即食神重叠（伤官亦同），又原命局还有食伤星，共合三个以上，以伤官论之。则"
     "幼时家境甚贫。\r\n"},
    // 34
    {[](R r) {
         return YearMonthStemsAre(r, "正官", "正印") &&
                (StemFavourable(r, kYear) || StemFavourable(r, kMonth));
     },
     "  ★年月官印相生为喜用，得现存祖业。\r\n"},
    // 35
    {[](R r) {
         return (StemFavourable(r, kYear) && !BranchUnfavourable(r, kYear)) ||
                (BranchFavourable(r, kYear) && !StemUnfavourable(r, kYear));
     },
     "  ★年上用神，得祖宗之力。\r\n"},
    // 36
    {[](R r) { return Carries(r, kYear, chart::kLuShen) && YearPillarIs(r, "正财", "正印"); },
     "  ★年上正禄正印正财，无破必承祖业传芳。\r\n"},
    // 37
    {[](R r) {
         const int state = StemOf(r, kDay).seasonState;
         return GroupStrength(r, "财星") > 89 &&
                (state == Season("旺").index || state == Season("相").index);
     },
     "  ★财命有气，得祖业。\r\n"},
    // 38
    {[](R r) { return GroupStrength(r, "财星") > 89 && r.strengthLevel > 3; },
     "  ★身财俱旺，一生乐守家园。\r\n"},
    // 39
    {[](R r) { return Has(BranchOf(r, kMonth).clash); }, "  ◆提纲受冲克，败离祖业。\r\n"},
    // 40
    {[](R r) { return BranchesClash(r, kYear, kMonth); }, "  ◆年月相冲，难为祖业。\r\n"},
    // 41
    {[](R r) { return BranchesAre(r, kDay, kHour, "辰", "戌"); },
     "  ◆日时辰戌两相冲，背井离乡。\r\n"},
    // 42
    {[](R r) {
         return AnyPillar([&r](int p) {
             return StemIs(r, p, "七杀") && Carries(r, p, chart::kYangRen) &&
                    BranchUnfavourable(r, p);
         });
     },
     "  ◆羊刃七杀夺财化鬼为忌，破祖立他乡。\r\n"},
    // 43
    {[](R r) {
         auto officerOrWealth = [](int group) {
             return group == Group("官杀").index || group == Group("财星").index;
         };
         for (int p : {kYear, kMonth}) {
             if (officerOrWealth(StemOf(r, p).group) || officerOrWealth(BranchOf(r, p).group)) {
                 return false;
             }
         }
         const std::array<int, 3> late = {BranchOf(r, kDay).group, StemOf(r, kHour).group,
                                          BranchOf(r, kHour).group};
         return std::ranges::count(late, Group("官杀").index) > 0 &&
                std::ranges::count(late, Group("财星").index) > 0;
     },
     "  ★年月无财官，日时有财官，自我奋斗成家立业。\r\n"},
    // 44
    {[](R r) { return YS(r, "偏印") && StemUnfavourable(r, kYear); },
     "  ◆枭居年位，破祖离宗。\r\n"},
    // 45
    {[](R r) { return r.strengthLevel < 2 && Carries(r, kYear, chart::kYangRen); },
     "  ◆日主弱，年坐羊刃，主得双亲祖荫，但对父母不免稍有刑克。\r\n"},
    // 46
    {[](R r) { return BranchAt(r, kYear) == BranchAt(r, kMonth) && BranchUnfavourable(r, kYear); },
     "  ◆月支年同为忌，无祖业。\r\n"},
    // 47
    {[](R r) {
         return Woman(r) && r.strengthLevel <= 2 && GroupStrength(r, "官杀") > 89 &&
                GroupStrength(r, "财星") > 89;
     },
     "  ◆日休财官旺，夫家旺而祖业失。\r\n"},
    // 48
    {[](R r) { return r.strengthLevel > 3 && GroupStrength(r, "财星") == 0; },
     "  ◆日旺无依，离祖迁居(无依指无财或无生)。\r\n"},
    // 49
    {[](R r) { return r.strengthLevel <= 2 && GroupStrength(r, "财星") < 40; },
     "  ◆身财俱弱，难守家业。\r\n"},
    // 50
    {[](R r) { return BranchesAre(r, kDay, kHour, "卯", "酉"); },
     "  ◆日时卯酉相冲，终生迁移。\r\n"},
    // 51
    {[](R r) { return BranchesClash(r, kYear, kDay); }, "  ◆日柱冲克年柱，不靠祖业。\r\n"},
    // 52
    {[](R r) {
         return BranchGroupIs(r, kYear, "财星") && GroupStrength(r, "财星") <= 40 &&
                GroupCount(r, "比劫") > 2;
     },
     "  ◆年支财弱而比劫重重劫夺，主不得祖业。\r\n"},
};

// Rule 53: a year branch of 财星 or 食伤, or a 偏印, that is the group of the 忌神 or the
// 仇神; the line names the branch's ten god.
void AppendShunnedYearBranch(R r, std::string& text) {
    const auto& year = BranchOf(r, kYear);
    const bool kind =
        BranchGroupIs(r, kYear, "财星") || BranchGroupIs(r, kYear, "食伤") || YB(r, "偏印");
    if (!kind || !GroupShunned(r, year.group)) return;
    text += "  ◆年坐";
    text += cal::TenGodName(year.tenGod);
    text += "而为忌神，主不得余荫或遗产。\r\n";
}

// Rule 54, pillar by pillar.
constexpr PlaceLine kSealLines[] = {
    // 54
    {[](R r, int p) {
         return StemIs(r, p, "偏印") && Carries(r, p, chart::kYangRen) && StemUnfavourable(r, p);
     },
     "  ◆偏印劫刃为忌，出祖离家。\r\n"},
    {[](R r, int p) {
         return StemIs(r, p, "正印") && Has(BranchOf(r, p).clash) && StemUnfavourable(r, p);
     },
     "  ◆正印逢冲，主克双亲，难得祖业。\r\n"},
    {[](R r, int p) {
         return Carries(r, p, chart::kLuShen) && Has(BranchOf(r, p).clash) &&
                BranchFavourable(r, p);
     },
     "  ◆禄被冲破，别祖离乡。\r\n"},
};

// Rules 55 to 61.
constexpr RuleLine kYearRules[] = {
    // 55
    {[](R r) { return YS(r, "伤官"); }, "  ◆年伤官，父优祖劣。\r\n"},
    // 56
    {[](R r) {
         return GroupShunned(r, StemOf(r, kYear).group) &&
                GroupShunned(r, BranchOf(r, kYear).group);
     },
     "  ◆年上为忌神，祖上破败寒彻。\r\n"},
    // 57
    {[](R r) { return YearMonthStemsAre(r, "偏印", "正印"); }, "  ◆枭印并逢，祖上漂泊。\r\n"},
    // 58
    {[](R r) { return YearMonthStemsAre(r, "偏印", "食神"); }, "  ◆枭食并见，祖上寒必彻骨。\r\n"},
    // 59
    {[](R r) { return YS(r, "七杀") && GroupCount(r, "比劫") > 2; },
     "  ◆年上七杀，比劫重重，祖业无寸土，别离故土。\r\n"},
    // 60
    {[](R r) { return Carries(r, kYear, chart::kYiMa); }, "  ◆年上见驿马，祖上外出营谋。\r\n"},
    // 61
    {[](R r) {
         const auto& year = BranchOf(r, kYear);
         return StageIn(r, kYear, {"死", "墓", "绝"}) &&
                (Has(year.threePunishment) || Has(year.clash) || Has(year.punishment));
     },
     "  ◆年干自坐死绝墓，或刑冲克，祖上衰败。\r\n"},
};

// Rule 62, pillar by pillar; the first pillar of a 正官 stem with 桃花 and a combination on
// its branch decides the second line, which is written when that branch is unfavourable.
constexpr PlaceLine kWanderLines[] = {
    // 62
    {[](R r, int p) {
         return StemIs(r, p, "七杀") && Carries(r, p, chart::kWangShen) && BranchUnfavourable(r, p);
     },
     "  ◆亡神七杀并临为忌。无祖业。\r\n"},
    {[](R r, int p) {
         const auto& b = BranchOf(r, p);
         return StemIs(r, p, "正官") && Carries(r, p, chart::kTaoHua) &&
                (Has(b.threeCombination) || Has(b.halfCombination));
     },
     "  ◆咸池带合遇官为忌，家败人离。\r\n", [](R r, int p) { return BranchUnfavourable(r, p); }},
    {[](R r, int p) {
         const auto& b = BranchOf(r, p);
         return Carries(r, p, chart::kYiMa) && !Has(b.sixCombination) && !Has(b.threeCombination) &&
                !Has(b.halfCombination);
     },
     "  ◆驿马无合，别土离乡。\r\n"},
    {[](R r, int p) { return Carries(r, p, chart::kYiMa) && Carries(r, p, chart::kKongWang); },
     "  ◆马落空亡，迁居飘流。\r\n"},
};

// Rule 63, stem pair by stem pair: the first pair of a 食神 and a 偏印 (while a 财星 stem
// is present) decides the line, written when 食伤 is the group of the 用神 or the 喜神.
constexpr PlaceLine kOwlPairLines[] = {
    // 63
    {[](R r, int place) {
         const auto [p, q] = kStemPairs[static_cast<std::size_t>(place)];
         const bool pair = (StemIs(r, p, "食神") && StemIs(r, q, "偏印")) ||
                           (StemIs(r, p, "偏印") && StemIs(r, q, "食神"));
         return pair && StemGroupCount(r, "财星") > 0;
     },
     "  ◆食神逢枭逢财，家破人亡。\r\n", [](R r, int) { return FavouredGroup(r, "食伤"); }},
};

}  // namespace

void WriteAncestry(const ChartRecord& record, std::string& text) {
    text += "祖业遗产：(测祖父辈、遗产、家境等)\r\n";
    AppendRuleLines(record, kRules, text);
    AppendShunnedYearBranch(record, text);
    AppendFirstMatches(record, 4, kSealLines, text);
    AppendRuleLines(record, kYearRules, text);
    AppendFirstMatches(record, 4, kWanderLines, text);
    AppendFirstMatches(record, static_cast<int>(kStemPairs.size()), kOwlPairLines, text);
    text += "\r\n";
}

}  // namespace bazi::report
