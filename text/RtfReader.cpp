#include <algorithm>
#include <charconv>
#include <map>
#include <tuple>
#include <unordered_map>
#include <utility>

#include "text/GbCodec.h"
#include "text/Rtf.h"
#include "text/RtfFormat.h"

namespace bazi::text {

namespace {

using namespace rtf;

constexpr std::size_t kMaxDepth = 1000;    // group nesting the reader accepts
constexpr int kRtfDefaultHalfPoints = 24;  // the size RTF assumes without \fs: 12 pt
constexpr int kWesternCharset = 0;         // \fcharset of cp1252 fonts
constexpr int kShiftJisCharset = 128;      // \fcharset of cp932 fonts
constexpr int kHangulCharset = 129;        // \fcharset of cp949 fonts
constexpr int kBig5Charset = 136;          // \fcharset of Big5 fonts
constexpr char kDefaultFont[] = "宋体";

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string_view trimBlanks(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

void setError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

// Everything of a run but its text: runs that agree here are one run.
auto lookOf(const RtfRun& r) {
    return std::tie(r.font, r.pointSize, r.bold, r.italic, r.underline, r.strikeOut, r.colour);
}

// GB is the default; the three other East Asian code pages are read through iconv.
enum class CodePage { Gb, Western, Japanese, TraditionalChinese, Korean };

// cp1252 0x80..0x9F; the rest of the upper half is Latin-1.
constexpr char32_t kCp1252Upper[32] = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178,
};

std::string decode(std::string_view bytes, CodePage page) {
    if (std::all_of(bytes.begin(), bytes.end(), [](char b) { return (b & 0x80) == 0; })) {
        return std::string(bytes);
    }
    const char* eastAsian = page == CodePage::Japanese             ? "CP932"
                            : page == CodePage::TraditionalChinese ? "BIG5"
                            : page == CodePage::Korean             ? "CP949"
                                                                   : nullptr;
    if (eastAsian) {
        if (auto text = CodePageToUtf8(bytes, eastAsian)) return std::move(*text);
    }
    if (page != CodePage::Western) return GbToUtf8Lossy(bytes);
    std::string out;
    for (const char b : bytes) {
        const auto byte = static_cast<unsigned char>(b);
        AppendUtf8(out, byte >= 0x80 && byte < 0xA0 ? kCp1252Upper[byte - 0x80] : byte);
    }
    return out;
}

enum class Dest : std::uint8_t {
    Body,         // the document's text
    FontTable,    // \fonttbl
    ColourTable,  // \colortbl
    Background,   // \background: the page's shape; only its fill colour is read
    ShapeName,    // \sn inside it: a shape property's name
    ShapeValue,   // \sv: that property's value
    Skip,         // a destination without text for this model
};

enum class Op : std::uint8_t {
    Unknown,
    Par,
    Pard,
    Plain,
    Bold,
    Italic,
    Underline,
    UnderlineNone,
    Strike,
    FontSize,
    Colour,
    Font,
    FirstIndent,
    LeftIndent,
    AlignLeft,
    AlignCentre,
    AlignRight,
    AlignJustify,
    Char,  // a character of its own: \tab, \emdash, ...
    UnicodeSkip,
    Unicode,
    Binary,
    AnsiCodePage,
    DefaultFont,
    FontCharset,
    Red,
    Green,
    Blue,
    FontTable,
    ColourTable,
    Background,
    ShapeName,
    ShapeValue,
    SkipDestination,
};

struct Action {
    Op op = Op::Unknown;
    char32_t character = 0;  // of Op::Char
};

const std::unordered_map<std::string_view, Action>& wordTable() {
    static const std::unordered_map<std::string_view, Action> table = [] {
        std::unordered_map<std::string_view, Action> t = {
            {"par", {Op::Par}},
            // \line breaks the line inside a paragraph; the model has no line breaks
            // inside a run, so it starts a new paragraph.
            {"line", {Op::Par}},
            {"pard", {Op::Pard}},
            {"plain", {Op::Plain}},
            {"b", {Op::Bold}},
            {"i", {Op::Italic}},
            {"ulnone", {Op::UnderlineNone}},
            {"strike", {Op::Strike}},
            {"striked", {Op::Strike}},
            {"fs", {Op::FontSize}},
            {"cf", {Op::Colour}},
            {"f", {Op::Font}},
            {"fi", {Op::FirstIndent}},
            {"li", {Op::LeftIndent}},
            {"ql", {Op::AlignLeft}},
            {"qc", {Op::AlignCentre}},
            {"qr", {Op::AlignRight}},
            {"qj", {Op::AlignJustify}},
            {"qd", {Op::AlignJustify}},
            {"tab", {Op::Char, '\t'}},
            {"emdash", {Op::Char, 0x2014}},
            {"endash", {Op::Char, 0x2013}},
            {"emspace", {Op::Char, 0x2003}},
            {"enspace", {Op::Char, 0x2002}},
            {"qmspace", {Op::Char, 0x2005}},
            {"bullet", {Op::Char, 0x2022}},
            {"lquote", {Op::Char, 0x2018}},
            {"rquote", {Op::Char, 0x2019}},
            {"ldblquote", {Op::Char, 0x201C}},
            {"rdblquote", {Op::Char, 0x201D}},
            {"uc", {Op::UnicodeSkip}},
            {"u", {Op::Unicode}},
            {"bin", {Op::Binary}},
            {"ansicpg", {Op::AnsiCodePage}},
            {"deff", {Op::DefaultFont}},
            {"fcharset", {Op::FontCharset}},
            {"red", {Op::Red}},
            {"green", {Op::Green}},
            {"blue", {Op::Blue}},
            {"fonttbl", {Op::FontTable}},
            {"colortbl", {Op::ColourTable}},
            {"background", {Op::Background}},
            {"sn", {Op::ShapeName}},
            {"sv", {Op::ShapeValue}},
        };
        // The kinds of underline (\ulc is the underline's colour, not one of them).
        for (std::string_view u : {"ul", "uld", "uldash", "uldashd", "uldashdd", "uldb", "ulhwave",
                                   "ulldash", "ulth", "ulthd", "ulthdash", "ulthdashd",
                                   "ulthdashdd", "ulthldash", "ululdbwave", "ulw", "ulwave"}) {
            t.emplace(u, Action{Op::Underline});
        }
        // Destinations whose content is not document text (also when written without \*).
        for (std::string_view d : {"stylesheet",   "info",      "pict",       "header",
                                   "headerl",      "headerr",   "headerf",    "footer",
                                   "footerl",      "footerr",   "footerf",    "footnote",
                                   "object",       "fldinst",   "listtable",  "listoverridetable",
                                   "rsidtbl",      "xmlnstbl",  "themedata",  "colorschememapping",
                                   "latentstyles", "datastore", "filetbl",    "revtbl",
                                   "nonshppict",   "shp",       "annotation", "atnid",
                                   "atnauthor",    "pn",        "txe",        "xe",
                                   "tc",           "generator", "bkmkstart",  "bkmkend",
                                   "pgdsctbl",     "template",  "userprops",  "docvar"}) {
            t.emplace(d, Action{Op::SkipDestination});
        }
        return t;
    }();
    return table;
}

struct CharProps {
    std::optional<int> font;  // nullopt: \deff's
    int halfPoints = kRtfDefaultHalfPoints;
    bool bold = false, italic = false, underline = false, strikeOut = false;
    int colour = 0;  // index into the colour table
};

struct ParaProps {
    int firstLineIndent = 0, leftIndent = 0;  // twips
    RtfAlign align = RtfAlign::Left;
};

// What a group carries: '{' copies it, '}' restores the outer one.
struct Group {
    Dest dest = Dest::Body;
    CharProps chars;
    ParaProps para;
    int unicodeSkip = 1;     // \uc: fallback characters after each \uN
    bool ignorable = false;  // \* seen: an unknown destination word that follows is skipped
};

struct FontEntry {
    std::string name;
    int charset = -1;  // -1: none given
};

class Reader {
  public:
    Reader(std::string_view in, bool complete) : in_(in), complete_(complete) {}

    bool read(RtfDocument& doc, std::string* error) {
        while (pos_ < in_.size() && isBlank(in_[pos_])) ++pos_;
        if (in_.substr(pos_, 5) != "{\\rtf") {
            setError(error, "不是 RTF 文本");
            return false;
        }
        bool closed = false;
        while (pos_ < in_.size()) {
            const char c = in_[pos_++];
            if (c == '{' || c == '}') {
                skip_ = 0;  // a fallback never reaches past a brace
                flush();
                if (c == '}' && groups_.size() == 1) {  // the document ends here
                    closed = true;
                    break;
                }
                if (c == '}') {
                    endGroup();
                } else if (groups_.size() >= kMaxDepth) {
                    setError(error, "RTF 分组嵌套过深 (超过 " + std::to_string(kMaxDepth) + " 层)");
                    return false;
                } else {
                    Group inner = groups_.empty() ? Group{} : groups_.back();
                    inner.ignorable = false;
                    groups_.push_back(inner);
                }
            } else if (c == '\\') {
                controlWord();
            } else if (c == '\r' || c == '\n') {
                // line breaks of the file are not text
            } else if (skip_ > 0) {
                --skip_;
            } else {
                textByte(c);
            }
        }
        // Where the whole document is asked for, a file cut short (a copy that broke
        // off, a header without the text after it) is damaged: reading what there is
        // would pass for the whole document.
        if (complete_ && !closed) {
            setError(error, "RTF 文本不完整：分组没有闭合");
            return false;
        }
        if (complete_ && !textSeen_) {
            setError(error, "RTF 文本没有正文");
            return false;
        }
        finish(doc);
        return true;
    }

  private:
    Group& top() { return groups_.back(); }
    const Group& top() const { return groups_.back(); }

    // After a backslash: a control word with its optional parameter and delimiting
    // space, or a control symbol.
    void controlWord() {
        if (pos_ >= in_.size()) return;
        const char first = in_[pos_];
        if (!isLetter(first)) {
            ++pos_;
            symbol(first);
            return;
        }
        const std::size_t start = pos_;
        while (pos_ < in_.size() && isLetter(in_[pos_])) ++pos_;
        const std::string_view name = in_.substr(start, pos_ - start);
        bool negative = false;
        if (pos_ + 1 < in_.size() && in_[pos_] == '-' && isDigit(in_[pos_ + 1])) {
            negative = true;
            ++pos_;
        }
        bool hasParameter = false;
        long long value = 0;
        for (; pos_ < in_.size() && isDigit(in_[pos_]); ++pos_) {
            hasParameter = true;
            value = std::min(value * 10 + (in_[pos_] - '0'), kMaxParameter);
        }
        if (pos_ < in_.size() && in_[pos_] == ' ') ++pos_;
        const int parameter = static_cast<int>(negative ? -value : value);

        const auto found = wordTable().find(name);
        const Action action = found == wordTable().end() ? Action{} : found->second;
        if (action.op == Op::Binary) {
            // Raw bytes follow; never text, whatever the destination.
            if (parameter > 0) {
                pos_ += std::min(static_cast<std::size_t>(parameter), in_.size() - pos_);
            }
            if (skip_ > 0) --skip_;
            return;
        }
        if (skip_ > 0) {
            --skip_;
            return;
        }
        word(action, hasParameter, parameter);
    }

    void symbol(char c) {
        if (c == '\'') {
            int byte = 0;
            int digits = 0;
            for (; digits < 2 && pos_ < in_.size(); ++digits, ++pos_) {
                const int d = hexValue(in_[pos_]);
                if (d < 0) break;
                byte = byte * 16 + d;
            }
            if (skip_ > 0) {
                --skip_;
            } else if (digits > 0 && (top().dest == Dest::Body || top().dest == Dest::FontTable)) {
                addByte(static_cast<char>(byte));
            }
            return;
        }
        if (skip_ > 0) {
            --skip_;
            return;
        }
        switch (c) {
            case '\\':
            case '{':
            case '}':
                textByte(c);
                break;
            case '*':
                top().ignorable = true;
                break;
            case '~':
                putCharacter(0x00A0);  // no-break space
                break;
            case '_':
                putCharacter(0x2011);  // no-break hyphen
                break;
            case '\r':
            case '\n':  // a backslash before a line break of the file means \par
                word(Action{Op::Par}, false, 0);
                break;
            default:  // \- (optional hyphen) and the rest show nothing
                break;
        }
    }

    void word(const Action& action, bool hasParameter, int parameter) {
        if (action.op == Op::Unicode) {
            unicode(parameter);
            return;
        }
        flush();
        Group& g = top();
        const bool ignorable = std::exchange(g.ignorable, false);
        if (action.op == Op::UnicodeSkip) {
            g.unicodeSkip = std::max(0, parameter);
            return;
        }
        switch (g.dest) {
            case Dest::Skip:
                return;
            case Dest::Background:
            case Dest::ShapeName:
            case Dest::ShapeValue:
                // Inside the background shape only property names and values count;
                // its other groups (\*\shpinst, \sp) are read through.
                if (action.op == Op::ShapeName) {
                    g.dest = Dest::ShapeName;
                    shapeName_.clear();
                } else if (action.op == Op::ShapeValue) {
                    g.dest = Dest::ShapeValue;
                    shapeValue_.clear();
                }
                return;
            default:
                break;
        }
        // The group in which a font entry began stops being part of the font table:
        // the entry ends, so that its name is complete before any text uses it. (A
        // group nested in the entry, such as {\*\panose ...}, leaves it open.)
        const bool leavesFontTable = g.dest == Dest::FontTable && entry_ &&
                                     groups_.size() <= entryDepth_ &&
                                     (action.op == Op::ColourTable || action.op == Op::Background ||
                                      action.op == Op::SkipDestination || ignorable);
        if (leavesFontTable) endFontEntry();
        switch (action.op) {
            case Op::FontTable:
                g.dest = Dest::FontTable;
                endFontEntry();
                return;
            case Op::ColourTable:
                g.dest = Dest::ColourTable;
                colours_.clear();
                colour_ = {};
                colourGiven_ = false;
                return;
            case Op::Background:
                g.dest = Dest::Background;
                return;
            case Op::SkipDestination:
                g.dest = Dest::Skip;
                return;
            default:
                if (ignorable) {
                    g.dest = Dest::Skip;
                    return;
                }
                break;
        }

        if (g.dest == Dest::FontTable) {
            if (action.op == Op::Font && hasParameter) {
                endFontEntry();
                entry_ = &(fonts_[parameter] = FontEntry{});
                entryDepth_ = groups_.size();
            } else if (action.op == Op::FontCharset && entry_) {
                entry_->charset = parameter;
            }
            return;
        }
        if (g.dest == Dest::ColourTable) {
            const auto component = static_cast<std::uint8_t>(std::clamp(parameter, 0, 255));
            if (action.op == Op::Red) colour_.red = component;
            if (action.op == Op::Green) colour_.green = component;
            if (action.op == Op::Blue) colour_.blue = component;
            colourGiven_ = colourGiven_ || action.op == Op::Red || action.op == Op::Green ||
                           action.op == Op::Blue;
            return;
        }

        CharProps& chars = g.chars;
        ParaProps& para = g.para;
        const bool on = !hasParameter || parameter != 0;
        switch (action.op) {
            case Op::Par:
                breakParagraph();
                break;
            case Op::Pard:
                para = {};
                break;
            case Op::Plain:
                chars = {};
                break;
            case Op::Bold:
                chars.bold = on;
                break;
            case Op::Italic:
                chars.italic = on;
                break;
            case Op::Underline:
                chars.underline = on;
                break;
            case Op::UnderlineNone:
                chars.underline = false;
                break;
            case Op::Strike:
                chars.strikeOut = on;
                break;
            case Op::FontSize:
                if (parameter > 0) {
                    chars.halfPoints = parameter;
                    if (!textSeen_ && defaultHalfPoints_ == 0) defaultHalfPoints_ = parameter;
                }
                break;
            case Op::Colour:
                chars.colour = parameter;
                break;
            case Op::Font:
                if (hasParameter) chars.font = parameter;
                break;
            case Op::FirstIndent:
                para.firstLineIndent = parameter;
                break;
            case Op::LeftIndent:
                para.leftIndent = parameter;
                break;
            case Op::AlignLeft:
                para.align = RtfAlign::Left;
                break;
            case Op::AlignCentre:
                para.align = RtfAlign::Centre;
                break;
            case Op::AlignRight:
                para.align = RtfAlign::Right;
                break;
            case Op::AlignJustify:
                para.align = RtfAlign::Justify;
                break;
            case Op::Char:
                putCharacter(action.character);
                break;
            case Op::AnsiCodePage:
                ansi_ = parameter == 1252  ? CodePage::Western
                        : parameter == 932 ? CodePage::Japanese
                        : parameter == 950 ? CodePage::TraditionalChinese
                        : parameter == 949 ? CodePage::Korean
                                           : CodePage::Gb;
                break;
            case Op::DefaultFont:
                deff_ = parameter;
                break;
            default:
                break;
        }
    }

    // \uN: one UTF-16 unit, negative N standing for N + 65536. The halves of a
    // surrogate pair come as two \uN; a half without its partner becomes U+FFFD.
    void unicode(int parameter) {
        flushBytes();
        const auto unit = static_cast<char16_t>(parameter);
        if (unit >= 0xDC00 && unit <= 0xDFFF) {
            const char32_t high = highSurrogate_;
            put(high ? char32_t{0x10000} + ((high - 0xD800) << 10) + (unit - 0xDC00u)
                     : kReplacement);
            highSurrogate_ = 0;
        } else {
            flush();
            if (unit >= 0xD800 && unit <= 0xDBFF) {
                highSurrogate_ = unit;
            } else {
                put(char32_t{unit});
            }
        }
        skip_ = top().unicodeSkip;
    }

    void textByte(char c) {
        switch (top().dest) {
            case Dest::Body:
                addByte(c);
                break;
            case Dest::FontTable:
                if (c == ';') {
                    flush();
                    endFontEntry();
                } else {
                    addByte(c);
                }
                break;
            case Dest::ColourTable:
                if (c == ';') {
                    colours_.push_back(colourGiven_ ? std::optional(colour_) : std::nullopt);
                    colour_ = {};
                    colourGiven_ = false;
                }
                break;
            case Dest::ShapeName:
                shapeName_ += c;
                break;
            case Dest::ShapeValue:
                shapeValue_ += c;
                break;
            default:
                break;
        }
    }

    // A byte of text in the current code page. Bytes are collected until something
    // other than text comes, so that the bytes of one double-byte character, each
    // written as its own \'hh, are decoded together.
    void addByte(char c) {
        if (highSurrogate_) {
            highSurrogate_ = 0;
            put(kReplacement);
        }
        bytes_ += c;
    }

    void flushBytes() {
        if (bytes_.empty()) return;
        const std::string utf8 = decode(bytes_, codePage());
        bytes_.clear();
        put(utf8);
    }

    void flush() {
        flushBytes();
        if (highSurrogate_) {
            highSurrogate_ = 0;
            put(kReplacement);
        }
    }

    void putCharacter(char32_t c) {
        flush();
        put(c);
    }

    void put(char32_t c) {
        std::string utf8;
        AppendUtf8(utf8, c);
        put(utf8);
    }

    // Decoded text into the current destination. Control characters are dropped
    // (except tab in the document's text); in UTF-8 they are single bytes.
    void put(std::string_view utf8) {
        const Dest dest = top().dest;
        if (dest != Dest::Body && (dest != Dest::FontTable || !entry_)) return;
        std::string text;
        for (const char b : utf8) {
            if (static_cast<unsigned char>(b) >= 0x20 || (b == '\t' && dest == Dest::Body)) {
                text += b;
            }
        }
        if (text.empty()) return;
        if (dest == Dest::FontTable) {
            entry_->name += text;
            return;
        }
        textSeen_ = true;
        RtfRun run = currentLook();
        if (!paragraph_.runs.empty() && lookOf(paragraph_.runs.back()) == lookOf(run)) {
            paragraph_.runs.back().text += text;
        } else {
            run.text = std::move(text);
            paragraph_.runs.push_back(std::move(run));
        }
    }

    RtfRun currentLook() const {
        const CharProps& chars = top().chars;
        RtfRun run;
        if (const auto font = fonts_.find(chars.font.value_or(deff_)); font != fonts_.end()) {
            run.font = font->second.name;
        }
        run.pointSize = chars.halfPoints / kHalfPointsPerPoint;
        run.bold = chars.bold;
        run.italic = chars.italic;
        run.underline = chars.underline;
        run.strikeOut = chars.strikeOut;
        if (chars.colour >= 0 && static_cast<std::size_t>(chars.colour) < colours_.size()) {
            run.colour = colours_[static_cast<std::size_t>(chars.colour)];
        }
        return run;
    }

    // The code page of the font in use (in the font table: of the entry being read),
    // or else the document's.
    CodePage codePage() const {
        int charset = -1;
        if (top().dest == Dest::FontTable) {
            if (entry_) charset = entry_->charset;
        } else if (const auto font = fonts_.find(top().chars.font.value_or(deff_));
                   font != fonts_.end()) {
            charset = font->second.charset;
        }
        if (charset == kWesternCharset) return CodePage::Western;
        if (charset == kGbCharset) return CodePage::Gb;
        if (charset == kShiftJisCharset) return CodePage::Japanese;
        if (charset == kBig5Charset) return CodePage::TraditionalChinese;
        if (charset == kHangulCharset) return CodePage::Korean;
        return ansi_;
    }

    void endFontEntry() {
        // A ';' that came in escaped (\'3b, \u59) is dropped, as the writer drops it:
        // a font name cannot hold the character that ends its entry.
        if (entry_) {
            std::erase(entry_->name, ';');
            entry_->name = std::string(trimBlanks(entry_->name));
        }
        entry_ = nullptr;
    }

    void endGroup() {
        const Dest closing = top().dest;
        groups_.pop_back();
        // A font's own group, or the table's, ends the font's entry.
        if (closing == Dest::FontTable) endFontEntry();
        if (closing == Dest::ShapeValue && top().dest != Dest::ShapeValue &&
            shapeName_ == "fillColor") {
            // The fill colour is a number 0x00BBGGRR.
            const std::string_view value = trimBlanks(shapeValue_);
            long long bgr = 0;
            const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), bgr);
            if (ec == std::errc{} && end == value.data() + value.size() && bgr >= 0) {
                background_ = RtfColour{static_cast<std::uint8_t>(bgr & 0xFF),
                                        static_cast<std::uint8_t>((bgr >> 8) & 0xFF),
                                        static_cast<std::uint8_t>((bgr >> 16) & 0xFF)};
            }
        }
    }

    void breakParagraph() {
        textSeen_ = true;
        const ParaProps& para = top().para;
        paragraph_.firstLineIndent = para.firstLineIndent / kTwipsPerPoint;
        paragraph_.leftIndent = para.leftIndent / kTwipsPerPoint;
        paragraph_.align = para.align;
        paragraphs_.push_back(std::move(paragraph_));
        paragraph_ = {};
    }

    void finish(RtfDocument& doc) {
        flush();
        endFontEntry();
        // The text after the last \par is a paragraph only when there is some.
        if (!paragraph_.runs.empty() || paragraphs_.empty()) breakParagraph();

        RtfDocument result;
        const auto deff = fonts_.find(deff_);
        result.defaultFont =
            deff != fonts_.end() && !deff->second.name.empty() ? deff->second.name : kDefaultFont;
        result.defaultPointSize =
            (defaultHalfPoints_ > 0 ? defaultHalfPoints_ : kRtfDefaultHalfPoints) /
            kHalfPointsPerPoint;
        result.background = background_;
        for (RtfParagraph& paragraph : paragraphs_) {
            std::vector<RtfRun> runs;
            for (RtfRun& run : paragraph.runs) {
                if (run.font == result.defaultFont) run.font.clear();
                if (run.pointSize == result.defaultPointSize) run.pointSize = 0;
                if (!runs.empty() && lookOf(runs.back()) == lookOf(run)) {
                    runs.back().text += run.text;
                } else {
                    runs.push_back(std::move(run));
                }
            }
            paragraph.runs = std::move(runs);
        }
        result.paragraphs = std::move(paragraphs_);
        doc = std::move(result);
    }

    static bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
    static bool isDigit(char c) { return c >= '0' && c <= '9'; }
    static int hexValue(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }

    std::string_view in_;
    std::size_t pos_ = 0;
    bool complete_ = false;  // refuse a document cut short or without text
    std::vector<Group> groups_;
    int skip_ = 0;                // fallback characters of the last \uN still to skip
    std::string bytes_;           // text bytes not yet decoded
    char16_t highSurrogate_ = 0;  // first half of a \uN pair, waiting for the second

    std::map<int, FontEntry> fonts_;
    FontEntry* entry_ = nullptr;  // the font table entry whose name is being read
    std::size_t entryDepth_ = 0;  // groups open where that entry began
    std::vector<std::optional<RtfColour>> colours_;
    RtfColour colour_;
    bool colourGiven_ = false;  // the colour table entry being read has components
    std::string shapeName_, shapeValue_;
    std::optional<RtfColour> background_;

    int deff_ = 0;
    CodePage ansi_ = CodePage::Gb;
    int defaultHalfPoints_ = 0;  // the first \fs before any text; 0: none
    bool textSeen_ = false;

    std::vector<RtfParagraph> paragraphs_;
    RtfParagraph paragraph_;  // the one being read
};

}  // namespace

bool ReadRtf(std::string_view bytes, RtfDocument& doc, std::string* error) {
    return Reader(bytes, false).read(doc, error);
}

bool ReadCompleteRtf(std::string_view bytes, RtfDocument& doc, std::string* error) {
    return Reader(bytes, true).read(doc, error);
}

}  // namespace bazi::text
