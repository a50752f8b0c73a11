#include "chart/Pillars.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "calendar/CYiDate.h"
#include "calendar/Names.h"

namespace bazi::chart {

namespace {

using calendar::CalendarDate;
using calendar::CYiDate;

constexpr int kSectional = 1;
// A start age stays in [1, kMaxStartAge]: a solar month is at most 32 days, which
// makes at most 11 years of span.
constexpr int kMaxStartAge = 12;

int Mod(long long a, int m) {
    const long long r = a % m;
    return static_cast<int>(r < 0 ? r + m : r);
}

std::int16_t I16(int v) {
    return static_cast<std::int16_t>(v);
}

// Milliseconds between two moments; the term moments are whole hundredths of a second and
// the birth moments whole seconds, so the rounding recovers the exact difference.
long long MillisecondsBetween(double from, double to) {
    return std::llround((to - from) * 86400000.0);
}

// Adds years and months to a lunar date by its labels: the year turns where the next
// year's first month begins (month 1, or month 10 in the years that began there).
void AddLunarYearsMonths(CalendarDate& d, int years, int months) {
    int y = d.year + years;
    int m = d.month;
    for (int k = 0; k < months; ++k) {
        m = m % 12 + 1;
        if (m == CYiDate::FirstLunarMonthOf(y + 1)) ++y;
    }
    d.month = I16(m);
    d.year = I16(y);
}

void AddYearsMonths(CalendarDate& d, int years, int months) {
    int m = d.month + months;
    int y = d.year + years;
    if (m > 12) {
        m -= 12;
        ++y;
    }
    d.month = I16(m);
    d.year = I16(y);
}

int DayPillar(const CalendarDate& c, bool zishi) {
    const double jd = CYiDate::JulianDayOf(c);
    int day = Mod(static_cast<long long>(std::floor(jd - 1410960.5)) + 51, 60);
    if (c.hour == 23 && !zishi) day = (day + 1) % 60;
    return day;
}

int HourPillar(int dayPillar, int hour, bool zishi) {
    int s = calendar::CycleStem(dayPillar);
    if (s == 0) s = 5;  // 癸 counts as 戊 here
    int h = hour;
    if (h % 2 == 1) h = (h + 1) % 24;
    const int b = h / 2;
    int pillar = calendar::CycleOf(Mod(2 * s + b - 1, 10), (b + 1) % 12);
    if (zishi && hour == 23) pillar = (pillar + 12) % 60;
    return pillar;
}

struct MonthFacts {
    int pillar = 0;
    int t = 2;
    double previousJd = 0;  // exact moments of the sectional terms around the birth
    double nextJd = 0;
};

// The month pillar from the last sectional term at or before the birth moment: its term
// month number (小寒 = 1, 立春 = 2, ..) counts the months from the 寅 month, 小寒 and
// the terms before 立春 closing the year as months 12 and 13.
MonthFacts MonthPillar(double jb, int yearPillar) {
    MonthFacts f;
    int year = 0;
    int n = 0;
    f.previousJd = CYiDate::LastTermAtOrBefore(jb, kSectional, year, n);
    f.nextJd = n + 2 > 24 ? CYiDate::TermJulianDay(year + 1, n + 2 - 24)
                          : CYiDate::TermJulianDay(year, n + 2);
    int t = (n + 1) / 2;
    if (t <= 1) t += 12;
    f.t = t;
    const int stem = Mod(2 * calendar::CycleStem(yearPillar) + t - 1, 10);
    const int branch = (t + 1) % 12;
    f.pillar = calendar::CycleOf(stem, branch);
    return f;
}

struct FourPillars {
    PerPillar<std::int16_t> pillars{};
    MonthFacts month;
};

// The year and month pillars come from the Beijing-time moment, the day and hour
// pillars from the corrected solar date.
FourPillars PillarsAndMonth(const PillarInput& in) {
    FourPillars f;
    // The year changes at the exact moment of 立春 (term 3) of the Gregorian year.
    int year = in.beijing.year;
    if (in.beijingJd < CYiDate::TermJulianDay(year, 3)) --year;
    const int yearPillar = YearPillarOf(year);
    f.month = MonthPillar(in.beijingJd, yearPillar);
    const int day = DayPillar(in.corrected, in.zishi);
    const int hour = HourPillar(day, in.corrected.hour, in.zishi);
    f.pillars = {{I16(yearPillar), I16(f.month.pillar), I16(day), I16(hour)}};
    return f;
}

}  // namespace

int LuckDirection(int yearPillar, bool male) {
    const bool yang = calendar::IsYangStem(calendar::CycleStem(yearPillar));
    return male == yang ? 1 : -1;
}

PerPillar<std::int16_t> ComputeFourPillars(const PillarInput& in) {
    return PillarsAndMonth(in).pillars;
}

PillarResult ComputePillars(const PillarInput& in) {
    PillarResult r;
    const FourPillars four = PillarsAndMonth(in);
    const MonthFacts& month = four.month;
    const int yearPillar = four.pillars[Pillar::Year];
    r.pillars = four.pillars;
    r.solarMonth = month.t;
    r.previousTerm = CYiDate::NearestMinute(month.previousJd);
    r.nextTerm = CYiDate::NearestMinute(month.nextJd);
    r.previousTermJd = month.previousJd;
    r.nextTermJd = month.nextJd;

    // Luck direction and span, from the exact distance between the birth and the term:
    // three days make a year, six hours a month, twelve minutes a day (whole units only).
    r.direction = LuckDirection(yearPillar, in.male);
    constexpr long long kYearMs = 3LL * 86400000;
    constexpr long long kMonthMs = 6LL * 3600000;
    constexpr long long kDayMs = 12LL * 60000;
    long long ms = r.direction > 0 ? MillisecondsBetween(in.beijingJd, r.nextTermJd)
                                   : MillisecondsBetween(r.previousTermJd, in.beijingJd);
    ms = std::clamp<long long>(ms, 0, 60LL * 86400000);
    r.span.years = static_cast<int>(ms / kYearMs);
    r.span.months = static_cast<int>((ms % kYearMs) / kMonthMs);
    r.span.days = static_cast<int>((ms % kMonthMs) / kDayMs);

    // Luck-start date.
    bool lunarDone = false;
    if (in.yundate == 1) {
        CalendarDate l = in.lunar;
        AddLunarYearsMonths(l, r.span.years, r.span.months);
        l.day = 1;
        CalendarDate solar;
        std::string message;
        // The Gregorian count of the same years and months lies within a lunation or two
        // of the month the labels reach. Where a year of the historical record gives a
        // label to two months, the look-up answers the earlier one: the month of that
        // label nearest the Gregorian count is the one reached.
        CalendarDate gregorian = in.corrected;
        AddYearsMonths(gregorian, r.span.years, r.span.months);
        const double near = CYiDate::JulianDayOf(calendar::MakeCalendarDate(
            gregorian.year, gregorian.month, std::min<int>(gregorian.day, 28)));
        bool found = CYiDate::LunarToSolar(l, 0, solar, message);
        if (found && std::fabs(CYiDate::JulianDayOf(solar) - near) > 70.0) {
            found = false;
            for (const int lunation : {0, -1, 1, -2, 2, -3, 3}) {
                const CalendarDate probe =
                    CYiDate::DateOfJulianDay(std::floor(near + lunation * 29.530588) + 0.5);
                CalendarDate label;
                const int leap = CYiDate::SolarToLunar(probe, label);
                if (leap == 0 && label.year == l.year && label.month == l.month) {
                    solar = CYiDate::DateOfJulianDay(CYiDate::JulianDayOf(probe) - (label.day - 1));
                    found = true;
                    break;
                }
            }
        }
        if (found) {
            const double jd = CYiDate::JulianDayOf(solar) + (in.lunar.day - 1) + r.span.days;
            CalendarDate lunarStart;
            CYiDate::SolarToLunar(CYiDate::DateOfJulianDay(jd), lunarStart);
            r.luckStartDate = {lunarStart.year, lunarStart.month, lunarStart.day};
            r.birthYear = in.lunar.year;
            lunarDone = true;
        }
    }
    if (!lunarDone) {
        CalendarDate c = in.corrected;
        AddYearsMonths(c, r.span.years, r.span.months);
        const double jd = CYiDate::JulianDayOf(c) + r.span.days;
        const CalendarDate start = CYiDate::DateOfJulianDay(jd);
        if (in.yundate == 1) {
            // The lunar month a span away could not be converted (its year lies past
            // the calendar's range): count the same span on the Gregorian calendar
            // and name the day it reaches in the lunar calendar.
            CalendarDate lunarStart;
            CYiDate::SolarToLunar(start, lunarStart);
            r.luckStartDate = {lunarStart.year, lunarStart.month, lunarStart.day};
            r.birthYear = in.lunar.year;
        } else {
            r.luckStartDate = {start.year, start.month, start.day};
            r.birthYear = in.corrected.year;
        }
    }
    r.startAge = I16(std::clamp(r.luckStartDate[0] - r.birthYear + 1, 1, kMaxStartAge));
    return r;
}

int LuckPillar(int monthPillar, int direction, int k) {
    return Mod(monthPillar + direction * k, 60);
}

int YearPillarOf(int year) {
    return Mod(static_cast<long long>(year) + 897, 60);
}

int MinorLuckPillar(int hourPillar, int direction, int age) {
    return Mod(hourPillar + static_cast<long long>(direction) * age, 60);
}

int LuckPillarAtAge(int monthPillar, int direction, int startAge, int age) {
    return Mod(monthPillar + direction * ((age - startAge) / 10 + 1), 60);
}

}  // namespace bazi::chart
