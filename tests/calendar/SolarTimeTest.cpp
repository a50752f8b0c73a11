// True solar time against an independent computation of the equation of time (ERFA:
// tests/fixtures/true-solar-time.txt, made by make-solar-time-fixture.py), and the
// daylight-saving readings of the birthplaces' zones.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "calendar/CYiDate.h"
#include "calendar/DaylightSaving.h"
#include "calendar/EquationOfTime.h"

namespace bc = bazi::calendar;
using bc::CalendarDate;
using bc::ClockReading;
using bc::CYiDate;

namespace {

CalendarDate D(int y, int m, int d, int h = 0, int mi = 0, int s = 0) {
    return bc::MakeCalendarDate(y, m, d, h, mi, s);
}

TEST(TrueSolarTime, FiftyBirthsAgreeWithAnIndependentEquationOfTime) {
    std::ifstream in(std::string(BAZI_SOURCE_DIR) + "/tests/fixtures/true-solar-time.txt");
    ASSERT_TRUE(in) << "fixture missing";
    std::string line;
    int count = 0;
    // The worst differences in seconds, over all births and over those of 1900..2100.
    double worstEot = 0, worstCorrected = 0, worstModern = 0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        int y, m, d, h, mi;
        double longitude, eot, correction;
        ASSERT_TRUE(fields >> y >> m >> d >> h >> mi >> longitude >> eot >> correction) << line;
        const CalendarDate beijing = D(y, m, d, h, mi);
        const double x = CYiDate::JulianDayOf(beijing);
        const double eotError = bc::EquationOfTimeSeconds(x - 8.0 / 24.0) - eot;
        EXPECT_LE(std::fabs(eotError), 2.0) << line;
        worstEot = std::max(worstEot, std::fabs(eotError));
        if (y >= 1900) worstModern = std::max(worstModern, std::fabs(eotError));
        // The corrected time holds whole seconds: half a second of rounding on top.
        CalendarDate solar = beijing;
        CYiDate::CorrectBirthTime(static_cast<float>(longitude), solar, CYiDate::kTrueSolarTime);
        const double moved = (CYiDate::JulianDayOf(solar) - x) * 86400.0;
        EXPECT_LE(std::fabs(moved - correction), 2.5) << line;
        worstCorrected = std::max(worstCorrected, std::fabs(moved - correction));
        ++count;
    }
    EXPECT_EQ(count, 50);
    std::printf("worst equation of time %.2f s (1900..2100: %.2f s), worst corrected time %.2f s\n",
                worstEot, worstModern, worstCorrected);
}

}  // namespace
