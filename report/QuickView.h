#pragma once
// The quick view of the report: the list of section headings the main window offers
// and where each one is in the report text, so that the report pane can scroll to it.
// Positions are GB bytes of the report (a Chinese character is two), the way the
// report's styling counts them; a match always starts on a character boundary.
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bazi::report {

inline constexpr std::size_t kQuickViewItemCount = 28;

// The list items in order: "八字命盘", the headings of the sections of the first box
// (ReportSections: the fifth as "穷通宝鉴-调侯用神参考"), a separator " ", those of the
// second box, a separator " ", "未交大运前的运势" and "第一步大运" … "第八步大运".
const std::array<std::string, kQuickViewItemCount>& QuickViewItems();

// True for the separator items, which move nothing.
bool IsQuickViewSeparator(std::string_view item);

// Where choosing `item` puts the caret in the report (UTF-8 text): 0 for the first item
// "八字命盘", else the first occurrence of the item's text (case-sensitive), in GB bytes.
// Nothing for a separator, an empty item or a text the report does not hold.
std::optional<std::size_t> QuickViewPosition(std::string_view report, std::string_view item);

struct QuickViewEntry {
    std::string item;
    std::optional<std::size_t> position;  // GB bytes; empty when the item moves nothing
};
// Every item of the list with its position in the report.
std::vector<QuickViewEntry> QuickViewPositions(std::string_view report);

}  // namespace bazi::report
