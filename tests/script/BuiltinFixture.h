#pragma once
// A chart to run the built-ins against, and a way to call one built-in by id the
// way the interpreter does: arguments in signature order, one result.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "calendar/CYiDate.h"
#include "calendar/Names.h"
#include "script/MBaZiParser.h"
#include "script/SymbolNames.h"

namespace bazi::script::testing {

// A man born 1984-02-05 13:30 (lunar 1984-01-04), pillars 甲子 丙寅 己巳 辛未, luck from
// age 10 running forward. Strengths and roles are those of a 己 day master with fire
// as useful god.
inline ScriptChartData MakeFixtureChart() {
    namespace cal = bazi::calendar;
    ScriptChartData c;
    c.solarDate = cal::MakeCalendarDate(1984, 2, 5, 13, 30);
    cal::CalendarDate lunar;
    cal::CYiDate::SolarToLunar(c.solarDate, lunar);
    c.lunarDate = lunar;
    c.birthInput = {"李明", false, true};
    const int day = cal::CYiDate::DayPairOf(c.solarDate);
    c.pillars = {static_cast<std::int16_t>(cal::CYiDate::YearPairOf(1984)),
                 static_cast<std::int16_t>(cal::CycleOf(3, 3)),  // 丙寅, after 立春
                 static_cast<std::int16_t>(day),
                 static_cast<std::int16_t>(cal::CycleOf(8, 8))};  // 辛未 on a 己 day
    c.elementCount = {1, 2, 2, 2, 1};
    c.elementCountHidden = {1, 3, 4, 4, 2};
    c.tenGodStrength = {70, 60, 35, 25, 30, 10, 20, 70, 50, 100};
    c.elementStrength = {40, 90, 150, 130, 60};
    c.groupStrength = {130, 60, 40, 90, 150};
    c.yinStrength = 205;
    c.yangStrength = 265;
    c.dayScore = 85;
    c.strengthLevel = 4;  // 偏旺
    c.lifePalace = 27;
    c.wombPillar = static_cast<std::uint8_t>(cal::CycleOf(4, 6));  // 丁巳
    c.startAge = 10;
    c.roleElement = {2, 3, 0, 4, 1};  // 用 火, 喜 土, 忌 水, 仇 金, 闲 木
    c.roleGroup = {4, 0, 2, 1, 3};    // 印枭 比劫 财星 食伤 官杀
    for (std::size_t k = 0; k < c.luckPeriodScore.size(); ++k) {
        c.luckPeriodScore[k] = static_cast<std::uint8_t>(60 + 2 * k);
    }
    for (std::size_t k = 0; k < c.yearScore.size(); ++k) {  // entry k is age k + 1
        c.yearScore[k] = static_cast<std::uint8_t>((k + 5) % 100);
        c.minorLuckScore[k] = static_cast<std::uint8_t>((k + 50) % 100);
        c.actualScore[k] = static_cast<std::uint8_t>((k + 25) % 100);
    }
    return c;
}

// One argument as the interpreter hands it over.
struct Arg {
    bool isText = false;
    std::int32_t number = 0;
    std::string text;
};
inline Arg N(std::int32_t n) {
    return Arg{false, n, {}};
}
inline Arg T(std::string s) {
    return Arg{true, 0, std::move(s)};
}

inline const BuiltinEntry* FindBuiltin(MBaZiParser& parser, int id) {
    for (const BuiltinEntry* e = parser.GetBuiltinTable(); e->function; ++e) {
        if (e->id == id) return e;
    }
    return nullptr;
}

// The entry of the built-in a script calls by this name; null when there is none.
inline const BuiltinEntry* FindBuiltin(MBaZiParser& parser, std::string_view name) {
    const auto id = FindBuiltinId(name);
    return id ? FindBuiltin(parser, *id) : nullptr;
}

inline BuiltinResult CallBuiltin(MBaZiParser& parser, const BuiltinEntry& entry,
                                 const std::vector<Arg>& args) {
    std::vector<BuiltinArg> passed;
    for (const Arg& a : args) passed.push_back(BuiltinArg{a.number, a.text});
    return entry.function(parser, passed);
}

// Calls the built-in of this name; an unknown name fails the test and gives nothing.
inline BuiltinResult Call(MBaZiParser& parser, std::string_view name,
                          const std::vector<Arg>& args) {
    const BuiltinEntry* entry = FindBuiltin(parser, name);
    EXPECT_NE(entry, nullptr) << name;
    return entry ? CallBuiltin(parser, *entry, args) : BuiltinResult{};
}

}  // namespace bazi::script::testing
