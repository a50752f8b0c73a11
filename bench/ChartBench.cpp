// Chart engine costs: one whole chart (settings read, dates, pillars, luck, facts,
// header, hexagram, spirits, strengths, useful god and fortune scores), and the
// pillars alone, over random births 1900..2050.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <vector>

#include "bench/BenchBirths.h"
#include "calendar/CYiDate.h"
#include "chart/CBaZiEx.h"
#include "chart/Pillars.h"

namespace {

using bazi::calendar::CYiDate;
using bazi::chart::BirthInput;

std::vector<BirthInput> RandomBirths(std::size_t n) {
    return bazi::bench::RandomBirths(n, 20261221);
}

std::filesystem::path EmptyFolder() {
    return bazi::bench::EmptyFolder("bazi-chart-bench");
}

void BM_ChartCompute(benchmark::State& state) {
    const auto births = RandomBirths(4096);
    bazi::chart::CBaZiEx engine(EmptyFolder());
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine.Compute(births[i++ % births.size()]));
        benchmark::DoNotOptimize(engine.BaseReportText().size());
    }
}
BENCHMARK(BM_ChartCompute);

void BM_ChartPillarsAndLuck(benchmark::State& state) {
    const auto births = RandomBirths(4096);
    std::vector<bazi::chart::PillarInput> inputs;
    for (const auto& b : births) {
        bazi::chart::PillarInput p;
        p.beijing = bazi::calendar::MakeCalendarDate(b.year, b.month, b.day, b.hour, b.minute);
        p.beijingJd = CYiDate::JulianDayOf(p.beijing);
        p.corrected = p.beijing;
        CYiDate::SolarToLunar(p.beijing, p.lunar);
        p.male = b.male != 0;
        inputs.push_back(p);
    }
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(bazi::chart::ComputePillars(inputs[i++ % inputs.size()]));
    }
}
BENCHMARK(BM_ChartPillarsAndLuck);

void BM_ChartFourPillars(benchmark::State& state) {
    const auto births = RandomBirths(4096);
    std::vector<bazi::chart::PillarInput> inputs;
    for (const auto& b : births) {
        bazi::chart::PillarInput p;
        p.beijing = bazi::calendar::MakeCalendarDate(b.year, b.month, b.day, b.hour, b.minute);
        p.beijingJd = CYiDate::JulianDayOf(p.beijing);
        p.corrected = p.beijing;
        inputs.push_back(p);
    }
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(bazi::chart::ComputeFourPillars(inputs[i++ % inputs.size()]));
    }
}
BENCHMARK(BM_ChartFourPillars);

}  // namespace
