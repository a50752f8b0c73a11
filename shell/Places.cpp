#include "shell/Places.h"

#include <charconv>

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

float DegreesMinutes(std::string_view part) {
    const auto colon = part.find(':');
    const int degrees = LeadingInt(part.substr(0, colon));
    const int minutes = colon == std::string_view::npos ? 0 : LeadingInt(part.substr(colon + 1));
    return static_cast<float>(degrees) + static_cast<float>(minutes) / 60.0f;
}

}  // namespace

Coordinates ParsePlaceValue(std::string_view value) {
    const auto star = value.find('*');
    Coordinates c;
    c.longitude = DegreesMinutes(value.substr(0, star));
    c.latitude = star == std::string_view::npos ? 0.0f : DegreesMinutes(value.substr(star + 1));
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

std::optional<Coordinates> LookupPlace(const std::filesystem::path& programFolder,
                                       std::string_view province, std::string_view city) {
    const auto path = programFolder / "dat" / "dili.ini";
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return std::nullopt;
    const auto ini = text::IniFile::Open(path);
    if (!ini) return std::nullopt;
    for (const auto& [key, value] : ini->ReadSectionValues(province)) {
        if (key != city) continue;
        if (!SplitPlaceValue(value)) return std::nullopt;
        return ParsePlaceValue(value.empty() ? kDefaultPlaceValue : value);
    }
    return std::nullopt;
}

}  // namespace bazi::shell
