// Whole reports byte for byte in the GB encoding the files use, for charts that cover
// the layouts and settings: tests/golden/report holds the whole reports (the present is
// fixed, so the month verses fall on the same ages every run), tests/golden/chart the
// part the chart engine's facts show most directly, from the header to the section
// 命局生克制化.
// After a reviewed change: BAZI_UPDATE_GOLDEN=1 ./test_report --gtest_filter='*Golden*'
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "../chart/GoldenCharts.h"
#include "../text/TempFolder.h"
#include "chart/CBaZiEx.h"
#include "report/BalanceSection.h"
#include "report/ReportDriver.h"
#include "text/GbCodec.h"

namespace bazi::report {
namespace {

// Compares `text` with the golden file, or rewrites the file when BAZI_UPDATE_GOLDEN is set.
void ExpectGolden(const std::filesystem::path& path, const std::string& text) {
    const auto gb = text::Utf8ToGb(text);
    ASSERT_TRUE(gb) << path << ": text without a GB code";
    std::string error;
    if (std::getenv("BAZI_UPDATE_GOLDEN") != nullptr) {
        std::filesystem::create_directories(path.parent_path());
        ASSERT_TRUE(text::WriteFileAtomically(path, *gb, &error)) << error;
        return;
    }
    std::string expected;
    ASSERT_TRUE(text::ReadFileBytes(path, 1 << 22, expected, &error)) << path << ": " << error;
    EXPECT_EQ(expected, *gb) << path;
}

const std::filesystem::path kGolden = std::filesystem::path(BAZI_SOURCE_DIR) / "tests/golden";

TEST(ReportGoldenTest, ReportsMatchTheReviewedTexts) {
    text::test::TempFolder folder;
    for (const auto& chart : chart::golden::Charts()) {
        chart::CBaZiEx engine(folder.path());
        engine.SetLocalClock([] { return calendar::MakeCalendarDate(2026, 12, 21, 10, 0); });
        engine.SetSettingOverrides(chart.settings);
        ASSERT_TRUE(engine.Compute(chart.input)) << chart.file << ": " << engine.ErrorText();
        ExpectGolden(kGolden / "report" / chart.file, WriteReport(engine));
    }
}

TEST(ChartGoldenTest, HeaderToBalanceSectionMatchTheReviewedTexts) {
    text::test::TempFolder folder;
    for (const auto& chart : chart::golden::Charts()) {
        chart::CBaZiEx engine(folder.path());
        engine.SetSettingOverrides(chart.settings);
        ASSERT_TRUE(engine.Compute(chart.input)) << chart.file << ": " << engine.ErrorText();
        std::string text = engine.BaseReportText();
        if (engine.Record().settings.SectionOn(2)) {
            WriteBalanceSection(engine.Record(), text);
            text += HintLine(901);
        }
        ExpectGolden(kGolden / "chart" / chart.file, text);
    }
}

}  // namespace
}  // namespace bazi::report
