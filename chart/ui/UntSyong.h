#pragma once
// The useful-god override dialog 设定用神 (TFrmSetYong): the ten ten-god strengths,
// the group of each of the five roles and the day master's level, edited on a
// YongOverride buffer handed to the dialog before it is shown.
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <array>
#include <cstdint>

#include "chart/ChartRecord.h"
#include "shell/ui/WindowKit.h"

namespace bazi::chart::ui {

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

    shell::ui::MessageFn showMessage;  // replaced by tests

    shell::ui::RadioGroupBox* RdoYong = nullptr;
    shell::ui::RadioGroupBox* RdoXi = nullptr;
    shell::ui::RadioGroupBox* RdoJi = nullptr;
    shell::ui::RadioGroupBox* RdoChou = nullptr;
    shell::ui::RadioGroupBox* RdoXian = nullptr;
    shell::ui::RadioGroupBox* RdoRi = nullptr;
    std::array<QLineEdit*, kTenGods> Ledt{};
    std::array<QLabel*, kTenGods> LedtLabel{};
    QPushButton* BitBtn2 = nullptr;  // 设定
    QPushButton* BitBtn1 = nullptr;  // 取消

  private:
    std::array<shell::ui::RadioGroupBox*, kRoleGroups> roles() const {
        return {RdoYong, RdoXi, RdoJi, RdoChou, RdoXian};
    }
    YongOverride& buffer_;
};

}  // namespace bazi::chart::ui
