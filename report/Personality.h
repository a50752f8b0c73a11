#pragma once
// The report section 性格特征: temperament, gifts, looks and tastes, read from the day
// stem, the month, the balance of yin and yang, the gods of the month and hour stems
// and the day master's element, then from a fixed list of rule lines.
#include <string>

#include "chart/ChartRecord.h"

namespace bazi::report {

// Appends the heading and body of 性格特征 (UTF-8, "\r\n" line ends). The driver adds
// the closing hint.
void WritePersonality(const chart::ChartRecord& record, std::string& text);

}  // namespace bazi::report
