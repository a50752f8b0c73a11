#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "script/CParser.h"
#include "script/SymbolNames.h"
#include "tests/script/ParserTestCallback.h"
#include "text/GbCodec.h"
#include "text/GbText.h"

namespace bazi::script {
namespace {

namespace tk = TokenKind;
using test::TestCallback;

struct Tok {
    std::uint8_t kind;
    std::string text;
    std::int32_t line;
    bool operator==(const Tok&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Tok& t) {
    return os << "{" << int(t.kind) << ", \"" << t.text << "\", " << t.line << "}";
}

std::vector<Tok> Lex(std::string_view source) {
    TestCallback callback;
    CParser parser(callback);
    EXPECT_TRUE(parser.LoadScriptText(source));
    parser.Tokenize();
    std::vector<Tok> out;
    for (const _LEX_SYMBOL_ENTRY& t : parser.Tokens()) out.push_back({t.kind, t.text, t.line});
    return out;
}

// Every list ends with eof; the tables below leave it out unless its text matters.
std::vector<Tok> LexBody(std::string_view source) {
    std::vector<Tok> all = Lex(source);
    EXPECT_FALSE(all.empty());
    EXPECT_EQ(all.back().kind, tk::kEof);
    if (!all.empty()) all.pop_back();
    return all;
}

struct LexCase {
    const char* what;
    std::string source;
    std::vector<Tok> tokens;
};

TEST(Lexer, TokensOfShortSources) {
    const LexCase cases[] = {
        {"keywords ignore case",
         "WHILE While while",
         {{tk::kWhile, "while", 1}, {tk::kWhile, "while", 1}, {tk::kWhile, "while", 1}}},
        {"a keyword with a digit is a name", "While1", {{tk::kName, "while1", 1}}},
        {"all keywords",
         "if ELSE return Int STRING void",
         {{tk::kIf, "if", 1},
          {tk::kElse, "else", 1},
          {tk::kReturn, "return", 1},
          {tk::kInt, "int", 1},
          {tk::kStringType, "string", 1},
          {tk::kVoid, "void", 1}}},
        {"Chinese name then number", "年干1", {{tk::kName, "年干", 1}, {tk::kNumber, "1", 1}}},
        {"ASCII name then Chinese name", "a年", {{tk::kName, "a", 1}, {tk::kName, "年", 1}}},
        {"underscore and digits in a name", "_x9_Y", {{tk::kName, "_x9_y", 1}}},
        {"full-width parenthesis belongs to the name", "输出（", {{tk::kName, "输出（", 1}}},
        {"hexadecimal", "0x10", {{tk::kNumber, "16", 1}}},
        {"hexadecimal upper case", "0XfF", {{tk::kNumber, "255", 1}}},
        {"eight F digits are -1", "0xFFFFFFFF", {{tk::kNumber, "-1", 1}}},
        {"smallest value", "0x80000000", {{tk::kNumber, "-2147483648", 1}}},
        {"more than eight digits keep the low 32 bits",
         "0x123456789",
         {{tk::kNumber, "591751049", 1}}},
        {"0x without digits is 0", "0xg", {{tk::kNumber, "0", 1}, {tk::kName, "g", 1}}},
        {"1.2.3", "1.2.3", {{tk::kNumber, "1.2", 1}, {tk::kDot, "1.2", 1}, {tk::kNumber, "3", 1}}},
        {"a trailing dot stays in the number", "7.", {{tk::kNumber, "7.", 1}}},
        {"not equal", "a<>b", {{tk::kName, "a", 1}, {tk::kNotEqual, "a", 1}, {tk::kName, "b", 1}}},
        {"!= is two tokens", "!=", {{tk::kNot, "", 1}, {tk::kAssign, "", 1}}},
        {"comparison operators",
         "< <= > >= == =",
         {{tk::kLess, "", 1},
          {tk::kLessEqual, "", 1},
          {tk::kGreater, "", 1},
          {tk::kGreaterEqual, "", 1},
          {tk::kEqual, "", 1},
          {tk::kAssign, "", 1}}},
        {"logic and a lone & or |",
         "&& || & |",
         {{tk::kAnd, "", 1}, {tk::kOr, "", 1}, {tk::kUnknown, "", 1}, {tk::kUnknown, "", 1}}},
        {"one-byte tokens",
         "!#%()*+,-./:;{}",
         {{tk::kNot, "", 1},
          {tk::kHash, "", 1},
          {tk::kModulo, "", 1},
          {tk::kLeftParen, "", 1},
          {tk::kRightParen, "", 1},
          {tk::kTimes, "", 1},
          {tk::kPlus, "", 1},
          {tk::kComma, "", 1},
          {tk::kMinus, "", 1},
          {tk::kDot, "", 1},
          {tk::kDivide, "", 1},
          {tk::kColon, "", 1},
          {tk::kSemicolon, "", 1},
          {tk::kLeftBrace, "", 1},
          {tk::kRightBrace, "", 1}}},
        {"bytes that begin no token",
         "$[]^~?'\\\x01",
         {{tk::kUnknown, "", 1},
          {tk::kUnknown, "", 1},
          {tk::kUnknown, "", 1},
          {tk::kUnknown, "", 1},
          {tk::kUnknown, "", 1},
          {tk::kUnknown, "", 1},
          {tk::kUnknown, "", 1},
          {tk::kUnknown, "", 1},
          {tk::kUnknown, "", 1}}},
        {"unknown byte after a block comment", "/*c*/$", {{tk::kUnknown, "", 1}}},
        {"unknown byte after a line comment takes its text", "//c\n$", {{tk::kUnknown, "c", 2}}},
        {"block comment ending in **/", "/*a **/x", {{tk::kName, "x", 1}}},
        {"/**/ is a whole comment", "/**/x", {{tk::kName, "x", 1}}},
        {"/*/ does not close", "/*/ x */y", {{tk::kName, "y", 1}}},
        {"block comment counts lines", "/*\n\n*/x", {{tk::kName, "x", 3}}},
        {"line comment counts its line", "// 注释\nx // tail", {{tk::kName, "x", 2}}},
        {"string over two lines",
         "\"ab\ncd\" x\ny",
         {{tk::kString, "ab\ncd", 1}, {tk::kName, "x", 1}, {tk::kName, "y", 2}}},
        {"empty string", "\"\"", {{tk::kString, "", 1}}},
        {"operators carry the last text",
         "输出(\"甲\")",
         {{tk::kName, "输出", 1},
          {tk::kLeftParen, "输出", 1},
          {tk::kString, "甲", 1},
          {tk::kRightParen, "甲", 1}}},
        {"CR LF lines", "a\r\nb\r\n", {{tk::kName, "a", 1}, {tk::kName, "b", 2}}},
        {"tabs and CR are blanks", "\ta\r\rb", {{tk::kName, "a", 1}, {tk::kName, "b", 1}}},
        // Mended: an unclosed string or comment ends at the end of the source.
        {"unclosed string", "x \"abc\n", {{tk::kName, "x", 1}, {tk::kString, "abc\n", 1}}},
        {"unclosed block comment", "x /* abc *", {{tk::kName, "x", 1}}},
        {"unclosed comment at the very end", "x /*", {{tk::kName, "x", 1}}},
        {"line comment without LF", "x //", {{tk::kName, "x", 1}}},
        {"lone quote", "\"", {{tk::kString, "", 1}}},
    };
    for (const LexCase& c : cases) {
        EXPECT_EQ(LexBody(c.source), c.tokens) << c.what;
    }
}

TEST(Lexer, OnlyBlanksAndCommentsGiveEof) {
    const std::vector<Tok> tokens = Lex("  // one\n/* two\n */ \t\n");
    ASSERT_EQ(tokens.size(), 1u);
    EXPECT_EQ(tokens[0].kind, tk::kEof);
    EXPECT_EQ(tokens[0].line, 4);
}

TEST(Lexer, PositionsAndEof) {
    TestCallback callback;
    CParser parser(callback);
    ASSERT_TRUE(parser.LoadScriptText("ab  12;"));
    parser.Tokenize();
    const auto& t = parser.Tokens();
    ASSERT_EQ(t.size(), 4u);
    EXPECT_EQ(t[0].position, 2);
    EXPECT_EQ(t[1].position, 6);
    EXPECT_EQ(t[2].position, 7);
    EXPECT_EQ(t[3].kind, tk::kEof);
    EXPECT_EQ(t[3].position, 7);
    // Further calls keep answering eof.
    EXPECT_EQ(parser.NextToken(), tk::kEof);
    EXPECT_EQ(parser.NextToken(), tk::kEof);
}

TEST(Lexer, SourceEndsAtFirstNul) {
    const std::vector<Tok> tokens = LexBody(std::string("a\0b", 3));
    EXPECT_EQ(tokens, (std::vector<Tok>{{tk::kName, "a", 1}}));
}

TEST(Lexer, ChineseNamesAreByteRunsOfUtf8) {
    // Every character outside ASCII is one run of code units of 0x80 and above, so
    // mixed characters stay one name; an ASCII byte ends it.
    EXPECT_EQ(LexBody("天干五行数€é(1)").front(), (Tok{tk::kName, "天干五行数€é", 1}));
}

// ---- loading files -------------------------------------------------------------------

class LoadScriptTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ =
            std::filesystem::temp_directory_path() /
            ("bazi_lexer_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }
    std::filesystem::path Write(const std::string& name, const std::string& bytes) {
        const std::filesystem::path p = folder_ / name;
        std::ofstream(p, std::ios::binary) << bytes;
        return p;
    }
    std::filesystem::path folder_;
};

TEST_F(LoadScriptTest, ReadsGbTextWithCrLfAndTrailingNul) {
    const std::optional<std::string> gb =
        text::Utf8ToGb("//变量定义区\r\n解释程序()\r\n{\r\n}\r\n");
    ASSERT_TRUE(gb);
    const std::filesystem::path p = Write("脚本.txt", *gb + std::string(1, '\0') + "junk");
    TestCallback callback;
    CParser parser(callback);
    ASSERT_TRUE(parser.LoadScript(p));
    EXPECT_EQ(parser.Source(), "//变量定义区\n解释程序()\n{\n}\n");
    ASSERT_EQ(callback.messages.size(), 1u);
    EXPECT_EQ(callback.messages[0], "脚本: " + p.string() + "\r\n");
    parser.Tokenize();
    ASSERT_EQ(parser.Tokens().size(), 6u);
    EXPECT_EQ(parser.Tokens()[0].text, "解释程序");
    EXPECT_EQ(parser.Tokens()[4].line, 4);
    EXPECT_TRUE(parser.Compile());
}

TEST_F(LoadScriptTest, DamagedByteStaysInsideTheName) {
    // A byte that is no GB code still belongs to the name it stands in.
    const std::filesystem::path p = Write("bad.txt", "\xC4\xEA\xFF\xB8\xC9 x");
    TestCallback callback;
    CParser parser(callback);
    ASSERT_TRUE(parser.LoadScript(p));
    parser.Tokenize();
    ASSERT_EQ(parser.Tokens().size(), 3u);
    EXPECT_EQ(parser.Tokens()[0].kind, tk::kName);
    EXPECT_EQ(parser.Tokens()[1].text, "x");
}

TEST_F(LoadScriptTest, FailuresAreReported) {
    TestCallback callback;
    CParser parser(callback);
    EXPECT_FALSE(parser.LoadScript(""));
    const std::filesystem::path missing = folder_ / "没有.txt";
    EXPECT_FALSE(parser.LoadScript(missing));
    EXPECT_FALSE(parser.LoadScript(folder_));  // a folder is no file
    EXPECT_EQ(callback.messages,
              (std::vector<std::string>{"脚本文件名为空", "找不到脚本文件: " + missing.string(),
                                        "找不到脚本文件: " + folder_.string()}));
}

TEST_F(LoadScriptTest, LoadingClearsTheLastProgram) {
    TestCallback callback;
    CParser parser(callback);
    ASSERT_TRUE(test::CompileText(parser, "int x; 解释程序() { x = 1; }"));
    EXPECT_FALSE(parser.Symbols().empty());
    ASSERT_TRUE(parser.LoadScript(Write("a.txt", "")));
    EXPECT_TRUE(parser.Tokens().empty());
    EXPECT_TRUE(parser.Symbols().empty());
    EXPECT_TRUE(parser.Instructions().empty());
    EXPECT_EQ(parser.Execute(), ExecuteResult::NotCompiled);
}

TEST(LoadScriptText, RefusesTooLongSource) {
    TestCallback callback;
    CParser parser(callback);
    EXPECT_FALSE(parser.LoadScriptText(std::string(kMaxScriptBytes + 1, ' ')));
    ASSERT_EQ(callback.messages.size(), 1u);
    EXPECT_EQ(callback.messages[0], "脚本超过1048576字节");
    EXPECT_TRUE(parser.LoadScriptText(std::string(kMaxScriptBytes, ' ')));
}

// ---- the name table -------------------------------------------------------------------

TEST(SymbolNames, TableShape) {
    EXPECT_EQ(SymbolNames.size(), 229u);
    EXPECT_EQ(SymbolNames[tk::kName], "identifer");
    EXPECT_EQ(SymbolNames[tk::kOr], "||");
    EXPECT_EQ(SymbolNames[tk::kNegate], "-");
    EXPECT_EQ(SymbolNames[tk::kMinus], "-");
    EXPECT_EQ(SymbolNames[31], "");
    EXPECT_EQ(SymbolNames[tk::kVoid], "void");
    EXPECT_EQ(SymbolNames[39], "");
    EXPECT_EQ(SymbolNames[40], "");
    EXPECT_EQ(SymbolNames[41], "输出");
    EXPECT_EQ(SymbolNames[113], "年干");
    EXPECT_EQ(SymbolNames[129], "日干");
    EXPECT_EQ(SymbolNames[135], "日支六亲");
    EXPECT_EQ(SymbolNames[136], "时干");
    EXPECT_EQ(SymbolNames[144], "流年");
    EXPECT_EQ(SymbolNames[154], "大运");
    EXPECT_EQ(SymbolNames[166], "命宫数");
    EXPECT_EQ(SymbolNames[188], "水个数");
    EXPECT_EQ(SymbolNames[198], "用神五行字");
    EXPECT_EQ(SymbolNames[208], "比肩力量");
    EXPECT_EQ(SymbolNames[214], "偏官力量");
    EXPECT_EQ(SymbolNames[218], "比劫力量");
    EXPECT_EQ(SymbolNames[228], "运气得分");
    for (std::size_t i = 0; i < SymbolNames.size(); ++i) {
        EXPECT_LT(text::gbWidth(SymbolNames[i]), kSymbolNameSlot) << i;
        EXPECT_EQ(text::Utf8ToGb(SymbolNames[i]).value_or("?").size(),
                  text::gbWidth(SymbolNames[i]))
            << i;
    }
    for (std::size_t i = kFirstBuiltinId; i <= kLastBuiltinId; ++i) {
        EXPECT_FALSE(SymbolNames[i].empty()) << i;
        // No built-in name is given twice, so "first match wins" finds each one.
        EXPECT_EQ(FindBuiltinId(SymbolNames[i]), i) << i;
    }
    EXPECT_EQ(FindBuiltinId("unknown"), std::nullopt);
    EXPECT_EQ(FindBuiltinId("十二运"), 168);
    EXPECT_EQ(SymbolName(229), "");
}

}  // namespace
}  // namespace bazi::script
