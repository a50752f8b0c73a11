#pragma once
// The report driver: a pure function of a computed chart. After the header, the
// lifelong hexagram and the spirits the chart engine wrote, it appends the
// switched-on sections in their fixed order with their closing hints, the luck years,
// the closing line and the optional closing file.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "chart/CBaZiEx.h"
#include "report/ReportSections.h"

namespace bazi::report {

// The hint that closes a section: "※" + text of string resource `id` + "※\r\n\r\n".
std::string HintLine(int id);

// The closing line of every report (no line break after it).
inline constexpr std::string_view kClosingLine =
    "☆以上批语仅供参考，须知人生命运妙在阴阳五行的无穷变化☆";

// The whole report (UTF-8, "\r\n" line ends): `baseText` (the engine's header,
// hexagram and spirits), then everything after it. Honours the section flags; reads
// dat/EndInfo.txt of `programFolder` when `endinfo` is on. `now` is the present
// (local civil time), which places the month verses of the luck years.
std::string WriteReport(const chart::ChartRecord& record, std::string_view baseText,
                        const calendar::CalendarDate& now,
                        const std::filesystem::path& programFolder);

// The report of the engine's current chart, at the engine's local clock.
std::string WriteReport(const chart::CBaZiEx& engine);

// The two knowledge sections the driver writes itself.
void WriteSanMing(const chart::ChartRecord& record, std::string& text);
void WriteQiongTong(const chart::ChartRecord& record, std::string& text);

// Lines of a knowledge text (its "\r\n" removed).
std::vector<std::string_view> KnowledgeLines(std::string_view name);

}  // namespace bazi::report
