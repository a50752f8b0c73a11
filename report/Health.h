#pragma once
// The report section 体质健康: bodily constitution, likely illnesses and injuries.
#include <string>

#include "chart/ChartRecord.h"

namespace bazi::report {

// Appends the heading and body of 体质健康 (UTF-8, "\r\n" line ends): the day
// master's strength, the weakest element, an over-strong generating pair of elements,
// then the rule lines and an empty line. The driver adds the closing hint.
void WriteHealth(const chart::ChartRecord& record, std::string& text);

}  // namespace bazi::report
