#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "calendar/CYiDate.h"

namespace bazi::calendar {
// Readable failure messages.
void PrintTo(const CalendarDate& c, std::ostream* os) {
    *os << c.year << "-" << c.month << "-" << c.day << " " << c.hour << ":" << c.minute;
}
}  // namespace bazi::calendar

namespace bc = bazi::calendar;
using bc::CalendarDate;
using bc::CYiDate;
using bc::MakeCalendarDate;

namespace {

CalendarDate D(int y, int m, int d, int h = 0, int mi = 0) {
    return bc::MakeCalendarDate(y, m, d, h, mi);
}
CalendarDate S(int y, int m, int d, int h, int mi, int s) {
    return bc::MakeCalendarDate(y, m, d, h, mi, s);
}

std::string Str(const CalendarDate& c) {
    return std::to_string(c.year) + "-" + std::to_string(c.month) + "-" + std::to_string(c.day) +
           " " + std::to_string(c.hour) + ":" + std::to_string(c.minute) + ":" +
           std::to_string(c.second);
}

}  // namespace

TEST(JulianDay, KnownDaysBothWays) {
    struct Case {
        CalendarDate date;
        double jd;
    } cases[] = {
        {D(1582, 10, 4), 2299159.5},   // last Julian day
        {D(1582, 10, 15), 2299160.5},  // first Gregorian day
        {D(2000, 1, 1), 2451544.5},
        {D(2000, 1, 1, 12, 0), 2451545.0},
        {D(1900, 3, 1), 2415079.5},  // a skipped Gregorian leap day lies just before
        {D(-4712, 1, 1, 12, 0), 0.0},
        {D(-849, 1, 1), 1410960.5},
        {D(2100, 12, 31, 23, 59), 2488433.5 + 23.0 / 24 + 59.0 / 1440},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(CYiDate::JulianDayOf(c.date), c.jd) << Str(c.date);
        EXPECT_EQ(CYiDate::DateOfJulianDay(c.jd), c.date) << c.jd;
    }
}

TEST(JulianDay, TimeIsTruncatedToTheSecond) {
    const double midnight = 2451544.5;
    EXPECT_EQ(CYiDate::DateOfJulianDay(midnight + 0.5 / 1440),
              bc::MakeCalendarDate(2000, 1, 1, 0, 0, 30));
    EXPECT_EQ(CYiDate::DateOfJulianDay(midnight + 1.99 / 1440),
              bc::MakeCalendarDate(2000, 1, 1, 0, 1, 59));
    EXPECT_EQ(CYiDate::DateOfJulianDay(midnight - 0.5 / 1440),
              bc::MakeCalendarDate(1999, 12, 31, 23, 59, 30));
    // A sum of days and minutes a hair below a whole minute is that minute.
    EXPECT_EQ(CYiDate::DateOfJulianDay(midnight + 7.0 / 1440 - 1e-10), D(2000, 1, 1, 0, 7));
    EXPECT_EQ(CYiDate::JulianDayOf(bc::MakeCalendarDate(2000, 1, 1, 0, 0, 30)),
              midnight + 0.5 / 1440);
    // A hair below a calendar boundary is the first moment after it, on the right calendar.
    EXPECT_EQ(CYiDate::DateOfJulianDay(2299160.5 - 1e-9), D(1582, 10, 15, 0, 0));
    EXPECT_EQ(CYiDate::DateOfJulianDay(2415079.5 - 1e-9), D(1900, 3, 1, 0, 0));
    EXPECT_EQ(CYiDate::DateOfJulianDay(2342031.5 - 1e-9), D(1700, 3, 1, 0, 0));
}

TEST(JulianDay, EveryDayRoundTripsAndIsOneDayApart) {
    // Every day of the range, at a time of day that stresses the minute fraction.
    CalendarDate d = D(CYiDate::kMinYear, 1, 1, 23, 59);
    double previous = CYiDate::JulianDayOf(d) - 1.0;
    int days = 0;
    while (d.year <= CYiDate::kMaxYear) {
        const double jd = CYiDate::JulianDayOf(d);
        ASSERT_NEAR(jd - previous, 1.0, 1e-6) << Str(d);
        ASSERT_EQ(CYiDate::DateOfJulianDay(jd), d) << Str(d);
        ASSERT_TRUE(CYiDate::IsValidSolarDate(d)) << Str(d);
        previous = jd;
        CYiDate::NextDay(d);
        ++days;
    }
    EXPECT_EQ(days, static_cast<int>(CYiDate::JulianDayOf(D(2101, 1, 1)) -
                                     CYiDate::JulianDayOf(D(-849, 1, 1))));
}

TEST(Weekday, AndCyclePairs) {
    EXPECT_EQ(CYiDate::WeekdayOf(D(2000, 1, 1)), 6);           // Saturday
    EXPECT_EQ(CYiDate::WeekdayOf(D(1582, 10, 4)), 4);          // Thursday
    EXPECT_EQ(CYiDate::WeekdayOf(D(1582, 10, 15)), 5);         // Friday
    EXPECT_EQ(CYiDate::DayPairOf(D(2000, 1, 1)), 55);          // 戊午
    EXPECT_EQ(CYiDate::DayPairOf(D(2000, 1, 1, 23, 30)), 55);  // 23 o'clock is the chart's business
    EXPECT_EQ(CYiDate::YearPairOf(1984), 1);                   // 甲子
    EXPECT_EQ(CYiDate::YearPairOf(1983), 0);                   // 癸亥
    EXPECT_EQ(CYiDate::YearPairOf(-849), 48);
    EXPECT_EQ(CYiDate::MansionOf(D(-849, 1, 1)), 25);
}

TEST(Validity, LeapRulesAndRanges) {
    struct Case {
        CalendarDate date;
        bool valid;
    } cases[] = {
        {D(1900, 2, 29), false}, {D(2000, 2, 29), true},  {D(1500, 2, 29), true},
        {D(0, 2, 29), true},     {D(-4, 2, 29), true},    {D(-1, 2, 29), false},
        {D(2023, 4, 31), false}, {D(2023, 12, 31), true}, {D(2023, 13, 1), false},
        {D(2023, 0, 10), false}, {D(2023, 5, 0), false},  {D(2023, 5, 32), false},
        {D(-850, 6, 1), false},  {D(-849, 1, 1), true},   {D(2100, 12, 31), true},
        {D(2101, 1, 1), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CYiDate::IsValidSolarDate(c.date), c.valid) << Str(c.date);
}

TEST(DayOfYear, AroundTheGregorianSwitch) {
    EXPECT_EQ(CYiDate::CalendarKindOf(1582, 10, 4), 0);
    EXPECT_EQ(CYiDate::CalendarKindOf(1582, 10, 5), -1);
    EXPECT_EQ(CYiDate::CalendarKindOf(1582, 10, 14), -1);
    EXPECT_EQ(CYiDate::CalendarKindOf(1582, 10, 15), 1);
    EXPECT_EQ(CYiDate::CalendarKindOf(1582, 11, 1), 1);
    EXPECT_EQ(CYiDate::CalendarKindOf(1581, 12, 31), 0);
    EXPECT_EQ(CYiDate::DayOfYear(1582, 10, 4), 277);
    EXPECT_EQ(CYiDate::DayOfYear(1582, 10, 15), 278);
    EXPECT_EQ(CYiDate::DayOfYear(1582, 10, 10), 0);
    EXPECT_EQ(CYiDate::DayOfYear(1582, 12, 31), 355);
    EXPECT_EQ(CYiDate::DayOfYear(2000, 12, 31), 366);
    EXPECT_EQ(CYiDate::DayOfYear(1900, 12, 31), 365);
    EXPECT_EQ(CYiDate::DayOfYear(2000, 1, 0), 0);
}

TEST(DayCount, ContinuousAcrossYearsAndTheSwitch) {
    for (int y = CYiDate::kMinYear; y < CYiDate::kMaxYear; ++y) {
        ASSERT_EQ(CYiDate::DayCount(y, 12, 31) + 1, CYiDate::DayCount(y + 1, 1, 1)) << y;
        ASSERT_EQ(CYiDate::DayCount(y, 1, 0) + 1, CYiDate::DayCount(y, 1, 1)) << y;
    }
    EXPECT_EQ(CYiDate::DayCount(1582, 10, 4) + 1, CYiDate::DayCount(1582, 10, 15));
    // The count differs from the Julian day number by a constant.
    const double offset = CYiDate::JulianDayOf(D(2000, 1, 1)) - CYiDate::DayCount(2000, 1, 1);
    EXPECT_DOUBLE_EQ(CYiDate::JulianDayOf(D(-500, 7, 9)) - CYiDate::DayCount(-500, 7, 9), offset);
}

TEST(MonthDayOf, InvertsDayOfYear) {
    for (int y : {2000, 1999, 1900, 1582, 1581, -100, -849}) {
        for (int m = 1; m <= 12; ++m) {
            for (int d = 1; d <= CYiDate::MonthLength(y, m); ++d) {
                if (CYiDate::CalendarKindOf(y, m, d) < 0) continue;
                ASSERT_EQ(CYiDate::MonthDayOf(y, CYiDate::DayOfYear(y, m, d)), m * 100 + d)
                    << y << "-" << m << "-" << d;
            }
        }
    }
}

TEST(NextDay, KeepsTheClockAcrossGaps) {
    CalendarDate d = D(1582, 10, 4, 23, 30);
    CYiDate::NextDay(d);
    EXPECT_EQ(d, D(1582, 10, 15, 23, 30));
    d = D(2000, 2, 28, 7, 5);
    CYiDate::NextDay(d);
    EXPECT_EQ(d, D(2000, 2, 29, 7, 5));
    d = D(0, 12, 31, 12, 0);
    CYiDate::NextDay(d);
    EXPECT_EQ(d, D(1, 1, 1, 12, 0));
}

TEST(TermMoment, ExactMomentAndClosedFormula) {
    // 小寒 2000 at 09:00:41 and 大寒 at 02:23:02 UTC+8; the formula gives mean moments.
    EXPECT_NEAR(CYiDate::TermMoment(2000, 1), 6.0 + (9 * 3600 + 41) / 86400.0, 1.0 / 86400.0);
    EXPECT_NEAR(CYiDate::TermMoment(2000, 2), 21.0 + (2 * 3600 + 23 * 60 + 2) / 86400.0,
                1.0 / 86400.0);
    EXPECT_LT(CYiDate::TermMoment(2000, 0), 0.0);  // the previous 冬至
    EXPECT_NEAR(CYiDate::TermMoment(2000, 0), CYiDate::TermMoment(1999, 24) - 365.0, 1e-9);
    EXPECT_NEAR(CYiDate::TermMoment(2000, 1, true), CYiDate::TermMoment(2000, 1, false), 1.0);
    // The moment and the Julian day name the same instant.
    EXPECT_NEAR(
        CYiDate::TermJulianDay(2000, 1),
        CYiDate::JulianDayOf(MakeCalendarDate(2000, 1, 1)) - 1.0 + CYiDate::TermMoment(2000, 1),
        1e-9);
    EXPECT_EQ(CYiDate::TermJulianDay(2000, 25), CYiDate::TermJulianDay(2001, 1));
}

TEST(TermMoment, LastTermAtOrBefore) {
    int y = 0;
    int n = 0;
    const double lichun = CYiDate::TermJulianDay(2000, 3);
    EXPECT_EQ(CYiDate::LastTermAtOrBefore(lichun, 1, y, n), lichun);
    EXPECT_EQ(y, 2000);
    EXPECT_EQ(n, 3);
    EXPECT_EQ(CYiDate::LastTermAtOrBefore(lichun - 1e-6, 1, y, n), CYiDate::TermJulianDay(2000, 1));
    EXPECT_EQ(n, 1);
    EXPECT_EQ(CYiDate::LastTermAtOrBefore(lichun - 1e-6, 0, y, n), CYiDate::TermJulianDay(2000, 2));
    EXPECT_EQ(n, 2);
    // The first entries of the table and the moments before them.
    const double first = CYiDate::TermJulianDay(-850, 1);
    EXPECT_EQ(CYiDate::LastTermAtOrBefore(first, -1, y, n), first);
    EXPECT_EQ(y, -850);
    EXPECT_EQ(CYiDate::LastTermAtOrBefore(first - 1.0, -1, y, n), 0.0);
    EXPECT_EQ(CYiDate::LastTermAtOrBefore(CYiDate::TermJulianDay(2101, 24) + 100.0, 0, y, n),
              CYiDate::TermJulianDay(2101, 24));
    // Every term of a few years in every era is found from its own moment and a second before.
    for (int year : {-849, -500, 800, 1582, 1899, 2000, 2100}) {
        for (int k = 1; k <= 24; ++k) {
            const double t = CYiDate::TermJulianDay(year, k);
            ASSERT_EQ(CYiDate::LastTermAtOrBefore(t, -1, y, n), t);
            ASSERT_EQ(y * 100 + n, year * 100 + k);
            CYiDate::LastTermAtOrBefore(t - 1.0 / 86400.0, -1, y, n);
            ASSERT_EQ(y * 24 + n, year * 24 + k - 1) << year << " " << k;
        }
    }
    EXPECT_EQ(CYiDate::NearestMinute(CYiDate::TermJulianDay(2000, 1)),
              MakeCalendarDate(2000, 1, 6, 9, 1));
    EXPECT_EQ(CYiDate::NearestMinute(CYiDate::TermJulianDay(2000, 2)),
              MakeCalendarDate(2000, 1, 21, 2, 23));
}

TEST(MonthTerm, FormulaYearsStayInTheirMonth) {
    for (int y : {-849, -500, -1, 0, 1, 500, 1000, 1500, 1582, 1583, 1800, 1899, 2051, 2100}) {
        for (int m = 1; m <= 12; ++m) {
            for (int kind : {1, 0}) {
                CalendarDate out;
                const int termMonth = CYiDate::MonthTerm(y, m, kind, out);
                ASSERT_EQ(out.year, y);
                ASSERT_EQ(out.month, m);
                if (termMonth == 0) {  // a drifted month without a term of this kind
                    ASSERT_EQ(out.day, 0);
                    continue;
                }
                ASSERT_GE(out.day, 1) << y << "/" << m << "/" << kind;
                ASSERT_LE(out.day, CYiDate::MonthLength(y, m)) << y << "/" << m << "/" << kind;
                ASSERT_GE(termMonth, 1);
                ASSERT_LE(termMonth, 12);
                // The answer is the first term of the kind in the month.
                const int n = kind == 1 ? 2 * termMonth - 1 : 2 * termMonth;
                const bool nextYear = m == 12 && termMonth == 1;
                ASSERT_EQ(CYiDate::TermDate(nextYear ? y + 1 : y, n), out) << y << "/" << m;
                // December takes January's 小寒 only where the Julian calendar runs early.
                if (m == 12 && termMonth == 1) {
                    ASSERT_GE(y, 1000) << y;
                    ASSERT_LE(y, 1582) << y;
                }
            }
        }
        // 立春 is found in February, March or January.
        bool found = false;
        for (int m : {2, 3, 1}) {
            CalendarDate out;
            if (CYiDate::MonthTerm(y, m, 1, out) == 2) found = true;
        }
        EXPECT_TRUE(found) << y;
    }
    CalendarDate out;
    EXPECT_EQ(CYiDate::MonthTerm(2100, 1, 1, out), 1);
    EXPECT_EQ(out.day, 5);  // 小寒 2100 falls on 5 January
    // In 800 立春 falls on 31 January: February holds no sectional term, January two.
    EXPECT_EQ(CYiDate::MonthTerm(800, 2, 1, out), 0);
    EXPECT_EQ(CYiDate::MonthTerm(800, 1, 1, out), 1);
    EXPECT_EQ(out, MakeCalendarDate(800, 1, 1, 23, 18, 30));
    EXPECT_EQ(CYiDate::TermDate(800, 3), MakeCalendarDate(800, 1, 31, 14, 9, 23));
    // October 1582 runs across the gap.
    EXPECT_EQ(CYiDate::MonthTerm(1582, 10, 0, out), 10);
    EXPECT_EQ(out, MakeCalendarDate(1582, 10, 24, 2, 56, 50));
}

TEST(MonthTerm, EveryMonthOfEveryYearHoldsTheFirstTermOfItsKind) {
    // Against the exact moments: the first term of the kind from the month's first midnight
    // to the next month's, or none.
    int none = 0;
    for (int y = CYiDate::kMinYear; y <= CYiDate::kMaxYear; ++y) {
        for (int m = 1; m <= 12; ++m) {
            const double start = CYiDate::JulianDayOf(MakeCalendarDate(y, m, 1));
            const double end = CYiDate::JulianDayOf(m == 12 ? MakeCalendarDate(y + 1, 1, 1)
                                                            : MakeCalendarDate(y, m + 1, 1));
            for (int kind : {1, 0}) {
                int wantYear = 0;
                int wantN = 0;
                for (int ty = y - 1; ty <= y + 1 && wantN == 0; ++ty) {
                    for (int n = kind == 1 ? 1 : 2; n <= 24; n += 2) {
                        const double t = CYiDate::TermJulianDay(ty, n);
                        if (t >= start && t < end) {
                            wantYear = ty;
                            wantN = n;
                            break;
                        }
                    }
                }
                CalendarDate out;
                const int got = CYiDate::MonthTerm(y, m, kind, out);
                if (wantN == 0) {
                    ASSERT_EQ(got, 0) << y << "-" << m << " kind " << kind;
                    ASSERT_EQ(out.day, 0);
                    ++none;
                    continue;
                }
                ASSERT_EQ(got, (wantN + 1) / 2) << y << "-" << m << " kind " << kind;
                ASSERT_EQ(out, CYiDate::TermDate(wantYear, wantN)) << y << "-" << m;
            }
        }
    }
    EXPECT_GT(none, 0);  // drifted Julian months without a term of a kind
    // Years beyond the table answer from the closed formula.
    CalendarDate out;
    EXPECT_EQ(CYiDate::MonthTerm(3000, 6, 0, out), 6);
    EXPECT_EQ(out.month, 6);
    const int early = CYiDate::MonthTerm(-3000, 6, 1, out);
    EXPECT_TRUE(early == 0 ? out.day == 0 : out.month == 6) << early;
}

TEST(TermDate, EveryTermOfAYearInOrder) {
    for (int y : {-849, 800, 1582, 1899, 1900, 2000, 2050, 2051, 2100}) {
        double previous = -1e9;
        for (int n = 1; n <= 24; ++n) {
            const CalendarDate t = CYiDate::TermDate(y, n);
            ASSERT_TRUE(CYiDate::IsValidSolarDate(t)) << y << " term " << n;
            const double jd = CYiDate::JulianDayOf(t);
            ASSERT_GT(jd - previous, 13.0) << y << " term " << n;
            previous = jd;
        }
    }
    EXPECT_EQ(CYiDate::TermDate(2000, 1), MakeCalendarDate(2000, 1, 6, 9, 0, 41));
    EXPECT_EQ(CYiDate::TermDate(1582, 1).year, 1581);  // 小寒 of 1582 falls in December 1581
}

TEST(MonthTerm, TableYears) {
    CalendarDate out;
    EXPECT_EQ(CYiDate::MonthTerm(2000, 1, 1, out), 1);
    EXPECT_EQ(out, MakeCalendarDate(2000, 1, 6, 9, 0, 41));  // 小寒
    EXPECT_EQ(CYiDate::MonthTerm(2000, 1, 0, out), 1);
    EXPECT_EQ(out, MakeCalendarDate(2000, 1, 21, 2, 23, 2));  // 大寒
    EXPECT_EQ(CYiDate::MonthTerm(1984, 2, 1, out), 2);
    EXPECT_EQ(out.day, 4);  // 立春 1984
}

TEST(LunarDay, NewMoonDaysStartAMonth) {
    struct Case {
        CalendarDate date;
        int lunarDay;
    } cases[] = {
        {D(2000, 1, 7), 1},  {D(2000, 1, 1), 25}, {D(2000, 2, 5), 1},
        {D(2023, 1, 22), 1}, {D(1900, 1, 31), 1}, {D(2050, 1, 23), 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CYiDate::LunarDayOf(c.date.year, c.date.month, c.date.day), c.lunarDay)
            << Str(c.date);
    }
    const int before = CYiDate::LunarDayOf(2000, 1, 6);
    EXPECT_TRUE(before == 29 || before == 30) << before;
}

TEST(LunarTable, ConversionsOfTheAlmanacYears) {
    struct Case {
        CalendarDate solar;
        CalendarDate lunar;
        int leap;
    } cases[] = {
        {D(2000, 1, 1), D(1999, 11, 25), 0},
        {D(2000, 2, 5), D(2000, 1, 1), 0},
        {D(2000, 2, 29), D(2000, 1, 25), 0},
        {D(1986, 12, 31), D(1986, 12, 1), 0},
        {D(1938, 1, 31), D(1938, 1, 1), 0},
        {D(1938, 3, 1), D(1938, 1, 30), 0},
        {D(2020, 5, 23), D(2020, 4, 1), 1},
        {D(2023, 3, 22), D(2023, 2, 1), 1},
        {D(1984, 11, 23), D(1984, 10, 1), 1},
        // New moons on the 2nd and the 31st: the 31st starts a third lunar month.
        {D(1902, 10, 31), D(1902, 10, 1), 0},
        {D(1957, 3, 31), D(1957, 3, 1), 0},
        {D(2049, 5, 31), D(2049, 5, 1), 0},
        // A first month from 31 January runs through February into March.
        {D(1957, 3, 1), D(1957, 1, 30), 0},
    };
    for (const Case& c : cases) {
        CalendarDate lunar;
        EXPECT_EQ(CYiDate::SolarToLunar(c.solar, lunar), c.leap) << Str(c.solar);
        EXPECT_EQ(lunar, c.lunar) << Str(c.solar);
        CalendarDate solar;
        std::string message;
        ASSERT_TRUE(CYiDate::LunarToSolar(c.lunar, c.leap, solar, message)) << message;
        EXPECT_EQ(solar, c.solar) << Str(c.lunar);
    }
}

TEST(LunarToSolar, Refusals) {
    struct Case {
        CalendarDate lunar;
        int leap;
        const char* message;
    } cases[] = {
        {D(2000, 1, 31), 0, "不存在这个日期,请重新输入！"},
        {D(2023, 4, 1), 1, "此年没有闰4月,请重新确定月份！"},  // 2023 leaps the 2nd month
        {D(2000, 3, 1), 1, "此年没有闰3月,请重新确定月份！"},
    };
    for (const Case& c : cases) {
        CalendarDate solar;
        std::string message;
        EXPECT_FALSE(CYiDate::LunarToSolar(c.lunar, c.leap, solar, message)) << Str(c.lunar);
        EXPECT_EQ(message, c.message);
    }
    // Day 30 of a 29-day month is refused in table years.
    int refused = 0;
    for (int m = 1; m <= 12; ++m) {
        CalendarDate solar;
        std::string message;
        if (!CYiDate::LunarToSolar(D(2000, m, 30), 0, solar, message)) {
            EXPECT_EQ(message, "不存在这个日期,请重新输入！");
            ++refused;
        }
    }
    EXPECT_GT(refused, 0);
}

TEST(LunarToSolar, FormulaYearMessages) {
    CalendarDate solar;
    std::string message;
    EXPECT_FALSE(CYiDate::LunarToSolar(D(1801, 5, 31), 1, solar, message));
    EXPECT_EQ(message, "此年没有闰月");
    EXPECT_FALSE(CYiDate::LunarToSolar(D(1800, 5, 31), 0, solar, message));
    EXPECT_EQ(message, "不存在这个日期");
    // Day 30 of a 29-day month of 1800.
    int refused = 0;
    for (int m = 1; m <= 12; ++m) {
        if (!CYiDate::LunarToSolar(D(1800, m, 30), 0, solar, message)) {
            EXPECT_EQ(message, "不存在这个日期");
            ++refused;
        }
    }
    EXPECT_GT(refused, 0);
}

TEST(LunarToSolar, FormulaYearRefusals) {
    // A year without a leap month, and a leap month of another number.
    int withoutLeap = 2060;
    while (withoutLeap < 2100 && CYiDate::LeapMonthOf(withoutLeap) != 0) ++withoutLeap;
    CalendarDate solar;
    std::string message;
    EXPECT_FALSE(CYiDate::LunarToSolar(D(withoutLeap, 5, 1), 1, solar, message));
    EXPECT_EQ(message, "此年没有闰月");

    int withLeap = 2060;
    while (withLeap < 2100 && CYiDate::LeapMonthOf(withLeap) == 0) ++withLeap;
    ASSERT_NE(CYiDate::LeapMonthOf(withLeap), 0);
    const int other = CYiDate::LeapMonthOf(withLeap) % 12 + 1;
    EXPECT_FALSE(CYiDate::LunarToSolar(D(withLeap, other, 1), 1, solar, message));
    EXPECT_EQ(message, "不存在这个日期");
}

TEST(LeapMonth, KnownYearsAndOutOfRange) {
    EXPECT_EQ(CYiDate::LeapMonthOf(1984), 10);
    EXPECT_EQ(CYiDate::LeapMonthOf(2020), 4);
    EXPECT_EQ(CYiDate::LeapMonthOf(2023), 2);
    EXPECT_EQ(CYiDate::LeapMonthOf(2000), 0);
    EXPECT_EQ(CYiDate::LeapMonthOf(-850), 0);
    EXPECT_EQ(CYiDate::LeapMonthOf(2101), 0);
    EXPECT_EQ(CYiDate::LeapMonthOf(-30000), 0);
}

TEST(LunarText, Numerals) {
    struct Case {
        int n;
        const char* text;
    } cases[] = {{1, "一"},    {9, "九"},    {10, "十"},   {11, "十一"}, {19, "十九"}, {20, "二十"},
                 {21, "廿一"}, {29, "廿九"}, {30, "三十"}, {31, ""},     {0, ""}};
    for (const Case& c : cases) EXPECT_EQ(CYiDate::LunarNumberText(c.n), c.text) << c.n;
    EXPECT_EQ(CYiDate::LunarMonthText(1), "正月");
    EXPECT_EQ(CYiDate::LunarMonthText(11), "十一月");
    EXPECT_EQ(CYiDate::LunarDayText(5), "初五");
    EXPECT_EQ(CYiDate::LunarDayText(10), "初十");
    EXPECT_EQ(CYiDate::LunarDayText(20), "二十");
}

TEST(CorrectBirthTime, LocalMeanAndTrueSolarTime) {
    struct Case {
        float longitude;
        int kind;
        CalendarDate in;
        CalendarDate out;
    } cases[] = {
        {120.0f, CYiDate::kLocalMeanTime, D(2000, 6, 1, 10, 0), D(2000, 6, 1, 10, 0)},
        // 3.6 degrees west of 120: 14.4 minutes, kept to the second.
        {116.4f, CYiDate::kLocalMeanTime, D(2000, 6, 1, 10, 0), S(2000, 6, 1, 9, 45, 36)},
        {121.5f, CYiDate::kLocalMeanTime, D(2000, 6, 1, 10, 0), D(2000, 6, 1, 10, 6)},
        {116.4f, CYiDate::kLocalMeanTime, D(2000, 1, 1, 0, 5), S(1999, 12, 31, 23, 50, 36)},
        // An arc-second of longitude is a fifteenth of a second of time: 8 arc-seconds
        // east of 120 round to a second later, 7 to none.
        {120.0f + 8.0f / 3600.0f, CYiDate::kLocalMeanTime, D(2000, 6, 1, 10, 0),
         S(2000, 6, 1, 10, 0, 1)},
        {120.0f + 7.0f / 3600.0f, CYiDate::kLocalMeanTime, D(2000, 6, 1, 10, 0),
         D(2000, 6, 1, 10, 0)},
        // Back across a skipped Gregorian leap day and across the 1582 switch.
        {104.5f, CYiDate::kLocalMeanTime, D(1900, 3, 1, 1, 2), D(1900, 3, 1, 0, 0)},
        {104.5f, CYiDate::kLocalMeanTime, D(1900, 3, 1, 1, 1), D(1900, 2, 28, 23, 59)},
        {104.5f, CYiDate::kLocalMeanTime, D(1582, 10, 15, 1, 1), D(1582, 10, 4, 23, 59)},
        // The equation of time of the moment itself: -14 min 14 s on 11 February 2001,
        // +16 min 24 s on 5 November, -3 min 16 s at the turn of that year.
        {120.0f, CYiDate::kTrueSolarTime, D(2001, 2, 11, 10, 0), S(2001, 2, 11, 9, 45, 46)},
        {116.4f, CYiDate::kTrueSolarTime, D(2001, 2, 11, 10, 0), S(2001, 2, 11, 9, 31, 22)},
        {120.0f, CYiDate::kTrueSolarTime, D(2001, 11, 5, 10, 0), S(2001, 11, 5, 10, 16, 24)},
        {120.0f, CYiDate::kTrueSolarTime, D(2001, 1, 1, 0, 1), S(2000, 12, 31, 23, 57, 44)},
    };
    for (const Case& c : cases) {
        CalendarDate d = c.in;
        CYiDate::CorrectBirthTime(c.longitude, d, c.kind);
        EXPECT_EQ(d, c.out) << Str(c.in) << " at " << c.longitude;
    }
}

TEST(CorrectBirthTime, ALongitudeOffTheGlobeIsTakenAtItsEdge) {
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        float longitude;
        float edge;  // the longitude it is corrected as
    } cases[] = {
        {2147483647.0f, 180.0f}, {-2147483647.0f, -180.0f},
        {3.4e38f, 180.0f},       {-3.4e38f, -180.0f},
        {inf, 180.0f},           {-inf, -180.0f},
        {std::nanf(""), 120.0f},
    };
    for (const int kind : {CYiDate::kTrueSolarTime, CYiDate::kLocalMeanTime}) {
        for (const auto& c : cases) {
            CalendarDate got = D(2000, 6, 1, 10, 0);
            CalendarDate want = got;
            CYiDate::CorrectBirthTime(c.longitude, got, kind);
            CYiDate::CorrectBirthTime(c.edge, want, kind);
            EXPECT_EQ(got, want) << c.longitude << " kind " << kind;
        }
    }
}

namespace {

// The new-moon search written out plainly: every new moon of the window is tried and
// the last one lying 0..29 days before the date wins.
int PlainLunarDay(int year, int month, int day) {
    const float k0 = static_cast<float>(std::floor((year - 1900) * 12.3685));
    const float t = static_cast<float>((year - 1899.5) * 0.01);
    auto angle = [&](float c1, float t0, float t2, float t3) {
        const float x = c1 * k0;
        return (x - std::floor(x)) * 2.0f * 3.1415927f + t0 - t2 * t * t - t3 * t * t * t;
    };
    auto deg = [](double v) { return static_cast<float>(v / 57.29577791868205); };
    const float m0 = angle(0.0f, 0.75933f, 0.0002172f, 1.55e-7f);
    const float ms0 = angle(0.08084821f, deg(359.2242), deg(3.33e-5), deg(3.47e-6));
    const float mm0 = angle(0.07171366f, deg(306.0253), deg(-0.0107306), deg(-1.236e-5));
    const float f0 = angle(0.08519585f, deg(21.2964), deg(0.0016528), deg(2.39e-6));
    const double base = m0 + 0.53058868 * k0 - 0.000837 * t + 8.0 / 24.0 + 0.5;
    const double g = 0.1734 - 0.000393 * t;
    int result = -1;
    for (int j = -1; j <= 13; ++j) {
        const double ms = ms0 + 0.507984293 * j, mm = mm0 + 6.73377553 * j,
                     fj = f0 + 6.818486628 * j;
        const double s = 28.0 * j + 29.0 * k0 + 693595.0 + 1.53058868 * j + base +
                         g * std::sin(ms) - 0.4068 * std::sin(mm) + 0.0021 * std::sin(2 * ms) +
                         0.0161 * std::sin(2 * mm) + 0.0104 * std::sin(2 * fj) -
                         0.0074 * std::sin(ms - mm) - 0.0051 * std::sin(ms + mm);
        const int d = CYiDate::DayCount(year, month, day) - static_cast<int>(std::floor(s));
        if (d >= 0 && d <= 29) result = d + 1;
    }
    return result;
}

}  // namespace

TEST(LunarDay, ShortcutSearchMatchesTheFullWindow) {
    for (int y : {-849, -722, -1, 0, 8, 1582, 1899, 1900, 2000, 2050, 2100}) {
        for (int m = 1; m <= 12; ++m) {
            for (int d = 1; d <= CYiDate::MonthLength(y, m); ++d) {
                if (CYiDate::CalendarKindOf(y, m, d) < 0) continue;
                ASSERT_EQ(CYiDate::FormulaLunarDayOf(y, m, d), PlainLunarDay(y, m, d))
                    << y << "-" << m << "-" << d;
            }
        }
    }
}

TEST(MonthTerm, ThreadsAskingAtOnceGetTheSameAnswers) {
    // The answers of a year are worked out the first time it is asked for; threads that
    // ask for the same years at once must all read whole, equal answers.
    auto all = [] {
        std::vector<std::pair<int, CalendarDate>> answers;
        for (int y = CYiDate::kMinYear; y <= CYiDate::kMaxYear; y += 7) {
            for (int m = 1; m <= 12; ++m) {
                for (int kind = 0; kind <= 1; ++kind) {
                    CalendarDate out;
                    const int t = CYiDate::MonthTerm(y, m, kind, out);
                    answers.emplace_back(t, out);
                }
            }
        }
        return answers;
    };
    std::vector<std::vector<std::pair<int, CalendarDate>>> got(6);
    std::vector<std::thread> threads;
    for (auto& g : got) threads.emplace_back([&g, &all] { g = all(); });
    for (auto& t : threads) t.join();
    for (const auto& g : got) EXPECT_EQ(g, got.front());
    EXPECT_EQ(all(), got.front());
}
