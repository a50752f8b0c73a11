#pragma once
// The fortune scores of a chart: for every age the score of its luck pillar, its
// yearly pillar and its minor-luck pillar, and the actual score that joins them. They
// are read from the five useful-god roles, so they follow the strengths.
#include "chart/ChartRecord.h"

namespace bazi::chart {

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
int RoleOf(const ChartRecord& record, int element);

// The score of a pillar (CycleNumber, reduced into 0..59): its stem's role and its
// branch's main-stem role under the weighting.
int PillarScore(const ChartRecord& record, int pillar, Weighting weighting);

// The calendar number of the year of age n: birthYear + n - 1, one less when that
// is 0 or negative (there is no year 0).
int YearLabel(const ChartRecord& record, int age);

// The luck start age the scores count from: the stored one, at least 1.
int ScoredStartAge(const ChartRecord& record);

// The scores of one age n (1-based): the luck pillar (CycleNumber, or -1 for none),
// the yearly pillar and the minor-luck pillar.
void ScoreAge(ChartRecord& record, int age, int luckPillar, int yearPillar, int minorPillar);

// Every score of record.fortune, from the roles and the pillars: ages 1 .. startAge
// + 79 (at most 110).
void ComputeFortuneScores(ChartRecord& record);

}  // namespace bazi::chart
