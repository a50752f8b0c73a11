#include "report/RuleLines.h"

#include <cassert>
#include <cstddef>
#include <cstdint>

#include "report/ChartPredicates.h"

namespace bazi::report::rules {

namespace {

// The end of the run that begins at `begin`: the lines after it of the same rule that
// are tested the same way (pillar by pillar, or pair by pair).
std::size_t RunEnd(std::span<const RuleLine> lines, std::size_t begin) {
    const RuleLine& first = lines[begin];
    std::size_t end = begin + 1;
    while (end < lines.size() && lines[end].rule == first.rule &&
           lines[end].test.chart == nullptr &&
           (lines[end].test.pillar != nullptr) == (first.test.pillar != nullptr)) {
        ++end;
    }
    return end;
}

}  // namespace

void AppendRuleLines(const chart::ChartRecord& r, std::span<const RuleLine> lines,
                     std::string& text) {
    for (std::size_t i = 0; i < lines.size();) {
        const Test& test = lines[i].test;
        if (test.chart != nullptr) {
            if (test.chart(r)) text += lines[i].text;
            ++i;
            continue;
        }
        const std::size_t end = RunEnd(lines, i);
        assert(end - i <= 32);      // runs hold a handful of lines
        std::uint32_t written = 0;  // bit k: line i + k written
        auto tryLines = [&](auto holds) {
            for (std::size_t k = i; k < end; ++k) {
                const std::uint32_t bit = 1u << (k - i);
                if ((written & bit) == 0 && holds(lines[k].test)) {
                    text += lines[k].text;
                    written |= bit;
                }
            }
        };
        if (test.pillar != nullptr) {
            for (int p = kYear; p <= kHour; ++p) {
                tryLines([&](const Test& t) { return t.pillar(r, p); });
            }
        } else {
            for (const auto& pair : kStemPairs) {
                // The pair is named whole: some compilers refuse a lambda that
                // captures a structured binding.
                tryLines([&](const Test& t) { return t.pair(r, pair[0], pair[1]); });
            }
        }
        i = end;
    }
}

}  // namespace bazi::report::rules
