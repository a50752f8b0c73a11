#pragma once
// Dates as users type them on the command line: YYYY-MM-DD or YYYY-MM-DDTHH:MM,
// historical years (no year 0, -120 for 120 BC).
#include <optional>
#include <string>
#include <string_view>

#include "calendar/CalendarDate.h"

namespace bazi::cli {

// Year 0 reads as this year, far outside the accepted range, so that the commands
// refuse it with the system's range message, which says that there is no year 0.
inline constexpr int kYearZeroReading = 30001;

// Parses a typed date (and optional time) into an astronomical CalendarDate.
// Only the shape and the field ranges are checked here; calendar validity and the
// year range are the engine's business (year 0: kYearZeroReading).
std::optional<calendar::CalendarDate> ParseTypedDate(std::string_view text);
// Parses a typed year ("-120", "2000"); returns the astronomical year (year 0:
// kYearZeroReading).
std::optional<int> ParseTypedYear(std::string_view text);
// What is wrong with a typed date ParseTypedDate refuses, as a message naming the
// text: the forms it should have (with the hint that BC years are negative when
// `bcHint`), and the field outside its range when that is what is wrong.
// Empty for a date ParseTypedDate takes.
std::string TypedDateError(std::string_view text, bool bcHint = false);
// True for an argument that is meant as a date: a digit (after an optional '-') and
// then only digits and the separators of dates and times, at least one of "-/.".
bool LooksLikeDate(std::string_view text);
// What is wrong with a typed year ParseTypedYear refuses.
std::string TypedYearError(std::string_view text);
// "2000-01-01 00:00" in historical numbering.
std::string FormatDate(const calendar::CalendarDate& date, bool withTime);
// "Y-MM-DD HH:MM:SS", the year as typed (negative BC, no year 0).
std::string FormatMoment(const calendar::CalendarDate& date);

}  // namespace bazi::cli
