#include "EngineCheck.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "DayGrid.h"
#include "calendar/AlmanacTables.h"
#include "calendar/CYiDate.h"

namespace bazi::leapgen {

using calendar::CalendarDate;
using calendar::CYiDate;

namespace {

bool IsFormulaYear(int year) {
    return year < 1900 || year > 2050;
}

// Years whose dates the engine converts by the formula's numbering (tabulated from it): the
// years before the historical record. The record and the modern rule are tested against
// their own data in tests/calendar.
bool IsSeriesYear(int year) {
    return year < calendar::tables::kFirstRecordYear;
}

std::string DateText(const CalendarDate& d) {
    return std::to_string(d.year) + "-" + std::to_string(d.month) + "-" + std::to_string(d.day);
}

}  // namespace

EngineReport CheckEngine(int threads) {
    EngineReport report;
    const int total = static_cast<int>(CYiDate::JulianDayOf(CalendarDate{kLastYear, 12, 31, 0, 0}) -
                                       kFirstJulianDay) +
                      1;

    // Labels: one pass in order; a lunation runs from a lunar day 1 to the next.
    int lunationLabel = 0;  // label of the current lunation, 0 before the first one is seen
    int prevLabel = 0;
    bool lunationBroken = false;
    for (int i = 0; i < total; ++i) {
        const CalendarDate d = CYiDate::DateOfJulianDay(kFirstJulianDay + i);
        if (!IsFormulaYear(d.year)) {
            lunationLabel = prevLabel = 0;
            continue;
        }
        ++report.days;
        const int c = CYiDate::FormulaLunarDayOf(d.year, d.month, d.day);
        const int label = CYiDate::FormulaLunarMonthOf(d.year, d.month, d.day);
        if (c == 1 || lunationLabel == 0) {
            if (c == 1 && lunationLabel != 0) prevLabel = lunationLabel;
            if (c == 1 && prevLabel != 0) {
                const bool follows = label < 0 ? (prevLabel > 0 && -label == prevLabel)
                                               : label == std::abs(prevLabel) % 12 + 1;
                if (!follows)
                    report.labelProblems.push_back("month " + std::to_string(label) + " after " +
                                                   std::to_string(prevLabel) + " at " +
                                                   DateText(d));
            }
            lunationLabel = label;
            lunationBroken = false;
        } else if (label != lunationLabel && !lunationBroken) {
            lunationBroken = true;
            report.labelProblems.push_back("lunation labelled " + std::to_string(lunationLabel) +
                                           " then " + std::to_string(label) + " from " +
                                           DateText(d));
        }
    }

    // Round trip, shared among workers by interleaved day indices.
    std::mutex mutex;
    auto work = [&](int worker) {
        std::vector<std::string> local;
        for (int i = worker; i < total; i += threads) {
            const CalendarDate d = CYiDate::DateOfJulianDay(kFirstJulianDay + i);
            if (!IsSeriesYear(d.year)) continue;
            CalendarDate lunar;
            const int leap = CYiDate::SolarToLunar(d, lunar);
            CalendarDate back;
            std::string message;
            const bool ok = CYiDate::LunarToSolar(lunar, leap, back, message);
            if (!ok || !(back == d))
                local.push_back(DateText(d) + " -> lunar " + std::to_string(lunar.year) +
                                (leap ? " leap " : " ") + std::to_string(lunar.month) + "-" +
                                std::to_string(lunar.day) + " -> " +
                                (ok ? DateText(back) : "refused: " + message));
        }
        const std::lock_guard<std::mutex> lock(mutex);
        report.tripProblems.insert(report.tripProblems.end(), local.begin(), local.end());
    };
    std::vector<std::thread> pool;
    for (int w = 0; w < threads; ++w) pool.emplace_back(work, w);
    for (std::thread& t : pool) t.join();
    std::sort(report.tripProblems.begin(), report.tripProblems.end());
    return report;
}

}  // namespace bazi::leapgen
