#pragma once
// The fortune-curve window (运势曲线图): the four lifetime curves of the chart it was
// opened for, with the hint under the mouse, and the daily curve of a chosen month. It
// copies the chart when it is created, so that a chart computed later in the main
// window leaves it as it is.
#include <QWidget>
#include <functional>

#include "chart/CBaZiEx.h"
#include "chart/ChartRecord.h"
#include "picture/DailyCurve.h"
#include "shell/ui/PictureView.h"
#include "shell/ui/RichPane.h"
#include "shell/ui/WindowKit.h"

class QComboBox;
class QLabel;

namespace bazi::picture::ui {

inline constexpr int kDailyYearItems = 150;
inline constexpr int kLastDailyYear = 2200;

class TFrmYunShi : public QWidget {
    Q_OBJECT

  public:
    // `year` and `month` (astronomical year, 1..12) are the main window's remembered
    // daily-curve month: the selectors start there and a month drawn is remembered.
    // They, `messages` and `dialogs` must outlive the window.
    TFrmYunShi(const chart::ChartRecord& record, const chart::CurveInputData& curves, int& year,
               int& month, shell::ui::MessageFn messages, shell::ui::PaneDialogs& dialogs,
               QWidget* parent);

    shell::ui::PictureView* Image1 = nullptr;
    shell::ui::PictureView* ImgLiuRi = nullptr;
    QComboBox* CboYear = nullptr;
    QComboBox* CboMonth = nullptr;
    QLabel* Note = nullptr;

    const chart::ChartRecord& Record() const { return record_; }
    // The hint Image1 shows at a point.
    QString HintAt(QPoint point) const;

  public slots:
    // Draws the daily curve of the selected year and month (both selectors).
    void SelectionChange();

  private:
    chart::ChartRecord record_;
    picture::DailyCurve daily_;
    int& year_;
    int& month_;
    int firstYear_ = 0;  // astronomical year of the first item of CboYear
    shell::ui::MessageFn messages_;
};

}  // namespace bazi::picture::ui
