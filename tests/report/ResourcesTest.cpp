// The compiled-in texts are complete: every numbered resource the report reads is
// there, and the knowledge texts have their full shape.
#include <gtest/gtest.h>

#include "report/ReportDriver.h"
#include "resources/Strings.h"
#include "text/GbText.h"

namespace bazi::report {
namespace {

TEST(ResourcesTest, EveryNumberedTextIsThere) {
    struct Range {
        const char* what;
        int first, last;
    };
    const Range ranges[] = {
        {"section hints", 900, 912},
        {"hexagram verses", 1001, 1064},
        {"year-pillar verdicts", 1100, 1159},
        {"lunar-month verdicts", 1201, 1212},
        {"lunar-day verdicts", 1221, 1250},
        {"hour verdicts", 1260, 1271},
        {"month verses", 1301, 1335},
        {"position verdicts", 5101, 5140},
        {"stage texts", 5301, 5312},
        {"yearly verdicts", 5321, 5340},
        {"men's bone-weight verses", 7031, 7081},
        {"women's bone-weight verses", 8001, 8051},
        {"star explanations", 8060, 8104},
        {"palace texts", 8230, 8241},
        {"planet texts", 8250, 8256},
        {"pair verdicts", 8500, 8599},
        {"two-ends readings", 8600, 9199},
    };
    for (const auto& r : ranges) {
        EXPECT_EQ(resources::StringResourceCount(r.first, r.last),
                  static_cast<std::size_t>(r.last - r.first + 1))
            << r.what;
        for (int id = r.first; id <= r.last; ++id) {
            EXPECT_FALSE(resources::StringResource(id).empty()) << r.what << " " << id;
        }
    }
    // The climate texts: 12 months of each day stem, at 8300 + 20 (s - 1) + m.
    for (int s = 1; s <= 10; ++s) {
        for (int m = 0; m < 12; ++m) {
            EXPECT_TRUE(resources::HasStringResource(8300 + 20 * (s - 1) + m)) << s << " " << m;
        }
    }
    // The 64 hexagram names in 8-byte slots.
    EXPECT_EQ(text::gbWidth(resources::StringResource(5503)), 64u * 8u);
}

TEST(ResourcesTest, KnowledgeTextsHaveTheirShape) {
    const auto sanming = KnowledgeLines("sanming");
    ASSERT_GE(sanming.size(), 840u);
    for (std::size_t i = 0; i < 840; ++i) EXPECT_FALSE(sanming[i].empty()) << i;
    int sections = 0;
    for (const auto* name : {"qt01", "qt02"}) {
        for (const auto line : KnowledgeLines(name)) sections += line == "[end]";
    }
    EXPECT_EQ(sections, 120);
}

}  // namespace
}  // namespace bazi::report
