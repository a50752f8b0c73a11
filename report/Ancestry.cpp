#include "report/Ancestry.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "calendar/Names.h"
#include "report/ChartPredicates.h"
#include "report/RuleLines.h"

namespace bazi::report {

namespace {

using namespace rules;

// ---- conditions the ancestry rules share -------------------------------------------------
// One of the year and month stems and branches is the god, is of the group.
bool GodInYearMonth(const R& r, GodId god) {
    return GodOn(r, kYear, god) || GodOn(r, kMonth, god);
}
bool GroupInYearMonth(const R& r, GroupId group) {
    return GroupOn(r, kYear, group) || GroupOn(r, kMonth, group);
}

// ---- the rule list -------------------------------------------------------------------------
// YS is 正官 with the month stem in 财星, or MS is 正官 with the year stem in 财星.
bool OfficerOverWealth(const R& r) {
    return (StemGod(r, kYear) == God("正官") && StemGroup(r, kMonth) == Group("财星")) ||
           (StemGod(r, kMonth) == God("正官") && StemGroup(r, kYear) == Group("财星"));
}
// Rule 5: the year and month pillars hold a 伤官 and a 劫财 (stem or branch).
bool HurtAndRob(const R& r) {
    return GodInYearMonth(r, God("伤官")) && GodInYearMonth(r, God("劫财"));
}

// Rules 1 to 52.
constexpr RuleLine kRules[] = {
    // 1
    {Once([](const R& r) {
         return GodInYearMonth(r, God("正官")) && GodInYearMonth(r, God("正印")) &&
                GroupInYearMonth(r, Group("财星"));
     }),
     "  ★岁月财官印全，三代祖业富贵。\r\n"},
    // 2
    {Once([](const R& r) {
         return ((StemGod(r, kYear) == God("食神") && StemGroup(r, kMonth) == Group("财星")) ||
                 (StemGod(r, kMonth) == God("食神") && StemGroup(r, kYear) == Group("财星"))) &&
                NoPianYinStem(r);
     }),
     "  ★财食在岁月上，祖业丰隆。\r\n"},
    // 3
    {Once([](const R& r) { return GroupStrength(r, Group("食伤")) > 39 && OfficerOverWealth(r); }),
     "  ★年月财官有助，必享祖上之福(有食伤生财，财生官)。\r\n"},
    // 4
    {Once([](const R& r) {
         // 长生 沐浴 冠带 临官 帝旺: the stages before 衰.
         return OfficerOverWealth(r) && Thriving(StemStage(r, kYear)) &&
                Thriving(StemStage(r, kMonth));
     }),
     "  ★年月财官临旺地，祖业根基雄厚，必有万贯家资。\r\n"},
    // 5
    {Once(&HurtAndRob), "  ◆岁月有伤官劫财，生于贫贱之家。\r\n"},
    {Once([](const R& r) {
         return !HurtAndRob(r) && GroupInYearMonth(r, Group("财星")) &&
                GodInYearMonth(r, God("正官")) && GodInYearMonth(r, God("正印"));
     }),
     "  ★岁月有财官印绶，生于富贵之家。\r\n"},
    // 6
    {Once([](const R& r) {
         return StemGod(r, kYear) == God("食神") && StemFavourable(r, kYear) && NoPianYinStem(r);
     }),
     "  ★食神现年柱为喜用，受祖上福荫，事业可发展，平安福禄。\r\n"},
    // 7
    {Once(
         [](const R& r) { return StemGod(r, kYear) == God("伤官") && StemUnfavourable(r, kYear); }),
     "  ★伤官现年柱为忌，祖业凋零。\r\n"},
    // 8
    {Once([](const R& r) { return StemGod(r, kYear) == God("正财") && StemFavourable(r, kYear); }),
     "  ★正财现年柱为喜用，祖上富有。\r\n"},
    // 9
    {Once([](const R& r) {
         return StemStage(r, kYear) == Stage("临官") ||
                (StemStage(r, kYear) == Stage("帝旺") && !Clashed(r, kYear));
     }),
     "  ★年干坐帝旺临官之地，祖上富贵。\r\n"},
    // 10
    {Once([](const R& r) {
         return DayWeak(r) && (FavouredGroup(r, Group("比劫")) || FavouredGroup(r, Group("印枭")));
     }),
     "  ★日主弱，用神为正印或比肩帮扶者，主得双亲或兄妹之宠爱，并倍得余荫或遗产。\r\n"},
    // 11: the second line only when the first does not hold.
    {Once([](const R& r) {
         return BranchGod(r, kYear) == God("偏印") && FavouredGroup(r, Group("印枭"));
     }),
     "  ★年坐枭为用神，主得余荫或遗产。\r\n"},
    {Once([](const R& r) {
         return !(BranchGod(r, kYear) == God("偏印") && FavouredGroup(r, Group("印枭"))) &&
                BranchGod(r, kYear) == God("伤官") && FavouredGroup(r, Group("食伤"));
     }),
     "  ★年坐伤为用神，主得余荫或遗产。\r\n"},
    // 12
    {Once([](const R& r) {
         return StemGod(r, kYear) == God("伤官") && BranchGod(r, kYear) == God("伤官") &&
                StemUnfavourable(r, kYear);
     }),
     "  ◆伤官重叠在年柱为忌，破祖业，背井离乡。\r\n"},
    // 13
    {Once([](const R& r) {
         return StemGod(r, kYear) == God("正官") && StemGroupCount(r, Group("官杀")) == 1 &&
                StemGodCount(r, God("伤官")) == 0;
     }),
     "  ★年干正官独现，为司家产继承权，又掌家权之星，所以在年干者，必为一家之继承。\r\n"},
    // 14
    {Once([](const R& r) {
         return StemGod(r, kYear) == God("正官") &&
                (StemGod(r, kMonth) == God("正印") || StemGod(r, kMonth) == God("正财"));
     }),
     "  ★年干正官，月干正印，或正财，诞生为长子，主理家政。即非长子，终亦掌长子之权，享受祖荫"
     "。\r\n"},
    // 15
    {Once([](const R& r) {
         auto helps = [&r](bool stem, Pillar pillar) {
             const GroupId group = stem ? StemGroup(r, pillar) : BranchGroup(r, pillar);
             return group == Group("比劫") || group == Group("印枭");
         };
         return StemGod(r, kYear) == God("正官") && BranchGod(r, kYear) != God("伤官") &&
                StemGod(r, kMonth) != God("伤官") && BranchGod(r, kMonth) != God("伤官") &&
                helps(false, kYear) && helps(true, kMonth) && helps(false, kMonth) &&
                !Clashed(r, kYear) && SpiritsCounted(r) && !Carries(r, kYear, Spirit("空亡"));
     }),
     "  ◆生年正官不坐不邻伤官，而所坐所邻为帮日主，不空亡、冲刑者，少年得志，又得祖上或其他长辈"
     "鼎力扶持。\r\n"},
    // 16
    {Once([](const R& r) {
         const int officers = (BranchGroup(r, kYear) == Group("官杀")) +
                              (StemGroup(r, kMonth) == Group("官杀")) +
                              (BranchGroup(r, kMonth) == Group("官杀"));
         return StemGod(r, kYear) == God("比肩") && BranchGroupCount(r, Group("比劫")) > 0 &&
                DayWeak(r) && officers >= 2;
     }),
     "  ◆年干比肩无根，日干无根，年月二柱见官杀者，幼年家境不佳。\r\n"},
    // 17
    {Once([](const R& r) {
         return DayStrong(r) && StemGod(r, kYear) == God("比肩") &&
                BranchGod(r, kYear) == God("比肩") && !StemFavourable(r, kYear);
     }),
     "  ◆日主有根，年柱干支皆比肩重叠者，幼年家境不佳。\r\n"},
    // 18
    {Once([](const R& r) {
         return DayStrong(r) && !StemFavourable(r, kYear) &&
                StemGroupCount(r, Group("比劫")) == 2 && StemGroup(r, kHour) != Group("比劫");
     }),
     "  ◆日主有根，年月二干为比肩或劫财者，幼年家贫。\r\n"},
    // 19
    {Once([](const R& r) {
         return StemGod(r, kYear) == God("比肩") && BranchGroup(r, kYear) == Group("财星") &&
                StemGroup(r, kMonth) != Group("官杀") && BranchGroup(r, kMonth) != Group("官杀") &&
                StemGroupCount(r, Group("印枭")) > 0 && GroupStrength(r, Group("印枭")) > 89;
     }),
     "  ◆年干比肩坐下财星，月柱干支皆无官杀星，原命局四柱印星明显有力，出生后其家境更显荣昌，或"
     "从困苦中转为兴旺。\r\n"},
    // 20
    {Once([](const R& r) {
         return StemGod(r, kMonth) == God("比肩") && BranchGroupCount(r, Group("比劫")) == 1 &&
                GroupOn(r, kYear, Group("官杀")) && BranchGroupCount(r, Group("官杀")) > 0;
     }),
     "  ◆月干比肩无根，而年干或年支，出现官杀星，而官杀星有根，出身贫困。\r\n"},
    // 21
    {Once([](const R& r) {
         return BranchGodCount(r, God("正财")) == 4 && StemGroupCount(r, Group("财星")) == 0;
     }),
     "  ◆原命四支本气皆正财，天干都不见财星，则出身于贫困之家。\r\n"},
    // 22
    {Once([](const R& r) {
         const int stage = cal::GrowthStage(DayStem(r), BranchAt(r, kYear));
         return StemGod(r, kYear) == God("正印") && StemGod(r, kMonth) == God("劫财") &&
                stage >= Stage("衰") && stage <= Stage("绝");  // 衰 病 死 墓 绝
     }),
     "  ◆年干正印，坐下为日主衰绝之地，而月干又是劫财者，失去继承祖产之权，其祖产由其弟妹继承。"
     "\r\n"},
    // 23
    {Once([](const R& r) {
         const int state = StemOf(r, kYear).seasonState;
         return StemGod(r, kYear) == God("七杀") &&
                (state == Season("休") || state == Season("囚") || state == Season("死")) &&
                BranchGroupCount(r, Group("官杀")) == 0 && !StemFavourable(r, kYear);
     }),
     "  ◆年干偏官若失令，无根，生长在清寒世家。\r\n"},
    // 24
    {Once([](const R& r) {
         return StemGod(r, kYear) == God("偏财") && !StemUnfavourable(r, kYear);
     }),
     "  ★年干偏财，家产必归自己所有，又能继承祖业，但继承较迟。\r\n"},
    // 25
    {Once([](const R& r) {
         return StemGroup(r, kYear) == Group("财星") && !Has(StemOf(r, kYear).combination) &&
                StemGroupCount(r, Group("比劫")) == 0 && DayStrong(r) &&
                GroupCount(r, Group("比劫")) > 2;
     }),
     "  ★比劫太多（三个以上）日主有根，年干财星不遭克合，必生富家。且得富妻，深得父力资助。\r\n"},
    // 26
    {Once([](const R& r) { return StemGod(r, kYear) == God("正财") && StemFavourable(r, kYear); }),
     "  ★生年有正财为喜用，父为富贵人，且得其助力。\r\n"},
    // 27
    {Once([](const R& r) {
         return StemGod(r, kYear) == God("正财") &&
                (StemGod(r, kMonth) == God("正财") || StemGod(r, kMonth) == God("正官"));
     }),
     "  ★生年，生月两干皆正财，或生年正财，生月正官者，必生富家，或相续二姓而获富。\r\n"},
    // 28: both lines may be written.
    {Once([](const R& r) {
         return StemGod(r, kYear) == God("正财") && BranchGod(r, kYear) == God("正财") &&
                GroupCount(r, Group("财星")) == 2 && GroupOn(r, kMonth, Group("食伤"));
     }),
     "  ★年干支皆正财，其它干支不见财星，月干或支有食神或伤官，祖上大富。\r\n"},
    {Once([](const R& r) {
         return StemGod(r, kYear) == God("正财") && BranchGod(r, kYear) == God("正财") &&
                GroupCount(r, Group("财星")) == 2 && GodOn(r, kMonth, God("正官"));
     }),
     "  ★年干支皆正财，其他干支不见财星，月干或支有官星，必祖上官贵。\r\n"},
    // 29
    {Once([](const R& r) {
         return StemGroup(r, kMonth) == Group("财星") && BranchGroup(r, kMonth) == Group("财星") &&
                GroupCount(r, Group("财星")) == 2;
     }),
     "  ★月干支皆财星，其他干支不再出现财星，双亲富豪，且能继承其产业。\r\n"},
    // 30
    {Once(
         [](const R& r) { return StemGod(r, kYear) == God("伤官") && StemUnfavourable(r, kYear); }),
     "  ★年干见伤官为忌，非母亲头胎所生伤福气，不继祖业，与双亲缘薄，自己生涯劳累奔波。\r\n"},
    // 31
    {Once([](const R& r) {
         return GodOn(r, kYear, God("伤官")) && BranchGod(r, kMonth) == God("伤官") &&
                GroupStrength(r, Group("印枭")) < 90;
     }),
     "  ◆年干或年支伤官，月支又伤官，年月之位又无强有力的印星，则幼年家境甚贫。\r\n"},
    // 32
    {Once([](const R& r) { return GodOn(r, kYear, God("伤官")) && GodOn(r, kMonth, God("伤官")); }),
     "  ◆年月并见伤官，六亲缘薄。\r\n"},
    // 33
    {Once([](const R& r) {
         return StemGod(r, kMonth) == God("食神") && BranchGod(r, kMonth) == God("食神") &&
                GroupCount(r, Group("食伤")) > 2;
     }),
     "  ◆月干支皆为食神即食神重叠（伤官亦同），又原命局还有食伤星，共合三个以上，以伤官论之。则"
     "幼时家境甚贫。\r\n"},
    // 34
    {Once([](const R& r) {
         return PairOf(r, kYear, kMonth, God("正官"), God("正印")) &&
                (StemFavourable(r, kYear) || StemFavourable(r, kMonth));
     }),
     "  ★年月官印相生为喜用，得现存祖业。\r\n"},
    // 35
    {Once([](const R& r) {
         return (StemFavourable(r, kYear) && !BranchUnfavourable(r, kYear)) ||
                (BranchFavourable(r, kYear) && !StemUnfavourable(r, kYear));
     }),
     "  ★年上用神，得祖宗之力。\r\n"},
    // 36
    {Once([](const R& r) {
         return Carries(r, kYear, Spirit("禄神")) && Holds(r, kYear, God("正财"), God("正印"));
     }),
     "  ★年上正禄正印正财，无破必承祖业传芳。\r\n"},
    // 37
    {Once([](const R& r) {
         const int state = StemOf(r, kDay).seasonState;
         return GroupStrength(r, Group("财星")) > 89 &&
                (state == Season("旺") || state == Season("相"));
     }),
     "  ★财命有气，得祖业。\r\n"},
    // 38
    {Once([](const R& r) { return GroupStrength(r, Group("财星")) > 89 && DayStrong(r); }),
     "  ★身财俱旺，一生乐守家园。\r\n"},
    // 39
    {Once([](const R& r) { return Clashed(r, kMonth); }), "  ◆提纲受冲克，败离祖业。\r\n"},
    // 40
    {Once([](const R& r) { return BranchesClash(r, kYear, kMonth); }),
     "  ◆年月相冲，难为祖业。\r\n"},
    // 41
    {Once([](const R& r) { return BranchesAre(r, kDay, kHour, Branch("辰"), Branch("戌")); }),
     "  ◆日时辰戌两相冲，背井离乡。\r\n"},
    // 42
    {Once([](const R& r) {
         return AnyPillar([&r](Pillar p) {
             return StemGod(r, p) == God("七杀") && Carries(r, p, Spirit("羊刃")) &&
                    BranchUnfavourable(r, p);
         });
     }),
     "  ◆羊刃七杀夺财化鬼为忌，破祖立他乡。\r\n"},
    // 43
    {Once([](const R& r) {
         auto officerOrWealth = [](GroupId group) {
             return group == Group("官杀") || group == Group("财星");
         };
         for (const Pillar p : {kYear, kMonth}) {
             if (officerOrWealth(StemGroup(r, p)) || officerOrWealth(BranchGroup(r, p))) {
                 return false;
             }
         }
         const std::array<GroupId, 3> late = {BranchGroup(r, kDay), StemGroup(r, kHour),
                                              BranchGroup(r, kHour)};
         return std::ranges::count(late, Group("官杀")) > 0 &&
                std::ranges::count(late, Group("财星")) > 0;
     }),
     "  ★年月无财官，日时有财官，自我奋斗成家立业。\r\n"},
    // 44
    {Once(
         [](const R& r) { return StemGod(r, kYear) == God("偏印") && StemUnfavourable(r, kYear); }),
     "  ◆枭居年位，破祖离宗。\r\n"},
    // 45
    {Once([](const R& r) { return Level(r) < 2 && Carries(r, kYear, Spirit("羊刃")); }),
     "  ◆日主弱，年坐羊刃，主得双亲祖荫，但对父母不免稍有刑克。\r\n"},
    // 46
    {Once([](const R& r) {
         return BranchAt(r, kYear) == BranchAt(r, kMonth) && BranchUnfavourable(r, kYear);
     }),
     "  ◆月支年同为忌，无祖业。\r\n"},
    // 47
    {Once([](const R& r) {
         return IsFemale(r) && DayWeak(r) && GroupStrength(r, Group("官杀")) > 89 &&
                GroupStrength(r, Group("财星")) > 89;
     }),
     "  ◆日休财官旺，夫家旺而祖业失。\r\n"},
    // 48
    {Once([](const R& r) { return DayStrong(r) && GroupStrength(r, Group("财星")) == 0; }),
     "  ◆日旺无依，离祖迁居(无依指无财或无生)。\r\n"},
    // 49
    {Once([](const R& r) { return DayWeak(r) && GroupStrength(r, Group("财星")) < 40; }),
     "  ◆身财俱弱，难守家业。\r\n"},
    // 50
    {Once([](const R& r) { return BranchesAre(r, kDay, kHour, Branch("卯"), Branch("酉")); }),
     "  ◆日时卯酉相冲，终生迁移。\r\n"},
    // 51
    {Once([](const R& r) { return BranchesClash(r, kYear, kDay); }),
     "  ◆日柱冲克年柱，不靠祖业。\r\n"},
    // 52
    {Once([](const R& r) {
         return BranchGroup(r, kYear) == Group("财星") && GroupStrength(r, Group("财星")) <= 40 &&
                GroupCount(r, Group("比劫")) > 2;
     }),
     "  ◆年支财弱而比劫重重劫夺，主不得祖业。\r\n"},
};

// Rule 53: a year branch of 财星 or 食伤, or a 偏印, that is the group of the 忌神 or the
// 仇神; the line names the branch's ten god.
void AppendShunnedYearBranch(const R& r, std::string& text) {
    const auto& year = BranchOf(r, kYear);
    const bool kind = BranchGroup(r, kYear) == Group("财星") ||
                      BranchGroup(r, kYear) == Group("食伤") || BranchGod(r, kYear) == God("偏印");
    if (!kind || !ShunnedGroup(r, BranchGroup(r, kYear))) return;
    text += "  ◆年坐";
    text += cal::TenGodName(year.tenGod);
    text += "而为忌神，主不得余荫或遗产。\r\n";
}

// Rule 54, pillar by pillar.
constexpr RuleLine kSealLines[] = {
    // 54
    {EachPillar([](const R& r, Pillar p) {
         return StemGod(r, p) == God("偏印") && Carries(r, p, Spirit("羊刃")) &&
                StemUnfavourable(r, p);
     }),
     "  ◆偏印劫刃为忌，出祖离家。\r\n"},
    {EachPillar([](const R& r, Pillar p) {
         return StemGod(r, p) == God("正印") && Clashed(r, p) && StemUnfavourable(r, p);
     }),
     "  ◆正印逢冲，主克双亲，难得祖业。\r\n"},
    {EachPillar([](const R& r, Pillar p) {
         return Carries(r, p, Spirit("禄神")) && Clashed(r, p) && BranchFavourable(r, p);
     }),
     "  ◆禄被冲破，别祖离乡。\r\n"},
};

// Rules 55 to 61.
constexpr RuleLine kYearRules[] = {
    // 55
    {Once([](const R& r) { return StemGod(r, kYear) == God("伤官"); }),
     "  ◆年伤官，父优祖劣。\r\n"},
    // 56
    {Once([](const R& r) {
         return ShunnedGroup(r, StemGroup(r, kYear)) && ShunnedGroup(r, BranchGroup(r, kYear));
     }),
     "  ◆年上为忌神，祖上破败寒彻。\r\n"},
    // 57
    {Once([](const R& r) { return PairOf(r, kYear, kMonth, God("偏印"), God("正印")); }),
     "  ◆枭印并逢，祖上漂泊。\r\n"},
    // 58
    {Once([](const R& r) { return PairOf(r, kYear, kMonth, God("偏印"), God("食神")); }),
     "  ◆枭食并见，祖上寒必彻骨。\r\n"},
    // 59
    {Once([](const R& r) {
         return StemGod(r, kYear) == God("七杀") && GroupCount(r, Group("比劫")) > 2;
     }),
     "  ◆年上七杀，比劫重重，祖业无寸土，别离故土。\r\n"},
    // 60
    {Once([](const R& r) { return Carries(r, kYear, Spirit("驿马")); }),
     "  ◆年上见驿马，祖上外出营谋。\r\n"},
    // 61
    {Once([](const R& r) {
         return StemStageIn(r, kYear, {Stage("死"), Stage("墓"), Stage("绝")}) &&
                (Clashed(r, kYear) || Punished(r, kYear));
     }),
     "  ◆年干自坐死绝墓，或刑冲克，祖上衰败。\r\n"},
};

// 正官 on the stem, 桃花 (咸池) on the pillar and a three or half combination on its branch.
bool OfficerPeachCombined(const R& r, Pillar p) {
    const auto& b = BranchOf(r, p);
    return StemGod(r, p) == God("正官") && Carries(r, p, Spirit("桃花")) &&
           (Has(b.threeCombination) || Has(b.halfCombination));
}
// The first such pillar decides the second line of rule 62: it is written there when that
// branch is unfavourable.
bool FirstOfficerPeachUnfavourable(const R& r, Pillar p) {
    for (const Pillar q : kPillars) {
        if (q == p) break;
        if (OfficerPeachCombined(r, q)) return false;
    }
    return OfficerPeachCombined(r, p) && BranchUnfavourable(r, p);
}

// Rule 62, pillar by pillar.
constexpr RuleLine kWanderLines[] = {
    // 62
    {EachPillar([](const R& r, Pillar p) {
         return StemGod(r, p) == God("七杀") && Carries(r, p, Spirit("亡神")) &&
                BranchUnfavourable(r, p);
     }),
     "  ◆亡神七杀并临为忌。无祖业。\r\n"},
    {EachPillar(FirstOfficerPeachUnfavourable), "  ◆咸池带合遇官为忌，家败人离。\r\n"},
    {EachPillar([](const R& r, Pillar p) {
         const auto& b = BranchOf(r, p);
         return Carries(r, p, Spirit("驿马")) && !Has(b.sixCombination) &&
                !Has(b.threeCombination) && !Has(b.halfCombination);
     }),
     "  ◆驿马无合，别土离乡。\r\n"},
    {EachPillar([](const R& r, Pillar p) {
         return Carries(r, p, Spirit("驿马")) && Carries(r, p, Spirit("空亡"));
     }),
     "  ◆马落空亡，迁居飘流。\r\n"},
};

// Rule 63, stem pair by stem pair: a pair of a 食神 and a 偏印 while a 财星 stem is present,
// and 食伤 the group of the 用神 or the 喜神.
constexpr RuleLine kOwlPairLines[] = {
    // 63
    {EachPair([](const R& r, Pillar a, Pillar b) {
         return PairOf(r, a, b, God("食神"), God("偏印")) && StemGroupCount(r, Group("财星")) > 0 &&
                FavouredGroup(r, Group("食伤"));
     }),
     "  ◆食神逢枭逢财，家破人亡。\r\n"},
};

}  // namespace

void WriteAncestry(const chart::ChartRecord& record, std::string& text) {
    text += "祖业遗产：(测祖父辈、遗产、家境等)\r\n";
    AppendRuleLines(record, kRules, text);
    AppendShunnedYearBranch(record, text);
    AppendRuleLines(record, kSealLines, text);
    AppendRuleLines(record, kYearRules, text);
    AppendRuleLines(record, kWanderLines, text);
    AppendRuleLines(record, kOwlPairLines, text);
    text += "\r\n";
}

}  // namespace bazi::report
