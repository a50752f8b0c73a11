#pragma once
// The calendar engine: day numbers, the sixty cycle, solar terms, new moons,
// lunar conversion and birth-time corrections. Stateless: every operation is a
// pure function of its arguments and of the compiled-in almanac tables. Solar terms
// come from the exact term table in every year; the lunar calendar of 1900..2050 from
// the packed tables, of the other years from the generated lunar month runs (the
// historical record -110..1899, the modern rule 2051..2100, the tabulated new-moon
// series before the record).
#include <string>

#include "calendar/CalendarDate.h"

namespace bazi::calendar {

class CYiDate {
  public:
    // Accepted range of astronomical years (typed -850..2100 without year 0).
    static constexpr int kMinYear = -849;
    static constexpr int kMaxYear = 2100;

    // ---- day numbers ---------------------------------------------------------
    // Julian day number (days start at .5) with the time of day as fraction.
    // Julian calendar before 1582-10-15, Gregorian from then on.
    static double JulianDayOf(const CalendarDate& date);
    // Gregorian (Julian before 1582-10-15) date of a Julian day, truncated to the second.
    static CalendarDate DateOfJulianDay(double jd);
    // Year in range, month in 1..12, day in 1..month length.
    static bool IsValidSolarDate(const CalendarDate& date);
    // The same clock time one day later.
    static void NextDay(CalendarDate& date);
    // 0..6, Sunday = 0.
    static int WeekdayOf(const CalendarDate& date);
    // 1 Gregorian, 0 Julian, -1 inside 1582-10-05..1582-10-14.
    static int CalendarKindOf(int year, int month, int day);
    // Leap year by the rule of the year's calendar (Gregorian after 1582).
    static bool IsLeapYear(int year);
    // Length of a month by the same rule.
    static int MonthLength(int year, int month);
    // 1-based day of the year; 1582 Gregorian dates have 10 subtracted, missing days give 0.
    static int DayOfYear(int year, int month, int day);
    // Integer day count used by the term and new-moon formulas.
    static int DayCount(int year, int month, int day);
    // month * 100 + day for a day of the year.
    static int MonthDayOf(int year, int dayOfYear);

    // ---- the sixty cycle ---------------------------------------------------------
    // CycleNumber 0..59 of the civil day of the date.
    static int DayPairOf(const CalendarDate& date);
    // CycleNumber 0..59 of an astronomical year.
    static int YearPairOf(int year);
    // Lunar mansion 0..27 of the day of the date.
    static int MansionOf(const CalendarDate& date);

    // ---- solar terms and new moons -------------------------------------------
    // Day of year (integer part) and time of day (fraction) of term n of year y
    // (1 = 小寒 .. 24 = 冬至, 0 = the previous 冬至), UTC+8: the exact moment from the
    // term table; `corrected = false` gives the mean moment of the closed formula.
    static double TermMoment(int year, int n, bool corrected = true);
    // The exact moment of term n of year y (n as for TermMoment; 25 = 小寒 of y + 1) on
    // the scale of JulianDayOf, to a hundredth of a second. Years -850..2101 come from the
    // term table, others from the closed formula.
    static double TermJulianDay(int year, int n);
    // The last sectional (kind 1), middle (kind 0) or any (kind -1) term at or before the
    // moment `jd`: fills its year and number (1..24) and returns its exact moment; 0 when
    // the moment lies before the term table.
    static double LastTermAtOrBefore(double jd, int kind, int& year, int& n);
    // The nearest whole minute of a moment (half a minute rounds up), as the almanac
    // prints term moments.
    static CalendarDate NearestMinute(double jd);
    // Fills `out` with the moment (nearest second) of the first sectional (kind 1) or
    // middle (kind 0) term falling in Gregorian month m of year y and returns its term
    // month number; 0 (and day 0) when no term of that kind falls in the month, which
    // happens where the Julian calendar has drifted.
    static int MonthTerm(int year, int month, int kind, CalendarDate& out);
    // The moment (nearest second) of term n (1 = 小寒 .. 24 = 冬至) of year y. Unlike
    // MonthTerm it finds every term of the year, also where a drifted month holds three
    // (小寒 can then fall in the December before, and the answer carries that year).
    static CalendarDate TermDate(int year, int n);
    // Lunar day 1..30 of a Gregorian date: from the lunar month runs outside 1900..2050
    // (the historical record, the modern rule, the tabulated series), by the new-moon
    // series in 1900..2050 and outside the accepted range (-1 if none found).
    static int LunarDayOf(int year, int month, int day);
    // Lunar day by the new-moon series alone, in every year (-1 if none found).
    static int FormulaLunarDayOf(int year, int month, int day);

    // ---- lunar calendar ----------------------------------------------------------
    // 0, or the leap month 1..12 of a lunar year; 0 outside -849..2100. The lunar years
    // of the historical record (-110..1899) and of the modern rule (2051..2100) answer
    // from their months, all others from the leap-month table.
    static int LeapMonthOf(int year);
    // Converts a Gregorian date-time; returns the leap flag (0/1). 1900..2050 from the
    // packed tables, other years of the accepted range from the lunar month runs.
    static int SolarToLunar(const CalendarDate& solar, CalendarDate& lunar);
    // The same by the new-moon series and the leap-month table, in every year: the
    // conversion the runs before the historical record are made from.
    static int FormulaSolarToLunar(const CalendarDate& solar, CalendarDate& lunar);
    // Converts a lunar date-time; false with the system's message on refusal.
    static bool LunarToSolar(const CalendarDate& lunar, int leap, CalendarDate& solar,
                             std::string& message);
    // Lunar month number of a Gregorian date, negative for a leap month: from the lunar
    // month runs outside 1900..2050, by the formula in 1900..2050.
    static int LunarMonthOf(int year, int month, int day);
    // The same by the new-moon series and the leap-month table, in every year.
    static int FormulaLunarMonthOf(int year, int month, int day);
    // Months by which the historical numbering of a formula year runs ahead of the
    // count from the 寅 month.
    static int NumberingShift(int year);
    // The number of the first month of a lunar year: 1, except in the eras of the record
    // that began the year at another month (10 in the Qin and early Han years).
    static int FirstLunarMonthOf(int year);
    // Lunar numeral text of 1..30 (empty for other numbers).
    static std::string LunarNumberText(int n);
    // "正月".."十二月" for a month number; "初一".."三十" for a day.
    static std::string LunarMonthText(int month);
    static std::string LunarDayText(int day);

    // ---- birth-time corrections ---------------------------------------------------
    static constexpr int kTrueSolarTime = 1;
    static constexpr int kLocalMeanTime = 2;
    // Moves a Beijing-time (UTC+8 standard time) date-time to the true solar time
    // (kind 1: the equation of time of that moment) or local mean time (kind 2) of a
    // place at `longitude` degrees east, taken to the arc-second; the result is rounded
    // to the nearest second.
    static void CorrectBirthTime(float longitude, CalendarDate& date, int kind);

    // The system's messages.
    static constexpr const char* kMsgMissingDays = "不存在1582-10-5到1582-10-14这10天时间。";
    static constexpr const char* kMsgNoSuchDate = "不存在这个日期";
    static constexpr const char* kMsgNoSuchDateRetry = "不存在这个日期,请重新输入！";
    static constexpr const char* kMsgNoLeapMonth = "此年没有闰月";
    static constexpr const char* kMsgNoLeapMonthN = "此年没有闰%d月,请重新确定月份！";
    static constexpr const char* kMsgYearRange =
        "年份必须在-"
        "850到2100年之间，并且没有公元0年\r\n注意：公元前用负数，比如公元前120年，就输入-120";
    static constexpr const char* kMsgLunarOutOfRange = "时间越界，年份在-850到2100之间";
    static constexpr const char* kMsgCorrectedOutOfRange = "公、农历正常转换年份在-850到2100之间";

  private:
    // LunarMonthOf with the lunar day c of the date already known.
    static int LunarMonthWithDay(int year, int month, int day, int c);
};

}  // namespace bazi::calendar
