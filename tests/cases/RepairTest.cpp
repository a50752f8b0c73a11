// A header that counts fewer records than the data files hold: the store can be read,
// every change is refused, and a repair rebuilds the header from the data files.
#include <gtest/gtest.h>

#include <algorithm>

#include "cases/CaseBook.h"
#include "tests/cases/CaseTestSupport.h"

namespace bazi::cases::test {
namespace {

std::vector<RecordImage> Images(std::uint32_t count, std::vector<std::uint32_t> deleted) {
    std::vector<RecordImage> images;
    for (std::uint32_t n = 0; n < count; ++n) {
        CaseRecord r = SampleRecord(n);
        r.deleted = std::find(deleted.begin(), deleted.end(), n) != deleted.end() ? 1 : 0;
        images.push_back(ImageOf(r));
    }
    return images;
}

TEST(CaseRepair, AnUndercountingHeaderRefusesChangesUntilItIsRebuilt) {
    struct Case {
        const char* what;
        StoreHeader header;     // as found on disk
        std::uint32_t records;  // whole records in the data file
        std::vector<std::uint32_t> deleted;
        std::string plan;
    };
    const Case cases[] = {
        {"count 7 written as 3",
         HeaderFor(3),
         7,
         {},
         "文件头记的命例数是3、删除数是0，数据文件里有7条命例、其中删除的0条：文件头将改为命例数7、"
         "删除数0。"},
        {"deleted slots beyond the count",
         HeaderFor(2),
         5,
         {1, 3},
         "文件头记的命例数是2、删除数是0，数据文件里有5条命例、其中删除的2条：文件头将改为命例数5、"
         "删除数2。"},
        {"count 0 over one record",
         HeaderFor(0),
         1,
         {},
         "文件头记的命例数是0、删除数是0，数据文件里有1条命例、其中删除的0条：文件头将改为命例数1、"
         "删除数0。"},
    };
    for (const Case& c : cases) {
        TempFolder tmp;
        LayStore(tmp.path(), c.header, Images(c.records, c.deleted));
        const auto before = StoreFiles(tmp.path());
        MDataBase db;
        std::string error;
        ASSERT_TRUE(db.Open(tmp.path(), kCaseKind, &error)) << c.what << ": " << error;

        // Reading what the header counts works; every change is refused and says why.
        std::vector<std::int32_t> found;
        EXPECT_TRUE(db.Search(SearchCriteria{}, found, &error)) << c.what << ": " << error;
        CaseRecord r = SampleRecord(50);
        EXPECT_FALSE(db.Add(r, &error)) << c.what;
        EXPECT_NE(error.find("存有文件头没有记下的命例"), std::string::npos) << error;
        EXPECT_NE(error.find("bazi cases repair"), std::string::npos) << error;
        if (c.header.count > 0) {
            EXPECT_FALSE(db.Write(0, r, &error)) << c.what;
            EXPECT_FALSE(db.Delete(0, &error)) << c.what;
        }
        EXPECT_EQ(StoreFiles(tmp.path()), before) << c.what;

        // Without applying, the plan only.
        std::string plan;
        ASSERT_TRUE(db.Repair(false, plan, &error)) << c.what << ": " << error;
        EXPECT_EQ(plan, c.plan) << c.what;
        EXPECT_EQ(StoreFiles(tmp.path()), before) << c.what;

        ASSERT_TRUE(db.Repair(true, plan, &error)) << c.what << ": " << error;
        EXPECT_EQ(plan, c.plan) << c.what;
        const auto header = db.ReadHeader();
        ASSERT_TRUE(header);
        EXPECT_EQ(*header, HeaderFor(static_cast<std::int32_t>(c.records),
                                     static_cast<std::int32_t>(c.deleted.size())))
            << c.what;
        ASSERT_TRUE(db.Repair(false, plan, &error)) << error;
        EXPECT_EQ(plan, kRepairNotNeeded) << c.what;
        // The hidden cases are back and a new one goes after them.
        ASSERT_TRUE(db.Search(SearchCriteria{}, found, &error));
        EXPECT_EQ(found.size(), c.records - c.deleted.size()) << c.what;
        EXPECT_EQ(db.Add(r, &error),
                  std::optional<std::int32_t>(static_cast<std::int32_t>(c.records)))
            << c.what << ": " << error;
    }
}

TEST(CaseRepair, PartOfARecordLeftByAFailedAppendIsNoDamage) {
    TempFolder tmp;
    LayStore(tmp.path(), HeaderFor(2), Images(2, {}));
    writeBytes(DataFile(tmp.path(), 0), FileBytes(DataFile(tmp.path(), 0)) + std::string(600, 'x'));
    MDataBase db;
    ASSERT_TRUE(db.Open(tmp.path()));
    std::string plan;
    std::string error;
    ASSERT_TRUE(db.Repair(false, plan, &error)) << error;
    EXPECT_EQ(plan, kRepairNotNeeded);
    CaseRecord r = SampleRecord(9);
    EXPECT_EQ(db.Add(r, &error), std::optional<std::int32_t>(2)) << error;
}

}  // namespace
}  // namespace bazi::cases::test
