#pragma once
// The places table dat/dili.ini: one section per province, one key per city or
// county, the value "D1:M1*D2:M2" (longitude degrees and minutes, latitude degrees
// and minutes; east and north positive).
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace bazi::shell {

struct Coordinates {
    float longitude = 120.0f;  // degrees east
    float latitude = 30.0f;    // degrees north
};

// Value of a key with no value, and the place text of an unknown birthplace.
inline constexpr std::string_view kDefaultPlaceValue = "120:0*30:0";
inline constexpr std::string_view kUnknownPlace = "未知";

// Reads "D1:M1*D2:M2" as degrees + minutes / 60 (the minutes are added also when the
// degrees are negative); a part that is not a number counts as 0.
Coordinates ParsePlaceValue(std::string_view value);

// The coordinates of a city of a province in the places table of a program folder;
// nullopt when the file, the province or the city is not there.
std::optional<Coordinates> LookupPlace(const std::filesystem::path& programFolder,
                                       std::string_view province, std::string_view city);

}  // namespace bazi::shell
