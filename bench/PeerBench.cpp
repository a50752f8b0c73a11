// The peer: ICU's Chinese calendar, converting the same Gregorian days to lunar
// dates in the same run, so that the README can give our costs as ratios.
#include <benchmark/benchmark.h>
#include <unicode/calendar.h>
#include <unicode/gregocal.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>

#include <memory>
#include <vector>

#include "calendar/CYiDate.h"

namespace {

using bazi::calendar::CalendarDate;
using bazi::calendar::CYiDate;

struct IcuCalendars {
    std::unique_ptr<icu::Calendar> gregorian;
    std::unique_ptr<icu::Calendar> chinese;
    IcuCalendars() {
        UErrorCode status = U_ZERO_ERROR;
        gregorian.reset(
            icu::Calendar::createInstance(icu::TimeZone::createTimeZone("Asia/Shanghai"),
                                          icu::Locale("en@calendar=gregorian"), status));
        chinese.reset(icu::Calendar::createInstance(icu::TimeZone::createTimeZone("Asia/Shanghai"),
                                                    icu::Locale("zh@calendar=chinese"), status));
    }
};

void BM_PeerIcuSolarToLunar(benchmark::State& state) {
    const int year = static_cast<int>(state.range(0));
    IcuCalendars icu;
    std::vector<int> monthDays;
    for (int doy = 1; doy <= 365; ++doy) monthDays.push_back(CYiDate::MonthDayOf(year, doy));
    std::size_t i = 0;
    for (auto _ : state) {
        const int md = monthDays[i++ % monthDays.size()];
        UErrorCode status = U_ZERO_ERROR;
        icu.gregorian->clear();
        icu.gregorian->set(year, md / 100 - 1, md % 100, 10, 0);
        const UDate t = icu.gregorian->getTime(status);
        icu.chinese->setTime(t, status);
        benchmark::DoNotOptimize(icu.chinese->get(UCAL_MONTH, status));
        benchmark::DoNotOptimize(icu.chinese->get(UCAL_DATE, status));
        benchmark::DoNotOptimize(icu.chinese->get(UCAL_IS_LEAP_MONTH, status));
    }
}
BENCHMARK(BM_PeerIcuSolarToLunar)->Arg(2000)->Arg(1800)->Arg(-500);

}  // namespace
