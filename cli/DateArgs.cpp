#include "cli/DateArgs.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace bazi::cli {

namespace {

// Reads an unsigned decimal of 1..maxDigits digits at `pos`.
std::optional<int> ReadNumber(std::string_view text, std::size_t& pos, std::size_t maxDigits) {
    const std::size_t start = pos;
    while (pos < text.size() && pos - start < maxDigits && text[pos] >= '0' && text[pos] <= '9')
        ++pos;
    if (pos == start) return std::nullopt;
    int value = 0;
    std::from_chars(text.data() + start, text.data() + pos, value);
    return value;
}

}  // namespace

std::optional<int> ParseTypedYear(std::string_view text) {
    std::size_t pos = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (negative) pos = 1;
    const auto year = ReadNumber(text, pos, 5);
    if (!year || pos != text.size()) return std::nullopt;
    if (*year == 0) return kYearZeroReading;
    return calendar::HistoricalToAstronomical(negative ? -*year : *year);
}

namespace {

// The reading of a typed date: the date, or what is wrong with it.
std::optional<calendar::CalendarDate> ReadTypedDate(std::string_view text, std::string* reason) {
    auto wrong = [&](const char* what) -> std::optional<calendar::CalendarDate> {
        if (reason) *reason = what;
        return std::nullopt;
    };
    std::size_t pos = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (negative) pos = 1;
    const auto year = ReadNumber(text, pos, 5);
    if (!year || pos >= text.size() || text[pos] != '-') return wrong("");
    ++pos;
    const auto month = ReadNumber(text, pos, 2);
    if (!month || pos >= text.size() || text[pos] != '-') return wrong("");
    ++pos;
    const auto day = ReadNumber(text, pos, 2);
    if (!day) return wrong("");
    int hour = 0;
    int minute = 0;
    if (pos < text.size()) {
        if (text[pos] != 'T' && text[pos] != ' ') return wrong("");
        ++pos;
        const auto h = ReadNumber(text, pos, 2);
        if (!h || pos >= text.size() || text[pos] != ':') return wrong("");
        ++pos;
        const auto mi = ReadNumber(text, pos, 2);
        if (!mi || pos != text.size()) return wrong("");
        hour = *h;
        minute = *mi;
    }
    if (*month < 1 || *month > 12) return wrong("月应在1到12之间");
    if (*day < 1 || *day > 31) return wrong("日应在1到31之间");
    if (hour > 23) return wrong("时应在0到23之间");
    if (minute > 59) return wrong("分应在0到59之间");
    // Years far outside the accepted range are kept far outside it (and refused with
    // the range message), not wrapped into the 16-bit field.
    const int typedYear = std::min(*year, 30000);
    calendar::CalendarDate date;
    date.year = static_cast<std::int16_t>(
        *year == 0 ? kYearZeroReading
                   : calendar::HistoricalToAstronomical(negative ? -typedYear : typedYear));
    date.month = static_cast<std::int16_t>(*month);
    date.day = static_cast<std::int16_t>(*day);
    date.hour = static_cast<std::int16_t>(hour);
    date.minute = static_cast<std::int16_t>(minute);
    return date;
}

}  // namespace

std::optional<calendar::CalendarDate> ParseTypedDate(std::string_view text) {
    return ReadTypedDate(text, nullptr);
}

std::string TypedDateError(std::string_view text, bool bcHint) {
    std::string reason;
    if (ReadTypedDate(text, &reason)) return {};
    std::string message = bcHint ? "日期格式应为 YYYY-MM-DD 或 YYYY-MM-DDTHH:MM（公元前用负数）: "
                                 : "日期格式应为 YYYY-MM-DD 或 YYYY-MM-DDTHH:MM: ";
    message += text;
    if (!reason.empty()) message += "（" + reason + "）";
    return message;
}

bool LooksLikeDate(std::string_view text) {
    if (text.starts_with('-')) text.remove_prefix(1);
    return !text.empty() && text[0] >= '0' && text[0] <= '9' &&
           text.find_first_not_of("0123456789-/.:T ") == std::string_view::npos &&
           text.find_first_of("-/.") != std::string_view::npos;
}

std::string TypedYearError(std::string_view text) {
    if (ParseTypedYear(text)) return {};
    return "年份应为整数（公元前用负数）: " + std::string(text);
}

std::string FormatDate(const calendar::CalendarDate& date, bool withTime) {
    char buf[48];
    const int year = calendar::AstronomicalToHistorical(date.year);
    if (withTime)
        std::snprintf(buf, sizeof buf, "%d-%02d-%02d %02d:%02d", year, date.month, date.day,
                      date.hour, date.minute);
    else
        std::snprintf(buf, sizeof buf, "%d-%02d-%02d", year, date.month, date.day);
    return buf;
}

std::string FormatMoment(const calendar::CalendarDate& date) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%d-%02d-%02d %02d:%02d:%02d",
                  calendar::AstronomicalToHistorical(date.year), date.month, date.day, date.hour,
                  date.minute, date.second);
    return buf;
}

}  // namespace bazi::cli
