#pragma once
// The section 十神定位论断: each pillar's stem and branch read as ten gods of the day
// stem, with the verdict of that god in that position and the verdict of each pillar's
// stem god over its branch god. And GodInfo, the one-line summary of how strongly one
// ten god shows in the chart, which the career and office sections print.
#include <cstdint>
#include <string>

#include "chart/ChartRecord.h"

namespace bazi::report {

// What GodInfo found for one ten god. The caller starts it at zero; each call adds
// its counts, sets the tomb flag when it finds a tomb and replaces the text.
struct GodInfoResult {
    std::uint8_t visible = 0;  // stems of the four pillars (the day stem included) of the god
    std::uint8_t hidden = 0;   // hidden stems of the four branches of the god
    std::uint8_t tomb = 0;     // 1 when one of them lies in 丑, 辰, 未 or 戌
    std::string text;          // "  ★<god>信息：…", UTF-8, without a line end
};

// Fills `result` for ten god `god` (TenGodIndex, [0, 9]) of the chart: the counts and
// the text "  ★%s信息：" + "天干不透。" or "天干 %d透，" with the season phrase, then
// "地支不藏。" or "地支 %d藏，" with the season phrase and "暗藏入库。" for a tomb. The
// season phrase is "得时而旺。" when the month's element is the god's element or
// generates it, "失时无力。" otherwise. The numbers are those of this call.
void GodInfo(const chart::ChartRecord& record, int god, GodInfoResult& result);

// Appends the section 十神定位论断 (heading and body, UTF-8, "\r\n" line ends).
void WriteTenGodPositions(const chart::ChartRecord& record, std::string& text);

}  // namespace bazi::report
