#pragma once
// The almanac as a whole: the packed words of a span of years, the modern leap months and
// the checks that go with them.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "gen/almanac/LunarCalendar.h"
#include "gen/almanac/TablePacking.h"

namespace bazi::almanac {

// The reckoning the committed tables use: the published almanac of 1912..1928 reckoned the
// civil day in Beijing local mean time, and the modern almanac follows it there; every other
// year is reckoned in UTC+8.
inline constexpr Reckoning kAlmanacReckoning = Reckoning::BeijingLocal1912To1928;

// Solar terms and lunar months computed for a span of years, with room for the lunar months
// that reach into the neighbouring Gregorian years.
struct AlmanacData {
    int firstYear = 0;
    int lastYear = 0;
    SolarTermMoments terms;
    LunarCalendar calendar;
};
AlmanacData computeAlmanac(int firstYear, int lastYear, Reckoning reckoning = kAlmanacReckoning);

// Full-size tables (kTableWords words, index (year - 1900) * 12 + month - 1) holding the words
// of firstYear..lastYear (within 1900..2050); the other words are zero.
struct PackedTables {
    std::vector<std::uint32_t> terms;
    std::vector<std::uint32_t> solarLunar;
    std::vector<std::uint32_t> lunarSolar;
    // Dates the words cannot describe (a Gregorian month holding parts of three lunar months,
    // a lunar month reaching into a third Gregorian month), with a line about each.
    std::vector<Ymd> solarGaps;
    std::vector<LunarDate> lunarGaps;
    std::vector<std::string> notes;
};
PackedTables packTables(const AlmanacData& data, int firstYear, int lastYear);

// (year, leap month) of every lunar year in firstYear..lastYear that has one.
std::vector<std::pair<int, int>> leapMonths(const LunarCalendar& calendar, int firstYear,
                                            int lastYear);

}  // namespace bazi::almanac
