#pragma once
// One operation of the case store (internal to cases/): holds the store's lock from
// Begin to destruction, finishes what an earlier process left half done, reads and
// checks the header, and applies changes through the journal.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "cases/MDataBase.h"
#include "cases/StoreFiles.h"

namespace bazi::cases {

// The journal: the change being made, written and synced before the store is
// touched. Layout: magic "BZJ1", slot (u32), header before (20), header after (20),
// record image (1212), FNV-1a checksum of everything before it (u32).
inline constexpr std::size_t kJournalBytes = 4 + 4 + kHeaderBytes * 2 + kRecordBytes + 4;

// Records whose heads are gathered at a time when the store is scanned, and the
// bytes of a record's head: everything before the note (the flags, texts, date,
// place and coordinates that search and the reuse scan look at).
inline constexpr std::int32_t kScanChunkRecords = 4096;
inline constexpr std::size_t kScanHeadBytes = 60;

// Names inside R/dat besides the data files.
inline constexpr std::string_view kLockFileName = "bazi.lock";
inline constexpr std::string_view kJournalFileName = "bazi.jnl";
inline constexpr std::string_view kImportFolderName = "bazi.import";  // import staging
inline constexpr std::string_view kImportReadyName = "ready";         // staging complete
// Names inside R: the report folder, its staged replacement during an import and
// the old one while it is being swapped out.
inline constexpr std::string_view kReportFolderName = "bazi_f";
inline constexpr std::string_view kReportStageName = "bazi_f.import";
inline constexpr std::string_view kOldReportsName = "bazi_f.old";

// Byte offset of slot n inside its data file.
inline std::uintmax_t SlotOffset(std::int32_t n) {
    const auto inFile = static_cast<std::uintmax_t>(n % kRecordsPerFile);
    return inFile * kRecordBytes + (n < kRecordsPerFile ? kHeaderBytes : 0);
}
inline int FileOfSlot(std::int32_t n) {
    return n / kRecordsPerFile;
}

// Is `name` "bazi<n>.dat" with n written the way the store writes it? Gives n.
bool IsDataFileName(const std::string& name, int& file);
// Is `name` a report file name (*.rtf, the extension in any letter case)?
bool IsReportFileName(const std::string& name);

class MDataBase::Operation {
  public:
    explicit Operation(MDataBase& db) : db_(db) {}

    // Takes the lock (waiting up to the store's lock wait) and, with `recover`,
    // finishes an interrupted import or change.
    bool Begin(std::string* error, bool recover = true);

    // False with kReadOnlyMessage when the store can only be read (its lock could be
    // opened for reading only), and with the damage when the loaded header counts
    // fewer records than the data files hold: every change asks before it writes.
    bool Writable(std::string* error) const;

    // Reads the header from data file 0 and checks it and the data file sizes. A
    // data file that holds more than the header counts is damage that reading can
    // live with: the header loads, and every change is refused (Writable) until the
    // header is rebuilt. With `forRepair` the sizes are not looked at.
    bool LoadHeader(std::string* error, bool forRepair = false);
    // True, with the damage in `error`, when the header can be read but its count
    // disagrees with the data files (either way): the changes that replace the
    // whole store refuse it too, since the cases the header misses are not seen.
    bool Miscounted(std::string* error);
    const StoreHeader& header() const { return header_; }
    // Puts `header` in place of the loaded one for what follows (a scan of the slots
    // the data files hold); nothing is written.
    void SetHeader(const StoreHeader& header) { header_ = header; }

    // Reads the record image of slot n (inside the loaded header's count).
    bool ReadSlot(std::int32_t n, RecordImage& image, std::string* error);

    // Reads and decodes the case in slot n: Missing outside the count or for a
    // deleted slot, Damaged (with an error text) for bytes that are not a case.
    ReadStatus ReadCase(std::int32_t n, RecordImage& image, CaseRecord& record, std::string* error);

    // Writes `image` into slot n and then `after` as the header, through the journal.
    // `before`, when given, is the slot's current image, put back should the header
    // write fail after the record was written.
    bool Apply(std::int32_t n, const RecordImage& image, const StoreHeader& after,
               const RecordImage* before, std::string* error);

    // Calls visit(n, head) for every slot 0..count-1 in order, data file by data
    // file, until visit returns false; `head` holds the first kScanHeadBytes bytes of
    // the record. False only when a file cannot be read.
    bool Scan(const std::function<bool(std::int32_t, const std::uint8_t*)>& visit,
              std::string* error);

    // Removes the journal for good (Clear and Import replace the whole store).
    bool DropJournal(std::string* error);

    // Completes the swap of a staged import (each step can be repeated).
    bool FinishImport(std::string* error);

  private:
    bool ReplayJournal(std::string* error);
    bool Sync(int fd, const std::filesystem::path& path, std::string* error) const;

    MDataBase& db_;
    files::Fd lock_;
    bool readOnly_ = false;
    StoreHeader header_;
    std::optional<std::string> uncounted_;  // why the header undercounts the data files
    bool miscounted_ = false;  // the last LoadHeader found the count and the sizes disagree
};

}  // namespace bazi::cases
