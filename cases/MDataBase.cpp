#include "cases/MDataBase.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>
#include <thread>

#include "cases/StoreFiles.h"
#include "cases/StoreOperation.h"
#include "text/GbCodec.h"

namespace bazi::cases {

namespace fs = std::filesystem;
using files::Fd;
using files::FileError;
using files::OpenFile;
using files::ReadAt;
using files::SetError;
using files::WriteAt;

namespace {

// ---- little-endian fields --------------------------------------------------------------

std::uint16_t Get16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
std::uint32_t Get32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::int16_t GetI16(const std::uint8_t* p) {
    return static_cast<std::int16_t>(Get16(p));
}
void Put16(std::uint8_t* p, std::uint16_t v) {
    p[0] = static_cast<std::uint8_t>(v & 0xFF);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}
void Put32(std::uint8_t* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>((v >> (8 * i)) & 0xFF);
}

// ---- the record's fields -----------------------------------------------------------------

constexpr std::size_t kOffNumber = 0;
constexpr std::size_t kOffDeleted = 4;
constexpr std::size_t kOffName = 5;
constexpr std::size_t kOffCategory = 17;
constexpr std::size_t kOffYear = 32;
constexpr std::size_t kOffMonth = 34;
constexpr std::size_t kOffDay = 36;
constexpr std::size_t kOffHour = 38;
constexpr std::size_t kOffMinute = 40;
constexpr std::size_t kOffLunar = 42;
constexpr std::size_t kOffLeap = 43;
constexpr std::size_t kOffMale = 44;
constexpr std::size_t kOffProvince = 46;
constexpr std::size_t kOffCity = 48;
constexpr std::size_t kOffLongitude = 52;
constexpr std::size_t kOffLatitude = 56;
constexpr std::size_t kOffNote = 60;
static_assert(kOffNote + kNoteField + 150 == kRecordBytes);

constexpr std::uint8_t kJournalMagic[4] = {'B', 'Z', 'J', '1'};
constexpr const char* kRepairHint = "请用 bazi cases repair 重建文件头";

// Bytes of the GB18030 character that starts at `i` (1, 2 or 4), judged by its
// first two bytes the way a reader steps through the text.
std::size_t GbCharLength(std::string_view s, std::size_t i) {
    const auto lead = static_cast<unsigned char>(s[i]);
    if (lead < 0x81 || lead == 0xFF) return 1;
    if (i + 1 < s.size()) {
        const auto next = static_cast<unsigned char>(s[i + 1]);
        if (next >= 0x30 && next <= 0x39) return 4;
    }
    return 2;
}

// A text field as stored: up to its first NUL, at most width - 1 bytes, without a
// character cut off at the end.
std::string_view FieldText(const std::uint8_t* field, std::size_t width) {
    const auto* chars = reinterpret_cast<const char*>(field);
    const std::size_t length = ::strnlen(chars, width - 1);
    const std::string_view text(chars, length);
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t step = GbCharLength(text, i);
        if (i + step > text.size()) break;
        i += step;
    }
    return text.substr(0, i);
}

// The numeric fields of a record image (texts left empty).
CaseRecord DecodeNumbers(const std::uint8_t* r) {
    CaseRecord record;
    record.recordNumber = Get32(r + kOffNumber);
    record.deleted = r[kOffDeleted];
    record.year = GetI16(r + kOffYear);
    record.month = GetI16(r + kOffMonth);
    record.day = GetI16(r + kOffDay);
    record.hour = GetI16(r + kOffHour);
    record.minute = GetI16(r + kOffMinute);
    record.lunar = r[kOffLunar];
    record.leap = r[kOffLeap];
    record.male = r[kOffMale];
    record.province = GetI16(r + kOffProvince);
    record.city = GetI16(r + kOffCity);
    record.longitude = std::bit_cast<float>(Get32(r + kOffLongitude));
    record.latitude = std::bit_cast<float>(Get32(r + kOffLatitude));
    return record;
}

bool TextMatches(std::string_view field, std::string_view sought, TextMatch mode) {
    switch (mode) {
        case TextMatch::Off:
            return true;
        case TextMatch::Equals:
            return field == sought;
        case TextMatch::Contains:
            break;
    }
    return ContainsOnCharBoundary(field, sought);
}

std::uint32_t Fnv1a(const std::uint8_t* bytes, std::size_t size) {
    std::uint32_t hash = 2166136261u;
    for (std::size_t i = 0; i < size; ++i) {
        hash ^= bytes[i];
        hash *= 16777619u;
    }
    return hash;
}

std::string Damaged(const fs::path& path, const std::string& why) {
    return "命例库已损坏（" + path.string() + "）：" + why;
}

std::string NotOpen() {
    return "命例库还没有打开。";
}

std::string NoSuchCase(std::int32_t n) {
    return "没有第" + std::to_string(n) + "号命例。";
}

}  // namespace

// ---- the header ------------------------------------------------------------------------

HeaderImage EncodeHeader(const StoreHeader& header) {
    HeaderImage image{};
    image[0] = header.kind;
    image[1] = header.reserved[0];
    image[2] = header.reserved[1];
    image[3] = header.reserved[2];
    Put32(image.data() + 4, static_cast<std::uint32_t>(header.count));
    Put32(image.data() + 8, static_cast<std::uint32_t>(header.deletedCount));
    image[12] = header.reuseFlag;
    image[13] = header.reserved[3];
    Put16(image.data() + 14, static_cast<std::uint16_t>(header.fileCount));
    for (std::size_t i = 0; i < 4; ++i) image[16 + i] = header.reserved[4 + i];
    return image;
}

StoreHeader DecodeHeader(const HeaderImage& image) {
    StoreHeader header;
    header.kind = image[0];
    header.reserved = {image[1],  image[2],  image[3],  image[13],
                       image[16], image[17], image[18], image[19]};
    header.count = static_cast<std::int32_t>(Get32(image.data() + 4));
    header.deletedCount = static_cast<std::int32_t>(Get32(image.data() + 8));
    header.reuseFlag = image[12];
    header.fileCount = GetI16(image.data() + 14);
    return header;
}

int FilesFor(std::int32_t count) {
    return count <= 0 ? 1 : (count - 1) / kRecordsPerFile + 1;
}

std::optional<std::string> HeaderProblem(const StoreHeader& header, int kind) {
    if (header.kind != kind)
        return "文件头的种类是" + std::to_string(header.kind) + "，不是" + std::to_string(kind);
    if (header.count < 0 || header.count > kMaxCount)
        return "文件头记的命例数" + std::to_string(header.count) + "不可能";
    if (header.deletedCount < 0)
        return "文件头记的删除数" + std::to_string(header.deletedCount) + "不可能";
    if (header.fileCount != FilesFor(header.count))
        return "文件头记的文件数" + std::to_string(header.fileCount) + "与命例数" +
               std::to_string(header.count) + "不符";
    return std::nullopt;
}

std::uintmax_t MinFileBytes(std::int32_t count, int file) {
    const std::int64_t first = static_cast<std::int64_t>(file) * kRecordsPerFile;
    const std::int64_t records =
        std::clamp<std::int64_t>(static_cast<std::int64_t>(count) - first, 0, kRecordsPerFile);
    return static_cast<std::uintmax_t>(records) * kRecordBytes + (file == 0 ? kHeaderBytes : 0);
}

std::uintmax_t MaxFileBytes(int file) {
    return static_cast<std::uintmax_t>(kRecordsPerFile) * kRecordBytes +
           (file == 0 ? kHeaderBytes : 0);
}

// ---- the record ------------------------------------------------------------------------

bool EncodeRecord(const CaseRecord& record, RecordImage& image, std::string* error) {
    struct Field {
        const std::string& text;
        std::size_t offset;
        std::size_t width;
        const char* label;
        std::string gb;
    };
    Field fields[] = {{record.name, kOffName, kNameField, "姓名", {}},
                      {record.category, kOffCategory, kCategoryField, "类别", {}},
                      {record.note, kOffNote, kNoteField, "附加信息", {}}};
    for (Field& field : fields) {
        std::optional<std::string> gb = text::Utf8ToGb(field.text);
        if (!gb) {
            SetError(error, std::string(field.label) + "含有无法存入命例库的文字");
            return false;
        }
        if (gb->find('\0') != std::string::npos) {
            SetError(error, std::string(field.label) + "含有空字符");
            return false;
        }
        if (gb->size() > field.width - 1) {
            SetError(error, std::string(field.label) + "太长：最多" +
                                std::to_string(field.width - 1) + "个字节（一个汉字两个字节）");
            return false;
        }
        field.gb = std::move(*gb);
    }
    std::uint8_t* r = image.data();
    Put32(r + kOffNumber, record.recordNumber);
    r[kOffDeleted] = record.deleted;
    for (const Field& field : fields) {
        std::memset(r + field.offset, 0, field.width);
        std::memcpy(r + field.offset, field.gb.data(), field.gb.size());
    }
    Put16(r + kOffYear, static_cast<std::uint16_t>(record.year));
    Put16(r + kOffMonth, static_cast<std::uint16_t>(record.month));
    Put16(r + kOffDay, static_cast<std::uint16_t>(record.day));
    Put16(r + kOffHour, static_cast<std::uint16_t>(record.hour));
    Put16(r + kOffMinute, static_cast<std::uint16_t>(record.minute));
    r[kOffLunar] = record.lunar;
    r[kOffLeap] = record.leap;
    r[kOffMale] = record.male;
    Put16(r + kOffProvince, static_cast<std::uint16_t>(record.province));
    Put16(r + kOffCity, static_cast<std::uint16_t>(record.city));
    Put32(r + kOffLongitude, std::bit_cast<std::uint32_t>(record.longitude));
    Put32(r + kOffLatitude, std::bit_cast<std::uint32_t>(record.latitude));
    return true;
}

CaseRecord DecodeRecord(const RecordImage& image) {
    const std::uint8_t* r = image.data();
    CaseRecord record = DecodeNumbers(r);
    record.name = text::GbToUtf8Lossy(FieldText(r + kOffName, kNameField));
    record.category = text::GbToUtf8Lossy(FieldText(r + kOffCategory, kCategoryField));
    record.note = text::GbToUtf8Lossy(FieldText(r + kOffNote, kNoteField));
    return record;
}

std::optional<std::string> RecordProblem(const CaseRecord& r) {
    auto outside = [](int value, int lo, int hi) { return value < lo || value > hi; };
    if (r.deleted > 1) return "删除标记是" + std::to_string(r.deleted);
    if (outside(r.year, kMinStoredYear, kMaxStoredYear))
        return "年份" + std::to_string(r.year) + "超出范围";
    if (outside(r.month, 1, 12)) return "月份" + std::to_string(r.month) + "不对";
    if (outside(r.day, 1, 31)) return "日" + std::to_string(r.day) + "不对";
    if (outside(r.hour, 0, 23)) return "时" + std::to_string(r.hour) + "不对";
    if (outside(r.minute, 0, 59)) return "分" + std::to_string(r.minute) + "不对";
    if (r.lunar > 1 || r.leap > 1 || r.male > 1) return "农历、闰月或性别的标记不对";
    if (!std::isfinite(r.longitude) || std::fabs(r.longitude) > 180.0f)
        return "经度" + std::to_string(r.longitude) + "不对";
    if (!std::isfinite(r.latitude) || std::fabs(r.latitude) > 90.0f)
        return "纬度" + std::to_string(r.latitude) + "不对";
    return std::nullopt;
}

bool ContainsOnCharBoundary(std::string_view haystack, std::string_view needle) {
    if (needle.empty()) return true;
    // Most fields do not hold the bytes at all; only a byte match needs the walk.
    if (haystack.find(needle) == std::string_view::npos) return false;
    std::size_t i = 0;
    while (i + needle.size() <= haystack.size()) {
        if (haystack.compare(i, needle.size(), needle) == 0) {
            // The match must also end where a character ends.
            std::size_t j = i;
            const std::size_t end = i + needle.size();
            while (j < end) j += GbCharLength(haystack, j);
            if (j == end) return true;
        }
        i += GbCharLength(haystack, i);
    }
    return false;
}

// ---- paths -------------------------------------------------------------------------------

fs::path MDataBase::DatFolder() const {
    return root_ / "dat";
}
fs::path MDataBase::DataFilePath(int file) const {
    return DatFolder() / (std::string(kCaseKindName) + std::to_string(file) + ".dat");
}
fs::path MDataBase::ReportFolder() const {
    return root_ / kReportFolderName;
}
fs::path MDataBase::ReportPath(std::int32_t n) const {
    return ReportFolder() / (std::to_string(n) + ".rtf");
}
fs::path MDataBase::LockPath() const {
    return DatFolder() / kLockFileName;
}
fs::path MDataBase::JournalPath() const {
    return DatFolder() / kJournalFileName;
}
fs::path MDataBase::ImportFolder() const {
    return DatFolder() / kImportFolderName;
}

// ---- one operation ------------------------------------------------------------------------

bool MDataBase::Operation::Begin(std::string* error, bool recover) {
    const fs::path path = db_.LockPath();
    int err = 0;
    lock_ = OpenFile(path, O_RDWR | O_CREAT, err);
    // A store on read-only media (or in a folder this user may not write) can still
    // be read: flock works on a descriptor opened for reading, and a read-only store
    // without a lock file needs none, as no one can change it.
    readOnly_ = !lock_.valid() && (err == EACCES || err == EROFS);
    if (readOnly_) {
        lock_ = OpenFile(path, O_RDONLY, err);
        if (!lock_.valid() && err == ENOENT) return !recover || ReplayJournal(error);
    }
    if (!lock_.valid()) {
        SetError(error, FileError("打开", path, err));
        return false;
    }
    const auto deadline = std::chrono::steady_clock::now() + db_.lockWait_;
    while (::flock(lock_.get(), LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        if (errno != EWOULDBLOCK) {
            SetError(error, FileError("锁定", path, errno));
            return false;
        }
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline) {
            SetError(error, std::string(kBusyMessage));
            return false;
        }
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(
            std::chrono::milliseconds(10), deadline - now));
    }
    if (!recover) return true;

    std::error_code ec;
    const fs::path stage = db_.ImportFolder();
    if (fs::exists(stage / kImportReadyName, ec)) {
        if (!FinishImport(error)) return false;
    } else {
        // An import that stopped before everything was copied: the store was not
        // touched, only the staged copies are left over.
        for (const fs::path& leftover : {stage, db_.root_ / kReportStageName}) {
            if (fs::exists(fs::symlink_status(leftover, ec))) {
                fs::remove_all(leftover, ec);
                if (ec) {
                    SetError(error, "无法删除文件夹: " + leftover.string() + ": " + ec.message());
                    return false;
                }
            }
        }
    }
    return ReplayJournal(error);
}

bool MDataBase::Operation::Writable(std::string* error) const {
    if (uncounted_) {
        SetError(error, *uncounted_);
        return false;
    }
    if (!readOnly_) return true;
    SetError(error, std::string(kReadOnlyMessage));
    return false;
}

bool MDataBase::Operation::Sync(int fd, const fs::path& path, std::string* error) const {
    if (!db_.sync_) return true;
    if (::fdatasync(fd) != 0) {
        SetError(error, FileError("写入", path, errno));
        return false;
    }
    return true;
}

bool MDataBase::Operation::ReplayJournal(std::string* error) {
    const fs::path path = db_.JournalPath();
    int err = 0;
    Fd journal = OpenFile(path, readOnly_ ? O_RDONLY : O_RDWR, err);
    if (!journal.valid()) {
        if (err == ENOENT) return true;
        SetError(error, FileError("打开", path, err));
        return false;
    }
    std::array<std::uint8_t, kJournalBytes> entry{};
    std::size_t got = 0;
    if (!ReadAt(journal.get(), entry.data(), entry.size(), 0, got, err)) {
        SetError(error, FileError("读取", path, err));
        return false;
    }
    // A journal that is short, spent or torn describes no change that reached the store.
    if (got < entry.size() || std::memcmp(entry.data(), kJournalMagic, 4) != 0 ||
        Get32(entry.data() + kJournalBytes - 4) != Fnv1a(entry.data(), kJournalBytes - 4))
        return true;
    // On a store that can only be read, an entry that does not apply is left alone.
    auto invalidate = [&] {
        if (readOnly_) return true;
        const std::uint8_t zero[4] = {};
        if (!WriteAt(journal.get(), zero, sizeof zero, 0, err)) {
            SetError(error, FileError("写入", path, err));
            return false;
        }
        return true;
    };

    const auto slot = static_cast<std::int32_t>(Get32(entry.data() + 4));
    HeaderImage before{};
    HeaderImage after{};
    RecordImage image{};
    std::memcpy(before.data(), entry.data() + 8, kHeaderBytes);
    std::memcpy(after.data(), entry.data() + 8 + kHeaderBytes, kHeaderBytes);
    std::memcpy(image.data(), entry.data() + 8 + 2 * kHeaderBytes, kRecordBytes);
    if (slot < 0 || slot >= kMaxCount) return invalidate();

    const fs::path path0 = db_.DataFilePath(0);
    Fd file0 = OpenFile(path0, readOnly_ ? O_RDONLY : O_RDWR, err);
    if (!file0.valid()) {
        if (err == ENOENT) return invalidate();
        SetError(error, FileError("打开", path0, err));
        return false;
    }
    HeaderImage current{};
    if (!ReadAt(file0.get(), current.data(), current.size(), 0, got, err)) {
        SetError(error, FileError("读取", path0, err));
        return false;
    }
    // Replay only onto the store the change was made for: its header is still the
    // one before the change, or already the one after it.
    if (got < kHeaderBytes || (current != before && current != after)) return invalidate();
    if (readOnly_) {
        // The change cannot be finished here; reading the store half-changed could show
        // a record that is not whole.
        SetError(error, "命例库是只读的，上次没有完成的修改无法完成，请在可以写入的地方打开它。");
        return false;
    }

    const int file = FileOfSlot(slot);
    const fs::path slotPath = db_.DataFilePath(file);
    bool created = false;
    Fd slotFile = file == 0 ? Fd() : OpenFile(slotPath, O_RDWR | O_CREAT, err, &created);
    const int slotFd = file == 0 ? file0.get() : slotFile.get();
    if (slotFd < 0) {
        SetError(error, FileError("打开", slotPath, err));
        return false;
    }
    if (!WriteAt(slotFd, image.data(), image.size(), static_cast<off_t>(SlotOffset(slot)), err)) {
        SetError(error, FileError("写入", slotPath, err));
        return false;
    }
    if (!Sync(slotFd, slotPath, error)) return false;
    if (created && db_.sync_ && !files::SyncFolder(db_.DatFolder(), error)) return false;
    if (current != after) {
        if (!WriteAt(file0.get(), after.data(), after.size(), 0, err)) {
            SetError(error, FileError("写入", path0, err));
            return false;
        }
        if (!Sync(file0.get(), path0, error)) return false;
    }
    return invalidate();
}

bool MDataBase::Operation::LoadHeader(std::string* error, bool forRepair) {
    uncounted_.reset();
    miscounted_ = false;
    const fs::path path0 = db_.DataFilePath(0);
    int err = 0;
    Fd file0 = OpenFile(path0, O_RDONLY, err);
    if (!file0.valid()) {
        SetError(error, err == ENOENT ? "命例库的数据文件不存在: " + path0.string()
                                      : FileError("打开", path0, err));
        return false;
    }
    HeaderImage image{};
    std::size_t got = 0;
    if (!ReadAt(file0.get(), image.data(), image.size(), 0, got, err)) {
        SetError(error, FileError("读取", path0, err));
        return false;
    }
    if (got < kHeaderBytes) {
        SetError(error, Damaged(path0, "文件不足20个字节，没有完整的文件头"));
        return false;
    }
    header_ = DecodeHeader(image);
    if (const auto problem = HeaderProblem(header_)) {
        SetError(error, Damaged(path0, *problem));
        return false;
    }
    if (forRepair) return true;
    const int files = FilesFor(header_.count);
    for (int file = 0; file < files; ++file) {
        const fs::path path = db_.DataFilePath(file);
        std::uintmax_t size = 0;
        if (!files::RegularFileSize(path, size)) {
            std::error_code ec;
            if (fs::exists(path, ec)) {
                SetError(error, FileError("打开", path, files::kNotRegularFile));
                return false;
            }
            miscounted_ = true;
            SetError(error, Damaged(path, std::string("缺少这个数据文件；") + kRepairHint));
            return false;
        }
        const std::uintmax_t need = MinFileBytes(header_.count, file);
        if (size < need) {
            miscounted_ = true;
            SetError(error, Damaged(path, "文件只有" + std::to_string(size) +
                                              "个字节，文件头所记的命例需要" +
                                              std::to_string(need) + "个字节；" + kRepairHint));
            return false;
        }
        if (size >= need + kRecordBytes && !uncounted_)
            uncounted_ = Damaged(
                path, "文件有" + std::to_string(size) +
                          "个字节，存有文件头没有记下的命例，只能查看，不能修改；" + kRepairHint);
    }
    miscounted_ = uncounted_.has_value();
    return true;
}

bool MDataBase::Operation::Miscounted(std::string* error) {
    std::string problem;
    const bool loaded = LoadHeader(&problem);
    if (!miscounted_) return false;
    SetError(error, loaded ? *uncounted_ : problem);
    return true;
}

bool MDataBase::Operation::ReadSlot(std::int32_t n, RecordImage& image, std::string* error) {
    const fs::path path = db_.DataFilePath(FileOfSlot(n));
    int err = 0;
    Fd file = OpenFile(path, O_RDONLY, err);
    if (!file.valid()) {
        SetError(error, FileError("打开", path, err));
        return false;
    }
    std::size_t got = 0;
    if (!ReadAt(file.get(), image.data(), image.size(), static_cast<off_t>(SlotOffset(n)), got,
                err)) {
        SetError(error, FileError("读取", path, err));
        return false;
    }
    if (got < kRecordBytes) {
        SetError(error, Damaged(path, "第" + std::to_string(n) + "号命例不完整"));
        return false;
    }
    return true;
}

ReadStatus MDataBase::Operation::ReadCase(std::int32_t n, RecordImage& image, CaseRecord& record,
                                          std::string* error) {
    if (n < 0 || n >= header_.count) return ReadStatus::Missing;
    if (!ReadSlot(n, image, error)) return ReadStatus::Failed;
    record = DecodeRecord(image);
    if (record.deleted == 1) return ReadStatus::Missing;
    if (const auto problem = RecordProblem(record)) {
        SetError(error, "第" + std::to_string(n) + "号命例已损坏：" + *problem);
        return ReadStatus::Damaged;
    }
    record.recordNumber = static_cast<std::uint32_t>(n);
    return ReadStatus::Ok;
}

bool MDataBase::Operation::Scan(const std::function<bool(std::int32_t, const std::uint8_t*)>& visit,
                                std::string* error) {
    static_assert(kOffLatitude + 4 <= kScanHeadBytes && kScanHeadBytes <= kOffNote);
    std::vector<std::uint8_t> heads(static_cast<std::size_t>(kScanChunkRecords) * kScanHeadBytes);
    const int files = FilesFor(header_.count);
    for (int file = 0; file < files; ++file) {
        const std::int32_t first = file * kRecordsPerFile;
        const std::int32_t end = std::min(header_.count, first + kRecordsPerFile);
        if (end <= first) break;
        const fs::path path = db_.DataFilePath(file);
        int err = 0;
        Fd fd = OpenFile(path, O_RDONLY, err);
        if (!fd.valid()) {
            SetError(error, FileError("打开", path, err));
            return false;
        }
        struct stat st {};
        if (::fstat(fd.get(), &st) != 0) {
            SetError(error, FileError("读取", path, errno));
            return false;
        }
        if (static_cast<std::uintmax_t>(st.st_size) < MinFileBytes(header_.count, file)) {
            SetError(error, Damaged(path, "文件比文件头所记的短"));
            return false;
        }
        if (db_.views_.size() <= static_cast<std::size_t>(file))
            db_.views_.resize(static_cast<std::size_t>(file) + 1);
        files::FileView& view = db_.views_[static_cast<std::size_t>(file)];
        for (std::int32_t n = first; n < end; n += kScanChunkRecords) {
            const auto records = static_cast<std::size_t>(std::min(kScanChunkRecords, end - n));
            if (!files::GatherHeads(view, fd.get(), SlotOffset(n), kRecordBytes, kScanHeadBytes,
                                    records, heads.data(), err)) {
                SetError(error, FileError("读取", path, err));
                return false;
            }
            for (std::size_t i = 0; i < records; ++i) {
                if (!visit(n + static_cast<std::int32_t>(i), heads.data() + i * kScanHeadBytes))
                    return true;
            }
        }
    }
    return true;
}

bool MDataBase::Operation::Apply(std::int32_t n, const RecordImage& image, const StoreHeader& after,
                                 const RecordImage* before, std::string* error) {
    if (!Writable(error)) return false;
    const HeaderImage beforeHeader = EncodeHeader(header_);
    const HeaderImage afterHeader = EncodeHeader(after);

    std::array<std::uint8_t, kJournalBytes> entry{};
    std::memcpy(entry.data(), kJournalMagic, 4);
    Put32(entry.data() + 4, static_cast<std::uint32_t>(n));
    std::memcpy(entry.data() + 8, beforeHeader.data(), kHeaderBytes);
    std::memcpy(entry.data() + 8 + kHeaderBytes, afterHeader.data(), kHeaderBytes);
    std::memcpy(entry.data() + 8 + 2 * kHeaderBytes, image.data(), kRecordBytes);
    Put32(entry.data() + kJournalBytes - 4, Fnv1a(entry.data(), kJournalBytes - 4));

    const fs::path journalPath = db_.JournalPath();
    int err = 0;
    bool created = false;
    Fd journal = OpenFile(journalPath, O_RDWR | O_CREAT, err, &created);
    if (!journal.valid()) {
        SetError(error, FileError("写入", journalPath, err));
        return false;
    }
    // The change is spent (or never happened) once the magic is gone.
    auto spend = [&] {
        const std::uint8_t zero[4] = {};
        int ignored = 0;
        WriteAt(journal.get(), zero, sizeof zero, 0, ignored);
    };
    if (!WriteAt(journal.get(), entry.data(), entry.size(), 0, err)) {
        spend();
        SetError(error, FileError("写入", journalPath, err));
        return false;
    }
    if (!Sync(journal.get(), journalPath, error) ||
        (created && db_.sync_ && !files::SyncFolder(db_.DatFolder(), error))) {
        spend();
        return false;
    }

    // The record first, synced, then the header that counts it.
    const int file = FileOfSlot(n);
    const fs::path slotPath = db_.DataFilePath(file);
    bool slotCreated = false;
    Fd slotFile = OpenFile(slotPath, O_RDWR | (file > 0 ? O_CREAT : 0), err, &slotCreated);
    if (!slotFile.valid()) {
        spend();
        SetError(error, FileError("打开", slotPath, err));
        return false;
    }
    const auto offset = static_cast<off_t>(SlotOffset(n));
    struct stat grown {};
    const bool appends = !before && ::fstat(slotFile.get(), &grown) == 0 && grown.st_size <= offset;
    // A record appended by a change that failed is cut off again, so that whole records
    // past the header's count only ever mean a damaged header.
    auto undo = [&] {
        int ignored = 0;
        if (before) WriteAt(slotFile.get(), before->data(), before->size(), offset, ignored);
        if (appends && ::ftruncate(slotFile.get(), grown.st_size) != 0) ignored = errno;
        spend();
    };
    if (!WriteAt(slotFile.get(), image.data(), image.size(), offset, err)) {
        undo();
        SetError(error, FileError("写入", slotPath, err));
        return false;
    }
    if (!Sync(slotFile.get(), slotPath, error) ||
        (slotCreated && db_.sync_ && !files::SyncFolder(db_.DatFolder(), error))) {
        undo();
        return false;
    }
    if (afterHeader != beforeHeader) {
        const fs::path path0 = db_.DataFilePath(0);
        Fd file0 = OpenFile(path0, O_RDWR, err);
        if (!file0.valid()) {
            undo();
            SetError(error, FileError("打开", path0, err));
            return false;
        }
        if (!WriteAt(file0.get(), afterHeader.data(), afterHeader.size(), 0, err)) {
            // Put the old header back before the old record, should part of it be there.
            int ignored = 0;
            WriteAt(file0.get(), beforeHeader.data(), beforeHeader.size(), 0, ignored);
            undo();
            SetError(error, FileError("写入", path0, err));
            return false;
        }
        if (!Sync(file0.get(), path0, error)) {
            int ignored = 0;
            WriteAt(file0.get(), beforeHeader.data(), beforeHeader.size(), 0, ignored);
            undo();
            return false;
        }
    }
    spend();
    header_ = after;
    return true;
}

// ---- the operations -----------------------------------------------------------------------

bool MDataBase::Open(const fs::path& root, int kind, std::string* error) {
    return OpenStore(root, kind, false, error);
}

bool MDataBase::OpenForRepair(const fs::path& root, std::string* error) {
    return OpenStore(root, kCaseKind, true, error);
}

bool MDataBase::OpenStore(const fs::path& root, int kind, bool forRepair, std::string* error) {
    if (kind != kCaseKind) {
        SetError(error,
                 "这个程序只打开种类0（命例）的资料，不能打开种类" + std::to_string(kind) + "。");
        return false;
    }
    std::error_code ec;
    const fs::path absolute = fs::absolute(root, ec);
    if (ec) {
        SetError(error, "无法使用文件夹: " + root.string() + ": " + ec.message());
        return false;
    }
    root_.clear();
    views_.clear();
    for (const fs::path& folder : {absolute / "dat", absolute / kReportFolderName}) {
        fs::create_directories(folder, ec);
        if (ec || !fs::is_directory(folder, ec)) {
            SetError(error, "无法建立文件夹: " + folder.string() + ": " +
                                (ec ? ec.message() : files::ErrnoText(ENOTDIR)));
            return false;
        }
    }
    root_ = absolute;
    auto fail = [&] {
        root_.clear();
        return false;
    };
    Operation op(*this);
    if (!op.Begin(error)) return fail();
    const fs::path path0 = DataFilePath(0);
    if (!fs::exists(fs::symlink_status(path0, ec))) {
        const HeaderImage fresh = EncodeHeader(StoreHeader{});
        if (!text::WriteFileAtomically(
                path0, std::string_view(reinterpret_cast<const char*>(fresh.data()), fresh.size()),
                error))
            return fail();
    }
    if (!op.LoadHeader(error, forRepair)) return fail();
    return true;
}

std::optional<StoreHeader> MDataBase::ReadHeader(std::string* error) {
    if (!IsOpen()) {
        SetError(error, NotOpen());
        return std::nullopt;
    }
    Operation op(*this);
    if (!op.Begin(error) || !op.LoadHeader(error)) return std::nullopt;
    return op.header();
}

std::optional<std::int32_t> MDataBase::Count(std::string* error) {
    const auto header = ReadHeader(error);
    if (!header) return std::nullopt;
    return header->count;
}

std::optional<std::int32_t> MDataBase::Add(CaseRecord& record, std::string* error) {
    if (!IsOpen()) {
        SetError(error, NotOpen());
        return std::nullopt;
    }
    CaseRecord stored = record;
    stored.deleted = 0;
    if (const auto problem = RecordProblem(stored)) {
        SetError(error, "命例资料不对：" + *problem);
        return std::nullopt;
    }
    RecordImage image{};  // a new record's reserved bytes are zero
    if (!EncodeRecord(stored, image, error)) return std::nullopt;

    Operation op(*this);
    if (!op.Begin(error) || !op.LoadHeader(error)) return std::nullopt;
    const StoreHeader header = op.header();
    StoreHeader after = header;
    std::int32_t slot = -1;
    if (header.reuseFlag != 0) {
        const bool scanned = op.Scan(
            [&](std::int32_t n, const std::uint8_t* bytes) {
                if (bytes[kOffDeleted] != 1) return true;
                slot = n;
                return false;
            },
            error);
        if (!scanned) return std::nullopt;
        if (slot >= 0) {
            after.deletedCount = std::max(0, header.deletedCount - 1);
            if (header.deletedCount <= 1) after.reuseFlag = 0;
        } else {
            // The header counts deleted slots that are not there: append, and let the
            // header say what the data says.
            after.deletedCount = 0;
            after.reuseFlag = 0;
        }
    }
    RecordImage before{};
    const RecordImage* previous = nullptr;
    if (slot >= 0) {
        if (!op.ReadSlot(slot, before, error)) return std::nullopt;
        previous = &before;
    } else {
        if (header.count >= kMaxCount) {
            SetError(error, "命例库已满，不能再保存命例。");
            return std::nullopt;
        }
        slot = header.count;
        after.count = header.count + 1;
        after.fileCount = static_cast<std::int16_t>(FilesFor(after.count));
    }
    Put32(image.data() + kOffNumber, static_cast<std::uint32_t>(slot));
    image[kOffDeleted] = 0;
    if (!op.Apply(slot, image, after, previous, error)) return std::nullopt;
    record.recordNumber = static_cast<std::uint32_t>(slot);
    record.deleted = 0;
    return slot;
}

ReadStatus MDataBase::Read(std::int32_t n, CaseRecord& record, std::string* error) {
    if (!IsOpen()) {
        SetError(error, NotOpen());
        return ReadStatus::Failed;
    }
    Operation op(*this);
    if (!op.Begin(error) || !op.LoadHeader(error)) return ReadStatus::Failed;
    RecordImage image{};
    CaseRecord decoded;
    const ReadStatus status = op.ReadCase(n, image, decoded, error);
    if (status == ReadStatus::Ok) record = std::move(decoded);
    return status;
}

bool MDataBase::ReadMany(const std::vector<std::int32_t>& numbers, std::vector<CaseRecord>& records,
                         std::string* error) {
    records.clear();
    if (!IsOpen()) {
        SetError(error, NotOpen());
        return false;
    }
    Operation op(*this);
    if (!op.Begin(error) || !op.LoadHeader(error)) return false;
    const std::int32_t count = op.header().count;
    std::vector<Fd> open(static_cast<std::size_t>(FilesFor(count)));
    RecordImage image{};
    for (const std::int32_t n : numbers) {
        if (n < 0 || n >= count) continue;
        const int file = FileOfSlot(n);
        Fd& fd = open[static_cast<std::size_t>(file)];
        const fs::path path = DataFilePath(file);
        int err = 0;
        if (!fd.valid()) fd = OpenFile(path, O_RDONLY, err);
        std::size_t got = 0;
        if (!fd.valid() || !ReadAt(fd.get(), image.data(), image.size(),
                                   static_cast<off_t>(SlotOffset(n)), got, err)) {
            SetError(error, FileError("读取", path, err));
            return false;
        }
        if (got < kRecordBytes) {
            SetError(error, Damaged(path, "第" + std::to_string(n) + "号命例不完整"));
            return false;
        }
        CaseRecord record = DecodeRecord(image);
        if (record.deleted != 0 || RecordProblem(record)) continue;
        record.recordNumber = static_cast<std::uint32_t>(n);
        records.push_back(std::move(record));
    }
    return true;
}

bool MDataBase::Write(std::int32_t n, CaseRecord& record, std::string* error) {
    if (!IsOpen()) {
        SetError(error, NotOpen());
        return false;
    }
    CaseRecord stored = record;
    stored.recordNumber = static_cast<std::uint32_t>(n);
    stored.deleted = 0;
    if (const auto problem = RecordProblem(stored)) {
        SetError(error, "命例资料不对：" + *problem);
        return false;
    }
    Operation op(*this);
    if (!op.Begin(error) || !op.LoadHeader(error)) return false;
    if (n < 0 || n >= op.header().count) {
        SetError(error, NoSuchCase(n));
        return false;
    }
    RecordImage current{};
    if (!op.ReadSlot(n, current, error)) return false;
    if (current[kOffDeleted] == 1) {
        SetError(error, "第" + std::to_string(n) + "号命例已经删除，不能再写入。");
        return false;
    }
    RecordImage image = current;  // keeps the slot's reserved bytes
    if (!EncodeRecord(stored, image, error)) return false;
    if (!op.Apply(n, image, op.header(), &current, error)) return false;
    record.recordNumber = stored.recordNumber;
    record.deleted = 0;
    return true;
}

ReadStatus MDataBase::Update(std::int32_t n,
                             const std::function<bool(CaseRecord&, std::string*)>& change,
                             std::string* error) {
    if (!IsOpen()) {
        SetError(error, NotOpen());
        return ReadStatus::Failed;
    }
    Operation op(*this);
    if (!op.Begin(error) || !op.LoadHeader(error)) return ReadStatus::Failed;
    RecordImage current{};
    CaseRecord record;
    if (const ReadStatus status = op.ReadCase(n, current, record, error); status != ReadStatus::Ok)
        return status;
    if (!change(record, error)) return ReadStatus::Failed;
    record.recordNumber = static_cast<std::uint32_t>(n);
    record.deleted = 0;
    if (const auto problem = RecordProblem(record)) {
        SetError(error, "命例资料不对：" + *problem);
        return ReadStatus::Failed;
    }
    RecordImage image = current;  // keeps the slot's reserved bytes
    if (!EncodeRecord(record, image, error)) return ReadStatus::Failed;
    if (!op.Apply(n, image, op.header(), &current, error)) return ReadStatus::Failed;
    return ReadStatus::Ok;
}

bool MDataBase::Delete(std::int32_t n, std::string* error) {
    if (!IsOpen()) {
        SetError(error, NotOpen());
        return false;
    }
    Operation op(*this);
    if (!op.Begin(error) || !op.LoadHeader(error)) return false;
    const StoreHeader header = op.header();
    if (n < 0 || n >= header.count) {
        SetError(error, NoSuchCase(n));
        return false;
    }
    RecordImage current{};
    if (!op.ReadSlot(n, current, error)) return false;
    if (current[kOffDeleted] == 1) return true;  // already deleted: counted once
    RecordImage image = current;
    image[kOffDeleted] = 1;
    StoreHeader after = header;
    if (header.deletedCount < std::numeric_limits<std::int32_t>::max()) ++after.deletedCount;
    if (after.deletedCount >= kReuseAfterDeleted) after.reuseFlag = 1;
    return op.Apply(n, image, after, &current, error);
}

bool MDataBase::Repair(bool apply, std::string& plan, std::string* error) {
    plan.clear();
    if (!IsOpen()) {
        SetError(error, NotOpen());
        return false;
    }
    Operation op(*this);
    if (!op.Begin(error) || !op.LoadHeader(error, true)) return false;
    const StoreHeader old = op.header();
    std::int32_t count = 0;
    for (int file = 0; file < kMaxDataFiles; ++file) {
        const fs::path path = DataFilePath(file);
        std::error_code ec;
        if (file > 0 && !fs::exists(fs::symlink_status(path, ec))) break;
        std::uintmax_t size = 0;
        if (!files::RegularFileSize(path, size)) {
            SetError(error, FileError("打开", path, files::kNotRegularFile));
            return false;
        }
        const std::uintmax_t head = file == 0 ? kHeaderBytes : 0;
        const auto records = static_cast<std::int32_t>(std::min<std::uintmax_t>(
            size > head ? (size - head) / kRecordBytes : 0, kRecordsPerFile));
        count += records;
        if (records < kRecordsPerFile) break;
    }
    StoreHeader fixed = old;
    fixed.count = count;
    fixed.fileCount = static_cast<std::int16_t>(FilesFor(count));
    op.SetHeader(fixed);
    std::int32_t deleted = 0;
    const bool scanned = op.Scan(
        [&](std::int32_t, const std::uint8_t* r) {
            if (r[kOffDeleted] == 1) ++deleted;
            return true;
        },
        error);
    op.SetHeader(old);
    if (!scanned) return false;
    fixed.deletedCount = deleted;
    if (fixed == old) {
        plan = kRepairNotNeeded;
        return true;
    }
    plan = "文件头记的命例数是" + std::to_string(old.count) + "、删除数是" +
           std::to_string(old.deletedCount) + "，数据文件里有" + std::to_string(count) +
           "条命例、其中删除的" + std::to_string(deleted) + "条：文件头将改为命例数" +
           std::to_string(count) + "、删除数" + std::to_string(deleted) + "。";
    if (!apply) return true;
    if (count == 0) {
        // No record left to carry the header through the journal: data file 0 holds
        // less than one record after its header, and is replaced whole.
        if (!op.Writable(error)) return false;
        std::string bytes;
        if (!text::ReadFileBytes(DataFilePath(0), kHeaderBytes + kRecordBytes, bytes, error))
            return false;
        const HeaderImage image = EncodeHeader(fixed);
        bytes.replace(0, kHeaderBytes, reinterpret_cast<const char*>(image.data()), image.size());
        views_.clear();
        return text::WriteFileAtomically(DataFilePath(0), bytes, error);
    }
    // The last slot is written back as it is, with the new header, through the journal.
    RecordImage last{};
    if (!op.ReadSlot(count - 1, last, error)) return false;
    return op.Apply(count - 1, last, fixed, &last, error);
}

std::string CaseNumberList(const std::vector<std::int32_t>& numbers) {
    std::string list;
    for (const std::int32_t n : numbers) list += (list.empty() ? "" : "、") + std::to_string(n);
    return list;
}

bool MDataBase::Search(const SearchCriteria& criteria, std::vector<std::int32_t>& found,
                       std::string* error, std::vector<std::int32_t>* damaged) {
    found.clear();
    if (damaged) damaged->clear();
    if (!IsOpen()) {
        SetError(error, NotOpen());
        return false;
    }
    const std::optional<std::string> name =
        criteria.nameMode == TextMatch::Off ? std::string() : text::Utf8ToGb(criteria.name);
    const std::optional<std::string> category =
        criteria.categoryMode == TextMatch::Off ? std::string() : text::Utf8ToGb(criteria.category);
    if (!name || !category) {
        SetError(error, "查找的文字不是正确的UTF-8文字。");
        return false;
    }
    Operation op(*this);
    if (!op.Begin(error) || !op.LoadHeader(error)) return false;
    return op.Scan(
        [&](std::int32_t n, const std::uint8_t* r) {
            if (r[kOffDeleted] == 1) return true;  // deleted
            if (damaged && RecordProblem(DecodeNumbers(r))) {
                damaged->push_back(n);
                return true;
            }
            if (r[kOffDeleted] != 0) return true;  // damaged: not a case
            if (criteria.sexOn && r[kOffMale] != criteria.male) return true;
            if (criteria.yearOn) {
                const std::int16_t year = GetI16(r + kOffYear);
                if (year < criteria.yearFrom || year > criteria.yearTo) return true;
            }
            if (criteria.province != -1 && GetI16(r + kOffProvince) != criteria.province)
                return true;
            if (criteria.nameMode != TextMatch::Off &&
                !TextMatches(FieldText(r + kOffName, kNameField), *name, criteria.nameMode))
                return true;
            if (criteria.categoryMode != TextMatch::Off &&
                !TextMatches(FieldText(r + kOffCategory, kCategoryField), *category,
                             criteria.categoryMode))
                return true;
            if (RecordProblem(DecodeNumbers(r))) return true;  // damaged: not a case
            found.push_back(n);
            return true;
        },
        error);
}

}  // namespace bazi::cases
