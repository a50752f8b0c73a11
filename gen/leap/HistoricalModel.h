#pragma once
// Models of the calendars in force in each period, reduced to what the leap-month
// table needs: which lunation of the engine's new-moon series was intercalary.
#include <string>
#include <vector>

#include "DayGrid.h"

namespace bazi::leapgen {

// One intercalary month found by a period's model.
struct ModelLeap {
    int lunation;        // index into DayGrid::lunationStart
    int modelFirstDay;   // day index on which the model's own month began
    const char* period;  // short name of the calendar that placed it
};

struct PeriodInfo {
    int firstYear;  // astronomical, inclusive
    int lastYear;   // astronomical, inclusive
    const char* name;
    const char* rule;
};

// The periods in order, covering -849..1644.
const std::vector<PeriodInfo>& Periods();

// Intercalary lunations of -849..1644 by the period models, in order.
std::vector<ModelLeap> HistoricalLeaps(const DayGrid& grid);

// Moment of a true solar term as a fractional day index of the grid (Beijing time),
// from the engine's term formula: term n (1 = 小寒 .. 24 = 冬至) of Gregorian year y.
double TermDay(const DayGrid& grid, int year, int term);

// Intercalary lunations by the modern rule (true new moons, true terms; the first
// month without a middle term in a year of 13 months between winter solstices),
// for lunations starting in [firstYear, lastYear]. Used when no almanac file is given.
std::vector<int> AstronomicalLeaps(const DayGrid& grid, int firstYear, int lastYear);

}  // namespace bazi::leapgen
