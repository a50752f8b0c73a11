#pragma once
// The luck years of the report: the fortune scores of every age, the section before
// the first luck pillar, the eight luck periods with their ten years, the month
// verses around the present and the hexagram verse of each year after 15.
#include <string>

#include "calendar/CalendarDate.h"
#include "chart/ChartRecord.h"

namespace bazi::report {

// The scores of one age n (1-based): the luck pillar (CycleNumber, or -1 for none),
// the yearly pillar and the minor-luck pillar.
void ScoreAge(chart::ChartRecord& record, int age, int luckPillar, int yearPillar,
              int minorPillar);

// The commentary of a luck pillar and of the yearly pillar of age n.
std::string LuckCommentary(const chart::ChartRecord& record, int luckPillar);
std::string YearCommentary(const chart::ChartRecord& record, int age, int yearPillar);

// Computes every score into record.fortune, then appends the text (UTF-8, "\r\n")
// honouring section flags 16..24. `now` is the present (local civil time), which
// places the month verses.
void WriteLuckYears(chart::ChartRecord& record, const calendar::CalendarDate& now,
                    std::string& text);

}  // namespace bazi::report
