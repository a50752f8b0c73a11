#pragma once
// The lunar calendar computed from true new moons and middle terms: every lunar month
// begins on the civil day of a true new moon; the month holding the December solstice is
// month 11; when 13 months run from one month 11 to the next, the first of them without a
// middle term is the leap month and repeats the number of the month before it.
#include <string>
#include <vector>

#include "gen/almanac/CivilTime.h"

namespace bazi::almanac {

// TT moments of the 24 solar terms of each Gregorian year in [firstYear, lastYear].
class SolarTermMoments {
  public:
    SolarTermMoments(int firstYear, int lastYear);
    int firstYear() const { return firstYear_; }
    int lastYear() const { return lastYear_; }
    // n = 1..24 (1 = 285 degrees in early January, 24 = the December solstice).
    double tt(int year, int n) const;
    double ut(int year, int n) const;

  private:
    int firstYear_;
    int lastYear_;
    std::vector<double> tt_;
};

struct LunarMonth {
    long firstDay = 0;     // day number of lunar day 1 (civil date)
    int length = 0;        // 29 or 30 days
    int year = 0;          // lunar year
    int number = 0;        // [1, 12]
    bool leap = false;     // the intercalary repetition of `number`
    double newMoonUT = 0;  // UT Julian date of the new moon that opens the month
};

struct LunarDate {
    int year = 0;
    int month = 0;  // [1, 12]
    int day = 0;    // [1, 30]
    bool leap = false;
    friend bool operator==(const LunarDate&, const LunarDate&) = default;
};

class LunarCalendar {
  public:
    // The months of the years ("sui") that begin with the months holding the December
    // solstices of firstSui..lastSui and end before the month holding that of lastSui + 1.
    // `terms` must cover firstSui..lastSui + 1.
    static LunarCalendar build(int firstSui, int lastSui, const SolarTermMoments& terms,
                               Reckoning reckoning);

    const std::vector<LunarMonth>& months() const { return months_; }
    // The month holding a day, or nullptr outside the computed span.
    const LunarMonth* monthOfDay(long dayNumber) const;
    // Lunar date of a civil day; the day must lie inside the computed span.
    LunarDate dateOfDay(long dayNumber) const;
    // The month with this number in a lunar year, or nullptr.
    const LunarMonth* find(int year, int number, bool leap) const;
    // 0, or the number of the leap month of a lunar year.
    int leapMonthOf(int year) const;

  private:
    std::vector<LunarMonth> months_;
};

}  // namespace bazi::almanac
