#pragma once
// Every civil day of the engine's range with its Gregorian (Julian before
// 1582-10-15) date and the lunar day the new-moon series gives it, and the runs of
// days from one new moon to the next (lunations).
#include <cstdint>
#include <vector>

namespace bazi::leapgen {

inline constexpr int kFirstYear = -849;                    // astronomical, first year of the table
inline constexpr int kLastYear = 2100;                     // astronomical, last year of the table
inline constexpr int kYears = kLastYear - kFirstYear + 1;  // 2950
inline constexpr double kFirstJulianDay = 1410960.5;       // -849-01-01 00:00

struct GridDay {
    std::int16_t year;      // [-849, 2100]
    std::int8_t month;      // [1, 12]
    std::int8_t day;        // [1, 31]
    std::int8_t lunarDay;   // [1, 30] from the new-moon series
    std::int32_t dayCount;  // the engine's day count of the date
    std::int32_t lunation;  // index into DayGrid::lunationStart, -1 before the first new moon
};

class DayGrid {
  public:
    DayGrid();  // evaluates the engine's new-moon series over every day

    const std::vector<GridDay>& days() const { return days_; }
    // Day index of the first day (lunar day 1) of each lunation.
    const std::vector<int>& lunationStart() const { return lunationStart_; }
    int lunationCount() const { return static_cast<int>(lunationStart_.size()); }
    // First day index after lunation l (the next new moon, or the end of the range).
    int lunationEnd(int l) const;
    // Day index of the first day of an astronomical year (1 January).
    int firstDayOfYear(int year) const {
        return yearStart_[static_cast<std::size_t>(year - kFirstYear)];
    }
    // Lunation containing a day index (clamped into the range).
    int lunationOf(int index) const;
    // Places where the series does not count 1, 2, 3, ... from one new moon to the next.
    const std::vector<int>& irregularDays() const { return irregular_; }

  private:
    std::vector<GridDay> days_;
    std::vector<int> lunationStart_;
    std::vector<int> yearStart_;
    std::vector<int> irregular_;
};

}  // namespace bazi::leapgen
