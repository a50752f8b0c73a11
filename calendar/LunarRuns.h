#pragma once
// Reading of the lunar month runs compiled into the engine (kLunarRuns in
// AlmanacTables.h): the lunar date of a civil day by a binary search over the runs, and
// the civil day of a lunar date through the runs of its lunar year.
#include <cstdint>

namespace bazi::calendar::lunar_runs {

struct LunarDay {
    int year = 0;
    int month = 0;  // [1, 12]; 0 where the runs hold no month
    int day = 0;    // [1, 30]
    bool leap = false;
};

// True when the runs hold the lunar month of the day (a Julian day number).
bool Covers(long dayNumber);
// The lunar date of a day the runs cover.
LunarDay DateOf(long dayNumber);
// Julian day number of a lunar date, 0 when the runs hold no such date. Where the
// numbering of the time gives one date to two days, the earlier day.
long DayNumberOf(int year, int month, int day, bool leap);
// 0, or the number of the (first) leap month among the runs of a lunar year.
int LeapMonthIn(int year);

}  // namespace bazi::calendar::lunar_runs
