#include "DayGrid.h"

#include <algorithm>

#include "calendar/CYiDate.h"

namespace bazi::leapgen {

using calendar::CalendarDate;
using calendar::CYiDate;

DayGrid::DayGrid() {
    yearStart_.assign(static_cast<std::size_t>(kYears) + 1, 0);
    const double lastDay = CYiDate::JulianDayOf(CalendarDate{kLastYear, 12, 31, 0, 0});
    const int count = static_cast<int>(lastDay - kFirstJulianDay) + 1;
    days_.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const CalendarDate date = CYiDate::DateOfJulianDay(kFirstJulianDay + i);
        GridDay g{};
        g.year = date.year;
        g.month = static_cast<std::int8_t>(date.month);
        g.day = static_cast<std::int8_t>(date.day);
        g.lunarDay =
            static_cast<std::int8_t>(CYiDate::FormulaLunarDayOf(date.year, date.month, date.day));
        g.dayCount = CYiDate::DayCount(date.year, date.month, date.day);
        if (date.month == 1 && date.day == 1)
            yearStart_[static_cast<std::size_t>(date.year - kFirstYear)] = i;
        if (g.lunarDay == 1) lunationStart_.push_back(i);
        g.lunation = static_cast<std::int32_t>(lunationStart_.size()) - 1;
        if (i > 0) {
            const GridDay& prev = days_.back();
            const bool next = g.lunarDay == prev.lunarDay + 1;
            const bool restart = g.lunarDay == 1 && prev.lunarDay >= 29;
            if (!next && !restart) irregular_.push_back(i);
        }
        days_.push_back(g);
    }
    yearStart_[static_cast<std::size_t>(kYears)] = count;
}

int DayGrid::lunationEnd(int l) const {
    if (l + 1 < lunationCount()) return lunationStart_[static_cast<std::size_t>(l + 1)];
    return static_cast<int>(days_.size());
}

int DayGrid::lunationOf(int index) const {
    index = std::clamp(index, 0, static_cast<int>(days_.size()) - 1);
    return days_[static_cast<std::size_t>(index)].lunation;
}

}  // namespace bazi::leapgen
