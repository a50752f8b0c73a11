#pragma once
// The closing-text dialog 编辑尾部信息 (TFrmEndfo): the text of dat/EndInfo.txt that
// the report generator appends to every report, and the switch `endinfo` of section
// `set` of dat/bzinit.ini that turns the appending on.
#include <QCheckBox>
#include <QDialog>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QString>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "shell/ui/WindowKit.h"
#include "text/IniFile.h"

namespace bazi::shell::ui {

inline constexpr std::uintmax_t kMaxEndInfoBytes = 1u << 20;  // bytes, largest closing text read

// <folder>/dat/EndInfo.txt
std::filesystem::path EndInfoPath(const std::filesystem::path& programFolder);

// The file's text (UTF-8, any line ends) as the memo shows it: lines joined by "\n",
// without a final line break.
QString EndInfoMemoText(std::string_view fileText);
// The memo's text as the file holds it: every line followed by "\r\n".
std::string EndInfoFileText(const QString& memoText);

class TFrmEndfo : public QDialog {
  public:
    // `settings` is dat/bzinit.ini of `programFolder`; it must outlive the dialog.
    TFrmEndfo(const std::filesystem::path& programFolder, text::IniFile& settings,
              QWidget* parent = nullptr);

    // Loads the file into the memo (when it exists) and the switch into ChkAuto.
    void FormShow();
    // "确定": refuses an empty text; otherwise writes the file and the switch and
    // closes. False when the dialog stays open.
    bool BtnokClick();

    MessageFn showMessage;  // replaced by tests

    QPlainTextEdit* Memo1 = nullptr;
    QCheckBox* ChkAuto = nullptr;
    QPushButton* Btnok = nullptr;
    QPushButton* Btncancel = nullptr;

  private:
    std::filesystem::path folder_;
    text::IniFile& settings_;
};

}  // namespace bazi::shell::ui
