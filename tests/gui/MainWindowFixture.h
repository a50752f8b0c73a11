#pragma once
// The main window under test: a fresh program folder with the places table, every
// message box recorded, every pane dialog answered from a script of answers.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QTextBlock>
#include <QTextDocument>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shell/ui/RichPane.h"
#include "shell/ui/UntMain.h"
#include "tests/gui/DriveWindow.h"
#include "tests/gui/OffscreenApp.h"
#include "tests/gui/RecordedMessages.h"

namespace bazi::shell::ui::test {

namespace fs = std::filesystem;

// The pane dialogs, answered by what a test put in; every call is counted.
class ScriptedDialogs : public PaneDialogs {
  public:
    std::optional<FileChoice> SaveFile(QWidget*, const QStringList& f) override {
        ++calls;
        filters = f;
        return Next(saves);
    }
    std::optional<FileChoice> OpenFile(QWidget*, const QStringList& f) override {
        ++calls;
        filters = f;
        return Next(opens);
    }
    std::optional<QFont> ChooseFont(QWidget*, const QFont& initial, QColor* inOut) override {
        ++calls;
        presetFont = initial;
        if (inOut) {
            presetColour = *inOut;
            if (fontColour) *inOut = *fontColour;
        }
        return font;
    }
    std::optional<QColor> ChooseColour(QWidget*, const QColor&) override {
        ++calls;
        return colour;
    }
    PrintOutcome Print(QWidget*, QTextDocument& document) override {
        ++calls;
        printedText = document.toPlainText();
        printedAnchors = 0;
        for (QTextBlock b = document.begin(); b.isValid(); b = b.next())
            for (auto it = b.begin(); !it.atEnd(); ++it)
                if (it.fragment().charFormat().isAnchor()) ++printedAnchors;
        return print;
    }

    std::deque<FileChoice> saves, opens;  // empty: the dialog is cancelled
    std::optional<QFont> font;
    std::optional<QColor> fontColour, colour;
    PrintOutcome print = PrintOutcome::Cancelled;
    QString printedText;  // the document handed to the print dialog
    int printedAnchors = -1;
    int calls = 0;
    QStringList filters;
    QFont presetFont;
    QColor presetColour;

  private:
    static std::optional<FileChoice> Next(std::deque<FileChoice>& queue) {
        if (queue.empty()) return std::nullopt;
        FileChoice c = queue.front();
        queue.pop_front();
        return c;
    }
};

class MainWindowTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { EnsureOffscreenApp(); }

    void SetUp() override {
        folder_ =
            fs::temp_directory_path() /
            ("bazi_gui_main_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_ / "dat");
        const fs::path places = fs::path(BAZI_BINARY_DIR) / "dat" / "dili.ini";
        if (fs::exists(places)) fs::copy_file(places, folder_ / "dat" / "dili.ini");
        window_ = std::make_unique<TFrmMain>(folder_, boxes_.seam(), &dialogs_);
    }

    void TearDown() override {
        window_.reset();
        fs::remove_all(folder_);
    }

    // 张三, male, 1984-02-05 10:30, then 排八字.
    void ComputeSample() {
        TypeSampleBirth(*window_);
        window_->BtnPaiClick();
    }

    // The menu item captioned `caption`, searched through every menu.
    QAction* MenuItem(const QString& caption) { return MenuItemOf(window_->menuBar(), caption); }

    fs::path folder_;
    RecordedMessages boxes_;
    ScriptedDialogs dialogs_;
    std::unique_ptr<TFrmMain> window_;
};

}  // namespace bazi::shell::ui::test
