#include "gen/almanac/EquationOfTime.h"

#include <erfa.h>

#include <cmath>
#include <numbers>

#include "gen/almanac/CivilTime.h"
#include "gen/almanac/DeltaT.h"
#include "gen/almanac/Ephemeris.h"

namespace bazi::almanac {

double equationOfTimeMinutes(double jdUT) {
    const double jdTT = utToTt(jdUT);
    const double gast = eraGst06a(kJ2000, jdUT - kJ2000, kJ2000, jdTT - kJ2000);
    // Hour angle of the true Sun minus that of the mean Sun (UT - 12 h), in radians.
    const double meanSunHourAngle =
        (jdUT - 0.5 - std::floor(jdUT - 0.5)) * 2.0 * std::numbers::pi - std::numbers::pi;
    double e = gast - sunApparentRightAscension(jdTT) - meanSunHourAngle;
    e = std::remainder(e, 2.0 * std::numbers::pi);
    return e * 1440.0 / (2.0 * std::numbers::pi);
}

// The mean year of the table is the common year 1973, the first after a leap year, whose
// calendar stands nearest the mean of the four-year cycle against the Sun; the values are
// taken at 0 h UT. Its 365 days fill the leap-year layout, and 29 February gets the mean of
// 28 February and 1 March.
std::array<double, 366> equationOfTimeTable() {
    constexpr int kMeanYear = 1973;
    constexpr int kFebruary29 = 59;  // index of 29 February in the leap-year layout
    const double january1 = static_cast<double>(dayNumberOf(kMeanYear, 1, 1)) - 0.5;  // 0 h UT
    auto rounded = [](double minutes) { return std::round(minutes * 100.0) / 100.0; };
    std::array<double, 366> table{};
    for (int i = 0; i < 366; ++i) {
        double e = 0;
        if (i < kFebruary29) {
            e = equationOfTimeMinutes(january1 + i);
        } else if (i == kFebruary29) {
            e = 0.5 *
                (equationOfTimeMinutes(january1 + i - 1) + equationOfTimeMinutes(january1 + i));
        } else {
            e = equationOfTimeMinutes(january1 + i - 1);
        }
        table[static_cast<std::size_t>(i)] = rounded(e);
    }
    return table;
}

}  // namespace bazi::almanac
