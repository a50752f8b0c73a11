/*
 * Writes the career and fortune section of a chart report by appending finished lines to the
 * caller's string. Constant tables pair a condition on the chart record with the sentence it
 * earns; small shared predicates keep those conditions short, and AppendRuleLines turns a table
 * into text. WriteCareer fixes the order: trades, wealth stars and their source, the block chosen
 * by the month branch's god, then the general rules. A condition does not see what other rules
 * gave, so one chart can collect lines that overlap or disagree. The record is only read, and no
 * state is kept between calls.
 */
#include "report/Career.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "calendar/Names.h"
#include "report/ChartPredicates.h"
#include "report/RuleLines.h"
#include "report/TenGodPositions.h"
#include "resources/Strings.h"

namespace bazi::report {

namespace {

using namespace rules;

// Water has element number 0, which would give 7000 here, below the range; that is why it takes
// the separate id that follows.
constexpr int kTradeTextId = 7000;       // + ElementIndex of a useful element, [7001, 7004]
constexpr int kWaterTradeTextId = 7005;  // the useful element is water

// ---- conditions the career rules share ---------------------------------------------------
// A group strength of 90 or more is strong, below 40 weak (the steps of 食伤 above); a ten
// god or group found three times or more is "many" (多, 过多: "三个以上").
constexpr int kStrongGroup = 90;
// The rule 身旺无依 below writes its 40 out as a number, so a change here does not reach it.
constexpr int kWeakGroup = 40;
// Some rules set their own count instead: 比劫重叠 asks for more than 3, so four or more, and the rule
// on much 偏财 asks for 2.
constexpr int kMany = 3;

// A stem of the god (the group) whose favour class is `favour`; whose class is not `favour`.
bool StemWith(const R& r, GodId god, std::uint8_t favour) {
    // God and favour are tested on the same stem, so an unfavourable stem of another god cannot
    // stand in for the one asked for.
    return AnyGodStem(
        [&](Pillar p) { return StemGod(r, p) == god && StemOf(r, p).stemFavour == favour; });
}
// This is not the negation of StemWith: a stem of the god must still be there, so a chart without
// one fails both. A stem that is neither favourable nor unfavourable passes here when `favour` is
// kUnfavourable.
bool StemNotWith(const R& r, GodId god, std::uint8_t favour) {
    return AnyGodStem(
        [&](Pillar p) { return StemGod(r, p) == god && StemOf(r, p).stemFavour != favour; });
}
// Takes either god of the group: with 食伤, a favourable 食神 or a favourable 伤官 is enough.
bool StemGroupWith(const R& r, GroupId group, std::uint8_t favour) {
    return AnyGodStem(
        [&](Pillar p) { return StemGroup(r, p) == group && StemOf(r, p).stemFavour == favour; });
}
// The month-command patterns 建禄 and 食神格.
constexpr int kJianLuPattern = 0;
// Both numbers are pattern codes for MonthPattern. Code 0 is a real pattern and does not mean
// "none"; the balance section ends its list of patterns at a negative code.
constexpr int kShiShenPattern = 2;
// The day stem stands at 临官 (建禄) in the pillar's branch.
bool DayLuIn(const R& r, Pillar pillar) {
    // Computes the growth stage directly, so it can be asked of a pillar other than the month, for
    // which the rules use the pattern code. The 禄 rules further down read the spirit 禄神 instead.
    return cal::GrowthStage(DayStem(r), BranchAt(r, pillar)) == Stage("临官");
}
// 申子辰 three-combination (water) among the branches.
bool WaterFrame(const R& r) {
    return CombinationOf(r, Element("水"));
}
// A storehouse branch that hides a wealth star (财库, GodInfo's tomb of 偏财 or 正财).
bool WealthStore(const R& r, Pillar pillar) {
    // Both tests fall on the same branch. On a 戊 day 辰 qualifies: it is a storehouse and hides 癸,
    // which is 正财 to 戊.
    return IsTombBranch(BranchAt(r, pillar)) && HidesGroup(r, pillar, Group("财星"));
}

// ---- the month block ----------------------------------------------------------------------
// Each line begins with 月支, the month branch's god, then 见 and the stem god it tests.
constexpr RuleLine kBiJianMonth[] = {
    {Once([](const R& r) { return StemWith(r, God("劫财"), kUnfavourable); }),
     "  ◆月支比肩，见劫财为忌，易因亲友而损财。\r\n"},
    {Once([](const R& r) { return StemWith(r, God("食神"), kFavourable) && NoPianYinStem(r); }),
     "  ★月支比肩，见食神为喜用，可成富者，惟仍为钱财苦恼。\r\n"},
    {Once([](const R& r) { return StemWith(r, God("正财"), kFavourable); }),
     "  ◆月支比肩，见正财为喜用，财运势强，如坐建禄，可成大富。\r\n"},
};
// The 食神 line is barred by a 偏印 stem because 偏印 overcomes 食神; the same guard goes with 食神 in other
// tables. The 正财 line asks for presence alone, whatever its favour, as its sentence makes no
// mention of 喜用 or 忌.
constexpr RuleLine kJieCaiMonth[] = {
    {Once([](const R& r) { return StemWith(r, God("比肩"), kUnfavourable); }),
     "  ◆月支劫财，见比肩为忌，损财更大，常因亲友而耗财。\r\n"},
    {Once([](const R& r) { return StemWith(r, God("食神"), kFavourable) && NoPianYinStem(r); }),
     "  ★月支劫财，食神为喜用，衣食无缺。\r\n"},
    {Once([](const R& r) { return StemGodCount(r, God("正财")) > 0; }),
     "  ◆月支劫财，见正财，从事投机事业机会相当大，但易导致钱财问题。\r\n"},
    {Once([](const R& r) { return StemWith(r, God("正印"), kUnfavourable); }),
     "  ◆月支劫财，见正印为忌，将因帮人或做保而易受损。\r\n"},
    {Once([](const R& r) { return StemWith(r, God("七杀"), kUnfavourable); }),
     "  ◆月支劫财，见偏官为忌，易因偏业而受损。\r\n"},
};
// 偏官 in the sentences and 七杀 in the conditions are two names of one god.
constexpr RuleLine kShiShenMonth[] = {
    {Once([](const R& r) { return StemWith(r, God("比肩"), kFavourable); }),
     "  ★月支食神，见比肩为喜用，易为富有人家之养子女，而获财禄。\r\n"},
    {Once([](const R& r) { return StemWith(r, God("劫财"), kFavourable); }),
     "  ★月支食神，见劫财为喜用，可能因祸而得财（如遭灾获领保险赔付）或不辛得遗产。\r\n"},
    {Once([](const R& r) { return StemWith(r, God("七杀"), kUnfavourable); }),
     "  ◆月支食神，见偏官为忌，工作上易遭挫败。\r\n"},
};
// The 食神 line uses StemNotWith, so a neutral 食神 earns it as well as a favourable one, while a
// chart with no 食神 stem does not.
constexpr RuleLine kShangGuanMonth[] = {
    {Once([](const R& r) { return StemWith(r, God("正财"), kFavourable); }),
     "  ★月支伤官，见正财为喜用，易受长上或亲友之助，而掌财运。\r\n"},
    {Once([](const R& r) { return StemNotWith(r, God("食神"), kUnfavourable); }),
     "  ★月支伤官，见食神，将因从事投资或投机事业而掌握财运，但却难聚财。\r\n"},
    {Once([](const R& r) { return StemWith(r, God("七杀"), kUnfavourable); }),
     "  ◆月支伤官，见偏官为忌，易违反法纪而破产。\r\n"},
};
// 劫财 overcomes wealth and 食神 feeds it, hence the opposite favours the first two lines ask for. The
// 正财 line accepts a neutral stem too.
constexpr RuleLine kPianCaiMonth[] = {
    {Once([](const R& r) { return StemWith(r, God("劫财"), kUnfavourable); }),
     "  ◆月支偏财，见劫财为忌，易因异性问题而损财。\r\n"},
    {Once([](const R& r) { return StemWith(r, God("食神"), kFavourable) && NoPianYinStem(r); }),
     "  ★月支偏财，见食神为喜用，一生不缺钱财。\r\n"},
    {Once([](const R& r) { return StemNotWith(r, God("正财"), kUnfavourable); }),
     "  ★月支偏财，见正财，克掌财运。\r\n"},
    {Once([](const R& r) {
         // Two different stems are needed, one from each group, and either god of a group will do:
         // 正官 on the year with 偏印 on the month passes. Favour is not asked.
         return StemGroupCount(r, Group("官杀")) > 0 && StemGroupCount(r, Group("印枭")) > 0;
     }),
     "  ★月支偏财，见官星、印星，亦会暂时浮沉，终究得以重掌财势。\r\n"},
};
// The 偏官 line holds for a 七杀 stem of any favour; the 比肩 line needs an unfavourable one.
constexpr RuleLine kZhengCaiMonth[] = {
    {Once([](const R& r) { return StemWith(r, God("比肩"), kUnfavourable); }),
     "  ◆月支正财，见比肩为忌，易因手足或亲友而损财。\r\n"},
    {Once([](const R& r) { return StemGodCount(r, God("七杀")) > 0; }),
     "  ◆月支正财，见偏官，财运不定。\r\n"},
    // Of the three stems one is 食神, one of 官杀 and one 正印.
    {Once([](const R& r) {
         // Each count must be exactly 1, so the three stems are used up and a repeated 食神 or 正印
         // loses the line.
         return StemGodCount(r, God("食神")) == 1 && StemGroupCount(r, Group("官杀")) == 1 &&
                StemGodCount(r, God("正印")) == 1;
     }),
     "  ★月支正财，见食神、官星、印星，财运佳。\r\n"},
};
constexpr RuleLine kQiShaMonth[] = {
    {Once([](const R& r) {
         // The guard against a 偏印 stem applies even when the favourable stem is 伤官 and no 食神 is
         // present.
         return StemGroupWith(r, Group("食伤"), kFavourable) && NoPianYinStem(r);
     }),
     "  ★月支偏官，见食神、伤官制为喜用，贵命。\r\n"},
    {Once([](const R& r) { return StemWith(r, God("劫财"), kUnfavourable); }),
     "  ★月支偏官，见劫财为忌，易为担保或投机，导致破产。\r\n"},
    {Once([](const R& r) { return StemWith(r, God("偏财"), kUnfavourable); }),
     "  ◆月支偏官，见偏财为忌，易丧失诚信，钱财困逆。\r\n"},
    {Once([](const R& r) { return StemWith(r, God("正财"), kFavourable); }),
     "  ◆月支偏官，见正财为喜用，拥有财运。\r\n"},
};
// These lines are independent of each other, so several can follow the same opening. With 比肩 and
// 偏财 both favourable on the stems, for instance, both of their lines are written.
constexpr RuleLine kZhengGuanMonth[] = {
    {Once([](const R& r) { return StemWith(r, God("比肩"), kFavourable); }),
     "  ★月支正官，见比肩为喜用，因继承家业，或为人养子，而继承家产，而过安泰生活。\r\n"},
    {Once([](const R& r) { return StemWith(r, God("劫财"), kUnfavourable); }),
     "  ★月支正官，见劫财为忌，浮沉名，而财运薄。\r\n"},
    {Once([](const R& r) { return StemWith(r, God("伤官"), kUnfavourable); }),
     "  ◆月支正官，见伤官为忌，因作保或借贷而破产。\r\n"},
    {Once([](const R& r) { return StemWith(r, God("偏财"), kFavourable); }),
     "  ★月支正官，见偏财为喜用，可自业而获财。\r\n"},
    {Once([](const R& r) { return StemWith(r, God("七杀"), kUnfavourable); }),
     "  ★月支正官，见偏官为忌，因个性顽固而失败。\r\n"},
    {Once([](const R& r) {
         // Wealth may be 正财 or 偏财, but the seal has to be 正印; 偏印 has its own line below, which
         // also needs it to be favourable.
         return StemGroupCount(r, Group("财星")) > 0 && StemGodCount(r, God("正印")) > 0;
     }),
     "  ★月支正官，见财星、印星，可安泰过一生。\r\n"},
    {Once([](const R& r) { return StemWith(r, God("偏印"), kFavourable); }),
     "  ★月支正官，见偏印为喜用，带来幸运。\r\n"},
};
// The last line needs a 偏印 stem besides the 偏印 of the month branch that selected this table, so it
// speaks of a second one.
constexpr RuleLine kPianYinMonth[] = {
    {Once([](const R& r) { return StemWith(r, God("比肩"), kFavourable); }),
     "  ★月支偏印，见比肩为喜用，可暂获财运。\r\n"},
    {Once([](const R& r) { return StemWith(r, God("偏财"), kFavourable); }),
     "  ★月支偏印，见偏财为喜用，易获财运。\r\n"},
    {Once([](const R& r) { return StemWith(r, God("正财"), kFavourable); }),
     "  ★月支偏印，见正财为喜用，易从偏业上发展，而得财运。\r\n"},
    {Once([](const R& r) { return StemWith(r, God("七杀"), kUnfavourable); }),
     "  ◆月支偏印，见偏官为忌，因副业而挫败。\r\n"},
    {Once([](const R& r) { return StemWith(r, God("偏印"), kUnfavourable); }),
     "  ◆月支偏印，见偏印为忌，易因意外事故而破产。\r\n"},
};
constexpr RuleLine kZhengYinMonth[] = {
    {Once([](const R& r) {
         // 官星 is read as the whole group 官杀, so 七杀 serves as well as 正官. The 食神 again must not be
         // met by a 偏印 stem.
         return StemGroupCount(r, Group("官杀")) > 0 && StemGodCount(r, God("食神")) > 0 &&
                NoPianYinStem(r);
     }),
     "  ★月支正印，见食神、官星，一生衣食不愁，易得贵人提扶相助。\r\n"},
    {Once([](const R& r) {
         return StemGodCount(r, God("伤官")) > 0 && StemGodCount(r, God("正财")) > 0;
     }),
     "  ◆月支正印，见伤官、正财，易破坏难得财运。\r\n"},
    {Once([](const R& r) { return StemWith(r, God("比肩"), kUnfavourable); }),
     "  ◆月支正印，见比肩为忌，难拥钱财。\r\n"},
    {Once([](const R& r) {
         // 伤官 overcomes 正官, so a 伤官 stem cancels the line. One that appears only in a branch does
         // not, because the count covers the stems.
         return StemGodCount(r, God("正官")) > 0 && StemGodCount(r, God("伤官")) == 0;
     }),
     "  ★月支正印，见正官，因广交而得利。\r\n"},
    {Once([](const R& r) { return StemWith(r, God("偏印"), kUnfavourable); }),
     "  ◆月支正印，见偏印为忌，易因偏业而损财。\r\n"},
};

// The opening is written whenever the block is chosen; the lines after it each depend on their own
// condition.
struct MonthBlock {
    // Views a string literal, which lives as long as the program.
    std::string_view opening;
    // A span lets tables of different lengths share one array type. It does not own the lines, so
    // it must point at tables with static storage, as those above have.
    std::span<const RuleLine> lines;
};
// By the ten god of the month branch, 比肩 .. 正印.
constexpr std::array<MonthBlock, 10> kMonthBlocks = {{
    {"  "
     "★月支比肩，具争财、理财之才能，惟中年前运势欠佳，之后逐渐好转，可独立创业，避免合伙，命式呈波"
     "澜型，财势较不稳定，平时宜养成储存习惯，以备不时之用。\r\n",
     kBiJianMonth},
    {"  "
     "★月支劫财，钱财较难聚，好从事投机活动，喜赌博。财运不佳，重义轻财，为了帮助朋友、亲人不惜奉献"
     "自己。有短期性财运，但难持久。平日应勤俭慎用，积少成多。\r\n",
     kJieCaiMonth},
    {"  "
     "★月支食神，财运很好，一生衣食不愁，易得父母之荫助而得资产。却容易忽视继续求发展，满足于现状。"
     "\r\n",
     kShiShenMonth},
    {"  "
     "★月支伤官，重名誉甚于财物，常常为了帮助朋友、亲人而耗财。中年后财运渐佳，也许会因配偶之内助而"
     "发财，故宜谨慎择偶。\r\n",
     kShangGuanMonth},
    {"  "
     "★月支偏财，善于理财，有较好的经济头脑，喜投机。但为人慷慨、虚花、重义轻财，豪放风流，金钱出入"
     "大，反难积聚。离开家乡到外界发展，容易得利致富。\r\n",
     kPianCaiMonth},
    {"  "
     "★月支正财，勤劳节俭，不喜投机、冒险的商业行为，生平财富是自己踏踏实实、一点点赚来的，较容易得"
     "父母荫助，自己若能坚持经营，不怕劳苦，日后必富。\r\n",
     kZhengCaiMonth},
    {"  "
     "★月支偏官，积极进取，善于敏锐把握时机，从而掌握财势。喜欢冒险、投机的商业活动，有气魄，有赚大"
     "钱的机会，但也容易赔本，白干一场。\r\n",
     kQiShaMonth},
    {"  ★月支正官，品性端正，易于从事传统行业，负责尽职、踏实努力，有稳定的财源。\r\n",
     kZhengGuanMonth},
    {"  "
     "★月支偏印，你多才多艺，适合偏业上发展，各种赚钱门道都略知一二，但是耐心不够，凡事只有三分钟热"
     "度，因不能坚持，失去很多财机，一生的财运起起落落。\r\n",
     kPianYinMonth},
    {"  "
     "★月支正印，你聪明诚实，不喜投机，适于从事机关工作，容易掌权得位，平生财运稳定，衣食不愁。\r"
     "\n",
     kZhengYinMonth},
}};

// ---- the rule list ------------------------------------------------------------------------
constexpr RuleLine kFirstRule[] = {
    {Once([](const R& r) {
         // This rule has a table of its own because its line comes before the stem pairs. A strong
         // day master needs an outlet, which the 食伤 stem gives and a 偏印 stem would block.
         return DayStrong(r) && StemGroupCount(r, Group("食伤")) > 0 && NoPianYinStem(r);
     }),
     "  ★食伤泄秀，宜从事文学，书画，文教，艺术等职业。\r\n"},
};

// Rule 2, stem pair by stem pair: what the two stems of a pair form, in either order (a
// pair forms one of the four at most).
constexpr RuleLine kPairLines[] = {
    {EachPair(
         [](const R& r, Pillar a, Pillar b) { return PairOf(r, a, b, God("七杀"), God("正印")); }),
     "  ★杀印相生，宜从事军事或外科医师，或企业之高级职员。\r\n"},
    {EachPair(
         [](const R& r, Pillar a, Pillar b) { return PairOf(r, a, b, God("正官"), God("正印")); }),
     "  ★官印双清，宜学习政治，法律。\r\n"},
    {EachPair([](const R& r, Pillar a, Pillar b) {
         // The test is by group, unlike the two lines above, which name single gods: 偏财 beside 七杀
         // passes just as 正财 beside 正官 does.
         return GroupPairOf(r, a, b, Group("财星"), Group("官杀"));
     }),
     "  ★财官相辅，宜学习政治，法律或财政。\r\n"},
    {EachPair([](const R& r, Pillar a, Pillar b) {
         // Here too either god of each group counts, so 伤官 with 偏财 is a pair.
         return GroupPairOf(r, a, b, Group("食伤"), Group("财星"));
     }),
     "  ★食伤生财，宜学习商务，金融，财政，贸易，或技术性商业。\r\n"},
};

// Rules 3 to 8.
constexpr RuleLine kStrengthRules[] = {
    {Once([](const R& r) {
         // The strength of 官杀 must be exactly 0, and 食伤 must reach 60. The later line 发不义之财 shares
         // the idea but counts 官杀, hidden stems included, and asks nothing of the strength of 食伤,
         // so one line can appear without the other.
         return GodCount(r, God("伤官")) > 0 && GroupStrength(r, Group("官杀")) == 0 &&
                GroupStrength(r, Group("食伤")) > 59;
     }),
     "  ★伤官伤尽，宜武备，如军事，警备等。\r\n"},
    {Once([](const R& r) {
         // The 七杀 has to stand on a stem, while the 羊刃 may lie in any pillar; they need not share
         // one.
         return StemGodCount(r, God("七杀")) > 0 && Anywhere(r, Spirit("羊刃"));
     }),
     "  ★杀刃相生，宜武备，如军事，警备等。\r\n"},
    {Once([](const R& r) {
         // One sentence serves two opposite cases: a level above 4 with little 财星 and 官杀 to spend
         // it on, or a level below 2 with little 比劫 and 印枭 to support it. Both groups must be
         // under 40, so 39 and 40 fail. Levels 2 to 4 do not get the line.
         return (Level(r) > 4 && GroupStrength(r, Group("财星")) < 40 &&
                 GroupStrength(r, Group("官杀")) < 40) ||
                (Level(r) < 2 && GroupStrength(r, Group("比劫")) < 40 &&
                 GroupStrength(r, Group("印枭")) < 40);
     }),
     "  ★身旺无依或身弱无助，最好不要独立经营。\r\n"},
    {Once([](const R& r) {
         // Either reason is enough and the sentence names both, so the report does not show which
         // of them held.
         return Anywhere(r, Spirit("驿马")) || FavouredElement(r, Element("水"));
     }),
     "  ★五行需水或命有驿马，宜流动事业或外交职务。\r\n"},
    {Once([](const R& r) { return GroupCount(r, Group("比劫")) > 3; }),
     "  ★比劫重叠，不宜为宦或从事工商事业，以从事医生，会计，教师等自由职业为宜。\r\n"},
    {Once([](const R& r) { return Level(r) < 2; }),
     "  ★日主过弱，宜学习农工百艺，养其一技之长。\r\n"},
};

// Rule 9: by the element of the day stem's 正官 (the element that overcomes it), 水 .. 金.
constexpr std::array<std::string_view, cal::kElements> kOfficerElementLines = {
    "  "
    "★水为正官，个性随和，同时也很有理性，有智谋，虽然适合在工商界发展,"
    "不过，如果能作出有关知性方面的工作的化，将会发挥其个性如自由也，工商,水产等。\r\n",
    "  "
    "★木为正官，人格廉直而仁慈，同时也懂得控制自己，而和社会，团体取得协调，适合作行政，司法，总务"
    "等管理工作。\r\n",
    "  "
    "★火为正官，个性很强，因此，常会路见不平拔刀相助，有威严，适合担任竞争性少的文化，艺术，教育工"
    "作。\r\n",
    "  "
    "★土为正官，个性温和，同时又是正直的人，在各方面表现都很方正和宽容,"
    "虽然适合多方面的工作，不过比较适合农林或土木制造方面的工作。\r\n",
    "  "
    "★金为正官，处理事情果断，义气，同时经济概念也很正确，适合作财政，经济，金融，军队警察的工作。"
    "\r\n",
};

// The later rules, in the order the lines are listed.
constexpr RuleLine kLaterRules[] = {
    {Once([](const R& r) {
         // The spirit and the 正印 must meet in the same pillar, which is why both tests sit inside
         // one AnyPillar call. Two separate searches would also accept 华盖 in the year with 正印 in
         // the hour.
         return AnyPillar([&](Pillar p) {
             return (Carries(r, p, Spirit("华盖")) || Carries(r, p, Spirit("文昌")) ||
                     Carries(r, p, Spirit("空亡"))) &&
                    GodOn(r, p, God("正印"));
         });
     }),
     "  ★华盖或文昌或空亡同正印同柱，其人可在学术界，文化界，或宗教团体有所成就。\r\n"},
    {Once([](const R& r) {
         // Roles are given to elements, and the two gods of a group share one element. Asking the
         // favour of 印枭 therefore answers for 偏印; other rules here pair a single god with its
         // group in the same way.
         return GodCount(r, God("偏印")) > 0 && FavouredGroup(r, Group("印枭"));
     }),
     "  "
     "★柱有偏印为喜用，对事务敏感度颇高，故从事调查，侦讯，情报等工作较擅长。也适合往偏业发展，如明"
     "显，艺人，餐厅及其他靠人缘的生意。\r\n"},
    // The pillar lines 坐: a stem god over its branch's god; 为忌 and 为喜用 are the favour
    // of the stem's god.
    {Once([](const R& r) { return SitsSomewhere(r, God("偏印"), God("正印")); }),
     "  ◆偏印坐正印，吉内含凶，有兼营两种事业，或管家权力，凡事多迷感，易招损失。\r\n"},
    {Once([](const R& r) {
         return SitsSomewhere(r, God("偏印"), God("劫财")) && ShunnedGroup(r, Group("印枭"));
     }),
     "  ◆偏印坐劫财为忌，大凶，辛劳不绝，与人合作，以方无收获，宜独立经营为佳。\r\n"},
    {Once([](const R& r) {
         // The same two gods as in the line before with stem and branch exchanged, so the favour
         // is now asked of 比劫, the group of the stem.
         return SitsSomewhere(r, God("劫财"), God("偏印")) && ShunnedGroup(r, Group("比劫"));
     }),
     "  ◆劫财坐偏印为忌大凶，职业生活不稳定，经营副业多失败。劫财过多，心冷无情。\r\n"},
    {Once([](const R& r) {
         return SitsSomewhere(r, God("劫财"), God("食神")) && FavouredGroup(r, Group("比劫"));
     }),
     "  ◆劫财坐食神为喜用大吉，贵人扶持，可得意外之财，物质享受丰富。\r\n"},
    {Once([](const R& r) { return SitsSomewhere(r, God("伤官"), God("偏财")); }),
     "  ◆伤官坐偏财大福，理财高手，腾达发财，宜慎戒色情之祸。\r\n"},
    {Once([](const R& r) { return SitsSomewhere(r, God("伤官"), God("偏印")); }),
     "  "
     "◆伤官坐偏印，本业成功，则副业失败，副业成功。本业失败，或长辈矢败，导致自己成功，吉凶并存。\r"
     "\n"},
    // The month branch's neighbours: the month stem above it, the year and the day branch
    // beside it.
    {Once([](const R& r) {
         // 比劫 on the year stem or in the hour pillar does not count as a neighbour of the month
         // branch.
         return BranchGod(r, kMonth) == God("正财") &&
                (StemGroup(r, kMonth) == Group("比劫") || BranchGroup(r, kYear) == Group("比劫") ||
                 BranchGroup(r, kDay) == Group("比劫"));
     }),
     "  ◆月支正财，若其近邻有比劫者，则先贫后富或先富后穷。\r\n"},
    {Once([](const R& r) { return GodCount(r, God("劫财")) >= kMany; }),
     "  ◆劫财过多者，好投机，望侥幸，虽一时得利，终必破产。\r\n"},
    // The void needs the spirits; 刑 and 冲 are the day branch's own relations.
    {Once([](const R& r) {
         // Held by reference to spare the repeated lookup. kNone16 marks a relation the branch
         // does not have, so the fields are compared with it and not with zero.
         const auto& day = BranchOf(r, kDay);
         // 食神 must be the day branch's god, and then one of four marks is enough: void, either
         // kind of 刑, or 冲.
         return BranchGod(r, kDay) == God("食神") &&
                (Carries(r, kDay, Spirit("空亡")) || day.punishment != chart::kNone16 ||
                 day.threePunishment != chart::kNone16 || day.clash != chart::kNone16);
     }),
     "  ◆日柱地支食神逢空亡、或刑、冲者，福气消减，为江湖术士之流，一生劳碌。\r\n"},
    // 建禄: the day stem at 临官 in the month branch (the pattern 建禄) or the hour branch.
    {Once([](const R& r) {
         // Exactly one 食神 is wanted; a second loses the line. The month's 建禄 is read from the
         // pattern list.
         return GodCount(r, God("食神")) == 1 && BranchGod(r, kDay) == God("正官") &&
                MonthPattern(r, kJianLuPattern);
     }),
     "  ★食神一位，日主坐正官者，福禄带贵，生月坐建禄，业务更发达。\r\n"},
    {Once([](const R& r) {
         // Same chart as the line above but with 建禄 at the hour, worked out from the growth stage.
         // Both lines are written when month and hour both have it.
         return GodCount(r, God("食神")) == 1 && BranchGod(r, kDay) == God("正官") &&
                DayLuIn(r, kHour);
     }),
     "  ★食神一位，日主坐正官者，福禄带贵，时坐建禄则中晚年发达劳苦。\r\n"},
    {Once([](const R& r) { return GodOn(r, kYear, God("正官")); }),
     "  ★生年干或支正官，父若存可助其产业而益发达。\r\n"},
    // 月支 is the month branch's own god, as in the month block (not a 正印格 that a hidden
    // stem of another month branch forms).
    {Once([](const R& r) {
         return BranchGod(r, kMonth) == God("正印") && FavouredGroup(r, Group("印枭"));
     }),
     "  "
     "★月支正印为喜用，容貌端庄，人格高尚，智高寡言，能成大事。可从事产业，教师，宗教家，著述业，出"
     "版社，艺术家，必成大功。只是利己心强，有厚己薄他之嫌。\r\n"},
    {Once([](const R& r) { return BranchGod(r, kMonth) == God("劫财"); }),
     "  ★月支劫财，命主即使成大富，而自己也多不带钱。\r\n"},
    // "过多（三个以上）" is a further remark of the line, not part of its condition.
    {Once([](const R& r) { return Sits(r, kYear, God("偏财"), God("偏财")); }),
     "  ★年干支偏财，豪性风流冲天，过多（三个以上），耗财严重，发迹于外邦。\r\n"},
    {Once([](const R& r) { return Sits(r, kMonth, God("偏财"), God("偏财")); }),
     "  ★月干支皆偏财，发迹于外乡。但有诡诈之癖。为利欲亡家或丧命之忧\r\n"},
    {Once([](const R& r) { return Sits(r, kHour, God("正财"), God("正财")); }),
     "  ★时干支正财，事业上获双亲财力之助，还能得双亲及妻家之财。\r\n"},
    // No wealth star on the other stems and branches: the month's two are all there are.
    {Once([](const R& r) {
         // A count of 2 is already met by the month's own stem and branch, so any further 正财 or
         // 偏财, say on the hour branch, makes it 3 and drops the line.
         return Sits(r, kMonth, God("正财"), God("正财")) && GroupCount(r, Group("财星")) == 2;
     }),
     "  ★月柱干支皆正财者，其他柱不见财星，人品端正，勤俭俭朴，必掌财权。\r\n"},
    {Once([](const R& r) {
         return BranchGod(r, kHour) == God("伤官") && FavouredGroup(r, Group("食伤")) &&
                BranchGroup(r, kDay) == Group("财星");
     }),
     "  ★时支伤官为喜用，若日支有财星必然发达大富。\r\n"},
    {Once([](const R& r) { return Sits(r, kMonth, God("偏印"), God("偏印")); }),
     "  ★月干支偏印，适合特殊营业。如：艺术、医师、理发、色情、演员、茶室等。\r\n"},
    {Once([](const R& r) {
         // The 偏印 in the month pillar may be one of the three that are counted.
         return GodCount(r, God("偏印")) >= kMany && GodOn(r, kMonth, God("偏印"));
     }),
     "  ◆偏印三个以上，在月柱则18－30岁间谋求不得志，财运薄弱。\r\n"},
    {Once([](const R& r) {
         // Presence is tested beside the favour because a group can be unfavourable without
         // appearing in the chart at all.
         return (GroupCount(r, Group("比劫")) > 0 && ShunnedGroup(r, Group("比劫"))) ||
                (GodCount(r, God("伤官")) > 0 && ShunnedGroup(r, Group("食伤")));
     }),
     "  ◆八字比劫或伤官为忌神，一生多遇小人。\r\n"},
    {Once([](const R& r) {
         // The four characters may be spread over the pillars in any way: 庚申 with 甲寅 passes, and
         // so does 庚寅 with 甲申.
         return HasStem(r, Stem("庚")) && HasStem(r, Stem("甲")) && HasBranch(r, Branch("寅")) &&
                HasBranch(r, Branch("申"));
     }),
     "  ★柱有庚甲寅申四字，背井离乡，奔波道路经商之客，长年在外。\r\n"},
    {Once([](const R& r) {
         // The three counts are added, so one each of 食神, 伤官 and 偏印 reaches the limit as well as
         // three of one kind.
         return Anywhere(r, Spirit("华盖")) &&
                GodCount(r, God("食神")) + GodCount(r, God("伤官")) + GodCount(r, God("偏印")) >=
                    kMany;
     }),
     "  ★八字带华盖，又多食神、伤官、偏印，可能是医卜之人，或者作家之类。\r\n"},
    // 制: the wealth stars outweigh the 偏印 they overcome.
    {Once([](const R& r) {
         // The whole wealth group is set against 偏印 alone; the strength of 正印 is left out. With 财星
         // at 50 and 偏印 at 45 the line holds, however strong 正印 may be.
         return GodCount(r, God("偏印")) > 0 && GroupCount(r, Group("财星")) > 0 &&
                GroupStrength(r, Group("财星")) > GodStrength(r, God("偏印"));
     }),
     "  ★财制偏印，在实业方面会有所成就。\r\n"},
    {Once([](const R& r) {
         return GroupCount(r, Group("比劫")) > 0 && FavouredGroup(r, Group("比劫"));
     }),
     "  "
     "★比肩或劫财为喜用，适合经营共同事业，公司，同时可添设分支机构。也可自己赤手空拳创一番事业。\r"
     "\n"},
    {Once([](const R& r) {
         // This line and the next exclude each other, as one needs 食伤 stronger and the other
         // weaker. At equal strengths neither is written.
         return GodCount(r, God("劫财")) > 0 && Anywhere(r, Spirit("羊刃")) &&
                GroupStrength(r, Group("食伤")) > GroupStrength(r, Group("官杀"));
     }),
     "  "
     "★命有劫财羊刃，食伤比官杀强，应尽量从事脑力工作，或专攻一门特殊的才艺或学习一门专业技术。\r"
     "\n"},
    {Once([](const R& r) {
         return GodCount(r, God("劫财")) > 0 && Anywhere(r, Spirit("羊刃")) &&
                GroupStrength(r, Group("食伤")) < GroupStrength(r, Group("官杀"));
     }),
     "  "
     "★命有劫财羊刃，食伤比官杀弱，应尽量从事极端破坏或极端创造性职业，如军人，警察，情治单位，工程"
     "爆破，发明等较为有利。\r\n"},
    // 无制: no 食伤, which restrains 官杀, on any stem or branch.
    {Once([](const R& r) {
         return DayWeak(r) && StemGroupCount(r, Group("官杀")) > 0 &&
                GroupCount(r, Group("食伤")) == 0;
     }),
     "  ◆日主弱，官杀透天干无制，不贫则夭，好酒色固执。\r\n"},
    {Once([](const R& r) {
         // Not being unfavourable is enough here, so a neutral 官杀 passes where FavouredGroup would
         // refuse it.
         return GodOn(r, kMonth, God("七杀")) && !ShunnedGroup(r, Group("官杀"));
     }),
     "  ★七杀现月柱不为忌，适于抛头露面，出风头之业。\r\n"},
    {Once(
         [](const R& r) { return GodCount(r, God("七杀")) == 1 && GodCount(r, God("正印")) == 1; }),
     "  ★七杀一位，正印一位，命佳。\r\n"},
    {Once([](const R& r) { return GodCount(r, God("正印")) > 0 && GodCount(r, God("偏印")) > 0; }),
     "  ★命中有正印、偏印俱现者，喜于正业外，另兼他业。\r\n"},
    {Once([](const R& r) { return SitsSomewhere(r, God("正印"), God("七杀")); }),
     "  ★正印坐七杀，杀生印为人诚信，勤勉多得利。\r\n"},
    {Once([](const R& r) {
         return SitsSomewhere(r, God("偏印"), God("比肩")) && ShunnedGroup(r, Group("印枭"));
     }),
     "  ◆偏印坐比肩，为忌神，一生劳苦。\r\n"},
    // 旺地: the stages that root a stem (长生, 冠带, 临官, 帝旺); 衰病死绝 those that weaken it.
    {Once([](const R& r) {
         // Favour belongs to the whole chart and is tested once; the stage depends on the pillar,
         // since each 偏印 stem is measured in the branch beneath it.
         return FavouredGroup(r, Group("印枭")) && AnyPillar([&](Pillar p) {
                    return StemGod(r, p) == God("偏印") &&
                           StemStageIn(
                               r, p, {Stage("长生"), Stage("冠带"), Stage("临官"), Stage("帝旺")});
                });
     }),
     "  ◆偏印坐旺地为喜用：与生母较无缘，于偏业发展多有所成就。\r\n"},
    {Once([](const R& r) {
         // No favour is asked here. 沐浴, 墓, 胎 and 养 are in neither list, so a 偏印 stem at one of
         // them gives neither line, while two 偏印 stems at different stages can give both.
         return AnyPillar([&](Pillar p) {
             return StemGod(r, p) == God("偏印") &&
                    StemStageIn(r, p, {Stage("衰"), Stage("病"), Stage("死"), Stage("绝")});
         });
     }),
     "  ◆偏印坐衰病死绝：多半一技在身奔波劳苦，与父母较无缘。\r\n"},
    {Once([](const R& r) {
         // A chart that passes here has also passed the earlier 劫财过多 line, which lacks the test of
         // favour, so the two appear together.
         return GodCount(r, God("劫财")) >= kMany && ShunnedGroup(r, Group("比劫"));
     }),
     "  ◆四柱劫财过多，为忌者，男克妻，夺妻财，或损财，财难聚，手足欠和，招背信、诽谤。\r\n"},
    {Once([](const R& r) {
         return GodOn(r, kMonth, God("偏印")) && FavouredGroup(r, Group("印枭"));
     }),
     "  ★偏印现月柱，为喜用，适合偏业发展，入医界、艺术界、演艺界、自由业、服务业、美容业。\r\n"},
    {Once([](const R& r) {
         return GodOn(r, kMonth, God("劫财")) && ShunnedGroup(r, Group("比劫"));
     }),
     "  ◆劫财现月柱为忌神，财难聚，缺财、好赌、投机，自尊心强。喜饰外表、抱不平，骂人癖。\r\n"},
    {Once([](const R& r) {
         return IsFemale(r) && DayWeak(r) && GodCount(r, God("食神")) >= kMany &&
                ShunnedGroup(r, Group("食伤"));
     }),
     "  ◆日主弱，女命四柱多食神为忌：好色，妾命、尼姑。风尘女郎，寡妇之兆。\r\n"},
    {Once([](const R& r) {
         return DayStrong(r) && GodCount(r, God("伤官")) >= kMany &&
                FavouredGroup(r, Group("食伤"));
     }),
     "  ★日主旺，多伤官为用，成就于宗教、艺术、演艺、技艺等偏业上。\r\n"},
    {Once([](const R& r) {
         // The two 食神 must be the stem and the branch of one pillar; two in different pillars do
         // not count.
         return FavouredGroup(r, Group("食伤")) &&
                AnyPillar([&](Pillar p) { return Sits(r, p, God("食神"), God("食神")); });
     }),
     "  ★干支皆食神为喜用，福禄丰厚，不宜公职，共同事业吉。\r\n"},
    {Once([](const R& r) {
         return FavouredGroup(r, Group("财星")) &&
                AnyPillar([&](Pillar p) { return Sits(r, p, God("偏财"), God("偏财")); });
     }),
     "  ★干支皆偏财为喜用，他乡白手成家立业致富，有财运，女缘佳，理财手腕好。\r\n"},
    {Once([](const R& r) {
         // The day pillar is asked for its branch alone because its stem is the day master, from
         // which the gods are reckoned. The hour may show 偏财 on stem or branch.
         return !GodOn(r, kYear, God("偏财")) && !GodOn(r, kMonth, God("偏财")) &&
                (BranchGod(r, kDay) == God("偏财") || GodOn(r, kHour, God("偏财"))) &&
                FavouredGroup(r, Group("财星"));
     }),
     "  ★年月无偏财，日时有偏财为喜用，中晚年发达。\r\n"},
    // 为忌 falls on 劫财: the roles never make 比劫 and 财星 unfavourable together.
    {Once([](const R& r) {
         return GodCount(r, God("正财")) > 0 && GodCount(r, God("劫财")) > 0 &&
                ShunnedGroup(r, Group("比劫"));
     }),
     "  ◆命局正财、劫财俱现，且为忌，一生易逢小人而破财、耗财。\r\n"},
    {Once([](const R& r) {
         return GodOn(r, kMonth, God("正财")) && FavouredGroup(r, Group("财星"));
     }),
     "  ★月柱现正财为喜用，勤劳节俭，父母富有得双亲荫助。\r\n"},
    {Once([](const R& r) {
         // Looks at the year stem only, as 年干 says; a 偏财 in the year branch does not count. The
         // month line after it accepts stem or branch.
         return StemGod(r, kYear) == God("偏财") && FavouredGroup(r, Group("财星"));
     }),
     "  ★年干偏财为喜用，必发他乡但心杂。\r\n"},
    {Once([](const R& r) {
         return GodOn(r, kMonth, God("偏财")) && FavouredGroup(r, Group("财星")) &&
                GroupOn(r, kHour, Group("比劫"));
     }),
     "  ★月偏财为喜用，时比劫，先富后贫。\r\n"},
    {Once([](const R& r) {
         // Sharing a pillar does not say which god is on top, so both orders are tried.
         return UsefulGodGroup(r, Group("印枭")) && (SitsSomewhere(r, God("食神"), God("正印")) ||
                                                     SitsSomewhere(r, God("正印"), God("食神")));
     }),
     "  ★食神与正印同柱，且印为用神，尤利著作。\r\n"},
    {Once([](const R& r) {
         // Both gods are counted separately because a group count could not tell them apart: two
         // 七杀 would give 2 and yet lack 正官.
         return MonthPattern(r, kShiShenPattern) && GodCount(r, God("正官")) > 0 &&
                GodCount(r, God("七杀")) > 0;
     }),
     "  ★食神格且带有正官与七杀，以从事不生产的事业为宜，如医卜星相，三教九流术业等。\r\n"},
    {Once([](const R& r) {
         // The sums cross the groups, one god of 比劫 and one of 财星 on each side. With 劫财 40, 偏财 30,
         // 比肩 35 and 正财 35 both sides are 70, and the strict comparison leaves the line out.
         return MonthPattern(r, kShiShenPattern) &&
                GodStrength(r, God("劫财")) + GodStrength(r, God("偏财")) >
                    GodStrength(r, God("比肩")) + GodStrength(r, God("正财"));
     }),
     "  "
     "★食神格且劫财偏财的力量比比肩正财的力量强，最好往歌唱，音乐，美术,"
     "舞蹈，服装设计，美容等方面发展。\r\n"},
    // A metal day stem with 伤官, which is water for it.
    {Once(
         [](const R& r) { return DayElement(r) == Element("金") && GodCount(r, God("伤官")) > 0; }),
     "  ★金水伤官，雄辩滔滔，适合做用口才方面的业务，将有很大前途。\r\n"},
    // 无制化: no 印枭 to restrain the 伤官 and no 财星 for it to turn into.
    {Once([](const R& r) {
         return DayStrong(r) && GodCount(r, God("伤官")) >= kMany &&
                GroupCount(r, Group("印枭")) == 0 && GroupCount(r, Group("财星")) == 0;
     }),
     "  ★身旺伤官多，又无制化，为僧道或艺术家之命。\r\n"},
    {Once([](const R& r) {
         return GroupCount(r, Group("财星")) > 0 && Anywhere(r, Spirit("驿马"));
     }),
     "  ★有财星和驿马，做事容易得到收益，且适合做交通，运输，买卖，资讯方面的职业。\r\n"},
    {Once([](const R& r) {
         // The 劫煞 and the 正官 must share a pillar, while the favour is that of the whole group 官杀.
         return FavouredGroup(r, Group("官杀")) && AnyPillar([&](Pillar p) {
                    return Carries(r, p, Spirit("劫煞")) && GodOn(r, p, God("正官"));
                });
     }),
     "  "
     "★劫煞与正官并，且正官为喜用，其人长相威严，人人敬畏，比较偏向军事或较需要有果断判决性的官职。"
     "\r\n"},
    {Once([](const R& r) {
         return DayStrong(r) && GroupStrength(r, Group("财星")) >= kStrongGroup;
     }),
     "  ★身财俱旺，一生乐守家园。\r\n"},
    {Once([](const R& r) {
         // The field holds the element number of the group the branch completes, counted from 水 0,
         // so 3 is earth. With all four storehouses present the year branch is one of them, and
         // reading the year alone suffices.
         return IsMale(r) && BranchOf(r, kYear).threeMeeting == 3;
     }),  // earth: 辰戌丑未
     "  ★男命辰戌丑未全，乃财库富贵之尊。\r\n"},
    {Once([](const R& r) { return Anywhere(r, Spirit("空亡")) && Anywhere(r, Spirit("桃花")); }),
     "  ★命带空亡与桃花，多为民间艺人。\r\n"},
    // 财藏: wealth in the hidden stems and none on the three stems; 官透: a stem 正官.
    {Once([](const R& r) {
         return StemGroupCount(r, Group("财星")) == 0 && HiddenGroupCount(r, Group("财星")) > 0 &&
                StemGodCount(r, God("正官")) > 0;
     }),
     "  ★财藏官透，家道兴隆。\r\n"},
    {Once([](const R& r) { return PillarIs(r, kDay, Cycle("癸巳")); }),
     "  ★癸日坐向巳宫，财官双美。\r\n"},
    {Once([](const R& r) {
         // Only the hour branch's 冲 is tested for 无冲破; a 刑 on it does not cancel the line.
         return Carries(r, kHour, Spirit("驿马")) && BranchOf(r, kHour).clash == chart::kNone16;
     }),
     "  "
     "★时带马星，无冲破，主招美妻，得外来财物，生子荣贵，财产丰厚，此非父母之财，乃身外之财，招来产"
     "业，宜俭不宜奢。\r\n"},
    // 印绶 (正印) on a stem, rooted in a hidden stem of its element.
    {Once([](const R& r) {
         return StemGodCount(r, God("正印")) > 0 && HiddenGroupCount(r, Group("印枭")) > 0;
     }),
     "  ★印绶通根，逢财则发。\r\n"},
    {Once([](const R& r) {
         return DayStrong(r) && GroupStrength(r, Group("财星")) >= kStrongGroup &&
                GroupCount(r, Group("印枭")) > 0;
     }),
     "  ★财旺，身旺，又有印生，有名有利。\r\n"},
    {Once([](const R& r) {
         return GodCount(r, God("偏财")) > 0 && FavouredGroup(r, Group("财星"));
     }),
     "  ★偏财是天禄，自然之财，不劳而获，享现成之福。\r\n"},
    {Once([](const R& r) {
         return (PillarIs(r, kDay, Cycle("戊戌")) || PillarIs(r, kDay, Cycle("壬辰"))) &&
                GroupCount(r, Group("财星")) > 0;
     }),
     "  ★戊戌，壬辰两日生人，有财来破，则格局败亦，于财不利。\r\n"},
    // 无一点官杀: none on the stems nor among any branch's hidden stems.
    {Once([](const R& r) {
         // Hidden stems are included on purpose: 七杀 concealed in a branch already breaks 无一点官杀,
         // although the plain count could still be 0.
         return GodCount(r, God("伤官")) > 0 && GroupCountWithHidden(r, Group("官杀")) == 0;
     }),
     "  ★伤官伤尽，发不义之财(无一点官杀)。\r\n"},
    // For men (妻财): wealth on the day branch, in a month of the wealth element or of the
    // element that feeds it (the season in which wealth thrives).
    {Once([](const R& r) {
         return IsMale(r) && BranchGroup(r, kDay) == Group("财星") &&
                (BranchGroup(r, kMonth) == Group("财星") ||
                 BranchGroup(r, kMonth) == Group("食伤"));
     }),
     "  ★日坐财，更在财旺之乡，主得妻财。\r\n"},
    // 死墓之地: the wealth star the day sits on, the day branch's main stem, stands at 死 or 墓
    // in that branch (the storehouses 丑 of 己 and 戌 of 戊).
    {Once([](const R& r) {
         // The stage asked for is that of the branch's main stem in its own branch, not that of
         // the day stem. On a 乙丑 day the main stem of 丑 is 己, which is 偏财 to 乙 and stands at 墓 in
         // 丑, so the test of place holds.
         const int branch = BranchAt(r, kDay);
         const int stage = cal::GrowthStage(cal::MainStemOfBranch(branch), branch);
         return IsMale(r) && BranchGroup(r, kDay) == Group("财星") &&
                FavouredGroup(r, Group("财星")) && (stage == Stage("死") || stage == Stage("墓"));
     }),
     "  ★日坐财为喜用，在死墓之地，得妻家遗产。\r\n"},
    {Once([](const R& r) {
         // The 食神 and the 天乙 or 禄神 must be in the same pillar; one of the two spirits is enough.
         return AnyPillar([&](Pillar p) {
             return GodOn(r, p, God("食神")) &&
                    (Carries(r, p, Spirit("天乙")) || Carries(r, p, Spirit("禄神")));
         });
     }),
     "  ★食神有吉神相扶，堆金积玉名声显(有天乙贵人或禄)。\r\n"},
    {Once([](const R& r) {
         // Wealth must be the god of the very branch whose pillar carries 驿马; wealth on the stem
         // above it does not count.
         return AnyPillar([&](Pillar p) {
             return Carries(r, p, Spirit("驿马")) && BranchGroup(r, p) == Group("财星");
         });
     }),
     "  ★财为马星，发外邦之财。\r\n"},
    {Once([](const R& r) { return PillarIs(r, kDay, Cycle("戊辰")); }),
     "  ★财藏官库，存稀世之宝(戊辰日)。\r\n"},
    {Once([](const R& r) {
         // Two conditions work together: 2 of 偏财 against 1 of 正财 passes, 1 against 0 fails for
         // being too few, and 2 against 2 fails for not being more.
         return GodCount(r, God("偏财")) > GodCount(r, God("正财")) &&
                GodCount(r, God("偏财")) >= 2 && FavouredGroup(r, Group("财星"));
     }),
     "  ★正财少，偏财多，偏财为用，多主富贵。\r\n"},
    {Once([](const R& r) {
         // Accepts just the two orders the sentence spells out. Wealth in the year with a seal
         // only in the day or hour is not one of them, though wealth does come first there.
         const bool wealthFirst =
             (GroupOn(r, kYear, Group("财星")) && GroupOn(r, kMonth, Group("印枭"))) ||
             (GroupOn(r, kMonth, Group("财星")) &&
              (GroupOn(r, kDay, Group("印枭")) || GroupOn(r, kHour, Group("印枭"))));
         return DayStrong(r) && GroupStrength(r, Group("财星")) >= kStrongGroup && wealthFirst;
     }),
     "  ★身强财旺，利名声，先财后印反为福(财在年，印在月;或财在月，印在日时)。\r\n"},
    {Once([](const R& r) {
         // Both groups must show on the stems, unlike the next line, where wealth and 七杀 may also
         // stand in the branches and 官杀 must be favourable.
         return DayStrong(r) && StemGroupCount(r, Group("财星")) > 0 &&
                StemGroupCount(r, Group("官杀")) > 0;
     }),
     "  ★财官双美，透露极荣(需身旺)。\r\n"},
    {Once([](const R& r) {
         return DayStrong(r) && GroupCount(r, Group("财星")) > 0 && GodCount(r, God("七杀")) > 0 &&
                FavouredGroup(r, Group("官杀"));
     }),
     "  ★逢财喜杀，十有九贵(需身旺)。\r\n"},
    {Once([](const R& r) {
         // Either virtue will do, and the lambda is shared so that day and hour are judged alike.
         auto virtue = [&](Pillar p) {
             return Carries(r, p, Spirit("天德")) || Carries(r, p, Spirit("月德"));
         };
         return (virtue(kDay) || virtue(kHour)) && GroupCount(r, Group("财星")) > 0 &&
                GroupCount(r, Group("官杀")) > 0;
     }),
     "  ★时日值天月二德，又逢财官，定主富家。\r\n"},
    {Once([](const R& r) { return GroupCount(r, Group("财星")) > 0; }),
     "  ◆四柱有财，衣食不缺。\r\n"},
    // 杂气: 偏财 hidden in a storehouse branch.
    {Once([](const R& r) {
         // Narrower than WealthStore, which would also accept a hidden 正财.
         return AnyPillar(
             [&](Pillar p) { return IsTombBranch(BranchAt(r, p)) && HidesGod(r, p, God("偏财")); });
     }),
     "  ★发财巨万，偏财必出入杂气。\r\n"},
    // 禄 is the star 禄神; 归禄 and 禄临时 put it on the hour.
    {Once([](const R& r) {
         // The 禄神 has to be in the hour, but the wealth stem may be in any of the pillars counted.
         return Carries(r, kHour, Spirit("禄神")) && StemGroupCount(r, Group("财星")) > 0;
     }),
     "  ★归禄透财，终获福。\r\n"},
    {Once([](const R& r) {
         // One 驿马 in any pillar drops this line, so it cannot appear together with the next one,
         // which requires 驿马.
         return Carries(r, kHour, Spirit("禄神")) && !Anywhere(r, Spirit("驿马"));
     }),
     "  ★禄若临时，马不来，此人只是有钱财。\r\n"},
    {Once([](const R& r) {
         return Anywhere(r, Spirit("禄神")) && Anywhere(r, Spirit("驿马")) &&
                Anywhere(r, Spirit("天乙"));
     }),
     "  ★命中禄马同贵人，福禄进珠宝。\r\n"},
    {Once([](const R& r) {
         // Both wealth and 官杀 must be present, though neither has to be on a stem or favourable.
         return MonthPattern(r, kJianLuPattern) && GroupCount(r, Group("财星")) > 0 &&
                GroupCount(r, Group("官杀")) > 0;
     }),
     "  ★月令建禄，一见财官自然发福。\r\n"},
    {Once([](const R& r) {
         // Weak wealth is not absent wealth: without the count, a chart with no wealth star and
         // strength 0 would also be below 40 and pass.
         return DayStrong(r) && GroupCount(r, Group("财星")) > 0 &&
                GroupStrength(r, Group("财星")) < kWeakGroup && GroupCount(r, Group("食伤")) > 0;
     }),
     "  ★身旺财弱，得食伤生财而大富。\r\n"},
    {Once([](const R& r) { return GodCount(r, God("七杀")) > 0 && GodCount(r, God("劫财")) > 0; }),
     "  ★偏官遇劫，聚财。\r\n"},
    {Once([](const R& r) {
         return GodCount(r, God("伤官")) > 0 && GroupCount(r, Group("财星")) > 0 &&
                FavouredGroup(r, Group("财星"));
     }),
     "  ★伤官喜生财，富贵自天来。\r\n"},
    // 比劫 on the year or month, wealth only on the day or hour.
    {Once([](const R& r) {
         // Each lambda covers two pillars, stem or branch. A single wealth star in the year or
         // month breaks the order: 比劫 in the year, 正财 in the month and 偏财 in the hour give no
         // line.
         auto early = [&](GroupId g) { return GroupOn(r, kYear, g) || GroupOn(r, kMonth, g); };
         auto late = [&](GroupId g) { return GroupOn(r, kDay, g) || GroupOn(r, kHour, g); };
         return early(Group("比劫")) && !early(Group("财星")) && late(Group("财星"));
     }),
     "  ★先比后财，先贫后富。\r\n"},
    {Once([](const R& r) {
         return GroupCount(r, Group("财星")) > 0 && GroupCount(r, Group("官杀")) > 0 &&
                GroupCount(r, Group("印枭")) > 0;
     }),
     "  ★财官印俱全，不贵则大富。\r\n"},
    // 有制: 食伤 restrains 七杀.
    {Once([](const R& r) {
         // Restraint is judged by presence alone; neither the strengths nor the distance between
         // the pillars is weighed.
         return GodCount(r, God("七杀")) > 0 && GroupCount(r, Group("食伤")) > 0;
     }),
     "  ★七杀有制以官论，多出大贵巨富。\r\n"},
    {Once([](const R& r) {
         return GroupCount(r, Group("财星")) >= kMany && GroupCount(r, Group("印枭")) > 0;
     }),
     "  ★财多全靠印来护，妻贤儿秀，晚年福丰。\r\n"},
    {Once([](const R& r) { return DayStem(r) == Stem("戊") && WaterFrame(r) && DayStrong(r); }),
     "  ★戊人以水为财，申子辰坐库，日旺大富。\r\n"},
    {Once([](const R& r) {
         // The frame is the day stem's own element here, not its wealth as for 戊 in the line
         // above, and no strength of the day master is asked.
         return (DayStem(r) == Stem("壬") || DayStem(r) == Stem("癸")) && WaterFrame(r);
     }),
     "  ★壬癸得申子辰局，福优财足。\r\n"},
    {Once([](const R& r) {
         // A chart that passes also meets the later line 财多身弱, whose two conditions are among
         // these three, so the report then carries both.
         return DayWeak(r) && GroupCount(r, Group("财星")) >= kMany &&
                GroupCount(r, Group("比劫")) > 0;
     }),
     "  ★身弱财多遇比制财，腰藏万贯。\r\n"},
    // Two or three of the three stems.
    {Once([](const R& r) { return StemGroupCount(r, Group("财星")) >= 2; }),
     "  ★财多显露，有败有成。\r\n"},
    {Once([](const R& r) {
         // The storehouse itself must belong to the three-combination; a combination among other
         // branches does not count.
         return AnyPillar([&](Pillar p) {
             return WealthStore(r, p) && BranchOf(r, p).threeCombination != chart::kNone16;
         });
     }),
     "  ★财库临三合之地，必发万金。\r\n"},
    {Once([](const R& r) { return WealthStore(r, kHour); }),
     "  ★时逢财库，运至财乡，必主晚年发福。\r\n"},
    {Once([](const R& r) {
         // Both strengths must reach 90. The strength of the day master is not part of this rule.
         return GroupStrength(r, Group("财星")) >= kStrongGroup &&
                GroupStrength(r, Group("官杀")) >= kStrongGroup;
     }),
     "  ★柱中财官自旺，乃富翁之命。\r\n"},
    {Once([](const R& r) {
         return GodCount(r, God("食神")) > 0 && GroupCount(r, Group("财星")) > 0;
     }),
     "  ★食神生财，利经营药品、饮食、饲料、饼干或饲养家禽家畜等。\r\n"},
    {Once([](const R& r) {
         return GodCount(r, God("偏印")) > 0 && GroupCount(r, Group("财星")) > 0 && DayStrong(r);
     }),
     "  ★枭神最喜财星，身旺遇之为福。\r\n"},
    {Once([](const R& r) { return GodCount(r, God("食神")) > 0 && GodCount(r, God("偏印")) > 0; }),
     "  ★食神逢枭，财物耗散。\r\n"},
    {Once([](const R& r) { return PillarIs(r, kDay, Cycle("庚申")); }),
     "  ★世间没有苦庚申，此日生人占禄，平生不会受苦。\r\n"},
    {Once([](const R& r) { return PillarIs(r, kDay, Cycle("戊子")); }),
     "  ★天下没有穷戊子，此日生人坐财，平生不愁无财。\r\n"},
    {Once([](const R& r) { return GroupCount(r, Group("财星")) >= kMany && DayWeak(r); }),
     "  ◆财多身弱，富屋贫人。\r\n"},
    {Once([](const R& r) {
         return DayStrong(r) && GroupStrength(r, Group("印枭")) >= kStrongGroup;
     }),
     "  ◆身旺印旺，破财，不如置屋买房。\r\n"},
    {Once([](const R& r) {
         return GodCount(r, God("劫财")) > 0 && Anywhere(r, Spirit("羊刃")) && DayStrong(r);
     }),
     "  ◆劫财羊刃，伤妻破财(需身旺)。\r\n"},
    // 入墓: a wealth stem at 墓 in its own branch.
    {Once([](const R& r) {
         // Here the stem's own stage matters, not what the branch hides. On a 壬 day a 丙戌 year
         // passes: 丙 is 偏财 and stands at 墓 in 戌.
         return AnyGodStem([&](Pillar p) {
             return StemGroup(r, p) == Group("财星") && StemStage(r, p) == Stage("墓");
         });
     }),
     "  ◆财星入墓小气，守财如命无人情。\r\n"},
    {Once([](const R& r) {
         // The void and the wealth star must fall on the same branch; a void elsewhere in the
         // chart has no effect.
         return ShunnedGroup(r, Group("财星")) && AnyPillar([&](Pillar p) {
                    return Carries(r, p, Spirit("空亡")) && BranchGroup(r, p) == Group("财星");
                });
     }),
     "  ◆财入空亡为忌，必贫。\r\n"},
};

}  // namespace

// Appends to `text` and leaves what is already there, so sections can be written one after another
// into one string. The order of the statements is the order of the printed lines.
void WriteCareer(const chart::ChartRecord& record, std::string& text) {
    text += "职业财运：(测适合职业、财运等)\r\n";

    // Maps an element number to its trade text: metal, 4, gives 7004, while water, 0, is sent to
    // 7005.
    auto trade = [](int element) {
        return resources::StringResource(element == 0 ? kWaterTradeTextId : kTradeTextId + element);
    };
    text += "  ★";
    text += trade(record.RoleElement(kYong));
    text += "\r\n  ★";
    text += trade(record.RoleElement(kXi));
    text += "\r\n";

    // The four roles do not cover all five elements, so wealth can be neither favourable nor
    // unfavourable, and then no line is written.
    if (FavouredGroup(record, Group("财星"))) {
        text += "  ★财星为喜用神，大利求财，公私可求，从事商业经营可得财。\r\n";
    } else if (ShunnedGroup(record, Group("财星"))) {
        text += "  ◆财星为仇忌神，求财不易，须多费苦心经营。\r\n";
    }

    // Filled by the two calls below and read for the rest of the wealth lines, so the calls must
    // come first. 偏财 and 正财 are kept apart because some of those lines speak of one god only.
    GodInfoResult pian, zheng;
    GodInfo(record, Index(God("偏财")), pian);
    GodInfo(record, Index(God("正财")), zheng);
    text += pian.text;
    text += "\r\n";
    text += zheng.text;
    text += "\r\n";
    // The two gods are pooled from here on, so 偏财 on a stem and 正财 only in a branch make both
    // flags true and earn the closing line 天干透财，支中又藏财.
    const bool visible = pian.visible + zheng.visible > 0;
    const bool hidden = pian.hidden + zheng.hidden > 0;
    if (pian.visible > 0) text += "  ★偏财透干，虽有经济头脑，但平生多慷慨虚花，容易浪费财物。\r\n";
    if (zheng.visible > 0) text += "  ★正财透干，勤俭踏实，可以勤劳致富。\r\n";
    if (hidden) text += "  ★地支藏财，钱财可流住，不会虚花多有积蓄。\r\n";
    // One sentence covers both gods, so two storehouses still give a single line.
    if (pian.tomb != 0 || zheng.tomb != 0)
        text += "  ★财星有库，财多丰厚，发则能存，财运临之，有发财之机会。\r\n";
    if (visible && hidden) text += "  ★天干透财，支中又藏财，财厚之命。\r\n";

    // The stronger case is tested first, which leaves 40 to 89 for the middle branch and 39 or
    // less for the last.
    const int source = GroupStrength(record, Group("食伤"));
    // This half sentence carries no line end; exactly one of the three branches completes it and
    // closes the line.
    text += "  ★食伤为财之原神，今";
    if (source >= kStrongGroup) {
        text += "食伤健旺，财源宽广且较好，钱财不断。\r\n";
    } else if (source >= kWeakGroup) {
        text += "食伤不旺，财源不广或不好，大财难求。\r\n";
    } else {
        text += "食伤弱，钱财不变，赚钱门路少，得小财而已。\r\n";
    }

    // The god's number is the index into kMonthBlocks, so that array must keep the order of the
    // ten gods.
    const int monthGod = Index(BranchGod(record, kMonth));
    // A number at or past the last god would read beyond the table. In that case the month block
    // is left out and the general rules still follow.
    if (monthGod < cal::kStems) {
        const MonthBlock& block = kMonthBlocks[static_cast<std::size_t>(monthGod)];
        text += block.opening;
        // The chosen block's lines are tested in table order, directly after its opening.
        AppendRuleLines(record, block.lines, text);
    }

    AppendRuleLines(record, kFirstRule, text);
    AppendRuleLines(record, kPairLines, text);
    AppendRuleLines(record, kStrengthRules, text);
    // Depends on the day stem alone, so the line is written whether or not the chart holds any 官杀.
    // For a wood day stem the officer is metal, number 4, the last entry.
    const ElementId officer = GroupElement(record, Group("官杀"));
    text += kOfficerElementLines[static_cast<std::size_t>(officer)];
    // Kept apart from the earlier tables because the officer line, picked by index and not by a
    // condition, has to stand between them.
    AppendRuleLines(record, kLaterRules, text);
    // The lines above already end with a line break, so this one leaves an empty line that closes
    // the section.
    text += "\r\n";
}

}  // namespace bazi::report
