// The section 职业财运: the computed opening paragraphs, the blocks of the month branch's
// ten god, the rule lines on small charts (men and women, with and without the spirits),
// and the texts it reads.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "SectionFixture.h"
#include "calendar/Names.h"
#include "report/Career.h"
#include "report/ReportDriver.h"
#include "resources/Strings.h"

namespace bazi::report {
namespace {

using testing::ChartFromPillars;
using testing::Has;
using testing::kSpiritsOff;

std::string S(int id) {
    return std::string(resources::StringResource(id));
}
std::string Career(const chart::ChartRecord& r) {
    std::string text;
    WriteCareer(r, text);
    return text;
}
chart::ChartRecord Chart(std::string_view pillars, bool male = true, bool spirits = true) {
    testing::ChartOptions options{.male = male};
    if (!spirits) options.sectionFlags = kSpiritsOff;
    return ChartFromPillars(pillars, options);
}
std::string Career(std::string_view pillars, bool male = true, bool spirits = true) {
    return Career(Chart(pillars, male, spirits));
}

// 甲子 丙寅 己巳 己巳, a man. Day 己 (earth); roles 用神 火 (印枭), 喜神 土 (比劫), 忌神 水
// (财星), 仇神 金 (食伤); level 3. Wealth: 癸 偏财 hidden in 子 only (water against a wood
// month: 失时), no 正财. 食伤 strength 12. The month branch 寅 is 正官 and the hour stem 己 a
// favourable 比肩; the stems 甲 正官 and 丙 正印 of the year and month make 官印双清; the
// month carries 驿马; wood, the element that overcomes earth, is 正官. Then: 甲 正官 on the
// year; 比劫 present and favoured; 偏财 with 驿马; no wealth stem but a hidden one, with
// the 正官 stem; 丙 正印 rooted in 寅 and 巳; a wealth star; wealth, office and seal.
constexpr std::string_view kChosenPillars = "甲子 丙寅 己巳 己巳";

std::string ChosenChartText(bool spirits) {
    std::string t = "职业财运：(测适合职业、财运等)\r\n";
    t += "  ★" + S(7002) + "\r\n  ★" + S(7003) + "\r\n";
    t += "  ◆财星为仇忌神，求财不易，须多费苦心经营。\r\n"
         "  ★偏财信息：天干不透。地支 1藏，失时无力。\r\n"
         "  ★正财信息：天干不透。地支不藏。\r\n"
         "  ★地支藏财，钱财可流住，不会虚花多有积蓄。\r\n"
         "  ★食伤为财之原神，今食伤弱，钱财不变，赚钱门路少，得小财而已。\r\n"
         "  ★月支正官，品性端正，易于从事传统行业，负责尽职、踏实努力，有稳定的财源。\r\n"
         "  ★月支正官，见比肩为喜用，因继承家业，或为人养子，而继承家产，而过安泰生活。\r\n"
         "  ★官印双清，宜学习政治，法律。\r\n";
    if (spirits) t += "  ★五行需水或命有驿马，宜流动事业或外交职务。\r\n";
    t += "  ★木为正官，人格廉直而仁慈，同时也懂得控制自己，而和社会，团体取得协调，适合作行政，"
         "司法，总务等管理工作。\r\n"
         "  ★生年干或支正官，父若存可助其产业而益发达。\r\n"
         "  ★比肩或劫财为喜用，适合经营共同事业，公司，同时可添设分支机构。也可自己赤手空拳创一"
         "番事业。\r\n";
    if (spirits) {
        t += "  ★有财星和驿马，做事容易得到收益，且适合做交通，运输，买卖，资讯方面的职业。\r\n";
    }
    t += "  ★财藏官透，家道兴隆。\r\n"
         "  ★印绶通根，逢财则发。\r\n"
         "  ◆四柱有财，衣食不缺。\r\n"
         "  ★财官印俱全，不贵则大富。\r\n"
         "\r\n";
    return t;
}

TEST(CareerTest, ChosenChartPinned) {
    EXPECT_EQ(Career(kChosenPillars), ChosenChartText(true));
}

// Without the 吉神凶煞 section the two lines that read 驿马 stay silent (water is neither
// the 用神 nor the 喜神 here).
TEST(CareerTest, ChosenChartWithoutSpirits) {
    EXPECT_EQ(Career(kChosenPillars, true, false), ChosenChartText(false));
}

// The trades of the 用神's and the 喜神's element: 7000 + element, water 7005.
TEST(CareerTest, TradesOfTheUsefulElements) {
    const int ids[] = {7005, 7001, 7002, 7003, 7004};  // by ElementIndex 水 木 火 土 金
    auto r = Chart(kChosenPillars);
    for (int e = 0; e < 5; ++e) {
        r.roleElement[0] = static_cast<std::uint8_t>(e);
        r.roleElement[1] = static_cast<std::uint8_t>((e + 2) % 5);
        const std::string expected = "职业财运：(测适合职业、财运等)\r\n  ★" + S(ids[e]) +
                                     "\r\n  ★" + S(ids[(e + 2) % 5]) + "\r\n";
        EXPECT_EQ(Career(r).substr(0, expected.size()), expected) << e;
    }
}

// 财星 as 用神 or 喜神; as 忌神 or 仇神; as 闲神 (no line).
TEST(CareerTest, RoleOfTheWealthStars) {
    constexpr std::string_view kGood =
        "  ★财星为喜用神，大利求财，公私可求，从事商业经营可得财。\r\n";
    constexpr std::string_view kBad = "  ◆财星为仇忌神，求财不易，须多费苦心经营。\r\n";
    auto r = Chart(kChosenPillars);
    for (int role = 0; role < 5; ++role) {
        r.roleGroup = {0, 1, 3, 4, 0};
        r.roleGroup[static_cast<std::size_t>(role)] = 2;  // 财星
        const std::string text = Career(r);
        EXPECT_EQ(Has(text, kGood), role <= 1) << role;
        EXPECT_EQ(Has(text, kBad), role == 2 || role == 3) << role;
    }
}

// GodInfo of 偏财 and 正财 and the five wealth lines, on charts of a 辛 day (wealth: 乙
// 偏财, 甲 正财) and a 甲 day (戊 偏财, 己 正财).
TEST(CareerTest, WealthStarsShownAndHidden) {
    constexpr std::string_view kPianShown =
        "  ★偏财透干，虽有经济头脑，但平生多慷慨虚花，容易浪费财物。\r\n";
    constexpr std::string_view kZhengShown = "  ★正财透干，勤俭踏实，可以勤劳致富。\r\n";
    constexpr std::string_view kHidden = "  ★地支藏财，钱财可流住，不会虚花多有积蓄。\r\n";
    constexpr std::string_view kStore =
        "  ★财星有库，财多丰厚，发则能存，财运临之，有发财之机会。\r\n";
    constexpr std::string_view kBoth = "  ★天干透财，支中又藏财，财厚之命。\r\n";
    struct Case {
        std::string_view pillars;
        std::string_view pian, zheng;  // the two GodInfo lines
        bool pianShown, zhengShown, hidden, store, both;
    };
    const Case cases[] = {
        // No wood at all.
        {"庚申 戊子 辛酉 戊子", "  ★偏财信息：天干不透。地支不藏。\r\n",
         "  ★正财信息：天干不透。地支不藏。\r\n", false, false, false, false, false},
        // 甲 on the hour stem only.
        {"庚申 戊子 辛酉 甲午", "  ★偏财信息：天干不透。地支不藏。\r\n",
         "  ★正财信息：天干 1透，得时而旺。地支不藏。\r\n", false, true, false, false, false},
        // 甲 hidden in 寅 only.
        {"庚申 戊子 辛酉 戊寅", "  ★偏财信息：天干不透。地支不藏。\r\n",
         "  ★正财信息：天干不透。地支 1藏，得时而旺。\r\n", false, false, true, false, false},
        // 乙 on the hour stem and hidden in 未, a storehouse.
        {"庚申 戊子 辛酉 乙未",
         "  ★偏财信息：天干 1透，得时而旺。地支 1藏，得时而旺。暗藏入库。\r\n",
         "  ★正财信息：天干不透。地支不藏。\r\n", true, false, true, true, true},
        // 己 hidden in 午 and in 丑, the storehouse of 正财 alone; water month: 失时.
        {"庚午 壬子 甲子 乙丑", "  ★偏财信息：天干不透。地支不藏。\r\n",
         "  ★正财信息：天干不透。地支 2藏，失时无力。暗藏入库。\r\n", false, false, true, true,
         false},
    };
    for (const auto& c : cases) {
        const std::string text = Career(c.pillars);
        EXPECT_TRUE(Has(text, std::string(c.pian) + std::string(c.zheng))) << c.pillars;
        EXPECT_EQ(Has(text, kPianShown), c.pianShown) << c.pillars;
        EXPECT_EQ(Has(text, kZhengShown), c.zhengShown) << c.pillars;
        EXPECT_EQ(Has(text, kHidden), c.hidden) << c.pillars;
        EXPECT_EQ(Has(text, kStore), c.store) << c.pillars;
        EXPECT_EQ(Has(text, kBoth), c.both) << c.pillars;
    }
}

// The strength of 食伤, the source of wealth: 90 and above, 40 to 89, below 40.
TEST(CareerTest, SourceOfWealthByStrength) {
    const std::string prefix = "  ★食伤为财之原神，今";
    const std::string strong = prefix + "食伤健旺，财源宽广且较好，钱财不断。\r\n";
    const std::string middle = prefix + "食伤不旺，财源不广或不好，大财难求。\r\n";
    const std::string weak = prefix + "食伤弱，钱财不变，赚钱门路少，得小财而已。\r\n";
    const struct {
        std::int16_t strength;
        const std::string* line;
    } cases[] = {{0, &weak},    {39, &weak},   {40, &middle},
                 {89, &middle}, {90, &strong}, {300, &strong}};
    auto r = Chart(kChosenPillars);
    for (const auto& c : cases) {
        r.groupStrength[1] = c.strength;
        const std::string text = Career(r);
        EXPECT_TRUE(Has(text, *c.line)) << c.strength;
        EXPECT_EQ(Has(text, strong) + Has(text, middle) + Has(text, weak), 1) << c.strength;
    }
}

// Over many charts: every line that names the month branch (月支…) names its own god
// (七杀 is written 偏官), so no other block's lines are printed, and no line comes twice.
TEST(CareerTest, MonthLinesNameTheMonthGodAndNoLineRepeats) {
    namespace cal = bazi::calendar;
    int charts = 0;
    for (int month = 0; month < 60; month += 7) {
        for (int day = 0; day < 60; ++day) {
            const int year = (month * 13 + 5) % 60, hour = (day * 7 + month) % 60;
            std::string pillars;
            for (const int c : {year, month, day, hour}) {
                pillars +=
                    std::string(cal::StemName(c % 10)) + std::string(cal::BranchName(c % 12));
                pillars += ' ';
            }
            const auto r = Chart(pillars, day % 2 == 0);
            const int god = r.branchFacts[chart::Pillar::Month].tenGod;
            const std::string name =
                god == 6 ? std::string("偏官") : std::string(cal::TenGodName(god));
            const std::string text = Career(r);
            std::set<std::string> seen;
            for (std::size_t at = 0; at < text.size();) {
                const std::size_t end = text.find("\r\n", at);
                const std::string line = text.substr(at, end - at);
                at = end + 2;
                if (line.empty()) continue;
                EXPECT_TRUE(seen.insert(line).second) << pillars << line;
                // "  ★" or "  ◆" is five bytes, then 月支 and the god's two characters.
                if (line.find("月支") == 5) {
                    EXPECT_EQ(line.substr(11, 6), name) << pillars << line;
                }
            }
            ++charts;
        }
    }
    EXPECT_EQ(charts, 9 * 60);
}

// The stem pairs (year, month) and (month, hour) each give the first line their gods form;
// the lines come in the order of the pairs, each once.
TEST(CareerTest, StemPairLines) {
    constexpr std::string_view kShaYin =
        "  ★杀印相生，宜从事军事或外科医师，或企业之高级职员。\r\n";
    constexpr std::string_view kGuanYin = "  ★官印双清，宜学习政治，法律。\r\n";
    // Day 甲: 辛 正官 with 癸 正印, then 癸 正印 with 庚 七杀.
    const std::string first = Career("辛丑 癸巳 甲子 庚午");
    ASSERT_TRUE(Has(first, kShaYin));
    ASSERT_TRUE(Has(first, kGuanYin));
    EXPECT_LT(first.find(kGuanYin), first.find(kShaYin));
    // 庚 七杀 with 癸 正印 in both pairs: once.
    const std::string twice = Career("庚午 癸未 甲子 庚午");
    EXPECT_EQ(twice.find(kShaYin), twice.rfind(kShaYin));
    EXPECT_FALSE(Has(twice, kGuanYin));
}

// One line by the element that overcomes the day stem's.
TEST(CareerTest, OfficerElementLine) {
    const struct {
        std::string_view pillars;
        std::string_view line;
    } cases[] = {
        {"乙卯 丁未 丙寅 庚寅",
         "  "
         "★水为正官，个性随和，同时也很有理性，有智谋，虽然适合在工商界发展,"
         "不过，如果能作出有关知性方面的工作的化，将会发挥其个性如自由也，工商,"
         "水产等。\r\n"},  // fire day
        {"乙卯 丁未 戊寅 庚寅",
         "  "
         "★木为正官，人格廉直而仁慈，同时也懂得控制自己，而和社会，团体取得协调，适合作行政"
         "，司法，总务等管理工作。\r\n"},  // earth day
        {"乙卯 丁未 庚寅 庚寅",
         "  "
         "★火为正官，个性很强，因此，常会路见不平拔刀相助，有威严，适合担任竞争性少的文化，"
         "艺术，教育工作。\r\n"},  // metal day
        {"乙卯 丁未 壬寅 庚寅",
         "  "
         "★土为正官，个性温和，同时又是正直的人，在各方面表现都很方正和宽容,"
         "虽然适合多方面的工作，不过比较适合农林或土木制造方面的工作。\r\n"},  // water day
        {"乙卯 丁未 甲寅 庚寅",
         "  "
         "★金为正官，处理事情果断，义气，同时经济概念也很正确，适合作财政，经济，金融，军队"
         "警察的工作。\r\n"},  // wood day
    };
    for (const auto& c : cases) {
        const std::string text = Career(c.pillars);
        EXPECT_TRUE(Has(text, c.line)) << c.pillars;
        EXPECT_EQ(text.find("为正官，"), text.rfind("为正官，")) << c.pillars;
    }
}

struct LineCase {
    std::string_view pillars;
    bool male;
    bool spirits;
    std::string_view line;
    bool fires;
};

// The month blocks: each opening, and conditional lines by the stem gods and their favour.
TEST(CareerTest, MonthBlockLines) {
    const LineCase cases[] = {
        // 比肩 month 午 of 丁: 丙 劫财 unfavourable, 庚 正财 favourable, no 食神 stem.
        {"丙子 壬午 丁亥 庚申", true, true,
         "  "
         "★月支比肩，具争财、理财之才能，惟中年前运势欠佳，之后逐渐好转，可独立创业，避免合伙，命式"
         "呈波澜型，财势较不稳定，平时宜养成储存习惯，以备不时之用。\r\n",
         true},
        {"丙子 壬午 丁亥 庚申", true, true, "  ◆月支比肩，见劫财为忌，易因亲友而损财。\r\n", true},
        {"丙子 壬午 丁亥 庚申", true, true,
         "  ◆月支比肩，见正财为喜用，财运势强，如坐建禄，可成大富。\r\n", true},
        {"丙子 壬午 丁亥 庚申", true, true,
         "  ★月支比肩，见食神为喜用，可成富者，惟仍为钱财苦恼。\r\n", false},
        // 劫财 month 未 of 戊: 丁 正印 unfavourable; 庚 食神 favourable without a 偏印 stem;
        // with 丙 偏印 on the year the 食神 line stays silent.
        {"乙卯 丁未 戊寅 庚寅", true, true,
         "  "
         "★月支劫财，钱财较难聚，好从事投机活动，喜赌博。财运不佳，重义轻财，为了帮助朋友、亲人不惜"
         "奉献自己。有短期性财运，但难持久。平日应勤俭慎用，积少成多。\r\n",
         true},
        {"乙卯 丁未 戊寅 庚寅", true, true, "  ◆月支劫财，见正印为忌，将因帮人或做保而易受损。\r\n",
         true},
        {"乙卯 丁未 戊寅 庚寅", true, true, "  ★月支劫财，食神为喜用，衣食无缺。\r\n", true},
        {"丙戌 乙未 戊寅 庚申", true, true, "  ★月支劫财，食神为喜用，衣食无缺。\r\n", false},
        {"乙卯 丁未 戊寅 庚寅", true, true,
         "  ◆月支劫财，见正财，从事投机事业机会相当大，但易导致钱财问题。\r\n", false},
        {"乙卯 丁未 戊寅 庚寅", true, true,
         "  ◆月支劫财，见比肩为忌，损财更大，常因亲友而耗财。\r\n", false},
        // 食神 month 寅 of 壬: 壬 比肩 and 癸 劫财 favourable, 庚 偏印.
        {"壬午 庚寅 壬申 癸亥", false, true,
         "  "
         "★月支食神，财运很好，一生衣食不愁，易得父母之荫助而得资产。却容易忽视继续求发展，满足于现"
         "状。\r\n",
         true},
        {"壬午 庚寅 壬申 癸亥", false, true,
         "  ★月支食神，见比肩为喜用，易为富有人家之养子女，而获财禄。\r\n", true},
        {"壬午 庚寅 壬申 癸亥", false, true,
         "  ★月支食神，见劫财为喜用，可能因祸而得财（如遭灾获领保险赔付）或不辛得遗产。\r\n", true},
        {"壬午 庚寅 壬申 癸亥", false, true, "  ◆月支食神，见偏官为忌，工作上易遭挫败。\r\n",
         false},
        // 伤官 month 卯 of 壬: 甲 食神 favourable ("not unfavourable"); no 正财 stem.
        {"甲戌 乙卯 壬子 壬寅", true, true,
         "  "
         "★月支伤官，重名誉甚于财物，常常为了帮助朋友、亲人而耗财。中年后财运渐佳，也许会因配偶之内"
         "助而发财，故宜谨慎择偶。\r\n",
         true},
        {"甲戌 乙卯 壬子 壬寅", true, true,
         "  ★月支伤官，见食神，将因从事投资或投机事业而掌握财运，但却难聚财。\r\n", true},
        {"甲戌 乙卯 壬子 壬寅", true, true,
         "  ★月支伤官，见正财为喜用，易受长上或亲友之助，而掌财运。\r\n", false},
        // 偏财 month 巳 of 壬: 甲 食神 favourable, 丁 正财 favourable, no 官杀 stem.
        {"甲申 丁巳 壬午 甲寅", true, true,
         "  "
         "★月支偏财，善于理财，有较好的经济头脑，喜投机。但为人慷慨、虚花、重义轻财，豪放风流，金钱"
         "出入大，反难积聚。离开家乡到外界发展，容易得利致富。\r\n",
         true},
        {"甲申 丁巳 壬午 甲寅", true, true, "  ★月支偏财，见食神为喜用，一生不缺钱财。\r\n", true},
        {"甲申 丁巳 壬午 甲寅", true, true, "  ★月支偏财，见正财，克掌财运。\r\n", true},
        {"甲申 丁巳 壬午 甲寅", true, true,
         "  ★月支偏财，见官星、印星，亦会暂时浮沉，终究得以重掌财势。\r\n", false},
        // 正财 month 子 of 戊: 庚 食神, 甲 七杀 and 丁 正印, one each; no 比肩 stem.
        {"庚戌 甲子 戊寅 丁亥", false, true,
         "  "
         "★月支正财，勤劳节俭，不喜投机、冒险的商业行为，生平财富是自己踏踏实实、一点点赚来的，较容"
         "易得父母荫助，自己若能坚持经营，不怕劳苦，日后必富。\r\n",
         true},
        {"庚戌 甲子 戊寅 丁亥", false, true, "  ◆月支正财，见偏官，财运不定。\r\n", true},
        {"庚戌 甲子 戊寅 丁亥", false, true, "  ★月支正财，见食神、官星、印星，财运佳。\r\n", true},
        {"庚戌 甲子 戊寅 丁亥", false, true, "  ◆月支正财，见比肩为忌，易因手足或亲友而损财。\r\n",
         false},
        // 七杀 month 未 of 癸: 乙 食神 favourable and no 偏印 stem; 丙 正财 favourable; 丁
        // 偏财 is favourable, not 为忌.
        {"丙午 丁未 癸亥 乙巳", true, true,
         "  "
         "★月支偏官，积极进取，善于敏锐把握时机，从而掌握财势。喜欢冒险、投机的商业活动，有气魄，有"
         "赚大钱的机会，但也容易赔本，白干一场。\r\n",
         true},
        {"丙午 丁未 癸亥 乙巳", true, true, "  ★月支偏官，见食神、伤官制为喜用，贵命。\r\n", true},
        {"丙午 丁未 癸亥 乙巳", true, true, "  ◆月支偏官，见正财为喜用，拥有财运。\r\n", true},
        {"丙午 丁未 癸亥 乙巳", true, true, "  ◆月支偏官，见偏财为忌，易丧失诚信，钱财困逆。\r\n",
         false},
        // 正官 month 巳 of 辛: 乙 偏财 favourable; 辛 比肩 unfavourable; 丁 七杀 neutral.
        {"辛亥 丁巳 辛未 乙卯", false, true,
         "  ★月支正官，品性端正，易于从事传统行业，负责尽职、踏实努力，有稳定的财源。\r\n", true},
        {"辛亥 丁巳 辛未 乙卯", false, true, "  ★月支正官，见偏财为喜用，可自业而获财。\r\n", true},
        {"辛亥 丁巳 辛未 乙卯", false, true,
         "  ★月支正官，见比肩为喜用，因继承家业，或为人养子，而继承家产，而过安泰生活。\r\n",
         false},
        {"辛亥 丁巳 辛未 乙卯", false, true, "  ★月支正官，见偏官为忌，因个性顽固而失败。\r\n",
         false},
        // 偏印 month 卯 of 丁: 丁 比肩 favourable; 辛 偏财 unfavourable.
        {"丁卯 辛卯 丁亥 丁酉", false, true,
         "  "
         "★月支偏印，你多才多艺，适合偏业上发展，各种赚钱门道都略知一二，但是耐心不够，凡事只有三分"
         "钟热度，因不能坚持，失去很多财机，一生的财运起起落落。\r\n",
         true},
        {"丁卯 辛卯 丁亥 丁酉", false, true, "  ★月支偏印，见比肩为喜用，可暂获财运。\r\n", true},
        {"丁卯 辛卯 丁亥 丁酉", false, true, "  ★月支偏印，见偏财为喜用，易获财运。\r\n", false},
        // 正印 month 寅 of 丁: 己 食神 and 壬 正官, no 偏印 or 伤官 stem.
        {"己丑 壬寅 丁巳 己卯", true, true,
         "  "
         "★月支正印，你聪明诚实，不喜投机，适于从事机关工作，容易掌权得位，平生财运稳定，衣食不愁。"
         "\r\n",
         true},
        {"己丑 壬寅 丁巳 己卯", true, true,
         "  ★月支正印，见食神、官星，一生衣食不愁，易得贵人提扶相助。\r\n", true},
        {"己丑 壬寅 丁巳 己卯", true, true, "  ★月支正印，见正官，因广交而得利。\r\n", true},
        {"己丑 壬寅 丁巳 己卯", true, true, "  ◆月支正印，见伤官、正财，易破坏难得财运。\r\n",
         false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Has(Career(c.pillars, c.male, c.spirits), c.line), c.fires)
            << c.pillars << (c.male ? " 男 " : " 女 ") << c.line;
    }
}

// The rule list on charts whose facts decide the lines.
TEST(CareerTest, RuleLinesOnSmallCharts) {
    const LineCase cases[] = {
        // 1: level 4 with 庚 食神 on a stem; with 丙 偏印 on the year it stays silent.
        {"乙卯 丁未 戊寅 庚寅", true, true, "  ★食伤泄秀，宜从事文学，书画，文教，艺术等职业。\r\n",
         true},
        {"丙辰 乙未 戊寅 庚申", true, true, "  ★食伤泄秀，宜从事文学，书画，文教，艺术等职业。\r\n",
         false},
        // 3 and the later 伤官伤尽 line: three 伤官 (亥) of 辛, no fire anywhere, 食伤 243;
        // 戊 with one 伤官 (酉) and 食伤 26: only the later line.
        {"乙酉 癸亥 辛亥 辛亥", false, true, "  ★伤官伤尽，宜武备，如军事，警备等。\r\n", true},
        {"乙酉 癸亥 辛亥 辛亥", false, true, "  ★伤官伤尽，发不义之财(无一点官杀)。\r\n", true},
        {"丁酉 丙子 戊子 戊子", false, true, "  ★伤官伤尽，宜武备，如军事，警备等。\r\n", false},
        {"丁酉 丙子 戊子 戊子", false, true, "  ★伤官伤尽，发不义之财(无一点官杀)。\r\n", true},
        // 4: 甲 七杀 of 戊 with 羊刃 on the day branch 午, only with the spirits.
        {"丙戌 甲寅 戊午 癸巳", false, true, "  ★杀刃相生，宜武备，如军事，警备等。\r\n", true},
        {"丙戌 甲寅 戊午 癸巳", false, false, "  ★杀刃相生，宜武备，如军事，警备等。\r\n", false},
        // 5, 8: level 1 with 比劫 32 and 印枭 30.
        {"丙寅 甲子 辛卯 己亥", true, true, "  ★身旺无依或身弱无助，最好不要独立经营。\r\n", true},
        {"丙寅 甲子 辛卯 己亥", true, true, "  ★日主过弱，宜学习农工百艺，养其一技之长。\r\n",
         true},
        {"乙卯 丁未 戊寅 庚寅", true, true, "  ★日主过弱，宜学习农工百艺，养其一技之长。\r\n",
         false},
        // 6: water is the 喜神, so the line holds without the spirits too.
        {"己巳 癸巳 壬子 庚申", false, false, "  ★五行需水或命有驿马，宜流动事业或外交职务。\r\n",
         true},
        // 7: five 比劫 among the stems and branches; three.
        {"庚寅 己丑 戊辰 戊辰", false, true,
         "  ★比劫重叠，不宜为宦或从事工商事业，以从事医生，会计，教师等自由职业为宜。\r\n", true},
        {"庚寅 己丑 戊辰 壬子", false, true,
         "  ★比劫重叠，不宜为宦或从事工商事业，以从事医生，会计，教师等自由职业为宜。\r\n", false},
        // 华盖 on the month 丁未 whose stem is 正印 (day 戊).
        {"乙卯 丁未 戊寅 庚寅", true, true,
         "  ★华盖或文昌或空亡同正印同柱，其人可在学术界，文化界，或宗教团体有所成就。\r\n", true},
        {"乙卯 丁未 戊寅 庚寅", true, false,
         "  ★华盖或文昌或空亡同正印同柱，其人可在学术界，文化界，或宗教团体有所成就。\r\n", false},
        // Pillars 坐: 丙 偏印 on 午 正印 (day 戊); 庚 偏印 on 子 劫财 (day 壬, 印枭 the 仇神);
        // 辛 劫财 on 亥 食神 (day 庚, 比劫 the 喜神).
        {"丙午 癸亥 戊子 庚戌", false, true,
         "  ◆偏印坐正印，吉内含凶，有兼营两种事业，或管家权力，凡事多迷感，易招损失。\r\n", true},
        {"戊寅 庚子 壬子 甲寅", false, true,
         "  ◆偏印坐劫财为忌，大凶，辛劳不绝，与人合作，以方无收获，宜独立经营为佳。\r\n", true},
        {"甲午 辛亥 庚辰 己巳", false, true,
         "  ◆劫财坐食神为喜用大吉，贵人扶持，可得意外之财，物质享受丰富。\r\n", true},
        {"甲午 辛亥 庚辰 己巳", false, true,
         "  ◆偏印坐正印，吉内含凶，有兼营两种事业，或管家权力，凡事多迷感，易招损失。\r\n", false},
        // The month 子 正财 of 戊 beside the year branch 戌 比肩.
        {"庚戌 甲子 戊寅 丁亥", false, true,
         "  ◆月支正财，若其近邻有比劫者，则先贫后富或先富后穷。\r\n", true},
        // Three 劫财 of 己 (戊, 戌, 戌), 比劫 the 忌神; two.
        {"甲戌 戊戌 己丑 辛丑", true, true,
         "  ◆劫财过多者，好投机，望侥幸，虽一时得利，终必破产。\r\n", true},
        {"甲戌 戊戌 己丑 辛丑", true, true,
         "  ◆四柱劫财过多，为忌者，男克妻，夺妻财，或损财，财难聚，手足欠和，招背信、诽谤。\r\n",
         true},
        {"甲子 戊辰 己丑 辛丑", true, true,
         "  ◆劫财过多者，好投机，望侥幸，虽一时得利，终必破产。\r\n", false},
        // The day branch 寅, 食神 of 壬, clashed by 申: without the spirits too.
        {"丙申 癸丑 壬寅 辛丑", true, false,
         "  ◆日柱地支食神逢空亡、或刑、冲者，福气消减，为江湖术士之流，一生劳碌。\r\n", true},
        // One 食神, the day on 正官, 建禄 in the month (辛 in 酉) or the hour (丁 in 午).
        {"丙子 乙酉 辛巳 丙辰", false, true,
         "  ★食神一位，日主坐正官者，福禄带贵，生月坐建禄，业务更发达。\r\n", true},
        {"丙子 乙酉 辛巳 丙辰", false, true,
         "  ★食神一位，日主坐正官者，福禄带贵，时坐建禄则中晚年发达劳苦。\r\n", false},
        {"己巳 癸亥 丁亥 壬午", false, true,
         "  ★食神一位，日主坐正官者，福禄带贵，时坐建禄则中晚年发达劳苦。\r\n", true},
        {"己巳 癸亥 丁亥 壬午", false, true,
         "  ★食神一位，日主坐正官者，福禄带贵，生月坐建禄，业务更发达。\r\n", false},
        // The month branch 寅 正印 of 丁, favourable; 戌 正印 of 辛 as the 仇神's group.
        {"己丑 壬寅 丁巳 己卯", true, true,
         "  "
         "★月支正印为喜用，容貌端庄，人格高尚，智高寡言，能成大事。可从事产业，教师，宗教家，著述业"
         "，出版社，艺术家，必成大功。只是利己心强，有厚己薄他之嫌。\r\n",
         true},
        {"甲子 壬戌 辛丑 乙酉", true, true,
         "  "
         "★月支正印为喜用，容貌端庄，人格高尚，智高寡言，能成大事。可从事产业，教师，宗教家，著述业"
         "，出版社，艺术家，必成大功。只是利己心强，有厚己薄他之嫌。\r\n",
         false},
        // Pillars of one god on both: 己未 偏财 of 乙 on the year; 乙卯 正财 of 庚 on the
        // month with no other wealth star; with 寅 偏财 on the year it stays silent.
        {"己未 辛未 乙未 乙酉", false, true,
         "  ★年干支偏财，豪性风流冲天，过多（三个以上），耗财严重，发迹于外邦。\r\n", true},
        {"戊子 乙卯 庚申 壬辰", false, true,
         "  ★月柱干支皆正财者，其他柱不见财星，人品端正，勤俭俭朴，必掌财权。\r\n", true},
        {"戊寅 乙卯 庚申 壬辰", false, true,
         "  ★月柱干支皆正财者，其他柱不见财星，人品端正，勤俭俭朴，必掌财权。\r\n", false},
        // 午 伤官 of 甲 on the hour, favourable, with 戌 偏财 on the day.
        {"甲戌 壬子 甲戌 丙午", false, true, "  ★时支伤官为喜用，若日支有财星必然发达大富。\r\n",
         true},
        // 庚 and 甲 on the stems, 寅 and 申 on the branches; without 寅.
        {"甲子 庚申 庚寅 壬申", true, true,
         "  ★柱有庚甲寅申四字，背井离乡，奔波道路经商之客，长年在外。\r\n", true},
        {"甲子 庚申 庚辰 壬申", true, true,
         "  ★柱有庚甲寅申四字，背井离乡，奔波道路经商之客，长年在外。\r\n", false},
        // Level 2, 己 正官 on a stem of 壬 and no 食伤 anywhere.
        {"己巳 癸巳 壬子 庚申", false, true,
         "  ◆日主弱，官杀透天干无制，不贫则夭，好酒色固执。\r\n", true},
        // Women only: level 2, four 食神 of 丁, 食伤 the 仇神.
        {"癸未 己丑 丁丑 乙卯", false, true,
         "  ◆日主弱，女命四柱多食神为忌：好色，妾命、尼姑。风尘女郎，寡妇之兆。\r\n", true},
        {"癸未 己丑 丁丑 乙卯", true, true,
         "  ◆日主弱，女命四柱多食神为忌：好色，妾命、尼姑。风尘女郎，寡妇之兆。\r\n", false},
        // 丁 食神 over 亥 正印 on the hour of 乙, 印枭 the 用神.
        {"壬子 丙辰 乙酉 丁亥", false, true, "  ★食神与正印同柱，且印为用神，尤利著作。\r\n", true},
        // 食神格 (戌 hides 戊, shown for 丙) with 壬 七杀 and 子 正官.
        {"壬子 戊申 丙戌 戊申", true, true,
         "  ★食神格且带有正官与七杀，以从事不生产的事业为宜，如医卜星相，三教九流术业等。\r\n",
         true},
        // A metal day with 子 伤官.
        {"甲子 庚申 庚寅 壬申", true, true,
         "  ★金水伤官，雄辩滔滔，适合做用口才方面的业务，将有很大前途。\r\n", true},
        // Men only: 辰 戌 丑 未 all four.
        {"癸未 甲辰 壬戌 乙丑", true, true, "  ★男命辰戌丑未全，乃财库富贵之尊。\r\n", true},
        {"癸未 甲辰 壬戌 乙丑", false, true, "  ★男命辰戌丑未全，乃财库富贵之尊。\r\n", false},
        // 空亡 (month) and 桃花 (month), only with the spirits.
        {"丁巳 甲子 乙卯 癸未", false, true, "  ★命带空亡与桃花，多为民间艺人。\r\n", true},
        {"丁巳 甲子 乙卯 癸未", false, false, "  ★命带空亡与桃花，多为民间艺人。\r\n", false},
        // 驿马 on the hour 寅, unclashed.
        {"乙酉 乙未 戊辰 壬寅", true, true,
         "  "
         "★时带马星，无冲破，主招美妻，得外来财物，生子荣贵，财产丰厚，此非父母之财，乃身外之财，招"
         "来产业，宜俭不宜奢。\r\n",
         true},
        {"乙酉 乙未 戊辰 壬寅", true, false,
         "  "
         "★时带马星，无冲破，主招美妻，得外来财物，生子荣贵，财产丰厚，此非父母之财，乃身外之财，招"
         "来产业，宜俭不宜奢。\r\n",
         false},
        // Day pillars.
        {"己亥 己酉 癸巳 辛卯", false, true, "  ★癸日坐向巳宫，财官双美。\r\n", true},
        {"丙申 辛巳 戊戌 丁亥", false, true,
         "  ★戊戌，壬辰两日生人，有财来破，则格局败亦，于财不利。\r\n", true},
        {"乙酉 乙未 戊辰 壬寅", true, true, "  ★财藏官库，存稀世之宝(戊辰日)。\r\n", true},
        {"甲戌 丁未 庚申 丁未", true, true, "  ★世间没有苦庚申，此日生人占禄，平生不会受苦。\r\n",
         true},
        {"丙午 癸亥 戊子 庚戌", false, true, "  ★天下没有穷戊子，此日生人坐财，平生不愁无财。\r\n",
         true},
        {"丙午 癸亥 戊午 庚申", false, true, "  ★天下没有穷戊子，此日生人坐财，平生不愁无财。\r\n",
         false},
        // Men only: the day branch 卯 偏财 of 辛 in the 子 month (食神, which feeds wealth).
        {"丙寅 甲子 辛卯 己亥", true, true, "  ★日坐财，更在财旺之乡，主得妻财。\r\n", true},
        {"丙寅 甲子 辛卯 己亥", false, true, "  ★日坐财，更在财旺之乡，主得妻财。\r\n", false},
        // Men only: 乙丑, 己 偏财 at 墓 in 丑, 财星 the 喜神.
        {"甲戌 己卯 乙丑 己巳", true, true, "  ★日坐财为喜用，在死墓之地，得妻家遗产。\r\n", true},
        {"甲戌 己卯 乙丑 己巳", false, true, "  ★日坐财为喜用，在死墓之地，得妻家遗产。\r\n",
         false},
        // 驿马 on the year 申, 偏财 of 丙.
        {"庚申 辛丑 丙戌 癸丑", true, true, "  ★财为马星，发外邦之财。\r\n", true},
        {"庚申 辛丑 丙戌 癸丑", true, false, "  ★财为马星，发外邦之财。\r\n", false},
        // 禄神 on the hour 申 of 庚 with 甲 偏财 on the year.
        {"甲子 庚申 庚寅 壬申", true, true, "  ★归禄透财，终获福。\r\n", true},
        {"甲子 庚申 庚寅 壬申", true, false, "  ★归禄透财，终获福。\r\n", false},
        // 禄神 on the hour 午 of 己 and 驿马 nowhere; without the spirits the 禄 is unknown.
        {"丙申 辛未 己巳 甲午", false, true, "  ★禄若临时，马不来，此人只是有钱财。\r\n", true},
        {"丙申 辛未 己巳 甲午", false, false, "  ★禄若临时，马不来，此人只是有钱财。\r\n", false},
        // 申子辰 for 戊 at level 4; for 壬.
        {"壬寅 壬辰 戊申 戊子", false, true, "  ★戊人以水为财，申子辰坐库，日旺大富。\r\n", true},
        {"丙申 丙子 壬辰 丁酉", false, true, "  ★壬癸得申子辰局，福优财足。\r\n", true},
        {"丙申 丙子 壬辰 丁酉", false, true, "  ★戊人以水为财，申子辰坐库，日旺大富。\r\n", false},
        // 未 hides 己 偏财 of 乙 and joins 亥卯未.
        {"丁亥 乙卯 乙未 壬寅", true, true, "  ★财库临三合之地，必发万金。\r\n", true},
        // 丙 偏财 of 壬 at 墓 in 戌.
        {"乙巳 丙戌 壬午 戊子", false, true, "  ◆财星入墓小气，守财如命无人情。\r\n", true},
        // 空亡 on the hour 未, 正财 of 甲, 财星 the 仇神.
        {"戊寅 戊申 甲申 癸未", true, true, "  ◆财入空亡为忌，必贫。\r\n", true},
        {"戊寅 戊申 甲申 癸未", true, false, "  ◆财入空亡为忌，必贫。\r\n", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Has(Career(c.pillars, c.male, c.spirits), c.line), c.fires)
            << c.pillars << (c.male ? " 男 " : " 女 ") << (c.spirits ? "" : "(无神煞) ") << c.line;
    }
}

// With the 吉神凶煞 section off no spirit is counted: the lines that need one stay silent
// on every chart.
TEST(CareerTest, SpiritLinesSilentWithoutTheSpirits) {
    const std::string_view spiritLines[] = {
        "  ★杀刃相生，宜武备，如军事，警备等。\r\n",
        "  ★华盖或文昌或空亡同正印同柱，其人可在学术界，文化界，或宗教团体有所成就。\r\n",
        "  ★八字带华盖，又多食神、伤官、偏印，可能是医卜之人，或者作家之类。\r\n",
        "  "
        "★命有劫财羊刃，食伤比官杀强，应尽量从事脑力工作，或专攻一门特殊的才艺或学习一门专业技术。"
        "\r\n",
        "  "
        "★命有劫财羊刃，食伤比官杀弱，应尽量从事极端破坏或极端创造性职业，如军人，警察，情治单位，"
        "工程爆破，发明等较为有利。\r\n",
        "  ★有财星和驿马，做事容易得到收益，且适合做交通，运输，买卖，资讯方面的职业。\r\n",
        "  "
        "★劫煞与正官并，且正官为喜用，其人长相威严，人人敬畏，比较偏向军事或较需要有果断判决性的官"
        "职。\r\n",
        "  ★命带空亡与桃花，多为民间艺人。\r\n",
        "  "
        "★时带马星，无冲破，主招美妻，得外来财物，生子荣贵，财产丰厚，此非父母之财，乃身外之财，招"
        "来产业，宜俭不宜奢。\r\n",
        "  ★食神有吉神相扶，堆金积玉名声显(有天乙贵人或禄)。\r\n",
        "  ★财为马星，发外邦之财。\r\n",
        "  ★时日值天月二德，又逢财官，定主富家。\r\n",
        "  ★归禄透财，终获福。\r\n",
        "  ★禄若临时，马不来，此人只是有钱财。\r\n",
        "  ★命中禄马同贵人，福禄进珠宝。\r\n",
        "  ◆劫财羊刃，伤妻破财(需身旺)。\r\n",
        "  ◆财入空亡为忌，必贫。\r\n",
    };
    const std::string_view charts[] = {
        "丙戌 甲寅 戊午 癸巳", "乙卯 丁未 戊寅 庚寅", "丁巳 甲子 乙卯 癸未", "甲子 庚申 庚寅 壬申",
        "乙酉 乙未 戊辰 壬寅", "庚申 辛丑 丙戌 癸丑", "丙申 辛未 己巳 甲午", "戊寅 戊申 甲申 癸未",
        "己巳 癸巳 壬子 庚申", "辛酉 丁卯 甲寅 甲子", "己丑 壬寅 丁巳 己卯", "壬辰 壬寅 乙丑 壬戌",
    };
    int withSpirits = 0;
    for (const auto pillars : charts) {
        const std::string on = Career(pillars, true, true);
        const std::string off = Career(pillars, true, false);
        for (const auto line : spiritLines) {
            withSpirits += Has(on, line);
            EXPECT_FALSE(Has(off, line)) << pillars << line;
        }
    }
    EXPECT_GT(withSpirits, 10);  // the charts do carry the spirits these lines read
}

TEST(CareerTest, TradeTextsArePresentAndDistinct) {
    EXPECT_EQ(resources::StringResourceCount(7001, 7005), 5u);
    std::set<std::string> texts;
    for (int id = 7001; id <= 7005; ++id) {
        EXPECT_FALSE(S(id).empty()) << id;
        EXPECT_TRUE(S(id).starts_with("四柱喜")) << id;
        texts.insert(S(id));
    }
    EXPECT_EQ(texts.size(), 5u);
}

TEST(CareerTest, DriverWritesTheSectionUnderFlagNine) {
    for (const auto& section : ReportSections()) {
        if (section.flag != 9) continue;
        EXPECT_EQ(section.write, &WriteCareer);
        EXPECT_EQ(section.hint, 907);
        return;
    }
    ADD_FAILURE() << "no section of flag 9";
}

}  // namespace
}  // namespace bazi::report
