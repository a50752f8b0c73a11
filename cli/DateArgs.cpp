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
    if (!year || pos != text.size() || *year == 0) return std::nullopt;
    return calendar::HistoricalToAstronomical(negative ? -*year : *year);
}

std::optional<calendar::CalendarDate> ParseTypedDate(std::string_view text) {
    std::size_t pos = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (negative) pos = 1;
    const auto year = ReadNumber(text, pos, 5);
    if (!year || *year == 0 || pos >= text.size() || text[pos] != '-') return std::nullopt;
    ++pos;
    const auto month = ReadNumber(text, pos, 2);
    if (!month || pos >= text.size() || text[pos] != '-') return std::nullopt;
    ++pos;
    const auto day = ReadNumber(text, pos, 2);
    if (!day) return std::nullopt;
    int hour = 0;
    int minute = 0;
    if (pos < text.size()) {
        if (text[pos] != 'T' && text[pos] != ' ') return std::nullopt;
        ++pos;
        const auto h = ReadNumber(text, pos, 2);
        if (!h || pos >= text.size() || text[pos] != ':') return std::nullopt;
        ++pos;
        const auto mi = ReadNumber(text, pos, 2);
        if (!mi || pos != text.size()) return std::nullopt;
        hour = *h;
        minute = *mi;
    }
    if (*month < 1 || *month > 12 || *day < 1 || *day > 31 || hour > 23 || minute > 59)
        return std::nullopt;
    // Years far outside the accepted range are kept far outside it (and refused with
    // the range message), not wrapped into the 16-bit field.
    const int typedYear = std::min(*year, 30000);
    calendar::CalendarDate date;
    date.year = static_cast<std::int16_t>(
        calendar::HistoricalToAstronomical(negative ? -typedYear : typedYear));
    date.month = static_cast<std::int16_t>(*month);
    date.day = static_cast<std::int16_t>(*day);
    date.hour = static_cast<std::int16_t>(hour);
    date.minute = static_cast<std::int16_t>(minute);
    return date;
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

}  // namespace bazi::cli
