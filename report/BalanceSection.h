#pragma once
// The report section 命局生克制化: the counts of the five elements, the day master's
// strength and level, the useful-god roles, the patterns, the climate text, the
// strength of every ten god and the relations of the stems and branches.
#include <string>

#include "chart/ChartRecord.h"

namespace bazi::report {

// Appends the heading and body of 命局生克制化 (UTF-8, "\r\n" line ends) to `text`.
void WriteBalanceSection(const chart::ChartRecord& record, std::string& text);

}  // namespace bazi::report
