#pragma once
// Element strength, useful god and pattern: the strengths of every stem, element
// and ten god, the day master's level, the month-command and special patterns, the
// five useful-god roles and the per-pillar favour classes.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "chart/ChartRecord.h"

namespace bazi::chart {

// Level names by YongLevel: 从旺 太弱 偏弱 平和 偏旺 太旺 从弱.
std::string_view YongLevelName(int level);       // [0, 6]
std::string_view RoleName(int role);             // [0, 4] 用神 喜神 忌神 仇神 闲神
std::string_view MonthPatternName(int code);     // [0, 9] 建禄 羊刃 食神 .. 正印
std::string_view SpecialPatternName(int index);  // [0, 16] 曲直格 ..

// The branch of each pillar (BranchIndex).
PerPillar<int> Branches(const ChartRecord& record);
// True when the four branches are 辰 戌 丑 未, one each (四库全).
bool IsFourStorehouses(const PerPillar<int>& branches);

// ---- the arithmetic of the strengths ------------------------------------------------
// Month coefficient of a stem x, by k = TenGodOf(x, month command): 2.0 1.75 0.9 1.0 0.7
// 0.8 0.5 0.6 1.5 1.25 in single precision. 0 for k outside [0, 9].
float MonthFactor(int k);
// trunc(weight × factor(k)), the product formed exactly from the single-precision
// factor: 30 × 0.9 gives 26.
int WeightTimesFactor(int weight, int k);
// trunc(base × min(1.0, factor(k))): the amount of a full or half combination before
// it is shared between the element's two stems. 120 at 0.7 gives 83.
int CombinationAmount(int base, int k);
// trunc(36 × factor(k) + 18 × n) in single precision, k = TenGodOf(day stem, month
// command), n in [-4, 4] the strong stages minus the weak ones of the day stem.
int DaySupportOf(int k, int n);
// String resource of the climate-adjustment text (调候用神) of a day stem and a
// month branch: 8300 + 20 × (s - 1) + m, s 甲 1 .. 癸 10, m 寅 0 .. 丑 11.
int ClimateTextId(int dayStem, int monthBranch);

// Counts, polarStrength and daySupport from the pillars (automatic mode only). The
// strength facts must be zero on entry.
void ComputeStrengths(ChartRecord& record);

// Sums, tenGodStrength, patterns, dayScore, levels, roles and rankings. In override
// mode (`autoMode` false) the levels come from record.yongOverride and the roles stay.
void ComputeUsefulGod(ChartRecord& record, bool autoMode);

// A special pattern index 0..16 or -1; `roles` gets the five elements in Role order.
int FindSpecialPattern(const ChartRecord& record, std::array<std::uint8_t, kRoles>& roles);

// stemFavour and branchFavour of the four pillars.
void ClassifyPillars(ChartRecord& record);

// Checks an override as the dialog confirms it: each strength 0..999, their sum at
// least 36, each role group 0..4, the level 0..6. False with the system's message
// ("请输入0至999之间的数" or "十神之和不能小于36", or a plain one for a bad role or level).
bool ValidateYongOverride(const YongOverride& override, std::string& message);

// Imposes a confirmed override: copies it into the record, sets the roles from
// words 10..14 and the ten-god and polar strengths from words 0..9 (the record's
// own day stem is used). The caller clears autoMode and rewrites the report.
void ImposeYongOverride(ChartRecord& record, const YongOverride& override);

// The override buffer the dialog starts from: the chart's strengths, roles, level
// and day stem.
YongOverride OverrideFromChart(const ChartRecord& record);

}  // namespace bazi::chart
