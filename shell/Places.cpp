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

std::optional<Coordinates> LookupPlace(const std::filesystem::path& programFolder,
                                       std::string_view province, std::string_view city) {
    const auto path = programFolder / "dat" / "dili.ini";
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return std::nullopt;
    const auto ini = text::IniFile::Open(path);
    if (!ini) return std::nullopt;
    for (const auto& [key, value] : ini->ReadSectionValues(province)) {
        if (key == city) return ParsePlaceValue(value.empty() ? kDefaultPlaceValue : value);
    }
    return std::nullopt;
}

}  // namespace bazi::shell
