#pragma once
// The two number diagrams: the River Chart (河图), the numbers 1 to 10 as groups of dots
// around a centre (odd numbers red, even black), and the Luo Writing (洛书), the nine
// palaces with their numbers, star names and the elements of the four directions.
#include "picture/Canvas.h"

namespace bazi::picture {

inline constexpr int kHeLuoSize = 450;  // the image is square

void DrawHeTu(Canvas& canvas, int width = kHeLuoSize, int height = kHeLuoSize);
void DrawLuoShu(Canvas& canvas, int width = kHeLuoSize, int height = kHeLuoSize);

}  // namespace bazi::picture
