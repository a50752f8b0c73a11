// The report pane of the desktop program: a full styled report (every section, 80
// luck years, about 50 KB) set into the pane's document and shown, as 排八字 does
// after the chart and the report are computed. Once until the pane is painted (what
// the user waits for: the visible part laid out and drawn), once until the whole
// document is laid out. Qt runs on the offscreen platform; main() is in
// CaseTreeBench.cpp.
#include <benchmark/benchmark.h>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <filesystem>
#include <string>
#include <vector>

#include "chart/CBaZiEx.h"
#include "picture/ReportPdf.h"
#include "report/ReportDriver.h"
#include "report/ReportStyle.h"
#include "shell/ui/UntMain.h"

namespace {

struct StyledReport {
    std::string text;
    bazi::report::ReportStyle style;
    std::vector<bazi::report::KnowledgeLink> links;  // as the window links the headings
    int startAge = 0;
};

// One chart of the build folder's program folder, whose data gives every section.
const StyledReport& Report() {
    static const StyledReport report = [] {
        bazi::chart::CBaZiEx engine{std::filesystem::path(BAZI_BINARY_DIR)};
        bazi::chart::BirthInput in;
        in.name = "某人";
        in.year = 1984;
        in.month = 2;
        in.day = 4;
        in.hour = 11;
        in.minute = 30;
        in.male = 1;
        in.province = 34;
        if (!engine.Compute(in)) std::abort();
        StyledReport r;
        r.text = bazi::report::WriteReport(engine);
        r.style = bazi::report::StyleReport(r.text, engine.Record().startAge,
                                            engine.Record().settings.leftpos);
        r.links = bazi::report::KnowledgeLinks(r.text, engine.Record().startAge);
        r.startAge = engine.Record().startAge;
        return r;
    }();
    return report;
}

// The pane as the main window makes it: 宋体 12 point, a window of the design size.
struct Pane {
    Pane() {
        edit.setFont(QFont(QStringLiteral("宋体"), 12));
        edit.setAcceptRichText(true);
        edit.resize(720, 520);
        edit.show();
        QApplication::processEvents();
    }
    QTextEdit edit;
};

void BM_ReportPaneShown(benchmark::State& state) {
    const StyledReport& report = Report();
    Pane pane;
    for (auto _ : state) {
        bazi::shell::ui::ShowStyledReport(pane.edit, report.text, report.style, report.links);
        pane.edit.viewport()->repaint();
    }
    state.counters["bytes"] = static_cast<double>(report.text.size());
    state.counters["blocks"] = pane.edit.document()->blockCount();
}
BENCHMARK(BM_ReportPaneShown)->Unit(benchmark::kMillisecond);

void BM_ReportPaneLaidOut(benchmark::State& state) {
    const StyledReport& report = Report();
    Pane pane;
    for (auto _ : state) {
        bazi::shell::ui::ShowStyledReport(pane.edit, report.text, report.style, report.links);
        QTextDocument& document = *pane.edit.document();
        benchmark::DoNotOptimize(
            document.documentLayout()->blockBoundingRect(document.lastBlock()).bottom());
    }
}
BENCHMARK(BM_ReportPaneLaidOut)->Unit(benchmark::kMillisecond);

// A saved case's report read back: the styled report without links in the pane, then
// its links found in the document's text and set, and the pane painted, as opening a
// case does after reading the file (the reading itself is not timed).
void BM_SavedReportLinked(benchmark::State& state) {
    const StyledReport& report = Report();
    Pane pane;
    for (auto _ : state) {
        state.PauseTiming();
        bazi::shell::ui::ShowStyledReport(pane.edit, report.text, report.style);
        pane.edit.viewport()->repaint();
        state.ResumeTiming();
        bazi::picture::LinkKnowledgeTerms(*pane.edit.document(), report.startAge);
        pane.edit.viewport()->repaint();
    }
}
BENCHMARK(BM_SavedReportLinked)->Unit(benchmark::kMillisecond);

}  // namespace
