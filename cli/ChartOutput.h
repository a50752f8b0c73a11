#pragma once
// What the commands print of a computed chart: the chart record as JSON, the report
// in the form asked for, and the styled report as the RTF file a saved case keeps.
#include <ostream>
#include <string>
#include <string_view>

#include "chart/CBaZiEx.h"
#include "report/ReportStyle.h"
#include "text/Rtf.h"

namespace bazi::cli {

// The whole chart record of the engine's chart, one JSON object.
std::string ChartJson(const chart::CBaZiEx& engine);

enum class ReportForm {
    Text,   // UTF-8 with "\n" line ends
    Gb,     // the report's own bytes: GB18030, "\r\n"
    Color,  // UTF-8 with the styling as terminal colours
};

// Writes the report of the engine's chart to `out` in `form` (Text and Color end
// with a line break).
void PrintReport(const chart::CBaZiEx& engine, ReportForm form, std::ostream& out);

// The pane's look that a saved report carries: its default font size in points and
// its default page colour.
inline constexpr double kReportPointSize = 12;
inline constexpr text::RtfColour kReportBackground{208, 204, 192};

// A report (UTF-8, "\r\n" line ends) with its styling as a rich-text document, as
// the report pane shows it: one paragraph per line, the first-line indent of the
// style, each span's colour, weight and size.
text::RtfDocument StyledReportDocument(std::string_view report, const report::ReportStyle& style);

// The report of the engine's chart, styled, as RTF bytes (the file of a saved case).
std::string StyledReportRtf(const chart::CBaZiEx& engine);

}  // namespace bazi::cli
