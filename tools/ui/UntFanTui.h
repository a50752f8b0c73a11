#pragma once
// 反推八字: four pillars and a sex in, the birth hours with those pillars out. The
// dialog shows the first hour from a start year and lists every hour of the whole
// range to pick from; 排八字 closes it with the chosen hour for the main window.
#include <QDialog>
#include <array>
#include <cstdint>
#include <vector>

#include "calendar/CalendarDate.h"
#include "chart/BirthLookup.h"
#include "shell/ui/WindowKit.h"

class QComboBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace bazi::tools::ui {

class TFrmFanTui : public QDialog {
    Q_OBJECT

  public:
    // `pillars` are the last chart's pillar bytes (CycleNumbers; zeros before any chart
    // preset 癸亥); `zishi` the chart settings' reading of the late 子 hour, which the
    // search follows so that the hour handed back computes with the same pillars.
    TFrmFanTui(const std::array<std::uint8_t, 4>& pillars, bool male, bool zishi,
               QWidget* parent = nullptr);

    shell::ui::MessageFn showMessage;

    std::array<QComboBox*, 4> cbotian{};  // stems 甲 .. 癸
    std::array<QComboBox*, 4> cbodi{};    // branches 子 .. 亥
    QRadioButton* Rdona1 = nullptr;
    QRadioButton* Rdonv1 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QListWidget* LstAll = nullptr;  // every hour of the range
    QLineEdit* Edtyear = nullptr;
    QSpinBox* Upyear = nullptr;
    QPushButton* Btncha = nullptr;  // 反推
    QPushButton* Btnpai = nullptr;  // 排八字

    // The hour chosen (the first from the start year, or the one picked in the list):
    // its first minute on its own day, Beijing time, astronomical year.
    const calendar::CalendarDate& Found() const { return found_; }
    bool Male() const { return male_; }
    const std::vector<chart::BirthMoment>& Matches() const { return matches_; }

  public slots:
    void BtnchaClick();
    void BtnpaiClick();

  private:
    void Invalidate();
    void Pick(int row);
    void Say(const QString& title, const QString& text);

    bool zishi_ = false;
    bool male_ = true;
    calendar::CalendarDate found_;
    std::vector<chart::BirthMoment> matches_;
};

// "1924年2月15日0时" of a moment, the year in historical numbering.
QString HourText(const calendar::CalendarDate& moment);

}  // namespace bazi::tools::ui
