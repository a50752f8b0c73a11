// The leap-month table against the engine's formula years: spot values, one label per
// lunation with the labels in sequence, and every day back and forth through the
// lunar calendar.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "calendar/CYiDate.h"

namespace bc = bazi::calendar;
using bc::CalendarDate;
using bc::CYiDate;

namespace {

constexpr double kFirstDay = 1410960.5;  // Julian day of -849-01-01

bool IsFormulaYear(int year) {
    return year < 1900 || year > 2050;
}

std::string Text(const CalendarDate& d) {
    return std::to_string(d.year) + "-" + std::to_string(d.month) + "-" + std::to_string(d.day);
}

int DayTotal() {
    return static_cast<int>(CYiDate::JulianDayOf(CalendarDate{CYiDate::kMaxYear, 12, 31, 0, 0}) -
                            kFirstDay) +
           1;
}

// The engine's month numbering changes its first month at these year boundaries
// (astronomical years whose 1 January starts the new numbering). The label sequence
// may jump there; everywhere else it may not.
constexpr int kNumberingChanges[] = {-721, -255, -254, 9, 24, 238, 241};
// Where the numbering steps back by one month the lunar dates of the lunation across
// 1 January and of the one after it occur twice, so those days cannot come back. The
// engine converts by this numbering before the historical record, which starts with
// the lunar year -110.
constexpr int kNumberingRepeats[] = {-721, -255, -254};

// Months that the calendar of the time numbered twice in one lunar year: the Qin months
// 10..12 that opened -103 and the 太初 months 10..12 that closed it, the second twelfth
// month of 23 and of 239 at the return to the 寅 month, the months 11 and 12 that opened
// and closed 700 under the 子-month year, and the months 4 and 5 of 762 counted again
// after the 子-month year of 761/762. The days of the later month convert back to the
// earlier one.
struct RepeatedMonth {
    int year;
    int month;
};
constexpr RepeatedMonth kRepeatedMonths[] = {
    {-103, 10}, {-103, 11}, {-103, 12}, {23, 12}, {239, 12},
    {700, 11},  {700, 12},  {762, 4},   {762, 5},
};

bool IsRepeatedMonth(const CalendarDate& lunar, int leap) {
    return leap == 0 && std::any_of(std::begin(kRepeatedMonths), std::end(kRepeatedMonths),
                                    [&](const RepeatedMonth& r) {
                                        return r.year == lunar.year && r.month == lunar.month;
                                    });
}

bool Near(const int* years, std::size_t count, const CalendarDate& d, double before, double after) {
    const double here = CYiDate::JulianDayOf(d);
    for (std::size_t i = 0; i < count; ++i) {
        const double change =
            CYiDate::JulianDayOf(CalendarDate{static_cast<std::int16_t>(years[i]), 1, 1, 0, 0});
        if (here >= change - before && here < change + after) return true;
    }
    return false;
}

bool NearNumberingChange(const CalendarDate& d) {
    return Near(kNumberingChanges, std::size(kNumberingChanges), d, 31, 31);
}

bool InRepeatedMonths(const CalendarDate& d) {
    return Near(kNumberingRepeats, std::size(kNumberingRepeats), d, 0, 60);
}

unsigned Workers() {
    return std::max(2u, std::thread::hardware_concurrency());
}

}  // namespace

TEST(LeapTable, SpotValues) {
    struct Case {
        int year;
        int leap;
    } cases[] = {
        {1984, 10}, {2020, 4}, {2023, 2}, {2000, 0},
        {2033, 11}, {2006, 7}, {-850, 0}, {2101, 0},  // outside the table
    };
    for (const Case& c : cases) EXPECT_EQ(CYiDate::LeapMonthOf(c.year), c.leap) << c.year;
}

TEST(LeapTable, EveryLunationOfTheFormulaYearsHasOneLabelInSequence) {
    const int total = DayTotal();
    std::vector<std::string> problems;
    int current = 0;   // label of the lunation being walked, 0 before the first new moon
    int previous = 0;  // label of the lunation before it
    bool reported = false;
    for (int i = 0; i < total; ++i) {
        const CalendarDate d = CYiDate::DateOfJulianDay(kFirstDay + i);
        if (!IsFormulaYear(d.year)) {
            current = previous = 0;
            continue;
        }
        const int c = CYiDate::FormulaLunarDayOf(d.year, d.month, d.day);
        const int label = CYiDate::FormulaLunarMonthOf(d.year, d.month, d.day);
        ASSERT_TRUE(label != 0 && std::abs(label) <= 12) << Text(d);
        if (c == 1) {
            previous = current;
            current = label;
            reported = false;
            if (previous == 0) continue;
            const bool follows = label < 0 ? previous > 0 && -label == previous
                                           : label == std::abs(previous) % 12 + 1;
            if (!follows && !NearNumberingChange(d))
                problems.push_back("month " + std::to_string(label) + " after " +
                                   std::to_string(previous) + " at " + Text(d));
        } else if (current != 0 && label != current && !reported) {
            reported = true;
            if (!NearNumberingChange(d))
                problems.push_back("lunation labelled " + std::to_string(current) + " then " +
                                   std::to_string(label) + " from " + Text(d));
        }
    }
    EXPECT_TRUE(problems.empty()) << problems.size() << " problems, first: " << problems.front();
}

TEST(LeapTable, EveryDayRoundTripsThroughTheLunarCalendar) {
    const int total = DayTotal();
    std::mutex mutex;
    std::vector<std::string> problems;
    auto work = [&](int worker, int workers) {
        std::vector<std::string> local;
        for (int i = worker; i < total; i += workers) {
            const CalendarDate d = CYiDate::DateOfJulianDay(kFirstDay + i);
            CalendarDate lunar;
            const int leap = CYiDate::SolarToLunar(d, lunar);
            CalendarDate back;
            std::string message;
            const bool converted = CYiDate::LunarToSolar(lunar, leap, back, message);
            const bool ok = converted && back == d;
            const bool repeated = (d.year < -110 && InRepeatedMonths(d)) ||
                                  (converted && IsRepeatedMonth(lunar, leap) &&
                                   CYiDate::JulianDayOf(back) < CYiDate::JulianDayOf(d));
            if (!ok && !repeated)
                local.push_back(Text(d) + " -> lunar " + std::to_string(lunar.year) +
                                (leap ? " leap " : " ") + std::to_string(lunar.month) + "-" +
                                std::to_string(lunar.day) + " -> " +
                                (message.empty() ? Text(back) : message));
        }
        const std::lock_guard<std::mutex> lock(mutex);
        problems.insert(problems.end(), local.begin(), local.end());
    };
    const int workers = static_cast<int>(Workers());
    std::vector<std::thread> pool;
    for (int w = 0; w < workers; ++w) pool.emplace_back(work, w, workers);
    for (std::thread& t : pool) t.join();
    std::sort(problems.begin(), problems.end());
    EXPECT_TRUE(problems.empty()) << problems.size() << " days do not come back, e.g. "
                                  << problems.front() << " .. " << problems.back();
}
