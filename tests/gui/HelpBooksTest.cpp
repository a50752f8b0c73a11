// The help books: the menu items open each book in the help window, a missing book is
// named in a notice, and every internal link of the shipped books leads to a page.
#include <QClipboard>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeView>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "script/ui/UntManual.h"
#include "shell/ui/CaseTreeModel.h"
#include "shell/ui/UntFenLei.h"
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

// The anchors of a document: each run of one href, with its text.
std::map<QString, QString> AnchorTexts(const QTextDocument& document) {
    std::map<QString, QString> out;  // text -> href, the first of each text
    for (QTextBlock b = document.begin(); b.isValid(); b = b.next()) {
        QString text, href;
        auto close = [&] {
            if (!href.isEmpty()) out.emplace(text, href);
            text.clear();
            href.clear();
        };
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            const QString h = f.isAnchor() ? f.anchorHref() : QString();
            if (h != href) close();
            href = h;
            text += it.fragment().text();
        }
        close();
    }
    return out;
}

// The report's links to the knowledge book: every anchor of a computed report names a
// page of the book and a place that page has; Ctrl and a click on a heading, or the
// popup item over it, opens that place; a plain click edits as before; and the links
// leave the saved file as it was.
class ReportLinksTest : public HelpBooksTest {
  protected:
    void SetUp() override {
        HelpBooksTest::SetUp();
        const HelpBook& book = script::ui::KnowledgeBook();
        fs::copy(fs::path(BAZI_BINARY_DIR) / "dat" / book.folder, folder_ / "dat" / book.folder,
                 fs::copy_options::recursive);
        window_->resize(1000, 700);
        window_->show();
        ComputeSample();
        QApplication::processEvents();
    }

    // A left click at `at` with `modifiers` held: the press and the release.
    static void Click(QWidget* widget, Qt::KeyboardModifiers modifiers, QPoint at) {
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                              modifiers);
            QApplication::sendEvent(widget, &event);
        }
    }

    // The middle of the first `word` in the report pane, in its viewport.
    QPoint PointOf(const QString& word) {
        QTextEdit& pane = *window_->Redtbazi;
        const QTextCursor found = pane.document()->find(word);
        EXPECT_FALSE(found.isNull()) << word.toStdString();
        QTextCursor middle(pane.document());
        middle.setPosition(found.selectionStart() + 1);
        pane.setTextCursor(middle);
        pane.ensureCursorVisible();
        QApplication::processEvents();
        return pane.cursorRect(middle).center();
    }
};

TEST_F(ReportLinksTest, EveryAnchorNamesAPlaceOfTheBook) {
    const fs::path book = folder_ / "dat" / script::ui::KnowledgeBook().folder;
    std::set<std::string> entries;
    for (QTextBlock b = window_->Redtbazi->document()->begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            if (f.isAnchor()) entries.insert(f.anchorHref().toStdString());
        }
    }
    EXPECT_GE(entries.size(), 10u);
    for (const std::string& entry : entries) {
        const auto hash = entry.find('#');
        const std::string file = entry.substr(0, hash);
        ASSERT_TRUE(fs::is_regular_file(book / file)) << entry;
        if (hash != std::string::npos) {
            EXPECT_NE(ReadAll(book / file).find("id=\"" + entry.substr(hash + 1) + "\""),
                      std::string::npos)
                << entry;
        }
    }
}

TEST_F(ReportLinksTest, CtrlClickAndThePopupOpenTheEntry) {
    QWidget* viewport = window_->Redtbazi->viewport();
    // A plain click places the cursor and opens nothing.
    QPoint at = PointOf(QStringLiteral("排大运"));
    Click(viewport, Qt::NoModifier, at);
    EXPECT_TRUE(window_->Knowledge.isNull());
    // Ctrl and a click open the entry.
    Click(viewport, Qt::ControlModifier, at);
    ASSERT_FALSE(window_->Knowledge.isNull());
    TFrmManual& knowledge = *window_->Knowledge;
    EXPECT_EQ(knowledge.Browser->source().fileName(), QStringLiteral("luck.html"));
    EXPECT_EQ(knowledge.Browser->source().fragment(), QStringLiteral("dayun"));
    EXPECT_EQ(knowledge.Contents->currentItem()->text(), QStringLiteral("大运和流年"));
    // Ctrl and a click off the links do nothing.
    Click(viewport, Qt::ControlModifier, PointOf(QStringLiteral("每一交大运年")));
    EXPECT_EQ(knowledge.Browser->source().fragment(), QStringLiteral("dayun"));

    // The popup over a link begins with 查看相关知识, which opens it; elsewhere the item
    // is not there.
    QAction* item = window_->ReportPane->LinkItem();
    at = PointOf(QStringLiteral("吉神凶煞"));
    emit window_->Redtbazi->customContextMenuRequested(at);
    EXPECT_TRUE(item->isVisible());
    EXPECT_EQ(window_->ReportPane->Popup()->actions().value(0), item);
    item->trigger();
    window_->ReportPane->Popup()->close();
    EXPECT_EQ(knowledge.Browser->source().fileName(), QStringLiteral("shensha.html"));
    emit window_->Redtbazi->customContextMenuRequested(PointOf(QStringLiteral("每一交大运年")));
    EXPECT_FALSE(item->isVisible());
    window_->ReportPane->Popup()->close();
}

TEST_F(ReportLinksTest, PrintingHandsOnTheTextWithoutTheLinks) {
    boxes_.answer = true;  // 准备开始打印吗? Yes
    dialogs_.print = PaneDialogs::PrintOutcome::Printed;
    EXPECT_TRUE(window_->ReportPane->Print());
    EXPECT_EQ(dialogs_.printedText, window_->Redtbazi->toPlainText());
    EXPECT_EQ(dialogs_.printedAnchors, 0);
    EXPECT_FALSE(AnchorTexts(*window_->Redtbazi->document()).empty());  // the pane keeps them
}

TEST_F(ReportLinksTest, CopiedTextCarriesItsLookButNoLinks) {
    QTextEdit& pane = *window_->Redtbazi;
    const QTextCursor found = pane.document()->find(QStringLiteral("排大运"));
    QTextCursor selection(pane.document());
    selection.setPosition(found.selectionStart());
    selection.movePosition(QTextCursor::Down, QTextCursor::KeepAnchor, 2);
    pane.setTextCursor(selection);
    pane.copy();
    const QMimeData* copied = QApplication::clipboard()->mimeData();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->text(), selection.selectedText().replace(QChar::ParagraphSeparator, u'\n'));
    EXPECT_TRUE(copied->html().contains(QStringLiteral("排大运")));
    EXPECT_TRUE(copied->html().contains(QStringLiteral("#0000ff")));  // still blue
    EXPECT_FALSE(copied->html().contains(QStringLiteral("href")));
    EXPECT_FALSE(copied->hasFormat(QStringLiteral("application/vnd.oasis.opendocument.text")));
}

TEST_F(ReportLinksTest, TheLinksLeaveTheSavedFileAsItWas) {
    const chart::ChartRecord& record = window_->Engine().Record();
    const std::string report = window_->ReportText();
    QTextEdit plain;
    SetPaneLook({&plain}, window_->Redtbazi->font(), PaneBackground(*window_->Redtbazi));
    ShowStyledReport(plain, report,
                     report::StyleReport(report, record.startAge, record.settings.leftpos));
    // Compared whole, not printed: the file is 100 KB.
    EXPECT_TRUE(PaneRtfBytes(*window_->Redtbazi) == PaneRtfBytes(plain));
}

// A saved case opens with its saved report, edited before it was saved, and its words
// are linked where they now stand; the report counts as unchanged.
TEST_F(ReportLinksTest, ASavedCaseOpensWithItsLinks) {
    TFrmMain& w = *window_;
    QTextCursor start(w.Redtbazi->document());
    start.insertText(QStringLiteral("批注：一行在前\n"));
    w.showModal = [](QDialog& d) {
        if (auto* f = dynamic_cast<TFrmFenLei*>(&d)) {
            f->CboFenLei->setEditText(QStringLiteral("朋友"));
            f->BtnOkClick();
        }
    };
    w.SbtoSaveClick();
    w.BtoNewClick();
    w.Redtbazi->clear();
    w.Tree->expandAll();
    w.Tree->setCurrentIndex(w.TreeModel->CaseIndex(0));
    w.pop_ming_paiClick();
    ASSERT_TRUE(w.CurrentCase());
    EXPECT_TRUE(w.Redtbazi->toPlainText().startsWith(QStringLiteral("批注：一行在前\n")));
    EXPECT_FALSE(w.Redtbazi->document()->isModified());
    const std::map<QString, QString> anchors = AnchorTexts(*w.Redtbazi->document());
    const std::pair<const char*, const char*> expected[] = {
        {"乾造", "ganzhi.html#jiazi"},    {"藏干", "changsheng.html#canggan"},
        {"排大运", "luck.html#dayun"},    {"吉神凶煞", "shensha.html"},
        {"1岁流年", "luck.html#liunian"}, {"第八步大运", "luck.html#dayun"}};
    for (const auto& [word, href] : expected) {
        const auto at = anchors.find(QString::fromUtf8(word));
        ASSERT_NE(at, anchors.end()) << word;
        EXPECT_EQ(at->second, QString::fromUtf8(href)) << word;
    }
}

}  // namespace
}  // namespace bazi::shell::ui::test
