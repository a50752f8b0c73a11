#pragma once
// The useful-god override dialog 设定用神 (TFrmSetYong): the ten ten-god strengths,
// the group of each of the five roles and the day master's level, edited on a
// YongOverride buffer handed to the dialog before it is shown.
#include <QButtonGroup>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "chart/ChartRecord.h"

namespace bazi::chart::ui {

// Shows a message box and answers the button pressed; tests replace it.
using MessageFn = std::function<QMessageBox::StandardButton(
    QMessageBox::Icon icon, const QString& title, const QString& text,
    QMessageBox::StandardButtons buttons)>;

inline constexpr int kTenGods = 10;    // strengths edited, words 0..9
inline constexpr int kRoleGroups = 5;  // roles, words 10..14
inline constexpr int kYongLevels = 7;  // levels of RdoRi, [0, 6]

// Item k of a role group: "%s-%s" with group k's name and the element (De + k) mod 5,
// De the element of the day stem (for a 丙 day item 0 is "比劫-火").
QString RoleItemLabel(int dayStem, int group);
// Label of Ledt g: ten god g's name, the stem that is god g of the day stem and its
// element (for a 丙 day Ledt0 is "比肩丙火").
QString StrengthLabel(int dayStem, int god);
// The text of a strength edit as a signed 16-bit value; -1 when it is not an integer.
std::int16_t ReadStrengthText(const QString& text);

// What the dialog's controls hold when 设定 is pressed.
struct OverrideControls {
    std::array<QString, kTenGods> strengths;    // Ledt0..Ledt9
    std::array<int, kRoleGroups> roleGroups{};  // selected items, -1 none
    int level = -1;                             // selected item of RdoRi, -1 none
};

// The confirmation of 设定: reads the strengths in order into `buffer` and the roles
// and level after them. False with the message when refused; `badEdit` then names the
// edit to focus (-1 for none).
bool ConfirmOverride(const OverrideControls& controls, YongOverride& buffer, int& badEdit,
                     QString& message);

// A titled box of radio buttons in a row of `columns`.
class YongRadioGroup : public QGroupBox {
  public:
    YongRadioGroup(const QString& title, const QStringList& items, int columns,
                   QWidget* parent = nullptr);
    int itemIndex() const { return group_.checkedId(); }
    void setItemIndex(int index);  // out of range checks none
    void setItems(const QStringList& items);
    QString itemText(int index) const;
    int count() const { return static_cast<int>(buttons_.size()); }

  private:
    QButtonGroup group_;
    std::vector<QRadioButton*> buttons_;
};

class TFrmSetYong : public QDialog {
  public:
    // `buffer` must outlive the dialog; it is changed only by a confirmed 设定.
    explicit TFrmSetYong(YongOverride& buffer, QWidget* parent = nullptr);

    // Fills the controls from the buffer.
    void FormShow();
    // "设定": validates, writes the controls into the buffer and closes confirmed;
    // false when refused and the dialog stays open.
    bool BitBtn2Click();

    OverrideControls Controls() const;

    MessageFn showMessage;  // replaced by tests

    YongRadioGroup* RdoYong = nullptr;
    YongRadioGroup* RdoXi = nullptr;
    YongRadioGroup* RdoJi = nullptr;
    YongRadioGroup* RdoChou = nullptr;
    YongRadioGroup* RdoXian = nullptr;
    YongRadioGroup* RdoRi = nullptr;
    std::array<QLineEdit*, kTenGods> Ledt{};
    std::array<QLabel*, kTenGods> LedtLabel{};
    QPushButton* BitBtn2 = nullptr;  // 设定
    QPushButton* BitBtn1 = nullptr;  // 取消

  private:
    std::array<YongRadioGroup*, kRoleGroups> roles() const {
        return {RdoYong, RdoXi, RdoJi, RdoChou, RdoXian};
    }
    YongOverride& buffer_;
};

}  // namespace bazi::chart::ui
