// The almanac years against an independent calendar library: its lunar month
// beginnings and solar-term moments (tests/fixtures, made by make-calendar-fixtures.js).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "calendar/CYiDate.h"
#include "tests/calendar/MonthStartFixture.h"

namespace bc = bazi::calendar;
using bc::CalendarDate;
using bc::CYiDate;
using bc::fixtures::MonthStart;
using bc::fixtures::ReadMonthStarts;

namespace {

std::string Fixture(const char* name) {
    return std::string(BAZI_SOURCE_DIR) + "/tests/fixtures/" + name;
}

CalendarDate D(int y, int m, int d) {
    return CalendarDate{static_cast<std::int16_t>(y), static_cast<std::int16_t>(m),
                        static_cast<std::int16_t>(d), 0, 0};
}

}  // namespace

TEST(CrossCheck, EveryDayOfTheAlmanacYearsHasThePublishedLunarDate) {
    const std::vector<MonthStart> starts = ReadMonthStarts("lunar-month-starts.txt");
    ASSERT_GT(starts.size(), 1860u);
    const double end = CYiDate::JulianDayOf(D(2050, 12, 31));
    int checked = 0;
    for (std::size_t i = 0; i < starts.size(); ++i) {
        const double last = i + 1 < starts.size() ? starts[i + 1].julianDay - 1 : end;
        for (double jd = starts[i].julianDay; jd <= last; jd += 1) {
            const CalendarDate solar = CYiDate::DateOfJulianDay(jd);
            CalendarDate lunar;
            const int leap = CYiDate::SolarToLunar(solar, lunar);
            const int day = static_cast<int>(jd - starts[i].julianDay) + 1;
            ASSERT_EQ(lunar.year, starts[i].lunarYear)
                << solar.year << "-" << solar.month << "-" << solar.day;
            ASSERT_EQ(leap ? -lunar.month : lunar.month, starts[i].month)
                << solar.year << "-" << solar.month << "-" << solar.day;
            ASSERT_EQ(lunar.day, day) << solar.year << "-" << solar.month << "-" << solar.day;
            ++checked;
        }
    }
    EXPECT_EQ(checked, static_cast<int>(end - CYiDate::JulianDayOf(D(1900, 1, 1))) + 1);
}

TEST(CrossCheck, ExactTermsLieWithinSecondsOfThePeerMoments) {
    std::ifstream in(Fixture("solar-terms.txt"));
    std::string line;
    int terms = 0;
    double worstBefore2026 = 0;
    double worst = 0;
    while (std::getline(in, line)) {
        int y, m, d, h, mi, s;
        if (std::sscanf(line.c_str(), "%d-%d-%d %d:%d:%d", &y, &m, &d, &h, &mi, &s) != 6) continue;
        const double peer = CYiDate::JulianDayOf(bc::MakeCalendarDate(y, m, d, h, mi, s));
        // The nearest of our exact terms (the peer's year may be the term's year or the next).
        double nearest = 1e9;
        for (int ty : {y - 1, y, y + 1}) {
            for (int n = 1; n <= 24; ++n) {
                const double diff = (CYiDate::TermJulianDay(ty, n) - peer) * 86400.0;
                if (std::abs(diff) < std::abs(nearest)) nearest = diff;
            }
        }
        // The library gives whole seconds and carries its own error of up to 3 s;
        // after 2025 both rest on predictions of Delta T that part by a few seconds.
        EXPECT_LE(std::abs(nearest), y <= 2025 ? 3.0 : 6.0) << line;
        if (y <= 2025) worstBefore2026 = std::max(worstBefore2026, std::abs(nearest));
        worst = std::max(worst, std::abs(nearest));
        ++terms;
    }
    EXPECT_EQ(terms, 151 * 24);
    std::printf("terms against the peer: %.2f s at most to 2025, %.2f s to 2050\n", worstBefore2026,
                worst);
}
