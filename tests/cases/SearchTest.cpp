// Case search: the conditions of the search dialog, their collection from the
// dialog's controls, and the messages of an empty store and an empty result.
#include <gtest/gtest.h>

#include "calendar/CYiDate.h"
#include "cases/CaseBook.h"
#include "tests/cases/CaseTestSupport.h"

namespace bazi::cases::test {
namespace {

// Checks case search at two levels: conditions run against a small store of known records, and the
// dialog's form translated into conditions and back. The fixture fills a fresh book from the table
// below, so the expected results are slot numbers, which follow the table's order because the adds
// go into an empty store. Years matter in both: people type them without a year zero, while
// records and criteria hold the astronomical count, so 120 BC is typed -120 and stored -119.
struct Person {
    const char* name;
    const char* category;
    std::int16_t year;  // stored (astronomical)
    std::uint8_t male;
    std::int16_t province;
};

// Slot order: the numbers the searches below expect.
const Person kPeople[] = {
    {"张三", "朋友", 1984, 1, 0},      // 0
    {"Ab", "Family", 1990, 0, 1},      // 1
    {"ab", "family", -119, 1, 2},      // 2  (120 BC)
    {"啊啊", "同事", 0, 0, 34},        // 3  (1 BC)
    {"张三丰", "朋友们", -120, 1, 0},  // 4  (121 BC)
    {"李四", "朋友", 2100, 0, 5},      // 5  (deleted below)
};

class CaseSearch : public ::testing::Test {
  protected:
    // The records share one sample and differ only in what is copied here and in their slot. Slot
    // 5 is deleted last; it would otherwise turn up among the women and under the category 朋友, so
    // those searches also show that deleted slots are skipped.
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(book.Open(tmp.path(), &error)) << error;
        for (const Person& p : kPeople) {
            CaseRecord r = SampleRecord(1);
            r.name = p.name;
            r.category = p.category;
            r.year = p.year;
            r.male = p.male;
            r.province = p.province;
            ASSERT_TRUE(book.Store().Add(r, &error)) << error;
        }
        ASSERT_TRUE(book.Store().Delete(5, &error)) << error;
    }
    std::vector<std::int32_t> Found(const SearchCriteria& c) {
        std::vector<std::int32_t> found;
        std::string error;
        EXPECT_TRUE(book.Store().Search(c, found, &error)) << error;
        return found;
    }

    TempFolder tmp;
    CaseBook book;
};

SearchCriteria Name(const char* text, TextMatch mode) {
    SearchCriteria c;
    c.name = text;
    c.nameMode = mode;
    return c;
}
SearchCriteria Category(const char* text, TextMatch mode) {
    SearchCriteria c;
    c.category = text;
    c.categoryMode = mode;
    return c;
}

TEST_F(CaseSearch, EachConditionAlone) {
    SearchCriteria men;
    men.sexOn = true;
    men.male = 1;
    SearchCriteria women = men;
    women.male = 0;
    // The range is inclusive at both ends: it takes slot 2 (-119) and slot 3 (0) and stops just
    // short of slot 4 (-120).
    SearchCriteria bc;  // typed -120 .. -1
    bc.yearOn = true;
    bc.yearFrom = -119;
    bc.yearTo = 0;
    SearchCriteria fujian;
    fujian.province = 0;

    struct Case {
        const char* what;
        SearchCriteria criteria;
        std::vector<std::int32_t> found;
    };
    // The quote mark is A1 B0 in GB and 啊啊 is B0 A1 B0 A1, so a plain byte search would find it in
    // slot 3, straddling two characters.
    const Case cases[] = {
        {"all off (deleted slot left out)", SearchCriteria{}, {0, 1, 2, 3, 4}},
        {"name contains", Name("张三", TextMatch::Contains), {0, 4}},
        {"name equals", Name("张三", TextMatch::Equals), {0}},
        {"name is case-sensitive", Name("Ab", TextMatch::Contains), {1}},
        {"name across two characters", Name("“", TextMatch::Contains), {}},
        {"half a name is no match for equals", Name("张", TextMatch::Equals), {}},
        {"category contains", Category("朋友", TextMatch::Contains), {0, 4}},
        {"category equals", Category("朋友", TextMatch::Equals), {0}},
        {"category is case-sensitive", Category("family", TextMatch::Equals), {2}},
        {"men", men, {0, 2, 4}},
        {"women", women, {1, 3}},
        {"years -120 .. -1 are stored -119 .. 0", bc, {2, 3}},
        {"province", fujian, {0, 4}},
    };
    for (const Case& c : cases) EXPECT_EQ(Found(c.criteria), c.found) << c.what;
}

// Conditions are joined by "and". 张 alone gives slots 0 and 4, the years drop slot 0 (1984) and
// keep slot 4 (-120), and asking for women then removes slot 4, a man.
TEST_F(CaseSearch, ConditionsCombine) {
    SearchCriteria c = Name("张", TextMatch::Contains);
    c.yearOn = true;
    c.yearFrom = -200;
    c.yearTo = 0;
    EXPECT_EQ(Found(c), std::vector<std::int32_t>{4});
    c.sexOn = true;
    c.male = 0;
    EXPECT_EQ(Found(c), std::vector<std::int32_t>{});
}

TEST_F(CaseSearch, FindGivesTheDialogsMessages) {
    std::vector<std::int32_t> found;
    const BookResult some = book.Find(Name("张", TextMatch::Contains), found);
    EXPECT_TRUE(some.ok);
    EXPECT_EQ(some.message, "共找到2条记录，要显示到命例列表中吗？");

    const BookResult none = book.Find(Name("王", TextMatch::Contains), found);
    EXPECT_FALSE(none.ok);
    EXPECT_EQ(none.message, kNoneFoundMessage);
    EXPECT_EQ(none.title, "信息");

    // SetUp has already deleted slot 5, so this leaves six slots and no live record. That counts
    // as nothing found, unlike a store that never held a record, which has its own message.
    for (std::int32_t n = 0; n < 5; ++n) ASSERT_TRUE(book.Store().Delete(n));
    const BookResult allDeleted = book.FindAll(found);
    EXPECT_FALSE(allDeleted.ok);
    EXPECT_EQ(allDeleted.message, kNoneFoundMessage);
}

// The fixture would fill the book, so this test opens its own. The separate suite name is needed
// because gtest does not let TEST and TEST_F share one.
TEST(CaseSearchEmpty, AStoreWithoutRecordsHasNothingToSearch) {
    TempFolder tmp;
    CaseBook book;
    ASSERT_TRUE(book.Open(tmp.path()));
    std::vector<std::int32_t> found;
    const BookResult result = book.FindAll(found);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.message, "没有记录，无从查找。");
}

TEST(CaseSearchForm, YearsAreCheckedAndMadeAstronomical) {
    struct Case {
        const char* from;
        const char* to;
        bool ok;
        std::string message;
        std::int16_t yearFrom;
        std::int16_t yearTo;
    };
    const std::string range = calendar::CYiDate::kMsgYearRange;
    // Both ends empty leave the condition off. The limits -850 and 2100 are accepted and their
    // neighbours -851 and 2101 refused; 0 is refused because 1 BC is typed -1. The years in
    // refused rows are fillers that nothing compares.
    const Case cases[] = {
        {"", "", true, "", 0, 0},
        {"-120", "-1", true, "", -119, 0},
        {"1984", "1984", true, "", 1984, 1984},
        {"-850", "2100", true, "", -849, 2100},
        {"1984", "", false, range, 0, 0},  // the empty end reads as -1000
        {"", "1984", false, range, 0, 0},
        {"0", "10", false, range, 0, 0},
        {"-851", "10", false, range, 0, 0},
        {"10", "2101", false, range, 0, 0},
        {"abc", "10", false, range, 0, 0},
        {"2000", "1999", false, "结束年必须大于或等于起始年", 0, 0},
    };
    for (const Case& c : cases) {
        SearchForm form;
        form.yearFrom = c.from;
        form.yearTo = c.to;
        const FormResult result = CriteriaFromForm(form);
        EXPECT_EQ(result.ok, c.ok) << c.from << ".." << c.to;
        EXPECT_EQ(result.message, c.message) << c.from << ".." << c.to;
        if (!c.ok) {
            EXPECT_EQ(result.title, "年份错误");
        }
        if (c.ok) {
            EXPECT_EQ(result.criteria.yearOn, *c.from != '\0');
            if (*c.from) {
                EXPECT_EQ(result.criteria.yearFrom, c.yearFrom);
                EXPECT_EQ(result.criteria.yearTo, c.yearTo);
            }
        }
    }
}

// List positions are one above the stored province, since item 0 means no choice: item 3 becomes
// province 2 and returns as 3. Likewise -120 becomes -119 and returns as typed, while the spaces
// around the category are trimmed and do not come back.
TEST(CaseSearchForm, TextsSexAndProvinceAndTheWayBack) {
    SearchForm form;
    form.sex = 2;
    form.provinceItem = 3;
    form.name = "张";
    form.nameExact = true;
    form.category = "  朋友 ";
    form.yearFrom = "-120";
    form.yearTo = "-1";
    const FormResult result = CriteriaFromForm(form);
    ASSERT_TRUE(result.ok);
    const SearchCriteria& c = result.criteria;
    EXPECT_TRUE(c.sexOn);
    EXPECT_EQ(c.male, 0);
    EXPECT_EQ(c.province, 2);
    EXPECT_EQ(c.nameMode, TextMatch::Equals);
    EXPECT_EQ(c.categoryMode, TextMatch::Contains);
    EXPECT_EQ(c.category, "朋友");

    const SearchForm back = FormFromCriteria(c);
    EXPECT_EQ(back.sex, 2);
    EXPECT_EQ(back.provinceItem, 3);
    EXPECT_EQ(back.yearFrom, "-120");
    EXPECT_EQ(back.yearTo, "-1");
    EXPECT_EQ(back.name, "张");
    EXPECT_TRUE(back.nameExact);
    EXPECT_EQ(back.category, "朋友");
    EXPECT_FALSE(back.categoryExact);

    // Conditions that are off must return as empty text; a year written out as a number here would
    // switch the condition on at the next search.
    const SearchForm blank = FormFromCriteria(CriteriaFromForm(SearchForm{}).criteria);
    EXPECT_EQ(blank.sex, 0);
    EXPECT_EQ(blank.provinceItem, 0);
    EXPECT_TRUE(blank.yearFrom.empty() && blank.name.empty() && blank.category.empty());
}

}  // namespace
}  // namespace bazi::cases::test
