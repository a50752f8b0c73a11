#pragma once
// The report section 婚姻择偶: marriage and the choice of a partner. A fixed opening
// (the zodiac partners, the favourable direction, the spouse as the day branch shows
// it) and then verdict lines chosen by rules over the chart: a general block, a block
// for men or one for women, and a second general block.
#include <string>

#include "chart/ChartRecord.h"

namespace bazi::report {

// Appends the heading and body of 婚姻择偶 (UTF-8; the line ends are "\r\n" except in
// the opening lines that end in "\n" alone), ending with an empty line. The driver
// adds the closing hint.
void WriteMarriage(const chart::ChartRecord& record, std::string& text);

}  // namespace bazi::report
