#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "script/CParser.h"
#include "tests/script/ParserTestCallback.h"
#include "text/GbCodec.h"
#include "text/GbText.h"

namespace bazi::script {
namespace {

using test::CompileText;
using test::TestCallback;

struct Compiled {
    bool ok = false;
    std::string listing;
    std::vector<std::string> messages;
    std::vector<_SYMBOL_ENTRY> symbols;
};

Compiled CompileSource(std::string_view source) {
    TestCallback callback;
    CParser parser(callback);
    Compiled c;
    c.ok = CompileText(parser, source);
    c.listing = parser.Listing();
    c.messages = callback.messages;
    c.symbols = parser.Symbols();
    EXPECT_EQ(parser.CompileFailed(), !c.ok);
    return c;
}

// The error message of a source that must fail.
std::string ErrorOf(std::string_view source) {
    const Compiled c = CompileSource(source);
    EXPECT_FALSE(c.ok) << source;
    if (c.messages.size() != 2) return "<" + std::to_string(c.messages.size()) + " messages>";
    EXPECT_EQ(c.messages[1], "语法检查失败...");
    return c.messages[0];
}

struct ListingCase {
    const char* what;
    std::string source;
    std::string listing;
};

// Symbols of the listings: 0 @temp_nul, 1 r, 2 a, 3 b, 4 c, 5 s.
constexpr std::string_view kDecl = "int r, a, b, c; string s;\n";

TEST(Parser, Listings) {
    const ListingCase cases[] = {
        {"empty source", "", "0 HLT 0\n"},
        {"declarations only", "int x, y; string s;", "0 HLT 0\n"},
        {"left-associative minus", "解释程序() { r = 1 - 2 - 3; }",
         "0 LIT 1\n1 LIT 2\n2 OPR 23\n3 LIT 3\n4 OPR 23\n5 SAV 1\n6 HLT 0\n"},
        {"times binds tighter than plus", "解释程序() { r = 2 + 3 * 4; }",
         "0 LIT 2\n1 LIT 3\n2 LIT 4\n3 OPR 24\n4 OPR 22\n5 SAV 1\n6 HLT 0\n"},
        {"&& binds like *, || like +", "解释程序() { r = a || b && c; }",
         "0 LOD 2\n1 LOD 3\n2 LOD 4\n3 OPR 28\n4 OPR 27\n5 SAV 1\n6 HLT 0\n"},
        {"! takes a whole comparison", "解释程序() { r = !a == b; }",
         "0 LOD 2\n1 LOD 3\n2 OPR 15\n3 OPR 29\n4 SAV 1\n5 HLT 0\n"},
        {"! takes a whole && term", "解释程序() { r = !a && b; }",
         "0 LOD 2\n1 LOD 3\n2 OPR 28\n3 OPR 29\n4 SAV 1\n5 HLT 0\n"},
        {"unary minus and plus", "解释程序() { r = -a + +b; }",
         "0 LOD 2\n1 OPR 21\n2 LOD 3\n3 OPR 22\n4 SAV 1\n5 HLT 0\n"},
        {"parentheses", "解释程序() { r = (1 + 2) * 3; }",
         "0 LIT 1\n1 LIT 2\n2 OPR 22\n3 LIT 3\n4 OPR 24\n5 SAV 1\n6 HLT 0\n"},
        {"number texts", "解释程序() { r = 3.7; r = 0xFFFFFFFF; r = 4294967297; }",
         "0 LIT 3\n1 SAV 1\n2 LIT -1\n3 SAV 1\n4 LIT 1\n5 SAV 1\n6 HLT 0\n"},
        {"if without else jumps to the next instruction", "解释程序() { if (a) r = 1; }",
         "0 LOD 2\n1 JPC 5\n2 LIT 1\n3 SAV 1\n4 JMP 5\n5 HLT 0\n"},
        {"if with else", "解释程序() { if (a < 2) r = 1; else r = 2; }",
         "0 LOD 2\n1 LIT 2\n2 OPR 17\n3 JPC 7\n4 LIT 1\n5 SAV 1\n6 JMP 9\n7 LIT 2\n8 SAV 1\n"
         "9 HLT 0\n"},
        {"while", "解释程序() { while (a) { a = a - 1; } }",
         "0 LOD 2\n1 JPC 7\n2 LOD 2\n3 LIT 1\n4 OPR 23\n5 SAV 2\n6 JMP 0\n7 HLT 0\n"},
        {"return", "解释程序() { return; r = 1; }", "0 HLT 0\n1 LIT 1\n2 SAV 1\n3 HLT 0\n"},
        {"call statement drops its result", "解释程序() { 输出数字(a); }",
         "0 LIT 0\n1 LOD 2\n2 SYS 43\n3 SAV 0\n4 HLT 0\n"},
        {"trailing comma", "解释程序() { 输出数字(a,); }",
         "0 LIT 0\n1 LOD 2\n2 SYS 43\n3 SAV 0\n4 HLT 0\n"},
        {"text result gets its own symbol", "解释程序() { s = 天干(1); }",
         "0 LIT 6\n1 LIT 1\n2 SYS 49\n3 SAV 5\n4 HLT 0\n"},
        {"string literal", "解释程序() { 输出(\"甲\"); }",
         "0 LIT 0\n1 LIT 6\n2 SYS 41\n3 SAV 0\n4 HLT 0\n"},
        {"a bare name emits nothing", "解释程序() { a 输出数字(1); }",
         "0 LIT 0\n1 LIT 1\n2 SYS 43\n3 SAV 0\n4 HLT 0\n"},
        {"two definitions run in order", "解释程序() { r = 1; } void 解释程序() { r = 2; }",
         "0 LIT 1\n1 SAV 1\n2 LIT 2\n3 SAV 1\n4 HLT 0\n"},
    };
    for (const ListingCase& c : cases) {
        const Compiled compiled = CompileSource(
            std::string(c.what == std::string_view("empty source") ? "" : kDecl) + c.source);
        EXPECT_TRUE(compiled.ok) << c.what << ": "
                                 << (compiled.messages.empty() ? "" : compiled.messages[0]);
        EXPECT_EQ(compiled.listing, c.listing) << c.what;
    }
}

TEST(Parser, EntryFunctionHeads) {
    for (const char* head : {"int 解释程序()", "string 解释程序()", "void 解释程序()", "解释程序()",
                             "VOID 解释程序 ( )"}) {
        const Compiled c = CompileSource(std::string(head) + " { }");
        EXPECT_TRUE(c.ok) << head;
        EXPECT_EQ(c.listing, "0 HLT 0\n") << head;
        EXPECT_EQ(c.messages, std::vector<std::string>{"语法检查通过..."}) << head;
    }
}

TEST(Parser, SymbolsInOrderMet) {
    const Compiled c =
        CompileSource("int x; string s, t;\n解释程序() { 输出(\"a\"); 输出(\"a\"); s = 天干(x); }");
    ASSERT_TRUE(c.ok);
    ASSERT_EQ(c.symbols.size(), 7u);
    const std::pair<std::uint8_t, std::string> expected[] = {
        {0, "@temp_nul"},     {36, "x"},          {37, "s"}, {37, "t"}, {37, "@temp_string"},
        {37, "@temp_string"}, {37, "@temp_天干"},
    };
    for (std::size_t i = 0; i < c.symbols.size(); ++i) {
        EXPECT_EQ(c.symbols[i].kind, expected[i].first) << i;
        EXPECT_EQ(c.symbols[i].name, expected[i].second) << i;
    }
    EXPECT_EQ(c.symbols[4].text, "a");
    EXPECT_EQ(c.symbols[5].text, "a");
    EXPECT_EQ(c.symbols[6].text, "");
}

struct ErrorCase {
    const char* what;
    std::string source;
    std::string message;
};

TEST(Parser, Errors) {
    const ErrorCase cases[] = {
        {"other function name", "foo() { }", "解释程序开头必须有\"解释程序()\"这几个字符。"},
        {"full-width parentheses make one name", "解释程序（） { }",
         "解释程序开头必须有\"解释程序()\"这几个字符。"},
        {"statement beginning with ;", "解释程序() { ; }", "语句错误。"},
        {"else without if", "解释程序() { else; }", "语句错误。"},
        {"two comparisons", "int x, a, b, c;\n解释程序() {\n x = a < b < c; }",
         "错误在第3行: 关键字 ';' 不匹配"},
        {"variable declared after use", "解释程序() { x = 1; } int x;", "没有这个标识符: x"},
        {"use of an undeclared name", "int x; 解释程序() { x = y; }", "没有这个标识符: y"},
        {"unknown factor", "int x; 解释程序() { x = ); }", "这个符号匹配错误: x"},
        {"unknown function", "解释程序() { 不存在(1); }", "这个命理函数匹配错误: 不存在"},
        {"name with no built-in entry", "解释程序() { 仇神六亲(\"木\"); }",
         "仇神六亲: 这个命理函数错误"},
        {"top-level number", "123", "意外的标识符: 123"},
        {"top-level unknown byte carries the last text", "int x; $", "意外的标识符: x"},
        {"missing parenthesis", "解释程序 { }", "错误在第1行: 关键字 '(' 不匹配"},
        {"unclosed block", "解释程序() {", "语句错误。"},
        {"text after a block", "解释程序() { } }", "意外的标识符: 解释程序"},
        {"hash is never accepted", "解释程序() { # }", "语句错误。"},
        {"missing ) in a call", "解释程序() { 输出数字(1 2); }", "错误在第1行: 关键字 ')' 不匹配"},
        {"declaration without a name", "int ;", "错误在第1行: 关键字 'identifer' 不匹配"},
        // Mended: int or string as the last token never looks past the token list.
        {"int as the last token", "int", "错误在第1行: 关键字 'identifer' 不匹配"},
        {"string and a name as the last tokens", "string s", "错误在第1行: 关键字 ';' 不匹配"},
    };
    for (const ErrorCase& c : cases) {
        EXPECT_EQ(ErrorOf(c.source), c.message) << c.what;
    }
}

TEST(Parser, NoBuiltinTable) {
    TestCallback callback;
    callback.table = nullptr;
    CParser parser(callback);
    EXPECT_FALSE(CompileText(parser, "解释程序() { 输出(\"a\"); }"));
    EXPECT_EQ(callback.messages,
              (std::vector<std::string>{"命理函数载入失败，请重新启动软件。", "语法检查失败..."}));
    // Without calls a script still compiles.
    callback.messages.clear();
    EXPECT_TRUE(CompileText(parser, "int x; 解释程序() { x = 1; }"));
}

TEST(Parser, DeepNestingIsRefused) {
    constexpr int kDeep = 100000;
    const std::string deepParens = "int x; 解释程序() { x = " + std::string(kDeep, '(') + "1" +
                                   std::string(kDeep, ')') + "; }";
    const std::string deepBlocks =
        "解释程序() " + std::string(kDeep, '{') + std::string(kDeep, '}');
    const std::string deepNot = "int x; 解释程序() { x = " + std::string(kDeep, '!') + "1; }";
    const std::string deepMinus = "int x; 解释程序() { x = " + std::string(kDeep, '-') + "1; }";
    std::string deepIf = "int x; 解释程序() {";
    for (int i = 0; i < kDeep; ++i) deepIf += " if (x)";
    deepIf += " x = 1; }";
    for (const std::string* s :
         std::vector<const std::string*>{&deepParens, &deepBlocks, &deepNot, &deepMinus, &deepIf}) {
        EXPECT_EQ(ErrorOf(*s), "错误在第1行: 嵌套超过200层");
    }
    // Nesting within the limit compiles.
    const std::string fine =
        "int x; 解释程序() { x = " + std::string(60, '(') + "1" + std::string(60, ')') + "; }";
    EXPECT_TRUE(CompileSource(fine).ok);
}

std::string Repeat(std::string_view piece, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += piece;
    return out;
}

TEST(Parser, EveryKindOfNestingHasTheSameLimit) {
    // Inside the function's block (the first level), n more levels of one kind.
    struct Kind {
        const char* name;
        std::string (*source)(int n);
    };
    const Kind kinds[] = {
        {"if blocks",
         [](int n) {
             return "int x; 解释程序() {" + Repeat(" if (x) {", n) + Repeat("}", n) + " }";
         }},
        {"while blocks",
         [](int n) {
             return "int x; 解释程序() {" + Repeat(" while (x) {", n) + Repeat("}", n) + " }";
         }},
        {"else blocks",
         [](int n) {
             return "int x; 解释程序() {" + Repeat(" if (x) {} else {", n) + Repeat("}", n) + " }";
         }},
        {"braces", [](int n) { return "解释程序() {" + Repeat("{", n) + Repeat("}", n) + "}"; }},
        {"unbraced if",
         [](int n) { return "int x; 解释程序() {" + Repeat(" if (x)", n) + " x = 1; }"; }},
        {"unbraced while",
         [](int n) { return "int x; 解释程序() {" + Repeat(" while (x)", n) + " x = 1; }"; }},
        {"parentheses",
         [](int n) {
             return "int x; 解释程序() { x = " + Repeat("(", n) + "1" + Repeat(")", n) + "; }";
         }},
        {"signs", [](int n) { return "int x; 解释程序() { x = " + Repeat("-", n) + "1; }"; }},
        {"not", [](int n) { return "int x; 解释程序() { x = " + Repeat("!", n) + "1; }"; }},
        {"calls",
         [](int n) {
             return "解释程序() { " + Repeat("输出数字(", n) + "1" + Repeat(")", n) + "; }";
         }},
        {"mixed",
         [](int n) {
             std::string s = "int x; 解释程序() {";
             for (int i = 0; i < n / 2; ++i) s += " if (x)";
             s += " x = " + Repeat("(", n - n / 2) + "1" + Repeat(")", n - n / 2) + "; }";
             return s;
         }},
    };
    const int inner = static_cast<int>(kMaxNesting) - 1;
    for (const Kind& kind : kinds) {
        EXPECT_TRUE(CompileSource(kind.source(inner)).ok) << kind.name;
        EXPECT_EQ(ErrorOf(kind.source(inner + 1)), "错误在第1行: 嵌套超过200层") << kind.name;
    }
}

TEST(Parser, LongMessagesAreCutBetweenCharacters) {
    std::string body;
    for (int i = 0; i < 5000; ++i) body += "汉";
    const std::string message = ErrorOf("\"" + body + "\"");
    EXPECT_TRUE(text::IsValidUtf8(message));
    EXPECT_LE(text::gbWidth(message), kMessageBytes);
    EXPECT_EQ(text::gbWidth(message), kMessageBytes - 1);  // 14 bytes of prefix, then pairs
    EXPECT_EQ(message.rfind("意外的标识符: 汉汉", 0), 0u);
}

TEST(Parser, CompileStartsAfresh) {
    TestCallback callback;
    CParser parser(callback);
    ASSERT_TRUE(CompileText(parser, "int x; 解释程序() { x = 1; }"));
    parser.Tokenize();
    ASSERT_TRUE(parser.Compile());
    EXPECT_EQ(parser.Symbols().size(), 2u);
    EXPECT_EQ(parser.Listing(), "0 LIT 1\n1 SAV 1\n2 HLT 0\n");
    // Compiling without tokens is compiling an empty script.
    TestCallback other;
    CParser fresh(other);
    EXPECT_TRUE(fresh.Compile());
    EXPECT_EQ(fresh.Listing(), "0 HLT 0\n");
}

TEST(Parser, FindSymbolTakesTheFirst) {
    TestCallback callback;
    CParser parser(callback);
    ASSERT_TRUE(CompileText(parser, "int x; string x; 解释程序() { }"));
    EXPECT_EQ(parser.FindSymbol("x"), 1);
    EXPECT_EQ(parser.FindSymbol("@temp_nul"), 0);
    EXPECT_EQ(parser.FindSymbol("X"), -1);
}

TEST(Opcodes, Names) {
    EXPECT_EQ(OpcodeName(Opcode::HLT), "HLT");
    EXPECT_EQ(OpcodeName(Opcode::SYS), "SYS");
    EXPECT_EQ(OpcodeName(static_cast<Opcode>(8)), "???");
}

}  // namespace
}  // namespace bazi::script
