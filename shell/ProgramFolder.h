#pragma once
// The program folder: where the system keeps its data folders (dat/, bazi_f/,
// script/, skins/). One function decides it for every part of the system.
//
// - A folder given by the user (--root DIR) is used as it is.
// - A build tree or an unpacked portable copy keeps its data beside the program:
//   the folder of the executable, when it is writable and not an installed bin/.
// - An installed program cannot write beside itself; there the user's data folder
//   is used ($XDG_DATA_HOME/bazi, else ~/.local/share/bazi), created on first start
//   and seeded from the installed defaults (<prefix>/share/bazi).
#include <filesystem>
#include <optional>
#include <string>

namespace bazi::shell {

struct ProgramFolderResult {
    std::filesystem::path folder;    // the program folder, absolute
    std::filesystem::path defaults;  // installed default data, empty when there are none
    bool installed = false;          // the user's data folder of an installed program
};

// Environment and executable location, passed in so that tests control them.
struct ProgramFolderInputs {
    std::optional<std::filesystem::path> root;  // --root DIR
    std::filesystem::path executable;           // the running program's file
    std::optional<std::string> xdgDataHome;     // $XDG_DATA_HOME
    std::optional<std::string> home;            // $HOME
};

// The inputs of the running process (/proc/self/exe and the environment).
ProgramFolderInputs CurrentProgramFolderInputs(std::optional<std::filesystem::path> root);

// Decides the program folder. Creates nothing.
ProgramFolderResult DecideProgramFolder(const ProgramFolderInputs& inputs);

// Creates the folder and its data folders when missing and copies every default
// file that is not there yet (never overwriting what the user has). False with an
// error text when a folder cannot be created or a file cannot be copied.
bool PrepareProgramFolder(const ProgramFolderResult& choice, std::string* error);

// The data folders every program folder holds.
inline constexpr const char* kDataFolders[] = {"dat", "bazi_f", "script", "skins"};

}  // namespace bazi::shell
