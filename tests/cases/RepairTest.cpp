// A header whose count disagrees with the data files: one that undercounts lets the
// store be read and refuses every change, one that overcounts refuses the store;
// either way a repair rebuilds the header from the data files, and a repair cut off
// is finished by the next operation.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <thread>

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

TEST(CaseRepair, AnOvercountingHeaderIsRefusedAtOpenAndRepairedFromWhatTheFilesHold) {
    struct Case {
        const char* what;
        void (*make)(const fs::path& root);
        StoreHeader fixed;
        const char* refusal;  // a part of the error of Open
    };
    const Case cases[] = {
        {"count 5 over two records",
         [](const fs::path& root) { LayStore(root, HeaderFor(5), Images(2, {})); }, HeaderFor(2),
         "文件只有2444个字节"},
        {"count 3 over a header and part of a record",
         [](const fs::path& root) {
             LayStore(root, HeaderFor(3, 1), {});
             writeBytes(DataFile(root, 0), FileBytes(DataFile(root, 0)) + std::string(700, 'x'));
         },
         HeaderFor(0), "文件只有720个字节"},
        {"second data file missing",
         [](const fs::path& root) {
             LayStore(root, HeaderFor(50002), {});
             Extend(DataFile(root, 0), 20u + 50000u * 1212u);
         },
         HeaderFor(50000), "缺少这个数据文件"},
    };
    for (const Case& c : cases) {
        TempFolder tmp;
        c.make(tmp.path());
        MDataBase db;
        std::string error;
        ASSERT_FALSE(db.Open(tmp.path(), kCaseKind, &error)) << c.what;
        EXPECT_NE(error.find(c.refusal), std::string::npos) << c.what << ": " << error;
        EXPECT_NE(error.find("bazi cases repair"), std::string::npos) << c.what << ": " << error;

        MDataBase store;
        ASSERT_TRUE(store.OpenForRepair(tmp.path(), &error)) << c.what << ": " << error;
        std::string plan;
        ASSERT_TRUE(store.Repair(true, plan, &error)) << c.what << ": " << error;
        EXPECT_NE(plan.find("文件头将改为命例数" + std::to_string(c.fixed.count)),
                  std::string::npos)
            << c.what << ": " << plan;
        ASSERT_TRUE(db.Open(tmp.path(), kCaseKind, &error)) << c.what << ": " << error;
        EXPECT_EQ(db.ReadHeader(), std::optional<StoreHeader>(c.fixed)) << c.what;
        CaseRecord r = SampleRecord(77);
        EXPECT_EQ(db.Add(r, &error), std::optional<std::int32_t>(c.fixed.count))
            << c.what << ": " << error;
    }
}

TEST(CaseRepair, ClearAndImportRefuseAStoreWhoseHeaderMiscounts) {
    TempFolder source;
    {
        MDataBase db;
        ASSERT_TRUE(db.Open(source.path()));
        CaseRecord r = SampleRecord(3);
        ASSERT_TRUE(db.Add(r));
    }
    for (const bool under : {true, false}) {
        TempFolder tmp;
        LayStore(tmp.path(), HeaderFor(under ? 2 : 9), Images(4, {}));
        const auto before = StoreFiles(tmp.path());
        MDataBase db;
        std::string error;
        ASSERT_TRUE(db.OpenForRepair(tmp.path(), &error)) << error;
        EXPECT_FALSE(db.Clear(&error)) << under;
        EXPECT_NE(error.find("bazi cases repair"), std::string::npos) << error;
        EXPECT_FALSE(db.Import(source.path(), &error)) << under;
        EXPECT_NE(error.find("bazi cases repair"), std::string::npos) << error;
        EXPECT_EQ(StoreFiles(tmp.path()), before) << under;
    }
    // A header that cannot be read at all does not stand in the way of clearing.
    TempFolder tmp;
    MDataBase db;
    ASSERT_TRUE(db.Open(tmp.path()));
    writeBytes(DataFile(tmp.path(), 0), "garbage");
    std::string error;
    EXPECT_TRUE(db.Clear(&error)) << error;
    EXPECT_EQ(db.Count(), std::optional<std::int32_t>(0));
}

// The journal a repair of `root` writes, taken from a repair of a copy of it (the
// copy's journal is spent by then; the magic put back makes it live again).
std::string RepairJournal(const fs::path& root) {
    TempFolder copy;
    fs::copy(root, copy.path(), fs::copy_options::recursive);
    MDataBase db;
    std::string plan;
    std::string error;
    EXPECT_TRUE(db.OpenForRepair(copy.path(), &error) && db.Repair(true, plan, &error)) << error;
    std::string journal = readBytes(copy.path() / "dat" / "bazi.jnl");
    EXPECT_EQ(journal.substr(0, 4), std::string(4, '\0'));
    return journal.replace(0, 4, "BZJ1");
}

TEST(CaseRepair, ARepairCutOffAtAnyStepIsFinishedOrNotBegun) {
    const StoreHeader found = HeaderFor(3);
    const StoreHeader fixed = HeaderFor(7, 2);
    struct Case {
        const char* what;
        bool headerWritten;  // the cut came after the new header reached data file 0
        bool torn;           // the cut came while the journal was being written
        StoreHeader after;   // the header once the store is opened again
    };
    const Case cases[] = {
        {"cut while writing the journal", false, true, found},
        {"cut after the journal, before the header", false, false, fixed},
        {"cut after the header, before the journal was spent", true, false, fixed},
    };
    for (const Case& c : cases) {
        TempFolder tmp;
        LayStore(tmp.path(), found, Images(7, {2, 5}));
        const std::string records = FileBytes(DataFile(tmp.path(), 0)).substr(kHeaderBytes);
        std::string journal = RepairJournal(tmp.path());
        if (c.torn) journal.resize(journal.size() / 2);
        writeBytes(tmp.path() / "dat" / "bazi.jnl", journal);
        if (c.headerWritten) Patch(DataFile(tmp.path(), 0), 0, Bytes(EncodeHeader(fixed)));

        MDataBase db;
        std::string error;
        ASSERT_TRUE(db.Open(tmp.path(), kCaseKind, &error)) << c.what << ": " << error;
        EXPECT_EQ(db.ReadHeader(), std::optional<StoreHeader>(c.after)) << c.what;
        EXPECT_EQ(FileBytes(DataFile(tmp.path(), 0)).substr(kHeaderBytes), records) << c.what;
        std::string plan;
        ASSERT_TRUE(db.Repair(true, plan, &error)) << c.what << ": " << error;
        EXPECT_EQ(db.ReadHeader(), std::optional<StoreHeader>(fixed)) << c.what;
    }
}

TEST(CaseRepair, AKilledRepairLeavesTheOldHeaderOrTheNewOne) {
    const StoreHeader found = HeaderFor(3);
    const StoreHeader fixed = HeaderFor(6, 1);
    std::mt19937 rng(7);
    int finished = 0;
    for (int round = 0; round < 60; ++round) {
        TempFolder tmp;
        LayStore(tmp.path(), found, Images(6, {4}));
        const std::string records = FileBytes(DataFile(tmp.path(), 0)).substr(kHeaderBytes);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            MDataBase db;
            std::string plan;
            ::_exit(db.OpenForRepair(tmp.path()) && db.Repair(true, plan) ? 0 : 1);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(rng() % 3000));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        finished += WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 1 : 0;

        MDataBase db;
        std::string error;
        ASSERT_TRUE(db.OpenForRepair(tmp.path(), &error)) << round << ": " << error;
        const auto header = db.ReadHeader(&error);
        ASSERT_TRUE(header) << round << ": " << error;
        EXPECT_TRUE(*header == found || *header == fixed) << round;
        EXPECT_EQ(FileBytes(DataFile(tmp.path(), 0)).substr(kHeaderBytes), records) << round;
        std::string plan;
        ASSERT_TRUE(db.Repair(true, plan, &error)) << round << ": " << error;
        EXPECT_EQ(db.ReadHeader(), std::optional<StoreHeader>(fixed)) << round;
    }
    std::cout << "repair kills: " << 60 - finished << " of 60 before the repair finished\n";
}

}  // namespace
}  // namespace bazi::cases::test
