// Whole report texts from the header to the section 命局生克制化, byte for byte in
// the GB encoding the files use, for charts that cover the layouts and settings.
// After a reviewed change: BAZI_UPDATE_GOLDEN=1 ./test_chart --gtest_filter='ChartGolden*'
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "../text/TempFolder.h"
#include "chart/CBaZiEx.h"
#include "text/GbCodec.h"

namespace bazi::chart {
namespace {

struct GoldenChart {
    const char* file;
    BirthInput input;
    SettingOverrides settings;
};

BirthInput Birth(const char* name, int y, int m, int d, int h, int mi, bool male, bool lunar = false,
                 bool leap = false) {
    BirthInput in;
    in.name = name;
    in.year = static_cast<std::int16_t>(y);
    in.month = static_cast<std::int16_t>(m);
    in.day = static_cast<std::int16_t>(d);
    in.hour = static_cast<std::int16_t>(h);
    in.minute = static_cast<std::int16_t>(mi);
    in.male = male ? 1 : 0;
    in.lunar = lunar ? 1 : 0;
    in.leap = leap ? 1 : 0;
    in.place = "未知";
    return in;
}

BirthInput At(BirthInput in, const char* place, float longitude, float latitude) {
    in.place = place;
    in.longitude = longitude;
    in.latitude = latitude;
    return in;
}

std::vector<GoldenChart> Charts() {
    return {
        {"man-gregorian.txt", Birth("张三", 1984, 2, 5, 10, 30, true), {}},
        {"woman-lunar-vertical.txt", Birth("李四", 1990, 8, 27, 15, 20, false, true),
         {{"pai", "1"}}},
        {"leap-month-year-branch.txt", Birth("王五", 2020, 4, 10, 8, 0, true, true, true),
         {{"selgua", "1"}}},
        {"true-solar-time.txt",
         At(Birth("赵六", 1975, 11, 30, 23, 40, false), "北京市-北京", 116.4f, 39.9f),
         {{"idate", "1"}}},
        {"local-time-lunar-luck.txt",
         At(Birth("孙七", 1949, 10, 1, 15, 0, true), "重庆市-重庆", 106.55f, 29.57f),
         {{"idate", "2"}, {"yundate", "1"}}},
        {"before-one-ad.txt", Birth("周八", -119, 3, 1, 12, 0, true), {}},
        {"special-pattern.txt", Birth("吴九", 1952, 2, 19, 6, 0, true), {}},
        {"late-zi-hour-middle-term.txt", Birth("郑十", 2008, 8, 8, 23, 30, false),
         {{"zishi", "1"}, {"mgong", "1"}}},
    };
}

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
