#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "chart/Strength.h"
#include "resources/Strings.h"
#include "tests/chart/StrengthFixture.h"

namespace bazi::chart {
namespace {

using strength_fixture::Analyse;
using strength_fixture::MakeChart;
using Roles = std::array<std::uint8_t, kRoles>;

// ---- the arithmetic tables ------------------------------------------------------

TEST(StrengthArithmeticTest, WeightTimesFactorTruncatesTheExactProduct) {
    struct Row {
        int weight;
        std::array<int, 10> byGod;
    };
    const Row rows[] = {
        {3, {6, 5, 2, 3, 2, 2, 1, 1, 4, 3}},
        {5, {10, 8, 4, 5, 3, 4, 2, 3, 7, 6}},
        {7, {14, 12, 6, 7, 4, 5, 3, 4, 10, 8}},
        {9, {18, 15, 8, 9, 6, 7, 4, 5, 13, 11}},
        {10, {20, 17, 8, 10, 6, 8, 5, 6, 15, 12}},
        {12, {24, 21, 10, 12, 8, 9, 6, 7, 18, 15}},
        {18, {36, 31, 16, 18, 12, 14, 9, 10, 27, 22}},
        {30, {60, 52, 26, 30, 20, 24, 15, 18, 45, 37}},
        {36, {72, 63, 32, 36, 25, 28, 18, 21, 54, 45}},
    };
    for (const auto& row : rows) {
        for (int k = 0; k < 10; ++k) {
            EXPECT_EQ(WeightTimesFactor(row.weight, k), row.byGod[static_cast<std::size_t>(k)])
                << "weight " << row.weight << " k " << k;
        }
    }
}

TEST(StrengthArithmeticTest, CombinationAmountsCapTheFactorAtOne) {
    struct Row {
        int base;
        std::array<int, 10> byGod;
    };
    const Row rows[] = {
        {81, {81, 81, 72, 81, 56, 64, 40, 48, 81, 81}},
        {120, {120, 120, 107, 120, 83, 96, 60, 72, 120, 120}},
        {150, {150, 150, 134, 150, 104, 120, 75, 90, 150, 150}},
        {45, {45, 45, 40, 45, 31, 36, 22, 27, 45, 45}},
    };
    for (const auto& row : rows) {
        for (int k = 0; k < 10; ++k) {
            EXPECT_EQ(CombinationAmount(row.base, k), row.byGod[static_cast<std::size_t>(k)])
                << "base " << row.base << " k " << k;
        }
    }
}

TEST(StrengthArithmeticTest, DaySupportTruncatesTowardZero) {
    const std::array<std::array<int, 9>, 10> table = {{
        {0, 18, 36, 54, 72, 90, 108, 126, 144},
        {-9, 9, 27, 45, 63, 81, 99, 117, 135},
        {-39, -21, -3, 14, 32, 50, 68, 86, 104},
        {-36, -18, 0, 18, 36, 54, 72, 90, 108},
        {-46, -28, -10, 7, 25, 43, 61, 79, 97},
        {-43, -25, -7, 10, 28, 46, 64, 82, 100},
        {-54, -36, -18, 0, 18, 36, 54, 72, 90},
        {-50, -32, -14, 3, 21, 39, 57, 75, 93},
        {-18, 0, 18, 36, 54, 72, 90, 108, 126},
        {-27, -9, 9, 27, 45, 63, 81, 99, 117},
    }};
    for (int k = 0; k < 10; ++k) {
        for (int n = -4; n <= 4; ++n) {
            EXPECT_EQ(DaySupportOf(k, n),
                      table[static_cast<std::size_t>(k)][static_cast<std::size_t>(n + 4)])
                << "k " << k << " n " << n;
        }
    }
}

// ---- combinations credited to the stems ------------------------------------------

TEST(StrengthCombinationTest, CombinationCredits) {
    struct Case {
        std::string_view pillars;
        int code;
        int strength;
    };
    const Case cases[] = {
        // 亥子丑 under a 丙 month command: 120 × 0.7 = 83, 41 to each water stem.
        {"乙亥 辛巳 甲子 乙丑", 1, 20 + 41},
        {"乙亥 辛巳 甲子 乙丑", 0, 24 + 7 + 41},
        // 子辰 twice: water is credited once (45 × 0.5 = 22, 11 each).
        {"甲子 戊辰 甲子 丙寅", 1, 11},
        {"甲子 戊辰 甲子 丙寅", 0, 18 + 18 + 1 + 11},
        // 申 and 辰 are the ends of their frame: no half combination.
        {"甲申 丁卯 甲辰 丁卯", 1, 3},
        {"甲申 丁卯 甲辰 丁卯", 0, 2},
        // 申子 pairs; the 癸 of 子 at 0.9 adds 26.
        {"甲申 丁卯 甲子 丁卯", 1, 3 + 22},
        {"甲申 丁卯 甲子 丁卯", 0, 26 + 22},
        // 辰戌丑未 in either order: earth of base 150, 75 to each earth stem.
        {"戊辰 己未 甲戌 丁丑", 7, 63 + 31 + 31 + 75},
        {"戊辰 己未 甲戌 丁丑", 6, 72 + 36 + 36 + 75},
        {"丙戌 己丑 甲辰 辛未", 7, 31 + 31 + 75},
        {"丙戌 己丑 甲辰 辛未", 6, 72 + 36 + 36 + 75},
        // 寅午戌 as the first triple: 81 at a capped 1.75, 40 to each fire stem.
        {"丙寅 甲午 戊戌 癸亥", 5, 63 + 12 + 40},
        {"丙寅 甲午 戊戌 癸亥", 4, 60 + 6 + 40},
    };
    for (const auto& c : cases) {
        const ChartRecord r = Analyse(c.pillars);
        EXPECT_EQ(r.polarStrength[static_cast<std::size_t>(c.code)], c.strength)
            << c.pillars << " code " << c.code;
    }
}

// ---- levels and roles ------------------------------------------------------------

// A 甲 chart whose strengths are set directly; dayScore is then the strengths plus
// daySupport.
ChartRecord ScoredChart(int daySupport, int season, std::array<std::int16_t, 10> polar = {}) {
    ChartRecord r = MakeChart("甲子 丙寅 甲子 丙寅");
    r.daySupport = static_cast<std::int16_t>(daySupport);
    r.stemFacts[chart::Pillar::Day].seasonState = static_cast<std::uint8_t>(season);
    r.polarStrength = polar;
    ComputeUsefulGod(r, true);
    return r;
}

TEST(StrengthUsefulGodTest, LevelBoundaries) {
    struct Case {
        int score, season, strengthLevel, yongLevel;
    };
    const Case cases[] = {
        {-1000, 4, 0, 6}, {-236, 2, 0, 6}, {-236, 3, 0, 6}, {-236, 1, 0, 1}, {-236, 0, 0, 1},
        {-235, 2, 1, 1},  {-73, 4, 1, 1},  {-72, 4, 2, 2},  {-1, 0, 2, 2},   {0, 0, 3, 3},
        {71, 0, 3, 3},    {72, 0, 4, 4},   {143, 0, 4, 4},  {144, 0, 5, 5},  {305, 4, 5, 5},
        {306, 0, 6, 0},   {306, 1, 6, 0},  {306, 2, 6, 5},  {306, 4, 6, 5},  {2000, 1, 6, 0},
    };
    for (const auto& c : cases) {
        const ChartRecord r = ScoredChart(c.score, c.season);
        EXPECT_EQ(r.dayScore, c.score);
        EXPECT_EQ(r.strengthLevel, c.strengthLevel) << c.score << " season " << c.season;
        EXPECT_EQ(r.yongLevel, c.yongLevel) << c.score << " season " << c.season;
    }
}

TEST(StrengthUsefulGodTest, VeryLowScoreWithSupportingSeasonIsVeryWeak) {
    const ChartRecord r = ScoredChart(-300, 1);  // 相
    EXPECT_EQ(r.strengthLevel, 0);
    EXPECT_EQ(r.yongLevel, 1);
    EXPECT_EQ(r.roleGroup, (Roles{0, 4, 3, 2, 1}));
    EXPECT_EQ(r.roleElement, (Roles{1, 0, 4, 3, 2}));
}

TEST(StrengthUsefulGodTest, RolesByLevelAndFollowedGroup) {
    // Codes for a 甲 day: 比肩 3 劫财 2 食神 5 伤官 4 偏财 7 正财 6 七杀 9 正官 8 偏印 1 正印 0.
    struct Case {
        const char* what;
        int support, season;
        std::array<std::int16_t, 10> polar;
        Roles groups;
    };
    const Case cases[] = {
        {"太弱", -100, 0, {}, {0, 4, 3, 2, 1}},
        {"偏弱", -10, 0, {}, {4, 0, 2, 1, 3}},
        {"平和", 10, 0, {}, {4, 0, 2, 1, 3}},
        {"偏旺", 100, 0, {}, {2, 1, 0, 4, 3}},
        {"太旺", 200, 0, {}, {3, 2, 0, 4, 1}},
        {"从旺, 比劫 = 印枭", 400, 0, {0, 50, 0, 50}, {4, 0, 2, 3, 1}},
        {"从旺, 比劫 > 印枭", 400, 0, {0, 50, 0, 51}, {0, 4, 3, 2, 1}},
        {"从弱, 食伤 = 财星 > 官杀", -500, 3, {0, 0, 0, 0, 0, 30, 0, 30, 0, 10}, {1, 0, 4, 3, 2}},
        {"从弱, 财星 = 官杀 > 食伤", -500, 3, {0, 0, 0, 0, 0, 10, 0, 30, 0, 30}, {2, 1, 0, 4, 3}},
        {"从弱, 官杀 strongest", -500, 4, {0, 0, 0, 0, 0, 10, 0, 30, 0, 40}, {3, 2, 0, 4, 1}},
    };
    for (const auto& c : cases) {
        const ChartRecord r = ScoredChart(c.support, c.season, c.polar);
        EXPECT_EQ(r.roleGroup, c.groups) << c.what;
        for (std::size_t k = 0; k < kRoles; ++k) {
            EXPECT_EQ(r.roleElement[k], (1 + r.roleGroup[k]) % 5) << c.what;
        }
    }
}

// ---- month-command patterns ------------------------------------------------------

TEST(StrengthUsefulGodTest, MonthPatterns) {
    struct Case {
        std::string_view pillars;
        std::array<std::int16_t, 4> patterns;
    };
    const Case cases[] = {
        {"壬子 壬寅 甲子 甲子", {0, -1, -1, -1}},   // 甲 at 临官 in 寅: 建禄
        {"辛卯 辛卯 甲子 甲子", {1, -1, -1, -1}},   // 甲 at 帝旺 in 卯: 羊刃
        {"甲子 丙寅 乙丑 丙子", {1, -1, -1, -1}},   // yin 乙 at 帝旺 in 寅
        {"丙子 癸巳 庚午 戊寅", {6, 8, -1, -1}},    // 庚 itself is 比肩; 丙 七杀, 戊 偏印
        {"丙子 癸巳 庚午 丙子", {6, -1, -1, -1}},   // a hidden stem shown twice counts once
        {"乙丑 戊辰 甲子 丙寅", {4, -1, -1, -1}},   // 乙 劫财 shown, not a pattern
        {"乙丑 乙亥 甲子 丙寅", {-1, -1, -1, -1}},  // only 甲 比肩 shown
    };
    for (const auto& c : cases) {
        const ChartRecord r = Analyse(c.pillars);
        EXPECT_EQ(r.monthPatterns, c.patterns) << c.pillars;
    }
}

// ---- special patterns ------------------------------------------------------------

TEST(StrengthPatternTest, PatternsAndTheirRoles) {
    struct Case {
        std::string_view pillars;
        int index;
        Roles roles;
    };
    const Case cases[] = {
        {"甲寅 丁卯 甲辰 丙寅", 0, {1, 0, 4, 3, 2}},   // 曲直格: 寅卯辰 makes wood
        {"戊辰 己未 甲戌 丁丑", 5, {3, 2, 1, 0, 4}},   // 从财格: the month meets earth
        {"甲子 壬子 甲寅 乙亥", 8, {0, 1, 3, 4, 2}},   // 从强格 before 半壁格
        {"丙申 丁酉 庚午 辛巳", 10, {2, 4, 0, 1, 3}},  // 半壁格: four fire, four metal
        {"壬子 庚申 乙亥 戊寅", 13, {4, 3, 2, 1, 0}},  // 乙庚化金格: month and day stems
        {"甲子 丙寅 壬子 丁未", 15, {1, 0, 4, 3, 2}},  // 丁壬化木格: day and hour stems
        {"丙寅 甲午 戊戌 癸亥", -1, {0, 0, 0, 0, 0}},  // 戊癸 in 午, but water is present
    };
    for (const auto& c : cases) {
        ChartRecord r = MakeChart(c.pillars);
        ComputeStrengths(r);
        Roles roles{};
        EXPECT_EQ(FindSpecialPattern(r, roles), c.index) << c.pillars;
        if (c.index >= 0) {
            EXPECT_EQ(roles, c.roles) << c.pillars;
        }

        ComputeUsefulGod(r, true);
        EXPECT_EQ(r.specialPattern, c.index);
        if (c.index >= 0) {
            EXPECT_EQ(r.roleElement, c.roles) << c.pillars;
            for (std::size_t k = 0; k < kRoles; ++k) {
                const int de =
                    calendar::StemElement(calendar::CycleStem(r.pillars[chart::Pillar::Day]));
                EXPECT_EQ(r.roleGroup[k], (r.roleElement[k] - de + 5) % 5);
            }
        }
    }
}

// ---- favour classes and rankings ---------------------------------------------------

TEST(StrengthFavourTest, FavourByRoleGroup) {
    // 戊 day, 用 官杀 喜 财星 忌 比劫 仇 印枭 闲 食伤.
    const ChartRecord r = Analyse("丙寅 甲午 戊戌 癸亥");
    ASSERT_EQ(r.roleGroup, (Roles{3, 2, 0, 4, 1}));
    const std::array<int, 4> stems = {
        r.stemFacts[chart::Pillar::Year].stemFavour, r.stemFacts[chart::Pillar::Month].stemFavour,
        r.stemFacts[chart::Pillar::Day].stemFavour, r.stemFacts[chart::Pillar::Hour].stemFavour};
    const std::array<int, 4> branches = {r.branchFacts[chart::Pillar::Year].branchFavour,
                                         r.branchFacts[chart::Pillar::Month].branchFavour,
                                         r.branchFacts[chart::Pillar::Day].branchFavour,
                                         r.branchFacts[chart::Pillar::Hour].branchFavour};
    EXPECT_EQ(stems, (std::array<int, 4>{1, 0, 2, 0}));
    EXPECT_EQ(branches, (std::array<int, 4>{0, 1, 1, 0}));
}

TEST(StrengthUsefulGodTest, RankingsAreSelectionWithExchange) {
    const ChartRecord r = Analyse("丙寅 甲午 戊戌 癸亥");
    // Strengths by code: 25 24 0 78 106 115 13 75 4 0; the two zeros swap places.
    EXPECT_EQ(r.polarRank, (std::array<std::uint8_t, 10>{2, 9, 8, 6, 1, 0, 7, 3, 4, 5}));
    EXPECT_EQ(r.elementRank, (std::array<std::uint8_t, 5>{4, 0, 1, 3, 2}));
    EXPECT_EQ(r.groupRank, (std::array<std::uint8_t, 5>{1, 2, 3, 0, 4}));
}

// ---- the useful-god override ------------------------------------------------------

YongOverride MakeOverride(std::array<std::int16_t, 10> strengths,
                          std::array<std::int16_t, kRoles> groups, int level) {
    YongOverride o{};
    for (std::size_t g = 0; g < 10; ++g) o[g] = strengths[g];
    for (std::size_t r = 0; r < kRoles; ++r) o[10 + r] = groups[r];
    o[15] = static_cast<std::int16_t>(level);
    return o;
}

TEST(StrengthOverrideTest, Validation) {
    const std::array<std::int16_t, kRoles> roles = {4, 0, 2, 1, 3};
    struct Case {
        YongOverride o;
        std::string_view message;  // empty: accepted
    };
    const Case cases[] = {
        {MakeOverride({3, 3, 3, 3, 3, 3, 3, 3, 3, 8}, roles, 3), "十神之和不能小于36"},
        {MakeOverride({3, 3, 3, 3, 3, 3, 3, 3, 3, 9}, roles, 3), ""},
        {MakeOverride({0, 0, 0, 0, 0, 0, 0, 0, 0, 999}, roles, 0), ""},
        {MakeOverride({40, -1, 0, 0, 0, 0, 0, 0, 0, 0}, roles, 3), "请输入0至999之间的数"},
        {MakeOverride({0, 0, 0, 0, 0, 0, 0, 0, 0, 1000}, roles, 3), "请输入0至999之间的数"},
        {MakeOverride({40}, {0, 0, 2, 1, 3}, 6), ""},  // two roles on one group
        {MakeOverride({40}, {4, 0, 5, 1, 3}, 3), "请为忌神选择比劫、食伤、财星、官杀、印枭之一"},
        {MakeOverride({40}, {-1, 0, 2, 1, 3}, 3), "请为用神选择比劫、食伤、财星、官杀、印枭之一"},
        {MakeOverride({40}, roles, 7), "请为日元选择从旺至从弱之间的一级"},
    };
    for (const auto& c : cases) {
        std::string message = "stale";
        EXPECT_EQ(ValidateYongOverride(c.o, message), c.message.empty()) << c.message;
        EXPECT_EQ(message, c.message);
    }
}

TEST(StrengthOverrideTest, ImposedValuesDriveTheLevelsAndKeepTheRoles) {
    struct Case {
        int level;
        int strengthLevel;
    };
    const Case cases[] = {{0, 6}, {6, 0}, {1, 1}, {3, 3}, {5, 5}};
    for (const auto& c : cases) {
        // A 曲直格 chart: with biange on the pattern would set the roles, but an
        // override keeps its own.
        ChartRecord r = Analyse("甲寅 丁卯 甲辰 丙寅");
        const YongOverride o =
            MakeOverride({10, 10, 1, 20, 20, 20, 20, 20, 20, 20}, {0, 1, 0, 2, 3}, c.level);
        ImposeYongOverride(r, o);
        ComputeUsefulGod(r, false);
        ClassifyPillars(r);
        EXPECT_EQ(r.yongLevel, c.level);
        EXPECT_EQ(r.strengthLevel, c.strengthLevel);
        EXPECT_EQ(r.specialPattern, 0);
        EXPECT_EQ(r.roleGroup, (Roles{0, 1, 0, 2, 3}));
        EXPECT_EQ(r.roleElement, (Roles{1, 2, 1, 3, 4}));
        EXPECT_EQ(r.yongOverride, o);
        // 甲 day: code of StemOfTenGod(甲, g) holds strength g.
        EXPECT_EQ(r.polarStrength,
                  (std::array<std::int16_t, 10>{20, 20, 10, 10, 20, 1, 20, 20, 20, 20}));
        EXPECT_EQ(r.groupStrength, (std::array<std::int16_t, 5>{20, 21, 40, 40, 40}));
        EXPECT_EQ(r.dayScore, 20 + 40 + r.daySupport - 21 - 40 - 40);
        // Equal strengths are not kept in order: 比肩 and 劫财 change places.
        EXPECT_EQ(r.tenGodRank, (std::array<std::uint8_t, 10>{2, 1, 0, 3, 4, 5, 6, 7, 8, 9}));
        // 比劫 is both 用神 and 忌神: favourable wins.
        EXPECT_EQ(r.stemFacts[chart::Pillar::Hour].stemFavour, 0);      // 丙 食神 is 喜神
        EXPECT_EQ(r.branchFacts[chart::Pillar::Year].branchFavour, 0);  // 寅 比肩
    }
}

TEST(StrengthOverrideTest, StartsFromTheChart) {
    const ChartRecord r = Analyse("丙寅 甲午 戊戌 癸亥");
    const YongOverride expected = {75, 13, 0, 4, 24, 25, 78, 0, 115, 106, 3, 2, 0, 4, 1, 5, 5};
    EXPECT_EQ(OverrideFromChart(r), expected);
}

// ---- the section text ----------------------------------------------------------------

TEST(StrengthClimateTest, EveryDayStemAndMonthHasItsText) {
    for (int stem = 0; stem < 10; ++stem) {
        for (int branch = 0; branch < 12; ++branch) {
            const int id = ClimateTextId(stem, branch);
            EXPECT_FALSE(resources::StringResource(id).empty()) << id;
        }
    }
    EXPECT_EQ(ClimateTextId(1, 3), 8300);  // 甲 in 寅
    EXPECT_EQ(ClimateTextId(1, 2), 8311);  // 甲 in 丑
    EXPECT_EQ(ClimateTextId(0, 2), 8491);  // 癸 in 丑
    EXPECT_EQ(resources::StringResource(8300), "丙火为主，癸水为佐。");
    EXPECT_EQ(resources::StringResource(8440), "已优先，次壬、庚。");  // 辛 in 寅, as printed
    EXPECT_EQ(resources::StringResource(8491), "丙、丁，火成局，须庚辛。");
}

TEST(StrengthNamesTest, Tables) {
    EXPECT_EQ(YongLevelName(0), "从旺");
    EXPECT_EQ(YongLevelName(6), "从弱");
    EXPECT_EQ(YongLevelName(7), "");
    EXPECT_EQ(RoleName(4), "闲神");
    EXPECT_EQ(MonthPatternName(1), "羊刃");
    EXPECT_EQ(MonthPatternName(9), "正印");
    EXPECT_EQ(SpecialPatternName(11), "两神成象格");
    EXPECT_EQ(SpecialPatternName(16), "戊癸化火格");
    EXPECT_EQ(SpecialPatternName(-1), "");
}

}  // namespace
}  // namespace bazi::chart
