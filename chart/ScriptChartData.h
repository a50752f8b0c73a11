#pragma once
// The frozen copy of the chart that the script built-ins read. The chart engine fills
// it (CopyScriptData) just before a run of scripts; MBaZiParser::LoadChart keeps the
// copy, so a script never sees a chart that changes under it. It lives beside the chart
// so that the chart engine needs nothing of the script engine; its namespace is that of
// the scripts, the only readers.
#include <array>
#include <cstdint>
#include <string>

#include "calendar/CalendarDate.h"
#include "chart/ChartRecord.h"

namespace bazi::script {

// The fields of the birth request the built-ins read.
struct ScriptBirthInput {
    std::string name;   // the person's name, UTF-8 (at most 10 GB bytes as typed)
    bool leap = false;  // the lunar birth month is a leap month
    bool male = true;   // true for a man, false for a woman
};

inline constexpr int kScriptMaxAge = 110;    // ages with a yearly score, [1, 110]
inline constexpr int kLuckHalfDecades = 16;  // luck half-decades with a score, [0, 15]

struct ScriptChartData {
    calendar::CalendarDate solarDate;  // corrected solar birth date and time
    calendar::CalendarDate lunarDate;  // lunar birth date and time
    ScriptBirthInput birthInput;

    // ---- the chart block ---------------------------------------------------------
    chart::PerPillar<std::int16_t> pillars{};  // CycleNumber [0, 59] of each pillar
    // Elements among the four stems and four branches, by ElementIndex.
    std::array<std::uint8_t, 5> elementCount{};
    // Elements among the four stems and every hidden stem of the branches.
    std::array<std::uint8_t, 5> elementCountHidden{};
    std::int16_t dayScore = 0;                      // the day master's overall score
    std::array<std::int16_t, 10> tenGodStrength{};  // by TenGodIndex
    std::array<std::int16_t, 5> elementStrength{};  // by ElementIndex
    std::array<std::int16_t, 5> groupStrength{};    // by TenGodGroup
    std::int16_t yinStrength = 0;                   // sum over the yin stems
    std::int16_t yangStrength = 0;                  // sum over the yang stems
    // Day-master strength, [0, 6]: 0 extremely weak, 1 very weak .. 3 balanced .. 5 very
    // strong, 6 extremely strong.
    std::uint8_t strengthLevel = 3;
    std::uint8_t lifePalace = 0;  // CycleNumber [0, 59] of the life palace
    std::uint8_t wombPillar = 0;  // CycleNumber [0, 59] of the womb pillar
    std::uint8_t startAge = 1;    // nominal age at which the first luck pillar begins
    // By role (0 用神, 1 喜神, 2 忌神, 3 仇神, 4 闲神): the ElementIndex holding the
    // role, and its TenGodGroup counted from the day stem's element. 255 = none.
    std::array<std::uint8_t, 5> roleElement{};
    std::array<std::uint8_t, 5> roleGroup{};

    // ---- fortune scores, each [0, 100] ------------------------------------------------
    // Half-decade k of the luck periods: ages startAge + 5k .. startAge + 5k + 4.
    std::array<std::uint8_t, kLuckHalfDecades> luckPeriodScore{};
    // By age: entry age - 1 holds the score of age 1..110 (age 1 is the birth year).
    std::array<std::uint8_t, kScriptMaxAge> yearScore{};
    std::array<std::uint8_t, kScriptMaxAge> minorLuckScore{};
    std::array<std::uint8_t, kScriptMaxAge> actualScore{};
};

}  // namespace bazi::script
