// The complete report of a chart: the chart computation with every section that
// exists and the luck years of all 80 years, then its styling.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <vector>

#include "chart/CBaZiEx.h"
#include "report/ReportDriver.h"
#include "report/ReportStyle.h"

namespace {

using bazi::chart::BirthInput;

std::vector<BirthInput> Births(std::size_t n) {
    std::mt19937 random(20261222);
    std::uniform_int_distribution<int> year(1900, 2050), month(1, 12), day(1, 28), hour(0, 23),
        minute(0, 59), sex(0, 1);
    std::vector<BirthInput> births(n);
    for (auto& b : births) {
        b.name = "测试";
        b.place = "未知";
        b.year = static_cast<std::int16_t>(year(random));
        b.month = static_cast<std::int16_t>(month(random));
        b.day = static_cast<std::int16_t>(day(random));
        b.hour = static_cast<std::int16_t>(hour(random));
        b.minute = static_cast<std::int16_t>(minute(random));
        b.male = static_cast<std::uint8_t>(sex(random));
    }
    return births;
}

std::filesystem::path Folder() {
    const auto folder = std::filesystem::temp_directory_path() / "bazi-report-bench";
    std::filesystem::create_directories(folder);
    return folder;
}

void BM_FullReport(benchmark::State& state) {
    const auto births = Births(4096);
    bazi::chart::CBaZiEx engine(Folder());
    bazi::report::InstallReportWriter(engine);
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine.Compute(births[i++ % births.size()]));
        benchmark::DoNotOptimize(engine.ReportText().size());
    }
}
BENCHMARK(BM_FullReport);

void BM_FullReportStyled(benchmark::State& state) {
    const auto births = Births(4096);
    bazi::chart::CBaZiEx engine(Folder());
    bazi::report::InstallReportWriter(engine);
    std::size_t i = 0;
    for (auto _ : state) {
        engine.Compute(births[i++ % births.size()]);
        const auto style = bazi::report::StyleReport(engine.ReportText(), engine.Record().startAge,
                                                     engine.Record().settings.leftpos);
        benchmark::DoNotOptimize(style.spans.size());
    }
}
BENCHMARK(BM_FullReportStyled);

}  // namespace
