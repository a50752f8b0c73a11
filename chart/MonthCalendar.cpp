#include "chart/MonthCalendar.h"

#include "calendar/CYiDate.h"
#include "calendar/Names.h"
#include "chart/BirthLookup.h"
#include "chart/Pillars.h"

namespace bazi::chart {

namespace {

using calendar::CalendarDate;
using calendar::CYiDate;

constexpr int kSectional = 1;
constexpr int kMiddle = 0;

bool Before(const CalendarDate& a, const CalendarDate& b) {
    return CYiDate::JulianDayOf(a) < CYiDate::JulianDayOf(b);
}

CalendarTerm TermOfMonth(int year, int month, int kind) {
    CalendarTerm term;
    const int t = CYiDate::MonthTerm(year, month, kind, term.moment);
    if (t >= 1 && t <= 12) term.name = std::string(calendar::SolarTermName(2 * t - 2 + (1 - kind)));
    return term;
}

}  // namespace

std::optional<CalendarMonth> CalendarMonthOf(int year, int month) {
    if (year < kCalendarFirstYear || year > kCalendarLastYear || month < 1 || month > 12)
        return std::nullopt;
    CalendarMonth m;
    m.year = year;
    m.month = month;
    m.firstColumn = (CYiDate::WeekdayOf(calendar::MakeCalendarDate(year, month, 1)) + 6) % 7;
    m.sectional = TermOfMonth(year, month, kSectional);
    m.middle = TermOfMonth(year, month, kMiddle);
    const int length = CYiDate::MonthLength(year, month);
    for (int d = 1; d <= length; ++d) {
        CalendarDay day;
        day.day = d;
        CalendarDate lunar;
        day.leap = CYiDate::SolarToLunar(calendar::MakeCalendarDate(year, month, d), lunar) != 0;
        day.lunarMonth = lunar.month;
        day.lunarDay = lunar.day;
        day.lunarText = std::string(day.leap ? "闰" : "") + CYiDate::LunarMonthText(lunar.month) +
                        CYiDate::LunarDayText(lunar.day);
        for (const CalendarTerm* term : {&m.sectional, &m.middle}) {
            if (!term->name.empty() && term->moment.day == d) day.term = term->name;
        }
        m.days.push_back(day);
    }
    return m;
}

CalendarPillars CalendarPillarsOf(const CalendarDate& moment, bool termsChangeMonth) {
    int year = moment.year;
    int t = moment.month;
    if (termsChangeMonth) {
        if (Before(moment, CYiDate::TermDate(moment.year, 3))) --year;
        CalendarDate sectional;
        if (CYiDate::MonthTerm(moment.year, moment.month, kSectional, sectional) != 0 &&
            Before(moment, sectional))
            --t;
    } else {
        CalendarDate lunar;
        CYiDate::SolarToLunar(moment, lunar);
        year = lunar.year;
        t = (lunar.month + 1) % 12;
    }
    if (t <= 1) t += 12;
    CalendarPillars p;
    const int yearPillar = YearPillarOf(year);
    const int monthBranch = (t + 1) % 12;
    const int monthStem = MonthStemOf(calendar::CycleStem(yearPillar), monthBranch);
    int day = CYiDate::DayPairOf(moment);
    if (moment.hour == 23) day = (day + 1) % 60;
    const int hourBranch = ((moment.hour + 1) / 2) % 12 + 1;
    const int hourStem = HourStemOf(calendar::CycleStem(day), hourBranch % 12);
    p.pillars[Pillar::Year] = yearPillar;
    p.pillars[Pillar::Month] = calendar::CycleOf(monthStem, monthBranch);
    p.pillars[Pillar::Day] = day;
    p.pillars[Pillar::Hour] = calendar::CycleOf(hourStem, hourBranch % 12);
    p.zodiacBranch = calendar::CycleBranch(yearPillar);
    return p;
}

}  // namespace bazi::chart
