#pragma once
// Rule lists of the report sections as data: each line is printed when its
// condition holds, in the order of the list. Conditions are small named predicates
// over the chart record, so that a list reads like the rules it stands for.
#include <span>
#include <string>
#include <string_view>

#include "calendar/Names.h"
#include "chart/ChartRecord.h"

namespace bazi::report {

using Condition = bool (*)(const chart::ChartRecord& record);

struct RuleLine {
    Condition when;
    std::string_view text;  // appended as it stands (with its own "\r\n" where it has one)
};

// Appends the text of every line whose condition holds, in order.
inline void AppendRuleLines(const chart::ChartRecord& record, std::span<const RuleLine> lines,
                            std::string& text) {
    for (const auto& line : lines) {
        if (line.when(record)) text += line.text;
    }
}

// ---- facts many rules read ------------------------------------------------------------
inline int StemAt(const chart::ChartRecord& r, int pillar) {
    return calendar::CycleStem(r.pillars[static_cast<std::size_t>(pillar)]);
}
inline int BranchAt(const chart::ChartRecord& r, int pillar) {
    return calendar::CycleBranch(r.pillars[static_cast<std::size_t>(pillar)]);
}
inline int DayStem(const chart::ChartRecord& r) {
    return StemAt(r, 2);
}
// How often a spirit or star was found on a pillar (0 when the section is off).
inline int SpiritOn(const chart::ChartRecord& r, int pillar, int slot) {
    return r.spiritCount[static_cast<std::size_t>(pillar)][static_cast<std::size_t>(slot)];
}
// How often a spirit or star was found on any pillar.
inline int SpiritAnywhere(const chart::ChartRecord& r, int slot) {
    int n = 0;
    for (int p = 0; p < 4; ++p) n += SpiritOn(r, p, slot);
    return n;
}

}  // namespace bazi::report
