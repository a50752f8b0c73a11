#pragma once
// Reading the prediction settings: section `set` of dat/bzinit.ini, read afresh at
// every computation. A missing file, section or key gives the default of that key.
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "chart/ChartRecord.h"
#include "text/IniFile.h"

namespace bazi::chart {

inline constexpr const char* kSettingsSection = "set";

// Values that take the place of the file's (key, value as the file would hold it),
// for the command line's options.
using SettingOverrides = std::vector<std::pair<std::string, std::string>>;

// The settings from an opened settings file (null: every default), with overrides.
ChartSettings ReadChartSettings(const text::IniFile* ini, const SettingOverrides& overrides = {});

// The settings file of a program folder: <folder>/dat/bzinit.ini.
std::filesystem::path SettingsFilePath(const std::filesystem::path& programFolder);

// Reads the settings file of a program folder. A file that cannot be read counts as
// missing (every default); `warning` then says why.
ChartSettings LoadChartSettings(const std::filesystem::path& programFolder,
                                const SettingOverrides& overrides = {},
                                std::string* warning = nullptr);

// The settings of one program folder, read afresh for every computation. A file
// that is unchanged since the last read (same inode, size, modification and change
// times) is not parsed again: the answer is the one its last read gave.
class ChartSettingsFile {
  public:
    explicit ChartSettingsFile(const std::filesystem::path& programFolder);
    // The settings now; the answer stays valid until the next Read.
    const ChartSettings& Read(const SettingOverrides& overrides);
    // Why the file could not be read at the last Read; empty when it was read or is
    // missing.
    const std::string& Warning() const { return warning_; }

  private:
    struct Stamp {
        bool exists = false;
        unsigned long long device = 0, inode = 0, size = 0;
        long long modifiedSec = 0, modifiedNsec = 0, changedSec = 0, changedNsec = 0;
        bool operator==(const Stamp&) const = default;
    };
    std::filesystem::path path_;
    std::filesystem::path folder_;
    bool cached_ = false;
    Stamp stamp_;
    SettingOverrides overrides_;
    ChartSettings settings_;
    std::string warning_;
};

// True when `key` is one of the keys of section `set`.
bool IsSettingKey(std::string_view key);

}  // namespace bazi::chart
