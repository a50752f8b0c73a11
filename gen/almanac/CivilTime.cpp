#include "gen/almanac/CivilTime.h"

#include <cmath>

namespace bazi::almanac {
namespace {

long long floorDiv(long long a, long long b) {
    const long long q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

}  // namespace

double civilOffsetMinutes(double jdUT, Reckoning reckoning) {
    // UT Julian dates of 1912-01-01 00:00 Beijing local time and 1929-01-01 00:00 UTC+8, when
    // the almanac took up Beijing local time and then UTC+8.
    static const double localAdoption =
        static_cast<double>(dayNumberOf(1912, 1, 1)) - 0.5 - kBeijingLocalMinutes / 1440.0;
    static const double utc8Adoption =
        static_cast<double>(dayNumberOf(1929, 1, 1)) - 0.5 - kUtc8Minutes / 1440.0;
    switch (reckoning) {
        case Reckoning::Utc8:
            return kUtc8Minutes;
        case Reckoning::BeijingLocal1912To1928:
            return jdUT >= localAdoption && jdUT < utc8Adoption ? kBeijingLocalMinutes
                                                                : kUtc8Minutes;
        case Reckoning::BeijingLocalBefore1929:
            return jdUT < utc8Adoption ? kBeijingLocalMinutes : kUtc8Minutes;
    }
    return kUtc8Minutes;
}

long dayNumberOf(int year, int month, int day) {
    const int a = (14 - month) / 12;
    const long y = year + 4800L - a;
    const long m = month + 12L * a - 3;
    return day + (153 * m + 2) / 5 + 365 * y + y / 4 - y / 100 + y / 400 - 32045;
}

Ymd dateOfDayNumber(long dayNumber) {
    const long a = dayNumber + 32044;
    const long b = (4 * a + 3) / 146097;
    const long c = a - 146097 * b / 4;
    const long d = (4 * c + 3) / 1461;
    const long e = c - 1461 * d / 4;
    const long m = (5 * e + 2) / 153;
    Ymd r;
    r.day = static_cast<int>(e - (153 * m + 2) / 5 + 1);
    r.month = static_cast<int>(m + 3 - 12 * (m / 10));
    r.year = static_cast<int>(100 * b + d - 4800 + m / 10);
    return r;
}

bool isLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int monthLength(int year, int month) {
    static constexpr int kLengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : kLengths[month - 1];
}

long long civilMinuteCount(double jdUT, double offsetMinutes) {
    return static_cast<long long>(std::floor((jdUT + 0.5) * 1440.0 + offsetMinutes));
}

long civilDayNumber(double jdUT, double offsetMinutes) {
    return static_cast<long>(floorDiv(civilMinuteCount(jdUT, offsetMinutes), 1440));
}

CivilMinute civilMinuteOf(double jdUT, double offsetMinutes) {
    const long long minutes = civilMinuteCount(jdUT, offsetMinutes);
    const long long day = floorDiv(minutes, 1440);
    const auto inDay = static_cast<int>(minutes - day * 1440);
    CivilMinute r;
    r.date = dateOfDayNumber(static_cast<long>(day));
    r.hour = inDay / 60;
    r.minute = inDay % 60;
    return r;
}

double secondsFromMidnight(double jdUT, double offsetMinutes) {
    const double days = jdUT + 0.5 + offsetMinutes / 1440.0;
    return (days - std::round(days)) * 86400.0;
}

}  // namespace bazi::almanac
