// Charts and arguments outside the documented ranges: the other direction of the
// luck, the built-ins' own name tables at their ends, and every built-in called with
// extreme arguments on a sound and on a damaged chart.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "BuiltinFixture.h"

namespace {

using namespace bazi::script;
using namespace bazi::script::testing;

TEST(BuiltinLuck, AWomanBornInAYangYearRunsBackwards) {
    MBaZiParser parser;
    ScriptChartData chart = MakeFixtureChart();
    chart.birthInput.male = false;
    parser.LoadChart(chart);
    EXPECT_EQ(Call(parser, "大运", {N(10)}).text, "乙丑");  // 丙寅 one step back
    EXPECT_EQ(Call(parser, "大运", {N(25)}).text, "甲子");
    EXPECT_EQ(Call(parser, "大运数", {N(110)}).number, 52);  // 3 - 11 + 60
    EXPECT_EQ(Call(parser, "小运数", {N(1)}).number, 7);     // 辛未 back to 庚午
    EXPECT_EQ(Call(parser, "小运数", {N(9)}).number, 59);
    EXPECT_EQ(Call(parser, "小运", {N(-1)}).text, "壬申");  // back by -1 is forward by 1
    EXPECT_EQ(Call(parser, "性别", {T("女")}).number, 1);
    EXPECT_EQ(Call(parser, "性别", {T("男")}).number, 0);

    // A woman born in a yin year runs forward again.
    chart.pillars[bazi::chart::Pillar::Year] = 2;  // 乙丑
    parser.LoadChart(chart);
    EXPECT_EQ(Call(parser, "大运", {N(10)}).text, "丁卯");
}

TEST(BuiltinNames, OwnTablesDifferFromTheChartNames) {
    MBaZiParser parser;
    ScriptChartData chart = MakeFixtureChart();
    chart.pillars[bazi::chart::Pillar::Year] = 58;   // 辛酉
    chart.pillars[bazi::chart::Pillar::Month] = 57;  // 庚申
    chart.pillars[bazi::chart::Pillar::Hour] = 59;   // 壬戌
    chart.birthInput.leap = true;
    parser.LoadChart(chart);
    EXPECT_EQ(Call(parser, "纳音", {N(0)}).text, "古榴木");
    EXPECT_EQ(Call(parser, "纳音", {N(1)}).text, "古榴木");
    EXPECT_EQ(Call(parser, "纳音", {N(3)}).text, "大海水");
    EXPECT_EQ(Call(parser, "农历闰月", {}).number, 1);
    EXPECT_EQ(Call(parser, "生肖", {T("鸡")}).number, 1);
}

TEST(BuiltinNames, StrengthNamesAtEveryLevel) {
    const char* names[] = {"从弱", "太弱", "偏弱", "平和", "偏旺", "太旺", "从旺"};
    for (int level = 0; level <= 7; ++level) {
        MBaZiParser parser;
        ScriptChartData chart = MakeFixtureChart();
        chart.strengthLevel = static_cast<std::uint8_t>(level);
        parser.LoadChart(chart);
        for (int other = 0; other < 7; ++other) {
            EXPECT_EQ(Call(parser, "日元旺衰", {T(names[other])}).number, level == other ? 1 : 0)
                << level << " " << names[other];
        }
        EXPECT_EQ(Call(parser, "日元旺衰", {T("")}).number, 0);
    }
}

TEST(BuiltinNames, RolesWithoutAnElementMatchNothing) {
    MBaZiParser parser;
    ScriptChartData chart = MakeFixtureChart();
    chart.roleElement[0] = 255;
    chart.roleGroup[0] = 255;
    parser.LoadChart(chart);
    EXPECT_EQ(Call(parser, "用神五行字", {}).text, "");
    EXPECT_EQ(Call(parser, "用神六亲字", {}).text, "");
    EXPECT_EQ(Call(parser, "用神五行", {T("")}).number, 0);
    EXPECT_EQ(Call(parser, "用神六亲", {T("")}).number, 0);
}

// Calls every built-in with each extreme value in every argument position.
void CallEveryBuiltinWithExtremes(MBaZiParser& parser, bool soundChart) {
    const std::int32_t extremes[] = {INT_MIN, INT_MIN + 1, -1000000, -898, -61,    -13, -1,
                                     0,       1,           9,        10,   11,     12,  59,
                                     60,      110,         111,      2100, INT_MAX};
    for (const BuiltinEntry* e = parser.GetBuiltinTable(); e->function; ++e) {
        const std::string_view name = SymbolName(e->id);
        if (name == "输入" || name == "输入数字") continue;  // need an input box, tested apart
        const std::string sig = e->signature;
        for (std::int32_t x : extremes) {
            std::vector<Arg> args;
            for (std::size_t i = 2; i < sig.size(); ++i) {
                // Vary the other positions too, so mixed arguments occur.
                args.push_back(sig[i] == 's' ? T("甲") : N(i % 2 == 0 ? x : ~x));
            }
            const BuiltinResult r = CallBuiltin(parser, *e, args);
            if (sig[0] == 's' && soundChart && name != "姓名") {
                EXPECT_FALSE(r.text.empty()) << name << " " << x;
            }
        }
    }
}

TEST(BuiltinRange, ExtremeArgumentsOnASoundChartGiveValues) {
    MBaZiParser parser;
    parser.LoadChart(MakeFixtureChart());
    parser.BeginOutput("x");
    CallEveryBuiltinWithExtremes(parser, true);
    // Index results stay in their tables for any argument.
    for (std::int32_t x : {INT_MIN, -1000000, -898, -1, 0, 111, 5000, INT_MAX}) {
        EXPECT_GE(Call(parser, "流年数", {N(x)}).number, 0);
        EXPECT_LT(Call(parser, "流年数", {N(x)}).number, 60);
        EXPECT_GE(Call(parser, "小运数", {N(x)}).number, 0);
        EXPECT_LT(Call(parser, "小运数", {N(x)}).number, 60);
        EXPECT_GE(Call(parser, "十二运数", {N(x)}).number, 0);
        EXPECT_LT(Call(parser, "十二运数", {N(x)}).number, 12);
        EXPECT_GE(Call(parser, "空亡", {N(x), N(x)}).number, 0);
        EXPECT_LT(Call(parser, "空亡", {N(x), N(x)}).number, 12);
    }
}

TEST(BuiltinRange, ADamagedChartNeverReadsOutsideATable) {
    MBaZiParser parser;
    ScriptChartData chart = MakeFixtureChart();
    chart.pillars = {-7, 300, -32768, 32767};
    chart.strengthLevel = 200;
    chart.roleElement = {255, 9, 5, 200, 7};
    chart.roleGroup = {255, 9, 5, 200, 7};
    chart.startAge = 255;
    chart.solarDate.year = INT16_MIN;
    parser.LoadChart(chart);
    CallEveryBuiltinWithExtremes(parser, false);
    EXPECT_EQ(Call(parser, "大运得分", {N(50)}).number, 60);  // before a start age of 255
}

TEST(BuiltinRange, MissingArgumentsReadAsZeroOrEmpty) {
    MBaZiParser parser;
    parser.LoadChart(MakeFixtureChart());
    for (const BuiltinEntry* e = parser.GetBuiltinTable(); e->function; ++e) {
        if (SymbolName(e->id) == "输入" || SymbolName(e->id) == "输入数字") continue;
        e->function(parser, {});
    }
    EXPECT_EQ(Call(parser, "天干", {}).text, "癸");
}

}  // namespace
