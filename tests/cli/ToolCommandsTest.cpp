// bazi lookup and bazi calendar, checked against bazi chart and bazi date.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "cli/Commands.h"
#include "tests/cli/CommandRun.h"
#include "tests/text/TempFolder.h"

namespace cli = bazi::cli;

namespace {

using cli::test::Invoke;
using cli::test::Outcome;

std::vector<std::string> All(const std::string& text, const std::string& pattern) {
    std::vector<std::string> found;
    const std::regex re(pattern);
    for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator();
         ++it)
        found.push_back((*it)[1].str());
    return found;
}

// The four pillars `bazi chart` gives a minute ("1924-02-14 23:00") in Beijing time.
std::string ChartPillars(const std::string& minute, bool zishi, const std::filesystem::path& root) {
    const Outcome r = cli::test::InvokeUnderRoot(
        cli::RunChart,
        {minute.substr(0, minute.size() - 6), "--time", minute.substr(minute.size() - 5), "--idate",
         "0", "--zishi", zishi ? "1" : "0", "--json"},
        root);
    EXPECT_EQ(r.status, 0) << r.err;
    const std::size_t at = r.out.find("\"pillars\":[");
    const auto names = All(r.out.substr(at, 400), "\"name\":\"([^\"]+)\"");
    return names.size() >= 4 ? names[0] + " " + names[1] + " " + names[2] + " " + names[3] : "";
}

TEST(LookupCommand, EveryHourListedHasThePillarsByTheChartCommand) {
    bazi::text::test::TempFolder root;
    struct Case {
        std::vector<std::string> args;
        bool zishi;
    };
    const Case cases[] = {
        {{"甲子", "丙寅", "甲子", "甲子", "--from", "1000"}, false},
        {{"甲子", "丙寅", "甲子", "甲子", "--to", "-1"}, true},
        {{"庚辰", "戊寅", "庚辰", "丙子"}, false},
        {{"己卯", "丁丑", "甲午", "庚午", "--from", "1900", "--to", "2100"}, false},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        args.push_back("--json");
        if (c.zishi) args.push_back("--zishi");
        const Outcome r = Invoke(cli::RunLookup, args);
        ASSERT_EQ(r.status, 0) << r.err;
        const std::string wanted = c.args[0] + " " + c.args[1] + " " + c.args[2] + " " + c.args[3];
        const auto firsts = All(r.out, "\"first\":\"([^\"]+)\"");
        const auto lasts = All(r.out, "\"last\":\"([^\"]+)\"");
        ASSERT_FALSE(firsts.empty()) << r.out;
        ASSERT_EQ(firsts.size(), lasts.size());
        EXPECT_NE(r.out.find("\"count\":" + std::to_string(firsts.size())), std::string::npos);
        for (std::size_t i = 0; i < firsts.size(); ++i) {
            SCOPED_TRACE(firsts[i]);
            EXPECT_EQ(ChartPillars(firsts[i], c.zishi, root.path()), wanted);
            EXPECT_EQ(ChartPillars(lasts[i], c.zishi, root.path()), wanted);
        }
    }
}

TEST(LookupCommand, TextRangeAndRefusals) {
    const Outcome r = Invoke(cli::RunLookup, {"甲子", "丙寅", "甲子", "甲子", "--from", "1900"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "1924-02-15 子时  1924-02-14 23:00 至 1924-02-15 00:59\n共1个时辰。\n");
    const Outcome none = Invoke(cli::RunLookup, {"甲子", "丙寅", "甲子", "甲子", "--from", "1950"});
    EXPECT_EQ(none.status, 0);
    EXPECT_EQ(none.out, "没有符合的八字。\n");
    const Outcome all = Invoke(cli::RunLookup, {"甲子", "丙寅", "甲子", "甲子"});
    EXPECT_EQ(all.out.rfind("-837-03-03 子时", 0), 0u) << all.out;

    struct Refusal {
        std::vector<std::string> args;
        int status;
        const char* message;
    };
    const Refusal refusals[] = {
        {{"甲子", "丁寅", "甲子", "甲子"}, 1, "不存在这个月柱！"},
        {{"甲子", "乙丑", "甲子", "甲子"}, 1, "不存在这个月柱！"},
        {{"甲子", "丙寅", "甲子", "丙子"}, 1, "不存在这个时柱！"},
        {{"甲子", "丙寅", "甲子"}, 2, "需要四柱"},
        {{"甲子", "丙寅", "甲子", "甲甲"}, 2, "不是一个干支"},
        {{"甲子", "丙寅", "甲子", "甲子", "--from", "0"}, 1, "并且没有公元0年"},
        {{"甲子", "丙寅", "甲子", "甲子", "--from", "-851"}, 1, "年份必须在-850到2100年之间"},
        {{"甲子", "丙寅", "甲子", "甲子", "--to"}, 2, "--to"},
        {{"甲子", "丙寅", "甲子", "甲子", "--color"}, 2, "--color"},
    };
    for (const Refusal& f : refusals) {
        const Outcome o = Invoke(cli::RunLookup, f.args);
        EXPECT_EQ(o.status, f.status) << f.message;
        EXPECT_NE(o.err.find(f.message), std::string::npos) << o.err;
        EXPECT_TRUE(o.out.empty());
    }
    // With the late 子 hour on its own day, that hour may carry the next day's 子 stem.
    const Outcome late = Invoke(cli::RunLookup, {"甲子", "丙寅", "甲子", "丙子", "--zishi"});
    EXPECT_EQ(late.status, 0) << late.err;
    EXPECT_NE(late.out.find(" 23:00 至 "), std::string::npos) << late.out;
}

TEST(CalendarCommand, February2000AgreesWithTheDateCommand) {
    const Outcome r = Invoke(cli::RunCalendar, {"2000-02", "--json"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("\"length\":29,\"firstColumn\":1"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\"sectional\":{\"name\":\"立春\""), std::string::npos);
    const auto pillars = All(r.out, "\"dayPillar\":\"([^\"]+)\"");
    const auto lunar = All(r.out, "\"lunar\":\"([^\"]+)\"");
    const auto weekdays = All(r.out, "\"weekday\":([0-9])");
    ASSERT_EQ(pillars.size(), 29u);
    ASSERT_EQ(lunar.size(), 29u);
    EXPECT_EQ(lunar[4], "正月初一");
    for (int day = 1; day <= 29; ++day) {
        char date[16];
        std::snprintf(date, sizeof date, "2000-02-%02d", day);
        const Outcome d = Invoke(cli::RunDate, {date, "--json"});
        const auto i = static_cast<std::size_t>(day - 1);
        EXPECT_NE(d.out.find("\"dayPairName\":\"" + pillars[i] + "\""), std::string::npos) << date;
        EXPECT_NE(d.out.find("\"weekday\":" + weekdays[i] + ","), std::string::npos) << date;
        EXPECT_NE(d.out.find(lunar[i].substr(lunar[i].size() - 6) + "\""), std::string::npos)
            << date << " " << lunar[i];
    }
    const Outcome text = Invoke(cli::RunCalendar, {"2000-02"});
    EXPECT_EQ(text.status, 0);
    EXPECT_EQ(text.out.rfind("2000年2月\n立春 4日", 0), 0u) << text.out;
    EXPECT_NE(text.out.find("\n 一 二 三 四 五 六 日\n     1  2  3  4  5  6\n"), std::string::npos);
    EXPECT_NE(text.out.find("2000-02-05 星期六 正月初一"), std::string::npos);
}

TEST(CalendarCommand, Refusals) {
    struct Case {
        const char* arg;
        int status;
        const char* message;
    };
    const Case cases[] = {
        {"1899-12", 1, "年份在1900-2050之间"}, {"2051-01", 1, "年份在1900-2050之间"},
        {"2000-13", 2, "不是一个年月"},        {"2000", 2, "不是一个年月"},
        {"2000-02-01", 2, "不是一个年月"},     {"--gb", 2, "--gb"}};
    for (const Case& c : cases) {
        const Outcome o = Invoke(cli::RunCalendar, {c.arg});
        EXPECT_EQ(o.status, c.status) << c.arg;
        EXPECT_NE(o.err.find(c.message), std::string::npos) << c.arg << ": " << o.err;
    }
    EXPECT_EQ(Invoke(cli::RunCalendar, {"1900-01"}).status, 0);
    EXPECT_EQ(Invoke(cli::RunCalendar, {"2050-12"}).status, 0);
}

}  // namespace
