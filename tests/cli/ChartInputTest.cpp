// bazi chart over the input it reads besides the birth: the places table, signed
// degrees and minutes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "calendar/CYiDate.h"
#include "cli/Commands.h"
#include "tests/cli/CommandRun.h"
#include "tests/text/TempFolder.h"
#include "text/GbCodec.h"

namespace cli = bazi::cli;

namespace {

using cli::test::Outcome;

Outcome Chart(std::vector<std::string> args, const std::filesystem::path& root) {
    return cli::test::InvokeUnderRoot(cli::RunChart, std::move(args), root);
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// The longitude the JSON record holds.
double JsonLongitude(const std::string& json) {
    const auto at = json.find("\"longitude\":");
    return at == std::string::npos ? 1e9 : std::stod(json.substr(at + 12));
}

TEST(ChartInput, PlacesOffTheGlobeAreRefused) {
    const struct {
        const char* value;
        int status;
    } cases[] = {
        {"116:24*39:54", cli::kExitOk},        {"-180:0*-90:0", cli::kExitOk},
        {"999:99*-99:-99", cli::kExitRefused}, {"2147483647:2147483647*1:1", cli::kExitRefused},
        {"180:30*30:0", cli::kExitRefused},    {"120:0*90:1", cli::kExitRefused},
        {"120:75*30:0", cli::kExitRefused},
    };
    for (const auto& c : cases) {
        bazi::text::test::TempFolder root;
        WriteFile(root.path() / "dat" / "dili.ini",
                  *bazi::text::Utf8ToGb(std::string("[北京市]\r\n北京=") + c.value + "\r\n"));
        for (const char* idate : {"0", "1", "2"}) {
            const Outcome got =
                Chart({"2000-06-01T10:00", "--place", "北京市-北京", "--idate", idate, "--json"},
                      root.path());
            EXPECT_EQ(got.status, c.status) << c.value << " idate " << idate << ": " << got.err;
            if (c.status == cli::kExitRefused) {
                EXPECT_NE(got.err.find("dat/dili.ini"), std::string::npos) << got.err;
                EXPECT_NE(got.err.find(c.value), std::string::npos) << got.err;
            }
        }
    }
}

TEST(ChartInput, SignedDegreesAndMinutes) {
    const struct {
        const char* typed;  // --longitude
        const char* table;  // the places table's value
        double longitude;
    } cases[] = {
        {"-116:24", "-116:24*39:54", -116.4},
        {"116:24", "116:24*39:54", 116.4},
        {"-0:30", "-0:30*0:0", -0.5},
        {"-116.4", "-116:24*0:0", -116.4},
    };
    bazi::text::test::TempFolder root;
    for (const auto& c : cases) {
        WriteFile(root.path() / "dat" / "dili.ini",
                  *bazi::text::Utf8ToGb(std::string("[北京市]\r\n北京=") + c.table + "\r\n"));
        const Outcome typed = Chart({"2000-06-01", "--longitude", c.typed, "--json"}, root.path());
        const Outcome listed =
            Chart({"2000-06-01", "--place", "北京市-北京", "--json"}, root.path());
        ASSERT_EQ(typed.status, cli::kExitOk) << c.typed << ": " << typed.err;
        ASSERT_EQ(listed.status, cli::kExitOk) << c.table << ": " << listed.err;
        EXPECT_NEAR(JsonLongitude(typed.out), c.longitude, 1e-4) << c.typed;
        EXPECT_NEAR(JsonLongitude(listed.out), c.longitude, 1e-4) << c.table;
    }
    for (const char* bad : {"--116:24", "-116:-24", "-116:60"}) {
        EXPECT_EQ(Chart({"2000-06-01", "--longitude", bad}, root.path()).status, cli::kExitUsage)
            << bad;
    }
}

TEST(ChartInput, MalformedDatesSayWhatIsWrong) {
    const struct {
        const char* date;
        const char* problem;  // what the message says besides the date; empty: the forms only
    } cases[] = {
        {"2023-13-01", "月应在1到12之间"},
        {"2023-00-01", "月应在1到12之间"},
        {"2023-01-32", "日应在1到31之间"},
        {"2000-01-01T24:00", "时应在0到23之间"},
        {"2000-01-01T23:60", "分应在0到59之间"},
        {"2000/01/01", ""},
        {"2000-01-01T10", ""},
    };
    bazi::text::test::TempFolder root;
    for (const auto& c : cases) {
        const std::vector<std::pair<const char*, Outcome>> runs = {
            {"chart", Chart({c.date}, root.path())},
            {"chart --date", Chart({"--date", c.date}, root.path())},
            {"view", cli::test::InvokeUnderRoot(cli::RunView, {"date", c.date}, root.path())},
            {"date", cli::test::Invoke(cli::RunDate, {c.date})},
            {"lunar", cli::test::Invoke(cli::RunLunar, {c.date})},
        };
        for (const auto& [command, got] : runs) {
            const std::string what = std::string(command) + " " + c.date;
            EXPECT_EQ(got.status, cli::kExitUsage) << what;
            EXPECT_EQ(got.err.rfind("日期格式应为 YYYY-MM-DD 或 YYYY-MM-DDTHH:MM", 0), 0u)
                << what << ": " << got.err;
            const std::string firstLine = got.err.substr(0, got.err.find('\n'));
            EXPECT_NE(firstLine.find(c.date), std::string::npos) << what << ": " << got.err;
            EXPECT_NE(firstLine.find(c.problem), std::string::npos) << what << ": " << got.err;
            EXPECT_EQ(got.err.find("缺少出生日期"), std::string::npos) << what;
        }
    }
    for (const char* year : {"20x0", "2000-01-01", "-"}) {
        const Outcome got = cli::test::Invoke(cli::RunTerms, {year});
        EXPECT_EQ(got.status, cli::kExitUsage) << year;
        EXPECT_EQ(got.err.rfind(std::string("年份应为整数（公元前用负数）: ") + year + "\n", 0), 0u)
            << got.err;
    }
}

TEST(ChartInput, YearZeroGetsTheYearMessage) {
    bazi::text::test::TempFolder root;
    const std::vector<std::pair<const char*, Outcome>> runs = {
        {"chart", Chart({"0-01-01"}, root.path())},
        {"chart --date", Chart({"--date", "0-05-01T10:00"}, root.path())},
        {"view", cli::test::InvokeUnderRoot(cli::RunView, {"date", "0-01-01"}, root.path())},
        {"date", cli::test::Invoke(cli::RunDate, {"0-01-01"})},
        {"lunar", cli::test::Invoke(cli::RunLunar, {"0-01-01"})},
        {"terms", cli::test::Invoke(cli::RunTerms, {"0"})},
        {"cases add",
         cli::test::InvokeUnderRoot(cli::RunCases, {"add", "--name", "甲", "--date", "0-01-01"},
                                    root.path())},
    };
    for (const auto& [command, got] : runs) {
        EXPECT_EQ(got.status, cli::kExitRefused) << command << ": " << got.err;
        EXPECT_EQ(got.err.rfind(bazi::calendar::CYiDate::kMsgYearRange, 0), 0u)
            << command << ": " << got.err;
    }
}

TEST(ChartInput, ArgumentsThatAreNotUtf8AreRefused) {
    const std::string bad[] = {"\xff", "\xd5\xc5\xc8\xfd" /* 张三 in GB */, "a\xc0\x80", "\xe5\xbc",
                               "\xed\xa0\x80"};
    bazi::text::test::TempFolder root;
    for (const std::string& text : bad) {
        const struct {
            std::vector<std::string> args;
            const char* message;
        } runs[] = {
            {{"2000-06-01", "--name", text, "--json"}, "--name 的值不是有效的 UTF-8 文本"},
            {{"2000-06-01", "--place", text, "--json"}, "--place 的值不是有效的 UTF-8 文本"},
            {{text, "2000-06-01", "--json"}, "第1个参数不是有效的 UTF-8 文本"},
        };
        for (const auto& run : runs) {
            const Outcome got = Chart(run.args, root.path());
            EXPECT_EQ(got.status, cli::kExitUsage);
            EXPECT_EQ(got.err.rfind(run.message, 0), 0u) << got.err;
            EXPECT_TRUE(bazi::text::IsValidUtf8(got.err));
            EXPECT_TRUE(got.out.empty());
        }
    }
    // The same name in UTF-8 is taken.
    const Outcome good = Chart({"2000-06-01", "--name", "张三", "--json"}, root.path());
    EXPECT_EQ(good.status, cli::kExitOk) << good.err;
    std::ostringstream out, err;
    EXPECT_EQ(cli::RunChart({"--help"}, out, err), cli::kExitOk);
    EXPECT_NE(out.str().find("UTF-8 文本"), std::string::npos);
}

// How often `part` occurs in `text`.
std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

TEST(ChartInput, ADamagedSettingsFileIsNamedOnceAndDefaultsAreUsed) {
    namespace fs = std::filesystem;
    const std::string kWarning = "设置文件dat/bzinit.ini无法读取（";
    const std::string kGood = "[set]\r\nidate=1\r\n";
    const struct {
        const char* what;
        void (*damage)(const fs::path& file, const std::string& good);
    } cases[] = {
        {"binary",
         [](const fs::path& f, const std::string&) {
             WriteFile(f, std::string("\x7f"
                                      "ELF\x02\x01\x01\x00\x00\xff\xfe\x80",
                                      12));
         }},
        {"huge",
         [](const fs::path& f, const std::string& good) {
             WriteFile(f, good);
             fs::resize_file(f, 50u << 20);
         }},
        {"bad GB bytes", [](const fs::path& f,
                            const std::string& good) { WriteFile(f, good + "name=\xff\xff\r\n"); }},
        {"a directory", [](const fs::path& f, const std::string&) { fs::create_directories(f); }},
    };
    for (const auto& c : cases) {
        bazi::text::test::TempFolder root;
        const fs::path file = root.path() / "dat" / "bzinit.ini";
        c.damage(file, kGood);
        const Outcome chart = Chart({"2000-06-01", "--json"}, root.path());
        EXPECT_EQ(chart.status, cli::kExitOk) << c.what << ": " << chart.err;
        EXPECT_EQ(Count(chart.err, kWarning), 1u) << c.what << ": " << chart.err;
        EXPECT_NE(chart.err.find("本次使用默认设置。"), std::string::npos) << chart.err;
        EXPECT_NE(chart.out.find("\"idate\":0"), std::string::npos) << c.what;
        const Outcome text = Chart({"2000-06-01"}, root.path());
        EXPECT_EQ(Count(text.err, kWarning), 1u) << c.what << ": " << text.err;
        const Outcome view =
            cli::test::InvokeUnderRoot(cli::RunView, {"date", "2000-06-01"}, root.path());
        EXPECT_EQ(Count(view.err, kWarning), 1u) << c.what << ": " << view.err;
    }
    // A file without read permission (a user other than root cannot read it).
    {
        bazi::text::test::TempFolder root;
        const fs::path file = root.path() / "dat" / "bzinit.ini";
        WriteFile(file, kGood);
        fs::permissions(file, fs::perms::none);
        if (!std::ifstream(file)) {
            const Outcome chart = Chart({"2000-06-01", "--json"}, root.path());
            EXPECT_EQ(Count(chart.err, kWarning), 1u) << chart.err;
            EXPECT_NE(chart.out.find("\"idate\":0"), std::string::npos);
        }
        fs::permissions(file, fs::perms::owner_all);
    }
    // A file that reads, and a missing one, say nothing.
    bazi::text::test::TempFolder root;
    const Outcome missing = Chart({"2000-06-01", "--json"}, root.path());
    EXPECT_EQ(missing.err, "");
    WriteFile(root.path() / "dat" / "bzinit.ini", kGood);
    const Outcome good = Chart({"2000-06-01", "--json"}, root.path());
    EXPECT_EQ(good.err, "");
    EXPECT_NE(good.out.find("\"idate\":1"), std::string::npos);
}

TEST(ChartInput, TypedSettingsOutsideTheirValuesAreUsageErrors) {
    const struct {
        const char* option;
        const char* value;
        bool accepted;
    } cases[] = {
        {"--zishi", "1", true},         {"--zishi", "5", false},
        {"--zishi", "-1", false},       {"--biange", "0", true},
        {"--save", "yes", false},       {"--idate", "2", true},
        {"--idate", "7", false},        {"--idate", "0x1", false},
        {"--IDATE", "3", false},        {"--jp1", "10101010", true},
        {"--jp1", "101", true},         {"--jp1", "abc", false},
        {"--jp1", "111111111", false},  {"--jp3", "111111111", true},
        {"--jp3", "1111111111", false}, {"--leftpos", "500", true},
        {"--leftpos", "0", true},       {"--leftpos", "501", false},
        {"--leftpos", "-1", false},     {"--leftpos", "99999999999", false},
        {"--yundate", "", false},       {"--dst", "0", true},
        {"--dst", "1", true},           {"--dst", "2", false},
    };
    bazi::text::test::TempFolder root;
    for (const auto& c : cases) {
        const Outcome got = Chart({"2000-06-01", c.option, c.value, "--json"}, root.path());
        EXPECT_EQ(got.status, c.accepted ? cli::kExitOk : cli::kExitUsage)
            << c.option << " " << c.value << ": " << got.err;
        if (!c.accepted) {
            EXPECT_EQ(got.err.rfind(std::string(c.option) + " 应为 ", 0), 0u) << got.err;
            EXPECT_NE(got.err.find(std::string(": ") + c.value + "\n"), std::string::npos)
                << got.err;
        }
    }
}

TEST(ChartInput, DaylightSavingTimeOnTheCommandLine) {
    bazi::text::test::TempFolder root;
    std::filesystem::create_directories(root.path() / "dat");
    std::ofstream(root.path() / "dat" / "dili.ini", std::ios::binary)
        << *bazi::text::Utf8ToGb("[北京市]\r\n北京=116:28*39:54\r\n");
    const Outcome on =
        Chart({"1988-06-01", "--time", "11:30", "--place", "北京市-北京"}, root.path());
    ASSERT_EQ(on.status, cli::kExitOk) << on.err;
    EXPECT_NE(on.out.find("夏令时：出生时间按夏令时校正为10时30分。"), std::string::npos);
    EXPECT_NE(on.out.find("乙巳 (日空"), std::string::npos);
    const Outcome off = Chart(
        {"1988-06-01", "--time", "11:30", "--place", "北京市-北京", "--dst", "0"}, root.path());
    ASSERT_EQ(off.status, cli::kExitOk) << off.err;
    EXPECT_EQ(off.out.find("夏令时"), std::string::npos);
    EXPECT_NE(off.out.find("丙午 (日空"), std::string::npos);
    const Outcome json =
        Chart({"1988-06-01", "--time", "11:30", "--place", "北京市-北京", "--json"}, root.path());
    EXPECT_NE(json.out.find("\"dstSeconds\":3600"), std::string::npos);
    EXPECT_NE(json.out.find("\"dst\":true"), std::string::npos);
    const Outcome skipped =
        Chart({"1988-04-17", "--time", "02:30", "--place", "北京市-北京"}, root.path());
    EXPECT_NE(skipped.status, cli::kExitOk);
    EXPECT_NE(skipped.err.find("1988年4月17日2时30分在当地不存在"), std::string::npos)
        << skipped.err;
}

TEST(ChartInput, TheSettingsFileKeepsItsLenientReading) {
    bazi::text::test::TempFolder root;
    WriteFile(root.path() / "dat" / "bzinit.ini",
              "[set]\r\nidate=7\r\nzishi=abc\r\nleftpos=999\r\n");
    const Outcome got = Chart({"2000-06-01", "--json"}, root.path());
    ASSERT_EQ(got.status, cli::kExitOk) << got.err;
    EXPECT_NE(got.out.find("\"idate\":7"), std::string::npos);
    EXPECT_NE(got.out.find("\"zishi\":false"), std::string::npos);
    EXPECT_NE(got.out.find("\"leftpos\":999"), std::string::npos);
}

}  // namespace

TEST(ChartInput, APlaceTheTableDoesNotHoldIsRefusedUnlessCoordinatesAreGiven) {
    bazi::text::test::TempFolder root;
    std::filesystem::create_directories(root.path() / "dat");
    std::ofstream(root.path() / "dat" / "dili.ini", std::ios::binary)
        << *bazi::text::Utf8ToGb("[北京市]\r\n北京=116:28*39:54\r\n");
    const struct {
        cli::Args args;
        int status;
    } cases[] = {
        {{"2000-01-01", "--place", "北京市-北京"}, cli::kExitOk},
        {{"2000-01-01", "--place", "北京市-不存在"}, cli::kExitRefused},
        {{"2000-01-01", "--place", "火星"}, cli::kExitRefused},
        {{"2000-01-01", "--place", "火星", "--longitude", "100", "--latitude", "30"}, cli::kExitOk},
        {{"2000-01-01", "--place", "未知"}, cli::kExitOk},
        {{"2000-01-01"}, cli::kExitOk},
    };
    for (const auto& c : cases) {
        const Outcome got = Chart(c.args, root.path());
        EXPECT_EQ(got.status, c.status) << c.args.back() << ": " << got.err;
        if (c.status == cli::kExitRefused) {
            EXPECT_NE(got.err.find("不在地名表 dat/dili.ini 中"), std::string::npos) << got.err;
        }
    }
}
