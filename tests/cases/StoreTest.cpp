// The case store: its files byte for byte, the slot arithmetic across data files,
// deletion and reuse, and the refusals of out-of-range slots.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>

#include <bit>
#include <cmath>
#include <cstring>

#include "cases/CaseBook.h"
#include "cases/MDataBase.h"
#include "cases/StoreFiles.h"
#include "tests/cases/CaseTestSupport.h"
#include "text/GbCodec.h"

namespace bazi::cases::test {
namespace {

// Tests the case store from both sides: through its calls, and through the raw bytes of its files,
// which are compared with hand-built little-endian strings. Most tests use a fixture that opens a
// new store in a temporary folder, then add, delete, read or write by slot number and look at the
// header's counters afterwards. Others lay down prepared files first, to get states the calls
// would not easily produce: foreign records, a nearly full data file, wrong counters or a leftover
// journal. The last ones exercise the text matching and the mapped file reads directly.
std::string Le16(std::int16_t v) {
    const auto u = static_cast<std::uint16_t>(v);
    return {static_cast<char>(u & 0xFF), static_cast<char>(u >> 8)};
}
// Shifting puts the low byte first whatever the host's byte order: 50000 is 0xC350 and becomes 50
// C3 00 00.
std::string Le32(std::uint32_t v) {
    std::string s;
    for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
    return s;
}

class CaseStore : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(db.Open(tmp.path(), kCaseKind, &error)) << error;
    }
    // A failed read is recorded and replaced by a default header, so the caller's comparison still
    // runs and the test goes on.
    StoreHeader Header() {
        std::string error;
        const auto header = db.ReadHeader(&error);
        EXPECT_TRUE(header) << error;
        return header.value_or(StoreHeader{});
    }
    // Returns the slot the store chose, or -1 after a failure, which no real slot can equal.
    std::int32_t Add(std::uint32_t seed) {
        CaseRecord record = SampleRecord(seed);
        std::string error;
        const auto n = db.Add(record, &error);
        EXPECT_TRUE(n) << error;
        return n.value_or(-1);
    }
    void Delete(std::int32_t n) {
        std::string error;
        EXPECT_TRUE(db.Delete(n, &error)) << error;
    }

    TempFolder tmp;
    MDataBase db;
};

TEST_F(CaseStore, NewStoreHoldsOnlyTheHeaderAndTheFirstAddMakesSlotZero) {
    EXPECT_TRUE(fs::is_directory(tmp / "bazi_f"));
    const std::string fresh = FileBytes(DataFile(tmp.path(), 0));
    // The explicit length is needed: the literal starts with a NUL, so without it the expected
    // string would be empty.
    EXPECT_EQ(fresh, std::string("\0\0\0\0"
                                 "\0\0\0\0"
                                 "\0\0\0\0"
                                 "\0\0"
                                 "\x01\0"
                                 "\0\0\0\0",
                                 20));
    EXPECT_EQ(Header(), StoreHeader{});

    CaseRecord record = SampleRecord(7);
    // Both values are wrong on purpose. Add must replace them in the caller's record as well as in
    // the file, or the comparison with the record read back would fail.
    record.recordNumber = 99;
    record.deleted = 1;
    std::string error;
    ASSERT_EQ(db.Add(record, &error), 0) << error;
    EXPECT_EQ(record.recordNumber, 0u);
    EXPECT_EQ(record.deleted, 0);
    EXPECT_EQ(fs::file_size(DataFile(tmp.path(), 0)), 20u + 1212u);
    EXPECT_EQ(Header().count, 1);

    CaseRecord back;
    ASSERT_EQ(db.Read(0, back, &error), ReadStatus::Ok) << error;
    EXPECT_EQ(back, record);
}

// Offsets within the 1212 bytes: slot number 0, deleted mark 4, name 5 (12 bytes), category 17 (15
// bytes), year 32, month to minute 34 to 41, lunar, leap and male 42 to 44, province 46, city 48,
// longitude 52, latitude 56, note 60 (1002 bytes). Bytes 45, 50, 51 and 1062 to 1211 are reserved
// and stay zero in a new record.
TEST_F(CaseStore, RecordBytesFollowTheLayout) {
    CaseRecord r;
    r.name = "张三";
    r.category = "Ab类";
    r.year = -119;  // 120 BC
    r.month = 5;
    r.day = 6;
    r.hour = 23;
    r.minute = 59;
    r.lunar = 1;
    r.leap = 1;
    r.male = 0;
    r.province = 34;
    r.city = -1;
    r.longitude = 116.4f;
    r.latitude = -39.5f;
    r.note = "备注:\r\n第二行";
    std::string error;
    ASSERT_EQ(db.Add(r, &error), 0) << error;
    const std::string file = FileBytes(DataFile(tmp.path(), 0));
    ASSERT_EQ(file.size(), 20u + 1212u);
    const std::string rec = file.substr(20);
    EXPECT_EQ(rec.substr(0, 4), Le32(0));
    EXPECT_EQ(rec[4], 0);
    EXPECT_EQ(rec.substr(5, 12), std::string("\xD5\xC5\xC8\xFD\0\0\0\0\0\0\0\0", 12));
    EXPECT_EQ(rec.substr(17, 15), std::string("Ab\xC0\xE0\0\0\0\0\0\0\0\0\0\0\0", 15));
    EXPECT_EQ(rec.substr(32, 2), Le16(-119));
    // -119 is 0xFF89 as an unsigned 16-bit value, hence 89 FF. The literal bytes also check Le16
    // itself.
    EXPECT_EQ(rec.substr(32, 2), std::string("\x89\xFF", 2));
    EXPECT_EQ(rec.substr(34, 8), Le16(5) + Le16(6) + Le16(23) + Le16(59));
    EXPECT_EQ(rec.substr(42, 4), std::string("\x01\x01\x00\x00", 4));
    EXPECT_EQ(rec.substr(46, 6), Le16(34) + Le16(-1) + std::string(2, '\0'));
    EXPECT_EQ(rec.substr(52, 4), Le32(std::bit_cast<std::uint32_t>(116.4f)));
    EXPECT_EQ(rec.substr(56, 4), Le32(std::bit_cast<std::uint32_t>(-39.5f)));
    const std::string note = text::Utf8ToGb(r.note).value();
    EXPECT_EQ(rec.substr(60, note.size()), note);
    EXPECT_EQ(rec.substr(60 + note.size()), std::string(1212 - 60 - note.size(), '\0'));
}

TEST_F(CaseStore, ARecordOfAnotherProgramReadsAndKeepsItsReservedBytesWhenRewritten) {
    // Garbage after the terminators, a name that fills its field without one (a
    // character cut by the forced terminator) and reserved bytes in use.
    RecordImage image = ImageOf(SampleRecord(3));
    // Six characters fill all 12 bytes. Reading keeps 11, so B0, the first half of the sixth
    // character, is left over and must go too.
    std::memcpy(image.data() + 5, "\xD5\xC5\xC8\xFD\xC0\xEE\xCB\xC4\xCD\xF5\xB0\xA1", 12);
    std::memcpy(image.data() + 17, "Ab\0junk", 7);
    image[45] = 0x5A;
    image[50] = 0x11;
    image[51] = 0x22;
    // The values run from 38 to 187 after the cast and are never zero, so a reserved byte that
    // gets cleared is noticed.
    for (std::size_t i = 1062; i < 1212; ++i) image[i] = static_cast<std::uint8_t>(i);
    LayStore(tmp.path(), HeaderFor(1), {image});

    CaseRecord r;
    std::string error;
    ASSERT_EQ(db.Read(0, r, &error), ReadStatus::Ok) << error;
    EXPECT_EQ(r.name, "张三李四王");  // 11 bytes kept, the cut half dropped
    EXPECT_EQ(r.category, "Ab");

    r.note = "改过";
    ASSERT_TRUE(db.Write(0, r, &error)) << error;
    const std::string rec = FileBytes(DataFile(tmp.path(), 0)).substr(20);
    EXPECT_EQ(rec[45], 0x5A);
    EXPECT_EQ(rec.substr(50, 2), "\x11\x22");
    EXPECT_EQ(rec.substr(1062), Bytes(image).substr(1062));
}

TEST_F(CaseStore, Records49999And50000SitOnEitherSideOfTheFileBoundary) {
    // 49,999 slots laid down sparse (their content is not read), then two Adds.
    LayStore(tmp.path(), HeaderFor(49999), {});
    // File 0 holds 50,000 records behind its 20-byte header, so slot 49999 starts at 20 + 49999 *
    // 1212 and is the last to fit. Slot 50000 starts file 1 at offset 0. That file appears only
    // with the add that needs it, not when file 0 becomes full.
    Extend(DataFile(tmp.path(), 0), 20u + 49999u * 1212u);
    EXPECT_EQ(Add(1), 49999);
    EXPECT_EQ(fs::file_size(DataFile(tmp.path(), 0)), 20u + 50000u * 1212u);
    EXPECT_FALSE(fs::exists(DataFile(tmp.path(), 1)));
    EXPECT_EQ(Header().fileCount, 1);

    EXPECT_EQ(Add(2), 50000);
    EXPECT_EQ(fs::file_size(DataFile(tmp.path(), 1)), 1212u);  // no header in file 1
    // The number inside a record is the slot in the whole store, not its position within the data
    // file.
    EXPECT_EQ(readBytes(DataFile(tmp.path(), 1)).substr(0, 4), Le32(50000));
    EXPECT_EQ(Header().count, 50001);
    EXPECT_EQ(Header().fileCount, 2);

    CaseRecord r;
    std::string error;
    ASSERT_EQ(db.Read(49999, r, &error), ReadStatus::Ok) << error;
    EXPECT_EQ(r.name, SampleRecord(1).name);
    ASSERT_EQ(db.Read(50000, r, &error), ReadStatus::Ok) << error;
    EXPECT_EQ(r.name, SampleRecord(2).name);
    EXPECT_EQ(FileBytes(DataFile(tmp.path(), 0)).substr(20 + 49999u * 1212u, 4), Le32(49999));
}

TEST_F(CaseStore, The30thDeletionStartsReuseAndThe30ReusesFillFromTheLowestSlot) {
    for (std::uint32_t i = 0; i < 40; ++i) ASSERT_EQ(Add(i), static_cast<std::int32_t>(i));
    // Deleted out of order: reuse still goes from the lowest slot up.
    std::vector<std::int32_t> deleted;
    for (std::int32_t n = 38; n >= 10; --n) deleted.push_back(n);  // 29 slots
    for (const std::int32_t n : deleted) Delete(n);
    EXPECT_EQ(Header().deletedCount, 29);
    EXPECT_EQ(Header().reuseFlag, 0);
    EXPECT_EQ(Add(100), 40);  // still appended

    // Slots 10 to 38 make 29 deletions, and the add before this one still appended as slot 40.
    // Slot 3 is the 30th: it switches reuse on and, though deleted last, is filled first.
    Delete(3);  // the 30th
    EXPECT_EQ(Header().deletedCount, 30);
    EXPECT_EQ(Header().reuseFlag, 1);

    std::vector<std::int32_t> expected = {3};
    for (std::int32_t n = 10; n <= 38; ++n) expected.push_back(n);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(Add(200 + static_cast<std::uint32_t>(i)), expected[i]) << "reuse " << i;
        // Thirty deletions start reuse, but falling below thirty does not stop it: the flag stays
        // on until the last deleted slot is filled.
        EXPECT_EQ(Header().reuseFlag, i + 1 < expected.size() ? 1 : 0);
    }
    EXPECT_EQ(Header().deletedCount, 0);
    EXPECT_EQ(Header().count, 41);
    EXPECT_EQ(Add(300), 41);  // appending again

    CaseRecord r;
    std::string error;
    ASSERT_EQ(db.Read(3, r, &error), ReadStatus::Ok) << error;
    EXPECT_EQ(r.name, SampleRecord(200).name);
}

TEST_F(CaseStore, ReadOfMinusOneCountAndADeletedSlotIsMissingAndLeavesTheBuffer) {
    for (std::uint32_t i = 0; i < 3; ++i) Add(i);
    Delete(1);
    const CaseRecord untouched = SampleRecord(42);
    // With three slots, 3 is the first number past the end, and 50000 belongs to a data file that
    // does not exist.
    for (const std::int32_t n : {-1, 1, 3, 50000}) {
        CaseRecord r = untouched;
        std::string error;
        EXPECT_EQ(db.Read(n, r, &error), ReadStatus::Missing) << n;
        EXPECT_EQ(r, untouched) << n;
    }
}

TEST_F(CaseStore, DeleteChecksTheRangeAndCountsASlotOnce) {
    for (std::uint32_t i = 0; i < 3; ++i) Add(i);
    const std::string before = FileBytes(DataFile(tmp.path(), 0));
    for (const std::int32_t n : {-1, 3, 100000}) {
        std::string error;
        EXPECT_FALSE(db.Delete(n, &error)) << n;
        EXPECT_EQ(error, "没有第" + std::to_string(n) + "号命例。");
    }
    EXPECT_EQ(FileBytes(DataFile(tmp.path(), 0)), before);

    Delete(2);
    // Deleting a deleted slot succeeds but must not count again, because the count decides when
    // reuse starts.
    Delete(2);
    EXPECT_EQ(Header().deletedCount, 1);
}

TEST_F(CaseStore, AReuseScanThatFindsNoDeletedSlotAppends) {
    // The header counts 30 deleted slots that are not there.
    StoreHeader header = HeaderFor(2, 30);
    LayStore(tmp.path(), header, {ImageOf(SampleRecord(0)), ImageOf(SampleRecord(1))});
    // Finding nothing to reuse, the add takes the next new slot, 2, and clears the wrong counters.
    // It must not fall back on overwriting a live record.
    EXPECT_EQ(Add(5), 2);
    EXPECT_EQ(Header().deletedCount, 0);
    EXPECT_EQ(Header().reuseFlag, 0);
    CaseRecord r;
    ASSERT_EQ(db.Read(0, r), ReadStatus::Ok);
    EXPECT_EQ(r.name, SampleRecord(0).name);
}

TEST_F(CaseStore, WriteRefusesADeletedSlotAndOneOutsideTheStore) {
    Add(0);
    Add(1);
    Delete(1);
    CaseRecord r = SampleRecord(9);
    std::string error;
    EXPECT_FALSE(db.Write(1, r, &error));
    EXPECT_EQ(error, "第1号命例已经删除，不能再写入。");
    // Slot 2 equals the count. Write only replaces existing records; growing the store is left to
    // Add.
    EXPECT_FALSE(db.Write(2, r, &error));
    EXPECT_FALSE(db.Write(-1, r, &error));
    ASSERT_TRUE(db.Write(0, r, &error)) << error;
    CaseRecord back;
    ASSERT_EQ(db.Read(0, back), ReadStatus::Ok);
    EXPECT_EQ(back.name, r.name);
}

TEST_F(CaseStore, TextsThatDoNotFitAreRefusedAndNothingIsWritten) {
    struct Case {
        const char* what;
        void (*spoil)(CaseRecord&);
        const char* message;
    };
    // Lengths are counted in GB bytes, and each field keeps one byte for its terminator: six
    // characters need 12 bytes where 11 fit, and seven plus a letter need 15 where 14 fit. A
    // stored year of -850 is 851 BC, one below the lowest accepted, -849. A null message means
    // that only the refusal is checked, not its wording.
    const Case cases[] = {
        {"name of 12 bytes", [](CaseRecord& r) { r.name = "张三李四王五"; },
         "姓名太长：最多11个字节（一个汉字两个字节）"},
        {"category of 15 bytes", [](CaseRecord& r) { r.category = "一二三四五六七A"; },
         "类别太长：最多14个字节（一个汉字两个字节）"},
        {"note of 1002 bytes", [](CaseRecord& r) { r.note = std::string(1002, 'x'); },
         "附加信息太长：最多1001个字节（一个汉字两个字节）"},
        {"NUL inside", [](CaseRecord& r) { r.name = std::string("a\0b", 3); }, "姓名含有空字符"},
        {"month 13", [](CaseRecord& r) { r.month = 13; }, "命例资料不对：月份13不对"},
        {"year -850", [](CaseRecord& r) { r.year = -850; }, "命例资料不对：年份-850超出范围"},
        {"NaN longitude", [](CaseRecord& r) { r.longitude = std::nanf(""); }, nullptr},
    };
    for (const Case& c : cases) {
        const std::string before = FileBytes(DataFile(tmp.path(), 0));
        CaseRecord r = SampleRecord(1);
        c.spoil(r);
        std::string error;
        EXPECT_FALSE(db.Add(r, &error)) << c.what;
        if (c.message) {
            EXPECT_EQ(error, c.message) << c.what;
        }
        EXPECT_EQ(FileBytes(DataFile(tmp.path(), 0)), before) << c.what;
    }
    CaseRecord fits = SampleRecord(1);
    fits.name = "张三李四王a";  // 11 bytes
    fits.note = std::string(1001, 'x');
    EXPECT_TRUE(db.Add(fits));
}

TEST_F(CaseStore, YearsBeforeTheCommonEraAreStoredAstronomically) {
    struct Case {
        std::int16_t stored;
        std::string shown;
    };
    // Stored years of 0 and below are shown one lower, so 0 appears as -1 and -119 as -120, while
    // positive years are unchanged.
    for (const Case& c : {Case{0, "-1"}, Case{-119, "-120"}, Case{1, "1"}, Case{-849, "-850"}}) {
        CaseRecord r = SampleRecord(1);
        r.name = "古";
        r.lunar = 0;
        r.year = c.stored;
        const auto n = db.Add(r);
        ASSERT_TRUE(n);
        CaseRecord back;
        ASSERT_EQ(db.Read(*n, back), ReadStatus::Ok);
        EXPECT_EQ(back.year, c.stored);
        EXPECT_EQ(CaseNodeText(back, *n), "古  公" + c.shown + "-" + std::to_string(r.month) + "-" +
                                              std::to_string(r.day) + "|" + std::to_string(*n));
    }
}

TEST_F(CaseStore, ASecondProgramHoldingTheLockMakesOperationsBusy) {
    Add(0);
    const std::string before = FileBytes(DataFile(tmp.path(), 0));
    // The lock belongs to the opened file, not to the process, so a second open here conflicts
    // with the store just as another program would. Without O_CREAT, it also requires that the
    // store has already made the lock file.
    const int holder = ::open((tmp / "dat" / "bazi.lock").c_str(), O_RDWR);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(::flock(holder, LOCK_EX), 0);
    // Kept short because each refused call below may wait this long before giving up.
    db.SetLockWait(std::chrono::milliseconds(30));
    CaseRecord r = SampleRecord(1);
    std::string error;
    EXPECT_FALSE(db.Add(r, &error));
    EXPECT_EQ(error, kBusyMessage);
    // Busy must come back as Failed, not Missing, or a caller would take an existing record for a
    // deleted one.
    EXPECT_EQ(db.Read(0, r, &error), ReadStatus::Failed);
    EXPECT_EQ(error, kBusyMessage);
    EXPECT_EQ(FileBytes(DataFile(tmp.path(), 0)), before);
    ::close(holder);
    EXPECT_TRUE(db.Add(r, &error)) << error;
}

TEST_F(CaseStore, AFullDiskIsReportedAndLeavesTheStoreAsItWas) {
    for (std::uint32_t i = 0; i < 3; ++i) Add(i);
    const std::string before = FileBytes(DataFile(tmp.path(), 0));
    // A file-size limit stands in for a full disk: the next record does not fit.
    struct rlimit old {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    // Going over the limit raises SIGXFSZ, which by default ends the process. Ignored, it lets the
    // write fail with an error the store can report.
    const auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit = old;
    // The file has 20 + 3 * 1212 = 3656 bytes, so the limit is 3756 and a fourth record of 1212
    // cannot fit. The journal entry is far smaller than the limit.
    limit.rlim_cur = before.size() + 100;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    CaseRecord r = SampleRecord(8);
    std::string error;
    // Limit and handler apply to the whole process, so both are restored before the first check; a
    // check that returned early would leave later tests unable to write.
    const auto n = db.Add(r, &error);
    ::setrlimit(RLIMIT_FSIZE, &old);
    ::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(n);
    EXPECT_NE(error.find("无法写入文件"), std::string::npos) << error;
    EXPECT_EQ(FileBytes(DataFile(tmp.path(), 0)).substr(0, before.size()), before);
    EXPECT_EQ(Header().count, 3);
    EXPECT_EQ(Add(9), 3);  // the uncounted bytes are simply overwritten
}

TEST(CaseStoreOpen, ReportsFoldersThatCannotBeMadeAndKindsItDoesNotOpen) {
    TempFolder tmp;
    writeBytes(tmp / "file", "x");
    MDataBase db;
    std::string error;
    EXPECT_FALSE(db.Open(tmp / "file", kCaseKind, &error));
    EXPECT_NE(error.find("无法建立文件夹"), std::string::npos) << error;
    EXPECT_FALSE(db.IsOpen());
    // A kind that is not opened must be refused before any folder is created.
    EXPECT_FALSE(db.Open(tmp.path(), 1, &error));
    EXPECT_FALSE(fs::exists(tmp / "dat"));
    CaseRecord r;
    EXPECT_FALSE(db.Add(r, &error));
    EXPECT_EQ(error, "命例库还没有打开。");
}

TEST(CaseStoreJournal, AChangeCutOffAfterItsJournalIsFinishedByTheNextOperation) {
    TempFolder tmp;
    const RecordImage first = ImageOf(SampleRecord(0));
    LayStore(tmp.path(), HeaderFor(1), {first});

    // The journal an Add of slot 1 writes before it touches the store.
    RecordImage added = ImageOf(SampleRecord(5));
    added[0] = 1;
    // Builds the entry in order: mark, slot number, header before the change, header after it, the
    // new record, and a hash over everything so far. Torn flips one bit of the hash, so the entry
    // is complete in length but fails its check.
    auto journal = [&](const StoreHeader& before, const StoreHeader& after, bool torn) {
        std::string entry = "BZJ1" + Le32(1) + Bytes(EncodeHeader(before)) +
                            Bytes(EncodeHeader(after)) + Bytes(added);
        std::uint32_t hash = 2166136261u;
        for (const char c : entry) {
            // The cast matters where char is signed: a byte of 0x80 or above would otherwise be
            // sign-extended and change the upper bits of the hash too.
            hash ^= static_cast<std::uint8_t>(c);
            hash *= 16777619u;
        }
        entry += Le32(torn ? hash ^ 1 : hash);
        writeBytes(tmp / "dat" / "bazi.jnl", entry);
    };
    struct Case {
        const char* what;
        StoreHeader before;
        bool torn;
        bool applied;
    };
    // An entry is applied only if its hash is right and its first header matches the store's; with
    // a count of 7 against 1 it does not. An entry with a right hash then has its mark zeroed,
    // applied or not, while a torn one keeps its mark.
    const Case cases[] = {
        {"torn journal", HeaderFor(1), true, false},
        {"journal of another store", HeaderFor(7), false, false},
        {"complete journal", HeaderFor(1), false, true},
    };
    for (const Case& c : cases) {
        // Laid down anew for each case, so that no case depends on what the one before left in the
        // store.
        LayStore(tmp.path(), HeaderFor(1), {first});
        journal(c.before, HeaderFor(2), c.torn);
        MDataBase db;
        std::string error;
        ASSERT_TRUE(db.Open(tmp.path(), kCaseKind, &error)) << c.what << ": " << error;
        EXPECT_EQ(db.Count().value_or(-1), c.applied ? 2 : 1) << c.what;
        CaseRecord r;
        EXPECT_EQ(db.Read(1, r), c.applied ? ReadStatus::Ok : ReadStatus::Missing) << c.what;
        if (c.applied) {
            EXPECT_EQ(r.name, SampleRecord(5).name);
        }
        // Spent: a second replay does nothing.
        EXPECT_EQ(readBytes(tmp / "dat" / "bazi.jnl").substr(0, 4),
                  c.torn ? "BZJ1" : std::string(4, '\0'))
            << c.what;
    }
}

// The match must start and end between characters. The quote mark's two bytes do occur in 啊啊, at
// offset 1, but they are the end of one character and the start of the next. ASCII letters are one
// byte each, so any position among them is a boundary.
TEST(CaseText, ContainsMatchesOnlyOnCharacterBoundaries) {
    const std::string aa = text::Utf8ToGb("啊啊").value();  // B0A1 B0A1
    const std::string quote = text::Utf8ToGb("“").value();  // A1B0: the middle bytes
    EXPECT_EQ(aa.substr(1, 2), quote);
    EXPECT_FALSE(ContainsOnCharBoundary(aa, quote));
    EXPECT_TRUE(ContainsOnCharBoundary(aa, text::Utf8ToGb("啊").value()));
    EXPECT_TRUE(ContainsOnCharBoundary("xAby", "Ab"));
    EXPECT_FALSE(ContainsOnCharBoundary("xaby", "Ab"));
    EXPECT_TRUE(ContainsOnCharBoundary("abc", ""));
    // A needle ending in half a character does not match a whole one.
    EXPECT_FALSE(ContainsOnCharBoundary(aa, aa.substr(0, 1)));
}

TEST(CaseFileView, AFileCutShortUnderTheMapIsAnErrorNotACrash) {
    TempFolder tmp;
    const fs::path path = tmp / "data";
    writeBytes(path, std::string(3 * 4096, 'x'));
    const int fd = ::open(path.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    files::FileView view;
    std::uint8_t heads[2 * 8] = {};
    int err = 0;
    // Gathers two heads of 8 bytes, at offsets 4096 and 8192, on the second and third page of the
    // file.
    ASSERT_TRUE(files::GatherHeads(view, fd, 4096, 4096, 8, 2, heads, err));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(heads), 16), std::string(16, 'x'));

    // Another program cuts the file to one page while the map still reaches three.
    ASSERT_EQ(::truncate(path.c_str(), 4096), 0);
    // Both heads now lie beyond the end of the file, where touching the map would raise SIGBUS.
    // The call must turn that into EIO and drop the view, so that the next call maps the file at
    // its new size.
    EXPECT_FALSE(files::GatherHeads(view, fd, 4096, 4096, 8, 2, heads, err));
    EXPECT_EQ(err, EIO);
    EXPECT_EQ(view.data(), nullptr);
    // What is still there reads again.
    EXPECT_TRUE(files::GatherHeads(view, fd, 0, 8, 8, 2, heads, err));
    ::close(fd);
}

}  // namespace
}  // namespace bazi::cases::test
