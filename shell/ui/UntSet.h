#pragma once
// The prediction settings dialog 命稿预测选项设置 (TFrmSet): the report sections, how
// the chart is computed and laid out, and the report's left margin, all in section
// `set` of dat/bzinit.ini. A confirmed change is on disk at once.
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QString>
#include <QStringList>
#include <string>

#include "report/ReportSections.h"
#include "shell/ui/WindowKit.h"
#include "text/IniFile.h"

namespace bazi::shell::ui {

// The fourteen keys of section `set` that the dialog edits, with their defaults.
struct SetValues {
    std::string jp1 = "11111111";   // one "1"/"0" per item of chkbox1
    std::string jp2 = "11111111";   // chkbox2
    std::string jp3 = "111111111";  // chkbox3
    bool zishi = false;
    int idate = 0;    // [0, 2] 北京时间 真太阳时 地方时
    bool dst = true;  // 夏令时校正: daylight-saving clock times back to standard time
    int pai = 0;      // 0 八字横排, 1 八字竖排
    int selgua = 0;
    int zhong = 0;
    int yundate = 0;
    int mgong = 0;
    bool biange = true;
    bool save = false;
    int leftpos = 0;  // points, [0, 500]
    bool operator==(const SetValues&) const = default;
};

inline constexpr int kMaxLeftPos = 500;  // points, largest report indent

SetValues ReadSetValues(const text::IniFile& ini);
// Writes the fourteen keys in the dialog's order (leftpos, jp1, jp2, jp3, zishi,
// biange, mgong, zhong, pai, selgua, save, idate, yundate, dst) with one file write.
bool WriteSetValues(text::IniFile& ini, const SetValues& values, std::string* error);

// The left margin as typed: an integer, or -1 for text that is not one.
int ParseLeftPos(const QString& text);
// Empty when the margin is acceptable, else the message "文本左边距离在0-500之间".
QString CheckLeftPos(int leftPos);

// The items of the three check-list boxes, in key-character order.
QStringList SectionItems(report::SectionBox box);

class TFrmSet : public QDialog {
  public:
    // `settings` is the settings file dat/bzinit.ini; it must outlive the dialog.
    explicit TFrmSet(text::IniFile& settings, QWidget* parent = nullptr);

    // Loads every control from the file (defaults for missing keys).
    void FormShow();
    // "确定": validates the left margin, writes the fourteen keys and closes; false
    // when something was refused and the dialog stays open.
    bool BtnokClick();

    // The values the controls hold now; and putting values into the controls.
    SetValues ControlValues() const;
    void SetControlValues(const SetValues& values);

    MessageFn showMessage;  // replaced by tests

    QListWidget* chkbox1 = nullptr;
    QListWidget* chkbox2 = nullptr;
    QListWidget* chkbox3 = nullptr;
    QCheckBox* chkzishi = nullptr;
    QComboBox* CboSelDate = nullptr;
    QCheckBox* ChkDst = nullptr;
    QRadioButton* RdoHengPai = nullptr;
    QRadioButton* RdoShuPai = nullptr;
    RadioGroupBox* RdoGua = nullptr;
    RadioGroupBox* RdoZhong = nullptr;
    RadioGroupBox* RdoYunDate = nullptr;
    RadioGroupBox* RdoMingGong = nullptr;
    QCheckBox* ChkBianGe = nullptr;
    QCheckBox* ChkSave = nullptr;
    QLineEdit* LedtLeftPos = nullptr;
    QPushButton* Btnok = nullptr;
    QPushButton* Btncancel = nullptr;

  private:
    text::IniFile& settings_;
};

}  // namespace bazi::shell::ui
