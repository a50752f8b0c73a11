// Every `bazi` line of the README's shell examples runs as written (the case section
// has its own test, which runs its lines in order on one store): on a fresh program
// folder holding the data files the build writes, with `build/default/` standing for
// that folder and `~/` for a temporary home that holds the example inputs.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "cli/Commands.h"
#include "tests/cli/CommandRun.h"
#include "tests/cli/ShellLines.h"
#include "tests/text/TempFolder.h"

namespace bazi::cli::test {
namespace {

namespace fs = std::filesystem;

struct Example {
    std::string line;
    bool inCaseSection = false;
};

// The command lines of every ```sh block, continuation lines joined, comments removed.
std::vector<Example> Examples(const std::string& readme) {
    std::vector<Example> examples;
    std::istringstream in(readme);
    std::string line, joined;
    bool inBlock = false;
    bool inCases = false;
    while (std::getline(in, line)) {
        if (line.rfind("## ", 0) == 0) inCases = line == "## Case records";
        if (line.rfind("```", 0) == 0) {
            inBlock = line == "```sh";
            continue;
        }
        if (!inBlock) continue;
        if (!JoinShellLine(line, joined)) continue;
        if (joined.rfind("bazi ", 0) == 0) examples.push_back({joined, inCases});
        joined.clear();
    }
    return examples;
}

// The words of a line up to a redirection, with the README's folders put in place.
Args Words(const std::string& line, const fs::path& root, const fs::path& home) {
    std::istringstream in(line);
    Args words;
    for (std::string word; in >> word;) {
        if (word == ">" || word == "|") break;
        if (word.rfind("~/", 0) == 0) word = (home / word.substr(2)).string();
        if (word.rfind("build/default/", 0) == 0) word = (root / word.substr(14)).string();
        words.push_back(word);
    }
    return words;
}

bool TakesRoot(const Args& words) {
    const std::string& command = words.at(1);
    if (command == "chart" || command == "view" || command == "batch") return true;
    return command == "script" && words.size() > 2 && words[2] != "check";
}

TEST(ReadmeExamples, EveryCommandLineRunsAsWritten) {
    std::ifstream file(fs::path(BAZI_SOURCE_DIR) / "README.md", std::ios::binary);
    ASSERT_TRUE(file);
    const std::vector<Example> examples =
        Examples(std::string((std::istreambuf_iterator<char>(file)), {}));
    ASSERT_GE(examples.size(), 20u);

    // The data files the build writes into its program folder.
    const fs::path built(BAZI_BINARY_DIR);
    ASSERT_TRUE(fs::exists(built / "dat" / "dili.ini")) << "build the bazi_data target first";
    text::test::TempFolder root;
    text::test::TempFolder home;
    for (const char* folder : {"dat", "script"})
        fs::copy(built / folder, root / folder, fs::copy_options::recursive);
    std::ofstream(home / "births.csv") << "date,time,sex,name,place\n"
                                          "1984-02-05,10:30,男,张三,北京市-北京\n"
                                          "1990-08-27,15:20,女,李四,\n";
    std::ofstream(home / "births.jsonl")
        << "{\"date\":\"1984-02-05\",\"time\":\"10:30\",\"sex\":\"男\",\"name\":\"张三\"}\n";

    int run = 0;
    for (const Example& example : examples) {
        if (example.inCaseSection) continue;
        Args words = Words(example.line, root.path(), home.path());
        ASSERT_GE(words.size(), 2u) << example.line;
        // Pictures and PDFs are drawn by the program bazi-picture, which has its own tests.
        if (words[1] == "picture" || std::find(words.begin(), words.end(), "--pdf") != words.end())
            continue;
        if (TakesRoot(words)) {
            words.push_back("--root");
            words.push_back(root.path().string());
        }
        const Outcome o = Invoke(RunMain, Args(words.begin() + 1, words.end()));
        EXPECT_EQ(o.status, 0) << example.line << "\n" << o.err;
        EXPECT_FALSE(o.out.empty()) << example.line;
        ++run;
    }
    EXPECT_GE(run, 15);
}

TEST(ReadmeExamples, HelpListsEveryCommand) {
    const Outcome o = Invoke(RunMain, {"--help"});
    EXPECT_EQ(o.status, 0);
    for (const char* command :
         {"chart", "view", "batch", "date", "terms", "lunar", "lookup", "calendar", "script check",
          "script run", "list|new|rename|delete|import", "cases", "open", "move", "classes",
          "export|import|clear|repair", "picture", "--pdf"}) {
        EXPECT_NE(o.out.find(command), std::string::npos) << command;
    }
    const Outcome unknown = Invoke(RunMain, {"charts"});
    EXPECT_EQ(unknown.status, kExitUsage);
    EXPECT_EQ(unknown.err.rfind("未知的命令: charts\n", 0), 0u) << unknown.err;
}

}  // namespace
}  // namespace bazi::cli::test
