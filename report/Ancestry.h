#pragma once
// The report section 祖业遗产: the ancestors, the family's fortune and the inheritance,
// judged chiefly from the year and month pillars.
#include <string>

#include "chart/ChartRecord.h"

namespace bazi::report {

// Appends the heading and body of 祖业遗产 (UTF-8, "\r\n" line ends): the rule lines
// that hold, then an empty line. The driver adds the fixed closing line.
void WriteAncestry(const chart::ChartRecord& record, std::string& text);

}  // namespace bazi::report
