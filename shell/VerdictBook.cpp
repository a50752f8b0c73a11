#include "shell/VerdictBook.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <vector>

#include "text/IniFile.h"

namespace bazi::shell {

namespace {

constexpr std::string_view kCountKey = "tol";

// The number a key "n" stands for, written as the browser looks it up: decimal digits
// without a leading zero, 1 .. kMaxVerdicts. 0 for any other key.
int VerdictNumber(std::string_view key) {
    if (key.empty() || key.size() > 5 || key.front() == '0') return 0;
    int n = 0;
    const auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), n);
    if (ec != std::errc() || end != key.data() + key.size()) return 0;
    return n <= kMaxVerdicts ? n : 0;
}

}  // namespace

std::filesystem::path VerdictBookPath(const std::filesystem::path& programFolder) {
    return programFolder / "dat" / "bzpingyu.dat";
}

int VerdictLineCount(const text::IniFile& book, std::string_view topic) {
    const int count = book.ReadInteger(topic, kCountKey, 0);
    if (count <= 0) return 0;
    if (count <= kMaxVerdicts) return count;
    int highest = 0;
    for (const std::string& key : book.ReadSection(topic))
        highest = std::max(highest, VerdictNumber(key));
    return highest;
}

std::string VerdictTopicText(const text::IniFile& book, std::string_view topic) {
    const int count = VerdictLineCount(book, topic);
    if (count == 0) return {};
    // One pass over the section rather than a lookup per line, so that a long topic
    // costs as much as reading it.
    std::vector<const std::string*> sentences(static_cast<std::size_t>(count) + 1, nullptr);
    const auto values = book.ReadSectionValues(topic);
    for (const auto& [key, value] : values) {
        const int n = VerdictNumber(key);
        if (n >= 1 && n <= count) sentences[static_cast<std::size_t>(n)] = &value;
    }
    std::string text;
    for (int n = 1; n <= count; ++n) {
        text += std::to_string(n);
        text += ':';
        const std::string* sentence = sentences[static_cast<std::size_t>(n)];
        text += sentence ? *sentence : std::string(" ");
        text += '\n';
    }
    return text;
}

}  // namespace bazi::shell
