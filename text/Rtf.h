#pragma once
// Rich text as a plain model (paragraphs of runs with character attributes) and its
// RTF form. The desktop program converts its rich-text pane to and from this model;
// the model knows nothing of any widget library.
//
// Written RTF is Chinese RTF in pure 7-bit ASCII: code page 936, every font entry
// with the GB2312 character set, each character with a two-byte GB code written as
// its two \'hh bytes and every other non-ASCII character as \uN?. Every paragraph,
// the last included, ends with \par.
//
// Reading is tolerant: unknown control words are ignored, unknown and non-text
// destinations skipped, missing closing braces at the end accepted. Reading then
// writing then reading gives the same document; what the model cannot tell apart
// is normalised on reading:
//  - \line starts a new paragraph (with the same paragraph properties), like \par;
//    runs never hold line breaks or other control characters except '\t';
//  - the text after the last \par is a paragraph only when it holds text (so files
//    that end every paragraph with \par, and those that do not, read alike); a
//    document always has at least one paragraph;
//  - a run whose font or size equals the document's default reads as "" or 0;
//  - sizes are whole half-points, indents whole twips (1/20 point), as RTF stores
//    them; font names lose surrounding blanks, ';' and control characters.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bazi::text {

struct RtfColour {
    std::uint8_t red = 0, green = 0, blue = 0;
    bool operator==(const RtfColour&) const = default;
};

// A stretch of text with one set of attributes.
struct RtfRun {
    std::string text{};    // UTF-8, never holds '\n' or '\r'; '\t' allowed
    std::string font{};    // family name, UTF-8; empty: the document's default font
    double pointSize = 0;  // 0: the document's default size
    bool bold = false, italic = false, underline = false, strikeOut = false;
    std::optional<RtfColour> colour{};  // nullopt: automatic (black)
    bool operator==(const RtfRun&) const = default;
};

enum class RtfAlign { Left, Centre, Right, Justify };

struct RtfParagraph {
    std::vector<RtfRun> runs{};
    double firstLineIndent = 0;  // points, relative to leftIndent, may be negative
    double leftIndent = 0;       // points
    RtfAlign align = RtfAlign::Left;
    bool operator==(const RtfParagraph&) const = default;
};

struct RtfDocument {
    std::vector<RtfParagraph> paragraphs{};  // after reading: at least one, possibly empty
    std::string defaultFont = "宋体";
    double defaultPointSize = 12;           // written as whole half-points, at least one
    std::optional<RtfColour> background{};  // the page colour when known
    bool operator==(const RtfDocument&) const = default;
};

// The RTF bytes of a document (7-bit ASCII).
std::string WriteRtf(const RtfDocument& doc);

// Replaces `doc` with the document the RTF bytes hold. False with an error text,
// `doc` unchanged, when the bytes do not start with "{\rtf" (blanks before it are
// allowed) or nest groups deeper than the reader allows. Groups left open at the end
// are closed there.
bool ReadRtf(std::string_view bytes, RtfDocument& doc, std::string* error = nullptr);
// ReadRtf for a file that must hold a whole document: also false when the bytes end
// before the document's group closes or hold no text and no paragraph break (a
// header alone).
bool ReadCompleteRtf(std::string_view bytes, RtfDocument& doc, std::string* error = nullptr);

// The document's text: paragraphs joined by "\n".
std::string RtfPlainText(const RtfDocument& doc);

}  // namespace bazi::text
