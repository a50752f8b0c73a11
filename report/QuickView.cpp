/*
 * Builds the fixed list of report headings once and finds where each one stands in a finished
 * report. QuickViewPositions walks that list and asks QuickViewPosition about each item, which
 * searches the UTF-8 text and converts the byte offset found into a GB width. Separators and
 * headings not found come back without a position.
 */
#include "report/QuickView.h"

#include "text/GbText.h"

namespace bazi::report {

namespace {

constexpr std::string_view kTop = "八字命盘";
// Must equal the blank entries in MakeItems exactly, since separators are recognised by comparing
// text.
constexpr std::string_view kSeparator = " ";

std::array<std::string, kQuickViewItemCount> MakeItems() {
    std::array<std::string, kQuickViewItemCount> items = {"八字命盘",
                                                          "终身卦",
                                                          "吉神凶煞",
                                                          "命局生克制化",
                                                          "三命通会论断",
                                                          "穷通宝鉴-调侯用神参考",
                                                          "十神定位论断",
                                                          "八字重量",
                                                          "命宫寓意",
                                                          " ",
                                                          "性格特征",
                                                          "职业财运",
                                                          "功名官运",
                                                          "婚姻择偶",
                                                          "祖业遗产",
                                                          "家庭子女",
                                                          "体质健康",
                                                          "有利选择",
                                                          " ",
                                                          "未交大运前的运势"};
    constexpr std::string_view kNumerals[] = {"一", "二", "三", "四", "五", "六", "七", "八"};
    // The eight numbered steps fill the last eight slots: with a count of 28, filling starts at
    // index 20, just after the 20 literals above. Adding a heading means raising the count too, or
    // the steps overwrite the tail of the literals.
    std::size_t at = kQuickViewItemCount - std::size(kNumerals);
    for (const auto numeral : kNumerals) items[at++] = "第" + std::string(numeral) + "步大运";
    return items;
}

}  // namespace

const std::array<std::string, kQuickViewItemCount>& QuickViewItems() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const auto items = MakeItems();
    return items;
}

bool IsQuickViewSeparator(std::string_view item) {
    return item == kSeparator;
}

std::optional<std::size_t> QuickViewPosition(std::string_view report, std::string_view item) {
    // An empty item would otherwise match at offset 0, and a lone space at the first blank in the
    // report.
    if (item.empty() || IsQuickViewSeparator(item)) return std::nullopt;
    // The top item maps to the start without a search, whether or not the report contains that
    // text.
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
        // Items without a position are kept too, so entry i always belongs to item i of the list.
        entries.push_back({item, QuickViewPosition(report, item)});
    }
    return entries;
}

}  // namespace bazi::report
