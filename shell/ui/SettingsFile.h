#pragma once
// The settings file of the desktop program: dat/bzinit.ini of the program folder,
// GB2312 on disk, held open from start-up to shut-down. Every write reaches the disk
// at once and replaces the file atomically (text::IniFile), changing only its own keys
// in the file as it is at that moment; the window's writes leave out values that are
// as this object holds them, so a window that never changed a value does not undo
// another window's change of it. Sections:
//   window   geometry of the main window, place choice, skin
//   minggao  font and background colour of the report panes
//   set      the prediction settings (read afresh by the chart engine)
#include <filesystem>
#include <optional>
#include <string>

#include "chart/ChartRecord.h"
#include "text/IniFile.h"

namespace bazi::shell::ui {

inline constexpr int kDefaultProvince = 34;  // index of "未知地" in the province list
inline constexpr int kMinTreeWidth = 30;     // pixels; stored widths up to 30 become 30

// Section `window`.
struct WindowSettings {
    int sheng = kDefaultProvince;   // province index in cbodiZ
    int shi = 0;                    // city index in cbodiC
    bool skined = false;            // skin on
    std::string skinname = "Mx1";   // skin file name without extension
    int left = 10, top = 10;        // window position, pixels
    int width = 400, height = 400;  // client size, pixels
    bool sizeStored = false;        // width or height came from the file (not a first start)
    int state = 0;                  // 0 normal, 1 minimised, 2 maximised
    int treewid = 180;              // width of the case tree, pixels, >= kMinTreeWidth
};

// Section `minggao`.
struct ReportFontSettings {
    std::string fname = "宋体";
    int fsize = 12;         // points
    int bcolor = 12635344;  // background as 0x00BBGGRR: RGB(208, 204, 192)
};

class SettingsFile {
  public:
    // Opens <programFolder>/dat/bzinit.ini; a missing file is an empty one (every
    // default), created by the first write. An unreadable file is renamed aside to
    // bzinit.ini.bad (KeptAs(), empty when even that failed) and the settings start
    // empty; LoadError() then says why.
    explicit SettingsFile(const std::filesystem::path& programFolder);

    const std::filesystem::path& Path() const { return ini_.Path(); }
    const std::string& LoadError() const { return loadError_; }
    const std::filesystem::path& KeptAs() const { return keptAs_; }

    WindowSettings ReadWindow() const;
    // Writes the place choice, state and tree width; position and client size only
    // when `withGeometry` (the window is in the normal state). Skin keys are written
    // by WriteSkin.
    bool WriteWindow(const WindowSettings& settings, bool withGeometry,
                     std::string* error = nullptr);
    bool WriteSkin(bool on, const std::string& name, std::string* error = nullptr);

    ReportFontSettings ReadReportFont() const;
    bool WriteReportFont(const ReportFontSettings& font, std::string* error = nullptr);

    // Section `set`.
    chart::ChartSettings ReadPrediction() const;

    // The file itself, for the other sections (classes, edit).
    text::IniFile& Ini() { return ini_; }
    const text::IniFile& Ini() const { return ini_; }

  private:
    static text::IniFile OpenOrEmpty(const std::filesystem::path& path, std::string& error,
                                     std::filesystem::path& keptAs);

    std::string loadError_;
    std::filesystem::path keptAs_;
    text::IniFile ini_;
};

}  // namespace bazi::shell::ui
