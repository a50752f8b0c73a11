#pragma once
// The chart engine: turns one birth request into the complete chart record (every
// fact, from the pillars to the strengths, the useful god and the fortune scores) and
// the header of the report (命稿): the header proper, the lifelong hexagram and the
// spirits. The report writer reads both and writes the rest.
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "chart/ChartRecord.h"
#include "chart/ChartSettings.h"
#include "chart/Pillars.h"
#include "chart/ScriptChartData.h"

namespace bazi::chart {

// What the fortune curves need of a chart.
struct CurveInputData {
    calendar::CalendarDate beijingDate;
    PerPillar<std::int16_t> pillars{};
    std::array<std::uint8_t, kRoles> roleElement{};
    std::array<std::uint8_t, kRoles> roleGroup{};
};

struct YearMonth {
    int year = 0;   // astronomical
    int month = 1;  // [1, 12]
};

class CBaZiEx {
  public:
    // Local and UTC time now, for the accessors that need the present.
    using Clock = std::function<calendar::CalendarDate()>;

    // `programFolder` holds dat/bzinit.ini; the settings are read from it at every
    // computation.
    explicit CBaZiEx(std::filesystem::path programFolder);

    // Computes the chart. False with ErrorText() set; a refused request leaves the
    // previous chart (record, texts) as it was. On success the record is complete.
    bool Compute(const BirthInput& input);
    const std::string& ErrorText() const { return errorText_; }
    // Why the settings file could not be read at the last computation (its defaults
    // were used); empty when it was read or is missing.
    const std::string& SettingsWarning() const { return settingsFile_.Warning(); }

    const ChartRecord& Record() const { return record_; }
    // The start of the report: header, lifelong hexagram and spirits (UTF-8, "\r\n"
    // line ends), as far as their sections are switched on.
    const std::string& BaseReportText() const { return baseReportText_; }
    // The facts of the pillar computation (direction, terms, span).
    const PillarResult& Pillars() const { return pillarResult_; }
    bool AutoMode() const { return autoMode_; }
    bool HasChart() const { return hasChart_; }

    // Write the new report into the pane (the desktop program clears it when it shows
    // a saved case's own report text); the engine itself only keeps the flag.
    bool replaceReport = true;

    // ---- seams ----------------------------------------------------------------------
    void SetSettingOverrides(SettingOverrides overrides) { overrides_ = std::move(overrides); }
    void SetUtcClock(Clock clock) { utcNow_ = std::move(clock); }
    // The local civil time now (the report's month verses are placed by it); the
    // system clock unless replaced.
    void SetLocalClock(Clock clock) { localNow_ = std::move(clock); }
    calendar::CalendarDate LocalNow() const;
    const std::filesystem::path& ProgramFolder() const { return programFolder_; }

    // ---- the useful-god override --------------------------------------------------------
    // Imposes an override: the roles, levels and strengths it sets, and the favour
    // classes and fortune scores that follow from them, replace the computed ones
    // until the next Compute. The caller writes the report anew. False with the
    // system's message when the override is not valid or there is no chart.
    bool ApplyYongOverride(const YongOverride& override, std::string* message = nullptr);

    // ---- copies for other subsystems --------------------------------------------------
    std::array<std::uint8_t, 4> PillarBytes() const;
    std::array<std::int16_t, 11> PalaceInput() const;
    CurveInputData CurveInput() const;
    script::ScriptChartData CopyScriptData() const;
    bool SaveAfterCompute() const { return record_.settings.save; }
    YearMonth CurrentOrBirthMonth() const;

  private:
    // The facts that follow the derived ones: strengths (automatic mode only), useful
    // god and pattern, favour classes, fortune scores.
    void ComputeStrengthFacts();

    std::filesystem::path programFolder_;
    ChartSettingsFile settingsFile_;
    std::string baseReportText_;
    bool autoMode_ = true;
    ChartRecord record_;
    PillarResult pillarResult_;
    std::string errorText_;
    bool hasChart_ = false;
    SettingOverrides overrides_;
    Clock utcNow_;
    Clock localNow_;
};

// The facts of the derivation that need only the pillars, the sex and the
// dates: ten gods, stages, states, counts, sound elements, womb pillar, life palace
// and relations. Clears the derived facts first.
void DeriveChartFacts(ChartRecord& record, const PillarResult& pillars);

// The header text of the report (who, where, when, pillar table, terms, luck and
// yearly tables, womb pillar and life palace).
std::string ComposeHeader(const ChartRecord& record, const PillarResult& pillars);
// The same header, appended to `text`.
void AppendHeader(const ChartRecord& record, const PillarResult& pillars, std::string& text);

}  // namespace bazi::chart
