// bazi-leap-gen: the leap-month table of calendar/tables/LeapMonthTable.inc.
//
//   bazi-leap-gen [--modern FILE] [--facts FILE] [--out FILE]
//       models the historical calendars for -849..1644, takes 1645..2100 from the
//       almanac file (or the engine's own astronomy when it is missing), moves leap
//       months where the engine's month count would be inconsistent, compares with
//       the recorded leap months and writes the table.
//   bazi-leap-gen --check [--threads N]
//       checks the engine as built (labels and round trip over every formula day).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "DayGrid.h"
#include "EngineCheck.h"
#include "HistoricalModel.h"
#include "MonthLabels.h"
#include "calendar/AlmanacTables.h"
#include "calendar/CYiDate.h"

using namespace bazi::leapgen;
using bazi::calendar::CalendarDate;
using bazi::calendar::CYiDate;

namespace {

constexpr int kLastModelYear = 1644;  // the modern almanac rule starts with 1645

struct Options {
    std::string modern = BAZI_SOURCE_DIR "/gen/data/ModernLeapMonths.txt";
    std::string facts = BAZI_SOURCE_DIR "/gen/leap/HistoricalLeapMonths.txt";
    std::string out = BAZI_SOURCE_DIR "/calendar/tables/LeapMonthTable.inc";
    bool check = false;
    bool adjust = true;
    int threads = 0;
};

// The lines of a data file that start with `count` integers; '#' starts a comment.
std::vector<std::vector<int>> ReadNumberLines(const std::string& path, std::size_t count) {
    std::vector<std::vector<int>> out;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (const auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream s(line);
        std::vector<int> numbers(count);
        bool complete = true;
        for (int& n : numbers) complete = complete && static_cast<bool>(s >> n);
        if (complete) out.push_back(std::move(numbers));
    }
    return out;
}

// Lines "year month" of the almanac file.
std::map<int, int> ReadModern(const std::string& path) {
    std::map<int, int> out;
    for (const auto& n : ReadNumberLines(path, 2)) out[n[0]] = n[1];
    return out;
}

// Recorded leap months: lines "year month first-day-of-year".
struct Fact {
    int year;
    int month;     // in the numbering of the time
    int firstDay;  // grid day index of the leap month's first day
};

std::vector<Fact> ReadFacts(const std::string& path) {
    std::vector<Fact> out;
    for (const auto& n : ReadNumberLines(path, 3)) {
        const double jan1 =
            CYiDate::JulianDayOf(CalendarDate{static_cast<std::int16_t>(n[0]), 1, 1, 0, 0});
        out.push_back({n[0], n[1], static_cast<int>(jan1 - kFirstJulianDay) + n[2] - 1});
    }
    return out;
}

const PeriodInfo* PeriodOf(int year) {
    for (const PeriodInfo& p : Periods())
        if (year >= p.firstYear && year <= p.lastYear) return &p;
    return nullptr;
}

int StartYear(const DayGrid& grid, int lunation) {
    return grid
        .days()[static_cast<std::size_t>(grid.lunationStart()[static_cast<std::size_t>(lunation)])]
        .year;
}

// Compares leap lunations with the record over the recorded span. A recorded leap
// month and a modelled one agree when they are the same lunation; a year agrees when
// it has no recorded leap month the model lacks and no modelled one the record lacks.
void Compare(const DayGrid& grid, const std::vector<Fact>& facts, const std::vector<int>& leaps,
             const char* title) {
    if (facts.empty()) {
        std::fprintf(stderr, "%s: no record to compare with\n", title);
        return;
    }
    const int first = facts.front().year - 1;  // the record starts with a year without leap month
    const int last = kLastModelYear;
    std::map<int, int> recorded;  // lunation -> year of the record
    for (const Fact& f : facts) recorded[grid.lunationOf(f.firstDay + 14)] = f.year;
    std::map<int, int> modelled;  // lunation -> year it starts in
    for (int l : leaps) {
        const int y = StartYear(grid, l);
        if (y >= first && y <= last) modelled[l] = y;
    }
    std::map<int, bool> badYear;
    int matched = 0;
    std::vector<std::string> misses;
    for (const auto& [l, y] : recorded) {
        if (modelled.count(l) != 0) {
            ++matched;
            continue;
        }
        badYear[y] = true;
        misses.push_back(std::to_string(y) + ": recorded leap lunation " + std::to_string(l) +
                         " not modelled");
    }
    for (const auto& [l, y] : modelled)
        if (recorded.count(l) == 0) {
            badYear[y] = true;
            misses.push_back(std::to_string(y) + ": modelled leap lunation " + std::to_string(l) +
                             " not recorded");
        }
    std::map<std::string, std::pair<int, int>> byPeriod;  // name -> (agree, years)
    int agree = 0;
    for (int y = first; y <= last; ++y) {
        const PeriodInfo* p = PeriodOf(y);
        auto& slot = byPeriod[p ? p->name : "?"];
        ++slot.second;
        if (badYear.count(y) == 0) {
            ++slot.first;
            ++agree;
        }
    }
    std::fprintf(stderr,
                 "%s: %d of %zu recorded leap months placed on the same lunation, %zu modelled "
                 "ones not recorded; %d of %d years agree (%d..%d)\n",
                 title, matched, recorded.size(),
                 modelled.size() - static_cast<std::size_t>(matched), agree, last - first + 1,
                 first, last);
    for (const PeriodInfo& p : Periods()) {
        const auto it = byPeriod.find(p.name);
        if (it == byPeriod.end()) continue;
        std::fprintf(stderr, "  %-28s %5d..%5d  %4d of %4d years\n", p.name,
                     std::max(p.firstYear, first), p.lastYear, it->second.first, it->second.second);
    }
    std::sort(misses.begin(), misses.end(), [](const std::string& a, const std::string& b) {
        return std::atoi(a.c_str()) < std::atoi(b.c_str());
    });
    for (const std::string& s : misses) std::fprintf(stderr, "    %s\n", s.c_str());
}

std::string Code(int month) {
    if (month >= 10) return std::string("'") + static_cast<char>('1' + (month - 10)) + "'";
    return std::to_string(month);
}

bool WriteTable(const LeapTable& table, const std::string& path) {
    const std::string temp = path + ".tmp";
    {
        std::ofstream out(temp);
        out << "// Leap month of each lunar year -849..2100 (astronomical years), index year + "
               "849:\n"
               "// 0 none, 1..9 the month, '1' '2' '3' for 10, 11, 12. Generated by bazi-leap-gen\n"
               "// (gen/leap, see gen/README.md); do not edit by hand.\n";
        for (int y = kFirstYear; y <= kLastYear; y += 10) {
            out << "   ";
            for (int i = y; i < y + 10 && i <= kLastYear; ++i)
                out << " " << Code(table.at(i)) << ",";
            out << "  // " << y << ".." << std::min(y + 9, kLastYear) << "\n";
        }
        if (!out.flush()) return false;
    }
    return std::rename(temp.c_str(), path.c_str()) == 0;
}

// Label of the lunation that holds 雨水 (the middle term of the first month), per
// period, as a check that the month count stays with the seasons.
void SeasonCheck(const MonthLabels& labels, const LeapTable& table) {
    const DayGrid& grid = labels.grid();
    const std::vector<int> prefix = table.prefix();
    std::map<std::string, std::map<int, int>> histogram;
    for (int y = kFirstYear + 1; y <= kLastYear; ++y) {
        if (IsTableYear(y)) continue;
        const int day = static_cast<int>(TermDay(grid, y, 4));
        const int m = labels.monthOf(table, prefix, day);
        const PeriodInfo* p = PeriodOf(y);
        histogram[p ? p->name : "(modern)"][m]++;
    }
    std::fprintf(stderr, "month label of the lunation holding 雨水, per period:\n");
    for (const auto& [name, counts] : histogram) {
        std::string text;
        for (const auto& [m, n] : counts) text += " " + std::to_string(m) + ":" + std::to_string(n);
        std::fprintf(stderr, "  %-28s%s\n", name.c_str(), text.c_str());
    }
}

int Generate(const Options& o) {
    std::fprintf(stderr, "evaluating the new-moon series over every day...\n");
    const DayGrid grid;
    for (int i : grid.irregularDays()) {
        const GridDay& g = grid.days()[static_cast<std::size_t>(i)];
        std::fprintf(stderr, "  the series skips a lunar day at %d-%d-%d\n", g.year, g.month,
                     g.day);
    }
    const MonthLabels labels(grid);

    // Historical models, placed in order so that each entry sees the count before it.
    LeapTable table;
    std::vector<int> preferred;
    for (const ModelLeap& leap : HistoricalLeaps(grid)) {
        const int y = StartYear(grid, leap.lunation);
        if (y > kLastModelYear) continue;
        if (table.at(y) != 0) {
            std::fprintf(stderr, "  two leap months begin in %d (%s); the second is dropped\n", y,
                         leap.period);
            continue;
        }
        labels.placeLeap(table, leap.lunation);
        preferred.push_back(leap.lunation);
    }
    const std::vector<int> modelLeaps = preferred;

    // 1645..2100: the almanac file, or the engine's own astronomy.
    std::map<int, int> modern = ReadModern(o.modern);
    if (modern.empty()) {
        std::fprintf(stderr, "no almanac file %s: using true new moons and true terms\n",
                     o.modern.c_str());
        for (int l : AstronomicalLeaps(grid, kLastModelYear + 1, kLastYear)) {
            const int y = StartYear(grid, l);
            if (y > kLastModelYear && table.at(y) == 0) labels.placeLeap(table, l);
        }
    } else {
        std::fprintf(stderr, "almanac file %s: %zu leap years\n", o.modern.c_str(), modern.size());
        for (const auto& [y, m] : modern)
            if (y > kLastModelYear && y <= kLastYear && m != 0) table.set(y, m);
    }
    // The leap lunations the modern entries mark, for the preference of the search.
    const std::vector<int> modernShown = labels.leapLunations(table, kLastModelYear + 1, kLastYear);
    preferred.insert(preferred.end(), modernShown.begin(), modernShown.end());

    const std::vector<Fact> facts = ReadFacts(o.facts);
    Compare(grid, facts, modelLeaps, "period models");
    SeasonCheck(labels, table);

    const int before = static_cast<int>(labels.labelProblems(table, kFirstYear, kLastYear).size());
    std::fprintf(stderr, "label problems before adjustment: %d\n", before);
    if (!o.adjust) return 0;
    const std::vector<int> changed = AdjustTable(labels, table, preferred);

    const std::vector<int> finalLeaps = labels.leapLunations(table, kFirstYear, kLastModelYear);
    Compare(grid, facts, finalLeaps, "final table");
    SeasonCheck(labels, table);

    const auto labelLeft = labels.labelProblems(table, kFirstYear, kLastYear);
    const auto tripLeft = labels.roundTripProblems(table, kFirstYear, kLastYear);
    std::fprintf(stderr, "changed entries: %zu\n", changed.size());
    for (int y : changed) std::fprintf(stderr, "  %d -> %d\n", y, table.at(y));
    std::fprintf(stderr, "remaining label problems: %zu\n", labelLeft.size());
    for (const Problem& p : labelLeft) std::fprintf(stderr, "  %s\n", p.what.c_str());
    std::fprintf(stderr, "remaining round-trip problems (model of the engine): %zu\n",
                 tripLeft.size());
    for (std::size_t i = 0; i < tripLeft.size() && i < 100; ++i)
        std::fprintf(stderr, "  %s\n", tripLeft[i].what.c_str());
    std::fprintf(stderr, "leap years: %d\n", table.leapYears());

    if (!WriteTable(table, o.out)) {
        std::fprintf(stderr, "cannot write %s\n", o.out.c_str());
        return 1;
    }
    std::fprintf(stderr, "wrote %s\n", o.out.c_str());

    bool built = true;
    // LeapMonthOf reads the leap-month table outside the lunar years of the historical
    // record and of the modern rule, which answer from their months.
    for (int y = kFirstYear; y <= kLastYear; ++y) {
        const bool fromMonths = (y >= bazi::calendar::tables::kFirstRecordYear &&
                                 y <= bazi::calendar::tables::kLastRecordYear) ||
                                y >= bazi::calendar::tables::kFirstModernYear;
        if (!fromMonths && CYiDate::LeapMonthOf(y) != table.at(y)) built = false;
    }
    if (!built)
        std::fprintf(stderr,
                     "rebuild, run bazi-month-gen (the tabulated series follows this table) and\n"
                     "bazi-leap-gen --check to test the engine\n");
    return 0;
}

int Check(const Options& o) {
    const int threads = o.threads > 0
                            ? o.threads
                            : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    const EngineReport r = CheckEngine(threads);
    std::printf("formula days checked: %ld\n", r.days);
    std::printf("label problems: %zu\n", r.labelProblems.size());
    for (const std::string& s : r.labelProblems) std::printf("  %s\n", s.c_str());
    std::printf("round-trip problems: %zu\n", r.tripProblems.size());
    for (std::size_t i = 0; i < r.tripProblems.size(); ++i)
        std::printf("  %s\n", r.tripProblems[i].c_str());
    return r.labelProblems.empty() && r.tripProblems.empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "%s needs a value\n", a.c_str());
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--modern")
            o.modern = value();
        else if (a == "--facts")
            o.facts = value();
        else if (a == "--out")
            o.out = value();
        else if (a == "--check")
            o.check = true;
        else if (a == "--no-adjust")
            o.adjust = false;
        else if (a == "--threads")
            o.threads = std::atoi(value().c_str());
        else {
            std::fprintf(stderr,
                         "usage: bazi-leap-gen [--modern FILE] [--facts FILE] [--out FILE]\n"
                         "       bazi-leap-gen --check [--threads N]\n");
            return 2;
        }
    }
    return o.check ? Check(o) : Generate(o);
}
