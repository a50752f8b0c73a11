// The vocabulary of the rule lists: names resolved at compile time, and the chart facts
// whose readings differ in small ways (which punishments count, which stems are counted,
// what "one of each" means) on charts that tell them apart.
#include <gtest/gtest.h>

#include <string_view>

#include "SectionFixture.h"
#include "report/ChartPredicates.h"

namespace bazi::report::rules {
namespace {

using testing::ChartFromPillars;

// Being static_asserts, these checks fail the build rather than the test run, and they compile
// only while the name lookups stay usable in constant expressions. Checking the first and last
// name pins both ends of each zero-based range: ten gods here, five groups below.
static_assert(Index(God("比肩")) == 0 && Index(God("正印")) == 9);
static_assert(Index(Group("比劫")) == 0 && Index(Group("印枭")) == 4);
// Stems and branches count from the last name of their cycle, so 癸 and 亥 are 0 while 甲 and 子 are
// 1. That lets a cycle number give its stem modulo 10 and its branch modulo 12.
static_assert(Stem("癸") == 0 && Stem("甲") == 1 && Branch("亥") == 0 && Branch("子") == 1);
// Elements run in generating order from water: 水 0, 木 1, 火 2, 土 3, 金 4.
static_assert(Index(Element("水")) == 0 && Index(Element("金")) == 4);
static_assert(Stage("长生") == 0 && Stage("衰") == 5 && Stage("养") == 11);
static_assert(Season("旺") == 0 && Season("死") == 4);
static_assert(Spirit("羊刃") == chart::kYangRen && Spirit("德秀") == chart::kDeXiu &&
              Spirit("童子") == chart::kTongZi);
// The sixtieth pair wraps to 0. For 己卯, 16 modulo 10 is 6, the stem 己, and 16 modulo 12 is 4, the
// branch 卯.
static_assert(Cycle("甲子") == 1 && Cycle("癸亥") == 0 && Cycle("己卯") == 16);

// Several charts appear in more than one row with opposite expectations, so a predicate that
// confuses two similar readings fails at least one of them.
TEST(ChartPredicates, FactsOnChartsThatTellThemApart) {
    using Fact = bool (*)(const R& r);
    // Fact is a plain function pointer, so a row can name a predicate directly, as with AllYang,
    // or use a lambda, which must capture nothing to convert.
    const struct {
        std::string_view pillars;
        Fact fact;
        bool holds;
        const char* what;
    } cases[] = {
        // 子卯 on year and month, 辰辰 on day and hour.
        {"甲子 丁卯 壬辰 甲辰", [](const R& r) { return CrossPunished(r, kYear); }, true,
         "子卯 punishes from another branch"},
        {"甲子 丁卯 壬辰 甲辰", [](const R& r) { return SelfPunished(r, kYear); }, false,
         "子卯 is no self-punishment"},
        {"甲子 丁卯 壬辰 甲辰", [](const R& r) { return SelfPunished(r, kDay); }, true,
         "辰辰 punishes itself"},
        {"甲子 丁卯 壬辰 甲辰", [](const R& r) { return CrossPunished(r, kDay); }, false,
         "辰辰 is no punishment by another branch"},
        {"甲子 丁卯 壬辰 甲辰", [](const R& r) { return Punished(r, kYear) && Punished(r, kDay); },
         true, "Punished takes both"},
        // Stems 甲 丙 己 己, branches 子 寅 巳 巳.
        {"甲子 丙寅 己巳 己巳", [](const R& r) { return StemsAmong(r, {Stem("己")}) == 2; }, true,
         "the day stem is among the stems counted"},
        {"甲子 丙寅 己巳 己巳", [](const R& r) { return StemGodCount(r, God("比肩")) == 1; }, true,
         "the god counts of the stems leave the day stem out"},
        {"甲子 丙寅 己巳 己巳",
         [](const R& r) {
             // The chart holds 子 寅 巳 巳. Each of its branches is in this list, yet 午 is missing and
             // 巳 stands twice, so a mere membership test would wrongly accept it.
             return FourBranchesAre(r, {Branch("子"), Branch("寅"), Branch("巳"), Branch("午")});
         },
         false, "four branches are four different ones, one each"},
        {"甲子 丙寅 己巳 庚午",
         [](const R& r) {
             // The list reverses the chart's order 子 寅 巳 午, so comparing position by position
             // would fail here.
             return FourBranchesAre(r, {Branch("午"), Branch("巳"), Branch("寅"), Branch("子")});
         },
         true, "in any order"},
        {"甲子 丙寅 己巳 己巳",
         [](const R& r) { return BranchesAre(r, kDay, kYear, Branch("子"), Branch("巳")); }, true,
         "two branches in either order"},
        {"甲子 丙寅 己巳 己巳", [](const R& r) { return Sits(r, kYear, God("正官"), God("偏财")); },
         true, "甲 正官 over 子 (癸) 偏财"},
        {"甲子 丙寅 己巳 己巳",
         [](const R& r) { return Holds(r, kYear, God("偏财"), God("正官")); }, true,
         "either way round"},
        {"甲子 丙寅 己巳 己巳",
         [](const R& r) { return PairOf(r, kYear, kMonth, God("正印"), God("正官")); }, true,
         "two stems in either order"},
        {"甲子 丙寅 己巳 己巳",
         [](const R& r) { return GroupElement(r, Group("官杀")) == Element("木"); }, true,
         "the officer element overcomes the day stem"},
        // Cycle numbers 1 .. 4, and 10, 11: 癸酉 closes the first decade.
        {"甲子 乙丑 丙寅 丁卯", PillarsInOneDecade, true, "one decade"},
        {"甲子 乙丑 癸酉 甲戌", PillarsInOneDecade, false, "甲戌 opens the next decade"},
        {"甲子 丙寅 戊辰 庚午", AllYang, true, "four yang pillars"},
        {"甲子 丙寅 戊辰 辛未", AllYang, false, "a yin hour"},
    };
    for (const auto& c : cases) {
        // The temporary chart lives until the call has returned, so passing it by reference is
        // valid. EXPECT_EQ does not stop the loop, so one run reports every failing row with its
        // pillars and reason.
        EXPECT_EQ(c.fact(ChartFromPillars(c.pillars)), c.holds) << c.pillars << ": " << c.what;
    }
}

}  // namespace
}  // namespace bazi::report::rules
