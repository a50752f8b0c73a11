// The lunar calendar outside the packed years: every day of the historical record
// (gen/data/HistoricalMonths.csv, read here as it was published), the modern rule of
// 2051..2100 against an independent calendar library (tests/fixtures, made by
// gen/months/make-modern-lunar-fixture.js), and the tabulated months before the record against the
// new-moon series they were made from.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "calendar/CYiDate.h"
#include "tests/calendar/MonthStartFixture.h"

namespace bc = bazi::calendar;
using bc::CalendarDate;
using bc::CYiDate;

namespace {

std::string Source(const char* path) {
    return std::string(BAZI_SOURCE_DIR) + "/" + path;
}

CalendarDate D(int y, int m, int d) {
    return bc::MakeCalendarDate(y, m, d);
}

CalendarDate DateOfDayNumber(long dayNumber) {
    return CYiDate::DateOfJulianDay(static_cast<double>(dayNumber) - 0.5);
}

long DayNumberOf(const CalendarDate& d) {
    return static_cast<long>(CYiDate::JulianDayOf(D(d.year, d.month, d.day)) + 0.5);
}

std::string Text(const CalendarDate& d) {
    return std::to_string(d.year) + "-" + std::to_string(d.month) + "-" + std::to_string(d.day);
}

struct RecordMonth {
    int year;
    int number;  // negative for a leap month
    long firstDay;
    int length;
};

std::vector<RecordMonth> ReadRecord() {
    std::vector<RecordMonth> rows;
    std::ifstream in(Source("gen/data/HistoricalMonths.csv"));
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) {
        RecordMonth r{};
        if (std::sscanf(line.c_str(), "%d,%d,%ld,%d", &r.year, &r.number, &r.firstDay, &r.length) ==
            4)
            rows.push_back(r);
    }
    return rows;
}

// The day of a lunar date of the record: where the calendar of the time numbered a month
// twice, the earlier of the months that hold the day.
std::map<std::tuple<int, int, int>, long> DaysOfLunarDates(const std::vector<RecordMonth>& record) {
    std::map<std::tuple<int, int, int>, long> days;
    for (const RecordMonth& r : record) {
        for (int i = 0; i < r.length; ++i)
            days.emplace(std::make_tuple(r.year, r.number, i + 1), r.firstDay + i);
    }
    return days;
}

}  // namespace

TEST(LunarRecord, EveryDayOfTheRecordHasItsLunarDateAndBack) {
    const std::vector<RecordMonth> record = ReadRecord();
    ASSERT_EQ(record.size(), 24863u);
    ASSERT_EQ(record.front().year, -110);
    ASSERT_EQ(record.back().year, 1899);
    const auto dayOf = DaysOfLunarDates(record);
    long days = 0;
    int repeatedDays = 0;
    for (const RecordMonth& r : record) {
        const int month = std::abs(r.number);
        const bool leap = r.number < 0;
        for (int i = 0; i < r.length; ++i) {
            const CalendarDate solar = DateOfDayNumber(r.firstDay + i);
            CalendarDate lunar;
            const int isLeap = CYiDate::SolarToLunar(solar, lunar);
            ASSERT_EQ(lunar, D(r.year, month, i + 1)) << Text(solar);
            ASSERT_EQ(isLeap, leap ? 1 : 0) << Text(solar);
            if (solar.year < 1900) {
                ASSERT_EQ(CYiDate::LunarDayOf(solar.year, solar.month, solar.day), i + 1);
                ASSERT_EQ(CYiDate::LunarMonthOf(solar.year, solar.month, solar.day),
                          leap ? -month : month);
            }
            CalendarDate back;
            std::string message;
            ASSERT_TRUE(CYiDate::LunarToSolar(lunar, isLeap, back, message))
                << Text(solar) << ": " << message;
            const long want = dayOf.at({r.year, r.number, i + 1});
            ASSERT_EQ(DayNumberOf(back), want) << Text(solar);
            if (want != r.firstDay + i) ++repeatedDays;
            ++days;
        }
    }
    EXPECT_EQ(days, record.back().firstDay + record.back().length - record.front().firstDay);
    // The nine months numbered twice (the table in LeapTableTest.cpp).
    EXPECT_EQ(repeatedDays, 264);
}

TEST(LunarRecord, LeapMonthsAreTheRecordsAndTheOthersAreRefused) {
    const std::vector<RecordMonth> record = ReadRecord();
    std::map<int, int> leapOf;
    std::map<int, std::vector<int>> numbersOf;
    for (const RecordMonth& r : record) {
        if (r.number < 0) leapOf[r.year] = -r.number;
        numbersOf[r.year].push_back(r.number);
    }
    int leapYears = 0;
    for (int y = -110; y <= 1899; ++y) {
        const auto it = leapOf.find(y);
        const int want = it == leapOf.end() ? 0 : it->second;
        ASSERT_EQ(CYiDate::LeapMonthOf(y), want) << y;
        leapYears += want != 0;
        CalendarDate solar;
        std::string message;
        for (int m = 1; m <= 12; ++m) {
            const auto& numbers = numbersOf[y];
            const bool hasMonth = std::find(numbers.begin(), numbers.end(), m) != numbers.end();
            const bool hasLeap = std::find(numbers.begin(), numbers.end(), -m) != numbers.end();
            // Refusals keep the wording of the search they replace.
            message.clear();
            ASSERT_EQ(CYiDate::LunarToSolar(D(y, m, 1), 0, solar, message), hasMonth) << y << m;
            if (!hasMonth) {
                EXPECT_EQ(message, CYiDate::kMsgNoSuchDate);
            }
            message.clear();
            ASSERT_EQ(CYiDate::LunarToSolar(D(y, m, 1), 1, solar, message), hasLeap) << y << m;
            if (!hasLeap) {
                EXPECT_EQ(message, want == 0 ? CYiDate::kMsgNoLeapMonth : CYiDate::kMsgNoSuchDate);
            }
        }
    }
    EXPECT_EQ(leapYears, static_cast<int>(leapOf.size()));
}

TEST(LunarRecord, DayThirtyOfAShortMonthAndOtherMissingDatesAreRefused) {
    struct Case {
        CalendarDate lunar;
        int leap;
        const char* message;
    } cases[] = {
        {D(1800, 5, 31), 0, CYiDate::kMsgNoSuchDate},  {D(1800, 13, 1), 0, CYiDate::kMsgNoSuchDate},
        {D(237, 3, 1), 0, CYiDate::kMsgNoSuchDate},    // 景初: month 3 became month 4
        {D(-111, 11, 1), 0, CYiDate::kMsgNoSuchDate},  // month 10 opens the year -110
        {D(2057, 9, 30), 1, CYiDate::kMsgNoLeapMonth},
    };
    for (const Case& c : cases) {
        CalendarDate solar;
        std::string message;
        EXPECT_FALSE(CYiDate::LunarToSolar(c.lunar, c.leap, solar, message)) << Text(c.lunar);
        EXPECT_EQ(message, c.message) << Text(c.lunar);
    }
    // Day 30 exists exactly in the months of 30 days (of either month of a number given
    // twice).
    std::map<std::pair<int, int>, bool> hasDay30;
    for (const RecordMonth& r : ReadRecord()) hasDay30[{r.year, r.number}] |= r.length == 30;
    for (const auto& [month, exists] : hasDay30) {
        CalendarDate solar;
        std::string message;
        EXPECT_EQ(CYiDate::LunarToSolar(D(month.first, std::abs(month.second), 30),
                                        month.second < 0, solar, message),
                  exists)
            << month.first << " " << month.second;
    }
}

TEST(LunarRecord, TheYearsBeforeTheRecordAnswerAsTheNewMoonSeries) {
    const long from = DayNumberOf(D(CYiDate::kMinYear, 1, 1));
    const long to = ReadRecord().front().firstDay;
    for (long day = from; day < to; ++day) {
        const CalendarDate solar = DateOfDayNumber(day);
        CalendarDate lunar;
        CalendarDate series;
        ASSERT_EQ(CYiDate::SolarToLunar(solar, lunar), CYiDate::FormulaSolarToLunar(solar, series))
            << Text(solar);
        ASSERT_EQ(lunar, series) << Text(solar);
        ASSERT_EQ(CYiDate::LunarDayOf(solar.year, solar.month, solar.day),
                  CYiDate::FormulaLunarDayOf(solar.year, solar.month, solar.day));
        ASSERT_EQ(CYiDate::LunarMonthOf(solar.year, solar.month, solar.day),
                  CYiDate::FormulaLunarMonthOf(solar.year, solar.month, solar.day));
    }
    for (int y = CYiDate::kMinYear; y < -110; ++y) {
        // The leap-month table the series counts with.
        EXPECT_GE(CYiDate::LeapMonthOf(y), 0);
    }
}

TEST(LunarRecord, ThePackedYearsKeepTheSeriesForLunarDayAndMonth) {
    // 1900..2050 convert through the packed tables (CrossCheckTest.cpp); the lunar day and
    // month functions keep the new-moon series there.
    for (long day = DayNumberOf(D(1900, 1, 1)); day <= DayNumberOf(D(2050, 12, 31)); ++day) {
        const CalendarDate s = DateOfDayNumber(day);
        ASSERT_EQ(CYiDate::LunarDayOf(s.year, s.month, s.day),
                  CYiDate::FormulaLunarDayOf(s.year, s.month, s.day));
        ASSERT_EQ(CYiDate::LunarMonthOf(s.year, s.month, s.day),
                  CYiDate::FormulaLunarMonthOf(s.year, s.month, s.day));
    }
}

namespace {

struct MonthStart {
    long firstDay;
    int lunarYear;
    int month;  // negative for a leap month
};

std::vector<MonthStart> ReadModernStarts() {
    std::vector<MonthStart> out;
    for (const auto& s : bc::fixtures::ReadMonthStarts("lunar-month-starts-2051-2100.txt"))
        out.push_back({static_cast<long>(s.julianDay + 0.5), s.lunarYear, s.month});
    return out;
}

}  // namespace

// Months of 2051..2100 that the independent library starts on another day. Each hangs on a
// new moon close to midnight UTC+8, where the two computations' predicted ΔT falls on
// either side: here ΔT is 97 s in 2097 and the new moon of month 7 falls 81 s after
// midnight on 8 August; the library's ΔT of 181 s puts it 3 s before midnight on the 7th.
struct ModernDifference {
    CalendarDate ours;    // first day of the month here
    CalendarDate theirs;  // first day of the same month in the library
};
const ModernDifference kModernDifferences[] = {
    {D(2097, 8, 8), D(2097, 8, 7)},
};

TEST(LunarRecord, TheModernRuleAgreesWithAnIndependentLibrary) {
    const std::vector<MonthStart> theirs = ReadModernStarts();
    ASSERT_EQ(theirs.size(), 620u);
    // The months here, from the month running on 2051-01-01.
    std::vector<MonthStart> ours;
    for (long day = DayNumberOf(D(2051, 1, 1)); day <= DayNumberOf(D(2100, 12, 31)); ++day) {
        CalendarDate lunar;
        const int leap = CYiDate::SolarToLunar(DateOfDayNumber(day), lunar);
        if (lunar.day == 1 || ours.empty())
            ours.push_back({day - lunar.day + 1, lunar.year, leap ? -lunar.month : lunar.month});
    }
    ASSERT_EQ(ours.size(), theirs.size());
    int agree = 0;
    std::vector<std::string> unexplained;
    for (std::size_t i = 0; i < ours.size(); ++i) {
        ASSERT_EQ(ours[i].lunarYear, theirs[i].lunarYear) << i;
        ASSERT_EQ(ours[i].month, theirs[i].month) << i;
        if (ours[i].firstDay == theirs[i].firstDay) {
            ++agree;
            continue;
        }
        const CalendarDate here = DateOfDayNumber(ours[i].firstDay);
        const CalendarDate there = DateOfDayNumber(theirs[i].firstDay);
        const bool known = std::any_of(
            std::begin(kModernDifferences), std::end(kModernDifferences),
            [&](const ModernDifference& m) { return m.ours == here && m.theirs == there; });
        if (!known) unexplained.push_back(Text(here) + " here, " + Text(there) + " there");
    }
    EXPECT_EQ(agree, 619);
    EXPECT_TRUE(unexplained.empty()) << unexplained.front();
}
