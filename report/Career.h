#pragma once
// The report section 职业财运: suitable occupations and the fortune with money.
#include <string>

#include "chart/ChartRecord.h"

namespace bazi::report {

// Appends the heading and body of 职业财运 (UTF-8, "\r\n" line ends): the trades of the
// useful elements, the role of the wealth stars, GodInfo of 偏财 and 正财 with the wealth
// lines, the strength of 食伤, the block of the month branch's ten god, then the rule
// lines and an empty line. The driver adds the closing hint.
void WriteCareer(const chart::ChartRecord& record, std::string& text);

}  // namespace bazi::report
