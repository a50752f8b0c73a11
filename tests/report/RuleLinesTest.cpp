// The rule-line machinery every section walks: lines tested once in order, runs of lines
// tested pillar by pillar or pair by pair (place by place, each line at most once), and the
// rule numbers and test kinds that end a run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SectionFixture.h"
#include "report/ChartPredicates.h"
#include "report/RuleLines.h"

namespace bazi::report::rules {
namespace {

using testing::ChartFromPillars;

// Stems 甲 丙 己 己, branches 子 寅 巳 巳.
const R& Chart() {
    static const R chart = ChartFromPillars("甲子 丙寅 己巳 己巳");
    return chart;
}

std::string Walk(const std::vector<RuleLine>& lines) {
    std::string text;
    AppendRuleLines(Chart(), lines, text);
    return text;
}

// Conditions on the chart above.
bool Always(const R&) {
    return true;
}
bool Never(const R&) {
    return false;
}
bool OnSi(const R& r, Pillar p) {  // the day and the hour pillar
    return BranchAt(r, p) == Branch("巳");
}
bool OnJia(const R& r, Pillar p) {  // the year pillar
    return StemAt(r, p) == Stem("甲");
}
bool OnJi(const R& r, Pillar p) {  // the day and the hour pillar
    return StemAt(r, p) == Stem("己");
}
bool FirstPair(const R&, Pillar a, Pillar b) {
    return a == kYear && b == kMonth;
}
bool SecondPair(const R&, Pillar a, Pillar b) {
    return a == kMonth && b == kHour;
}
bool AnyPair(const R&, Pillar, Pillar) {
    return true;
}

TEST(RuleLines, WalksTheirTablesAsTheRulesSay) {
    const struct {
        const char* what;
        std::vector<RuleLine> lines;
        std::string text;
    } cases[] = {
        {"once lines in order, when they hold",
         {{Once(Always), "a"}, {Once(Never), "b"}, {Once(Always), "c"}},
         "ac"},
        {"a run comes out in the order of the pillars on which its lines first hold",
         {{EachPillar(OnSi), "si"}, {EachPillar(OnJia), "jia"}},
         "jiasi"},
        {"a line of a run is written once however many pillars satisfy it",
         {{EachPillar(OnSi), "si"}, {EachPillar(OnJi), "ji"}},
         "siji"},
        {"lines of different rules form different runs",
         {{1, EachPillar(OnSi), "si"}, {2, EachPillar(OnJia), "jia"}},
         "sijia"},
        {"lines of one rule form one run",
         {{7, EachPillar(OnSi), "si"}, {7, EachPillar(OnJia), "jia"}},
         "jiasi"},
        {"a once line ends a run",
         {{EachPillar(OnSi), "si"}, {Once(Always), "once"}, {EachPillar(OnJia), "jia"}},
         "sioncejia"},
        {"pairs are tried (year, month), then (month, hour)",
         {{EachPair(SecondPair), "second"}, {EachPair(FirstPair), "first"}},
         "firstsecond"},
        {"a pair line is written once", {{EachPair(AnyPair), "pair"}}, "pair"},
        {"a change from pillars to pairs ends a run",
         {{EachPillar(OnSi), "si"}, {EachPair(FirstPair), "first"}},
         "sifirst"},
    };
    for (const auto& c : cases) EXPECT_EQ(Walk(c.lines), c.text) << c.what;
}

}  // namespace
}  // namespace bazi::report::rules
