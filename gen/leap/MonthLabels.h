#pragma once
// The month labels the engine gives to the formula years, as a function of a
// candidate leap-month table, with the checks the table must pass and the search
// that moves leap months until the labels are consistent.
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "DayGrid.h"

namespace bazi::leapgen {

// Leap month per astronomical year: 0 none, 1..12.
struct LeapTable {
    std::array<int, kYears> month{};

    int at(int year) const {
        return year < kFirstYear || year > kLastYear
                   ? 0
                   : month[static_cast<std::size_t>(year - kFirstYear)];
    }
    void set(int year, int value) { month[static_cast<std::size_t>(year - kFirstYear)] = value; }
    int leapYears() const;
    // Number of leap years from the first year through each year.
    std::vector<int> prefix() const;
};

// True for the years the engine serves from its packed tables.
inline bool IsTableYear(int year) {
    return year >= 1900 && year <= 2050;
}

struct Problem {
    int day;  // grid day index where it shows
    std::string what;
};

class MonthLabels {
  public:
    explicit MonthLabels(const DayGrid& grid);

    // The engine's lunar month of a formula-year day under a table: negative for a leap
    // month. `prefix` is LeapTable::prefix() of the same table.
    int monthOf(const LeapTable& table, const std::vector<int>& prefix, int dayIndex) const;

    // Lunar year the engine gives a formula-year date with this month label.
    static int lunarYearOf(int year, int month, int label);

    // Label problems (a lunation with two labels, a gap or a double in the sequence)
    // of the lunations that touch the years [fromYear, toYear].
    std::vector<Problem> labelProblems(const LeapTable& table, int fromYear, int toYear) const;

    // Days of [fromYear, toYear] whose lunar date does not lead back to them through
    // the engine's reverse search (modelled on the table under test).
    std::vector<Problem> roundTripProblems(const LeapTable& table, int fromYear, int toYear) const;

    // The leap lunations the labels show (lunations labelled negative) in the years.
    std::vector<int> leapLunations(const LeapTable& table, int fromYear, int toYear) const;

    // Leap table entry (year, month) that marks lunation `l` as leap, given the rest
    // of the table: the year the lunation starts in and the label of the lunation
    // before it.
    void placeLeap(LeapTable& table, int l) const;

    const DayGrid& grid() const { return grid_; }

  private:
    // Grid days [first, past the last) of the years fromYear..toYear, clamped to the grid.
    std::pair<int, int> daySpan(int fromYear, int toYear) const;
    struct Lunar {
        int year, month, day, leap;
    };
    Lunar lunarOf(const LeapTable& table, const std::vector<int>& prefix, int dayIndex) const;
    int reverseSearch(const LeapTable& table, const std::vector<int>& prefix,
                      const Lunar& target) const;

    const DayGrid& grid_;
    int epochDayCount_;
};

// Moves leap months of `table` (starting from the historical placement `preferred`,
// lunation indices) until no label problem and no round-trip problem remains where
// that is possible, keeping the number of leap years and preferring placements near
// the preferred lunations. Reports every change on stderr and returns the changed years.
std::vector<int> AdjustTable(const MonthLabels& labels, LeapTable& table,
                             const std::vector<int>& preferred);

}  // namespace bazi::leapgen
