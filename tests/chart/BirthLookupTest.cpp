// The reverse lookup: every hour it lists has the searched pillars by the engine, its
// span is exact, and every birth is found again from its own pillars.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "calendar/CYiDate.h"
#include "calendar/Names.h"
#include "chart/BirthLookup.h"
#include "chart/Pillars.h"

namespace bazi::chart {
namespace {

using calendar::CalendarDate;
using calendar::CYiDate;
using calendar::MakeCalendarDate;

PerPillar<std::int16_t> EnginePillars(const CalendarDate& d, bool zishi) {
    PillarInput in;
    in.beijing = d;
    in.beijingJd = CYiDate::JulianDayOf(d);
    in.corrected = d;
    in.zishi = zishi;
    return ComputeFourPillars(in);
}

// Pillars typed as text, "甲子 丙寅 甲子 甲子".
PerPillar<std::int16_t> Typed(const std::string& text) {
    PerPillar<std::int16_t> p;
    for (const Pillar at : kPillars) {
        const std::string pair = text.substr(PillarIndex(at) * 7, 6);
        const auto s = calendar::kStemText.find(pair.substr(0, 3)) / 3;
        const auto b = calendar::kBranchText.find(pair.substr(3, 3)) / 3;
        p[at] =
            static_cast<std::int16_t>(calendar::CycleOf(static_cast<int>(s), static_cast<int>(b)));
    }
    return p;
}

// The moment `minutes` minutes after a date (whole minutes, either sign).
CalendarDate Shift(const CalendarDate& d, int minutes) {
    return CYiDate::DateOfJulianDay(CYiDate::JulianDayOf(d) + minutes / 1440.0);
}

double Jd(const CalendarDate& d) {
    return CYiDate::JulianDayOf(d);
}

TEST(BirthLookup, TheFirstMatchOf甲子丙寅甲子甲子IsThe子HourOf1924_02_15) {
    const auto wanted = Typed("甲子 丙寅 甲子 甲子");
    const auto found = FindBirthMoments(wanted, {1900, 2100, false});
    ASSERT_EQ(found.size(), 1u);  // none in the 寅 months of 1984 and 2044
    EXPECT_EQ(found[0].day, MakeCalendarDate(1924, 2, 15));
    EXPECT_EQ(found[0].onDay, MakeCalendarDate(1924, 2, 15, 0, 0));
    EXPECT_EQ(found[0].first, MakeCalendarDate(1924, 2, 14, 23, 0));  // the late 子 hour before
    EXPECT_EQ(found[0].last, MakeCalendarDate(1924, 2, 15, 0, 59));
    EXPECT_TRUE(FindBirthMoments(wanted, {1950, 2100, false}).empty());

    // When the late 子 hour keeps its own day the 子 hour starts at midnight.
    const auto own = FindBirthMoments(wanted, {1900, 2100, true});
    ASSERT_EQ(own.size(), 1u);
    EXPECT_EQ(own[0].first, MakeCalendarDate(1924, 2, 15, 0, 0));
    EXPECT_EQ(own[0].onDay, own[0].first);
}

// Every match has the pillars by the engine at its first, last and on-day minute,
// the minutes just outside it do not, and the matches follow each other in time.
void ExpectExact(const PerPillar<std::int16_t>& wanted, const std::vector<BirthMoment>& found,
                 bool zishi) {
    double previous = -1e9;
    for (const BirthMoment& m : found) {
        SCOPED_TRACE(std::to_string(m.first.year) + "-" + std::to_string(m.first.month) + "-" +
                     std::to_string(m.first.day) + " " + std::to_string(m.first.hour));
        EXPECT_EQ(EnginePillars(m.first, zishi).values, wanted.values);
        EXPECT_EQ(EnginePillars(m.last, zishi).values, wanted.values);
        EXPECT_EQ(EnginePillars(m.onDay, zishi).values, wanted.values);
        EXPECT_NE(EnginePillars(Shift(m.first, -1), zishi).values, wanted.values);
        EXPECT_NE(EnginePillars(Shift(m.last, 1), zishi).values, wanted.values);
        EXPECT_LE(Jd(m.first), Jd(m.onDay));
        EXPECT_LE(Jd(m.onDay), Jd(m.last));
        // The moment handed to the chart: inside the span, at :05 of a whole hour.
        const auto handed = HandBackMoment(m);
        EXPECT_LE(Jd(m.onDay), Jd(handed));
        EXPECT_LE(Jd(handed), Jd(m.last));
        EXPECT_TRUE(handed.minute == 5 || handed == m.onDay);
        EXPECT_LT(Jd(m.last) - Jd(m.first), 2.0 / 24);
        EXPECT_GT(Jd(m.first), previous);
        previous = Jd(m.last);
    }
}

TEST(BirthLookup, EveryMatchIsExactAndInTimeOrder) {
    for (const char* text : {"甲子 丙寅 甲子 甲子", "庚辰 戊寅 庚辰 丙子", "癸亥 乙丑 癸亥 壬子",
                             "己卯 丁丑 甲午 庚午", "丙午 甲午 丙午 甲午", "辛酉 辛丑 辛酉 戊戌"}) {
        SCOPED_TRACE(text);
        for (const bool zishi : {false, true}) {
            const auto wanted = Typed(text);
            const auto found = FindBirthMoments(wanted, {-849, 2100, zishi});
            ExpectExact(wanted, found, zishi);
        }
    }
}

TEST(BirthLookup, AnHourCutByASectionalTermStartsAtTheTermsMinute) {
    // The hour in which a month begins: the lookup of the pillars just after the term
    // starts at the first whole minute at or after the term, and those just before it
    // end at the minute before.
    for (const int year : {1900, 1984, 2000, 2033, 2050, 1600, -500}) {
        for (const int n : {3, 5, 23, 1}) {
            const CalendarDate term = CYiDate::TermDate(year, n);
            CalendarDate after = term;
            after.second = 0;
            if (Jd(after) < Jd(term)) after = Shift(after, 1);
            SCOPED_TRACE(std::to_string(year) + " term " + std::to_string(n));
            const auto wanted = EnginePillars(after, false);
            const auto found = FindBirthMoments(wanted, {after.year, after.year, false});
            ExpectExact(wanted, found, false);
            bool hit = false;
            for (const BirthMoment& m : found) hit = hit || m.first == after;
            EXPECT_TRUE(hit);
            const CalendarDate before = Shift(after, -1);
            const auto before_wanted = EnginePillars(before, false);
            bool ends = false;
            for (const BirthMoment& m :
                 FindBirthMoments(before_wanted, {before.year, before.year, false}))
                ends = ends || m.last == before;
            EXPECT_TRUE(ends);
        }
    }
}

TEST(BirthLookup, TheYearRangeKeepsTheHoursWhoseFirstMinuteLiesInIt) {
    const auto wanted = Typed("甲子 丙寅 甲子 甲子");
    const auto all = FindBirthMoments(wanted);
    ASSERT_GT(all.size(), 10u);
    const auto some = FindBirthMoments(wanted, {0, 1500, false});
    std::vector<BirthMoment> expected;
    for (const BirthMoment& m : all)
        if (m.first.year >= 0 && m.first.year <= 1500) expected.push_back(m);
    ASSERT_EQ(some.size(), expected.size());
    for (std::size_t i = 0; i < some.size(); ++i) EXPECT_EQ(some[i].first, expected[i].first);
    for (const BirthMoment& m : all) {
        EXPECT_GE(m.first.year, CYiDate::kMinYear);
        EXPECT_LE(m.last.year, CYiDate::kMaxYear);
    }
}

TEST(BirthLookup, ImpossiblePillarsAreNamedAndFindNothing) {
    struct Case {
        const char* text;
        int expected;  // -1 possible, else the position
    };
    const Case cases[] = {
        {"甲子 丁寅 甲子 甲子", 1},   // 丁寅 is no pair
        {"甲子 丁丑 甲子 甲子", -1},  // 甲 years have 丁丑: (丑 − 3) taken into 0..11
        {"甲子 乙丑 甲子 甲子", 1},   // what a negative remainder would give
        {"甲子 丙寅 甲子 丙子", 3},   // 甲 days have 甲子 at midnight
        {"癸亥 甲寅 癸亥 壬子", -1},  // 癸 as the last stem
        {"乙丑 戊寅 乙丑 丙子", -1}, {"乙丑 丙寅 乙丑 丙子", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string text = c.text;
        PerPillar<int> stems, branches;
        for (const Pillar at : kPillars) {
            const std::string pair = text.substr(PillarIndex(at) * 7, 6);
            stems[at] = static_cast<int>(calendar::kStemText.find(pair.substr(0, 3)) / 3);
            branches[at] = static_cast<int>(calendar::kBranchText.find(pair.substr(3, 3)) / 3);
        }
        const auto bad = ImpossiblePillar(stems, branches);
        if (c.expected < 0) {
            EXPECT_FALSE(bad);
        } else {
            ASSERT_TRUE(bad);
            EXPECT_EQ(PillarIndex(*bad), static_cast<std::size_t>(c.expected));
        }
    }
    EXPECT_FALSE(FindBirthMoments(Typed("甲子 丁丑 甲子 甲子")).empty());
    EXPECT_TRUE(FindBirthMoments(Typed("甲子 乙丑 甲子 甲子")).empty());
}

TEST(BirthLookup, TheStemRulesAgreeWithTheEngine) {
    // Every year stem with every month branch and every day stem with every hour.
    for (int year = 1984; year < 1994; ++year) {
        for (int n = 1; n <= 23; n += 2) {
            const CalendarDate term = CYiDate::TermDate(year, n);
            const CalendarDate inside = Shift(term, 3 * 1440);
            const auto p = EnginePillars(inside, false);
            EXPECT_EQ(MonthStemOf(calendar::CycleStem(p[Pillar::Year]),
                                  calendar::CycleBranch(p[Pillar::Month])),
                      calendar::CycleStem(p[Pillar::Month]));
        }
    }
    for (int day = 0; day < 10; ++day) {
        for (int hour = 0; hour < 23; hour += 2) {
            const auto p = EnginePillars(MakeCalendarDate(2000, 3, 10 + day, hour, 30), false);
            EXPECT_EQ(HourStemOf(calendar::CycleStem(p[Pillar::Day]),
                                 calendar::CycleBranch(p[Pillar::Hour])),
                      calendar::CycleStem(p[Pillar::Hour]));
        }
    }
}

TEST(BirthLookup, EveryRandomBirthIsFoundFromItsOwnPillars) {
    // 10,000 births over the whole range, either reading of the late 子 hour.
    std::mt19937 random(20261231);
    const double lo = CYiDate::JulianDayOf(MakeCalendarDate(CYiDate::kMinYear, 1, 1));
    const double hi = CYiDate::JulianDayOf(MakeCalendarDate(CYiDate::kMaxYear, 12, 31, 23, 59));
    std::uniform_int_distribution<long long> minute(0, static_cast<long long>((hi - lo) * 1440));
    int failures = 0;
    for (int i = 0; i < 10000 && failures < 10; ++i) {
        const bool zishi = i % 4 == 3;
        CalendarDate birth =
            CYiDate::DateOfJulianDay(lo + static_cast<double>(minute(random)) / 1440.0);
        birth.second = 0;
        const auto pillars = EnginePillars(birth, zishi);
        const auto found = FindBirthMoments(pillars, {-849, 2100, zishi});
        bool hit = false;
        for (const BirthMoment& m : found)
            hit = hit || (Jd(m.first) <= Jd(birth) && Jd(birth) <= Jd(m.last));
        if (!hit) {
            ++failures;
            ADD_FAILURE() << "not found: " << birth.year << "-" << birth.month << "-" << birth.day
                          << " " << birth.hour << ":" << birth.minute << " zishi " << zishi;
        }
    }
}

}  // namespace
}  // namespace bazi::chart

namespace bazi::chart {
namespace {

// "1924-02-15 00:00" as a date.
CalendarDate ParseMinute(const std::string& t) {
    return MakeCalendarDate(std::stoi(t.substr(0, 4)), std::stoi(t.substr(5, 2)),
                            std::stoi(t.substr(8, 2)), std::stoi(t.substr(11, 2)),
                            std::stoi(t.substr(14, 2)));
}

// A sectional term falls on the day before, on or after `day`.
bool NearSectionalTerm(const CalendarDate& day) {
    const double jd = std::floor(Jd(day) + 0.5);
    for (int y = day.year - 1; y <= day.year + 1; ++y) {
        for (int n = 1; n <= 23; n += 2) {
            const double t = std::floor(Jd(CYiDate::TermDate(y, n)) + 0.5);
            if (std::fabs(t - jd) <= 1) return true;
        }
    }
    return false;
}

TEST(BirthLookup, AgreesWithAnIndependentLibrary) {
    // Every moment lunar-javascript finds lies in an hour of the lookup (or at most two
    // minutes before it: the library takes the terms to the minute). Every hour of the
    // lookup holds one of its moments, except hours on the day a month begins, which
    // the library can miss.
    std::ifstream in(std::string(BAZI_SOURCE_DIR) + "/tests/fixtures/lookup-moments.txt");
    ASSERT_TRUE(in) << "fixture missing";
    const double from = Jd(MakeCalendarDate(1900, 3, 1));
    const double to = Jd(MakeCalendarDate(2026, 12, 1));
    const double slack = 2.5 / 1440;
    std::string line;
    int charts = 0, theirs = 0, ours = 0, onlyOurs = 0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        const std::size_t bar = line.find('|');
        const auto wanted = Typed(line.substr(0, bar));
        const auto found = FindBirthMoments(wanted, {1899, 2027, false});
        std::vector<double> peer;
        for (std::size_t at = bar + 1; at < line.size();) {
            const std::size_t comma = std::min(line.find(',', at), line.size());
            peer.push_back(Jd(ParseMinute(line.substr(at, comma - at))));
            at = comma + 1;
        }
        ++charts;
        SCOPED_TRACE(line);
        for (const double t : peer) {
            if (t < from || t >= to) continue;
            ++theirs;
            bool inside = false;
            for (const BirthMoment& m : found)
                inside = inside || (Jd(m.first) - slack <= t && t <= Jd(m.last) + 1e-9);
            EXPECT_TRUE(inside) << "the library's moment is in no hour of the lookup";
        }
        for (const BirthMoment& m : found) {
            if (Jd(m.first) < from || Jd(m.first) >= to) continue;
            ++ours;
            bool held = false;
            for (const double t : peer)
                held = held || (Jd(m.first) - slack <= t && t <= Jd(m.last) + 1e-9);
            if (held) continue;
            ++onlyOurs;
            EXPECT_TRUE(NearSectionalTerm(m.day))
                << "an hour the library does not list: " << m.first.year << "-" << m.first.month
                << "-" << m.first.day << " " << m.first.hour << ":" << m.first.minute;
        }
    }
    EXPECT_EQ(charts, 500);
    EXPECT_GT(theirs, 500);
    EXPECT_GE(ours, theirs);
    RecordProperty("onlyOurs", onlyOurs);
}

}  // namespace
}  // namespace bazi::chart
