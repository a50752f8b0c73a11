#pragma once
// The dialog 命例信息 (TFrmInfo) of editing a stored case: the birth data of the
// main window's panel (year, month, day, hour, minute, calendar, leap month, sex,
// name, province and city) and the note. 保存 asks, checks the fields and hands the
// edited record to the main window's save function (the case book), staying open
// when that refuses; 关闭 changes nothing. Longitude and latitude keep their stored
// values, so the case stays reproducible whatever the places table says now.
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <filesystem>
#include <functional>

#include "cases/CaseBook.h"
#include "shell/ui/UntMain.h"
#include "shell/ui/WindowKit.h"

namespace bazi::shell::ui {

class TFrmInfo : public QDialog {
  public:
    using SaveFn = std::function<cases::BookResult(const cases::CaseRecord& edited)>;

    // `programFolder` holds the places table the city list is read from.
    TFrmInfo(const std::filesystem::path& programFolder, const cases::CaseRecord& record,
             SaveFn save, QWidget* parent = nullptr);

    // "保存": true when the case was stored and the dialog closed.
    bool BtnSaveClick();
    // The record the controls describe (the stored one with the edited fields);
    // nullopt with the message shown when a field is refused.
    std::optional<cases::CaseRecord> Edited();
    void cbodiZClick();  // refills the city list for the chosen province

    MessageFn showMessage;  // replaced by tests

    QLineEdit* EdtYear = nullptr;
    QSpinBox* UpDyear = nullptr;
    QComboBox* cbom = nullptr;
    QComboBox* cbod = nullptr;
    QComboBox* cbos = nullptr;
    QComboBox* cbomin = nullptr;
    QRadioButton* Rdogl = nullptr;
    QRadioButton* Rdonl = nullptr;
    QCheckBox* Chkrun = nullptr;
    QRadioButton* Rdona = nullptr;
    QRadioButton* Rdonv = nullptr;
    QLineEdit* Edtname = nullptr;
    QComboBox* cbodiZ = nullptr;
    QComboBox* cbodiC = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QPushButton* BtnSave = nullptr;
    QPushButton* BtnClose = nullptr;

  private:
    BirthControls Controls() const;

    std::filesystem::path folder_;
    cases::CaseRecord record_;
    SaveFn save_;
};

}  // namespace bazi::shell::ui
