// The case book: saving, opening, editing, moving and deleting cases with their
// report files, the categories in dat/bzinit.ini and the case tree.
#include <gtest/gtest.h>

#include "calendar/CYiDate.h"
#include "cases/CaseBook.h"
#include "tests/cases/CaseTestSupport.h"
#include "text/GbCodec.h"

namespace bazi::cases::test {
namespace {

std::string Gb(std::string_view utf8) {
    return text::Utf8ToGb(utf8).value();
}

chart::BirthInput Birth(const char* name, int year, int month, int day) {
    chart::BirthInput in;
    in.name = name;
    in.year = static_cast<std::int16_t>(year);
    in.month = static_cast<std::int16_t>(month);
    in.day = static_cast<std::int16_t>(day);
    in.hour = 8;
    in.minute = 30;
    in.province = 1;
    in.city = 2;
    in.longitude = 116.4f;
    in.latitude = 39.9f;
    in.place = "北京市-东城区";
    return in;
}

class CaseBookUse : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::create_directories(tmp / "dat");
        writeBytes(tmp / "dat" / "bzinit.ini",
                   Gb("[classes]\r\ncount=3\r\n1=朋友\r\n2=\r\n3=Family\r\n"));
        std::string error;
        ASSERT_TRUE(book.Open(tmp.path(), &error)) << error;
    }
    std::int32_t Save(const chart::BirthInput& in, const char* category = "朋友",
                      std::optional<std::string_view> report = std::nullopt) {
        const BookResult result = book.SaveNew(in, category, "备注:一", report);
        EXPECT_TRUE(result.ok) << result.message;
        return result.number;
    }

    TempFolder tmp;
    CaseBook book;
};

TEST_F(CaseBookUse, SavingTwiceStoresTwoCasesEachWithItsReport) {
    const std::int32_t a = Save(Birth("张三", 1984, 5, 6), "朋友", "{\\rtf1 A}");
    const std::int32_t b = Save(Birth("张三", 1984, 5, 6), "朋友", "{\\rtf1 B}");
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(readBytes(tmp / "bazi_f" / "0.rtf"), "{\\rtf1 A}");
    EXPECT_EQ(readBytes(tmp / "bazi_f" / "1.rtf"), "{\\rtf1 B}");

    CaseRecord r;
    ASSERT_EQ(book.Store().Read(0, r), ReadStatus::Ok);
    EXPECT_EQ(r.category, "朋友");
    EXPECT_EQ(r.note, "备注:一");
    EXPECT_EQ(r.longitude, 116.4f);
}

TEST_F(CaseBookUse, SaveChecksTheTextsAndTheBirthData) {
    struct Case {
        const char* what;
        chart::BirthInput input;
        const char* category;
        const char* note;
        std::string message;
        const char* title;
    };
    chart::BirthInput noName = Birth("  ", 1984, 5, 6);
    chart::BirthInput longName = Birth("张三李四王五", 1984, 5, 6);
    chart::BirthInput farYear = Birth("甲", -850, 5, 6);
    chart::BirthInput noDay = Birth("甲", 1983, 2, 29);
    chart::BirthInput gap = Birth("甲", 1582, 10, 10);
    chart::BirthInput noLeap = Birth("甲", 2020, 5, 1);
    noLeap.lunar = 1;
    noLeap.leap = 1;
    noLeap.month = 3;
    const Case cases[] = {
        {"empty category", Birth("甲", 1984, 5, 6), " ", "备注:", "类别名不能为空", "错误"},
        {"long category", Birth("甲", 1984, 5, 6), "一二三四五六七", "备注:", "类别名最多13个字节",
         "错误"},
        {"empty note", Birth("甲", 1984, 5, 6), "朋友", " \r\n ", "附加信息不能为空", "错误"},
        {"empty name", noName, "朋友", "备注:", "姓名不能为空", "提示"},
        {"long name", longName, "朋友", "备注:", "姓名最多10个字节（5个汉字）", "提示"},
        {"year", farYear, "朋友", "备注:", calendar::CYiDate::kMsgYearRange, "年份错误"},
        {"no such day", noDay, "朋友", "备注:", "不存在这个日期", "错误"},
        {"the missing days of 1582", gap, "朋友", "备注:", calendar::CYiDate::kMsgMissingDays,
         "错误"},
        {"no such leap month", noLeap, "朋友", "备注:", "", "错误"},
    };
    for (const Case& c : cases) {
        const BookResult result = book.SaveNew(c.input, c.category, c.note, std::nullopt);
        EXPECT_FALSE(result.ok) << c.what;
        if (!c.message.empty()) {
            EXPECT_EQ(result.message, c.message) << c.what;
        }
        EXPECT_EQ(result.title, c.title) << c.what;
    }
    EXPECT_EQ(book.Store().Count().value_or(-1), 0);
    // Trimmed texts are stored trimmed.
    const BookResult ok =
        book.SaveNew(Birth("甲", 1984, 5, 6), " 朋友 ", " 备注:二 ", std::nullopt);
    ASSERT_TRUE(ok.ok) << ok.message;
    CaseRecord r;
    ASSERT_EQ(book.Store().Read(ok.number, r), ReadStatus::Ok);
    EXPECT_EQ(r.category, "朋友");
    EXPECT_EQ(r.note, "备注:二");
}

TEST_F(CaseBookUse, AReopenedCaseUsesItsStoredCoordinates) {
    chart::BirthInput in = Birth("张三", 1984, 5, 6);
    in.longitude = 87.6f;  // not what any table says for province 1, city 2
    in.latitude = 43.8f;
    const std::int32_t n = Save(in);
    OpenedCase opened;
    const BookResult result = book.OpenCase(n, opened);
    ASSERT_TRUE(result.ok) << result.message;
    EXPECT_EQ(opened.input.longitude, 87.6f);
    EXPECT_EQ(opened.input.latitude, 43.8f);
    EXPECT_EQ(opened.input.province, 1);
    EXPECT_EQ(opened.input.city, 2);
    EXPECT_EQ(opened.input.name, "张三");
    EXPECT_EQ(opened.input.hour, 8);
    EXPECT_EQ(opened.reportPath, tmp / "bazi_f" / "0.rtf");
    EXPECT_FALSE(opened.hasReport);

    OpenedCase none;
    const BookResult missing = book.OpenCase(5, none);
    EXPECT_FALSE(missing.ok);
    EXPECT_TRUE(missing.missing);
}

TEST_F(CaseBookUse, DeletingACaseDeletesItsReportSoAReusedSlotNeverShowsIt) {
    // 30 deletions turn reuse on; the next case goes into slot 0.
    for (int i = 0; i < 30; ++i) Save(Birth("甲", 1984, 5, 6), "朋友", "{\\rtf1 old}");
    for (std::int32_t n = 0; n < 30; ++n) {
        const BookResult deleted = book.DeleteCase(n);
        ASSERT_TRUE(deleted.ok) << deleted.message;
        EXPECT_FALSE(fs::exists(tmp / "bazi_f" / (std::to_string(n) + ".rtf")));
    }
    // A report file left over from elsewhere in the slot's path goes too.
    writeBytes(tmp / "bazi_f" / "0.rtf", "{\\rtf1 stale}");
    const std::int32_t reused = Save(Birth("乙", 1990, 1, 1));
    EXPECT_EQ(reused, 0);
    EXPECT_FALSE(fs::exists(tmp / "bazi_f" / "0.rtf"));
    OpenedCase opened;
    ASSERT_TRUE(book.OpenCase(0, opened).ok);
    EXPECT_FALSE(opened.hasReport);
    EXPECT_TRUE(book.DeleteCase(31).missing);
}

TEST_F(CaseBookUse, SavingTheCurrentCaseAfterItWasDeletedIsRefused) {
    const std::int32_t n = Save(Birth("张三", 1984, 5, 6));
    const BookResult updated = book.SaveCurrent(n, Birth("张三", 1985, 6, 7), "{\\rtf1 new}");
    ASSERT_TRUE(updated.ok) << updated.message;
    EXPECT_EQ(updated.message, "已保存编辑后的命例。");
    CaseRecord r;
    ASSERT_EQ(book.Store().Read(n, r), ReadStatus::Ok);
    EXPECT_EQ(r.year, 1985);
    EXPECT_EQ(r.category, "朋友");  // kept
    EXPECT_EQ(readBytes(book.ReportPath(n)), "{\\rtf1 new}");

    ASSERT_TRUE(book.DeleteCase(n).ok);
    const BookResult refused = book.SaveCurrent(n, Birth("张三", 1985, 6, 7), "{\\rtf1 x}");
    EXPECT_FALSE(refused.ok);
    EXPECT_TRUE(refused.missing);
    EXPECT_FALSE(fs::exists(book.ReportPath(n)));
}

TEST_F(CaseBookUse, AReportAloneGoesOnlyToACaseThatIsThere) {
    const std::int32_t n = Save(Birth("张三", 1984, 5, 6));
    EXPECT_FALSE(fs::exists(book.ReportPath(n)));
    const BookResult written = book.SaveReport(n, "{\\rtf1 first}");
    ASSERT_TRUE(written.ok) << written.message;
    EXPECT_TRUE(written.message.empty());
    EXPECT_EQ(readBytes(book.ReportPath(n)), "{\\rtf1 first}");
    CaseRecord before;
    ASSERT_EQ(book.Store().Read(n, before), ReadStatus::Ok);
    ASSERT_TRUE(book.SaveReport(n, "{\\rtf1 second}").ok);
    CaseRecord after;
    ASSERT_EQ(book.Store().Read(n, after), ReadStatus::Ok);
    EXPECT_EQ(after, before);  // the record is not touched

    ASSERT_TRUE(book.DeleteCase(n).ok);
    for (std::int32_t missing : {n, n + 5, -1}) {
        const BookResult refused = book.SaveReport(missing, "{\\rtf1 x}");
        EXPECT_FALSE(refused.ok) << missing;
        EXPECT_TRUE(refused.missing) << missing;
        EXPECT_FALSE(fs::exists(book.ReportPath(missing))) << missing;
    }
}

TEST_F(CaseBookUse, EditKeepsCoordinatesAndCategoryAndChecksLikeTheDialog) {
    const std::int32_t n = Save(Birth("张三", 1984, 5, 6));
    CaseRecord edited;
    ASSERT_EQ(book.Store().Read(n, edited), ReadStatus::Ok);
    edited.name = "张四";
    edited.year = -119;
    edited.male = 0;
    edited.province = 34;
    edited.city = 0;
    edited.longitude = 1.0f;
    edited.category = "别的";
    edited.note = "改过\r\n第二行";
    const BookResult result = book.EditCase(n, edited);
    ASSERT_TRUE(result.ok) << result.message;
    EXPECT_EQ(result.message, "完成修改");
    EXPECT_EQ(result.title, "完成");
    CaseRecord r;
    ASSERT_EQ(book.Store().Read(n, r), ReadStatus::Ok);
    EXPECT_EQ(r.name, "张四");
    EXPECT_EQ(r.year, -119);
    EXPECT_EQ(r.province, 34);
    EXPECT_EQ(r.longitude, 116.4f);
    EXPECT_EQ(r.category, "朋友");
    EXPECT_EQ(r.note, "改过\r\n第二行");

    struct Case {
        void (*spoil)(CaseRecord&);
        const char* message;
    };
    for (const Case& c :
         {Case{[](CaseRecord& e) { e.name = ""; }, "姓名不能为空"},
          Case{[](CaseRecord& e) { e.note = "  "; }, "附加信息不能为空"},
          Case{[](CaseRecord& e) { e.year = 2101; }, calendar::CYiDate::kMsgYearRange}}) {
        CaseRecord bad = r;
        c.spoil(bad);
        EXPECT_EQ(book.EditCase(n, bad).message, c.message);
    }
    CaseRecord again;
    ASSERT_EQ(book.Store().Read(n, again), ReadStatus::Ok);
    EXPECT_EQ(again, r);
}

TEST_F(CaseBookUse, MoveChangesOnlyTheCategory) {
    const std::int32_t n = Save(Birth("张三", 1984, 5, 6));
    ASSERT_TRUE(book.MoveCase(n, "Family").ok);
    CaseRecord r;
    ASSERT_EQ(book.Store().Read(n, r), ReadStatus::Ok);
    EXPECT_EQ(r.category, "Family");
    EXPECT_EQ(r.name, "张三");
    EXPECT_FALSE(book.MoveCase(n, "").ok);
    EXPECT_TRUE(book.MoveCase(9, "Family").missing);
}

TEST_F(CaseBookUse, TheTreeGroupsByCategoryIgnoringCaseAndAddsUnknownOnes) {
    chart::BirthInput man = Birth("张三", 1984, 5, 6);
    chart::BirthInput woman = Birth("李四", 0, 3, 1);
    woman.male = 0;
    woman.lunar = 1;
    woman.leap = 1;
    woman.year = 2020;
    woman.month = 4;
    chart::BirthInput ancient = Birth("古", 0, 3, 1);
    Save(man, "family");  // under Family
    Save(woman, "陌生");  // a node added at the end
    Save(ancient, "朋友");
    std::vector<std::int32_t> all;
    ASSERT_TRUE(book.FindAll(all).ok);
    std::vector<CategoryNode> tree;
    ASSERT_TRUE(book.BuildTree(all, tree));
    ASSERT_EQ(tree.size(), 3u);
    EXPECT_EQ(tree[0].name, "朋友");
    EXPECT_EQ(tree[1].name, "Family");
    EXPECT_EQ(tree[2].name, "陌生");
    ASSERT_EQ(tree[1].cases.size(), 1u);
    EXPECT_EQ(tree[1].cases[0].text, "张三  公1984-5-6|0");
    EXPECT_EQ(tree[1].cases[0].image, 1);
    EXPECT_EQ(tree[2].cases[0].text, "李四  农闰2020-4-1|1");
    EXPECT_EQ(tree[2].cases[0].image, 0);
    EXPECT_EQ(tree[0].cases[0].text, "古  公-1-3-1|2");

    EXPECT_EQ(NumberOfNodeText("李四  农闰2020-4-1|1"), 1);
    EXPECT_EQ(NumberOfNodeText("a|b|12"), 12);
    EXPECT_FALSE(NumberOfNodeText("朋友"));
    EXPECT_EQ(NodeTextName("李四  农闰2020-4-1|1"), "李四");
    EXPECT_EQ(DeleteCaseQuestion("李四  农闰2020-4-1|1"), "确定要删除“李四”这个命例吗？");
    // A Gregorian case never shows the leap mark.
    CaseRecord r;
    r.name = "丙";
    r.leap = 1;
    EXPECT_EQ(CaseNodeText(r, 4), "丙  公2000-1-1|4");
}

TEST_F(CaseBookUse, StartUpListsTheFirst300Slots) {
    book.Store().SetSyncWrites(false);
    for (int i = 0; i < 301; ++i) {
        CaseRecord r = SampleRecord(static_cast<std::uint32_t>(i));
        ASSERT_TRUE(book.Store().Add(r));
    }
    std::vector<std::int32_t> numbers;
    ASSERT_TRUE(book.StartupNumbers(numbers));
    ASSERT_EQ(numbers.size(), 300u);
    EXPECT_EQ(numbers.back(), 299);
    std::vector<std::int32_t> all;
    ASSERT_TRUE(book.FindAll(all).ok);
    EXPECT_EQ(all.size(), 301u);
}

TEST_F(CaseBookUse, CategoryNamesFollowTheRulesOfTheDialogs) {
    EXPECT_EQ(book.ClassNames(), (std::vector<std::string>{"朋友", "Family"}));
    EXPECT_EQ(book.ClassChoices(), (std::vector<std::string>{"朋友", "", "Family"}));

    struct Case {
        const char* typed;
        const char* message;  // nullptr: accepted
    };
    const Case adds[] = {
        {"", "类别名不能为空，并且最多可以有6个汉字！"},
        {"一二三四五六七", "类别名不能为空，并且最多可以有6个汉字！"},
        {"FAMILY", "已有这个类别了！"},
        {"一二三四五六", nullptr},
        {" 新类别 ", nullptr},
    };
    for (const Case& c : adds) {
        const BookResult result = book.AddClass(c.typed);
        EXPECT_EQ(result.ok, c.message == nullptr) << c.typed;
        if (c.message) {
            EXPECT_EQ(result.message, c.message) << c.typed;
        }
    }
    EXPECT_EQ(book.ClassNames(),
              (std::vector<std::string>{"朋友", "Family", "一二三四五六", "新类别"}));
    // A missing key reads as 临时保存 in the category box.
    writeBytes(tmp / "dat" / "bzinit.ini", Gb("[classes]\r\ncount=2\r\n1=朋友\r\n"));
    CaseBook other;
    ASSERT_TRUE(other.Open(tmp.path()));
    EXPECT_EQ(other.ClassChoices(), (std::vector<std::string>{"朋友", "临时保存"}));

    const BookResult saved = other.SaveClasses({"甲", "乙"});
    EXPECT_EQ(saved.message, "当前列表的类别已经保存！");
    EXPECT_EQ(other.ClassNames(), (std::vector<std::string>{"甲", "乙"}));
    EXPECT_FALSE(other.SaveClasses({"a\r\nb"}).ok);
    EXPECT_TRUE(other.SaveClasses({}).message.empty());
}

TEST_F(CaseBookUse, RenamingACategoryRewritesItsCasesAndRefusesAnExistingName) {
    const std::int32_t a = Save(Birth("甲", 1984, 5, 6), "family");
    const std::int32_t b = Save(Birth("乙", 1984, 5, 6), "朋友");
    // Its own name in other letter case counts as taken.
    EXPECT_EQ(book.RenameClass("Family", "FAMILY").message, "已有这个类别了，请另起一个名称！");
    EXPECT_EQ(book.RenameClass("Family", "朋友").message, "已有这个类别了，请另起一个名称！");
    const BookResult renamed = book.RenameClass("Family", "亲人");
    ASSERT_TRUE(renamed.ok) << renamed.message;
    CaseRecord r;
    ASSERT_EQ(book.Store().Read(a, r), ReadStatus::Ok);
    EXPECT_EQ(r.category, "亲人");
    ASSERT_EQ(book.Store().Read(b, r), ReadStatus::Ok);
    EXPECT_EQ(r.category, "朋友");
    EXPECT_EQ(book.ClassChoices(), (std::vector<std::string>{"朋友", "", "亲人"}));
}

TEST_F(CaseBookUse, DeletingACategoryDeletesItsCasesWithTheirReports) {
    const std::int32_t a = Save(Birth("甲", 1984, 5, 6), "family", "{\\rtf1 a}");
    const std::int32_t b = Save(Birth("乙", 1984, 5, 6), "朋友", "{\\rtf1 b}");
    ASSERT_TRUE(book.DeleteClass("Family").ok);
    CaseRecord r;
    EXPECT_EQ(book.Store().Read(a, r), ReadStatus::Missing);
    EXPECT_FALSE(fs::exists(book.ReportPath(a)));
    EXPECT_EQ(book.Store().Read(b, r), ReadStatus::Ok);
    EXPECT_TRUE(fs::exists(book.ReportPath(b)));
    EXPECT_EQ(book.ClassNames(), std::vector<std::string>{"朋友"});
}

}  // namespace
}  // namespace bazi::cases::test
