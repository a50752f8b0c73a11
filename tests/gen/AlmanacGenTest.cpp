// The almanac generator: its ephemeris against published moments, a sample of years
// regenerated and compared word for word with the committed tables, the calendar engine
// reading those tables and the modern leap-month list.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "calendar/AlmanacTables.h"
#include "calendar/CYiDate.h"
#include "gen/almanac/Almanac.h"
#include "gen/almanac/DeltaT.h"
#include "gen/almanac/Ephemeris.h"
#include "gen/almanac/IncFiles.h"

namespace tb = bazi::calendar::tables;
namespace ga = bazi::almanac;
using bazi::calendar::CalendarDate;
using bazi::calendar::CYiDate;

namespace {

const std::span<const std::uint32_t> kTerms(tb::kTermTable);
const std::span<const std::uint32_t> kSolarLunar(tb::kSolarLunarTable);
const std::span<const std::uint32_t> kLunarSolar(tb::kLunarSolarTable);

CalendarDate D(int y, int m, int d) {
    CalendarDate c;
    c.year = static_cast<std::int16_t>(y);
    c.month = static_cast<std::int16_t>(m);
    c.day = static_cast<std::int16_t>(d);
    return c;
}

std::string Str(int y, int m, int d) {
    return std::to_string(y) + "-" + std::to_string(m) + "-" + std::to_string(d);
}

// UT minute of a TT moment, rounded to the nearest minute as the published lists give it.
std::string RoundedUtMinute(double jdTT) {
    const double ut = ga::ttToUt(jdTT) + 30.0 / 86400.0;
    const ga::CivilMinute m = ga::civilMinuteOf(ut, 0.0);
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", m.date.year, m.date.month,
                  m.date.day, m.hour, m.minute);
    return text;
}

// Gregorian days whose month holds parts of three lunar months (the last is not described by
// the words), and lunar days reaching into a third Gregorian month.
const std::vector<ga::Ymd> kSolarGaps = {
    {1902, 10, 31}, {1938, 1, 31}, {1957, 3, 31},  {1962, 7, 31}, {1967, 12, 31}, {1981, 7, 31},
    {1986, 12, 31}, {1989, 8, 31}, {1997, 10, 31}, {2000, 7, 31}, {2049, 5, 31}};
const std::vector<ga::LunarDate> kLunarGaps = {{1938, 1, 30, false}, {1957, 1, 30, false}};

bool IsSolarGap(int y, int m, int d) {
    for (const ga::Ymd& g : kSolarGaps) {
        if (g.year == y && g.month == m && g.day == d) return true;
    }
    return false;
}

}  // namespace

// ---- the ephemeris ----------------------------------------------------------------------

TEST(AlmanacEphemeris, EquinoxesAndSolsticesMatchPublishedMinutes) {
    struct Case {
        int year;
        int term;  // 6 March equinox, 12 June solstice, 18 September equinox, 24 December
        const char* utc;
    } cases[] = {
        {2000, 6, "2000-03-20 07:35"},  {2000, 12, "2000-06-21 01:48"},
        {2000, 24, "2000-12-21 13:37"}, {2017, 6, "2017-03-20 10:29"},
        {2020, 12, "2020-06-20 21:44"}, {2022, 18, "2022-09-23 01:04"},
        {2023, 24, "2023-12-22 03:27"}, {2024, 6, "2024-03-20 03:06"},
        {2024, 24, "2024-12-21 09:21"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RoundedUtMinute(ga::solarTermTT(c.year, c.term)), c.utc)
            << "term " << c.term << " of " << c.year;
    }
}

TEST(AlmanacEphemeris, NewMoonsMatchPublishedMinutes) {
    struct Case {
        double guessTT;
        const char* utc;
    } cases[] = {
        {2451550.3, "2000-01-06 18:14"}, {2451580.0, "2000-02-05 13:03"},
        {2457987.3, "2017-08-21 18:30"}, {2458873.4, "2020-01-24 21:42"},
        {2459966.4, "2023-01-21 20:53"}, {2460409.3, "2024-04-08 18:21"},
    };
    for (const Case& c : cases) EXPECT_EQ(RoundedUtMinute(ga::newMoonTT(c.guessTT)), c.utc);
}

TEST(AlmanacTables, TermMinutesOf2000AreTheAlmanacMinutes) {
    // The true moments are 09:00:41 and 02:23:02 Beijing time; the almanac gives the minute
    // nearest to the moment.
    struct Case {
        int month, kind, day, hour, minute;
    } cases[] = {{1, 1, 6, 9, 1}, {1, 0, 21, 2, 23}, {2, 1, 4, 20, 40}, {12, 0, 21, 21, 37}};
    for (const Case& c : cases) {
        CalendarDate out;
        EXPECT_EQ(CYiDate::MonthTerm(2000, c.month, c.kind, out), c.month);
        EXPECT_EQ(out,
                  (CalendarDate{2000, static_cast<std::int16_t>(c.month),
                                static_cast<std::int16_t>(c.day), static_cast<std::int16_t>(c.hour),
                                static_cast<std::int16_t>(c.minute)}))
            << c.month << " " << c.kind;
    }
}

// ---- sample years regenerated -----------------------------------------------------------

struct SampleSpan {
    int first;
    int last;
    const char* why;
};

class RegeneratedYears : public ::testing::TestWithParam<SampleSpan> {};

TEST_P(RegeneratedYears, MatchTheCommittedTablesWordForWord) {
    const SampleSpan s = GetParam();
    const ga::AlmanacData data = ga::computeAlmanac(s.first, s.last);
    const ga::PackedTables packed = ga::packTables(data, s.first, s.last);
    for (int y = s.first; y <= s.last; ++y) {
        for (int m = 1; m <= 12; ++m) {
            const std::size_t i = ga::tableIndex(y, m);
            EXPECT_EQ(packed.terms[i], tb::kTermTable[i]) << "terms " << y << "-" << m;
            EXPECT_EQ(packed.solarLunar[i], tb::kSolarLunarTable[i]) << "solar " << y << "-" << m;
            EXPECT_EQ(packed.lunarSolar[i], tb::kLunarSolarTable[i]) << "lunar " << y << "-" << m;
        }
    }
    // The committed words read back to the computed calendar on every day of the span.
    const auto problems = ga::verifyTables(kTerms, kSolarLunar, kLunarSolar, data.calendar,
                                           data.terms, s.first, s.last, {kSolarGaps, kLunarGaps});
    EXPECT_TRUE(problems.empty()) << problems.size() << " problems, first: " << problems.front();
    // The committed leap-month list agrees with the regenerated calendar.
    std::map<int, int> listed;
    const auto numbers = ga::parseNumbers(
        ga::readTextFile(std::filesystem::path(BAZI_SOURCE_DIR) / "gen/data/ModernLeapMonths.txt"));
    for (std::size_t i = 0; i + 1 < numbers.size(); i += 2) {
        listed[static_cast<int>(numbers[i])] = static_cast<int>(numbers[i + 1]);
    }
    for (int y = s.first; y <= s.last; ++y) {
        EXPECT_EQ(listed.count(y) ? listed[y] : 0, data.calendar.leapMonthOf(y)) << y;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Samples, RegeneratedYears,
    ::testing::Values(SampleSpan{1900, 1900, "first table year"},
                      SampleSpan{1914, 1916, "Beijing local time: 1914 and 1916 months"},
                      SampleSpan{1938, 1938, "lunar month across three Gregorian months"},
                      SampleSpan{1984, 1986, "leap month 10; two new moons after 1 Dec 1986"},
                      SampleSpan{2033, 2034, "leap month 11"},
                      SampleSpan{2050, 2050, "last table year"}),
    [](const ::testing::TestParamInfo<SampleSpan>& span) {
        return "Years" + std::to_string(span.param.first) + "To" + std::to_string(span.param.last);
    });

// ---- the calendar engine reading the committed tables -----------------------------------

TEST(AlmanacTables, EngineGivesTheAlmanacDates) {
    struct Case {
        CalendarDate solar;
        CalendarDate lunar;
        int leap;
    } cases[] = {
        {D(2000, 1, 1), D(1999, 11, 25), 0},  {D(2000, 2, 5), D(2000, 1, 1), 0},
        {D(2000, 2, 29), D(2000, 1, 25), 0},  {D(1986, 12, 31), D(1986, 12, 1), 0},
        {D(1938, 3, 1), D(1938, 1, 30), 0},   {D(1984, 11, 23), D(1984, 10, 1), 1},
        {D(2020, 5, 23), D(2020, 4, 1), 1},   {D(2023, 3, 22), D(2023, 2, 1), 1},
        {D(2033, 12, 22), D(2033, 11, 1), 1}, {D(1914, 11, 17), D(1914, 10, 1), 0},
        {D(1916, 2, 3), D(1916, 1, 1), 0},    {D(1920, 11, 10), D(1920, 10, 1), 0},
    };
    for (const Case& c : cases) {
        CalendarDate lunar;
        EXPECT_EQ(CYiDate::SolarToLunar(c.solar, lunar), c.leap);
        EXPECT_EQ(lunar, c.lunar) << Str(c.solar.year, c.solar.month, c.solar.day);
        CalendarDate solar;
        std::string message;
        EXPECT_TRUE(CYiDate::LunarToSolar(c.lunar, c.leap, solar, message)) << message;
        EXPECT_EQ(solar, c.solar) << Str(c.lunar.year, c.lunar.month, c.lunar.day);
    }
    CalendarDate solar;
    std::string message;
    EXPECT_TRUE(CYiDate::LunarToSolar(D(1938, 1, 1), 0, solar, message));
    EXPECT_EQ(solar, D(1938, 1, 31));
    for (const int year : {2000, 1985}) {  // no leap month in these years
        for (int m = 1; m <= 12; ++m) {
            EXPECT_FALSE(CYiDate::LunarToSolar(D(year, m, 1), 1, solar, message)) << year;
        }
    }
}

TEST(AlmanacTables, EngineAgreesWithTheReadingRulesAndRoundTripsEveryDay) {
    int previousDay = 0, previousLength = 0;
    for (long dn = ga::dayNumberOf(1900, 1, 1); dn <= ga::dayNumberOf(2050, 12, 31); ++dn) {
        const ga::Ymd g = ga::dateOfDayNumber(dn);
        if (IsSolarGap(g.year, g.month, g.day)) {
            previousDay = previousLength = 0;
            continue;
        }
        CalendarDate lunar;
        const int leap = CYiDate::SolarToLunar(D(g.year, g.month, g.day), lunar);
        const ga::LunarDate rule = ga::decodeSolarToLunar(kSolarLunar, g.year, g.month, g.day);
        ASSERT_EQ((std::vector<int>{lunar.year, lunar.month, lunar.day, leap}),
                  (std::vector<int>{rule.year, rule.month, rule.day, rule.leap ? 1 : 0}))
            << Str(g.year, g.month, g.day);
        const ga::LunarDate asLunar{lunar.year, lunar.month, lunar.day, leap != 0};
        if (std::find(kLunarGaps.begin(), kLunarGaps.end(), asLunar) == kLunarGaps.end()) {
            CalendarDate back;
            std::string message;
            ASSERT_TRUE(CYiDate::LunarToSolar(lunar, leap, back, message))
                << Str(g.year, g.month, g.day) << " " << message;
            ASSERT_EQ(back, D(g.year, g.month, g.day));
        }
        // Lunar days run on by one, or start again at 1 after day 29 or 30.
        if (previousDay != 0) {
            const bool next = lunar.day == previousDay + 1;
            const bool newMonth = lunar.day == 1 && (previousDay == 29 || previousDay == 30);
            ASSERT_TRUE(next || newMonth) << Str(g.year, g.month, g.day);
            if (newMonth && previousLength != 0) {
                ASSERT_EQ(previousDay, previousLength) << Str(g.year, g.month, g.day);
            }
        }
        if (lunar.day == 1) {
            // The length the lunar -> Gregorian word gives the month that starts here.
            previousLength = 0;
            if (lunar.year >= tb::kFirstTableYear) {
                const std::uint32_t w =
                    tb::kLunarSolarTable[ga::tableIndex(lunar.year, lunar.month)];
                const std::uint32_t half = leap ? w >> 16 : w & 0xFFFFu;
                previousLength = ((half >> 7) & 1u) != 0 ? 30 : 29;
            }
        }
        previousDay = lunar.day;
    }
}

TEST(AlmanacTables, OnlyTheKnownDatesAreBeyondTheWords) {
    const ga::AlmanacData data = ga::computeAlmanac(1938, 1938);
    const ga::PackedTables packed = ga::packTables(data, 1938, 1938);
    ASSERT_EQ(packed.solarGaps.size(), 1u);
    EXPECT_EQ(packed.solarGaps[0].day, 31);
    ASSERT_EQ(packed.lunarGaps.size(), 1u);
    EXPECT_EQ(packed.lunarGaps[0], (ga::LunarDate{1938, 1, 30, false}));
    // Every Gregorian month with three lunar months has its third on day 31 only.
    for (const ga::Ymd& g : kSolarGaps) {
        const std::uint32_t w = tb::kSolarLunarTable[ga::tableIndex(g.year, g.month)];
        EXPECT_EQ(w & 0x1Fu, 1u) << Str(g.year, g.month, g.day);  // day 1 closes a month
    }
}

// ---- the leap-month list -----------------------------------------------------------------

TEST(AlmanacLeapMonths, ListHoldsTheModernLeapMonths) {
    const auto numbers = ga::parseNumbers(
        ga::readTextFile(std::filesystem::path(BAZI_SOURCE_DIR) / "gen/data/ModernLeapMonths.txt"));
    ASSERT_EQ(numbers.size() % 2, 0u);
    std::map<int, int> leap;
    int previous = 1644;
    for (std::size_t i = 0; i < numbers.size(); i += 2) {
        const int year = static_cast<int>(numbers[i]);
        EXPECT_GT(year, previous);  // ascending, one line a year
        EXPECT_GE(numbers[i + 1], 1);
        EXPECT_LE(numbers[i + 1], 12);
        leap[year] = static_cast<int>(numbers[i + 1]);
        previous = year;
    }
    EXPECT_LE(previous, 2100);
    const std::pair<int, int> known[] = {{1900, 8}, {1984, 10}, {2000, 0}, {2001, 4},
                                         {2006, 7}, {2017, 6},  {2020, 4}, {2023, 2},
                                         {2025, 6}, {2033, 11}, {2034, 0}};
    for (const auto& [year, month] : known) {
        EXPECT_EQ(leap.count(year) ? leap[year] : 0, month) << year;
    }
    // Seven leap months in every 19 years, give or take one.
    for (int y = 1645; y + 19 <= 2101; y += 19) {
        int count = 0;
        for (int k = y; k < y + 19; ++k) count += leap.count(k) ? 1 : 0;
        EXPECT_NEAR(count, 7, 1) << y;
    }
}

// ---- the program -------------------------------------------------------------------------

TEST(AlmanacProgram, SampleCheckAgainstTheCommittedFilesSucceeds) {
    const std::filesystem::path program =
        std::filesystem::path(BAZI_BINARY_DIR) / "gen/almanac/bazi-almanac-gen";
    ASSERT_TRUE(std::filesystem::exists(program));
    const std::string command = "\"" + program.string() +
                                "\" --root \"" BAZI_SOURCE_DIR "\" --years 2020..2020 2>/dev/null";
    EXPECT_EQ(std::system(command.c_str()), 0);
    EXPECT_NE(std::system(("\"" + program.string() + "\" --years 1800..1801 2>/dev/null").c_str()),
              0);
}
