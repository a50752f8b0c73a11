#pragma once
// One Gregorian month of the perpetual calendar: its days with their weekdays and
// lunar dates, the two solar terms it holds, and the four pillars of a moment by the
// calendar's own rules (the month changing at the sectional terms or with the lunar
// month).
#include <optional>
#include <string>
#include <vector>

#include "calendar/CalendarDate.h"
#include "chart/ChartRecord.h"

namespace bazi::chart {

// The calendar's years: those of the almanac tables.
inline constexpr int kCalendarFirstYear = 1900;
inline constexpr int kCalendarLastYear = 2050;

struct CalendarDay {
    int day = 1;
    int lunarMonth = 1;  // [1, 12]
    bool leap = false;
    int lunarDay = 1;  // [1, 30]
    std::string lunarText;  // "闰" when leap, the month ("正月", "二月" …) and the day ("初一" …)
    std::string term;  // the name of the term falling on this day, or empty
};

struct CalendarTerm {
    std::string name;  // empty when the month holds no term of this kind
    calendar::CalendarDate moment;
};

struct CalendarMonth {
    int year = 0;  // astronomical
    int month = 1;
    int firstColumn = 0;  // the column of day 1: 0 Monday .. 6 Sunday
    CalendarTerm sectional;
    CalendarTerm middle;
    std::vector<CalendarDay> days;  // day 1 .. the month's length
};

// The month, or nothing for a year outside kCalendarFirstYear..kCalendarLastYear or a
// month outside 1..12.
std::optional<CalendarMonth> CalendarMonthOf(int year, int month);

struct CalendarPillars {
    PerPillar<int> pillars{};  // CycleNumbers
    int zodiacBranch = 0;      // the branch of the year pillar, for its animal
};

// The pillars of a Gregorian moment (Beijing time): with `termsChangeMonth` the year
// changes at 立春 and the month at each sectional term, else both follow the lunar
// date. The day changes at 23 o'clock; the hour pillar follows the day's stem.
CalendarPillars CalendarPillarsOf(const calendar::CalendarDate& moment, bool termsChangeMonth);

}  // namespace bazi::chart
