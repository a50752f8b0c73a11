#pragma once
// The chart picture (图解八字): a red headline with the pillars, the day master's score
// and strength sentence, then three pies (五行, 生克, 阴阳) and four bar charts (六亲, 阴阳五行,
// 十神) of the chart's strengths. The layout scales with the canvas size.
#include "chart/ChartRecord.h"
#include "picture/Canvas.h"

namespace bazi::picture {

inline constexpr int kChartPictureWidth = 700;
inline constexpr int kChartPictureHeight = 518;

// The headline: "(乾造:…)  ※日主综合得分:…,日元…。" (UTF-8).
std::string ChartHeadline(const chart::ChartRecord& record);

void DrawChartPicture(Canvas& canvas, const chart::ChartRecord& record,
                      int width = kChartPictureWidth, int height = kChartPictureHeight);

}  // namespace bazi::picture
