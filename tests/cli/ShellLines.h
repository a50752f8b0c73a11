#pragma once
// Reading the README's shell examples: one line of a ```sh block at a time into the
// command it belongs to, for the tests that run the examples as written.
#include <string>

namespace bazi::cli::test {

// Adds `line` to `joined` with its comment (from " #") and trailing blanks removed; a
// line ending in '\' continues on the next one. True when `joined` now holds a whole
// command line (empty for a blank or comment line); the caller takes it and clears it.
inline bool JoinShellLine(std::string line, std::string& joined) {
    const std::size_t comment = line.find(" #");
    if (comment != std::string::npos) line.erase(comment);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    const bool continued = !line.empty() && line.back() == '\\';
    if (continued) line.pop_back();
    joined += line;
    return !continued;
}

}  // namespace bazi::cli::test
