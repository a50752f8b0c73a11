#include "calendar/EquationOfTime.h"

#include <array>
#include <cmath>
#include <cstddef>

namespace bazi::calendar {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDegree = kPi / 180.0;
constexpr double kArcsec = kDegree / 3600.0;
constexpr double kJ2000 = 2451545.0;

// One periodic term of the Earth's heliocentric longitude: a cos(b + c tau), a in 1e-8
// rad, tau in Julian millennia of TT from J2000 (VSOP87, ecliptic and equinox of date,
// truncated at about an arc-second).
struct Term {
    double a, b, c;
};

constexpr Term kL0[] = {
    {175347046, 0, 0},
    {3341656, 4.6692568, 6283.0758500},
    {34894, 4.62610, 12566.15170},
    {3497, 2.7441, 5753.3849},
    {3418, 2.8289, 3.5231},
    {3136, 3.6277, 77713.7715},
    {2676, 4.4181, 7860.4194},
    {2343, 6.1352, 3930.2097},
    {1324, 0.7425, 11506.7698},
    {1273, 2.0371, 529.6910},
    {1199, 1.1096, 1577.3435},
    {990, 5.233, 5884.927},
    {902, 2.045, 26.298},
    {857, 3.508, 398.149},
    {780, 1.179, 5223.694},
    {753, 2.533, 5507.553},
    {505, 4.583, 18849.228},
    {492, 4.205, 775.523},
    {357, 2.920, 0.067},
    {317, 5.849, 11790.629},
    {284, 1.899, 796.298},
    {271, 0.315, 10977.079},
    {243, 0.345, 5486.778},
    {206, 4.806, 2544.314},
    {205, 1.869, 5573.143},
    {202, 2.458, 6069.777},
    {156, 0.833, 213.299},
    {132, 3.411, 2942.463},
    {126, 1.083, 20.775},
    {115, 0.645, 0.980},
    {103, 0.636, 4694.003},
    {102, 0.976, 15720.839},
    {102, 4.267, 7.114},
    {99, 6.21, 2146.17},
    {98, 0.68, 155.42},
    {86, 5.98, 161000.69},
    {85, 1.30, 6275.96},
    {85, 3.67, 71430.70},
    {80, 1.81, 17260.15},
    {79, 3.04, 12036.46},
    {75, 1.76, 5088.63},
    {74, 3.50, 3154.69},
    {74, 4.68, 801.82},
    {70, 0.83, 9437.76},
    {62, 3.98, 8827.39},
    {61, 1.82, 7084.90},
    {57, 2.78, 6286.60},
    {56, 4.39, 14143.50},
    {56, 3.47, 6279.55},
    {52, 0.19, 12139.55},
    {52, 1.33, 1748.02},
    {51, 0.28, 5856.48},
    {49, 0.49, 1194.45},
    {41, 5.37, 8429.24},
    {41, 2.40, 19651.05},
    {39, 6.17, 10447.39},
    {37, 6.04, 10213.29},
    {37, 2.57, 1059.38},
    {36, 1.71, 2352.87},
    {36, 1.78, 6812.77},
    {33, 0.59, 17789.85},
    {30, 0.44, 83996.85},
    {30, 2.74, 1349.87},
    {25, 3.16, 4690.48},
};
constexpr Term kL1[] = {
    {628331966747, 0, 0},       {206059, 2.678235, 6283.07585},
    {4303, 2.6351, 12566.1517}, {425, 1.590, 3.523},
    {119, 5.796, 26.298},       {109, 2.966, 1577.344},
    {93, 2.59, 18849.23},       {72, 1.14, 529.69},
    {68, 1.87, 398.15},         {67, 4.41, 5507.55},
    {59, 2.89, 5223.69},        {56, 2.17, 155.42},
    {45, 0.40, 796.30},         {36, 0.47, 775.52},
    {29, 2.65, 7.11},           {21, 5.34, 0.98},
    {19, 1.85, 5486.78},        {19, 4.97, 213.30},
    {17, 2.99, 6275.96},        {16, 0.03, 2544.31},
    {16, 1.43, 2146.17},        {15, 1.21, 10977.08},
    {12, 2.83, 1748.02},        {12, 3.26, 5088.63},
    {12, 5.27, 1194.45},        {12, 2.08, 4694.00},
    {11, 0.77, 553.57},         {10, 1.30, 6286.60},
    {10, 4.24, 1349.87},        {9, 2.70, 242.73},
    {9, 5.64, 951.72},          {8, 5.30, 2352.87},
    {6, 2.65, 9437.76},         {6, 4.67, 4690.48},
};
constexpr Term kL2[] = {
    {52919, 0, 0},     {8720, 1.0721, 6283.0758}, {309, 0.867, 12566.152}, {27, 0.05, 3.52},
    {16, 5.19, 26.30}, {16, 3.68, 155.42},        {10, 0.76, 18849.23},    {9, 2.06, 77713.77},
    {7, 0.83, 775.52}, {5, 4.66, 1577.34},        {4, 1.03, 7.11},         {4, 3.44, 5573.14},
    {3, 5.14, 796.30}, {3, 6.05, 5507.55},        {3, 1.19, 242.73},       {3, 6.12, 529.69},
    {3, 0.31, 398.15}, {3, 2.28, 553.57},         {2, 4.38, 5223.69},      {2, 3.75, 0.98},
};
constexpr Term kL3[] = {
    {289, 5.844, 6283.076}, {35, 0, 0},          {17, 5.49, 12566.15}, {3, 5.20, 155.42},
    {1, 4.72, 3.52},        {1, 5.30, 18849.23}, {1, 5.97, 242.73},
};
constexpr Term kL4[] = {{114, 3.142, 0}, {8, 4.13, 6283.08}, {1, 3.84, 12566.15}};
constexpr Term kL5[] = {{1, 3.14, 0}};

template <std::size_t N>
double Sum(const Term (&terms)[N], double tau) {
    double s = 0;
    for (const Term& t : terms) s += t.a * std::cos(t.b + t.c * tau);
    return s;
}

// ΔT at the start of every fiftieth year -900..2100 in seconds (the polynomials of
// Espenak and Meeus, after Morrison and Stephenson), linearly interpolated between.
constexpr int kDeltaTFirstYear = -900;
constexpr int kDeltaTStep = 50;
constexpr std::array<double, 61> kDeltaT = {
    23655, 22792, 21946, 21116, 20301, 19503, 18720, 17954, 17204, 16335, 15531, 14781, 14078,
    13417, 12792, 12200, 11638, 11100, 10584, 10084, 9597,  9117,  8641,  8163,  7681,  7193,
    6699,  6203,  5710,  5220,  4739,  4270,  3813,  3374,  2956,  2563,  2200,  1870,  1574,
    1314,  1089,  897,   736,   603,   492,   400,   322,   255,   198,   152,   120,   50,
    9,     13,    14,    7,     -3,    29,    64,    93,    203};

double Normalized180(double degrees) {
    double d = std::fmod(degrees, 360.0);
    if (d >= 180.0) d -= 360.0;
    if (d < -180.0) d += 360.0;
    return d;
}

}  // namespace

double ModelDeltaTSeconds(double year) {
    // The equation of time moves by 0.003 s for a second of ΔT, so outside the table
    // its ends serve.
    const double at = (year - kDeltaTFirstYear) / kDeltaTStep;
    if (!(at > 0)) return kDeltaT.front();
    const auto last = static_cast<double>(kDeltaT.size() - 1);
    if (at >= last) return kDeltaT.back();
    const auto i = static_cast<std::size_t>(at);
    const double f = at - static_cast<double>(i);
    return kDeltaT[i] + (kDeltaT[i + 1] - kDeltaT[i]) * f;
}

double EquationOfTimeSeconds(double jdUT) {
    const double du = jdUT - kJ2000;  // days of UT
    const double jdTT = jdUT + ModelDeltaTSeconds(2000.0 + du / 365.25) / 86400.0;
    const double t = (jdTT - kJ2000) / 36525.0;  // Julian centuries of TT
    const double tau = t / 10.0;

    // The Sun's geometric longitude of date, from the Earth's heliocentric one.
    const double earth =
        (Sum(kL0, tau) +
         tau * (Sum(kL1, tau) +
                tau * (Sum(kL2, tau) +
                       tau * (Sum(kL3, tau) + tau * (Sum(kL4, tau) + tau * Sum(kL5, tau)))))) *
        1e-8;
    // The last term takes the series' dynamical equinox to the catalogue's.
    const double geometric = earth + kPi - 0.09033 * kArcsec;
    // The Sun's distance in astronomical units, enough for the aberration.
    const double distance = 1.00013989 + 0.01670700 * std::cos(3.0984635 + 6283.0758500 * tau) +
                            0.00013956 * std::cos(3.05525 + 12566.1517 * tau);

    // Nutation: the four largest terms in longitude and obliquity.
    const double node = (125.04452 - 1934.136261 * t) * kDegree;
    const double sunMean = (280.4665 + 36000.7698 * t) * kDegree;
    const double moonMean = (218.3165 + 481267.8813 * t) * kDegree;
    const double dPsi = (-17.20 * std::sin(node) - 1.32 * std::sin(2 * sunMean) -
                         0.23 * std::sin(2 * moonMean) + 0.21 * std::sin(2 * node)) *
                        kArcsec;
    const double dEps = (9.20 * std::cos(node) + 0.57 * std::cos(2 * sunMean) +
                         0.10 * std::cos(2 * moonMean) - 0.09 * std::cos(2 * node)) *
                        kArcsec;
    // Mean obliquity of date (Laskar's series, good over ten thousand years).
    const double u = t / 100.0;
    const double eps0Arcsec =
        84381.448 +
        u * (-4680.93 +
             u * (-1.55 +
                  u * (1999.25 +
                       u * (-51.38 +
                            u * (-249.67 +
                                 u * (-39.05 +
                                      u * (7.12 + u * (27.87 + u * (5.79 + u * 2.45)))))))));
    const double eps = eps0Arcsec * kArcsec + dEps;

    // Apparent longitude (nutation, annual aberration) and right ascension.
    const double lambda = geometric + dPsi - 20.4898 * kArcsec / distance;
    const double alpha = std::atan2(std::cos(eps) * std::sin(lambda), std::cos(lambda));

    // Greenwich apparent sidereal time less the hour angle of the mean Sun: the Earth
    // rotation angle without its whole turns per day of UT, the precession in right
    // ascension (IAU 2006) and the equation of the equinoxes.
    const double rotation = 360.0 * (0.7790572732640 + 0.00273781191135448 * du);
    const double precession =
        (0.014506 + t * (4612.156534 + t * (1.3915817 + t * (-0.00000044 + t * -0.000029956)))) /
        3600.0;
    const double equinoxes = dPsi * std::cos(eps) / kDegree;
    const double e = Normalized180(rotation + precession + equinoxes - alpha / kDegree);
    return e * 240.0;  // 4 minutes of time per degree
}

}  // namespace bazi::calendar
