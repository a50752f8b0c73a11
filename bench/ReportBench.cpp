// The complete report of a chart: the chart computation with every section that
// exists and the luck years of all 80 years, then its styling.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "bench/BenchBirths.h"
#include "chart/CBaZiEx.h"
#include "report/ReportDriver.h"
#include "report/ReportStyle.h"
#include "text/Rtf.h"

namespace {

using bazi::chart::BirthInput;

std::vector<BirthInput> Births(std::size_t n) {
    return bazi::bench::RandomBirths(n, 20261222);
}

std::filesystem::path Folder() {
    return bazi::bench::EmptyFolder("bazi-report-bench");
}

void BM_FullReport(benchmark::State& state) {
    const auto births = Births(4096);
    bazi::chart::CBaZiEx engine(Folder());
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine.Compute(births[i++ % births.size()]));
        benchmark::DoNotOptimize(bazi::report::WriteReport(engine).size());
    }
}
BENCHMARK(BM_FullReport);

// Runs `use(engine, report)` on the chart and report of each next random birth.
template <class Use>
void EachReport(benchmark::State& state, Use use) {
    const auto births = Births(4096);
    bazi::chart::CBaZiEx engine(Folder());
    std::size_t i = 0;
    for (auto _ : state) {
        engine.Compute(births[i++ % births.size()]);
        use(engine, bazi::report::WriteReport(engine));
    }
}

void BM_FullReportStyled(benchmark::State& state) {
    EachReport(state, [](const bazi::chart::CBaZiEx& engine, const std::string& text) {
        const auto style = bazi::report::StyleReport(text, engine.Record().startAge,
                                                     engine.Record().settings.leftpos);
        benchmark::DoNotOptimize(style.spans.size());
    });
}
BENCHMARK(BM_FullReportStyled);

// The report as `bazi chart --color` prints it: styled, then coloured for a terminal,
// both from one position table.
void BM_FullReportTerminal(benchmark::State& state) {
    EachReport(state, [](const bazi::chart::CBaZiEx& engine, const std::string& text) {
        const bazi::report::ReportPositions report(text);
        const std::string ansi = bazi::report::AnsiReport(
            report, bazi::report::StyleReport(report, engine.Record().startAge,
                                              engine.Record().settings.leftpos));
        benchmark::DoNotOptimize(ansi.size());
    });
}
BENCHMARK(BM_FullReportTerminal);

// One report as the RTF model: a paragraph per line, the heading lines in bold blue,
// as the report pane saves it.
bazi::text::RtfDocument ReportDocument() {
    bazi::chart::CBaZiEx engine(Folder());
    engine.Compute(Births(1).front());
    const std::string text = bazi::report::WriteReport(engine);
    bazi::text::RtfDocument doc;
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = std::min(text.find("\r\n", start), text.size());
        bazi::text::RtfParagraph paragraph;
        if (end > start) {
            bazi::text::RtfRun run;
            run.text = text.substr(start, end - start);
            if (run.text.find("：") != std::string::npos && run.text.size() < 40) {
                run.bold = true;
                run.colour = bazi::text::RtfColour{0, 0, 255};
            }
            paragraph.runs.push_back(std::move(run));
        }
        doc.paragraphs.push_back(std::move(paragraph));
        start = end + 2;
    }
    return doc;
}

// Saving a report as Chinese RTF and importing it again.
void BM_ReportRtfWrite(benchmark::State& state) {
    const auto doc = ReportDocument();
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string rtf = bazi::text::WriteRtf(doc);
        bytes = rtf.size();
        benchmark::DoNotOptimize(rtf.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_ReportRtfWrite);

void BM_ReportRtfRead(benchmark::State& state) {
    const std::string rtf = bazi::text::WriteRtf(ReportDocument());
    for (auto _ : state) {
        bazi::text::RtfDocument doc;
        benchmark::DoNotOptimize(bazi::text::ReadRtf(rtf, doc));
        benchmark::DoNotOptimize(doc.paragraphs.size());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * rtf.size()));
}
BENCHMARK(BM_ReportRtfRead);

}  // namespace
