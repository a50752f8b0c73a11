#pragma once
// The spirits and stars (神煞) of a chart: the block 吉神凶煞 of the report header
// and the per-pillar counts the report sections and the script built-ins test.
#include <string>
#include <string_view>

#include "chart/ChartRecord.h"

namespace bazi::chart {

// The names of the spirit slots of spiritCount in slot order, separated by blanks
// (slot 20 is never set; its name is "-").
inline constexpr std::string_view kSpiritNameText =
    "羊刃 桃花 驿马 华盖 禄神 空亡 金神 魁罡 太极 将星 文昌 天乙 劫煞 灾煞 学堂 词馆 天德 "
    "月德 孤辰 寡宿 - 德秀 拱禄 勾煞 绞煞 亡神 大耗 十恶大败 四废 孤鸾 童子";

// Appends the 吉神凶煞 block (UTF-8, "\r\n" line ends) to `text`, filling
// `spiritCount` and `westernSign` of the record. Reads the pillars, the sex, the
// birth moment and the solar date. The caller runs it only when section flag 1 is on.
void AppendSpiritsBlock(ChartRecord& record, std::string& text);

}  // namespace bazi::chart
