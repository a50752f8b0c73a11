// bazi-month-gen: the lunar month runs of the calendar engine outside 1900..2050. The
// historical record for the lunar years -110..1899, the modern rule (true new moons and
// terms of the almanac ephemeris, UTC+8) for 2051..2100, and before the record the months
// of the engine's own new-moon series, tabulated so that every era converts by look-up.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "calendar/AlmanacTables.h"
#include "calendar/CYiDate.h"
#include "gen/almanac/CivilTime.h"
#include "gen/almanac/IncFiles.h"
#include "gen/months/MonthRuns.h"

namespace fs = std::filesystem;
using namespace bazi::monthgen;
using bazi::calendar::CalendarDate;
using bazi::calendar::CYiDate;
namespace tb = bazi::calendar::tables;

namespace {

const char* const kUsage =
    "Usage: bazi-month-gen [options]\n"
    "Builds the lunar month runs of the calendar engine outside 1900..2050 and writes\n"
    "calendar/tables/LunarRuns.inc, LunarRunYears.inc, LunarYearRuns.inc,\n"
    "LunarMonthRuns.inc and LunarMonthDays.inc.\n"
    "\n"
    "  --root DIR    repository root (default: the current folder)\n"
    "  --csv FILE    the historical record (default: ROOT/gen/data/HistoricalMonths.csv)\n"
    "  --out DIR     folder of the .inc tables (default: ROOT/calendar/tables)\n"
    "  --check       build everything and compare with the files instead of writing\n"
    "  --help        this text\n";

struct Options {
    fs::path root = ".";
    fs::path csv;
    fs::path out;
    bool check = false;
};

int parseOptions(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help") {
            std::fputs(kUsage, stdout);
            std::exit(0);
        } else if (a == "--root" || a == "--csv" || a == "--out") {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "bazi-month-gen: %s needs a value\n%s", a.c_str(), kUsage);
                return 2;
            }
            const char* v = argv[++i];
            if (a == "--root") o.root = v;
            if (a == "--csv") o.csv = v;
            if (a == "--out") o.out = v;
        } else if (a == "--check") {
            o.check = true;
        } else {
            std::fprintf(stderr, "bazi-month-gen: unknown option %s\n%s", a.c_str(), kUsage);
            return 2;
        }
    }
    if (o.csv.empty()) o.csv = o.root / "gen" / "data" / "HistoricalMonths.csv";
    if (o.out.empty()) o.out = o.root / "calendar" / "tables";
    return 0;
}

CalendarDate dateOf(long dayNumber) {
    return CYiDate::DateOfJulianDay(static_cast<double>(dayNumber) - 0.5);
}

std::string text(const Run& r) {
    return std::to_string(r.year) + (r.leap ? " leap " : " ") + std::to_string(r.number);
}

// The record's own promises: contiguous months of 28..30 days.
void checkRecord(const std::vector<RecordMonth>& record, std::vector<std::string>& problems) {
    for (std::size_t i = 0; i < record.size(); ++i) {
        const RecordMonth& m = record[i];
        if (m.length < 28 || m.length > 30 || m.number == 0 || std::abs(m.number) > 12)
            problems.push_back("record row " + std::to_string(i + 2) + " is not a month");
        if (i > 0 && record[i - 1].firstDay + record[i - 1].length != m.firstDay)
            problems.push_back("record row " + std::to_string(i + 2) + " does not follow on");
    }
}

// Where the runs meet the packed years 1900..2050, both must give the same lunar dates: the
// record's last month reaches into January 1900, the modern rule's first months start in
// late 2050.
void checkJoins(const std::vector<Run>& record, const std::vector<Run>& modern,
                std::vector<std::string>& problems) {
    auto compare = [&](const Run& r, long length) {
        for (long d = 0; d < length; ++d) {
            const long day = r.firstDay + d;
            const CalendarDate solar = dateOf(day);
            if (solar.year < tb::kFirstTableYear || solar.year > tb::kLastTableYear) {
                // A lunar date of a packed year converted by its tables.
                if (r.year < tb::kFirstTableYear || r.year > tb::kLastTableYear) continue;
                CalendarDate back;
                std::string message;
                const CalendarDate lunar = bazi::calendar::MakeCalendarDate(
                    r.year, r.number, r.firstLunarDay + static_cast<int>(d));
                if (!CYiDate::LunarToSolar(lunar, r.leap ? 1 : 0, back, message) ||
                    !(back == solar))
                    problems.push_back("lunar " + text(r) + " day " + std::to_string(lunar.day) +
                                       " differs from the packed tables");
                continue;
            }
            CalendarDate lunar;
            const bool leap = CYiDate::SolarToLunar(solar, lunar) != 0;
            if (lunar.year != r.year || lunar.month != r.number || leap != r.leap ||
                lunar.day != r.firstLunarDay + d)
                problems.push_back("day " + std::to_string(day) + " is " + text(r) +
                                   " here, lunar " + std::to_string(lunar.year) + "-" +
                                   std::to_string(lunar.month) + "-" + std::to_string(lunar.day) +
                                   " in the packed tables");
        }
    };
    for (std::size_t i = 0; i + 1 < record.size(); ++i) {
        if (record[i].number != 0 && record[i + 1].firstDay > tb::kLunarRunBase &&
            dateOf(record[i + 1].firstDay - 1).year >= tb::kFirstTableYear)
            compare(record[i], record[i + 1].firstDay - record[i].firstDay);
    }
    for (std::size_t i = 0; i + 1 < modern.size(); ++i) {
        if (modern[i].year <= tb::kLastTableYear)
            compare(modern[i], modern[i + 1].firstDay - modern[i].firstDay);
    }
}

// The modern rule's leap months against the list the almanac generator wrote from the
// same ephemeris, and the month start that hangs on a new moon 36 s after midnight.
void checkModern(const fs::path& root, const std::vector<Run>& modern,
                 std::vector<std::string>& problems) {
    std::map<int, int> listed;
    const std::vector<double> numbers = bazi::almanac::parseNumbers(
        bazi::almanac::readTextFile(root / "gen" / "data" / "ModernLeapMonths.txt"));
    for (std::size_t i = 0; i + 1 < numbers.size(); i += 2) {
        const int year = static_cast<int>(numbers[i]);
        if (year >= tb::kFirstModernYear) listed[year] = static_cast<int>(numbers[i + 1]);
    }
    std::map<int, int> computed;
    for (const Run& r : modern) {
        if (r.leap && r.year >= tb::kFirstModernYear) computed[r.year] = r.number;
    }
    if (computed != listed)
        problems.push_back("leap months 2051..2100 differ from gen/data/ModernLeapMonths.txt");
    const long expected = bazi::almanac::dayNumberOf(2057, 9, 29);
    bool found = false;
    for (const Run& r : modern) {
        if (r.year == 2057 && r.number == 9 && !r.leap) found = r.firstDay == expected;
    }
    if (!found) problems.push_back("lunar 2057 month 9 does not start on 2057-09-29");
}

int run(const Options& o) {
    const std::vector<RecordMonth> record = readRecord(o.csv);
    if (record.empty()) throw std::runtime_error("the record is empty");
    std::vector<std::string> problems;
    checkRecord(record, problems);
    if (record.front().year != tb::kFirstRecordYear || record.back().year != tb::kLastRecordYear)
        problems.push_back("the record does not cover the lunar years -110..1899");
    if (!problems.empty()) {
        for (const std::string& p : problems) std::fprintf(stderr, "check: %s\n", p.c_str());
        std::fprintf(stderr, "bazi-month-gen: the record is not sound, nothing written\n");
        return 1;
    }

    std::fprintf(stderr, "tabulating the new-moon series before the record\n");
    std::vector<Run> runs = seriesRuns(record.front().firstDay);
    const std::size_t seriesCount = runs.size();
    const std::vector<Run> historical = recordRuns(record);
    std::fprintf(stderr, "computing the modern rule for %d..%d\n", tb::kFirstModernYear,
                 tb::kLastRunYear);
    const std::vector<Run> modern = modernRuns();
    checkJoins(historical, modern, problems);
    checkModern(o.root, modern, problems);
    runs.insert(runs.end(), historical.begin(), historical.end());
    runs.insert(runs.end(), modern.begin(), modern.end());
    for (const std::string& p : checkRuns(runs)) problems.push_back(p);
    std::fprintf(stderr, "%zu runs: %zu of the series, %zu of the record, %zu of the modern rule\n",
                 runs.size(), seriesCount, historical.size(), modern.size());

    for (const std::string& p : problems) std::fprintf(stderr, "check: %s\n", p.c_str());
    if (!problems.empty()) {
        std::fprintf(stderr, "bazi-month-gen: %zu check(s) failed, nothing written\n",
                     problems.size());
        return 1;
    }
    const IncTexts texts = formatRuns(runs);
    const std::pair<const char*, const std::string*> files[] = {
        {"LunarRuns.inc", &texts.runs},
        {"LunarRunYears.inc", &texts.runYears},
        {"LunarYearRuns.inc", &texts.yearRuns},
        {"LunarMonthRuns.inc", &texts.monthRuns},
        {"LunarMonthDays.inc", &texts.monthDays}};
    if (!o.check) {
        fs::create_directories(o.out);
        for (const auto& [name, body] : files) bazi::almanac::writeTextFile(o.out / name, *body);
        std::fprintf(stderr, "wrote %s\n", o.out.string().c_str());
        return 0;
    }
    int differences = 0;
    for (const auto& [name, body] : files) {
        if (bazi::almanac::readTextFile(o.out / name) != *body) {
            std::fprintf(stderr, "%s differs\n", name);
            ++differences;
        }
    }
    if (differences != 0) return 1;
    std::fprintf(stderr, "the files agree\n");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (const int usage = parseOptions(argc, argv, o); usage != 0) return usage;
    try {
        return run(o);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bazi-month-gen: %s\n", e.what());
        return 1;
    }
}
