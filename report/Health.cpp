/*
 * Builds the health section as text from a finished chart. A heading and a few fixed lines come
 * first, chosen by the day master's level and the ranking of the five elements; then six constant
 * tables of rule lines are run over the same record. Each entry pairs a condition with its line of
 * text, and the conditions only read the chart, so one rule's outcome does not affect another. A
 * table holds neighbouring rules of one kind: conditions on the whole chart, on one pillar or on a
 * pair of pillars. Nothing is kept between calls.
 */
#include "report/Health.h"

#include <string_view>

#include "calendar/Names.h"
#include "report/ChartPredicates.h"
#include "report/RuleLines.h"
#include "resources/Strings.h"

namespace bazi::report {

namespace {

using namespace rules;

// Water has index 0 and its own number below, so index 0 never reaches this sum and 7010 is not
// asked for.
constexpr int kWeakestTextId = 7010;       // + ElementIndex of the weakest element, [7011, 7014]
constexpr int kWeakestWaterTextId = 7015;  // the weakest element is water
constexpr int kPairTextId = 8150;          // + ElementIndex of the feeding element, [8150, 8154]

// ---- the rule list -------------------------------------------------------------------------
// The pillar carries 天德 or 月德 and its stem's group is that of the 用神 or the 喜神.
bool FavouredVirtue(const R& r, Pillar p) {
    // One of the two spirits is enough, but it has to sit on the pillar whose own stem is
    // favoured. The general line and the women's line of rule 10 both call this, so a change here
    // moves both.
    return (Carries(r, p, Spirit("天德")) || Carries(r, p, Spirit("月德"))) &&
           FavouredGroup(r, StemGroup(r, p));
}

// Rules 1 to 9.
constexpr RuleLine kFirstRules[] = {
    // 1
    {Once([](const R& r) {
         return GodCount(r, God("比肩")) > 2 && FavouredGroup(r, Group("比劫"));
     }),
     "  ★比肩叠叠为喜用，一生少病。\r\n"},
    // 2
    {Once([](const R& r) {
         // Rules 2 to 5 share one pattern: the overcoming element above 149, the overcome one
         // below 40 and counted at least once. Without the count test, an element with strength 0
         // because it is absent would pass as weak. Fire 150 with metal 39 meets the bounds; fire
         // 149 or metal 40 does not.
         return ElementStrength(r, Element("火")) > 149 && ElementStrength(r, Element("金")) < 40 &&
                ElementCount(r, Element("金")) > 0;
     }),
     "  ◆金弱遇火旺，血疾无疑，主酒色成疾。\r\n"},
    // 3
    {Once([](const R& r) {
         return ElementStrength(r, Element("木")) > 149 && ElementStrength(r, Element("土")) < 40 &&
                ElementCount(r, Element("土")) > 0;
     }),
     "  ◆土虚木旺之乡，定伤脾胃。\r\n"},
    // 4
    {Once([](const R& r) {
         return ElementStrength(r, Element("金")) > 149 && ElementStrength(r, Element("木")) < 40 &&
                ElementCount(r, Element("木")) > 0;
     }),
     "  ◆木被金伤，筋骨腰肋疼痛。\r\n"},
    // 5
    {Once([](const R& r) {
         return ElementStrength(r, Element("水")) > 149 && ElementStrength(r, Element("火")) < 40 &&
                ElementCount(r, Element("火")) > 0;
     }),
     "  ◆火遭水克，眼目昏暗。\r\n"},
    // 6
    {Once([](const R& r) { return StemStage(r, kDay) == Stage("长生"); }),
     "  ★日坐长生，身健少病。\r\n"},
    // 7: the year pillar's sound element and the month branch (one of the five at most).
    {Once([](const R& r) {
         // The five entries compare the same year sound element with five different values, so two
         // of them cannot both hold. Fire and earth share the months 巳午未; the other three have a
         // season each.
         return SoundElement(r, kYear) == Element("木") &&
                BranchIn(r, kMonth, {Branch("寅"), Branch("卯"), Branch("辰")});
     }),
     "  ★木命春生，体健聪明。\r\n"},
    {Once([](const R& r) {
         return SoundElement(r, kYear) == Element("火") &&
                BranchIn(r, kMonth, {Branch("巳"), Branch("午"), Branch("未")});
     }),
     "  ★火命夏生，体健聪明。\r\n"},
    {Once([](const R& r) {
         return SoundElement(r, kYear) == Element("土") &&
                BranchIn(r, kMonth, {Branch("巳"), Branch("午"), Branch("未")});
     }),
     "  ★土命夏生，体健聪明。\r\n"},
    {Once([](const R& r) {
         return SoundElement(r, kYear) == Element("金") &&
                BranchIn(r, kMonth, {Branch("申"), Branch("酉"), Branch("戌")});
     }),
     "  ★金命秋生，体健聪明。\r\n"},
    {Once([](const R& r) {
         return SoundElement(r, kYear) == Element("水") &&
                BranchIn(r, kMonth, {Branch("亥"), Branch("子"), Branch("丑")});
     }),
     "  ★水命冬生，体健聪明。\r\n"},
    // 8
    {Once([](const R& r) {
         // There is no count test here, unlike in rules 2 to 5, so a winter chart with fire at
         // strength 0 gets the line as well.
         return BranchIn(r, kMonth, {Branch("亥"), Branch("子"), Branch("丑")}) &&
                ElementStrength(r, Element("火")) < 10;
     }),
     "  ◆冬生无火，下肢寒冷。\r\n"},
    // 9
    {Once([](const R& r) {
         return (Carries(r, kDay, Spirit("金神")) || Carries(r, kHour, Spirit("金神"))) &&
                ElementCount(r, Element("水")) > 0;
     }),
     "  ◆金神遇水，贫寒带疾之人。\r\n"},
};

// Rule 10, pillar by pillar.
constexpr RuleLine kVirtueLines[] = {
    // 10
    {EachPillar([](const R& r, Pillar p) { return FavouredVirtue(r, p); }),
     "  ★柱临天月二德且为喜用，终生少病。\r\n"},
    {EachPillar([](const R& r, Pillar p) {
         return StemGod(r, p) == God("正印") && Carries(r, p, Spirit("羊刃"));
     }),
     "  ◆羊刃逢印，终贵有病。\r\n"},
    {EachPillar([](const R& r, Pillar p) { return IsFemale(r) && FavouredVirtue(r, p); }),
     "  ★妇逢天月二德且为喜用，无产厄。\r\n"},
};

// Rule 21 (the condition is this system's own): the line says "天干有庚或辛，同时又有丙或
// 丁", so it is written when the four stems hold at least one metal stem 庚 or 辛 and at
// least one fire stem 丙 or 丁, whatever the other stems are.
bool MetalWithFireStems(const R& r) {
    return (HasStem(r, Stem("庚")) || HasStem(r, Stem("辛"))) &&
           (HasStem(r, Stem("丙")) || HasStem(r, Stem("丁")));
}

// Rules 11 to 39.
constexpr RuleLine kMiddleRules[] = {
    // 11
    {Once([](const R& r) {
         return StemGodCount(r, God("偏印")) > 0 && GodCount(r, God("偏印")) > 2 &&
                ShunnedGroup(r, Group("印枭"));
     }),
     "  ◆枭神重重为忌，多得肺病。\r\n"},
    // 12
    {Once([](const R& r) {
         // The test excludes an unfavourable stem instead of asking for a favourable one, so a
         // stem that is neither would still get the line. Rules 13 and 17 lean the other way and
         // exclude the favourable case.
         return StemGod(r, kMonth) == God("正印") && !StemUnfavourable(r, kMonth);
     }),
     "  ★月干为正印，心地仁慈善良，聪颖健康，一生少病安全。\r\n"},
    // 13
    {Once([](const R& r) {
         return AnyPillar([&](Pillar p) {
             return StemGod(r, p) == God("正印") && Carries(r, p, Spirit("羊刃")) &&
                    !BranchFavourable(r, p);
         });
     }),
     "  ◆正印坐羊刃，身心多伤害。\r\n"},
    // 14
    {Once([](const R& r) {
         return ElementStrength(r, Element("金")) < 40 && ElementStrength(r, Element("水")) < 40;
     }),
     "  ◆金水枯伤，肾必虚。\r\n"},
    // 15
    {Once([](const R& r) {
         // The day stem is left out because the ten gods are reckoned from it. Of the three stems
         // only the hour stem is also checked for being unfavourable.
         return StemGroup(r, kYear) == Group("印枭") && StemGroup(r, kMonth) == Group("印枭") &&
                StemGroup(r, kHour) == Group("印枭") && !StemUnfavourable(r, kHour);
     }),
     "  ★年、月、时天干皆印者，寿高无比，正直清白。\r\n"},
    // 16
    {Once([](const R& r) {
         return GodOn(r, kMonth, God("比肩")) && Carries(r, kDay, Spirit("羊刃")) &&
                Clashed(r, kDay) && Punished(r, kDay);
     }),
     "  ◆比肩逢日刃，支逢刑，冲者，有不测之灾，在月或日必验。\r\n"},
    // 17
    {Once([](const R& r) {
         return StemGod(r, kYear) == God("伤官") && BranchGod(r, kYear) == God("伤官") &&
                !StemFavourable(r, kYear);
     }),
     "  ◆年干支皆伤官，自己因痼疾而短命，富亦不久。\r\n"},
    // 18
    {Once([](const R& r) {
         return HasStem(r, Stem("庚")) && HasBranch(r, Branch("寅")) && HasBranch(r, Branch("卯"));
     }),
     "  ◆天干有庚，地支有寅卯二字，防兽咬，或下肢有病伤。\r\n"},
    // 19
    {Once([](const R& r) { return HasBranch(r, Branch("申")) && HasBranch(r, Branch("巳")); }),
     "  ◆支有申、巳二字，四肢受过伤或手脚有病，如关节炎、肩周炎之类。\r\n"},
    // 20
    {Once([](const R& r) {
         return HasStem(r, Stem("庚")) && HasStem(r, Stem("辛")) && HasBranch(r, Branch("申")) &&
                HasBranch(r, Branch("酉"));
     }),
     "  ◆柱有庚、辛、申、酉四字，有血光杀伤或肢体伤残之祸。\r\n"},
    // 21
    {Once(&MetalWithFireStems), "  ◆天干有庚或辛，同时又有丙或丁，容易近视。\r\n"},
    // 22
    {Once([](const R& r) { return BranchesAre(r, kDay, kHour, Branch("卯"), Branch("辰")); }),
     "  ◆柱有卯辰二字（易遭官非牢狱）。\r\n"},
    // 23
    {Once([](const R& r) { return GodCount(r, God("偏印")) > 2; }), "  ◆偏印多，肠胃不好。\r\n"},
    // 24
    {Once([](const R& r) {
         return HasStem(r, Stem("戊")) && HasStem(r, Stem("己")) && HasBranch(r, Branch("寅")) &&
                HasBranch(r, Branch("卯"));
     }),
     "  ◆干有戊己，支有寅卯，家中有人患四肢之病，瘫痪之疾，长年卧病在床。\r\n"},
    // 25
    {Once([](const R& r) {
         // The lambda looks at the day branch and the hour pillar, since the day stem is the
         // reference point of the gods. Both 正官 and 七杀 have to be found there, for example one in
         // the day branch and the other in the hour.
         auto late = [&r](GodId god) { return BranchGod(r, kDay) == god || GodOn(r, kHour, god); };
         return late(God("正官")) && late(God("七杀")) && ShunnedGroup(r, Group("官杀"));
     }),
     "  ◆日时官杀杂乱为忌，疾病交加。\r\n"},
    // 26
    {Once([](const R& r) {
         // A level below 2 is also the bound at which WriteHealth opens with the weak day master
         // line, so this rule appears only in reports that begin that way.
         return Level(r) < 2 && GroupStrength(r, Group("食伤")) > 89 &&
                GroupCount(r, Group("食伤")) > 2;
     }),
     "  ◆日弱食伤重，头昏之疾。\r\n"},
    // 27
    {Once([](const R& r) {
         return ElementCount(r, Element("火")) > 2 && ShunnedElement(r, Element("火"));
     }),
     "  ◆四柱火多为忌，少年脓血之疾。\r\n"},
    // 28
    {Once([](const R& r) { return PillarsCarrying(r, Spirit("羊刃")) > 2; }),
     "  ◆羊刃重重三四，必防盲聋之疾。\r\n"},
    // 29
    {Once(
         [](const R& r) { return GodCount(r, God("伤官")) > 2 && ShunnedGroup(r, Group("食伤")); }),
     "  ◆伤官重重，防腰脚骨伤残。\r\n"},
    // 30
    {Once([](const R& r) {
         // The value 4 is the code of the pair 卯酉, as noted at rule 49. One pillar with that code
         // is enough here, while rule 49 reads the day pillar alone.
         return IsFemale(r) && AnyPillar([&r](Pillar p) { return BranchOf(r, p).clash == 4; });
     }),
     "  ◆女犯卯酉主堕胎克子，肋疾血刺。\r\n"},
    // 31
    {Once([](const R& r) {
         return BranchesAmong(r, {Branch("亥"), Branch("子")}) >= 2;
     }),
     "  ◆柱中亥子多者，主疝气。\r\n"},
    // 32
    {Once([](const R& r) {
         return PillarsWhere([&r](Pillar p) { return CrossPunished(r, p); }) > 2;
     }),
     "  ◆刑多终有伤残。\r\n"},
    // 33
    {Once([](const R& r) {
         return DayStrong(r) && GroupStrength(r, Group("财星")) > 89 &&
                GroupStrength(r, Group("官杀")) > 89;
     }),
     "  ◆日旺财官盛，折伤之疾。\r\n"},
    // 34
    {Once([](const R& r) {
         // Either half is enough: 偏印 in the day branch counts at any strength, and a strength
         // above 89 counts without it.
         return BranchGod(r, kDay) == God("偏印") || GodStrength(r, God("偏印")) > 89;
     }),
     "  ◆日坐枭或枭重者，因食而疾。\r\n"},
    // 35
    {Once([](const R& r) {
         return (DayStem(r) == Stem("庚") || DayStem(r) == Stem("辛")) &&
                ElementStrength(r, Element("水")) > 149;
     }),
     "  ◆金遇旺水，伤筋骨之疾。\r\n"},
    // 36
    {Once([](const R& r) {
         // At least four are needed here, against three in rule 27. Both ask for shunned fire, so
         // a chart that meets this rule also meets rule 27.
         return DayStem(r) == Stem("甲") && ElementCount(r, Element("火")) > 3 &&
                ShunnedElement(r, Element("火"));
     }),
     "  ◆甲木遇火多为忌，多犯神经之疾。\r\n"},
    // 37
    {Once([](const R& r) {
         return (HasStem(r, Stem("丙")) || HasStem(r, Stem("丁"))) &&
                ElementStrength(r, Element("火")) > 149 && ShunnedElement(r, Element("火"));
     }),
     "  ◆丙丁火旺为忌，疾病难防，聋哑中风。\r\n"},
    // 38
    {Once([](const R& r) { return IsFemale(r) && PillarsCarrying(r, Spirit("羊刃")) >= 2; }),
     "  ◆羊刃多，有产厄、月经过多之疾，中年后主冷疾。\r\n"},
    // 39
    {Once([](const R& r) {
         // Pillars are counted, and one pillar can serve twice: 丁未 is counted for its 丁 and also
         // supplies the 未 asked for below. So 丁未, 丙午 and 甲午 give n = 3 and meet the rule.
         const int n = PillarsWhere([&r](Pillar p) {
             return StemAt(r, p) == Stem("丁") || BranchAt(r, p) == Branch("午");
         });
         return n > 2 && HasBranch(r, Branch("未"));
     }),
     "  ◆丁午多有未者，头疮或疤痕、秃疮之疾。\r\n"},
};

// Rule 40, stem pair by stem pair.
constexpr RuleLine kOwlPairLines[] = {
    // 40
    {EachPair(
         [](const R& r, Pillar a, Pillar b) { return PairOf(r, a, b, God("食神"), God("偏印")); }),
     "  ◆枭夺食而有病。\r\n"},
    {EachPair([](const R& r, Pillar a, Pillar b) {
         return IsFemale(r) && PairOf(r, a, b, God("食神"), God("偏印"));
     }),
     "  ◆食神逢枭多产厄。\r\n"},
    {EachPair([](const R& r, Pillar a, Pillar b) {
         return PairOf(r, a, b, God("偏印"), God("偏印")) && GodStrength(r, God("偏印")) > 89;
     }),
     "  ◆枭逢枭旺，不病则灾。\r\n"},
};

// Rule 41, pillar by pillar.
constexpr RuleLine kBladeLines[] = {
    // 41
    {EachPillar([](const R& r, Pillar p) {
         return Carries(r, p, Spirit("羊刃")) && StemGod(r, p) == God("七杀");
     }),
     "  ◆犯羊刃杀者，多目疾。\r\n"},
    {EachPillar([](const R& r, Pillar p) {
         return Carries(r, p, Spirit("羊刃")) && StemGod(r, p) == God("劫财");
     }),
     "  ◆羊刃劫财，疾病破相。\r\n"},
    {EachPillar([](const R& r, Pillar p) {
         // This narrows the entry above by the absence of the whole 财星 group, so a pillar that
         // matches here meets both conditions.
         return Carries(r, p, Spirit("羊刃")) && StemGod(r, p) == God("劫财") &&
                GroupCount(r, Group("财星")) == 0;
     }),
     "  ◆劫财羊刃柱无财，不贫则残疾在身。\r\n"},
};

// Rules 42 to 52.
constexpr RuleLine kLastRules[] = {
    // 42
    {Once([](const R& r) {
         return FourBranchesAre(r, {Branch("亥"), Branch("子"), Branch("巳"), Branch("午")});
     }),
     "  ◆亥子加巳午，眼疾。\r\n"},
    // 43
    {Once([](const R& r) {
         return IsFemale(r) && StemGod(r, kYear) == God("伤官") && StemUnfavourable(r, kYear);
     }),
     "  ◆女年犯伤官，产厄带疾。\r\n"},
    // 44
    {Once([](const R& r) {
         // Either spirit is enough, but the branch of the same pillar must be unfavourable too.
         // Only the day and hour pillars are asked below; the same spirits on the year or month do
         // not count.
         auto hooked = [&r](Pillar p) {
             return (Carries(r, p, Spirit("勾煞")) || Carries(r, p, Spirit("绞煞"))) &&
                    BranchUnfavourable(r, p);
         };
         return IsFemale(r) && (hooked(kDay) || hooked(kHour));
     }),
     "  ◆日时犯勾绞为忌，多产厄。\r\n"},
    // 45
    {Once([](const R& r) {
         // The stem count makes sure that a 七杀 is present; without it a chart with none could pass
         // the test below 30. 食伤 is the group that overcomes 官杀, hence the high bound on it.
         return StemGodCount(r, God("七杀")) > 0 && GodStrength(r, God("七杀")) < 30 &&
                GroupStrength(r, Group("食伤")) > 149;
     }),
     "  ◆偏官制伏太过，防伤残目疾、足跛之疾。\r\n"},
    // 46
    {Once([](const R& r) {
         return AnyPillar([&r](Pillar p) { return Has(BranchOf(r, p).threePunishment); });
     }),
     "  ◆三刑失合，破相伤身。\r\n"},
    // 47
    {Once([](const R& r) {
         return FourBranchesAre(r, {Branch("辰"), Branch("戌"), Branch("丑"), Branch("未")});
     }),
     "  ◆辰戌丑未相冲，防聋哑。\r\n"},
    // 48
    {Once([](const R& r) { return BranchesAre(r, kYear, kMonth, Branch("寅"), Branch("申")); }),
     "  ◆寅申年月相冲，防聋哑。\r\n"},
    // 49
    {Once([](const R& r) { return BranchOf(r, kDay).clash == 4; }),  // 卯酉
     "  ◆卯酉冲破，防瘫跛。\r\n"},
    // 50
    {Once([](const R& r) {
         return BranchGod(r, kDay) == God("伤官") && BranchUnfavourable(r, kDay);
     }),
     "  ◆日犯伤官为忌，防残疾。\r\n"},
    // 51
    {Once([](const R& r) {
         // Rules 51 and 52 are one test made on the stems and on the branches: the stems speak for
         // the upper body, the branches for the lower. A 正官 among the stems and a 七杀 among the
         // branches do not add up to either.
         return StemGodCount(r, God("正官")) > 0 && StemGodCount(r, God("七杀")) > 0;
     }),
     "  ◆上半身容易因各种伤灾、手术开刀、脓肿疮毒等在身体上留下较明显的疤痕\r\n"},
    // 52
    {Once([](const R& r) {
         return BranchGodCount(r, God("正官")) > 0 && BranchGodCount(r, God("七杀")) > 0;
     }),
     "  ◆下半身容易因各种伤灾、手术开刀、脓肿疮毒等在身体上留下较明显的疤痕\r\n"},
};

}  // namespace

void WriteHealth(const chart::ChartRecord& record, std::string& text) {
    text += "体质健康：(测身体素质、易患疾病、肢体损伤等)\r\n";

    // The tests run from the top down, so the middle line is reached with levels 2 to 4 only:
    // level 5 takes the first line, 4 the second and 1 the third.
    if (Level(record) >= 5) {
        text += "  ◆日主高强，一生身体健康，较少疾病。\r\n";
    } else if (Level(record) >= 2) {
        text += "  ◆日主中和，平生身体不很健壮，偶尔有小病，但都没什么事。\r\n";
    } else {
        text += "  ◆日主衰弱，体质比较差，平常多锻炼身体，可免疾病困扰。\r\n";
    }

    // elementRank lists element indices from the weakest at position 0 to the strongest at
    // position 4, so the entry itself selects the text.
    const int weakest = record.elementRank[0];
    text += "  ◆你八字中";
    text +=
        resources::StringResource(weakest == 0 ? kWeakestWaterTextId : kWeakestTextId + weakest);
    text += "\r\n";

    // The second strongest element feeding the strongest one.
    const int second = record.elementRank[3];
    const int strongest = record.elementRank[4];
    // Elements are numbered along the generating cycle, so the feeding one stands one step before
    // the fed one, a difference of 4 modulo 5. Adding kElements keeps the operand of % from being
    // negative: second 0 and strongest 1 give −1 + 5 = 4 and the line is written, while second 1
    // and strongest 0 give 6 % 5 = 1 and it is not.
    if ((second - strongest + cal::kElements) % cal::kElements == 4) {
        text += "  ◆";
        text += resources::StringResource(kPairTextId + second);
        text += "\r\n";
    }

    // The calls follow the numbering of the rules. Swapping two of them would change the order of
    // the report, not which lines appear.
    AppendRuleLines(record, kFirstRules, text);
    AppendRuleLines(record, kVirtueLines, text);
    AppendRuleLines(record, kMiddleRules, text);
    AppendRuleLines(record, kOwlPairLines, text);
    AppendRuleLines(record, kBladeLines, text);
    AppendRuleLines(record, kLastRules, text);
    text += "\r\n";
}

}  // namespace bazi::report
