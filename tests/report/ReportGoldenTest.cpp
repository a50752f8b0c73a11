// Whole reports, as far as their sections exist, byte for byte in the GB encoding the
// files use, for the charts of the chart golden files. The present is fixed, so the
// month verses fall on the same ages every run.
// After a reviewed change: BAZI_UPDATE_GOLDEN=1 ./test_report --gtest_filter='ReportGolden*'
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "../chart/GoldenCharts.h"
#include "../text/TempFolder.h"
#include "chart/CBaZiEx.h"
#include "report/ReportDriver.h"
#include "text/GbCodec.h"

namespace bazi::report {
namespace {

TEST(ReportGoldenTest, ReportsMatchTheReviewedTexts) {
    const bool update = std::getenv("BAZI_UPDATE_GOLDEN") != nullptr;
    const std::filesystem::path dir =
        std::filesystem::path(BAZI_SOURCE_DIR) / "tests/golden/report";
    text::test::TempFolder folder;
    for (const auto& chart : chart::golden::Charts()) {
        chart::CBaZiEx engine(folder.path());
        InstallReportWriter(engine);
        engine.SetLocalClock([] { return calendar::MakeCalendarDate(2026, 12, 21, 10, 0); });
        engine.SetSettingOverrides(chart.settings);
        ASSERT_TRUE(engine.Compute(chart.input)) << chart.file << ": " << engine.ErrorText();
        const auto gb = text::Utf8ToGb(engine.ReportText());
        ASSERT_TRUE(gb) << chart.file << ": text without a GB code";
        const auto path = dir / chart.file;
        std::string error;
        if (update) {
            std::filesystem::create_directories(dir);
            ASSERT_TRUE(text::WriteFileAtomically(path, *gb, &error)) << error;
            continue;
        }
        std::string expected;
        ASSERT_TRUE(text::ReadFileBytes(path, 1 << 22, expected, &error))
            << chart.file << ": " << error;
        EXPECT_EQ(expected, *gb) << chart.file;
    }
}

}  // namespace
}  // namespace bazi::report
