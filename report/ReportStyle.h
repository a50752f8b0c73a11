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

// The GB position of every byte of a report (UTF-8 text), noted in one pass, and
// searches by GB position on the UTF-8 text, so that a match never starts inside a
// character. StyleReport and AnsiReport of one report can share one. It keeps a view
// of the text, which must outlive it.
class ReportPositions {
  public:
    explicit ReportPositions(std::string_view report);
    ~ReportPositions();
    ReportPositions(const ReportPositions&) = delete;
    ReportPositions& operator=(const ReportPositions&) = delete;

    std::string_view Text() const { return text_; }
    // GB bytes of the whole report.
    std::size_t Size() const { return gbAt_.back(); }
    // The GB position of the first `what` at or after GB position `from`; npos when none.
    std::size_t Find(std::string_view what, std::size_t from) const;
    // GB length of [start, start + length), ending on a character boundary.
    std::size_t Length(std::size_t start, std::size_t length) const;
    // The UTF-8 offset of the first character that starts at or after GB position `gb`.
    std::size_t ToUtf8(std::size_t gb) const;

  private:
    std::string_view text_;
    // gbAt_[i]: the GB position of UTF-8 byte i; one more entry, the size.
    std::vector<std::uint32_t> gbAt_;
};

// The spans of a report (UTF-8 text) in the order they are applied. `startAge` is
// the luck start age (the year headings run to age startAge + 79).
ReportStyle StyleReport(std::string_view report, int startAge, int leftpos);
ReportStyle StyleReport(const ReportPositions& report, int startAge, int leftpos);

// A place in a report that names a term the knowledge book explains (a heading, a row
// label of the chart, a mark of the balance section), with the book's page and entry
// ("luck.html#dayun"). The desktop program's report pane opens the entry from there.
struct KnowledgeLink {
    std::size_t start = 0;   // GB byte offset in the report
    std::size_t length = 0;  // GB bytes
    std::string_view target;
    bool operator==(const KnowledgeLink&) const = default;
};

// The links of a report (UTF-8 text) in report order. `startAge` as for StyleReport.
std::vector<KnowledgeLink> KnowledgeLinks(std::string_view report, int startAge);
std::vector<KnowledgeLink> KnowledgeLinks(const ReportPositions& report, int startAge);

// The report for a terminal: "\r\n" as "\n", the spans as ANSI colour and bold.
std::string AnsiReport(std::string_view report, const ReportStyle& style);
std::string AnsiReport(const ReportPositions& report, const ReportStyle& style);

}  // namespace bazi::report
