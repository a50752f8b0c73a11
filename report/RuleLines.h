#pragma once
// The rule lists of the report sections as data. A rule line is a test and the text
// written when it holds; a section keeps its lines in tables, in the order they are
// written, and walks each table with AppendRuleLines:
//
//     constexpr RuleLine kRules[] = {
//         {Once([](const R& r) { return GodCount(r, God("比肩")) > 2; }), "  ★…\r\n"},
//         {3, EachPillar([](const R& r, Pillar p) { return Sits(r, p, God("比肩"), God("正官"));
//         }),
//          "  ★…\r\n"},
//     };
//
// A line is tested once over the chart, pillar by pillar (year to hour), or over the stem
// pairs (year, month) and (month, hour). Consecutive lines of one rule (the same number;
// lines without a number count as rule 0) that are tested pillar by pillar, or pair by
// pair, form a run: the run is tried place by place, its lines in order at each place, and
// each line is written at most once, at the first place where it holds. The lines of a run
// thus come out in the order of the places on which they first hold.
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "report/ChartPredicates.h"

namespace bazi::report::rules {

using Condition = bool (*)(const R& r);
using PillarCondition = bool (*)(const R& r, Pillar pillar);
using PairCondition = bool (*)(const R& r, Pillar first, Pillar second);

// How a line is tested: once over the chart, pillar by pillar, or pair by pair.
enum class TestKind : std::uint8_t { kOnce, kEachPillar, kEachPair };
struct Test {
    TestKind kind;
    union {
        Condition chart;
        PillarCondition pillar;
        PairCondition pair;
    };
};
constexpr Test Once(Condition c) {
    return {.kind = TestKind::kOnce, .chart = c};
}
constexpr Test EachPillar(PillarCondition c) {
    return {.kind = TestKind::kEachPillar, .pillar = c};
}
constexpr Test EachPair(PairCondition c) {
    return {.kind = TestKind::kEachPair, .pair = c};
}

// A line of a rule list, kept flat (32 bytes) so that a table stays small.
struct RuleLine {
    TestKind kind;
    int rule;  // the rule's number, where the list numbers its rules; 0 otherwise
    union {
        Condition chart;
        PillarCondition pillar;
        PairCondition pair;
    };
    std::string_view text;  // appended as it stands (with its own "\r\n" where it has one)

    constexpr RuleLine(int number, Test how, std::string_view line)
        : kind(how.kind), rule(number), chart(nullptr), text(line) {
        if (how.kind == TestKind::kOnce) chart = how.chart;
        if (how.kind == TestKind::kEachPillar) pillar = how.pillar;
        if (how.kind == TestKind::kEachPair) pair = how.pair;
    }
    constexpr RuleLine(Test how, std::string_view line) : RuleLine(0, how, line) {}
};

namespace detail {

// The end of the run that begins at `first`: the lines after it of the same rule that are
// tested the same way (pillar by pillar, or pair by pair).
inline const RuleLine* RunEnd(const RuleLine* first, const RuleLine* end) {
    const RuleLine* line = first + 1;
    while (line != end && line->rule == first->rule && line->kind == first->kind) {
        ++line;
    }
    return line;
}

// Writes the lines of the run [first, end) place by place, each at most once. Kept out of
// line: the walk of AppendRuleLines, which is inlined into each section, stays small.
[[gnu::noinline]] inline void AppendRun(const R& r, const RuleLine* first, const RuleLine* end,
                                        std::string& text) {
    assert(end - first <= 32);  // runs hold a handful of lines
    std::uint32_t written = 0;  // bit k: line first + k written
    auto tryLines = [&](auto holds) {
        std::uint32_t bit = 1;
        for (const RuleLine* line = first; line != end; ++line, bit <<= 1) {
            if ((written & bit) == 0 && holds(*line)) {
                text += line->text;
                written |= bit;
            }
        }
    };
    if (first->kind == TestKind::kEachPillar) {
        for (const Pillar p : kPillars) {
            tryLines([&](const RuleLine& l) { return l.pillar(r, p); });
        }
    } else {
        for (const auto& pair : kStemPairs) {
            // The pair is named whole: some compilers refuse a lambda that captures a
            // structured binding.
            tryLines([&](const RuleLine& l) { return l.pair(r, pair[0], pair[1]); });
        }
    }
}

}  // namespace detail

// Appends the text of every line of `lines` that holds, in order, the runs place by place.
// (Inline, so that each section's walk is compiled together with its tables.)
inline void AppendRuleLines(const R& r, std::span<const RuleLine> lines, std::string& text) {
    const RuleLine* line = lines.data();
    const RuleLine* const end = line + lines.size();
    while (line != end) {
        if (line->kind == TestKind::kOnce) {
            if (line->chart(r)) text += line->text;
            ++line;
        } else {
            const RuleLine* const runEnd = detail::RunEnd(line, end);
            detail::AppendRun(r, line, runEnd, text);
            line = runEnd;
        }
    }
}

}  // namespace bazi::report::rules
