// bazi-almanac-gen: computes the almanac tables of the calendar engine (solar terms, the two
// lunar conversion tables, the equation of time) and the list of modern leap months, proves
// the packed words against the engine's reading rules, and writes or compares the files.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "gen/almanac/Almanac.h"
#include "gen/almanac/DeltaT.h"
#include "gen/almanac/IncFiles.h"

namespace fs = std::filesystem;
using namespace bazi::almanac;

namespace {

constexpr int kFirstLeapListYear = 1645;     // first year of the modern leap-month list
constexpr int kLastLeapListYear = 2100;      // last year of the modern leap-month list
constexpr double kCloseCallSeconds = 120.0;  // report moments this near a civil midnight

const char* const kUsage =
    "Usage: bazi-almanac-gen [options]\n"
    "Computes the almanac tables of the calendar engine and the modern leap months,\n"
    "checks every packed word against the engine's reading rules and writes the files.\n"
    "\n"
    "  --root DIR        repository root (default: the current folder)\n"
    "  --out DIR         folder of the .inc tables (default: ROOT/calendar/tables)\n"
    "  --leap-out FILE   leap-month list (default: ROOT/gen/data/ModernLeapMonths.txt)\n"
    "  --years A..B      compute only the years A..B of 1900..2050 and compare them with\n"
    "                    the files word for word (writes nothing)\n"
    "  --check           compute everything and compare with the files instead of writing\n"
    "  --report          also print the close calls and the reckoning differences\n"
    "  --help            this text\n";

struct Options {
    fs::path root = ".";
    fs::path out;
    fs::path leapOut;
    int firstYear = kFirstTableYear;
    int lastYear = kLastTableYear;
    bool sample = false;
    bool check = false;
    bool report = false;
};

bool parseYears(const std::string& text, int& first, int& last) {
    const auto dots = text.find("..");
    if (dots == std::string::npos) return false;
    try {
        first = std::stoi(text.substr(0, dots));
        last = std::stoi(text.substr(dots + 2));
    } catch (const std::exception&) {
        return false;
    }
    return first >= kFirstTableYear && last <= kLastTableYear && first <= last;
}

// 0 on success, 2 on a usage error (message printed).
int parseOptions(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&](const char* name) -> const char* {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "bazi-almanac-gen: %s needs a value\n%s", name, kUsage);
                return nullptr;
            }
            return argv[++i];
        };
        if (a == "--help") {
            std::fputs(kUsage, stdout);
            std::exit(0);
        } else if (a == "--root" || a == "--out" || a == "--leap-out" || a == "--years") {
            const char* v = value(a.c_str());
            if (v == nullptr) return 2;
            if (a == "--root") o.root = v;
            if (a == "--out") o.out = v;
            if (a == "--leap-out") o.leapOut = v;
            if (a == "--years") {
                if (!parseYears(v, o.firstYear, o.lastYear)) {
                    std::fprintf(stderr,
                                 "bazi-almanac-gen: --years wants A..B within 1900..2050\n");
                    return 2;
                }
                o.sample = true;
            }
        } else if (a == "--check") {
            o.check = true;
        } else if (a == "--report") {
            o.report = true;
        } else {
            std::fprintf(stderr, "bazi-almanac-gen: unknown option %s\n%s", a.c_str(), kUsage);
            return 2;
        }
    }
    if (o.out.empty()) o.out = o.root / "calendar" / "tables";
    if (o.leapOut.empty()) o.leapOut = o.root / "gen" / "data" / "ModernLeapMonths.txt";
    return 0;
}

std::string civilText(double jdUT, double offsetMinutes) {
    const double seconds = (jdUT + 0.5) * 86400.0 + offsetMinutes * 60.0;
    const double day = std::floor(seconds / 86400.0);
    const Ymd d = dateOfDayNumber(static_cast<long>(day));
    const double s = seconds - day * 86400.0;
    char text[48];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%04.1f", d.year, d.month, d.day,
                  static_cast<int>(s / 3600.0), static_cast<int>(std::fmod(s, 3600.0) / 60.0),
                  std::fmod(s, 60.0));
    return text;
}

// Facts of the published almanac that the computed calendar must show.
std::vector<std::string> knownFactProblems(const AlmanacData& data) {
    std::vector<std::string> problems;
    struct DayFact {
        int y, m, d;
        LunarDate lunar;
    };
    const DayFact days[] = {
        {2000, 1, 1, {1999, 11, 25, false}}, {2000, 2, 5, {2000, 1, 1, false}},
        {2000, 2, 29, {2000, 1, 25, false}}, {1986, 12, 31, {1986, 12, 1, false}},
        {1938, 1, 31, {1938, 1, 1, false}},  {1938, 3, 1, {1938, 1, 30, false}},
    };
    for (const DayFact& f : days) {
        if (f.y < data.firstYear || f.y > data.lastYear) continue;
        if (!(data.calendar.dateOfDay(dayNumberOf(f.y, f.m, f.d)) == f.lunar)) {
            problems.push_back("lunar date of " + std::to_string(f.y) + "-" + std::to_string(f.m) +
                               "-" + std::to_string(f.d) + " differs from the almanac");
        }
    }
    const std::pair<int, int> leaps[] = {{1984, 10}, {2020, 4}, {2023, 2}, {2000, 0}, {2033, 11}};
    for (const auto& [year, month] : leaps) {
        if (year < data.firstYear || year > data.lastYear) continue;
        if (data.calendar.leapMonthOf(year) != month) {
            problems.push_back("leap month of " + std::to_string(year) + " is " +
                               std::to_string(data.calendar.leapMonthOf(year)) + ", want " +
                               std::to_string(month));
        }
    }
    return problems;
}

void printReport(const AlmanacData& data, const Options& o) {
    std::printf("-- new moons within %.0f s of a civil midnight (calendar reckoning)\n",
                kCloseCallSeconds);
    for (const LunarMonth& m : data.calendar.months()) {
        const double offset = civilOffsetMinutes(m.newMoonUT, kAlmanacReckoning);
        const double s = secondsFromMidnight(m.newMoonUT, offset);
        if (std::fabs(s) < kCloseCallSeconds) {
            std::printf("   %s (UTC%+.2f h)  %+6.1f s  lunar %d-%02d%s\n",
                        civilText(m.newMoonUT, offset).c_str(), offset / 60.0, s, m.year, m.number,
                        m.leap ? " leap" : "");
        }
    }
    std::printf("-- middle terms within %.0f s of a civil midnight\n", kCloseCallSeconds);
    for (int y = data.terms.firstYear(); y <= data.terms.lastYear(); ++y) {
        for (int n = 2; n <= 24; n += 2) {
            const double ut = data.terms.ut(y, n);
            const double offset = civilOffsetMinutes(ut, kAlmanacReckoning);
            const double s = secondsFromMidnight(ut, offset);
            if (std::fabs(s) < kCloseCallSeconds) {
                std::printf("   term %2d of %d  %s  %+6.1f s\n", n, y,
                            civilText(ut, offset).c_str(), s);
            }
        }
    }
    int nearMinute = 0, total = 0;
    for (int y = std::max(o.firstYear, data.terms.firstYear());
         y <= std::min(o.lastYear, data.terms.lastYear()); ++y) {
        for (int n = 1; n <= 24; ++n) {
            // Seconds past the last rounding boundary (half a minute before a whole minute).
            const double s = data.terms.ut(y, n) * 86400.0 + 43200.0 + 30.0;
            const double intoMinute = std::fmod(std::fmod(s, 60.0) + 60.0, 60.0);
            ++total;
            if (intoMinute < 1.0 || intoMinute > 59.0) ++nearMinute;
        }
    }
    std::printf("-- %d of %d term moments of %d..%d lie within 1 s of a rounding boundary\n",
                nearMinute, total, o.firstYear, o.lastYear);
    // Where reckoning UTC+8 throughout would give other lunar dates.
    const int lastLocal = 1929;
    if (data.firstYear <= lastLocal) {
        const int a = std::max(data.firstYear, 1900);
        const AlmanacData utc8 = computeAlmanac(a, lastLocal, Reckoning::Utc8);
        std::printf("-- days whose lunar date differs under UTC+8 throughout\n");
        for (long dn = dayNumberOf(a, 1, 1); dn <= dayNumberOf(lastLocal, 12, 31); ++dn) {
            const LunarDate x = data.calendar.dateOfDay(dn), u = utc8.calendar.dateOfDay(dn);
            if (!(x == u)) {
                const Ymd g = dateOfDayNumber(dn);
                std::printf("   %04d-%02d-%02d  local %d-%02d-%02d%s  UTC+8 %d-%02d-%02d%s\n",
                            g.year, g.month, g.day, x.year, x.month, x.day, x.leap ? " leap" : "",
                            u.year, u.month, u.day, u.leap ? " leap" : "");
            }
        }
    }
}

// The dates the packed words cannot describe, with what the reading rules make of them.
void reportGaps(const PackedTables& packed, const LunarCalendar& calendar) {
    for (const Ymd& d : packed.solarGaps) {
        const LunarDate got = decodeSolarToLunar(packed.solarLunar, d.year, d.month, d.day);
        const LunarDate is = calendar.dateOfDay(dayNumberOf(d.year, d.month, d.day));
        std::fprintf(stderr,
                     "gap: %04d-%02d-%02d reads as lunar %d-%02d-%02d%s, is %d-%02d-%02d%s\n",
                     d.year, d.month, d.day, got.year, got.month, got.day, got.leap ? " leap" : "",
                     is.year, is.month, is.day, is.leap ? " leap" : "");
    }
    for (const LunarDate& d : packed.lunarGaps) {
        const auto got = decodeLunarToSolar(packed.lunarSolar, d.year, d.month, d.day, d.leap);
        const LunarMonth* m = calendar.find(d.year, d.month, d.leap);
        const Ymd is = dateOfDayNumber(m->firstDay + d.day - 1);
        std::fprintf(stderr,
                     "gap: lunar %d-%02d-%02d%s reads as %04d-%02d-%02d, is %04d-%02d-%02d\n",
                     d.year, d.month, d.day, d.leap ? " leap" : "", got ? got->year : 0,
                     got ? got->month : 0, got ? got->day : 0, is.year, is.month, is.day);
    }
}

// Leap months of 1645..1911 that reckoning Beijing local time would change.
void reportLocalLeapMonths(const AlmanacData& data) {
    const int last = 1911;
    if (data.firstYear > last) return;
    const AlmanacData local =
        computeAlmanac(data.firstYear, last, Reckoning::BeijingLocalBefore1929);
    std::printf("-- leap months %d..%d that Beijing local time would change\n", data.firstYear,
                last);
    for (int y = data.firstYear; y <= last; ++y) {
        const int a = data.calendar.leapMonthOf(y), b = local.calendar.leapMonthOf(y);
        if (a != b) std::printf("   %d: %d, in local time %d\n", y, a, b);
    }
}

int compareWords(const char* name, const std::vector<std::uint32_t>& want,
                 const std::vector<std::uint32_t>& have, int firstYear, int lastYear) {
    int differences = 0;
    if (have.size() != want.size()) {
        std::fprintf(stderr, "%s: %zu words, want %zu\n", name, have.size(), want.size());
        return 1;
    }
    for (int y = firstYear; y <= lastYear; ++y) {
        for (int m = 1; m <= 12; ++m) {
            const std::size_t i = tableIndex(y, m);
            if (have[i] != want[i]) {
                std::fprintf(stderr, "%s: %d-%02d is 0x%08X, computed 0x%08X\n", name, y, m,
                             have[i], want[i]);
                ++differences;
            }
        }
    }
    return differences;
}

int run(const Options& o) {
    const int first = o.sample ? o.firstYear : kFirstLeapListYear;
    const int last = o.sample ? o.lastYear : kLastLeapListYear;
    std::fprintf(stderr, "computing solar terms and new moons for %d..%d\n", first, last);
    const AlmanacData data = computeAlmanac(first, last);
    const PackedTables packed = packTables(data, o.firstYear, o.lastYear);
    for (const std::string& note : packed.notes) std::fprintf(stderr, "note: %s\n", note.c_str());

    std::vector<std::string> problems =
        verifyTables(packed.terms, packed.solarLunar, packed.lunarSolar, data.calendar, data.terms,
                     o.firstYear, o.lastYear, {packed.solarGaps, packed.lunarGaps});
    reportGaps(packed, data.calendar);
    for (const std::string& p : knownFactProblems(data)) problems.push_back(p);
    for (const std::string& p : problems) std::fprintf(stderr, "check: %s\n", p.c_str());
    if (o.report) {
        printReport(data, o);
        reportLocalLeapMonths(data);
    }
    if (!problems.empty()) {
        std::fprintf(stderr, "bazi-almanac-gen: %zu check(s) failed, nothing written\n",
                     problems.size());
        return 1;
    }
    std::fprintf(stderr, "all days of %d..%d decode correctly\n", o.firstYear, o.lastYear);

    const auto leaps = leapMonths(data.calendar, first, last);
    const std::string termText = formatYearWords(
        "Solar terms 1900..2050, one word per Gregorian month: low half the sectional\n"
        "term, high half the middle term, each day | hour << 5 | minute << 10 (UTC+8).",
        packed.terms, kFirstTableYear);
    const std::string solarLunarText =
        formatYearWords("Gregorian -> lunar words 1900..2050, one per Gregorian month.",
                        packed.solarLunar, kFirstTableYear);
    const std::string lunarSolarText = formatYearWords(
        "Lunar -> Gregorian words 1900..2050, one per lunar month number\n"
        "(the leap month of that number in the high half).",
        packed.lunarSolar, kFirstTableYear);
    const std::string leapText = formatLeapMonths(leaps);

    if (!o.sample && !o.check) {
        fs::create_directories(o.out);
        fs::create_directories(o.leapOut.parent_path());
        writeTextFile(o.out / "TermTable.inc", termText);
        writeTextFile(o.out / "SolarLunarTable.inc", solarLunarText);
        writeTextFile(o.out / "LunarSolarTable.inc", lunarSolarText);
        writeTextFile(o.leapOut, leapText);
        std::fprintf(stderr, "wrote %s and %s\n", o.out.string().c_str(),
                     o.leapOut.string().c_str());
        return 0;
    }

    // Compare with the committed files.
    int differences = 0;
    differences +=
        compareWords("TermTable.inc", packed.terms,
                     parseWords(readTextFile(o.out / "TermTable.inc")), o.firstYear, o.lastYear);
    differences += compareWords("SolarLunarTable.inc", packed.solarLunar,
                                parseWords(readTextFile(o.out / "SolarLunarTable.inc")),
                                o.firstYear, o.lastYear);
    differences += compareWords("LunarSolarTable.inc", packed.lunarSolar,
                                parseWords(readTextFile(o.out / "LunarSolarTable.inc")),
                                o.firstYear, o.lastYear);
    std::vector<std::pair<int, int>> committed;
    {
        const std::vector<double> numbers = parseNumbers(readTextFile(o.leapOut));
        for (std::size_t i = 0; i + 1 < numbers.size(); i += 2) {
            const int year = static_cast<int>(numbers[i]);
            if (year >= first && year <= last) {
                committed.emplace_back(year, static_cast<int>(numbers[i + 1]));
            }
        }
    }
    if (committed != leaps) {
        std::fprintf(stderr, "%s differs for %d..%d\n", o.leapOut.string().c_str(), first, last);
        ++differences;
    }
    if (differences != 0) {
        std::fprintf(stderr, "bazi-almanac-gen: %d difference(s) from the files\n", differences);
        return 1;
    }
    std::fprintf(stderr, "the files agree for %d..%d\n", first, last);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (const int usage = parseOptions(argc, argv, o); usage != 0) return usage;
    try {
        return run(o);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bazi-almanac-gen: %s\n", e.what());
        return 1;
    }
}
