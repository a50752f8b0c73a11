#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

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

namespace {

// A stdout that raises SIGINT once `after` bytes have reached it, as a user's Ctrl+C
// while a script is printing.
// Without a put area, every character reaches it.
class InterruptingBuffer : public std::streambuf {
  public:
    explicit InterruptingBuffer(std::size_t after) : after_(after) {}
    const std::string& str() const { return text_; }

  protected:
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        text_.append(s, static_cast<std::size_t>(n));
        Count(static_cast<std::size_t>(n));
        return n;
    }
    int_type overflow(int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
        text_ += traits_type::to_char_type(c);
        Count(1);
        return c;
    }

  private:
    void Count(std::size_t n) {
        written_ += n;
        if (!raised_ && written_ >= after_) {
            raised_ = true;
            std::raise(SIGINT);
        }
    }
    std::string text_;
    std::size_t after_;
    std::size_t written_ = 0;
    bool raised_ = false;
};

fs::path WriteScript(const fs::path& folder, std::string_view name, std::string_view source) {
    const fs::path file = folder / name;
    std::string error;
    EXPECT_TRUE(bazi::text::WriteGbFile(file, source, &error)) << error;
    return file;
}

}  // namespace

TEST(ScriptCommand, SigintEndsARunKeepingWhatWasPrinted) {
    bazi::text::test::TempFolder tmp;
    const fs::path script =
        WriteScript(tmp.path(), "forever.txt", "解释程序() { while (1) 输出(\"x\"); }");
    InterruptingBuffer buffer(10000);
    std::ostream out(&buffer);
    std::ostringstream err;
    // The instruction limit only keeps a broken interrupt from running for ever.
    const int status =
        cli::RunScript({"run", script.string(), "1984-02-05T10:30", "--max-instructions",
                        "100000000", "--root", tmp.path().string()},
                       out, err);
    EXPECT_EQ(status, 130) << err.str();
    const std::string printed = buffer.str();
    // Streamed as written, with the terminal's line ends: the header and the lines so far.
    EXPECT_TRUE(
        printed.starts_with("***----------------------forever------------------***\nx\nx\n"))
        << printed.substr(0, 100);
    EXPECT_GE(printed.size(), 10000u);
    EXPECT_EQ(printed.find('\r'), std::string::npos);
    EXPECT_NE(err.str().find("解释程序被手工中断！"), std::string::npos) << err.str();
}

TEST(ScriptCommand, MaxInstructions) {
    bazi::text::test::TempFolder tmp;
    const fs::path script =
        WriteScript(tmp.path(), "loop.txt",
                    "int i; 解释程序() { 输出(\"起\"); while (i < 100000) i = i + 1; }");
    const auto run = [&](std::vector<std::string> limit) {
        cli::Args args = {"run", script.string(), "1984-02-05T10:30"};
        args.insert(args.end(), limit.begin(), limit.end());
        args.insert(args.end(), {"--root", tmp.path().string()});
        std::ostringstream out, err;
        const int status = cli::RunScript(args, out, err);
        return std::tuple{status, out.str(), err.str()};
    };
    // Enough or unlimited: the run finishes.
    for (const auto& limit :
         std::vector<std::vector<std::string>>{{}, {"--max-instructions", "10000000"}}) {
        const auto [status, out, err] = run(limit);
        EXPECT_EQ(status, 0) << err;
        EXPECT_NE(err.find("解释完毕！"), std::string::npos) << err;
    }
    // Too few: a run-time error that names the limit, exit 1; the output before it stays.
    {
        const auto [status, out, err] = run({"--max-instructions", "5000"});
        EXPECT_EQ(status, 1);
        EXPECT_NE(err.find("运行时错误: 超过指令上限(5000条)"), std::string::npos) << err;
        EXPECT_NE(out.find("起"), std::string::npos) << out;
    }
    // Not a whole number from 1: a usage error.
    for (const auto& limit : std::vector<std::vector<std::string>>{
             {"--max-instructions"},
             {"--max-instructions", "0"},
             {"--max-instructions", "-5"},
             {"--max-instructions", "1e6"},
             {"--max-instructions", "99999999999999999999999"},
             {"--max-instructions", "5", "--max-instructions", "6"}}) {
        const auto [status, out, err] = run(limit);
        EXPECT_EQ(status, 2) << limit.size();
        EXPECT_NE(err.find("--max-instructions"), std::string::npos) << err;
    }
}
