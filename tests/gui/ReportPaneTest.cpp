// The report pane: its popup menu, saving as RTF and text, importing, printing, the
// font of a selection, the pane-wide look of 命稿设置, the quick view and the
// further views.
#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QFontDialog>
#include <QImage>
#include <QKeyEvent>
#include <QListView>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <fstream>
#include <functional>
#include <iterator>

#include "shell/ui/PictureView.h"
#include "shell/ui/RichPane.h"
#include "tests/gui/MainWindowFixture.h"
#include "text/GbCodec.h"
#include "text/IniFile.h"
#include "tools/ui/UntDateDuan.h"

namespace {

namespace fs = std::filesystem;
using bazi::shell::ui::PaneDialogs;
using bazi::shell::ui::test::MainWindowTest;

std::string Bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

QString PathText(const fs::path& p) {
    return QString::fromStdString(p.string());
}

// Every colour used in the pane, by run of one colour within a block, as "text@#rrggbb"
// for the coloured ones. A run may span fragments that differ otherwise (a link).
QStringList ColouredFragments(const QTextDocument& doc) {
    QStringList out;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        QString run;
        QColor runColour;
        auto close = [&] {
            if (runColour.isValid() && runColour != QColor(Qt::black))
                out << run + QLatin1Char('@') + runColour.name();
            run.clear();
            runColour = QColor();
        };
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            const QColor c = f.hasProperty(QTextFormat::ForegroundBrush) ? f.foreground().color()
                                                                         : QColor(Qt::black);
            if (c != runColour) close();
            runColour = c;
            run += it.fragment().text();
        }
        close();
    }
    return out;
}

class ReportPaneTest : public MainWindowTest {
  protected:
    QTextEdit& Pane() { return *window_->Redtbazi; }
    int Caret() { return Pane().textCursor().position(); }
};

// 复制, 剪切 and 删除 act on the selection: offered only when there is one.
TEST_F(ReportPaneTest, SelectionItemsNeedASelection) {
    Pane().setPlainText(QStringLiteral("甲子 乙丑"));
    QMenu* popup = window_->ReportPane->Popup();
    auto enabled = [popup] {
        emit popup->aboutToShow();
        QStringList on;
        for (QAction* a : popup->actions())
            if (!a->isSeparator() && a->isEnabled()) on << a->text();
        return on;
    };
    const QStringList without = enabled();
    for (const QString& item :
         {QStringLiteral("复制"), QStringLiteral("剪切"), QStringLiteral("删除")})
        EXPECT_FALSE(without.contains(item)) << item.toStdString();
    EXPECT_TRUE(without.contains(QStringLiteral("粘帖")));
    EXPECT_TRUE(without.contains(QStringLiteral("全选")));
    QTextCursor c = Pane().textCursor();
    c.setPosition(0);
    c.setPosition(2, QTextCursor::KeepAnchor);
    Pane().setTextCursor(c);
    const QStringList with = enabled();
    for (const QString& item :
         {QStringLiteral("复制"), QStringLiteral("剪切"), QStringLiteral("删除")})
        EXPECT_TRUE(with.contains(item)) << item.toStdString();
}

// The file dialogs of one kind open where the last of them chose a file; the kinds
// are the first filter's pattern, so saving and importing reports share theirs.
TEST(FileDialogFolderTest, EachKindRemembersItsLastFolder) {
    using namespace bazi::shell::ui;
    EXPECT_EQ(FileKindOf({QStringLiteral("Rtf格式 (*.rtf)"), QStringLiteral("Txt格式 (*.txt)")}),
              QStringLiteral("*.rtf"));
    EXPECT_EQ(FileKindOf({QStringLiteral("All.rtf (*.rtf)")}), QStringLiteral("*.rtf"));
    EXPECT_EQ(FileKindOf({QStringLiteral("bmp格式 (*.bmp)")}), QStringLiteral("*.bmp"));
    EXPECT_EQ(FileKindOf({QStringLiteral("*.pdf")}), QStringLiteral("*.pdf"));
    EXPECT_EQ(FileKindOf({}), QString());

    const QString kind = QStringLiteral("*.test-kind");
    EXPECT_TRUE(LastFolderFor(kind).isEmpty());
    RememberFolderFor(kind, QStringLiteral("/tmp/reports/a.rtf"));
    EXPECT_EQ(LastFolderFor(kind), QStringLiteral("/tmp/reports"));
    RememberFolderFor(kind, QString());  // a cancelled dialog changes nothing
    EXPECT_EQ(LastFolderFor(kind), QStringLiteral("/tmp/reports"));
    RememberFolder(QStringLiteral("other-test-kind"), QStringLiteral("/tmp/pictures"));
    EXPECT_EQ(LastFolderFor(kind), QStringLiteral("/tmp/reports"));
    EXPECT_EQ(LastFolderFor(QStringLiteral("other-test-kind")), QStringLiteral("/tmp/pictures"));
}

TEST_F(ReportPaneTest, PopupHasItsItemsAndSeparators) {
    QStringList items;
    // As the popup shows them away from a link (查看相关知识 and its separator hidden).
    for (QAction* a : window_->ReportPane->Popup()->actions())
        if (a->isVisible()) items << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(items.join(QLatin1Char(' ')),
              QStringLiteral(
                  "撤销 - 复制 粘帖 剪切 删除 全选 - 设置选中文本 - 导入命稿 另存为 打印 导出PDF"));
}

TEST_F(ReportPaneTest, RtfSaveAndImportGiveBackTheReport) {
    ComputeSample();
    ASSERT_TRUE(window_->ChartValid());
    // A soft line break typed into the report comes back as a line break.
    QTextCursor end(Pane().document());
    end.movePosition(QTextCursor::End);
    end.insertText(QStringLiteral("批注") + QChar(QChar::LineSeparator) + QStringLiteral("续行"));
    const QString text = Pane().toPlainText();
    const QStringList colours = ColouredFragments(*Pane().document());
    ASSERT_FALSE(colours.isEmpty());

    const fs::path file = folder_ / "report";
    dialogs_.saves.push_back({PathText(file), 1});
    ASSERT_TRUE(window_->ReportPane->SaveAs());
    EXPECT_EQ(dialogs_.filters, QStringList({"Rtf格式 (*.rtf)", "Txt格式 (*.txt)"}));
    ASSERT_EQ(boxes_.boxes.size(), 1u);
    EXPECT_EQ(boxes_.boxes[0].text, QStringLiteral("已保存！"));
    const std::string rtf = Bytes(folder_ / "report.rtf");
    EXPECT_EQ(rtf.rfind("{\\rtf1", 0), 0u);
    EXPECT_NE(rtf.find("\\ansicpg936"), std::string::npos);
    EXPECT_NE(rtf.find("\\'d5\\'c5\\'c8\\'fd"), std::string::npos);  // 张三 in GB bytes

    Pane().setPlainText(QStringLiteral("别的内容"));
    Pane().document()->setModified(false);
    dialogs_.opens.push_back({PathText(folder_ / "report.rtf"), 1});
    ASSERT_TRUE(window_->ReportPane->Import());
    EXPECT_EQ(dialogs_.filters, QStringList({"All.rtf (*.rtf)", "All.txt (*.txt)"}));
    EXPECT_EQ(Pane().toPlainText(), text);
    EXPECT_EQ(ColouredFragments(*Pane().document()), colours);
    EXPECT_TRUE(Pane().document()->isModified());
}

TEST_F(ReportPaneTest, TextSaveAppendsTheExtensionOnlyWhenMissing) {
    ComputeSample();
    const QStringList colours = ColouredFragments(*Pane().document());
    std::string expected = Pane().toPlainText().replace(QLatin1Char('\n'), "\r\n").toStdString();
    expected = bazi::text::Utf8ToGbLossy(expected);

    dialogs_.saves.push_back({PathText(folder_ / "a"), 2});
    dialogs_.saves.push_back({PathText(folder_ / "b.TXT"), 2});
    ASSERT_TRUE(window_->ReportPane->SaveAs());
    ASSERT_TRUE(window_->ReportPane->SaveAs());
    EXPECT_EQ(Bytes(folder_ / "a.txt"), expected);
    EXPECT_TRUE(fs::exists(folder_ / "b.TXT"));
    EXPECT_FALSE(fs::exists(folder_ / "b.TXT.txt"));
    EXPECT_EQ(ColouredFragments(*Pane().document()), colours);  // the pane keeps its look
}

TEST_F(ReportPaneTest, OverwriteQuestionConcernsTheNameWritten) {
    Pane().setPlainText(QStringLiteral("新的"));
    { std::ofstream(folder_ / "old.rtf") << "old"; }
    dialogs_.saves.push_back({PathText(folder_ / "old"), 1});
    boxes_.answer = false;
    EXPECT_FALSE(window_->ReportPane->SaveAs());
    ASSERT_EQ(boxes_.boxes.size(), 1u);
    EXPECT_TRUE(boxes_.boxes[0].text.contains(QStringLiteral("old.rtf")));
    EXPECT_EQ(Bytes(folder_ / "old.rtf"), "old");

    boxes_.boxes.clear();
    boxes_.answer = true;
    dialogs_.saves.push_back({PathText(folder_ / "old"), 1});
    EXPECT_TRUE(window_->ReportPane->SaveAs());
    EXPECT_NE(Bytes(folder_ / "old.rtf"), "old");

    // A folder that does not exist: the error's text, nothing claimed saved.
    boxes_.boxes.clear();
    dialogs_.saves.push_back({PathText(folder_ / "none" / "x"), 1});
    EXPECT_FALSE(window_->ReportPane->SaveAs());
    ASSERT_EQ(boxes_.boxes.size(), 1u);
    EXPECT_EQ(boxes_.boxes[0].title, QStringLiteral("错误"));
}

TEST_F(ReportPaneTest, FailedImportKeepsThePane) {
    Pane().setPlainText(QStringLiteral("原来的命稿"));
    Pane().document()->setModified(false);
    { std::ofstream(folder_ / "bad.rtf") << "{\\rtf1" << std::string(5000, '{'); }
    // Damaged files: a saved report cut in the middle, a header without the text,
    // a group left open.
    Pane().setPlainText(QStringLiteral("甲子 乙丑 丙寅\n丁卯"));
    const std::string saved = bazi::shell::ui::PaneRtfBytes(Pane());
    { std::ofstream(folder_ / "cut.rtf", std::ios::binary) << saved.substr(0, saved.size() / 2); }
    {
        std::ofstream(folder_ / "header.rtf", std::ios::binary)
            << "{\\rtf1\\ansi\\ansicpg936\\deff0{\\fonttbl{\\f0\\fnil\\fcharset134 SimSun;}}"
               "{\\colortbl;\\red255\\green0\\blue0;}}";
    }
    { std::ofstream(folder_ / "open.rtf", std::ios::binary) << "{\\rtf1 {\\b abc}"; }
    Pane().setPlainText(QStringLiteral("原来的命稿"));
    Pane().document()->setModified(false);
    for (const fs::path& p : {folder_ / "missing.rtf", folder_ / "bad.rtf", folder_ / "cut.rtf",
                              folder_ / "header.rtf", folder_ / "open.rtf"}) {
        boxes_.boxes.clear();
        dialogs_.opens.push_back({PathText(p), 1});
        EXPECT_FALSE(window_->ReportPane->Import()) << p;
        ASSERT_EQ(boxes_.boxes.size(), 1u);
        EXPECT_EQ(boxes_.boxes[0].title, QStringLiteral("重试一次"));
        EXPECT_EQ(boxes_.boxes[0].text, QStringLiteral("导入文件出错,请重试一次"));
        EXPECT_EQ(Pane().toPlainText(), QStringLiteral("原来的命稿"));
        EXPECT_FALSE(Pane().document()->isModified());
    }
}

TEST_F(ReportPaneTest, ImportsPlainGbText) {
    const std::string gb = *bazi::text::Utf8ToGb("第一行\r\n第二行 甲子\r\n");
    { std::ofstream(folder_ / "t.txt", std::ios::binary) << gb; }
    dialogs_.opens.push_back({PathText(folder_ / "t.txt"), 2});
    ASSERT_TRUE(window_->ReportPane->Import());
    EXPECT_EQ(Pane().toPlainText(), QStringLiteral("第一行\n第二行 甲子\n"));
    const QTextCharFormat f = Pane().document()->begin().begin().fragment().charFormat();
    EXPECT_EQ(f.foreground().color(), QColor(Qt::black));
    EXPECT_EQ(f.fontPointSize(), Pane().font().pointSizeF());
}

TEST_F(ReportPaneTest, SelectionFontNeedsASelection) {
    Pane().setPlainText(QStringLiteral("甲子乙丑"));
    window_->ReportPane->SetSelectionFont();
    EXPECT_EQ(dialogs_.calls, 0);

    QTextCursor c(Pane().document());
    c.setPosition(0);
    c.setPosition(2, QTextCursor::KeepAnchor);
    Pane().setTextCursor(c);
    QFont big(QStringLiteral("宋体"), 20);
    big.setBold(true);
    dialogs_.font = big;
    dialogs_.fontColour = QColor(Qt::blue);
    window_->ReportPane->SetSelectionFont();
    EXPECT_EQ(dialogs_.calls, 1);
    EXPECT_EQ(ColouredFragments(*Pane().document()), QStringList({"甲子@#0000ff"}));
    const QTextCharFormat f = Pane().document()->begin().begin().fragment().charFormat();
    EXPECT_EQ(f.fontPointSize(), 20);
    EXPECT_EQ(f.fontWeight(), QFont::Bold);
}

TEST_F(ReportPaneTest, PrintAsksFirstAndReportsFailure) {
    Pane().setPlainText(QStringLiteral("甲子"));
    boxes_.answer = false;
    EXPECT_FALSE(window_->ReportPane->Print());
    EXPECT_EQ(dialogs_.calls, 0);
    ASSERT_EQ(boxes_.boxes.size(), 1u);
    EXPECT_EQ(boxes_.boxes[0].title, QStringLiteral("打印"));
    EXPECT_EQ(boxes_.boxes[0].text, QStringLiteral("准备开始打印吗?"));
    EXPECT_EQ(boxes_.boxes[0].icon, QMessageBox::Information);

    boxes_.answer = true;
    dialogs_.print = PaneDialogs::PrintOutcome::Failed;
    boxes_.boxes.clear();
    EXPECT_FALSE(window_->ReportPane->Print());
    ASSERT_EQ(boxes_.boxes.size(), 2u);
    EXPECT_EQ(boxes_.boxes[1].title, QStringLiteral("打印错误"));
    EXPECT_EQ(boxes_.boxes[1].text, QStringLiteral("请检查打印机能否正常工作！"));
    EXPECT_EQ(boxes_.boxes[1].icon, QMessageBox::Critical);
}

// Printing that cannot start is a failure, never a silent nothing: a native printer
// without a name (Qt's default where none is set up) and a PDF file that cannot be
// written; a PDF file that can be written receives the pane and the picture.
TEST_F(ReportPaneTest, PrintingThatCannotStartFails) {
    using bazi::shell::ui::PaintPicturePage;
    using bazi::shell::ui::PrintOnPrinter;
    Pane().setPlainText(QStringLiteral("甲子 乙丑"));
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::red);
    const auto paintPane = [this](QPrinter& p) {
        Pane().document()->print(&p);
        return true;
    };
    const auto paintPicture = [&picture](QPrinter& p) { return PaintPicturePage(p, picture); };
    for (const auto& paint : {std::function<bool(QPrinter&)>(paintPane),
                              std::function<bool(QPrinter&)>(paintPicture)}) {
        QPrinter nameless;
        nameless.setOutputFormat(QPrinter::NativeFormat);
        nameless.setPrinterName(QString());
        EXPECT_EQ(PrintOnPrinter(nameless, paint), PaneDialogs::PrintOutcome::Failed);

        QPrinter unwritable;
        unwritable.setOutputFormat(QPrinter::PdfFormat);
        unwritable.setOutputFileName(PathText(folder_ / "no-such-folder" / "x.pdf"));
        EXPECT_EQ(PrintOnPrinter(unwritable, paint), PaneDialogs::PrintOutcome::Failed);

        const fs::path pdf = folder_ / "printed.pdf";
        fs::remove(pdf);
        QPrinter file;
        file.setOutputFormat(QPrinter::PdfFormat);
        file.setOutputFileName(PathText(pdf));
        EXPECT_EQ(PrintOnPrinter(file, paint), PaneDialogs::PrintOutcome::Printed);
        EXPECT_EQ(Bytes(pdf).rfind("%PDF", 0), 0u);
    }
}

// The font dialogs list real families only: they start on the family 宋体 stands
// for, and OK on it keeps 宋体 (the tables of the report stay in their face).
TEST_F(ReportPaneTest, FontDialogsStartOnTheFamilyTheAliasStandsFor) {
    using bazi::shell::ui::FontDialogAnswer;
    using bazi::shell::ui::FontDialogSeed;
    const QFont alias(QStringLiteral("宋体"), 12);
    const QFont seed = FontDialogSeed(alias);
    EXPECT_TRUE(QFontDatabase::families().contains(seed.family())) << seed.family().toStdString();
    EXPECT_EQ(seed.pointSize(), 12);
    const QFont unchanged = FontDialogAnswer(alias, seed);
    EXPECT_EQ(unchanged.family(), QStringLiteral("宋体"));
    EXPECT_EQ(unchanged.pointSize(), 12);
    QFont bigger = seed;
    bigger.setPointSize(16);
    EXPECT_EQ(FontDialogAnswer(alias, bigger).family(), QStringLiteral("宋体"));
    EXPECT_EQ(FontDialogAnswer(alias, bigger).pointSize(), 16);
    const QFont other(QStringLiteral("DejaVu Sans Mono"), 12);
    if (other.family() != seed.family()) {
        EXPECT_EQ(FontDialogAnswer(alias, other).family(), other.family());
    }
}

// Enter in the font part of 设置选中文本's dialog accepts the whole dialog and Esc
// cancels it; the part never closes alone.
TEST_F(ReportPaneTest, EnterInTheEmbeddedFontDialogClosesTheWholeDialog) {
    for (const int key : {int(Qt::Key_Return), int(Qt::Key_Escape)}) {
        bazi::shell::ui::FontColourDialog dialog(window_.get(), QFont(QStringLiteral("宋体"), 12),
                                                 Qt::red);
        dialog.open();
        QApplication::processEvents();
        // The family list, where the font part takes Enter as its OK.
        const QList<QListView*> lists = dialog.FontPart()->findChildren<QListView*>();
        ASSERT_FALSE(lists.isEmpty());
        QListView* size = lists.front();
        size->setFocus();
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(size, &press);
        QApplication::processEvents();
        EXPECT_FALSE(dialog.isVisible()) << key;
        EXPECT_FALSE(dialog.FontPart()->isHidden()) << key;
        EXPECT_EQ(dialog.result(), key == Qt::Key_Return ? QDialog::Accepted : QDialog::Rejected);
    }
}

TEST_F(ReportPaneTest, DefaultLookRestoresSizeTwelveAndIsStored) {
    ComputeSample();
    dialogs_.font = QFont(QStringLiteral("黑体"), 18);
    MenuItem(QStringLiteral("字体设置"))->trigger();
    EXPECT_EQ(Pane().font().family(), QStringLiteral("黑体"));
    EXPECT_EQ(Pane().font().pointSize(), 18);
    // The report's body text follows the pane's size.
    const QTextCharFormat head = Pane().document()->begin().begin().fragment().charFormat();
    EXPECT_EQ(head.fontPointSize(), 18);
    dialogs_.colour = QColor(250, 250, 240);
    MenuItem(QStringLiteral("背景色设置"))->trigger();
    EXPECT_EQ(bazi::shell::ui::PaneBackground(Pane()), QColor(250, 250, 240));

    MenuItem(QStringLiteral("默认"))->trigger();
    EXPECT_EQ(Pane().font().family(), QStringLiteral("宋体"));
    EXPECT_EQ(Pane().font().pointSize(), 12);
    EXPECT_EQ(bazi::shell::ui::PaneBackground(Pane()), QColor(208, 204, 192));
    ASSERT_EQ(boxes_.boxes.size(), 3u);
    for (const auto& box : boxes_.boxes) EXPECT_EQ(box.text, QStringLiteral("设置完成"));

    dialogs_.font = QFont(QStringLiteral("黑体"), 18);
    window_->close();
    window_.reset();
    const auto ini = bazi::text::IniFile::Open(folder_ / "dat" / "bzinit.ini");
    ASSERT_TRUE(ini);
    EXPECT_EQ(ini->ReadInteger("minggao", "fsize", 0), 12);
    EXPECT_EQ(ini->ReadString("minggao", "fname"), "宋体");
}

TEST_F(ReportPaneTest, QuickViewMovesToTheSection) {
    ComputeSample();
    auto choose = [&](const QString& item) {
        window_->Lstpind->setCurrentIndex(window_->Lstpind->findText(item));
        window_->LstpindChange();
    };
    choose(QStringLiteral("八字重量"));
    const int at = Caret();
    EXPECT_GT(at, 0);
    EXPECT_EQ(Pane().toPlainText().mid(at, 4), QStringLiteral("八字重量"));
    EXPECT_FALSE(Pane().textCursor().hasSelection());

    window_->Lstpind->setCurrentIndex(9);  // the separator " "
    window_->LstpindChange();
    EXPECT_EQ(Caret(), at);

    window_->Pagebazi->setCurrentIndex(1);
    choose(QStringLiteral("八字命盘"));
    EXPECT_EQ(Caret(), at);
    window_->Pagebazi->setCurrentIndex(0);
    choose(QStringLiteral("八字命盘"));
    EXPECT_EQ(Caret(), 0);
    choose(QStringLiteral("第三步大运"));
    EXPECT_EQ(Pane().toPlainText().mid(Caret(), 5), QStringLiteral("第三步大运"));
}

TEST_F(ReportPaneTest, FurtherViewsNeedAChartAndShowTheirText) {
    QString title, text;
    window_->showModal = [&](QDialog& d) {
        title = d.windowTitle();
        text = d.findChild<QPlainTextEdit*>(QStringLiteral("Memo1"))->toPlainText();
    };
    window_->CboExOther->setCurrentIndex(4);
    window_->CboExOtherClick();
    ASSERT_EQ(boxes_.boxes.size(), 1u);
    EXPECT_EQ(boxes_.boxes[0].text, QStringLiteral("请先排一个正确的盘"));
    EXPECT_TRUE(title.isEmpty());

    ComputeSample();
    window_->CboExOtherClick();
    EXPECT_EQ(title, QStringLiteral("小儿关煞"));
    EXPECT_TRUE(text.startsWith(QStringLiteral("此法适用于10岁以下小儿")));
    EXPECT_FALSE(text.contains(QLatin1Char('\r')));

    window_->CboExOther->setCurrentIndex(1);
    window_->CboExOtherClick();
    ASSERT_TRUE(window_->JianPan);
    EXPECT_EQ(window_->JianPan->windowTitle(), QStringLiteral("八字简盘"));
    EXPECT_FALSE(window_->JianPan->Memo1->toPlainText().isEmpty());
    // A tool window of the main window, not one above every window.
    EXPECT_EQ(window_->JianPan->windowType(), Qt::Tool);
    EXPECT_EQ(window_->JianPan->parentWidget(), window_.get());
    EXPECT_FALSE(window_->JianPan->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // A new computation closes the brief chart of the old one.
    ComputeSample();
    QApplication::processEvents();
    EXPECT_TRUE(!window_->JianPan || !window_->JianPan->isVisible());
}

}  // namespace
