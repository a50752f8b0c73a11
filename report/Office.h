#pragma once
// The report section 功名官运: rank, office, study and fame.
#include <string>

#include "chart/ChartRecord.h"

namespace bazi::report {

// Appends the heading and body of 功名官运 (UTF-8, "\r\n" line ends): the first pillar
// with an officer star, the officer stars' role, the 七杀 and 正官 summaries with their
// lines, the wealth that feeds them, then the rule lines and an empty line. The driver
// adds the closing hint.
void WriteOffice(const chart::ChartRecord& record, std::string& text);

}  // namespace bazi::report
