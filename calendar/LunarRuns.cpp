#include "calendar/LunarRuns.h"

#include <algorithm>
#include <cstddef>

#include "calendar/AlmanacTables.h"

namespace bazi::calendar::lunar_runs {

namespace {

namespace tb = tables;

constexpr std::uint32_t kOffsetMask = (1u << 21) - 1;

long FirstDay(std::uint32_t w) {
    return tb::kLunarRunBase + static_cast<long>(w & kOffsetMask);
}
int Number(std::uint32_t w) {
    return static_cast<int>((w >> 21) & 15u);
}
bool Leap(std::uint32_t w) {
    return ((w >> 25) & 1u) != 0;
}
int FirstLunarDay(std::uint32_t w) {
    return static_cast<int>((w >> 26) & 31u) + 1;
}

// Index of the run holding the day: the last run that starts on or before it.
std::size_t RunOf(long dayNumber) {
    const std::uint32_t offset = static_cast<std::uint32_t>(dayNumber - tb::kLunarRunBase);
    const std::uint32_t* end = tb::kLunarRuns + tb::kLunarRunCount;
    const std::uint32_t* it = std::upper_bound(
        tb::kLunarRuns, end, offset,
        [](std::uint32_t value, std::uint32_t w) { return value < (w & kOffsetMask); });
    return static_cast<std::size_t>(it - tb::kLunarRuns) - 1;
}

// The runs of a lunar year, [first, last).
bool YearRuns(int year, std::size_t& first, std::size_t& last) {
    if (year < tb::kFirstRunYear || year > tb::kLastRunYear) return false;
    const std::uint32_t span = tb::kLunarYearRuns[year - tb::kFirstRunYear];
    first = span & 0xFFFFu;
    last = span >> 16;
    return first < last;
}

}  // namespace

bool Covers(long dayNumber) {
    if (tb::kLunarRunCount < 2 || dayNumber < tb::kLunarRunBase ||
        dayNumber >= FirstDay(tb::kLunarRuns[tb::kLunarRunCount - 1])) {
        return false;
    }
    return Number(tb::kLunarRuns[RunOf(dayNumber)]) != 0;
}

LunarDay DateOf(long dayNumber) {
    const std::size_t i = RunOf(dayNumber);
    const std::uint32_t w = tb::kLunarRuns[i];
    return {tb::kLunarRunYears[i], Number(w),
            FirstLunarDay(w) + static_cast<int>(dayNumber - FirstDay(w)), Leap(w)};
}

long DayNumberOf(int year, int month, int day, bool leap) {
    std::size_t first = 0;
    std::size_t last = 0;
    if (!YearRuns(year, first, last)) return 0;
    for (std::size_t i = first; i < last; ++i) {
        const std::uint32_t w = tb::kLunarRuns[i];
        if (Number(w) != month || Leap(w) != leap || tb::kLunarRunYears[i] != year) continue;
        const int from = FirstLunarDay(w);
        const long length = FirstDay(tb::kLunarRuns[i + 1]) - FirstDay(w);
        if (day >= from && day < from + length) return FirstDay(w) + (day - from);
    }
    return 0;
}

int LeapMonthIn(int year) {
    std::size_t first = 0;
    std::size_t last = 0;
    if (!YearRuns(year, first, last)) return 0;
    for (std::size_t i = first; i < last; ++i) {
        const std::uint32_t w = tb::kLunarRuns[i];
        if (Leap(w) && tb::kLunarRunYears[i] == year) return Number(w);
    }
    return 0;
}

}  // namespace bazi::calendar::lunar_runs
