#pragma once
// The places table dat/dili.ini: one section per province, one key per city or
// county, the value "D1:M1*D2:M2" (longitude degrees and minutes, latitude degrees
// and minutes; east and north positive).
#include <filesystem>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

namespace bazi::shell {

struct Coordinates {
    float longitude = 120.0f;  // degrees east
    float latitude = 30.0f;    // degrees north
};

// The provinces of the birth-data panel, in its order; the last entry stands for an
// unknown birthplace and has no cities in the places table.
inline constexpr std::string_view kProvinces[] = {
    "福建省", "北京市", "天津市", "河北省", "山西省", "内蒙古", "辽宁省", "吉林省", "黑龙江省",
    "上海市", "江苏省", "浙江省", "安徽省", "江西省", "山东省", "河南省", "湖北省", "湖南省",
    "广东省", "广西",   "海南省", "四川省", "重庆市", "贵州省", "云南省", "西藏",   "陕西省",
    "甘肃省", "青海省", "宁夏",   "新疆",   "台湾省", "香港",   "澳门",   "未知地"};
inline constexpr int kProvinceCount = static_cast<int>(std::size(kProvinces));

// Value of a key with no value, and the place text of an unknown birthplace.
inline constexpr std::string_view kDefaultPlaceValue = "120:0*30:0";
inline constexpr std::string_view kUnknownPlace = "未知";

// Reads "D1:M1*D2:M2" as degrees and minutes / 60 with the sign of the degrees:
// "-116:24" is -(116 + 24/60) = -116.4. A part that is not a number counts as 0.
Coordinates ParsePlaceValue(std::string_view value);

// The four parts of a stored value "D1:M1*D2:M2", as text, unchanged.
struct PlaceParts {
    std::string jingDu, jingFen, weiDu, weiFen;
};
// Splits a value at its first '*' and each half at its first ':'; an empty value
// reads as "120:0*30:0". nullopt when a part is missing or is not a decimal integer:
// such a (hand-edited) entry is skipped wherever the table is listed or looked up.
std::optional<PlaceParts> SplitPlaceValue(std::string_view value);

// The coordinates of a stored value (empty reads as "120:0*30:0"); nullopt when it
// does not split, a minute is outside 0-59, or the place is off the globe (longitude
// outside -180..180, latitude outside -90..90). The main window lists a city only
// when this gives its coordinates.
std::optional<Coordinates> PlaceCoordinates(std::string_view value);

// What the places table says of one city.
enum class PlaceFound {
    Yes,        // listed, with coordinates on the globe
    NotListed,  // no file, province or city of that name
    BadValue,   // listed, but its value does not parse, a minute is outside 0-59, or the
                // longitude is outside -180..180 or the latitude outside -90..90
};
struct PlaceLookup {
    PlaceFound found = PlaceFound::NotListed;
    Coordinates coordinates;  // when found == Yes
    std::string value;        // the stored value, when the city is listed
};
PlaceLookup FindPlace(const std::filesystem::path& programFolder, std::string_view province,
                      std::string_view city);

// The coordinates of a city of a province in the places table of a program folder;
// nullopt unless FindPlace finds them.
std::optional<Coordinates> LookupPlace(const std::filesystem::path& programFolder,
                                       std::string_view province, std::string_view city);

}  // namespace bazi::shell
