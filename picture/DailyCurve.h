#pragma once
// The daily curve of one month: the three biorhythms counted from the birth day (体力 23,
// 情绪 28, 智力 33 days) and the daily fortune (流日) from each day's month and day pillars
// against the chart's useful-god roles.
#include <array>
#include <optional>
#include <vector>

#include "chart/CBaZiEx.h"
#include "chart/ChartRecord.h"
#include "picture/Canvas.h"

namespace bazi::picture {

inline constexpr int kDailyCurveWidth = 929;
inline constexpr int kDailyCurveHeight = 227;
inline constexpr int kMaxDaysSinceBirth = 54790;  // about 150 years

struct DailyValues {
    int daysSinceBirth = 0;  // N: from the birth day to the 1st of the month
    int days = 0;            // 28..31
    // Per curve (体力, 情绪, 智力, 流日), the value of day k at [k - 1], each [0, 100].
    std::array<std::vector<int>, 4> values;
    std::vector<int> monthPillars;  // CycleNumber of each day's month and day pillar
    std::vector<int> dayPillars;
};

class DailyCurve {
  public:
    // The birth date, the pillars and the roles of a chart.
    void Bind(const chart::CurveInputData& input);

    // The values of a month (year astronomical, month 1..12); none when the month is
    // refused: October 1582, a 1st before the birth day or more than 54790 days after it.
    std::optional<DailyValues> Values(int year, int month) const;
    // Draws the month; false without drawing when it is refused.
    bool Draw(Canvas& canvas, int year, int month, int width = kDailyCurveWidth,
              int height = kDailyCurveHeight) const;

  private:
    chart::CurveInputData input_;
    chart::ChartRecord roles_;  // only the roles are set, for the pillar scores
};

// The month pillar (CycleNumber) in force at noon of a Gregorian day, from the sectional
// terms; the year changes at 立春.
int MonthPillarAtNoon(int year, int month, int day);

}  // namespace bazi::picture
