// The sections 八字重量 and 命宫寓意: the weights of the four parts, the total with its
// verse for a man and a woman, the month by the solar terms or the lunar month, the
// palace and planet texts and the palace remarks.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "SectionFixture.h"
#include "calendar/Names.h"
#include "report/BoneWeight.h"
#include "report/ReportDriver.h"
#include "resources/Strings.h"

namespace bazi::report {
namespace {

using testing::ChartFromPillars;
using testing::ChartOptions;

std::string S(int id) {
    return std::string(resources::StringResource(id));
}

// The weight line of a chart with the given lunar month and day.
std::string Weighed(std::string_view pillars, int lunarMonth, int lunarDay,
                    const ChartOptions& options = {}) {
    chart::ChartRecord r = ChartFromPillars(pillars, options);
    r.lunarDate.month = static_cast<std::int16_t>(lunarMonth);
    r.lunarDate.day = static_cast<std::int16_t>(lunarDay);
    std::string text;
    WriteBoneWeight(r, text);
    return text;
}

// 甲子 1.2, the 寅 month 0.6, lunar day 15 1.0, hour 巳 1.6: 4.4 两, verse 44.
TEST(BoneWeight, WeighsTheFourPartsAndTakesTheVerseBySex) {
    const std::string line =
        "八字重量：\r\n  【4两4钱】 年1.2两、月0.6两、日1.0两、时1.6两。\r\n骨衡断：";
    EXPECT_EQ(Weighed("甲子 丙寅 己巳 己巳", 6, 15), line + S(7054) + "\r\n\r\n");
    EXPECT_EQ(Weighed("甲子 丙寅 己巳 己巳", 6, 15, {.male = false}), line + S(8024) + "\r\n\r\n");
}

struct WeightCase {
    std::string_view pillars;
    int lunarDay;
    bool male;
    std::string_view expected;
};

TEST(BoneWeight, LightestAndHeaviestBirths) {
    constexpr std::string_view kLightest =
        "短命非业谓大凶，平生灾难事重重，凶祸频临陷逆境，终世困苦事无成。";
    const WeightCase cases[] = {
        {"己巳 庚午 甲子 乙丑", 1, true, "【2两1钱】 年0.5两、月0.5两、日0.5两、时0.6两。"},
        {"己巳 庚午 甲子 乙丑", 1, false, "【2两1钱】 年0.5两、月0.5两、日0.5两、时0.6两。"},
        {"戊午 丙辰 甲子 甲子", 18, true, "【7两1钱】 年1.9两、月1.8两、日1.8两、时1.6两。"},
        {"戊午 丙辰 甲子 甲子", 18, false, "【7两1钱】 年1.9两、月1.8两、日1.8两、时1.6两。"},
    };
    const std::string_view verses[] = {
        kLightest, kLightest, "此命推来大不通，公候将相在其中，一身自有清高福，荣华富贵极品荣。",
        "此命推来洪运高，再不须愁来苦劳，一生自有衣禄福，安享荣华在其中。"};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        EXPECT_EQ(Weighed(c.pillars, 1, c.lunarDay, {.male = c.male}),
                  "八字重量：\r\n  " + std::string(c.expected) + "\r\n骨衡断：" +
                      std::string(verses[i]) + "\r\n\r\n")
            << c.pillars << " " << c.male;
    }
}

// 癸亥 is CycleNumber 0 (the 60th year, 0.7) and the 亥 hour the twelfth (0.6); the 亥
// month is the tenth solar-term month (0.8).
TEST(BoneWeight, LastYearMonthTenAndLastHour) {
    EXPECT_EQ(Weighed("癸亥 癸亥 癸亥 癸亥", 1, 30),
              "八字重量：\r\n  【2两7钱】 年0.7两、月0.8两、日0.6两、时0.6两。\r\n骨衡断：" +
                  S(7037) + "\r\n\r\n");
}

struct MonthCase {
    std::string_view pillars;
    int zhong;
    int lunarMonth;
    std::string_view month;  // the month part
};

TEST(BoneWeight, MonthBySolarTermsOrLunarMonth) {
    const MonthCase cases[] = {
        // By the terms the 丑 month is the twelfth (0.5), whatever the lunar month.
        {"甲子 丁丑 己巳 己巳", 0, 1, "、月0.5两、"},
        {"甲子 丁丑 己巳 己巳", 0, 6, "、月0.5两、"},
        // With zhong the lunar month: lunar month 1 before 立春 weighs as the first month.
        {"甲子 丁丑 己巳 己巳", 1, 1, "、月0.6两、"},
        {"甲子 丁丑 己巳 己巳", 1, 12, "、月0.5两、"},
        {"甲子 丙寅 己巳 己巳", 1, 9, "、月1.8两、"},
        // 子 is the eleventh month (0.9), 寅 the first (0.6).
        {"甲子 丙子 己巳 己巳", 0, 1, "、月0.9两、"},
        {"甲子 丙寅 己巳 己巳", 0, 9, "、月0.6两、"},
    };
    for (const auto& c : cases) {
        const std::string text = Weighed(c.pillars, c.lunarMonth, 15, {.zhong = c.zhong});
        EXPECT_NE(text.find(c.month), std::string::npos)
            << c.pillars << " zhong " << c.zhong << ": " << text;
    }
    // The total follows the month: 1.2 + 0.6 + 1.0 + 1.6 with zhong, 0.5 without.
    EXPECT_NE(Weighed("甲子 丁丑 己巳 己巳", 1, 15, {.zhong = 1}).find("【4两4钱】"),
              std::string::npos);
    EXPECT_NE(Weighed("甲子 丁丑 己巳 己巳", 1, 15, {.zhong = 0}).find("【4两3钱】"),
              std::string::npos);
}

// ---- 命宫寓意 ----------------------------------------------------------------------------
constexpr std::string_view kHuaGaiVoid =
    "  ★命宫带有华盖和空亡，并且有孤辰寡宿，特适合学艺之研究，成就也大。为人雅洁高致，财业自微，"
    "故应主名不主利。此格主孤独，虽贵少子，六亲亦属无情，可能将以沙门终老。\r\n";
constexpr std::string_view kBlade =
    "  ★命宫带羊刃，且命旺无依，性情刚烈，易于冲动，应注意流年与命宫支相冲克，以防意外灾祸。如八字"
    "清纯不杂，七杀化印相生且驾刃，则胆略才干，堪负方面责任，延誉四方，无论创办新事业，或任重大之"
    "职，皆能举轻若重。\r\n";
constexpr std::string_view kYiMa =
    "  ★命宫有驿马，必远走他乡发展；命支坐财星，主发财快速，事业有成，每可聚获横财而富。命支坐七杀"
    "，可能成为外交官或出外征战的将领。\r\n";

// The planet text of each palace branch, by BranchIndex 亥 .. 戌: 子丑 8250, 寅亥 8251,
// 卯戌 8252, 辰酉 8253, 巳申 8254, 午 8255, 未 8256.
constexpr int kPlanets[12] = {8251, 8250, 8250, 8251, 8252, 8253,
                              8254, 8255, 8256, 8254, 8253, 8252};

// The opening two lines of the section for palace branch P.
std::string PalaceLines(int palace) {
    return "命宫寓意：\r\n  ★" + S(8230 + palace) + "\r\n  ★" + S(kPlanets[palace]) + "\r\n";
}

// 寅 month, 巳 hour, 甲 year: the palace is 甲戌, with no remark.
TEST(LifePalace, ComputedPalaceOfAChart) {
    const chart::ChartRecord r = ChartFromPillars("甲子 丙寅 己巳 己巳");
    ASSERT_EQ(r.lifePalace, 11);
    std::string text;
    WriteLifePalace(r, text);
    EXPECT_EQ(text, "命宫寓意：\r\n  ★" + S(8241) + "\r\n  ★" + S(8252) + "\r\n\r\n");
}

TEST(LifePalace, PlanetTextOfEachPalacePair) {
    for (int p = 0; p < 12; ++p) {
        chart::ChartRecord r = ChartFromPillars("甲午 丙寅 壬寅 庚子");
        r.lifePalace = static_cast<std::uint8_t>(calendar::CycleOf(p % 2 == 1 ? 1 : 2, p));
        std::string text;
        WriteLifePalace(r, text);
        EXPECT_TRUE(text.starts_with(PalaceLines(p))) << p;
    }
}

struct RemarkCase {
    std::string_view pillars;
    int palace;  // BranchIndex
    std::string_view remarks;
};

TEST(LifePalace, RemarksByTheBranchesWithOrWithoutTheSpiritsSection) {
    const std::string both = std::string(kBlade) + std::string(kYiMa);
    // Year 子: 华盖 辰, 驿马 寅, 孤辰 寅, 寡宿 戌. Day 庚午: 华盖 戌, 驿马 申, void 戌 亥, blade
    // 酉.
    const RemarkCase cases[] = {
        {"甲子 丙寅 庚午 丙子", 11, kHuaGaiVoid},
        {"甲子 丙寅 庚午 丙子", 10, kBlade},
        {"甲子 丙寅 庚午 丙子", 3, kYiMa},  // the year's 驿马
        {"甲子 丙寅 庚午 丙子", 9, kYiMa},  // the day's 驿马
        {"甲子 丙寅 庚午 丙子", 0, ""},     // void only
        {"甲子 丙寅 庚午 丙子", 5, ""},     // the year's 华盖, not void
        // 壬午: 戌 is 华盖 and 寡宿 but not void (void 申 酉).
        {"甲子 丙寅 壬午 庚子", 11, ""},
        // 丁卯: 戌 is void and 寡宿 but no 华盖 (华盖 辰 and 未).
        {"甲子 丙寅 丁卯 庚子", 11, ""},
        // Year 午: 戌 is 华盖 and void but neither 孤辰 (申) nor 寡宿 (辰).
        {"甲午 丙寅 庚午 丙子", 11, ""},
        // 丁卯: 巳 is the blade of 丁 and the 驿马 of 卯: both, in this order.
        {"甲子 丙寅 丁卯 庚子", 6, both},
    };
    for (const auto& c : cases) {
        for (const std::string flags : {"1111111111111111111111111", "1011111111111111111111111"}) {
            chart::ChartRecord r = ChartFromPillars(c.pillars, {.sectionFlags = flags});
            r.lifePalace =
                static_cast<std::uint8_t>(calendar::CycleOf(c.palace % 2 == 1 ? 1 : 2, c.palace));
            std::string text;
            WriteLifePalace(r, text);
            EXPECT_EQ(text, PalaceLines(c.palace) + std::string(c.remarks) + "\r\n")
                << c.pillars << " palace " << c.palace << " flags " << flags;
        }
    }
}

TEST(BoneWeightAndLifePalace, AreTheWritersOfFlagsSixAndSeven) {
    for (const auto& section : ReportSections()) {
        if (section.flag == 6) {
            EXPECT_EQ(section.write, &WriteBoneWeight);
        }
        if (section.flag == 7) {
            EXPECT_EQ(section.write, &WriteLifePalace);
        }
    }
}

}  // namespace
}  // namespace bazi::report
