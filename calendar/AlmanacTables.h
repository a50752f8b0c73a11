#pragma once
// Packed almanac tables compiled into the program. They are produced by the
// generator in gen/ and committed as calendar/tables/*.inc; see gen/README.md.
#include <cstdint>

namespace bazi::calendar::tables {

inline constexpr int kFirstTableYear = 1900;  // first year served from the tables
inline constexpr int kLastTableYear = 2050;   // last year served from the tables
inline constexpr int kTableYears = kLastTableYear - kFirstTableYear + 1;  // 151
inline constexpr int kTableWords = kTableYears * 12;                      // 1812

inline constexpr int kFirstLeapYear = -849;  // astronomical; first entry of kLeapMonthTable
inline constexpr int kLastLeapYear = 2100;   // astronomical; last entry
inline constexpr int kLeapEntries = kLastLeapYear - kFirstLeapYear + 1;  // 2950

// Solar terms, one word per Gregorian month, index (year - 1900) * 12 + (month - 1).
// Low half: the sectional term in that month, high half: the middle term.
// Each half from the low bit: day (5 bits), hour (5 bits), minute (6 bits), UTC+8.
extern const std::uint32_t kTermTable[kTableWords];

// Gregorian -> lunar, one word per Gregorian month, index (year - 1900) * 12 + (month - 1).
// Bits 0-4 D0, 5-6 month offset after D0, 7 leap after D0, 8-12 lunar day of day 0,
// 13-14 month offset up to D0, 15 leap up to D0.
extern const std::uint32_t kSolarLunarTable[kTableWords];

// Lunar -> Gregorian, one word per lunar month number, index (lunarYear - 1900) * 12 + (month - 1).
// Low half the ordinary month, high half the leap month: bits 0-4 lo, 5-6 h, 7 long,
// 8-12 g, 13-14 offset after g; bit 31: the leap month of this number exists.
extern const std::uint32_t kLunarSolarTable[kTableWords];

// Leap month per lunar year, index year + 849: 0 none, 1..9 the month, '1' '2' '3' for 10..12.
extern const std::uint8_t kLeapMonthTable[kLeapEntries];

}  // namespace bazi::calendar::tables
