// The output, input and utility built-ins and the callback object's own behaviour:
// the output header, the message list, the input box seam and the random seam.
#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "BuiltinFixture.h"
#include "text/GbText.h"

namespace {

using namespace bazi::script;
using namespace bazi::script::testing;

const std::string kHeader = "***----------------------四柱------------------***\r\n";

TEST(BuiltinOutput, WritesAfterTheHeaderLine) {
    MBaZiParser parser;
    parser.BeginOutput("四柱");
    EXPECT_EQ(parser.outputText, kHeader);
    EXPECT_EQ(Call(parser, "输出数字", {N(7)}).number, 0);
    EXPECT_EQ(Call(parser, "输出", {T("")}).number, 0);
    EXPECT_EQ(parser.outputText, kHeader + "7 \r\n");

    Call(parser, "连接输出", {T("甲")});
    Call(parser, "连接输出", {T("子")});
    Call(parser, "输出数字", {N(-12)});
    Call(parser, "输出", {T("年")});
    EXPECT_EQ(parser.outputText, kHeader + "7 \r\n甲子-12 年\r\n");

    parser.BeginOutput("四柱");
    EXPECT_EQ(parser.outputText, kHeader);
}

TEST(BuiltinOutput, LineBreaksOutsideOneToThirtyCountAsOne) {
    struct {
        int n;
        std::size_t breaks;
    } cases[] = {{0, 1}, {31, 1}, {-5, 1}, {1, 1}, {30, 30}, {2, 2}};
    for (const auto& c : cases) {
        MBaZiParser parser;
        parser.BeginOutput("x");
        const std::size_t start = parser.outputText.size();
        Call(parser, "换行", {N(c.n)});
        std::string want;
        for (std::size_t i = 0; i < c.breaks; ++i) want += "\r\n";
        EXPECT_EQ(parser.outputText.substr(start), want) << c.n;
    }
}

TEST(BuiltinOutput, TextComparisonIsByteForByte) {
    MBaZiParser parser;
    EXPECT_EQ(Call(parser, "文字比较", {T("甲子"), T("甲子")}).number, 1);
    EXPECT_EQ(Call(parser, "文字比较", {T("甲子"), T("甲子 ")}).number, 0);
    EXPECT_EQ(Call(parser, "文字比较", {T(""), T("")}).number, 1);
    EXPECT_EQ(Call(parser, "文字比较", {T("a"), T("A")}).number, 0);
}

// An input box that answers from a list and remembers what it was shown.
class ScriptedInput : public InputHost {
  public:
    std::vector<std::optional<std::string>> answers;
    std::vector<std::string> captions, prompts;

    std::optional<std::string> AskLine(std::string_view caption, std::string_view prompt) override {
        captions.emplace_back(caption);
        prompts.emplace_back(prompt);
        auto answer = answers.front();
        answers.erase(answers.begin());
        return answer;
    }
};

std::string Repeat(std::string_view s, int n) {
    std::string r;
    for (int i = 0; i < n; ++i) r += s;
    return r;
}

TEST(BuiltinInput, TextAnswersBlanksCutsAndCancel) {
    struct {
        std::optional<std::string> typed;
        std::string want;
    } cases[] = {
        {"张三", "张三"},
        {"", "  "},                                         // OK with nothing typed
        {std::nullopt, "  "},                               // Cancel
        {Repeat("命", 150), Repeat("命", 100)},             // 300 GB bytes cut to 200
        {"a" + Repeat("命", 150), "a" + Repeat("命", 99)},  // never half a character
        {Repeat("x", 200), Repeat("x", 200)},
    };
    for (const auto& c : cases) {
        MBaZiParser parser;
        ScriptedInput input;
        input.answers = {c.typed};
        parser.SetInputHost(&input);
        const BuiltinResult r = Call(parser, "输入", {T("请输入姓名")});
        EXPECT_EQ(r.text, c.want);
        EXPECT_LE(bazi::text::gbWidth(r.text), 200u);
        EXPECT_EQ(input.captions.at(0), "Morvane周易软件");
        EXPECT_EQ(input.prompts.at(0), "请输入姓名");
    }
}

TEST(BuiltinInput, NumberAnswers) {
    struct {
        std::optional<std::string> typed;
        int want;
    } cases[] = {
        {"42", 42},
        {" -17 ", -17},
        {"+8", 8},
        {"12a", 0},
        {"", 0},
        {std::nullopt, 0},
        {"+-3", 0},
        {"99999999999", 0},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
    };
    for (const auto& c : cases) {
        MBaZiParser parser;
        ScriptedInput input;
        input.answers = {c.typed};
        parser.SetInputHost(&input);
        EXPECT_EQ(Call(parser, "输入数字", {T("年龄")}).number, c.want)
            << c.typed.value_or("<cancel>");
    }
}

TEST(BuiltinInput, WithoutAnInputBoxEveryQuestionIsCancelled) {
    MBaZiParser parser;
    EXPECT_EQ(Call(parser, "输入", {T("?")}).text, "  ");
    EXPECT_EQ(Call(parser, "输入数字", {T("?")}).number, 0);
}

TEST(BuiltinInput, StreamInputReadsOneLineAndTakesTheEndAsCancel) {
    std::istringstream in("甲子\r\n15\n");
    std::ostringstream out;
    StreamInputHost host(in, out);
    MBaZiParser parser;
    parser.SetInputHost(&host);
    EXPECT_EQ(Call(parser, "输入", {T("年柱")}).text, "甲子");
    EXPECT_EQ(Call(parser, "输入数字", {T("岁数")}).number, 15);
    EXPECT_EQ(Call(parser, "输入", {T("再来")}).text, "  ");
    EXPECT_NE(out.str().find("Morvane周易软件: 年柱"), std::string::npos);
}

TEST(BuiltinRandom, SeededByTheSecondAndInRange) {
    MBaZiParser parser;
    std::int64_t now = 1'700'000'000;
    parser.SetClock([&now] { return now; });
    const int first = Call(parser, "随机数", {}).number;
    EXPECT_EQ(Call(parser, "随机数", {}).number, first);  // same second, same number
    EXPECT_GE(first, 0);
    EXPECT_LE(first, 9'999'999);
    now += 1;
    const int next = Call(parser, "随机数", {}).number;
    EXPECT_NE(next, first);
    EXPECT_GE(next, 0);
    EXPECT_LE(next, 9'999'999);
    now = -5;  // a clock before the epoch still gives a number in range
    EXPECT_GE(Call(parser, "随机数", {}).number, 0);
}

class RecordingList : public MessageList {
  public:
    std::vector<std::string> lines;
    int clears = 0;
    void AddLine(std::string_view line) override { lines.emplace_back(line); }
    void Clear() override {
        lines.clear();
        ++clears;
    }
};

TEST(BuiltinMessages, OneLineEachClearedByLoadChartAndCut) {
    MBaZiParser parser;
    RecordingList list;
    parser.SetMessageList(&list);
    parser.PrintMessage("解释程序运行中...");
    parser.PrintMessage("解释完毕！");
    EXPECT_EQ(parser.messages(), (std::vector<std::string>{"解释程序运行中...", "解释完毕！"}));
    EXPECT_EQ(list.lines, parser.messages());

    parser.LoadChart(MakeFixtureChart());
    EXPECT_TRUE(parser.messages().empty());
    EXPECT_TRUE(list.lines.empty());
    EXPECT_EQ(list.clears, 1);
    EXPECT_EQ(parser.chart().birthInput.name, "李明");

    // A line longer than the message buffer is cut between characters.
    parser.PrintMessage("a" + Repeat("错", 3000));
    ASSERT_EQ(parser.messages().size(), 1u);
    EXPECT_EQ(parser.messages()[0], "a" + Repeat("错", 2047));
}

}  // namespace
