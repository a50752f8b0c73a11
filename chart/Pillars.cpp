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
using calendar::MakeCalendarDate;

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

// The sectional term of a Gregorian month; when the calendar has drifted so far
// that the month holds none, the last sectional term before the month's end.
int SectionalTermOf(int year, int month, CalendarDate& out) {
    const int t = CYiDate::MonthTerm(year, month, kSectional, out);
    if (t != 0) return t;
    const double end =
        CYiDate::JulianDayOf(MakeCalendarDate(year, month, 1)) + CYiDate::MonthLength(year, month);
    for (int y = year + 1; y >= year - 1; --y) {
        for (int n = 23; n >= 1; n -= 2) {
            const CalendarDate d = CYiDate::TermDate(y, n);
            if (CYiDate::JulianDayOf(d) < end) {
                out = d;
                return (n + 1) / 2;
            }
        }
    }
    out = MakeCalendarDate(year, month, 1);
    return month;
}

// 立春 of a year: the sectional term of February, else of March, else of January.
double SpringStartJd(int year) {
    CalendarDate d;
    for (const int month : {2, 3, 1}) {
        if (CYiDate::MonthTerm(year, month, kSectional, d) == 2) return CYiDate::JulianDayOf(d);
    }
    return CYiDate::JulianDayOf(CYiDate::TermDate(year, 3));
}

// Whole minutes between two moments that both fall on whole minutes.
long long MinutesBetween(double from, double to) {
    return std::llround((to - from) * 1440.0);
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
    CalendarDate previous, next;
};

MonthFacts MonthPillar(const CalendarDate& b, double jb, int yearPillar) {
    MonthFacts f;
    int m = b.month;
    const int y = b.year;
    if (y == 1582 && m == 10) m = 9;
    CalendarDate p;
    int t = SectionalTermOf(y, m, p);
    if (jb >= CYiDate::JulianDayOf(p)) {
        f.previous = p;
        if (m == 12) {
            SectionalTermOf(y + 1, 1, f.next);
        } else {
            SectionalTermOf(y, m + 1, f.next);
        }
    } else {
        t -= 1;
        f.next = p;
        if (m == 1) {
            SectionalTermOf(y - 1, 12, f.previous);
        } else {
            SectionalTermOf(y, m - 1, f.previous);
        }
    }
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
    int year = in.beijing.year;
    if (in.beijingJd < SpringStartJd(year)) --year;
    const int yearPillar = YearPillarOf(year);
    f.month = MonthPillar(in.beijing, in.beijingJd, yearPillar);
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
    r.previousTerm = month.previous;
    r.nextTerm = month.next;
    r.previousTermJd = CYiDate::JulianDayOf(month.previous);
    r.nextTermJd = CYiDate::JulianDayOf(month.next);

    // Luck direction and span: three days of distance make a year, one day four
    // months, two hours ten days.
    r.direction = LuckDirection(yearPillar, in.male);
    long long n = r.direction > 0 ? MinutesBetween(in.beijingJd, r.nextTermJd)
                                  : MinutesBetween(r.previousTermJd, in.beijingJd);
    n = std::clamp<long long>(n, 0, 60LL * 1440);
    r.span.years = static_cast<int>(n / 4320);
    r.span.months = static_cast<int>((n % 4320) / 360);
    r.span.days = static_cast<int>((n % 360) / 12);

    // Luck-start date.
    bool lunarDone = false;
    if (in.yundate == 1) {
        CalendarDate l = in.lunar;
        AddYearsMonths(l, r.span.years, r.span.months);
        l.day = 1;
        CalendarDate solar;
        std::string message;
        if (CYiDate::LunarToSolar(l, 0, solar, message)) {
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
