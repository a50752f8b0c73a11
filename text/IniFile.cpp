#include "text/IniFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>
#include <unordered_set>

#include "text/GbCodec.h"

namespace bazi::text {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";  // U+FEFF in UTF-8
constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kBlanks = " \t";

std::string_view trimBlanks(std::string_view s) {
    const std::size_t first = s.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    const std::size_t last = s.find_last_not_of(kBlanks);
    return s.substr(first, last - first + 1);
}

char asciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (asciiLower(a[i]) != asciiLower(b[i])) return false;
    }
    return true;
}

bool hasLineBreak(std::string_view s) {
    return s.find_first_of("\r\n") != std::string_view::npos;
}

void setError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

// Empty when the name can be written and read back as itself, else the reason.
std::string sectionNameProblem(std::string_view name) {
    if (!Utf8ToGb(name)) return "节名无法编码为 GB18030";
    const std::string shown = "[" + std::string(name) + "]";
    if (name.empty() || hasLineBreak(name) || trimBlanks(name) != name ||
        name.find(']') != std::string_view::npos) {
        return "无效的节名: " + shown;
    }
    return {};
}

std::string keyNameProblem(std::string_view key) {
    if (!Utf8ToGb(key)) return "键名无法编码为 GB18030";
    if (key.empty() || hasLineBreak(key) || trimBlanks(key) != key ||
        key.find('=') != std::string_view::npos || key.front() == '[' || key.front() == ';') {
        return "无效的键名: " + std::string(key);
    }
    return {};
}

std::string valueProblem(std::string_view section, std::string_view key, std::string_view value) {
    const std::string where = "[" + std::string(section) + "] " + std::string(key);
    if (!Utf8ToGb(value)) return "值无法编码为 GB18030: " + where;
    if (hasLineBreak(value)) return "值不能含换行: " + where;
    return {};
}

std::optional<int> parseInteger(std::string_view s) {
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    int base = 10;
    if (s.size() >= 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        base = 16;
        s.remove_prefix(2);
    } else if (!s.empty() && s.front() == '$') {
        base = 16;
        s.remove_prefix(1);
    }
    // from_chars would take a second sign.
    if (s.empty() || s.front() == '-' || s.front() == '+') return std::nullopt;
    long long magnitude = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), magnitude, base);
    if (ec != std::errc{} || end != s.data() + s.size()) return std::nullopt;
    const long long value = negative ? -magnitude : magnitude;
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
        return std::nullopt;
    }
    return static_cast<int>(value);
}

std::optional<double> parseFloat(std::string_view s) {
    const bool plus = !s.empty() && s.front() == '+';
    if (plus) s.remove_prefix(1);
    if (s.empty() || (plus && s.front() == '-')) return std::nullopt;  // from_chars takes "-"
    double value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc{} || end != s.data() + s.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

// An exclusive lock on a folder for as long as the object lives, shared by every
// writer of a settings file in it (the folder, unlike the file, is never replaced).
// Without a folder to lock it holds nothing, and the write that follows reports why.
class FolderLock {
  public:
    explicit FolderLock(const std::filesystem::path& folder) {
        const std::filesystem::path dir = folder.empty() ? "." : folder;
        fd_ = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd_ < 0) return;
        while (::flock(fd_, LOCK_EX) != 0) {
            if (errno != EINTR) break;
        }
    }
    ~FolderLock() {
        if (fd_ >= 0) ::close(fd_);  // closing releases the lock
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

  private:
    int fd_ = -1;
};

}  // namespace

std::filesystem::path RenameAside(const std::filesystem::path& path) {
    std::error_code ec;
    for (int n = 1; n < 100; ++n) {
        std::filesystem::path aside = path;
        aside += n == 1 ? std::string(".bad") : ".bad" + std::to_string(n);
        if (std::filesystem::symlink_status(aside, ec).type() !=
            std::filesystem::file_type::not_found)
            continue;
        std::filesystem::rename(path, aside, ec);
        return ec ? std::filesystem::path() : aside;
    }
    return {};
}

// ---- reading the file ---------------------------------------------------------------

std::optional<IniFile> IniFile::Open(const std::filesystem::path& path, std::string* error) {
    std::string bytes;
    bool missing = false;
    if (!ReadFileBytes(path, kMaxFileBytes, bytes, error, &missing)) {
        if (!missing) return std::nullopt;
        bytes.clear();
    }
    return FromBytes(bytes, path, error);
}

std::optional<IniFile> IniFile::FromBytes(std::string_view gbBytes, std::filesystem::path path,
                                          std::string* error) {
    if (gbBytes.size() > kMaxFileBytes) {
        setError(error, "文件过大: " + path.string() + " (超过 " + std::to_string(kMaxFileBytes) +
                            " 字节)");
        return std::nullopt;
    }
    std::size_t bad = 0;
    const std::optional<std::string> text = GbToUtf8(gbBytes, &bad);
    if (!text) {
        setError(error,
                 "文件编码无效: " + path.string() + " (第 " + std::to_string(bad + 1) + " 字节)");
        return std::nullopt;
    }
    IniFile ini(std::move(path));
    ini.Parse(*text);
    return ini;
}

void IniFile::Parse(std::string_view text) {
    state_ = State{};
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
        state_.byteOrderMark = true;
        text.remove_prefix(kByteOrderMark.size());
    }
    state_.sections.emplace_back();  // the lines before the first section
    while (!text.empty()) {
        const std::size_t newline = text.find('\n');
        std::string_view line = text.substr(0, newline);
        text = newline == std::string_view::npos ? std::string_view{} : text.substr(newline + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

        const std::string_view trimmed = trimBlanks(line);
        Line entry{std::string(line), {}, {}};
        if (!trimmed.empty() && trimmed.front() == '[') {
            const std::size_t close = trimmed.find(']');
            if (close != std::string_view::npos) {
                Section section;
                section.hasHeader = true;
                section.name = std::string(trimBlanks(trimmed.substr(1, close - 1)));
                section.header = std::string(line);
                state_.sections.push_back(std::move(section));
                continue;
            }
        } else if (!trimmed.empty() && trimmed.front() != ';') {
            const std::size_t equals = line.find('=');
            if (equals != std::string_view::npos) {
                entry.key = std::string(trimBlanks(line.substr(0, equals)));
                if (!entry.key.empty())
                    entry.value = std::string(trimBlanks(line.substr(equals + 1)));
            }
        }
        state_.sections.back().lines.push_back(std::move(entry));
    }
}

std::string IniFile::Text() const {
    std::string out;
    if (state_.byteOrderMark) out += kByteOrderMark;
    for (const Section& section : state_.sections) {
        if (section.hasHeader) {
            out += section.header;
            out += kLineEnd;
        }
        for (const Line& line : section.lines) {
            out += line.text;
            out += kLineEnd;
        }
    }
    return out;
}

// ---- lookups ------------------------------------------------------------------------

const IniFile::Line* IniFile::FindKey(std::string_view section, std::string_view key) const {
    for (const Section& s : state_.sections) {
        if (!s.hasHeader || !sameName(s.name, section)) continue;
        for (const Line& line : s.lines) {
            if (line.isKey() && sameName(line.key, key)) return &line;
        }
    }
    return nullptr;
}

IniFile::Line* IniFile::FindKey(std::string_view section, std::string_view key) {
    return const_cast<Line*>(std::as_const(*this).FindKey(section, key));
}

std::string IniFile::ReadString(std::string_view section, std::string_view key,
                                std::string_view defaultValue) const {
    const Line* line = FindKey(section, key);
    return std::string(line ? std::string_view(line->value) : defaultValue);
}

int IniFile::ReadInteger(std::string_view section, std::string_view key, int defaultValue) const {
    const Line* line = FindKey(section, key);
    if (!line) return defaultValue;
    return parseInteger(line->value).value_or(defaultValue);
}

bool IniFile::ReadBool(std::string_view section, std::string_view key, bool defaultValue) const {
    const Line* line = FindKey(section, key);
    if (!line) return defaultValue;
    const std::optional<int> value = parseInteger(line->value);
    return value ? *value != 0 : defaultValue;
}

double IniFile::ReadFloat(std::string_view section, std::string_view key,
                          double defaultValue) const {
    const Line* line = FindKey(section, key);
    if (!line) return defaultValue;
    return parseFloat(line->value).value_or(defaultValue);
}

std::vector<std::pair<std::string, std::string>> IniFile::ReadSectionValues(
    std::string_view section) const {
    std::vector<std::pair<std::string, std::string>> values;
    // The keys seen so far, folded to lower case, so that a section of many keys is
    // read in one pass.
    std::unordered_set<std::string> seen;
    for (const Section& s : state_.sections) {
        if (!s.hasHeader || !sameName(s.name, section)) continue;
        for (const Line& line : s.lines) {
            if (!line.isKey()) continue;
            std::string folded = line.key;
            std::transform(folded.begin(), folded.end(), folded.begin(), asciiLower);
            if (seen.insert(std::move(folded)).second) values.emplace_back(line.key, line.value);
        }
    }
    return values;
}

std::vector<std::string> IniFile::ReadSection(std::string_view section) const {
    std::vector<std::string> keys;
    for (auto& [key, value] : ReadSectionValues(section)) keys.push_back(std::move(key));
    return keys;
}

std::vector<std::string> IniFile::ReadSections() const {
    std::vector<std::string> names;
    for (const Section& s : state_.sections) {
        if (!s.hasHeader) continue;
        const bool seen = std::any_of(names.begin(), names.end(),
                                      [&](const std::string& n) { return sameName(n, s.name); });
        if (!seen) names.push_back(s.name);
    }
    return names;
}

bool IniFile::SectionExists(std::string_view section) const {
    return std::any_of(state_.sections.begin(), state_.sections.end(),
                       [&](const Section& s) { return s.hasHeader && sameName(s.name, section); });
}

bool IniFile::ValueExists(std::string_view section, std::string_view key) const {
    return FindKey(section, key) != nullptr;
}

// ---- writing ------------------------------------------------------------------------

bool IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value,
                          std::string* error) {
    for (const std::string& problem :
         {sectionNameProblem(section), keyNameProblem(key), valueProblem(section, key, value)}) {
        if (!problem.empty()) {
            setError(error, problem);
            return false;
        }
    }
    State before = InUpdate() ? State{} : state_;
    Apply({Change::Kind::Write, std::string(section), std::string(key),
           std::string(trimBlanks(value))});
    return Commit(std::move(before), error);
}

void IniFile::Apply(Change change) {
    ApplyToLines(change);
    pending_.push_back(std::move(change));
}

void IniFile::ApplyToLines(const Change& change) {
    const std::string_view section = change.section;
    const std::string_view key = change.key;
    switch (change.kind) {
        case Change::Kind::RemoveKey:
            for (Section& s : state_.sections) {
                if (!s.hasHeader || !sameName(s.name, section)) continue;
                std::erase_if(s.lines,
                              [&](const Line& l) { return l.isKey() && sameName(l.key, key); });
            }
            return;
        case Change::Kind::RemoveSection:
            std::erase_if(state_.sections, [&](const Section& s) {
                return s.hasHeader && sameName(s.name, section);
            });
            return;
        case Change::Kind::Write:
            break;
    }
    if (Line* line = FindKey(section, key)) {
        line->value = change.value;
        line->text = line->key + "=" + line->value;
        return;
    }
    auto found =
        std::find_if(state_.sections.begin(), state_.sections.end(),
                     [&](const Section& s) { return s.hasHeader && sameName(s.name, section); });
    if (found == state_.sections.end()) {
        Section added;
        added.hasHeader = true;
        added.name = change.section;
        added.header = "[" + added.name + "]";
        state_.sections.push_back(std::move(added));
        found = state_.sections.end() - 1;
    }
    std::vector<Line>& lines = found->lines;
    // After the section's last key; comments and blank lines that end a section
    // usually belong to what follows.
    auto lastKey =
        std::find_if(lines.rbegin(), lines.rend(), [](const Line& l) { return l.isKey(); });
    lines.insert(lastKey.base(), Line{change.key + "=" + change.value, change.key, change.value});
}

bool IniFile::WriteInteger(std::string_view section, std::string_view key, int value,
                           std::string* error) {
    return WriteString(section, key, std::to_string(value), error);
}

bool IniFile::WriteBool(std::string_view section, std::string_view key, bool value,
                        std::string* error) {
    return WriteString(section, key, value ? "1" : "0", error);
}

bool IniFile::WriteFloat(std::string_view section, std::string_view key, double value,
                         std::string* error) {
    if (!std::isfinite(value)) {
        setError(error, "无效的数值: [" + std::string(section) + "] " + std::string(key));
        return false;
    }
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (ec != std::errc{}) {
        setError(error, "无效的数值: [" + std::string(section) + "] " + std::string(key));
        return false;
    }
    return WriteString(section, key,
                       std::string_view(buffer, static_cast<std::size_t>(end - buffer)), error);
}

// Removals are noted even when this object holds nothing to remove: the file may
// have gained the key or section since it was read.
bool IniFile::DeleteKey(std::string_view section, std::string_view key, std::string* error) {
    State before = InUpdate() ? State{} : state_;
    Apply({Change::Kind::RemoveKey, std::string(section), std::string(key), {}});
    return Commit(std::move(before), error);
}

bool IniFile::EraseSection(std::string_view section, std::string* error) {
    State before = InUpdate() ? State{} : state_;
    Apply({Change::Kind::RemoveSection, std::string(section), {}, {}});
    return Commit(std::move(before), error);
}

bool IniFile::Commit(State before, std::string* error) {
    if (InUpdate()) {
        changedInUpdate_ = true;
        return true;
    }
    return WriteMerged(std::move(before), error);
}

bool IniFile::WriteMerged(State before, std::string* error) {
    std::vector<Change> changes = std::move(pending_);
    pending_.clear();
    auto fail = [&] {
        state_ = std::move(before);
        return false;
    };
    // Held until the file is replaced, so that no other writer reads in between.
    const FolderLock lock(path_.parent_path());
    std::string bytes;
    bool missing = false;
    if (!ReadFileBytes(path_, kMaxFileBytes, bytes, error, &missing)) {
        if (!missing) return fail();
        bytes.clear();
    }
    std::optional<IniFile> current = FromBytes(bytes, path_, error);
    if (!current) return fail();
    for (const Change& change : changes) current->ApplyToLines(change);
    const std::optional<std::string> merged = Utf8ToGb(current->Text());
    // Nothing to write when the file already holds the result.
    const bool unchanged = merged && *merged == bytes && (!missing || merged->empty());
    if (!unchanged && !current->Save(error)) return fail();
    state_ = std::move(current->state_);
    return true;
}

bool IniFile::Save(std::string* error) const {
    const std::optional<std::string> bytes = Utf8ToGb(Text());
    if (!bytes) {
        setError(error, "无法编码为 GB18030: " + path_.string());
        return false;
    }
    if (bytes->size() > kMaxFileBytes) {
        setError(error, "文件过大: " + path_.string() + " (超过 " + std::to_string(kMaxFileBytes) +
                            " 字节)");
        return false;
    }
    return WriteFileAtomically(path_, *bytes, error);
}

// ---- batches ------------------------------------------------------------------------

void IniFile::BeginUpdate() {
    if (updateDepth_++ == 0) {
        beforeUpdate_ = state_;
        changedInUpdate_ = false;
    }
}

bool IniFile::EndUpdate(std::string* error) {
    if (updateDepth_ == 0) {
        setError(error, "EndUpdate 之前没有 BeginUpdate");
        return false;
    }
    if (--updateDepth_ > 0) return true;
    State before = std::move(beforeUpdate_);
    beforeUpdate_ = State{};
    if (!changedInUpdate_) return true;
    changedInUpdate_ = false;
    return WriteMerged(std::move(before), error);
}

bool IniFile::Update(const std::function<void(IniFile&)>& changes, std::string* error) {
    BeginUpdate();
    try {
        changes(*this);
    } catch (...) {
        // Leave the batch; the outermost one forgets its changes.
        if (--updateDepth_ == 0) {
            state_ = std::move(beforeUpdate_);
            beforeUpdate_ = State{};
            changedInUpdate_ = false;
            pending_.clear();
        }
        throw;
    }
    return EndUpdate(error);
}

}  // namespace bazi::text
