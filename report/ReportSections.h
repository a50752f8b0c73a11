#pragma once
// The sections of the report, listed once: the report driver writes them in this
// order, the styling colours their headings, the quick view lists them and the
// settings dialog offers their flags.
#include <string>
#include <string_view>
#include <vector>

#include "chart/ChartRecord.h"

namespace bazi::report {

// The three boxes the sections are grouped in: the settings dialog's three check
// lists, the quick view's three blocks and the colours of the headings.
enum class SectionBox {
    Chart,    // flags 0..7: 终身卦 .. 命宫寓意, blue headings
    Reading,  // flags 8..15: 性格特征 .. 有利选择, green headings
    Luck,     // flags 16..24: the years before the first luck pillar, the eight luck periods
};

// A section of the report, the one place that names it: its flag in the settings,
// its box, its name, the heading it has in the report, the writer that appends its
// heading and body, and what follows it.
struct ReportSection {
    int flag;  // [0, 24] its character in the section flags
    SectionBox box;
    std::string_view name;  // as the settings dialog lists it and the styling finds it
    // The heading as the report writes it and the quick view lists it (the name with
    // what the report adds to it: "穷通宝鉴-调侯" is headed "穷通宝鉴-调侯用神参考").
    std::string_view heading;
    // Appends the heading and body; null for the sections the chart engine writes
    // (终身卦, 吉神凶煞) and the luck years, which are written together.
    void (*write)(const chart::ChartRecord& record, std::string& text);
    int hint;                 // string resource of the closing hint, or 0
    std::string_view suffix;  // a fixed text after the section (instead of or before the hint)
};

// Every section in flag order, which is the order of the report.
const std::vector<ReportSection>& ReportSections();

// The sections of one box, in order.
std::vector<const ReportSection*> SectionsOf(SectionBox box);

}  // namespace bazi::report
