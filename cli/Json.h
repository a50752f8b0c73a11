#pragma once
// A small writer for the flat JSON objects the command line prints.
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
        text_ += std::to_string(value);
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
    std::string Str() const { return "{" + text_ + "}"; }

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
            out += std::to_string(static_cast<long long>(v));
        }
        return out + "]";
    }

  private:
    void Key(std::string_view key) {
        if (!text_.empty()) text_ += ",";
        Quote(key);
        text_ += ":";
    }
    void Quote(std::string_view s) {
        text_ += '"';
        for (char c : s) {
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
                default:
                    if (static_cast<unsigned char>(c) < 0x20) {
                        char buf[8];
                        std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(c));
                        text_ += buf;
                    } else {
                        text_ += c;
                    }
            }
        }
        text_ += '"';
    }
    std::string text_;
};

}  // namespace bazi::cli
