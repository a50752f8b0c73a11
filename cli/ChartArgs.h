#pragma once
// The birth options every chart command takes: who, when, where, and the
// prediction settings that take the place of the settings file's.
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "chart/CBaZiEx.h"
#include "chart/ChartRecord.h"
#include "chart/ChartSettings.h"
#include "cli/Commands.h"

namespace bazi::cli {

struct BirthOptions {
    chart::BirthInput input;
    chart::SettingOverrides settings;  // --KEY VALUE for the keys of section `set`
    std::optional<std::string> root;   // --root DIR
    bool json = false;                 // --json
    bool gb = false;                   // --gb: the report's own bytes (GB18030, CRLF)
    bool color = false;                // --color: the report's colours as ANSI codes
    bool help = false;
    bool coordinatesGiven = false;  // --longitude or --latitude
    // Whatever was not a birth option, in order.
    Args rest;
};

// Help text of the birth options (UTF-8), for the commands' --help.
extern const char* const kBirthOptionsHelp;

// Parses the options. A date is required unless --help is given. False with a
// usage message in `error`.
bool ParseBirthOptions(const Args& args, BirthOptions& out, std::string& error);

// The program folder of --root DIR, else the program's own; false with an error text.
bool ResolveProgramFolder(const std::optional<std::string>& root, std::filesystem::path& folder,
                          std::string& error);

// Looks up --place "province-city" in the places table once the folder is known,
// unless --longitude / --latitude were given. False, with the message in `error`, when
// the table lists the place with coordinates off the globe.
bool ApplyPlaceTable(const std::filesystem::path& folder, BirthOptions& options,
                     std::string& error);

// The chart of `input` under the settings of `folder` with `overrides`: null, with
// the reason written to `err`, when the birth is refused. A settings file that cannot
// be read is said on `err` (its defaults are used).
std::unique_ptr<chart::CBaZiEx> ComputeChart(const std::filesystem::path& folder,
                                             const chart::BirthInput& input,
                                             const chart::SettingOverrides& overrides,
                                             std::ostream& err);

// The chart the options ask for: the program folder resolved, the place looked up,
// the setting overrides applied and the whole report writer installed (so that the
// report and the fortune scores exist). Null, with the reason written to `err`, when
// the folder cannot be used or the birth is refused.
std::unique_ptr<chart::CBaZiEx> ComputeRequestedChart(BirthOptions& options, std::ostream& err);

}  // namespace bazi::cli
