#pragma once
// The script editor: one script file in a plain text edit, saved with 保存 or
// Ctrl+S, its font kept in the section [edit] of the main window's settings, the
// caret's line and column in the status bar, and a question before closing with
// unsaved changes.
//
// The file is GB text with CR LF line ends and one zero byte at its end; a file of
// valid UTF-8 (as a desktop text editor writes it) is read too. Loading drops the
// trailing zero bytes and the CRs of CR LF; saving puts them back, so that a file
// opened and saved stays byte-identical.
#include <QDialog>
#include <QString>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "shell/ui/WindowKit.h"

class QLabel;
class QPlainTextEdit;
class QToolButton;

namespace bazi::text {
class IniFile;
}
namespace bazi::shell::ui {
class PaneDialogs;
}

namespace bazi::script::ui {

// A script file's bytes as the editor shows them (UTF-8, "\n" line ends), or the
// reason it cannot be shown.
std::optional<std::string> ScriptFileText(std::string_view bytes, std::string* error);
// The editor's text as the file's bytes: GB, CR LF, one zero byte; nothing (with the
// reason) when a character has no GB form.
std::optional<std::string> ScriptFileBytes(std::string_view text, std::string* error);

inline constexpr const char* kSavedMessage = "已保存！";
inline constexpr const char* kChangedQuestion = "脚本已变动，要修改吗？";

class TFrmScriptEdit : public QDialog {
    Q_OBJECT

  public:
    // `settings` is the main window's settings object (section [edit]).
    TFrmScriptEdit(std::filesystem::path file, text::IniFile& settings,
                   shell::ui::MessageFn messages, shell::ui::PaneDialogs& dialogs,
                   QWidget* parent = nullptr);

    // Reads the file into the edit; false (with the box) when it cannot be read, and
    // then the window must not be shown.
    bool Load();

    // Opens the language manual; a missing manual shows the box.
    std::function<void()> openHelp;

    QToolButton* ToolButton1 = nullptr;  // 保存
    QToolButton* ToolButton2 = nullptr;  // 设置字体
    QToolButton* ToolButton4 = nullptr;  // 解释语言
    QPlainTextEdit* Memo1 = nullptr;
    QLabel* StatusText = nullptr;

  public slots:
    bool Save();  // true when the file was written
    void ToolButton2Click();
    void Position();
    // Esc and the window's close: the close question first.
    void reject() override;

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    // The close question; false when the window must stay open.
    bool MayClose();
    void ApplySettingsFont();

    std::filesystem::path file_;
    text::IniFile& settings_;
    shell::ui::MessageFn messages_;
    shell::ui::PaneDialogs& dialogs_;
    bool asked_ = false;
};

}  // namespace bazi::script::ui
