// The four pillars, luck direction and start span of 10,000 random births, held
// against an independent calendar library's answers (tests/fixtures/chart-births.txt,
// written by make-chart-fixtures.js). The library computes its own solar terms to the
// second and the fixture's spans from them; every span must equal ours except where the
// two term moments lie on either side of a twelve-minute boundary of the span.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "calendar/CYiDate.h"
#include "calendar/Names.h"
#include "chart/Pillars.h"

namespace bazi::chart {
namespace {

std::string PairText(int cycle) {
    return std::string(calendar::StemName(calendar::CycleStem(cycle))) +
           std::string(calendar::BranchName(calendar::CycleBranch(cycle)));
}

TEST(ChartCrossCheckTest, PillarsDirectionAndSpanAgreeWithAPeer) {
    std::ifstream in(std::string(BAZI_SOURCE_DIR) + "/tests/fixtures/chart-births.txt");
    ASSERT_TRUE(in) << "fixture missing";
    // The two term computations agree within this many seconds in 1900..2050 (their
    // Delta T predictions part most by 2050).
    constexpr double kTermToleranceSeconds = 6.0;
    constexpr long long kDayUnitSeconds = 720;
    std::string line;
    int births = 0, pillarsAgree = 0, directionAgree = 0, spanAgree = 0, straddles = 0;
    double worstTerm = 0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string date, time, sex, y, m, d, h, term;
        int direction = 0, years = 0, months = 0, days = 0;
        fields >> date >> time >> sex >> y >> m >> d >> h >> direction >> term >> years >> months >>
            days;
        ASSERT_TRUE(fields) << line;
        int yy = 0, mm = 0, dd = 0, hh = 0, mi = 0;
        ASSERT_EQ(std::sscanf(date.c_str(), "%d-%d-%d", &yy, &mm, &dd), 3);
        ASSERT_EQ(std::sscanf(time.c_str(), "%d:%d", &hh, &mi), 2);
        int ty = 0, tm = 0, td = 0, th = 0, tmi = 0, ts = 0;
        ASSERT_EQ(std::sscanf(term.c_str(), "%d-%d-%dT%d:%d:%d", &ty, &tm, &td, &th, &tmi, &ts), 6);
        PillarInput p;
        p.beijing = calendar::MakeCalendarDate(yy, mm, dd, hh, mi);
        p.beijingJd = calendar::CYiDate::JulianDayOf(p.beijing);
        p.corrected = p.beijing;
        calendar::CalendarDate day = p.beijing;
        if (hh == 23) calendar::CYiDate::NextDay(day);
        calendar::CYiDate::SolarToLunar(day, p.lunar);
        p.male = sex == "M";
        const PillarResult r = ComputePillars(p);
        ++births;
        const std::string mine =
            PairText(r.pillars[chart::Pillar::Year]) + PairText(r.pillars[chart::Pillar::Month]) +
            PairText(r.pillars[chart::Pillar::Day]) + PairText(r.pillars[chart::Pillar::Hour]);
        if (mine == y + m + d + h) {
            ++pillarsAgree;
        } else {
            ADD_FAILURE() << line << " -> " << mine;
        }
        if (r.direction == direction) ++directionAgree;

        // The library's term against ours.
        const double peerTerm =
            calendar::CYiDate::JulianDayOf(calendar::MakeCalendarDate(ty, tm, td, th, tmi, ts));
        const double ownTerm = r.direction > 0 ? r.nextTermJd : r.previousTermJd;
        const double delta = (ownTerm - peerTerm) * 86400.0;
        worstTerm = std::max(worstTerm, std::fabs(delta));
        ASSERT_LE(std::fabs(delta), kTermToleranceSeconds) << line;

        const int a = r.span.years * 360 + r.span.months * 30 + r.span.days;
        const int b = years * 360 + months * 30 + days;
        if (a == b) {
            ++spanAgree;
            continue;
        }
        // Only a span whose twelve-minute boundary lies between the two term moments may
        // differ, by one day unit, the later term giving the longer forward span.
        const long long n = std::llround(std::fabs(peerTerm - p.beijingJd) * 86400.0);
        const auto intoUnit = static_cast<double>(n % kDayUnitSeconds);
        const bool nearBoundary =
            intoUnit < std::fabs(delta) + 1.0 ||
            static_cast<double>(kDayUnitSeconds) - intoUnit < std::fabs(delta) + 1.0;
        EXPECT_TRUE(nearBoundary) << line << " span " << a << " days, " << delta << " s";
        EXPECT_EQ(std::abs(a - b), 1) << line;
        const bool longer = r.direction > 0 ? delta > 0 : delta < 0;
        EXPECT_EQ(a > b, longer) << line;
        ++straddles;
    }
    EXPECT_EQ(births, 10000);
    EXPECT_EQ(pillarsAgree, births);
    EXPECT_EQ(directionAgree, births);
    EXPECT_EQ(spanAgree + straddles, births);
    std::printf(
        "cross-check: %d births, pillars %d, direction %d, span %d equal, %d straddle a "
        "boundary between the two term moments; terms within %.2f s\n",
        births, pillarsAgree, directionAgree, spanAgree, straddles, worstTerm);
}

}  // namespace
}  // namespace bazi::chart
