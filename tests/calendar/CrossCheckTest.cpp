// The almanac years against an independent calendar library: its lunar month
// beginnings and solar-term moments (tests/fixtures, made by make-calendar-fixtures.js).
#include <gtest/gtest.h>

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

TEST(CrossCheck, TermMinutesLieWithinHalfAMinuteOfThePublishedMoments) {
    std::ifstream in(Fixture("solar-terms.txt"));
    std::string line;
    int terms = 0;
    while (std::getline(in, line)) {
        int y, m, d, h, mi, s;
        if (std::sscanf(line.c_str(), "%d-%d-%d %d:%d:%d", &y, &m, &d, &h, &mi, &s) != 6) continue;
        // The nearest of the table's terms; rounding can carry a moment a few seconds
        // before midnight into the next day (雨水 1923, 大寒 1979).
        const double peer = CYiDate::JulianDayOf(D(y, m, d)) + (h * 3600 + mi * 60 + s) / 86400.0;
        double nearest = 1e9;
        for (int month : {m, m % 12 + 1}) {
            for (int kind : {1, 0}) {
                CalendarDate ours;
                CYiDate::MonthTerm(month == 1 && m == 12 ? y + 1 : y, month, kind, ours);
                const double diff = (CYiDate::JulianDayOf(ours) - peer) * 86400.0;
                if (std::abs(diff) < std::abs(nearest)) nearest = diff;
            }
        }
        // The table gives the nearest minute; the library's moments carry their own
        // error of a second or two, and after 2025 both rest on predictions of ΔT
        // that differ by a few seconds.
        EXPECT_LE(std::abs(nearest), y <= 2025 ? 32.0 : 40.0) << line;
        ++terms;
    }
    EXPECT_EQ(terms, 151 * 24);
}
