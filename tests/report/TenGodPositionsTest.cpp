// The section 十神定位论断 and GodInfo: the pillar clauses with their position verdicts,
// the pair verdicts printed once each, the counts, the season phrase and the tomb.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "SectionFixture.h"
#include "report/ReportDriver.h"
#include "report/TenGodPositions.h"
#include "resources/Strings.h"

namespace bazi::report {
namespace {

using testing::ChartFromPillars;

std::string S(int id) {
    return std::string(resources::StringResource(id));
}

std::string Written(std::string_view pillars) {
    std::string text;
    WriteTenGodPositions(ChartFromPillars(pillars), text);
    return text;
}

// Day 己: 甲 正官 over 子 偏财; 丙 正印 over 寅 正官; day branch 巳 正印; 己 比肩 over 巳 正印.
TEST(TenGodPositions, EveryPillarWithTwoGods) {
    const std::string expected =
        "十神定位论断：\r\n"
        "  ★年干为正官，" +
        S(5129) + "年支为偏财，" + S(5117) + "\r\n" + "  ★月干为正印，" + S(5138) + "月支为正官，" +
        S(5130) + "\r\n" + "  ★日支为正印，" + S(5139) + "\r\n" + "  ★时干为比肩，" + S(5104) +
        "时支为正印，" + S(5140) + "\r\n" + "  ☆" + S(8574) + "\r\n" + "  ☆" + S(8597) + "\r\n" +
        "  ☆比肩坐正印，大吉，经商或偏业均可获利，得贵人扶持，日渐繁荣昌盛，"
        "过分宠爱部下，得罪上司。\r\n" +
        "\r\n";
    EXPECT_EQ(Written("甲子 丙寅 己巳 己巳"), expected);
}

// Day 甲: the year 己未 is 正财 on both (one clause, one verdict); month and hour 辛未 give
// the same pair 正官坐正财, printed once; the day branch 寅 is 比肩 like the day stem, and
// still reads as the branch alone.
TEST(TenGodPositions, SameGodOnBothAndRepeatedPairPrintOnce) {
    const std::string expected =
        "十神定位论断：\r\n"
        "  ★年干和年支都是正财，祖上富有，若再见正官，生于富贵家。\r\n"
        "  ★月干为正官，" +
        S(5130) + "月支为正财，" + S(5122) + "\r\n" + "  ★日支为比肩，" + S(5103) + "\r\n" +
        "  ★时干为正官，" + S(5132) + "时支为正财，子女富有。\r\n" +
        "  ☆正财坐正财，大吉，信用卓著，财源茂盛，主克母亲。男婚美满，"
        "女命子息稀，与子缘薄。\r\n" +
        "  ☆" + S(8575) + "\r\n" + "\r\n";
    EXPECT_EQ(Written("己未 辛未 甲寅 辛未"), expected);
}

TEST(TenGodPositions, PositionVerdictsAreFortyDistinctTexts) {
    EXPECT_EQ(resources::StringResourceCount(5101, 5140), 40u);
    for (int a = 5101; a <= 5140; ++a) {
        EXPECT_FALSE(S(a).empty()) << a;
        for (int b = a + 1; b <= 5140; ++b) EXPECT_NE(S(a), S(b)) << a << " " << b;
    }
    EXPECT_EQ(S(5101), "上有兄姐，或为养子，有独立分家之倾向。");
    EXPECT_EQ(S(5140), "子女仁慈聪明，晚年享福。");
    EXPECT_EQ(S(8500).substr(0, 18), "比肩坐比肩，");
}

TEST(TenGodPositions, IsTheWriterOfFlagFive) {
    for (const auto& section : ReportSections()) {
        if (section.flag == 5) {
            EXPECT_EQ(section.write, &WriteTenGodPositions);
        }
    }
}

struct GodInfoCase {
    std::string_view pillars;
    int god;
    int visible, hidden, tomb;
    std::string_view text;
};

TEST(GodInfo, CountsSeasonAndTomb) {
    const GodInfoCase cases[] = {
        // Day 己 in a 寅 (wood) month: earth is out of season, fire (正印) in season.
        {"甲子 丙寅 己巳 己巳", 0, 2, 0, 0, "  ★比肩信息：天干 2透，失时无力。地支不藏。"},
        {"甲子 丙寅 己巳 己巳", 9, 1, 3, 0,
         "  ★正印信息：天干 1透，得时而旺。地支 3藏，得时而旺。"},
        {"甲子 丙寅 己巳 己巳", 2, 0, 0, 0, "  ★食神信息：天干不透。地支不藏。"},
        // 偏财 (癸) hidden only in 子: no tomb; in 辰 or 丑: a tomb.
        {"甲子 丙寅 己巳 己巳", 4, 0, 1, 0, "  ★偏财信息：天干不透。地支 1藏，失时无力。"},
        {"甲辰 丙寅 己巳 己巳", 4, 0, 1, 1,
         "  ★偏财信息：天干不透。地支 1藏，失时无力。暗藏入库。"},
        {"乙丑 戊寅 己巳 己巳", 4, 0, 1, 1,
         "  ★偏财信息：天干不透。地支 1藏，失时无力。暗藏入库。"},
        // The day stem alone still counts as one visible 比肩.
        {"甲子 丙寅 己巳 庚午", 0, 1, 1, 0,
         "  ★比肩信息：天干 1透，失时无力。地支 1藏，失时无力。"},
        // A 辰 (earth) month: earth in season.
        {"甲辰 戊辰 己巳 己巳", 0, 2, 0, 0, "  ★比肩信息：天干 2透，得时而旺。地支不藏。"},
        {"甲辰 戊辰 己巳 己巳", 1, 1, 4, 1,
         "  ★劫财信息：天干 1透，得时而旺。地支 4藏，得时而旺。暗藏入库。"},
    };
    for (const auto& c : cases) {
        GodInfoResult result;
        GodInfo(ChartFromPillars(c.pillars), c.god, result);
        EXPECT_EQ(result.visible, c.visible) << c.pillars << " " << c.god;
        EXPECT_EQ(result.hidden, c.hidden) << c.pillars << " " << c.god;
        EXPECT_EQ(result.tomb, c.tomb) << c.pillars << " " << c.god;
        EXPECT_EQ(result.text, c.text) << c.pillars << " " << c.god;
    }
}

TEST(GodInfo, AddsCountsKeepsTombAndReplacesText) {
    GodInfoResult result;
    GodInfo(ChartFromPillars("甲辰 丙寅 己巳 己巳"), 4, result);
    GodInfo(ChartFromPillars("甲子 丙寅 己巳 己巳"), 9, result);
    EXPECT_EQ(result.visible, 1);
    EXPECT_EQ(result.hidden, 4);
    EXPECT_EQ(result.tomb, 1);
    EXPECT_EQ(result.text, "  ★正印信息：天干 1透，得时而旺。地支 3藏，得时而旺。");
}

}  // namespace
}  // namespace bazi::report
