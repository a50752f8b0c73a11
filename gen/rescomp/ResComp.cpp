// The string-resource compiler. Reads the UTF-8 sources resources/strings/*.txt and
// writes a C++ source holding every entry, sorted by number, for the program to
// link. A source line is "id<TAB>text"; blank lines and lines starting with '#' are
// skipped; in the text \r \n \t and \\ stand for CR, LF, TAB and a backslash.
//
//   bazi-rescomp OUT.cpp IN.txt...
//   bazi-rescomp --knowledge OUT.cpp IN.txt...
//
// With --knowledge each file is one knowledge text, named after the file (without
// ".txt"): its leading lines that start with '#' are a header and are skipped; the
// rest is the text, its lines ended by CR LF whatever the source used.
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

bool WriteIfChanged(const char* path, const std::string& text) {
    {
        std::ifstream old(path, std::ios::binary);
        std::ostringstream current;
        current << old.rdbuf();
        if (old && current.str() == text) return true;
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
    if (!file.flush()) {
        std::cerr << path << ": cannot be written\n";
        return false;
    }
    return true;
}

int Knowledge(int argc, char** argv) {
    std::vector<std::string> inputs(argv + 3, argv + argc);
    std::sort(inputs.begin(), inputs.end());
    std::ostringstream out;
    out << "// Written by bazi-rescomp from resources/knowledge/*.txt; do not edit.\n"
        << "#include \"resources/StringTableData.h\"\n\n"
        << "namespace bazi::resources::detail {\n\n"
        << "const KnowledgeEntry kKnowledgeEntries[] = {\n";
    for (const auto& path : inputs) {
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            std::cerr << path << ": cannot be read\n";
            return 1;
        }
        std::string line, text;
        bool header = true;
        int lineNo = 0;
        while (std::getline(in, line)) {
            ++lineNo;
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (header && !line.empty() && line[0] == '#') continue;
            header = false;
            if (!ValidUtf8(line)) {
                std::cerr << path << ":" << lineNo << ": the text is not UTF-8\n";
                return 1;
            }
            text += line;
            text += "\r\n";
        }
        std::string name = path.substr(path.find_last_of('/') + 1);
        if (name.size() > 4 && name.substr(name.size() - 4) == ".txt") name.resize(name.size() - 4);
        // Long texts are written in pieces: compilers limit the length of one literal.
        out << "    {" << Literal(name) << ", ";
        std::size_t at = 0;
        out << "\n";
        do {
            const std::size_t n = std::min<std::size_t>(2000, text.size() - at);
            std::size_t end = at + n;
            // Never split a UTF-8 sequence (octal escapes make that harmless, but keep
            // the pieces readable).
            while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
                --end;
            out << "     " << Literal(text.substr(at, end - at)) << "\n";
            at = end;
        } while (at < text.size());
        out << "     , " << text.size() << "},\n";
    }
    if (inputs.empty()) out << "    {\"\", \"\", 0},\n";
    out << "};\n"
        << "const std::size_t kKnowledgeEntryCount = " << inputs.size() << ";\n\n"
        << "}  // namespace bazi::resources::detail\n";
    return WriteIfChanged(argv[2], out.str()) ? 0 : 1;
}

int main(int argc, char** argv) {
    if (argc >= 3 && std::string(argv[1]) == "--knowledge") return Knowledge(argc, argv);
    if (argc < 2) {
        std::cerr << "usage: bazi-rescomp [--knowledge] OUT.cpp IN.txt...\n";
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
    return WriteIfChanged(argv[1], out.str()) ? 0 : 1;
}
