#include "report/Office.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

#include "calendar/Names.h"
#include "report/ChartPredicates.h"
#include "report/RuleLines.h"
#include "report/TenGodPositions.h"

namespace bazi::report {

namespace {

using namespace rules;

// ---- conditions the office rules share ---------------------------------------------------
// Strength thresholds: a strength above 89 is strong (旺, 盛, 重); below 40 weak (弱, 衰,
// 无气); below 50 light (轻).
constexpr int kStrong = 90;
constexpr int kWeak = 40;
constexpr int kLight = 50;

// A pillar on 空亡 that nothing rescues: its branch has no clash, six, three or half
// combination and no 三刑, and where `meetingRescues`, no three meeting either.
bool VoidUnrescued(const R& r, Pillar pillar, bool meetingRescues) {
    const auto& b = BranchOf(r, pillar);
    return Carries(r, pillar, Spirit("空亡")) && !Clashed(r, pillar) &&
           !BranchCombined(r, pillar) && !Has(b.threePunishment) &&
           !(meetingRescues && Has(b.threeMeeting));
}
// 伤官伤尽: a 伤官 and no strength at all left to the officer stars.
bool HurtOfficerSpent(const R& r) {
    return GodCount(r, God("伤官")) > 0 && GroupStrength(r, Group("官杀")) == 0;
}
// The three wonders, as the spirits block finds them: the stems of year, month and day, or
// of month, day and hour, being 甲 戊 庚, 乙 丙 丁 or 壬 癸 辛 in this order.
bool ThreeWonders(const R& r) {
    constexpr std::array<std::array<int, 3>, 3> kWonders = {{{Stem("甲"), Stem("戊"), Stem("庚")},
                                                             {Stem("乙"), Stem("丙"), Stem("丁")},
                                                             {Stem("壬"), Stem("癸"), Stem("辛")}}};
    for (const auto& w : kWonders) {
        for (const auto& [first, second, third] :
             {std::array{kYear, kMonth, kDay}, std::array{kMonth, kDay, kHour}}) {
            if (StemAt(r, first) == w[0] && StemAt(r, second) == w[1] && StemAt(r, third) == w[2]) {
                return true;
            }
        }
    }
    return false;
}
// Pillars of the four 魁罡 days.
int KuiGangPillars(const R& r) {
    return PillarsWhere([&](Pillar p) {
        return PillarIn(r, p, {Cycle("壬辰"), Cycle("庚戌"), Cycle("戊戌"), Cycle("庚辰")});
    });
}
// Some two of the year, month and hour stems are gods `a` and `b` and combine; with
// `adjacent`, only the stem pairs (year, month) and (month, hour).
bool CombinedPair(const R& r, GodId a, GodId b, bool adjacent) {
    for (std::size_t i = 0; i < kGodStems.size(); ++i) {
        for (std::size_t k = i + 1; k < kGodStems.size(); ++k) {
            if (adjacent && k != i + 1) continue;
            const Pillar p = kGodStems[i], q = kGodStems[k];
            if (PairOf(r, p, q, a, b) && StemsCombine(r, p, q)) return true;
        }
    }
    return false;
}

// ---- the rule list -------------------------------------------------------------------------
// Rules 1 to 6.
constexpr RuleLine kFirstRules[] = {
    {Once([](const R& r) { return StemGod(r, kYear) == God("七杀"); }),
     "  ★杀居太岁，居安思危。\r\n"},
    {Once([](const R& r) {
         return BranchAt(r, kYear) == Branch("辰") && BranchAt(r, kMonth) == Branch("戌") &&
                BranchAt(r, kDay) == Branch("丑") && BranchAt(r, kHour) == Branch("未");
     }),
     "  ★辰戌丑未四库全而顺行，帝王之命。\r\n"},
    // The first 正官 stem at a thriving stage decides; no 伤官 stem may stand beside it.
    {Once([](const R& r) {
         return StemGodCount(r, God("伤官")) == 0 && AnyGodStem([&](Pillar p) {
                    return StemGod(r, p) == God("正官") && Thriving(StemStage(r, p));
                });
     }),
     "  ★官临旺地，光宗耀祖。\r\n"},
    {Once([](const R& r) {
         return StemGodCount(r, God("正印")) == 1 && BranchGodCount(r, God("正印")) > 0 &&
                StemGodCount(r, God("正官")) > 0 && StemGodCount(r, God("伤官")) == 0;
     }),
     "  ★印绶通根，逢官则贵。\r\n"},
    {Once([](const R& r) {
         return FourBranchesAre(r, {Branch("子"), Branch("午"), Branch("卯"), Branch("酉")}) &&
                StemOf(r, kDay).seasonState == 0;
     }),
     "  ★子午卯酉四冲得时，帝王之命(得时即日干旺于月令)。\r\n"},
    {Once([](const R& r) {
         return (DayStem(r) == Stem("丙") && PillarIs(r, kMonth, Cycle("辛酉"))) ||
                (DayStem(r) == Stem("辛") && PillarIs(r, kMonth, Cycle("丙申")));
     }),
     "  ★丙合辛生，镇掌权威之将(丙日干见辛酉月或辛日干见丙申月)。\r\n"},
};

// Rule 7, stem pair by stem pair.
constexpr RuleLine kPairRules[] = {
    // A 羊刃 on one of the pair's pillars whose branch is not clashed; the line stays
    // unwritten (in both pairs) when some stem is 偏印.
    {EachPair([](const R& r, Pillar a, Pillar b) {
         auto blade = [&r](Pillar x) { return Carries(r, x, Spirit("羊刃")) && !Clashed(r, x); };
         return PairOf(r, a, b, God("七杀"), God("食神")) && (blade(a) || blade(b)) &&
                Level(r) >= 2 && Level(r) <= 5 && NoPianYinStem(r);
     }),
     "  ★七杀有制，羊刃无冲，极贵，为将相，主生杀之权(食神制杀，身不要太旺)。\r\n"},
    {EachPair([](const R& r, Pillar a, Pillar b) {
         return PairOf(r, a, b, God("七杀"), God("正印")) &&
                GodStrength(r, God("七杀")) >= kStrong && GodStrength(r, God("正印")) < kLight &&
                FavouredGroup(r, Group("官杀"));
     }),
     "  ★杀旺印轻为喜用，出仕定居武将。\r\n"},
};

// Rules 8 to 13.
constexpr RuleLine kSecondRules[] = {
    // The 七杀–偏财 pair remembered from the pairs of rule 7.
    {Once([](const R& r) {
         return (PairOf(r, kYear, kMonth, God("七杀"), God("偏财")) ||
                 PairOf(r, kMonth, kHour, God("七杀"), God("偏财"))) &&
                GroupStrength(r, Group("财星")) >= kStrong &&
                GroupStrength(r, Group("官杀")) <= kLight && StemGodCount(r, God("正印")) > 0;
     }),
     "  ★财资七杀，权威独压万人，有印相扶，定是官居极品。\r\n"},
    {Once([](const R& r) {
         return StemGodCount(r, God("正官")) == 1 && GodCount(r, God("正官")) == 1 &&
                GodCount(r, God("伤官")) == 0 && GodCount(r, God("七杀")) == 0;
     }),
     "  ★四柱正官一位，无偏官及伤官，谓之纯粹，最贵。\r\n"},
    {Once([](const R& r) { return GodCount(r, God("正官")) >= 4; }),
     "  ★四柱有正官四位或多者，仕宦虚名，宜避免公职。\r\n"},
    {Once([](const R& r) {
         return StemGod(r, kYear) == God("正官") && StemFavourable(r, kYear) &&
                StemGodCount(r, God("伤官")) == 0;
     }),
     "  ★正官现年柱，且为喜用神，受祖荫力大，易少年得志，且学业佳。\r\n"},
    {Once([](const R& r) {
         return Sits(r, kYear, God("正官"), God("正官")) && StemGodCount(r, God("伤官")) == 0;
     }),
     "  ★年柱干支皆正官，以己力成名，或生在相当的家庭。\r\n"},
    {Once([](const R& r) {
         return StemGod(r, kMonth) == God("正官") && StemFavourable(r, kMonth) &&
                StemGodCount(r, God("伤官")) == 0 && StemGroupCount(r, Group("官杀")) == 1;
     }),
     "  ★月干为正气官，且为喜用神，正值尽责，学业功名亦成。\r\n"},
};

// Rules of a shape of their own, tested after rule 13 and before the further rules: the
// day branch 正官, the day 癸亥 with the hour 癸丑, officer and killer mixed (exactly one of
// three lines), the four pillars in one decade, and the killer without the seal or the
// seal without the killer.
bool OfficerAndKillerStems(const R& r) {
    return StemGodCount(r, God("正官")) > 0 && StemGodCount(r, God("七杀")) > 0;
}
bool CombinedStem(const R& r, GodId god) {
    return AnyGodStem([&](Pillar p) { return StemGod(r, p) == god && StemCombined(r, p); });
}

constexpr RuleLine kShapedRules[] = {
    {Once([](const R& r) { return BranchGod(r, kDay) == God("正官"); }),
     "  ★日坐正官，晚岁成名。\r\n"},
    {Once([](const R& r) {
         return PillarIs(r, kDay, Cycle("癸亥")) && PillarIs(r, kHour, Cycle("癸丑"));
     }),
     "  ★癸日癸时兼亥丑，魁名及第入翰林。\r\n"},
    {Once([](const R& r) { return OfficerAndKillerStems(r) && CombinedStem(r, God("七杀")); }),
     "  ◆官杀混杂,合杀为贵。\r\n"},
    {Once([](const R& r) {
         return OfficerAndKillerStems(r) && !CombinedStem(r, God("七杀")) &&
                CombinedStem(r, God("正官"));
     }),
     "  ◆官杀混杂,合去官星，难为官贵。\r\n"},
    {Once([](const R& r) {
         return OfficerAndKillerStems(r) && !CombinedStem(r, God("七杀")) &&
                !CombinedStem(r, God("正官"));
     }),
     "  ◆官杀混杂无官贵。\r\n"},
    {Once(PillarsInOneDecade), "  ★年月日时在一旬，金榜题名显威。\r\n"},
    {Once([](const R& r) {
         return StemGodCount(r, God("七杀")) > 0 && StemGodCount(r, God("正印")) == 0;
     }),
     "  ◆有杀无印欠文彩。\r\n"},
    {Once([](const R& r) {
         return StemGodCount(r, God("正印")) > 0 && StemGodCount(r, God("七杀")) == 0;
     }),
     "  ◆有印无杀少威风。\r\n"},
};

// The further rules, in the order of their lines, numbered from 1 in the comments. Where a
// line's wording leaves a choice the comment says how it is read.
constexpr RuleLine kFurtherRules[] = {
    // 1
    {Once([](const R& r) {
         return DayStrong(r) && AnyGodStem([&](Pillar p) {
                    return StemGod(r, p) == God("七杀") && StemCombined(r, p);
                });
     }),
     "  ★日主旺，偏官有干合者，大吉利。\r\n"},
    // 2: the 七杀 stem's own pillar on 空亡, unrescued (a three meeting does not rescue it).
    {Once([](const R& r) {
         return AnyGodStem(
             [&](Pillar p) { return StemGod(r, p) == God("七杀") && VoidUnrescued(r, p, false); });
     }),
     "  "
     "★偏官逢空亡无救者，不宜公职，易失权位，少受长上提携，自己无权威，男命子女少，或有损。女命夫缘"
     "差。\r\n"},
    {Once([](const R& r) {
         return AnyGodStem([&](Pillar p) {
             return StemGod(r, p) == God("正印") && StemStage(r, p) == Stage("冠带") &&
                    StemFavourable(r, p);
         });
     }),
     "  ★正印坐冠带为喜用，出生名家能显荣达。\r\n"},
    {Once([](const R& r) {
         return AnyGodStem([&](Pillar p) {
             return StemGod(r, p) == God("正印") && StemStage(r, p) == Stage("帝旺");
         });
     }),
     "  ★正印坐帝旺，出人头地。\r\n"},
    {Once([](const R& r) {
         return AnyGodStem([&](Pillar p) { return Sits(r, p, God("正印"), God("正财")); });
     }),
     "  ◆正印坐正财，病厄劳苦，丢官罢职，或妻与母不睦。\r\n"},
    // 6: "为用" is the 偏印 stem's own favour.
    {Once([](const R& r) {
         return AnyGodStem([&](Pillar p) {
             return Sits(r, p, God("偏印"), God("正财")) && StemFavourable(r, p);
         });
     }),
     "  ★偏印坐正财为用最吉，贵人明显，如努力能获得长辈或长官提拨，事业发达迅速，偏业利厚。\r\n"},
    {Once([](const R& r) {
         return GroupCount(r, Group("比劫")) > 2 && DayStrong(r) &&
                AnyPillar([&](Pillar p) { return Has(BranchOf(r, p).threePunishment); });
     }),
     "  ★原命比肩，劫财过多呈身旺，复带三刑者，日后必能发达。\r\n"},
    // 8: the year, month and hour stems all 比肩 (the four stems one stem), and a three
    // combination or three meeting of the seal's or the officer's element.
    {Once([](const R& r) {
         const ElementId seal = GroupElement(r, Group("印枭")),
                         officer = GroupElement(r, Group("官杀"));
         return StemGodCount(r, God("比肩")) == 3 &&
                (CombinationOf(r, seal) || MeetingOf(r, seal) || CombinationOf(r, officer) ||
                 MeetingOf(r, officer));
     }),
     "  ★天干一气比肩，支会印局或官局者，贵命。\r\n"},
    // 9: every pillar shows 正官 on its stem or its branch (the day pillar on its branch).
    {Once([](const R& r) {
         return PillarsWhere([&](Pillar p) { return GodOn(r, p, God("正官")); }) == 4;
     }),
     "  ★正官四柱皆见者，虚名虚利，外美内虚，仕宦虚名，不宜公职。\r\n"},
    // 10: "比劫旺" by strength; "印出月干" a month stem of the seal group.
    {Once([](const R& r) {
         return Sits(r, kYear, God("正官"), God("正官")) &&
                (GroupStrength(r, Group("比劫")) >= kStrong ||
                 StemGroup(r, kMonth) == Group("印枭"));
     }),
     "  ★年干支皆正官，原命比劫旺或印出月干者，青少年时期便已飞黄腾达。\r\n"},
    // 11: a 七杀 on the stem or branch of the year or the hour pillar, no wealth star among
    // the stems and main stems of the branches, and no seal stem.
    {Once([](const R& r) {
         auto killer = [&r](Pillar p) { return GodOn(r, p, God("七杀")); };
         return StemGod(r, kMonth) == God("正官") && (killer(kYear) || killer(kHour)) &&
                GroupCount(r, Group("财星")) == 0 && StemGroupCount(r, Group("印枭")) == 0;
     }),
     "  "
     "◆月干正官，忌生年及生时有七杀，又原命正偏财星不现，无明显印星者，命平庸之辈，难取富贵。\r\n"},
    // 12: the seal is rooted when some hidden stem of the branches is of its group.
    {Once([](const R& r) {
         return StemGod(r, kMonth) == God("七杀") && StemGroup(r, kYear) == Group("印枭") &&
                HiddenGroupCount(r, Group("印枭")) > 0;
     }),
     "  ★月干七杀，年干印有根，乃属大贵命。\r\n"},
    {Once([](const R& r) {
         return StemGod(r, kYear) == God("偏财") && StemGod(r, kMonth) == God("正印");
     }),
     "  ★年干偏财，月干正印，学业难完成或花钱买文凭。为文凭耗财严重。\r\n"},
    // 14: written for men and women alike; the line itself says it weighs more for a woman.
    {Once([](const R& r) {
         return BranchGod(r, kDay) == God("偏印") && (Clashed(r, kDay) || CrossPunished(r, kDay));
     }),
     "  ◆日支偏印逢刑冲者，有灾厄，又损名誉。女命尤甚。\r\n"},
    {Once([](const R& r) {
         return StemGod(r, kMonth) == God("食神") && GodOn(r, kHour, God("正官"));
     }),
     "  ★月干食神，若生时再见正官，乃大发展之命。若为官吏必能定国安邦，成为国家栋梁之材。\r\n"},
    {Once([](const R& r) {
         return GodCount(r, God("七杀")) == 1 && GroupCount(r, Group("食伤")) > 0;
     }),
     "  ★命局偏官一位，有食伤制者，足智多谋，权威显，命佳。\r\n"},
    // 17: the line has no line end of its own; the next line follows on the same line.
    {Once([](const R& r) {
         return GodCount(r, God("正官")) > 0 && GodCount(r, God("七杀")) > 0 && DayWeak(r) &&
                GroupCount(r, Group("印枭")) == 0;
     }),
     "  ◆命局官杀混杂，日主弱，无印星，则灾劫四伏，多半逆多顺少难成大事，且易流于小人邪恶歧途。"},
    {Once([](const R& r) {
         return AnyGodStem([&](Pillar p) {
             return Sits(r, p, God("正印"), God("正官")) && StemFavourable(r, p);
         });
     }),
     "  ★正印坐正官为喜用，吉祥发达，广交多利。\r\n"},
    {Once([](const R& r) {
         return AnyGodStem([&](Pillar p) { return Sits(r, p, God("正印"), God("正印")); });
     }),
     "  ◆正印坐正印，过份自信，易招失败。\r\n"},
    {Once([](const R& r) {
         return AnyGodStem([&](Pillar p) { return Sits(r, p, God("正印"), God("食神")); });
     }),
     "  ★正印坐食神，有信用受人尊敬。\r\n"},
    // 21: wealth restrains the 偏印, so "无解" is a chart without a wealth star.
    {Once([](const R& r) {
         return GodCount(r, God("偏印")) > 2 && GroupCount(r, Group("财星")) == 0;
     }),
     "  ◆柱中多偏印无解者，福薄、不辛、灾疾、或子女缘薄。\r\n"},
    {Once([](const R& r) { return StemGod(r, kYear) == God("正印") && StemFavourable(r, kYear); }),
     "  ★正印现年柱，且为喜用神，生于富贵家，读书学业佳。\r\n"},
    {Once([](const R& r) {
         return StemGod(r, kMonth) == God("正印") && StemFavourable(r, kMonth) &&
                StemGroupCount(r, Group("财星")) == 0;
     }),
     "  ★月柱正印为喜用，四干无财星，文章成名。\r\n"},
    // 24: 偏印格 is the month-pattern code 8, the TenGodIndex of 偏印.
    {Once([](const R& r) {
         return MonthPattern(r, God("偏印")) && FavouredGroup(r, Group("印枭")) &&
                GroupCount(r, Group("财星")) > 0 && GroupCount(r, Group("官杀")) > 0;
     }),
     "  ★偏印格为喜用，四柱有财官者，必富贵。\r\n"},
    {Once([](const R& r) {
         return GodCount(r, God("偏印")) > 0 && GodCount(r, God("正官")) > 0 &&
                GodCount(r, God("七杀")) > 0;
     }),
     "  ★命有偏印又见官杀混杂者：多成多败之命。\r\n"},
    // 26: one pillar holds 食神 and 七杀 (stem over branch either way), 食伤 favoured.
    {Once([](const R& r) {
         return FavouredGroup(r, Group("食伤")) && AnyGodStem([&](Pillar p) {
                    return Sits(r, p, God("食神"), God("七杀")) ||
                           Sits(r, p, God("七杀"), God("食神"));
                });
     }),
     "  ★食神为喜用与偏官同柱，食神制杀有掌权之机，但易若人厌，劳苦、灾厄、少子息。\r\n"},
    // 27, 31, 32: the stem's own pillar on 空亡, unrescued (a three meeting rescues too).
    {Once([](const R& r) {
         return AnyGodStem(
             [&](Pillar p) { return StemGod(r, p) == God("正官") && VoidUnrescued(r, p, true); });
     }),
     "  ◆正官遇空亡，官禄减少，不宜公职，男子息少，女夫缘差。\r\n"},
    {Once([](const R& r) {
         return GodCount(r, God("食神")) > 0 && GodCount(r, God("七杀")) > 0 &&
                Anywhere(r, Spirit("羊刃"));
     }),
     "  ★四柱食神有偏官、羊刃者：非凡之命，大好大坏。\r\n"},
    {Once([](const R& r) {
         return Sits(r, kMonth, God("食神"), God("正官")) && BranchFavourable(r, kMonth);
     }),
     "  ★月干食神支正官，正官为喜用：大发达，宜政界、公职发展。\r\n"},
    // 30 and 171 say the same: here "财多" is the wealth stars' strength, there their count.
    {Once([](const R& r) {
         return DayWeak(r) && GroupStrength(r, Group("财星")) >= kStrong &&
                GroupStrength(r, Group("印枭")) < kLight;
     }),
     "  ◆身弱财多而印轻，有学亦寒酸之辈。\r\n"},
    {Once([](const R& r) {
         return AnyGodStem(
             [&](Pillar p) { return StemGod(r, p) == God("偏印") && VoidUnrescued(r, p, true); });
     }),
     "  ◆偏印逢空亡，学业或学术较难有成，继母不利。\r\n"},
    {Once([](const R& r) {
         return AnyGodStem(
             [&](Pillar p) { return StemGod(r, p) == God("正印") && VoidUnrescued(r, p, true); });
     }),
     "  ◆正印逢空亡，权位、学业、学术难成，母不利。\r\n"},
    {Once([](const R& r) {
         return StemGodCount(r, God("伤官")) > 0 && Anywhere(r, Spirit("羊刃"));
     }),
     "  ★伤官有刃，将相之财。\r\n"},
    // 34: no 正官 at all, and the 七杀 only hidden in the branches.
    {Once([](const R& r) {
         return DayStrong(r) && GodCount(r, God("正官")) == 0 &&
                StemGodCount(r, God("七杀")) == 0 && HiddenGodCount(r, God("七杀")) > 0;
     }),
     "  ★身强七杀逢伏，多为武贵(日旺，无官，杀藏)。\r\n"},
    // 35: "身不要太旺或太弱" as levels 2 to 5, the reading rule 7 gives "身不要太旺".
    {Once([](const R& r) {
         return GodCount(r, God("劫财")) > 0 && Anywhere(r, Spirit("羊刃")) &&
                GroupCount(r, Group("官杀")) > 0 && Level(r) >= 2 && Level(r) <= 5;
     }),
     "  ★劫财羊刃，有官杀，台阁之臣(身不要太旺或太弱)。\r\n"},
    // 36, 37: 官 and 印 as the groups 官杀 and 印枭.
    {Once([](const R& r) { return GroupPairOf(r, kYear, kMonth, Group("官杀"), Group("印枭")); }),
     "  ★官印生岁月，玉堂之职。\r\n"},
    {Once([](const R& r) {
         return (StemGroup(r, kMonth) == Group("官杀") &&
                 BranchGroup(r, kMonth) == Group("印枭")) ||
                (StemGroup(r, kMonth) == Group("印枭") && BranchGroup(r, kMonth) == Group("官杀"));
     }),
     "  ★月带官印，慷慨聪明，见识高，有辅佐之功。\r\n"},
    {Once([](const R& r) {
         return StemGod(r, kMonth) == God("七杀") && StemGod(r, kHour) == God("食神") &&
                DayStrong(r);
     }),
     "  ★月上七杀，时上有食神制，日元强，必为将相。\r\n"},
    {Once([](const R& r) {
         return Carries(r, kDay, Spirit("金神")) && GroupCount(r, Group("印枭")) > 0;
     }),
     "  ★金神带印，内阁高参。\r\n"},
    {Once([](const R& r) {
         return FavouredGroup(r, Group("印枭")) && AnyPillar([&](Pillar p) {
                    return Carries(r, p, Spirit("华盖")) && GroupOn(r, p, Group("印枭"));
                });
     }),
     "  ★华盖与印星共会为喜用，管仲佐霸良臣。\r\n"},
    {Once([](const R& r) {
         return StemGodCount(r, God("食神")) > 0 && Anywhere(r, Spirit("羊刃")) &&
                BranchGod(r, kDay) == God("正官");
     }),
     "  ★食神带刃坐官，官居一品(日坐官)。\r\n"},
    {Once([](const R& r) {
         return GroupCount(r, Group("印枭")) > 2 && StemGroupCount(r, Group("财星")) > 0 &&
                GodCount(r, God("七杀")) == 0;
     }),
     "  ★柱中印多财露，太公八十遇文王(无杀)。\r\n"},
    {Once([](const R& r) {
         return AnyPillar([&](Pillar p) {
             return Carries(r, p, Spirit("禄神")) && Carries(r, p, Spirit("驿马"));
         });
     }),
     "  ★禄马同位，官高位显。\r\n"},
    {Once([](const R& r) {
         return AnyGodStem([&](Pillar p) {
             return StemGroup(r, p) == Group("印枭") && Carries(r, p, Spirit("天乙")) &&
                    StemFavourable(r, p);
         });
     }),
     "  ★印临天乙为喜用，世世为官。\r\n"},
    // 45: 福德 is 天德 or 月德; wealth shows on a stem, the officer stars only hide.
    {Once([](const R& r) {
         return (Anywhere(r, Spirit("天德")) || Anywhere(r, Spirit("月德"))) &&
                StemGroupCount(r, Group("财星")) > 0 && StemGroupCount(r, Group("官杀")) == 0 &&
                HiddenGroupCount(r, Group("官杀")) > 0;
     }),
     "  ★福德见财而官隐，居极高之任(天月二德，财透官藏)。\r\n"},
    // 46: 拱贵 is the enclosed 禄 of day and hour; it is pure when neither branch is clashed.
    {Once([](const R& r) {
         return Carries(r, kDay, Spirit("拱禄")) && !Clashed(r, kDay) && !Clashed(r, kHour);
     }),
     "  ★拱贵纯粹，将相贵命。\r\n"},
    // 47: a 将星 on a favourable branch ("若用") with a 亡神 anywhere.
    {Once([](const R& r) {
         return Anywhere(r, Spirit("亡神")) && AnyPillar([&](Pillar p) {
                    return Carries(r, p, Spirit("将星")) && BranchFavourable(r, p);
                });
     }),
     "  ★将星若用亡神临，为国家栋梁之臣。\r\n"},
    {Once([](const R& r) {
         return ThreeWonders(r) &&
                AnyPillar([&](Pillar p) { return Has(BranchOf(r, p).threeCombination); });
     }),
     "  ★命逢三奇，带三合入局者，国家良臣。\r\n"},
    {Once([](const R& r) {
         return Carries(r, kYear, Spirit("德秀")) && StemGodCount(r, God("伤官")) > 0;
     }),
     "  ★德秀助伤官，手握兵权。\r\n"},
    {Once([](const R& r) {
         return StemGod(r, kMonth) == God("食神") && StemGod(r, kHour) == God("正官");
     }),
     "  ★月透食神时透官，荣显而助国之臣。\r\n"},
    {Once([](const R& r) {
         return SpiritsCounted(r) && GodCount(r, God("正官")) > 0 && !Anywhere(r, Spirit("羊刃")) &&
                GroupCount(r, Group("印枭")) > 0;
     }),
     "  ★官无刃而有印，不为警官必镇守边疆。\r\n"},
    {Once([](const R& r) {
         return StemGodCount(r, God("食神")) > 0 && StemGodCount(r, God("七杀")) > 0 &&
                GodCount(r, God("偏印")) == 0;
     }),
     "  ★食神制杀，妻荣子强，柱无枭神，管教金殿佐君王。\r\n"},
    // 53: the 羊刃 and the officer star on one pillar.
    {Once([](const R& r) {
         return AnyGodStem([&](Pillar p) {
             return Carries(r, p, Spirit("羊刃")) && StemGroup(r, p) == Group("官杀");
         });
     }),
     "  ★羊刃逢官杀，威镇边疆。\r\n"},
    {Once([](const R& r) {
         return GodStrength(r, God("正官")) >= kStrong && StemGodCount(r, God("正官")) >= 2;
     }),
     "  ★官旺不宜两官相见，见者不罢官免职，或有他凶。\r\n"},
    {Once([](const R& r) {
         return FourBranchesAre(r, {Branch("子"), Branch("午"), Branch("卯"), Branch("酉")});
     }),
     "  ★柱全子午卯酉，文武经邦。\r\n"},
    // 56: the fire place is a branch of the fire element.
    {Once([](const R& r) {
         return Carries(r, kDay, Spirit("金神")) && Anywhere(r, Spirit("羊刃")) &&
                AnyPillar([&](Pillar p) { return BranchElementAt(r, p) == Element("火"); });
     }),
     "  ★金神带刃遇火地，官居内阁。\r\n"},
    {Once([](const R& r) {
         return GodCount(r, God("正官")) == 1 && GodCount(r, God("七杀")) == 0 &&
                GodCount(r, God("伤官")) == 0;
     }),
     "  ★正官一位，君子贵人；纯粹，为官则廉明清正。\r\n"},
    // 58: 贵人 is 天乙; the hour's 忌神 is an unfavourable hour stem.
    {Once([](const R& r) {
         return Carries(r, kDay, Spirit("天乙")) && Carries(r, kMonth, Spirit("天乙")) &&
                StemUnfavourable(r, kHour);
     }),
     "  ★日月俱带贵人，时上逢忌神，为官经常调迁。\r\n"},
    // 59 and 97 say the same: here the stems and main stems, there every hidden stem too.
    {Once([](const R& r) {
         return GroupCount(r, Group("官杀")) == 0 && GroupCount(r, Group("财星")) == 0;
     }),
     "  ◆柱无官星，又无财，难得官位。\r\n"},
    {Once([](const R& r) {
         return AnyGodStem([&](Pillar p) { return Sits(r, p, God("正官"), God("七杀")); });
     }),
     "  ◆官居杀地，难守其官。\r\n"},
    // 61: an officer star on a pillar (stem or branch) whose branch is clashed or punished.
    {Once([](const R& r) {
         return AnyPillar([&](Pillar p) {
             return GroupOn(r, p, Group("官杀")) && (Clashed(r, p) || CrossPunished(r, p));
         });
     }),
     "  ◆官星遇刑冲，贵而不久。\r\n"},
    // 62: a 壬 day with a 壬 hour, and 壬辰 on at least two pillars.
    {Once([](const R& r) {
         return DayStem(r) == Stem("壬") && StemAt(r, kHour) == Stem("壬") &&
                PillarsWhere([&](Pillar p) { return PillarIs(r, p, Cycle("壬辰")); }) >= 2;
     }),
     "  ★壬日壬时叠壬辰，官星逢之得权。\r\n"},
    {Once([](const R& r) { return GroupCount(r, Group("官杀")) > 2; }),
     "  ◆官星多者，无官有灾。\r\n"},
    // 64: the 伤官 has not spent the officer stars: some strength is left to them.
    {Once([](const R& r) {
         return GodCount(r, God("伤官")) > 0 && GroupStrength(r, Group("官杀")) > 0;
     }),
     "  ◆伤官未伤尽，难为官。\r\n"},
    // 65: "聚" is two or more.
    {Once([](const R& r) {
         return GodCount(r, God("七杀")) >= 2 && ShunnedGroup(r, Group("官杀"));
     }),
     "  ◆七杀聚为忌，为官也贬剥。\r\n"},
    // 66: no clashed branch and no 空亡 anywhere; silent without the spirits.
    {Once([](const R& r) {
         return SpiritsCounted(r) && GodCount(r, God("正官")) > 0 &&
                GroupCount(r, Group("印枭")) > 0 &&
                !AnyPillar([&](Pillar p) { return Clashed(r, p); }) && !Anywhere(r, Spirit("空亡"));
     }),
     "  ★有官有印无破，作廊庙之财(无冲破空亡)。\r\n"},
    // 67: a 羊刃, a 三刑 or a self-punishment, and a 魁罡 day (four branches cannot hold a
    // 三刑 and a self-punishment together), with a weak day master.
    {Once([](const R& r) {
         return DayWeak(r) && Anywhere(r, Spirit("羊刃")) && Carries(r, kDay, Spirit("魁罡")) &&
                AnyPillar([&](Pillar p) {
                    return Has(BranchOf(r, p).threePunishment) || SelfPunished(r, p);
                });
     }),
     "  ★柱中羊刃三刑自刑魁罡全，边疆发迹(需身弱)。\r\n"},
    {Once([](const R& r) {
         return (Carries(r, kDay, Spirit("禄神")) && Carries(r, kHour, Spirit("驿马"))) ||
                (Carries(r, kHour, Spirit("禄神")) && Carries(r, kDay, Spirit("驿马"))) ||
                (Carries(r, kDay, Spirit("驿马")) && Carries(r, kHour, Spirit("驿马")));
     }),
     "  ★日时临马位，为官多清贵(日禄时马，或时禄日马，或日时俱为马星)。\r\n"},
    // 69: 贵 is 天乙.
    {Once([](const R& r) { return HurtOfficerSpent(r) && Anywhere(r, Spirit("天乙")); }),
     "  ★伤官见贵者，官高而足(伤官伤尽)。\r\n"},
    {Once([](const R& r) {
         return AnyPillar([&](Pillar p) {
             return GroupOn(r, p, Group("官杀")) && Carries(r, p, Spirit("空亡"));
         });
     }),
     "  ★官杀落空亡，在九流任虚闲之职。\r\n"},
    {Once([](const R& r) {
         return (DayStem(r) == Stem("庚") || DayStem(r) == Stem("辛")) &&
                CombinationOf(r, Element("金"));
     }),
     "  ★庚辛局全巳酉丑，位重权高。\r\n"},
    {Once([](const R& r) { return r.specialPattern == 4; }),
     "  ★润下阁，给养之官。\r\n"},  // 润下格 (the text writes 阁)
    {Once([](const R& r) {
         return AnyGodStem([&](Pillar p) {
             return StemGroup(r, p) == Group("官杀") && Carries(r, p, Spirit("桃花"));
         });
     }),
     "  ★官星带桃花，定为贵重。\r\n"},
    {Once([](const R& r) {
         return Carries(r, kDay, Spirit("魁罡")) && GodCount(r, God("七杀")) > 0 &&
                Clashed(r, kDay);
     }),
     "  ★魁罡带杀逢冲战，性高强而掌生杀之权。\r\n"},
    {Once([](const R& r) {
         return AnyPillar([&](Pillar p) {
             return Carries(r, p, Spirit("天乙")) && Has(BranchOf(r, p).threePunishment);
         });
     }),
     "  ★贵压三刑，执法有权。\r\n"},
    {Once([](const R& r) {
         return GodOn(r, kMonth, God("正印")) && FavouredGroup(r, Group("印枭"));
     }),
     "  ★正印月逢，官居翰林(喜印)。\r\n"},
    {Once([](const R& r) {
         return GodCount(r, God("七杀")) > 0 && GodCount(r, God("食神")) > 0 &&
                GodCount(r, God("偏印")) == 0;
     }),
     "  ★杀有食而无枭，不掌生杀之权，必兵刑之任。\r\n"},
    {Once([](const R& r) {
         return (StemGroup(r, kYear) == Group("财星") && StemGroup(r, kMonth) == Group("印枭")) ||
                (StemGroup(r, kMonth) == Group("财星") && StemGroup(r, kHour) == Group("印枭"));
     }),
     "  ★先财后印，官居一岁升(年财月印或月财时印)。\r\n"},
    {Once([](const R& r) {
         return SpiritsCounted(r) && GodCount(r, God("正官")) > 0 &&
                GroupCount(r, Group("印枭")) > 0 && !Anywhere(r, Spirit("羊刃")) &&
                GodCount(r, God("七杀")) == 0;
     }),
     "  ★官印无刃无杀，官居高位而清。\r\n"},
    {Once([](const R& r) {
         return AnyGodStem([&](Pillar p) {
             return (StemGod(r, p) == God("七杀") && BranchGroup(r, p) == Group("印枭")) ||
                    (StemGroup(r, p) == Group("印枭") && BranchGod(r, p) == God("七杀"));
         });
     }),
     "  ★杀印同位，心胆粗壮，运亨便有军中职。\r\n"},
    {Once([](const R& r) {
         return Anywhere(r, Spirit("禄神")) && Anywhere(r, Spirit("驿马")) &&
                AnyGodStem([&](Pillar p) {
                    return StemGod(r, p) == God("食神") && Thriving(StemStage(r, p));
                });
     }),
     "  ★食神生旺带禄马，文为两省之职，武为两省驻军。\r\n"},
    // 82, 83: a 魁罡 day with further 魁罡 pillars: three or more, two or more.
    {Once([](const R& r) { return Carries(r, kDay, Spirit("魁罡")) && KuiGangPillars(r) >= 3; }),
     "  ★魁罡四日最为贤，叠叠重重掌大权。\r\n"},
    {Once([](const R& r) { return Carries(r, kDay, Spirit("魁罡")) && KuiGangPillars(r) >= 2; }),
     "  ★魁罡聚会发福非常，主人性格聪明，文章出众。\r\n"},
    // 84: two or more pillars with 华盖 on a favourable branch in 旺 or 相.
    {Once([](const R& r) {
         return PillarsWhere([&](Pillar p) {
                    return Carries(r, p, Spirit("华盖")) && BranchFavourable(r, p) &&
                           BranchOf(r, p).seasonState <= 1;
                }) >= 2;
     }),
     "  ★华盖重重喜，临旺相，定是高官要职。\r\n"},
    {Once([](const R& r) {
         return AllYang(r) && GodStrength(r, God("偏印")) >= kStrong &&
                GodCount(r, God("食神")) == 0;
     }),
     "  ★四柱纯阳偏印重，位高身显(无食神)。\r\n"},
    {Once([](const R& r) {
         return StemGod(r, kYear) == God("正印") && StemGod(r, kMonth) == God("正官");
     }),
     "  ★年正印，月正官，任教育之职。\r\n"},
    {Once([](const R& r) {
         return Carries(r, kDay, Spirit("金神")) && GodCount(r, God("七杀")) > 0;
     }),
     "  ★金神带杀，定为官贵。\r\n"},
    {Once([](const R& r) {
         return FourBranchesAre(r, {Branch("寅"), Branch("申"), Branch("巳"), Branch("亥")});
     }),
     "  ★寅申巳亥全，位重权高。\r\n"},
    {Once([](const R& r) {
         return StemGodCount(r, God("伤官")) > 0 && GroupCount(r, Group("财星")) > 0 &&
                FavouredGroup(r, Group("财星"));
     }),
     "  ★伤官见财，官高而财足(喜财)。\r\n"},
    {Once([](const R& r) {
         const bool day =
             (PillarIs(r, kDay, Cycle("癸巳")) && BranchAt(r, kMonth) == Branch("巳")) ||
             (PillarIs(r, kDay, Cycle("壬午")) && BranchAt(r, kMonth) == Branch("午"));
         return day && StemGroupCount(r, Group("财星")) > 0 && StemGroupCount(r, Group("印枭")) > 0;
     }),
     "  ★财官双美，透财印，居省脑之官(癸巳日坐向巳月，壬午日坐向午月，干透财印)。\r\n"},
    // 91 and 132 say the same: here the seal on a stem, there anywhere.
    {Once([](const R& r) {
         return StemGodCount(r, God("伤官")) > 0 && StemGroupCount(r, Group("印枭")) > 0;
     }),
     "  ★伤官带印，为整朝纲之任。\r\n"},
    // 92: a 食神 stem combining with a seal stem.
    {Once([](const R& r) {
         for (const Pillar p : kGodStems) {
             for (const Pillar q : kGodStems) {
                 if (StemGod(r, p) == God("食神") && StemGroup(r, q) == Group("印枭") &&
                     StemsCombine(r, p, q)) {
                     return true;
                 }
             }
         }
         return false;
     }),
     "  ★食神带合，为官当有权有印(合印)。\r\n"},
    {Once([](const R& r) {
         return PillarsWhere([&](Pillar p) { return Carries(r, p, Spirit("羊刃")); }) >= 2 &&
                GroupCount(r, Group("印枭")) > 0;
     }),
     "  ★羊刃重逢印，有百计之谋。\r\n"},
    // 94: a 正官 stem over a 羊刃 branch on the month and on the hour pillar ("重逢").
    {Once([](const R& r) {
         auto bladeUnderOfficer = [&r](Pillar p) {
             return StemGod(r, p) == God("正官") && Carries(r, p, Spirit("羊刃"));
         };
         return bladeUnderOfficer(kMonth) && bladeUnderOfficer(kHour);
     }),
     "  ★支刃干官，时月重逢官必显。\r\n"},
    {Once([](const R& r) {
         return Carries(r, kMonth, Spirit("天乙")) && StemGroup(r, kMonth) == Group("官杀");
     }),
     "  ★登金步玉，贵人头上带官星(月逢天乙贵人)。\r\n"},
    {Once([](const R& r) {
         const bool month =
             (StemGod(r, kMonth) == God("七杀") && BranchGroup(r, kMonth) == Group("印枭")) ||
             (StemGroup(r, kMonth) == Group("印枭") && BranchGod(r, kMonth) == God("七杀"));
         return month && StemGod(r, kHour) == God("伤官");
     }),
     "  ★月杀印而时伤官，必得高官之宠任。\r\n"},
    {Once([](const R& r) {
         return GroupCountWithHidden(r, Group("官杀")) == 0 &&
                GroupCountWithHidden(r, Group("财星")) == 0;
     }),
     "  ◆柱中无财无官，难得官位。\r\n"},
    {Once([](const R& r) {
         return GodCount(r, God("伤官")) > 0 && GodCount(r, God("正官")) > 0 &&
                GroupCount(r, Group("财星")) == 0;
     }),
     "  ◆柱中伤官见官，无财则无官。\r\n"},
    {Once([](const R& r) { return StemGodCount(r, God("正官")) >= 2; }),
     "  ◆官星不宜两相见，见者为官不久。\r\n"},
    {Once([](const R& r) {
         return StemGodCount(r, God("正官")) > 0 && StemGodCount(r, God("伤官")) > 0;
     }),
     "  ◆命局正官见伤官者，对生平不满，事多阴逆，谓之背禄，退职降位。\r\n"},
    {Once([](const R& r) {
         return AnyPillar([&](Pillar p) {
             return GroupOn(r, p, Group("官杀")) &&
                    (Clashed(r, p) || CrossPunished(r, p) || Has(BranchOf(r, p).harm));
         });
     }),
     "  ◆官星怕刑冲害，不利官。\r\n"},
    {Once([](const R& r) {
         return AnyGodStem([&](Pillar p) {
             return StemGod(r, p) == God("正官") && Carries(r, p, Spirit("羊刃"));
         });
     }),
     "  ◆官坐刃头，终遭刑。\r\n"},
    {Once([](const R& r) {
         return GodCount(r, God("正官")) > 0 && GroupCount(r, Group("印枭")) == 0;
     }),
     "  ◆有官无印，非真官。\r\n"},
    {Once([](const R& r) {
         return (PillarIs(r, kDay, Cycle("庚戌")) || PillarIs(r, kDay, Cycle("庚辰"))) &&
                GroupCount(r, Group("官杀")) > 0;
     }),
     "  ◆庚戌，庚辰两日生人，有官杀来破，则格局败亦，于官不利。\r\n"},
    {Once([](const R& r) { return GroupCount(r, Group("官杀")) > 2 && DayWeak(r); }),
     "  ◆官星多，无官有灾(身弱)。\r\n"},
    {Once([](const R& r) { return GroupStrength(r, Group("财星")) < kWeak; }),
     "  ◆财星无气，为官不久。\r\n"},
    {Once(
         [](const R& r) { return StemGod(r, kYear) == God("七杀") && StemUnfavourable(r, kYear); }),
     "  ◆年上偏官为忌，终克害。\r\n"},
    {Once([](const R& r) {
         return GroupStrength(r, Group("官杀")) < kWeak && GroupStrength(r, Group("财星")) < kWeak;
     }),
     "  ◆官弱财弱，不宜为官。\r\n"},
    {Once([](const R& r) {
         return GroupCount(r, Group("财星")) > 0 && GroupCount(r, Group("官杀")) > 0 &&
                GroupCount(r, Group("印枭")) > 0;
     }),
     "  ★财官印俱全，最利登科利成名。\r\n"},
    {Once([](const R& r) {
         return GroupStrength(r, Group("财星")) >= kStrong && GroupCount(r, Group("官杀")) > 0 &&
                DayStrong(r);
     }),
     "  ★财旺生官，少年创业(前提是身要旺)。\r\n"},
    // 111 and 154 say the same: here any two stems, there the stems of a stem pair.
    {Once([](const R& r) { return CombinedPair(r, God("伤官"), God("七杀"), false); }),
     "  ★伤官合杀，利考学。\r\n"},
    // 112: a stem pair of 七杀 and a seal stem.
    {Once([](const R& r) {
         return std::any_of(kStemPairs.begin(), kStemPairs.end(), [&](const auto& pair) {
             const Pillar p = pair[0], q = pair[1];
             return (StemGod(r, p) == God("七杀") && StemGroup(r, q) == Group("印枭")) ||
                    (StemGroup(r, p) == Group("印枭") && StemGod(r, q) == God("七杀"));
         });
     }),
     "  ★七杀化印，早登科第。\r\n"},
    {Once([](const R& r) {
         return StemGodCount(r, God("伤官")) > 0 && GroupCount(r, Group("印枭")) > 0 &&
                FavouredGroup(r, Group("财星"));
     }),
     "  ★伤官佩印财为用，文章技艺必超群。\r\n"},
    {Once([](const R& r) {
         return DayStrong(r) && GodCount(r, God("正官")) > 0 && FavouredGroup(r, Group("官杀"));
     }),
     "  ★身旺逢官为喜用，金榜标名。\r\n"},
    {Once([](const R& r) {
         return AnyPillar(
             [&](Pillar p) { return Carries(r, p, Spirit("华盖")) && BranchFavourable(r, p); });
     }),
     "  ★生逢华盖为喜用，文章艺术。\r\n"},
    {Once([](const R& r) {
         return DayStem(r) == Stem("癸") && BranchAt(r, kHour) == Branch("寅") &&
                HasBranch(r, Branch("巳"));
     }),
     "  ★癸日寅时刑合，考试名列前茅(遇巳)。\r\n"},
    // 117: 岁德 is the year stem 七杀 (one 七杀 stem only), with a wealth star.
    {Once([](const R& r) {
         return StemGod(r, kYear) == God("七杀") && StemGodCount(r, God("七杀")) == 1 &&
                GroupCount(r, Group("财星")) > 0;
     }),
     "  ★岁德逢财，少年科举(年干七杀，不宜重见，见财星)。\r\n"},
    // 118: no wealth at all, hidden stems included.
    {Once([](const R& r) {
         return StemGroup(r, kMonth) == Group("印枭") &&
                GroupCountWithHidden(r, Group("财星")) == 0;
     }),
     "  ★月印生日无财气，乃黄榜招贤，文章显著，定登科甲。\r\n"},
    // 119: the day stem at 沐浴 in its own branch.
    {Once([](const R& r) { return StemStage(r, kDay) == Stage("沐浴"); }),
     "  ★人逢沐浴，读书必登科甲。\r\n"},
    {Once([](const R& r) {
         return ElementStrength(r, Element("火")) >= kStrong && FavouredElement(r, Element("火"));
     }),
     "  ★火盛为用，文章明敏。\r\n"},
    {Once([](const R& r) {
         return AnyPillar([&](Pillar p) {
             return Carries(r, p, Spirit("将星")) &&
                    (Carries(r, p, Spirit("天德")) || Carries(r, p, Spirit("月德"))) &&
                    BranchFavourable(r, p);
         });
     }),
     "  ★天月二德临将星为喜用，名登科第。\r\n"},
    {Once([](const R& r) {
         return (DayStem(r) == Stem("壬") || DayStem(r) == Stem("癸")) &&
                GroupCount(r, Group("印枭")) > 0;
     }),
     "  ★金坚受水相涵，文学堪夸(壬癸日有印生)。\r\n"},
    {Once([](const R& r) {
         return AnyPillar([&](Pillar p) {
             return Carries(r, p, Spirit("驿马")) && Carries(r, p, Spirit("学堂")) &&
                    BranchFavourable(r, p);
         });
     }),
     "  ★马星会于学堂为喜用，锦绣文章。\r\n"},
    // 124: the day pillar is never the day stem's own 词馆 pillar, so "身临" is the chart.
    {Once([](const R& r) { return Anywhere(r, Spirit("词馆")); }), "  ★身临词馆，有才学。\r\n"},
    {Once([](const R& r) {
         return StemGod(r, kHour) == God("食神") &&
                (Carries(r, kHour, Spirit("禄神")) || Carries(r, kHour, Spirit("驿马")));
     }),
     "  ★时上食神骑禄马，垂手得名。\r\n"},
    {Once([](const R& r) {
         return GroupCount(r, Group("财星")) > 0 && GodCount(r, God("正官")) > 0 &&
                GodCount(r, God("食神")) > 0;
     }),
     "  ★财官食，聪明秀气，文才出众。\r\n"},
    {Once([](const R& r) {
         return (DayStem(r) == Stem("庚") || DayStem(r) == Stem("辛")) &&
                BranchIn(r, kMonth, {Branch("亥"), Branch("子")});
     }),
     "  ★金水伤官得令，五经魁首文章(金日人生水月)。\r\n"},
    {Once([](const R& r) {
         return AnyGodStem([&](Pillar p) {
             return StemGod(r, p) == God("正印") && Carries(r, p, Spirit("禄神"));
         });
     }),
     "  ★正印归禄，居翰苑而掌科举。\r\n"},
    {Once([](const R& r) {
         return AnyGodStem([&](Pillar p) {
             return StemGod(r, p) == God("比肩") && Carries(r, p, Spirit("禄神"));
         });
     }),
     "  ★比肩逢禄，兄弟名高。\r\n"},
    {Once([](const R& r) {
         return StemGroupCount(r, Group("财星")) > 0 && StemGroupCount(r, Group("印枭")) > 0 &&
                HiddenGroupCount(r, Group("印枭")) > 0;
     }),
     "  ★干透财印双美，中年身到凤凰台(印要有根)。\r\n"},
    {Once([](const R& r) {
         return DayStrong(r) && GroupStrength(r, Group("印枭")) >= kStrong &&
                GodCount(r, God("正官")) > 0;
     }),
     "  ★日强印旺逢官，读书万卷。\r\n"},
    {Once([](const R& r) {
         return StemGodCount(r, God("伤官")) > 0 && GroupCount(r, Group("印枭")) > 0;
     }),
     "  ★伤官带印，有胆识才略，其成功多出人意料之外。\r\n"},
    // 133: 食神 on the stem or branch of the year or month, 七杀 on the day branch or the
    // stem or branch of the hour.
    {Once([](const R& r) {
         return (GodOn(r, kYear, God("食神")) || GodOn(r, kMonth, God("食神"))) &&
                (BranchGod(r, kDay) == God("七杀") || GodOn(r, kHour, God("七杀")));
     }),
     "  ★食居前，杀居后，功名显达之人(食在年月杀在日时)。\r\n"},
    // 134: 印绶 is 正印, on the year stem or branch.
    {Once([](const R& r) { return GodOn(r, kYear, God("正印")); }),
     "  ★年逢印绶福非轻，受恩承荫立功名。\r\n"},
    {Once([](const R& r) { return DayStem(r) == Stem("丁") && PillarIs(r, kHour, Cycle("壬寅")); }),
     "  ★丁壬化木在寅时，文章盖世名天下(丁日壬寅时)。\r\n"},
    {Once([](const R& r) {
         return HurtOfficerSpent(r) && DayStrong(r) && GroupStrength(r, Group("财星")) >= kStrong;
     }),
     "  ★伤官身旺财旺，名标金榜(指伤官伤尽)。\r\n"},
    {Once([](const R& r) {
         return StemGod(r, kMonth) == God("七杀") && Carries(r, kMonth, Spirit("羊刃")) &&
                StemFavourable(r, kMonth);
     }),
     "  ★月杀同刃为喜用，其名大震。\r\n"},
    {Once([](const R& r) {
         return StemGodCount(r, God("伤官")) > 0 && Anywhere(r, Spirit("羊刃")) &&
                GodCount(r, God("七杀")) > 0;
     }),
     "  ★伤官羊刃带七杀，名标金榜。\r\n"},
    // 139: no 正官 in the chart, and the hour branch free of clash, punishment, harm and
    // combination.
    {Once([](const R& r) {
         const auto& h = BranchOf(r, kHour);
         return DayStem(r) == Stem("乙") && PillarIs(r, kHour, Cycle("丙子")) &&
                GodCount(r, God("正官")) == 0 && !Has(h.clash) && !Has(h.punishment) &&
                !Has(h.threePunishment) && !Has(h.harm) && !BranchCombined(r, kHour);
     }),
     "  ★乙木逢丙子时，无官冲害为奇，名播四海(无冲刑合)。\r\n"},
    {Once([](const R& r) { return DayStem(r) == Stem("甲") && CombinationOf(r, Element("火")); }),
     "  ★甲木伤官遇寅午戌，火明木秀有名声。\r\n"},
    {Once([](const R& r) { return BranchGod(r, kHour) == God("正官"); }),
     "  ★时坐正官，晚岁成名。\r\n"},
    {Once([](const R& r) {
         return StemGod(r, kHour) == God("七杀") && GodCount(r, God("七杀")) == 1;
     }),
     "  ★时逢一位偏官，名扬万里。\r\n"},
    {Once([](const R& r) {
         return StemGodCount(r, God("正官")) > 0 && StemGodCount(r, God("七杀")) == 0 &&
                HiddenGodCount(r, God("七杀")) > 0;
     }),
     "  ★杀藏官露，隐恶扬名，人生遇此，名震乡邦。\r\n"},
    {Once([](const R& r) {
         return StemGroupCount(r, Group("印枭")) == 0 && HiddenGroupCount(r, Group("印枭")) > 0 &&
                StemGroupCount(r, Group("财星")) > 0 && DayStrong(r);
     }),
     "  ★藏印露财自身旺，功名显荣。\r\n"},
    {Once([](const R& r) {
         return AnyGodStem([&](Pillar p) {
             return StemGroup(r, p) == Group("印枭") && Carries(r, p, Spirit("禄神"));
         });
     }),
     "  ★印逢禄地，必入高等学府。\r\n"},
    // 146: a 学堂 pillar whose branch or stem combines.
    {Once([](const R& r) {
         return AnyPillar([&](Pillar p) {
             return Carries(r, p, Spirit("学堂")) && (BranchCombined(r, p) || StemCombined(r, p));
         });
     }),
     "  ★学堂多合，登科及第。\r\n"},
    {Once([](const R& r) {
         return Carries(r, kDay, Spirit("天乙")) && Anywhere(r, Spirit("禄神")) &&
                Anywhere(r, Spirit("驿马"));
     }),
     "  ★日逢贵地见禄马，壮岁登科甲。\r\n"},
    // 148: 泄秀 as the personality section reads it: a strong day master, a stem of 食伤 and
    // no 偏印 stem.
    {Once([](const R& r) {
         return DayStrong(r) && StemGroupCount(r, Group("食伤")) > 0 && NoPianYinStem(r);
     }),
     "  ★凡食伤泄秀，必为聪明绝顶之人。\r\n"},
    // 149: the day stem 旺 or 相 in the month, and at 死 or 绝 in the hour branch.
    {Once([](const R& r) {
         const int stage = cal::GrowthStage(DayStem(r), BranchAt(r, kHour));
         return StemOf(r, kDay).seasonState <= 1 && (stage == Stage("死") || stage == Stage("绝"));
     }),
     "  ★月旺相，时支死绝，怀才不遇之人。\r\n"},
    {Once([](const R& r) {
         return GroupCount(r, Group("财星")) > 2 && GroupStrength(r, Group("财星")) >= kStrong &&
                GroupCount(r, Group("比劫")) == 0;
     }),
     "  ★财多财旺无比劫，难登科甲。\r\n"},
    {Once([](const R& r) {
         return GodCount(r, God("七杀")) > 0 && GroupCount(r, Group("印枭")) > 0;
     }),
     "  ★杀印双全，能文能武。\r\n"},
    // 152: the earlier (seal) stem of the pair favourable.
    {Once([](const R& r) {
         return (StemGroup(r, kYear) == Group("印枭") && StemGroup(r, kMonth) == Group("财星") &&
                 StemFavourable(r, kYear)) ||
                (StemGroup(r, kMonth) == Group("印枭") && StemGroup(r, kHour) == Group("财星") &&
                 StemFavourable(r, kMonth));
     }),
     "  ★先印后财为喜用，考试百发百中。\r\n"},
    {Once([](const R& r) {
         return GroupCount(r, Group("财星")) > 0 && AnyGodStem([&](Pillar p) {
                    return StemGod(r, p) == God("伤官") && StemCombined(r, p);
                });
     }),
     "  ★伤官遇财带合，有声名。\r\n"},
    {Once([](const R& r) { return CombinedPair(r, God("伤官"), God("七杀"), true); }),
     "  ★伤官合杀，名扬九州振四海。\r\n"},
    {Once([](const R& r) {
         return StemGodCount(r, God("七杀")) > 0 && StemGroupCount(r, Group("印枭")) > 0;
     }),
     "  ★杀印相生，助功名。\r\n"},
    {Once([](const R& r) {
         return AnyGodStem([&](Pillar p) {
             return StemGod(r, p) == God("七杀") && Carries(r, p, Spirit("禄神"));
         });
     }),
     "  ★禄逢七杀，有名声。\r\n"},
    {Once([](const R& r) {
         return StemGodCount(r, God("伤官")) > 0 && DayStrong(r) &&
                (GroupStrength(r, Group("财星")) >= kStrong ||
                 GroupStrength(r, Group("印枭")) >= kStrong);
     }),
     "  ★伤官身旺财旺或印旺，名标金榜，一品贵人。\r\n"},
    // 158: a 甲 day, some pillar on 空亡, and a very strong day master ("重旺").
    {Once([](const R& r) {
         return DayStem(r) == Stem("甲") && Anywhere(r, Spirit("空亡")) && Level(r) > 4;
     }),
     "  ★六甲空亡逢重旺，则气度宽大，多获意外之名。\r\n"},
    // 159: 官 on the year stem or branch and 天乙 on the year pillar.
    {Once([](const R& r) {
         return GodOn(r, kYear, God("正官")) && Carries(r, kYear, Spirit("天乙"));
     }),
     "  ★年逢官贵，术高立即成名。\r\n"},
    // 160: a 羊刃 on the month, the day or the hour pillar.
    {Once([](const R& r) {
         return (Carries(r, kMonth, Spirit("羊刃")) || Carries(r, kDay, Spirit("羊刃")) ||
                 Carries(r, kHour, Spirit("羊刃"))) &&
                GroupCount(r, Group("官杀")) > 0;
     }),
     "  ★月刃日刃时刃，逢官杀功名盖世。\r\n"},
    {Once([](const R& r) {
         return Carries(r, kMonth, Spirit("禄神")) && BranchFavourable(r, kMonth);
     }),
     "  ★生月带禄者为喜用，文章技艺居显赫之尊。\r\n"},
    {Once([](const R& r) {
         return StemGod(r, kHour) == God("偏财") && GodCount(r, God("正官")) > 0;
     }),
     "  ★偏财时上见官，早岁名标金榜。\r\n"},
    {Once([](const R& r) {
         return StemGod(r, kHour) == God("偏财") && GodCount(r, God("正官")) > 0 &&
                GodCount(r, God("食神")) > 0;
     }),
     "  ★偏财时上见官，又得食神相隈，少年近君王。\r\n"},
    {Once([](const R& r) {
         return StemGod(r, kYear) == God("七杀") && Anywhere(r, Spirit("羊刃"));
     }),
     "  ★岁德带刃，早岁成名。\r\n"},
    {Once([](const R& r) {
         return AnyGodStem([&](Pillar p) {
             return StemGod(r, p) == God("食神") &&
                    (Carries(r, p, Spirit("禄神")) || Carries(r, p, Spirit("驿马")));
         });
     }),
     "  ★干透食神骑禄马，少年登虎榜之名。\r\n"},
    // 166: 归禄 is the day's 禄 in the hour.
    {Once([](const R& r) {
         return Carries(r, kHour, Spirit("禄神")) && GroupCount(r, Group("财星")) > 0 &&
                Anywhere(r, Spirit("文昌"));
     }),
     "  ★归禄逢财遇文昌，艺术扬名。\r\n"},
    {Once([](const R& r) { return Anywhere(r, Spirit("词馆")) || Anywhere(r, Spirit("学堂")); }),
     "  ★词馆学堂主科名，若无官星定虚名。\r\n"},
    {Once([](const R& r) { return GroupCount(r, Group("比劫")) > 2; }),
     "  ◆比劫重重，必有争夺之势，力争方胜。\r\n"},
    {Once([](const R& r) { return DayWeak(r) && GroupStrength(r, Group("印枭")) < kWeak; }),
     "  ★身衰印弱，莫进考场。\r\n"},
    {Once([](const R& r) {
         return Carries(r, kDay, Spirit("魁罡")) && (Clashed(r, kDay) || CrossPunished(r, kDay));
     }),
     "  ◆魁罡遇刑冲，贫寒之士。\r\n"},
    {Once([](const R& r) {
         return DayWeak(r) && GroupCount(r, Group("财星")) > 2 &&
                GroupStrength(r, Group("印枭")) < kLight;
     }),
     "  ◆财多印轻身弱，有学问，乃贫寒之辈。\r\n"},
    // 172: as the health section reads the same words.
    {Once([](const R& r) {
         return StemGodCount(r, God("七杀")) > 0 && GodStrength(r, God("七杀")) < 30 &&
                GroupStrength(r, Group("食伤")) > 149;
     }),
     "  ◆偏官制伏太过，乃是贫儒。\r\n"},
    // 173: 乙, 丙 and 丁 among the four stems, some pillar on 空亡, a strong day master.
    {Once([](const R& r) {
         return HasStem(r, Stem("乙")) && HasStem(r, Stem("丙")) && HasStem(r, Stem("丁")) &&
                Anywhere(r, Spirit("空亡")) && DayStrong(r);
     }),
     "  ◆命遇乙丙丁，带空亡生旺，山林隐士。\r\n"},
    {Once([](const R& r) {
         return AnyPillar([&](Pillar p) {
             return Carries(r, p, Spirit("羊刃")) && (Clashed(r, p) || CrossPunished(r, p));
         });
     }),
     "  ◆刑冲羊刃，不爱读书。\r\n"},
    // 175: the 偏印 holds the month: the month branch is 偏印.
    {Once([](const R& r) { return BranchGod(r, kMonth) == God("偏印"); }),
     "  ◆偏印当权，多学少成。\r\n"},
    {Once([](const R& r) { return DayWeak(r) && GroupCount(r, Group("食伤")) > 2; }),
     "  ◆日弱食伤重叠，惧怕读书。\r\n"},
    {Once([](const R& r) {
         return GroupCount(r, Group("财星")) > 2 && GroupStrength(r, Group("财星")) >= kStrong;
     }),
     "  ◆四柱财多财旺，不是读书人。\r\n"},
    {Once([](const R& r) {
         return GodCount(r, God("劫财")) > 0 && GodCount(r, God("伤官")) > 0 &&
                GodCount(r, God("比肩")) > 0 && GodCount(r, God("偏印")) > 0;
     }),
     "  ◆劫伤比枭，难逃恶寡之名。\r\n"},
    // 179: not one wealth star, hidden stems included.
    {Once([](const R& r) {
         return StemGodCount(r, God("伤官")) > 0 && GroupCountWithHidden(r, Group("财星")) == 0;
     }),
     "  ◆伤官无一点财星，虽聪明机巧，不过虚名虚利。\r\n"},
};

// The first pillar, year to hour, whose stem or branch (its main stem) has the officer
// element; the day stem never has it.
void AppendOfficerPillar(const R& r, std::string& text) {
    static constexpr std::array<std::string_view, 4> kLines = {
        "  ◆年柱有官星，如能当官，往往年轻便为官。\r\n",
        "  ◆月柱有官星，如能当官，年龄多在三十左右。\r\n",
        "  ◆日元坐官星，如能当官，当是中年时。\r\n",
        "  ◆官星现时柱，晚年或有成名的机会。\r\n",
    };
    const ElementId officer = GroupElement(r, Group("官杀"));
    for (const Pillar p : kPillars) {
        const bool stem = p != kDay && StemElementAt(r, p) == officer;
        const bool branch =
            AsElement(cal::StemElement(cal::MainStemOfBranch(BranchAt(r, p)))) == officer;
        if (stem || branch) {
            text += kLines[static_cast<std::size_t>(p)];
            return;
        }
    }
}

}  // namespace

void WriteOffice(const chart::ChartRecord& record, std::string& text) {
    text += "功名官运：(测官运、学业、名气、一生事业成就等)\r\n";
    AppendOfficerPillar(record, text);

    if (FavouredGroup(record, Group("官杀"))) {
        text += "  ★官星为喜用神，利于仕途发展。\r\n";
    } else if (ShunnedGroup(record, Group("官杀"))) {
        text += "  ◆官星为仇忌神，不利搞管理工作。\r\n";
    }

    GodInfoResult killer;
    GodInfoResult officer;
    GodInfo(record, Index(God("七杀")), killer);
    text += killer.text;
    text += "\r\n";
    GodInfo(record, Index(God("正官")), officer);
    text += officer.text;
    text += "\r\n";
    if (killer.visible > 0) text += "  ◆七杀透干，好表现喜出风头，有威势有管理能力。\r\n";
    if (officer.visible > 0 && StemGodCount(record, God("伤官")) == 0)
        text += "  ◆正官透干，秉公办事，有责任心重名誉，利于从事公职。\r\n";
    if (killer.visible + officer.visible > 0 && killer.hidden + officer.hidden > 0) {
        text += "  ◆官星干透支藏，如为命中之喜，可以为官贵。\r\n";
    }

    // The wealth stars feed the officer stars.
    text += "  ★财为官之原神，今";
    const int wealth = GroupStrength(record, Group("财星"));
    if (wealth >= kStrong) {
        text += "财星健旺，利于升迁，仕途较顺利。\r\n";
    } else if (wealth >= 30) {
        text += "财星不旺，升迁较慢。\r\n";
    } else {
        text += "财星弱，高级职位难求。\r\n";
    }

    AppendRuleLines(record, kFirstRules, text);
    AppendRuleLines(record, kPairRules, text);
    AppendRuleLines(record, kSecondRules, text);
    AppendRuleLines(record, kShapedRules, text);
    AppendRuleLines(record, kFurtherRules, text);
    text += "\r\n";
}

}  // namespace bazi::report
