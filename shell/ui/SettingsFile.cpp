#include "shell/ui/SettingsFile.h"

#include <algorithm>

#include "chart/ChartSettings.h"

namespace bazi::shell::ui {

namespace {
constexpr const char* kWindow = "window";
constexpr const char* kMinggao = "minggao";

// Writes a key only when the value differs from the one this object holds (or the key
// is missing), so that a value this window never changed does not replace what another
// window on the same folder wrote in the meantime.
void WriteChanged(text::IniFile& ini, const char* section, const char* key,
                  const std::string& value) {
    if (!ini.ValueExists(section, key) || ini.ReadString(section, key) != value)
        ini.WriteString(section, key, value);
}

void WriteChanged(text::IniFile& ini, const char* section, const char* key, int value) {
    WriteChanged(ini, section, key, std::to_string(value));
}
}  // namespace

text::IniFile SettingsFile::OpenOrEmpty(const std::filesystem::path& path, std::string& error,
                                        std::filesystem::path& keptAs) {
    if (auto ini = text::IniFile::Open(path, &error)) {
        error.clear();  // a missing file is no error, whatever the reader noted
        return std::move(*ini);
    }
    // Unreadable: the file is renamed aside (never overwritten, so nothing in it is
    // lost) and the program runs with the defaults in a new file. Renaming needs the
    // same right on the folder as every later write, so when it fails those writes
    // fail too and the file stays untouched.
    keptAs = text::RenameAside(path);
    return *text::IniFile::FromBytes({}, path);
}

// loadError_ and keptAs_ must stay declared before ini_ in the class: members are built in that
// order, and OpenOrEmpty writes to both while ini_ is being built.
SettingsFile::SettingsFile(const std::filesystem::path& programFolder)
    : ini_(OpenOrEmpty(chart::SettingsFilePath(programFolder), loadError_, keptAs_)) {}

WindowSettings SettingsFile::ReadWindow() const {
    WindowSettings w;
    w.sheng = ini_.ReadInteger(kWindow, "sheng", w.sheng);
    w.shi = ini_.ReadInteger(kWindow, "shi", w.shi);
    w.skined = ini_.ReadBool(kWindow, "skined", w.skined);
    w.skinname = ini_.ReadString(kWindow, "skinname", w.skinname);
    w.left = ini_.ReadInteger(kWindow, "left", w.left);
    w.top = ini_.ReadInteger(kWindow, "top", w.top);
    w.width = ini_.ReadInteger(kWindow, "width", w.width);
    w.height = ini_.ReadInteger(kWindow, "height", w.height);
    w.sizeStored = ini_.ValueExists(kWindow, "width") || ini_.ValueExists(kWindow, "height");
    w.state = ini_.ReadInteger(kWindow, "state", w.state);
    w.treewid = std::max(kMinTreeWidth, ini_.ReadInteger(kWindow, "treewid", w.treewid));
    return w;
}

bool SettingsFile::WriteWindow(const WindowSettings& w, bool withGeometry, std::string* error) {
    return ini_.Update(
        [&](text::IniFile& ini) {
            if (withGeometry) {
                WriteChanged(ini, kWindow, "left", w.left);
                WriteChanged(ini, kWindow, "top", w.top);
                WriteChanged(ini, kWindow, "width", w.width);
                WriteChanged(ini, kWindow, "height", w.height);
            }
            WriteChanged(ini, kWindow, "treewid", w.treewid);
            WriteChanged(ini, kWindow, "state", w.state);
            WriteChanged(ini, kWindow, "sheng", w.sheng);
            WriteChanged(ini, kWindow, "shi", w.shi);
        },
        error);
}

bool SettingsFile::WriteSkin(bool on, const std::string& name, std::string* error) {
    return ini_.Update(
        [&](text::IniFile& ini) {
            // When the skin is turned off, `name` is ignored and the stored skinname stays for the
            // next time.
            if (on) ini.WriteString(kWindow, "skinname", name);
            ini.WriteBool(kWindow, "skined", on);
        },
        error);
}

ReportFontSettings SettingsFile::ReadReportFont() const {
    ReportFontSettings f;
    f.fname = ini_.ReadString(kMinggao, "fname", f.fname);
    f.fsize = ini_.ReadInteger(kMinggao, "fsize", f.fsize);
    f.bcolor = ini_.ReadInteger(kMinggao, "bcolor", f.bcolor);
    return f;
}

bool SettingsFile::WriteReportFont(const ReportFontSettings& f, std::string* error) {
    return ini_.Update(
        [&](text::IniFile& ini) {
            WriteChanged(ini, kMinggao, "fname", f.fname);
            WriteChanged(ini, kMinggao, "fsize", f.fsize);
            WriteChanged(ini, kMinggao, "bcolor", f.bcolor);
        },
        error);
}

chart::ChartSettings SettingsFile::ReadPrediction() const {
    return chart::ReadChartSettings(&ini_);
}

}  // namespace bazi::shell::ui
