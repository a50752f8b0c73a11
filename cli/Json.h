#pragma once
// A small writer for the flat JSON objects the command line prints.
#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>

namespace bazi::cli {

class JsonObject {
  public:
    JsonObject& Add(std::string_view key, std::string_view value) {
        Key(key);
        Quote(value);
        return *this;
    }
    JsonObject& Add(std::string_view key, const char* value) {
        return Add(key, std::string_view(value));
    }
    JsonObject& Add(std::string_view key, int value) {
        Key(key);
        AppendInteger(text_, value);
        return *this;
    }
    JsonObject& Add(std::string_view key, bool value) {
        Key(key);
        text_ += value ? "true" : "false";
        return *this;
    }
    JsonObject& Add(std::string_view key, double value) {
        Key(key);
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.6f", value);
        text_ += buf;
        return *this;
    }
    // Adds an already formatted JSON value (object or array).
    JsonObject& AddRaw(std::string_view key, std::string_view json) {
        Key(key);
        text_ += json;
        return *this;
    }
    std::string Str() const {
        std::string out;
        out.reserve(text_.size() + 2);
        out += '{';
        out += text_;
        out += '}';
        return out;
    }

    static std::string Array(const std::string* items, std::size_t count) {
        std::string out = "[";
        for (std::size_t i = 0; i < count; ++i) {
            if (i) out += ",";
            out += items[i];
        }
        return out + "]";
    }

    // A JSON string literal of the text.
    static std::string Quoted(std::string_view s) {
        JsonObject o;
        o.Quote(s);
        return o.text_;
    }
    // A JSON array of numbers.
    template <class Container>
    static std::string Numbers(const Container& values) {
        std::string out = "[";
        bool first = true;
        for (const auto v : values) {
            if (!first) out += ",";
            first = false;
            AppendInteger(out, static_cast<long long>(v));
        }
        return out + "]";
    }

  private:
    void Key(std::string_view key) {
        if (!text_.empty()) text_ += ',';
        Quote(key);
        text_ += ':';
    }
    void Quote(std::string_view s) {
        text_ += '"';
        // Runs of characters that need no escape are copied at once.
        std::size_t start = 0;
        for (std::size_t i = 0; i < s.size(); ++i) {
            const auto c = static_cast<unsigned char>(s[i]);
            if (c >= 0x20 && c != '"' && c != '\\') continue;
            text_.append(s.data() + start, i - start);
            start = i + 1;
            switch (c) {
                case '"':
                    text_ += "\\\"";
                    break;
                case '\\':
                    text_ += "\\\\";
                    break;
                case '\n':
                    text_ += "\\n";
                    break;
                case '\r':
                    text_ += "\\r";
                    break;
                case '\t':
                    text_ += "\\t";
                    break;
                default: {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(c));
                    text_ += buf;
                }
            }
        }
        text_.append(s.data() + start, s.size() - start);
        text_ += '"';
    }
    static void AppendInteger(std::string& out, long long value) {
        char buf[24];
        const auto result = std::to_chars(buf, buf + sizeof buf, value);
        out.append(buf, result.ptr);
    }
    std::string text_;
};

}  // namespace bazi::cli
