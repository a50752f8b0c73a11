#pragma once
// The dialog 分类保存 (TFrmFenLei) of saving a new case: the category, chosen from
// the category list or typed (at most 13 GB bytes), and the note (at most 801 GB
// bytes), which starts with the line "备注:". It stores nothing itself: on 确定 the
// main window hands both texts to the case book.
#include <QComboBox>
#include <QDialog>
#include <QPlainTextEdit>
#include <QPushButton>
#include <cstddef>
#include <string>
#include <vector>

#include "shell/ui/WindowKit.h"

namespace bazi::shell::ui {

inline constexpr std::size_t kFenLeiNoteBytes = 801;  // GB bytes the note memo takes

class TFrmFenLei : public QDialog {
  public:
    // `choices`: the category box's items (the names of the category list).
    explicit TFrmFenLei(const std::vector<std::string>& choices, QWidget* parent = nullptr);

    // "确定": refuses an empty category or note (the dialog stays open), else accepts.
    bool BtnOkClick();

    // The texts, trimmed (the note's lines joined by CR LF).
    std::string Category() const;
    std::string Note() const;

    MessageFn showMessage;  // replaced by tests

    QComboBox* CboFenLei = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QPushButton* BtnOk = nullptr;
    QPushButton* BtnCancel = nullptr;
};

}  // namespace bazi::shell::ui
