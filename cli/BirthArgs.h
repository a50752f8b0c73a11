#pragma once
// The birth options the chart commands (bazi chart, view, script run) and the case
// commands (bazi cases add, edit) share, and the one reading of their values:
//   --date YYYY-MM-DD[THH:MM]  --time HH:MM  --lunar  --leap  --male | --female
//   --name NAME  --place 省-市  --longitude DEG  --latitude DEG
// What was given is gathered in a BirthArgs; each command then applies it to its own
// record (and takes its own further options, a bare date, --solar, --province, ...).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "calendar/CalendarDate.h"

namespace bazi::cli {

struct BirthTime {
    std::int16_t hour = 0;    // [0, 23]
    std::int16_t minute = 0;  // [0, 59]
};

// The birth options given; each is unset when it was not.
struct BirthArgs {
    std::optional<std::string> name;             // --name, as typed
    std::optional<calendar::CalendarDate> date;  // --date; astronomical year
    std::optional<BirthTime> time;               // --time
    bool lunar = false;                          // --lunar
    bool leap = false;                           // --leap
    std::optional<bool> male;                    // --male, --female: the last one given
    std::optional<std::string> place;            // --place, as typed
    std::optional<float> longitude, latitude;    // --longitude, --latitude: degrees
};

// The wording of the message for a date that is not understood: the chart commands
// name the two forms; the case commands also say that BC years are negative.
enum class DateMessage { Forms, FormsAndBc };

// True for the birth options that take a value: --date, --time, --name, --place,
// --longitude, --latitude.
bool IsBirthValueOption(std::string_view option);
// True for the birth flags: --lunar, --leap, --male, --female.
bool IsBirthFlag(std::string_view option);

// Takes a birth flag into `birth`.
void ReadBirthFlag(std::string_view flag, BirthArgs& birth);
// Reads the value of a birth value option into `birth`. False, with the message in
// `error`, when the value is not understood.
bool ReadBirthValue(std::string_view option, std::string_view value, DateMessage dateMessage,
                    BirthArgs& birth, std::string& error);

// A whole decimal number and nothing else ("12", "-3"); nothing for any other text.
std::optional<int> ParseInteger(std::string_view text);

}  // namespace bazi::cli
