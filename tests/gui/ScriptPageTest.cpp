// The page 解释程序 and the script editor, driven as a user would through their
// handlers, with every box recorded and every input box answered by the test.
#include <QCoreApplication>
#include <QInputDevice>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <deque>
#include <fstream>

#include "script/MScriptManage.h"
#include "script/ui/ScriptPage.h"
#include "script/ui/UntManual.h"
#include "script/ui/UntScriptEdit.h"
#include "tests/gui/MainWindowFixture.h"
#include "text/GbCodec.h"
#include "text/IniFile.h"

namespace bazi::shell::ui::test {
namespace {

using script::ui::ScriptPage;
using script::ui::TFrmScriptEdit;

}  // namespace
}  // namespace bazi::shell::ui::test

// What a key press on the screen goes through first: Qt's own shortcut dispatch.
Q_GUI_EXPORT bool qt_sendShortcutOverrideEvent(QObject* o, ulong timestamp, int k,
                                               Qt::KeyboardModifiers mods, const QString& text,
                                               bool autorep, ushort count);

namespace bazi::shell::ui::test {
namespace {

// A key pressed in `w` as the window system delivers it: shortcuts first, then the widget.
void PressKey(QWidget* w, Qt::Key key, Qt::KeyboardModifiers mods) {
    if (qt_sendShortcutOverrideEvent(w, 0, key, mods, QString(), false, 1)) return;
    QKeyEvent press(QEvent::KeyPress, key, mods);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods);
    QApplication::sendEvent(w, &release);
}

std::string ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& p, std::string_view bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

class ScriptPageTest : public MainWindowTest {
  protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        ASSERT_NE(window_->ScriptPage, nullptr);
        page_ = window_->ScriptPage;
        window_->inputText = [this](const QString& caption, const QString& prompt,
                                    const QString&) -> std::optional<QString> {
            asked_.push_back(caption + QStringLiteral("|") + prompt);
            if (answers_.empty()) return std::nullopt;
            QString a = answers_.front();
            answers_.pop_front();
            return a;
        };
        window_->showScriptEditor = [this](QDialog&) { ++editorsShown_; };
    }

    // 新建 with `name`, then the script's text replaced by `source` (GB, as saved).
    void AddScript(const QString& name, const std::string& source) {
        answers_.push_back(name);
        page_->N16Click();
        const fs::path file = page_->Library().FileOf(ToUtf8(name));
        ASSERT_TRUE(fs::exists(file)) << ToUtf8(name);
        WriteBytes(file, *text::Utf8ToGb(source));
    }

    void Tick(int row) { page_->ListScript->topLevelItem(row)->setCheckState(0, Qt::Checked); }

    // The texts of the pane's red runs, joined per block.
    std::vector<QString> RedRuns() const {
        std::vector<QString> runs;
        for (QTextBlock b = page_->RedtParser->document()->begin(); b.isValid(); b = b.next()) {
            QString red;
            for (auto it = b.begin(); !it.atEnd(); ++it)
                if (it.fragment().charFormat().foreground().color() == QColor(Qt::red))
                    red += it.fragment().text();
            if (!red.isEmpty()) runs.push_back(red);
        }
        return runs;
    }

    ScriptPage* page_ = nullptr;
    std::deque<QString> answers_;
    std::vector<QString> asked_;
    int editorsShown_ = 0;
};

const std::string kHello = "解释程序() { 输出(\"第一个：甲乙丙丁\"); 输出(\"二行\"); }\r\n";
const std::string kSecond = "解释程序() { 输出(\"第三个脚本的输出\"); }\r\n";
const std::string kBroken = "解释程序() { 输出(\"缺右括号\"; }\r\n";
const std::string kEndless = "int i; 解释程序() { while (1) { i = i + 1; } }\r\n";

TEST_F(ScriptPageTest, WithoutAChartNothingRunsAndTheBoxSaysSo) {
    AddScript(QStringLiteral("甲"), kHello);
    Tick(0);
    page_->ToolButton1Click();
    ASSERT_FALSE(boxes_.boxes.empty());
    EXPECT_EQ(boxes_.last(), QStringLiteral("请先排一个正确的盘"));
    EXPECT_EQ(boxes_.boxes.back().title, QStringLiteral("排盘"));
    EXPECT_EQ(page_->LastRun().run, 0u);
    EXPECT_TRUE(page_->RedtParser->toPlainText().isEmpty());
    EXPECT_TRUE(page_->PanProcess->isHidden());
}

TEST_F(ScriptPageTest, RowsOneAndThreeTickedRunTwoScriptsWithTwoRedHeaders) {
    AddScript(QStringLiteral("第一个"), kHello);
    AddScript(QStringLiteral("中间的"), kBroken);
    AddScript(QStringLiteral("第三个"), kSecond);
    EXPECT_EQ(editorsShown_, 3);
    ComputeSample();
    ASSERT_TRUE(window_->ChartValid());
    Tick(0);
    Tick(2);
    boxes_.boxes.clear();
    page_->ToolButton1Click();
    EXPECT_TRUE(boxes_.boxes.empty()) << ToUtf8(boxes_.last());
    EXPECT_EQ(page_->ProgScript->value(), 2);
    EXPECT_EQ(page_->ProgScript->maximum(), 2);
    EXPECT_TRUE(page_->PanProcess->isHidden());
    const std::vector<QString> red = RedRuns();
    ASSERT_EQ(red.size(), 2u);
    // Exactly the header lines are red, though Chinese text and CR LF come before them.
    for (std::size_t i = 0; i < red.size(); ++i) {
        EXPECT_TRUE(red[i].startsWith(QStringLiteral("***-"))) << ToUtf8(red[i]);
        EXPECT_TRUE(red[i].endsWith(QStringLiteral("-***"))) << ToUtf8(red[i]);
    }
    EXPECT_TRUE(red[0].contains(QStringLiteral("第一个")));
    EXPECT_TRUE(red[1].contains(QStringLiteral("第三个")));
    const QString text = page_->RedtParser->toPlainText();
    EXPECT_TRUE(text.contains(QStringLiteral("第一个：甲乙丙丁")));
    EXPECT_TRUE(text.contains(QStringLiteral("第三个脚本的输出")));
    EXPECT_GT(page_->LstParserInfo->count(), 0);
    // The run's text is two points smaller than the pane's font, and black.
    QTextCursor c(page_->RedtParser->document());
    c.movePosition(QTextCursor::End);
    EXPECT_EQ(c.charFormat().font().pointSize(),
              script::ui::RunOutputFontSize(page_->RedtParser->font().pointSize()));
}

TEST_F(ScriptPageTest, ACompileErrorInTheSecondOfThreeShowsOnlyTheFirstOutput) {
    AddScript(QStringLiteral("第一个"), kHello);
    AddScript(QStringLiteral("中间的"), kBroken);
    AddScript(QStringLiteral("第三个"), kSecond);
    ComputeSample();
    for (int i = 0; i < 3; ++i) Tick(i);
    boxes_.boxes.clear();
    page_->ToolButton1Click();
    ASSERT_EQ(boxes_.boxes.size(), 1u);
    EXPECT_EQ(boxes_.last(), QStringLiteral("编译脚本出错。"));
    const QString text = page_->RedtParser->toPlainText();
    EXPECT_TRUE(text.contains(QStringLiteral("第一个：甲乙丙丁")));
    EXPECT_FALSE(text.contains(QStringLiteral("中间的")));
    EXPECT_FALSE(text.contains(QStringLiteral("第三个")));
    EXPECT_EQ(RedRuns().size(), 1u);
    EXPECT_TRUE(page_->ToolButton1->isEnabled());
}

TEST_F(ScriptPageTest, CancelDuringTheFirstScriptShowsOnlyTheInterruption) {
    AddScript(QStringLiteral("无尽"), kEndless);
    AddScript(QStringLiteral("第三个"), kSecond);
    ComputeSample();
    Tick(0);
    Tick(1);
    bool refusedDuringRun = false;
    QTimer::singleShot(0, page_, [&] {
        // During the run the commands that would change the chart are refused.
        refusedDuringRun = !window_->BtnPai->isEnabled() && !window_->Tree->isEnabled() &&
                           !MenuItem(QStringLiteral("保存八字"))->isEnabled() &&
                           !page_->ToolButton1->isEnabled() && !page_->N16->isEnabled() &&
                           page_->PanProcess->isVisibleTo(page_);
        page_->BtoProCan->click();
    });
    page_->ToolButton1Click();
    EXPECT_TRUE(refusedDuringRun);
    EXPECT_EQ(page_->RedtParser->toPlainText(), QStringLiteral("解释程序被手工中断了！"));
    EXPECT_EQ(page_->LastRun().end, script::RunEnd::Cancelled);
    EXPECT_TRUE(window_->BtnPai->isEnabled());
    EXPECT_TRUE(MenuItem(QStringLiteral("保存八字"))->isEnabled());
    EXPECT_TRUE(page_->ToolButton1->isEnabled());
}

TEST_F(ScriptPageTest, NamesOf61BytesAreRefusedAnd60Accepted) {
    const QString sixty = QString(30, QChar(0x7532));  // 30 × 甲 = 60 GB bytes
    answers_ = {QStringLiteral("a") + sixty, sixty};
    page_->N16Click();
    EXPECT_EQ(boxes_.last(), QStringLiteral("脚本名长度在1-30个汉字之间。"));
    EXPECT_EQ(page_->ListScript->topLevelItemCount(), 0);
    page_->N16Click();
    ASSERT_EQ(page_->ListScript->topLevelItemCount(), 1);
    EXPECT_EQ(page_->ListScript->topLevelItem(0)->text(0), sixty);
    EXPECT_EQ(page_->ListScript->topLevelItem(0)->text(1), QStringLiteral("1"));
    EXPECT_EQ(asked_.front(), QStringLiteral("脚本名|请输入新建的脚本名称："));
}

TEST_F(ScriptPageTest, RenameDeleteAndImportKeepTheListAndTheFilesAgreeing) {
    AddScript(QStringLiteral("甲"), kHello);
    page_->ListScript->setCurrentItem(page_->ListScript->topLevelItem(0));
    answers_ = {QStringLiteral("乙")};
    page_->N12Click();
    EXPECT_EQ(page_->ListScript->topLevelItem(0)->text(0), QStringLiteral("乙"));
    EXPECT_TRUE(fs::exists(page_->Library().FileOf("乙")));
    EXPECT_FALSE(fs::exists(page_->Library().FileOf("甲")));

    boxes_.answer = true;
    page_->N13Click();
    EXPECT_EQ(page_->ListScript->topLevelItemCount(), 0);
    EXPECT_EQ(boxes_.last(), QStringLiteral("已删除！"));
    EXPECT_FALSE(fs::exists(page_->Library().FileOf("乙")));

    // Import: the name is the file's stem, and the deleted slot is reused.
    const fs::path source = folder_ / fs::u8path("测试.txt");
    WriteBytes(source, *text::Utf8ToGb(kSecond));
    page_->chooseImportFile = [&] { return std::optional<fs::path>(source); };
    page_->N15Click();
    ASSERT_EQ(page_->ListScript->topLevelItemCount(), 1);
    EXPECT_EQ(page_->ListScript->topLevelItem(0)->text(0), QStringLiteral("测试"));
    EXPECT_EQ(page_->ListScript->topLevelItem(0)->text(1), QStringLiteral("1"));
    EXPECT_EQ(boxes_.last(), QStringLiteral("成功导入！"));
    EXPECT_TRUE(fs::exists(page_->Library().FileOf("测试")));

    // Commands on no selection.
    page_->ListScript->clearSelection();
    page_->ListScript->setCurrentItem(nullptr);
    page_->N5Click();
    EXPECT_EQ(boxes_.last(), QStringLiteral("请先选择一个脚本！"));
}

TEST_F(ScriptPageTest, ClosingTheWindowDuringALongScriptCancelsItAndClosesAfterIt) {
    AddScript(QStringLiteral("无尽"), kEndless);
    ComputeSample();
    Tick(0);
    bool acceptedDuringRun = true;
    QTimer::singleShot(0, page_, [&] { acceptedDuringRun = window_->close(); });
    page_->ToolButton1Click();
    EXPECT_FALSE(acceptedDuringRun);
    EXPECT_EQ(page_->LastRun().end, script::RunEnd::Cancelled);
    // The close comes again once the run has returned, and shut-down writes the
    // category list.
    QCoreApplication::processEvents();
    const std::string ini = *text::GbToUtf8(ReadBytes(folder_ / "dat" / "bzinit.ini"));
    EXPECT_NE(ini.find("[classes]"), std::string::npos) << ini;
    EXPECT_NE(ini.find("[window]"), std::string::npos) << ini;
}

TEST_F(ScriptPageTest, InputBoxesOfTheBuiltinsAskThroughTheInputSeam) {
    AddScript(QStringLiteral("问"),
              "string s; 解释程序() { s = 输入(\"你的名字\"); 输出(s); }\r\n");
    ComputeSample();
    Tick(0);
    answers_ = {QStringLiteral("李四")};
    asked_.clear();
    page_->ToolButton1Click();
    ASSERT_EQ(asked_.size(), 1u);
    EXPECT_TRUE(asked_.front().contains(QStringLiteral("你的名字")));
    EXPECT_TRUE(page_->RedtParser->toPlainText().contains(QStringLiteral("李四")));
}

TEST_F(ScriptPageTest, OutputBeyondTheBoundIsCutAndThePaneSaysSo) {
    // 2,000 × 10 characters of three bytes each, 9,000 times: about 17 MB.
    std::string line;
    for (int i = 0; i < 1000; ++i) line += "甲乙";
    AddScript(QStringLiteral("长"), "int i; 解释程序() { while (i < 9000) { 连接输出(\"" + line +
                                        "\"); i = i + 1; } }\r\n");
    ComputeSample();
    Tick(0);
    page_->ToolButton1Click();
    EXPECT_TRUE(page_->LastRun().outputCut);
    EXPECT_LE(page_->LastRun().resultText.size(), script::MBaZiParser::kMaxOutputBytes +
                                                      script::MBaZiParser::kOutputCutNote.size() +
                                                      script::kOutputSeparator.size());
    const QString note = FromUtf8(script::MBaZiParser::kOutputCutNote).trimmed();
    EXPECT_TRUE(page_->RedtParser->toPlainText().contains(note));
}

TEST(ScriptPagePositions, ByteOffsetsBecomeDocumentPositions) {
    const std::string text = "甲\r\n***-乙-***\r\n𠀀x***-";
    // 甲 (3 bytes, 1 unit), CR LF (1), the header (11 bytes, 9 units), CR LF, 𠀀 (4 bytes,
    // 2 units); 17 lies between a CR and its LF.
    const std::vector<int> got = script::ui::DocumentPositions(text, {5, 16, 17, 18, 22, 23});
    EXPECT_EQ(got, (std::vector<int>{2, 11, 12, 12, 14, 15}));
    EXPECT_EQ(script::ui::RunOutputFontSize(1), script::ui::kMinScriptPaneFontSize);
    EXPECT_EQ(script::ui::RunOutputFontSize(12), 10);
}

TEST_F(ScriptPageTest, TheLanguageManualOpensWithContentsSearchAndHistory) {
    QAction* item = MenuItem(QStringLiteral("解释语言"));
    ASSERT_NE(item, nullptr);
    item->trigger();
    EXPECT_EQ(boxes_.last(), QStringLiteral("解释语言帮助文件丢失，请重新安装软件。"));
    EXPECT_TRUE(window_->Manual.isNull());

    const fs::path from = fs::path(BAZI_BINARY_DIR) / "dat" / "manual";
    fs::copy(from, folder_ / "dat" / "manual", fs::copy_options::recursive);
    boxes_.boxes.clear();
    item->trigger();
    EXPECT_TRUE(boxes_.boxes.empty());
    ASSERT_FALSE(window_->Manual.isNull());
    script::ui::TFrmManual& manual = *window_->Manual;
    EXPECT_EQ(manual.Contents->count(), 6);
    EXPECT_TRUE(manual.Browser->toPlainText().contains(QStringLiteral("解释语言手册")));
    // A search that only the built-ins' page answers moves there; back returns.
    manual.SearchText->setText(QStringLiteral("天干十二运数"));
    EXPECT_TRUE(manual.FindNext());
    EXPECT_EQ(manual.Browser->source().fileName(), QStringLiteral("builtins.html"));
    EXPECT_TRUE(manual.Back->isEnabled());
    manual.Back->click();
    EXPECT_EQ(manual.Browser->source().fileName(), QStringLiteral("index.html"));
    manual.SearchText->setText(QStringLiteral("没有这段文字的页"));
    EXPECT_FALSE(manual.FindNext());
    manual.close();
}

TEST_F(ScriptPageTest, ThePaneSettingsReachTheScriptPane) {
    QFont chosen(QStringLiteral("宋体"), 20);
    dialogs_.font = chosen;
    window_->OmnusetfontClick();
    EXPECT_EQ(page_->RedtParser->font().pointSize(), 20);
    window_->OsetmoClick();
    EXPECT_EQ(page_->RedtParser->font().pointSize(), kDefaultPaneFontSize);
    // A tiny pane font still gives a run a readable size.
    EXPECT_GE(script::ui::RunOutputFontSize(2), script::ui::kMinScriptPaneFontSize);
    // The script pane's popup has no import and saves text with the extension added once.
    ASSERT_NE(page_->ScriptPane->Popup(), nullptr);
    for (QAction* a : page_->ScriptPane->Popup()->actions())
        EXPECT_NE(a->text(), QStringLiteral("导入命稿"));
    page_->RedtParser->setPlainText(QStringLiteral("输出"));
    dialogs_.saves.push_back({QString::fromStdString((folder_ / "out").string()), 2});
    EXPECT_TRUE(page_->ScriptPane->SaveAs());
    EXPECT_TRUE(fs::exists(folder_ / "out.txt"));
}

// ---- the editor --------------------------------------------------------------------------

class ScriptEditTest : public MainWindowTest {
  protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        file_ = folder_ / "script" / fs::u8path("编辑.txt");
        fs::create_directories(file_.parent_path());
        bytes_ = *text::Utf8ToGb("//变量定义区\r\nint i;\r\n解释程序()\r\n{\r\n}\r\n") + '\0';
        WriteBytes(file_, bytes_);
    }
    std::unique_ptr<TFrmScriptEdit> Open() {
        auto e = std::make_unique<TFrmScriptEdit>(file_, window_->Settings().Ini(), boxes_.seam(),
                                                  dialogs_);
        EXPECT_TRUE(e->Load());
        return e;
    }
    fs::path file_;
    std::string bytes_;
};

TEST_F(ScriptEditTest, OpenSaveOpenKeepsTheFileByteIdentical) {
    auto editor = Open();
    EXPECT_FALSE(editor->Memo1->toPlainText().contains(QChar(0)));
    EXPECT_FALSE(editor->Memo1->toPlainText().contains(QLatin1Char('\r')));
    ASSERT_TRUE(editor->Save());
    EXPECT_EQ(boxes_.last(), QStringLiteral("已保存！"));
    EXPECT_EQ(ReadBytes(file_), bytes_);
    auto again = Open();
    EXPECT_EQ(again->Memo1->toPlainText(), editor->Memo1->toPlainText());
    ASSERT_TRUE(again->Save());
    EXPECT_EQ(ReadBytes(file_), bytes_);
}

TEST_F(ScriptEditTest, AFileThatCannotBeReadOpensNoEditor) {
    fs::remove(file_);
    TFrmScriptEdit editor(file_, window_->Settings().Ini(), boxes_.seam(), dialogs_);
    EXPECT_FALSE(editor.Load());
    EXPECT_EQ(boxes_.boxes.back().icon, QMessageBox::Critical);
}

TEST_F(ScriptEditTest, CtrlSSavesAndCtrlShiftSDoesNot) {
    auto editor = Open();
    editor->show();
    editor->activateWindow();
    for (int i = 0; i < 20 && QApplication::activeWindow() != editor.get(); ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    ASSERT_EQ(QApplication::activeWindow(), editor.get());
    editor->Memo1->setFocus();
    boxes_.boxes.clear();
    PressKey(editor->Memo1, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    PressKey(editor->Memo1, Qt::Key_S, Qt::NoModifier);
    EXPECT_TRUE(boxes_.boxes.empty());
    PressKey(editor->Memo1, Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(boxes_.boxes.size(), 1u);
    EXPECT_EQ(boxes_.last(), QStringLiteral("已保存！"));
    editor->hide();
    // The key events made Qt create its keyboard device as a child of the
    // application; the test's application is a static object, destroyed after the
    // device registry, so the device goes now.
    delete const_cast<QInputDevice*>(QInputDevice::primaryKeyboard());
}

TEST_F(ScriptEditTest, TheCloseQuestionComesOnlyAfterTyping) {
    {
        auto editor = Open();
        boxes_.boxes.clear();
        editor->reject();
        EXPECT_TRUE(boxes_.boxes.empty());
    }
    auto editor = Open();
    editor->Memo1->moveCursor(QTextCursor::End);
    editor->Memo1->insertPlainText(QStringLiteral("x"));
    boxes_.boxes.clear();
    boxes_.answer = true;
    editor->reject();
    ASSERT_EQ(boxes_.boxes.size(), 2u);
    EXPECT_EQ(boxes_.boxes[0].text, QStringLiteral("脚本已变动，要修改吗？"));
    EXPECT_EQ(boxes_.boxes[1].text, QStringLiteral("已保存！"));
    EXPECT_NE(ReadBytes(file_), bytes_);
}

TEST_F(ScriptEditTest, TheStatusBarShowsLineThreeColumnOne) {
    auto editor = Open();
    QTextCursor c = editor->Memo1->textCursor();
    c.movePosition(QTextCursor::Start);
    c.movePosition(QTextCursor::Down, QTextCursor::MoveAnchor, 2);
    editor->Memo1->setTextCursor(c);
    EXPECT_EQ(editor->StatusText->text(), QStringLiteral("行=3   列=1"));
}

TEST_F(ScriptEditTest, TheFontGoesToTheMainWindowsSettingsWithOnlyBoldKept) {
    QFont chosen(QStringLiteral("宋体"), 15);
    chosen.setBold(true);
    chosen.setItalic(true);
    dialogs_.font = chosen;
    dialogs_.fontColour = QColor(255, 0, 0);
    auto editor = Open();
    editor->ToolButton2Click();
    const text::IniFile& ini = window_->Settings().Ini();
    EXPECT_EQ(ini.ReadInteger("edit", "size", 0), 15);
    EXPECT_EQ(ini.ReadInteger("edit", "style", -1), 0);
    EXPECT_EQ(ini.ReadInteger("edit", "color", -1), 0x0000FF);  // 0x00BBGGRR
    EXPECT_FALSE(editor->Memo1->font().bold());
    // The main window's object wrote it, so its other sections stay in the file.
    window_->close();
    const std::string file = *text::GbToUtf8(ReadBytes(folder_ / "dat" / "bzinit.ini"));
    EXPECT_NE(file.find("[edit]"), std::string::npos);
    EXPECT_NE(file.find("[window]"), std::string::npos);
}

}  // namespace
}  // namespace bazi::shell::ui::test
