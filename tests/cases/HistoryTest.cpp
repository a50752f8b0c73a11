// The history: export and import byte for byte, the refusals that protect the
// current store, an import cut off in its swap, and clearing.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "cases/CaseBook.h"
#include "tests/cases/CaseTestSupport.h"
#include "text/GbCodec.h"

namespace bazi::cases::test {
namespace {

// Store A: five cases (one deleted), three reports and a file that is not a report.
void FillStoreA(const fs::path& root) {
    MDataBase db;
    ASSERT_TRUE(db.Open(root));
    for (std::uint32_t i = 0; i < 5; ++i) {
        CaseRecord r = SampleRecord(i);
        ASSERT_TRUE(db.Add(r));
    }
    ASSERT_TRUE(db.Delete(2));
    for (const char* name : {"0.rtf", "1.rtf", "4.rtf"})
        writeBytes(root / "bazi_f" / name, std::string("{\\rtf1 ") + name + "}");
    writeBytes(root / "bazi_f" / "notes.txt", "mine");
}

// Store B: 50,001 slots (two data files) and reports of its own.
void FillStoreB(const fs::path& root) {
    LayStore(root, HeaderFor(50001), {});
    Extend(DataFile(root, 0), 20u + 50000u * 1212u);
    Extend(DataFile(root, 1), 1212u);
    writeBytes(root / "bazi_f" / "7.rtf", "{\\rtf1 B7}");
    writeBytes(root / "bazi_f" / "keep.txt", "keep");
}

// Store A, open, and its files before an import is tried.
struct OpenStoreA {
    OpenStoreA() {
        FillStoreA(folder.path());
        EXPECT_TRUE(store.Open(folder.path()));
        before = StoreFiles(folder.path());
    }
    TempFolder folder;
    MDataBase store;
    std::map<std::string, std::string> before;
};

bool NoStaging(const fs::path& root) {
    return !fs::exists(root / "dat" / "bazi.import") && !fs::exists(root / "bazi_f.import") &&
           !fs::exists(root / "bazi_f.old");
}

TEST(CaseHistory, ExportAndImportAreByteIdentical) {
    TempFolder a, b, exported, again;
    FillStoreA(a.path());
    MDataBase storeA;
    ASSERT_TRUE(storeA.Open(a.path()));
    std::string error;
    ASSERT_TRUE(storeA.Export(exported.path(), &error)) << error;
    const auto expected =
        std::map<std::string, std::string>{{"bazi0.dat", FileBytes(DataFile(a.path(), 0))},
                                           {"bazi_f/0.rtf", "{\\rtf1 0.rtf}"},
                                           {"bazi_f/1.rtf", "{\\rtf1 1.rtf}"},
                                           {"bazi_f/4.rtf", "{\\rtf1 4.rtf}"}};
    EXPECT_EQ(Snapshot(exported.path()), expected);

    FillStoreB(b.path());
    MDataBase storeB;
    ASSERT_TRUE(storeB.Open(b.path()));
    ASSERT_TRUE(storeB.Import(exported.path(), &error)) << error;
    EXPECT_EQ(FileBytes(DataFile(b.path(), 0)), FileBytes(DataFile(a.path(), 0)));
    EXPECT_FALSE(fs::exists(DataFile(b.path(), 1)));          // the old store's second file
    EXPECT_FALSE(fs::exists(b / "bazi_f" / "7.rtf"));         // the old store's report
    EXPECT_EQ(readBytes(b / "bazi_f" / "keep.txt"), "keep");  // not a report: stays
    EXPECT_EQ(readBytes(b / "bazi_f" / "4.rtf"), "{\\rtf1 4.rtf}");
    EXPECT_TRUE(NoStaging(b.path()));
    EXPECT_EQ(storeB.Count().value_or(-1), 5);

    ASSERT_TRUE(storeB.Export(again.path(), &error)) << error;
    EXPECT_EQ(Snapshot(again.path()), expected);
}

TEST(CaseHistory, ExportingOverAnExportReplacesItsFilesAndKeepsTargetOnlyReports) {
    TempFolder a, target;
    FillStoreA(a.path());
    writeBytes(target / "bazi0.dat", "old");
    fs::create_directories(target / "bazi_f");
    writeBytes(target / "bazi_f" / "0.rtf", "old");
    writeBytes(target / "bazi_f" / "99.rtf", "only here");
    MDataBase db;
    ASSERT_TRUE(db.Open(a.path()));
    ASSERT_TRUE(db.Export(target.path()));
    EXPECT_EQ(FileBytes(target / "bazi0.dat"), FileBytes(DataFile(a.path(), 0)));
    EXPECT_EQ(readBytes(target / "bazi_f" / "0.rtf"), "{\\rtf1 0.rtf}");
    EXPECT_EQ(readBytes(target / "bazi_f" / "99.rtf"), "only here");
}

TEST(CaseHistory, AStoreOf120000RecordsExportsThreeDataFiles) {
    TempFolder root, target;
    LayStore(root.path(), HeaderFor(120000), {});
    Extend(DataFile(root.path(), 0), 20u + 50000u * 1212u);
    Extend(DataFile(root.path(), 1), 50000u * 1212u);
    Extend(DataFile(root.path(), 2), 20000u * 1212u);
    MDataBase db;
    std::string error;
    ASSERT_TRUE(db.Open(root.path(), kCaseKind, &error)) << error;
    ASSERT_TRUE(db.Export(target.path(), &error)) << error;
    EXPECT_EQ(target.names(),
              (std::vector<std::string>{"bazi0.dat", "bazi1.dat", "bazi2.dat", "bazi_f"}));
    EXPECT_EQ(fs::file_size(target / "bazi2.dat"), 20000u * 1212u);
    EXPECT_EQ(FileBytes(target / "bazi0.dat").substr(0, 20),
              FileBytes(DataFile(root.path(), 0)).substr(0, 20));
}

TEST(CaseHistory, ExportRefusesTheStoresOwnFolders) {
    TempFolder root;
    FillStoreA(root.path());
    fs::create_symlink(root / "dat", root / "link-to-dat");
    MDataBase db;
    ASSERT_TRUE(db.Open(root.path()));
    const auto before = Snapshot(root.path());
    for (const fs::path& target :
         {root.path(), root / "dat", root / "dat" / "sub", root / "bazi_f", root / "bazi_f" / "x",
          root / "link-to-dat", root / "link-to-dat" / "y"}) {
        std::string error;
        EXPECT_FALSE(db.Export(target, &error)) << target;
        EXPECT_EQ(error, "不能导出到命例库自己的文件夹: " + target.string());
    }
    EXPECT_EQ(Snapshot(root.path()), before);
    EXPECT_FALSE(fs::exists(root / "dat" / "sub"));
    std::string error;
    EXPECT_TRUE(db.Export(root / "backup", &error)) << error;  // beside them is fine
}

TEST(CaseHistory, ImportingFromAFolderWithoutReportsDropsTheOldReports) {
    TempFolder a, b, exported;
    FillStoreA(a.path());
    MDataBase storeA;
    ASSERT_TRUE(storeA.Open(a.path()));
    ASSERT_TRUE(storeA.Export(exported.path()));
    fs::remove_all(exported / "bazi_f");
    FillStoreB(b.path());
    MDataBase storeB;
    ASSERT_TRUE(storeB.Open(b.path()));
    std::string error;
    // The path of data file 0 names the history as well as its folder.
    ASSERT_TRUE(storeB.Import(exported / "bazi0.dat", &error)) << error;
    EXPECT_EQ(storeB.Count().value_or(-1), 5);
    EXPECT_FALSE(fs::exists(b / "bazi_f" / "7.rtf"));
    EXPECT_TRUE(fs::exists(b / "bazi_f" / "keep.txt"));
}

TEST(CaseHistory, ABadSourceIsRefusedAndTheStoreStaysAsItWas) {
    OpenStoreA a;
    const TempFolder& b = a.folder;
    MDataBase& store = a.store;
    const auto& before = a.before;

    struct Case {
        const char* what;
        void (*make)(const fs::path& folder);
        const char* file;     // the path given, relative to the source folder
        std::string message;  // expected start of the message, after the path is cut
    };
    const Case cases[] = {
        {"no such folder", [](const fs::path&) {}, "nowhere", "找不到要导入的历史记录"},
        {"another file than data file 0",
         [](const fs::path& f) { writeBytes(f / "other.dat", Bytes(EncodeHeader(HeaderFor(0)))); },
         "other.dat", "只能导入导出的历史记录"},
        {"no data file 0", [](const fs::path&) {}, "", "找不到历史记录的数据文件"},
        {"truncated header", [](const fs::path& f) { writeBytes(f / "bazi0.dat", "0123456789"); },
         "", "这不是命例的历史记录"},
        {"another kind",
         [](const fs::path& f) {
             StoreHeader h = HeaderFor(0);
             h.kind = 3;
             writeBytes(f / "bazi0.dat", Bytes(EncodeHeader(h)));
         },
         "", "这是另一种资料（种类3）"},
        {"a kind out of range",
         [](const fs::path& f) {
             StoreHeader h = HeaderFor(0);
             h.kind = 200;
             writeBytes(f / "bazi0.dat", Bytes(EncodeHeader(h)));
         },
         "", "这不是命例的历史记录"},
        {"count larger than the file",
         [](const fs::path& f) {
             writeBytes(f / "bazi0.dat",
                        Bytes(EncodeHeader(HeaderFor(3))) + Bytes(ImageOf(SampleRecord(1))));
         },
         "", "历史记录已损坏"},
        {"file count not matching",
         [](const fs::path& f) {
             StoreHeader h = HeaderFor(0);
             h.fileCount = 2;
             writeBytes(f / "bazi0.dat", Bytes(EncodeHeader(h)));
         },
         "", "历史记录已损坏"},
        {"negative count",
         [](const fs::path& f) {
             StoreHeader h = HeaderFor(0);
             h.count = -5;
             writeBytes(f / "bazi0.dat", Bytes(EncodeHeader(h)));
         },
         "", "历史记录已损坏"},
        {"second data file missing",
         [](const fs::path& f) {
             writeBytes(f / "bazi0.dat", Bytes(EncodeHeader(HeaderFor(50001))));
             Extend(f / "bazi0.dat", 20u + 50000u * 1212u);
         },
         "", "历史记录不完整"},
        {"data file longer than 50,000 records",
         [](const fs::path& f) {
             writeBytes(f / "bazi0.dat", Bytes(EncodeHeader(HeaderFor(1))));
             Extend(f / "bazi0.dat", 20u + 50001u * 1212u);
         },
         "", "历史记录已损坏"},
    };
    // The store's own folders are not a history to import.
    for (const fs::path& own : {b.path(), b / "dat", b / "dat" / "bazi0.dat", b / "bazi_f"}) {
        std::string error;
        EXPECT_FALSE(store.Import(own, &error)) << own;
        EXPECT_EQ(error, "不能从命例库自己的文件夹导入: " + own.string()) << own;
    }
    EXPECT_EQ(StoreFiles(b.path()), before);
    for (const Case& c : cases) {
        TempFolder source;
        c.make(source.path());
        std::string error;
        EXPECT_FALSE(store.Import(source / c.file, &error)) << c.what;
        EXPECT_EQ(error.rfind(c.message, 0), 0u) << c.what << ": " << error;
        EXPECT_EQ(StoreFiles(b.path()), before) << c.what;
        EXPECT_TRUE(NoStaging(b.path())) << c.what;
    }
}

TEST(CaseHistory, ADamagedExportIsRefusedAndTheOldReportsStay) {
    OpenStoreA a;
    MDataBase& store = a.store;

    struct Case {
        const char* what;
        void (*spoil)(const fs::path& exported);
        std::string message;  // a part of the message
    };
    const Case cases[] = {
        {"a flipped record",
         [](const fs::path& f) {
             std::string bytes = FileBytes(f / "bazi0.dat");
             bytes[20 + 1212 * 3 + 34] = 13;  // case 3: month 13
             bytes[20 + 1212 * 4 + 38] = 24;  // case 4: hour 24
             writeBytes(f / "bazi0.dat", bytes);
         },
         "第3、4号命例已损坏，不能导入"},
        {"a report that is a folder",
         [](const fs::path& f) {
             fs::remove(f / "bazi_f" / "1.rtf");
             fs::create_directory(f / "bazi_f" / "1.rtf");
         },
         "1.rtf不是普通文件，不能导入"},
        {"reports that are a pipe and a folder",
         [](const fs::path& f) {
             fs::remove(f / "bazi_f" / "4.rtf");
             ASSERT_EQ(::mkfifo((f / "bazi_f" / "4.rtf").c_str(), 0644), 0);
             fs::create_directory(f / "bazi_f" / "9.rtf");
         },
         "4.rtf、9.rtf不是普通文件，不能导入"},
        {"bazi_f a file",
         [](const fs::path& f) {
             fs::remove_all(f / "bazi_f");
             writeBytes(f / "bazi_f", "x");
         },
         "它不是文件夹，不能导入"},
    };
    for (const Case& c : cases) {
        TempFolder exported;
        ASSERT_TRUE(store.Export(exported.path()));
        c.spoil(exported.path());
        std::string error;
        EXPECT_FALSE(store.Import(exported.path(), &error)) << c.what;
        EXPECT_EQ(error.rfind("历史记录已损坏", 0), 0u) << c.what << ": " << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
        EXPECT_EQ(StoreFiles(a.folder.path()), a.before) << c.what;
        EXPECT_TRUE(NoStaging(a.folder.path())) << c.what;
    }
}

TEST(CaseHistory, AnImportCutOffInItsSwapIsFinishedByTheNextOperation) {
    TempFolder a, b;
    FillStoreA(a.path());
    const std::string newFile0 = FileBytes(DataFile(a.path(), 0));

    struct Case {
        const char* what;
        bool ready;
        bool file0Moved;  // the swap got past the data files
    };
    for (const Case& c : {Case{"staged, not ready: discarded", false, false},
                          Case{"ready, nothing swapped yet", true, false},
                          Case{"ready, data files swapped", true, true}}) {
        fs::remove_all(b.path() / "dat");
        fs::remove_all(b.path() / "bazi_f");
        FillStoreB(b.path());
        const auto old = StoreFiles(b.path());
        const fs::path stage = b / "dat" / "bazi.import";
        fs::create_directories(stage);
        fs::create_directories(b / "bazi_f.import");
        writeBytes(b / "bazi_f.import" / "0.rtf", "{\\rtf1 new}");
        if (c.file0Moved) {
            writeBytes(DataFile(b.path(), 0), newFile0);
        } else {
            writeBytes(stage / "bazi0.dat", newFile0);
        }
        if (c.ready) writeBytes(stage / "ready", "1");

        MDataBase db;
        std::string error;
        ASSERT_TRUE(db.Open(b.path(), kCaseKind, &error)) << c.what << ": " << error;
        EXPECT_TRUE(NoStaging(b.path())) << c.what;
        if (!c.ready) {
            EXPECT_EQ(StoreFiles(b.path()), old) << c.what;
            continue;
        }
        EXPECT_EQ(FileBytes(DataFile(b.path(), 0)), newFile0) << c.what;
        EXPECT_FALSE(fs::exists(DataFile(b.path(), 1))) << c.what;
        EXPECT_EQ(readBytes(b / "bazi_f" / "0.rtf"), "{\\rtf1 new}") << c.what;
        EXPECT_FALSE(fs::exists(b / "bazi_f" / "7.rtf")) << c.what;
        EXPECT_TRUE(fs::exists(b / "bazi_f" / "keep.txt")) << c.what;
        EXPECT_EQ(db.Count().value_or(-1), 5) << c.what;
    }
}

TEST(CaseHistory, ClearingLeavesAFreshStoreTheCategoriesAndOtherFiles) {
    TempFolder root;
    FillStoreA(root.path());
    writeBytes(DataFile(root.path(), 1), "stale");
    writeBytes(root / "bazi_f" / "X.RTF", "upper case");
    const std::string ini = text::Utf8ToGb("[classes]\r\ncount=1\r\n1=朋友\r\n").value();
    writeBytes(root / "dat" / "bzinit.ini", ini);
    CaseBook book;
    ASSERT_TRUE(book.Open(root.path()));
    const BookResult cleared = book.ClearHistory();
    ASSERT_TRUE(cleared.ok) << cleared.message;
    EXPECT_EQ(cleared.message, "清除完成,请重启软件。");
    EXPECT_EQ(FileBytes(DataFile(root.path(), 0)), Bytes(EncodeHeader(StoreHeader{})));
    EXPECT_FALSE(fs::exists(DataFile(root.path(), 1)));
    EXPECT_EQ(root.names(), (std::vector<std::string>{"bazi_f", "dat"}));
    std::vector<std::string> reports;
    for (const auto& e : fs::directory_iterator(root / "bazi_f"))
        reports.push_back(e.path().filename().string());
    EXPECT_EQ(reports, std::vector<std::string>{"notes.txt"});
    EXPECT_EQ(readBytes(root / "dat" / "bzinit.ini"), ini);

    std::vector<CategoryNode> tree;
    std::vector<std::int32_t> numbers;
    ASSERT_TRUE(book.StartupNumbers(numbers));
    ASSERT_TRUE(book.BuildTree(numbers, tree));
    ASSERT_EQ(tree.size(), 1u);
    EXPECT_EQ(tree[0].name, "朋友");
    EXPECT_TRUE(tree[0].cases.empty());
}

}  // namespace
}  // namespace bazi::cases::test
