// The places table: stored values split and read, cities looked up.
#include <gtest/gtest.h>

#include <fstream>

#include "shell/Places.h"
#include "tests/text/TempFolder.h"
#include "text/GbCodec.h"

namespace {

using bazi::shell::FindPlace;
using bazi::shell::LookupPlace;
using bazi::shell::ParsePlaceValue;
using bazi::shell::PlaceFound;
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

TEST(Places, TheSignOfTheDegreesIsTheSignOfTheWhole) {
    const struct {
        const char* value;
        float longitude, latitude;
    } cases[] = {
        {"-75:30*40:15", -75.5f, 40.25f}, {"-116:24*-39:54", -116.4f, -39.9f},
        {"116:24*39:54", 116.4f, 39.9f},  {"-0:30*-0:15", -0.5f, -0.25f},
        {"+10:30*0:0", 10.5f, 0.0f},
    };
    for (const auto& c : cases) {
        const auto parsed = ParsePlaceValue(c.value);
        EXPECT_FLOAT_EQ(parsed.longitude, c.longitude) << c.value;
        EXPECT_FLOAT_EQ(parsed.latitude, c.latitude) << c.value;
    }
}

TEST(Places, ValuesOffTheGlobeAreBadValues) {
    const struct {
        const char* value;
        bool found;
    } cases[] = {
        {"180:0*90:0", true},
        {"-180:0*-90:0", true},
        {"179:59*89:59", true},
        {"999:99*-99:-99", false},
        {"2147483647:2147483647*1:1", false},
        {"180:1*30:0", false},
        {"-180:1*30:0", false},
        {"120:0*90:1", false},
        {"120:60*30:0", false},
        {"120:-1*30:0", false},
        {"120:0*30:60", false},
    };
    bazi::text::test::TempFolder tmp;
    std::filesystem::create_directories(tmp.path() / "dat");
    std::string table = "[北京市]\r\n";
    for (std::size_t i = 0; i < std::size(cases); ++i)
        table += "城" + std::to_string(i) + "=" + cases[i].value + "\r\n";
    std::ofstream(tmp.path() / "dat" / "dili.ini", std::ios::binary)
        << *bazi::text::Utf8ToGb(table);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto place = FindPlace(tmp.path(), "北京市", "城" + std::to_string(i));
        EXPECT_EQ(place.found, cases[i].found ? PlaceFound::Yes : PlaceFound::BadValue)
            << cases[i].value;
        EXPECT_EQ(place.value, cases[i].value);
        EXPECT_EQ(LookupPlace(tmp.path(), "北京市", "城" + std::to_string(i)).has_value(),
                  cases[i].found)
            << cases[i].value;
    }
    EXPECT_EQ(FindPlace(tmp.path(), "北京市", "上海").found, PlaceFound::NotListed);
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
