#include <gtest/gtest.h>

#include <climits>
#include <stdexcept>
#include <string>
#include <vector>

#include "script/CParser.h"
#include "tests/script/ParserTestCallback.h"

namespace bazi::script {
namespace {

using test::CompileText;
using test::TestCallback;

struct RunResult {
    ExecuteResult result = ExecuteResult::NotCompiled;
    std::vector<std::string> messages;  // those of Execute only
    std::string output;
    std::int32_t r = 0;  // the value of the variable r, when declared
    std::string s;       // the text of the variable s, when declared
    int calls = 0;
};

RunResult RunSource(std::string_view source, TestCallback& callback, CParser& parser) {
    RunResult run;
    EXPECT_TRUE(CompileText(parser, source))
        << source << "\n"
        << (callback.messages.empty() ? "" : callback.messages[0]);
    callback.messages.clear();
    run.result = parser.Execute();
    run.messages = callback.messages;
    run.output = callback.output;
    run.calls = callback.calls;
    if (const std::int32_t n = parser.FindSymbol("r"); n >= 0)
        run.r = parser.Symbols()[static_cast<std::size_t>(n)].value;
    if (const std::int32_t n = parser.FindSymbol("s"); n >= 0)
        run.s = parser.Symbols()[static_cast<std::size_t>(n)].text;
    return run;
}

RunResult RunSource(std::string_view source) {
    TestCallback callback;
    CParser parser(callback);
    return RunSource(source, callback, parser);
}

const std::vector<std::string> kFinished = {"解释程序运行中...", "解释完毕！"};

TEST(Interpreter, OnlyHlt) {
    const RunResult run = RunSource("");
    EXPECT_EQ(run.result, ExecuteResult::Finished);
    EXPECT_EQ(run.messages, kFinished);
    EXPECT_EQ(run.output, "");
}

struct ValueCase {
    std::string expression;
    std::int32_t value;
};

TEST(Interpreter, IntegerExpressions) {
    const ValueCase cases[] = {
        {"10 / 3", 3},
        {"-7 / 2", -3},
        {"-7 % 2", -1},
        {"7 % -2", 1},
        {"1 - 2 - 3", -4},
        {"2 + 3 * 4", 14},
        {"(2 + 3) * 4", 20},
        {"1 || 0 && 0", 1},
        {"(1 || 0) && 0", 0},
        {"5 && 7", 1},
        {"0 || -3", 1},
        {"!0", 1},
        {"!5", 0},
        {"!1 == 2", 1},  // !(1 == 2)
        {"!1 && 0", 1},  // !(1 && 0)
        {"3 < 4", 1},
        {"4 <= 4", 1},
        {"4 > 4", 0},
        {"4 >= 5", 0},
        {"4 == 4", 1},
        {"4 <> 4", 0},
        {"--5", 5},
        {"+-5", -5},
        {"3.9 + 0.9", 3},
        {"0x10 * 2", 32},
        // Mended: these wrap in two's complement instead of trapping or being undefined.
        {"0x80000000 / -1", INT_MIN},
        {"0x80000000 % -1", 0},
        {"2147483647 + 1", INT_MIN},
        {"0x80000000 - 1", INT_MAX},
        {"65536 * 65536", 0},
        {"-0x80000000", INT_MIN},
        {"2147483648", INT_MIN},
    };
    for (const ValueCase& c : cases) {
        const RunResult run = RunSource("int r; 解释程序() { r = " + c.expression + "; }");
        EXPECT_EQ(run.result, ExecuteResult::Finished) << c.expression;
        EXPECT_EQ(run.r, c.value) << c.expression;
    }
}

TEST(Interpreter, DivisionByZeroStopsTheRun) {
    for (const char* expression : {"5 / 0", "5 % 0", "0x80000000 / (1 - 1)"}) {
        const RunResult run =
            RunSource(std::string("int r; 解释程序() { r = 9; r = ") + expression + "; r = 10; }");
        EXPECT_EQ(run.result, ExecuteResult::Error) << expression;
        EXPECT_EQ(run.messages,
                  (std::vector<std::string>{"解释程序运行中...", "运行时错误: 除数为0"}));
        EXPECT_EQ(run.r, 9);
    }
}

TEST(Interpreter, ControlFlow) {
    const RunResult loop =
        RunSource("int r, i; 解释程序() { while (i < 10) { i = i + 1; if (i % 2) r = r + i; } }");
    EXPECT_EQ(loop.r, 25);
    const RunResult ifElse =
        RunSource("int r; 解释程序() { if (0) r = 1; else r = 2; if (3) r = r * 10; }");
    EXPECT_EQ(ifElse.r, 20);
    const RunResult ret = RunSource("解释程序() { 输出数字(1); return; 输出数字(2); }");
    EXPECT_EQ(ret.output, "1 ");
    EXPECT_EQ(ret.messages, kFinished);
    const RunResult twoBodies =
        RunSource("解释程序() { 输出数字(1); } 解释程序() { 输出数字(2); }");
    EXPECT_EQ(twoBodies.output, "1 2 ");
    // A loop whose exit jump lands on the final HLT.
    const RunResult endLoop = RunSource("int i; 解释程序() { while (i < 3) i = i + 1; }");
    EXPECT_EQ(endLoop.result, ExecuteResult::Finished);
}

TEST(Interpreter, BothLogicOperandsAreEvaluated) {
    // 随机数 of the test callback returns 0, 1, 2, ... and counts its calls.
    const RunResult a = RunSource("int r; 解释程序() { r = 随机数() && 随机数(); }");
    EXPECT_EQ(a.calls, 2);
    EXPECT_EQ(a.r, 0);
    const RunResult o = RunSource("int r; 解释程序() { r = 1 || 随机数(); r = 随机数() || r; }");
    EXPECT_EQ(o.calls, 2);
    EXPECT_EQ(o.r, 1);
}

TEST(Interpreter, StringsAreSymbolNumbers) {
    const RunResult run = RunSource(
        "int r, eq; string s, t;\n"
        "解释程序() { s = \"a\"; t = s; eq = s == \"a\"; r = 文字比较(s, \"a\"); 输出(t); }");
    EXPECT_EQ(run.r, 1);
    EXPECT_EQ(run.s, "a");
    EXPECT_EQ(run.output, "a\r\n");
    TestCallback callback;
    CParser parser(callback);
    RunSource("int eq; string s; 解释程序() { s = \"a\"; eq = s == \"a\"; }", callback, parser);
    EXPECT_EQ(parser.Symbols()[1].value, 0);  // compares the symbols 2 and 3
}

TEST(Interpreter, TextResultsAndMixedArguments) {
    TestCallback callback;
    CParser parser(callback);
    const RunResult run = RunSource(
        "string s; 解释程序() { s = 天干(-3); 输出(s); 连接输出(天干(11)); "
        "s = 性别(\"男\", 7, s); }",
        callback, parser);
    EXPECT_EQ(run.output, "癸\r\n甲");
    EXPECT_EQ(run.s, "结果");
    EXPECT_EQ(callback.lastTexts, (std::vector<std::string>{"男", "", "癸"}));
}

TEST(Interpreter, NumbersThatAreNoSymbolReadAsEmptyText) {
    // Mended: the number is never used to index outside the symbol table.
    const RunResult run =
        RunSource("string s; 解释程序() { s = \"x\"; s = 12345; 输出(-1); 输出(99999); 输出(0); }");
    EXPECT_EQ(run.result, ExecuteResult::Finished);
    EXPECT_EQ(run.s, "");
    EXPECT_EQ(run.output, "\r\n\r\n\r\n");
    const RunResult intToText = RunSource("int r; string s; 解释程序() { r = 5; s = r; }");
    EXPECT_EQ(intToText.s, "");  // symbol 5 does not exist
    const RunResult textToInt = RunSource("int r; string s; 解释程序() { r = s; }");
    EXPECT_EQ(textToInt.r, 2);  // the number of s
}

TEST(Interpreter, ExtraArgumentsLeaveTheStackWarning) {
    const RunResult run = RunSource("解释程序() { 输出(\"a\", \"b\"); }");
    EXPECT_EQ(run.result, ExecuteResult::StackWarning);
    EXPECT_EQ(run.output, "b\r\n");
    EXPECT_EQ(run.messages,
              (std::vector<std::string>{"解释程序运行中...", "警告: 堆栈不一致! sp: 1"}));
    const RunResult three = RunSource("解释程序() { 输出数字(1, 2, 3, 4); }");
    EXPECT_EQ(three.output, "4 ");
    EXPECT_EQ(three.messages.back(), "警告: 堆栈不一致! sp: 3");
}

TEST(Interpreter, TooFewArgumentsNeverReachBelowTheResultSlot) {
    // Mended: the written arguments fill the first parameters; the missing ones are 0
    // or an empty text, and the values below the call are left alone.
    TestCallback callback;
    CParser parser(callback);
    const RunResult run = RunSource(
        "int r; 解释程序() { r = 7 + 公历(5); r = r * 10 + 文字比较(\"\"); "
        "r = r + 公历() * 100; }",
        callback, parser);
    EXPECT_EQ(run.result, ExecuteResult::Finished);
    EXPECT_EQ(run.messages, kFinished);
    EXPECT_EQ(run.r, 401);  // (7 + 3) * 10 + 1, then + 3 * 100
    EXPECT_EQ(callback.lastNumbers, (std::vector<std::int32_t>{0, 0, 0}));
    TestCallback texts;
    CParser parser2(texts);
    const RunResult t =
        RunSource("string s; 解释程序() { s = 性别(\"女\"); 输出(); }", texts, parser2);
    EXPECT_EQ(t.result, ExecuteResult::Finished);
    EXPECT_EQ(texts.lastTexts, (std::vector<std::string>{"女", "", ""}));
    EXPECT_EQ(t.output, "\r\n");
}

std::string CallWithArguments(int count) {
    std::string source = "解释程序() { 输出数字(0";
    for (int i = 1; i < count; ++i) source += ",1";
    return source + "); }";
}

TEST(Interpreter, StackIsBounded) {
    // The result slot and 1023 arguments fill the stack exactly.
    const RunResult full = RunSource(CallWithArguments(1023));
    EXPECT_EQ(full.result, ExecuteResult::StackWarning);
    EXPECT_EQ(full.messages.back(), "警告: 堆栈不一致! sp: 1022");
    // Mended: one more value stops the run with an error.
    const RunResult over = RunSource(CallWithArguments(1024));
    EXPECT_EQ(over.result, ExecuteResult::Error);
    EXPECT_EQ(over.messages, (std::vector<std::string>{"解释程序运行中...",
                                                       "运行时错误: 堆栈溢出(超过1024个值)"}));
    EXPECT_EQ(over.output, "");
}

TEST(Interpreter, InconsistentBuiltinTable) {
    const RunResult shortSig = RunSource("string s; 解释程序() { s = 地支(1); }");
    EXPECT_EQ(shortSig.result, ExecuteResult::Error);
    EXPECT_EQ(shortSig.messages.back(), "命理函数:地支 - 参数类型错误:   s");
    const RunResult badLetter = RunSource("解释程序() { 五行(1); }");
    EXPECT_EQ(badLetter.messages.back(), "命理函数:五行 - 参数类型错误:   i@x");
}

TEST(Interpreter, FirstTableEntryOfAnIdWins) {
    EXPECT_EQ(RunSource("解释程序() { 输出(\"x\"); }").output, "x\r\n");
}

TEST(Interpreter, PumpHookCanStopTheRun) {
    TestCallback callback;
    CParser parser(callback);
    int pumps = 0;
    parser.SetPumpHook([&] { return ++pumps < 3; });
    const RunResult run =
        RunSource("int r; 解释程序() { while (1) { r = r + 1; } }", callback, parser);
    EXPECT_EQ(run.result, ExecuteResult::Stopped);
    EXPECT_EQ(pumps, 3);
    EXPECT_EQ(run.messages,
              (std::vector<std::string>{"解释程序运行中...", "解释程序被手工中断！"}));
    // The third pump stops the run before instruction 3 * 4096; of the 12287 run, each
    // pass of the loop takes 7 and increments r in its sixth.
    EXPECT_EQ(run.r, 12287 / 7);
}

TEST(Interpreter, StopFromThePumpEndsBeforeTheNextInstruction) {
    TestCallback callback;
    CParser parser(callback);
    parser.SetPumpHook([&] {
        parser.Stop();
        return true;
    });
    const RunResult run = RunSource("int r; 解释程序() { while (1) r = r + 1; }", callback, parser);
    EXPECT_EQ(run.result, ExecuteResult::Stopped);
    EXPECT_EQ(run.messages.back(), "解释程序被手工中断！");
    // A later run starts with the stop request cleared.
    parser.SetPumpHook({});
    callback.messages.clear();
    ASSERT_TRUE(CompileText(parser, "int r; 解释程序() { r = 1; }"));
    callback.messages.clear();
    EXPECT_EQ(parser.Execute(), ExecuteResult::Finished);
}

TEST(Interpreter, StopFromABuiltin) {
    TestCallback callback;
    CParser parser(callback);
    callback.onCall = [&] { parser.Stop(); };
    const RunResult run = RunSource("int r; 解释程序() { 随机数(); r = 1; }", callback, parser);
    EXPECT_EQ(run.result, ExecuteResult::Stopped);
    EXPECT_EQ(run.r, 0);  // stopped before the SAV that drops the result
    EXPECT_EQ(run.messages.back(), "解释程序被手工中断！");
}

TEST(Interpreter, LoadingAndCompilingAreRefusedDuringARun) {
    TestCallback callback;
    CParser parser(callback);
    std::vector<bool> answers;
    callback.onCall = [&] {
        EXPECT_TRUE(parser.Running());
        answers.push_back(parser.LoadScriptText("解释程序() { }"));
        answers.push_back(parser.Compile());
        answers.push_back(parser.Execute() == ExecuteResult::Busy);
    };
    const RunResult run = RunSource("int r; 解释程序() { 随机数(); r = 3; }", callback, parser);
    EXPECT_EQ(run.result, ExecuteResult::Finished);
    EXPECT_EQ(run.r, 3);
    EXPECT_EQ(answers, (std::vector<bool>{false, false, true}));
    EXPECT_EQ(run.messages,
              (std::vector<std::string>{"解释程序运行中...", "解释程序运行中，不能载入或编译脚本。",
                                        "解释程序运行中，不能载入或编译脚本。", "解释完毕！"}));
    EXPECT_FALSE(parser.Running());
}

TEST(Interpreter, ExceptionOfABuiltinEndsTheRun) {
    TestCallback callback;
    CParser parser(callback);
    callback.onCall = [] { throw std::runtime_error("故障"); };
    const RunResult run = RunSource("解释程序() { 随机数(); }", callback, parser);
    EXPECT_EQ(run.result, ExecuteResult::Error);
    EXPECT_EQ(run.messages.back(), "运行时错误: 故障");
    EXPECT_FALSE(parser.Running());
}

TEST(Interpreter, NothingRunsWithoutACompile) {
    TestCallback callback;
    CParser parser(callback);
    EXPECT_EQ(parser.Execute(), ExecuteResult::NotCompiled);
    EXPECT_FALSE(CompileText(parser, "解释程序() { 输出(1) }"));
    callback.messages.clear();
    EXPECT_EQ(parser.Execute(), ExecuteResult::NotCompiled);
    EXPECT_TRUE(callback.messages.empty());
}

TEST(Interpreter, ExecuteClearsTheTokensAndCanRunAgain) {
    TestCallback callback;
    CParser parser(callback);
    ASSERT_TRUE(CompileText(parser, "int r; 解释程序() { r = r + 1; 输出数字(r); }"));
    EXPECT_EQ(parser.Execute(), ExecuteResult::Finished);
    EXPECT_TRUE(parser.Tokens().empty());
    EXPECT_EQ(parser.Execute(), ExecuteResult::Finished);
    EXPECT_EQ(callback.output, "1 2 ");
}

}  // namespace
}  // namespace bazi::script

namespace bazi::script {
namespace {

// The sequences the machine runs as one step (compare a variable with a constant
// and jump; add a constant to a variable and store it) give what the single
// instructions give, at the edges of every comparison and of the integer range.
TEST(Interpreter, FusedSequencesKeepTheirMeaning) {
    const ValueCase cases[] = {
        {"0; i = 0; while (i < 7) { i = i + 1; r = r + 1; }", 7},
        {"0; i = 0; while (i <= 7) { i = i + 1; r = r + 1; }", 8},
        {"0; i = 9; while (i > 2) { i = i - 1; r = r + 1; }", 7},
        {"0; i = 9; while (i >= 2) { i = i - 3; r = r + 1; }", 3},
        {"0; i = 0; while (i <> 5) { i = i + 1; r = r + 1; }", 5},
        {"0; i = 3; if (i == 3) r = 1; else r = 2;", 1},
        {"0; i = 4; if (i == 3) r = 1; else r = 2;", 2},
        {"0; i = -5; if (i < -4) r = 1;", 1},
        {"0; i = 2147483647; i = i + 1; r = i;", -2147483647 - 1},
        {"0; i = -2147483647 - 1; i = i - 1; r = i;", 2147483647},
        {"0; i = 5; r = i - -3;", 8},
        {"0; i = 0; while (i < 9) { if (i % 3 == 0) r = r + 1; i = i + 1; }", 3},
        {"0; i = -7; r = i % 3;", -1},
        {"0; i = -2147483647 - 1; r = i % 7;", -2},
        {"0; i = -2147483647 - 1; if (i % 7 == -2) r = 1;", 1},
        {"0; i = -7; if (i % 3 < 0) r = 1; else r = 2;", 1},
        {"0; i = 8; if (i % -3 > 1) r = 1; else r = 2;", 1},
        {"0; i = 8; if (i % 3 <= 1) r = 1; else r = 2;", 2},
        {"0; i = 0; while (i < 12) { if (i % 4 <> 1) r = r + 1; i = i + 1; }", 9},
        {"0; i = 0; while (i < 10) { if (i % 5 >= 3) r = r + 1; i = i + 1; }", 4},
        {"0; i = 0; while (i < 10) i = i + 4; r = i;", 12},
        {"0; i = 0; while (i * 2 < 9) { i = i + 1; r = r + 10; }", 50},
        {"0; i = 0; while (i * 2 >= 0 - 1) { i = i + 1; if (i - 3 == 0) return; r = r + 1; }", 2},
        {"0; i = 0; j = 0; while (i < 4) { j = 0; while (j < 3) { if (j <> 1) r = r + 1; j = j + "
         "1; } "
         "i = i + 1; }",
         8},
    };
    for (const ValueCase& c : cases) {
        const RunResult run = RunSource("int r, i, j; 解释程序() { r = " + c.expression + " }");
        EXPECT_EQ(run.result, ExecuteResult::Finished) << c.expression;
        EXPECT_EQ(run.r, c.value) << c.expression;
    }
}

}  // namespace
}  // namespace bazi::script
