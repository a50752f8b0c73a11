#include "gen/almanac/Almanac.h"

#include <algorithm>
#include <initializer_list>

namespace bazi::almanac {

AlmanacData computeAlmanac(int firstYear, int lastYear, Reckoning reckoning) {
    // Gregorian year y starts in the lunar year whose month 11 holds the solstice of y - 1;
    // lunar year y ends in the one that holds the solstice of y.
    SolarTermMoments terms(firstYear - 1, lastYear + 1);
    LunarCalendar calendar = LunarCalendar::build(firstYear - 1, lastYear, terms, reckoning);
    return {firstYear, lastYear, std::move(terms), std::move(calendar)};
}

namespace {

// How many days of a lunar month fall in the Gregorian month of its first day and the next.
int lunarDaysInTwoMonths(const LunarMonth& m) {
    const Ymd start = dateOfDayNumber(m.firstDay);
    const int next = start.month % 12 + 1;
    const int nextYear = start.month == 12 ? start.year + 1 : start.year;
    return monthLength(start.year, start.month) - start.day + 1 + monthLength(nextYear, next);
}

}  // namespace

PackedTables packTables(const AlmanacData& data, int firstYear, int lastYear) {
    PackedTables t;
    const auto size = static_cast<std::size_t>(kTableWords);
    t.terms.assign(size, 0);
    t.solarLunar.assign(size, 0);
    t.lunarSolar.assign(size, 0);
    for (int y = std::max(firstYear, kFirstTableYear); y <= std::min(lastYear, kLastTableYear);
         ++y) {
        for (int m = 1; m <= 12; ++m) {
            const std::size_t i = tableIndex(y, m);
            t.terms[i] = termWord(data.terms, y, m);
            int overflowDay = 0;
            t.solarLunar[i] = solarLunarWord(data.calendar, y, m, &overflowDay);
            if (overflowDay != 0) {
                for (int d = overflowDay; d <= monthLength(y, m); ++d) {
                    t.solarGaps.push_back({y, m, d});
                }
                t.notes.push_back("Gregorian " + std::to_string(y) + "-" + std::to_string(m) +
                                  " holds a third lunar month from day " +
                                  std::to_string(overflowDay));
            }
            for (const bool leap : {false, true}) {
                const LunarMonth* lm = data.calendar.find(y, m, leap);
                if (lm == nullptr) continue;
                const int reach = lunarDaysInTwoMonths(*lm);
                for (int d = reach + 1; d <= lm->length; ++d) {
                    t.lunarGaps.push_back({y, m, d, leap});
                }
                if (reach < lm->length) {
                    t.notes.push_back("lunar " + std::to_string(y) + "-" + std::to_string(m) +
                                      (leap ? " leap" : "") + " reaches a third Gregorian month");
                }
            }
            t.lunarSolar[i] = lunarSolarWord(data.calendar, y, m);
        }
    }
    return t;
}

std::vector<std::pair<int, int>> leapMonths(const LunarCalendar& calendar, int firstYear,
                                            int lastYear) {
    std::vector<std::pair<int, int>> result;
    for (const LunarMonth& m : calendar.months()) {
        if (m.leap && m.year >= firstYear && m.year <= lastYear) {
            result.emplace_back(m.year, m.number);
        }
    }
    return result;
}

}  // namespace bazi::almanac
