// The reverse lookup: every hour of the calendar's range with the pillars of a random
// birth, and the same over 1900..2026, the span the peer (bench/peer/frombazi-bench.js)
// searches.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/BenchBirths.h"
#include "calendar/CYiDate.h"
#include "chart/BirthLookup.h"
#include "chart/Pillars.h"

namespace {

using bazi::calendar::CYiDate;
using bazi::calendar::MakeCalendarDate;
using bazi::chart::PerPillar;

std::vector<PerPillar<std::int16_t>> RandomPillars() {
    std::vector<PerPillar<std::int16_t>> out;
    for (const auto& b : bazi::bench::RandomBirths(1000, 20261231)) {
        const auto d = MakeCalendarDate(b.year, b.month, b.day, b.hour, b.minute);
        bazi::chart::PillarInput in;
        in.beijing = d;
        in.beijingJd = CYiDate::JulianDayOf(d);
        in.corrected = d;
        out.push_back(bazi::chart::ComputeFourPillars(in));
    }
    return out;
}

void Lookup(benchmark::State& state, bazi::chart::LookupRange range) {
    const auto pillars = RandomPillars();
    std::size_t i = 0;
    std::size_t found = 0;
    for (auto _ : state) {
        const auto m = bazi::chart::FindBirthMoments(pillars[i++ % pillars.size()], range);
        found += m.size();
        benchmark::DoNotOptimize(m.data());
    }
    state.counters["hours"] =
        benchmark::Counter(static_cast<double>(found), benchmark::Counter::kAvgIterations);
}

void BM_LookupWholeRange(benchmark::State& state) {
    Lookup(state, {});
}
BENCHMARK(BM_LookupWholeRange)->Unit(benchmark::kMicrosecond);

void BM_LookupFrom1900To2026(benchmark::State& state) {
    Lookup(state, {1900, 2026, false});
}
BENCHMARK(BM_LookupFrom1900To2026)->Unit(benchmark::kMicrosecond);

}  // namespace
