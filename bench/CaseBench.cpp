// Case search speed: a store of 100,000 cases (two data files, in the page cache),
// searched by a name the case names contain and by a range of birth years, the two
// searches of the search dialog, on a store kept open as the desktop program keeps
// it; and the first search after opening, which maps the files' pages. Each search
// reads the head of every slot of both files.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cases/MDataBase.h"

namespace {

namespace fs = std::filesystem;
using namespace bazi::cases;

constexpr std::int32_t kCases = 100000;

// The surnames of the cases, one in ten each.
const char* const kSurnames[] = {"张", "王", "李", "赵", "刘", "陈", "杨", "黄", "周", "吴"};

// Lays the store down once, writing the data files directly.
const fs::path& Store() {
    static const fs::path root = [] {
        std::string pattern = (fs::temp_directory_path() / "bazi-bench-cases-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        const fs::path folder(pattern);
        fs::create_directories(folder / "dat");
        fs::create_directories(folder / "bazi_f");
        StoreHeader header;
        header.count = kCases;
        header.fileCount = static_cast<std::int16_t>(FilesFor(kCases));
        const HeaderImage headerImage = EncodeHeader(header);
        std::vector<std::ofstream> files;
        for (int f = 0; f < header.fileCount; ++f)
            files.emplace_back(folder / "dat" / ("bazi" + std::to_string(f) + ".dat"),
                               std::ios::binary);
        files[0].write(reinterpret_cast<const char*>(headerImage.data()), kHeaderBytes);
        for (std::int32_t n = 0; n < kCases; ++n) {
            CaseRecord r;
            r.recordNumber = static_cast<std::uint32_t>(n);
            r.name = std::string(kSurnames[n % 10]) + std::to_string(n % 1000);
            r.category = n % 3 == 0 ? "朋友" : "同事";
            r.year = static_cast<std::int16_t>(1900 + n % 150);
            r.male = static_cast<std::uint8_t>(n % 2);
            r.note = "备注:" + std::string(300, 'x');
            RecordImage image{};
            if (!EncodeRecord(r, image)) std::abort();
            files[static_cast<std::size_t>(n / kRecordsPerFile)].write(
                reinterpret_cast<const char*>(image.data()), kRecordBytes);
        }
        return folder;
    }();
    // Registered after `root` exists, so it runs before `root` is destroyed.
    static const bool removedAtExit = [] {
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(Store(), ec);
        });
        return true;
    }();
    (void)removedAtExit;
    return root;
}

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
