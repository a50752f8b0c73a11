// Runs of the ticked scripts: the collected text, the messages, progress, cancel and
// the ways a run ends early.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "script/CParser.h"
#include "script/MBaZiParser.h"
#include "script/ScriptRun.h"
#include "tests/script/BuiltinFixture.h"
#include "tests/text/TempFolder.h"
#include "text/GbCodec.h"

namespace fs = std::filesystem;
using namespace bazi::script;
using bazi::text::test::TempFolder;

namespace {

std::string Header(std::string_view name) {
    return "***----------------------" + std::string(name) + "------------------***\r\n";
}

std::size_t CountOf(const std::vector<std::string>& lines, std::string_view prefix) {
    return static_cast<std::size_t>(std::count_if(
        lines.begin(), lines.end(), [&](const auto& l) { return l.rfind(prefix, 0) == 0; }));
}

class ScriptRunTest : public ::testing::Test {
  protected:
    ScriptRunTest() : parser(callback), run(callback, parser) {}

    ScriptRunItem Script(std::string name, std::string_view source, bool ticked = true) {
        const fs::path file = tmp.path() / (name + ".txt");
        std::string error;
        EXPECT_TRUE(bazi::text::WriteGbFile(file, source, &error)) << error;
        return ScriptRunItem{std::move(name), file, ticked};
    }

    ScriptRunResult Run(const std::vector<ScriptRunItem>& items, const ScriptRunHooks& hooks = {}) {
        return run.Run(&chart, items, hooks);
    }

    // The smallest instruction limit under which the script finishes.
    std::uint64_t SmallestLimitToFinish(const ScriptRunItem& item) {
        std::uint64_t low = 1, high = 1u << 20;
        while (low < high) {
            const std::uint64_t mid = (low + high) / 2;
            parser.SetInstructionLimit(mid);
            if (Run({item}).end == RunEnd::Finished) {
                high = mid;
            } else {
                low = mid + 1;
            }
        }
        return low;
    }

    TempFolder tmp;
    ScriptChartData chart = bazi::script::testing::MakeFixtureChart();
    MBaZiParser callback;
    CParser parser;
    ScriptRun run;
};

constexpr std::string_view kForever = "int i; 解释程序() { while (1) i = i + 1; }";

TEST_F(ScriptRunTest, TwoTickedScriptsOfThree) {
    std::vector<RunProgress> progress;
    std::vector<std::string> names;
    ScriptRunHooks hooks;
    hooks.progress = [&](const RunProgress& p) {
        progress.push_back(p);
        names.emplace_back(p.name);
    };
    const auto result = Run(
        {
            Script("四柱", "解释程序() { 连接输出(四柱(0)); 输出(\"年\"); }"),
            Script("未选", "解释程序() { 输出(\"不该出现\"); }", false),
            Script("数字", "解释程序() { 输出数字(7); 输出(\"\"); }"),
        },
        hooks);

    EXPECT_EQ(result.end, RunEnd::Finished);
    const std::string first = Header("四柱") + "甲子年\r\n";
    const std::string second = Header("数字") + "7 \r\n";
    EXPECT_EQ(result.paneText, first + "\r\n\r\n" + second + "\r\n\r\n");
    EXPECT_EQ(result.resultText, result.paneText);
    const std::size_t at = first.size() + 4;
    EXPECT_EQ(result.headers, (std::vector<HeaderSpan>{{0, Header("四柱").size() - 2},
                                                       {at, at + Header("数字").size() - 2}}));
    EXPECT_TRUE(result.notice.empty());
    EXPECT_EQ(result.ticked, 2u);
    EXPECT_EQ(result.run, 2u);

    ASSERT_EQ(progress.size(), 3u);
    for (std::size_t i = 0; i < progress.size(); ++i) {
        EXPECT_EQ(progress[i].done, i);
        EXPECT_EQ(progress[i].total, 2u);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"", "四柱", "数字"}));

    // Per script: its load line, the compile and run notices, then the separator.
    const auto& m = result.messages;
    EXPECT_EQ(CountOf(m, "脚本: "), 2u);
    EXPECT_EQ(CountOf(m, "解释完毕！"), 2u);
    ASSERT_GE(m.size(), 2u);
    EXPECT_EQ(m.back(), "   ");
    EXPECT_EQ(std::count(m.begin(), m.end(), "   "), 2);
    EXPECT_EQ(m.front().rfind("脚本: ", 0), 0u);  // the chart copy cleared the list
}

TEST_F(ScriptRunTest, HeaderSpans) {
    struct Case {
        std::string_view text;
        std::vector<HeaderSpan> spans;
    } cases[] = {
        {"", {}},
        {"***-a-***", {{0, 9}}},
        {"x***-a-***y***-b-***", {{1, 10}, {11, 20}}},
        {"***-***", {{0, 7}}},
        {"***- no end", {}},
        {"-*** ***-", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(FindHeaderSpans(c.text), c.spans) << c.text;
}

TEST_F(ScriptRunTest, CancelFromThePumpShowsOnlyTheInterruption) {
    int pumps = 0;
    ScriptRunHooks hooks;
    hooks.pump = [&]() {
        if (++pumps == 3) run.Cancel();
        return true;
    };
    const auto result =
        Run({Script("长", kForever), Script("后", "解释程序() { 输出(\"后\"); }")}, hooks);
    EXPECT_EQ(result.end, RunEnd::Cancelled);
    EXPECT_EQ(pumps, 3);
    EXPECT_EQ(result.paneText, "解释程序被手工中断了！");
    EXPECT_TRUE(result.headers.empty());
    EXPECT_TRUE(result.notice.empty());
    EXPECT_EQ(result.run, 1u);
    EXPECT_EQ(CountOf(result.messages, "解释程序被手工中断！"), 1u);
    EXPECT_EQ(CountOf(result.messages, "脚本: "), 1u);  // the second was never loaded
    EXPECT_FALSE(run.Running());
}

TEST_F(ScriptRunTest, OtherWaysToCancel) {
    // A pump that answers false, and a cancel from the progress report between scripts.
    ScriptRunHooks byPump;
    byPump.pump = [] { return false; };
    ScriptRunHooks byProgress;
    byProgress.progress = [&](const RunProgress& p) {
        if (p.done == 1) run.Cancel();
    };
    for (const ScriptRunHooks* hooks : {&byPump, &byProgress}) {
        const auto result = Run({Script("一", hooks == &byPump ? kForever : "解释程序() { }"),
                                 Script("二", "解释程序() { 输出(\"二\"); }")},
                                *hooks);
        EXPECT_EQ(result.end, RunEnd::Cancelled);
        EXPECT_EQ(result.paneText, "解释程序被手工中断了！");
        EXPECT_EQ(result.run, 1u);
        EXPECT_EQ(CountOf(result.messages, "脚本: "), 1u);
    }
    // Cancel between runs has no effect on the next one.
    run.Cancel();
    EXPECT_EQ(Run({Script("三", "解释程序() { }")}).end, RunEnd::Finished);
}

TEST_F(ScriptRunTest, CompileErrorInTheMiddleStopsTheRun) {
    const auto result = Run({
        Script("甲", "解释程序() { 输出(\"甲\"); }"),
        Script("乙", "解释程序() { x = 1; }"),
        Script("丙", "解释程序() { 输出(\"丙\"); }"),
    });
    EXPECT_EQ(result.end, RunEnd::CompileError);
    EXPECT_EQ(result.notice, "编译脚本出错。");
    EXPECT_EQ(result.paneText, Header("甲") + "甲\r\n\r\n\r\n");
    EXPECT_EQ(result.headers.size(), 1u);
    EXPECT_EQ(result.run, 1u);
    EXPECT_EQ(CountOf(result.messages, "没有这个标识符: x"), 1u);
    EXPECT_EQ(CountOf(result.messages, "脚本: "), 2u);  // 丙 was never loaded
}

TEST_F(ScriptRunTest, ErrorsWhileLoadingOrRunning) {
    struct Case {
        const char* what;
        ScriptRunItem second;
        const char* message;
    } cases[] = {
        {"run-time", Script("除", "解释程序() { 输出(\"半\"); 输出数字(5 / 0); }"),
         "运行时错误: 除数为0"},
        {"missing file", ScriptRunItem{"无", tmp.path() / "无.txt", true}, "找不到脚本文件: "},
    };
    for (const auto& c : cases) {
        const auto result = Run({Script("甲", "解释程序() { 输出(\"甲\"); }"), c.second,
                                 Script("丙", "解释程序() { 输出(\"丙\"); }")});
        EXPECT_EQ(result.end, RunEnd::ScriptError) << c.what;
        EXPECT_EQ(result.notice, "脚本运行因为错误被中断！") << c.what;
        // Only the scripts finished before, without the broken one's partial output.
        EXPECT_EQ(result.paneText, Header("甲") + "甲\r\n\r\n\r\n") << c.what;
        EXPECT_EQ(CountOf(result.messages, c.message), 1u) << c.what;
        EXPECT_EQ(result.run, 1u) << c.what;
    }
}

TEST_F(ScriptRunTest, StackWarningStillCountsAsRun) {
    const auto result = Run({Script("多", "解释程序() { 输出(\"a\", \"b\"); }")});
    EXPECT_EQ(result.end, RunEnd::Finished);
    EXPECT_EQ(result.paneText, Header("多") + "b\r\n\r\n\r\n");
    EXPECT_EQ(CountOf(result.messages, "警告: 堆栈不一致! sp: 1"), 1u);
}

TEST_F(ScriptRunTest, RefusedRuns) {
    callback.PrintMessage("earlier");
    const std::vector<ScriptRunItem> one = {Script("甲", "解释程序() { }")};
    const auto noChart = run.Run(nullptr, one);
    EXPECT_EQ(noChart.end, RunEnd::NoChart);
    EXPECT_EQ(noChart.notice, "请先排一个正确的盘");
    EXPECT_EQ(noChart.noticeTitle, "排盘");
    EXPECT_EQ(noChart.messages, std::vector<std::string>{"earlier"});  // nothing touched

    const auto none = Run({Script("乙", "解释程序() { }", false)});
    EXPECT_EQ(none.end, RunEnd::NothingTicked);
    EXPECT_EQ(none.notice, "请勾选要解释的脚本");
    EXPECT_EQ(none.noticeTitle, "请先选择");
    EXPECT_EQ(Run({}).end, RunEnd::NothingTicked);

    // A second run from inside the first (the host's events run during the pump).
    RunEnd inner = RunEnd::Finished;
    ScriptRunHooks hooks;
    hooks.pump = [&]() {
        inner = run.Run(&chart, one).end;
        return false;
    };
    const auto outer = Run({Script("长", kForever)}, hooks);
    EXPECT_EQ(inner, RunEnd::Busy);
    EXPECT_EQ(outer.end, RunEnd::Cancelled);
    EXPECT_FALSE(run.Running());
}

}  // namespace

// ---- bounded output and the instruction limit ------------------------------------------

TEST(AppendBoundedTest, KeepsWhatFitsOnACharacterBoundary) {
    const std::string note(MBaZiParser::kOutputCutNote);
    struct Case {
        std::string to;
        std::string text;
        std::size_t limit;
        bool wasCut;
        std::string want;
        bool fits;
    };
    const Case cases[] = {
        {"ab", "cd", 4, false, "abcd", true},            // exactly the limit
        {"ab", "甲乙", 5, false, "ab甲" + note, false},  // 甲 fits, 乙 would be split
        {"ab", "甲乙", 4, false, "ab" + note, false},    // no whole character fits
        {"abcd", "e", 4, false, "abcd" + note, false},
        {"ab", "c", 8, true, "ab", false},  // once cut, nothing more is added
    };
    for (const Case& c : cases) {
        std::string to = c.to;
        bool cut = c.wasCut;
        EXPECT_EQ(AppendBounded(to, c.text, c.limit, cut), c.fits) << c.want;
        EXPECT_EQ(to, c.want);
        EXPECT_TRUE(cut || c.fits);
    }
}

TEST_F(ScriptRunTest, OutputBeyondTheBoundIsCutWithANote) {
    // 64 bytes a line, 300,000 lines: 19.2 MB written, 16 MiB kept.
    const auto result = Run({Script("big", "int i; 解释程序() { while (i < 300000) { 输出(\"" +
                                               std::string(62, 'x') + "\"); i = i + 1; } }")});
    ASSERT_EQ(result.end, RunEnd::Finished);
    EXPECT_TRUE(result.outputCut);
    EXPECT_TRUE(callback.OutputCut());
    const std::string note(MBaZiParser::kOutputCutNote);
    EXPECT_LE(callback.outputText.size(), MBaZiParser::kMaxOutputBytes + note.size());
    EXPECT_TRUE(callback.outputText.ends_with(note));
    EXPECT_LE(result.resultText.size(), MBaZiParser::kMaxOutputBytes + note.size());
    EXPECT_EQ(result.paneText, result.resultText);
}

TEST_F(ScriptRunTest, OutputGoesToTheSinkAsItIsWritten) {
    struct Collect : OutputSink {
        std::string text;
        void Write(std::string_view piece) override { text += piece; }
    } sink;
    callback.SetOutputSink(&sink);
    const auto result = Run(
        {Script("a", "解释程序() { 输出(\"一\"); }"), Script("b", "解释程序() { 输出(\"二\"); }")});
    EXPECT_EQ(result.end, RunEnd::Finished);
    EXPECT_EQ(sink.text, Header("a") + "一\r\n" + std::string(kOutputSeparator) + Header("b") +
                             "二\r\n" + std::string(kOutputSeparator));
    EXPECT_TRUE(result.resultText.empty());
    EXPECT_TRUE(callback.outputText.empty());
}

TEST_F(ScriptRunTest, TheInstructionLimitIsARunTimeError) {
    // The same short script under several limits: it needs a fixed number of
    // instructions, so the limits around that number decide.
    const ScriptRunItem item = Script("count", "int i; 解释程序() { while (i < 5000) i = i + 1; }");
    parser.SetInstructionLimit(0);
    ASSERT_EQ(Run({item}).end, RunEnd::Finished);
    const std::uint64_t need = SmallestLimitToFinish(item);
    // Every p-code instruction counts, also inside the sequences the machine runs as
    // one step: 5000 passes of LOD LIT OPR JPC LOD LIT OPR SAV JMP, then LOD LIT OPR JPC.
    EXPECT_EQ(need, 5000u * 9u + 4u);
    struct Case {
        std::uint64_t limit;
        RunEnd end;
    };
    for (const Case c : {Case{need, RunEnd::Finished}, Case{need + 1, RunEnd::Finished},
                         Case{need - 1, RunEnd::ScriptError},
                         Case{kPumpInterval, RunEnd::ScriptError}, Case{1, RunEnd::ScriptError}}) {
        parser.SetInstructionLimit(c.limit);
        const auto result = Run({item});
        EXPECT_EQ(result.end, c.end) << c.limit;
        const bool reported = CountOf(result.messages, "运行时错误: 超过指令上限(" +
                                                           std::to_string(c.limit) + "条)") == 1;
        EXPECT_EQ(reported, c.end == RunEnd::ScriptError) << c.limit;
    }
    parser.SetInstructionLimit(0);
    ScriptRunHooks hooks;
    int pumps = 0;
    hooks.pump = [&] { return ++pumps < 3; };
    EXPECT_EQ(Run({Script("forever", kForever)}, hooks).end, RunEnd::Cancelled);
}

TEST_F(ScriptRunTest, AModuloComparedAndJumpedOnCountsEveryInstruction) {
    // 9 passes of LOD LIT OPR JPC (the loop's test), LOD LIT OPR LIT OPR JPC (the
    // condition) and LOD LIT OPR SAV JMP (the step); 3 of them also run the body,
    // LOD LIT OPR SAV and the JMP past the missing else; then the last test.
    const ScriptRunItem item = Script(
        "mod", "int i, r; 解释程序() { while (i < 9) { if (i % 3 == 0) r = r + 1; i = i + 1; } }");
    EXPECT_EQ(SmallestLimitToFinish(item), 9u * (4u + 6u + 5u) + 3u * (4u + 1u) + 4u);
}
