// bazi view: the further views and the quick-view positions of a chart computed from
// the birth options, the output forms and the refusals.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "cli/Commands.h"
#include "tests/cli/CommandRun.h"
#include "tests/text/TempFolder.h"
#include "text/GbCodec.h"

namespace cli = bazi::cli;

namespace {

// 1984-02-05 10:30 in Beijing: 甲子 丙寅 己巳 己巳.
constexpr const char* kBirth = "1984-02-05T10:30";

using bazi::cli::test::Outcome;

Outcome View(std::vector<std::string> args, const bazi::text::test::TempFolder& root) {
    return cli::test::InvokeUnderRoot(cli::RunView, std::move(args), root.path());
}

TEST(ViewCommand, HelpListsEveryView) {
    std::ostringstream out, err;
    EXPECT_EQ(cli::RunView({"--help"}, out, err), cli::kExitOk);
    for (const char* name : {"date", "two-ends", "cycle", "children", "elements", "balance",
                             "quick", "小儿关煞", "李氏四柱量化"}) {
        EXPECT_NE(out.str().find(name), std::string::npos) << name;
    }
}

TEST(ViewCommand, RefusedArguments) {
    bazi::text::test::TempFolder root;
    const struct {
        std::vector<std::string> args;
        int status;
        const char* message;
    } cases[] = {
        {{kBirth}, cli::kExitUsage, "缺少 NAME"},
        {{"horoscope", kBirth}, cli::kExitUsage, "没有这项更多信息: horoscope"},
        {{"children", kBirth, "extra"}, cli::kExitUsage, "未知的参数: extra"},
        {{"children"}, cli::kExitUsage, "缺少出生日期"},
        {{"children", kBirth, "--color"}, cli::kExitUsage, "--color"},
        {{"children", "2101-01-01"}, cli::kExitRefused, ""},  // outside the years served
    };
    for (const auto& c : cases) {
        const Outcome r = View(c.args, root);
        EXPECT_EQ(r.status, c.status) << c.args.front() << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty()) << r.out;
    }
}

TEST(ViewCommand, ChildBarriersOnTheTerminal) {
    bazi::text::test::TempFolder root;
    const Outcome r = View({"children", kBirth}, root);
    ASSERT_EQ(r.status, cli::kExitOk) << r.err;
    EXPECT_EQ(r.out,
              "此法适用于10岁以下小儿，如有触犯关煞，只需注意安全、小心谨慎，就可免除灾祸。\n\n"
              "※犯有以下关煞：\n\n"
              "◆短命关（主夜叫惊啼患，幼年宜小心看护养育。）\n"
              "◆天吊关（宜过房或认养父母。）\n"
              "◆四柱关（忌远行，坐车小心。）\n"
              "◆四季关（幼年多病厄，人命逢之有始无终。）\n"
              "◆午日关（午日内勿往外婆家，主惊风吐乳，意恐外婆疼外孙，给予零嘴喂食。）\n"
              "◆落井关（勿近水井坑洞。）\n"
              "◆断肠关（勿看杀猪、羊、鸡、鸭等宰杀之事恐惊吓。）\n");
}

TEST(ViewCommand, ElementsInGbAndJson) {
    bazi::text::test::TempFolder root;
    const std::string text =
        "命主：测试\r\n\r\n"
        "四柱：甲子  丙寅  己巳  己巳\r\n\r\n"
        "五行总分：988.4，平均分：197.7\r\n\r\n"
        "水：86.2，平均比43.61％，占8.72％\r\n"
        "木：251.4，平均比127.16％，占25.43％\r\n"
        "火：387.0，平均比195.78％，占39.16％\r\n"
        "土：249.5，平均比126.21％，占25.24％\r\n"
        "金：14.3，平均比7.24％，占1.45％\r\n"
        "\r\n己生助力量：636.5，占64.40％\r\n"
        "克泄耗力量：351.9，占35.60％\r\n";
    const Outcome gb = View({"elements", kBirth, "--name", "测试", "--gb"}, root);
    ASSERT_EQ(gb.status, cli::kExitOk) << gb.err;
    EXPECT_EQ(gb.out, bazi::text::Utf8ToGbLossy(text));
    const Outcome json = View({"elements", kBirth, "--name", "测试", "--json"}, root);
    ASSERT_EQ(json.status, cli::kExitOk) << json.err;
    EXPECT_TRUE(json.out.starts_with(
        R"({"view":"elements","title":"李氏四柱量化","text":"命主：测试\r\n\r\n四柱：甲子)"))
        << json.out;
}

// Every position the quick view gives is where its item's GB bytes stand in the report
// that bazi chart prints.
TEST(ViewCommand, QuickPositionsPointAtTheHeadings) {
    bazi::text::test::TempFolder root;
    std::ostringstream reportOut, reportErr;
    ASSERT_EQ(cli::RunChart({kBirth, "--gb", "--root", root.path().string()}, reportOut, reportErr),
              cli::kExitOk)
        << reportErr.str();
    const std::string report = reportOut.str();
    const Outcome r = View({"quick", kBirth}, root);
    ASSERT_EQ(r.status, cli::kExitOk) << r.err;
    std::istringstream lines(r.out);
    std::string line;
    int found = 0, listed = 0;
    while (std::getline(lines, line)) {
        ++listed;
        const auto tab = line.find('\t');
        ASSERT_NE(tab, std::string::npos) << line;
        const std::string item = line.substr(tab + 1);
        if (line.substr(0, tab) == "-") continue;
        const std::size_t at = std::stoul(line.substr(0, tab));
        if (item == "八字命盘") {
            EXPECT_EQ(at, 0u);
            continue;
        }
        const std::string gb = bazi::text::Utf8ToGbLossy(item);
        EXPECT_EQ(report.substr(at, gb.size()), gb) << item;
        ++found;
    }
    EXPECT_EQ(listed, 26);  // the 28 items less the two separators
    EXPECT_GE(found, 20);
}

}  // namespace
