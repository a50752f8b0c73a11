// Whole report texts from the header to the section 命局生克制化, byte for byte in
// the GB encoding the files use, for charts that cover the layouts and settings.
// After a reviewed change: BAZI_UPDATE_GOLDEN=1 ./test_chart --gtest_filter='ChartGolden*'
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "../text/TempFolder.h"
#include "GoldenCharts.h"
#include "chart/CBaZiEx.h"
#include "text/GbCodec.h"

namespace bazi::chart {
namespace {

using golden::Charts;

TEST(ChartGoldenTest, ReportsMatchTheReviewedTexts) {
    const bool update = std::getenv("BAZI_UPDATE_GOLDEN") != nullptr;
    const std::filesystem::path dir = std::filesystem::path(BAZI_SOURCE_DIR) / "tests/golden/chart";
    text::test::TempFolder folder;
    for (const auto& chart : Charts()) {
        CBaZiEx engine(folder.path());
        engine.SetSettingOverrides(chart.settings);
        ASSERT_TRUE(engine.Compute(chart.input)) << chart.file << ": " << engine.ErrorText();
        const auto gb = text::Utf8ToGb(engine.ReportText());
        ASSERT_TRUE(gb) << chart.file << ": text without a GB code";
        const auto path = dir / chart.file;
        std::string error;
        if (update) {
            ASSERT_TRUE(text::WriteFileAtomically(path, *gb, &error)) << error;
            continue;
        }
        std::string expected;
        ASSERT_TRUE(text::ReadFileBytes(path, 1 << 20, expected, &error))
            << chart.file << ": " << error;
        EXPECT_EQ(expected, *gb) << chart.file;
    }
}

}  // namespace
}  // namespace bazi::chart
