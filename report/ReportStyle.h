#pragma once
// The styling of a finished report, as data: the spans of colour, bold and size the
// desktop program applies to its rich-text pane and the command line turns into
// terminal colours. Positions are GB bytes of the report text (a Chinese character
// is two), found on character boundaries; a span that would end inside a character
// ends after it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace bazi::report {

struct Rgb {
    std::uint8_t red = 0, green = 0, blue = 0;
    bool operator==(const Rgb&) const = default;
};

inline constexpr Rgb kBlack{0, 0, 0};
inline constexpr Rgb kRed{255, 0, 0};
inline constexpr Rgb kBlue{0, 0, 255};
inline constexpr Rgb kHeadingGreen{35, 154, 89};  // headings of the second group of sections

struct StyleSpan {
    std::size_t start = 0;   // GB byte offset in the report
    std::size_t length = 0;  // GB bytes
    bool colour = false;     // the span sets a colour
    Rgb rgb;
    bool bold = false;
    int sizeDelta = 0;  // points added to the pane's font size (the lines below 胎元: -2)
    bool operator==(const StyleSpan&) const = default;
};

struct ReportStyle {
    int firstLineIndent = 0;  // points (the setting leftpos)
    std::vector<StyleSpan> spans;
};

// The spans of a report (UTF-8 text) in the order they are applied. `startAge` is
// the luck start age (the year headings run to age startAge + 79).
ReportStyle StyleReport(std::string_view report, int startAge, int leftpos);

// The report for a terminal: "\r\n" as "\n", the spans as ANSI colour and bold.
std::string AnsiReport(std::string_view report, const ReportStyle& style);

}  // namespace bazi::report
