// The help books: the menu items open each book in the help window, a missing book is
// named in a notice, and every internal link of the shipped books leads to a page.
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QTextBrowser>
#include <QToolButton>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "script/ui/UntManual.h"
#include "tests/gui/MainWindowFixture.h"

namespace bazi::shell::ui::test {
namespace {

using script::ui::HelpBook;
using script::ui::TFrmManual;

struct MenuBook {
    const char* caption;
    const HelpBook& (*book)();
    QPointer<TFrmManual> TFrmMain::*open;
};
const MenuBook kMenuBooks[] = {{"软件帮助", &script::ui::UserGuideBook, &TFrmMain::Guide},
                               {"相关知识", &script::ui::KnowledgeBook, &TFrmMain::Knowledge},
                               {"解释语言", &script::ui::ScriptManualBook, &TFrmMain::Manual}};

class HelpBooksTest : public MainWindowTest {};

TEST_F(HelpBooksTest, EachMenuItemOpensItsBookOrSaysItIsMissing) {
    for (const MenuBook& m : kMenuBooks) {
        SCOPED_TRACE(m.caption);
        const HelpBook& book = m.book();
        QAction* item = MenuItem(QString::fromUtf8(m.caption));
        ASSERT_NE(item, nullptr);
        boxes_.boxes.clear();
        item->trigger();
        ASSERT_FALSE(boxes_.boxes.empty());
        EXPECT_EQ(boxes_.last(), QString::fromUtf8(book.missing));
        EXPECT_TRUE(((*window_).*m.open).isNull());

        fs::copy(fs::path(BAZI_BINARY_DIR) / "dat" / book.folder, folder_ / "dat" / book.folder,
                 fs::copy_options::recursive);
        boxes_.boxes.clear();
        item->trigger();
        EXPECT_TRUE(boxes_.boxes.empty());
        QPointer<TFrmManual>& open = (*window_).*m.open;
        ASSERT_FALSE(open.isNull());
        EXPECT_EQ(&open->Book(), &book);
        EXPECT_EQ(open->windowTitle(), QString::fromUtf8(book.title));
        EXPECT_EQ(open->Contents->count(), static_cast<int>(book.pages.size()));
        EXPECT_EQ(open->Browser->source().fileName(), QString::fromUtf8(book.pages[0].file));
        EXPECT_TRUE(open->Browser->toPlainText().contains(QString::fromUtf8(book.title)));
        // A second use brings the same window forward.
        TFrmManual* first = open.data();
        item->trigger();
        EXPECT_EQ(open.data(), first);
    }
    // The three books are three windows.
    EXPECT_NE(window_->Guide.data(), window_->Knowledge.data());
    EXPECT_NE(window_->Guide.data(), window_->Manual.data());
}

TEST_F(HelpBooksTest, TheGuideSearchesAcrossItsPages) {
    const HelpBook& book = script::ui::UserGuideBook();
    fs::copy(fs::path(BAZI_BINARY_DIR) / "dat" / book.folder, folder_ / "dat" / book.folder,
             fs::copy_options::recursive);
    MenuItem(QStringLiteral("软件帮助"))->trigger();
    ASSERT_FALSE(window_->Guide.isNull());
    TFrmManual& guide = *window_->Guide;
    guide.SearchText->setText(QStringLiteral("均时差"));
    EXPECT_TRUE(guide.FindNext());
    EXPECT_EQ(guide.Browser->source().fileName(), QStringLiteral("birth.html"));
    guide.Back->click();
    EXPECT_EQ(guide.Browser->source().fileName(), QStringLiteral("index.html"));
}

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Every page of every book as shipped in the build's program folder: listed in the
// contents (so that the search reaches it), and each link or picture names a file that
// exists, in the same book or another.
TEST(HelpBookFiles, EveryPageIsListedAndEveryInternalLinkResolves) {
    const fs::path dat = fs::path(BAZI_BINARY_DIR) / "dat";
    const std::regex href(R"re((?:href|src)="([^"]*)")re");
    for (const MenuBook& m : kMenuBooks) {
        const HelpBook& book = m.book();
        SCOPED_TRACE(book.folder);
        const fs::path folder = dat / book.folder;
        std::set<std::string> listed;
        for (const auto& page : book.pages) {
            listed.insert(page.file);
            EXPECT_TRUE(fs::is_regular_file(folder / page.file)) << page.file;
        }
        int links = 0;
        for (const auto& entry : fs::directory_iterator(folder)) {
            if (entry.path().extension() != ".html") continue;
            const std::string name = entry.path().filename().string();
            EXPECT_TRUE(listed.count(name)) << name << " is not in the contents";
            const std::string html = ReadAll(entry.path());
            for (std::sregex_iterator it(html.begin(), html.end(), href), end; it != end; ++it) {
                std::string target = (*it)[1].str();
                if (target.find("://") != std::string::npos || target.rfind("mailto:", 0) == 0)
                    continue;
                target = target.substr(0, target.find('#'));
                if (target.empty()) continue;  // a place in the same page
                ++links;
                EXPECT_TRUE(fs::is_regular_file(folder / target))
                    << name << " refers to " << target << ", which is missing";
            }
        }
        EXPECT_GT(links, 0);
    }
}

}  // namespace
}  // namespace bazi::shell::ui::test
