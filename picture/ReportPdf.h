#pragma once
// The report as a document: the styled text (colours, bold, sizes of the report's style
// spans) in a QTextDocument, and the PDF of a whole report: A4 with margins, the person
// and the birth in the running head, page numbers, the chart picture and the
// twelve-palace board on their own pages after the header section, the 宋体 face
// embedded.
#include <QFont>
#include <QString>
#include <QTextDocument>
#include <span>
#include <string>

#include "chart/CBaZiEx.h"
#include "report/ReportStyle.h"

namespace bazi::picture {

// Replaces the document's content by the report (UTF-8, "\r\n" line ends; every line a
// block) in `base`, with the spans of `style` (positions in GB bytes) and the first-line
// indent `style.firstLineIndent` points at `dpi` dots per inch. One edit of the whole
// document, without undo history, so that a pane lays it out lazily. Each of `links`
// makes its text an anchor whose href is the link's target; the look is unchanged.
void FillStyledReport(QTextDocument& document, const std::string& report,
                      const report::ReportStyle& style, const QFont& base, double dpi,
                      std::span<const report::KnowledgeLink> links = {});

// Makes the words of a report already in `document` (a saved report read back, perhaps
// edited since) that name a term of the knowledge book anchors to its entry, as
// FillStyledReport does with the links of a report it writes. Text and look stay, and
// so do the modified flag; the undo history is left out.
void LinkKnowledgeTerms(QTextDocument& document, int startAge);

// The running head of a chart: the name, 乾造/坤造 and the birth in Beijing time.
QString RunningHead(const chart::ChartRecord& record);

// Writes the PDF of `report`, the report of the engine's current chart. False with the
// reason in `error` when the file cannot be written.
bool WriteReportPdf(const chart::CBaZiEx& engine, const std::string& report, const QString& path,
                    std::string* error);

}  // namespace bazi::picture
