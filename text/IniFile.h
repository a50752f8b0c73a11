#pragma once
// A settings file in the INI format, GB2312 text on disk, UTF-8 strings in and out.
//
// Reading follows the usual INI rules. A line whose first non-blank character is
// '[' and that has a ']' starts a section; the name is what lies between them,
// without surrounding blanks. A line with '=' is a key: key and value are what lie
// before and after the first '=', without surrounding blanks (space, tab);
// everything else of a value is kept byte for byte, quotes and ';' included.
// Comment lines (';'), blank lines and lines it does not understand are kept and
// written back unchanged, as are lines before the first section. Section and key
// names match without regard to ASCII case and keep their spelling. Where a name
// appears twice, reading finds the first.
//
// Every write goes to disk at once, replacing the file atomically, and reports
// failure as false with an error text. A failed write leaves both the file and this
// object as they were. Between BeginUpdate and EndUpdate (or inside Update) writes
// only change the object, and EndUpdate writes the file once.
//
// A write changes only what it names. Under an exclusive lock on the file's folder
// it reads the file afresh, applies this object's pending changes (the keys written,
// the keys and sections removed) to what the file holds at that moment, and writes
// the result; the object then holds that result. So two objects on one file, in one
// program or in two, keep each other's keys. A file that no longer reads as settings
// is left alone and the write fails.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace bazi::text {

// Renames an unreadable settings file aside, never over another file: to
// <path>.bad, or .bad2 … .bad99 when those are taken, so nothing in it is lost and
// a fresh file can take its place. The new path; empty when the rename failed.
std::filesystem::path RenameAside(const std::filesystem::path& path);

class IniFile {
  public:
    static constexpr std::uintmax_t kMaxFileBytes = 16u << 20;  // bytes, largest file read

    // Reads the file. A file that does not exist is an empty settings file; its first
    // write creates it. nullopt with an error text when the file cannot be read, is
    // larger than kMaxFileBytes or is not GB18030 text.
    static std::optional<IniFile> Open(const std::filesystem::path& path,
                                       std::string* error = nullptr);
    // The same from bytes already in memory; writes will go to `path`.
    static std::optional<IniFile> FromBytes(std::string_view gbBytes, std::filesystem::path path,
                                            std::string* error = nullptr);

    const std::filesystem::path& Path() const { return path_; }

    // ---- reading ---------------------------------------------------------------
    std::string ReadString(std::string_view section, std::string_view key,
                           std::string_view defaultValue = {}) const;
    // Decimal with an optional sign, or hexadecimal after "0x" or "$"; anything
    // else, or a number outside int, gives the default.
    int ReadInteger(std::string_view section, std::string_view key, int defaultValue) const;
    // An integer as above: 0 is false, any other true; no integer gives the default.
    bool ReadBool(std::string_view section, std::string_view key, bool defaultValue) const;
    // A finite decimal number with '.' as separator, else the default.
    double ReadFloat(std::string_view section, std::string_view key, double defaultValue) const;

    // Keys of the section in file order, each once.
    std::vector<std::string> ReadSection(std::string_view section) const;
    // Section names in file order, each once.
    std::vector<std::string> ReadSections() const;
    // (key, value) of the section in file order, each key once with the value read finds.
    std::vector<std::pair<std::string, std::string>> ReadSectionValues(
        std::string_view section) const;
    // The section has a header line (it may hold no keys).
    bool SectionExists(std::string_view section) const;
    bool ValueExists(std::string_view section, std::string_view key) const;

    // ---- writing ---------------------------------------------------------------
    // A new section goes to the end of the file, a new key after the last key of its
    // section. Names must be non-empty, without line breaks or surrounding blanks; a
    // key must not contain '=' nor start with '[' or ';'; a section name must not
    // contain ']'. A value must not contain line breaks; blanks around it cannot be
    // stored in the format and are dropped. Strings must be well-formed UTF-8.
    bool WriteString(std::string_view section, std::string_view key, std::string_view value,
                     std::string* error = nullptr);
    bool WriteInteger(std::string_view section, std::string_view key, int value,
                      std::string* error = nullptr);
    // Writes "1" or "0".
    bool WriteBool(std::string_view section, std::string_view key, bool value,
                   std::string* error = nullptr);
    // Writes the shortest text that reads back as the same double.
    bool WriteFloat(std::string_view section, std::string_view key, double value,
                    std::string* error = nullptr);
    // Removes every line of the key in the section. Nothing to remove is success.
    bool DeleteKey(std::string_view section, std::string_view key, std::string* error = nullptr);
    // Removes the section with all its lines. Nothing to remove is success.
    bool EraseSection(std::string_view section, std::string* error = nullptr);

    // ---- batches ---------------------------------------------------------------
    // Batches nest; the outermost EndUpdate writes the file if anything changed. If
    // that write fails, the object returns to its state at the outermost BeginUpdate.
    // An object destroyed inside a batch does not write.
    void BeginUpdate();
    bool EndUpdate(std::string* error = nullptr);
    bool InUpdate() const { return updateDepth_ > 0; }
    // BeginUpdate, changes(*this), EndUpdate.
    bool Update(const std::function<void(IniFile&)>& changes, std::string* error = nullptr);

    // The file's text as it is written, UTF-8 with "\r\n" line ends.
    std::string Text() const;

  private:
    struct Line {
        std::string text;   // the line as read or last written, without its line end
        std::string key;    // a key line: the key; other lines: empty
        std::string value;  // a key line: the value
        bool isKey() const { return !key.empty(); }
    };
    struct Section {
        bool hasHeader = false;  // false only for the lines before the first section
        std::string name;
        std::string header;  // the header line as read or written
        std::vector<Line> lines;
    };
    struct State {
        std::vector<Section> sections;
        bool byteOrderMark = false;  // the file started with U+FEFF; written back
    };
    // One change made since the file was last written, replayed onto the file's
    // current content when it is written.
    struct Change {
        enum class Kind { Write, RemoveKey, RemoveSection } kind;
        std::string section;
        std::string key;    // Write, RemoveKey
        std::string value;  // Write: the value as stored
    };

    explicit IniFile(std::filesystem::path path) : path_(std::move(path)) {}
    void Parse(std::string_view utf8);
    const Line* FindKey(std::string_view section, std::string_view key) const;
    Line* FindKey(std::string_view section, std::string_view key);
    // Applies a change to this object's lines and notes it for the next write.
    void Apply(Change change);
    void ApplyToLines(const Change& change);
    // Runs a change: in a batch it only marks the object changed; otherwise writes
    // the file and undoes the change when that fails.
    bool Commit(State before, std::string* error);
    // Replays the pending changes onto the file as it is now and writes it; on
    // failure the object returns to `before`. The pending changes are gone either way.
    bool WriteMerged(State before, std::string* error);
    bool Save(std::string* error) const;

    std::filesystem::path path_;
    State state_;
    int updateDepth_ = 0;
    bool changedInUpdate_ = false;
    State beforeUpdate_;
    std::vector<Change> pending_;  // changes not yet in the file
};

}  // namespace bazi::text
