/*
 * Builds the marriage section for one chart and appends it to the caller's string. WriteMarriage
 * first composes an opening for every chart: zodiac partners, direction, the god under the day
 * stem, the spouse's figure and the standing of the spouse's star. It then hands constant tables
 * to AppendRuleLines: a general block, the men's or the women's table, and a second general block.
 * A table row pairs a test on the chart with a finished sentence. The tests take the chart as
 * const and share no state, so rows with overlapping conditions can hold for the same chart.
 */
#include "report/Marriage.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <string_view>

#include "calendar/Names.h"
#include "report/ChartPredicates.h"
#include "report/RuleLines.h"
#include "resources/Strings.h"

namespace bazi::report {

namespace {

using namespace rules;

// ---- the grades the rules read ---------------------------------------------------------
// Strengths are points of tenGodStrength and groupStrength; in an even chart an element
// holds about 75. A group above kGroupStrong is 旺, 强 or 盛; above kGroupHeavy 重 or 过度;
// below kGroupWeak 弱, 轻 or 衰; below kGroupFaint 太衰 or 绝. A single ten god above
// kGodStrong is 旺, 强 or 重, below kGodWeak 弱, 轻 or 浅.
constexpr int kGroupStrong = 89;
// The grades nest, because both are tested with a strict ">": a group of 160 points is above
// kGroupStrong and kGroupHeavy alike. A weak day master with 财星 at 160 therefore meets both men's
// lines on wealth too strong for the day, the one for 旺 and the one for 重. Exactly 149 is still
// only strong.
constexpr int kGroupHeavy = 149;
// Tested with a strict "<", so 40 to 89 points are neither weak nor strong. An absent group has no
// points and is below this limit too; a rule that means "present but weak" needs a second
// condition, a strength above 0 or a count above 0.
constexpr int kGroupWeak = 40;
// Lies inside the weak grade: a group of 10 points is below kGroupWeak and kGroupFaint, one of 30
// points below kGroupWeak only.
constexpr int kGroupFaint = 15;
// Rules that want a god not to be strong write "<= kGodStrong", the exact complement of ">
// kGodStrong", so a god of 60 points falls on the not-strong side in both forms.
constexpr int kGodStrong = 60;
// From 20 to 60 points a single god is neither weak nor strong. As with the groups, a god that is
// missing from the chart passes "< kGodWeak" unless the rule also asks for its presence.
constexpr int kGodWeak = 20;
// Counts are of GodCount and GroupCount ([0, 7]): a group is 多 with more than
// kGroupMany, 太多 or 重重 with more than kGroupCrowded; a single ten god is 多 with two or
// more, 重重, 叠见 or 太过 with more than kGodCrowded.
constexpr int kGroupMany = 2;
// Tested with ">", so four characters are the least that pass, against three for kGroupMany. A
// rule using this limit is met by fewer charts than its kGroupMany counterpart, and where it is
// met both sentences can appear.
constexpr int kGroupCrowded = 3;
// Three or more of the one god. The milder "two or more" has no constant of its own and stands in
// the rules as ">= 2".
constexpr int kGodCrowded = 2;
// Level: 身旺 (DayStrong) above 3, 身弱 (DayWeak) below it, 很弱 below kVeryWeak.
constexpr int kVeryWeak = 2;

// Special pattern 从杀格.
constexpr int kFollowKilling = 6;

// ---- conditions the marriage rules share ------------------------------------------------
// 生旺之地 as these rules read it: 长生, 临官 or 帝旺.
bool LifeOrPeak(int stage) {
    // Three equality tests instead of a range, because 沐浴 and 冠带 lie between 长生 and 临官 in the
    // cycle of the twelve stages and must not pass. Callers give it the stage of a pillar's stem
    // on that pillar's own branch.
    return stage == Stage("长生") || stage == Stage("临官") || stage == Stage("帝旺");
}
// The neighbours of the day pillar: the month and the hour pillar.
constexpr std::array<Pillar, 2> kDayNeighbours = {kMonth, kHour};
// The pillar's branch is of one of the groups and favourable.
bool GroupAtFavourable(const R& r, Pillar p, std::initializer_list<GroupId> groups) {
    // Reads the branch alone; a stem of a wanted group on the same pillar does not help. The
    // favour is tested first, and the list then acts as an "or": one matching group is enough, and
    // an empty list can never match.
    return BranchFavourable(r, p) &&
           std::find(groups.begin(), groups.end(), BranchGroup(r, p)) != groups.end();
}
// 比劫 somewhere besides the day master: on a stem or on a branch.
bool SiblingsShow(const R& r) {
    // This depends on StemGroupCount leaving out the day stem. The day stem is 比肩 to itself, so if
    // it were counted the function would be true for every chart and the rules built on it would
    // lose their meaning.
    return StemGroupCount(r, Group("比劫")) > 0 || BranchGroupCount(r, Group("比劫")) > 0;
}

// ---- the fixed opening ---------------------------------------------------------------
// The format with each "%s" replaced by the next of `values`.
std::string Fill(std::string_view format, std::initializer_list<std::string_view> values) {
    // The result is a copy, so the views in `values` need to live only until the call returns.
    // Text outside the markers is copied byte by byte, which keeps the UTF-8 intact, since a '%'
    // byte never occurs inside a multi-byte character.
    std::string out;
    auto value = values.begin();
    for (std::size_t at = 0; at < format.size();) {
        // compare() shortens its range at the end of the format, so a lone '%' as the last byte is
        // simply unequal to "%s" and is copied. Once the values are used up, a further "%s" is
        // copied as it stands instead of reading past the list; surplus values are ignored.
        if (format.compare(at, 2, "%s") == 0 && value != values.end()) {
            out += *value++;
            at += 2;
        } else {
            out += format[at++];
        }
    }
    return out;
}

// The three-combination triples by branch mod 4, in their own order: 亥卯未, 申子辰,
// 巳酉丑, 寅午戌.
constexpr std::array<std::array<int, 3>, 4> kTriples = {{
    {Branch("亥"), Branch("卯"), Branch("未")},
    {Branch("申"), Branch("子"), Branch("辰")},
    {Branch("巳"), Branch("酉"), Branch("丑")},
    {Branch("寅"), Branch("午"), Branch("戌")},
}};
// Clockwise from north: even indices are the four main directions, odd ones those between. The
// opposite direction is therefore four places on, modulo 8, which AppendDirection relies on.
constexpr std::array<std::string_view, 8> kDirections = {"北", "东北", "东", "东南",
                                                         "南", "西南", "西", "西北"};
// The spouse's figure by the day branch's kind (寅申巳亥, 辰戌丑未, 子午卯酉), for a
// man's chart and a woman's.
constexpr std::array<std::array<std::string_view, 2>, 3> kFigures = {{
    {"  ★妻子身材中等，在1.6米左右上下，妻略丰满。\r\n", "  ★丈夫身材中等，在1.7米左右上下。\r\n"},
    {"  ★妻子身材极端，即夫妻身材不匹配型。男高大，则女矮小；男瘦则女胖。(如不应则妻有病灾)。\r\n",
     "  ★夫身材极端，即夫妻身材不匹配型。男高大，则女矮小；男瘦则女胖。(如不应则夫有病灾)。\r\n"},
    {"  ★妻子偏矮小，身材内满，有气质。\r\n", "  ★丈夫偏矮小，身材结实，内秀有气质。\r\n"},
}};
// Shares its index with kFigures: both are read with the one result of BranchKind, so the order of
// the three kinds must stay the same in all three places.
constexpr std::array<std::string_view, 3> kDayBranchKinds = {
    "  ★日支为寅申巳亥，主配偶为人踏实敦厚。\n", "  ★日支为辰戌丑未，主配偶平常。\n",
    "  ★日支为子午卯酉，主配偶外表漂亮。\n"};
// 寅申巳亥 0, 辰戌丑未 1, 子午卯酉 2.
std::size_t BranchKind(int branch) {
    // Branches of one kind stand three places apart, so the remainder modulo 3 identifies the
    // kind. With 子 as 1, 丑 is 2 and gives kind 1, 寅 is 3 and gives kind 0, and 酉 is 10, remainder
    // 1, which falls through to kind 2.
    if (branch % 3 == 0) return 0;  // 亥 寅 巳 申
    if (branch % 3 == 2) return 1;  // 丑 辰 未 戌
    return 2;
}

// The year branch's partners and enemies among the zodiac.
void AppendZodiacPartners(const R& r, std::string& text) {
    // The pillar's branch code is the base for everything below. Codes run from 子 at 1 up to 戌 at
    // 11, and 亥 is 0 modulo 12, which is why the results of "% 12" can be passed straight on as
    // branches.
    const int y = BranchAt(r, kYear);
    const auto& triple = kTriples[At(y % 4)];
    // Members of a triple stand four places apart, so y % 4 selects the triple that contains y,
    // and skipping y leaves exactly two entries. For 子, 1 % 4 picks 申子辰 and leaves 申 and 辰. If
    // kTriples were reordered, y might not be found, and the loop would write a third entry past
    // the end of this array.
    std::array<int, 2> three{};
    std::size_t k = 0;
    for (const int b : triple) {
        if (b != y) three[k++] = b;
    }
    // For a 子 year, y = 1: six is 14 % 12 = 2, 丑; harm is 20 % 12 = 8, 未; clash is 7, 午. The
    // constants are 3 and 9 raised by 12, so that the subtraction stays positive for every branch
    // and "%" cannot return a negative code.
    const int six = (15 - y) % 12;   // the branches of a six-combination sum to 3 (mod 12)
    const int harm = (21 - y) % 12;  // those of a six-harm to 9
    const int clash = (y + 6) % 12;
    auto name = [](int b) { return cal::BranchName(b); };
    auto animal = [](int b) { return cal::ZodiacName(b); };
    // The sentences come in pairs, first the branches and then their animals. The values must be
    // given in the same order in both, or a branch would be matched with another year's animal.
    text += Fill("  ★命主与%s、%s年生者三合，与%s年生者六合，",
                 {name(three[0]), name(three[1]), name(six)});
    text += Fill("也就是属相为%s、%s、%s的人婚配较为有利；",
                 {animal(three[0]), animal(three[1]), animal(six)});
    text +=
        Fill("与%s年生者相害，与%s年生者相冲，和此二年生者婚配不利，", {name(harm), name(clash)});
    text += Fill("也就是属相为%s的人较不利，与属%s的人相冲，除此以外不必顾虑。",
                 {animal(harm), animal(clash)});
}

// The spouse's direction from the month branch and the lunar day.
void AppendDirection(const R& r, std::string& text) {
    // Counts on from the month branch by the days passed since the first of the lunar month, so on
    // day 1 the month branch itself is used. A 寅 month, code 3, gives h = 3 on the first day and h
    // = (3 + 10 - 1) % 12 = 0 on the tenth.
    int h = (BranchAt(r, kMonth) + r.lunarDate.day - 1) % 12;
    // The remainder 0 must become 12 before the division below. Left at 0, (0 - 1) / 3 would
    // truncate to 0 and end at 东北; as 12 it gives 11 / 3 * 2 = 6, raised to 7, 西北.
    if (h == 0) h = 12;  // [1, 12]
    // The integer division is meant to truncate: it groups the twelve steps in threes and doubles
    // the group number, giving the even index of a main direction, 0, 2, 4 or 6. The evaluation
    // goes from left to right, so the doubling comes after the truncation.
    int k = (h - 1) / 3 * 2;
    // The first step of a group keeps the main direction; the other two move on to the one
    // between. So h = 4 gives k = 2 and the pair 东 and 西, while h = 5 and h = 6 give k = 3 and the
    // pair 东南 and 西北.
    if (h != 1 && h != 4 && h != 7 && h != 10) ++k;
    text += Fill("\n  【配偶方向】选在自己住宅的%s方或%s方为佳。\n",
                 {kDirections[At(k)], kDirections[At((k + 4) % 8)]});
}

// The day branch's ten god as the spouse star: its character, and whether it helps.
void AppendSpouseStar(const R& r, GodId god, std::string& text) {
    // The ten texts are expected at consecutive ids in the order of the god codes, so changing
    // that order would attach the wrong character to a god.
    const std::string_view character = resources::StringResource(5251 + Index(god));
    // Each of the two Chinese characters takes three bytes in UTF-8. The text must begin with the
    // name, as the cut is made by length alone and a shorter or longer name would be split in the
    // wrong place.
    constexpr std::size_t kName = 6;  // the god's two-character name, in UTF-8 bytes
    text += "  ★日支为";
    text += character.substr(0, kName);
    text += "配偶";
    // substr throws when its start lies beyond the end of the view, though a start equal to the
    // size is allowed. The min keeps a text shorter than the name from raising that exception; the
    // earlier substr(0, kName) needs no such care, since its length is clamped.
    text += character.substr(std::min(kName, character.size()));
    text += "\n  ★日支对命主而言";
    // The god is turned into its group, because favour is judged by group here. The choice is
    // two-way: whatever is not shunned takes the second sentence, unlike the spouse star in
    // WriteMarriage, where a group that is neither favoured nor shunned writes nothing.
    text += ShunnedGroup(r, AsGroup(cal::TenGodGroup(Index(god))))
                ? "为忌主配偶甚少帮助或关系较疏远。\n"
                : "为喜主配偶多有帮助或关系密切。\n";
}

// ---- the first general block -----------------------------------------------------------
constexpr RuleLine kFirstBlock[] = {
    {Once([](const R& r) {
         // Twelve of the sixty day pairs qualify, but the pair alone is not enough: the day branch
         // must also be unfavourable, so two people born on a 丙子 day can differ here.
         return PillarIn(r, kDay,
                         {Cycle("丙子"), Cycle("丙午"), Cycle("丁丑"), Cycle("丁未"), Cycle("戊寅"),
                          Cycle("戊申"), Cycle("辛卯"), Cycle("辛酉"), Cycle("壬辰"), Cycle("壬戌"),
                          Cycle("癸巳"), Cycle("癸亥")}) &&
                BranchUnfavourable(r, kDay);
     }),
     "  ★日逢阴阳差错为忌神，不利婚姻，恐有再婚之像。 \r\n"},
    // 将星 falls on 子, 卯, 午 or 酉 only, so an 乙丑 day never carries it.
    {Once([](const R& r) {
         return IsMale(r) && PillarIs(r, kDay, Cycle("乙丑")) && Carries(r, kDay, Spirit("将星")) &&
                BranchFavourable(r, kDay);
     }),
     "  ★日坐财临将星为喜用，定娶富贵名门之女。\r\n"},
    // 魁罡 is counted on the day pillar only, so the hour pillar's count stays 0.
    {Once([](const R& r) {
         return (IsFemale(r) && Carries(r, kDay, Spirit("魁罡"))) ||
                Carries(r, kHour, Spirit("魁罡"));
     }),
     "  ◆日时逢魁罡，刑夫。\r\n"},
    {Once([](const R& r) {
         // Level below 2 is stricter than DayWeak, which also takes in level 2. 印枭 is the group
         // that generates the day master, which is why a very weak day resting on it is read as
         // supported.
         return IsMale(r) && Level(r) < kVeryWeak && BranchGroup(r, kDay) == Group("印枭") &&
                BranchFavourable(r, kDay);
     }),
     "  ★日弱坐印为喜用，妻贤惠而得力。\r\n"},
    {Once([](const R& r) {
         return IsMale(r) && DayStrong(r) && GroupStrength(r, Group("财星")) > kGroupStrong;
     }),
     "  ★日干旺，正财偏财亦旺，主富而多妻妾。\r\n"},
    {Once([](const R& r) { return Level(r) > 4 && PillarsCarrying(r, Spirit("羊刃")) >= 2; }),
     "  ◆日干旺，再重重见羊刃，婚缘易变。\r\n"},
    // The hidden stems of the branches that carry 驿马.
    {Once([](const R& r) {
         // Both conditions sit in one lambda, so they must hold on the same pillar: 驿马 on one
         // branch and a hidden 财星 in another do not count. HidesGroup looks at the hidden stems,
         // so wealth that is not the branch's main stem qualifies as well.
         return IsMale(r) && AnyPillar([&](Pillar p) {
                    return Carries(r, p, Spirit("驿马")) && HidesGroup(r, p, Group("财星"));
                });
     }),
     "  ★男人四柱见马，此马之支内人元有日之财星者，定娶远乡或异国之女。\r\n"},
    {Once([](const R& r) {
         return IsFemale(r) && AnyPillar([&](Pillar p) {
                    return Carries(r, p, Spirit("驿马")) && HidesGroup(r, p, Group("官杀"));
                });
     }),
     "  ★女人四柱见马，此马之支内人元有日之官杀者，定嫁远乡或异国。\r\n"},
};

// ---- the rules for men -----------------------------------------------------------------
// Eight opening lines, then 106 lines that the comments number from 1.
constexpr RuleLine kMenRules[] = {
    {Once([](const R& r) {
         // This line and the next exclude each other through the second comparison. 偏财 at 80 and
         // 正财 at 65 are both above the limit, yet only the 偏财 line is written; with both at 70
         // neither comparison holds and neither line appears.
         return GodStrength(r, God("偏财")) > kGodStrong &&
                GodStrength(r, God("偏财")) > GodStrength(r, God("正财"));
     }),
     "  ★偏财旺而得位，妾胜妻。\r\n"},
    {Once([](const R& r) {
         return GodStrength(r, God("正财")) > kGodStrong &&
                GodStrength(r, God("正财")) > GodStrength(r, God("偏财"));
     }),
     "  ★正财旺，妻不容妾。\r\n"},
    {Once([](const R& r) { return Carries(r, kDay, Spirit("驿马")) && BranchFavourable(r, kDay); }),
     "  ★马入妻宫为喜用，必得能家之妻，妻贤子贵，又主娶他乡之女。\r\n"},
    {Once([](const R& r) {
         // Asks for "not unfavourable" where the neighbouring lines ask for "favourable". A day
         // branch that is neither passes here and fails there, so the two tests are not
         // interchangeable.
         return Carries(r, kDay, Spirit("禄神")) && !BranchUnfavourable(r, kDay);
     }),
     "  ★禄入妻宫，食妻之禄。\r\n"},
    {Once([](const R& r) { return Carries(r, kDay, Spirit("桃花")) && BranchFavourable(r, kDay); }),
     "  ★咸池临日，因妻制富。\r\n"},
    {Once([](const R& r) { return PillarIs(r, kDay, Cycle("丙子")) && BranchFavourable(r, kDay); }),
     "  ★丙子日元，男人逢之得美妻。\r\n"},
    {Once([](const R& r) { return PillarIs(r, kDay, Cycle("戊午")); }),
     "  ★男逢戊午日元，多得女人相爱。\r\n"},
    {Once([](const R& r) { return DayWeak(r) && GroupCount(r, Group("财星")) > kGroupMany; }),
     "  ★男遇财多身弱，偏听妻言。\r\n"},
    // 1. 就禄: the 伤官 stem's pillar carries the day master's 禄; 得令: the month branch
    // is of 财星.
    {Once([](const R& r) {
         // For a 丙 day, 己巳 is such a pillar: 己 is 伤官 and 巳 is the 禄 of 丙. A month of 申 or 酉, metal
         // and so 财星 to fire, then completes the line. The month is tested apart from the search
         // and may lie on a different pillar.
         return AnyPillar([&](Pillar p) {
                    return StemGod(r, p) == God("伤官") && Carries(r, p, Spirit("禄神"));
                }) &&
                BranchGroup(r, kMonth) == Group("财星");
     }),
     "  ★伤官就禄，财星得令，早娶豪门淑女。\r\n"},
    // 2. 暗藏不出: among the hidden stems, on no stem.
    {Once([](const R& r) {
         return GroupStrength(r, Group("印枭")) > kGroupHeavy &&
                StemGroupCount(r, Group("财星")) == 0 && HiddenGroupCount(r, Group("财星")) > 0;
     }),
     "  ◆男命印星过度，财星暗藏不出，婚前难有异性之朋友。\r\n"},
    {Once([](const R& r) {
         return AnyPillar([&](Pillar p) {
             // The stem and the branch's main stem are of one element but of opposite polarity.
             // For a 己 day the pillar 壬子 fits: 壬 is 正财, and the main stem of 子 is 癸, 偏财.
             return StemGod(r, p) == God("正财") && BranchGod(r, p) == God("偏财");
         });
     }),
     "  ★正财坐偏财，男命之能从妻获得大福，多是得妻财起家，若不得妻财，亦必娶得高才之妻。\r\n"},
    // 4. 本气: the stems and the branches' main stems; 病神: the 忌神's or 仇神's group.
    {Once([](const R& r) {
         // Three 正财 are enough whatever the favour; the second way counts both wealth gods
         // together but demands that the group be shunned. Two 正财 and two 偏财 make 4 and pass if
         // shunned, while one and two make 3 and do not.
         return GodCount(r, God("正财")) >= 3 ||
                (GroupCount(r, Group("财星")) > kGroupCrowded && ShunnedGroup(r, Group("财星")));
     }),
     "  ★命局干支本气有正财三字，或正财，偏财过多而成病神者，为人吝啬，为女人而散财。\r\n"},
    // 5. 原命有比劫: on a stem, or on a branch besides the day's.
    {Once([](const R& r) {
         // The day branch is itself 比肩 and already counts as one among the branches, so a second
         // one needs "> 1". With "> 0" the first condition would imply this one and the day branch
         // would be its own companion.
         return BranchGod(r, kDay) == God("比肩") &&
                (StemGroupCount(r, Group("比劫")) > 0 || BranchGroupCount(r, Group("比劫")) > 1);
     }),
     "  ◆原命有比劫，日支又见比肩，命克妻。\r\n"},
    // 6. 有根: a hidden stem of 比劫 in some branch.
    {Once([](const R& r) {
         // Three is the highest count possible here, as the day stem is left out: the year, month
         // and hour stems must all be 印枭. The root is sought among the hidden stems, because no
         // stem is left to show it.
         return StemGroupCount(r, Group("印枭")) == 3 && HiddenGroupCount(r, Group("比劫")) > 0 &&
                StemGroupCount(r, Group("财星")) == 0;
     }),
     "  ◆三干皆印，日主有根，正偏财不明现者，与妻无缘，必离婚再娶。\r\n"},
    {Once([](const R& r) {
         return GroupStrength(r, Group("比劫")) > kGroupHeavy && BranchGod(r, kDay) == God("劫财");
     }),
     "  ◆比劫过度，日支是劫财者，克妻极重。\r\n"},
    // 8. 杂气财星: a 辰 戌 丑 未 branch hiding a 财星 stem, next to the day.
    {Once([](const R& r) {
         // Without 财星 on the day branch there is nothing for a neighbour to join, so the loop is
         // skipped.
         if (BranchGroup(r, kDay) != Group("财星")) return false;
         for (const Pillar q : kDayNeighbours) {
             // All three conditions must meet in one neighbour. A 戊子 day beside a 丑 month is such
             // a case: 子 is 财星 to 戊, 丑 hides the water stem 癸, also 财星, and 子 and 丑 form a
             // six-combination.
             if (IsTombBranch(BranchAt(r, q)) && HidesGroup(r, q, Group("财星")) &&
                 BranchesCombine(r, kDay, q)) {
                 return true;
             }
         }
         return false;
     }),
     "  ★日支财星与含有杂气财星之近邻支成合者，夫妻情深，白头偕老。\r\n"},
    // 9, 10. 近邻: the month and the hour pillar.
    {Once([](const R& r) {
         // GroupOn accepts the group on the neighbour's stem or branch, whereas the day pillar is
         // read by its branch alone, since its stem is the day master. The year pillar is not
         // adjacent to the day and does not count.
         return BranchGod(r, kDay) == God("正财") &&
                (GroupOn(r, kMonth, Group("比劫")) || GroupOn(r, kHour, Group("比劫")));
     }),
     "  ◆日支正财其近邻有比劫者，其妻有外遇。\r\n"},
    {Once([](const R& r) {
         return BranchGod(r, kDay) == God("正财") &&
                (GroupOn(r, kMonth, Group("印枭")) || GroupOn(r, kHour, Group("印枭")));
     }),
     "  ◆日支正财其邻近有印星，母妻不和。\r\n"},
    {Once([](const R& r) {
         return BranchGod(r, kDay) == God("正财") && GodCount(r, God("正官")) == 0;
     }),
     "  ★日支正财，命中不见正官者，称为贤妻得位，因妻助而致富兴家。\r\n"},
    // 12. The day branch is the only 财星, and the month and hour branches neither clash,
    // punish or combine with it nor overcome its element.
    {Once([](const R& r) {
         // The day branch is one 财星 by itself, so a group count of exactly 1 says that no other
         // stem or main stem is wealth. Hidden secondary stems do not enter GroupCount and do not
         // spoil the line.
         if (BranchGod(r, kDay) != God("正财") || GroupCount(r, Group("财星")) != 1) return false;
         const int dayElement = cal::BranchElement(BranchAt(r, kDay));
         for (const Pillar q : kDayNeighbours) {
             const int element = cal::BranchElement(BranchAt(r, q));
             // Elements are numbered along the generating cycle, so the one two steps on is the
             // one overcome: from wood past fire to earth. The last test thus asks whether the
             // neighbour overcomes the day branch; the reverse direction is allowed. One such
             // contact from either neighbour is enough to reject the line.
             if (BranchesClash(r, kDay, q) || BranchesPunish(r, kDay, q) ||
                 BranchesCombine(r, kDay, q) || (element + 2) % 5 == dayElement) {
                 return false;
             }
         }
         return true;
     }),
     "  "
     "★日支正财，其它干支不见财星，又不逢近邻支来冲、刑、合、克者，妻忠贞纯良，深得妻荫，终身一夫一"
     "妻制。\r\n"},
    {Once([](const R& r) { return GroupCount(r, Group("财星")) > kGroupMany && DayWeak(r); }),
     "  ◆财多身弱，离祖求婚。\r\n"},
    {Once(
         [](const R& r) { return BranchGod(r, kDay) == God("正官") && BranchFavourable(r, kDay); }),
     "  ★日坐正官为喜用，妻貌端正，温柔贤良。\r\n"},
    {Once([](const R& r) { return BranchGroup(r, kDay) == Group("财星"); }),
     "  ★日坐财，家务财务由妻子掌理为佳。\r\n"},
    // 16. 正才格: the month pattern 正财.
    {Once([](const R& r) {
         // A chart can hold several month pattern codes, so the loop gathers a match over the
         // whole list and 正财 may stand at any place in it. With no matching code the flag stays
         // false and the line is dropped.
         bool pattern = false;
         for (const auto code : r.monthPatterns) pattern = pattern || code == Index(God("正财"));
         return pattern && DayStrong(r) && GodCount(r, God("正官")) > 0;
     }),
     "  ★正才格，身旺，命中又见正官，夫妇一定感情和睦。\r\n"},
    {Once([](const R& r) {
         // The three groups form a generating chain: 比劫 feeds 食伤 and 食伤 feeds 财星. The middle link
         // is what turns strong 比劫, which would otherwise overcome the wealth, into its source;
         // hence both counts must be above 0.
         return GroupStrength(r, Group("比劫")) > kGroupStrong &&
                GroupCount(r, Group("食伤")) > 0 && GroupCount(r, Group("财星")) > 0;
     }),
     "  ★比劫旺，有食伤生财，主妻贤。\r\n"},
    {Once([](const R& r) {
         return AnyPillar([&](Pillar p) {
             return StemGroup(r, p) == Group("财星") && LifeOrPeak(StemStage(r, p));
         });
     }),
     "  ★财星自坐生旺之地，妻寿长。\r\n"},
    {Once([](const R& r) { return BranchFavourable(r, kDay); }),
     "  "
     "★日支为喜用，妻贤惠且是个好内助，如兼坐天德月德者，主妻子性善心慈,"
     "慷慨好施，必获福慧双修之良配。\r\n"},
    {Once([](const R& r) {
         return BranchGod(r, kDay) == God("偏印") && BranchUnfavourable(r, kDay);
     }),
     "  ◆日支为偏印，且为忌神，男不得良妻。\r\n"},
    {Once([](const R& r) {
         return GodCount(r, God("正财")) >= 2 && ShunnedGroup(r, Group("财星"));
     }),
     "  ◆四柱多正财为忌，为情而破财。\r\n"},
    {Once([](const R& r) {
         // The 正财 stem and the 沐浴 or 桃花 must share a pillar, but SiblingsShow looks at the whole
         // chart, so the 比劫 may stand elsewhere or on this very branch.
         return AnyPillar([&](Pillar p) {
                    return StemGod(r, p) == God("正财") &&
                           (StemStage(r, p) == Stage("沐浴") || Carries(r, p, Spirit("桃花")));
                }) &&
                SiblingsShow(r);
     }),
     "  ◆正财坐沐浴或桃花，命局再现比劫，妻多花俏易移情别恋，易有偷情之事。\r\n"},
    {Once([](const R& r) {
         return AnyPillar([&](Pillar p) {
             return StemGod(r, p) == God("正财") && Carries(r, p, Spirit("驿马")) &&
                    StemFavourable(r, p);
         });
     }),
     "  ◆正财坐驿马为喜用，妻贤能。\r\n"},
    {Once([](const R& r) {
         return AnyPillar([&](Pillar p) {
             const int s = StemStage(r, p);
             return StemGod(r, p) == God("正财") &&
                    (s == Stage("死") || s == Stage("墓") || s == Stage("绝"));
         });
     }),
     "  ◆正财坐死墓绝，妻缘较差。\r\n"},
    {Once([](const R& r) {
         return AnyPillar([&](Pillar p) {
             return StemGod(r, p) == God("正财") && Carries(r, p, Spirit("羊刃"));
         });
     }),
     "  ◆正财坐羊刃，缺财、妻不贤，夫妻不睦。\r\n"},
    // 26. A branch is never void in its own pillar's decade, so this needs the day's
    // count of 空亡, which stays 0.
    {Once([](const R& r) {
         return BranchGod(r, kDay) == God("正财") && Carries(r, kDay, Spirit("空亡"));
     }),
     "  ◆日支正财逢空亡，男命晚婚、妻缘薄，或丧偶，或再婚。\r\n"},
    {Once([](const R& r) {
         return GodCount(r, God("正财")) > 0 && FavouredGroup(r, Group("财星")) &&
                GodCount(r, God("食神")) > 0;
     }),
     "  ★命局正财为喜用又现食神，得妻贤助。\r\n"},
    {Once([](const R& r) {
         // This line and the next two put the same question to the month, the day and the hour
         // branch. They do not exclude each other: a chart with favourable 财星 or 官杀 on all three
         // branches receives all three sentences.
         return GroupAtFavourable(r, kMonth, {Group("财星"), Group("官杀")});
     }),
     "  ★月支有财官为喜用，曰得时为上，早配豪门或名门闺秀。\r\n"},
    {Once([](const R& r) {
         return GroupAtFavourable(r, kDay, {Group("财星"), Group("官杀")});
     }),
     "  ★日支有财官为喜用，曰得位为次，因妻助而致富或得贵。\r\n"},
    {Once([](const R& r) {
         return GroupAtFavourable(r, kHour, {Group("财星"), Group("官杀")});
     }),
     "  ★时支有财官为喜用，曰得成再次，因子女富贵而享福。\r\n"},
    {Once([](const R& r) {
         return AnyPillar([&](Pillar p) {
             return StemGod(r, p) == God("劫财") && Carries(r, p, Spirit("羊刃")) &&
                    StemUnfavourable(r, p);
         });
     }),
     "  ◆劫财、羊刃同柱为忌，刑父伤妻，财难聚，外表华美，内实寂寞困苦。\r\n"},
    {Once([](const R& r) {
         return AnyPillar([&](Pillar p) {
             return StemGod(r, p) == God("偏财") && StemStage(r, p) == Stage("长生") &&
                    StemFavourable(r, p);
         });
     }),
     "  ★偏财坐长生且为喜用，父子或妻妾和睦，得父财，父子或妻妾皆寿。\r\n"},
    {Once([](const R& r) {
         return AnyPillar([&](Pillar p) {
             return StemGod(r, p) == God("偏财") && StemStage(r, p) == Stage("墓");
         });
     }),
     "  ★偏财坐墓，父或妻妾早亡。\r\n"},
    {Once([](const R& r) {
         return AnyPillar([&](Pillar p) {
             return StemGod(r, p) == God("偏财") && Carries(r, p, Spirit("空亡"));
         });
     }),
     "  ◆偏财坐空亡，父或妻早亡，或破产、损财之兆。\r\n"},
    // 35. 争合: two or more 正财 stems combine with the day stem (only a yang day stem
    // combines with its 正财).
    {Once([](const R& r) { return StemsCombiningDay(r, God("正财")) >= 2; }),
     "  "
     "★男命四柱有正财争合日主（干合），多半有双妻命或婚外情，享齐人之福。然妻妾易争风吃醋，徒生家庭"
     "风波。\r\n"},
    {Once([](const R& r) {
         return GodCount(r, God("劫财")) >= 2 && GodStrength(r, God("劫财")) > kGodStrong &&
                ShunnedGroup(r, Group("比劫"));
     }),
     "  ◆四柱劫财多旺，为忌者，夫妻较易冲突，婚变，或妻体弱多病。且生性顽固。\r\n"},
    {Once([](const R& r) { return StemGodCount(r, God("偏财")) >= 2; }),
     "  ★天干透二偏财或多者，不爱正妻反爱姨妾。\r\n"},
    // 38. 透: both on the stems.
    {Once([](const R& r) {
         return StemGodCount(r, God("偏财")) > 0 && StemGroupCount(r, Group("比劫")) > 0 &&
                ShunnedGroup(r, Group("比劫"));
     }),
     "  ◆偏财透比劫为忌，克父又妨妻。\r\n"},
    {Once([](const R& r) {
         return StemGod(r, kHour) == God("偏财") && BranchGroup(r, kHour) == Group("比劫") &&
                BranchUnfavourable(r, kHour);
     }),
     "  ◆时干偏财，支比劫为忌者，伤妻损妾，田园破尽。\r\n"},
    {Once([](const R& r) {
         return AnyPillar([&](Pillar p) {
             return StemGod(r, p) == God("偏财") && BranchGod(r, p) == God("七杀") &&
                    StemUnfavourable(r, p);
         });
     }),
     "  ◆偏财坐七杀为忌，父漂泊或客死他乡，或男为女人多破财。\r\n"},
    {Once([](const R& r) {
         return AnyPillar([&](Pillar p) {
             return StemGod(r, p) == God("偏财") && BranchGroup(r, p) == Group("比劫") &&
                    StemUnfavourable(r, p);
         });
     }),
     "  ◆偏财坐比劫为忌，妻妾或有病灾，色情纠纷，婚变。\r\n"},
    {Once([](const R& r) {
         return AnyPillar([&](Pillar p) {
             return StemGod(r, p) == God("偏财") && Carries(r, p, Spirit("羊刃"));
         });
     }),
     "  ◆偏财坐羊刃，妻性刚强暴躁。\r\n"},
    {Once([](const R& r) {
         return AnyPillar([&](Pillar p) {
             return StemGod(r, p) == God("偏财") && Carries(r, p, Spirit("天乙")) &&
                    StemFavourable(r, p);
         });
     }),
     "  ◆偏财坐天乙贵人，且为喜用，妻或父富贵、福寿绵延。\r\n"},
    {Once(
         [](const R& r) { return GroupStrength(r, Group("财星")) > kGroupStrong && DayStrong(r); }),
     "  ★财旺身强，主妻貌多能，有内助之功，而且容易因妻得富得贵。\r\n"},
    {Once([](const R& r) { return Level(r) < kVeryWeak && Carries(r, kDay, Spirit("羊刃")); }),
     "  ★日主很弱，羊刃坐日支，可得妻子非常之助力，且主妻子机敏聪明，多谋多智，婚姻易得美满。\r\n"},
    {Once([](const R& r) {
         // The ceiling on 伤官 includes 60 points, and a chart without 伤官 passes as well, since only
         // a strong one disturbs the reading. The next line has the same shape with 正官 and a
         // ceiling on 偏印.
         return BranchGod(r, kDay) == God("食神") && BranchFavourable(r, kDay) &&
                GodStrength(r, God("伤官")) <= kGodStrong;
     }),
     "  ★日支坐食神，且为八字喜用，并无强伤官克制，主妻身体肥大，心宽后道,贤惠持家。\r\n"},
    {Once([](const R& r) {
         return BranchGod(r, kDay) == God("正官") && BranchFavourable(r, kDay) &&
                GodStrength(r, God("偏印")) <= kGodStrong;
     }),
     "  "
     "★日支坐正官，且为八字喜用，并无强偏印克制，主妻相貌敦厚，庄严端正,温柔贤淑，得力持家。\r\n"},
    {Once([](const R& r) { return DayWeak(r) && BranchGod(r, kDay) == God("比肩"); }),
     "  ★日主弱，比肩坐日支，主妻子能干，多得帮助。\r\n"},
    {Once([](const R& r) {
         // The count is needed beside the strength: a chart without 七杀 also has less than 20
         // points of it and would pass as "shallow". The sentence speaks of a killing that exists
         // but is weak and is fed by 财星, which generates it.
         return DayStrong(r) && GodCount(r, God("七杀")) > 0 &&
                GodStrength(r, God("七杀")) < kGodWeak && GroupCount(r, Group("财星")) > 0;
     }),
     "  ★身强杀浅，财星滋杀，主妻贤而富，或得妻财致富。\r\n"},
    // 50. 化伤: 财星 present to draw off the strong 伤官.
    {Once([](const R& r) {
         return DayStrong(r) && GodCount(r, God("正官")) > 0 &&
                GodStrength(r, God("正官")) < kGodWeak &&
                GodStrength(r, God("伤官")) > kGodStrong && GroupCount(r, Group("财星")) > 0;
     }),
     "  ★身强官轻伤重，财星化伤，主妻贤而富，或得妻财致富。\r\n"},
    {Once([](const R& r) {
         // The lower bound keeps out a chart whose wealth has no points at all, which would
         // otherwise pass as weak. So 25 points with a 食神 or 伤官 to feed them pass, while 0 and 40
         // do not.
         return GroupStrength(r, Group("财星")) > 0 &&
                GroupStrength(r, Group("财星")) < kGroupWeak && GroupCount(r, Group("食伤")) > 0;
     }),
     "  ★财星弱，有助财之食伤，主妻贤。\r\n"},
    // 52. 扛财帮身: 比劫 besides the day master.
    {Once([](const R& r) {
         return GroupStrength(r, Group("财星")) > kGroupStrong && DayWeak(r) && SiblingsShow(r);
     }),
     "  ★财旺身弱(有比劫扛财帮身)，主妻贤。\r\n"},
    // 53. 财伤印: 财星 and 印枭 in the chart, 财星 the stronger.
    {Once([](const R& r) {
         // 财星 overcomes 印枭 directly, but generates 官杀, which in turn generates 印枭. The presence of
         // 官杀 is thus what turns the harm into support, and equal strengths do not count as harm.
         return GroupCount(r, Group("财星")) > 0 && GroupCount(r, Group("印枭")) > 0 &&
                GroupStrength(r, Group("财星")) > GroupStrength(r, Group("印枭")) &&
                GroupCount(r, Group("官杀")) > 0;
     }),
     "  ★财伤印，有官星化财生印，主妻贤。\r\n"},
    {Once([](const R& r) {
         // The favour is a property of the whole chart and is tested once; the search then wants
         // 财星, on stem or branch, and 天乙 together on one pillar.
         return FavouredGroup(r, Group("财星")) && AnyPillar([&](Pillar p) {
                    return GroupOn(r, p, Group("财星")) && Carries(r, p, Spirit("天乙"));
                });
     }),
     "  "
     "★财星得天乙贵人，或坐天乙贵人，而此星又为八字喜用，主妻子相貌秀美,"
     "赋性聪颖，又主娶富贵之女。\r\n"},
    // 55. 伤官伤尽: 伤官 in the chart and no 正官 left, not even among the hidden stems.
    {Once([](const R& r) {
         // GodCountWithHidden is stricter than GodCount, which sees only the stems and the
         // branches' main stems. For a 甲 day the 正官 is 辛: a 丑 branch has 己 as its main stem but
         // hides 辛, so GodCount reports none and yet this line is refused. The six-combination may
         // be on any branch.
         return GodCount(r, God("伤官")) > 0 && GodCountWithHidden(r, God("正官")) == 0 &&
                AnyPillar([&](Pillar p) { return Has(BranchOf(r, p).sixCombination); });
     }),
     "  ★伤官伤尽支有合，无媒自娶。\r\n"},
    {Once([](const R& r) { return DayWeak(r) && GroupStrength(r, Group("财星")) > kGroupStrong; }),
     "  ◆身衰财旺，破财损妻，或妻不从夫。\r\n"},
    // 57. 无依: neither 财星 nor 官杀 to lean on.
    {Once([](const R& r) {
         return DayStrong(r) && GroupCount(r, Group("财星")) == 0 &&
                GroupCount(r, Group("官杀")) == 0;
     }),
     "  ◆身旺无依，无妻或损妻。\r\n"},
    {Once([](const R& r) {
         return GodCount(r, God("比肩")) > 0 && GodCount(r, God("劫财")) > 0 &&
                ShunnedGroup(r, Group("比劫"));
     }),
     "  ◆比肩劫财为忌，破财伤妻。\r\n"},
    {Once([](const R& r) {
         return AnyPillar([&](Pillar p) {
             return StemGroup(r, p) == Group("财星") && StemStage(r, p) == Stage("墓");
         });
     }),
     "  ◆财逢墓库，妻有病或不贤。\r\n"},
    {Once([](const R& r) {
         // Two separate searches, so that the void 财星 and the void 官杀 may lie on different
         // pillars. Merged into one lambda they would have to share a pillar, and the line would
         // be met far less often.
         return AnyPillar([&](Pillar p) {
                    return GroupOn(r, p, Group("财星")) && Carries(r, p, Spirit("空亡"));
                }) &&
                AnyPillar([&](Pillar p) {
                    return GroupOn(r, p, Group("官杀")) && Carries(r, p, Spirit("空亡"));
                });
     }),
     "  ◆财官俱落空亡，中途丧子克妻走他乡。\r\n"},
    {Once([](const R& r) {
         return FourBranchesAre(r, {Branch("辰"), Branch("戌"), Branch("丑"), Branch("未")});
     }),
     "  ◆辰戌丑未全，克配偶。\r\n"},
    {Once([](const R& r) {
         return BranchGod(r, kDay) == God("七杀") || BranchGod(r, kDay) == God("偏印");
     }),
     "  ◆日坐七杀或枭，妻多小产，血气不调。\r\n"},
    // 63. 刃杀: 羊刃 and 七杀 on the day or the hour pillar; 逢枭: 偏印 in the chart.
    {Once([](const R& r) {
         // The day pillar is read by its branch only, because its stem is the day master, while
         // the hour pillar may show 七杀 on stem or branch. The parts need not coincide: 羊刃 on the
         // day and 七杀 on the hour are enough.
         return (Carries(r, kDay, Spirit("羊刃")) || Carries(r, kHour, Spirit("羊刃"))) &&
                (BranchGod(r, kDay) == God("七杀") || GodOn(r, kHour, God("七杀"))) &&
                GodCount(r, God("偏印")) > 0;
     }),
     "  ◆日时刃杀逢枭，半路妻儿有损。\r\n"},
    // 64. 合局来克身: the day branch's combination or meeting forms the element that
    // overcomes the day stem.
    {Once([](const R& r) { return CombinationMakes(r, kDay, GroupElement(r, Group("官杀"))); }),
     "  ◆妻宫合局来克身，有妻难留。\r\n"},
    {Once([](const R& r) { return BranchesClash(r, kDay, kHour); }),
     "  ◆妻宫子宫相冲，克妻损子。\r\n"},
    {Once([](const R& r) {
         return GroupStrength(r, Group("财星")) < kGroupWeak && GodCount(r, God("劫财")) > 0;
     }),
     "  ◆财轻若逢劫，三妻难齐眉。\r\n"},
    {Once([](const R& r) {
         return BranchGod(r, kDay) == God("食神") && GodCount(r, God("偏印")) > 0;
     }),
     "  ◆日坐食神又逢枭，主妻矮小身弱或多病。\r\n"},
    // 68. 被食伤克制: 食伤 in the chart and stronger than 官杀.
    {Once([](const R& r) {
         // The count makes sure that there is a 食伤 to do the overcoming, and the comparison is
         // strict, so equal strengths do not write the line.
         return BranchGod(r, kDay) == God("正官") && GroupCount(r, Group("食伤")) > 0 &&
                GroupStrength(r, Group("食伤")) > GroupStrength(r, Group("官杀"));
     }),
     "  ◆日坐正官被食伤克制，主妻多病。\r\n"},
    {Once([](const R& r) {
         // There are two ways to meet the line under one condition of a strong day: 羊刃 on the day
         // branch, or on a pillar whose stem is 财星. The second is searched only if the first
         // fails, and the sentence is written once either way.
         return DayStrong(r) && (Carries(r, kDay, Spirit("羊刃")) || AnyPillar([&](Pillar p) {
                                     return StemGroup(r, p) == Group("财星") &&
                                            Carries(r, p, Spirit("羊刃"));
                                 }));
     }),
     "  "
     "◆日主旺，日支坐羊刃或财坐羊刃，妻性烈刚毅，倔强暴躁，因羊刃具有判逆性和破坏力，夫妻之间切忌意"
     "气用事，不然后果严重。\r\n"},
    {Once([](const R& r) { return Carries(r, kDay, Spirit("华盖")); }),
     "  "
     "◆日支带华盖，主配偶聪明有才艺，思想独特且喜研究哲学宗教，有出世之念且有孤芳自赏的心态。\r\n"},
    // 71. The day stem stands at 沐浴 in the day branch.
    {Once([](const R& r) { return StemStage(r, kDay) == Stage("沐浴"); }),
     "  ◆日坐沐浴，得美妻，但需避免是非。\r\n"},
    // 72. The four stems, year to hour, are 甲 乙 丙 丁 in a row (either way round).
    {Once([](const R& r) {
         const bool forward = StemAt(r, kYear) == Stem("甲") && StemAt(r, kMonth) == Stem("乙") &&
                              StemAt(r, kDay) == Stem("丙") && StemAt(r, kHour) == Stem("丁");
         const bool backward = StemAt(r, kYear) == Stem("丁") && StemAt(r, kMonth) == Stem("丙") &&
                               StemAt(r, kDay) == Stem("乙") && StemAt(r, kHour) == Stem("甲");
         return forward || backward;
     }),
     "  ◆柱中甲乙丙丁无间断，不利妻。\r\n"},
    {Once([](const R& r) {
         return GroupStrength(r, Group("财星")) > kGroupStrong &&
                GodStrength(r, God("劫财")) > kGodStrong;
     }),
     "  ◆财盛劫重，防弟夺妻。\r\n"},
    {Once([](const R& r) {
         return BranchGod(r, kDay) == God("七杀") && BranchUnfavourable(r, kDay);
     }),
     "  ◆日坐七杀，为忌神时，主妻子个性过于刚强，夫妻间易起争执。\r\n"},
    // 75. The day branch is 七杀 or 偏印 and unfavourable.
    {Once([](const R& r) {
         return (BranchGod(r, kDay) == God("七杀") || BranchGod(r, kDay) == God("偏印")) &&
                BranchUnfavourable(r, kDay);
     }),
     "  ◆日为七杀偏印为忌，妻多小产。\r\n"},
    // 76. 月建: the month branch.
    {Once([](const R& r) {
         return BranchGroup(r, kMonth) == Group("比劫") && BranchUnfavourable(r, kMonth);
     }),
     "  ◆比劫月建旺为忌，青春少年哭嫦娥。\r\n"},
    {Once([](const R& r) { return GodCount(r, God("伤官")) > 0 && GodCount(r, God("偏印")) > 0; }),
     "  ◆柱中伤枭两备，子懦妻愚。\r\n"},
    // 78. 无救助: no 食伤 to turn 比劫 into 财 and no 官杀 to hold it down.
    {Once([](const R& r) {
         return GroupCount(r, Group("财星")) > 0 && SiblingsShow(r) &&
                GroupStrength(r, Group("比劫")) > kGroupStrong &&
                GroupCount(r, Group("食伤")) == 0 && GroupCount(r, Group("官杀")) == 0;
     }),
     "  ◆财星遭比劫无救助，防妻遭横祸而死。\r\n"},
    {Once([](const R& r) {
         return GodStrength(r, God("七杀")) > kGodStrong && GroupCount(r, Group("财星")) > 0 &&
                ShunnedGroup(r, Group("官杀"));
     }),
     "  ◆杀重有财生杀为忌，主妻不得力。\r\n"},
    {Once([](const R& r) {
         // Both gods must be present and together number at least three: one 正财 and two 偏财 pass,
         // one of each does not, and neither do three of the same god.
         return GodCount(r, God("正财")) > 0 && GodCount(r, God("偏财")) > 0 &&
                GroupCount(r, Group("财星")) > kGroupMany;
     }),
     "  ◆正偏财多，好色风流，夫妻不和。\r\n"},
    {Once([](const R& r) { return GroupCount(r, Group("印枭")) > kGroupMany; }),
     "  ◆男命印多克妻。\r\n"},
    {Once([](const R& r) { return GroupCount(r, Group("比劫")) > kGroupMany; }),
     "  ◆比劫较多，晚婚有利。\r\n"},
    {Once([](const R& r) {
         // Both gods must appear and together make at least four, for example two and two or one
         // and three. Four 偏印 without a 劫财 fail at the presence tests.
         return GodCount(r, God("偏印")) > 0 && GodCount(r, God("劫财")) > 0 &&
                GodCount(r, God("偏印")) + GodCount(r, God("劫财")) > kGroupCrowded;
     }),
     "  ◆枭劫重重，易晚婚。\r\n"},
    // 84, 85. 明显: on a stem.
    {Once([](const R& r) { return StemGodCount(r, God("伤官")) > 0; }),
     "  ◆伤官明显，择偶条件高，易晚婚。\r\n"},
    {Once([](const R& r) {
         return StemGodCount(r, God("偏印")) > 0 && ShunnedGroup(r, Group("印枭"));
     }),
     "  ◆枭神明显为忌，易婚变。\r\n"},
    {Once([](const R& r) {
         return StemGroupCount(r, Group("财星")) == 0 && StemGroupCount(r, Group("官杀")) == 0;
     }),
     "  ◆财官不显，易晚婚。\r\n"},
    {Once([](const R& r) {
         return UsefulGodGroup(r, Group("印枭")) && StemGroupCount(r, Group("财星")) > 0;
     }),
     "  ◆命里用印，财星来破坏，主妻不得力。\r\n"},
    // 88. More than two stems in combinations: two pairs, or one stem courted by two.
    {Once([](const R& r) { return CombinedStems(r, kPillars) > 2; }),
     "  ◆天干合多，妻缘易变。\r\n"},
    // 89. Any 财星 stems: the same as line 35, as only 正财 combines with a day stem.
    {Once([](const R& r) {
         return StemsCombiningDay(r, God("正财")) + StemsCombiningDay(r, God("偏财")) >= 2;
     }),
     "  ◆日干有两财星来合者，容易有双妻的暗示。\r\n"},
    {Once([](const R& r) {
         return StemGodCount(r, God("正财")) > 0 && StemGodCount(r, God("偏财")) > 0;
     }),
     "  ◆正偏财透出，则暗示会有二妻。\r\n"},
    {Once([](const R& r) { return Carries(r, kHour, Spirit("华盖")); }),
     "  ◆华盖在时支，可能是过房之子或入赘寡宿之命。\r\n"},
    {Once([](const R& r) { return BranchGod(r, kDay) == God("食神"); }),
     "  ◆日坐食神，主妻身肥，自己瘦小。\r\n"},
    {Once([](const R& r) { return GroupCount(r, Group("财星")) == 0; }),
     "  ◆四柱无财，僧道之命，难有妻子。\r\n"},
    {Once([](const R& r) {
         return Carries(r, kDay, Spirit("禄神")) && GroupCount(r, Group("财星")) == 0;
     }),
     "  ◆日禄无财，妻儿离散。\r\n"},
    {Once([](const R& r) { return GodCount(r, God("比肩")) > 0 && GodCount(r, God("劫财")) > 0; }),
     "  ◆男逢比肩、劫财，破财伤妻。\r\n"},
    // 96. 成局: the day branch 比肩 in a combination or meeting of the day stem's element.
    {Once([](const R& r) {
         // A 甲寅 day with 卯 and 辰 among the other branches is an example: 寅 is 比肩 to 甲, and the
         // meeting 寅卯辰 forms wood, the element of the day stem.
         return BranchGod(r, kDay) == God("比肩") && CombinationMakes(r, kDay, DayElement(r));
     }),
     "  ◆身坐比肩成局，几度新郎。\r\n"},
    {Once([](const R& r) { return BranchFavourable(r, kDay) && Clashed(r, kDay); }),
     "  ◆妻宫喜神逢冲，虽美却难偕老。\r\n"},
    // 98. 犯: 华盖 on an unfavourable day branch (line 70 has it without the favour).
    {Once([](const R& r) {
         return Carries(r, kDay, Spirit("华盖")) && BranchUnfavourable(r, kDay);
     }),
     "  ◆日犯华盖，克妻。\r\n"},
    {Once([](const R& r) {
         return Carries(r, kDay, Spirit("驿马")) && BranchUnfavourable(r, kDay);
     }),
     "  ◆日坐驿马为忌，主妻多病或慵懒。\r\n"},
    // 100. 月令财居绝地: the wealth element stands at 绝 in the month branch.
    {Once([](const R& r) {
         // GrowthStage takes a stem, so the element is represented by its yang stem. For a 戊 day
         // the wealth is water, its yang stem 壬, and 壬 stands at 绝 in 巳; a 巳 month therefore
         // writes the line, whether or not the chart shows any 财星.
         return cal::GrowthStage(YangStemOf(GroupElement(r, Group("财星"))), BranchAt(r, kMonth)) ==
                Stage("绝");
     }),
     "  ◆月令财居绝地，妻无内助之贤。\r\n"},
    // 101. 同一位: the year and the day pillar are the same pair.
    {Once([](const R& r) { return r.pillars[kYear] == r.pillars[kDay]; }),
     "  ◆年日同一位，娶同年妻方免克。\r\n"},
    {Once([](const R& r) { return DayWeak(r) && GroupStrength(r, Group("财星")) > kGroupHeavy; }),
     "  ◆日干弱，财星重，妻不从夫。\r\n"},
    {Once([](const R& r) {
         return AnyPillar([&](Pillar p) {
             return StemGroup(r, p) == Group("财星") &&
                    (Carries(r, p, Spirit("桃花")) || StemStage(r, p) == Stage("沐浴"));
         });
     }),
     "  ◆财临桃花、沐浴，妻防他人调情。\r\n"},
    {Once([](const R& r) {
         // The favour of 官杀 is judged once for the chart, but 七杀 and 亡神 must then be found on the
         // same pillar. The 七杀 may be its stem or its branch.
         return ShunnedGroup(r, Group("官杀")) && AnyPillar([&](Pillar p) {
                    return GodOn(r, p, God("七杀")) && Carries(r, p, Spirit("亡神"));
                });
     }),
     "  ◆亡神七杀为忌，克子刑妻。\r\n"},
    // 105. A 比肩 stem and a 正财 stem combine.
    {Once([](const R& r) {
         for (const Pillar p : {kYear, kMonth, kHour}) {
             for (const Pillar q : {kYear, kMonth, kHour}) {
                 // StemCombination gives a code for a pair that combines and a negative number
                 // otherwise; 0 is a code like the rest, hence ">= 0". For a 甲 day, a year stem 甲
                 // and a month stem 己 satisfy all three tests.
                 if (StemGod(r, p) == God("比肩") && StemGod(r, q) == God("正财") &&
                     cal::StemCombination(StemAt(r, p), StemAt(r, q)) >= 0) {
                     return true;
                 }
             }
         }
         return false;
     }),
     "  ◆比肩合正财，妻严少是非。\r\n"},
    {Once([](const R& r) { return Clashed(r, kDay); }), "  ◆妻宫有冲无早娶。\r\n"},
};

// ---- the rules for women ---------------------------------------------------------------
// Five opening lines, then 127 lines that the comments number from 1.
constexpr RuleLine kWomenRules[] = {
    {Once([](const R& r) {
         return BranchGod(r, kDay) == God("正官") && FavouredGroup(r, Group("官杀"));
     }),
     "  ★日坐夫星，且为用神，主夫大贵，夫妻和睦。\r\n"},
    {Once([](const R& r) {
         // Both ends are included. Level 3 is neither weak nor strong, so the line covers a
         // balanced to moderately strong day master and leaves out those above 5 as well as the
         // weak ones.
         return Level(r) >= 3 && Level(r) <= 5 && GroupStrength(r, Group("财星")) > kGroupStrong;
     }),
     "  ★财命有气，配夫到老无忧。\r\n"},
    {Once([](const R& r) { return PillarIs(r, kDay, Cycle("丙子")) && BranchFavourable(r, kDay); }),
     "  ★丙子日元，女人逢之得俊夫。\r\n"},
    {Once([](const R& r) { return PillarIs(r, kDay, Cycle("戊午")); }),
     "  ★女逢戊午日元，多得男人相求。\r\n"},
    {Once([](const R& r) {
         return AnyPillar([&](Pillar p) {
             return StemGod(r, p) == God("正官") && Carries(r, p, Spirit("桃花"));
         });
     }),
     "  ★官带桃花，定为深院之良妇。\r\n"},
    // 1, 2. 得地: a stem of the group rooted among the hidden stems.
    {Once([](const R& r) {
         return StemGroupCount(r, Group("财星")) > 0 && HiddenGroupCount(r, Group("财星")) > 0;
     }),
     "  ★财得地利夫。\r\n"},
    {Once([](const R& r) {
         // The stem must be 食神 itself, but its root may be a hidden stem of either 食神 or 伤官, since
         // the two share an element and so root each other.
         return StemGodCount(r, God("食神")) > 0 && HiddenGroupCount(r, Group("食伤")) > 0;
     }),
     "  ★食神得地利子。\r\n"},
    {Once([](const R& r) {
         return AnyPillar([&](Pillar p) {
             return StemGroup(r, p) == Group("官杀") && LifeOrPeak(StemStage(r, p)) &&
                    !Clashed(r, p);
         });
     }),
     "  ★官杀坐生旺之地，不遭冲克，夫长寿。\r\n"},
    // 4. 一贵: a single 正官.
    {Once(
         [](const R& r) { return GodCount(r, God("七杀")) == 0 && GodCount(r, God("正官")) == 1; }),
     "  ★女命无杀，一贵可作夫人。\r\n"},
    {Once([](const R& r) {
         return Carries(r, kDay, Spirit("天乙")) && Carries(r, kDay, Spirit("驿马"));
     }),
     "  ★日上贵人驿马，得聪明贤美之夫。\r\n"},
    {Once([](const R& r) {
         return AnyPillar([&](Pillar p) {
             return StemGod(r, p) == God("正官") && BranchGroup(r, p) == Group("财星");
         });
     }),
     "  ★官临财地，荣夫克子。\r\n"},
    // 7. 不杂: 正官 or 七杀, not both.
    {Once([](const R& r) {
         // "!=" between two truth values works as an exclusive or. A chart with both gods is mixed
         // and fails, and one with neither fails too, so the 印枭 always has one kind of officer to
         // go with.
         return (GodCount(r, God("正官")) > 0) != (GodCount(r, God("七杀")) > 0) &&
                GroupCount(r, Group("印枭")) > 0;
     }),
     "  ★官杀不杂有印扶，嫁夫定是登云梯。\r\n"},
    // 8 to 10. 贵人: the pillars carrying 天乙.
    {Once([](const R& r) { return PillarsCarrying(r, Spirit("天乙")) == 1; }),
     "  ★一个贵人为好命。\r\n"},
    {Once([](const R& r) { return PillarsCarrying(r, Spirit("天乙")) == 2; }),
     "  ★两个贵人心不定。\r\n"},
    {Once([](const R& r) { return PillarsCarrying(r, Spirit("天乙")) >= 3; }),
     "  ★三个贵人定做娼，晚年或为豪家正室。\r\n"},
    {Once([](const R& r) { return GroupCount(r, Group("官杀")) > kGroupCrowded; }),
     "  ★官贵太多，不为偏房则为舞女。\r\n"},
    {Once([](const R& r) {
         return GroupStrength(r, Group("官杀")) > kGroupStrong &&
                GroupStrength(r, Group("财星")) > kGroupStrong;
     }),
     "  ★女人官旺财又旺，招得贤夫好儿郎。\r\n"},
    {Once([](const R& r) {
         return GroupStrength(r, Group("官杀")) > kGroupStrong && UsefulGodGroup(r, Group("官杀"));
     }),
     "  ★官杀旺为用神，主夫贵。\r\n"},
    {Once([](const R& r) {
         return BranchGod(r, kDay) == God("正官") &&
                (Carries(r, kDay, Spirit("天德")) || Carries(r, kDay, Spirit("月德")));
     }),
     "  ★日支正官，且坐天月德者，必为淑女贤妇，且得贵夫。\r\n"},
    // 15 and 46 say the same. The 羊刃 branch's main stem is 劫财 (正印 for a 己 day, whose
    // 伤官 庚 cannot stand on 巳), so the 伤官 or the 正印 is read among its hidden stems:
    // 壬寅 for an 乙 day, 戊申 for a 辛 day.
    {Once([](const R& r) {
         return AnyPillar([&](Pillar p) {
             return WithHidden(r, p, God("正印"), God("伤官")) && Carries(r, p, Spirit("羊刃"));
         });
     }),
     "  ◆女命正印与伤官同柱有羊刃者，多为尼姑。\r\n"},
    {Once([](const R& r) {
         // There is no presence test here, so a chart without 正印 counts as having a thin one and
         // the line then depends on the strength of 财星 alone.
         return GodStrength(r, God("正印")) < kGodWeak &&
                GroupStrength(r, Group("财星")) > kGroupStrong;
     }),
     "  ◆女命正印薄弱，财星旺者，难言良妇。若再现伤官，恐难守妇道。\r\n"},
    // 17. 邻支: the year and the day branch.
    {Once([](const R& r) {
         return BranchGod(r, kMonth) == God("正官") &&
                (BranchesPunish(r, kMonth, kYear) || BranchesPunish(r, kMonth, kDay));
     }),
     "  ◆女命月支正官被邻支所刑，主遭退婚或第一次婚姻失败。\r\n"},
    {Once([](const R& r) {
         return StemGodCount(r, God("比肩")) > 0 && StemGodCount(r, God("劫财")) > 0;
     }),
     "  ◆日主以外天干比肩，又劫财者，感情丰富，为事夺利，风波迭起。女命遇之有三角色情纠纷。\r\n"},
    // 19. The day branch is the chart's only 官杀.
    {Once([](const R& r) {
         return BranchGod(r, kDay) == God("正官") && GroupCount(r, Group("官杀")) == 1;
     }),
     "  "
     "★女命日支正官，而别柱不见明显之官杀星者，必得贤丈夫，因丈夫而贵，夫妻和谐恩爱白头到老，终生幸"
     "福美满。夫妻双方一夫一妻，绝不与第二个异性有染。\r\n"},
    {Once([](const R& r) {
         // The month pillar is read by stem and branch, its two neighbours by their branches only.
         // A 官杀 on the year stem or anywhere on the hour pillar does not bring out this line.
         return GroupOn(r, kMonth, Group("比劫")) &&
                (BranchGroup(r, kYear) == Group("官杀") || BranchGroup(r, kDay) == Group("官杀"));
     }),
     "  ◆生月干或支有比劫星，年或日支有官杀，丈夫有外遇。\r\n"},
    {Once([](const R& r) {
         return BranchGod(r, kMonth) == God("伤官") &&
                (StemGroup(r, kYear) == Group("官杀") || StemGroup(r, kMonth) == Group("官杀"));
     }),
     "  ◆月支伤官，年月干见官杀星，夫缘甚劣。\r\n"},
    {Once([](const R& r) {
         return StemGod(r, kYear) == God("偏印") && StemGod(r, kMonth) == God("偏财") &&
                BranchGroup(r, kYear) == Group("食伤") && BranchGroup(r, kMonth) == Group("食伤");
     }),
     "  ◆年干偏印，月干偏财，两柱皆坐下伤官或食神，必丧夫而又家贫。\r\n"},
    {Once([](const R& r) {
         return AnyPillar([&](Pillar p) {
             return (StemGod(r, p) == God("正官") && BranchGroup(r, p) == Group("财星")) ||
                    (StemGroup(r, p) == Group("财星") && BranchGod(r, p) == God("正官"));
         });
     }),
     "  ★正官与财星同柱，夫富有。\r\n"},
    {Once([](const R& r) {
         return AnyPillar(
             [&](Pillar p) { return GodOn(r, p, God("正官")) && Carries(r, p, Spirit("桃花")); });
     }),
     "  ★正官与桃花同柱，福寿得良夫。\r\n"},
    {Once([](const R& r) {
         return AnyPillar([&](Pillar p) {
             return StemGod(r, p) == God("正官") && StemStage(r, p) == Stage("沐浴");
         });
     }),
     "  ★正官坐沐浴，夫好色风流。\r\n"},
    // 26. 多合: the 正官 stems in stem combinations and the 正官 branches in
    // six-combinations make two or more.
    {Once([](const R& r) {
         // Stems and branches are added up as 0 or 1 each, a condition counting only if its
         // character is 正官. One 正官 stem that combines and one 正官 branch in a six-combination make
         // 2 and pass; a single pillar can supply both.
         int n = 0;
         for (const Pillar p : kPillars) {
             n += StemGod(r, p) == God("正官") && StemCombined(r, p);
             n += BranchGod(r, p) == God("正官") && Has(BranchOf(r, p).sixCombination);
         }
         return n >= 2;
     }),
     "  ★正官多合，娇媚多情，异性缘佳，较有偷情事。\r\n"},
    // 27. As men's line 26: the day's count of 空亡 stays 0.
    {Once([](const R& r) {
         return BranchGod(r, kDay) == God("正官") && Carries(r, kDay, Spirit("空亡"));
     }),
     "  ◆正官逢空亡，且出现于日支，易有婚变或再婚。\r\n"},
    {Once([](const R& r) {
         // This line and the three after it share the condition that no stem or main stem is 正官; a
         // hidden secondary one does not prevent them. They are tested independently, so a chart
         // that lacks it can collect several of these sentences.
         return GodCount(r, God("正官")) == 0 && GroupStrength(r, Group("比劫")) > kGroupStrong;
     }),
     "  ◆正官不现，比劫强，夫妻少恩爱多纠葛。\r\n"},
    {Once([](const R& r) {
         return GodCount(r, God("正官")) == 0 && GroupCount(r, Group("财星")) == 0 &&
                GodCount(r, God("伤官")) > 0;
     }),
     "  ◆正官不现，无财星有伤官，早克夫。\r\n"},
    {Once([](const R& r) {
         return GodCount(r, God("正官")) == 0 && GroupCount(r, Group("印枭")) > kGroupMany &&
                GroupCount(r, Group("财星")) == 0;
     }),
     "  ◆正官不现，多印星无财星，克夫。\r\n"},
    {Once([](const R& r) {
         return GodCount(r, God("正官")) == 0 && GodCount(r, God("七杀")) >= 2 &&
                GroupCount(r, Group("印枭")) == 0;
     }),
     "  ◆正官不现，多七杀而无印星，下格之命。\r\n"},
    // 32. 无制: no 食伤.
    {Once([](const R& r) {
         return GodCount(r, God("七杀")) >= 2 && GroupCount(r, Group("食伤")) == 0;
     }),
     "  ◆四柱多偏官无制者，易被异性强暴欺凌，失贞节。或意志不坚，性情不定，多夫之虞。\r\n"},
    {Once([](const R& r) {
         return AnyPillar([&](Pillar p) {
             return StemGod(r, p) == God("正官") && Carries(r, p, Spirit("羊刃"));
         });
     }),
     "  ◆正官坐羊刃，诸事阻滞，易遭破坏。\r\n"},
    {Once([](const R& r) {
         // The 正官 may stand anywhere, but the two 七杀 must be the stem and the branch of one
         // pillar. For a 甲 day that is the pillar 庚申, together with a 辛 or a 酉 elsewhere.
         return GodCount(r, God("正官")) > 0 && AnyPillar([&](Pillar p) {
                    return StemGod(r, p) == God("七杀") && BranchGod(r, p) == God("七杀");
                });
     }),
     "  ◆干支皆偏官，又有正官：再嫁之命。\r\n"},
    {Once([](const R& r) {
         // Three levels are combined: 比劫 somewhere besides the day stem, its group shunned in the
         // chart, and both officer gods together on a single pillar. Officers on separate pillars
         // do not count here.
         return SiblingsShow(r) && ShunnedGroup(r, Group("比劫")) &&
                AnyPillar([&](Pillar p) { return Holds(r, p, God("正官"), God("七杀")); });
     }),
     "  ◆正偏官同柱，且有比劫为忌者，姐妹争一夫。\r\n"},
    {Once([](const R& r) {
         return AnyPillar([&](Pillar p) {
             return StemGod(r, p) == God("七杀") && Carries(r, p, Spirit("空亡")) &&
                    VoidUnreleased(r, p);
         });
     }),
     "  ◆偏官遇空亡无解者，夫缘难续。\r\n"},
    {Once([](const R& r) { return GodCount(r, God("正官")) > 0 && GodCount(r, God("伤官")) > 0; }),
     "  ◆正官见伤官于命局，易和丈夫分离或难成正妻。\r\n"},
    {Once([](const R& r) {
         return GodCount(r, God("正官")) > 0 && GodCount(r, God("七杀")) > 0 &&
                GroupCount(r, Group("食伤")) == 0;
     }),
     "  ◆官杀混杂，无食伤制者，非娼即妾。\r\n"},
    {Once([](const R& r) { return StemGroupCount(r, Group("比劫")) > 0; }),
     "  ◆天干有比劫者：多情及争夫。\r\n"},
    {Once([](const R& r) { return GodCount(r, God("七杀")) >= 5; }),
     "  ◆七杀现五位于命局，娼妓之命。\r\n"},
    {Once([](const R& r) { return DayWeak(r) && GodStrength(r, God("七杀")) > kGodStrong; }),
     "  ◆日主弱，偏官旺，孤独之命。\r\n"},
    {Once([](const R& r) {
         return DayStrong(r) && GodCount(r, God("正印")) >= 2 && ShunnedGroup(r, Group("印枭"));
     }),
     "  ◆身旺而多正印为忌：有克夫之象，丈夫多半体弱多病或有早丧之虞。与翁姑不和，且子息少。\r\n"},
    {Once([](const R& r) {
         return BranchGod(r, kDay) == God("偏印") && BranchUnfavourable(r, kDay);
     }),
     "  ◆日支为偏印，且为忌神，女不得良夫。\r\n"},
    {Once([](const R& r) {
         return GroupStrength(r, Group("比劫")) > kGroupStrong && ShunnedGroup(r, Group("比劫"));
     }),
     "  ◆四柱比劫强，且为忌，抱独身正义之女人。\r\n"},
    {Once([](const R& r) {
         return AnyPillar([&](Pillar p) {
             return StemGod(r, p) == God("七杀") && Carries(r, p, Spirit("桃花")) &&
                    StemUnfavourable(r, p);
         });
     }),
     "  ◆偏官坐桃花为忌：薄命。\r\n"},
    {Once([](const R& r) {
         return AnyPillar([&](Pillar p) {
             return WithHidden(r, p, God("正印"), God("伤官")) && Carries(r, p, Spirit("羊刃"));
         });
     }),
     "  ◆正印与伤官羊刃同柱，多为尼姑。\r\n"},
    {Once([](const R& r) {
         return AnyPillar([&](Pillar p) {
             return StemGod(r, p) == God("偏印") && BranchGod(r, p) == God("偏印") &&
                    StemUnfavourable(r, p);
         });
     }),
     "  ◆干支皆偏印，且为忌神，克夫少福寿。\r\n"},
    {Once([](const R& r) {
         return GodCount(r, God("偏印")) > kGodCrowded && PillarsCarrying(r, Spirit("寡宿")) > 0;
     }),
     "  ◆女命偏印重重者，福薄，又遇寡宿：独身之命。\r\n"},
    {Once([](const R& r) { return GodCount(r, God("比肩")) > kGodCrowded; }),
     "  ◆比肩叠见有嫉妒之争。\r\n"},
    {Once([](const R& r) {
         return AnyPillar([&](Pillar p) {
             return Holds(r, p, God("食神"), God("偏印")) && StemUnfavourable(r, p);
         });
     }),
     "  ◆食神偏印同柱为忌：守空房。\r\n"},
    {Once([](const R& r) {
         return AnyPillar([&](Pillar p) {
             return StemGod(r, p) == God("伤官") && Carries(r, p, Spirit("空亡")) &&
                    VoidUnreleased(r, p);
         });
     }),
     "  ◆伤官逢空亡无解者：口舌是非，孤子、中途破婚。\r\n"},
    // 52. 相会: 乙 and 庚 combine (combination code 2).
    {Once([](const R& r) { return StemCombinationIs(r, 2); }),
     "  ★乙庚相会，女子得之，心意不足，虽貌美，但克夫刑子。\r\n"},
    // 53. 明官: a 正官 stem; 骑马: its pillar carries 驿马.
    {Once([](const R& r) {
         return AnyPillar([&](Pillar p) {
             return StemGod(r, p) == God("正官") && Carries(r, p, Spirit("驿马"));
         });
     }),
     "  ★明官骑马，丈夫增荣，黄金满柜。\r\n"},
    // 54. 专禄: the day pillar sits on its own 禄.
    {Once([](const R& r) {
         return Carries(r, kDay, Spirit("禄神")) && GodCount(r, God("食神")) > 0;
     }),
     "  ★专禄食神，必受诰命。\r\n"},
    {Once([](const R& r) { return GodCount(r, God("伤官")) > 0 && GodCount(r, God("正官")) == 0; }),
     "  ★伤官不见官，为贞洁之妇。\r\n"},
    {Once([](const R& r) {
         return GroupStrength(r, Group("财星")) > kGroupStrong && GodCount(r, God("正官")) > 0 &&
                GodCount(r, God("食神")) > 0 && GodCount(r, God("伤官")) == 0;
     }),
     "  ★财旺生官，辅食无伤，夫荣子贵。\r\n"},
    {Once([](const R& r) {
         // 财星 overcomes 印枭, so the absence of wealth is what keeps the 印枭 unharmed. Either of the
         // two spirits will do, but it has to be on the day pillar.
         return GroupCount(r, Group("财星")) == 0 && GroupCount(r, Group("印枭")) > 0 &&
                (Carries(r, kDay, Spirit("天德")) || Carries(r, kDay, Spirit("月德")));
     }),
     "  ★无财损印，日临天月二德，得父母之财，招名夫，逢凶化吉。\r\n"},
    // 58. Born in a 子, 午, 卯 or 酉 year.
    {Once([](const R& r) {
         return BranchIn(r, kYear, {Branch("子"), Branch("午"), Branch("卯"), Branch("酉")});
     }),
     "  ★子午卯酉，嫁给子午卯酉为佳。\r\n"},
    {Once([](const R& r) {
         return AnyPillar([&](Pillar p) {
             return StemGod(r, p) == God("七杀") && StemStage(r, p) == Stage("长生");
         });
     }),
     "  ★七杀遇长生之位，必嫁贵夫。\r\n"},
    {Once([](const R& r) {
         return GroupCount(r, Group("财星")) > 0 && GodCount(r, God("正官")) > 0 &&
                GodCount(r, God("正印")) > 0;
     }),
     "  ★财官印绶，必旺夫。\r\n"},
    // 61. As men's line 55.
    {Once([](const R& r) {
         return GodCount(r, God("伤官")) > 0 && GodCountWithHidden(r, God("正官")) == 0 &&
                AnyPillar([&](Pillar p) { return Has(BranchOf(r, p).sixCombination); });
     }),
     "  ★伤官伤尽支有合，无媒自嫁。\r\n"},
    {Once([](const R& r) {
         return GroupStrength(r, Group("印枭")) > kGroupStrong &&
                GroupStrength(r, Group("官杀")) < kGroupWeak;
     }),
     "  ★印旺官轻，坐堂招夫。\r\n"},
    {Once([](const R& r) {
         // A weak 正官 must still have points, which is why 0 is excluded. At 15 points against a 七杀
         // of 70 the line appears; without any 正官 strength it does not.
         return GodStrength(r, God("七杀")) > kGodStrong && GodStrength(r, God("正官")) > 0 &&
                GodStrength(r, God("正官")) < kGodWeak;
     }),
     "  ★杀强官弱，离婚再嫁良夫。\r\n"},
    {Once([](const R& r) {
         // Here a missing 伤官 is welcome: 0 points are below kGodWeak, and no lower bound is set,
         // in contrast to the line before.
         return GodStrength(r, God("正官")) > kGodStrong && GodStrength(r, God("伤官")) < kGodWeak;
     }),
     "  ★官强伤弱，助夫兴家。\r\n"},
    {Once([](const R& r) { return Carries(r, kDay, Spirit("桃花")); }),
     "  ★日坐桃花，夫妻秀美，风流多艺。\r\n"},
    {Once([](const R& r) {
         return AnyPillar([&](Pillar p) {
             return (Carries(r, p, Spirit("天德")) || Carries(r, p, Spirit("月德"))) &&
                    GroupOn(r, p, Group("印枭"));
         });
     }),
     "  ★天月二德逢印，贵为高官之妇，两国之封。\r\n"},
    {Once([](const R& r) {
         return GodCount(r, God("食神")) > kGodCrowded && GroupCount(r, Group("官杀")) == 0;
     }),
     "  ★食神太过，不见夫星，贞洁之妇。\r\n"},
    // 68. 一杀清透: the one 七杀 of the chart on a stem, without 正官.
    {Once([](const R& r) {
         // The count of 1 and the stem test work together: if the only 七杀 is the stem found here,
         // no branch has one as its main stem. The 墓 must be that same stem's stage on its own
         // branch.
         return GodCount(r, God("七杀")) == 1 && GodCount(r, God("正官")) == 0 &&
                AnyPillar([&](Pillar p) {
                    return StemGod(r, p) == God("七杀") && StemStage(r, p) == Stage("墓");
                });
     }),
     "  ★一杀清透逢墓，必配贵夫。\r\n"},
    {Once([](const R& r) { return r.specialPattern == kFollowKilling; }),
     "  ★弃命从杀，必配名家。\r\n"},
    {Once([](const R& r) {
         return GodCount(r, God("伤官")) > 0 && GodCountWithHidden(r, God("正官")) == 0 &&
                GroupCount(r, Group("财星")) > 0;
     }),
     "  ★伤官伤尽，无官见财，必嫁老夫作偏房。\r\n"},
    {Once([](const R& r) {
         return AnyPillar([&](Pillar p) { return Carries(r, p, Spirit("驿马")) && Clashed(r, p); });
     }),
     "  ★马逢冲轻浮。\r\n"},
    {Once(
         [](const R& r) { return GodCount(r, God("食神")) == 1 && GodCount(r, God("伤官")) == 0; }),
     "  ★食神独者，安和，有子有寿。\r\n"},
    {Once([](const R& r) {
         return GroupCount(r, Group("印枭")) > kGroupMany && ShunnedGroup(r, Group("印枭"));
     }),
     "  ◆女印多为忌，防淫乱。\r\n"},
    {Once([](const R& r) { return GroupCount(r, Group("财星")) > kGroupMany; }),
     "  ◆财多需注意克制自己。\r\n"},
    {Once([](const R& r) { return GroupCount(r, Group("官杀")) > kGroupMany; }),
     "  ◆女官星多，伤夫主贱。\r\n"},
    {Once([](const R& r) {
         return GroupCount(r, Group("印枭")) > kGroupCrowded && ShunnedGroup(r, Group("印枭"));
     }),
     "  ◆枭印重重为忌，生别死离之妇。\r\n"},
    {Once([](const R& r) { return GroupCount(r, Group("官杀")) == 0; }),
     "  ◆柱无官星，不作偏房便继室。\r\n"},
    // 78. A 官杀 stem at 绝 in its branch and 休 or 囚 in the month.
    {Once([](const R& r) {
         // All conditions refer to one stem: its group, its stage on its own branch and its state
         // in the season. A 官杀 stem at 绝 does not combine with another one that is out of season.
         return AnyPillar([&](Pillar p) {
             const int season = StemOf(r, p).seasonState;
             return StemGroup(r, p) == Group("官杀") && StemStage(r, p) == Stage("绝") &&
                    (season == 2 || season == 3);
         });
     }),
     "  ◆官绝休囚，孤孀寒宿。\r\n"},
    // 79. 逢: on a stem.
    {Once([](const R& r) { return StemGodCount(r, God("伤官")) > 0; }),
     "  ◆女逢伤官不远嫁，定克夫。\r\n"},
    // 80. 为忌: 官杀 of the 忌神's or 仇神's group.
    {Once([](const R& r) {
         return Carries(r, kDay, Spirit("羊刃")) && GodCount(r, God("七杀")) > 0 &&
                ShunnedGroup(r, Group("官杀"));
     }),
     "  ◆日刃逢杀为忌，不偏房则为尼。\r\n"},
    // 81. 明: on a stem; 伏: not on a stem.
    {Once([](const R& r) {
         // With no 财星 on a stem, strong wealth must draw its points from the branches, which is
         // how "hidden yet strong" is expressed. The 正官 needs two characters, and at least one of
         // them has to be a stem.
         return GodCount(r, God("正官")) >= 2 && StemGodCount(r, God("正官")) > 0 &&
                StemGroupCount(r, Group("财星")) == 0 &&
                GroupStrength(r, Group("财星")) > kGroupStrong && GodCount(r, God("七杀")) > 0;
     }),
     "  ◆柱中官多而明，财伏而旺又带杀，必因酒色私情得财。\r\n"},
    {Once([](const R& r) {
         return GroupCount(r, Group("官杀")) > kGroupMany &&
                StemGroupCount(r, Group("财星")) == 0 && HiddenGroupCount(r, Group("财星")) > 0 &&
                PillarsCarrying(r, Spirit("桃花")) > 0;
     }),
     "  ◆官杀多，支中伏财，命带桃花，应慎重交友，避免朝三暮四。\r\n"},
    {Once([](const R& r) {
         return GroupStrength(r, Group("官杀")) < kGroupWeak &&
                GroupStrength(r, Group("比劫")) > kGroupHeavy;
     }),
     "  ◆官轻比重，姐妹刚强，不作偏防便为妾。\r\n"},
    {Once([](const R& r) { return GroupCount(r, Group("比劫")) > kGroupCrowded; }),
     "  ◆比劫重重，必争夫，且夫有绝妻之义。\r\n"},
    {Once([](const R& r) { return GroupCount(r, Group("印枭")) > kGroupMany; }),
     "  ◆女印多，到老无子。\r\n"},
    {Once([](const R& r) {
         return GodCount(r, God("伤官")) >= 2 && GodStrength(r, God("伤官")) > kGodStrong;
     }),
     "  ◆伤官多而旺，早丧夫。\r\n"},
    {Once([](const R& r) {
         return GodCount(r, God("偏印")) > 0 && GodCount(r, God("食神")) > 0 &&
                GodCount(r, God("伤官")) > 0;
     }),
     "  ◆柱中枭食并伤官，子死夫亡。\r\n"},
    {Once([](const R& r) {
         return GroupCount(r, Group("财星")) == 0 && GroupCount(r, Group("印枭")) == 0 &&
                StemGodCount(r, God("伤官")) > 0;
     }),
     "  ◆无财无印透伤官，必作堂前使唤人。\r\n"},
    // 89. A 官杀 pillar that is punished and carries 空亡.
    {Once([](const R& r) {
         // The three conditions must fall on the same pillar. Here the group may be on the stem or
         // the branch, so a 官杀 stem over a void and punished branch is enough.
         return AnyPillar([&](Pillar p) {
             return GroupOn(r, p, Group("官杀")) && Carries(r, p, Spirit("空亡")) && Punished(r, p);
         });
     }),
     "  ◆刑空官杀，几嫁不休。\r\n"},
    {Once([](const R& r) { return BranchesPunish(r, kDay, kHour); }),
     "  ◆日时相刑，克夫克子。\r\n"},
    {Once([](const R& r) {
         // The day pillar can show 印枭 only in its branch, as its stem is the day master; the hour
         // pillar can show it in either place. 华盖 and 印枭 must share the pillar.
         return (Carries(r, kDay, Spirit("华盖")) && BranchGroup(r, kDay) == Group("印枭")) ||
                (Carries(r, kHour, Spirit("华盖")) && GroupOn(r, kHour, Group("印枭")));
     }),
     "  ◆日时华盖临印，难有夫子。\r\n"},
    // 92. 食官: 食伤 and 官杀.
    {Once([](const R& r) {
         return GroupCount(r, Group("食伤")) == 0 && GroupCount(r, Group("官杀")) == 0;
     }),
     "  ◆食官皆不见，闺房空守。\r\n"},
    {Once([](const R& r) {
         return GroupStrength(r, Group("官杀")) > kGroupHeavy && GroupCount(r, Group("食伤")) == 0;
     }),
     "  ◆官杀太旺无制，夫不从妻言，夫不成器。\r\n"},
    // 94. 泄气: 官杀 spent on a strong 印枭.
    {Once([](const R& r) {
         // Three limits have to hold at once: the officers weak, the 印枭 they feed strong, and the
         // 财星 that would feed them weak too. As there are no presence tests, missing 官杀 or 财星
         // count as weak.
         return GroupStrength(r, Group("官杀")) < kGroupWeak &&
                GroupStrength(r, Group("印枭")) > kGroupStrong &&
                GroupStrength(r, Group("财星")) < kGroupWeak;
     }),
     "  ◆官杀弱而泄气，财星无力，夫懦弱无成。\r\n"},
    {Once([](const R& r) { return DayStrong(r) && GroupCount(r, Group("官杀")) == 0; }),
     "  ◆身旺无官杀，好色克夫。\r\n"},
    {Once([](const R& r) {
         return PillarIn(r, kDay, {Cycle("甲寅"), Cycle("戊申")});
     }),
     "  ◆甲寅或戊申日克夫。\r\n"},
    {Once([](const R& r) { return GroupStrength(r, Group("财星")) < kGroupFaint; }),
     "  ◆财太衰，难以助夫。\r\n"},
    {Once([](const R& r) { return GodCount(r, God("食神")) >= 2; }), "  ◆食神多，非贞洁之妇。\r\n"},
    // 99. 丁 and 壬 combine (combination code 4).
    {Once([](const R& r) { return StemCombinationIs(r, 4); }), "  ◆丁壬媾和，必淫乱。\r\n"},
    // 100. As its note says: 桃花 on the year pillar, the month, day and hour branches in
    // a three-combination.
    {Once([](const R& r) {
         // The year branch carries the 桃花 and takes no part in the triple, which the other three
         // must complete. Month 寅, day 午 and hour 戌 under a 卯 year are an example. The triple's
         // code may be 0, so the test is ">= 0" and not a plain truth test.
         return Carries(r, kYear, Spirit("桃花")) &&
                cal::ThreeCombination(BranchAt(r, kMonth), BranchAt(r, kDay), BranchAt(r, kHour)) >=
                    0;
     }),
     "  ◆桃花倒插，沐浴裸形，不为侍女，定为尼(年上桃花，月日时三合)。\r\n"},
    {Once([](const R& r) {
         return GroupStrength(r, Group("财星")) < kGroupWeak &&
                GroupStrength(r, Group("印枭")) < kGroupFaint;
     }),
     "  ◆财衰印绝，早嫁。\r\n"},
    {Once([](const R& r) {
         return StemGod(r, kHour) == God("伤官") && Carries(r, kHour, Spirit("桃花"));
     }),
     "  ◆女命时干为伤官，时支坐桃花，婚姻不太美满。\r\n"},
    {Once([](const R& r) { return BranchGod(r, kDay) == God("伤官") && DayStrong(r); }),
     "  ◆日坐伤官身又强，克夫，因此平时应多克制自己，以柔为本，方能求得美满婚姻。\r\n"},
    {Once([](const R& r) { return Carries(r, kDay, Spirit("金神")) && HasStem(r, Stem("甲")); }),
     "  ◆金神带甲，克夫。\r\n"},
    {Once([](const R& r) {
         // The three signs are looked for separately and may lie on different pillars;
         // CombinedStems is run over all four stems, so a combination with the day stem counts.
         return PillarsCarrying(r, Spirit("桃花")) > 0 && CombinedStems(r, kPillars) > 0 &&
                AnyPillar([&](Pillar p) { return Punished(r, p); });
     }),
     "  ◆命带桃花，干合支刑，心意不定，酒色荒淫。\r\n"},
    // 106. 带合: the 桃花 branch combines.
    {Once([](const R& r) {
         return AnyPillar([&](Pillar p) {
             return Carries(r, p, Spirit("桃花")) &&
                    (Has(BranchOf(r, p).sixCombination) || InCombination(r, p));
         });
     }),
     "  ◆女命桃花带合，外貌尊重，内意风流。\r\n"},
    // 107. Both spirits in the chart, one of them on an unfavourable branch.
    {Once([](const R& r) {
         return PillarsCarrying(r, Spirit("桃花")) > 0 && PillarsCarrying(r, Spirit("劫煞")) > 0 &&
                AnyPillar([&](Pillar p) {
                    return (Carries(r, p, Spirit("桃花")) || Carries(r, p, Spirit("劫煞"))) &&
                           BranchUnfavourable(r, p);
                });
     }),
     "  ◆桃花劫煞为忌，少入娼门，老为乞丐。\r\n"},
    {Once([](const R& r) {
         // The two branches are counted together, so 卯卯酉 passes like 卯卯卯, while one 卯 and one 酉
         // are too few.
         return BranchesAmong(r, {Branch("卯"), Branch("酉")}) >= 3;
     }),
     "  ◆女犯卯酉多者，坠胎克子。\r\n"},
    // 109. 少: together no more than two of 财星, 食神 and 印枭.
    {Once([](const R& r) {
         return GodCount(r, God("七杀")) >= 2 && StemGodCount(r, God("正官")) == 0 &&
                GroupCount(r, Group("财星")) + GodCount(r, God("食神")) +
                        GroupCount(r, Group("印枭")) <=
                    2;
     }),
     "  ◆杀多丛杂，正官不显，财食印又少，婚姻不顺。\r\n"},
    // 110. Both on the stems (line 37 reads them anywhere in the chart).
    {Once([](const R& r) {
         return StemGodCount(r, God("伤官")) > 0 && StemGodCount(r, God("正官")) > 0;
     }),
     "  ◆伤官见官，不但克夫，而身劳役，不伤夫必有病患，本身欠福，不安。\r\n"},
    {Once([](const R& r) { return GodCount(r, God("正官")) > 0 && GodCount(r, God("七杀")) > 0; }),
     "  ◆女逢官杀混杂，克夫再嫁。\r\n"},
    {Once([](const R& r) {
         return StemGroupCount(r, Group("官杀")) > 0 && HiddenGroupCount(r, Group("官杀")) == 0 &&
                AnyPillar([&](Pillar p) {
                    const int s = StemStage(r, p);
                    return StemGroup(r, p) == Group("官杀") &&
                           (s == Stage("死") || s == Stage("绝"));
                });
     }),
     "  ◆天干透官杀，地支无官杀，更临死绝之地，是绝夫气，必为偏妾。\r\n"},
    {Once([](const R& r) { return GodCount(r, God("伤官")) > kGodCrowded; }),
     "  ◆伤官重重，必克夫，为人性刚。\r\n"},
    {Once([](const R& r) {
         return StemGod(r, kMonth) == God("伤官") && BranchGod(r, kMonth) == God("伤官");
     }),
     "  ◆月叠伤官，非奴婢则重婚再嫁。\r\n"},
    {Once([](const R& r) { return r.pillars[kYear] == r.pillars[kDay]; }),
     "  ◆女命生年生日同一位者，克夫再嫁。\r\n"},
    {Once([](const R& r) {
         const int d = BranchAt(r, kDay);
         const int h = BranchAt(r, kHour);
         return (d == Branch("辰") && h == Branch("戌")) ||
                (d == Branch("戌") && h == Branch("辰"));
     }),
     "  ◆日时辰戌两相冲，要防丈夫有外情。\r\n"},
    {Once([](const R& r) {
         return FourBranchesAre(r, {Branch("子"), Branch("午"), Branch("卯"), Branch("酉")});
     }),
     "  ◆子午卯酉全，酒色荒淫之妇。\r\n"},
    {Once([](const R& r) {
         return FourBranchesAre(r, {Branch("寅"), Branch("申"), Branch("巳"), Branch("亥")});
     }),
     "  ◆寅申巳亥全，聪明之妇。\r\n"},
    // 119. 鬼: 七杀, on a pillar whose branch stands in a three-punishment.
    {Once([](const R& r) {
         return AnyPillar([&](Pillar p) {
             return Has(BranchOf(r, p).threePunishment) && GodOn(r, p, God("七杀"));
         });
     }),
     "  ◆三刑带鬼，克子伤夫。\r\n"},
    {Once([](const R& r) {
         // The six-combination and the three-punishment are searched separately, so they may
         // belong to different branches as well as to the same one.
         return AnyPillar([&](Pillar p) { return Has(BranchOf(r, p).sixCombination); }) &&
                AnyPillar([&](Pillar p) { return Has(BranchOf(r, p).threePunishment); });
     }),
     "  ◆六合带三刑，伤夫败业。\r\n"},
    {Once([](const R& r) { return BranchesClash(r, kYear, kDay); }),
     "  ◆年日两相冲，最忌生产。\r\n"},
    {Once([](const R& r) {
         return GroupStrength(r, Group("印枭")) > kGroupHeavy && ShunnedGroup(r, Group("印枭"));
     }),
     "  ◆印重为忌，与公姑相妒。\r\n"},
    // 123. The officer element stands at 死, 墓 or 绝 in the day branch.
    {Once([](const R& r) {
         const int s =
             cal::GrowthStage(YangStemOf(GroupElement(r, Group("官杀"))), BranchAt(r, kDay));
         return s == Stage("死") || s == Stage("墓") || s == Stage("绝");
     }),
     "  ◆生日在官星死绝墓地，克夫。\r\n"},
    {Once([](const R& r) {
         return GroupCount(r, Group("官杀")) > kGroupCrowded && GroupCount(r, Group("财星")) == 0;
     }),
     "  ◆官杀重重无财，不敬公婆夺夫权。\r\n"},
    {Once([](const R& r) { return Clashed(r, kDay); }), "  ◆夫宫有冲无早嫁。\r\n"},
    {Once([](const R& r) {
         return AnyPillar([&](Pillar p) {
             return Carries(r, p, Spirit("桃花")) && Carries(r, p, Spirit("大耗")) &&
                    BranchUnfavourable(r, p);
         });
     }),
     "  ◆咸池大耗同宫为忌，淫荡而狠毒。\r\n"},
    // 127. 壬 or 癸 on more than two of the stems and the branches' main stems.
    {Once([](const R& r) {
         // The rule concerns only those born in a year of the triple 申子辰, so other charts leave
         // before anything is counted.
         if (!BranchIn(r, kYear, {Branch("申"), Branch("子"), Branch("辰")})) return false;
         int water = StemsAmong(r, {Stem("壬"), Stem("癸")});
         for (const Pillar p : kPillars) {
             const int main = cal::MainStemOfBranch(BranchAt(r, p));
             // A branch adds 1 when its main stem is 壬 or 癸, which is true of 亥 and 子; water
             // hidden in 申, 辰 or 丑 adds nothing. A 壬子 year with a 壬子 month already gives two stems
             // and two branches, 4 in all, and passes.
             water += main == Stem("壬") || main == Stem("癸");
         }
         return water > 2;
     }),
     "  ◆申子辰人重重见壬癸，主不贞洁而贱。\r\n"},
};

// ---- the second general block ----------------------------------------------------------
constexpr RuleLine kSecondBlock[] = {
    {Once([](const R& r) { return IsMale(r) && AllYang(r); }), "  ◆四柱纯阳男必孤。\r\n"},
    {Once([](const R& r) { return IsFemale(r) && AllYin(r); }), "  ◆四柱纯阴女必寡。\r\n"},
    {Once([](const R& r) {
         // Takes the two stems in either order, so the callers name a pair of pillars once. Only
         // 正官 counts as the officer, whereas the wealth may be 正财 or 偏财.
         auto besideOfficer = [&](Pillar a, Pillar b) {
             return (StemGroup(r, a) == Group("财星") && StemGod(r, b) == God("正官")) ||
                    (StemGod(r, a) == God("正官") && StemGroup(r, b) == Group("财星"));
         };
         // The stem of the day is the day master and holds no wealth or officer, so the month and
         // the hour stems are treated as adjacent across it. The year and the hour are too far
         // apart and are not tried.
         return (besideOfficer(kYear, kMonth) || besideOfficer(kMonth, kHour)) &&
                GroupStrength(r, Group("财星")) > kGroupStrong;
     }),
     "  ★财旺生官，夫妻如胶似漆，夫唱妇随。\r\n"},
    {Once([](const R& r) {
         // The favour is judged by the group of the branch that carries the spirit, separately for
         // the day and the hour. A shunned day branch therefore cannot make up for a 童子 that
         // stands on a good hour branch.
         return (Carries(r, kDay, Spirit("童子")) && ShunnedGroup(r, BranchGroup(r, kDay))) ||
                (Carries(r, kHour, Spirit("童子")) && ShunnedGroup(r, BranchGroup(r, kHour)));
     }),
     "  ◆命犯童子煞且为忌神，婚姻多不顺，个别人有难言怪病。\r\n"},
    {Once([](const R& r) {
         return PillarIn(r, kDay, {Cycle("甲戌"), Cycle("甲辰")});
     }),
     "  ◆甲辰、甲戌二日，男子逢之克妻，女子遇之定克夫。\r\n"},
    {Once([](const R& r) {
         return (Carries(r, kDay, Spirit("孤鸾")) && BranchUnfavourable(r, kDay)) ||
                (Carries(r, kHour, Spirit("孤鸾")) && BranchUnfavourable(r, kHour));
     }),
     "  ◆孤鸾入命，夫哭妻，妻克夫。\r\n"},
    {Once([](const R& r) { return Carries(r, kMonth, Spirit("桃花")); }),
     "  ◆生月带咸池，夫妻常有外心。\r\n"},
    {Once([](const R& r) {
         // The day stem needs no test of its own: a stem that combines with it is the year, month
         // or hour stem and is caught here.
         return StemCombined(r, kYear) || StemCombined(r, kMonth) || StemCombined(r, kHour);
     }),
     "  ★天干有合，异性缘佳，多早婚。\r\n"},
    {Once([](const R& r) {
         return BranchGod(r, kDay) == God("七杀") && GroupCount(r, Group("食伤")) == 0 &&
                !InCombination(r, kDay);
     }),
     "  ◆日支为七杀，无食神制且无合，配偶多半性烈刚毅。倔强暴躁。\r\n"},
    {Once(
         [](const R& r) { return BranchGod(r, kDay) == God("正印") && BranchFavourable(r, kDay); }),
     "  ★日支为正印，且为喜用，配偶仁慈善良，聪颖敦厚，多助益。\r\n"},
    {Once([](const R& r) {
         return GodCount(r, God("比肩")) > kGodCrowded && ShunnedGroup(r, Group("比劫"));
     }),
     "  ◆比肩过多且为忌：夫妻不睦，家体失和，有桃色纠纷。\r\n"},
    {Once([](const R& r) {
         return BranchGroup(r, kDay) == Group("比劫") && BranchUnfavourable(r, kDay);
     }),
     "  ◆日支比劫为忌，迟婚或再婚。\r\n"},
    // Tested pillar by pillar: each is written at most once, at the first pillar that
    // satisfies it.
    {EachPillar([](const R& r, Pillar p) {
         return StemGod(r, p) == God("正印") && BranchGod(r, p) == God("偏财") &&
                BranchFavourable(r, p);
     }),
     "  ★正印坐偏财为喜用，事业繁忙，家庭圆满。\r\n"},
    {EachPillar([](const R& r, Pillar p) {
         // "Not favourable" is wider than "unfavourable": a stem that is neither still writes the
         // line. Holds asks for both gods on the one pillar under test.
         return Holds(r, p, God("比肩"), God("劫财")) && !StemFavourable(r, p);
     }),
     "  ◆比肩、劫财同柱：夫妻多抱怨、争执。\r\n"},
    {EachPillar([](const R& r, Pillar p) {
         // The first two conditions belong to the pillar under test, while the strength of 官杀 is
         // that of the whole chart and is the same for all four trials.
         return StemGod(r, p) == God("正财") && StemUnfavourable(r, p) &&
                GroupStrength(r, Group("官杀")) > kGroupStrong;
     }),
     "  ◆有正财为忌，且官杀旺，妻必厌夫，夫怕妻。\r\n"},
    {EachPillar([](const R& r, Pillar p) {
         return StemGod(r, p) == God("伤官") && Carries(r, p, Spirit("空亡")) &&
                VoidUnreleased(r, p);
     }),
     "  ◆伤官逢空亡，子孤或婚变再婚。\r\n"},
    {Once([](const R& r) {
         // Counts pillars, not characters: a pillar with 劫财 on both stem and branch is still one.
         // Three different pillars are needed, so two such double pillars do not pass although
         // they hold four.
         return PillarsWhere([&](Pillar p) { return GodOn(r, p, God("劫财")); }) > 2;
     }),
     "  ◆劫财三柱以上者，男女皆属晚婚，而后发生色情灾变，凶兆。\r\n"},
    {Once([](const R& r) { return Holds(r, kMonth, God("比肩"), God("劫财")); }),
     "  ◆生月比肩、劫财同一柱者，夫妻仇视。\r\n"},
    {Once([](const R& r) {
         // The count is kept so that it can be checked for 0 before it becomes the divisor.
         const int officers = GroupCount(r, Group("官杀"));
         // The quotient is an integer, so "> 1" means at least two to one: 4 to 2 gives 2 and
         // passes, 3 to 2 gives 1 and does not. The order of the operands matters, since the first
         // test prevents a division by zero.
         return officers > 0 && GroupCount(r, Group("比劫")) / officers > 1;
     }),
     "  ◆比肩多于官杀，如呈三比一，二比一，夫妻无情。\r\n"},
    {Once([](const R& r) { return GroupCount(r, Group("比劫")) > 5; }),
     "  ◆四柱全是比劫，独身不婚，男女皆同，老是童子童女。\r\n"},
    {Once([](const R& r) {
         return PillarIn(r, kDay, {Cycle("壬午"), Cycle("癸巳")});
     }),
     "  ◆壬午、癸巳两日生人，禄马同乡，早婚早子，平生吉祥。\r\n"},
    {Once([](const R& r) {
         return PillarIn(r, kDay, {Cycle("甲戌"), Cycle("乙亥")});
     }),
     "  ◆甲戌、乙亥两日生人，自坐空亡，皆主晚婚。\r\n"},
    {Once([](const R& r) {
         return BranchGod(r, kDay) == God("偏印") && StemGodCount(r, God("偏印")) > 0;
     }),
     "  ◆日支偏印，原命局终又见偏印者，姻缘不佳，男不得贤妻，女不得佳婿。\r\n"},
    {Once([](const R& r) {
         return StemCombined(r, kYear) && StemCombined(r, kMonth) && StemCombined(r, kDay) &&
                StemCombined(r, kHour);
     }),
     "  ◆四个天干均相合，主再婚又生子。\r\n"},
    {Once([](const R& r) {
         // Uses the wide form, "not favourable", so a neutral day branch is included; the line on
         // 比劫 in the day branch asks for a truly unfavourable one.
         return BranchGod(r, kDay) == God("伤官") && !BranchFavourable(r, kDay);
     }),
     "  ◆伤官在日柱被妻子或丈夫轻视。\r\n"},
    {Once([](const R& r) {
         return HasStem(r, Stem("癸")) && HasStem(r, Stem("乙")) && HasStem(r, Stem("壬")) &&
                HasBranch(r, Branch("卯")) && HasBranch(r, Branch("酉"));
     }),
     "  ◆柱有癸、乙、壬、卯、酉五字，多有男女奸情。\r\n"},
};

// Every line of the lists, none lost or doubled.
static_assert(std::size(kFirstBlock) == 8);
// The 8 opening lines and the 106 numbered ones. Adding or removing a row stops the build until
// the number is changed, which is also the moment to renumber the comments, since several refer to
// other lines by number.
static_assert(std::size(kMenRules) == 114);
// The 5 opening lines and the 127 numbered ones.
static_assert(std::size(kWomenRules) == 132);
static_assert(std::size(kSecondBlock) == 26);

}  // namespace

// Appends to `text` and never clears it, so the section lands after whatever the caller has
// already collected. The calls below fix the order of the parts. Exactly one of the two tables for
// men and women is used.
void WriteMarriage(const chart::ChartRecord& record, std::string& text) {
    const R& r = record;
    const bool male = IsMale(r);
    const int dayBranch = BranchAt(r, kDay);
    // The ten god of the day branch, read through its main stem as seen from the day stem. On a 甲子
    // day the main stem is 癸, which makes the god 正印. It decides both the spouse star text and the
    // sentence on stem and branch below.
    const GodId god = AsGod(cal::TenGodOf(DayStem(r), cal::MainStemOfBranch(dayBranch)));

    text += Fill("%s：(测婚姻、恋爱、看夫妻状况)\r\n", {"婚姻择偶"});
    AppendZodiacPartners(r, text);
    AppendDirection(r, text);
    AppendSpouseStar(r, god, text);
    // Taken once for two tables. For a 甲子 day, 子 has code 1, the kind is 2, and so the third entry
    // of kFigures and of kDayBranchKinds is written.
    const std::size_t kind = BranchKind(dayBranch);
    // The inner index is 0 for the sentence about a wife, used in a man's chart, and 1 for the one
    // about a husband.
    text += kFigures[kind][male ? 0 : 1];
    // Day stem and day branch: the same element (比劫), one generating the other (食伤,
    // 印枭), or one overcoming the other (财星, 官杀).
    if (god <= God("劫财")) {
        // The condition relies on 比肩 and 劫财 having the two lowest god codes, so that one
        // comparison covers the group. If the codes were reordered, other gods would slip in here.
        text += "  ★日干支比和，夫妻关系一般。\n";
    } else if (god == God("食神") || god == God("伤官") || god == God("偏印") ||
               god == God("正印")) {
        // Both directions of generation share this sentence: 食神 and 伤官 are generated by the day
        // stem, 偏印 and 正印 generate it. A 甲子 day ends here, water feeding wood.
        text += "  ★日干支相生，夫妻和睦，相互之间多有助益。\n";
    } else {
        // What remains are 偏财, 正财, 七杀 and 正官: the first two are overcome by the day stem, the last
        // two overcome it.
        text += "  ◆日干支相克，夫妻之间偶有矛盾。\n";
    }
    text += kDayBranchKinds[kind];
    // The spouse's star among the roles: 财星 for a man, 官杀 for a woman.
    if (male) {
        // A 财星 group that is neither favoured nor shunned writes nothing, so this part of the
        // opening can be missing from a report.
        if (FavouredGroup(r, Group("财星"))) {
            text += "  ★财星为喜用神，平身多得妻子的帮助，夫妻关系好。\r\n";
        } else if (ShunnedGroup(r, Group("财星"))) {
            text += "  ◆财星为仇忌神，妻子对自己没有助益，夫妻偶有矛盾。\r\n";
        }
    } else {
        // The same question for a woman's chart, put to 官杀; here too a group that is neither
        // leaves both sentences out.
        if (FavouredGroup(r, Group("官杀")))
            text += "  ★官星为喜用神，丈夫对自己好，夫妻关系和顺，家庭和睦。\n";
        if (ShunnedGroup(r, Group("官杀"))) text += "  ◆官星为仇忌神，夫妻不和，对丈夫常有意见。\n";
    }

    // The general rows come before those for men or women, so the report moves from the common
    // signs to the particular ones. Some of these rows still test the sex themselves, because the
    // block is run for every chart.
    AppendRuleLines(r, kFirstBlock, text);
    if (male) {
        AppendRuleLines(r, kMenRules, text);
    } else {
        AppendRuleLines(r, kWomenRules, text);
    }
    // Run for both sexes after their own table. Its first two rows choose by sex in their tests,
    // the rest apply to men and women alike.
    AppendRuleLines(r, kSecondBlock, text);
    // Closes the section with a line break of its own, which leaves an empty line before whatever
    // is appended next.
    text += "\r\n";
}

}  // namespace bazi::report
