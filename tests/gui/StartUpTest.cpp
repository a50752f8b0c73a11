// Start-up of the desktop program: its command line, the notice for a program
// folder without data, Qt's own texts in Chinese, and the message boxes (wide enough
// for their title, over the dialog that is open).
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTranslator>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "shell/ui/StartUp.h"
#include "shell/ui/WindowKit.h"
#include "tests/gui/OffscreenApp.h"

namespace {

namespace fs = std::filesystem;
namespace ui = bazi::shell::ui;

class StartUpTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ui::test::EnsureOffscreenApp(); }
};

bool HasChinese(const QString& text) {
    for (const QChar c : text)
        if (c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF) return true;
    return false;
}

TEST(StartArgumentsTest, RootAndHelpAsTheCommandLineTakesThem) {
    struct Case {
        QStringList arguments;
        bool help;
        const char* root;  // null: none
        bool refused;
    };
    const Case cases[] = {
        {{}, false, nullptr, false},
        {{"--help"}, true, nullptr, false},
        {{"-h"}, true, nullptr, false},
        {{"--root", "/tmp/x"}, false, "/tmp/x", false},
        {{"--root=/tmp/y"}, false, "/tmp/y", false},
        {{"--root", "-h"}, false, "-h", false},  // a folder may be called so
        {{"--root"}, false, nullptr, true},
        {{"--root="}, false, nullptr, true},
        {{"--rooot", "/tmp"}, false, nullptr, true},
        {{"extra"}, false, nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const ui::StartArguments parsed = ui::ParseStartArguments(c.arguments);
        EXPECT_EQ(parsed.help, c.help);
        EXPECT_EQ(!parsed.error.isEmpty(), c.refused);
        if (c.refused) continue;
        ASSERT_EQ(parsed.root.has_value(), c.root != nullptr);
        if (c.root) {
            EXPECT_EQ(*parsed.root, fs::path(c.root));
        }
    }

    char program[] = "bazi-gui", help[] = "--help", root[] = "--root", dashH[] = "-h";
    char* const asks[] = {program, help};
    char* const rootNamedH[] = {program, root, dashH};
    EXPECT_TRUE(ui::AsksForHelp(2, asks));
    EXPECT_FALSE(ui::AsksForHelp(3, rootNamedH));
    EXPECT_FALSE(ui::AsksForHelp(1, asks));
}

TEST(StartArgumentsTest, AFolderWithoutThePlacesTableIsNamedOnce) {
    const fs::path folder = fs::temp_directory_path() / "bazi_gui_start_notice";
    fs::remove_all(folder);
    fs::create_directories(folder / "dat");
    const auto notice = ui::MissingPlacesNotice(folder);
    ASSERT_TRUE(notice.has_value());
    EXPECT_TRUE(notice->contains(QString::fromStdString(folder.string())));
    EXPECT_TRUE(notice->contains(QStringLiteral("dat/dili.ini")));
    std::ofstream(folder / "dat" / "dili.ini") << "[a]\n";
    EXPECT_FALSE(ui::MissingPlacesNotice(folder).has_value());
    fs::remove_all(folder);
}

// The built program answers --help without a display, refuses what it does not know
// with the usage and the exit code of the command line, and takes --root DIR.
TEST(StartArgumentsTest, TheBuiltProgramTakesItsCommandLine) {
    const fs::path program = fs::path(BAZI_BINARY_DIR) / "bazi-gui";
    ASSERT_TRUE(fs::exists(program)) << program;
    // The build tree is a program folder: the program, its places table and skins.
    EXPECT_TRUE(fs::exists(fs::path(BAZI_BINARY_DIR) / "dat" / "dili.ini"));
    EXPECT_TRUE(fs::exists(fs::path(BAZI_BINARY_DIR) / "skins"));
    auto run = [&](const std::string& arguments, std::string& output) {
        const std::string command =
            "env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen '" + program.string() +
            "' " + arguments + " 2>&1";
        FILE* pipe = popen(command.c_str(), "r");
        if (!pipe) return -1;
        char buffer[512];
        while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
            output.append(buffer, n);
        const int status = pclose(pipe);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    std::string usage;
    EXPECT_EQ(run("--help", usage), 0);
    EXPECT_EQ(usage, ui::kGuiUsage);
    std::string refused;
    EXPECT_EQ(run("--no-such-option", refused), 2);
    EXPECT_NE(refused.find("--no-such-option"), std::string::npos);
    EXPECT_NE(refused.find(ui::kGuiUsage), std::string::npos);

    // --root DIR is the program folder: its data folders are made there before the
    // window opens (the program is stopped after a moment).
    const fs::path root = fs::temp_directory_path() / "bazi_gui_start_root";
    fs::remove_all(root);
    std::string started;
    run("--root '" + root.string() + "' & sleep 2; kill $! 2>/dev/null; wait", started);
    for (const char* folder : {"dat", "bazi_f", "script", "skins"})
        EXPECT_TRUE(fs::is_directory(root / folder)) << folder << "\n" << started;
    fs::remove_all(root);
}

TEST_F(StartUpTest, StandardButtonsAndEditPopupsReadChinese) {
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!QFileInfo::exists(folder + QStringLiteral("/qtbase_zh_CN.qm")))
        GTEST_SKIP() << "Qt's Chinese translations are not installed in " << folder.toStdString();
    QTranslator* translator = ui::InstallQtTranslations();
    ASSERT_NE(translator, nullptr);

    QMessageBox box;
    box.setStandardButtons(QMessageBox::Ok | QMessageBox::Save | QMessageBox::SaveAll |
                           QMessageBox::Open | QMessageBox::Yes | QMessageBox::YesToAll |
                           QMessageBox::No | QMessageBox::NoToAll | QMessageBox::Abort |
                           QMessageBox::Retry | QMessageBox::Ignore | QMessageBox::Close |
                           QMessageBox::Cancel | QMessageBox::Discard | QMessageBox::Help |
                           QMessageBox::Apply | QMessageBox::Reset | QMessageBox::RestoreDefaults);
    ASSERT_EQ(box.buttons().size(), 18);
    for (QAbstractButton* b : box.buttons())
        EXPECT_TRUE(HasChinese(b->text())) << b->text().toStdString();

    QLineEdit edit;
    edit.setText(QStringLiteral("x"));
    std::unique_ptr<QMenu> popup(edit.createStandardContextMenu());
    int items = 0;
    for (QAction* a : popup->actions()) {
        if (a->isSeparator()) continue;
        ++items;
        EXPECT_TRUE(HasChinese(a->text())) << a->text().toStdString();
    }
    EXPECT_GE(items, 6);

    QCoreApplication::removeTranslator(translator);
    delete translator;
}

TEST_F(StartUpTest, ABoxIsWideEnoughForItsTitle) {
    for (const QString& title :
         {QStringLiteral("提示"),
          QStringLiteral("这是一个相当长的标题，比它的正文长得多得多得多")}) {
        QMessageBox box(QMessageBox::Information, title, QStringLiteral("好"), QMessageBox::Ok);
        ui::PrepareMessageBox(box);
        const int titleWidth =
            QFontMetrics(QApplication::font("QMdiSubWindowTitleBar")).horizontalAdvance(title);
        EXPECT_GT(box.sizeHint().width(), titleWidth + 100) << title.toStdString();
    }
}

TEST_F(StartUpTest, ABoxGoesOverTheDialogThatIsOpen) {
    QWidget main;
    EXPECT_EQ(ui::MessageBoxParent(&main), &main);
    QDialog dialog(&main);
    dialog.open();  // window-modal, as a dialog checking its input is
    QApplication::processEvents();
    EXPECT_EQ(ui::MessageBoxParent(&main), &dialog);
    dialog.close();
    QApplication::processEvents();
    EXPECT_EQ(ui::MessageBoxParent(&main), &main);
}

TEST_F(StartUpTest, AWarningThatAsksDefaultsToNo) {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("删除"), QStringLiteral("删除吗？"),
                    QMessageBox::Yes | QMessageBox::No);
    ui::PrepareMessageBox(box);
    ASSERT_NE(box.defaultButton(), nullptr);
    EXPECT_EQ(box.standardButton(box.defaultButton()), QMessageBox::No);
}

}  // namespace
