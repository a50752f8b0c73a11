// Damaged stores: each gives a clear error, or its damaged records are skipped;
// nothing crashes and nothing of the store is written.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>

#include "cases/CaseBook.h"
#include "tests/cases/CaseTestSupport.h"

namespace bazi::cases::test {
namespace {

struct Damage {
    const char* what;
    void (*make)(const fs::path& root);
    const char* message;  // a part of the error of Open
};

StoreHeader With(StoreHeader h, void (*change)(StoreHeader&)) {
    change(h);
    return h;
}

const Damage kDamages[] = {
    {"data file 0 shorter than the header",
     [](const fs::path& root) {
         fs::create_directories(root / "dat");
         writeBytes(DataFile(root, 0), "0123456789");
     },
     "文件不足20个字节"},
    {"empty data file 0",
     [](const fs::path& root) {
         fs::create_directories(root / "dat");
         writeBytes(DataFile(root, 0), "");
     },
     "文件不足20个字节"},
    {"header of another kind",
     [](const fs::path& root) {
         LayStore(root, With(HeaderFor(0), [](StoreHeader& h) { h.kind = 2; }), {});
     },
     "文件头的种类是2"},
    {"count larger than the file",
     [](const fs::path& root) {
         LayStore(root, HeaderFor(5), {ImageOf(SampleRecord(0)), ImageOf(SampleRecord(1))});
     },
     "文件只有2444个字节"},
    {"count beyond what a header can count",
     [](const fs::path& root) {
         LayStore(root, With(HeaderFor(0), [](StoreHeader& h) { h.count = 2000000000; }), {});
     },
     "命例数2000000000不可能"},
    {"negative deleted count",
     [](const fs::path& root) {
         LayStore(root, With(HeaderFor(0), [](StoreHeader& h) { h.deletedCount = -1; }), {});
     },
     "删除数-1不可能"},
    {"file count disagreeing with the count",
     [](const fs::path& root) {
         LayStore(root, With(HeaderFor(1), [](StoreHeader& h) { h.fileCount = 3; }),
                  {ImageOf(SampleRecord(0))});
     },
     "文件数3与命例数1不符"},
    {"second data file missing",
     [](const fs::path& root) {
         LayStore(root, HeaderFor(50002), {});
         Extend(DataFile(root, 0), 20u + 50000u * 1212u);
     },
     "缺少这个数据文件"},
    {"second data file truncated",
     [](const fs::path& root) {
         LayStore(root, HeaderFor(50002), {});
         Extend(DataFile(root, 0), 20u + 50000u * 1212u);
         Extend(DataFile(root, 1), 1212u + 600u);
     },
     "文件只有1812个字节"},
};

TEST(CaseCorruptStore, EachDamageGivesAClearErrorAndNothingIsWritten) {
    for (const Damage& d : kDamages) {
        TempFolder tmp;
        d.make(tmp.path());
        const auto before = StoreFiles(tmp.path());
        MDataBase db;
        std::string error;
        EXPECT_FALSE(db.Open(tmp.path(), kCaseKind, &error)) << d.what;
        EXPECT_NE(error.find(d.message), std::string::npos) << d.what << ": " << error;
        EXPECT_NE(error.find("命例库已损坏"), std::string::npos) << d.what << ": " << error;
        EXPECT_EQ(StoreFiles(tmp.path()), before) << d.what;

        // The case book and the command line refuse it the same way.
        CaseBook book;
        EXPECT_FALSE(book.Open(tmp.path(), &error)) << d.what;
        EXPECT_EQ(StoreFiles(tmp.path()), before) << d.what;
    }
}

TEST(CaseCorruptStore, DamageAfterOpeningIsReportedByEveryOperation) {
    TempFolder tmp;
    MDataBase db;
    ASSERT_TRUE(db.Open(tmp.path()));
    CaseRecord r = SampleRecord(1);
    ASSERT_TRUE(db.Add(r));
    // Another program cuts the file short.
    writeBytes(DataFile(tmp.path(), 0), FileBytes(DataFile(tmp.path(), 0)).substr(0, 600));
    const auto before = StoreFiles(tmp.path());
    std::string error;
    EXPECT_FALSE(db.Count(&error));
    EXPECT_EQ(db.Read(0, r, &error), ReadStatus::Failed);
    EXPECT_FALSE(db.Add(r, &error));
    EXPECT_FALSE(db.Write(0, r, &error));
    EXPECT_FALSE(db.Delete(0, &error));
    std::vector<std::int32_t> found{7};
    EXPECT_FALSE(db.Search(SearchCriteria{}, found, &error));
    EXPECT_TRUE(found.empty());
    TempFolder target;
    EXPECT_FALSE(db.Export(target.path(), &error));
    EXPECT_NE(error.find("命例库已损坏"), std::string::npos) << error;
    EXPECT_EQ(StoreFiles(tmp.path()), before);
}

TEST(CaseCorruptStore, GarbageRecordsAreSkippedAndReadAsDamaged) {
    struct Garbage {
        const char* what;
        void (*spoil)(RecordImage&);
    };
    const Garbage garbage[] = {
        {"deleted byte 7", [](RecordImage& i) { i[4] = 7; }},
        {"month 13", [](RecordImage& i) { i[34] = 13; }},
        {"day 0", [](RecordImage& i) { i[36] = 0; }},
        {"hour 24", [](RecordImage& i) { i[38] = 24; }},
        {"year 30000",
         [](RecordImage& i) {
             i[32] = 0x30;
             i[33] = 0x75;
         }},
        {"male flag 2", [](RecordImage& i) { i[44] = 2; }},
        {"longitude NaN",
         [](RecordImage& i) {
             const auto bits = std::bit_cast<std::uint32_t>(std::nanf(""));
             std::memcpy(i.data() + 52, &bits, 4);
         }},
        {"latitude 91",
         [](RecordImage& i) {
             const auto bits = std::bit_cast<std::uint32_t>(91.0f);
             std::memcpy(i.data() + 56, &bits, 4);
         }},
        {"all bytes 0xFF", [](RecordImage& i) { i.fill(0xFF); }},
    };
    std::vector<RecordImage> images;
    images.push_back(ImageOf(SampleRecord(100)));
    for (const Garbage& g : garbage) {
        RecordImage image = ImageOf(SampleRecord(static_cast<std::uint32_t>(images.size())));
        g.spoil(image);
        images.push_back(image);
    }
    images.push_back(ImageOf(SampleRecord(200)));
    TempFolder tmp;
    LayStore(tmp.path(), HeaderFor(static_cast<std::int32_t>(images.size())), images);
    const auto before = StoreFiles(tmp.path());

    CaseBook book;
    std::string error;
    ASSERT_TRUE(book.Open(tmp.path(), &error)) << error;
    for (std::size_t n = 1; n <= std::size(garbage); ++n) {
        CaseRecord r;
        EXPECT_EQ(book.Store().Read(static_cast<std::int32_t>(n), r, &error), ReadStatus::Damaged)
            << garbage[n - 1].what;
        EXPECT_EQ(error.rfind("第" + std::to_string(n) + "号命例已损坏", 0), 0u) << error;
    }
    const std::int32_t last = static_cast<std::int32_t>(images.size()) - 1;
    std::vector<std::int32_t> found;
    ASSERT_TRUE(book.Store().Search(SearchCriteria{}, found, &error)) << error;
    EXPECT_EQ(found, (std::vector<std::int32_t>{0, last}));
    // Asked for, the skipped slots are named, whatever the conditions: a slot that is
    // not a case cannot be said not to match.
    std::vector<std::int32_t> damagedSlots(std::size(garbage));
    for (std::size_t n = 0; n < damagedSlots.size(); ++n)
        damagedSlots[n] = static_cast<std::int32_t>(n + 1);
    SearchCriteria women;
    women.sexOn = true;
    women.male = 0;
    for (const SearchCriteria& criteria : {SearchCriteria{}, women}) {
        std::vector<std::int32_t> damaged{99};
        ASSERT_TRUE(book.Store().Search(criteria, found, &error, &damaged)) << error;
        EXPECT_EQ(damaged, damagedSlots);
        std::vector<std::int32_t> viaBook;
        book.Find(criteria, found, &viaBook);
        EXPECT_EQ(viaBook, damagedSlots);
    }
    std::vector<CategoryNode> tree;
    std::vector<std::int32_t> every(images.size());
    for (std::size_t n = 0; n < every.size(); ++n) every[n] = static_cast<std::int32_t>(n);
    ASSERT_TRUE(book.BuildTree(every, tree, &error)) << error;
    std::size_t listed = 0;
    for (const CategoryNode& node : tree) listed += node.cases.size();
    EXPECT_EQ(listed, 2u);
    OpenedCase opened;
    EXPECT_FALSE(book.OpenCase(1, opened).ok);
    EXPECT_EQ(StoreFiles(tmp.path()), before);

    // A garbage slot is neither reused nor written back; deleting it is allowed.
    CaseRecord r = SampleRecord(5);
    EXPECT_TRUE(book.Store().Write(2, r, &error)) << error;  // repairs slot 2
    ASSERT_EQ(book.Store().Read(2, r), ReadStatus::Ok);
    EXPECT_TRUE(book.DeleteCase(3).ok);
    EXPECT_EQ(book.Store().Read(3, r), ReadStatus::Missing);
}

}  // namespace
}  // namespace bazi::cases::test
