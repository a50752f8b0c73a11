#pragma once
// The spirits and stars (神煞) of a chart: the block 吉神凶煞 of the report header
// and the per-pillar counts the report sections and the script built-ins test.
#include <string>

#include "chart/ChartRecord.h"

namespace bazi::chart {

// Appends the 吉神凶煞 block (UTF-8, "\r\n" line ends) to `text`, filling
// `spiritCount` and `westernSign` of the record. Reads the pillars, the sex, the
// birth moment and the solar date. The caller runs it only when section flag 1 is on.
void AppendSpiritsBlock(ChartRecord& record, std::string& text);

}  // namespace bazi::chart
