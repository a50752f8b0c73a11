// The built-ins reached the way a user reaches them: a script compiled and run by
// the interpreter with MBaZiParser as its callback.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "BuiltinFixture.h"
#include "script/CParser.h"

namespace {

using namespace bazi::script;
using namespace bazi::script::testing;

TEST(BuiltinScript, AScriptReadsTheChartAndWritesTheOutputText) {
    MBaZiParser callback;
    callback.LoadChart(MakeFixtureChart());
    CParser parser(callback);
    callback.BeginOutput("四柱");
    ASSERT_TRUE(
        parser.LoadScriptText("解释程序() {\n"
                              "  输出数字(7); 输出(\"\");\n"
                              "  连接输出(四柱(0)); 连接输出(流年(1984)); 输出(大运(0));\n"
                              "  输出数字(大运数(0)); 输出数字(年干(\"甲\")); 换行(0);\n"
                              "}\n"));
    parser.Tokenize();
    ASSERT_TRUE(parser.Compile());
    EXPECT_EQ(parser.Execute(), ExecuteResult::Finished);
    EXPECT_EQ(callback.outputText,
              "***----------------------四柱------------------***\r\n"
              "7 \r\n"
              "甲子甲子    \r\n"
              "4 1 \r\n");
    const auto& messages = callback.messages();
    EXPECT_NE(std::find(messages.begin(), messages.end(), "解释完毕！"), messages.end());
}

}  // namespace
