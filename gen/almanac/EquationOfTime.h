#pragma once
// The equation of time: apparent (true) solar time minus mean solar time.
#include <array>

namespace bazi::almanac {

// Equation of time in minutes at a UT Julian date.
double equationOfTimeMinutes(double jdUT);

// The table of the birth-time correction: index 0 = 1 January .. 365 = 31 December of a leap
// year, minutes rounded to two decimals, for a mean year (see EquationOfTime.cpp).
std::array<double, 366> equationOfTimeTable();

}  // namespace bazi::almanac
