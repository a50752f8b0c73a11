#include "chart/ChartSettings.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <ctime>
#include <string_view>

namespace bazi::chart {

namespace {

constexpr std::array<std::string_view, 16> kKeys = {
    "zishi", "biange", "mgong", "endinfo", "jp1",  "jp2",     "jp3", "pai",
    "zhong", "selgua", "idate", "yundate", "save", "leftpos", "dst", ""};

bool SameKey(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
               return lower(x) == lower(y);
           });
}

// Reads through the overrides first, then the file, as the file's reader would.
class SettingsReader {
  public:
    SettingsReader(const text::IniFile* ini, const SettingOverrides& overrides)
        : ini_(ini), overrides_(overrides) {}

    std::string String(std::string_view key, std::string_view def) const {
        if (const auto* value = Override(key)) return *value;
        return ini_ ? ini_->ReadString(kSettingsSection, key, def) : std::string(def);
    }
    int Integer(std::string_view key, int def) const {
        if (const auto* value = Override(key)) return ParseInt(*value, def);
        return ini_ ? ini_->ReadInteger(kSettingsSection, key, def) : def;
    }
    bool Bool(std::string_view key, bool def) const { return Integer(key, def ? 1 : 0) != 0; }

  private:
    const std::string* Override(std::string_view key) const {
        for (auto it = overrides_.rbegin(); it != overrides_.rend(); ++it) {
            if (SameKey(it->first, key)) return &it->second;
        }
        return nullptr;
    }
    // An override is read by the file's own rule for integers (decimal with a sign,
    // or hexadecimal after 0x or $), by passing it through a one-key settings text.
    static int ParseInt(const std::string& value, int def) {
        if (value.find_first_of("\r\n") != std::string::npos) return def;
        const auto ini = text::IniFile::FromBytes("[s]\nk=" + value + "\n", {});
        return ini ? ini->ReadInteger("s", "k", def) : def;
    }

    const text::IniFile* ini_;
    const SettingOverrides& overrides_;
};

}  // namespace

bool ChartSettings::SectionOn(int n) const {
    if (n < 0 || n >= kSectionFlagCount) return false;
    const auto index = static_cast<std::size_t>(n);
    const char c = index < sectionFlags.size() ? sectionFlags[index] : '\0';
    if (n == 1 || n == 3) return c != '0';
    return c == '1';
}

ChartSettings ReadChartSettings(const text::IniFile* ini, const SettingOverrides& overrides) {
    const SettingsReader read(ini, overrides);
    ChartSettings s;
    s.zishi = read.Bool("zishi", false);
    s.biange = read.Bool("biange", true);
    s.mgong = read.Integer("mgong", 0);
    s.endinfo = read.Bool("endinfo", false);
    s.sectionFlags = read.String("jp1", "11111111") + read.String("jp2", "11111111") +
                     read.String("jp3", "111111111");
    s.pai = read.Integer("pai", 0);
    s.zhong = read.Integer("zhong", 0);
    s.selgua = read.Integer("selgua", 0);
    s.idate = read.Integer("idate", 0);
    s.yundate = read.Integer("yundate", 0);
    s.save = read.Bool("save", false);
    s.leftpos = read.Integer("leftpos", 0);
    s.dst = read.Bool("dst", true);
    return s;
}

std::filesystem::path SettingsFilePath(const std::filesystem::path& programFolder) {
    return programFolder / "dat" / "bzinit.ini";
}

ChartSettings LoadChartSettings(const std::filesystem::path& programFolder,
                                const SettingOverrides& overrides, std::string* warning) {
    std::string error;
    const auto ini = text::IniFile::Open(SettingsFilePath(programFolder), &error);
    if (!ini && warning) *warning = error;
    return ReadChartSettings(ini ? &*ini : nullptr, overrides);
}

ChartSettingsFile::ChartSettingsFile(const std::filesystem::path& programFolder)
    : path_(SettingsFilePath(programFolder)), folder_(programFolder) {}

const ChartSettings& ChartSettingsFile::Read(const SettingOverrides& overrides) {
    Stamp now;
    struct stat st {};
    if (::stat(path_.c_str(), &st) == 0) {
        now.exists = true;
        now.device = static_cast<unsigned long long>(st.st_dev);
        now.inode = static_cast<unsigned long long>(st.st_ino);
        now.size = static_cast<unsigned long long>(st.st_size);
        now.modifiedSec = static_cast<long long>(st.st_mtim.tv_sec);
        now.modifiedNsec = static_cast<long long>(st.st_mtim.tv_nsec);
        now.changedSec = static_cast<long long>(st.st_ctim.tv_sec);
        now.changedNsec = static_cast<long long>(st.st_ctim.tv_nsec);
    }
    // A file modified in the last seconds may change again without its times showing
    // it on a file system with coarse timestamps: such a file is always read.
    const bool recent =
        now.exists && now.modifiedSec >= static_cast<long long>(std::time(nullptr)) - 2;
    if (!cached_ || recent || !(now == stamp_) || overrides != overrides_) {
        warning_.clear();
        settings_ = LoadChartSettings(folder_, overrides, &warning_);
        stamp_ = now;
        overrides_ = overrides;
        cached_ = true;
    }
    return settings_;
}

bool IsSettingKey(std::string_view key) {
    return std::any_of(kKeys.begin(), kKeys.end(),
                       [&](std::string_view k) { return !k.empty() && SameKey(k, key); });
}

}  // namespace bazi::chart
