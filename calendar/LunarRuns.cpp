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

// The day of a lunar date in run i, or 0.
long DayIn(std::size_t i, int year, int month, int day, bool leap) {
    const std::uint32_t w = tb::kLunarRuns[i];
    if (Number(w) != month || Leap(w) != leap || tb::kLunarRunYears[i] != year) return 0;
    const int from = FirstLunarDay(w);
    const long length = FirstDay(tb::kLunarRuns[i + 1]) - FirstDay(w);
    return day >= from && day < from + length ? FirstDay(w) + (day - from) : 0;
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

bool DateOf(long dayNumber, LunarDay& out) {
    const long offset = dayNumber - tb::kLunarRunBase;
    if (tb::kLunarRunCount < 2 || offset < 0 ||
        offset >= static_cast<long>(tb::kLunarRuns[tb::kLunarRunCount - 1] & kOffsetMask))
        return false;
    // The last run that starts on or before the day.
    const auto day = static_cast<std::uint32_t>(offset);
    const std::uint32_t* it = std::upper_bound(
        tb::kLunarRuns, tb::kLunarRuns + tb::kLunarRunCount, day,
        [](std::uint32_t value, std::uint32_t w) { return value < (w & kOffsetMask); });
    const auto i = static_cast<std::size_t>(it - tb::kLunarRuns) - 1;
    const std::uint32_t w = tb::kLunarRuns[i];
    if (Number(w) == 0) return false;
    out = {tb::kLunarRunYears[i], Number(w),
           FirstLunarDay(w) + static_cast<int>(day - (w & kOffsetMask)), Leap(w)};
    return true;
}

long DayNumberOfDate(int year, int month, int day) {
    // Years counted from March of -4800, so that every accepted year is positive and
    // February closes the year.
    const unsigned a = month <= 2 ? 1u : 0u;
    const auto y = static_cast<unsigned long>(year + 4800 - static_cast<int>(a));
    const auto m = static_cast<unsigned long>(month) + 12 * a - 3;
    const long common =
        static_cast<long>(static_cast<unsigned long>(day) + (153 * m + 2) / 5 + 365 * y + y / 4);
    const bool julian = year * 10000 + month * 100 + day < 15821015;
    if (julian) return common - 32083;
    return common - static_cast<long>(y / 100) + static_cast<long>(y / 400) - 32045;
}

long DayNumberOf(int year, int month, int day, bool leap) {
    std::size_t first = 0;
    std::size_t last = 0;
    if (!YearRuns(year, first, last)) return 0;
    for (std::size_t i = first; i < last; ++i) {
        if (const long found = DayIn(i, year, month, day, leap); found != 0) return found;
    }
    return 0;
}

int FirstMonthIn(int year) {
    std::size_t first = 0;
    std::size_t last = 0;
    if (!YearRuns(year, first, last)) return 1;
    for (std::size_t i = first; i < last; ++i) {
        if (tb::kLunarRunYears[i] == year && Number(tb::kLunarRuns[i]) != 0)
            return Number(tb::kLunarRuns[i]);
    }
    return 1;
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
