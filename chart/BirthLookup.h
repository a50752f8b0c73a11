#pragma once
// The reverse lookup: every moment of the calendar's range whose four pillars are
// given ones. Each match is one hour (时辰) of one day inside one solar month, given
// as its exact span in Beijing time; every span is checked minute for minute at its
// ends against the chart engine's own pillars, so a match is a moment the chart
// computes with exactly the pillars searched for.
#include <cstdint>
#include <optional>
#include <vector>

#include "calendar/CalendarDate.h"
#include "chart/ChartRecord.h"

namespace bazi::chart {

// One hour whose moments all carry the pillars searched for.
struct BirthMoment {
    calendar::CalendarDate day;    // the civil date whose day pillar is searched (00:00)
    calendar::CalendarDate first;  // the first whole minute of the span
    calendar::CalendarDate last;   // the last whole minute of the span
    // The first whole minute of the span on `day` itself: the 子 hour of a day starts
    // at 23:00 of the evening before when the late 子 hour counts for the next day, and
    // its minutes after midnight hold under either reading of the late 子 hour. The
    // same as `first` when the span lies wholly on the evening before.
    calendar::CalendarDate onDay;
};

// The moment a found hour is handed to the chart: five minutes into the hour on its
// own day (00:05 for the 子 hour), so that the typed minute stays inside the hour
// even for a clock a few minutes off; the span's own first minute on that day when a
// term starts the span later in the hour, and never past its last minute.
calendar::CalendarDate HandBackMoment(const BirthMoment& moment);

struct LookupRange {
    int fromYear = -849;  // astronomical years of the first minute, inclusive
    int toYear = 2100;
    bool zishi = false;  // the late 子 hour keeps its own day (the engine's setting)
};

// Why four pillars cannot occur: the position of the first impossible pillar, either
// a stem and branch of different parity, or a month stem the year stem does not give
// that month, or an hour stem the day stem does not give that hour. Empty when all
// four can occur. `stems` and `branches` are StemIndex and BranchIndex values. With
// `zishi` (the late 子 hour keeps its own day) a 子 hour may also carry the stem of the
// next day's 子 hour.
std::optional<Pillar> ImpossiblePillar(const PerPillar<int>& stems, const PerPillar<int>& branches,
                                       bool zishi = false);

// The stem of the month with branch `monthBranch` in a year with stem `yearStem`, and
// the stem of the hour with branch `hourBranch` on a day with stem `dayStem`.
int MonthStemOf(int yearStem, int monthBranch);
int HourStemOf(int dayStem, int hourBranch);

// Every hour with the four pillars (CycleNumbers) in the range, in time order. Empty
// for pillars that cannot occur.
std::vector<BirthMoment> FindBirthMoments(const PerPillar<std::int16_t>& pillars,
                                          const LookupRange& range = {});

}  // namespace bazi::chart
