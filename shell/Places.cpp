#include "shell/Places.h"

#include <charconv>
#include <cmath>

#include "text/IniFile.h"

namespace bazi::shell {

namespace {

int LeadingInt(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    int v = 0;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    return r.ec == std::errc{} ? v : 0;
}

// The sign is the degrees' own, so that "-0:30" is -0.5 as "-116:24" is -116.4.
double DegreesMinutes(std::string_view part) {
    const auto colon = part.find(':');
    const std::string_view degreesText = part.substr(0, colon);
    const int degrees = LeadingInt(degreesText);
    const int minutes = colon == std::string_view::npos ? 0 : LeadingInt(part.substr(colon + 1));
    const bool negative = degreesText.find('-') != std::string_view::npos;
    const double size = std::fabs(static_cast<double>(degrees)) + minutes / 60.0;
    return negative ? -size : size;
}

}  // namespace

Coordinates ParsePlaceValue(std::string_view value) {
    const auto star = value.find('*');
    Coordinates c;
    c.longitude = static_cast<float>(DegreesMinutes(value.substr(0, star)));
    c.latitude = star == std::string_view::npos
                     ? 0.0f
                     : static_cast<float>(DegreesMinutes(value.substr(star + 1)));
    return c;
}

namespace {

// A decimal integer with an optional sign, nothing else.
bool IsInteger(std::string_view s) {
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) s.remove_prefix(1);
    if (s.empty()) return false;
    int value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    return ec == std::errc() && end == s.data() + s.size();
}

}  // namespace

std::optional<PlaceParts> SplitPlaceValue(std::string_view value) {
    if (value.empty()) value = kDefaultPlaceValue;
    const auto star = value.find('*');
    if (star == std::string_view::npos) return std::nullopt;
    const std::string_view lon = value.substr(0, star);
    const std::string_view lat = value.substr(star + 1);
    const auto c1 = lon.find(':');
    const auto c2 = lat.find(':');
    if (c1 == std::string_view::npos || c2 == std::string_view::npos) return std::nullopt;
    PlaceParts parts{std::string(lon.substr(0, c1)), std::string(lon.substr(c1 + 1)),
                     std::string(lat.substr(0, c2)), std::string(lat.substr(c2 + 1))};
    for (const std::string* p : {&parts.jingDu, &parts.jingFen, &parts.weiDu, &parts.weiFen})
        if (!IsInteger(*p)) return std::nullopt;
    return parts;
}

namespace {

// The checks a typed coordinate passes too: minutes 0-59, the degrees on the globe.
bool OnTheGlobe(const PlaceParts& parts, std::string_view value) {
    for (const std::string* minutes : {&parts.jingFen, &parts.weiFen}) {
        const int m = LeadingInt(*minutes);
        if (m < 0 || m > 59) return false;
    }
    const double longitude = DegreesMinutes(value.substr(0, value.find('*')));
    const double latitude = DegreesMinutes(value.substr(value.find('*') + 1));
    return std::fabs(longitude) <= 180.0 && std::fabs(latitude) <= 90.0;
}

}  // namespace

std::optional<Coordinates> PlaceCoordinates(std::string_view value) {
    const std::string_view stored = value.empty() ? kDefaultPlaceValue : value;
    const auto parts = SplitPlaceValue(stored);
    if (!parts || !OnTheGlobe(*parts, stored)) return std::nullopt;
    return ParsePlaceValue(stored);
}

PlaceLookup FindPlace(const std::filesystem::path& programFolder, std::string_view province,
                      std::string_view city) {
    PlaceLookup result;
    const auto path = programFolder / "dat" / "dili.ini";
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return result;
    const auto ini = text::IniFile::Open(path);
    if (!ini) return result;
    for (const auto& [key, value] : ini->ReadSectionValues(province)) {
        if (key != city) continue;
        result.value = value;
        const auto coordinates = PlaceCoordinates(value);
        if (!coordinates) {
            result.found = PlaceFound::BadValue;
            return result;
        }
        result.found = PlaceFound::Yes;
        result.coordinates = *coordinates;
        return result;
    }
    return result;
}

std::optional<Coordinates> LookupPlace(const std::filesystem::path& programFolder,
                                       std::string_view province, std::string_view city) {
    const PlaceLookup place = FindPlace(programFolder, province, city);
    if (place.found != PlaceFound::Yes) return std::nullopt;
    return place.coordinates;
}

}  // namespace bazi::shell
