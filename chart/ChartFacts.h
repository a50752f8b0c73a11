#pragma once
// Small rules over a chart's pillars that several parts of the chart engine share.
#include <array>

namespace bazi::chart {

// The two void branches (日空) of a day pillar, [0, 59] (0 counts as 60).
// 甲子 gives 戌 and 亥.
inline std::array<int, 2> DayVoidBranches(int dayPillar) {
    const int n = dayPillar == 0 ? 60 : dayPillar;
    int c = 11 - 2 * ((n - 1) / 10);
    if (c < 0) c += 12;
    return {c, (c + 1) % 12};
}

}  // namespace bazi::chart
