#pragma once
// Charts for the report-section tests, built from four given pillars: the derived
// facts, the spirits (when the 吉神凶煞 section is on), the strengths, the useful god
// and the favour classes, exactly as a computation leaves them before the sections
// are written. The dates fit the year, month and hour pillars (not the day pillar).
#include <string>
#include <string_view>

#include "../chart/ChartFixture.h"
#include "chart/CBaZiEx.h"
#include "chart/Spirits.h"
#include "chart/Strength.h"

namespace bazi::report::testing {

struct ChartOptions {
    bool male = true;
    // The 25 section flags; flag 1 decides whether the spirits are counted.
    std::string sectionFlags = "1111111111111111111111111";
    int zhong = 0;  // the month of the chart weight
};

inline chart::ChartRecord ChartFromPillars(std::string_view pillars,
                                           const ChartOptions& options = {}) {
    chart::ChartRecord r = chart::testing::MakeChart(pillars, options.male);
    chart::PillarResult p;
    p.pillars = r.pillars;
    p.direction = chart::LuckDirection(r.pillars[chart::Pillar::Year], options.male);
    p.startAge = 5;
    p.birthYear = r.solarDate.year;
    chart::DeriveChartFacts(r, p);
    r.startAge = p.startAge;
    r.settings.sectionFlags = options.sectionFlags;
    r.settings.zhong = options.zhong;
    if (r.settings.SectionOn(1)) {
        std::string ignored;
        chart::AppendSpiritsBlock(r, ignored);
    }
    chart::ComputeStrengths(r);
    chart::ComputeUsefulGod(r, true);
    chart::ClassifyPillars(r);
    return r;
}

// The section flags with the spirits (flag 1, 吉神凶煞) switched off.
inline constexpr std::string_view kSpiritsOff = "1011111111111111111111111";

// The section's text holds `line`.
inline bool Has(const std::string& text, std::string_view line) {
    return text.find(line) != std::string::npos;
}

}  // namespace bazi::report::testing
