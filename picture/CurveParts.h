#pragma once
// The parts the fortune curves and the daily curve share: one legend entry (a thick
// line in the curve's colour and "<name>曲线") and the score scale 90 .. 10 on the left
// edge of a plot.
#include "picture/Canvas.h"

namespace bazi::picture {

// Draws the entry at x and sets `next` to where the following entry starts.
void DrawCurveLegend(Canvas& c, int x, int lineY, const char* name, Rgb colour, int& next);
void DrawScoreScale(Canvas& c, int left, int top, int height, int ch);

}  // namespace bazi::picture
