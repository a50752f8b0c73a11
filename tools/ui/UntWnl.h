#pragma once
// 万年历: one Gregorian month as a grid with the lunar date of every day and the
// month's two terms, and the four pillars of the chosen moment. A tool window over the
// main window; it draws after every change of its controls, never while the program
// sets them.
#include <QDialog>
#include <QImage>

#include "calendar/CalendarDate.h"
#include "shell/ui/WindowKit.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;
class QToolButton;

namespace bazi::tools::ui {

class TFrmWnl : public QDialog {
    Q_OBJECT

  public:
    explicit TFrmWnl(QWidget* parent = nullptr);

    shell::ui::MessageFn showMessage;

    QLabel* labxiao = nullptr;   // the zodiac animal of the year pillar
    QLabel* labtitle = nullptr;  // "2000年2月"
    QLabel* Img1 = nullptr;      // the grid
    QLineEdit* EdtYear = nullptr;
    QSpinBox* UdYear = nullptr;
    QComboBox* cbom = nullptr;
    QComboBox* cbod = nullptr;
    QComboBox* cbos = nullptr;
    QComboBox* cbomin = nullptr;
    QLabel* memjie1 = nullptr;   // the sectional term
    QLabel* memjie2 = nullptr;   // the middle term
    QCheckBox* chkjq = nullptr;  // 节气换月
    QPlainTextEdit* memgz = nullptr;
    QToolButton* BitBtn2 = nullptr;  // 上一月
    QToolButton* BitBtn1 = nullptr;  // 下一月
    QToolButton* sbtnnow = nullptr;  // 当前时间

    // Sets every control to a moment (the year capped to the calendar's range) and
    // draws once.
    void SetMoment(const calendar::CalendarDate& moment);
    // Draws the month of the controls; false (with the message) when the year or the
    // day does not exist.
    bool DrawMonth();
    // The day of the month in the grid cell at a point of the image, 0 for none.
    int DayAt(QPoint point) const;
    // A left click at a point of the grid: chooses the day of its cell, if any.
    void ClickAt(QPoint point);
    const QImage& Grid() const { return grid_; }
    int DrawCount() const { return draws_; }

  public slots:
    void PreviousMonth();
    void NextMonth();
    void Now();
    void YearEntered();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Say(const QString& title, const QString& text, QMessageBox::Icon icon);
    void SetMonth(int year, int month, int day);

    QImage grid_;
    int firstColumn_ = 0;
    int length_ = 0;
    int draws_ = 0;
};

}  // namespace bazi::tools::ui
