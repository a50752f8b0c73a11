#pragma once
// Chart records for the chart tests: four pillars written as text ("庚辰 己卯 癸亥 癸丑"),
// a sex, and dates that fit the pillars.
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "calendar/CYiDate.h"
#include "calendar/CalendarDate.h"
#include "calendar/Names.h"
#include "chart/ChartRecord.h"

namespace bazi::chart::testing {

// Cycle numbers of four pillars written as stem-branch pairs separated by blanks.
inline PerPillar<std::int16_t> ParsePillars(std::string_view text) {
    namespace cal = bazi::calendar;
    auto index = [](std::string_view name, auto nameOf, int count) {
        for (int i = 0; i < count; ++i) {
            if (nameOf(i) == name) return i;
        }
        return -1;
    };
    PerPillar<std::int16_t> pillars{};
    std::size_t at = 0;
    for (auto& pillar : pillars) {
        while (at < text.size() && text[at] == ' ') ++at;
        const int stem = index(text.substr(at, 3), cal::StemName, cal::kStems);
        const int branch = index(text.substr(at + 3, 3), cal::BranchName, cal::kBranches);
        const int cycle = stem < 0 || branch < 0 ? -1 : cal::CycleOf(stem, branch);
        if (cycle < 0) ADD_FAILURE() << "not four stem-branch pairs: " << text;
        pillar = static_cast<std::int16_t>(cycle < 0 ? 0 : cycle);
        at += 6;
    }
    return pillars;
}

// A Beijing time that fits the year, month and hour pillars: the year of the year
// pillar in 1924..1983, the 20th of the Gregorian month the month branch's solar month
// opens in (the 丑 month falls in January of the next year), and half past the even
// hour inside the hour pillar's double hour (子 0:30). The day pillar is not matched.
inline calendar::CalendarDate FittingDate(const PerPillar<std::int16_t>& pillars) {
    int year = 1924 + (pillars[Pillar::Year] + 59) % 60;  // 1924 is 甲子
    int month =
        (calendar::CycleBranch(pillars[Pillar::Month]) + 9) % 12 + 2;  // 寅 opens in February
    if (month == 13) {
        month = 1;
        ++year;
    }
    const int hour = (calendar::CycleBranch(pillars[Pillar::Hour]) + 11) % 12 * 2;  // 子 at 0
    return calendar::MakeCalendarDate(year, month, 20, hour, 30);
}

// A chart record with the pillars, the sex and the dates set: the birth is taken in
// Beijing time, so solarDate and beijingDate are the same; the lunar date is converted.
inline ChartRecord MakeChart(std::string_view pillars, bool male,
                             std::optional<calendar::CalendarDate> birth = std::nullopt) {
    namespace cal = bazi::calendar;
    ChartRecord r;
    r.pillars = ParsePillars(pillars);
    for (const Pillar k : kPillars) {
        r.nayinElement[k] =
            static_cast<std::uint8_t>(cal::NayinElement(cal::NayinOf(r.pillars[k])));
    }
    const cal::CalendarDate date = birth ? *birth : FittingDate(r.pillars);
    r.solarDate = date;
    r.beijingDate = date;
    const int leap = cal::CYiDate::SolarToLunar(date, r.lunarDate);
    r.birthMoment = cal::CYiDate::JulianDayOf(date);
    r.birthInput.year = date.year;
    r.birthInput.month = date.month;
    r.birthInput.day = date.day;
    r.birthInput.hour = date.hour;
    r.birthInput.minute = date.minute;
    r.birthInput.leap = static_cast<std::uint8_t>(leap);
    r.birthInput.male = male ? 1 : 0;
    return r;
}

}  // namespace bazi::chart::testing
