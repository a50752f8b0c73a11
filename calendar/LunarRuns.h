#pragma once
// Reading of the lunar month runs compiled into the engine (kLunarRuns in
// AlmanacTables.h): the lunar date of a Gregorian date through the index by Gregorian
// month (a binary search over the runs for the month it cannot describe), and the civil
// day of a lunar date through an index of the runs of its lunar year.
#include <cstddef>
#include <cstdint>

#include "calendar/AlmanacTables.h"

namespace bazi::calendar::lunar_runs {

struct LunarDay {
    int year = 0;
    int month = 0;  // [1, 12]; 0 where the runs hold no month
    int day = 0;    // [1, 30]
    bool leap = false;
};

// The lunar date of a day (a Julian day number); false when the runs hold no month of it.
bool DateOf(long dayNumber, LunarDay& out);

// Julian day number of a date of the accepted years (Julian calendar before 1582-10-15).
long DayNumberOfDate(int year, int month, int day);

// The lunar date of a Gregorian date of -849..2100 outside 1900..2050; false when the runs
// hold no month of it. Inline: it is the whole of a conversion outside the packed years,
// one word of the month index and the run it names.
inline bool DateOfSolar(int year, int month, int day, LunarDay& out) {
    namespace tb = tables;
    const std::uint32_t w = tb::kLunarMonthRuns[(year - tb::kFirstLeapYear) * 12 + month - 1];
    if ((w >> 31) != 0 || day < 1 || day > 31)
        return DateOf(DayNumberOfDate(year, month, day), out);
    std::size_t i = w & 0xFFFFu;
    const int next = static_cast<int>((w >> 21) & 31u);
    const int after = static_cast<int>((w >> 26) & 31u);
    int lunarDay = static_cast<int>((w >> 16) & 31u) + day;
    if (next != 0 && day >= next) {
        const int from = after != 0 && day >= after ? after : next;
        i += from == after ? 2 : 1;
        lunarDay = static_cast<int>((tb::kLunarRuns[i] >> 26) & 31u) + 1 + (day - from);
    }
    const std::uint32_t run = tb::kLunarRuns[i];
    const int number = static_cast<int>((run >> 21) & 15u);
    if (number == 0) return false;
    out = {tb::kLunarRunYears[i], number, lunarDay, ((run >> 25) & 1u) != 0};
    return true;
}

// Julian day number of a lunar date, 0 when the runs hold no such date. Where the
// numbering of the time gives one date to two days, the earlier day.
long DayNumberOf(int year, int month, int day, bool leap);
// The number of the first month of a lunar year among the runs (1 where the year began
// at the 寅 month; 10 in the years that began at month 10); 1 for a year the runs lack.
int FirstMonthIn(int year);
// 0, or the number of the (first) leap month among the runs of a lunar year.
int LeapMonthIn(int year);

}  // namespace bazi::calendar::lunar_runs
