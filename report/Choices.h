#pragma once
// The report section 有利选择: practical advice drawn from the useful god (用神) and the
// 喜神 of the chart.
#include <string>

#include "chart/ChartRecord.h"

namespace bazi::report {

// Appends the heading and body of 有利选择 (UTF-8, "\r\n" line ends): directions,
// seasons, colours, digits, places, food and medicine of the two favourable elements,
// and the birth years of helpful people. The driver adds the closing hint.
void WriteFavourableChoices(const chart::ChartRecord& record, std::string& text);

}  // namespace bazi::report
