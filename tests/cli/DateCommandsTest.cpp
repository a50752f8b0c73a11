#include <gtest/gtest.h>

#include <string>

#include "cli/Commands.h"
#include "cli/DateArgs.h"
#include "tests/cli/CommandRun.h"

namespace cli = bazi::cli;

using bazi::cli::test::Invoke;
using bazi::cli::test::Outcome;

TEST(TypedDates, HistoricalYearsAndShapes) {
    const auto bc = cli::ParseTypedDate("-120-03-01T08:05");
    ASSERT_TRUE(bc);
    EXPECT_EQ(bc->year, -119);
    EXPECT_EQ(bc->hour, 8);
    EXPECT_EQ(bc->minute, 5);
    EXPECT_EQ(cli::FormatDate(*bc, true), "-120-03-01 08:05");
    EXPECT_EQ(cli::ParseTypedDate("1-01-01")->year, 1);
    for (const char* bad : {"2000-13-01", "2000-01-32", "2000-1-1T24:00", "2000/01/01",
                            "2000-01-01T10", "2000-01-01x", "", "-"}) {
        EXPECT_FALSE(cli::ParseTypedDate(bad)) << bad;
    }
    EXPECT_EQ(cli::ParseTypedYear("-1"), 0);
    // Year 0 reads outside the accepted range, where the range message refuses it.
    EXPECT_EQ(cli::ParseTypedYear("0"), cli::kYearZeroReading);
    EXPECT_EQ(cli::ParseTypedDate("0-01-01")->year, cli::kYearZeroReading);
}

TEST(DateCommand, CalendarFactsOfAMoment) {
    const Outcome r = Invoke(cli::RunDate, {"2000-01-01T00:00"});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("儒略日：2451544.500000"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("星期六"), std::string::npos);
    EXPECT_NE(r.out.find("日柱：戊午（55）"), std::string::npos);

    const Outcome j = Invoke(cli::RunDate, {"--json", "-120-03-01"});
    EXPECT_EQ(j.status, 0);
    EXPECT_NE(j.out.find("\"date\":\"-120-03-01 00:00\""), std::string::npos) << j.out;
    EXPECT_NE(j.out.find("\"calendarKind\":0"), std::string::npos);
}

TEST(DateCommand, RefusalsAndUsage) {
    struct Case {
        cli::Args args;
        int status;
        const char* err;
    } cases[] = {
        {{"1582-10-10"}, 1, "不存在1582-10-5到1582-10-14这10天时间。\n"},
        {{"2023-02-29"}, 1, "不存在这个日期\n"},
        {{"-851-06-01"},
         1,
         "年份必须在-"
         "850到2100年之间，并且没有公元0年\r\n注意：公元前用负数，比如公元前120年，就输入-"
         "120\n"},
        {{"67536-01-01"},
         1,
         "年份必须在-"
         "850到2100年之间，并且没有公元0年\r\n注意：公元前用负数，比如公元前120年，就输入-"
         "120\n"},
        {{"0-01-01"}, 1, nullptr},  // the year message, as for any year out of range
        {{"2000-01-01", "--bogus"}, 2, nullptr},
        {{}, 2, nullptr},
    };
    for (const Case& c : cases) {
        const Outcome r = Invoke(cli::RunDate, c.args);
        EXPECT_EQ(r.status, c.status);
        if (c.err) {
            EXPECT_EQ(r.err, c.err);
        }
    }
    EXPECT_EQ(Invoke(cli::RunDate, {"--help"}).status, 0);
}

TEST(TermsCommand, TwentyFourTermsInOrder) {
    const Outcome r = Invoke(cli::RunTerms, {"2000"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.rfind("小寒  2000-01-06 09:00:41\n大寒  2000-01-21 02:23:02\n", 0), 0u)
        << r.out;
    int lines = 0;
    for (char c : r.out) lines += c == '\n';
    EXPECT_EQ(lines, 24);
    const Outcome j = Invoke(cli::RunTerms, {"-500", "--json"});
    EXPECT_EQ(j.status, 0);
    EXPECT_NE(j.out.find("\"year\":-500"), std::string::npos);
    EXPECT_NE(j.out.find("\"moment\":\"-500-"), std::string::npos) << j.out;
    const Outcome seconds = Invoke(cli::RunTerms, {"1984", "--json"});
    EXPECT_NE(seconds.out.find("\"name\":\"惊蛰\",\"moment\":\"1984-03-05 17:24:39\""),
              std::string::npos)
        << seconds.out;
    EXPECT_EQ(Invoke(cli::RunTerms, {"2101"}).status, 1);
}

TEST(LunarCommand, ConversionAndMessages) {
    const Outcome r = Invoke(cli::RunLunar, {"2000-01-25", "--json"});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("\"solar\":\"2000-02-29 00:00\""), std::string::npos) << r.out;
    const Outcome leap = Invoke(cli::RunLunar, {"2020-04-01", "--leap"});
    EXPECT_EQ(leap.status, 0);
    EXPECT_NE(leap.out.find("2020-05-23"), std::string::npos) << leap.out;
    const Outcome refused = Invoke(cli::RunLunar, {"2023-04-01", "--leap"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err, "此年没有闰4月,请重新确定月份！\n");
}
