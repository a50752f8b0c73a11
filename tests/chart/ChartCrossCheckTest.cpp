// The four pillars, luck direction and start span of 2,000 random births, held
// against an independent calendar library's answers (tests/fixtures/chart-births.txt,
// written by make-chart-fixtures.js). The peer computes its own solar terms, so the
// span may differ by one day unit where a term falls near the half minute.
#include <gtest/gtest.h>

#include <cstdio>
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
    std::string line;
    int births = 0, pillarsAgree = 0, directionAgree = 0, spanAgree = 0, spanNear = 0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string date, time, sex, y, m, d, h;
        int direction = 0, years = 0, months = 0, days = 0;
        fields >> date >> time >> sex >> y >> m >> d >> h >> direction >> years >> months >> days;
        ASSERT_TRUE(fields) << line;
        int yy = 0, mm = 0, dd = 0, hh = 0, mi = 0;
        ASSERT_EQ(std::sscanf(date.c_str(), "%d-%d-%d", &yy, &mm, &dd), 3);
        ASSERT_EQ(std::sscanf(time.c_str(), "%d:%d", &hh, &mi), 2);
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
        const int a = r.span.years * 360 + r.span.months * 30 + r.span.days;
        const int b = years * 360 + months * 30 + days;
        if (a == b) ++spanAgree;
        if (std::abs(a - b) <= 1) ++spanNear;
    }
    EXPECT_EQ(births, 2000);
    EXPECT_EQ(pillarsAgree, births);
    EXPECT_EQ(directionAgree, births);
    // Every span within one day unit (twelve minutes of term difference), nearly all equal.
    EXPECT_EQ(spanNear, births);
    EXPECT_GE(spanAgree * 1000, births * 995);
    std::printf(
        "cross-check: %d births, pillars %d, direction %d, span %d equal, %d within a day\n",
        births, pillarsAgree, directionAgree, spanAgree, spanNear);
}

}  // namespace
}  // namespace bazi::chart
