#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "text/Rtf.h"

namespace bazi::text {
namespace {

constexpr RtfColour kRed{255, 0, 0};

RtfDocument read(std::string_view rtf) {
    RtfDocument doc;
    std::string error;
    EXPECT_TRUE(ReadRtf(rtf, doc, &error)) << error;
    return doc;
}

RtfDocument richDocument() {
    RtfDocument doc;
    doc.defaultFont = "宋体";
    doc.defaultPointSize = 10.5;
    doc.background = RtfColour{255, 250, 240};
    doc.paragraphs = {
        {.runs = {{.text = "八字命盘 "},
                  {.text = "日主", .bold = true, .colour = kRed},
                  {.text = "\t甲子", .pointSize = 16},
                  {.text = "乙丑", .font = "楷体", .italic = true},
                  {.text = "Times",
                   .font = "Times New Roman",
                   .underline = true,
                   .strikeOut = true,
                   .colour = RtfColour{0, 0, 0}}},
         .firstLineIndent = -21,
         .leftIndent = 21},
        {},
        {.runs = {{.text = "😀 𠀀 㐀 € é {braces} back\\slash ;"}},
         .firstLineIndent = 24,
         .align = RtfAlign::Centre},
        {.runs = {{.text = "右", .bold = true}}, .align = RtfAlign::Right},
        {.runs = {{.text = "两端", .font = "楷体"}}, .align = RtfAlign::Justify},
        {},
    };
    return doc;
}

TEST(Rtf, WrittenDocumentReadsBackEqual) {
    const RtfDocument doc = richDocument();
    EXPECT_EQ(read(WriteRtf(doc)), doc);

    RtfDocument plain;
    plain.paragraphs = {{}};
    EXPECT_EQ(read(WriteRtf(plain)), plain);
}

TEST(Rtf, WrittenBytesAreChineseRtfInAscii) {
    const std::string rtf = WriteRtf(richDocument());
    EXPECT_TRUE(std::all_of(rtf.begin(), rtf.end(),
                            [](char c) { return c > 0 && static_cast<unsigned char>(c) < 0x80; }));
    EXPECT_EQ(rtf.rfind("{\\rtf1\\ansi\\ansicpg936\\deff0", 0), 0u);
    for (const char* piece : {
             "{\\f0\\fnil\\fcharset134 \\'cb\\'ce\\'cc\\'e5;}",  // 宋体
             "\\'c8\\'d5\\'d6\\'f7",                             // 日主
             "\\'a2\\'e3",                                       // € has a GBK code
             "\\u-10179?\\u-8704?",                              // 😀 as a surrogate pair
             "\\u13312?",                                        // 㐀: four-byte GB18030
             "\\{braces\\} back\\\\slash", "\\tab ", "\\fi-420\\li420",
             "\\fs21",  // 10.5 pt
         }) {
        EXPECT_NE(rtf.find(piece), std::string::npos) << piece << "\n" << rtf;
    }
    EXPECT_NE(WriteRtf({.paragraphs = {{.runs = {{.text = "中"}}}}}).find("\\'d6\\'d0"),
              std::string::npos);
    // Ill-formed UTF-8 and line breaks cannot reach the file as such.
    const std::string odd = WriteRtf({.paragraphs = {{.runs = {{.text = "a\xFF\r\nb"}}}}});
    EXPECT_EQ(RtfPlainText(read(odd)), "a\uFFFDb");
}

// As a word processor writes it: several fonts and character sets, an empty first
// colour meaning automatic, Unicode with fallbacks, destinations to skip.
TEST(Rtf, ReadsWordProcessorOutput) {
    const RtfDocument doc = read(
        "{\\rtf1\\ansi\\ansicpg936\\deff0\\deflang1033\\deflangfe2052"
        "{\\fonttbl{\\f0\\fswiss\\fprq2\\fcharset0 Arial;}"
        "{\\f1\\fnil\\fprq2\\fcharset134 \\'cb\\'ce\\'cc\\'e5;}"
        "{\\f2\\froman\\fcharset0{\\*\\panose 02020603050405020304}Times New Roman{\\*\\falt "
        "Tms};}}\r\n"
        "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}\r\n"
        "{\\stylesheet{\\s0\\fs40 Normal;}}{\\info{\\title x}}"
        "{\\*\\generator Riched20 10.0.19041}\\viewkind4\\uc1 \r\n"
        "\\pard\\sa200\\qc\\f1\\fs28\\lang2052\\'d6\\'d0\\'ce\\'c4\\f0\\b  Bold\\b0\\par\r\n"
        "\\pard\\plain\\fi-420\\li420\\cf1 red \\cf0 auto \\u20013?{\\uc2\\u25991\\'ce\\'c4}"
        "\\line next {\\b bold {\\i both} bold} plain\\par\r\n"
        "\\pard\\qr\\f2 \\'93q\\'94\\emdash{\\*\\unknown skipped}{\\pict\\bin3 {}\\}\\tab end"
        "\\cf2\\ul x\\ulnone\\par\r\n}");

    EXPECT_EQ(doc.defaultFont, "Arial");
    EXPECT_EQ(doc.defaultPointSize, 14);  // the first \fs before the text
    ASSERT_EQ(doc.paragraphs.size(), 4u);

    const RtfParagraph first{
        .runs = {{.text = "中文", .font = "宋体"}, {.text = " Bold", .bold = true}},
        .align = RtfAlign::Centre};
    EXPECT_EQ(doc.paragraphs[0], first);

    // \plain returns to 12 pt; \line starts a paragraph with the same properties.
    const RtfParagraph second{.runs = {{.text = "red ", .pointSize = 12, .colour = kRed},
                                       {.text = "auto 中文", .pointSize = 12}},
                              .firstLineIndent = -21,
                              .leftIndent = 21};
    EXPECT_EQ(doc.paragraphs[1], second);

    RtfParagraph third = second;
    third.runs = {{.text = "next ", .pointSize = 12},
                  {.text = "bold ", .pointSize = 12, .bold = true},
                  {.text = "both", .pointSize = 12, .bold = true, .italic = true},
                  {.text = " bold", .pointSize = 12, .bold = true},
                  {.text = " plain", .pointSize = 12}};
    EXPECT_EQ(doc.paragraphs[2], third);

    const RtfParagraph fourth{
        .runs = {{.text = "“q”—\tend", .font = "Times New Roman", .pointSize = 12},
                 {.text = "x",
                  .font = "Times New Roman",
                  .pointSize = 12,
                  .underline = true,
                  .colour = RtfColour{0, 0, 255}}},
        .align = RtfAlign::Right};
    EXPECT_EQ(doc.paragraphs[3], fourth);
}

TEST(Rtf, ReadsTextAsWritten) {
    struct Case {
        const char* what;
        std::string rtf;
        std::string text;
    };
    const Case cases[] = {
        {"nothing is one empty paragraph", "{\\rtf1}", ""},
        {"\\par between paragraphs", "{\\rtf1 a\\par b}", "a\nb"},
        {"\\par after each paragraph", "{\\rtf1 a\\par b\\par}", "a\nb"},
        {"an empty last paragraph", "{\\rtf1 a\\par\\par}", "a\n"},
        {"backslash before a line break", "{\\rtf1 a\\\r\nb}", "a\nb"},
        {"line breaks of the file are no text", "{\\rtf1 a\r\nb}", "ab"},
        {"missing closing braces", "{\\rtf1 {\\b a{\\i b", "ab"},
        {"text after the document", "{\\rtf1 a}b", "a"},
        {"blanks before the document", " \r\n{\\rtf1 a}", "a"},
        {"GB bytes in a GB document", "{\\rtf1\\ansi\\ansicpg936 \\'d6\\'d0}", "中"},
        {"unknown code page counts as GB", "{\\rtf1\\ansicpg437 \\'d6\\'d0}", "中"},
        {"Big5 document", "{\\rtf1\\ansicpg950 \\'a4\\'a4}", "中"},
        {"Shift-JIS font, Big5 font and Hangul font",
         "{\\rtf1{\\fonttbl{\\f0\\fcharset128 A;}{\\f1\\fcharset136 B;}{\\f2\\fcharset129 C;}}"
         "\\'82\\'a0\\f1\\'a4\\'a4\\f2\\'c7\\'d1}",
         "あ中한"},
        {"no code page counts as GB", "{\\rtf1 \\'d6\\'d0}", "中"},
        {"raw 8-bit GB bytes", "{\\rtf1 \xD6\xD0}", "中"},
        {"cp1252 document", "{\\rtf1\\ansi\\ansicpg1252 caf\\'e9 \\'80\\'85}", "café €…"},
        {"GB font in a cp1252 document",
         "{\\rtf1\\ansicpg1252{\\fonttbl{\\f0\\fcharset134 A;}{\\f1 B;}}\\'d6\\'d0\\f1\\'e9}",
         "中é"},
        {"cp1252 font in a GB document",
         "{\\rtf1\\ansicpg936{\\fonttbl{\\f0\\fcharset0 A;}{\\f1 B;}}\\'e9\\f1\\'d6\\'d0}", "é中"},
        {"a GB character cut by a group", "{\\rtf1 \\'d6{\\b x}}", "\uFFFDx"},
        {"\\uc0: no fallback", "{\\rtf1\\uc0\\u20013 x}", "中x"},
        {"fallback stops at a brace", "{\\rtf1\\uc3{\\u20013?}x}", "中x"},
        {"a \\'hh is one fallback character", "{\\rtf1\\u20013\\'d6x}", "中x"},
        {"a control word is one fallback character", "{\\rtf1\\uc2\\u20013\\b\\'d6x}", "中x"},
        {"N above 32767", "{\\rtf1\\u55357?\\u56832?}", "😀"},
        {"lone surrogates", "{\\rtf1\\u-10179?x\\u-8704?}", "\uFFFDx\uFFFD"},
        {"escaped braces and backslash", "{\\rtf1 \\{\\}\\\\}", "{}\\"},
        {"named characters",
         "{\\rtf1\\emdash\\endash\\bullet\\lquote\\rquote\\ldblquote\\rdblquote\\~\\_\\-\\tab}",
         "—–•‘’“”\u00A0\u2011\t"},
        {"control characters are dropped", "{\\rtf1 a\\'0d\\'0a\\'00\\u10?\x01 b}", "a b"},
        {"unknown words are ignored, their text kept", "{\\rtf1 {\\foo bar}\\baz2 x}", "barx"},
        {"unknown \\* destinations are skipped", "{\\rtf1 {\\*\\foo bar{\\b x}}y}", "y"},
        {"binary data is read over", "{\\rtf1 a{\\pict\\bin4 }{\\\\}b}", "ab"},
        {"field result is text, instruction is not",
         "{\\rtf1 {\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt link}}}", "link"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const RtfDocument doc = read(c.rtf);
        EXPECT_EQ(RtfPlainText(doc), c.text);
        EXPECT_FALSE(doc.paragraphs.empty());
    }
}

// Word processors may name a Chinese font in another East Asian code page.
TEST(Rtf, FontNamesInTheirOwnCodePage) {
    const RtfDocument doc = read(
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fcharset0 Times;}"
        "{\\f5\\froman\\fcharset128 \\'91\\'76\\'91\\'cc;}}\\f5 x}");
    ASSERT_EQ(doc.paragraphs.size(), 1u);
    ASSERT_EQ(doc.paragraphs[0].runs.size(), 1u);
    EXPECT_EQ(doc.paragraphs[0].runs[0].font, "宋体");
}

// A font entry cut short (by a destination in its own group, by a second font
// table) still gets its name trimmed before text in that font is read, so the
// document writes and reads back equal.
TEST(Rtf, FontEntryCutShort) {
    for (const char* rtf : {"{\\rtf1{\\fonttbl{\\f0 Arial;}\\f1 Times \\*\\generator x}\\f1 y}",
                            "{\\rtf1{\\fonttbl{\\f0 Arial;}\\f1 Times {\\fonttbl}}\\f1 y}"}) {
        SCOPED_TRACE(rtf);
        const RtfDocument doc = read(rtf);
        ASSERT_EQ(doc.paragraphs.size(), 1u);
        ASSERT_EQ(doc.paragraphs[0].runs.size(), 1u);
        EXPECT_EQ(doc.paragraphs[0].runs[0].font, "Times");
        EXPECT_EQ(read(WriteRtf(doc)), doc);
    }
}

// A ';' that reaches a font name escaped (\'3b, \u59) is dropped, as the writer drops
// it, so the document writes and reads back equal.
TEST(Rtf, EscapedSemicolonInAFontName) {
    for (const char* rtf : {"{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 \\'3bArial;}}x}",
                            "{\\rtf1{\\fonttbl{\\f0 Ari\\u59?al;}{\\f1 Times;}}\\f0 y\\f1 z}"}) {
        SCOPED_TRACE(rtf);
        const RtfDocument doc = read(rtf);
        EXPECT_EQ(doc.defaultFont, "Arial");
        EXPECT_EQ(read(WriteRtf(doc)), doc);
    }
}

TEST(Rtf, GroupsScopeCharacterAndParagraphProperties) {
    const RtfDocument doc =
        read("{\\rtf1\\fs24{\\b\\fs40\\cf1 a}b{\\pard\\qc c\\par}d\\par\\b\\plain e\\par}");
    ASSERT_EQ(doc.paragraphs.size(), 3u);
    EXPECT_EQ(doc.paragraphs[0].runs,
              (std::vector<RtfRun>{{.text = "a", .pointSize = 20, .bold = true}, {.text = "bc"}}));
    EXPECT_EQ(doc.paragraphs[0].align, RtfAlign::Centre);
    EXPECT_EQ(doc.paragraphs[1].align, RtfAlign::Left);
    EXPECT_EQ(doc.paragraphs[1].runs, (std::vector<RtfRun>{{.text = "d"}}));
    EXPECT_EQ(doc.paragraphs[2].runs, (std::vector<RtfRun>{{.text = "e"}}));
}

TEST(Rtf, RefusesWhatIsNotRtf) {
    for (const std::string bytes :
         {"", "hello", "{\\rt", "{rtf1 x}", "\\rtf1", "\xD6\xD0{\\rtf1}", "{ \\rtf1}"}) {
        SCOPED_TRACE(bytes);
        RtfDocument doc;
        doc.defaultFont = "unchanged";
        std::string error;
        EXPECT_FALSE(ReadRtf(bytes, doc, &error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(doc.defaultFont, "unchanged");
    }
}

// A whole document is asked for: what a lenient read would take for a shorter
// document is refused, and a complete one reads as ReadRtf reads it.
TEST(Rtf, CompleteDocumentRefusesWhatIsCutShort) {
    const std::string whole = WriteRtf(read("{\\rtf1 ab\\par {\\b cd}}"));
    struct Case {
        const char* what;
        std::string bytes;
        bool complete;
    };
    const Case cases[] = {
        {"as written", whole, true},
        {"an empty paragraph", "{\\rtf1\\par}", true},
        {"text after the end is ignored", whole + "}}x", true},
        {"cut in the middle", whole.substr(0, whole.size() / 2), false},
        {"last brace missing", whole.substr(0, whole.rfind('}')), false},
        {"a group left open", "{\\rtf1 {\\b abc}", false},
        {"a header alone", "{\\rtf1\\ansi{\\fonttbl{\\f0\\fnil SimSun;}}{\\colortbl;}}", false},
        {"nothing", "{\\rtf1}", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RtfDocument doc;
        doc.defaultFont = "unchanged";
        std::string error;
        EXPECT_EQ(ReadCompleteRtf(c.bytes, doc, &error), c.complete) << error;
        if (c.complete) {
            EXPECT_EQ(RtfPlainText(doc), RtfPlainText(read(c.bytes)));
        } else {
            EXPECT_FALSE(error.empty());
            EXPECT_EQ(doc.defaultFont, "unchanged");
        }
    }
}

TEST(Rtf, DeepNestingIsBounded) {
    const std::string deep = "{\\rtf1" + std::string(990, '{') + "x" + std::string(991, '}');
    EXPECT_EQ(RtfPlainText(read(deep)), "x");

    RtfDocument doc;
    std::string error;
    EXPECT_FALSE(ReadRtf("{\\rtf1" + std::string(200000, '{'), doc, &error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace bazi::text
