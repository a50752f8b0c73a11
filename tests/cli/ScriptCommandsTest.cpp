#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "cli/Commands.h"
#include "tests/text/TempFolder.h"
#include "text/GbCodec.h"

namespace cli = bazi::cli;
namespace fs = std::filesystem;

namespace {

int Check(const std::vector<std::string>& files, std::string& out, std::string& err) {
    cli::Args args = {"check"};
    args.insert(args.end(), files.begin(), files.end());
    std::ostringstream o;
    std::ostringstream e;
    const int status = cli::RunScript(args, o, e);
    out = o.str();
    err = e.str();
    return status;
}

}  // namespace

TEST(ScriptCommand, ShippedExampleScriptsCompile) {
    bazi::text::test::TempFolder tmp;
    std::vector<std::string> files;
    const fs::path examples = fs::path(BAZI_SOURCE_DIR) / "resources/data/script";
    for (const auto& entry : fs::directory_iterator(examples)) {
        if (entry.path().extension() != ".txt") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string utf8((std::istreambuf_iterator<char>(in)), {});
        const fs::path gb = tmp.path() / entry.path().filename();
        std::string error;
        ASSERT_TRUE(bazi::text::WriteGbFile(gb, utf8, &error)) << error;
        files.push_back(gb.string());
    }
    ASSERT_GE(files.size(), 4u);
    std::string out;
    std::string err;
    EXPECT_EQ(Check(files, out, err), 0) << err;
    std::size_t passed = 0;
    for (std::size_t at = 0; (at = out.find("语法检查通过...", at)) != std::string::npos; ++at)
        ++passed;
    EXPECT_EQ(passed, files.size()) << out;
}

TEST(ScriptCommand, FailuresGoToStderrWithStatusOne) {
    bazi::text::test::TempFolder tmp;
    const fs::path bad = tmp.path() / "bad.txt";
    ASSERT_TRUE(bazi::text::WriteGbFile(bad, "解释程序()\n{\n  x = 1;\n}\n", nullptr));
    std::string out;
    std::string err;
    EXPECT_EQ(Check({bad.string()}, out, err), 1);
    EXPECT_NE(err.find("没有这个标识符: x"), std::string::npos) << err;
    EXPECT_NE(err.find("语法检查失败..."), std::string::npos);
    EXPECT_EQ(Check({(tmp.path() / "missing.txt").string()}, out, err), 1);
    EXPECT_NE(err.find("找不到脚本文件: "), std::string::npos) << err;
    std::ostringstream o, e;
    EXPECT_EQ(cli::RunScript({"run"}, o, e), 2);
}

TEST(ScriptCommand, RunOverAComputedChart) {
    bazi::text::test::TempFolder tmp;
    const fs::path script = tmp.path() / "pillars.txt";
    std::string error;
    ASSERT_TRUE(bazi::text::WriteGbFile(script,
                                        "解释程序()\r\n{\r\n输出(四柱(0));\r\n"
                                        "输出数字(大运得分(20));\r\n}\r\n",
                                        &error))
        << error;
    std::ostringstream out, err;
    const int status = cli::RunScript(
        {"run", script.string(), "1984-02-05T10:30", "--root", tmp.path().string()}, out, err);
    EXPECT_EQ(status, 0) << err.str();
    EXPECT_NE(out.str().find("甲子"), std::string::npos) << out.str();
    // The fortune scores exist: the luck score of age 20 is not 0.
    EXPECT_EQ(out.str().find("\n0"), std::string::npos) << out.str();

    // A refused birth: the system's message, exit 1; no date: usage, exit 2.
    std::ostringstream out2, err2;
    EXPECT_EQ(cli::RunScript({"run", script.string(), "2001-02-29", "--root", tmp.path().string()},
                             out2, err2),
              1);
    EXPECT_NE(err2.str().find("不存在这个日期"), std::string::npos);
    std::ostringstream out3, err3;
    EXPECT_EQ(cli::RunScript({"run", script.string()}, out3, err3), 2);
}
