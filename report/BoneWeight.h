#pragma once
// Two short sections: 八字重量, the birth weighed in 两 and 钱 with the verse for the
// total (a men's and a women's series), and 命宫寓意, the life palace read by its branch
// with the remarks for the spirits its branch carries.
#include <string>

#include "chart/ChartRecord.h"

namespace bazi::report {

// Appends the section 八字重量 (heading and body, UTF-8, "\r\n" line ends).
void WriteBoneWeight(const chart::ChartRecord& record, std::string& text);

// Appends the section 命宫寓意 (heading and body, UTF-8, "\r\n" line ends).
void WriteLifePalace(const chart::ChartRecord& record, std::string& text);

}  // namespace bazi::report
