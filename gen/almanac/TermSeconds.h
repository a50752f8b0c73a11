#pragma once
// The exact solar terms of every year the engine serves: the UTC+8 moment of each of the 24
// terms of -850..2101 (astronomical years), kept in hundredths of a second as an offset from
// a mean term moment that advances by a fixed step. The encoding is the engine's (see
// calendar/AlmanacTables.h); the constants here must equal it, which a test checks.
#include <cstdint>
#include <string>
#include <vector>

namespace bazi::almanac {

inline constexpr int kFirstTermYear = -850;  // the 冬至 of -850 precedes the first served year
inline constexpr int kLastTermYear = 2101;   // the terms of 2101 follow the last served year
inline constexpr int kTermYears = kLastTermYear - kFirstTermYear + 1;
inline constexpr long long kCentisPerDay = 8640000;
// Mean step from one term to the next (365.2422 days / 24) and the mean moment of the first
// entry (term 1 of -850), both in hundredths of a second of the UTC+8 Julian date.
inline constexpr long long kTermStepCentis = 131487192;
inline constexpr long long kTermReferenceCentis = 12187668067200;

// Index of term n (1..24) of a year in kFirstTermYear..kLastTermYear.
inline std::size_t termIndex(int year, int n) {
    return static_cast<std::size_t>((year - kFirstTermYear) * 24 + (n - 1));
}

// UTC+8 Julian dates (days begin at .5 at midnight UTC+8) of the terms of firstYear..lastYear,
// computed on `threads` threads; index (year - firstYear) * 24 + n - 1.
std::vector<double> termMomentsUtc8(int firstYear, int lastYear, int threads);

// The table entries of firstYear..lastYear from their moments: hundredths of a second from
// the mean moment, nearest; throws if one does not fit in 32 bits.
std::vector<std::int32_t> encodeTermSeconds(const std::vector<double>& momentsUtc8, int firstYear);

// Hundredths of a second of the UTC+8 Julian date of an entry, as the engine decodes it.
inline long long decodeTermCentis(std::int32_t entry, int year, int n) {
    return kTermReferenceCentis + static_cast<long long>(termIndex(year, n)) * kTermStepCentis +
           entry;
}

// The .inc text: one line per year, 24 entries, with the year in a comment.
std::string formatTermSeconds(const std::vector<std::int32_t>& entries, int firstYear);

}  // namespace bazi::almanac
