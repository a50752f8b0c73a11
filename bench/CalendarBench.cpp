// Calendar engine costs, in almanac-table years and in formula years. The lunar
// conversions are timed in every era: 2000 (packed tables), 1800 and 500 (the historical
// record), 2080 (the modern rule), -500 (the tabulated new-moon series).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "calendar/CYiDate.h"
#include "calendar/DaylightSaving.h"

namespace {

using bazi::calendar::CalendarDate;
using bazi::calendar::CYiDate;

CalendarDate D(int y, int m, int d) {
    CalendarDate c;
    c.year = static_cast<std::int16_t>(y);
    c.month = static_cast<std::int16_t>(m);
    c.day = static_cast<std::int16_t>(d);
    c.hour = 10;
    return c;
}

// The days of a year, so that every call sees another date.
std::vector<CalendarDate> DaysOf(int year) {
    std::vector<CalendarDate> days;
    for (int m = 1; m <= 12; ++m)
        for (int d = 1; d <= CYiDate::MonthLength(year, m); ++d) days.push_back(D(year, m, d));
    return days;
}

void BM_SolarToLunar(benchmark::State& state) {
    const auto days = DaysOf(static_cast<int>(state.range(0)));
    std::size_t i = 0;
    for (auto _ : state) {
        CalendarDate lunar;
        benchmark::DoNotOptimize(CYiDate::SolarToLunar(days[i++ % days.size()], lunar));
        benchmark::DoNotOptimize(lunar);
    }
}
BENCHMARK(BM_SolarToLunar)->Arg(2000)->Arg(1800)->Arg(500)->Arg(2080)->Arg(-500);

void BM_LunarToSolar(benchmark::State& state) {
    const int year = static_cast<int>(state.range(0));
    int i = 0;
    std::string message;
    for (auto _ : state) {
        CalendarDate lunar = D(year, 1 + i % 12, 1 + i % 29);
        ++i;
        CalendarDate solar;
        benchmark::DoNotOptimize(CYiDate::LunarToSolar(lunar, 0, solar, message));
        benchmark::DoNotOptimize(solar);
    }
}
BENCHMARK(BM_LunarToSolar)->Arg(2000)->Arg(1800)->Arg(500)->Arg(2080)->Arg(-500);

void BM_MonthTerm(benchmark::State& state) {
    const int year = static_cast<int>(state.range(0));
    int i = 0;
    for (auto _ : state) {
        CalendarDate out;
        benchmark::DoNotOptimize(CYiDate::MonthTerm(year, 1 + i % 12, i & 1, out));
        benchmark::DoNotOptimize(out);
        ++i;
    }
}
BENCHMARK(BM_MonthTerm)->Arg(2000)->Arg(1800)->Arg(-500);

void BM_DayPillar(benchmark::State& state) {
    const auto days = DaysOf(static_cast<int>(state.range(0)));
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(CYiDate::DayPairOf(days[i++ % days.size()]));
    }
}
BENCHMARK(BM_DayPillar)->Arg(2000)->Arg(-500);

// True solar time (argument 1: the equation of time of the moment) and local mean time (2).
void BM_CorrectBirthTime(benchmark::State& state) {
    const auto days = DaysOf(2000);
    const int kind = static_cast<int>(state.range(0));
    std::size_t i = 0;
    for (auto _ : state) {
        CalendarDate d = days[i++ % days.size()];
        CYiDate::CorrectBirthTime(116.4f, d, kind);
        benchmark::DoNotOptimize(d);
    }
}
BENCHMARK(BM_CorrectBirthTime)->Arg(1)->Arg(2);

// A clock time read in the mainland's zone, in a year with daylight-saving time.
void BM_ReadClockTime(benchmark::State& state) {
    const auto days = DaysOf(1988);
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            bazi::calendar::ReadClockTime("Asia/Shanghai", days[i++ % days.size()]));
    }
}
BENCHMARK(BM_ReadClockTime);

}  // namespace
