// Chart-feature search over the shared store of 100,000 cases: the first build of the
// index (every chart computed, on every core, and the file written), the same build on
// one thread for comparison, loading a current index file as a new program does, and
// searches by chart features with the index warm, as the desktop program keeps its
// case book open (alone and combined with the store's own conditions).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "bench/BenchStore.h"
#include "cases/CaseBook.h"
#include "cases/CaseIndex.h"

namespace {

namespace fs = std::filesystem;
using namespace bazi::cases;
using bazi::bench::kCases;
using bazi::bench::Store;

// The store was laid down moments ago: without this every index would count as built
// too soon after a change to be trusted, and would not be written.
constexpr std::chrono::nanoseconds kNoRacyWindow{0};

void RunBuild(benchmark::State& state, unsigned threads) {
    MDataBase db;
    if (!db.Open(Store())) {
        state.SkipWithError("the store does not open");
        return;
    }
    std::size_t computed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::error_code ec;
        fs::remove(Store() / "dat" / std::string(kIndexFileName), ec);
        CaseIndex index(db);
        index.SetThreads(threads);
        index.SetRacyWindow(kNoRacyWindow);
        state.ResumeTiming();
        if (!index.Refresh() || index.LastSource() != CaseIndex::Source::Built)
            state.SkipWithError("the index was not built");
        computed = index.LastComputed();
    }
    if (computed != static_cast<std::size_t>(kCases))
        state.SkipWithError("not every chart computed");
    state.counters["charts"] = static_cast<double>(computed);
    state.counters["threads"] =
        threads ? threads : static_cast<double>(std::thread::hardware_concurrency());
}

void BM_CaseIndexFirstBuild(benchmark::State& state) {
    RunBuild(state, 0);
}
BENCHMARK(BM_CaseIndexFirstBuild)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CaseIndexFirstBuildOneThread(benchmark::State& state) {
    RunBuild(state, 1);
}
BENCHMARK(BM_CaseIndexFirstBuildOneThread)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2);

// Makes sure a current index file is there.
bool EnsureIndexFile(MDataBase& db) {
    CaseIndex index(db);
    index.SetRacyWindow(kNoRacyWindow);
    return index.Refresh() && fs::exists(index.Path());
}

// What `bazi cases search` with a feature does first: a new index object that finds
// the file current and reads it.
void BM_CaseIndexLoadFile(benchmark::State& state) {
    MDataBase db;
    if (!db.Open(Store()) || !EnsureIndexFile(db)) {
        state.SkipWithError("no index file");
        return;
    }
    for (auto _ : state) {
        CaseIndex index(db);
        index.SetRacyWindow(kNoRacyWindow);
        if (!index.Refresh() || index.LastSource() != CaseIndex::Source::File)
            state.SkipWithError("the index file was not used");
    }
}
BENCHMARK(BM_CaseIndexLoadFile)->Unit(benchmark::kMillisecond);

// The freshness check alone, with the index in memory: the store's header, the data
// files' times, the settings and the reference charts.
void BM_CaseIndexCheckWarm(benchmark::State& state) {
    MDataBase db;
    if (!db.Open(Store()) || !EnsureIndexFile(db)) {
        state.SkipWithError("no index file");
        return;
    }
    CaseIndex index(db);
    index.SetRacyWindow(kNoRacyWindow);
    index.Refresh();
    for (auto _ : state) {
        if (!index.Refresh() || index.LastSource() != CaseIndex::Source::Memory)
            state.SkipWithError("the index was not warm");
    }
}
BENCHMARK(BM_CaseIndexCheckWarm)->Unit(benchmark::kMicrosecond);

// A search of the case book with the index in memory (checked against the store's
// files and the settings at every search, as always).
void RunFeatureSearch(benchmark::State& state, const SearchCriteria& criteria,
                      const ChartCriteria& features) {
    CaseBook book;
    if (!book.Open(Store())) {
        state.SkipWithError("the store does not open");
        return;
    }
    book.Index().SetRacyWindow(kNoRacyWindow);
    std::vector<std::int32_t> found;
    std::vector<std::int32_t> damaged;
    book.Find(criteria, features, found, &damaged);  // warms the index
    for (auto _ : state) {
        const BookResult result = book.Find(criteria, features, found, &damaged);
        if (!result.ok) state.SkipWithError("nothing found");
        if (book.Index().LastSource() != CaseIndex::Source::Memory)
            state.SkipWithError("the index was not warm");
        benchmark::DoNotOptimize(found.data());
    }
    state.counters["found"] = static_cast<double>(found.size());
}

void BM_CaseFeatureSearchDayPillar(benchmark::State& state) {
    ChartCriteria features;
    SetFeature(features, Feature::DayPillar, "甲子");
    RunFeatureSearch(state, SearchCriteria{}, features);
}
BENCHMARK(BM_CaseFeatureSearchDayPillar)->Unit(benchmark::kMillisecond);

void BM_CaseFeatureSearchLevelAndUsefulGod(benchmark::State& state) {
    ChartCriteria features;
    SetFeature(features, Feature::Level, "从弱");
    SetFeature(features, Feature::UsefulGod, "火");
    RunFeatureSearch(state, SearchCriteria{}, features);
}
BENCHMARK(BM_CaseFeatureSearchLevelAndUsefulGod)->Unit(benchmark::kMillisecond);

void BM_CaseFeatureSearchNameAndSpirit(benchmark::State& state) {
    SearchCriteria criteria;
    criteria.name = "张";
    criteria.nameMode = TextMatch::Contains;
    ChartCriteria features;
    SetFeature(features, Feature::Spirit, "天乙");
    SetFeature(features, Feature::Pattern, "正官格");
    RunFeatureSearch(state, criteria, features);
}
BENCHMARK(BM_CaseFeatureSearchNameAndSpirit)->Unit(benchmark::kMillisecond);

}  // namespace
