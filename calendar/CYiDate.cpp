#include "calendar/CYiDate.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "calendar/AlmanacTables.h"
#include "calendar/EquationOfTime.h"
#include "calendar/LunarRuns.h"

namespace bazi::calendar {

namespace {

namespace tb = tables;

constexpr std::array<int, 13> kMonthLengths = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// Remainder into [0, m) for a positive modulus.
constexpr int FloorMod(int a, int m) {
    const int r = a % m;
    return r < 0 ? r + m : r;
}

constexpr long long FloorDivLong(long long a, long long b) {
    const long long q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

constexpr int FloorDiv(int a, int b) {
    const int q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

bool IsTableYear(int year) {
    return year >= tb::kFirstTableYear && year <= tb::kLastTableYear;
}

std::size_t TableIndex(int year, int month) {
    return static_cast<std::size_t>((year - tb::kFirstTableYear) * 12 + (month - 1));
}

bool GregorianLeap(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}
bool JulianLeap(int y) {
    return y % 4 == 0;
}  // remainder keeps its sign: 0, -4, -8 are leap

// True when (y, m, d) lies before 1582-10-15, where the Julian calendar applies.
bool BeforeGregorian(int y, int m, int d) {
    if (y != 1582) return y < 1582;
    if (m != 10) return m < 10;
    return d < 15;
}

// Number of leap years in the leap-month table from its first year through `year`.
// Computed once from the constant table; the engine keeps no other state.
int LeapYearsThrough(int year) {
    static const std::array<std::int16_t, tb::kLeapEntries> prefix = [] {
        std::array<std::int16_t, tb::kLeapEntries> p{};
        int count = 0;
        for (int i = 0; i < tb::kLeapEntries; ++i) {
            if (tb::kLeapMonthTable[i] != 0) ++count;
            p[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(count);
        }
        return p;
    }();
    if (year < tb::kFirstLeapYear) return 0;
    if (year > tb::kLastLeapYear) year = tb::kLastLeapYear;
    return prefix[static_cast<std::size_t>(year - tb::kFirstLeapYear)];
}

// Days since the cycle epoch used for weekdays, day pairs and mansions.
long CycleDays(const CalendarDate& date) {
    return static_cast<long>(std::floor(CYiDate::JulianDayOf(date) - 1410960.5));
}

int FloorModLong(long a, int m) {
    const long r = a % m;
    return static_cast<int>(r < 0 ? r + m : r);
}

// The angle function of the new-moon series, in single precision.
float SeriesAngle(float c1, float t0, float t2, float t3, float k0, float t) {
    constexpr float kPi = 3.1415927f;
    const float x = c1 * k0;
    const float frac = x - std::floor(x);
    return frac * 2.0f * kPi + t0 - t2 * t * t - t3 * t * t * t;
}

constexpr double kDegree = 57.29577791868205;  // degrees per radian as the series uses it

float Deg(double degrees) {
    return static_cast<float>(degrees / kDegree);
}

// Lunar year of a formula-year date whose lunar month label is `label`: January and
// February dates still in the 11th or 12th month belong to the previous lunar year;
// where the historical numbering starts the year in autumn, late-year dates already
// labelled 1..3 belong to the next one.
int FormulaLunarYear(int year, int month, int label) {
    const int diff = label - month;
    if (diff >= 6) return year - 1;
    if (diff <= -6) return year + 1;
    return year;
}

// The date of a Julian day number of the accepted years, in whole days (the Julian
// calendar before 1582-10-15).
CalendarDate DateOfDayNumber(long dayNumber, int hour, int minute) {
    long c;
    if (dayNumber >= 2299161) {
        const long a = dayNumber + 32044;
        const long b = (4 * a + 3) / 146097;
        c = a - 146097 * b / 4;
        const long d = (4 * c + 3) / 1461;
        const long e = c - 1461 * d / 4;
        const long m = (5 * e + 2) / 153;
        return MakeCalendarDate(static_cast<int>(100 * b + d - 4800 + m / 10),
                                static_cast<int>(m + 3 - 12 * (m / 10)),
                                static_cast<int>(e - (153 * m + 2) / 5 + 1), hour, minute);
    }
    c = dayNumber + 32082;
    const long d = (4 * c + 3) / 1461;
    const long e = c - 1461 * d / 4;
    const long m = (5 * e + 2) / 153;
    return MakeCalendarDate(static_cast<int>(d - 4800 + m / 10),
                            static_cast<int>(m + 3 - 12 * (m / 10)),
                            static_cast<int>(e - (153 * m + 2) / 5 + 1), hour, minute);
}

// The lunar date of a Gregorian date from the lunar month runs: outside the packed years,
// inside the span the runs cover.
bool FromRuns(int year, int month, int day, lunar_runs::LunarDay& out) {
    if (IsTableYear(year) || year < CYiDate::kMinYear || year > CYiDate::kMaxYear || month < 1 ||
        month > 12)
        return false;
    return lunar_runs::DateOfSolar(year, month, day, out);
}

// The leap-month table entry of a year, which the formula's month count is built on.
int TableLeapMonth(int year) {
    if (year < tb::kFirstLeapYear || year > tb::kLastLeapYear) return 0;
    const int code = tb::kLeapMonthTable[static_cast<std::size_t>(year - tb::kFirstLeapYear)];
    if (code >= '1' && code <= '3') return 10 + (code - '1');
    return code <= 9 ? code : 0;
}

// Days (29 or 30) of a lunar month of the table years; 30 outside them.
int LunarMonthLength(int lunarYear, int month, int leap) {
    if (!IsTableYear(lunarYear) || month < 1 || month > 12) return 30;
    const std::uint32_t w = tb::kLunarSolarTable[TableIndex(lunarYear, month)];
    const std::uint32_t half = leap != 0 ? (w >> 16) : w;
    return ((half >> 7) & 1u) != 0 ? 30 : 29;
}

const char* const kLunarDigits[10] = {"", "一", "二", "三", "四", "五", "六", "七", "八", "九"};

}  // namespace

// ---- day numbers ---------------------------------------------------------------

double CYiDate::JulianDayOf(const CalendarDate& date) {
    int y = date.year;
    int m = date.month;
    const int d = date.day;
    if (m <= 2) {
        y -= 1;
        m += 12;
    }
    const double e = y + 4800;
    const double f = std::floor(e * 0.01);
    const double b =
        BeforeGregorian(date.year, date.month, date.day) ? -38.0 : std::floor(f * 0.25 - f);
    return std::floor(365.25 * e) + std::floor(30.6 * (m + 1)) + d + b - 32167.5 +
           date.hour * (1.0 / 24.0) + date.minute * (1.0 / 1440.0) + date.second * (1.0 / 86400.0);
}

CalendarDate CYiDate::DateOfJulianDay(double x) {
    // The time of day is taken in whole seconds below the exact value. Values that
    // lie within a few milliseconds of a whole second are taken as that second, so
    // that the rounding noise of a sum of days and minutes does not drop a minute.
    // The snapping comes first: the calendar and the skipped days are then chosen for
    // the day the snapped moment lies in.
    double secondsTotal = (x + 0.5) * 86400.0;
    const double nearest = std::round(secondsTotal);
    secondsTotal = std::fabs(secondsTotal - nearest) < 6e-3 ? nearest : std::floor(secondsTotal);
    double zDay = std::floor(secondsTotal / 86400.0);  // the civil day: floor(x + 0.5)
    const int secondOfDay = static_cast<int>(secondsTotal - zDay * 86400.0);
    if (zDay >= 2299161.0) {
        // The days the Gregorian calendar skipped; each count changes at a midnight, so
        // it is the same for the day number as for any moment of that day.
        double skipped = 0;
        for (double base : {2342031.5, 2378555.5, 2415079.5})
            skipped += std::floor((zDay - (base + 0.5)) / 146097.0) + 1.0;
        zDay += skipped + 10.0;
    }

    const double z = zDay + 32083.0;
    const double yy = std::ceil(z / 365.25) - 1.0;
    int year = static_cast<int>(yy - 4800.0);
    double r = z - std::floor(365.25 * yy);
    int month = static_cast<int>(std::floor((r - 0.6) / 30.59) + 3.0);
    const double w = std::floor((month - 3) * 30.6 + 0.5);
    r -= w;
    if (month > 12) {
        month -= 12;
        year += 1;
    }
    const int day = static_cast<int>(std::floor(r));
    return MakeCalendarDate(year, month, day, secondOfDay / 3600, secondOfDay / 60 % 60,
                            secondOfDay % 60);
}

bool CYiDate::IsLeapYear(int year) {
    return year > 1582 ? GregorianLeap(year) : JulianLeap(year);
}

int CYiDate::MonthLength(int year, int month) {
    if (month < 1 || month > 12) return 0;
    if (month == 2) return IsLeapYear(year) ? 29 : 28;
    return kMonthLengths[static_cast<std::size_t>(month)];
}

bool CYiDate::IsValidSolarDate(const CalendarDate& date) {
    if (date.year < kMinYear || date.year > kMaxYear) return false;
    if (date.month < 1 || date.month > 12) return false;
    return date.day >= 1 && date.day <= MonthLength(date.year, date.month);
}

void CYiDate::NextDay(CalendarDate& date) {
    date = DateOfJulianDay(JulianDayOf(date) + 1.0);
}

int CYiDate::WeekdayOf(const CalendarDate& date) {
    return FloorModLong(CycleDays(date), 7);
}

int CYiDate::CalendarKindOf(int year, int month, int day) {
    if (year > 1582) return 1;
    if (year < 1582) return 0;
    if (month > 10 || (month == 10 && day > 14)) return 1;
    if (month == 10 && day >= 5) return -1;
    return 0;
}

int CYiDate::DayOfYear(int year, int month, int day) {
    const int kind = CalendarKindOf(year, month, day);
    if (kind < 0) return 0;
    const bool leap = kind == 1 ? GregorianLeap(year) : JulianLeap(year);
    int sum = 0;
    for (int m = 1; m < month && m <= 12; ++m) sum += kMonthLengths[static_cast<std::size_t>(m)];
    if (leap && month > 2) sum += 1;
    sum += day;
    if (year == 1582 && kind == 1) sum -= 10;
    return sum;
}

int CYiDate::DayCount(int year, int month, int day) {
    const int y1 = year - 1;
    int count = 365 * y1 + FloorDiv(y1, 4) + DayOfYear(year, month, day) - 2;
    if (year >= 1583) count += FloorDiv(y1, 400) - FloorDiv(y1, 100) + 2;
    return count;
}

int CYiDate::MonthDayOf(int year, int dayOfYear) {
    int rest = dayOfYear;
    for (int m = 1; m <= 11; ++m) {
        const int len = DayOfYear(year, m + 1, 1) - DayOfYear(year, m, 1);
        if (rest <= len) {
            // October 1582 has 21 days, 1..4 and 15..31.
            if (year == 1582 && m == 10 && rest > 4) rest += 10;
            return m * 100 + rest;
        }
        rest -= len;
    }
    return 1200 + rest;
}

// ---- the sixty cycle -------------------------------------------------------------

int CYiDate::DayPairOf(const CalendarDate& date) {
    return FloorModLong(CycleDays(date) + 51, 60);
}

int CYiDate::YearPairOf(int year) {
    return FloorMod(year + 897, 60);
}

int CYiDate::MansionOf(const CalendarDate& date) {
    return FloorModLong(CycleDays(date) + 25, 28);
}

// ---- solar terms and new moons ---------------------------------------------------

namespace {

// The mean moment of term n of a year by the closed formula, as TermMoment counts it; with
// `corrected` the formula's periodic terms are added.
double FormulaTermMoment(int year, int n, bool corrected) {
    const double y = year;
    const double t = y - 100.0;
    const double j =
        (365.2423112 - 6.4e-14 * t * t - 3.047e-8 * t) * y + 15.218427 * n + 1721050.71301;
    const double theta = 0.0003 * y - 0.372781384 - 0.2617913325 * n;
    const double yc =
        (1.945 * std::sin(theta) - 0.01206 * std::sin(2.0 * theta)) * (1.048994 - 0.00002583 * y);
    const double s = -0.0018 * std::sin(2.313908653 * y - 0.439822951 - 3.0443 * n);
    const double base = static_cast<double>(CYiDate::DayCount(year, 1, 0)) + 1721425.0;
    return corrected ? (j + yc + s) - base : j - base;
}

// Julian day of 0 January 00:00 of a year: TermMoment counts days from it.
double YearBase(int year) {
    return CYiDate::JulianDayOf(MakeCalendarDate(year, 1, 1)) - 1.0;
}

// Index of term n (1..24) of a year in the term table; may lie outside it.
long long TermIndex(int year, int n) {
    return static_cast<long long>(year - tb::kFirstTermYear) * 24 + (n - 1);
}

bool InTermTable(long long i) {
    return i >= 0 && i < tb::kTermEntries;
}

// Hundredths of a second of the moment of table entry i.
long long TermCentis(long long i) {
    return tb::kTermReferenceCentis + i * tb::kTermStepCentis +
           tb::kTermSeconds[static_cast<std::size_t>(i)];
}

double JdOfCentis(long long c) {
    const long long day = FloorDivLong(c, tb::kCentisPerDay);
    return static_cast<double>(day) + static_cast<double>(c - day * tb::kCentisPerDay) /
                                          static_cast<double>(tb::kCentisPerDay);
}

long long CentisOfJd(double jd) {
    return std::llround(jd * static_cast<double>(tb::kCentisPerDay));
}

// The date of a moment given in hundredths of a second, rounded to a multiple of `unit`
// hundredths (half a unit rounds up).
CalendarDate DateOfCentis(long long c, long long unit) {
    const long long rounded = FloorDivLong(c + unit / 2, unit) * unit;
    return CYiDate::DateOfJulianDay(JdOfCentis(rounded));
}

// Hundredths of a second of the first midnight of a month (day number arithmetic of the
// Julian calendar before 1582-10-15 and the Gregorian one from then on).
long long MonthStartCentis(int year, int month) {
    const unsigned a = month <= 2 ? 1u : 0u;
    const auto y = static_cast<unsigned>(year + 4800 - static_cast<int>(a));  // positive here
    const unsigned m = static_cast<unsigned>(month) + 12 * a - 3;
    auto day = static_cast<long long>(1 + (153 * m + 2) / 5 + 365 * y + y / 4);
    const bool gregorian = year > 1582 || (year == 1582 && month >= 11);
    day += gregorian ? static_cast<long long>(y / 400) - y / 100 - 32045 : -32083;
    return day * tb::kCentisPerDay - tb::kCentisPerDay / 2;
}

// Days of a month as MonthTerm spans it: October 1582 has 21.
int MonthSpanDays(int year, int month) {
    if (month == 2) return (year > 1582 ? GregorianLeap(year) : JulianLeap(year)) ? 29 : 28;
    if (year == 1582 && month == 10) return 21;
    return kMonthLengths[static_cast<std::size_t>(month)];
}

}  // namespace

double CYiDate::TermMoment(int year, int n, bool corrected) {
    if (!corrected) return FormulaTermMoment(year, n, false);
    return TermJulianDay(year, n) - YearBase(year);
}

double CYiDate::TermJulianDay(int year, int n) {
    const long long i = TermIndex(year, n);
    if (InTermTable(i)) return JdOfCentis(TermCentis(i));
    return FormulaTermMoment(year, n, true) + YearBase(year);
}

double CYiDate::LastTermAtOrBefore(double jd, int kind, int& year, int& n) {
    const long long c = CentisOfJd(jd);
    // The entries lie well within a step of their mean moments; start two steps later.
    long long i = FloorDivLong(c - tb::kTermReferenceCentis, tb::kTermStepCentis) + 2;
    i = std::min<long long>(i, tb::kTermEntries - 1);
    while (i >= 0) {
        const int number = static_cast<int>(i % 24) + 1;
        const bool kindFits = kind < 0 || (number % 2 == 1) == (kind == 1);
        if (kindFits && TermCentis(i) <= c) {
            year = tb::kFirstTermYear + static_cast<int>(i / 24);
            n = number;
            return JdOfCentis(TermCentis(i));
        }
        --i;
    }
    return 0.0;
}

CalendarDate CYiDate::NearestMinute(double jd) {
    return DateOfCentis(CentisOfJd(jd), 6000);
}

CalendarDate CYiDate::TermDate(int year, int n) {
    const long long i = TermIndex(year, n);
    if (InTermTable(i)) return DateOfCentis(TermCentis(i), 100);
    return DateOfCentis(CentisOfJd(TermJulianDay(year, n)), 100);
}

namespace {

// The answers of MonthTerm for one year, 12 months by 2 kinds, worked out from the term
// table the first time a year is asked for and kept for the life of the program (a
// cache of pure results: the same answers, read in one step).
struct YearMonthTerms {
    CalendarDate date[24];
    std::int8_t term[24];
};

int ExactMonthTerm(int year, int month, int kind, CalendarDate& out);

const YearMonthTerms& MonthTermsOf(int year) {
    constexpr int kYears = tb::kLastTermYear - tb::kFirstTermYear + 1;
    static std::array<std::atomic<const YearMonthTerms*>, kYears> years{};
    std::atomic<const YearMonthTerms*>& slot =
        years[static_cast<std::size_t>(year - tb::kFirstTermYear)];
    if (const YearMonthTerms* known = slot.load(std::memory_order_acquire)) return *known;
    auto* fresh = new YearMonthTerms;
    for (int m = 1; m <= 12; ++m) {
        for (int kind = 0; kind <= 1; ++kind) {
            const auto i = static_cast<std::size_t>((m - 1) * 2 + kind);
            fresh->term[i] =
                static_cast<std::int8_t>(ExactMonthTerm(year, m, kind, fresh->date[i]));
        }
    }
    const YearMonthTerms* expected = nullptr;
    if (!slot.compare_exchange_strong(expected, fresh, std::memory_order_acq_rel)) {
        delete fresh;  // another thread was first: its answers are the same
        return *expected;
    }
    return *fresh;
}

}  // namespace

int CYiDate::MonthTerm(int year, int month, int kind, CalendarDate& out) {
    if (month >= 1 && month <= 12 && (kind == 0 || kind == 1) && year >= tb::kFirstTermYear &&
        year <= tb::kLastTermYear) {
        const YearMonthTerms& terms = MonthTermsOf(year);
        const auto i = static_cast<std::size_t>((month - 1) * 2 + kind);
        out = terms.date[i];
        return terms.term[i];
    }
    return ExactMonthTerm(year, month, kind, out);
}

namespace {

int ExactMonthTerm(int year, int month, int kind, CalendarDate& out) {
    if (month < 1 || month > 12) {
        out = MakeCalendarDate(year, month, 0, 0, 0);
        return 0;
    }
    if (year < tb::kFirstTermYear || year > tb::kLastTermYear) {
        // Outside the term table: the first term of the kind by the formula's moments.
        const double from = CYiDate::JulianDayOf(MakeCalendarDate(year, month, 1));
        const double to = from + MonthSpanDays(year, month);
        for (int y = year - 1; y <= year + 1; ++y) {
            for (int n = kind == 1 ? 1 : 2; n <= 24; n += 2) {
                const double t = CYiDate::TermJulianDay(y, n);
                if (t >= from && t < to) {
                    out = CYiDate::TermDate(y, n);
                    return (n + 1) / 2;
                }
            }
        }
        out = MakeCalendarDate(year, month, 0, 0, 0);
        return 0;
    }
    // The month as a span of hundredths of a second; October 1582 has 21 days.
    const long long start = MonthStartCentis(year, month);
    const int days = MonthSpanDays(year, month);
    const long long end = start + days * tb::kCentisPerDay;
    // The first entry of the kind at or after the start, searched from the term of the
    // kind that usually falls in the month (sectional 2m - 1, middle 2m); where the Julian
    // calendar has drifted it lies one entry of the kind before or after.
    long long i = TermIndex(year, kind == 1 ? 2 * month - 1 : 2 * month);
    while (i >= 2 && TermCentis(i - 2) >= start) i -= 2;
    while (i < 0 || (i < tb::kTermEntries && TermCentis(i) < start)) i += 2;
    if (i >= tb::kTermEntries || TermCentis(i) >= end) {
        out = MakeCalendarDate(year, month, 0, 0, 0);
        return 0;
    }
    // Whole seconds from the month's first midnight (a whole second) to the nearest second
    // of the term.
    const auto second = static_cast<unsigned long long>(TermCentis(i) - start + 50) / 100;
    if (second >= static_cast<unsigned long long>(days) * 86400 || (year == 1582 && month == 10)) {
        out = DateOfCentis(TermCentis(i), 100);  // across the gap or into the next month
    } else {
        const auto s = static_cast<unsigned>(second);
        out = MakeCalendarDate(year, month, static_cast<int>(1 + s / 86400),
                               static_cast<int>(s / 3600 % 24), static_cast<int>(s / 60 % 60),
                               static_cast<int>(s % 60));
    }
    // Term month number: entries 2k and 2k + 1 of a year (terms 2k + 1, 2k + 2) are month k + 1.
    return static_cast<int>(i % 24) / 2 + 1;
}

}  // namespace

namespace {

// The new-moon series of one year: the Beijing civil day count of new moon j of the
// year's window (j = -1..13) is floor(Moment(j)).
class NewMoonSeries {
  public:
    explicit NewMoonSeries(int year) {
        k0_ = static_cast<float>(std::floor((year - 1900) * 12.3685));
        const float t = static_cast<float>((year - 1899.5) * 0.01);
        const float m0 = SeriesAngle(0.0f, 0.75933f, 0.0002172f, 1.55e-7f, k0_, t);
        sunAnomaly_ = SeriesAngle(0.08084821f, Deg(359.2242), Deg(3.33e-5), Deg(3.47e-6), k0_, t);
        moonAnomaly_ =
            SeriesAngle(0.07171366f, Deg(306.0253), Deg(-0.0107306), Deg(-1.236e-5), k0_, t);
        latitudeArg_ = SeriesAngle(0.08519585f, Deg(21.2964), Deg(0.0016528), Deg(2.39e-6), k0_, t);
        base_ = m0 + 0.53058868 * k0_ - 0.000837 * t + 8.0 * (1.0 / 24.0) + 0.5;
        g_ = 0.1734 - 0.000393 * t;
    }

    int Day(int j) const {
        const double ms = sunAnomaly_ + 0.507984293 * j;
        const double mm = moonAnomaly_ + 6.73377553 * j;
        const double fj = latitudeArg_ + 6.818486628 * j;
        const double s = 28.0 * j + 29.0 * k0_ + 693595.0 + 1.53058868 * j + base_ +
                         g_ * std::sin(ms) - 0.4068 * std::sin(mm) + 0.0021 * std::sin(2.0 * ms) +
                         0.0161 * std::sin(2.0 * mm) + 0.0104 * std::sin(2.0 * fj) -
                         0.0074 * std::sin(ms - mm) - 0.0051 * std::sin(ms + mm);
        return static_cast<int>(std::floor(s));
    }

  private:
    float k0_;
    float sunAnomaly_;
    float moonAnomaly_;
    float latitudeArg_;
    double base_;
    double g_;
};

constexpr int kFirstLunation = -1;  // [-1, 13]: the window of new moons tried for a year
constexpr int kLastLunation = 13;

}  // namespace

int CYiDate::LunarDayOf(int year, int month, int day) {
    lunar_runs::LunarDay l;
    if (FromRuns(year, month, day, l)) return l.day;
    return FormulaLunarDayOf(year, month, day);
}

int CYiDate::FormulaLunarDayOf(int year, int month, int day) {
    // The lunar day is one more than the distance to the last new moon j of the window
    // that lies 0..29 days before the date. The new-moon days grow by at least 28 from
    // one j to the next, so the search starts at the highest j that can lie on or before
    // the date and walks down to the first one that does; that is the last qualifying j.
    const NewMoonSeries series(year);
    const int count = DayCount(year, month, day);
    const int first = series.Day(0);
    int j = kLastLunation;
    if (count - first + 1 < 28 * kLastLunation) {
        j = count >= first - 1 ? (count - first + 1) / 28 : -1;
    }
    for (; j >= kFirstLunation; --j) {
        const int diff = count - (j == 0 ? first : series.Day(j));
        if (diff >= 0) return diff <= 29 ? diff + 1 : -1;
    }
    return -1;
}

// ---- lunar calendar ------------------------------------------------------------------

int CYiDate::LeapMonthOf(int year) {
    if ((year >= tb::kFirstRecordYear && year <= tb::kLastRecordYear) ||
        (year >= tb::kFirstModernYear && year <= tb::kLastRunYear)) {
        return lunar_runs::LeapMonthIn(year);
    }
    return TableLeapMonth(year);
}

int CYiDate::FirstLunarMonthOf(int year) {
    if (IsTableYear(year) || year < tb::kFirstRunYear || year > tb::kLastRunYear) return 1;
    return lunar_runs::FirstMonthIn(year);
}

int CYiDate::NumberingShift(int year) {
    // The eras whose first month was not the 寅 month: 238..240 and 9..23 one month
    // ahead, -255 one, -721..-256 three and -722 and before four.
    int k = 0;
    if (year <= 240) k += 1;
    if (year <= 237) k -= 1;
    if (year <= 23) k += 1;
    if (year <= 8) k -= 1;
    if (year <= -255) k += 1;
    if (year <= -256) k += 2;
    if (year <= -722) k += 1;
    return k;
}

int CYiDate::LunarMonthOf(int year, int month, int day) {
    lunar_runs::LunarDay l;
    if (FromRuns(year, month, day, l)) return l.leap ? -l.month : l.month;
    return FormulaLunarMonthOf(year, month, day);
}

int CYiDate::FormulaLunarMonthOf(int year, int month, int day) {
    return LunarMonthWithDay(year, month, day, FormulaLunarDayOf(year, month, day));
}

int CYiDate::LunarMonthWithDay(int year, int month, int day, int c) {
    const int n = LeapYearsThrough(year);
    const double lunations =
        (DayCount(year, month, day) - DayCount(tb::kFirstLeapYear, 1, 21) - c) / 29.530588;
    // Nearest integer, a tie going down.
    int k = static_cast<int>(std::ceil(lunations - 0.5)) - n;

    k += NumberingShift(year);

    int f = FloorMod(k - 3, 12) + 1;
    const int leapThis = TableLeapMonth(year);
    const int leapPrev = TableLeapMonth(year - 1);

    if (leapPrev == f && month == 1 && day < c) return -f;
    if (leapThis == f) {
        if (month == 1 && leapThis != 12) return f + 1;
        return -f;
    }
    if (f < leapThis || (month < f && leapThis != 0)) f += 1;
    f = FloorMod(f - 1, 12) + 1;
    if (leapPrev == 12 && month < 3 && f == 12) return -12;
    if (leapPrev == 12 && month == 1 && f == 11) return 12;
    return f;
}

int CYiDate::SolarToLunar(const CalendarDate& solar, CalendarDate& lunar) {
    const int y = solar.year;
    const int m = solar.month;
    const int d = solar.day;
    if (IsTableYear(y)) {
        if (y == 1986 && m == 12 && d == 31) {
            // The word of December 1986 cannot describe the month's two new moons.
            lunar = MakeCalendarDate(1986, 12, 1, solar.hour, solar.minute);
            return 0;
        }
        const std::uint32_t w = tb::kSolarLunarTable[TableIndex(y, m)];
        const int d0 = static_cast<int>(w & 31u);
        int lm;
        int ld;
        int leap;
        if (d <= d0) {
            lm = m - static_cast<int>((w >> 13) & 3u);
            ld = d + static_cast<int>((w >> 8) & 31u);
            leap = static_cast<int>((w >> 15) & 1u);
        } else {
            lm = m - static_cast<int>((w >> 5) & 3u);
            ld = d - d0;
            leap = static_cast<int>((w >> 7) & 1u);
        }
        int ly = y;
        if (lm <= 0) {
            lm += 12;
            ly = y - 1;
        }
        // A word describes at most two lunar months. In a Gregorian month with new moons
        // on the 2nd and the 31st, the 31st is the first day of a third one: it runs past
        // the end of the month the word names and is day 1 of the next.
        if (d > d0 && ld > LunarMonthLength(ly, lm, leap)) {
            ld = 1;
            if (leap == 0 && LeapMonthOf(ly) == lm) {
                leap = 1;
            } else {
                leap = 0;
                if (++lm > 12) {
                    lm = 1;
                    ++ly;
                }
            }
        }
        lunar = MakeCalendarDate(ly, lm, ld, solar.hour, solar.minute);
        return leap;
    }

    lunar_runs::LunarDay l;
    if (FromRuns(y, m, d, l)) {
        lunar = MakeCalendarDate(l.year, l.month, l.day, solar.hour, solar.minute);
        return l.leap ? 1 : 0;
    }
    return FormulaSolarToLunar(solar, lunar);
}

int CYiDate::FormulaSolarToLunar(const CalendarDate& solar, CalendarDate& lunar) {
    const int y = solar.year;
    const int m = solar.month;
    const int d = solar.day;
    const int lunarDay = FormulaLunarDayOf(y, m, d);
    const int label = LunarMonthWithDay(y, m, d, lunarDay);
    const int lm = std::abs(label);
    lunar = MakeCalendarDate(FormulaLunarYear(y, m, lm), lm, lunarDay, solar.hour, solar.minute);
    return label < 0 ? 1 : 0;
}

bool CYiDate::LunarToSolar(const CalendarDate& lunar, int leap, CalendarDate& solar,
                           std::string& message) {
    const int y = lunar.year;
    const int m = lunar.month;
    const int d = lunar.day;
    if (IsTableYear(y)) {
        if (m < 1 || m > 12 || d < 1 || d > 30) {
            message = kMsgNoSuchDateRetry;
            return false;
        }
        if (y == 1938 && m == 1 && d == 30 && leap == 0) {
            // The first month of 1938 runs from 31 January across all of February.
            solar = MakeCalendarDate(1938, 3, 1, lunar.hour, lunar.minute);
            return true;
        }
        const std::uint32_t w = tb::kLunarSolarTable[TableIndex(y, m)];
        if (leap != 0 && (w >> 31) == 0) {
            char buf[96];
            std::snprintf(buf, sizeof buf, kMsgNoLeapMonthN, m);
            message = buf;
            return false;
        }
        const std::uint32_t half = leap != 0 ? ((w >> 16) & 0x7FFFu) : (w & 0x7FFFu);
        const int lo = static_cast<int>(half & 31u);
        const int h = static_cast<int>((half >> 5) & 3u);
        const bool isLong = ((half >> 7) & 1u) != 0;
        const int g = static_cast<int>((half >> 8) & 31u);
        const int after = static_cast<int>((half >> 13) & 3u);
        if (d > (isLong ? 30 : 29)) {
            message = kMsgNoSuchDateRetry;
            return false;
        }
        int gy = y;
        int gm;
        int gd;
        if (g != 0 && d > g) {
            gd = d - g;
            gm = m + after;
        } else if (lo == 0 && h == 0 && d == g) {
            gd = 31;  // a lunar month that starts on the 31st
            gm = m;
        } else {
            gd = d + lo;
            gm = m + h;
        }
        if (gm > 12) {
            gm -= 12;
            gy += 1;
        }
        // A lunar month that starts on the last day of January can run through all of
        // February into March, past what the two parts of its word describe.
        if (gd > MonthLength(gy, gm)) {
            gd -= MonthLength(gy, gm);
            if (++gm > 12) {
                gm = 1;
                ++gy;
            }
        }
        solar = MakeCalendarDate(gy, gm, gd, lunar.hour, lunar.minute);
        return true;
    }

    if (y >= tb::kFirstRunYear && y <= tb::kLastRunYear && tb::kLunarRunCount > 1) {
        // Every lunar date of these years is in the runs. A refusal is worded as the
        // day-by-day search below words it: a leap month asked for in a year without
        // one first, any other date that does not exist after.
        if (m >= 1 && m <= 12 && d >= 1) {
            // The first month of the year with that label, through the index by lunar
            // date: its first day as a Gregorian date and the lunar days it holds.
            const std::uint32_t w =
                tb::kLunarMonthDays[static_cast<std::size_t>(y - tb::kFirstRunYear) * 13 +
                                    static_cast<std::size_t>(leap != 0 ? 0 : m)];
            const bool leapMatches = leap == 0 || static_cast<int>((w >> 26) & 15u) == m;
            if (w != 0 && (w >> 31) == 0 && leapMatches && d <= static_cast<int>((w >> 21) & 31u)) {
                int gd = static_cast<int>(w & 31u) + d - 1;
                int gm = static_cast<int>((w >> 5) & 15u);
                int gy = static_cast<int>((w >> 9) & 4095u) + tb::kFirstRunYear;
                for (int length = MonthLength(gy, gm); gd > length; length = MonthLength(gy, gm)) {
                    gd -= length;
                    if (++gm > 12) {
                        gm = 1;
                        ++gy;
                    }
                }
                solar = MakeCalendarDate(gy, gm, gd, lunar.hour, lunar.minute);
                return true;
            }
        }
        // Any other date through the runs of the year: a month split by a change of
        // numbering, day 30 of a number given twice whose first month has 29 days, and
        // the dates that do not exist.
        const long dayNumber = lunar_runs::DayNumberOf(y, m, d, leap != 0);
        if (dayNumber == 0) {
            message = leap != 0 && LeapMonthOf(y) == 0 ? kMsgNoLeapMonth : kMsgNoSuchDate;
            return false;
        }
        solar = DateOfDayNumber(dayNumber, lunar.hour, lunar.minute);
        return true;
    }
    if (leap != 0 && LeapMonthOf(y) == 0) {
        message = kMsgNoLeapMonth;
        return false;
    }
    if (m < 1 || m > 12 || d < 1 || d > 30) {
        message = kMsgNoSuchDate;
        return false;
    }
    // Outside the accepted years: estimate the day from the lunar date of the same numbers read as
    // a Gregorian date. The probe goes through the Julian day so that a day number inside the ten
    // days dropped in 1582 becomes a real date.
    double x = JulianDayOf(MakeCalendarDate(y, m, d > 28 ? 28 : d, 0, 0));
    CalendarDate found;
    SolarToLunar(DateOfJulianDay(x), found);
    // The month distance is taken the nearer way round (-6..5): where the historical
    // numbering runs ahead of the Gregorian months, the probe's month can be one past
    // the month asked for, and the search must then start a month back, not eleven on.
    const int months = FloorMod(m - found.month + 6, 12) - 6;
    double offset = months * 28 + d - found.day - 30;
    if (y <= 0 && offset > -120.0) offset = -120.0;
    x += offset;
    const int wantLeap = leap != 0 ? 1 : 0;
    // Day by day until the lunar year has moved past the one asked for. The lunar year
    // is compared too, so that a date that does not exist in the year asked for is not
    // answered with a date of the next year.
    while (found.year - y <= 1) {
        const CalendarDate day = DateOfJulianDay(x);
        if (day.year > kMaxYear + 1) break;
        const int isLeap = SolarToLunar(day, found);
        if (found.year == y && found.month == m && found.day == d && isLeap == wantLeap) {
            solar = MakeCalendarDate(day.year, day.month, day.day, lunar.hour, lunar.minute);
            return true;
        }
        if (found.year > y) break;
        x += 1.0;
    }
    message = kMsgNoSuchDate;
    return false;
}

std::string CYiDate::LunarNumberText(int n) {
    if (n < 1 || n > 30) return {};
    if (n < 10) return kLunarDigits[n];
    if (n == 10) return "十";
    if (n < 20) return std::string("十") + kLunarDigits[n % 10];
    if (n == 20) return "二十";
    if (n < 30) return std::string("廿") + kLunarDigits[n % 10];
    return "三十";
}

std::string CYiDate::LunarMonthText(int month) {
    if (month == 1) return "正月";
    const std::string number = LunarNumberText(month);
    return number.empty() ? number : number + "月";
}

std::string CYiDate::LunarDayText(int day) {
    const std::string number = LunarNumberText(day);
    if (number.empty()) return number;
    return day <= 10 ? "初" + number : number;
}

// ---- birth-time corrections ------------------------------------------------------------

void CYiDate::CorrectBirthTime(float longitude, CalendarDate& date, int kind) {
    const double x = JulianDayOf(date);
    // The longitude to the arc-second. One off the globe (or not a number) is taken at
    // the nearest edge, so that the shift stays a small number.
    double east = static_cast<double>(longitude);
    if (!(east >= -180.0)) east = std::isnan(east) ? 120.0 : -180.0;
    if (east > 180.0) east = 180.0;
    const double eastArcsec = std::round(east * 3600.0);
    // Four minutes of time a degree from the 120th meridian (an arc-second is 1/15 s).
    double seconds = (eastArcsec - 120.0 * 3600.0) / 15.0;
    // The equation of time of the moment itself; Beijing time is UT + 8 h.
    if (kind == kTrueSolarTime) seconds += EquationOfTimeSeconds(x - 8.0 / 24.0);
    date = DateOfJulianDay(x + std::round(seconds) / 86400.0);
}

}  // namespace bazi::calendar
