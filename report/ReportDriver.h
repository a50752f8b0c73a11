#pragma once
// The report driver: after the chart engine has written the header, the lifelong
// hexagram and the spirits, it computes the strengths and the useful god, appends
// the switched-on sections in their fixed order with their closing hints, the luck
// years, the closing line and the optional closing file.
#include <string>
#include <string_view>
#include <vector>

#include "chart/CBaZiEx.h"

namespace bazi::report {

// The hint that closes a section: "※" + text of string resource `id` + "※\r\n\r\n".
std::string HintLine(int id);

// The closing line of every report (no line break after it).
inline constexpr std::string_view kClosingLine =
    "☆以上批语仅供参考，须知人生命运妙在阴阳五行的无穷变化☆";

// A section of the report: its flag in the settings, the writer that appends its
// heading and body (null while the section is not built), and what follows it.
struct ReportSection {
    int flag;
    std::string_view name;  // the heading's name, as the settings dialog lists it
    void (*write)(const chart::ChartRecord& record, std::string& text);
    int hint;                 // string resource of the closing hint, or 0
    std::string_view suffix;  // a fixed text after the section (instead of or before the hint)
};

// The sections in report order.
const std::vector<ReportSection>& ReportSections();

// The report writer: appends everything after the header, hexagram and spirits to
// the engine's report text. Honours the section flags; reads dat/EndInfo.txt of the
// engine's program folder when `endinfo` is on.
void WriteReport(chart::CBaZiEx& engine);

// Makes WriteReport the engine's report writer.
void InstallReportWriter(chart::CBaZiEx& engine);

// The two knowledge sections the driver writes itself.
void WriteSanMing(const chart::ChartRecord& record, std::string& text);
void WriteQiongTong(const chart::ChartRecord& record, std::string& text);

// Lines of a knowledge text (its "\r\n" removed).
std::vector<std::string_view> KnowledgeLines(std::string_view name);

}  // namespace bazi::report
