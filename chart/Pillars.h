#pragma once
// The four pillars, the luck direction, the luck-start span and date, and the
// yearly, luck and minor-luck pillars of any age.
#include <array>
#include <cstdint>

#include "calendar/CalendarDate.h"
#include "chart/ChartRecord.h"

namespace bazi::chart {

struct PillarInput {
    calendar::CalendarDate beijing;    // Gregorian birth date and time in UTC+8 (B)
    double beijingJd = 0;              // JulianDayOf(beijing) (JB)
    calendar::CalendarDate corrected;  // corrected solar date (C); day and hour pillars
    calendar::CalendarDate lunar;      // lunar birth date (L)
    bool male = true;
    bool zishi = false;  // the late 子 hour keeps its own day
    int yundate = 0;     // 0 luck-start date in the Gregorian, 1 in the lunar calendar
};

struct LuckSpan {
    int years = 0;   // [0, 10]
    int months = 0;  // [0, 11]
    int days = 0;    // [0, 29]
};

struct PillarResult {
    PerPillar<std::int16_t> pillars{};    // CycleNumber of each pillar
    int direction = 1;                    // +1 forward, -1 backward
    int solarMonth = 2;                   // t, [2, 13]: 2 the 寅 month .. 13 the 丑 month
    calendar::CalendarDate previousTerm;  // the sectional terms around the birth moment,
    calendar::CalendarDate nextTerm;      // to the nearest minute as the report prints them
    double previousTermJd = 0;            // their exact moments
    double nextTermJd = 0;
    LuckSpan span;
    std::int16_t startAge = 1;                    // nominal age of the first luck pillar
    std::int16_t birthYear = 0;                   // year the start was counted from
    std::array<std::int16_t, 3> luckStartDate{};  // Gregorian or lunar by yundate
};

// Only the four pillars: what the chart needs of the calendar and nothing more.
PerPillar<std::int16_t> ComputeFourPillars(const PillarInput& in);

// Pillars, direction, terms, luck-start span and date.
PillarResult ComputePillars(const PillarInput& in);

// Luck pillar k, [1, 8]; the yearly pillar of an astronomical year; the minor-luck
// pillar at nominal age a; the luck pillar in force at age a >= startAge.
int LuckPillar(int monthPillar, int direction, int k);
int YearPillarOf(int year);
int MinorLuckPillar(int hourPillar, int direction, int age);
int LuckPillarAtAge(int monthPillar, int direction, int startAge, int age);

// Forward for a man with a yang year stem or a woman with a yin one.
int LuckDirection(int yearPillar, bool male);

}  // namespace bazi::chart
