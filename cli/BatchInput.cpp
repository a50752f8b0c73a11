#include "cli/BatchInput.h"

#include <array>
#include <cstring>
#include <string_view>

#include "text/GbCodec.h"

namespace bazi::cli {

namespace {

// A line longer than this is refused, and only this much of it is held.
constexpr std::size_t kMaxLineBytes = 64 * 1024;

enum Field { kDate, kTime, kSex, kName, kPlace, kLongitude, kLatitude, kLunar, kLeap, kFields };
constexpr std::array<std::string_view, kFields> kFieldNames = {
    "date", "time", "sex", "name", "place", "longitude", "latitude", "lunar", "leap"};

int FieldOf(std::string_view name) {
    for (std::size_t i = 0; i < kFieldNames.size(); ++i) {
        if (kFieldNames[i] == name) return static_cast<int>(i);
    }
    return -1;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

std::optional<bool> Sex(std::string_view v) {
    for (const char* male : {"男", "乾", "male", "m", "M", "1"})
        if (v == male) return true;
    for (const char* female : {"女", "坤", "female", "f", "F", "0"})
        if (v == female) return false;
    return std::nullopt;
}

std::optional<bool> Flag(std::string_view v) {
    for (const char* yes : {"1", "true", "是", "yes"})
        if (v == yes) return true;
    for (const char* no : {"0", "false", "否", "no"})
        if (v == no) return false;
    return std::nullopt;
}

// Puts one field's text into the row; false with the reason when it does not read.
bool SetField(int field, std::string_view value, BatchRow& row, std::string& error) {
    value = Trim(value);
    if (value.empty()) return true;  // not given
    const std::string text(value);
    switch (field) {
        case kDate:
            row.date = text;
            break;
        case kTime:
            row.time = text;
            break;
        case kName:
            row.name = text;
            break;
        case kPlace:
            row.place = text;
            break;
        case kLongitude:
            row.longitude = text;
            break;
        case kLatitude:
            row.latitude = text;
            break;
        case kSex:
            row.male = Sex(value);
            if (!row.male) {
                error = "sex 应为 男/女、male/female、m/f 或 1/0: " + text;
                return false;
            }
            break;
        case kLunar:
        case kLeap: {
            const auto flag = Flag(value);
            if (!flag) {
                error = std::string(kFieldNames[static_cast<std::size_t>(field)]) +
                        " 应为 0 或 1: " + text;
                return false;
            }
            (field == kLunar ? row.lunar : row.leap) = flag;
            break;
        }
        default:
            break;
    }
    return true;
}

class JsonScanner {
  public:
    explicit JsonScanner(std::string_view s) : s_(s) {}
    void Space() {
        while (p_ < s_.size() && (s_[p_] == ' ' || s_[p_] == '\t' || s_[p_] == '\r')) ++p_;
    }
    bool Take(char c) {
        Space();
        if (p_ < s_.size() && s_[p_] == c) {
            ++p_;
            return true;
        }
        return false;
    }
    bool AtEnd() {
        Space();
        return p_ == s_.size();
    }
    char Peek() {
        Space();
        return p_ < s_.size() ? s_[p_] : '\0';
    }
    bool String(std::string& out) {
        if (!Take('"')) return false;
        out.clear();
        while (p_ < s_.size()) {
            const char c = s_[p_++];
            if (c == '"') return true;
            if (static_cast<unsigned char>(c) < 0x20) return false;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (p_ >= s_.size()) return false;
            const char e = s_[p_++];
            switch (e) {
                case '"':
                    out += '"';
                    break;
                case '\\':
                    out += '\\';
                    break;
                case '/':
                    out += '/';
                    break;
                case 'b':
                    out += '\b';
                    break;
                case 'f':
                    out += '\f';
                    break;
                case 'n':
                    out += '\n';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'u': {
                    std::uint32_t c1 = 0;
                    if (!Hex4(c1)) return false;
                    if (c1 >= 0xD800 && c1 <= 0xDBFF) {
                        std::uint32_t c2 = 0;
                        if (p_ + 1 >= s_.size() || s_[p_] != '\\' || s_[p_ + 1] != 'u')
                            return false;
                        p_ += 2;
                        if (!Hex4(c2) || c2 < 0xDC00 || c2 > 0xDFFF) return false;
                        c1 = 0x10000 + ((c1 - 0xD800) << 10) + (c2 - 0xDC00);
                    } else if (c1 >= 0xDC00 && c1 <= 0xDFFF) {
                        return false;
                    }
                    text::AppendUtf8(out, static_cast<char32_t>(c1));
                    break;
                }
                default:
                    return false;
            }
        }
        return false;
    }
    // A number, true, false or null, as its text.
    bool Literal(std::string& out) {
        Space();
        const std::size_t start = p_;
        while (p_ < s_.size() && std::strchr("+-.0123456789eEtruefalsn", s_[p_]) != nullptr) ++p_;
        out = std::string(s_.substr(start, p_ - start));
        if (out == "true" || out == "false" || out == "null") return true;
        if (out.empty()) return false;
        for (const char c : out) {
            if (std::strchr("+-.0123456789eE", c) == nullptr) return false;
        }
        return true;
    }

  private:
    bool Hex4(std::uint32_t& v) {
        if (p_ + 4 > s_.size()) return false;
        v = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = s_[p_++];
            v <<= 4;
            if (c >= '0' && c <= '9')
                v |= static_cast<std::uint32_t>(c - '0');
            else if (c >= 'a' && c <= 'f')
                v |= static_cast<std::uint32_t>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                v |= static_cast<std::uint32_t>(c - 'A' + 10);
            else
                return false;
        }
        return true;
    }
    std::string_view s_;
    std::size_t p_ = 0;
};

}  // namespace

bool SplitCsvLine(const std::string& line, std::vector<std::string>& fields) {
    fields.clear();
    std::string field;
    bool quoted = false;
    bool wasQuoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == '"' && Trim(field).empty() && !wasQuoted) {
            field.clear();
            quoted = true;
            wasQuoted = true;
        } else if (c == ',') {
            fields.push_back(field);
            field.clear();
            wasQuoted = false;
        } else {
            field += c;
        }
    }
    fields.push_back(field);
    return !quoted;
}

bool ParseFlatJsonObject(const std::string& text,
                         std::vector<std::pair<std::string, std::string>>& members,
                         std::string& error) {
    members.clear();
    JsonScanner s(text);
    if (!s.Take('{')) {
        error = "不是 JSON 对象";
        return false;
    }
    if (!s.Take('}')) {
        for (;;) {
            std::string key;
            std::string value;
            if (!s.String(key) || !s.Take(':')) {
                error = "JSON 对象的键不对";
                return false;
            }
            const bool ok = s.Peek() == '"' ? s.String(value) : s.Literal(value);
            if (!ok) {
                error = "JSON 的值不对（键 " + key + "）";
                return false;
            }
            members.emplace_back(std::move(key), std::move(value));
            if (s.Take(',')) continue;
            if (s.Take('}')) break;
            error = "JSON 对象没有正确结束";
            return false;
        }
    }
    if (!s.AtEnd()) {
        error = "JSON 对象后面还有文字";
        return false;
    }
    return true;
}

bool BatchReader::NextLine(std::string& text) {
    text.clear();
    if (!in_.good()) return false;
    char buffer[4096];
    bool any = false;
    bool tooLong = false;
    for (;;) {
        in_.getline(buffer, sizeof buffer);
        const std::streamsize got = in_.gcount();
        if (got == 0 && !in_.good() && !any) {
            if (in_.bad()) readError_ = "读取输入时出错";
            return false;
        }
        any = true;
        bytes_ += static_cast<std::uintmax_t>(got);
        const bool lineEnded = !in_.fail() || in_.eof();
        // gcount counts the delimiter when it was taken.
        std::size_t length = std::strlen(buffer);
        if (!tooLong) {
            if (text.size() + length > kMaxLineBytes) {
                tooLong = true;
                text.clear();
            } else {
                text.append(buffer, length);
            }
        }
        if (lineEnded) break;
        in_.clear();  // the line is longer than the buffer: read on
    }
    ++line_;
    if (tooLong) {
        text = "\x01";  // marks the refusal below
        return true;
    }
    if (!text.empty() && text.back() == '\r') text.pop_back();
    if (line_ == 1 && text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
    return true;
}

BatchReader::Result BatchReader::Next(BatchRow& row, std::size_t& line, std::string& error) {
    row = BatchRow{};
    error.clear();
    std::string text;
    for (;;) {
        if (!NextLine(text)) return Result::End;
        if (Trim(text).empty()) continue;
        if (form_ == Form::Unknown) {
            if (Trim(text).front() == '{') {
                form_ = Form::Json;
            } else {
                form_ = Form::Csv;
                std::vector<std::string> names;
                SplitCsvLine(text, names);
                for (const std::string& name : names) {
                    const int field = FieldOf(Trim(name));
                    if (field < 0) {
                        headerError_ =
                            "CSV 第一行的列名只能是 "
                            "date,time,sex,name,place,longitude,latitude,lunar,leap: " +
                            std::string(Trim(name));
                        return Result::BadHeader;
                    }
                    columns_.push_back(field);
                }
                continue;
            }
        }
        break;
    }
    line = line_;
    if (text == "\x01") {
        error = "这一行太长（超过" + std::to_string(kMaxLineBytes) + "个字节）";
        return Result::Row;
    }
    if (!text::IsValidUtf8(text)) {
        error = "这一行不是有效的 UTF-8 文本";
        return Result::Row;
    }
    if (form_ == Form::Csv) {
        std::vector<std::string> fields;
        if (!SplitCsvLine(text, fields)) {
            error = "引号没有结束";
            return Result::Row;
        }
        if (fields.size() > columns_.size()) {
            error = "这一行有" + std::to_string(fields.size()) + "列，第一行只有" +
                    std::to_string(columns_.size()) + "列";
            return Result::Row;
        }
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (!SetField(columns_[i], fields[i], row, error)) return Result::Row;
        }
        return Result::Row;
    }
    std::vector<std::pair<std::string, std::string>> members;
    if (!ParseFlatJsonObject(text, members, error)) return Result::Row;
    for (const auto& [key, value] : members) {
        const int field = FieldOf(key);
        if (field < 0) {
            error = "未知的键: " + key;
            return Result::Row;
        }
        if (value == "null") continue;
        if (!SetField(field, value == "true" ? "1" : value == "false" ? "0" : value, row, error))
            return Result::Row;
    }
    return Result::Row;
}

}  // namespace bazi::cli
