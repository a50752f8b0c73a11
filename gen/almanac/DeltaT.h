#pragma once
// TT - UT (Delta T) for the almanac computations, -1000..2150.
namespace bazi::almanac {

// Delta T in seconds at a decimal Gregorian year (2000.0 = 2000-01-01 00:00).
double deltaTSeconds(double year);

// Decimal Gregorian year of a Julian date (either time scale; the difference is immaterial).
double decimalYear(double jd);

// UT Julian date of a TT Julian date.
double ttToUt(double jdTT);

// TT Julian date of a UT Julian date.
double utToTt(double jdUT);

}  // namespace bazi::almanac
