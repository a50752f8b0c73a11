#include "gen/almanac/DeltaT.h"

#include <array>
#include <cmath>

namespace bazi::almanac {
namespace {

constexpr int kFirstObservedYear = 1900;  // first entry of kObserved
// Observed Delta T in seconds at the beginning of each year 1900..2025 (the yearly values
// tabulated in the national almanacs, from IERS determinations after 1955).
constexpr std::array<double, 126> kObserved = {
    -2.72, -1.54, -0.02, 1.24,  2.64,  3.86,  5.37,  6.14,  7.75,  9.13,   // 1900
    10.46, 11.53, 13.36, 14.65, 16.01, 17.20, 18.24, 19.06, 20.25, 20.95,  // 1910
    21.16, 22.25, 22.41, 23.03, 23.49, 23.62, 23.86, 24.49, 24.34, 24.08,  // 1920
    24.02, 24.00, 23.87, 23.95, 23.86, 23.93, 23.73, 23.92, 23.96, 24.02,  // 1930
    24.33, 24.83, 25.30, 25.70, 26.24, 26.77, 27.28, 27.78, 28.25, 28.71,  // 1940
    29.15, 29.57, 29.97, 30.36, 30.72, 31.07, 31.35, 31.68, 32.18, 32.68,  // 1950
    33.15, 33.59, 34.00, 34.47, 35.03, 35.73, 36.54, 37.43, 38.29, 39.20,  // 1960
    40.18, 41.17, 42.23, 43.37, 44.49, 45.48, 46.46, 47.52, 48.53, 49.59,  // 1970
    50.54, 51.38, 52.17, 52.96, 53.79, 54.34, 54.87, 55.32, 55.82, 56.30,  // 1980
    56.86, 57.57, 58.31, 59.12, 59.98, 60.78, 61.63, 62.29, 62.97, 63.47,  // 1990
    63.83, 64.09, 64.30, 64.47, 64.57, 64.69, 64.85, 65.15, 65.46, 65.78,  // 2000
    66.07, 66.32, 66.60, 66.91, 67.28, 67.64, 68.10, 68.59, 68.97, 69.22,  // 2010
    69.36, 69.36, 69.29, 69.20, 69.18, 69.13,                              // 2020
};
constexpr double kLastObservedYear = kFirstObservedYear + kObserved.size() - 1.0;  // 2025.0

// Prediction after the last observation: the mean rate of 2015..2025 continued, plus the
// long-term tidal parabola of Morrison & Stephenson (2004), 32 s per century squared.
constexpr double kPredictedRate = (69.13 - 67.64) / 10.0;  // s per year
constexpr double kTidalCurvature = 32.0 / 10000.0;         // s per year squared

// Before 1900: the polynomial representations of Espenak & Meeus (2006); before -500 and
// after their polynomials the long-term parabola of Morrison & Stephenson (2004) they give.
double historicalDeltaT(double y) {
    if (y < -500.0) {
        const double u = (y - 1820.0) / 100.0;
        return -20.0 + 32.0 * u * u;
    }
    if (y < 500.0) {
        const double u = y / 100.0;
        const double u2 = u * u, u3 = u2 * u, u4 = u3 * u, u5 = u4 * u, u6 = u5 * u;
        return 10583.6 - 1014.41 * u + 33.78311 * u2 - 5.952053 * u3 - 0.1798452 * u4 +
               0.022174192 * u5 + 0.0090316521 * u6;
    }
    if (y < 1600.0) {
        const double u = (y - 1000.0) / 100.0;
        const double u2 = u * u, u3 = u2 * u, u4 = u3 * u, u5 = u4 * u, u6 = u5 * u;
        return 1574.2 - 556.01 * u + 71.23472 * u2 + 0.319781 * u3 - 0.8503463 * u4 -
               0.005050998 * u5 + 0.0083572073 * u6;
    }
    if (y < 1700.0) {
        const double t = y - 1600.0;
        return 120.0 - 0.9808 * t - 0.01532 * t * t + t * t * t / 7129.0;
    }
    if (y < 1800.0) {
        const double t = y - 1700.0;
        return 8.83 + 0.1603 * t - 0.0059285 * t * t + 0.00013336 * t * t * t -
               t * t * t * t / 1174000.0;
    }
    if (y < 1860.0) {
        const double t = y - 1800.0;
        const double t2 = t * t, t3 = t2 * t, t4 = t3 * t, t5 = t4 * t, t6 = t5 * t, t7 = t6 * t;
        return 13.72 - 0.332447 * t + 0.0068612 * t2 + 0.0041116 * t3 - 0.00037436 * t4 +
               0.0000121272 * t5 - 0.0000001699 * t6 + 0.000000000875 * t7;
    }
    const double t = y - 1860.0;
    const double t2 = t * t, t3 = t2 * t, t4 = t3 * t, t5 = t4 * t;
    return 7.62 + 0.5737 * t - 0.251754 * t2 + 0.01680668 * t3 - 0.0004473624 * t4 + t5 / 233174.0;
}

}  // namespace

double deltaTSeconds(double year) {
    if (year < kFirstObservedYear) return historicalDeltaT(year);
    if (year >= kLastObservedYear) {
        const double t = year - kLastObservedYear;
        return kObserved.back() + kPredictedRate * t + kTidalCurvature * t * t;
    }
    const double x = year - kFirstObservedYear;
    const auto i = static_cast<std::size_t>(x);
    const double f = x - static_cast<double>(i);
    return kObserved[i] + f * (kObserved[i + 1] - kObserved[i]);
}

double decimalYear(double jd) {
    return 2000.0 + (jd - 2451544.5) / 365.2425;
}

double ttToUt(double jdTT) {
    double ut = jdTT - deltaTSeconds(decimalYear(jdTT)) / 86400.0;
    ut = jdTT - deltaTSeconds(decimalYear(ut)) / 86400.0;
    return ut;
}

double utToTt(double jdUT) {
    return jdUT + deltaTSeconds(decimalYear(jdUT)) / 86400.0;
}

}  // namespace bazi::almanac
