#pragma once
// Reading of the month-start fixtures written by an independent calendar library: one line
// per lunar month, "<Gregorian date of day 1> <lunar year> <month, negative for a leap month>".
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "calendar/CYiDate.h"

namespace bazi::calendar::fixtures {

struct MonthStart {
    double julianDay;  // of day 1 at 00:00
    int lunarYear;
    int month;  // negative for a leap month
};

inline std::vector<MonthStart> ReadMonthStarts(const std::string& name) {
    std::vector<MonthStart> out;
    std::ifstream in(std::string(BAZI_SOURCE_DIR) + "/tests/fixtures/" + name);
    std::string line;
    while (std::getline(in, line)) {
        int y, m, d, ly, lm;
        if (std::sscanf(line.c_str(), "%d-%d-%d %d %d", &y, &m, &d, &ly, &lm) != 5) continue;
        out.push_back({CYiDate::JulianDayOf(MakeCalendarDate(y, m, d)), ly, lm});
    }
    return out;
}

}  // namespace bazi::calendar::fixtures
