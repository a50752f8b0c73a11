// The examples of the README's case section run as written: each `bazi cases` line of its
// first code block, in order, on a fresh program folder that has the shipped places table,
// exits 0 and writes nothing on stderr. The home folder of `~/` is a temporary one.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>

#include "cli/Commands.h"
#include "tests/cli/CommandRun.h"
#include "tests/cli/ShellLines.h"
#include "tests/text/TempFolder.h"
#include "text/GbCodec.h"

namespace bazi::cli::test {
namespace {

namespace fs = std::filesystem;

// The command lines of the first ```sh block after `heading`, continuation lines joined
// and comments removed.
std::vector<std::string> ExampleLines(const std::string& readme, const std::string& heading) {
    const std::size_t section = readme.find(heading);
    if (section == std::string::npos) return {};
    const std::size_t start = readme.find("```sh\n", section);
    const std::size_t end = readme.find("```\n", start + 6);
    std::istringstream block(readme.substr(start + 6, end - start - 6));
    std::vector<std::string> lines;
    std::string line, joined;
    while (std::getline(block, line)) {
        if (!JoinShellLine(line, joined)) continue;
        if (!joined.empty()) lines.push_back(joined);
        joined.clear();
    }
    return lines;
}

Args Words(const std::string& line, const fs::path& home) {
    std::istringstream in(line);
    Args words;
    std::string word;
    while (in >> word) {
        if (word.rfind("~/", 0) == 0) word = (home / word.substr(2)).string();
        words.push_back(word);
    }
    return words;
}

TEST(ReadmeCases, EveryExampleOfTheCaseSectionRunsAsWritten) {
    std::ifstream file(fs::path(BAZI_SOURCE_DIR) / "README.md", std::ios::binary);
    ASSERT_TRUE(file) << "README.md";
    const std::string readme((std::istreambuf_iterator<char>(file)), {});
    const std::vector<std::string> lines = ExampleLines(readme, "\n## Case records\n");
    ASSERT_GE(lines.size(), 10u);

    text::test::TempFolder root;
    text::test::TempFolder home;
    fs::create_directories(root / "dat");
    // The places table the program ships, as the build writes it into its program folder.
    std::ifstream places(fs::path(BAZI_SOURCE_DIR) / "resources" / "data" / "dat" / "dili.ini",
                         std::ios::binary);
    ASSERT_TRUE(places);
    const std::optional<std::string> table =
        text::Utf8ToGb(std::string((std::istreambuf_iterator<char>(places)), {}));
    ASSERT_TRUE(table);
    text::test::writeBytes(root / "dat" / "dili.ini", *table);
    for (const std::string& line : lines) {
        Args words = Words(line, home.path());
        ASSERT_GE(words.size(), 2u) << line;
        ASSERT_EQ(words[0], "bazi") << line;
        ASSERT_EQ(words[1], "cases") << line;
        words.erase(words.begin(), words.begin() + 2);
        const Outcome o = InvokeUnderRoot(RunCases, words, root.path());
        EXPECT_EQ(o.status, 0) << line << "\n" << o.err;
        EXPECT_EQ(o.err, "") << line;
        // A search in the examples finds something.
        if (words[0] == "search") {
            EXPECT_EQ(o.out.rfind("命例\n", 0), 0u) << line << "\n" << o.out;
        }
    }
}

}  // namespace
}  // namespace bazi::cli::test
