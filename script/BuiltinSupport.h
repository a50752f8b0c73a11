#pragma once
// Helpers shared by the built-in functions: argument access that never reads past
// the arguments given, the reduction of index arguments, and the name tables in
// which the built-ins differ from the chart's own.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "script/CCallbackBase.h"
#include "script/MBaZiParser.h"

namespace bazi::script::builtins {

using Args = std::span<const BuiltinArg>;

inline MBaZiParser& Host(CCallbackBase& callback) {
    return static_cast<MBaZiParser&>(callback);
}
inline const ScriptChartData& Chart(CCallbackBase& callback) {
    return Host(callback).chart();
}

// Argument i as a number or a text; a missing argument reads as 0 or as empty.
inline std::int32_t Num(Args args, std::size_t i) {
    return i < args.size() ? args[i].number : 0;
}
inline std::string_view Text(Args args, std::size_t i) {
    return i < args.size() ? args[i].text : std::string_view{};
}

inline BuiltinResult Int(std::int64_t value) {
    return BuiltinResult{static_cast<std::int32_t>(value), {}};
}
inline BuiltinResult Str(std::string_view text) {
    return BuiltinResult{0, std::string(text)};
}
// 1 when the text is exactly the name; an empty name (no such fact) matches nothing.
inline BuiltinResult Is(std::string_view text, std::string_view name) {
    return Int(!name.empty() && text == name ? 1 : 0);
}

// An index argument: a negative value counts as 0, then modulo the table size.
inline int Reduce(std::int64_t value, int size) {
    return value < 0 ? 0 : static_cast<int>(value % size);
}
// Modulo into [0, size) for any value (the cycle continued backwards).
inline int FloorMod(std::int64_t value, int size) {
    const std::int64_t r = value % size;
    return static_cast<int>(r < 0 ? r + size : r);
}

// ---- the built-ins' own name tables -----------------------------------------------------
// Ten gods as scripts name them: index 6 is 偏官.
inline constexpr std::array<std::string_view, 10> kTenGodNames = {
    "比肩", "劫财", "食神", "伤官", "偏财", "正财", "偏官", "正官", "偏印", "正印"};
// Hidden stems by BranchIndex as StemIndex digits, the branch's main stem first.
inline constexpr std::array<std::string_view, 12> kHiddenStems = {
    "91", "0", "608", "153", "2", "520", "357", "46", "642", "759", "8", "584"};
// Relation word of element a to element b, by (a - b) mod 5.
inline constexpr std::array<std::string_view, 5> kRelationWords = {"比", "泄", "耗", "克", "生"};
// Day-master strength by level 0..6. Levels 1..5 carry their own names; an extremely
// weak chart (0) answers to 从弱 and an extremely strong one (6) to 从旺, the names the
// useful-god choice gives to the same charts.
inline constexpr std::array<std::string_view, 7> kStrengthNames = {"从弱", "太弱", "偏弱", "平和",
                                                                   "偏旺", "太旺", "从旺"};

std::string_view TenGodName(int god);   // empty outside [0, 9]
std::string_view NayinName(int nayin);  // empty outside [0, 29]; 29 is 古榴木
// Name of a CycleNumber, stem then branch; the number is taken mod 60 first.
std::string CycleName(int cycle);

// The day stem of the loaded chart.
int DayStem(const ScriptChartData& chart);
// Pillar p (0 year .. 3 hour) as a CycleNumber in [0, 59].
int Pillar(const ScriptChartData& chart, int p);

}  // namespace bazi::script::builtins
