#pragma once
// Apparent geocentric positions of the Sun and the Moon and the moments derived from them:
// solar terms (the Sun's apparent longitude reaching a multiple of 15 degrees) and true new
// moons (equal apparent longitudes). All Julian dates here are in TT.
#include <vector>

namespace bazi::almanac {

inline constexpr double kJ2000 = 2451545.0;  // TT Julian date of J2000.0

// Apparent geocentric ecliptic longitude of the Sun, radians in [0, 2 pi): light time,
// annual aberration and nutation applied, true equinox and ecliptic of date.
double sunApparentLongitude(double jdTT);

// Apparent geocentric right ascension of the Sun on the true equator and equinox of date,
// radians in [0, 2 pi).
double sunApparentRightAscension(double jdTT);

// Apparent geocentric ecliptic longitude of the Moon, radians in [0, 2 pi), same frame.
double moonApparentLongitude(double jdTT);

// TT moment of solar term n (1 = the term at 285 degrees in early January, .. 24 = the
// December solstice at 270 degrees) of Gregorian year `year`.
double solarTermTT(int year, int n);

// TT moment of the true new moon nearest to the TT guess (within a few days).
double newMoonTT(double guessTT);

// TT moments of all true new moons in [fromTT, toTT), in order.
std::vector<double> newMoonsTT(double fromTT, double toTT);

}  // namespace bazi::almanac
