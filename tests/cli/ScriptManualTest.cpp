// The script language manual: the built-ins' page names every entry of the
// interpreter's table with a description, and every example in the book passes
// `bazi script check`.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "cli/Commands.h"
#include "script/MBaZiParser.h"
#include "script/ScriptManual.h"
#include "script/SymbolNames.h"
#include "text/GbCodec.h"

namespace bazi {
namespace {

namespace fs = std::filesystem;

const fs::path kManual = fs::path(BAZI_BINARY_DIR) / "dat" / "manual";

std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string Unescape(std::string s) {
    const std::pair<const char*, const char*> entities[] = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&amp;", "&"}};
    for (const auto& [from, to] : entities) {
        for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + 1))
            s.replace(at, std::string_view(from).size(), to);
    }
    return s;
}

std::vector<fs::path> Pages() {
    std::vector<fs::path> pages;
    for (const auto& e : fs::directory_iterator(kManual))
        if (e.path().extension() == ".html") pages.push_back(e.path());
    return pages;
}

TEST(ScriptManual, TheBuiltinsPageNamesEveryBuiltinOfTheTableWithAMeaning) {
    const std::string page = Read(kManual / "builtins.html");
    // The page the build wrote is the one the table gives now.
    EXPECT_EQ(page, script::BuiltinReferenceHtml());
    script::MBaZiParser callback;
    int count = 0;
    for (const script::BuiltinEntry* e = callback.GetBuiltinTable(); e->function != nullptr; ++e) {
        const std::string name(script::SymbolName(e->id));
        const std::string heading =
            "<h3 id=\"b" + std::to_string(e->id) + "\">" + script::HtmlEscape(name) + "</h3>";
        EXPECT_NE(page.find(heading), std::string::npos) << name;
        EXPECT_FALSE(script::DocumentBuiltin(name).meaning.empty()) << name;
        ++count;
    }
    EXPECT_EQ(count, 184);
}

TEST(ScriptManual, TheSignaturesGiveTheTypesTheInterpreterChecks) {
    EXPECT_EQ(script::SignatureText("藏干", "s@ii", "b, k"), "文字 藏干(整数 b, 整数 k)");
    EXPECT_EQ(script::SignatureText("随机数", "i@", ""), "整数 随机数()");
    EXPECT_EQ(script::SignatureText("流干", "i@is", "y, s"), "整数 流干(整数 y, 文字 s)");
}

TEST(ScriptManual, EveryExampleInTheBookPassesTheCheck) {
    const fs::path tmp = fs::temp_directory_path() / "bazi_manual_examples";
    fs::remove_all(tmp);
    fs::create_directories(tmp);
    const std::regex example("<pre class=\"example\">([\\s\\S]*?)</pre>");
    int checked = 0;
    for (const fs::path& page : Pages()) {
        const std::string html = Read(page);
        int n = 0;
        for (auto it = std::sregex_iterator(html.begin(), html.end(), example);
             it != std::sregex_iterator(); ++it) {
            const std::string source = Unescape((*it)[1].str());
            const fs::path file = tmp / (page.stem().string() + "_" + std::to_string(++n) + ".txt");
            std::ofstream(file, std::ios::binary) << *text::Utf8ToGb(source);
            std::ostringstream out, err;
            EXPECT_EQ(cli::RunScript({"check", file.string()}, out, err), 0)
                << page.filename().string() << " #" << n << "\n"
                << source << err.str();
            ++checked;
        }
    }
    EXPECT_GE(checked, 184 + 5);
    fs::remove_all(tmp);
}

TEST(ScriptManual, EveryLinkOfTheBookReachesAPage) {
    const std::regex link("href=\"([^\"#]+)");
    for (const fs::path& page : Pages()) {
        const std::string html = Read(page);
        for (auto it = std::sregex_iterator(html.begin(), html.end(), link);
             it != std::sregex_iterator(); ++it)
            EXPECT_TRUE(fs::exists(kManual / (*it)[1].str()))
                << page.filename().string() << " → " << (*it)[1].str();
    }
}

}  // namespace
}  // namespace bazi
