// The four pillars, luck direction, span and start, at the boundaries that matter.
#include <gtest/gtest.h>

#include <string>

#include "calendar/CYiDate.h"
#include "calendar/Names.h"
#include "chart/Pillars.h"

namespace bazi::chart {
namespace {

using calendar::CalendarDate;
using calendar::CYiDate;
using calendar::MakeCalendarDate;

std::string PairText(int cycle) {
    return std::string(calendar::StemName(calendar::CycleStem(cycle))) +
           std::string(calendar::BranchName(calendar::CycleBranch(cycle)));
}

std::string PillarsText(const PerPillar<std::int16_t>& p) {
    using enum Pillar;
    return PairText(p[Year]) + " " + PairText(p[Month]) + " " + PairText(p[Day]) + " " +
           PairText(p[Hour]);
}

PillarInput Birth(const CalendarDate& d, bool male = true, bool zishi = false, int yundate = 0) {
    PillarInput in;
    in.beijing = d;
    in.beijingJd = CYiDate::JulianDayOf(d);
    in.corrected = d;
    CalendarDate day = d;
    if (d.hour == 23 && !zishi) CYiDate::NextDay(day);
    CYiDate::SolarToLunar(day, in.lunar);
    in.male = male;
    in.zishi = zishi;
    in.yundate = yundate;
    return in;
}

TEST(PillarsTest, BoundariesOfYearMonthDayAndHour) {
    struct Case {
        CalendarDate date;
        bool zishi;
        const char* pillars;
    };
    const Case cases[] = {
        // 立春 1984-02-04 23:19: a minute before is still 癸亥 year, 乙丑 month.
        {MakeCalendarDate(1984, 2, 4, 23, 18), false, "癸亥 乙丑 己巳 甲子"},
        {MakeCalendarDate(1984, 2, 4, 23, 19), false, "甲子 丙寅 己巳 甲子"},
        // Between 1 January and 小寒 (2000-01-06 09:01): the 子 month of the previous
        // year's stem cycle. 2000-01-03 is a 庚申 day.
        {MakeCalendarDate(2000, 1, 3, 12, 0), false, "己卯 丙子 庚申 壬午"},
        // 23:30: without zishi the next day's pillar; with it the day keeps its own,
        // and the hour pillar is the same 子 hour of the next day's stem either way.
        {MakeCalendarDate(2000, 1, 3, 23, 30), false, "己卯 丙子 辛酉 戊子"},
        {MakeCalendarDate(2000, 1, 3, 23, 30), true, "己卯 丙子 庚申 戊子"},
        // Hour 0 of a 癸 day is 壬子, of a 甲 day 甲子.
        {MakeCalendarDate(2000, 1, 6, 0, 10), false, "己卯 丙子 癸亥 壬子"},
        {MakeCalendarDate(2000, 1, 7, 0, 10), false, "己卯 丁丑 甲子 甲子"},
        // Odd hours belong to the next double hour: 1:00 is 丑, 2:59 still 丑.
        {MakeCalendarDate(2000, 1, 7, 1, 0), false, "己卯 丁丑 甲子 乙丑"},
        {MakeCalendarDate(2000, 1, 7, 2, 59), false, "己卯 丁丑 甲子 乙丑"},
    };
    for (const auto& c : cases) {
        const auto p = ComputeFourPillars(Birth(c.date, true, c.zishi));
        EXPECT_EQ(PillarsText(p), c.pillars)
            << c.date.year << "-" << c.date.month << "-" << c.date.day << " " << c.date.hour << ":"
            << c.date.minute << " zishi " << c.zishi;
    }
}

TEST(PillarsTest, DirectionAndSpan) {
    // 1984-02-05 10:30, 甲 year: a man goes forward to 惊蛰 1984-03-05 17:25 (29 days
    // 6 h 55 min = 42175 minutes: 9 years 9 months 4 days), a woman back to 立春.
    const auto man = ComputePillars(Birth(MakeCalendarDate(1984, 2, 5, 10, 30), true));
    EXPECT_EQ(man.direction, 1);
    EXPECT_EQ(man.span.years, 9);
    EXPECT_EQ(man.span.months, 9);
    EXPECT_EQ(man.span.days, 4);
    EXPECT_EQ((std::array<std::int16_t, 3>{1993, 11, 9}), man.luckStartDate);
    EXPECT_EQ(man.startAge, 10);
    EXPECT_EQ(man.solarMonth, 2);

    // 1984-02-05 10:30 back to 1984-02-04 23:19: 671 minutes = 1 month 25 days.
    const auto woman = ComputePillars(Birth(MakeCalendarDate(1984, 2, 5, 10, 30), false));
    EXPECT_EQ(woman.direction, -1);
    EXPECT_EQ(woman.span.years, 0);
    EXPECT_EQ(woman.span.months, 1);
    EXPECT_EQ(woman.span.days, 25);
    EXPECT_EQ(woman.startAge, 1);
}

TEST(PillarsTest, SpanUnitsAtExactDistances) {
    // 惊蛰 1984 falls at 17:24:39.15 (printed 17:25). Three days before it make one year,
    // one day four months, twelve minutes one day, counted from the exact moment: a birth
    // at 17:25 three days before is 20.85 s short of three days.
    struct Case {
        CalendarDate date;
        bool male;  // 甲 year: a man forward, a woman backward
        int years, months, days;
    };
    const Case cases[] = {
        {MakeCalendarDate(1984, 3, 2, 17, 24, 39), true, 1, 0, 0},
        {MakeCalendarDate(1984, 3, 2, 17, 24, 40), true, 0, 11, 29},
        {MakeCalendarDate(1984, 3, 2, 17, 25), true, 0, 11, 29},
        {MakeCalendarDate(1984, 3, 4, 17, 24, 39), true, 0, 4, 0},
        {MakeCalendarDate(1984, 3, 5, 17, 12, 39), true, 0, 0, 1},
        {MakeCalendarDate(1984, 3, 5, 17, 12, 40), true, 0, 0, 0},
        {MakeCalendarDate(1984, 3, 5, 15, 24, 39), true, 0, 0, 10},
        {MakeCalendarDate(1984, 3, 5, 17, 25), false, 0, 0, 0},
        {MakeCalendarDate(1984, 3, 5, 17, 36, 40), false, 0, 0, 1},
    };
    for (const auto& c : cases) {
        const auto r = ComputePillars(Birth(c.date, c.male));
        const std::string at = std::to_string(c.date.day) + " " + std::to_string(c.date.hour) +
                               ":" + std::to_string(c.date.minute) + ":" +
                               std::to_string(c.date.second);
        EXPECT_EQ(r.span.years, c.years) << at;
        EXPECT_EQ(r.span.months, c.months) << at;
        EXPECT_EQ(r.span.days, c.days) << at;
    }
}

TEST(PillarsTest, MonthChangesAtTheExactTermMoment) {
    // A birth typed in the printed minute of a term belongs to the old month when the
    // term's true second lies later in that minute or after it.
    struct Case {
        CalendarDate date;
        const char* month;
    };
    const Case cases[] = {
        {MakeCalendarDate(1984, 3, 5, 17, 24, 39), "丙寅"},  // 惊蛰 at 17:24:39.15
        {MakeCalendarDate(1984, 3, 5, 17, 24, 40), "丁卯"},
        {MakeCalendarDate(1984, 3, 5, 17, 25), "丁卯"},
        {MakeCalendarDate(2000, 12, 7, 3, 37), "丁亥"},  // 大雪 at 03:37:01.90, printed 03:37
        {MakeCalendarDate(2000, 12, 7, 3, 38), "戊子"},
        {MakeCalendarDate(1984, 2, 4, 23, 18, 44), "乙丑"},  // 立春 at 23:18:44.52
        {MakeCalendarDate(1984, 2, 4, 23, 18, 45), "丙寅"},
    };
    for (const auto& c : cases) {
        const auto r = ComputePillars(Birth(c.date, false));
        EXPECT_EQ(PairText(r.pillars[chart::Pillar::Month]), c.month)
            << c.date.month << "-" << c.date.day << " " << c.date.hour << ":" << c.date.minute
            << ":" << c.date.second;
    }
    // The year changes with 立春 as well: 癸亥 before it, 甲子 from it.
    EXPECT_EQ(PairText(ComputePillars(Birth(MakeCalendarDate(1984, 2, 4, 23, 18, 44)))
                           .pillars[chart::Pillar::Year]),
              "癸亥");
    EXPECT_EQ(PairText(ComputePillars(Birth(MakeCalendarDate(1984, 2, 4, 23, 18, 45)))
                           .pillars[chart::Pillar::Year]),
              "甲子");
    // The report's terms are the nearest minutes of the exact moments.
    const auto r = ComputePillars(Birth(MakeCalendarDate(1984, 3, 5, 17, 25)));
    EXPECT_EQ(r.previousTerm, MakeCalendarDate(1984, 3, 5, 17, 25));
    EXPECT_NEAR(r.previousTermJd, CYiDate::JulianDayOf(MakeCalendarDate(1984, 3, 5, 17, 24, 39)),
                0.2 / 86400.0);
}

TEST(PillarsTest, LuckStartInTheLunarCalendar) {
    // The same span counted on the lunar birth date: 1984-02-05 is 正月初四, plus
    // 9 years 9 months is 1993-10-01 lunar, plus 3 days and 4 days: 十月初八.
    const auto r = ComputePillars(Birth(MakeCalendarDate(1984, 2, 5, 10, 30), true, false, 1));
    EXPECT_EQ(r.birthYear, 1984);
    EXPECT_EQ((std::array<std::int16_t, 3>{1993, 10, 8}), r.luckStartDate);
    EXPECT_EQ(r.startAge, 10);
}

TEST(PillarsTest, TheLunarLuckStartLiesNearTheGregorianOneInEveryEra) {
    // Counted on the lunar labels (leap months not counted) the start may come up to a
    // lunation or two after the Gregorian count, never a year: also in the years that began
    // at month 10 (-110..-103, 690..700), where month 12 runs into month 1 of the same year.
    const CalendarDate births[] = {
        MakeCalendarDate(-109, 12, 20, 8, 0), MakeCalendarDate(-106, 10, 1, 8, 0),
        MakeCalendarDate(-104, 11, 15, 8, 0), MakeCalendarDate(695, 11, 20, 8, 0),
        MakeCalendarDate(698, 12, 28, 8, 0),  MakeCalendarDate(1000, 6, 1, 8, 0),
        MakeCalendarDate(1984, 2, 5, 10, 30), MakeCalendarDate(2080, 12, 1, 8, 0),
    };
    for (const CalendarDate& b : births) {
        for (const bool male : {true, false}) {
            const auto solar = ComputePillars(Birth(b, male, false, 0));
            const auto lunar = ComputePillars(Birth(b, male, false, 1));
            // Some day from 40 days before the Gregorian start to 70 after it has the
            // lunar start as its lunar date (the record gives some labels to two months,
            // so the lunar date is looked for, not converted back).
            const double solarJd = CYiDate::JulianDayOf(MakeCalendarDate(
                solar.luckStartDate[0], solar.luckStartDate[1], solar.luckStartDate[2]));
            bool near = false;
            for (int d = -40; d <= 70 && !near; ++d) {
                CalendarDate l;
                CYiDate::SolarToLunar(CYiDate::DateOfJulianDay(solarJd + d), l);
                near = l.year == lunar.luckStartDate[0] && l.month == lunar.luckStartDate[1] &&
                       l.day == lunar.luckStartDate[2];
            }
            EXPECT_TRUE(near) << b.year << "-" << b.month << " male " << male << ": lunar "
                              << lunar.luckStartDate[0] << "-" << lunar.luckStartDate[1] << "-"
                              << lunar.luckStartDate[2] << ", Gregorian " << solar.luckStartDate[0]
                              << "-" << solar.luckStartDate[1];
        }
    }
}

TEST(PillarsTest, LunarLuckStartPastTheCalendarStaysSane) {
    // A birth late in 2100 counted in the lunar calendar reaches a lunar month after
    // 2100, which the converter refuses: the start age stays a real age.
    const auto r = ComputePillars(Birth(MakeCalendarDate(2100, 12, 20, 12, 0), true, false, 1));
    EXPECT_GE(r.startAge, 1);
    EXPECT_LE(r.startAge, 12);
    EXPECT_EQ(r.birthYear, 2100);
}

TEST(PillarsTest, LuckYearlyAndMinorPillarsWrap) {
    EXPECT_EQ(LuckPillar(59, 1, 1), 0);
    EXPECT_EQ(LuckPillar(0, -1, 1), 59);
    EXPECT_EQ(LuckPillar(55, 1, 8), 3);
    EXPECT_EQ(LuckPillar(3, -1, 8), 55);
    EXPECT_EQ(YearPillarOf(1984), 1);  // 甲子
    EXPECT_EQ(YearPillarOf(0), 57);    // 1 BC, 庚申
    EXPECT_EQ(YearPillarOf(-849), 48);
    EXPECT_EQ(MinorLuckPillar(1, -1, 2), 59);
    EXPECT_EQ(LuckPillarAtAge(10, 1, 5, 5), 11);
    EXPECT_EQ(LuckPillarAtAge(10, 1, 5, 14), 11);
    EXPECT_EQ(LuckPillarAtAge(10, 1, 5, 15), 12);
    EXPECT_EQ(LuckDirection(1, true), 1);    // 甲 year, man
    EXPECT_EQ(LuckDirection(1, false), -1);  // 甲 year, woman
    EXPECT_EQ(LuckDirection(2, false), 1);   // 乙 year, woman
}

TEST(PillarsTest, BirthBeforeOneAd) {
    // 120 BC (astronomical -119): the pillars come from the formula calendar.
    const auto r = ComputePillars(Birth(MakeCalendarDate(-119, 6, 15, 8, 0), true));
    EXPECT_EQ(r.pillars[chart::Pillar::Year], YearPillarOf(-119));
    EXPECT_GE(r.startAge, 1);
    EXPECT_LE(r.startAge, 12);
    EXPECT_LT(r.previousTermJd, CYiDate::JulianDayOf(MakeCalendarDate(-119, 6, 15, 8, 0)));
    EXPECT_GT(r.nextTermJd, CYiDate::JulianDayOf(MakeCalendarDate(-119, 6, 15, 8, 0)));
}

}  // namespace
}  // namespace bazi::chart
