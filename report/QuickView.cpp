/*
 * Builds a fixed list of report headings and finds where each one stands in a report text. The
 * list is made once from the section table, so wording and order follow that table. A lookup
 * searches the report for the item's text and turns the byte offset into a GB width.
 */
#include "report/QuickView.h"

#include "report/ReportSections.h"
#include "text/GbText.h"

namespace bazi::report {

namespace {

constexpr std::string_view kTop = "八字命盘";
constexpr std::string_view kSeparator = " ";

// Fills 1 + 8 + 1 + 8 + 1 + 9 = 28 slots without a bounds check, so a section added to the table
// needs kQuickViewItemCount raised as well.
std::array<std::string, kQuickViewItemCount> MakeItems() {
    std::array<std::string, kQuickViewItemCount> items;
    std::size_t at = 0;
    items[at++] = kTop;
    for (const SectionBox box : {SectionBox::Chart, SectionBox::Reading, SectionBox::Luck}) {
        if (box != SectionBox::Chart) items[at++] = kSeparator;
        for (const ReportSection* section : SectionsOf(box)) items[at++] = section->heading;
    }
    return items;
}

}  // namespace

const std::array<std::string, kQuickViewItemCount>& QuickViewItems() {
    static const auto items = MakeItems();
    return items;
}

bool IsQuickViewSeparator(std::string_view item) {
    return item == kSeparator;
}

std::optional<std::size_t> QuickViewPosition(std::string_view report, std::string_view item) {
    if (item.empty() || IsQuickViewSeparator(item)) return std::nullopt;
    if (item == kTop) return 0;
    // A UTF-8 text found in a UTF-8 text starts on a character boundary, so the GB width
    // of what precedes it is the position.
    const auto at = report.find(item);
    if (at == std::string_view::npos) return std::nullopt;
    return text::gbWidth(report.substr(0, at));
}

std::vector<QuickViewEntry> QuickViewPositions(std::string_view report) {
    std::vector<QuickViewEntry> entries;
    entries.reserve(kQuickViewItemCount);
    for (const auto& item : QuickViewItems()) {
        entries.push_back({item, QuickViewPosition(report, item)});
    }
    return entries;
}

}  // namespace bazi::report
