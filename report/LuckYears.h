#pragma once
// The luck years of the report: the section before the first luck pillar, the eight
// luck periods with their ten years and scores, the month verses around the present
// and the hexagram verse of each year after 15.
#include <string>

#include "calendar/CalendarDate.h"
#include "chart/ChartRecord.h"

namespace bazi::report {

// The commentary of a luck pillar and of the yearly pillar of age n.
std::string LuckCommentary(const chart::ChartRecord& record, int luckPillar);
std::string YearCommentary(const chart::ChartRecord& record, int age, int yearPillar);

// Appends the text (UTF-8, "\r\n") honouring section flags 16..24, from the scores
// the chart holds. `now` is the present (local civil time), which places the month
// verses.
void WriteLuckYears(const chart::ChartRecord& record, const calendar::CalendarDate& now,
                    std::string& text);

}  // namespace bazi::report
