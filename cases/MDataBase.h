#pragma once
// The case store: saved cases (命例) as fixed-size records in numbered data files
// under the program folder R.
//
//   R/dat/bazi0.dat, R/dat/bazi1.dat, ...  the data files: file 0 starts with the
//                                          20-byte header, then records; every file
//                                          holds at most 50,000 records of 1,212 bytes
//   R/bazi_f/<n>.rtf                       the saved report of case n (written and
//                                          read by the case book, deleted by Clear)
//
// Record n lives in data file n / 50000 at byte (n % 50000) * 1212, plus 20 in file
// 0. Integers are little-endian; texts are GB2312 (read as GB18030) and NUL-
// terminated on disk, UTF-8 in CaseRecord. A deleted record keeps its slot, marked
// deleted; once 30 slots are deleted the store fills them again, lowest first,
// before it appends. Stores written by another program with the same layout are
// read and written byte for byte; bytes the layout reserves are carried unchanged.
//
// Every operation takes an advisory lock on R/dat/bazi.lock for its duration, reads
// the header afresh and closes its files before it returns; while another program
// holds the lock, operations wait a moment and then fail with kBusyMessage. A change
// is first written, with the header that will count it, to the journal
// R/dat/bazi.jnl and synced; then the record is written and synced, then the header.
// The next operation finishes a change that was cut off, so a process killed at any
// point (or a machine that loses power) leaves a store that opens with every
// completed change intact and no record half-written.
//
// Scans (search, the reuse scan) read the data files through read-only memory maps
// that the object keeps between operations; they are views of the files, checked
// against the files at every operation, not copies of records.
//
// One object is used from one thread at a time.
//
// Failures (missing folders that cannot be made, unreadable or short files, a full
// disk, a damaged header) are reported as false or nullopt with an error text;
// nothing is taken for success.
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cases/StoreFiles.h"

namespace bazi::cases {

// ---- the layout ------------------------------------------------------------------------

inline constexpr std::size_t kHeaderBytes = 20;         // bytes at the start of data file 0
inline constexpr std::size_t kRecordBytes = 1212;       // bytes of one record
inline constexpr std::int32_t kRecordsPerFile = 50000;  // records in one data file
inline constexpr std::int32_t kReuseAfterDeleted = 30;  // deleted slots that start reuse
inline constexpr std::int16_t kMaxDataFiles = 32767;    // data files a header can count
inline constexpr std::int32_t kMaxCount =
    static_cast<std::int32_t>(kMaxDataFiles) * kRecordsPerFile;  // slots, [0, kMaxCount]

// Record kinds: a header's kind byte names one of seven data sets; this program
// keeps its cases in kind 0 and never opens the others.
inline constexpr int kKindCount = 7;  // kinds a header may name, [0, 6]
inline constexpr int kCaseKind = 0;
inline constexpr std::string_view kCaseKindName = "bazi";  // file prefix of kind 0

// Widths of the text fields on disk, NUL included.
inline constexpr std::size_t kNameField = 12;
inline constexpr std::size_t kCategoryField = 15;
inline constexpr std::size_t kNoteField = 1002;

// Field ranges a stored record must keep; a record outside them is damaged.
inline constexpr int kMinStoredYear = -849;  // astronomical: typed -850
inline constexpr int kMaxStoredYear = 2100;

inline constexpr std::string_view kBusyMessage = "命例库正被另一个程序使用，请稍后再试。";
inline constexpr std::string_view kRepairNotNeeded = "文件头与数据文件相符，不需要修复。";
inline constexpr std::string_view kReadOnlyMessage = "命例库是只读的，只能查看，不能修改。";

// ---- the header ----------------------------------------------------------------------

struct StoreHeader {
    std::uint8_t kind = kCaseKind;  // record kind, [0, 6]
    std::int32_t count = 0;         // slots used, deleted ones included, [0, kMaxCount]
    std::int32_t deletedCount = 0;  // slots marked deleted and not yet reused, >= 0
    std::uint8_t reuseFlag = 0;     // nonzero while deleted slots are being reused
    std::int16_t fileCount = 1;     // data files in use, [1, kMaxDataFiles]
    // The reserved bytes 1..3, 13 and 16..19 as read; written back unchanged.
    std::array<std::uint8_t, 8> reserved{};

    friend bool operator==(const StoreHeader&, const StoreHeader&) = default;
};

using HeaderImage = std::array<std::uint8_t, kHeaderBytes>;

HeaderImage EncodeHeader(const StoreHeader& header);
StoreHeader DecodeHeader(const HeaderImage& image);

// Data files a store of `count` slots uses: 1 for an empty store.
int FilesFor(std::int32_t count);

// Why a header cannot be used for a store of `kind`: nothing when it can. Checks the
// kind, the ranges of the counts and that fileCount agrees with count.
std::optional<std::string> HeaderProblem(const StoreHeader& header, int kind = kCaseKind);

// Bytes data file `file` of a store of `count` slots must hold at least (header
// included), and at most.
std::uintmax_t MinFileBytes(std::int32_t count, int file);
std::uintmax_t MaxFileBytes(int file);

// ---- the case record ------------------------------------------------------------------

struct CaseRecord {
    std::uint32_t recordNumber = 0;  // the slot's own number
    std::uint8_t deleted = 0;        // 1 for a deleted slot, 0 otherwise
    std::string name;                // UTF-8, at most 11 GB bytes
    std::string category;            // UTF-8, at most 14 GB bytes
    std::int16_t year = 2000;        // astronomical (0 = 1 BC), [-849, 2100]
    std::int16_t month = 1;          // [1, 12]
    std::int16_t day = 1;            // [1, 31]
    std::int16_t hour = 0;           // [0, 23]
    std::int16_t minute = 0;         // [0, 59]
    std::uint8_t lunar = 0;          // 1 for a lunar date, 0 for Gregorian
    std::uint8_t leap = 0;           // 1 when the lunar month is a leap month
    std::uint8_t male = 1;           // 1 for a man, 0 for a woman
    std::int16_t province = 0;       // index into the province list
    std::int16_t city = 0;           // index into that province's city list
    float longitude = 120.0f;        // degrees east, [-180, 180]
    float latitude = 30.0f;          // degrees north, [-90, 90]
    std::string note;                // UTF-8, lines separated by CR LF, at most 1001 GB bytes

    friend bool operator==(const CaseRecord&, const CaseRecord&) = default;
};

using RecordImage = std::array<std::uint8_t, kRecordBytes>;

// Writes the record's fields into `image`, leaving the reserved bytes (45, 50..51,
// 1062..1211) as they are. False with an error text when a text is not UTF-8, holds
// a NUL or does not fit its field; `image` is then unchanged.
bool EncodeRecord(const CaseRecord& record, RecordImage& image, std::string* error = nullptr);

// Reads the fields of a record image. Never fails: a text field ends at its first
// NUL or one byte before the field's end, a character cut there is dropped, and bytes
// that are not GB18030 become U+FFFD.
CaseRecord DecodeRecord(const RecordImage& image);

// Why a record cannot be stored or read as a case: nothing when it can. Checks the
// deleted byte, the date fields, the flags and the coordinates (not the texts).
std::optional<std::string> RecordProblem(const CaseRecord& record);

// ---- search -----------------------------------------------------------------------------

enum class TextMatch : std::uint8_t {
    Off = 0,       // no condition
    Contains = 1,  // the field contains the text
    Equals = 2,    // the field equals the text
};

// Conditions of a search; a case matches when every active one holds. Texts compare
// as GB bytes, case-sensitively, and a contained text must start and end on
// character boundaries of the field.
struct SearchCriteria {
    std::string name;            // UTF-8
    std::string category;        // UTF-8
    std::uint8_t male = 0;       // the sex sought when sexOn: 1 male, 0 female
    std::int16_t yearFrom = 0;   // astronomical, inclusive, when yearOn
    std::int16_t yearTo = 0;     // astronomical, inclusive, when yearOn
    std::int16_t province = -1;  // province index sought, -1 for any
    TextMatch nameMode = TextMatch::Off;
    TextMatch categoryMode = TextMatch::Off;
    bool sexOn = false;
    bool yearOn = false;
};

// Does the GB text `haystack` contain `needle` starting at one of its character
// boundaries? (A GB2312 character is two bytes; a match that starts on a trail byte
// would join the halves of two characters.) An empty needle is contained.
bool ContainsOnCharBoundary(std::string_view haystack, std::string_view needle);

// Case numbers as the messages list them: "3、7、12".
std::string CaseNumberList(const std::vector<std::int32_t>& numbers);

// ---- the store ---------------------------------------------------------------------------

enum class ReadStatus {
    Ok,       // the record was read
    Missing,  // the number lies outside 0..count-1 or the slot is deleted
    Damaged,  // the slot holds bytes that are not a case (error text given)
    Failed,   // the store could not be read (error text given)
};

// What an exported history holds, as CheckHistory found it.
struct HistoryContents {
    StoreHeader header;
    std::vector<std::filesystem::path> dataFiles;    // K0.dat .. K<fileCount-1>.dat
    std::vector<std::filesystem::path> reportFiles;  // the *.rtf files of K_f, sorted
};

// Validates an exported history in `folder` without changing anything: data file 0
// with a case header, every data file the header counts present with a size that
// fits the count, and the report files of the subfolder bazi_f when there is one.
std::optional<HistoryContents> CheckHistory(const std::filesystem::path& folder,
                                            std::string* error = nullptr);

class MDataBase {
  public:
    static constexpr std::chrono::milliseconds kDefaultLockWait{3000};

    // Binds the store to the program folder `root`: creates R/dat and R/bazi_f when
    // missing and data file 0 with a fresh header when it does not exist, finishes a
    // change or an import that was cut off, and checks the header and the sizes of
    // the data files. Only kind 0 (the cases) can be opened.
    bool Open(const std::filesystem::path& root, int kind = kCaseKind,
              std::string* error = nullptr);
    // Opens the store like Open but takes a header whose count disagrees with the
    // sizes of the data files, so that Repair can rebuild it; a header that cannot
    // be read at all is still refused.
    bool OpenForRepair(const std::filesystem::path& root, std::string* error = nullptr);
    bool IsOpen() const { return !root_.empty(); }

    const std::filesystem::path& Root() const { return root_; }
    std::filesystem::path DataFilePath(int file) const;      // R/dat/bazi<file>.dat
    std::filesystem::path ReportFolder() const;              // R/bazi_f
    std::filesystem::path ReportPath(std::int32_t n) const;  // R/bazi_f/<n>.rtf

    // The header as it is on disk now.
    std::optional<StoreHeader> ReadHeader(std::string* error = nullptr);
    // Slots used, deleted ones included.
    std::optional<std::int32_t> Count(std::string* error = nullptr);

    // Stores a new record: in the first deleted slot while reuse is on (appending
    // when the header counts deleted slots that are not there), else at the end.
    // Writes recordNumber and deleted = 0 into `record` and returns the slot.
    std::optional<std::int32_t> Add(CaseRecord& record, std::string* error = nullptr);
    // Reads slot n; recordNumber comes back as n. `record` is changed only when the
    // answer is Ok.
    ReadStatus Read(std::int32_t n, CaseRecord& record, std::string* error = nullptr);
    // Reads the given slots under one lock, in the given order, leaving out those
    // that are missing or damaged. False only when the store cannot be read.
    bool ReadMany(const std::vector<std::int32_t>& numbers, std::vector<CaseRecord>& records,
                  std::string* error = nullptr);
    // Overwrites the case in slot n (recordNumber = n, deleted = 0), keeping the
    // slot's reserved bytes. Refused for a number outside the store and for a deleted
    // slot, so that a deleted case is never written back.
    bool Write(std::int32_t n, CaseRecord& record, std::string* error = nullptr);
    // Reads the case in slot n, lets `change` alter it and writes it back, all under
    // one lock, so that no other program's change falls between the read and the
    // write. `change` returns false (with its own error text) to write nothing; the
    // answer is then Failed. Missing and Damaged as for Read, Ok once written.
    ReadStatus Update(std::int32_t n, const std::function<bool(CaseRecord&, std::string*)>& change,
                      std::string* error = nullptr);
    // Marks slot n deleted; the 30th deleted slot turns reuse on. Refused outside
    // 0..count-1; a slot already deleted is left as it is and not counted again.
    bool Delete(std::int32_t n, std::string* error = nullptr);
    // Every case (not deleted, not damaged) that matches, in slot order. With
    // `damaged`, it also gets every slot that is not deleted but holds bytes that are
    // not a case, whether it would match or not, so the caller can say what was skipped.
    bool Search(const SearchCriteria& criteria, std::vector<std::int32_t>& found,
                std::string* error = nullptr, std::vector<std::int32_t>* damaged = nullptr);

    // Rebuilds the header from the data files: the count of the whole records they
    // hold, the deleted ones among them and the number of files. `plan` says what
    // the header holds and what it would hold; with `apply` the new header is written
    // through the journal, so a repair cut off is finished by the next operation.
    bool Repair(bool apply, std::string& plan, std::string* error = nullptr);

    // ---- the history ------------------------------------------------------------------
    // Deletes the report files *.rtf of R/bazi_f, leaves data file 0 with a fresh
    // header and deletes the other data files.
    bool Clear(std::string* error = nullptr);
    // Copies the data files to folder/bazi<n>.dat and the report files to
    // folder/bazi_f/, replacing files of the same names. Refused for a folder that
    // is R, lies inside R/dat or R/bazi_f, or whose files would be the store's own.
    bool Export(const std::filesystem::path& folder, std::string* error = nullptr);
    // Replaces the whole history (data files and report files) with the one in
    // `source`: a folder, or the path of its data file bazi0.dat. The source is
    // checked with CheckHistory and copied into a new folder beside the store; only
    // when all of it arrived is it swapped in. Refused for a source inside the
    // store's own folders. On failure the store is as it was.
    bool Import(const std::filesystem::path& source, std::string* error = nullptr);

    // ---- seams for tests and tools --------------------------------------------------------
    // How long an operation waits for another program's lock.
    void SetLockWait(std::chrono::milliseconds wait) { lockWait_ = wait; }
    // false: skip the syncs (fast bulk loading where a crash does not matter).
    void SetSyncWrites(bool sync) { sync_ = sync; }

  private:
    class Operation;
    friend class Operation;

    bool OpenStore(const std::filesystem::path& root, int kind, bool forRepair, std::string* error);

    std::filesystem::path DatFolder() const;
    std::filesystem::path LockPath() const;
    std::filesystem::path JournalPath() const;
    std::filesystem::path ImportFolder() const;

    std::filesystem::path root_;
    std::chrono::milliseconds lockWait_ = kDefaultLockWait;
    bool sync_ = true;
    // Read-only maps of the data files that scans read through, by file number.
    std::vector<files::FileView> views_;
};

}  // namespace bazi::cases
