// The perpetual calendar's month and its pillars.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "calendar/CYiDate.h"
#include "calendar/Names.h"
#include "chart/MonthCalendar.h"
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

PerPillar<std::int16_t> EnginePillars(const CalendarDate& d) {
    PillarInput in;
    in.beijing = d;
    in.beijingJd = CYiDate::JulianDayOf(d);
    in.corrected = d;
    return ComputeFourPillars(in);
}

TEST(MonthCalendar, February2000) {
    const auto m = CalendarMonthOf(2000, 2);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->days.size(), 29u);
    EXPECT_EQ(m->firstColumn, 1);  // Tuesday
    EXPECT_EQ(m->days[4].lunarText, "正月初一");
    EXPECT_EQ(m->days[4].lunarMonth, 1);
    EXPECT_FALSE(m->days[4].leap);
    EXPECT_EQ(m->sectional.name, "立春");
    EXPECT_EQ(m->middle.name, "雨水");
    // The terms fall on the days the calendar engine gives them.
    EXPECT_EQ(m->sectional.moment, CYiDate::TermDate(2000, 3));
    EXPECT_EQ(m->days[static_cast<std::size_t>(m->sectional.moment.day - 1)].term, "立春");
    EXPECT_EQ(m->days[static_cast<std::size_t>(m->middle.moment.day - 1)].term, "雨水");
    int terms = 0;
    for (const CalendarDay& d : m->days) terms += d.term.empty() ? 0 : 1;
    EXPECT_EQ(terms, 2);
}

TEST(MonthCalendar, EveryMonthAgreesWithTheCalendarEngine) {
    for (int year = kCalendarFirstYear; year <= kCalendarLastYear; year += 7) {
        for (int month = 1; month <= 12; ++month) {
            const auto m = CalendarMonthOf(year, month);
            ASSERT_TRUE(m);
            ASSERT_EQ(static_cast<int>(m->days.size()), CYiDate::MonthLength(year, month));
            EXPECT_EQ(m->firstColumn,
                      (CYiDate::WeekdayOf(MakeCalendarDate(year, month, 1)) + 6) % 7);
            EXPECT_EQ(m->sectional.name, calendar::SolarTermName(2 * month - 2));
            EXPECT_EQ(m->middle.name, calendar::SolarTermName(2 * month - 1));
            for (const CalendarDay& d : m->days) {
                CalendarDate lunar;
                const int leap = CYiDate::SolarToLunar(MakeCalendarDate(year, month, d.day), lunar);
                EXPECT_EQ(d.lunarDay, lunar.day);
                EXPECT_EQ(d.leap, leap != 0);
                EXPECT_EQ(d.lunarText.rfind("闰", 0) == 0, d.leap);
            }
        }
    }
}

TEST(MonthCalendar, YearsOutsideTheTablesAreRefused) {
    EXPECT_FALSE(CalendarMonthOf(1899, 12));
    EXPECT_FALSE(CalendarMonthOf(2051, 1));
    EXPECT_FALSE(CalendarMonthOf(2000, 13));
    EXPECT_TRUE(CalendarMonthOf(1900, 1));
    EXPECT_TRUE(CalendarMonthOf(2050, 12));
}

TEST(MonthCalendar, JanuaryHasThe丑MonthOnlyAfter小寒) {
    const auto before = CalendarPillarsOf(MakeCalendarDate(2000, 1, 3, 12), true);
    EXPECT_EQ(PairText(before.pillars[Pillar::Year]), "己卯");
    EXPECT_EQ(PairText(before.pillars[Pillar::Month]), "丙子");
    const auto after = CalendarPillarsOf(MakeCalendarDate(2000, 1, 20, 12), true);
    EXPECT_EQ(PairText(after.pillars[Pillar::Year]), "己卯");
    EXPECT_EQ(PairText(after.pillars[Pillar::Month]), "丁丑");
    EXPECT_EQ(calendar::ZodiacName(after.zodiacBranch), "兔");
}

TEST(MonthCalendar, WithoutTermsThePillarsFollowTheLunarDate) {
    // 2001-01-30 is 正月初七 of 2001 but before 立春.
    const auto terms = CalendarPillarsOf(MakeCalendarDate(2001, 1, 30, 10), true);
    EXPECT_EQ(PairText(terms.pillars[Pillar::Year]), "庚辰");
    EXPECT_EQ(PairText(terms.pillars[Pillar::Month]), "己丑");
    const auto lunar = CalendarPillarsOf(MakeCalendarDate(2001, 1, 30, 10), false);
    EXPECT_EQ(PairText(lunar.pillars[Pillar::Year]), "辛巳");
    EXPECT_EQ(PairText(lunar.pillars[Pillar::Month]), "庚寅");
    EXPECT_EQ(lunar.pillars[Pillar::Day], terms.pillars[Pillar::Day]);
}

TEST(MonthCalendar, TheDayAt23OClockStaysInTheCycle) {
    // A day of the last pair (壬戌, 59) at 23 o'clock has the first pair of the cycle.
    CalendarDate d = MakeCalendarDate(2000, 1, 1, 23);
    while (CYiDate::DayPairOf(d) != 59) CYiDate::NextDay(d);
    const auto p = CalendarPillarsOf(d, true);
    EXPECT_EQ(p.pillars[Pillar::Day], 0);
    EXPECT_EQ(PairText(p.pillars[Pillar::Hour]), "壬子");
}

TEST(MonthCalendar, WithTermsThePillarsAreTheChartEngines) {
    std::mt19937 random(7);
    const double lo = CYiDate::JulianDayOf(MakeCalendarDate(1900, 2, 1));
    const double hi = CYiDate::JulianDayOf(MakeCalendarDate(2050, 12, 31, 23, 59));
    std::uniform_int_distribution<long long> minute(0, static_cast<long long>((hi - lo) * 1440));
    for (int i = 0; i < 3000; ++i) {
        CalendarDate d =
            CYiDate::DateOfJulianDay(lo + static_cast<double>(minute(random)) / 1440.0);
        d.second = 0;
        const auto engine = EnginePillars(d);
        const auto calendar = CalendarPillarsOf(d, true);
        for (const Pillar p : kPillars)
            ASSERT_EQ(calendar.pillars[p], engine[p])
                << d.year << "-" << d.month << "-" << d.day << " " << d.hour << ":" << d.minute;
    }
    // And at the minutes around a sectional term.
    for (const int n : {1, 3, 5, 23}) {
        const CalendarDate term = CYiDate::TermDate(2024, n);
        for (const int delta : {-1, 0, 1}) {
            CalendarDate d = CYiDate::DateOfJulianDay(CYiDate::JulianDayOf(term) + delta / 1440.0);
            d.second = 0;
            EXPECT_EQ(CalendarPillarsOf(d, true).pillars[Pillar::Month],
                      EnginePillars(d)[Pillar::Month]);
        }
    }
}

}  // namespace
}  // namespace bazi::chart
