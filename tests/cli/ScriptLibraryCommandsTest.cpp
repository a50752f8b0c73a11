// bazi script list|new|rename|delete|import on a library under --root.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "cli/Commands.h"
#include "tests/cli/CommandRun.h"
#include "tests/text/TempFolder.h"
#include "text/GbCodec.h"

namespace cli = bazi::cli;
namespace fs = std::filesystem;
using bazi::text::test::readBytes;
using bazi::text::test::TempFolder;
using bazi::text::test::writeBytes;

namespace {

using bazi::cli::test::Outcome;

class ScriptLibraryCommands : public ::testing::Test {
  protected:
    Outcome Run(cli::Args args) {
        return cli::test::InvokeUnderRoot(cli::RunScript, std::move(args), tmp.path());
    }

    fs::path Scripts() const { return tmp.path() / "script"; }

    TempFolder tmp;
};

TEST_F(ScriptLibraryCommands, AListThroughEveryCommand) {
    EXPECT_EQ(Run({"list"}).out, "");

    const Outcome made = Run({"new", "甲"});
    EXPECT_EQ(made.status, 0) << made.err;
    EXPECT_EQ(made.out, "1\t甲\t" + (Scripts() / "甲.txt").string() + "\n");
    ASSERT_EQ(Run({"new", "乙"}).status, 0);

    const Outcome renamed = Run({"rename", "甲", "丙"});
    EXPECT_EQ(renamed.status, 0) << renamed.err;
    EXPECT_EQ(renamed.out, "1\t丙\n");
    EXPECT_TRUE(fs::exists(Scripts() / "丙.txt"));

    const Outcome deleted = Run({"delete", "乙"});
    EXPECT_EQ(deleted.status, 0) << deleted.err;
    EXPECT_EQ(deleted.out, "已删除！\n");

    TempFolder outside;
    const std::string content = bazi::text::Utf8ToGb("解释程序() { }").value();
    writeBytes(outside / "测试.txt", content);
    const Outcome imported = Run({"import", (outside / "测试.txt").string()});
    EXPECT_EQ(imported.status, 0) << imported.err;
    EXPECT_EQ(imported.out, "成功导入！\n2\t测试\t" + (Scripts() / "测试.txt").string() + "\n");
    EXPECT_EQ(readBytes(Scripts() / "测试.txt"), content);

    EXPECT_EQ(Run({"list"}).out, "1\t丙\n2\t测试\n");
    EXPECT_EQ(Run({"list", "--json"}).out,
              "[{\"id\":1,\"name\":\"丙\"},{\"id\":2,\"name\":\"测试\"}]\n");
}

TEST_F(ScriptLibraryCommands, RefusalsAndUsage) {
    ASSERT_EQ(Run({"new", "甲"}).status, 0);
    struct Case {
        cli::Args args;
        int status;
        std::string err;  // the start of stderr
    } cases[] = {
        {{"new", "甲"}, 1, "已有这个脚本文件名，请另起一个名\n"},
        {{"new", "../甲"}, 1, "脚本名不能含有"},
        {{"new", std::string(61, 'a')}, 1, "脚本名长度在1-30个汉字之间。\n"},
        {{"rename", "无", "丁"}, 1, "找不到这个脚本: 无\n"},
        {{"delete", "无"}, 1, "找不到这个脚本: 无\n"},
        {{"import", "说明.doc"}, 1, "只能导入扩展名为.txt的脚本文件。\n"},
        {{"new"}, 2, "用法: "},
        {{"rename", "甲"}, 2, "用法: "},
        {{"list", "extra"}, 2, "用法: "},
        {{"new", "乙", "--json"}, 2, "用法: "},
        {{"delete", "甲", "--force"}, 2, "用法: "},
    };
    for (const auto& c : cases) {
        const Outcome outcome = Run(c.args);
        EXPECT_EQ(outcome.status, c.status) << c.args[0];
        EXPECT_EQ(outcome.err.rfind(c.err, 0), 0u) << c.args[0] << ": " << outcome.err;
    }
    const Outcome help = Run({"list", "--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("bazi script import FILE"), std::string::npos);
    EXPECT_EQ(Run({"list"}).out, "1\t甲\n");
}

}  // namespace

TEST_F(ScriptLibraryCommands, ADamagedLibraryIsKeptAsideAndItsScriptsCanBeImportedAgain) {
    ASSERT_EQ(Run({"new", "甲"}).status, 0);
    ASSERT_EQ(Run({"new", "乙"}).status, 0);
    writeBytes(Scripts() / "script.ini", std::string("\x81\x20\xff", 3));

    const Outcome listed = Run({"list"});
    EXPECT_EQ(listed.status, 0) << listed.err;
    EXPECT_EQ(listed.out, "");
    const std::string root = " --root " + tmp.path().string() + "\n";
    for (const std::string& line :
         {(Scripts() / "script.ini.bad").string(),
          "  bazi script import " + (Scripts() / "乙.txt").string() + root,
          "  bazi script import " + (Scripts() / "甲.txt").string() + root}) {
        EXPECT_NE(listed.err.find(line), std::string::npos) << listed.err;
    }
    EXPECT_TRUE(fs::exists(Scripts() / "script.ini.bad"));

    // The offered command lists a script again where it is; once.
    const Outcome again = Run({"import", (Scripts() / "甲.txt").string()});
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(again.err, "");
    EXPECT_EQ(Run({"list"}).out, "1\t甲\n");
    EXPECT_EQ(Run({"import", (Scripts() / "甲.txt").string()}).status, 1);
    EXPECT_EQ(Run({"list"}).err, "");
}
