#include "MonthLabels.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <tuple>

#include "calendar/CYiDate.h"

namespace bazi::leapgen {

using calendar::CalendarDate;
using calendar::CYiDate;

namespace {

int FloorMod(int a, int m) {
    const int r = a % m;
    return r < 0 ? r + m : r;
}

// The engine's month rule for one day, from the lunar day c, the day count, the
// number of leap years through the year and the leap months of the year and the one before.
int MonthRule(int year, int month, int day, int c, int dayCount, int epochDayCount, int n,
              int leapThis, int leapPrev) {
    const double lunations = (dayCount - epochDayCount - c) / 29.530588;
    int k = static_cast<int>(std::ceil(lunations - 0.5)) - n + CYiDate::NumberingShift(year);
    int f = FloorMod(k - 3, 12) + 1;
    if (leapPrev == f && month == 1 && day < c) return -f;
    if (leapThis == f) return (month == 1 && leapThis != 12) ? f + 1 : -f;
    if (f < leapThis || (month < f && leapThis != 0)) f += 1;
    f = FloorMod(f - 1, 12) + 1;
    if (leapPrev == 12 && month < 3 && f == 12) return -12;
    if (leapPrev == 12 && month == 1 && f == 11) return 12;
    return f;
}

int NextLabel(int label) {
    return std::abs(label) % 12 + 1;
}

// Whether `next` may follow `prev` in the month sequence.
bool Follows(int prev, int next) {
    if (next < 0) return prev > 0 && -next == prev;
    return next == NextLabel(prev);
}

}  // namespace

int LeapTable::leapYears() const {
    return static_cast<int>(
        std::count_if(month.begin(), month.end(), [](int m) { return m != 0; }));
}

std::vector<int> LeapTable::prefix() const {
    std::vector<int> p(month.size());
    int count = 0;
    for (std::size_t i = 0; i < month.size(); ++i) {
        if (month[i] != 0) ++count;
        p[i] = count;
    }
    return p;
}

MonthLabels::MonthLabels(const DayGrid& grid)
    : grid_(grid), epochDayCount_(CYiDate::DayCount(kFirstYear, 1, 21)) {}

int MonthLabels::monthOf(const LeapTable& table, const std::vector<int>& prefix, int i) const {
    const GridDay& g = grid_.days()[static_cast<std::size_t>(i)];
    const int n = prefix[static_cast<std::size_t>(g.year - kFirstYear)];
    return MonthRule(g.year, g.month, g.day, g.lunarDay, g.dayCount, epochDayCount_, n,
                     table.at(g.year), table.at(g.year - 1));
}

int MonthLabels::lunarYearOf(int year, int month, int label) {
    const int diff = label - month;
    if (diff >= 6) return year - 1;
    if (diff <= -6) return year + 1;
    return year;
}

MonthLabels::Lunar MonthLabels::lunarOf(const LeapTable& table, const std::vector<int>& prefix,
                                        int i) const {
    const int size = static_cast<int>(grid_.days().size());
    if (i >= 0 && i < size) {
        const GridDay& g = grid_.days()[static_cast<std::size_t>(i)];
        if (IsTableYear(g.year)) {
            CalendarDate lunar;
            const int leap =
                CYiDate::SolarToLunar(CalendarDate{g.year, g.month, g.day, 0, 0}, lunar);
            return {lunar.year, lunar.month, lunar.day, leap};
        }
        const int label = monthOf(table, prefix, i);
        return {lunarYearOf(g.year, g.month, std::abs(label)), std::abs(label), g.lunarDay,
                label < 0 ? 1 : 0};
    }
    // Outside the grid (the reverse search may look a few months beyond the range).
    const CalendarDate d = CYiDate::DateOfJulianDay(kFirstJulianDay + i);
    const int c = CYiDate::FormulaLunarDayOf(d.year, d.month, d.day);
    const int n = d.year < kFirstYear ? 0 : table.leapYears();
    const int label =
        MonthRule(d.year, d.month, d.day, c, CYiDate::DayCount(d.year, d.month, d.day),
                  epochDayCount_, n, table.at(d.year), table.at(d.year - 1));
    return {lunarYearOf(d.year, d.month, std::abs(label)), std::abs(label), c, label < 0 ? 1 : 0};
}

int MonthLabels::reverseSearch(const LeapTable& table, const std::vector<int>& prefix,
                               const Lunar& t) const {
    // The engine's search for the formula years: from an estimated start day by day
    // until the lunar year has passed the one asked for.
    if (t.leap != 0 && table.at(t.year) == 0) return -1;
    const CalendarDate probe{static_cast<std::int16_t>(t.year), static_cast<std::int16_t>(t.month),
                             static_cast<std::int16_t>(std::min(t.day, 28)), 0, 0};
    int x = static_cast<int>(std::lround(CYiDate::JulianDayOf(probe) - kFirstJulianDay));
    Lunar found = lunarOf(table, prefix, x);
    // Month distance the nearer way round (-6..5); at least 120 days back in years <= 0.
    int offset = (FloorMod(t.month - found.month + 6, 12) - 6) * 28 + t.day - found.day - 30;
    if (t.year <= 0 && offset > -120) offset = -120;
    x += offset;
    const int limit = static_cast<int>(grid_.days().size()) + 400;
    while (found.year - t.year <= 1 && x < limit) {
        found = lunarOf(table, prefix, x);
        if (found.year == t.year && found.month == t.month && found.day == t.day &&
            found.leap == t.leap)
            return x;
        if (found.year > t.year) break;
        ++x;
    }
    return -1;
}

std::pair<int, int> MonthLabels::daySpan(int fromYear, int toYear) const {
    fromYear = std::max(fromYear, kFirstYear);
    toYear = std::min(toYear, kLastYear);
    const int to = toYear == kLastYear ? static_cast<int>(grid_.days().size())
                                       : grid_.firstDayOfYear(toYear + 1);
    return {grid_.firstDayOfYear(fromYear), to};
}

std::vector<Problem> MonthLabels::labelProblems(const LeapTable& table, int fromYear,
                                                int toYear) const {
    std::vector<Problem> out;
    const std::vector<int> prefix = table.prefix();
    const auto [from, to] = daySpan(fromYear, toYear);
    const int first = grid_.lunationOf(from);
    const int lastDay = to - 1;
    const int last = grid_.lunationOf(lastDay);
    int prevLabel = 0;  // 0: unknown
    for (int l = std::max(first - 1, 0); l <= last; ++l) {
        const int s = grid_.lunationStart()[static_cast<std::size_t>(l)];
        const int e = grid_.lunationEnd(l);
        int label = 0;
        bool mixed = false;
        for (int i = s; i < e; ++i) {
            if (IsTableYear(grid_.days()[static_cast<std::size_t>(i)].year)) continue;
            const int m = monthOf(table, prefix, i);
            if (label == 0) {
                label = m;
            } else if (m != label && !mixed) {
                mixed = true;
                const GridDay& g = grid_.days()[static_cast<std::size_t>(i)];
                out.push_back({i, "lunation labelled " + std::to_string(label) + " then " +
                                      std::to_string(m) + " from " + std::to_string(g.year) + "-" +
                                      std::to_string(g.month) + "-" + std::to_string(g.day)});
            }
        }
        if (label != 0 && prevLabel != 0 && l >= first && !Follows(prevLabel, label)) {
            const GridDay& g = grid_.days()[static_cast<std::size_t>(s)];
            out.push_back({s, "month " + std::to_string(label) + " after " +
                                  std::to_string(prevLabel) + " at " + std::to_string(g.year) +
                                  "-" + std::to_string(g.month) + "-" + std::to_string(g.day)});
        }
        prevLabel = label;
    }
    return out;
}

std::vector<Problem> MonthLabels::roundTripProblems(const LeapTable& table, int fromYear,
                                                    int toYear) const {
    std::vector<Problem> out;
    const std::vector<int> prefix = table.prefix();
    const auto [from, to] = daySpan(fromYear, toYear);
    for (int i = from; i < to; ++i) {
        const GridDay& g = grid_.days()[static_cast<std::size_t>(i)];
        if (IsTableYear(g.year)) continue;
        const Lunar lunar = lunarOf(table, prefix, i);
        const int back = reverseSearch(table, prefix, lunar);
        if (back != i)
            out.push_back(
                {i, std::to_string(g.year) + "-" + std::to_string(g.month) + "-" +
                        std::to_string(g.day) + " -> lunar " + std::to_string(lunar.year) +
                        (lunar.leap ? " leap " : " ") + std::to_string(lunar.month) + "-" +
                        std::to_string(lunar.day) + " -> " +
                        (back < 0 ? std::string("not found") : "day " + std::to_string(back))});
    }
    return out;
}

std::vector<int> MonthLabels::leapLunations(const LeapTable& table, int fromYear,
                                            int toYear) const {
    std::vector<int> out;
    const std::vector<int> prefix = table.prefix();
    const auto [from, to] = daySpan(fromYear, toYear);
    const int first = grid_.lunationOf(from);
    const int lastDay = to - 1;
    for (int l = std::max(first, 0); l <= grid_.lunationOf(lastDay); ++l) {
        const int s = grid_.lunationStart()[static_cast<std::size_t>(l)];
        const int e = grid_.lunationEnd(l);
        int negative = 0;
        int counted = 0;
        for (int i = s; i < e; ++i) {
            if (IsTableYear(grid_.days()[static_cast<std::size_t>(i)].year)) continue;
            ++counted;
            if (monthOf(table, prefix, i) < 0) ++negative;
        }
        if (counted > 0 && negative * 2 >= counted) out.push_back(l);
    }
    return out;
}

void MonthLabels::placeLeap(LeapTable& table, int l) const {
    const int s = grid_.lunationStart()[static_cast<std::size_t>(l)];
    const GridDay& g = grid_.days()[static_cast<std::size_t>(s)];
    table.set(g.year, 12);  // counted as a leap year while its label is worked out
    const std::vector<int> prefix = table.prefix();
    const int n = prefix[static_cast<std::size_t>(g.year - kFirstYear)];
    const double lunations = (g.dayCount - epochDayCount_ - g.lunarDay) / 29.530588;
    const int k =
        static_cast<int>(std::ceil(lunations - 0.5)) - n + CYiDate::NumberingShift(g.year);
    table.set(g.year, FloorMod(k - 3, 12) + 1);
}

namespace {

struct Score {
    int labels = 0;
    int trips = 0;
    int distance = 0;
    bool operator<(const Score& o) const {
        return std::tie(labels, trips, distance) < std::tie(o.labels, o.trips, o.distance);
    }
};

// Sum of distances (in lunations) between the leap lunations shown and the preferred
// ones of the same stretch, paired in order; a missing or extra leap costs 50.
int Distance(const std::vector<int>& shown, const std::vector<int>& preferred) {
    int d = 50 * std::abs(static_cast<int>(shown.size()) - static_cast<int>(preferred.size()));
    for (std::size_t i = 0; i < std::min(shown.size(), preferred.size()); ++i)
        d += std::abs(shown[i] - preferred[i]);
    return d;
}

}  // namespace

std::vector<int> AdjustTable(const MonthLabels& labels, LeapTable& table,
                             const std::vector<int>& preferred) {
    std::vector<int> changedYears;
    const DayGrid& grid = labels.grid();
    auto preferredIn = [&](int fromYear, int toYear) {
        std::vector<int> out;
        const int a = grid.firstDayOfYear(std::max(fromYear, kFirstYear));
        const int b = toYear >= kLastYear ? static_cast<int>(grid.days().size())
                                          : grid.firstDayOfYear(toYear + 1);
        for (int l : preferred) {
            const int s = grid.lunationStart()[static_cast<std::size_t>(l)];
            if (s >= a && s < b && !IsTableYear(grid.days()[static_cast<std::size_t>(s)].year))
                out.push_back(l);
        }
        return out;
    };
    auto score = [&](const LeapTable& t, int fromYear, int toYear, bool trips) {
        Score s;
        s.labels = static_cast<int>(labels.labelProblems(t, fromYear, toYear).size());
        if (trips) s.trips = static_cast<int>(labels.roundTripProblems(t, fromYear, toYear).size());
        s.distance =
            Distance(labels.leapLunations(t, fromYear, toYear), preferredIn(fromYear, toYear));
        return s;
    };

    std::set<int> gaveUp;
    for (int pass = 0; pass < 6; ++pass) {
        std::set<int> years;
        for (const Problem& p : labels.labelProblems(table, kFirstYear, kLastYear))
            years.insert(grid.days()[static_cast<std::size_t>(p.day)].year);
        for (const Problem& p : labels.roundTripProblems(table, kFirstYear, kLastYear))
            years.insert(grid.days()[static_cast<std::size_t>(p.day)].year);
        std::fprintf(stderr, "adjustment pass %d: %zu years with problems\n", pass, years.size());
        bool progress = false;
        for (int y : years) {
            if (gaveUp.count(y) != 0) continue;
            // Entries that may move: two years either side, formula years only.
            std::vector<int> window;
            for (int w = y - 2; w <= y + 2; ++w)
                if (w >= kFirstYear && w <= kLastYear && !IsTableYear(w)) window.push_back(w);
            const int from = window.front() - 1;
            const int to = window.back() + 1;
            std::vector<int> leapYearsIn;
            for (int w : window)
                if (table.at(w) != 0) leapYearsIn.push_back(w);
            const Score before = score(table, from, to, true);
            if (before.labels == 0 && before.trips == 0) continue;

            // Every placement of the same number of leap months in the window.
            std::vector<LeapTable> candidates;
            const std::size_t count = leapYearsIn.size();
            const std::size_t size = window.size();
            LeapTable base = table;
            for (int w : window) base.set(w, 0);
            if (count == 1) {
                for (std::size_t a = 0; a < size; ++a)
                    for (int m = 1; m <= 12; ++m) {
                        LeapTable c = base;
                        c.set(window[a], m);
                        candidates.push_back(c);
                    }
            } else if (count == 2) {
                for (std::size_t a = 0; a < size; ++a)
                    for (std::size_t b = a + 1; b < size; ++b)
                        for (int m = 1; m <= 12; ++m)
                            for (int n = 1; n <= 12; ++n) {
                                LeapTable c = base;
                                c.set(window[a], m);
                                c.set(window[b], n);
                                candidates.push_back(c);
                            }
            }
            std::vector<std::pair<Score, std::size_t>> ranked;
            for (std::size_t i = 0; i < candidates.size(); ++i)
                ranked.push_back({score(candidates[i], from, to, false), i});
            std::sort(ranked.begin(), ranked.end());
            Score best = before;
            int bestIndex = -1;
            for (std::size_t r = 0; r < std::min<std::size_t>(ranked.size(), 12); ++r) {
                const Score s = score(candidates[ranked[r].second], from, to, true);
                if (s < best) {
                    best = s;
                    bestIndex = static_cast<int>(ranked[r].second);
                }
            }
            if (bestIndex < 0 ||
                !(std::tie(best.labels, best.trips) < std::tie(before.labels, before.trips))) {
                gaveUp.insert(y);
                continue;
            }
            for (int w : window)
                if (table.at(w) != candidates[static_cast<std::size_t>(bestIndex)].at(w)) {
                    std::fprintf(stderr, "  %d: leap %d -> %d\n", w, table.at(w),
                                 candidates[static_cast<std::size_t>(bestIndex)].at(w));
                    changedYears.push_back(w);
                }
            table = candidates[static_cast<std::size_t>(bestIndex)];
            progress = true;
        }
        if (!progress) break;
    }
    std::sort(changedYears.begin(), changedYears.end());
    changedYears.erase(std::unique(changedYears.begin(), changedYears.end()), changedYears.end());
    return changedYears;
}

}  // namespace bazi::leapgen
