#pragma once
// Packed almanac tables compiled into the program. They are produced by the
// generator in gen/ and committed as calendar/tables/*.inc; see gen/README.md.
#include <cstddef>
#include <cstdint>

namespace bazi::calendar::tables {

inline constexpr int kFirstTableYear = 1900;  // first year served from the tables
inline constexpr int kLastTableYear = 2050;   // last year served from the tables
inline constexpr int kTableYears = kLastTableYear - kFirstTableYear + 1;  // 151
inline constexpr int kTableWords = kTableYears * 12;                      // 1812

inline constexpr int kFirstLeapYear = -849;  // astronomical; first entry of kLeapMonthTable
inline constexpr int kLastLeapYear = 2100;   // astronomical; last entry
inline constexpr int kLeapEntries = kLastLeapYear - kFirstLeapYear + 1;  // 2950

inline constexpr int kFirstTermYear = -850;  // astronomical; first year of kTermSeconds
inline constexpr int kLastTermYear = 2101;   // astronomical; last year
inline constexpr int kTermEntries = (kLastTermYear - kFirstTermYear + 1) * 24;  // 70848

// The exact solar terms of every year -850..2101, 24 per year from 小寒 (term 1) to 冬至
// (term 24), index (year + 850) * 24 + n - 1. An entry is the term's moment in hundredths
// of a second on the UTC+8 Julian-date scale (the scale of CYiDate::JulianDayOf, times
// 8640000) less a mean moment that advances by a fixed step from term to term:
//   moment(i) = kTermReferenceCentis + i * kTermStepCentis + kTermSeconds[i].
// The step is 365.2422 / 24 days; the reference is the mean moment of term 1 of -850,
// chosen so that term 1 of 2000 has the mean moment JD 2451550.0 (6 January 2000, noon).
inline constexpr long long kCentisPerDay = 8640000;
inline constexpr long long kTermStepCentis = 131487192;
inline constexpr long long kTermReferenceCentis = 12187668067200;
extern const std::int32_t kTermSeconds[kTermEntries];

// Solar terms to the nearest minute, one word per Gregorian month, index (year - 1900) * 12 +
// (month - 1). Low half: the sectional term in that month, high half: the middle term. Each half
// from the low bit: day (5 bits), hour (5 bits), minute (6 bits), UTC+8. The engine answers from
// kTermSeconds; this table is what the almanac prints, and the exact moments round to it.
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

// Lunar months outside 1900..2050, as runs of days with one lunar month label: the
// months of the historical record (lunar years -110..1899), the months of the modern rule
// (2051..2100, and the end of 2050 that reaches into 2051), and before the record the
// months of the new-moon series with the leap-month table. A run is one lunar month, or
// the part of one on either side of a change of numbering; the next run starts the day
// after it ends. One word per run, in time order; from the low bit:
//   bits 0-20  first day, days after kLunarRunBase (a Julian day number)
//   bits 21-24 month number 1..12; 0 for no lunar month (the end of a stretch of runs)
//   bit 25     leap month
//   bits 26-30 lunar day of the first day, less one
inline constexpr long kLunarRunBase = 1410961;  // Julian day number of -849-01-01 (Julian)
inline constexpr int kFirstRunYear = -850;      // first lunar year of kLunarYearRuns
inline constexpr int kLastRunYear = 2100;       // last lunar year of kLunarYearRuns
inline constexpr int kRunYears = kLastRunYear - kFirstRunYear + 1;
inline constexpr int kFirstRecordYear = -110;  // lunar years of the historical record
inline constexpr int kLastRecordYear = 1899;
inline constexpr int kFirstModernYear = 2051;  // lunar years of the modern rule
extern const std::uint32_t kLunarRuns[];
extern const std::size_t kLunarRunCount;
// The lunar year of each run.
extern const std::int16_t kLunarRunYears[];
// The index by Gregorian month, one word per month of -849..2100 (index (year + 849) * 12 +
// month - 1; 0 for 1900..2050): bits 0-15 the run holding day 1, bits 16-20 its lunar day
// less one, bits 21-25 and 26-30 the days of the month on which the next two runs start
// (0: none); bit 31: the month holds more starts, or is October 1582 (read by day number).
extern const std::uint32_t kLunarMonthRuns[kLeapEntries * 12];
// The index by lunar date, 13 words per lunar year kFirstRunYear..kLastRunYear (index
// (year - kFirstRunYear) * 13 + slot; slot 0 the leap month, 1..12 the month of that
// number), for the first run of the year with that label: bits 0-4 the Gregorian day,
// 5-8 the month and 9-20 the year (less kFirstRunYear) of its first day, 21-25 the lunar
// days 1..n it holds, 26-29 the number of the leap month (slot 0); bit 31: read it by day
// number (its first lunar day is not 1, or it runs across 1582-10-04/15). 0: no such month.
extern const std::uint32_t kLunarMonthDays[kRunYears * 13];
// Per lunar year kFirstRunYear..kLastRunYear: the runs of that year lie in [first, last)
// (first in the low half, last in the high half; both 0 when the year has none).
extern const std::uint32_t kLunarYearRuns[kRunYears];

}  // namespace bazi::calendar::tables
