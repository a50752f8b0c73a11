#include "calendar/AlmanacTables.h"

namespace bazi::calendar::tables {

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

}  // namespace bazi::calendar::tables
