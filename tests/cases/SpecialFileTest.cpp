// Files of the store that are not regular files (a pipe, a device, a folder) are
// refused at once with a message that says so; no operation waits on them.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "cases/CaseBook.h"
#include "tests/cases/CaseTestSupport.h"

namespace bazi::cases::test {
namespace {

void MakePipe(const fs::path& path) {
    fs::remove(path);
    ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0) << path;
}

struct Special {
    const char* what;
    void (*make)(const fs::path& root);
};

const Special kSpecials[] = {
    {"data file 0 is a pipe", [](const fs::path& root) { MakePipe(DataFile(root, 0)); }},
    {"data file 1 is a pipe",
     [](const fs::path& root) {
         LayStore(root, HeaderFor(50002), {});
         Extend(DataFile(root, 0), 20u + 50000u * 1212u);
         MakePipe(DataFile(root, 1));
     }},
    {"the journal is a pipe", [](const fs::path& root) { MakePipe(root / "dat" / "bazi.jnl"); }},
    {"the lock is a pipe", [](const fs::path& root) { MakePipe(root / "dat" / "bazi.lock"); }},
    {"data file 0 is a device",
     [](const fs::path& root) {
         fs::remove(DataFile(root, 0));
         fs::create_symlink("/dev/zero", DataFile(root, 0));
     }},
    {"data file 0 is a folder",
     [](const fs::path& root) {
         fs::remove(DataFile(root, 0));
         fs::create_directory(DataFile(root, 0));
     }},
};

TEST(CaseSpecialFiles, AreRefusedWithoutWaiting) {
    for (const Special& s : kSpecials) {
        TempFolder tmp;
        {
            MDataBase db;
            ASSERT_TRUE(db.Open(tmp.path())) << s.what;
        }
        s.make(tmp.path());
        MDataBase db;
        std::string error;
        EXPECT_FALSE(db.Open(tmp.path(), kCaseKind, &error)) << s.what;
        EXPECT_NE(error.find("不是普通文件"), std::string::npos) << s.what << ": " << error;

        CaseBook book;
        error.clear();
        EXPECT_FALSE(book.Open(tmp.path(), &error)) << s.what;
        EXPECT_NE(error.find("不是普通文件"), std::string::npos) << s.what << ": " << error;
    }
}

TEST(CaseSpecialFiles, APipeThatAppearsAfterOpeningFailsEveryOperation) {
    TempFolder tmp;
    MDataBase db;
    ASSERT_TRUE(db.Open(tmp.path()));
    CaseRecord r = SampleRecord(1);
    ASSERT_TRUE(db.Add(r));
    MakePipe(DataFile(tmp.path(), 0));
    std::string error;
    EXPECT_FALSE(db.Count(&error));
    EXPECT_NE(error.find("不是普通文件"), std::string::npos) << error;
    EXPECT_EQ(db.Read(0, r, &error), ReadStatus::Failed);
    EXPECT_FALSE(db.Add(r, &error));
    EXPECT_FALSE(db.Write(0, r, &error));
    std::vector<std::int32_t> found;
    EXPECT_FALSE(db.Search(SearchCriteria{}, found, &error));
    TempFolder target;
    EXPECT_FALSE(db.Export(target.path(), &error));
}

}  // namespace
}  // namespace bazi::cases::test
