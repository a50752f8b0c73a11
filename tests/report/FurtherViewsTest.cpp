// The further views: each text pinned on chosen charts, the constant tables, the
// single-precision sums and the yin-yang level search at its edges, and the texts the
// views read.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "SectionFixture.h"
#include "calendar/Names.h"
#include "report/FurtherViews.h"
#include "report/QuickView.h"
#include "resources/Strings.h"

namespace bazi::report {
namespace {

using resources::StringResource;
using testing::ChartFromPillars;

chart::ChartRecord Chart(std::string_view pillars) {
    chart::ChartRecord r = ChartFromPillars(pillars);
    r.birthInput.name = "测试";
    return r;
}
std::string S(int id) {
    return std::string(StringResource(id));
}
int BranchOf(std::string_view name) {
    return static_cast<int>(calendar::kBranchText.find(name) / 3);
}
int StemOf(std::string_view name) {
    return static_cast<int>(calendar::kStemText.find(name) / 3);
}

// ---- 年月日时断命 ------------------------------------------------------------------------

TEST(FurtherViewsDate, HourTextSplitAtItsFirstTwoStars) {
    const struct {
        std::string_view hour, lines;
    } cases[] = {
        {"子时生人，聪明*适业：文教*吉凶年：寅年吉",
         "子时生人，聪明\r\n    适业：文教\r\n    吉凶年：寅年吉"},
        {"甲*乙*丙*丁", "甲\r\n    乙\r\n    丙*丁"},  // a third star stays in the last part
        {"甲*乙", "甲\r\n    乙\r\n    "},
        {"甲", "甲\r\n    \r\n    "},
        {"*适业*", "\r\n    适业\r\n    "},
        {"", "\r\n    \r\n    "},  // a missing hour text keeps the layout
    };
    for (const auto& c : cases) EXPECT_EQ(HourVerdictLines(c.hour), c.lines) << c.hour;
}

TEST(FurtherViewsDate, TextOfTheFourVerdicts) {
    const struct {
        std::string_view pillars;
        int month, day;
        int yearId, monthId, dayId, hourId;
    } cases[] = {
        {"甲子 丙寅 己巳 己巳", 1, 1, 1101, 1201, 1221, 1266},
        {"癸亥 甲子 乙丑 癸亥", 12, 30, 1100, 1212, 1250, 1260},
        {"壬戌 甲子 乙丑 壬戌", 6, 15, 1159, 1206, 1235, 1271},
    };
    for (const auto& c : cases) {
        auto r = Chart(c.pillars);
        r.lunarDate.month = static_cast<std::int16_t>(c.month);
        r.lunarDate.day = static_cast<std::int16_t>(c.day);
        const std::string year(c.pillars.substr(0, 6));
        EXPECT_EQ(DateVerdictText(r), "★" + year + "年生:" + S(c.yearId) + "\r\n\r\n●" +
                                          S(c.monthId) + "\r\n\r\n●" + S(c.dayId) + "\r\n\r\n●" +
                                          HourVerdictLines(S(c.hourId)))
            << c.pillars;
    }
}

// ---- 鬼谷子两头钳 ------------------------------------------------------------------------

TEST(FurtherViewsTwoEnds, IdsOfYearStemAndHourPillar) {
    const struct {
        std::string_view pillars;
        int first, second;
    } cases[] = {
        {"癸亥 甲子 乙丑 癸丑", 8600, 9200},  // the first of both kinds
        {"辛酉 甲子 乙丑 甲申", 9090, 9281}, {"甲子 甲子 乙丑 甲子", 8666, 9211},
        {"癸亥 甲子 乙丑 癸亥", 8605, 9200},  // 亥 closes the last pair 戌亥
        {"壬戌 甲子 乙丑 壬戌", 9199, 9299},  // the last of both kinds
    };
    for (const auto& c : cases) {
        const auto r = Chart(c.pillars);
        EXPECT_EQ(TwoEndsPincerIds(r), std::make_pair(c.first, c.second)) << c.pillars;
        EXPECT_EQ(TwoEndsPincerText(r), S(c.first) + S(c.second)) << c.pillars;
    }
}

// ---- 六十甲子性格断 ----------------------------------------------------------------------

constexpr std::string_view kKnowledge =
    "[1]\r\n"
    "甲子\r\n"
    "\r\n"
    "  诗曰一段。  \r\n"
    "\r\n"
    "一、其一。\r\n"
    "[end]   \r\n"
    "  [10]  \r\n"
    "甲戌\r\n"
    "二、其二。\r\n"
    "有[end]在中\r\n"
    "不再抄。\r\n"
    "[0]\r\n"
    "癸亥\r\n"
    "末段无结束行。\r\n";

TEST(FurtherViewsCycle, SectionOfTheYearPillar) {
    const struct {
        int cycle;
        std::string_view text;
    } cases[] = {
        {1, "甲子\r\n\r\n诗曰一段。\r\n\r\n一、其一。\r\n\r\n"},  // "[end]   " ends it
        {10, "甲戌\r\n\r\n二、其二。\r\n\r\n"},                   // "[end]" inside a line
        {0, "癸亥\r\n\r\n末段无结束行。\r\n\r\n"},                // runs to the end
        {11, ""},                                                 // a missing key
    };
    for (const auto& c : cases) EXPECT_EQ(CycleSection(kKnowledge, c.cycle), c.text) << c.cycle;
    EXPECT_EQ(CycleSection("", 1), "");
    // The key is a whole line: "[1]" does not start the section "[10]".
    EXPECT_EQ(CycleSection("[10]\r\n甲戌\r\n[end]\r\n", 1), "");
}

TEST(FurtherViewsCycle, ReadsTheKnowledgeText) {
    const auto r = Chart("丙寅 甲子 乙丑 丙子");
    EXPECT_EQ(CyclePersonalityText(r), CycleSection(resources::KnowledgeText("jiaziduan"), 3));
}

// ---- 小儿关煞 ----------------------------------------------------------------------------

constexpr std::string_view kBarriersIntro =
    "此法适用于10岁以下小儿，如有触犯关煞，只需注意安全、小心谨慎，就可免除灾祸。\r\n\r\n"
    "※犯有以下关煞：\r\n\r\n";

TEST(FurtherViewsChildren, TablesHoldThirtyOneBarriersOfBranchNames) {
    const auto& tables = ChildBarrierTables();
    EXPECT_EQ(tables[0].count, 9u);
    EXPECT_EQ(tables[1].count, 14u);
    EXPECT_EQ(tables[2].count, 8u);
    std::set<std::string_view> names;
    for (const auto& table : tables) {
        const std::size_t keys = table.key == BarrierKey::DayStem ? 10 : 12;
        for (std::size_t i = 0; i < table.count; ++i) {
            const auto& b = table.barriers[i];
            names.insert(b.line);
            EXPECT_TRUE(b.line.ends_with("。）")) << b.line;
            for (std::size_t k = 0; k < 12; ++k) {
                const std::string_view cell = b.hours[k];
                EXPECT_EQ(cell.empty(), k >= keys) << b.line << " " << k;
                for (std::size_t at = 0; at < cell.size(); at += 4) {
                    EXPECT_LT(BranchOf(cell.substr(at, 3)), 12) << b.line << " " << cell;
                    if (at + 3 < cell.size()) {
                        EXPECT_EQ(cell[at + 3], ' ') << cell;
                    }
                }
            }
        }
    }
    EXPECT_EQ(names.size(), 31u);
}

TEST(FurtherViewsChildren, ChosenChartsPinned) {
    // Year 子, month 寅, day 己, hour 巳: two tests of each branch table, three of the stems.
    EXPECT_EQ(ChildBarriersText(Chart("甲子 丙寅 己巳 己巳")),
              std::string(kBarriersIntro) +
                  "◆短命关（主夜叫惊啼患，幼年宜小心看护养育。）\r\n"
                  "◆天吊关（宜过房或认养父母。）\r\n"
                  "◆四柱关（忌远行，坐车小心。）\r\n"
                  "◆四季关（幼年多病厄，人命逢之有始无终。）\r\n"
                  "◆午日关（午日内勿往外婆家，主惊风吐乳，意恐外婆疼外孙，给予零嘴喂食。）\r\n"
                  "◆落井关（勿近水井坑洞。）\r\n"
                  "◆断肠关（勿看杀猪、羊、鸡、鸭等宰杀之事恐惊吓。）\r\n");
    // Year 酉, month 亥, day 癸, hour 亥: the last columns of every table.
    EXPECT_EQ(ChildBarriersText(Chart("癸酉 癸亥 癸卯 癸亥")),
              std::string(kBarriersIntro) +
                  "◆撞命关（难养宜过房。）\r\n"
                  "◆将军箭（勿入阴庙，三、六、九、十二月忌去将军庙。）\r\n"
                  "◆金锁关（勿带金银锁片、钱币恐入口内。）\r\n"
                  "◆雷公关（勿抱高空或高处爬玩，命带天月二德贵人可解。）\r\n");
    EXPECT_EQ(ChildBarriersText(Chart("甲子 辛未 甲子 丙寅")), kBarriersIntro);
}

TEST(FurtherViewsChildren, KeysPickTheirColumn) {
    const auto& tables = ChildBarrierTables();
    auto holds = [&](std::string_view pillars, std::size_t table, std::size_t row) {
        const auto r = Chart(pillars);
        return MeetsChildBarrier(r, tables[table].key, tables[table].barriers[row]);
    };
    // 天狗关 (year 子) holds for the 戌 hour only.
    for (int h = 0; h < 12; ++h) {
        auto r = Chart("甲子 丙寅 己巳 己巳");
        r.pillars[chart::Pillar::Hour] =
            static_cast<std::int16_t>(calendar::CycleOf(h % 2 == 1 ? 1 : 2, h));
        EXPECT_EQ(MeetsChildBarrier(r, BarrierKey::YearBranch, tables[0].barriers[8]),
                  h == BranchOf("戌"))
            << h;
    }
    EXPECT_TRUE(holds("甲子 甲子 乙丑 丙子", 1, 11));   // 金锁关: 子 month, 子 hour
    EXPECT_TRUE(holds("甲子 乙亥 乙丑 丁亥", 1, 11));   // and 亥 month, 亥 hour
    EXPECT_TRUE(holds("甲子 戊辰 乙丑 壬申", 1, 12));   // 断桥关: 辰 month, 申 hour
    EXPECT_FALSE(holds("甲子 戊辰 乙丑 丙寅", 1, 12));  // 寅 is the hour of a 寅 month
    EXPECT_TRUE(holds("甲子 甲子 癸卯 癸亥", 2, 1));    // 雷公关: 癸 day, 亥 hour
    EXPECT_FALSE(holds("甲子 甲子 壬寅 癸亥", 2, 1));   // 壬 day wants 酉
    EXPECT_TRUE(holds("甲子 甲子 甲子 庚午", 2, 0));    // 午日关 of 甲 is 午
    EXPECT_FALSE(holds("甲子 甲子 甲子 乙丑", 2, 0));
}

// ---- 李氏四柱量化 ------------------------------------------------------------------------

TEST(FurtherViewsElements, MonthFactorsAndWeights) {
    const struct {
        std::string_view month;
        int element;
        float factor;
    } factors[] = {
        {"子", 0, 2.0f},   {"子", 2, 0.5f}, {"丑", 3, 1.512f}, {"卯", 1, 2.0f},
        {"辰", 0, 0.8f},   {"午", 2, 1.7f}, {"未", 3, 1.674f}, {"酉", 4, 2.0f},
        {"戌", 4, 1.498f}, {"亥", 0, 1.7f}, {"亥", 4, 0.912f}, {"申", 1, 0.795f},
    };
    for (const auto& f : factors) {
        EXPECT_EQ(ElementMonthFactor(BranchOf(f.month), f.element), f.factor) << f.month;
    }
    // Every branch's weights follow its hidden stems and make 100.
    for (int b = 0; b < 12; ++b) {
        const auto stems = calendar::HiddenStems(b).size();
        int sum = 0;
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(ElementHiddenWeight(b, k) > 0, static_cast<std::size_t>(k) < stems) << b;
            sum += ElementHiddenWeight(b, k);
        }
        EXPECT_EQ(sum, 100) << b;
    }
    EXPECT_EQ(ElementHiddenWeight(BranchOf("亥"), 0), 30);
    EXPECT_EQ(ElementHiddenWeight(BranchOf("寅"), 2), 10);
    EXPECT_EQ(ElementHiddenWeight(BranchOf("戌"), 2), 60);
    EXPECT_EQ(ElementHiddenWeight(BranchOf("巳"), 1), 60);
}

TEST(FurtherViewsElements, ChosenChartPinned) {
    // Month 寅 (水 .862 木 1.571 火 1.548 土 .924 金 .716); day 己, so 土 and 火 support it.
    EXPECT_EQ(ElementQuantityText(Chart("甲子 丙寅 己巳 己巳")),
              "命主：测试\r\n"
              "\r\n"
              "四柱：甲子  丙寅  己巳  己巳\r\n"
              "\r\n"
              "五行总分：988.4，平均分：197.7\r\n"
              "\r\n"
              "水：86.2，平均比43.61％，占8.72％\r\n"
              "木：251.4，平均比127.16％，占25.43％\r\n"
              "火：387.0，平均比195.78％，占39.16％\r\n"
              "土：249.5，平均比126.21％，占25.24％\r\n"
              "金：14.3，平均比7.24％，占1.45％\r\n"
              "\r\n"
              "己生助力量：636.5，占64.40％\r\n"
              "克泄耗力量：351.9，占35.60％\r\n");
}

TEST(FurtherViewsElements, SinglePrecisionSums) {
    // Water in a 戌 month is 170 × 0.795 = 135.15 in decimals. The stored factor is a
    // little above 0.795, and the sums keep it: 135.2. Products rounded to single
    // precision before they are added would print 135.1.
    const auto r = Chart("戊辰 甲戌 壬申 丁丑");
    EXPECT_EQ(ElementQuantitySums(r)[0], 135.150009f);
    EXPECT_EQ(ElementQuantityText(r),
              "命主：测试\r\n"
              "\r\n"
              "四柱：戊辰  甲戌  壬申  丁丑\r\n"
              "\r\n"
              "五行总分：959.8，平均分：192.0\r\n"
              "\r\n"
              "水：135.2，平均比70.41％，占14.08％\r\n"
              "木：87.6，平均比45.65％，占9.13％\r\n"
              "火：111.3，平均比57.99％，占11.60％\r\n"
              "土：475.9，平均比247.92％，占49.58％\r\n"
              "金：149.8，平均比78.04％，占15.61％\r\n"
              "\r\n"
              "己生助力量：285.0，占29.69％\r\n"
              "克泄耗力量：674.8，占70.31％\r\n");
}

// ---- 其他四柱量化 ------------------------------------------------------------------------

constexpr std::string_view kYinYangTable =
    "阴阳原值表：\r\n+7=丙、巳\r\n+6=未\r\n+5=丁、午\r\n+3=甲、寅\r\n+2=辰\r\n+1=乙、戊、卯\r\n"
    "-1=己、庚、申\r\n-2=戌\r\n-3=辛、酉\r\n-5=壬、亥\r\n-6=丑\r\n-7=癸、子\r\n";

TEST(FurtherViewsBalance, StemAndHiddenStemFactors) {
    const struct {
        std::string_view month, stem;
        float factor;
    } stems[] = {
        {"子", "甲", 1.2f},  {"子", "癸", 1.2f},  {"丑", "辛", 1.14f}, {"辰", "壬", 1.04f},
        {"未", "己", 1.16f}, {"戌", "庚", 1.16f}, {"亥", "壬", 1.14f}, {"亥", "乙", 1.2f},
    };
    for (const auto& s : stems) {
        EXPECT_EQ(BalanceStemFactor(BranchOf(s.month), StemOf(s.stem)), s.factor) << s.month;
    }
    const struct {
        std::string_view branch;
        int k;
        std::string_view month;
        float factor;
    } hidden[] = {
        // share × P as the nearest float to the decimal product: 0.84 and 0.342 differ
        // from the single-precision products 0.7f × 1.2f and 0.3f × 1.14f.
        {"寅", 0, "子", 0.84f},
        {"亥", 0, "寅", 0.342f},
        {"辰", 2, "辰", 0.208f},
        {"子", 0, "亥", 1.14f},
        {"寅", 2, "子", 0.0f},  // 戊 in 寅 has no share
        {"午", 0, "午", 0.0f},  // nor 己 in 午
        {"卯", 1, "子", 0.0f},  // 卯 hides one stem only
        // the fourteen entries held apart from the product
        {"亥", 1, "戌", 0.724f},
        {"丑", 1, "辰", 0.23f},
        {"丑", 1, "酉", 0.248f},
        {"寅", 1, "戌", 0.342f},
        {"寅", 1, "亥", 0.318f},
        {"辰", 1, "巳", 0.6f},
        {"辰", 2, "巳", 0.2f},
        {"巳", 0, "巳", 0.3f},
        {"巳", 1, "巳", 0.84f},
        {"巳", 1, "未", 0.798f},
        {"巳", 1, "亥", 0.742f},
        {"午", 1, "亥", 1.06f},
        {"未", 2, "亥", 0.318f},
        {"戌", 1, "亥", 0.212f},
    };
    for (const auto& h : hidden) {
        EXPECT_EQ(BalanceHiddenFactor(BranchOf(h.branch), h.k, BranchOf(h.month)), h.factor)
            << h.branch << h.k << h.month;
    }
    EXPECT_NE(0.84f, 0.7f * 1.2f);
}

TEST(FurtherViewsBalance, ChosenChartsPinned) {
    // Strong: 土 and 火 make 5.36 against 3.54, so 金 水 木 are wanted; V = 19.2.
    EXPECT_EQ(BalanceQuantityText(Chart("甲子 丙寅 己巳 己巳")),
              std::string("命主：测试\r\n"
                          "\r\n"
                          "四柱：甲子  丙寅  己巳  己巳\r\n"
                          "\r\n"
                          "五行总数值：8.9，平均数值：1.8\r\n"
                          "\r\n"
                          "水：1.00，平均比56.19％，占11.24％\r\n"
                          "木：1.94，平均比108.90％，占21.78％\r\n"
                          "火：3.24，平均比182.06％，占36.41％\r\n"
                          "土：2.12，平均比119.13％，占23.83％\r\n"
                          "金：0.60，平均比33.72％，占6.74％\r\n"
                          "\r\n"
                          "同类数值：5.36，占60.24％\r\n"
                          "异类数值：3.54，占39.76％\r\n"
                          "同类比异类数值大，日主强，以金、水、木为喜用（此为平衡用神）\r\n"
                          "\r\n"
                          "阴阳值：19.2，无调候用神\r\n"
                          "\r\n") +
                  std::string(kYinYangTable));
    // Weak: 3.40 against 5.46, so 土 and 火 are wanted; V = 2.4 lies between +3 and +2.
    EXPECT_EQ(BalanceQuantityText(Chart("辛亥 丁卯 己卯 庚午")),
              std::string("命主：测试\r\n"
                          "\r\n"
                          "四柱：辛亥  丁卯  己卯  庚午\r\n"
                          "\r\n"
                          "五行总数值：8.9，平均数值：1.8\r\n"
                          "\r\n"
                          "水：0.70，平均比39.50％，占7.90％\r\n"
                          "木：2.76，平均比155.76％，占31.15％\r\n"
                          "火：2.40，平均比135.44％，占27.09％\r\n"
                          "土：1.00，平均比56.43％，占11.29％\r\n"
                          "金：2.00，平均比112.87％，占22.57％\r\n"
                          "\r\n"
                          "同类数值：3.40，占38.37％\r\n"
                          "异类数值：5.46，占61.63％\r\n"
                          "同类比异类数值小，日主弱，以土、火为喜用（此为平衡用神）\r\n"
                          "\r\n"
                          "阴阳值：2.4，甲、寅、辰为调候用神\r\n"
                          "\r\n") +
                  std::string(kYinYangTable));
}

TEST(FurtherViewsBalance, ClimateLineAtTheLevelEdges) {
    const struct {
        float value;
        std::string_view line;
    } cases[] = {
        {7.0f, "，无调候用神\r\n\r\n"},
        {100.0f, "，无调候用神\r\n\r\n"},
        {std::nextafter(7.0f, 0.0f), "，丙、巳、未为调候用神\r\n\r\n"},
        {6.5f, "，丙、巳、未为调候用神\r\n\r\n"},
        {6.0f, "，丙、巳、未为调候用神\r\n\r\n"},
        {std::nextafter(6.0f, 0.0f), "，未、丁、午为调候用神\r\n\r\n"},
        {4.0f, "，丁、午、甲、寅为调候用神\r\n\r\n"},
        {1.0f, "，辰、乙、戊、卯为调候用神\r\n\r\n"},
        {0.0f, "，乙、戊、卯、己、庚、申为调候用神\r\n\r\n"},
        {-4.0f, "，辛、酉、壬、亥为调候用神\r\n\r\n"},
        {-6.5f, "，丑、癸、子为调候用神\r\n\r\n"},
        {-7.0f, "，丑、癸、子为调候用神\r\n\r\n"},
        {std::nextafter(-7.0f, -8.0f), "，无调候用神\r\n\r\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(ClimateGodLine(c.value), c.line) << c.value;
}

TEST(FurtherViewsBalance, YinYangValueOfCharts) {
    const struct {
        std::string_view pillars;
        float value;
        std::string_view line;
    } cases[] = {
        // 午 month: 午 counts 5 × 1.2; the sum is 7 exactly, at the top edge.
        {"己卯 戊午 壬寅 甲申", 7.0f, "阴阳值：7.0，无调候用神\r\n\r\n"},
        // 申 month: 庚 and 申 and 酉 count 1.2-fold; −7 exactly, the bottom level.
        {"壬子 庚申 丁酉 戊午", -7.0f, "阴阳值：-7.0，丑、癸、子为调候用神\r\n\r\n"},
        {"甲辰 丁亥 癸丑 丙子", -13.0f, "阴阳值：-13.0，无调候用神\r\n\r\n"},
        // 寅 month: 乙 寅 卯 count 1.2-fold. In decimals the sum is 5; in single precision
        // it stays just below, so the levels are +5 and +3.
        {"乙丑 丙寅 己丑 丁卯", std::nextafter(5.0f, 0.0f),
         "阴阳值：5.0，丁、午、甲、寅为调候用神\r\n\r\n"},
    };
    for (const auto& c : cases) {
        const auto r = Chart(c.pillars);
        EXPECT_EQ(YinYangValue(r), c.value) << c.pillars;
        const std::string text = BalanceQuantityText(r);
        EXPECT_NE(text.find(c.line), std::string::npos) << c.pillars << "\n" << text;
    }
}

// ---- the quick view ----------------------------------------------------------------------

TEST(FurtherViewsQuick, ListItems) {
    const auto& items = QuickViewItems();
    EXPECT_EQ(items[0], "八字命盘");
    EXPECT_EQ(items[5], "穷通宝鉴-调侯用神参考");
    EXPECT_EQ(items[8], "命宫寓意");
    EXPECT_EQ(items[9], " ");
    EXPECT_EQ(items[17], "有利选择");
    EXPECT_EQ(items[18], " ");
    EXPECT_EQ(items[19], "未交大运前的运势");
    EXPECT_EQ(items[22], "第三步大运");
    EXPECT_EQ(items[27], "第八步大运");
    EXPECT_TRUE(IsQuickViewSeparator(items[9]));
    EXPECT_FALSE(IsQuickViewSeparator(items[0]));
}

TEST(FurtherViewsQuick, PositionsInGbBytes) {
    // Two ASCII bytes, two characters and a line end before the first heading: 8 GB bytes.
    const std::string report =
        "ab八字\r\n终身卦：\r\n  ★卦\r\n命局生克制化：\r\n终身卦\r\n第三步大运 【";
    const struct {
        std::string_view item;
        std::optional<std::size_t> position;
    } cases[] = {
        {"八字命盘", 0},       // the top, whether or not the report holds it
        {"终身卦", 8},         // the first occurrence wins
        {"命局生克制化", 26},  // after 8 + 10 + 8 bytes (★ is two)
        {"第三步大运", 50},
        {" ", std::nullopt},  // a separator moves nothing
        {"", std::nullopt},
        {"吉神凶煞", std::nullopt},  // a section that is switched off
        {"终身卦 ", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(QuickViewPosition(report, c.item), c.position) << c.item;

    const auto entries = QuickViewPositions(report);
    ASSERT_EQ(entries.size(), kQuickViewItemCount);
    EXPECT_EQ(entries[1].item, "终身卦");
    EXPECT_EQ(entries[1].position, 8u);
    EXPECT_EQ(entries[22].position, 50u);
    EXPECT_FALSE(entries[9].position);
    EXPECT_EQ(entries[0].position, 0u);
}

// ---- the views by name and the texts they read ----------------------------------------------

TEST(FurtherViewsList, NamesCaptionsAndBuilders) {
    const std::string_view captions[] = {"年月日时断命", "鬼谷子两头钳", "六十甲子性格断",
                                         "小儿关煞",     "李氏四柱量化", "其他四柱量化"};
    const auto r = Chart("甲子 丙寅 己巳 己巳");
    std::set<std::string_view> names;
    for (std::size_t i = 0; i < FurtherViews().size(); ++i) {
        const auto& v = FurtherViews()[i];
        EXPECT_EQ(v.caption, captions[i]);
        names.insert(v.name);
    }
    EXPECT_EQ(names.size(), 6u);
    EXPECT_EQ(FurtherViews()[3].build(r), ChildBarriersText(r));
    EXPECT_EQ(FurtherViews()[5].build(r), BalanceQuantityText(r));
}

// The verdict texts come from their own resource files; each kind is checked once its
// file is there: every id present, none empty, no two alike, in the form the views read.
TEST(FurtherViewsTexts, VerdictResourcesComplete) {
    const struct {
        int first, last;
        std::string_view kind;
    } ranges[] = {
        {1100, 1159, "year"}, {1201, 1212, "month"},    {1221, 1250, "day"},
        {1260, 1271, "hour"}, {8600, 9199, "two ends"}, {9200, 9299, "verdict"},
    };
    int present = 0;
    for (const auto& range : ranges) {
        if (resources::StringResourceCount(range.first, range.last) == 0) continue;
        ++present;
        std::set<std::string_view> seen;
        for (int id = range.first; id <= range.last; ++id) {
            const std::string_view text = StringResource(id);
            EXPECT_TRUE(resources::HasStringResource(id)) << range.kind << " " << id;
            EXPECT_FALSE(text.empty()) << id;
            EXPECT_TRUE(seen.insert(text).second) << "repeated text " << id;
            if (range.first == 1260) {
                const auto star = text.find('*');
                EXPECT_NE(star, std::string_view::npos) << id;
                EXPECT_NE(text.find('*', star + 1), std::string_view::npos) << id;
            }
            if (range.first == 9200) {
                EXPECT_TRUE(text.starts_with("判断\r\n")) << id;
            }
            if (range.first == 8600) {
                EXPECT_NE(text.find("（解）"), std::string_view::npos) << id;
            }
        }
    }
    if (present == 0) GTEST_SKIP() << "the verdict texts are not in the resources yet";
}

TEST(FurtherViewsTexts, JiaziduanSectionsComplete) {
    const std::string_view knowledge = resources::KnowledgeText("jiaziduan");
    if (knowledge.empty()) GTEST_SKIP() << "the knowledge text jiaziduan is not there yet";
    std::set<std::string> seen;
    for (int cycle = 0; cycle < 60; ++cycle) {
        const std::string section = CycleSection(knowledge, cycle);
        const std::string name = std::string(calendar::StemName(calendar::CycleStem(cycle))) +
                                 std::string(calendar::BranchName(calendar::CycleBranch(cycle)));
        EXPECT_TRUE(section.starts_with(name + "\r\n\r\n")) << cycle;
        EXPECT_NE(section.find("一、"), std::string::npos) << cycle;
        EXPECT_TRUE(seen.insert(section).second) << cycle;
    }
    // The sections run [1] … [59], then [0].
    std::size_t last = 0;
    for (int n = 1; n <= 60; ++n) {
        const std::string key = "[" + std::to_string(n % 60) + "]\r\n";
        const auto at = knowledge.find(key);
        ASSERT_NE(at, std::string_view::npos) << key;
        EXPECT_GT(at + 1, last) << key;
        last = at + 1;
    }
}

}  // namespace
}  // namespace bazi::report
