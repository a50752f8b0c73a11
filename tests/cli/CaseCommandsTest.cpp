// bazi cases ... on a store under --root.
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "cli/Commands.h"
#include "tests/cases/CaseTestSupport.h"
#include "tests/cli/CommandRun.h"
#include "text/GbCodec.h"
#include "text/Rtf.h"

namespace bazi::cases::test {
namespace {

using cli::test::Outcome;

class CaseCli : public ::testing::Test {
  protected:
    Outcome Run(cli::Args args) {
        return cli::test::InvokeUnderRoot(cli::RunCases, std::move(args), tmp.path());
    }

    TempFolder tmp;
};

TEST_F(CaseCli, ACaseThroughEveryCommand) {
    TempFolder outside;
    writeBytes(outside / "r.rtf", "{\\rtf1 report}");
    const Outcome added =
        Run({"add", "--name", "张三", "--date", "1984-05-06", "--time", "08:30", "--note",
             "备注:一", "--class", "朋友", "--report", (outside / "r.rtf").string()});
    ASSERT_EQ(added.status, 0) << added.err;
    EXPECT_EQ(added.out, "0\t张三  公1984-5-6|0\n");
    EXPECT_EQ(readBytes(tmp / "bazi_f" / "0.rtf"), "{\\rtf1 report}");

    const Outcome ancient = Run({"add", "--name", "李四", "--female", "--date", "-120-03-01",
                                 "--longitude", "87:36", "--latitude", "43.8"});
    ASSERT_EQ(ancient.status, 0) << ancient.err;
    EXPECT_EQ(ancient.out, "1\t李四  公-120-3-1|1\n");

    EXPECT_EQ(Run({"list"}).out,
              "命例\n  朋友\n    张三  公1984-5-6|0\n  临时保存\n    李四  公-120-3-1|1\n");

    const Outcome shown = Run({"show", "1"});
    EXPECT_EQ(shown.status, 0) << shown.err;
    EXPECT_EQ(shown.out,
              "编号: 1\n姓名: 李四\n性别: 女\n日期: 公历 -120-03-01 00:00\n"
              "出生地: 未知（省序号 34，市序号 0）\n经纬度: 87.6000, 43.8000\n类别: 临时保存\n"
              "附加信息:\n  备注:\n命稿: " +
                  (tmp / "bazi_f" / "1.rtf").string() + "\n");

    const Outcome found = Run({"search", "--from", "-120", "--to", "-1", "--json"});
    EXPECT_EQ(found.status, 0) << found.err;
    EXPECT_NE(found.out.find("\"number\":1,\"name\":\"李四\",\"male\":false"), std::string::npos)
        << found.out;
    EXPECT_EQ(found.out.find("张三"), std::string::npos);
    EXPECT_EQ(Run({"search", "--name", "王"}).out, "没有找到符合条件的命例。\n");

    ASSERT_EQ(Run({"edit", "1", "--name", "李五", "--note", "改过"}).status, 0);
    ASSERT_EQ(Run({"move", "1", "朋友"}).status, 0);
    EXPECT_EQ(Run({"list"}).out, "命例\n  朋友\n    张三  公1984-5-6|0\n    李五  公-120-3-1|1\n");
    EXPECT_EQ(Run({"classes"}).out, "朋友\n");

    const Outcome deleted = Run({"delete", "0"});
    EXPECT_EQ(deleted.out, "已删除第0号命例。\n");
    EXPECT_FALSE(fs::exists(tmp / "bazi_f" / "0.rtf"));
    EXPECT_EQ(Run({"delete", "0"}).status, 1);
}

TEST_F(CaseCli, ListAndSearchNameTheDamagedCasesTheySkip) {
    for (const char* name : {"甲", "乙", "丙", "丁"})
        ASSERT_EQ(Run({"add", "--name", name, "--date", "1984-05-06"}).status, 0);
    std::string bytes = FileBytes(DataFile(tmp.path(), 0));
    bytes[20 + 1212 * 1 + 34] = 13;  // case 1: month 13
    bytes[20 + 1212 * 3 + 36] = 0;   // case 3: day 0
    writeBytes(DataFile(tmp.path(), 0), bytes);

    const std::string notice =
        "跳过了2条已损坏的命例：第1、3号（可用 cases show 查看，或用 cases delete 删除）\n";
    struct Case {
        cli::Args args;
        std::string out;
    };
    const Case cases[] = {
        {{"list"}, "命例\n  临时保存\n    甲  公1984-5-6|0\n    丙  公1984-5-6|2\n"},
        {{"search", "--name", "丙"}, "命例\n  临时保存\n    丙  公1984-5-6|2\n"},
        {{"search", "--name", "王"}, "没有找到符合条件的命例。\n"},
        {{"search", "--name", "王", "--json"}, "[]\n"},
    };
    for (const Case& c : cases) {
        const Outcome o = Run(c.args);
        EXPECT_EQ(o.status, 0) << c.args[0];
        EXPECT_EQ(o.out, c.out) << c.args[0];
        EXPECT_EQ(o.err, notice) << c.args[0];
    }
    ASSERT_EQ(Run({"delete", "1"}).status, 0);
    EXPECT_EQ(Run({"list"}).err,
              "跳过了1条已损坏的命例：第3号（可用 cases show 查看，或用 cases delete 删除）\n");
}

TEST_F(CaseCli, AnUndercountingHeaderIsShownRepairedOnlyWithYes) {
    for (const char* name : {"甲", "乙", "丙"})
        ASSERT_EQ(Run({"add", "--name", name, "--date", "1984-05-06"}).status, 0);
    std::string bytes = FileBytes(DataFile(tmp.path(), 0));
    bytes[4] = 1;  // the count: 3 written as 1
    writeBytes(DataFile(tmp.path(), 0), bytes);

    EXPECT_EQ(Run({"list"}).out, "命例\n  临时保存\n    甲  公1984-5-6|0\n");
    struct Case {
        cli::Args args;
        int status;
        std::string out;
        std::string err;  // a part of stderr
    };
    const std::string plan =
        "文件头记的命例数是1、删除数是0，数据文件里有3条命例、其中删除的0条：文件头将改为命例数3、"
        "删除数0。\n";
    const Case cases[] = {
        {{"add", "--name", "丁", "--date", "1984-05-06"}, 1, "", "存有文件头没有记下的命例"},
        {{"edit", "0", "--name", "丁"}, 1, "", "请用 bazi cases repair 重建文件头"},
        {{"clear", "--yes"}, 1, "", "存有文件头没有记下的命例"},
        {{"repair"}, 0, plan + "（确认修复请加 --yes）\n", ""},
        {{"repair", "--yes"}, 0, plan + "文件头已重建。\n", ""},
        {{"repair"}, 0, "文件头与数据文件相符，不需要修复。\n", ""},
        {{"add", "--name", "丁", "--date", "1984-05-06"}, 0, "3\t丁  公1984-5-6|3\n", ""},
    };
    for (const Case& c : cases) {
        const Outcome o = Run(c.args);
        EXPECT_EQ(o.status, c.status) << c.args[0] << ": " << o.err;
        EXPECT_EQ(o.out, c.out) << c.args[0];
        EXPECT_NE(o.err.find(c.err), std::string::npos) << c.args[0] << ": " << o.err;
    }
    EXPECT_EQ(Run({"list"}).out,
              "命例\n  临时保存\n    甲  公1984-5-6|0\n    乙  公1984-5-6|1\n    丙  公1984-5-6|2\n"
              "    丁  公1984-5-6|3\n");
}

TEST_F(CaseCli, AnOvercountingHeaderIsRefusedAndRepaired) {
    for (const char* name : {"甲", "乙"})
        ASSERT_EQ(Run({"add", "--name", name, "--date", "1984-05-06"}).status, 0);
    std::string bytes = FileBytes(DataFile(tmp.path(), 0));
    bytes[4] = 6;  // the count: 2 written as 6
    writeBytes(DataFile(tmp.path(), 0), bytes);

    const Outcome refused = Run({"list"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("请用 bazi cases repair 重建文件头"), std::string::npos)
        << refused.err;
    EXPECT_EQ(
        Run({"repair", "--yes"}).out,
        "文件头记的命例数是6、删除数是0，数据文件里有2条命例、其中删除的0条：文件头将改为命例数2、"
        "删除数0。\n文件头已重建。\n");
    EXPECT_EQ(Run({"list"}).out, "命例\n  临时保存\n    甲  公1984-5-6|0\n    乙  公1984-5-6|1\n");
}

TEST_F(CaseCli, HistoryCommandsAskForConfirmation) {
    ASSERT_EQ(Run({"add", "--name", "甲", "--date", "2000-01-01"}).status, 0);
    TempFolder target;
    const Outcome exported = Run({"export", target.path().string()});
    ASSERT_EQ(exported.status, 0) << exported.err;
    EXPECT_EQ(exported.out, "成功导出，已保存到" + target.path().string() + "/目录下\n");
    EXPECT_EQ(FileBytes(target / "bazi0.dat"), FileBytes(DataFile(tmp.path(), 0)));

    const Outcome refused = Run({"export", (tmp / "dat").string()});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err.rfind("不能导出到命例库自己的文件夹", 0), 0u) << refused.err;

    EXPECT_EQ(Run({"clear"}).status, 1);
    EXPECT_EQ(Run({"search"}).out.find("甲") != std::string::npos, true);
    EXPECT_EQ(Run({"clear", "--yes"}).out, "清除完成,请重启软件。\n");
    EXPECT_EQ(Run({"search"}).out, "没有记录，无从查找。\n");

    EXPECT_EQ(Run({"import", target.path().string()}).status, 1);
    EXPECT_EQ(Run({"import", target.path().string(), "--yes"}).out, "成功导入，请重启软件！\n");
    EXPECT_EQ(Run({"list", "--json"}).out.find("\"name\":\"甲\"") != std::string::npos, true);
}

TEST_F(CaseCli, RefusalsAndUsage) {
    struct Case {
        cli::Args args;
        int status;
        std::string err;  // the start of stderr
    };
    const Case cases[] = {
        {{"add", "--name", "甲"}, 2, "缺少出生日期"},
        {{"add", "--date", "2000-01-01"}, 1, "姓名不能为空"},
        {{"add", "--name", "张三李四王五", "--date", "2000-01-01"}, 1, "姓名最多10个字节"},
        {{"add", "--name", "甲", "--date", "2000-02-30"}, 1, "不存在这个日期"},
        {{"add", "--name", "甲", "--date", "2000-13-01"}, 1, "日期格式应为"},
        {{"add", "--name", "甲", "--date", "2000-01-01", "--place", "火星-一城"},
         1,
         "地名表 dat/dili.ini 里没有这个出生地"},
        {{"add", "--name", "甲", "--date", "2000-01-01", "--longitude", "200"},
         1,
         "经度在-180到180之间"},
        {{"add", "--name", "甲", "--date", "2000-01-01", "--male", "--female"}, 2, "用法"},
        {{"search", "--from", "1984"}, 1, "年份必须在-850到2100年之间"},
        {{"search", "--from", "2000", "--to", "1999"}, 1, "结束年必须大于或等于起始年"},
        {{"show", "5"}, 1, "没有第5号命例。"},
        {{"show", "x"}, 2, "命例编号应为非负整数"},
        {{"show"}, 2, "用法"},
        {{"frobnicate"}, 2, "用法"},
        {{"list", "--bogus"}, 2, "用法"},
        {{"delete", "1", "--json"}, 2, "用法"},
        {{"classes", "add", ""}, 1, "类别名不能为空，并且最多可以有6个汉字！"},
    };
    for (const Case& c : cases) {
        const Outcome outcome = Run(c.args);
        EXPECT_EQ(outcome.status, c.status) << c.args[0] << " " << outcome.err;
        EXPECT_EQ(outcome.err.rfind(c.err, 0), 0u) << c.args[0] << ": " << outcome.err;
    }
    std::ostringstream o, e;
    EXPECT_EQ(cli::RunCases({"--help"}, o, e), 0);
    EXPECT_EQ(o.str().rfind("用法: bazi cases", 0), 0u);
}

TEST_F(CaseCli, NamesAndPlacesTheStoreCannotKeepAreRefused) {
    fs::create_directories(tmp / "dat");
    writeBytes(tmp / "dat" / "dili.ini",
               text::Utf8ToGb("[福建省]\r\n福州市=119:18*26:5\r\n厦门市=118:6*24:27\r\n").value());
    ASSERT_EQ(Run({"add", "--name", "甲", "--date", "2000-01-01"}).status, 0);
    struct Case {
        cli::Args args;
        std::string err;  // the start of stderr; every one is refused with status 1
    };
    const cli::Args add = {"add", "--name", "乙", "--date", "2000-01-01"};
    auto with = [&](cli::Args more) {
        cli::Args args = add;
        args.insert(args.end(), more.begin(), more.end());
        return args;
    };
    const Case cases[] = {
        {with({"--class", "朋\n友"}), "这个类别名不能存入设置文件"},
        {with({"--class", "朋友\r\n[x]"}), "这个类别名不能存入设置文件"},
        {with({"--class", "[朋友]"}), "类别名不能含有“[”、“]”或“=”"},
        {with({"--class", "朋]友"}), "类别名不能含有“[”、“]”或“=”"},
        {with({"--class", "a=b"}), "类别名不能含有“[”、“]”或“=”"},
        {with({"--class", "\xff\xfe"}), "类别名不是正确的UTF-8文字"},
        // The command line refuses a name that is not UTF-8 before the store sees it.
        {{"add", "--name", "\xe5\xbc", "--date", "2000-01-01"}, "--name 的值不是有效的 UTF-8 文本"},
        {{"add", "--name", "\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff", "--date",
          "2000-01-01"},
         "--name 的值不是有效的 UTF-8 文本"},
        {with({"--province", "0", "--city", "2"}), "地名表 dat/dili.ini 里第0号省没有第2号城市"},
        {with({"--province", "0", "--city", "-1"}), "地名表 dat/dili.ini 里第0号省没有第-1号城市"},
        {with({"--province", "1", "--city", "0"}), "地名表 dat/dili.ini 里第1号省没有第0号城市"},
        {with({"--city", "3"}), "地名表 dat/dili.ini 里第34号省没有第3号城市"},
        {with({"--province", "35"}), "--province 应为0到34的省序号: 35"},
        {with({"--province", "-1"}), "--province 应为0到34的省序号: -1"},
        {{"edit", "0", "--city", "5"}, "地名表 dat/dili.ini 里第34号省没有第5号城市"},
        {{"move", "0", "a[b"}, "类别名不能含有“[”、“]”或“=”"},
        {{"move", "0", "a\xc0"}, "类别名不是正确的UTF-8文字"},
        {{"classes", "add", "a=b"}, "类别名不能含有“[”、“]”或“=”"},
        {{"classes", "add", "\xc0\xc1"}, "类别名不是正确的UTF-8文字"},
        {{"classes", "rename", "临时保存", "a]b"}, "类别名不能含有“[”、“]”或“=”"},
    };
    const auto before = StoreFiles(tmp.path());
    for (const Case& c : cases) {
        const Outcome outcome = Run(c.args);
        EXPECT_EQ(outcome.status, 1) << c.err << ": " << outcome.err;
        EXPECT_EQ(outcome.err.rfind(c.err, 0), 0u) << c.err << ": " << outcome.err;
    }
    EXPECT_EQ(StoreFiles(tmp.path()), before);

    // A city of the province's list is taken.
    const Outcome placed = Run(with({"--province", "0", "--city", "1", "--json"}));
    ASSERT_EQ(placed.status, 0) << placed.err;
    EXPECT_NE(placed.out.find("\"place\":\"福建省-厦门市\""), std::string::npos) << placed.out;
}

TEST_F(CaseCli, APlaceGivesTheIndicesAndCoordinatesOfThePlacesTable) {
    fs::create_directories(tmp / "dat");
    writeBytes(tmp / "dat" / "dili.ini",
               text::Utf8ToGb("[福建省]\r\n福州市=119:18*26:5\r\n厦门市=118:6*24:27\r\n").value());
    const Outcome added =
        Run({"add", "--name", "甲", "--date", "2000-01-01", "--place", "福建省-厦门市", "--json"});
    ASSERT_EQ(added.status, 0) << added.err;
    EXPECT_NE(added.out.find("\"province\":0,\"city\":1,\"place\":\"福建省-厦门市\","
                             "\"longitude\":118.099998,\"latitude\":24.450001"),
              std::string::npos)
        << added.out;
}

TEST_F(CaseCli, EditingTheDateAloneKeepsTheTime) {
    ASSERT_EQ(Run({"add", "--name", "张三", "--date", "1984-05-06", "--time", "08:30"}).status, 0);
    const auto shownDate = [&] {
        const std::string out = Run({"show", "0"}).out;
        const std::size_t at = out.find("日期: ");
        return out.substr(at, out.find('\n', at) - at);
    };
    ASSERT_EQ(Run({"edit", "0", "--date", "1984-05-07"}).status, 0);
    EXPECT_EQ(shownDate(), "日期: 公历 1984-05-07 08:30");
    ASSERT_EQ(Run({"edit", "0", "--date", "1984-05-08T00:00"}).status, 0);
    EXPECT_EQ(shownDate(), "日期: 公历 1984-05-08 00:00");
    ASSERT_EQ(Run({"edit", "0", "--date", "1984-05-09", "--time", "21:05"}).status, 0);
    EXPECT_EQ(shownDate(), "日期: 公历 1984-05-09 21:05");
}

TEST_F(CaseCli, OpenComputesTheStoredCaseAsChartDoes) {
    ASSERT_EQ(Run({"add", "--name", "张三", "--female", "--date", "1984-05-06", "--time", "08:30",
                   "--longitude", "116.4", "--latitude", "39.9"})
                  .status,
              0);
    const cli::Args birth = {"1984-05-06", "--time",      "08:30", "--name",     "张三",
                             "--female",   "--longitude", "116.4", "--latitude", "39.9"};
    for (const char* form : {"", "--json", "--gb", "--color"}) {
        cli::Args open = {"open", "0"};
        cli::Args chart = birth;
        if (*form) {
            open.push_back(form);
            chart.push_back(form);
        }
        Outcome opened = Run(open);
        const Outcome computed = cli::test::InvokeUnderRoot(cli::RunChart, chart, tmp.path());
        ASSERT_EQ(opened.status, 0) << form << opened.err;
        ASSERT_EQ(computed.status, 0) << form << computed.err;
        // The case keeps the province index of 未知, which `chart` without --province
        // does not set; every other field is the same.
        const std::size_t province = opened.out.find("\"province\":34,");
        if (province != std::string::npos) opened.out.replace(province, 14, "\"province\":0,");
        EXPECT_EQ(opened.out, computed.out) << form;
        EXPECT_EQ(opened.err, "") << form;
    }
}

TEST_F(CaseCli, AddWithoutAReportSavesTheStyledReportThatOpenSavedShows) {
    ASSERT_EQ(Run({"add", "--name", "李四", "--date", "2000-01-01", "--time", "12:00"}).status, 0);
    const std::string rtf = readBytes(tmp / "bazi_f" / "0.rtf");
    ASSERT_EQ(rtf.rfind("{\\rtf1", 0), 0u);
    text::RtfDocument doc;
    ASSERT_TRUE(text::ReadRtf(rtf, doc));
    // The report pane's look: the red and blue marks, bold headings, the smaller lines
    // below the womb pillar.
    std::set<std::string> colours;
    bool bold = false, smaller = false;
    for (const auto& paragraph : doc.paragraphs) {
        for (const auto& run : paragraph.runs) {
            if (run.colour)
                colours.insert(std::to_string(run.colour->red) + "," +
                               std::to_string(run.colour->green) + "," +
                               std::to_string(run.colour->blue));
            bold = bold || run.bold;
            smaller = smaller || (run.pointSize > 0 && run.pointSize < doc.defaultPointSize);
        }
    }
    EXPECT_TRUE(colours.count("255,0,0")) << rtf.substr(0, 400);
    EXPECT_TRUE(colours.count("0,0,255"));
    EXPECT_TRUE(bold);
    EXPECT_TRUE(smaller);

    const Outcome computed = Run({"open", "0"});
    const Outcome saved = Run({"open", "0", "--saved"});
    ASSERT_EQ(saved.status, 0) << saved.err;
    EXPECT_EQ(saved.out, computed.out);
    EXPECT_NE(saved.out.find("命主姓名:李四"), std::string::npos);
    const Outcome savedGb = Run({"open", "0", "--saved", "--gb"});
    EXPECT_EQ(savedGb.out.rfind(text::Utf8ToGb("命主姓名:李四").value(), 0), 0u);
    EXPECT_NE(savedGb.out.find("\r\n"), std::string::npos);

    // A given report file is still copied as it is.
    TempFolder outside;
    writeBytes(outside / "r.rtf", "{\\rtf1 mine}");
    ASSERT_EQ(Run({"add", "--name", "王五", "--date", "2000-01-01", "--report",
                   (outside / "r.rtf").string()})
                  .status,
              0);
    EXPECT_EQ(readBytes(tmp / "bazi_f" / "1.rtf"), "{\\rtf1 mine}");
    EXPECT_EQ(Run({"open", "1", "--saved"}).out, "mine\n");
}

TEST_F(CaseCli, OpenAndAddRefusals) {
    ASSERT_EQ(Run({"add", "--name", "李四", "--date", "2000-01-01"}).status, 0);
    fs::remove(tmp / "bazi_f" / "0.rtf");
    struct Case {
        cli::Args args;
        int status;
        std::string err;
    };
    const std::vector<Case> cases = {
        {{"open", "5"}, 1, "没有第5号命例。\n"},
        {{"open", "0", "--saved"}, 1, "第0号命例没有保存的命稿。\n"},
        {{"open", "0", "--saved", "--json"}, 2, ""},
        {{"open", "0", "--json", "--gb"}, 2, ""},
        {{"open"}, 2, ""},
        {{"open", "x"}, 2, "命例编号应为非负整数: x\n"},
        {{"open", "0", "--name", "王"}, 2, ""},
    };
    for (const Case& c : cases) {
        const Outcome o = Run(c.args);
        EXPECT_EQ(o.status, c.status) << c.args[0] << " " << (c.args.size() > 2 ? c.args[2] : "");
        if (!c.err.empty()) {
            EXPECT_EQ(o.err, c.err);
        }
    }
    // A birth the chart refuses is not saved.
    const Outcome leap =
        Run({"add", "--name", "赵六", "--date", "2000-01-01", "--lunar", "--leap"});
    EXPECT_EQ(leap.status, 1);
    EXPECT_NE(leap.err.find("闰1月"), std::string::npos) << leap.err;
    EXPECT_EQ(Run({"list"}).out, "命例\n  临时保存\n    李四  公2000-1-1|0\n");
}

TEST_F(CaseCli, SearchByChartFeatures) {
    ASSERT_EQ(Run({"add", "--name", "甲", "--date", "2000-01-01", "--time", "12:00"}).status, 0);
    ASSERT_EQ(
        Run({"add", "--name", "乙", "--female", "--date", "1984-05-06", "--time", "08:30"}).status,
        0);
    ASSERT_EQ(Run({"add", "--name", "丙", "--date", "1984-03-10", "--time", "06:00"}).status, 0);
    struct Case {
        cli::Args args;
        std::string out;
    };
    const std::string none = "没有找到符合条件的命例。\n";
    const std::vector<Case> cases = {
        {{"--year-pillar", "甲子"},
         "命例\n  临时保存\n    乙  公1984-5-6|1\n    丙  公1984-3-10|2\n"},
        {{"--year-pillar", "甲子", "--female"}, "命例\n  临时保存\n    乙  公1984-5-6|1\n"},
        {{"--year-pillar", "甲子", "--name", "丙"}, "命例\n  临时保存\n    丙  公1984-3-10|2\n"},
        {{"--day-pillar", "戊午", "--month-pillar", "丙子", "--hour-pillar", "戊午"},
         "命例\n  临时保存\n    甲  公2000-1-1|0\n"},
        {{"--day-stem", "庚", "--from", "1984", "--to", "1984"},
         "命例\n  临时保存\n    乙  公1984-5-6|1\n"},
        {{"--day-pillar", "甲子"}, none},
        {{"--day-pillar", "戊午", "--male", "--from", "1900", "--to", "1999"}, none},
        {{"--day-pillar", "甲子", "--json"}, "[]\n"},
    };
    for (const Case& c : cases) {
        cli::Args args = {"search"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const Outcome o = Run(args);
        EXPECT_EQ(o.status, 0) << o.err;
        EXPECT_EQ(o.out, c.out) << c.args[0] << " " << c.args[1];
    }
    // Every kind of feature is understood.
    for (const cli::Args& args : std::vector<cli::Args>{{"--pattern", "正官格"},
                                                        {"--pattern", "从旺格"},
                                                        {"--level", "偏弱"},
                                                        {"--useful", "火"},
                                                        {"--spirit", "天乙"}}) {
        const Outcome o = Run({"search", args[0], args[1]});
        EXPECT_EQ(o.status, 0) << args[0] << o.err;
    }
    const Outcome bad = Run({"search", "--pattern", "某格"});
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(bad.err.substr(0, bad.err.find('\n')), "--pattern 应为格局的名称: 某格");
    EXPECT_NE(bad.err.find("两神成象格 甲己化土格"), std::string::npos);
    EXPECT_EQ(Run({"search", "--day-pillar", "甲丑"}).err,
              "--day-pillar 应为六十甲子之一，如 甲子: 甲丑\n");
    EXPECT_EQ(Run({"search", "--level", "很弱"}).status, 1);
}

}  // namespace
}  // namespace bazi::cases::test
