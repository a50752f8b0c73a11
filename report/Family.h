#pragma once
// The report section 家庭子女: parents, brothers and sisters, children and the
// household, from the first child, the child star and the place among the siblings,
// then from a fixed list of rule lines.
#include <string>

#include "chart/ChartRecord.h"

namespace bazi::report {

// Appends the heading and body of 家庭子女 (UTF-8, "\r\n" line ends), ending with an
// empty line. The driver adds the twins remark and the closing hint.
void WriteFamily(const chart::ChartRecord& record, std::string& text);

}  // namespace bazi::report
