#pragma once
// Packing of the almanac tables the calendar engine reads for 1900..2050, and reference
// decoders that follow the engine's reading rules (used to prove the packing day by day).
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "gen/almanac/CivilTime.h"
#include "gen/almanac/LunarCalendar.h"

namespace bazi::almanac {

inline constexpr int kFirstTableYear = 1900;  // first year of the packed tables
inline constexpr int kLastTableYear = 2050;   // last year of the packed tables
inline constexpr int kTableWords = (kLastTableYear - kFirstTableYear + 1) * 12;

// Word index of (year, month 1..12), Gregorian or lunar depending on the table.
inline std::size_t tableIndex(int year, int month) {
    return static_cast<std::size_t>((year - kFirstTableYear) * 12 + (month - 1));
}

// UTC+8 minute of term n of a year as the table gives it: the minute nearest to the moment.
CivilMinute termMinute(const SolarTermMoments& terms, int year, int n);

// Solar terms of Gregorian (year, month): low half the sectional term, high half the middle
// term, each day | hour << 5 | minute << 10 of termMinute.
std::uint32_t termWord(const SolarTermMoments& terms, int year, int month);

// Gregorian -> lunar word of (year, month). A month holding three lunar months cannot be
// described; the word then covers the first two and `overflowDay`, if given, receives the
// first Gregorian day it misdescribes (else it is left alone).
std::uint32_t solarLunarWord(const LunarCalendar& calendar, int year, int month,
                             int* overflowDay = nullptr);

// Lunar -> Gregorian word of lunar (year, month): low half the ordinary month, high half
// the leap month of that number with bit 31 set when it exists. The days of a lunar month
// that reach into a third Gregorian month cannot be described.
std::uint32_t lunarSolarWord(const LunarCalendar& calendar, int lunarYear, int month);

// ---- reference decoders -------------------------------------------------------------------

struct TermMinute {
    int day = 0;
    int hour = 0;
    int minute = 0;
    friend bool operator==(const TermMinute&, const TermMinute&) = default;
};
// kind 1: the sectional term, kind 0: the middle term.
TermMinute decodeTerm(std::span<const std::uint32_t> table, int year, int month, int kind);

LunarDate decodeSolarToLunar(std::span<const std::uint32_t> table, int year, int month, int day);

// nullopt when the engine refuses the lunar date.
std::optional<Ymd> decodeLunarToSolar(std::span<const std::uint32_t> table, int lunarYear,
                                      int month, int day, bool leap);

// ---- the whole proof ----------------------------------------------------------------------

// Checks every Gregorian day of firstYear..lastYear, every lunar day of those lunar years (and
// the refusals of days and leap months that do not exist) and every term minute against the
// computed calendar and terms. Returns one line per disagreement, leaving out the dates the
// words cannot describe (solarGaps, lunarGaps) when the decoders get them wrong.
struct TableGaps {
    std::span<const Ymd> solar;
    std::span<const LunarDate> lunar;
};
std::vector<std::string> verifyTables(std::span<const std::uint32_t> termTable,
                                      std::span<const std::uint32_t> solarLunarTable,
                                      std::span<const std::uint32_t> lunarSolarTable,
                                      const LunarCalendar& calendar, const SolarTermMoments& terms,
                                      int firstYear, int lastYear, TableGaps gaps = {});

}  // namespace bazi::almanac
