#include "gen/almanac/Ephemeris.h"

#include <erfa.h>
#include <erfam.h>
#include <libnova/earth.h>
#include <libnova/lunar.h>

#include <cmath>
#include <mutex>
#include <numbers>

namespace bazi::almanac {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kArcsec = std::numbers::pi / (180.0 * 3600.0);  // radians per arcsecond
constexpr double kLightDaysPerAu = ERFA_AULT / ERFA_DAYSEC;      // days
// Mean obliquity of J2000 that turns the lunar theory's ecliptic frame into equatorial axes.
constexpr double kObliquityJ2000 = 84381.406 * kArcsec;
// The lunar theory's mean longitude drifts from the JPL DE431 integration, mostly through
// its older value of the tidal acceleration; this quadratic in Julian centuries from J2000
// (arcseconds, fitted over 1900..2050) is subtracted from the Moon's longitude.
constexpr double kMoonFix0 = 0.1253;     // arcsec
constexpr double kMoonFix1 = 0.3930;     // arcsec per century
constexpr double kMoonFix2 = 0.9603;     // arcsec per century squared
constexpr double kLunarPrecision = 0.0;  // series truncation of the lunar theory: none

double wrapPi(double a) {
    a = std::fmod(a, kTwoPi);
    if (a >= std::numbers::pi) a -= kTwoPi;
    if (a < -std::numbers::pi) a += kTwoPi;
    return a;
}

double wrapTwoPi(double a) {
    a = std::fmod(a, kTwoPi);
    return a < 0 ? a + kTwoPi : a;
}

double norm(const double p[3]) {
    return std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
}

// Rotation from GCRS axes to the true equator and equinox of date followed by the tilt onto
// the ecliptic of date (IAU 2006 precession, IAU 2000A nutation).
struct FrameOfDate {
    double rbpn[3][3];
    double cosEps;
    double sinEps;

    explicit FrameOfDate(double jdTT) {
        double dpsi = 0, deps = 0;
        eraNut06a(kJ2000, jdTT - kJ2000, &dpsi, &deps);
        double epsa = 0;
        double rb[3][3], rp[3][3], rbp[3][3], rn[3][3];
        eraPn06(kJ2000, jdTT - kJ2000, dpsi, deps, &epsa, rb, rp, rbp, rn, rbpn);
        cosEps = std::cos(epsa + deps);
        sinEps = std::sin(epsa + deps);
    }

    // Ecliptic longitude of date, counted from the true equinox, of a GCRS direction.
    double longitude(double p[3]) {
        double q[3];
        eraRxp(rbpn, p, q);
        return wrapTwoPi(std::atan2(q[1] * cosEps + q[2] * sinEps, q[0]));
    }
};

// Rate of the Sun's and the Moon's mean longitudes, radians per day (for Newton steps).
constexpr double kSunRate = kTwoPi / 365.2422;
constexpr double kSynodicMonth = 29.530588853;  // days
constexpr double kElongationRate = kTwoPi / kSynodicMonth;

// Before this TT Julian date (1300-01-01) the Earth's heliocentric position comes from
// libnova's VSOP87 series instead of eraEpv00: eraEpv00 is a fit made for 1900..2100 and
// drifts outside it (0.8 arcsec in 1000, 5 in year 0, 14 in -800 against an independent
// long-term ephemeris), VSOP87 stays within about 0.6 arcsec over the whole span. Around
// 1300 the two agree within 0.02 arcsec, so the change moves no term by more than 0.5 s.
constexpr double kVsopBeforeJd = 2195882.5;

// Heliocentric position of the Earth in AU on GCRS axes (the J2000 ecliptic of VSOP87
// turned by the J2000 obliquity) from VSOP87.
void earthHeliocentricVsop87(double jdTT, double p[3]) {
    // libnova keeps the last answer in static storage; the generator computes on threads.
    static std::mutex guard;
    ln_helio_posn h{};
    {
        const std::lock_guard<std::mutex> lock(guard);
        ln_get_earth_helio_coords(jdTT, &h);
    }
    const double l = h.L * std::numbers::pi / 180.0, b = h.B * std::numbers::pi / 180.0;
    const double x = h.R * std::cos(b) * std::cos(l), y = h.R * std::cos(b) * std::sin(l),
                 z = h.R * std::sin(b);
    const double c = std::cos(kObliquityJ2000), s = std::sin(kObliquityJ2000);
    p[0] = x;
    p[1] = y * c - z * s;
    p[2] = y * s + z * c;
}

// Apparent GCRS direction of the Sun (light time and aberration applied).
void sunApparentDirection(double jdTT, double apparent[3]) {
    double pvh[2][3], pvb[2][3];
    eraEpv00(kJ2000, jdTT - kJ2000, pvh, pvb);
    const bool early = jdTT < kVsopBeforeJd;
    double earth[3] = {pvh[0][0], pvh[0][1], pvh[0][2]};
    if (early) earthHeliocentricVsop87(jdTT, earth);
    // The Sun is seen where it was one light time ago: its barycentric position then, less
    // the Earth's barycentric position now, which is the Sun's barycentric position now
    // plus the Earth's heliocentric one.
    double tau = norm(earth) * kLightDaysPerAu;
    double p[3] = {0, 0, 0};
    for (int pass = 0; pass < 2; ++pass) {
        double h[2][3], b[2][3];
        eraEpv00(kJ2000, jdTT - tau - kJ2000, h, b);
        for (int i = 0; i < 3; ++i) {
            const double sunThen = b[0][i] - h[0][i];
            p[i] = early ? sunThen - (pvb[0][i] - pvh[0][i]) - earth[i] : sunThen - pvb[0][i];
        }
        tau = norm(p) * kLightDaysPerAu;
    }
    const double distance = norm(p);
    double direction[3], velocity[3];
    double v2 = 0;
    for (int i = 0; i < 3; ++i) {
        direction[i] = p[i] / distance;
        velocity[i] = pvb[1][i] * kLightDaysPerAu;  // in units of c
        v2 += velocity[i] * velocity[i];
    }
    eraAb(direction, velocity, distance, std::sqrt(1.0 - v2), apparent);
}

// GCRS position of the Moon one light time earlier, corrected in longitude below.
void moonApparentPosition(double jdTT, double p[3]) {
    // Light time from the Moon; the Earth's own motion during it cancels against the annual
    // aberration, so the apparent place is the geometric place one light time earlier.
    double pv[2][3];
    eraMoon98(kJ2000, jdTT - kJ2000, pv);
    const double tau = norm(pv[0]) * kLightDaysPerAu;
    ln_rect_posn moon{};
    ln_get_lunar_geo_posn(jdTT - tau, &moon, kLunarPrecision);
    const double c = std::cos(kObliquityJ2000), s = std::sin(kObliquityJ2000);
    p[0] = moon.X;
    p[1] = moon.Y * c - moon.Z * s;
    p[2] = moon.Y * s + moon.Z * c;
}

double moonLongitudeFix(double jdTT) {
    const double t = (jdTT - kJ2000) / 36525.0;
    return (kMoonFix0 + kMoonFix1 * t + kMoonFix2 * t * t) * kArcsec;
}

// Elongation of the Sun from the Moon, radians in [-pi, pi): it falls through zero at the
// new moon. `full` selects the full lunar theory, else the short series.
double elongation(double jdTT, bool full) {
    FrameOfDate frame(jdTT);
    double sun[3], moon[3];
    sunApparentDirection(jdTT, sun);
    double moonLongitude = 0;
    if (full) {
        moonApparentPosition(jdTT, moon);
        moonLongitude = frame.longitude(moon) - moonLongitudeFix(jdTT);
    } else {
        double pv[2][3];
        eraMoon98(kJ2000, jdTT - kJ2000, pv);
        moonLongitude = frame.longitude(pv[0]);
    }
    return wrapPi(frame.longitude(sun) - moonLongitude);
}

}  // namespace

double sunApparentLongitude(double jdTT) {
    double apparent[3];
    sunApparentDirection(jdTT, apparent);
    return FrameOfDate(jdTT).longitude(apparent);
}

double sunApparentRightAscension(double jdTT) {
    double apparent[3];
    sunApparentDirection(jdTT, apparent);
    FrameOfDate frame(jdTT);
    double q[3];
    eraRxp(frame.rbpn, apparent, q);
    return wrapTwoPi(std::atan2(q[1], q[0]));
}

double moonApparentLongitude(double jdTT) {
    double p[3];
    moonApparentPosition(jdTT, p);
    return wrapTwoPi(FrameOfDate(jdTT).longitude(p) - moonLongitudeFix(jdTT));
}

double solarTermTT(int year, int n) {
    const double target = wrapTwoPi((285.0 + 15.0 * (n - 1)) * std::numbers::pi / 180.0);
    // Start from the mean Sun: 6 January plus 15.2 days per term.
    double jd = 2451549.5 + 365.2425 * (year - 2000) + 15.2184 * (n - 1);
    for (int i = 0; i < 12; ++i) {
        const double step = wrapPi(target - sunApparentLongitude(jd)) / kSunRate;
        jd += step;
        if (std::fabs(step) < 1e-9) break;  // days: below 0.1 ms
    }
    return jd;
}

double newMoonTT(double guessTT) {
    double jd = guessTT;
    // Converge on the short series first, then refine with the full theory by secant steps.
    for (int i = 0; i < 10; ++i) {
        const double step = elongation(jd, false) / kElongationRate;
        jd += step;
        if (std::fabs(step) < 1e-4) break;  // days: some seconds
    }
    double previousJd = jd;
    double previousD = elongation(jd, true);
    jd += previousD / kElongationRate;
    for (int i = 0; i < 6; ++i) {
        const double d = elongation(jd, true);
        const double slope = (previousD - d) / (jd - previousJd);
        const double step = slope > 0 ? d / slope : d / kElongationRate;
        previousJd = jd;
        previousD = d;
        jd += step;
        if (std::fabs(step) < 1e-7) break;  // days: below 0.01 s
    }
    return jd;
}

std::vector<double> newMoonsTT(double fromTT, double toTT) {
    std::vector<double> result;
    // Mean new moon of 2000-01-06 18:14 TT and the mean synodic month.
    constexpr double kEpoch = 2451550.26;
    auto k = static_cast<long>(std::floor((fromTT - kEpoch) / kSynodicMonth)) - 1;
    for (;; ++k) {
        const double guess = kEpoch + kSynodicMonth * static_cast<double>(k);
        if (guess > toTT + 2.0) break;
        const double jd = newMoonTT(guess);
        if (jd >= fromTT && jd < toTT) result.push_back(jd);
    }
    return result;
}

}  // namespace bazi::almanac
