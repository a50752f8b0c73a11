#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "text/GbCodec.h"
#include "text/Rtf.h"
#include "text/RtfFormat.h"

namespace bazi::text {

namespace {

using namespace rtf;

// Points in RTF's whole units, within the range of a control word parameter.
long long toUnits(double points, double unitsPerPoint) {
    if (!std::isfinite(points)) return 0;
    return static_cast<long long>(std::clamp(std::round(points * unitsPerPoint),
                                             -static_cast<double>(kMaxParameter),
                                             static_cast<double>(kMaxParameter)));
}

void appendHexByte(std::string& out, unsigned char byte) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += "\\'";
    out += kHex[byte >> 4];
    out += kHex[byte & 0xF];
}

// \uN takes a signed 16-bit N; characters beyond the BMP go as a surrogate pair. The
// fallback for readers without Unicode is one '?' (the header sets \uc1).
void appendUnicode(std::string& out, char32_t c) {
    auto unit = [&out](char32_t u) {
        out += "\\u";
        out += std::to_string(u < 0x8000 ? static_cast<int>(u) : static_cast<int>(u) - 0x10000);
        out += '?';
    };
    if (c >= 0x10000) {
        unit(0xD800 + ((c - 0x10000) >> 10));
        unit(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
        unit(c);
    }
}

// UTF-8 as RTF text: printable ASCII as itself with '\', '{' and '}' escaped, a
// character with a two-byte GB code as its two \'hh bytes, any other as \uN? (a
// four-byte GB18030 code means nothing to a cp936 reader), ill-formed UTF-8 as
// U+FFFD. Control characters other than tab cannot be in a run and are dropped; a
// font name, ended by ';', drops ';' and tab as well.
void appendText(std::string& out, std::string_view utf8, bool fontName) {
    // The whole text is encoded at once when it can be (one converter call instead of
    // one a character); each character then takes its GB length from that.
    const std::optional<std::string> whole = Utf8ToGb(utf8);
    std::size_t gbPos = 0;
    for (std::size_t pos = 0; pos < utf8.size();) {
        const Utf8Char ch = Utf8CharAt(utf8, pos);
        const std::string_view bytes = utf8.substr(pos, ch.length);
        pos += ch.length;
        const char32_t c = ch.valid ? ch.codePoint : kReplacement;
        const int gbLength = ch.valid ? GbEncodedLength(c) : 0;
        std::string_view gb;
        std::optional<std::string> single;
        if (whole) {
            gb = std::string_view(*whole).substr(gbPos, static_cast<std::size_t>(gbLength));
            gbPos += static_cast<std::size_t>(gbLength);
        } else if (gbLength == 2 && (single = Utf8ToGb(bytes))) {
            gb = *single;
        }
        if (c == '\\' || c == '{' || c == '}') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == '\t' && !fontName) {
            out += "\\tab ";
        } else if (c < 0x20 || (c == ';' && fontName)) {
            continue;
        } else if (c < 0x7F) {
            out += static_cast<char>(c);
        } else if (c == 0x7F) {
            appendHexByte(out, 0x7F);
        } else if (gbLength == 2 && gb.size() == 2) {
            for (const char b : gb) appendHexByte(out, static_cast<unsigned char>(b));
        } else {
            appendUnicode(out, c);
        }
    }
}

// The character attributes the writer has put in force, as RTF numbers.
struct WrittenLook {
    std::size_t font = 0;
    long long halfPoints = 0;
    bool bold = false, italic = false, underline = false, strikeOut = false;
    std::size_t colour = 0;
};

void appendChanges(std::string& out, const WrittenLook& from, const WrittenLook& to) {
    auto toggle = [&out](bool was, bool is, const char* on, const char* off) {
        if (was != is) out += is ? on : off;
    };
    if (from.font != to.font) out += "\\f" + std::to_string(to.font);
    if (from.halfPoints != to.halfPoints) out += "\\fs" + std::to_string(to.halfPoints);
    toggle(from.bold, to.bold, "\\b", "\\b0");
    toggle(from.italic, to.italic, "\\i", "\\i0");
    toggle(from.underline, to.underline, "\\ul", "\\ulnone");
    toggle(from.strikeOut, to.strikeOut, "\\strike", "\\strike0");
    if (from.colour != to.colour) out += "\\cf" + std::to_string(to.colour);
}

}  // namespace

std::string WriteRtf(const RtfDocument& doc) {
    std::vector<std::string_view> fonts{doc.defaultFont};
    std::vector<RtfColour> colours;
    auto fontIndex = [&fonts](std::string_view name) {
        if (name.empty()) return std::size_t{0};
        auto it = std::find(fonts.begin(), fonts.end(), name);
        if (it == fonts.end()) it = fonts.insert(fonts.end(), name);
        return static_cast<std::size_t>(it - fonts.begin());
    };
    auto colourIndex = [&colours](const std::optional<RtfColour>& colour) {
        if (!colour) return std::size_t{0};  // the table's first entry is empty: automatic
        auto it = std::find(colours.begin(), colours.end(), *colour);
        if (it == colours.end()) it = colours.insert(colours.end(), *colour);
        return static_cast<std::size_t>(it - colours.begin()) + 1;
    };

    // Character attributes stay in force across paragraphs, so only changes are written.
    const long long defaultHalfPoints =
        std::max(1LL, toUnits(doc.defaultPointSize, kHalfPointsPerPoint));
    WrittenLook current{.halfPoints = defaultHalfPoints};
    std::string body;
    for (const RtfParagraph& paragraph : doc.paragraphs) {
        std::string words = "\\pard";
        switch (paragraph.align) {
            case RtfAlign::Left:
                break;
            case RtfAlign::Centre:
                words += "\\qc";
                break;
            case RtfAlign::Right:
                words += "\\qr";
                break;
            case RtfAlign::Justify:
                words += "\\qj";
                break;
        }
        if (const long long fi = toUnits(paragraph.firstLineIndent, kTwipsPerPoint); fi != 0) {
            words += "\\fi" + std::to_string(fi);
        }
        if (const long long li = toUnits(paragraph.leftIndent, kTwipsPerPoint); li != 0) {
            words += "\\li" + std::to_string(li);
        }
        for (const RtfRun& run : paragraph.runs) {
            if (run.text.empty()) continue;
            const WrittenLook look{
                .font = fontIndex(run.font),
                .halfPoints = run.pointSize > 0
                                  ? std::max(1LL, toUnits(run.pointSize, kHalfPointsPerPoint))
                                  : defaultHalfPoints,
                .bold = run.bold,
                .italic = run.italic,
                .underline = run.underline,
                .strikeOut = run.strikeOut,
                .colour = colourIndex(run.colour),
            };
            appendChanges(words, current, look);
            current = look;
            if (!words.empty()) {
                body += words;
                body += ' ';  // ends the last control word
                words.clear();
            }
            appendText(body, run.text, false);
        }
        body += words;
        body += "\\par\n";
    }

    std::string out = "{\\rtf1\\ansi\\ansicpg936\\deff0\\deflang2052\\uc1\n{\\fonttbl";
    for (std::size_t i = 0; i < fonts.size(); ++i) {
        out += "{\\f" + std::to_string(i) + "\\fnil\\fcharset" + std::to_string(kGbCharset) + ' ';
        appendText(out, fonts[i], true);
        out += ";}";
    }
    out += "}\n{\\colortbl;";
    for (const RtfColour& c : colours) {
        out += "\\red" + std::to_string(c.red) + "\\green" + std::to_string(c.green) + "\\blue" +
               std::to_string(c.blue) + ';';
    }
    out += "}\n";
    if (doc.background) {
        const RtfColour& c = *doc.background;
        const int bgr = c.red | c.green << 8 | c.blue << 16;
        out += "{\\*\\background{\\shp{\\*\\shpinst{\\sp{\\sn fillColor}{\\sv " +
               std::to_string(bgr) + "}}}}}\n";
    }
    out += "\\fs" + std::to_string(defaultHalfPoints) + '\n';
    out += body;
    out += "}\n";
    return out;
}

std::string RtfPlainText(const RtfDocument& doc) {
    std::string text;
    for (std::size_t i = 0; i < doc.paragraphs.size(); ++i) {
        if (i > 0) text += '\n';
        for (const RtfRun& run : doc.paragraphs[i].runs) text += run.text;
    }
    return text;
}

}  // namespace bazi::text
