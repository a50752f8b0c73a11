#pragma once
// The script library: the user's scripts in the folder script/ of the program folder,
// one text file <name>.txt each, listed in script.ini where every script holds a
// numbered slot.
//
// script.ini:
//   [head]  count   slots ever created (default 0)
//           dcount  deleted slots waiting to be reused (default 0)
//   [t<n>]  name    the script's name; its file is <name>.txt (default 脚本)
//           index   the slot's own number (default 1)
//           del     1 for a deleted slot, 0 otherwise (default 0)
//
// A script name is a file name inside script/: names with path separators, "..",
// a drive colon, control characters or the other characters a file name cannot
// hold are refused, so no operation reaches outside the folder. Lengths are counted
// in GB bytes (a Chinese character 2).
//
// Every change is written to disk at once through the text layer (atomic file
// replacement); a failed write is reported and leaves the library as it was.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "text/IniFile.h"

namespace bazi::script {

// ---- names -----------------------------------------------------------------------------

inline constexpr std::size_t kMaxScriptNameBytes = 60;  // GB bytes of a typed name, [1, 60]
inline constexpr std::size_t kMaxImportNameBytes = 68;  // GB bytes an imported name is cut to
inline constexpr std::uintmax_t kMaxScriptFileBytes = 1u << 20;  // bytes of a copied file
inline constexpr int kMaxSlots = 65535;  // slots script.ini may count, [0, 65535]

inline constexpr std::string_view kLibraryFileName = "script.ini";
inline constexpr std::string_view kScriptExtension = ".txt";
inline constexpr std::string_view kDefaultSlotName = "脚本";

// Messages of the library, with the titles of their boxes.
inline constexpr std::string_view kNameLengthMessage = "脚本名长度在1-30个汉字之间。";
inline constexpr std::string_view kNameCharsMessage =
    "脚本名不能含有\\、/、:、*、?、\"、<、>、|和控制字符，也不能含有“..”。";
inline constexpr std::string_view kDuplicateMessage = "已有这个脚本文件名，请另起一个名";
inline constexpr std::string_view kDuplicateTitle = "重复";
inline constexpr std::string_view kImportDuplicateMessage =
    "导入的文件名和已存在的一个脚本同名，请修改这个文件名字，再重新导入。";
inline constexpr std::string_view kImportFailedTitle = "导入失败";
inline constexpr std::string_view kImportExtensionMessage = "只能导入扩展名为.txt的脚本文件。";
inline constexpr std::string_view kImportedMessage = "成功导入！";
inline constexpr std::string_view kDeletedMessage = "已删除！";
inline constexpr std::string_view kNoSlotMessage = "没有这个脚本，请重新启动软件。";
inline constexpr std::string_view kErrorTitle = "错误";
inline constexpr std::string_view kHintTitle = "提示";

// Questions the desktop program asks before Delete (both Yes/No, No the default).
inline constexpr std::string_view kDeleteQuestion = "要删除这个脚本吗？";
inline constexpr std::string_view kDeleteQuestionTitle = "小心！";
inline constexpr std::string_view kDeleteConfirmTitle = "注意！";
// 确定要删除"<name>"这个脚本吗？
std::string DeleteConfirmQuestion(std::string_view name);

// The template a new script starts with: its lines, each ended by CR LF (UTF-8).
// The file holds their GB bytes followed by one zero byte.
std::string NewScriptTemplate();

// Why a name cannot be a script name: nothing when it can, else the message
// (kNameLengthMessage or kNameCharsMessage). `maxBytes` is the longest allowed GB width.
std::optional<std::string_view> ScriptNameProblem(std::string_view name,
                                                  std::size_t maxBytes = kMaxScriptNameBytes);

// A typed name as it is checked and stored: ASCII blanks around it dropped (the
// settings file cannot keep them).
std::string TrimScriptName(std::string_view name);

// ---- the library ---------------------------------------------------------------------------

// One listed script.
struct ScriptSlot {
    int number = 0;  // the slot number, [1, count]
    std::string name;
    int index = 1;  // the slot's own number as stored
};

// What a library operation did: success, or the message to show with its box title.
struct LibraryResult {
    bool ok = false;
    std::string message;  // on success the confirmation to show, if any
    std::string title;    // the box title of the message
    int slot = 0;         // the slot the operation created or changed
    std::string name;     // the script's name after the operation
};

class MScriptManage {
  public:
    // Binds script.ini in `scriptFolder`. A missing file is an empty library; the
    // folder is created by the first operation that writes. A script.ini that exists
    // but cannot be read is renamed aside (text::RenameAside, KeptAs()) and the
    // library starts empty, LoadError() saying why; the scripts still on disk are
    // then UnlistedScripts(). False with an error text when even the rename failed.
    bool OpenLibrary(const std::filesystem::path& scriptFolder, std::string* error = nullptr);
    // Where a damaged script.ini was put by OpenLibrary; empty otherwise.
    const std::filesystem::path& KeptAs() const { return keptAs_; }
    const std::string& LoadError() const { return loadError_; }
    // The script files (<name>.txt) in the folder that no listed slot names, by name:
    // what the user may import again after the library file was lost.
    std::vector<std::filesystem::path> UnlistedScripts() const;
    bool IsOpen() const { return ini_.has_value(); }
    const std::filesystem::path& Folder() const { return folder_; }
    // The file of a script: <folder>/<name>.txt. Only for names ScriptNameProblem accepts.
    std::filesystem::path FileOf(std::string_view name) const;

    // ---- slots -----------------------------------------------------------------------
    // `count` of head, bounded by the highest slot whose section is present.
    int SlotCount() const;
    // `dcount` of head.
    int DeletedCount() const;
    // The slot's name and index; nothing when n lies outside 1..count, the slot has
    // no section or is deleted, or its name is not a usable script name (a hand-edited file).
    std::optional<ScriptSlot> ReadSlot(int n) const;
    // Every listed slot in slot order: the rows of the script page at start-up.
    std::vector<ScriptSlot> Scripts() const;

    // Gives a slot to `name`: the first deleted slot when dcount is above 0 (dcount
    // lowered by one), else a new slot count + 1. Returns the slot number; 0 when
    // dcount was above 0 but no slot is marked deleted (dcount is still lowered);
    // nothing when script.ini could not be written (it is then unchanged).
    std::optional<int> AddScript(std::string_view name, std::string* error = nullptr);
    // dcount + 1 and del of t<n> = 1. Refused (false) for a slot that is not listed.
    bool DeleteSlot(int n, std::string* error = nullptr);
    // name of t<n> = name. Refused (false) for a slot that is not listed.
    bool RenameSlot(int n, std::string_view name, std::string* error = nullptr);

    // ---- the commands of the script page, without their dialogs ------------------------
    // 新建: checks the typed name, refuses an existing file, writes the template and
    // gives the script a slot (result.slot).
    LibraryResult NewScript(std::string_view typedName);
    // 修改名称: renames the file of slot n and the slot. The old file stays until the
    // new one and the slot are written.
    LibraryResult RenameScript(int n, std::string_view typedName);
    // 删除脚本 (after both questions were answered Yes): removes the file of slot n and
    // marks the slot deleted.
    LibraryResult DeleteScript(int n);
    // 导入脚本文件: copies `source` (a .txt file) into the folder under its name cut
    // to kMaxImportNameBytes and gives it a slot. A file of the folder that no slot
    // lists (UnlistedScripts) is given a slot where it is.
    LibraryResult ImportScript(const std::filesystem::path& source);

  private:
    bool Listed(int n) const;
    // AddScript for the commands: a slot number is always found, by appending when
    // dcount is wrong.
    std::optional<int> AddOrAppend(std::string_view name, std::string* error);
    bool EnsureFolder(std::string* error) const;
    LibraryResult Failure(std::string message, std::string_view title = kErrorTitle) const;

    std::filesystem::path folder_;
    std::optional<text::IniFile> ini_;
    int presentSlots_ = 0;  // the highest n with a section t<n>
    std::filesystem::path keptAs_;
    std::string loadError_;
};

}  // namespace bazi::script
