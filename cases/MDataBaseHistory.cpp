// The history of the case store: clearing it, exporting it to a folder and
// importing it from one.
#include <fcntl.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <system_error>

#include "cases/MDataBase.h"
#include "cases/StoreFiles.h"
#include "cases/StoreOperation.h"
#include "text/GbCodec.h"

namespace bazi::cases {

namespace fs = std::filesystem;
using files::SetError;

namespace {

std::string DataFileName(int file) {
    return std::string(kCaseKindName) + std::to_string(file) + ".dat";
}

// An absolute path with links resolved as far as the path exists, without a
// trailing separator.
fs::path Canonical(const fs::path& path) {
    std::error_code ec;
    fs::path result = fs::weakly_canonical(fs::absolute(path, ec), ec);
    if (ec) result = fs::absolute(path, ec).lexically_normal();
    if (!result.has_filename() && result.has_relative_path()) result = result.parent_path();
    return result;
}

bool InsideOrSame(const fs::path& inner, const fs::path& outer) {
    auto i = inner.begin();
    for (auto o = outer.begin(); o != outer.end(); ++o, ++i) {
        if (i == inner.end() || *i != *o) return false;
    }
    return true;
}

bool SameFile(const fs::path& a, const fs::path& b) {
    std::error_code ec;
    return fs::exists(a, ec) && fs::exists(b, ec) && fs::equivalent(a, b, ec);
}

std::string FolderError(std::string_view verb, const fs::path& path, const std::error_code& ec) {
    return "无法" + std::string(verb) + "文件夹: " + path.string() + ": " + ec.message();
}

bool MakeFolder(const fs::path& path, std::string* error) {
    std::error_code ec;
    fs::create_directories(path, ec);
    if (ec || !fs::is_directory(path, ec)) {
        SetError(error, FolderError("建立", path,
                                    ec ? ec : std::make_error_code(std::errc::not_a_directory)));
        return false;
    }
    return true;
}

bool RemoveTree(const fs::path& path, std::string* error) {
    std::error_code ec;
    fs::remove_all(path, ec);
    if (ec) {
        SetError(error, FolderError("删除", path, ec));
        return false;
    }
    return true;
}

bool Exists(const fs::path& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

// The names of the report files in a folder (regular files only), sorted. Entries
// named like report files that are not regular files go to `others` when given.
bool ReportFilesIn(const fs::path& folder, std::vector<std::string>& names, std::string* error,
                   std::vector<std::string>* others = nullptr) {
    names.clear();
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!IsReportFileName(name)) continue;
        if (it->symlink_status(ec).type() == fs::file_type::regular)
            names.push_back(name);
        else if (others)
            others->push_back(name);
    }
    if (ec) {
        SetError(error, FolderError("读取", folder, ec));
        return false;
    }
    std::sort(names.begin(), names.end());
    return true;
}

// The slots of the checked data files that hold bytes that are not a case (deleted
// slots are not looked at).
bool DamagedRecordsIn(const HistoryContents& contents, std::vector<std::int32_t>& damaged,
                      std::string* error) {
    constexpr std::int32_t kChunk = 1024;
    std::vector<std::uint8_t> chunk(static_cast<std::size_t>(kChunk) * kRecordBytes);
    const std::int32_t count = contents.header.count;
    for (std::size_t file = 0; file < contents.dataFiles.size(); ++file) {
        const fs::path& path = contents.dataFiles[file];
        const std::int32_t first = static_cast<std::int32_t>(file) * kRecordsPerFile;
        const std::int32_t end = std::min(count, first + kRecordsPerFile);
        if (end <= first) break;
        int err = 0;
        files::Fd fd = files::OpenFile(path, O_RDONLY, err);
        if (!fd.valid()) {
            SetError(error, files::FileError("打开", path, err));
            return false;
        }
        for (std::int32_t n = first; n < end; n += kChunk) {
            const auto records = static_cast<std::size_t>(std::min(kChunk, end - n));
            std::size_t got = 0;
            if (!files::ReadAt(fd.get(), chunk.data(), records * kRecordBytes,
                               static_cast<off_t>(SlotOffset(n)), got, err) ||
                got < records * kRecordBytes) {
                SetError(error, files::FileError("读取", path, err ? err : EIO));
                return false;
            }
            for (std::size_t i = 0; i < records; ++i) {
                RecordImage image;
                std::copy_n(chunk.data() + i * kRecordBytes, kRecordBytes, image.begin());
                const CaseRecord record = DecodeRecord(image);
                if (record.deleted != 1 && RecordProblem(record))
                    damaged.push_back(n + static_cast<std::int32_t>(i));
            }
        }
    }
    return true;
}

}  // namespace

bool IsDataFileName(const std::string& name, int& file) {
    const std::size_t prefix = kCaseKindName.size();
    if (name.size() <= prefix + 4 || name.compare(0, prefix, kCaseKindName) != 0 ||
        name.compare(name.size() - 4, 4, ".dat") != 0)
        return false;
    const std::string_view digits(name.data() + prefix, name.size() - prefix - 4);
    if (digits.size() > 5 || (digits.size() > 1 && digits[0] == '0')) return false;
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    std::from_chars(digits.data(), digits.data() + digits.size(), file);
    return true;
}

bool IsReportFileName(const std::string& name) {
    if (name.size() < 5) return false;
    std::string extension = name.substr(name.size() - 4);
    std::transform(extension.begin(), extension.end(), extension.begin(), [](char c) {
        return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    });
    return extension == ".rtf";
}

// ---- checking a history -------------------------------------------------------------------

std::optional<HistoryContents> CheckHistory(const fs::path& folder, std::string* error) {
    const fs::path path0 = folder / DataFileName(0);
    std::uintmax_t size = 0;
    if (!files::RegularFileSize(path0, size)) {
        SetError(error, "找不到历史记录的数据文件: " + path0.string());
        return std::nullopt;
    }
    if (size < kHeaderBytes) {
        SetError(error, "这不是命例的历史记录: " + path0.string() + " 不足20个字节。");
        return std::nullopt;
    }
    int err = 0;
    files::Fd file0 = files::OpenFile(path0, O_RDONLY, err);
    HeaderImage image{};
    std::size_t got = 0;
    if (!file0.valid() || !files::ReadAt(file0.get(), image.data(), image.size(), 0, got, err) ||
        got < kHeaderBytes) {
        SetError(error, files::FileError("读取", path0, err ? err : EIO));
        return std::nullopt;
    }
    HistoryContents contents;
    contents.header = DecodeHeader(image);
    const StoreHeader& header = contents.header;
    if (header.kind != kCaseKind) {
        SetError(error, header.kind < kKindCount
                            ? "这是另一种资料（种类" + std::to_string(header.kind) +
                                  "）的历史记录，不能作为命例导入: " + path0.string()
                            : "这不是命例的历史记录: " + path0.string() + " 的文件头种类是" +
                                  std::to_string(header.kind) + "。");
        return std::nullopt;
    }
    if (const auto problem = HeaderProblem(header)) {
        SetError(error, "历史记录已损坏（" + path0.string() + "）：" + *problem);
        return std::nullopt;
    }
    for (int file = 0; file < header.fileCount; ++file) {
        const fs::path path = folder / DataFileName(file);
        if (!files::RegularFileSize(path, size)) {
            SetError(error, "历史记录不完整，缺少数据文件: " + path.string());
            return std::nullopt;
        }
        const std::uintmax_t need = MinFileBytes(header.count, file);
        if (size < need || size > MaxFileBytes(file)) {
            SetError(error, "历史记录已损坏（" + path.string() + "）：文件有" +
                                std::to_string(size) + "个字节，文件头所记的命例需要" +
                                std::to_string(need) + "个字节");
            return std::nullopt;
        }
        contents.dataFiles.push_back(path);
    }
    std::vector<std::int32_t> damaged;
    if (!DamagedRecordsIn(contents, damaged, error)) return std::nullopt;
    if (!damaged.empty()) {
        SetError(error, "历史记录已损坏（" + path0.string() + "）：第" + CaseNumberList(damaged) +
                            "号命例已损坏，不能导入。");
        return std::nullopt;
    }
    const fs::path reports = folder / kReportFolderName;
    std::error_code ec;
    const fs::file_status reportStatus = fs::symlink_status(reports, ec);
    if (fs::is_directory(reportStatus)) {
        std::vector<std::string> names;
        std::vector<std::string> others;
        if (!ReportFilesIn(reports, names, error, &others)) return std::nullopt;
        if (!others.empty()) {
            std::sort(others.begin(), others.end());
            std::string list;
            for (const std::string& name : others) list += (list.empty() ? "" : "、") + name;
            SetError(error, "历史记录已损坏（" + reports.string() + "）：" + list +
                                "不是普通文件，不能导入。");
            return std::nullopt;
        }
        for (const std::string& name : names) contents.reportFiles.push_back(reports / name);
    } else if (fs::exists(reportStatus)) {
        SetError(error, "历史记录已损坏（" + reports.string() + "）：它不是文件夹，不能导入。");
        return std::nullopt;
    }
    return contents;
}

// ---- the operation's part ------------------------------------------------------------------

bool MDataBase::Operation::DropJournal(std::string* error) {
    if (!Writable(error)) return false;
    if (!files::RemoveFile(db_.JournalPath(), error)) return false;
    return !db_.sync_ || files::SyncFolder(db_.DatFolder(), error);
}

bool MDataBase::Operation::FinishImport(std::string* error) {
    const fs::path stage = db_.ImportFolder();
    std::string marker;
    if (!text::ReadFileBytes(stage / kImportReadyName, 64, marker, error)) return false;
    int files = 0;
    const auto [end, ec] = std::from_chars(marker.data(), marker.data() + marker.size(), files);
    if (ec != std::errc() || end != marker.data() + marker.size() || files < 1 ||
        files > kMaxDataFiles) {
        RemoveTree(stage, nullptr);
        RemoveTree(db_.root_ / kReportStageName, nullptr);
        SetError(error, "上次的导入没有完成，它的暂存文件已损坏，已放弃那次导入。");
        return false;
    }
    if (!DropJournal(error)) return false;

    // The data files, file 0 (the header) last.
    for (int file = files - 1; file >= 0; --file) {
        const fs::path from = stage / DataFileName(file);
        if (!Exists(from)) continue;  // moved by an earlier attempt
        std::error_code renameError;
        fs::rename(from, db_.DataFilePath(file), renameError);
        if (renameError) {
            SetError(error, "无法替换文件: " + db_.DataFilePath(file).string() + ": " +
                                renameError.message());
            return false;
        }
    }
    // Data files of the old store beyond the new ones.
    std::error_code listError;
    std::vector<fs::path> stale;
    for (fs::directory_iterator it(db_.DatFolder(), listError), last; !listError && it != last;
         it.increment(listError)) {
        int file = 0;
        if (IsDataFileName(it->path().filename().string(), file) && file >= files)
            stale.push_back(it->path());
    }
    if (listError) {
        SetError(error, FolderError("读取", db_.DatFolder(), listError));
        return false;
    }
    for (const fs::path& path : stale) {
        if (!files::RemoveFile(path, error)) return false;
    }

    // The report folder: the staged one takes the place of the old one; what the old
    // one held besides report files moves across.
    const fs::path live = db_.ReportFolder();
    const fs::path staged = db_.root_ / kReportStageName;
    const fs::path old = db_.root_ / kOldReportsName;
    std::error_code moveError;
    if (Exists(staged)) {
        if (Exists(live)) {
            if (!RemoveTree(old, error)) return false;
            fs::rename(live, old, moveError);
        }
        if (!moveError) fs::rename(staged, live, moveError);
        if (moveError) {
            SetError(error, FolderError("替换", live, moveError));
            return false;
        }
    }
    if (Exists(old)) {
        std::vector<fs::path> keep;
        for (fs::directory_iterator it(old, listError), last; !listError && it != last;
             it.increment(listError)) {
            const std::string name = it->path().filename().string();
            if (!IsReportFileName(name) && !Exists(live / name)) keep.push_back(it->path());
        }
        if (listError) {
            SetError(error, FolderError("读取", old, listError));
            return false;
        }
        for (const fs::path& path : keep) {
            fs::rename(path, live / path.filename(), moveError);
            if (moveError) {
                SetError(error, FolderError("移动", path, moveError));
                return false;
            }
        }
        if (!RemoveTree(old, error)) return false;
    }
    db_.views_.clear();  // the data files are other files now
    if (db_.sync_ &&
        (!files::SyncFolder(db_.DatFolder(), error) || !files::SyncFolder(db_.root_, error)))
        return false;
    return RemoveTree(stage, error);
}

// ---- the history operations -----------------------------------------------------------------

bool MDataBase::Clear(std::string* error) {
    if (!IsOpen()) {
        SetError(error, "命例库还没有打开。");
        return false;
    }
    Operation op(*this);
    // A header that miscounts hides cases the user has not seen; they are not
    // cleared away unseen. A header that cannot be read at all does not stop it.
    if (!op.Begin(error) || op.Miscounted(error) || !op.DropJournal(error)) return false;
    views_.clear();

    // Report files first: a case whose report is gone opens with a freshly written
    // one, while a report that outlived its case could be shown for the next case
    // stored in its slot.
    if (!MakeFolder(ReportFolder(), error)) return false;
    std::vector<std::string> reports;
    std::error_code ec;
    for (fs::directory_iterator it(ReportFolder(), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (IsReportFileName(name) && it->symlink_status(ec).type() != fs::file_type::directory)
            reports.push_back(name);
    }
    if (ec) {
        SetError(error, FolderError("读取", ReportFolder(), ec));
        return false;
    }
    for (const std::string& name : reports) {
        if (!files::RemoveFile(ReportFolder() / name, error)) return false;
    }

    const HeaderImage fresh = EncodeHeader(StoreHeader{});
    if (!text::WriteFileAtomically(
            DataFilePath(0),
            std::string_view(reinterpret_cast<const char*>(fresh.data()), fresh.size()), error))
        return false;
    std::vector<fs::path> others;
    for (fs::directory_iterator it(DatFolder(), ec), end; !ec && it != end; it.increment(ec)) {
        int file = 0;
        if (IsDataFileName(it->path().filename().string(), file) && file > 0)
            others.push_back(it->path());
    }
    if (ec) {
        SetError(error, FolderError("读取", DatFolder(), ec));
        return false;
    }
    for (const fs::path& path : others) {
        if (!files::RemoveFile(path, error)) return false;
    }
    return !sync_ || files::SyncFolder(DatFolder(), error);
}

bool MDataBase::Export(const fs::path& folder, std::string* error) {
    if (!IsOpen()) {
        SetError(error, "命例库还没有打开。");
        return false;
    }
    Operation op(*this);
    if (!op.Begin(error) || !op.LoadHeader(error)) return false;

    const fs::path target = Canonical(folder);
    const fs::path root = Canonical(root_);
    const std::string refused = "不能导出到命例库自己的文件夹: " + folder.string();
    if (target == root || InsideOrSame(target, root / "dat") ||
        InsideOrSame(target, root / kReportFolderName)) {
        SetError(error, refused);
        return false;
    }
    const int fileCount = op.header().fileCount;
    // Through links the target's files could still be the store's own.
    if (SameFile(target / kReportFolderName, ReportFolder())) {
        SetError(error, refused);
        return false;
    }
    for (int file = 0; file < fileCount; ++file) {
        if (SameFile(target / DataFileName(file), DataFilePath(file))) {
            SetError(error, refused);
            return false;
        }
    }

    if (!MakeFolder(target, error)) return false;
    for (int file = 0; file < fileCount; ++file) {
        if (!files::CopyWholeFile(DataFilePath(file), target / DataFileName(file), true, error))
            return false;
    }
    const fs::path reports = target / kReportFolderName;
    if (!MakeFolder(reports, error)) return false;
    std::vector<std::string> names;
    if (!ReportFilesIn(ReportFolder(), names, error)) return false;
    for (const std::string& name : names) {
        if (!files::CopyWholeFile(ReportFolder() / name, reports / name, true, error)) return false;
    }
    return !sync_ || (files::SyncFolder(reports, error) && files::SyncFolder(target, error));
}

bool MDataBase::Import(const fs::path& source, std::string* error) {
    if (!IsOpen()) {
        SetError(error, "命例库还没有打开。");
        return false;
    }
    Operation op(*this);
    if (!op.Begin(error) || !op.Writable(error) || op.Miscounted(error)) return false;

    std::error_code ec;
    const fs::file_status status = fs::status(source, ec);
    fs::path folder;
    if (fs::is_directory(status)) {
        folder = source;
    } else if (fs::is_regular_file(status)) {
        if (source.filename() != DataFileName(0)) {
            SetError(error, "只能导入导出的历史记录：请选择它的文件" + DataFileName(0) +
                                "或它所在的文件夹。");
            return false;
        }
        folder = source.parent_path().empty() ? fs::path(".") : source.parent_path();
    } else {
        SetError(error, "找不到要导入的历史记录: " + source.string());
        return false;
    }
    const fs::path from = Canonical(folder);
    const fs::path stage = ImportFolder();  // inside R/dat
    const fs::path reportStage = root_ / kReportStageName;
    // The store's own folders hold the history being replaced, not one to import.
    const fs::path root = Canonical(root_);
    if (from == root || InsideOrSame(from, root / "dat") ||
        InsideOrSame(from, root / kReportFolderName) ||
        InsideOrSame(from, Canonical(reportStage))) {
        SetError(error, "不能从命例库自己的文件夹导入: " + source.string());
        return false;
    }
    // Everything is checked before anything of the store is touched.
    const std::optional<HistoryContents> contents = CheckHistory(from, error);
    if (!contents) return false;

    auto abandon = [&] {
        RemoveTree(stage, nullptr);
        RemoveTree(reportStage, nullptr);
        return false;
    };
    if (!RemoveTree(stage, error) || !RemoveTree(reportStage, error)) return false;
    if (!MakeFolder(stage, error) || !MakeFolder(reportStage, error)) return abandon();
    for (const fs::path& path : contents->dataFiles) {
        if (!files::CopyWholeFile(path, stage / path.filename(), false, error)) return abandon();
    }
    for (const fs::path& path : contents->reportFiles) {
        if (!files::CopyWholeFile(path, reportStage / path.filename(), false, error))
            return abandon();
    }
    // What arrived is what was checked.
    const std::optional<HistoryContents> staged = CheckHistory(stage, error);
    if (!staged) return abandon();
    if (staged->header != contents->header) {
        SetError(error, "导入时历史记录的文件被改动了，请重新导入。");
        return abandon();
    }
    if (sync_ && (!files::SyncFolder(reportStage, error) || !files::SyncFolder(stage, error) ||
                  !files::SyncFolder(root_, error)))
        return abandon();
    if (!text::WriteFileAtomically(stage / kImportReadyName,
                                   std::to_string(contents->header.fileCount), error))
        return abandon();
    // From here on the import is complete on disk; the swap is finished by the next
    // operation should this one be cut off.
    return op.FinishImport(error);
}

}  // namespace bazi::cases
