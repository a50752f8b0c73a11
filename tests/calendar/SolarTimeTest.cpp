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
#include <vector>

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

// One clock time read in a zone: how it reads and the standard time it stands for.
struct ClockCase {
    const char* zone;
    CalendarDate clock;
    ClockReading reading;
    CalendarDate standard;  // for Daylight; otherwise the clock time itself
};

void ExpectReadings(const std::vector<ClockCase>& cases) {
    for (const ClockCase& c : cases) {
        const bc::StandardTime got = bc::ReadClockTime(c.zone, c.clock);
        const std::string where = std::string(c.zone) + " " + std::to_string(c.clock.year) + "-" +
                                  std::to_string(c.clock.month) + "-" +
                                  std::to_string(c.clock.day) + " " + std::to_string(c.clock.hour) +
                                  ":" + std::to_string(c.clock.minute);
        EXPECT_EQ(got.reading, c.reading) << where;
        const CalendarDate want = c.reading == ClockReading::Daylight ? c.standard : c.clock;
        EXPECT_EQ(got.standard, want) << where;
        EXPECT_EQ(
            got.savingSeconds,
            c.reading == ClockReading::Daylight
                ? static_cast<int>(std::lround(
                      (CYiDate::JulianDayOf(c.clock) - CYiDate::JulianDayOf(c.standard)) * 86400.0))
                : 0)
            << where;
    }
}

constexpr auto kStd = ClockReading::Standard;
constexpr auto kDst = ClockReading::Daylight;
constexpr auto kSkip = ClockReading::Skipped;

TEST(DaylightSaving, MainlandChangesOf1986To1991) {
    // Spring: 02:00 became 03:00 (02:00..02:59 never existed). Autumn: 02:00 of daylight
    // time became 01:00 again, so 01:00..01:59 came twice and takes the daylight reading.
    const struct {
        int year, springMonth, springDay, autumnMonth, autumnDay;
    } changes[] = {{1986, 5, 4, 9, 14},  {1987, 4, 12, 9, 13}, {1988, 4, 17, 9, 11},
                   {1989, 4, 16, 9, 17}, {1990, 4, 15, 9, 16}, {1991, 4, 14, 9, 15}};
    const char* sh = "Asia/Shanghai";
    for (const auto& c : changes) {
        const int y = c.year, sm = c.springMonth, sd = c.springDay;
        const int am = c.autumnMonth, ad = c.autumnDay;
        ExpectReadings({
            {sh, D(y, sm, sd, 1, 59), kStd, {}},
            {sh, D(y, sm, sd, 2, 0), kSkip, {}},
            {sh, D(y, sm, sd, 2, 59), kSkip, {}},
            {sh, D(y, sm, sd, 3, 0), kDst, D(y, sm, sd, 2, 0)},
            {sh, D(y, 6, 1, 11, 30), kDst, D(y, 6, 1, 10, 30)},
            {sh, D(y, am, ad, 0, 59), kDst, D(y, am, ad - 1, 23, 59)},
            {sh, D(y, am, ad, 1, 0), kDst, D(y, am, ad, 0, 0)},
            {sh, D(y, am, ad, 1, 59), kDst, D(y, am, ad, 0, 59)},
            {sh, D(y, am, ad, 2, 0), kStd, {}},
        });
    }
}

TEST(DaylightSaving, The1940sHongKongAndTimesWithoutIt) {
    const char* sh = "Asia/Shanghai";
    const char* hk = "Asia/Hong_Kong";
    ExpectReadings({
        // Mainland 1941: from 15 March 00:00 to 1 November 24:00.
        {sh, D(1941, 3, 14, 23, 59), kStd, {}},
        {sh, D(1941, 3, 15, 0, 30), kSkip, {}},
        {sh, D(1941, 3, 15, 1, 0), kDst, D(1941, 3, 15, 0, 0)},
        {sh, D(1941, 6, 1, 12, 0), kDst, D(1941, 6, 1, 11, 0)},
        {sh, D(1941, 11, 1, 23, 30), kDst, D(1941, 11, 1, 22, 30)},
        {sh, D(1941, 11, 2, 0, 0), kStd, {}},
        // Hong Kong 1941: summer time from 15 June 03:00, then half an hour of winter
        // time from 1 October 04:00 (03:30..03:59 came twice).
        {hk, D(1941, 6, 15, 2, 59), kStd, {}},
        {hk, D(1941, 6, 15, 3, 30), kSkip, {}},
        {hk, D(1941, 7, 1, 12, 0), kDst, D(1941, 7, 1, 11, 0)},
        {hk, D(1941, 10, 1, 3, 45), kDst, D(1941, 10, 1, 2, 45)},
        {hk, D(1941, 10, 20, 12, 0), kDst, D(1941, 10, 20, 11, 30)},
        // Macau and Taiwan keep their own years; none of them kept it in 2000.
        {"Asia/Macau", D(1961, 7, 1, 12, 0), kDst, D(1961, 7, 1, 11, 0)},
        {"Asia/Taipei", D(1974, 7, 1, 12, 0), kDst, D(1974, 7, 1, 11, 0)},
        {"Asia/Taipei", D(2000, 7, 1, 12, 0), kStd, {}},
        {sh, D(1995, 7, 1, 12, 0), kStd, {}},
        // Before the zone data, in antiquity and before 1 AD: none; nor in a zone the
        // database does not know.
        {sh, D(1850, 7, 1, 12, 0), kStd, {}},
        {sh, D(1000, 7, 1, 12, 0), kStd, {}},
        {sh, D(-100, 7, 1, 12, 0), kStd, {}},
        {"Nowhere/Atlantis", D(1988, 6, 1, 11, 30), kStd, {}},
    });
}

}  // namespace
