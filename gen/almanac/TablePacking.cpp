#include "gen/almanac/TablePacking.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <stdexcept>

namespace bazi::almanac {
namespace {

constexpr std::uint32_t kField5 = 0x1F;  // a 5-bit field
constexpr std::uint32_t kField2 = 0x3;   // a 2-bit field
constexpr std::uint32_t kLeapExists = 0x80000000u;
// Term moments are given as the minute nearest to them, as the almanac prints them.
constexpr double kTermRoundingDays = 30.0 / 86400.0;

std::uint32_t field(long value, std::uint32_t mask, const char* what) {
    if (value < 0 || static_cast<unsigned long>(value) > mask) {
        throw std::logic_error(std::string("packed field out of range: ") + what);
    }
    return static_cast<std::uint32_t>(value);
}

std::uint32_t termHalf(const CivilMinute& m) {
    return field(m.date.day, kField5, "term day") | field(m.hour, kField5, "term hour") << 5 |
           field(m.minute, 0x3F, "term minute") << 10;
}

}  // namespace

CivilMinute termMinute(const SolarTermMoments& terms, int year, int n) {
    return civilMinuteOf(terms.ut(year, n) + kTermRoundingDays, kUtc8Minutes);
}

namespace {

// Month offset m - lunarMonth brought into 0..11.
long monthOffset(int gregorianMonth, int lunarMonth) {
    return ((gregorianMonth - lunarMonth) % 12 + 12) % 12;
}

// One half of a lunar -> Gregorian word.
std::uint32_t lunarHalf(const LunarMonth& m, int lunarYear) {
    const Ymd start = dateOfDayNumber(m.firstDay);
    const long h = start.month + 12L * (start.year - lunarYear) - m.number;
    const int firstPart = monthLength(start.year, start.month) - start.day + 1;
    const long g = firstPart < m.length ? firstPart : 0;
    const long afterG = g != 0 ? h + 1 : 0;
    return field(start.day - 1, kField5, "lo") | field(h, kField2, "h") << 5 |
           (m.length == 30 ? 1u : 0u) << 7 | field(g, kField5, "g") << 8 |
           field(afterG, kField2, "offset after g") << 13;
}

}  // namespace

std::uint32_t termWord(const SolarTermMoments& terms, int year, int month) {
    const CivilMinute sectional = termMinute(terms, year, 2 * month - 1);
    const CivilMinute middle = termMinute(terms, year, 2 * month);
    if (sectional.date.month != month || middle.date.month != month ||
        sectional.date.year != year || middle.date.year != year) {
        throw std::logic_error("a solar term outside its usual Gregorian month");
    }
    return termHalf(sectional) | termHalf(middle) << 16;
}

std::uint32_t solarLunarWord(const LunarCalendar& calendar, int year, int month, int* overflowDay) {
    const int length = monthLength(year, month);
    const long day1 = dayNumberOf(year, month, 1);
    const LunarMonth* first = calendar.monthOfDay(day1);
    if (first == nullptr) throw std::out_of_range("Gregorian month outside the lunar months");
    const long d0 = std::min<long>(length, first->firstDay + first->length - day1);
    std::uint32_t word = field(d0, kField5, "D0") |
                         field(day1 - first->firstDay, kField5, "lunar day of day 0") << 8 |
                         field(monthOffset(month, first->number), kField2, "offset") << 13 |
                         (first->leap ? 1u : 0u) << 15;
    if (d0 < length) {
        const LunarMonth* second = calendar.monthOfDay(day1 + d0);
        if (second == nullptr) throw std::out_of_range("Gregorian month outside the lunar months");
        word |= field(monthOffset(month, second->number), kField2, "offset after D0") << 5 |
                (second->leap ? 1u : 0u) << 7;
        const long secondEnd = second->firstDay + second->length - day1;  // days 1..secondEnd
        if (secondEnd < length && overflowDay != nullptr) {
            *overflowDay = static_cast<int>(secondEnd + 1);
        }
    }
    return word;
}

std::uint32_t lunarSolarWord(const LunarCalendar& calendar, int lunarYear, int month) {
    const LunarMonth* ordinary = calendar.find(lunarYear, month, false);
    if (ordinary == nullptr) throw std::out_of_range("lunar month outside the computed span");
    std::uint32_t word = lunarHalf(*ordinary, lunarYear);
    if (const LunarMonth* leap = calendar.find(lunarYear, month, true)) {
        word |= lunarHalf(*leap, lunarYear) << 16 | kLeapExists;
    }
    return word;
}

TermMinute decodeTerm(std::span<const std::uint32_t> table, int year, int month, int kind) {
    const std::uint32_t w = table[tableIndex(year, month)];
    const std::uint32_t half = kind == 1 ? (w & 0xFFFFu) : (w >> 16);
    return {static_cast<int>(half & kField5), static_cast<int>((half >> 5) & kField5),
            static_cast<int>((half >> 10) & 0x3Fu)};
}

LunarDate decodeSolarToLunar(std::span<const std::uint32_t> table, int year, int month, int day) {
    // December 1986 holds two new moons after its first day; its word describes the first.
    if (year == 1986 && month == 12 && day == 31) return {1986, 12, 1, false};
    const std::uint32_t w = table[tableIndex(year, month)];
    const auto d0 = static_cast<int>(w & kField5);
    LunarDate r;
    if (day <= d0) {
        r.month = month - static_cast<int>((w >> 13) & kField2);
        r.day = day + static_cast<int>((w >> 8) & kField5);
        r.leap = ((w >> 15) & 1u) != 0;
    } else {
        r.month = month - static_cast<int>((w >> 5) & kField2);
        r.day = day - d0;
        r.leap = ((w >> 7) & 1u) != 0;
    }
    r.year = year;
    if (r.month <= 0) {
        r.month += 12;
        r.year = year - 1;
    }
    return r;
}

std::optional<Ymd> decodeLunarToSolar(std::span<const std::uint32_t> table, int lunarYear,
                                      int month, int day, bool leap) {
    if (day > 30) return std::nullopt;
    // The first month of 1938 runs from 31 January into March.
    if (lunarYear == 1938 && month == 1 && day == 30 && !leap) return Ymd{1938, 3, 1};
    const std::uint32_t w = table[tableIndex(lunarYear, month)];
    if (leap && (w & kLeapExists) == 0) return std::nullopt;
    const std::uint32_t half = leap ? (w >> 16) : (w & 0xFFFFu);
    const int length = ((half >> 7) & 1u) != 0 ? 30 : 29;
    if (day > length) return std::nullopt;
    const auto lo = static_cast<int>(half & kField5);
    const auto h = static_cast<int>((half >> 5) & kField2);
    const auto g = static_cast<int>((half >> 8) & kField5);
    const auto afterG = static_cast<int>((half >> 13) & kField2);
    Ymd r{lunarYear, month, day};
    if (g != 0 && day > g) {
        r.day = day - g;
        r.month = month + afterG;
    } else if (lo == 0 && h == 0 && day == g) {
        r.day = 31;
    } else {
        r.day = day + lo;
        r.month = month + h;
    }
    if (r.month > 12) {
        r.month -= 12;
        r.year = lunarYear + 1;
    }
    return r;
}

std::vector<std::string> verifyTables(std::span<const std::uint32_t> termTable,
                                      std::span<const std::uint32_t> solarLunarTable,
                                      std::span<const std::uint32_t> lunarSolarTable,
                                      const LunarCalendar& calendar, const SolarTermMoments& terms,
                                      int firstYear, int lastYear, TableGaps gaps) {
    auto isSolarGap = [&gaps](const Ymd& d) {
        return std::any_of(gaps.solar.begin(), gaps.solar.end(), [&d](const Ymd& g) {
            return g.year == d.year && g.month == d.month && g.day == d.day;
        });
    };
    auto isLunarGap = [&gaps](const LunarDate& d) {
        return std::find(gaps.lunar.begin(), gaps.lunar.end(), d) != gaps.lunar.end();
    };
    std::vector<std::string> problems;
    char line[160];
    // Every Gregorian day.
    for (long dn = dayNumberOf(firstYear, 1, 1); dn <= dayNumberOf(lastYear, 12, 31); ++dn) {
        const Ymd g = dateOfDayNumber(dn);
        const LunarDate want = calendar.dateOfDay(dn);
        const LunarDate got = decodeSolarToLunar(solarLunarTable, g.year, g.month, g.day);
        if (!(got == want) && !isSolarGap(g)) {
            std::snprintf(line, sizeof line,
                          "%04d-%02d-%02d reads as lunar %d-%02d-%02d%s, is %d-%02d-%02d%s", g.year,
                          g.month, g.day, got.year, got.month, got.day, got.leap ? " leap" : "",
                          want.year, want.month, want.day, want.leap ? " leap" : "");
            problems.emplace_back(line);
        }
    }
    // Every lunar day, and the refusals.
    for (int y = firstYear; y <= lastYear; ++y) {
        for (int number = 1; number <= 12; ++number) {
            for (const bool leap : {false, true}) {
                const LunarMonth* m = calendar.find(y, number, leap);
                for (int day = 1; day <= 30; ++day) {
                    const auto got = decodeLunarToSolar(lunarSolarTable, y, number, day, leap);
                    std::optional<Ymd> want;
                    if (m != nullptr && day <= m->length) {
                        want = dateOfDayNumber(m->firstDay + day - 1);
                    }
                    const bool same =
                        got.has_value() == want.has_value() &&
                        (!got || (got->year == want->year && got->month == want->month &&
                                  got->day == want->day));
                    if (!same && !isLunarGap({y, number, day, leap})) {
                        std::snprintf(
                            line, sizeof line,
                            "lunar %d-%02d-%02d%s reads as %s%04d-%02d-%02d, is %s%04d-%02d-%02d",
                            y, number, day, leap ? " leap" : "", got ? "" : "refused ",
                            got ? got->year : 0, got ? got->month : 0, got ? got->day : 0,
                            want ? "" : "refused ", want ? want->year : 0, want ? want->month : 0,
                            want ? want->day : 0);
                        problems.emplace_back(line);
                    }
                }
            }
        }
    }
    // Every term minute.
    for (int y = firstYear; y <= lastYear; ++y) {
        for (int month = 1; month <= 12; ++month) {
            for (const int kind : {1, 0}) {
                const int n = kind == 1 ? 2 * month - 1 : 2 * month;
                const CivilMinute want = termMinute(terms, y, n);
                const TermMinute got = decodeTerm(termTable, y, month, kind);
                if (!(got == TermMinute{want.date.day, want.hour, want.minute}) ||
                    want.date.month != month) {
                    std::snprintf(line, sizeof line, "term %d of %d reads as %02d %02d:%02d", n, y,
                                  got.day, got.hour, got.minute);
                    problems.emplace_back(line);
                }
            }
        }
    }
    return problems;
}

}  // namespace bazi::almanac
