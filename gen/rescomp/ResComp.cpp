// The string-resource compiler. Reads the UTF-8 sources resources/strings/*.txt and
// writes a C++ source holding every entry, sorted by number, for the program to
// link. A source line is "id<TAB>text"; blank lines and lines starting with '#' are
// skipped; in the text \r \n \t and \\ stand for CR, LF, TAB and a backslash.
//
//   bazi-rescomp OUT.cpp IN.txt...
//
// A malformed line, an unknown escape, text that is not UTF-8 or a number given
// twice stops the build with the file and line.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Entry {
    std::string text;
    std::string where;
};

bool ValidUtf8(const std::string& s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        std::size_t n = c < 0x80         ? 1
                        : (c >> 5) == 6  ? 2
                        : (c >> 4) == 14 ? 3
                        : (c >> 3) == 30 ? 4
                                         : 0;
        if (n == 0 || i + n > s.size()) return false;
        for (std::size_t k = 1; k < n; ++k) {
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        }
        i += n;
    }
    return true;
}

bool Unescape(const std::string& in, std::string& out) {
    out.clear();
    for (std::size_t i = 0; i < in.size(); ++i) {
        if (in[i] != '\\') {
            out += in[i];
            continue;
        }
        if (++i == in.size()) return false;
        switch (in[i]) {
            case 'r':
                out += '\r';
                break;
            case 'n':
                out += '\n';
                break;
            case 't':
                out += '\t';
                break;
            case '\\':
                out += '\\';
                break;
            default:
                return false;
        }
    }
    return true;
}

// The text as a C++ string literal: printable ASCII as it is, everything else octal.
std::string Literal(const std::string& text) {
    std::string out = "\"";
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '"' || c == '\\' || c == '?') {
            out += '\\';
            out += ch;
        } else if (c >= 0x20 && c < 0x7F) {
            out += ch;
        } else {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\%03o", c);
            out += buf;
        }
    }
    return out + "\"";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: bazi-rescomp OUT.cpp IN.txt...\n";
        return 2;
    }
    std::map<int, Entry> entries;
    std::vector<std::string> inputs(argv + 2, argv + argc);
    std::sort(inputs.begin(), inputs.end());
    for (const auto& path : inputs) {
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            std::cerr << path << ": cannot be read\n";
            return 1;
        }
        std::string line;
        int lineNo = 0;
        while (std::getline(in, line)) {
            ++lineNo;
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (line.empty() || line[0] == '#') continue;
            const std::string where = path + ":" + std::to_string(lineNo);
            const auto tab = line.find('\t');
            if (tab == std::string::npos || tab == 0 || tab > 9) {
                std::cerr << where << ": expected \"id<TAB>text\"\n";
                return 1;
            }
            const std::string idText = line.substr(0, tab);
            if (!std::all_of(idText.begin(), idText.end(),
                             [](char c) { return c >= '0' && c <= '9'; })) {
                std::cerr << where << ": the number is not decimal\n";
                return 1;
            }
            const int id = std::stoi(idText);
            std::string text;
            if (!Unescape(line.substr(tab + 1), text)) {
                std::cerr << where << ": unknown escape (use \\r \\n \\t \\\\)\n";
                return 1;
            }
            if (!ValidUtf8(text)) {
                std::cerr << where << ": the text is not UTF-8\n";
                return 1;
            }
            auto [it, fresh] = entries.emplace(id, Entry{std::move(text), where});
            if (!fresh) {
                std::cerr << where << ": number " << id << " is already given at "
                          << it->second.where << "\n";
                return 1;
            }
        }
    }
    std::ostringstream out;
    out << "// Written by bazi-rescomp from resources/strings/*.txt; do not edit.\n"
        << "#include \"resources/StringTableData.h\"\n\n"
        << "namespace bazi::resources::detail {\n\n"
        << "const StringEntry kStringEntries[] = {\n";
    for (const auto& [id, entry] : entries) {
        out << "    {" << id << ", " << Literal(entry.text) << ", " << entry.text.size() << "},\n";
    }
    if (entries.empty()) out << "    {-1, \"\", 0},\n";
    out << "};\n"
        << "const std::size_t kStringEntryCount = " << entries.size() << ";\n\n"
        << "}  // namespace bazi::resources::detail\n";
    // Written only when it changes, so that an unchanged table does not rebuild.
    const std::string text = out.str();
    {
        std::ifstream old(argv[1], std::ios::binary);
        std::ostringstream current;
        current << old.rdbuf();
        if (old && current.str() == text) return 0;
    }
    std::ofstream file(argv[1], std::ios::binary | std::ios::trunc);
    file << text;
    if (!file.flush()) {
        std::cerr << argv[1] << ": cannot be written\n";
        return 1;
    }
    return 0;
}
