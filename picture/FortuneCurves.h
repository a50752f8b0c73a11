#pragma once
// The lifetime fortune curves: the scores of the luck periods (大运), the years (流年),
// the minor luck (小运) and the actual fortune (实际运势) against age, from birth to 80
// years after the luck start, and the hint that names the age, year and pillars under
// a point of the picture.
#include <string>

#include "chart/ChartRecord.h"
#include "picture/Canvas.h"

namespace bazi::picture {

inline constexpr int kFortuneCurveWidth = 929;
inline constexpr int kFortuneCurveHeight = 279;
inline constexpr int kLuckSectionYears = 80;

void DrawFortuneCurves(Canvas& canvas, const chart::ChartRecord& record,
                       int width = kFortuneCurveWidth, int height = kFortuneCurveHeight);

// The hint at (x, y): "N岁，Y年\n流年：…\n大运：…" (or 小运 before the luck start); a single
// space over the margins. The metrics of "字" in 9 point come from `canvas`.
std::string FortuneCurveHint(Canvas& canvas, const chart::ChartRecord& record, int x, int y,
                             int width = kFortuneCurveWidth, int height = kFortuneCurveHeight);

}  // namespace bazi::picture
