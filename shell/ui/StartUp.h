#pragma once
// What the desktop program decides before its window opens: its name, its command
// line (--root DIR, --help) and a notice when the program folder lacks its data.
#include <QString>
#include <QStringList>
#include <filesystem>
#include <optional>

namespace bazi::shell::ui {

// The program's name, in the window's caption and as the application's name.
inline constexpr const char* kApplicationName = "Morvane八字v6.9";

// The usage text of `bazi-gui --help`.
extern const char* const kGuiUsage;

struct StartArguments {
    bool help = false;                          // --help or -h: print the usage, start nothing
    std::optional<std::filesystem::path> root;  // --root DIR or --root=DIR
    QString error;                              // not empty: the command line is refused
};

// The program's own arguments (without the program name, after Qt took its own
// options such as -platform).
StartArguments ParseStartArguments(const QStringList& arguments);

// True when `arguments` ask for the usage; checked before the windowing system is
// opened, so that --help works without a display.
bool AsksForHelp(int argc, char* const argv[]);

// The warning for a program folder without its places table (dat/dili.ini): the
// province and city lists stay empty. Nothing when the file is there.
std::optional<QString> MissingPlacesNotice(const std::filesystem::path& programFolder);

}  // namespace bazi::shell::ui
