#pragma once
// The luck years of the report: the fortune scores of every age, the section before
// the first luck pillar, the eight luck periods with their ten years, the month
// verses around the present and the hexagram verse of each year after 15.
#include <string>

#include "calendar/CalendarDate.h"
#include "chart/ChartRecord.h"

namespace bazi::report {

// The three weightings of a pillar score, stem weight / branch weight: A 0.7 / 0.3
// (luck half-decades with an even index k), B 0.3 / 0.7 (odd k), C 0.35 / 0.65
// (yearly and minor-luck pillars).
enum class Weighting { A, B, C };

// trunc((value(stemRole) × ws + value(branchRole) × wb) × 50) + 50, every step in
// single precision; the role values are 用神 0.95, 喜神 0.5, 忌神 -0.95, 仇神 -0.5,
// 闲神 0. Roles [0, 4] (reduced into the range); the score is in [3, 97].
int RoleScore(int stemRole, int branchRole, Weighting weighting);

// The role [0, 4] of an element: the first role whose roleElement is that element,
// 用神 when there is none.
int RoleOf(const chart::ChartRecord& record, int element);

// The score of a pillar (CycleNumber, reduced into 0..59): its stem's role and its
// branch's main-stem role under the weighting.
int PillarScore(const chart::ChartRecord& record, int pillar, Weighting weighting);

// The calendar number of the year of age n: birthYear + n - 1, one less when that
// is 0 or negative (there is no year 0).
int YearLabel(const chart::ChartRecord& record, int age);

// The scores of one age n (1-based): the luck pillar (CycleNumber, or -1 for none),
// the yearly pillar and the minor-luck pillar.
void ScoreAge(chart::ChartRecord& record, int age, int luckPillar, int yearPillar, int minorPillar);

// The commentary of a luck pillar and of the yearly pillar of age n.
std::string LuckCommentary(const chart::ChartRecord& record, int luckPillar);
std::string YearCommentary(const chart::ChartRecord& record, int age, int yearPillar);

// Computes every score into record.fortune, then appends the text (UTF-8, "\r\n")
// honouring section flags 16..24. `now` is the present (local civil time), which
// places the month verses.
void WriteLuckYears(chart::ChartRecord& record, const calendar::CalendarDate& now,
                    std::string& text);

}  // namespace bazi::report
