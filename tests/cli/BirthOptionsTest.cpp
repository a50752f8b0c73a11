// The birth options `bazi chart` and `bazi cases add` share: a value one of them
// takes, the other takes too, and a value one refuses, the other refuses with the
// same message (the chart commands as a usage error, the case commands as refused
// input).
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "cli/Commands.h"
#include "tests/text/TempFolder.h"

namespace cli = bazi::cli;

namespace {

struct Outcome {
    int status;
    std::string err;
};

Outcome RunCommand(int (*command)(const cli::Args&, std::ostream&, std::ostream&), cli::Args args,
                   const bazi::text::test::TempFolder& root) {
    args.push_back("--root");
    args.push_back(root.path().string());
    std::ostringstream out, err;
    const int status = command(args, out, err);
    return {status, err.str()};
}

TEST(BirthOptions, ChartAndCasesTakeAndRefuseTheSameValues) {
    const struct {
        cli::Args options;
        const char* refusal;  // the start of the message; empty: accepted
    } cases[] = {
        {{"--date", "1984-02-05"}, ""},
        {{"--date", "1984-02-05T10:30"}, ""},
        {{"--date", "-120-03-01"}, ""},
        {{"--date", "1984-13-01"}, "日期格式应为 YYYY-MM-DD 或 YYYY-MM-DDTHH:MM"},
        {{"--date", "1984-02-05", "--time", "23:59"}, ""},
        {{"--date", "1984-02-05", "--time", "24:00"},
         "时间格式应为 HH:MM（0-23 时，0-59 分）: 24:00"},
        {{"--date", "1984-02-05", "--time", "10:60"},
         "时间格式应为 HH:MM（0-23 时，0-59 分）: 10:60"},
        {{"--date", "1984-02-05", "--time", "1030"},
         "时间格式应为 HH:MM（0-23 时，0-59 分）: 1030"},
        {{"--date", "1984-02-05", "--lunar"}, ""},
        {{"--date", "1984-02-05", "--female"}, ""},
        {{"--date", "1984-02-05", "--male"}, ""},
        {{"--date", "1984-02-05", "--name", "张三"}, ""},
        {{"--date", "1984-02-05", "--longitude", "116:24", "--latitude", "-39.9"}, ""},
        {{"--date", "1984-02-05", "--longitude", "-180"}, ""},
        {{"--date", "1984-02-05", "--longitude", "180.5"}, "经度在-180到180之间: 180.5"},
        {{"--date", "1984-02-05", "--longitude", "116:60"}, "经度在-180到180之间: 116:60"},
        {{"--date", "1984-02-05", "--latitude", "90.1"}, "纬度在-90到90之间: 90.1"},
        {{"--date", "1984-02-05", "--latitude", "nan"}, "纬度在-90到90之间: nan"},
        {{"--date", "1984-02-05", "--place", "\xb1\xb1\xbe\xa9"},
         "--place 的值不是有效的 UTF-8 文本（命令行参数须为 UTF-8）"},
    };
    bazi::text::test::TempFolder chartRoot, casesRoot;
    for (const auto& c : cases) {
        const std::string what = c.options[1] + " " + c.options.back();
        cli::Args add = {"add"};
        if (std::find(c.options.begin(), c.options.end(), "--name") == c.options.end())
            add.insert(add.end(), {"--name", "甲"});
        add.insert(add.end(), c.options.begin(), c.options.end());
        const Outcome chart = RunCommand(cli::RunChart, c.options, chartRoot);
        const Outcome saved = RunCommand(cli::RunCases, add, casesRoot);
        const std::string refusal = c.refusal;
        if (refusal.empty()) {
            EXPECT_EQ(chart.status, cli::kExitOk) << what << ": " << chart.err;
            EXPECT_EQ(saved.status, cli::kExitOk) << what << ": " << saved.err;
        } else {
            EXPECT_EQ(chart.status, cli::kExitUsage) << what;
            EXPECT_EQ(saved.status, cli::kExitRefused) << what;
            EXPECT_EQ(chart.err.rfind(refusal, 0), 0u) << what << ": " << chart.err;
            EXPECT_EQ(saved.err.rfind(refusal, 0), 0u) << what << ": " << saved.err;
        }
    }
}

}  // namespace
