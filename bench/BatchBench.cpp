// bazi batch: the throughput of 100,000 births with one job and with more, and the
// same work in process without the batch around it (chart and JSON of each birth).
#include <benchmark/benchmark.h>

#include <sstream>
#include <streambuf>
#include <string>
#include <thread>

#include "bench/BenchBirths.h"
#include "chart/CBaZiEx.h"
#include "cli/ChartOutput.h"
#include "cli/Commands.h"

namespace {

constexpr std::size_t kBirths = 100000;

const std::string& BirthsCsv() {
    static const std::string csv = [] {
        std::string text = "date,time,sex,name\n";
        for (const auto& b : bazi::bench::RandomBirths(kBirths, 20241231)) {
            char line[64];
            std::snprintf(line, sizeof line, "%d-%02d-%02d,%02d:%02d,%s,测试\n", b.year, b.month,
                          b.day, b.hour, b.minute, b.male ? "男" : "女");
            text += line;
        }
        return text;
    }();
    return csv;
}

// Counts what is written without keeping it.
class NullBuffer : public std::streambuf {
  public:
    std::size_t bytes = 0;

  protected:
    int_type overflow(int_type c) override {
        ++bytes;
        return c;
    }
    std::streamsize xsputn(const char*, std::streamsize n) override {
        bytes += static_cast<std::size_t>(n);
        return n;
    }
};

void BM_BatchBirths(benchmark::State& state) {
    const auto folder = bazi::bench::EmptyFolder("bazi-bench-batch");
    const std::string jobs = std::to_string(state.range(0));
    for (auto _ : state) {
        std::istringstream in(BirthsCsv());
        NullBuffer sink;
        std::ostream out(&sink);
        std::ostringstream err;
        const int status =
            bazi::cli::RunBatch({"--jobs", jobs, "--root", folder.string()}, in, out, err);
        if (status != 0) state.SkipWithError(err.str().c_str());
        benchmark::DoNotOptimize(sink.bytes);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kBirths));
}
BENCHMARK(BM_BatchBirths)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->Arg(static_cast<int>(std::thread::hardware_concurrency()))
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// The work of one batch row without the batch: the chart and its JSON.
void BM_ChartAndJsonInProcess(benchmark::State& state) {
    const auto births = bazi::bench::RandomBirths(4096, 20241231);
    bazi::chart::CBaZiEx engine(bazi::bench::EmptyFolder("bazi-bench-batch"));
    std::size_t i = 0;
    for (auto _ : state) {
        engine.Compute(births[i++ % births.size()]);
        benchmark::DoNotOptimize(bazi::cli::ChartJson(engine));
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(BM_ChartAndJsonInProcess);

}  // namespace
