#pragma once
// The rule lists of the report sections as data. A rule line is a test and the text
// written when it holds; a section keeps its lines in tables, in the order they are
// written, and walks each table with AppendRuleLines:
//
//     constexpr RuleLine kRules[] = {
//         {Once([](const R& r) { return GodCount(r, God("比肩")) > 2; }), "  ★…\r\n"},
//         {3, EachPillar([](const R& r, int p) { return Sits(r, p, God("比肩"), God("正官")); }),
//          "  ★…\r\n"},
//     };
//
// A line is tested once over the chart, pillar by pillar (year to hour), or over the stem
// pairs (year, month) and (month, hour). Consecutive lines of one rule (the same number;
// lines without a number count as rule 0) that are tested pillar by pillar, or pair by
// pair, form a run: the run is tried place by place, its lines in order at each place, and
// each line is written at most once, at the first place where it holds. The lines of a run
// thus come out in the order of the places on which they first hold.
#include <span>
#include <string>
#include <string_view>

#include "chart/ChartRecord.h"

namespace bazi::report::rules {

using Condition = bool (*)(const chart::ChartRecord& r);
using PillarCondition = bool (*)(const chart::ChartRecord& r, int pillar);
using PairCondition = bool (*)(const chart::ChartRecord& r, int first, int second);

// How a line is tested: exactly one of the three is set.
struct Test {
    Condition chart = nullptr;
    PillarCondition pillar = nullptr;
    PairCondition pair = nullptr;
};
constexpr Test Once(Condition c) {
    return {c, nullptr, nullptr};
}
constexpr Test EachPillar(PillarCondition c) {
    return {nullptr, c, nullptr};
}
constexpr Test EachPair(PairCondition c) {
    return {nullptr, nullptr, c};
}

struct RuleLine {
    int rule;  // the rule's number, where the list numbers its rules; 0 otherwise
    Test test;
    std::string_view text;  // appended as it stands (with its own "\r\n" where it has one)

    constexpr RuleLine(int number, Test how, std::string_view line)
        : rule(number), test(how), text(line) {}
    constexpr RuleLine(Test how, std::string_view line) : RuleLine(0, how, line) {}
};

// Appends the text of every line of `lines` that holds, in order, the runs place by place.
void AppendRuleLines(const chart::ChartRecord& r, std::span<const RuleLine> lines,
                     std::string& text);

}  // namespace bazi::report::rules
