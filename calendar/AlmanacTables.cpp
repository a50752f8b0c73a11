#include "calendar/AlmanacTables.h"

namespace bazi::calendar::tables {

const std::int32_t kTermSeconds[kTermEntries] = {
#include "calendar/tables/TermSeconds.inc"
};

const std::uint32_t kTermTable[kTableWords] = {
#include "calendar/tables/TermTable.inc"
};

const std::uint32_t kSolarLunarTable[kTableWords] = {
#include "calendar/tables/SolarLunarTable.inc"
};

const std::uint32_t kLunarSolarTable[kTableWords] = {
#include "calendar/tables/LunarSolarTable.inc"
};

const std::uint8_t kLeapMonthTable[kLeapEntries] = {
#include "calendar/tables/LeapMonthTable.inc"
};

const std::uint32_t kLunarRuns[] = {
#include "calendar/tables/LunarRuns.inc"
};
const std::size_t kLunarRunCount = sizeof kLunarRuns / sizeof kLunarRuns[0];

const std::int16_t kLunarRunYears[] = {
#include "calendar/tables/LunarRunYears.inc"
};

const std::uint32_t kLunarMonthRuns[kLeapEntries * 12] = {
#include "calendar/tables/LunarMonthRuns.inc"
};

const std::uint32_t kLunarMonthDays[kRunYears * 13] = {
#include "calendar/tables/LunarMonthDays.inc"
};

const std::uint32_t kLunarYearRuns[kRunYears] = {
#include "calendar/tables/LunarYearRuns.inc"
};

}  // namespace bazi::calendar::tables
