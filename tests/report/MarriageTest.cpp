// The section 婚姻择偶: the fixed opening pinned on a chart worked out by hand, each
// computed paragraph over its cases, the rule lines that fire and do not fire on small
// charts (men and women, with and without the spirits), the lines tested pillar by
// pillar, and the texts it reads.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <set>
#include <span>
#include <string>
#include <string_view>

#include "SectionFixture.h"
#include "calendar/Names.h"
#include "report/Marriage.h"
#include "report/ReportDriver.h"
#include "resources/Strings.h"

namespace bazi::report {
namespace {

using testing::ChartFromPillars;
using testing::kSpiritsOff;

constexpr std::string_view kSpiritsOn = "1111111111111111111111111";

std::string Marriage(const chart::ChartRecord& r) {
    std::string text;
    WriteMarriage(r, text);
    return text;
}
std::string Marriage(std::string_view pillars, bool male, bool spirits = true) {
    return Marriage(ChartFromPillars(
        pillars, {.male = male, .sectionFlags = std::string(spirits ? kSpiritsOn : kSpiritsOff)}));
}
std::size_t Occurrences(const std::string& text, std::string_view line) {
    std::size_t n = 0;
    for (auto at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) ++n;
    return n;
}
bool Has(const std::string& text, std::string_view line) {
    return Occurrences(text, line) > 0;
}
// Puts `group` at `role` of the chart's roles, swapping it with the group there.
void PutGroupAt(chart::ChartRecord& r, int group, int role) {
    for (auto& g : r.roleGroup) {
        if (g == group) g = r.roleGroup[static_cast<std::size_t>(role)];
    }
    r.roleGroup[static_cast<std::size_t>(role)] = static_cast<std::uint8_t>(group);
}

// 甲子 丙寅 己巳 己巳: day stem 己 (yin earth). Year stem 甲 正官, month stem 丙 正印, hour
// stem 己 比肩; the branches' main stems 癸 偏财 (子), 甲 正官 (寅), 丙 正印 (巳 twice).
// Level 3; roles 用神 印枭, 喜神 比劫, 忌神 财星, 仇神 食伤, 闲神 官杀; strengths 比劫 49,
// 食伤 12, 财星 30, 官杀 132, 印枭 154. Spirits: year 天乙; month 驿马 劫煞 月德 孤辰; day
// 羊刃 金神 劫煞 (and 大耗 for a woman); hour 羊刃 劫煞 (and 大耗). 1924-02-20 is the 16th
// of the first lunar month.
//  - 子 year: 申 and 辰 three-combine, 丑 six-combines, 未 harms, 午 clashes.
//  - 寅 month (3) and lunar day 16: h = 18 mod 12 = 6, k = 1 × 2 + 1 = 3: 东南 and 西北.
//  - 巳's main stem 丙 is 正印 (text 5260), of 印枭, the 用神's group: "为喜"; 印 generates
//    the day stem: "相生"; 巳 is of 寅申巳亥.
//  - A man: 财星 is the 忌神's group. 印枭 154 is above 149 with no 财星 stem and 癸 hidden
//    in 子 (men's line 2); the day branch is favourable (19); three 印枭 (81); 甲 combines
//    with both 己, three stems combined (88); a combined year stem; the favourable 正印
//    day branch.
//  - A woman: 官杀 is the 闲神's group, so neither 官星 line. 寅 is 驿马 and hides 甲
//    (正官); 甲 正官 over 子 (财星) (women's lines 6 and 23); 正官 without 七杀 and 印
//    present (7); one pillar with 天乙 (8); 甲 at 沐浴 in 子 (25); 己 a 比肩 stem (39);
//    a 子 year (58); 财, 正官 and 正印 (60); 正官 132 over 伤官 12 (64); 月德 on the
//    month with its 正印 stem (66); three 印枭 (85); the 金神 day with 甲 (104).
TEST(MarriageTest, ChosenChartPinnedForAMan) {
    EXPECT_EQ(Marriage("甲子 丙寅 己巳 己巳", true),
              "婚姻择偶：(测婚姻、恋爱、看夫妻状况)\r\n"
              "  ★命主与申、辰年生者三合，与丑年生者六合，也就是属相为猴、龙、牛的人婚配较为有"
              "利；与未年生者相害，与午年生者相冲，和此二年生者婚配不利，也就是属相为羊的人较不"
              "利，与属马的人相冲，除此以外不必顾虑。\n"
              "  【配偶方向】选在自己住宅的东南方或西北方为佳。\n"
              "  ★日支为正印配偶之人为人聪明敦厚，待人仁慈，喜欢做好事，做事稳重踏实，但有时却"
              "让人觉得缺乏真诚，不求上进，安于现状。\n"
              "  ★日支对命主而言为喜主配偶多有帮助或关系密切。\n"
              "  ★妻子身材中等，在1.6米左右上下，妻略丰满。\r\n"
              "  ★日干支相生，夫妻和睦，相互之间多有助益。\n"
              "  ★日支为寅申巳亥，主配偶为人踏实敦厚。\n"
              "  ◆财星为仇忌神，妻子对自己没有助益，夫妻偶有矛盾。\r\n"
              "  ◆男命印星过度，财星暗藏不出，婚前难有异性之朋友。\r\n"
              "  ★日支为喜用，妻贤惠且是个好内助，如兼坐天德月德者，主妻子性善心慈,慷慨好施，"
              "必获福慧双修之良配。\r\n"
              "  ◆男命印多克妻。\r\n"
              "  ◆天干合多，妻缘易变。\r\n"
              "  ★天干有合，异性缘佳，多早婚。\r\n"
              "  ★日支为正印，且为喜用，配偶仁慈善良，聪颖敦厚，多助益。\r\n"
              "\r\n");
}

TEST(MarriageTest, ChosenChartPinnedForAWoman) {
    EXPECT_EQ(Marriage("甲子 丙寅 己巳 己巳", false),
              "婚姻择偶：(测婚姻、恋爱、看夫妻状况)\r\n"
              "  ★命主与申、辰年生者三合，与丑年生者六合，也就是属相为猴、龙、牛的人婚配较为有"
              "利；与未年生者相害，与午年生者相冲，和此二年生者婚配不利，也就是属相为羊的人较不"
              "利，与属马的人相冲，除此以外不必顾虑。\n"
              "  【配偶方向】选在自己住宅的东南方或西北方为佳。\n"
              "  ★日支为正印配偶之人为人聪明敦厚，待人仁慈，喜欢做好事，做事稳重踏实，但有时却"
              "让人觉得缺乏真诚，不求上进，安于现状。\n"
              "  ★日支对命主而言为喜主配偶多有帮助或关系密切。\n"
              "  ★丈夫身材中等，在1.7米左右上下。\r\n"
              "  ★日干支相生，夫妻和睦，相互之间多有助益。\n"
              "  ★日支为寅申巳亥，主配偶为人踏实敦厚。\n"
              "  ★女人四柱见马，此马之支内人元有日之官杀者，定嫁远乡或异国。\r\n"
              "  ★官临财地，荣夫克子。\r\n"
              "  ★官杀不杂有印扶，嫁夫定是登云梯。\r\n"
              "  ★一个贵人为好命。\r\n"
              "  ★正官与财星同柱，夫富有。\r\n"
              "  ★正官坐沐浴，夫好色风流。\r\n"
              "  ◆天干有比劫者：多情及争夫。\r\n"
              "  ★子午卯酉，嫁给子午卯酉为佳。\r\n"
              "  ★财官印绶，必旺夫。\r\n"
              "  ★官强伤弱，助夫兴家。\r\n"
              "  ★天月二德逢印，贵为高官之妇，两国之封。\r\n"
              "  ◆女印多，到老无子。\r\n"
              "  ◆金神带甲，克夫。\r\n"
              "  ★天干有合，异性缘佳，多早婚。\r\n"
              "  ★日支为正印，且为喜用，配偶仁慈善良，聪颖敦厚，多助益。\r\n"
              "\r\n");
}

// The year branch's two three-combination partners (in the triple's order), its
// six-combination, six-harm and clash partners.
TEST(MarriageTest, ZodiacPartnersByYearBranch) {
    struct Case {
        std::string_view year;
        std::string_view three1, three2, six, harm, clash;  // branches
        std::string_view animal1, animal2, sixAnimal, harmAnimal, clashAnimal;
    };
    const Case cases[] = {
        {"甲子", "申", "辰", "丑", "未", "午", "猴", "龙", "牛", "羊", "马"},
        {"乙亥", "卯", "未", "寅", "申", "巳", "兔", "羊", "虎", "猴", "蛇"},  // first of 亥卯未
        {"丙午", "寅", "戌", "未", "丑", "子", "虎", "狗", "羊", "牛", "鼠"},
        {"丁酉", "巳", "丑", "辰", "戌", "卯", "蛇", "牛", "龙", "狗", "兔"},
        {"戊辰", "申", "子", "酉", "卯", "戌", "猴", "鼠", "鸡", "兔", "狗"},  // last of 申子辰
    };
    for (const auto& c : cases) {
        const std::string expected =
            "  ★命主与" + std::string(c.three1) + "、" + std::string(c.three2) + "年生者三合，与" +
            std::string(c.six) + "年生者六合，也就是属相为" + std::string(c.animal1) + "、" +
            std::string(c.animal2) + "、" + std::string(c.sixAnimal) + "的人婚配较为有利；与" +
            std::string(c.harm) + "年生者相害，与" + std::string(c.clash) +
            "年生者相冲，和此二年生者婚配不利，也就是属相为" + std::string(c.harmAnimal) +
            "的人较不利，与属" + std::string(c.clashAnimal) + "的人相冲，除此以外不必顾虑。\n";
        const std::string text = Marriage(std::string(c.year) + " 丙寅 己巳 己巳", true);
        EXPECT_TRUE(Has(text, expected)) << c.year;
    }
}

// h = (month branch + lunar day - 1) mod 12, 12 for 0; k = (h - 1) div 3 × 2, plus 1
// unless h is 1, 4, 7 or 10; the directions k and k + 4.
TEST(MarriageTest, SpouseDirection) {
    struct Case {
        std::string_view month;
        int lunarDay;
        std::string_view first, second;
    };
    const Case cases[] = {
        {"丙寅", 1, "东北", "西南"},   // h 3, k 1
        {"乙亥", 1, "西北", "东南"},   // h 0 taken as 12, k 7
        {"丙子", 1, "北", "南"},       // h 1, k 0
        {"丁卯", 1, "东", "西"},       // h 4, k 2
        {"庚午", 3, "西南", "东北"},   // h 9, k 5
        {"壬申", 2, "西", "东"},       // h 10, k 6
        {"丁丑", 16, "东南", "西北"},  // h 17 mod 12 = 5, k 3
        {"癸酉", 30, "东北", "西南"},  // h 39 mod 12 = 3
    };
    for (const auto& c : cases) {
        auto r = ChartFromPillars("甲子 " + std::string(c.month) + " 己巳 己巳");
        r.lunarDate.day = static_cast<std::int16_t>(c.lunarDay);
        const std::string line = "\n  【配偶方向】选在自己住宅的" + std::string(c.first) + "方或" +
                                 std::string(c.second) + "方为佳。\n";
        EXPECT_TRUE(Has(Marriage(r), line)) << c.month << " " << c.lunarDay;
    }
}

// The day branch's main stem as a ten god of the day stem: its character text with
// "配偶" after the two-character name, and the day stem against the day branch.
TEST(MarriageTest, SpouseStarByDayPillar) {
    struct Case {
        std::string_view day;
        std::string_view name;  // the first two characters of the text
        int id;
        std::string_view relation;
    };
    constexpr std::string_view kSame = "  ★日干支比和，夫妻关系一般。\n";
    constexpr std::string_view kBorn = "  ★日干支相生，夫妻和睦，相互之间多有助益。\n";
    constexpr std::string_view kFought = "  ◆日干支相克，夫妻之间偶有矛盾。\n";
    const Case cases[] = {
        {"甲子", "正印", 5260, kBorn},    // 癸 for 甲
        {"甲寅", "比肩", 5251, kSame},    // 甲
        {"丙午", "比劫", 5252, kSame},    // 丁, 劫财: its text begins 比劫
        {"丙戌", "食神", 5253, kBorn},    // 戊
        {"甲午", "伤官", 5254, kBorn},    // 丁
        {"甲辰", "偏财", 5255, kFought},  // 戊
        {"乙丑", "偏财", 5255, kFought},  // 己 for a yin day stem
        {"戊寅", "偏官", 5257, kFought},  // 甲, 七杀: its text begins 偏官
        {"庚午", "正官", 5258, kFought},  // 丁
        {"壬申", "偏印", 5259, kBorn},    // 庚
    };
    for (const auto& c : cases) {
        const std::string text = Marriage("甲子 丙寅 " + std::string(c.day) + " 己巳", true);
        const std::string_view character = resources::StringResource(c.id);
        ASSERT_EQ(character.substr(0, 6), c.name) << c.id;
        const std::string line = "  ★日支为" + std::string(c.name) + "配偶" +
                                 std::string(character.substr(6)) + "\n  ★日支对命主而言";
        EXPECT_TRUE(Has(text, line)) << c.day;
        EXPECT_TRUE(Has(text, c.relation)) << c.day;
    }
}

// Whether the spouse helps: the day branch's group against the roles (正印 of 甲子 for
// 己 here, group 印枭).
TEST(MarriageTest, SpouseHelpByRoleOfTheDayBranch) {
    constexpr std::string_view kHelps = "  ★日支对命主而言为喜主配偶多有帮助或关系密切。\n";
    constexpr std::string_view kDistant = "  ★日支对命主而言为忌主配偶甚少帮助或关系较疏远。\n";
    const std::string_view expected[] = {kHelps, kHelps, kDistant, kDistant, kHelps};
    for (int role = 0; role < chart::kRoles; ++role) {
        auto r = ChartFromPillars("甲子 丙寅 己巳 己巳");
        PutGroupAt(r, 4, role);
        EXPECT_TRUE(Has(Marriage(r), expected[role])) << role;
    }
}

TEST(MarriageTest, FigureAndKindByDayBranch) {
    struct Case {
        std::string_view day;
        bool male;
        std::string_view figure, kind;
    };
    constexpr std::string_view kTravel = "  ★日支为寅申巳亥，主配偶为人踏实敦厚。\n";
    constexpr std::string_view kStore = "  ★日支为辰戌丑未，主配偶平常。\n";
    constexpr std::string_view kFlower = "  ★日支为子午卯酉，主配偶外表漂亮。\n";
    const Case cases[] = {
        {"己亥", true, "  ★妻子身材中等，在1.6米左右上下，妻略丰满。\r\n", kTravel},
        {"庚申", false, "  ★丈夫身材中等，在1.7米左右上下。\r\n", kTravel},
        {"甲辰", true,
         "  ★妻子身材极端，即夫妻身材不匹配型。男高大，则女矮小；男瘦则女胖。(如不应则妻有病灾)"
         "。\r\n",
         kStore},
        {"乙未", false,
         "  ★夫身材极端，即夫妻身材不匹配型。男高大，则女矮小；男瘦则女胖。(如不应则夫有病灾)。"
         "\r\n",
         kStore},
        {"丙子", true, "  ★妻子偏矮小，身材内满，有气质。\r\n", kFlower},
        {"辛酉", false, "  ★丈夫偏矮小，身材结实，内秀有气质。\r\n", kFlower},
    };
    for (const auto& c : cases) {
        const std::string text = Marriage("甲子 丙寅 " + std::string(c.day) + " 己巳", c.male);
        EXPECT_TRUE(Has(text, c.figure)) << c.day;
        EXPECT_TRUE(Has(text, c.kind)) << c.day;
    }
}

// The spouse's star among the roles: 财星 for a man, 官杀 for a woman.
TEST(MarriageTest, SpouseStarAmongTheRoles) {
    constexpr std::string_view kWealthGood =
        "  ★财星为喜用神，平身多得妻子的帮助，夫妻关系好。\r\n";
    constexpr std::string_view kWealthBad =
        "  ◆财星为仇忌神，妻子对自己没有助益，夫妻偶有矛盾。\r\n";
    constexpr std::string_view kOfficerGood =
        "  ★官星为喜用神，丈夫对自己好，夫妻关系和顺，家庭和睦。\n";
    constexpr std::string_view kOfficerBad = "  ◆官星为仇忌神，夫妻不和，对丈夫常有意见。\n";
    for (int role = 0; role < chart::kRoles; ++role) {
        const bool good = role <= 1;
        const bool bad = role == 2 || role == 3;
        auto man = ChartFromPillars("甲子 丙寅 己巳 己巳", {.male = true});
        PutGroupAt(man, 2, role);
        const std::string manText = Marriage(man);
        EXPECT_EQ(Has(manText, kWealthGood), good) << role;
        EXPECT_EQ(Has(manText, kWealthBad), bad) << role;
        EXPECT_FALSE(Has(manText, kOfficerGood) || Has(manText, kOfficerBad)) << role;
        auto woman = ChartFromPillars("甲子 丙寅 己巳 己巳", {.male = false});
        PutGroupAt(woman, 3, role);
        const std::string womanText = Marriage(woman);
        EXPECT_EQ(Has(womanText, kOfficerGood), good) << role;
        EXPECT_EQ(Has(womanText, kOfficerBad), bad) << role;
        EXPECT_FALSE(Has(womanText, kWealthGood) || Has(womanText, kWealthBad)) << role;
    }
}

struct LineCase {
    std::string_view pillars;
    bool male;
    std::string_view line;
    bool fires;
};

void ExpectLines(std::span<const LineCase> cases) {
    for (const auto& c : cases) {
        EXPECT_EQ(Has(Marriage(c.pillars, c.male), c.line), c.fires)
            << c.pillars << (c.male ? " 男 " : " 女 ") << c.line;
    }
}

// The two general blocks, for both sexes.
TEST(MarriageTest, GeneralRuleLines) {
    const LineCase cases[] = {
        // 阴阳差错 day 丙子 whose 子 (正官, of the 忌神's group) is unfavourable; 丁丑 is in
        // the list too but its 丑 (食神) is favourable.
        {"辛酉 辛丑 丙子 丁亥", true, "  ★日逢阴阳差错为忌神，不利婚姻，恐有再婚之像。 \r\n", true},
        {"丙午 丁亥 丁丑 丁巳", true, "  ★日逢阴阳差错为忌神，不利婚姻，恐有再婚之像。 \r\n",
         false},
        // 将星 falls on 子 卯 午 酉 only, so an 乙丑 day never carries it.
        {"壬子 癸卯 乙丑 丁亥", true, "  ★日坐财临将星为喜用，定娶富贵名门之女。\r\n", false},
        // 魁罡 day 庚戌: for a woman; a man with the 魁罡 pillar 庚辰 in the hour as well is
        // not concerned, the count being kept for the day only.
        {"己酉 戊辰 庚戌 己酉", false, "  ◆日时逢魁罡，刑夫。\r\n", true},
        {"己酉 戊辰 庚戌 庚辰", true, "  ◆日时逢魁罡，刑夫。\r\n", false},
        // Level 1 with a favourable 戌 (偏印) under 庚; for a man only.
        {"丁未 丁卯 庚戌 戊子", true, "  ★日弱坐印为喜用，妻贤惠而得力。\r\n", true},
        {"丁未 丁卯 庚戌 戊子", false, "  ★日弱坐印为喜用，妻贤惠而得力。\r\n", false},
        {"甲辰 甲辰 乙卯 壬申", true, "  ★日干旺，正财偏财亦旺，主富而多妻妾。\r\n", true},
        {"甲辰 甲辰 乙卯 壬申", false, "  ★日干旺，正财偏财亦旺，主富而多妻妾。\r\n", false},
        // 庚's 羊刃 酉 on the year and the hour of a level-5 chart.
        {"己酉 戊辰 庚戌 己酉", false, "  ◆日干旺，再重重见羊刃，婚缘易变。\r\n", true},
        // 驿马 寅 hides 丙 (偏财 of 壬); 驿马 申 hides 壬 (七杀 of 丙) and 庚 (偏财 of 丙).
        {"丙子 庚寅 壬戌 丁巳", true,
         "  ★男人四柱见马，此马之支内人元有日之财星者，定娶远乡或异国之女。\r\n", true},
        {"庚戌 戊申 丙戌 壬申", false,
         "  ★女人四柱见马，此马之支内人元有日之官杀者，定嫁远乡或异国。\r\n", true},
        {"庚戌 戊申 丙戌 壬申", true,
         "  ★男人四柱见马，此马之支内人元有日之财星者，定娶远乡或异国之女。\r\n", true},
        // All yang for a man, all yin for a woman, not the other way round.
        {"壬寅 甲子 庚子 壬辰", true, "  ◆四柱纯阳男必孤。\r\n", true},
        {"壬寅 甲子 庚子 壬辰", false, "  ◆四柱纯阳男必孤。\r\n", false},
        {"丁巳 癸亥 己巳 癸亥", false, "  ◆四柱纯阴女必寡。\r\n", true},
        {"丁巳 癸亥 己巳 癸亥", true, "  ◆四柱纯阴女必寡。\r\n", false},
        // 戊 (正财) in the month beside 庚 (正官) in the hour of 乙, 财星 122.
        {"辛卯 戊辰 乙卯 庚寅", true, "  ★财旺生官，夫妻如胶似漆，夫唱妇随。\r\n", true},
        // 童子 on the day, whose 戌 (七杀) is of the 忌神's group.
        {"丙子 庚寅 壬戌 丁巳", true, "  ◆命犯童子煞且为忌神，婚姻多不顺，个别人有难言怪病。\r\n",
         true},
        {"戊辰 丁丑 甲辰 甲辰", false, "  ◆甲辰、甲戌二日，男子逢之克妻，女子遇之定克夫。\r\n",
         true},
        // 丁巳 in the hour is 孤鸾, its 巳 (偏财) unfavourable.
        {"丙子 庚寅 壬戌 丁巳", true, "  ◆孤鸾入命，夫哭妻，妻克夫。\r\n", true},
        {"壬子 乙酉 癸亥 庚午", true, "  ◆生月带咸池，夫妻常有外心。\r\n", true},
        {"丙午 丁亥 丁丑 丁巳", true, "  ★天干有合，异性缘佳，多早婚。\r\n", false},
        // 卯 (七杀 of 己) with no 食伤; in 丁亥 the day 卯 half-combines with 亥.
        {"丁丑 己卯 己卯 丁卯", true,
         "  ◆日支为七杀，无食神制且无合，配偶多半性烈刚毅。倔强暴躁。\r\n", true},
        {"丁亥 己卯 己卯 丁卯", true,
         "  ◆日支为七杀，无食神制且无合，配偶多半性烈刚毅。倔强暴躁。\r\n", false},
        {"丁巳 癸亥 己巳 癸亥", false,
         "  ★日支为正印，且为喜用，配偶仁慈善良，聪颖敦厚，多助益。\r\n", true},
        // 辛 in the month, 酉 in the year and the day: three 比肩 of 辛.
        {"己酉 辛亥 辛酉 戊子", true, "  ◆比肩过多且为忌：夫妻不睦，家体失和，有桃色纠纷。\r\n",
         true},
        {"壬子 乙酉 癸亥 庚午", true, "  ◆日支比劫为忌，迟婚或再婚。\r\n", true},
        // 壬 壬 (劫财 of 癸) and 亥 (壬): three pillars.
        {"壬戌 壬寅 癸亥 丁酉", true,
         "  ◆劫财三柱以上者，男女皆属晚婚，而后发生色情灾变，凶兆。\r\n", true},
        // 癸 (劫财) over 亥 (壬, 比肩) in the month of 壬.
        {"壬午 癸亥 壬戌 丁巳", true, "  ◆生月比肩、劫财同一柱者，夫妻仇视。\r\n", true},
        // 比劫 2 (子, 亥) over 官杀 1 (丑); with no 官杀 at all the line stays out.
        {"丁亥 庚子 癸酉 辛丑", false, "  ◆比肩多于官杀，如呈三比一，二比一，夫妻无情。\r\n", true},
        {"壬子 乙酉 癸亥 庚午", true, "  ◆比肩多于官杀，如呈三比一，二比一，夫妻无情。\r\n", false},
        // 己 己 己 and 丑 未 丑: six 比肩.
        {"己丑 己巳 己未 己丑", true, "  ◆四柱全是比劫，独身不婚，男女皆同，老是童子童女。\r\n",
         true},
        {"丁亥 辛巳 壬午 辛巳", true, "  ◆壬午、癸巳两日生人，禄马同乡，早婚早子，平生吉祥。\r\n",
         true},
        {"甲戌 丁未 甲戌 癸巳", false, "  ◆甲戌、乙亥两日生人，自坐空亡，皆主晚婚。\r\n", true},
        // 戌 (戊, 偏印 of 庚) and the month stem 戊.
        {"己酉 戊辰 庚戌 己酉", false,
         "  ◆日支偏印，原命局终又见偏印者，姻缘不佳，男不得贤妻，女不得佳婿。\r\n", true},
        // 壬丁 and 己甲; in the chosen chart 丙 has no partner.
        {"壬子 己酉 甲申 丁巳", true, "  ◆四个天干均相合，主再婚又生子。\r\n", true},
        {"甲子 丙寅 己巳 己巳", true, "  ◆四个天干均相合，主再婚又生子。\r\n", false},
        {"戊辰 壬辰 辛亥 庚辰", false, "  ◆伤官在日柱被妻子或丈夫轻视。\r\n", true},
        {"乙巳 乙卯 癸酉 壬辰", true, "  ◆柱有癸、乙、壬、卯、酉五字，多有男女奸情。\r\n", true},
        {"乙巳 乙卯 癸亥 壬辰", true, "  ◆柱有癸、乙、壬、卯、酉五字，多有男女奸情。\r\n", false},
    };
    ExpectLines(cases);
}

// The lines tested pillar by pillar are written once each, in the order of the pillars
// that first satisfy them.
TEST(MarriageTest, PillarLinesOnceAndInPillarOrder) {
    constexpr std::string_view kSiblings = "  ◆比肩、劫财同柱：夫妻多抱怨、争执。\r\n";
    constexpr std::string_view kSeal = "  ★正印坐偏财为喜用，事业繁忙，家庭圆满。\r\n";
    // 丙午 (劫财 over 比肩) and 丁巳 (比肩 over 劫财) for 丁, both stems unfavourable.
    EXPECT_EQ(Occurrences(Marriage("丙午 丁亥 丁丑 丁巳", true), kSiblings), 1u);
    // 壬子 (劫财 over 比肩) in the year, 庚午 (正印 over 偏财, favourable branch) in the hour
    // of 癸: the year's line comes first though it stands second in the list.
    const std::string text = Marriage("壬子 乙酉 癸亥 庚午", true);
    ASSERT_TRUE(Has(text, kSiblings));
    ASSERT_TRUE(Has(text, kSeal));
    EXPECT_LT(text.find(kSiblings), text.find(kSeal));
    // 辛 辛 (正财 of 丙) both unfavourable, 官杀 109.
    EXPECT_EQ(Occurrences(Marriage("辛酉 辛丑 丙子 丁亥", true),
                          "  ◆有正财为忌，且官杀旺，妻必厌夫，夫怕妻。\r\n"),
              1u);
}

// The block for men: the lines given with their conditions and the ones whose conditions
// are read from their wording.
TEST(MarriageTest, RuleLinesForMen) {
    const LineCase cases[] = {
        {"甲申 癸丑 甲申 戊子", true, "  ★偏财旺而得位，妾胜妻。\r\n", true},
        {"丙戌 甲辰 乙卯 戊寅", true, "  ★正财旺，妻不容妾。\r\n", true},
        {"壬子 乙巳 丙子 丙戌", true, "  ★丙子日元，男人逢之得美妻。\r\n", true},
        {"壬子 乙巳 丙子 丙戌", false, "  ★丙子日元，男人逢之得美妻。\r\n", false},
        {"庚戌 壬寅 戊午 丁卯", true, "  ★男逢戊午日元，多得女人相爱。\r\n", true},
        {"丙子 庚寅 壬戌 丁巳", true, "  ★男遇财多身弱，偏听妻言。\r\n", true},
        {"丙子 庚寅 壬戌 丁巳", false, "  ★男遇财多身弱，偏听妻言。\r\n", false},
        // 2: 印枭 249 for 丁, no 财星 stem, 辛 (偏财) hidden in 酉.
        {"乙亥 己卯 丁酉 戊寅", true, "  ◆男命印星过度，财星暗藏不出，婚前难有异性之朋友。\r\n",
         true},
        // 5: 辰 (戊, 比肩 of 戊) and another 比劫 branch, 丑 (己, 劫财), in the month.
        {"乙卯 癸丑 戊辰 丙子", true, "  ◆原命有比劫，日支又见比肩，命克妻。\r\n", true},
        // 8: 酉 (偏财 of 丁) half-combines with 丑 in the hour, which hides 辛.
        {"己未 壬申 丁酉 丁丑", true,
         "  ★日支财星与含有杂气财星之近邻支成合者，夫妻情深，白头偕老。\r\n", true},
        // 12: 午 (正财 of 壬) the only 财星, 丑 and 丑 beside it harm it (no clash, punishment
        // or combination) and earth does not overcome fire. In the other chart the month
        // 巳 is a second 财星.
        {"庚戌 癸丑 壬午 辛丑", true,
         "  ★日支正财，其它干支不见财星，又不逢近邻支来冲、刑、合、克者，妻忠贞纯良，深得妻荫，"
         "终身一夫一妻制。\r\n",
         true},
        {"己酉 癸巳 癸巳 甲子", true,
         "  ★日支正财，其它干支不见财星，又不逢近邻支来冲、刑、合、克者，妻忠贞纯良，深得妻荫，"
         "终身一夫一妻制。\r\n",
         false},
        // 16: the month 丑 hides 癸, a 正财 of 戊 shown on the month stem.
        {"乙卯 癸丑 戊辰 丙子", true, "  ★正才格，身旺，命中又见正官，夫妇一定感情和睦。\r\n",
         true},
        // 26: a day branch is never void in its own pillar.
        {"庚戌 癸丑 壬午 辛丑", true, "  ◆日支正财逢空亡，男命晚婚、妻缘薄，或丧偶，或再婚。\r\n",
         false},
        // 35: 丁 in the month and the hour both combine with 壬.
        {"辛亥 丁丑 壬寅 丁酉", true,
         "  ★男命四柱有正财争合日主（干合），多半有双妻命或婚外情，享齐人之福。然妻妾易争风吃"
         "醋，徒生家庭风波。\r\n",
         true},
        // 55: 丙 (伤官 of 乙), no 庚 anywhere, 卯戌 six-combine.
        {"丙戌 甲辰 乙卯 戊寅", true, "  ★伤官伤尽支有合，无媒自娶。\r\n", true},
        // 64: 亥子丑 meet as water, which overcomes the 丙 day.
        {"辛酉 辛丑 丙子 丁亥", true, "  ◆妻宫合局来克身，有妻难留。\r\n", true},
        // 71: 甲 in 子 is 沐浴.
        {"庚戌 庚子 甲子 戊戌", true, "  ◆日坐沐浴，得美妻，但需避免是非。\r\n", true},
        // 72: the stems 甲 乙 丙 丁 year to hour, or 丁 丙 乙 甲; not 甲 丙 乙 丁.
        {"甲辰 乙亥 丙寅 丁酉", true, "  ◆柱中甲乙丙丁无间断，不利妻。\r\n", true},
        {"丁丑 丙子 乙酉 甲申", true, "  ◆柱中甲乙丙丁无间断，不利妻。\r\n", true},
        {"甲辰 丙寅 乙亥 丁酉", true, "  ◆柱中甲乙丙丁无间断，不利妻。\r\n", false},
        // 96: 卯 (比肩 of 乙) meets 寅 and 辰 as wood.
        {"丙戌 甲辰 乙卯 戊寅", true, "  ◆身坐比肩成局，几度新郎。\r\n", true},
        // 100: metal (庚) is 绝 in 寅 for the 丁 day.
        {"丁未 戊寅 丁未 乙丑", true, "  ◆月令财居绝地，妻无内助之贤。\r\n", true},
        {"甲申 癸丑 甲申 戊子", true, "  ◆年日同一位，娶同年妻方免克。\r\n", true},
        // 105: 壬 (比肩) and 丁 (正财) for 壬.
        {"壬午 癸亥 壬戌 丁巳", true, "  ◆比肩合正财，妻严少是非。\r\n", true},
    };
    ExpectLines(cases);
}

TEST(MarriageTest, RuleLinesForWomen) {
    const LineCase cases[] = {
        {"壬戌 甲午 丁亥 癸酉", false, "  ★日坐夫星，且为用神，主夫大贵，夫妻和睦。\r\n", true},
        {"甲午 戊子 戊子 戊戌", false, "  ★财命有气，配夫到老无忧。\r\n", true},
        {"壬午 甲申 丙子 戊申", false, "  ★丙子日元，女人逢之得俊夫。\r\n", true},
        {"壬午 甲申 丙子 戊申", true, "  ★丙子日元，女人逢之得俊夫。\r\n", false},
        {"辛巳 己卯 戊午 癸未", false, "  ★女逢戊午日元，多得男人相求。\r\n", true},
        // 3: 丙 (七杀 of 庚) at 帝旺 in an unclashed 午.
        {"庚戌 戊辰 庚申 丙午", false, "  ★官杀坐生旺之地，不遭冲克，夫长寿。\r\n", true},
        // 4: no 辛 and one 庚 for 乙.
        {"丙戌 甲辰 乙未 庚子", false, "  ★女命无杀，一贵可作夫人。\r\n", true},
        // 8 to 10: 天乙 (酉 and 亥 for 丁) on three pillars.
        {"辛亥 丙戌 丁酉 癸酉", false, "  ★三个贵人定做娼，晚年或为豪家正室。\r\n", true},
        {"辛亥 丙戌 丁酉 癸酉", false, "  ★两个贵人心不定。\r\n", false},
        {"辛亥 丙戌 丁酉 癸酉", false, "  ★一个贵人为好命。\r\n", false},
        // 26: three 丑 (正官 of 壬) six-combine with the day 子.
        {"癸丑 己丑 壬子 乙丑", false, "  ★正官多合，娇媚多情，异性缘佳，较有偷情事。\r\n", true},
        // 27: like men's line 26.
        {"壬戌 甲午 丁亥 癸酉", false, "  ◆正官逢空亡，且出现于日支，易有婚变或再婚。\r\n", false},
        // 52 and 99: the stem-combination codes of 乙庚 and 丁壬.
        {"乙酉 壬寅 戊戌 庚午", false, "  ★乙庚相会，女子得之，心意不足，虽貌美，但克夫刑子。\r\n",
         true},
        {"甲子 丙寅 己巳 己巳", false, "  ★乙庚相会，女子得之，心意不足，虽貌美，但克夫刑子。\r\n",
         false},
        {"癸巳 壬辰 甲午 丁未", false, "  ◆丁壬媾和，必淫乱。\r\n", true},
        // 58: a 子 午 卯 酉 year; 戌 is not.
        {"庚戌 戊辰 庚申 丙午", false, "  ★子午卯酉，嫁给子午卯酉为佳。\r\n", false},
        // 68: the one 七杀 丁 of 辛, on a stem, at 墓 in 丑, without 丙.
        {"辛亥 丁丑 辛未 庚寅", false, "  ★一杀清透逢墓，必配贵夫。\r\n", true},
        {"乙未 乙卯 己亥 癸卯", false, "  ★弃命从杀，必配名家。\r\n", true},
        // 78: 庚 (七杀 of 甲) at 绝 in 寅, and metal 囚 in a wood month.
        {"戊辰 庚寅 甲子 己亥", false, "  ◆官绝休囚，孤孀寒宿。\r\n", true},
        // 123: earth, the officer of 癸, is at 死 in 酉 (戊 in 酉).
        {"丁亥 庚子 癸酉 辛丑", false, "  ◆生日在官星死绝墓地，克夫。\r\n", true},
        // 127: a 申 year with 癸 癸 壬 on the stems; a 午 year does not count.
        {"庚申 癸酉 癸未 壬午", false, "  ◆申子辰人重重见壬癸，主不贞洁而贱。\r\n", true},
        {"庚午 癸酉 癸未 壬午", false, "  ◆申子辰人重重见壬癸，主不贞洁而贱。\r\n", false},
    };
    ExpectLines(cases);
}

// Rules that read the spirits: they need the 吉神凶煞 section.
TEST(MarriageTest, SpiritRulesNeedTheSpiritsSection) {
    struct Case {
        std::string_view pillars;
        bool male;
        std::string_view line;
    };
    const Case cases[] = {
        {"己酉 戊辰 庚戌 己酉", false, "  ◆日时逢魁罡，刑夫。\r\n"},
        {"己酉 戊辰 庚戌 己酉", false, "  ◆日干旺，再重重见羊刃，婚缘易变。\r\n"},
        {"丙子 庚寅 壬戌 丁巳", true,
         "  ★男人四柱见马，此马之支内人元有日之财星者，定娶远乡或异国之女。\r\n"},
        {"庚戌 戊申 丙戌 壬申", false,
         "  ★女人四柱见马，此马之支内人元有日之官杀者，定嫁远乡或异国。\r\n"},
        {"丙子 庚寅 壬戌 丁巳", true, "  ◆命犯童子煞且为忌神，婚姻多不顺，个别人有难言怪病。\r\n"},
        {"丙子 庚寅 壬戌 丁巳", true, "  ◆孤鸾入命，夫哭妻，妻克夫。\r\n"},
        {"壬子 乙酉 癸亥 庚午", true, "  ◆生月带咸池，夫妻常有外心。\r\n"},
        // 戊 (伤官 of 丁) on 寅, void for the 丁未 day, with no relation to release it.
        {"丁未 戊寅 丁未 乙丑", true, "  ◆伤官逢空亡，子孤或婚变再婚。\r\n"},
        {"癸巳 壬申 乙亥 己丑", true,
         "  ★马入妻宫为喜用，必得能家之妻，妻贤子贵，又主娶他乡之女。\r\n"},
        {"丙戌 甲辰 乙卯 戊寅", true, "  ★禄入妻宫，食妻之禄。\r\n"},
        {"戊辰 壬子 乙酉 甲子", true, "  ★咸池临日，因妻制富。\r\n"},
        {"丙戌 甲辰 乙未 庚子", false, "  ★官带桃花，定为深院之良妇。\r\n"},
        // 甲 (伤官 of 癸) on 子, the 禄 of 癸; the month 巳 (丙, 正财).
        {"己酉 癸巳 癸巳 甲子", true, "  ★伤官就禄，财星得令，早娶豪门淑女。\r\n"},
        {"己酉 辛亥 辛酉 戊子", true, "  ◆日禄无财，妻儿离散。\r\n"},
        {"癸卯 乙丑 甲辰 丙戌", false, "  ★一个贵人为好命。\r\n"},
        // 壬 (伤官 of 辛) on 申, the 羊刃 of 辛, which hides 戊 (正印).
        {"丁亥 壬申 辛卯 辛巳", false, "  ◆女命正印与伤官同柱有羊刃者，多为尼姑。\r\n"},
        {"丁亥 壬申 辛卯 辛巳", false, "  ◆正印与伤官羊刃同柱，多为尼姑。\r\n"},
        {"甲戌 乙卯 甲寅 乙巳", false, "  ★专禄食神，必受诰命。\r\n"},
        // 桃花 卯 on the year (from the day 午), 戌 午 寅 in three-combination.
        {"乙卯 庚戌 丙午 戊寅", false,
         "  ◆桃花倒插，沐浴裸形，不为侍女，定为尼(年上桃花，月日时三合)。\r\n"},
        {"乙巳 辛未 乙丑 甲寅", false, "  ◆金神带甲，克夫。\r\n"},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(Has(Marriage(c.pillars, c.male, true), c.line))
            << c.pillars << (c.male ? " 男 " : " 女 ") << c.line;
        EXPECT_FALSE(Has(Marriage(c.pillars, c.male, false), c.line))
            << c.pillars << (c.male ? " 男 " : " 女 ") << c.line;
    }
    // With 子 in the hour the three-combination of 桃花倒插 is broken.
    EXPECT_FALSE(Has(Marriage("乙卯 庚戌 丙午 戊子", false),
                     "  ◆桃花倒插，沐浴裸形，不为侍女，定为尼(年上桃花，月日时三合)。\r\n"));
}

// The character texts: one per ten god, each beginning with its two-character name.
TEST(MarriageTest, CharacterTexts) {
    const std::string_view names[] = {"比肩", "比劫", "食神", "伤官", "偏财",
                                      "正财", "偏官", "正官", "偏印", "正印"};
    std::set<std::string_view> seen;
    for (int g = 0; g < 10; ++g) {
        const std::string_view text = resources::StringResource(5251 + g);
        EXPECT_EQ(text.substr(0, 6), names[g]) << g;
        EXPECT_GT(text.size(), 6u) << g;
        seen.insert(text);
    }
    EXPECT_EQ(seen.size(), 10u);
    EXPECT_EQ(resources::StringResourceCount(5251, 5260), 10u);
}

TEST(MarriageTest, RegisteredForFlag11) {
    for (const auto& section : ReportSections()) {
        if (section.flag == 11) {
            EXPECT_EQ(section.write, &WriteMarriage);
            EXPECT_EQ(section.hint, 909);
        }
    }
}

}  // namespace
}  // namespace bazi::report
