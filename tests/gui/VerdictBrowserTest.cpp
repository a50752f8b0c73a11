// The verdict browser 八字断语: topics listed in their fixed order, the sentences of the
// chosen one, the faults a hand-edited book may have, a missing book, and the main
// window keeping one browser open.
#include <gtest/gtest.h>

#include <QListWidget>
#include <QPlainTextEdit>
#include <fstream>
#include <string>

#include "shell/VerdictBook.h"
#include "tests/gui/MainWindowFixture.h"
#include "tests/gui/OffscreenApp.h"
#include "tests/text/TempFolder.h"
#include "text/GbCodec.h"
#include "tools/ui/UntPingYu.h"

namespace fs = std::filesystem;
using bazi::text::test::TempFolder;
using bazi::tools::ui::TFrmPingYu;

namespace {

// A book with one fault per topic: 职业 has a gap, 财运 tol 0, 官运 no section,
// 婚姻 a tol far beyond its sentences; 学业 and the rest have no section either.
const char* const kBook =
    "; 测试用断语\r\n"
    "[性格]\r\ntol=2\r\n1=日主坐禄，性刚而直。\r\n2=印绶得位，心慈而厚。\r\n"
    "[职业]\r\ntol=5\r\n1=甲\r\n2=乙\r\n4=丁\r\n5=戊\r\n"
    "[财运]\r\ntol=0\r\n1=不当显示\r\n"
    "[婚姻]\r\ntol=2147483647\r\n1=子\r\n2=丑\r\n"
    "[僧佛艺术]\r\ntol=1\r\n1=华盖临日，喜近僧道。\r\n";

class VerdictBrowserTest : public ::testing::Test {
  protected:
    void SetUp() override {
        bazi::shell::ui::test::EnsureOffscreenApp();
        fs::create_directories(tmp.path() / "dat");
    }
    void WriteBook(const std::string& gbBytes) {
        std::ofstream(bazi::shell::VerdictBookPath(tmp.path()), std::ios::binary) << gbBytes;
    }
    TempFolder tmp;
};

TEST_F(VerdictBrowserTest, ListsTheTopicsAndShowsTheFirst) {
    WriteBook(*bazi::text::Utf8ToGb(kBook));
    TFrmPingYu window(tmp.path());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("八字断语"));
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::Tool));
    EXPECT_EQ(window.size(), QSize(357, 235));
    ASSERT_EQ(window.lstsel->count(), 13);
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ(window.lstsel->item(i)->text().toStdString(),
                  bazi::shell::kVerdictTopics[static_cast<std::size_t>(i)]);
    EXPECT_EQ(window.lstsel->currentRow(), 0);
    EXPECT_EQ(window.Memlst->toPlainText(),
              QStringLiteral("1:日主坐禄，性刚而直。\n2:印绶得位，心慈而厚。\n"));
    EXPECT_TRUE(window.Memlst->isReadOnly());
}

TEST_F(VerdictBrowserTest, EachTopicShowsWhatItsSectionHolds) {
    WriteBook(*bazi::text::Utf8ToGb(kBook));
    TFrmPingYu window(tmp.path());
    const struct {
        int row;
        const char* shown;
    } cases[] = {
        {1, "1:甲\n2:乙\n3: \n4:丁\n5:戊\n"},  // a gap shows its number
        {2, ""},                               // tol 0
        {3, ""},                               // no section
        {4, "1:子\n2:丑\n"},                   // a huge tol runs to the last sentence
        {12, "1:华盖临日，喜近僧道。\n"},
        {0, "1:日主坐禄，性刚而直。\n2:印绶得位，心慈而厚。\n"},
    };
    for (const auto& c : cases) {
        window.lstsel->setCurrentRow(c.row);  // as the arrow keys do, not only a click
        EXPECT_EQ(window.Memlst->toPlainText(), QString::fromUtf8(c.shown)) << c.row;
    }
}

TEST_F(VerdictBrowserTest, WithoutABookTheListStaysEmpty) {
    {
        TFrmPingYu window(tmp.path());
        EXPECT_EQ(window.lstsel->count(), 0);
        EXPECT_TRUE(window.Memlst->toPlainText().contains(QStringLiteral("没有断语文件")));
        window.lstselClick();  // nothing to show, nothing read
        EXPECT_TRUE(window.Memlst->toPlainText().isEmpty());
    }
    WriteBook("[\xff\xff]\r\n");  // not GB18030 text
    TFrmPingYu window(tmp.path());
    EXPECT_EQ(window.lstsel->count(), 0);
    EXPECT_TRUE(window.Memlst->toPlainText().startsWith(QStringLiteral("断语文件")));
}

}  // namespace

namespace bazi::shell::ui::test {

TEST_F(MainWindowTest, VerdictBrowserOpensOnceAndAgainAfterClosing) {
    fs::copy_file(VerdictBookPath(BAZI_BINARY_DIR), VerdictBookPath(folder_));
    QAction* item = MenuItem(QStringLiteral("八字断语"));
    ASSERT_NE(item, nullptr);
    item->trigger();
    QPointer<tools::ui::TFrmPingYu> first = window_->PingYu;
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->parentWidget(), window_.get());
    EXPECT_GE(first->Memlst->toPlainText().count(QLatin1Char('\n')), 40);  // the shipped 性格
    item->trigger();  // a second use brings the same window forward
    EXPECT_EQ(window_->PingYu, first);
    EXPECT_EQ(window_->findChildren<tools::ui::TFrmPingYu*>().size(), 1);

    first->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(first);
    EXPECT_FALSE(window_->PingYu);
    item->trigger();
    EXPECT_TRUE(window_->PingYu);
    EXPECT_TRUE(boxes_.boxes.empty());
}

}  // namespace bazi::shell::ui::test
