#include "script/MScriptManage.h"

#include <algorithm>
#include <charconv>
#include <system_error>
#include <utility>

#include "text/GbCodec.h"
#include "text/GbText.h"

namespace bazi::script {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kHead = "head";
constexpr std::string_view kCountKey = "count";
constexpr std::string_view kDeletedCountKey = "dcount";
constexpr std::string_view kNameKey = "name";
constexpr std::string_view kIndexKey = "index";
constexpr std::string_view kDeletedKey = "del";

// Characters a file name cannot hold besides the controls.
constexpr std::string_view kForbiddenChars = "\\/:*?\"<>|";

// The lines of a new script.
constexpr std::string_view kTemplateLines[] = {
    "//变量定义区", "", "//变量定义区", "解释程序()", "{", "//程序从这里开始写", "}",
};

std::string SlotSection(int n) {
    return "t" + std::to_string(n);
}

bool IsControl(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

bool EndsWithTxt(std::string_view name) {
    if (name.size() < kScriptExtension.size()) return false;
    const std::string_view tail = name.substr(name.size() - kScriptExtension.size());
    return std::equal(tail.begin(), tail.end(), kScriptExtension.begin(), [](char a, char b) {
        const char lower = (a >= 'A' && a <= 'Z') ? static_cast<char>(a - 'A' + 'a') : a;
        return lower == b;
    });
}

bool Exists(const fs::path& path) {
    std::error_code ec;
    return fs::symlink_status(path, ec).type() != fs::file_type::not_found;
}

// Copies the file through the text layer: read whole, then replace atomically.
bool CopyScriptFile(const fs::path& from, const fs::path& to, std::string* error) {
    std::string bytes;
    if (!text::ReadFileBytes(from, kMaxScriptFileBytes, bytes, error)) return false;
    return text::WriteFileAtomically(to, bytes, error);
}

// Applies `changes` to a copy of the settings file in one batch and keeps the copy
// only when the file was written; a refused change or a failed write leaves `ini`
// and the file as they were.
template <class Changes>
bool Transact(text::IniFile& ini, std::string* error, Changes&& changes) {
    text::IniFile copy = ini;
    copy.BeginUpdate();
    if (!changes(copy)) {
        if (error != nullptr && error->empty())
            *error = "无法修改脚本库文件: " + ini.Path().string();
        return false;  // destroyed inside the batch: nothing is written
    }
    if (!copy.EndUpdate(error)) return false;
    ini = std::move(copy);
    return true;
}

// The highest slot number, within kMaxSlots, that has a section t<n>.
int HighestSlotPresent(const text::IniFile& ini) {
    int highest = 0;
    for (const std::string& section : ini.ReadSections()) {
        if (section.size() < 2 || section.size() > 6 || section[0] != 't') continue;
        int n = 0;
        const auto [end, ec] =
            std::from_chars(section.data() + 1, section.data() + section.size(), n);
        if (ec != std::errc{} || end != section.data() + section.size() || n < 1 || n > kMaxSlots ||
            section[1] == '0')
            continue;
        highest = std::max(highest, n);
    }
    return highest;
}

// `count` of head as far as the file bears it out.
int BoundedCount(const text::IniFile& ini, int present) {
    return std::clamp(ini.ReadInteger(kHead, kCountKey, 0), 0, present);
}

bool WriteSlot(text::IniFile& ini, int n, std::string_view name, std::string* error) {
    const std::string section = SlotSection(n);
    return ini.WriteString(section, kNameKey, name, error) &&
           ini.WriteInteger(section, kIndexKey, n, error) &&
           ini.WriteInteger(section, kDeletedKey, 0, error);
}

}  // namespace

// ---- names ---------------------------------------------------------------------------------

std::string DeleteConfirmQuestion(std::string_view name) {
    std::string question = "确定要删除\"";
    question += name;
    question += "\"这个脚本吗？";
    return question;
}

std::string NewScriptTemplate() {
    std::string out;
    for (std::string_view line : kTemplateLines) {
        out += line;
        out += "\r\n";
    }
    return out;
}

std::string TrimScriptName(std::string_view name) {
    const auto blank = [](char c) { return c == ' '; };
    while (!name.empty() && blank(name.front())) name.remove_prefix(1);
    while (!name.empty() && blank(name.back())) name.remove_suffix(1);
    return std::string(name);
}

std::optional<std::string_view> ScriptNameProblem(std::string_view name, std::size_t maxBytes) {
    if (name.empty() || text::gbWidth(name) > maxBytes) return kNameLengthMessage;
    if (!text::IsValidUtf8(name)) return kNameCharsMessage;
    if (name == "." || name.find("..") != std::string_view::npos) return kNameCharsMessage;
    if (name.front() == ' ' || name.back() == ' ') return kNameCharsMessage;
    for (std::size_t at = 0; at < name.size();) {
        const text::Utf8Char c = text::Utf8CharAt(name, at);
        if (IsControl(c.codePoint) || text::GbEncodedLength(c.codePoint) == 0)
            return kNameCharsMessage;
        if (c.codePoint < 0x80 &&
            kForbiddenChars.find(static_cast<char>(c.codePoint)) != std::string_view::npos)
            return kNameCharsMessage;
        at += c.length;
    }
    return std::nullopt;
}

// ---- the library ---------------------------------------------------------------------------

bool MScriptManage::OpenLibrary(const fs::path& scriptFolder, std::string* error) {
    const fs::path file = scriptFolder / kLibraryFileName;
    std::string why;
    auto ini = text::IniFile::Open(file, &why);
    keptAs_.clear();
    loadError_.clear();
    if (!ini) {
        // Damaged: kept aside, never overwritten by the next change.
        fs::path aside = text::RenameAside(file);
        if (aside.empty()) {
            if (error) *error = why;
            return false;
        }
        keptAs_ = std::move(aside);
        loadError_ = std::move(why);
        ini = text::IniFile::FromBytes({}, file);
    }
    folder_ = scriptFolder;
    ini_ = std::move(ini);
    presentSlots_ = HighestSlotPresent(*ini_);
    return true;
}

std::vector<fs::path> MScriptManage::UnlistedScripts() const {
    std::vector<fs::path> out;
    std::error_code ec;
    fs::directory_iterator it(folder_, ec);
    if (ec) return out;
    std::vector<std::string> listed;
    for (const auto& slot : Scripts()) listed.push_back(slot.name + std::string(kScriptExtension));
    for (const auto& entry : it) {
        const std::string name = entry.path().filename().string();
        if (!EndsWithTxt(name) || !entry.is_regular_file(ec)) continue;
        if (std::find(listed.begin(), listed.end(), name) == listed.end())
            out.push_back(entry.path());
    }
    std::sort(out.begin(), out.end());
    return out;
}

fs::path MScriptManage::FileOf(std::string_view name) const {
    std::string file(name);
    file += kScriptExtension;
    return folder_ / file;
}

int MScriptManage::SlotCount() const {
    if (!ini_) return 0;
    return BoundedCount(*ini_, presentSlots_);
}

int MScriptManage::DeletedCount() const {
    if (!ini_) return 0;
    return std::max(ini_->ReadInteger(kHead, kDeletedCountKey, 0), 0);
}

std::optional<ScriptSlot> MScriptManage::ReadSlot(int n) const {
    if (!ini_ || n < 1 || n > SlotCount()) return std::nullopt;
    const std::string section = SlotSection(n);
    if (!ini_->SectionExists(section) || ini_->ReadInteger(section, kDeletedKey, 0) == 1)
        return std::nullopt;
    ScriptSlot slot;
    slot.number = n;
    slot.name = ini_->ReadString(section, kNameKey, kDefaultSlotName);
    slot.index = ini_->ReadInteger(section, kIndexKey, 1);
    if (ScriptNameProblem(slot.name, kMaxImportNameBytes)) return std::nullopt;
    return slot;
}

std::vector<ScriptSlot> MScriptManage::Scripts() const {
    std::vector<ScriptSlot> out;
    const int count = SlotCount();
    for (int n = 1; n <= count; ++n) {
        if (auto slot = ReadSlot(n)) out.push_back(std::move(*slot));
    }
    return out;
}

bool MScriptManage::Listed(int n) const {
    return ReadSlot(n).has_value();
}

std::optional<int> MScriptManage::AddScript(std::string_view name, std::string* error) {
    if (!ini_) {
        if (error) *error = "脚本库没有打开";
        return std::nullopt;
    }
    if (auto problem = ScriptNameProblem(name, kMaxImportNameBytes)) {
        if (error) *error = std::string(*problem);
        return std::nullopt;
    }
    if (!EnsureFolder(error)) return std::nullopt;
    int slot = 0;
    const bool written = Transact(*ini_, error, [&](text::IniFile& ini) {
        const int deleted = ini.ReadInteger(kHead, kDeletedCountKey, 0);
        const int count = BoundedCount(ini, HighestSlotPresent(ini));
        if (deleted > 0) {
            if (!ini.WriteInteger(kHead, kDeletedCountKey, deleted - 1, error)) return false;
            for (int n = 1; n <= count; ++n) {
                if (ini.ReadInteger(SlotSection(n), kDeletedKey, 0) != 1) continue;
                slot = n;
                return WriteSlot(ini, n, name, error);
            }
            slot = 0;  // the count said a slot was free, but none is marked
            return true;
        }
        if (count >= kMaxSlots) {
            if (error) *error = "脚本库已满";
            return false;
        }
        slot = count + 1;
        return ini.WriteInteger(kHead, kCountKey, slot, error) && WriteSlot(ini, slot, name, error);
    });
    if (!written) return std::nullopt;
    presentSlots_ = HighestSlotPresent(*ini_);
    return slot;
}

bool MScriptManage::DeleteSlot(int n, std::string* error) {
    if (!Listed(n)) {
        if (error) *error = std::string(kNoSlotMessage);
        return false;
    }
    return Transact(*ini_, error, [&](text::IniFile& ini) {
        const int deleted = std::max(ini.ReadInteger(kHead, kDeletedCountKey, 0), 0);
        return ini.WriteInteger(kHead, kDeletedCountKey, deleted + 1, error) &&
               ini.WriteInteger(SlotSection(n), kDeletedKey, 1, error);
    });
}

bool MScriptManage::RenameSlot(int n, std::string_view name, std::string* error) {
    if (!Listed(n)) {
        if (error) *error = std::string(kNoSlotMessage);
        return false;
    }
    if (auto problem = ScriptNameProblem(name, kMaxImportNameBytes)) {
        if (error) *error = std::string(*problem);
        return false;
    }
    return Transact(*ini_, error, [&](text::IniFile& ini) {
        return ini.WriteString(SlotSection(n), kNameKey, name, error);
    });
}

// ---- the commands --------------------------------------------------------------------------

std::optional<int> MScriptManage::AddOrAppend(std::string_view name, std::string* error) {
    auto slot = AddScript(name, error);
    if (!slot || *slot != 0) return slot;
    // dcount promised a free slot that is not there: forget the count and append.
    if (!Transact(*ini_, error, [&](text::IniFile& ini) {
            return ini.WriteInteger(kHead, kDeletedCountKey, 0, error);
        }))
        return std::nullopt;
    return AddScript(name, error);
}

LibraryResult MScriptManage::Failure(std::string message, std::string_view title) const {
    LibraryResult result;
    result.message = std::move(message);
    result.title = std::string(title);
    return result;
}

bool MScriptManage::EnsureFolder(std::string* error) const {
    std::error_code ec;
    fs::create_directories(folder_, ec);
    if (ec) {
        if (error) *error = "无法创建文件夹: " + folder_.string() + ": " + ec.message();
        return false;
    }
    return true;
}

LibraryResult MScriptManage::NewScript(std::string_view typedName) {
    if (!ini_) return Failure("脚本库没有打开");
    const std::string name = TrimScriptName(typedName);
    if (auto problem = ScriptNameProblem(name)) return Failure(std::string(*problem), kHintTitle);
    std::string error;
    if (!EnsureFolder(&error)) return Failure(std::move(error));
    const fs::path file = FileOf(name);
    if (Exists(file)) return Failure(std::string(kDuplicateMessage), kDuplicateTitle);

    // The file first, so that a slot never names a file that was not written.
    auto bytes = text::Utf8ToGb(NewScriptTemplate());
    if (!bytes) return Failure("无法编码为 GB18030: " + file.string());
    bytes->push_back('\0');
    if (!text::WriteFileAtomically(file, *bytes, &error)) return Failure(std::move(error));

    const auto slot = AddOrAppend(name, &error);
    if (!slot) {
        std::error_code ec;
        fs::remove(file, ec);
        return Failure(std::move(error));
    }
    LibraryResult result;
    result.ok = true;
    result.slot = *slot;
    result.name = name;
    return result;
}

LibraryResult MScriptManage::RenameScript(int n, std::string_view typedName) {
    const auto old = ReadSlot(n);
    if (!old) return Failure(std::string(kNoSlotMessage), "文件丢失");
    const std::string name = TrimScriptName(typedName);
    if (auto problem = ScriptNameProblem(name)) return Failure(std::string(*problem), kHintTitle);
    const fs::path from = FileOf(old->name);
    const fs::path to = FileOf(name);
    if (Exists(to)) return Failure(std::string(kDuplicateMessage), kDuplicateTitle);

    std::string error;
    if (!CopyScriptFile(from, to, &error)) return Failure(std::move(error));
    if (!RenameSlot(n, name, &error)) {
        std::error_code ec;
        fs::remove(to, ec);
        return Failure(std::move(error));
    }
    // The old file goes last; should that fail, the script is already safe under
    // its new name.
    std::error_code ec;
    fs::remove(from, ec);
    LibraryResult result;
    result.ok = true;
    result.slot = n;
    result.name = name;
    return result;
}

LibraryResult MScriptManage::DeleteScript(int n) {
    const auto slot = ReadSlot(n);
    if (!slot) return Failure(std::string(kNoSlotMessage), "文件丢失");
    const fs::path file = FileOf(slot->name);
    std::error_code ec;
    fs::remove(file, ec);
    if (ec && Exists(file)) return Failure("无法删除文件: " + file.string() + ": " + ec.message());
    std::string error;
    if (!DeleteSlot(n, &error)) return Failure(std::move(error));
    LibraryResult result;
    result.ok = true;
    result.message = std::string(kDeletedMessage);
    result.title = std::string(kHintTitle);
    result.slot = n;
    result.name = slot->name;
    return result;
}

LibraryResult MScriptManage::ImportScript(const fs::path& source) {
    if (!ini_) return Failure("脚本库没有打开");
    const std::string fileName = source.filename().string();
    if (!EndsWithTxt(fileName))
        return Failure(std::string(kImportExtensionMessage), kImportFailedTitle);
    std::string name =
        TrimScriptName(text::truncGb(TrimScriptName(std::string_view(fileName).substr(
                                         0, fileName.size() - kScriptExtension.size())),
                                     kMaxImportNameBytes));
    if (auto problem = ScriptNameProblem(name, kMaxImportNameBytes))
        return Failure(std::string(*problem), kImportFailedTitle);
    std::string error;
    if (!EnsureFolder(&error)) return Failure(std::move(error), kImportFailedTitle);
    const fs::path target = FileOf(name);
    // A script already in the folder that no slot lists (its library file was lost)
    // is listed again where it is.
    std::error_code same;
    const bool inPlace =
        Exists(target) && fs::equivalent(source, target, same) &&
        std::ranges::none_of(Scripts(), [&](const ScriptSlot& s) { return s.name == name; });
    if (Exists(target) && !inPlace)
        return Failure(std::string(kImportDuplicateMessage), kImportFailedTitle);

    // A file that could not be copied is not listed.
    if (!inPlace && !CopyScriptFile(source, target, &error))
        return Failure(std::move(error), kImportFailedTitle);
    const auto slot = AddOrAppend(name, &error);
    if (!slot) {
        std::error_code ec;
        if (!inPlace) fs::remove(target, ec);
        return Failure(std::move(error), kImportFailedTitle);
    }
    LibraryResult result;
    result.ok = true;
    result.message = std::string(kImportedMessage);
    result.title = std::string(kHintTitle);
    result.slot = *slot;
    result.name = name;
    return result;
}

}  // namespace bazi::script
