#include "cli/BirthArgs.h"

#include <charconv>
#include <cmath>

#include "cli/DateArgs.h"
#include "text/GbCodec.h"

namespace bazi::cli {

namespace {

// Degrees as "116.4" or "116:24" (degrees and minutes). The sign is the degrees':
// "-116:24" is -(116 + 24/60) = -116.4, and "-0:30" is -0.5.
std::optional<float> Degrees(std::string_view text) {
    const std::size_t colon = text.find(':');
    if (colon != std::string_view::npos) {
        const bool negative = text.starts_with('-');
        const auto d = ParseInteger(text.substr(negative ? 1 : 0, colon - (negative ? 1 : 0)));
        const auto m = ParseInteger(text.substr(colon + 1));
        if (!d || *d < 0 || !m || *m < 0 || *m > 59) return std::nullopt;
        const double size = *d + *m / 60.0;
        return static_cast<float>(negative ? -size : size);
    }
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return static_cast<float>(value);
}

// "HH:MM" of 0-23 hours and 0-59 minutes.
std::optional<BirthTime> Time(std::string_view text) {
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    const auto h = ParseInteger(text.substr(0, colon));
    const auto m = ParseInteger(text.substr(colon + 1));
    if (!h || !m || *h < 0 || *h > 23 || *m < 0 || *m > 59) return std::nullopt;
    return BirthTime{static_cast<std::int16_t>(*h), static_cast<std::int16_t>(*m)};
}

}  // namespace

std::optional<int> ParseInteger(std::string_view text) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

bool IsBirthValueOption(std::string_view option) {
    return option == "--date" || option == "--time" || option == "--name" || option == "--place" ||
           option == "--longitude" || option == "--latitude";
}

bool IsBirthFlag(std::string_view option) {
    return option == "--lunar" || option == "--leap" || option == "--male" || option == "--female";
}

void ReadBirthFlag(std::string_view flag, BirthArgs& birth) {
    if (flag == "--lunar") birth.lunar = true;
    if (flag == "--leap") birth.leap = true;
    if (flag == "--male") birth.male = true;
    if (flag == "--female") birth.male = false;
}

bool ReadBirthValue(std::string_view option, std::string_view value, DateMessage dateMessage,
                    BirthArgs& birth, std::string& error) {
    if ((option == "--name" || option == "--place") && !text::IsValidUtf8(value)) {
        error = std::string(option) + " 的值不是有效的 UTF-8 文本（命令行参数须为 UTF-8）";
        return false;
    }
    if (option == "--name") {
        birth.name = std::string(value);
    } else if (option == "--place") {
        birth.place = std::string(value);
    } else if (option == "--date") {
        birth.date = ParseTypedDate(value);
        if (!birth.date) {
            error = TypedDateError(value, dateMessage == DateMessage::FormsAndBc);
            return false;
        }
    } else if (option == "--time") {
        birth.time = Time(value);
        if (!birth.time) {
            error = "时间格式应为 HH:MM（0-23 时，0-59 分）: " + std::string(value);
            return false;
        }
    } else if (option == "--longitude" || option == "--latitude") {
        const bool longitude = option == "--longitude";
        const auto degrees = Degrees(value);
        if (!degrees || std::fabs(*degrees) > (longitude ? 180.0f : 90.0f)) {
            error = std::string(longitude ? "经度在-180到180之间" : "纬度在-90到90之间") + ": " +
                    std::string(value);
            return false;
        }
        (longitude ? birth.longitude : birth.latitude) = *degrees;
    }
    return true;
}

}  // namespace bazi::cli
