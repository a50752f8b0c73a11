// The pictures: each drawn onto its image (the size the windows show it at, device pixel
// ratio 1), all six one after another, and the PDF of a full report with its two
// pictures. Qt draws without a screen (the offscreen platform).
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QTemporaryDir>
#include <string>

#include "bench/BenchBirths.h"
#include "chart/CBaZiEx.h"
#include "picture/Render.h"
#include "picture/ReportPdf.h"
#include "report/ReportDriver.h"

namespace {

using bazi::chart::CBaZiEx;

// One computed chart, the same for every benchmark: 1984-02-05 10:30, a man.
CBaZiEx& Engine() {
    static CBaZiEx engine(bazi::bench::EmptyFolder("bazi-picture-bench"));
    static const bool computed = [] {
        bazi::chart::BirthInput in;
        in.name = "测试";
        in.place = "未知";
        in.year = 1984;
        in.month = 2;
        in.day = 5;
        in.hour = 10;
        in.minute = 30;
        return engine.Compute(in);
    }();
    (void)computed;
    return engine;
}

void BM_ChartPicture(benchmark::State& state) {
    const auto& record = Engine().Record();
    for (auto _ : state)
        benchmark::DoNotOptimize(bazi::picture::RenderChartPicture(record).width());
}
BENCHMARK(BM_ChartPicture)->Unit(benchmark::kMillisecond);

void BM_PalaceBoard(benchmark::State& state) {
    const auto input = Engine().PalaceInput();
    for (auto _ : state)
        benchmark::DoNotOptimize(bazi::picture::RenderPalaceBoard(input, 2).width());
}
BENCHMARK(BM_PalaceBoard)->Unit(benchmark::kMillisecond);

void BM_FortuneCurves(benchmark::State& state) {
    const auto& record = Engine().Record();
    for (auto _ : state)
        benchmark::DoNotOptimize(bazi::picture::RenderFortuneCurves(record).width());
}
BENCHMARK(BM_FortuneCurves)->Unit(benchmark::kMillisecond);

void BM_DailyCurve(benchmark::State& state) {
    const auto input = Engine().CurveInput();
    for (auto _ : state)
        benchmark::DoNotOptimize(bazi::picture::RenderDailyCurve(input, 2020, 7).width());
}
BENCHMARK(BM_DailyCurve)->Unit(benchmark::kMillisecond);

void BM_HeTu(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(bazi::picture::RenderHeTu().width());
}
BENCHMARK(BM_HeTu)->Unit(benchmark::kMillisecond);

void BM_LuoShu(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(bazi::picture::RenderLuoShu().width());
}
BENCHMARK(BM_LuoShu)->Unit(benchmark::kMillisecond);

void BM_AllSixPictures(benchmark::State& state) {
    const CBaZiEx& e = Engine();
    for (auto _ : state) {
        benchmark::DoNotOptimize(bazi::picture::RenderChartPicture(e.Record()).width());
        benchmark::DoNotOptimize(bazi::picture::RenderPalaceBoard(e.PalaceInput(), 2).width());
        benchmark::DoNotOptimize(bazi::picture::RenderFortuneCurves(e.Record()).width());
        benchmark::DoNotOptimize(bazi::picture::RenderDailyCurve(e.CurveInput(), 2020, 7).width());
        benchmark::DoNotOptimize(bazi::picture::RenderHeTu().width());
        benchmark::DoNotOptimize(bazi::picture::RenderLuoShu().width());
    }
}
BENCHMARK(BM_AllSixPictures)->Unit(benchmark::kMillisecond);

// The report written once; each iteration writes its PDF (text layout, the two
// pictures at three times their size, the file).
void BM_ReportPdf(benchmark::State& state) {
    const CBaZiEx& e = Engine();
    const std::string report = bazi::report::WriteReport(e);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("report.pdf"));
    for (auto _ : state) {
        std::string error;
        if (!bazi::picture::WriteReportPdf(e, report, path, &error))
            state.SkipWithError(error.c_str());
    }
}
BENCHMARK(BM_ReportPdf)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
