#pragma once
// Civil dates and clock times of the almanac: Gregorian calendar day numbers and the
// civil time zone in which a moment is reckoned.
namespace bazi::almanac {

inline constexpr double kUtc8Minutes = 480.0;  // UTC+8, minutes east of Greenwich
// Local mean time of Beijing, 116 deg 25 min E: 7 h 45 min 40 s east of Greenwich.
inline constexpr double kBeijingLocalMinutes = (116.0 + 25.0 / 60.0) * 4.0;

// How the lunar calendar reckons the civil day of a new moon or a middle term.
enum class Reckoning {
    Utc8,                    // UTC+8 throughout
    BeijingLocal1912To1928,  // Beijing local mean time 1912-01-01..1928-12-31, else UTC+8
    BeijingLocalBefore1929,  // Beijing local mean time before 1929-01-01, UTC+8 from then on
};

// Minutes east of Greenwich of the civil time that reckons the UT moment.
double civilOffsetMinutes(double jdUT, Reckoning reckoning);

struct Ymd {
    int year = 0;   // Gregorian
    int month = 0;  // [1, 12]
    int day = 0;    // [1, 31]
};

// Julian day number (the day beginning at midnight of the Julian date JDN - 0.5) of a
// Gregorian date, and back.
long dayNumberOf(int year, int month, int day);
Ymd dateOfDayNumber(long dayNumber);
bool isLeapYear(int year);
int monthLength(int year, int month);

// Civil clock minute of a UT moment, counted from civil midnight of day number 0
// (truncated toward the past), at `offsetMinutes` east of Greenwich.
long long civilMinuteCount(double jdUT, double offsetMinutes);

// Day number of the civil date of a UT moment.
long civilDayNumber(double jdUT, double offsetMinutes);

struct CivilMinute {
    Ymd date;
    int hour = 0;    // [0, 23]
    int minute = 0;  // [0, 59]
};
CivilMinute civilMinuteOf(double jdUT, double offsetMinutes);

// Seconds from the moment to the nearer civil midnight (negative: before midnight).
double secondsFromMidnight(double jdUT, double offsetMinutes);

}  // namespace bazi::almanac
