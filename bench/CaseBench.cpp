// Case search speed: a store of 100,000 cases (two data files, in the page cache),
// searched by a name the case names contain and by a range of birth years, the two
// searches of the search dialog, on a store kept open as the desktop program keeps
// it; and the first search after opening, which maps the files' pages. Each search
// reads the head of every slot of both files.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bench/BenchStore.h"
#include "cases/MDataBase.h"

namespace {

using namespace bazi::cases;

using bazi::bench::kCases;
using bazi::bench::Store;

void RunSearch(benchmark::State& state, const SearchCriteria& criteria, std::size_t expected) {
    MDataBase db;
    if (!db.Open(Store())) {
        state.SkipWithError("the store does not open");
        return;
    }
    std::vector<std::int32_t> found;
    std::vector<std::int32_t> damaged;  // collected as `bazi cases list` and `search` do
    for (auto _ : state) {
        if (!db.Search(criteria, found, nullptr, &damaged)) state.SkipWithError("search failed");
        benchmark::DoNotOptimize(found.data());
    }
    if (!damaged.empty()) state.SkipWithError("damaged records in the bench store");
    if (found.size() != expected) state.SkipWithError("unexpected number of cases found");
    state.counters["found"] = static_cast<double>(found.size());
    state.counters["cases/s"] = benchmark::Counter(static_cast<double>(kCases),
                                                   benchmark::Counter::kIsIterationInvariantRate);
}

void BM_CaseSearchByName(benchmark::State& state) {
    SearchCriteria criteria;
    criteria.name = "张";
    criteria.nameMode = TextMatch::Contains;
    RunSearch(state, criteria, kCases / 10);
}
BENCHMARK(BM_CaseSearchByName)->Unit(benchmark::kMillisecond);

void BM_CaseSearchByYears(benchmark::State& state) {
    SearchCriteria criteria;
    criteria.yearOn = true;
    criteria.yearFrom = 1950;
    criteria.yearTo = 1959;
    RunSearch(state, criteria, 6670);  // 667 of each of the ten years
}
BENCHMARK(BM_CaseSearchByYears)->Unit(benchmark::kMillisecond);

void BM_CaseSearchByExactNameAndSex(benchmark::State& state) {
    SearchCriteria criteria;
    criteria.name = "王1";
    criteria.nameMode = TextMatch::Equals;
    criteria.sexOn = true;
    criteria.male = 1;
    RunSearch(state, criteria, kCases / 1000);
}
BENCHMARK(BM_CaseSearchByExactNameAndSex)->Unit(benchmark::kMillisecond);

// The first search of a freshly opened store, which maps the data files' pages.
void BM_CaseSearchFirstAfterOpen(benchmark::State& state) {
    SearchCriteria criteria;
    criteria.yearOn = true;
    criteria.yearFrom = 1950;
    criteria.yearTo = 1959;
    std::vector<std::int32_t> found;
    for (auto _ : state) {
        MDataBase db;
        if (!db.Open(Store()) || !db.Search(criteria, found)) state.SkipWithError("search failed");
        benchmark::DoNotOptimize(found.data());
    }
    state.counters["found"] = static_cast<double>(found.size());
}
BENCHMARK(BM_CaseSearchFirstAfterOpen)->Unit(benchmark::kMillisecond);

}  // namespace
