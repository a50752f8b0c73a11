// The places table: stored values split and read, cities looked up.
#include <gtest/gtest.h>

#include <fstream>

#include "shell/Places.h"
#include "tests/text/TempFolder.h"
#include "text/GbCodec.h"

namespace {

using bazi::shell::LookupPlace;
using bazi::shell::ParsePlaceValue;
using bazi::shell::SplitPlaceValue;

TEST(Places, SplitValues) {
    const auto parts = SplitPlaceValue("-75:30*40:15");
    ASSERT_TRUE(parts);
    EXPECT_EQ(parts->jingDu, "-75");
    EXPECT_EQ(parts->weiFen, "15");
    EXPECT_TRUE(SplitPlaceValue(""));  // reads as the default value
    for (const char* bad : {"abc", "120:0", "120*30", "120:x*30:0", "120:0*30:", "abc*30:0"})
        EXPECT_FALSE(SplitPlaceValue(bad)) << bad;
}

TEST(Places, MinutesAreAddedAlsoToNegativeDegrees) {
    const auto c = ParsePlaceValue("-75:30*40:15");
    EXPECT_FLOAT_EQ(c.longitude, -74.5f);
    EXPECT_FLOAT_EQ(c.latitude, 40.25f);
}

TEST(Places, LookupSkipsValuesThatDoNotParse) {
    bazi::text::test::TempFolder tmp;
    std::filesystem::create_directories(tmp.path() / "dat");
    std::ofstream(tmp.path() / "dat" / "dili.ini", std::ios::binary)
        << *bazi::text::Utf8ToGb("[北京市]\r\n北京=116:28*39:54\r\n坏值=121:30\r\n空值=\r\n");
    const auto beijing = LookupPlace(tmp.path(), "北京市", "北京");
    ASSERT_TRUE(beijing);
    EXPECT_FLOAT_EQ(beijing->latitude, 39.9f);
    EXPECT_FALSE(LookupPlace(tmp.path(), "北京市", "坏值"));
    EXPECT_FALSE(LookupPlace(tmp.path(), "北京市", "上海"));
    EXPECT_FALSE(LookupPlace(tmp.path(), "上海市", "北京"));
    const auto empty = LookupPlace(tmp.path(), "北京市", "空值");
    ASSERT_TRUE(empty);
    EXPECT_FLOAT_EQ(empty->longitude, 120.0f);
}

}  // namespace
