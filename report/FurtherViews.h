#pragma once
// The further views of a computed chart: six texts built on demand from the chart
// record, apart from the report (年月日时断命, 鬼谷子两头钳, 六十甲子性格断, 小儿关煞,
// 李氏四柱量化, 其他四柱量化). They read the pillars, the lunar month and day and the
// person's name, never the strength facts. Texts are UTF-8 with "\r\n" line ends; a
// string resource or knowledge section that is missing gives an empty piece of text.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#include "chart/ChartRecord.h"

namespace bazi::report {

// ---- 年月日时断命 ----------------------------------------------------------------------
// String resources of the verdicts: year pillar 1100 + CycleNumber [0, 59], lunar month
// 1200 + month [1, 12], lunar day 1220 + day [1, 30], hour 1260 + BranchIndex [0, 11].
inline constexpr int kYearVerdictBase = 1100;
inline constexpr int kMonthVerdictBase = 1200;
inline constexpr int kDayVerdictBase = 1220;
inline constexpr int kHourVerdictBase = 1260;

// The year, month, day and hour verdicts of the chart.
std::string DateVerdictText(const chart::ChartRecord& record);
// An hour verdict laid out in three lines at its first two "*": the description, then
// the part after the first "*" and the part after the second, each indented by four
// blanks. A missing "*" leaves the pieces after it empty; no line end after the last.
std::string HourVerdictLines(std::string_view hourText);

// ---- 鬼谷子两头钳 ----------------------------------------------------------------------
// The two string resources of the year stem and the hour pillar: 8600 + 60 × year stem
// + 6 × hour stem + the hour branch's pair (子丑 0 … 戌亥 5), and 9200 + 10 × year stem +
// hour stem (StemIndex, 癸 0).
std::pair<int, int> TwoEndsPincerIds(const chart::ChartRecord& record);
std::string TwoEndsPincerText(const chart::ChartRecord& record);

// ---- 六十甲子性格断 --------------------------------------------------------------------
// The section of the year pillar in the knowledge text "jiaziduan".
std::string CyclePersonalityText(const chart::ChartRecord& record);
// The section "[cycle]" of a text in the form of "jiaziduan" (lines ended by "\r\n"):
// every non-empty line after the key line, trimmed of blanks, followed by "\r\n\r\n",
// up to the first line containing "[end]". Empty when the key is missing.
std::string CycleSection(std::string_view knowledge, int cycle);

// ---- 小儿关煞 --------------------------------------------------------------------------
// One of the 31 child barriers: its name with its advice, and for each value of its
// key the hour branches that meet it (names separated by blanks).
struct ChildBarrier {
    std::string_view line;  // "短命关（…）": the name and the advice in parentheses
    std::array<std::string_view, 12> hours;  // by key, in the table's column order
};
// The barriers keyed by the year branch, by the month branch (columns 子 … 亥) and by
// the day stem (columns 甲 … 癸, the last two unused).
enum class BarrierKey { YearBranch, MonthBranch, DayStem };
struct ChildBarrierTable {
    BarrierKey key;
    const ChildBarrier* barriers;
    std::size_t count;
};
const std::array<ChildBarrierTable, 3>& ChildBarrierTables();
// True when the hour branch meets the barrier for the chart's key of its table.
bool MeetsChildBarrier(const chart::ChartRecord& record, BarrierKey key,
                       const ChildBarrier& barrier);
std::string ChildBarriersText(const chart::ChartRecord& record);

// ---- 李氏四柱量化 and 其他四柱量化 -----------------------------------------------------
// The five element sums of a chart (single precision, by ElementIndex).
using ElementSums = std::array<float, 5>;

// Month factor F of an element, by month branch (BranchIndex) and ElementIndex.
float ElementMonthFactor(int monthBranch, int element);
// Weight of the k-th hidden stem of a branch (in the stored order), 0 when absent.
int ElementHiddenWeight(int branch, int k);
// The sums of 李氏四柱量化: 100 × F for each stem, the weight × F for each hidden stem.
ElementSums ElementQuantitySums(const chart::ChartRecord& record);
std::string ElementQuantityText(const chart::ChartRecord& record);

// Stem factor P by month branch and stem (both BranchIndex / StemIndex).
float BalanceStemFactor(int monthBranch, int stem);
// Hidden-stem factor Q of the k-th hidden stem of `branch` in month `monthBranch`:
// its share times P, as the nearest single-precision value to the decimal product,
// except for the fourteen entries the table holds apart. 0 when absent.
float BalanceHiddenFactor(int branch, int k, int monthBranch);
ElementSums BalanceQuantitySums(const chart::ChartRecord& record);
// The yin-yang value V (single precision) of the four pillars.
float YinYangValue(const chart::ChartRecord& record);
// The climate line for a yin-yang value: "，丙、巳、未为调候用神\r\n\r\n" or
// "，无调候用神\r\n\r\n" outside [−7, 7).
std::string ClimateGodLine(float value);
std::string BalanceQuantityText(const chart::ChartRecord& record);

// ---- the further views by name --------------------------------------------------------
struct FurtherView {
    std::string_view name;     // the command-line name ("date", …)
    std::string_view caption;  // the window's caption, the list item's text
    std::string (*build)(const chart::ChartRecord& record);
};
// The six views in the order of the list "更多信息" (without the brief chart).
const std::array<FurtherView, 6>& FurtherViews();

}  // namespace bazi::report
