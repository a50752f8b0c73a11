#include "picture/ui/UntYunShi.h"

#include <QComboBox>
#include <QLabel>
#include <QToolTip>

#include "calendar/CalendarDate.h"
#include "picture/FortuneCurves.h"
#include "picture/ImageCanvas.h"
#include "picture/Render.h"

namespace bazi::picture::ui {

namespace {

constexpr int kUnreadableYear = -1000;
constexpr int kFirstTypedYear = -850;

QString Q(const std::string& utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

}  // namespace

TFrmYunShi::TFrmYunShi(const chart::ChartRecord& record, const chart::CurveInputData& curves,
                       int& year, int& month, shell::ui::MessageFn messages,
                       shell::ui::PaneDialogs& dialogs, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint),
      record_(record),
      year_(year),
      month_(month),
      messages_(std::move(messages)) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("运势曲线图"));
    resize(950, 575);
    QFont font(QStringLiteral("宋体"), 9);
    setFont(font);
    daily_.Bind(curves);

    Image1 = new shell::ui::PictureView(messages_, dialogs, this);
    Image1->move(0, 0);
    const qreal ratio = devicePixelRatioF();
    Image1->SetImage(RenderFortuneCurves(record_, ratio));
    connect(Image1, &shell::ui::PictureView::moved, this,
            [this](QPoint p, QPoint global) { QToolTip::showText(global, HintAt(p), Image1); });

    Note = new QLabel(
        QStringLiteral("提示：重点看实际运势曲线（红线），大致而言，大于50为好运，小于50为坏运。"),
        this);
    Note->move(8, 288);
    QPalette blue = Note->palette();
    blue.setColor(QPalette::WindowText, Qt::blue);
    Note->setPalette(blue);

    CboYear = new QComboBox(this);
    CboYear->setGeometry(752, 283, 97, 22);
    CboYear->setMaxVisibleItems(25);
    CboMonth = new QComboBox(this);
    CboMonth->setGeometry(856, 283, 65, 22);
    ImgLiuRi = new shell::ui::PictureView(messages_, dialogs, this);
    ImgLiuRi->move(0, 310);

    // The year list: 150 years from the birth year, none past the last year the daily
    // curve accepts, without a year 0.
    firstYear_ = curves.beijingDate.year;
    for (int i = 0; i < kDailyYearItems; ++i) {
        const int y = firstYear_ + i;
        if (y > kLastDailyYear) break;
        CboYear->addItem(QString::number(calendar::AstronomicalToHistorical(y)) +
                         QStringLiteral("年"));
    }
    for (int m = 1; m <= 12; ++m) CboMonth->addItem(QString::number(m) + QStringLiteral("月"));
    {
        // Set by the program: no handler runs; the curve is drawn once below.
        const QSignalBlocker b1(CboYear), b2(CboMonth);
        const int index = year_ - firstYear_;
        CboYear->setCurrentIndex(index >= 0 && index < CboYear->count() ? index
                                                                        : CboYear->count() - 1);
        CboMonth->setCurrentIndex(std::clamp(month_, 1, 12) - 1);
    }
    connect(CboYear, &QComboBox::activated, this, &TFrmYunShi::SelectionChange);
    connect(CboMonth, &QComboBox::activated, this, &TFrmYunShi::SelectionChange);
    shell::ui::CentreOnScreen(*this);
    SelectionChange();
}

QString TFrmYunShi::HintAt(QPoint p) const {
    QImage scratch = BlankPictureImage(QSize(4, 4));
    ImageCanvas canvas(scratch);
    return Q(FortuneCurveHint(canvas, record_, p.x(), p.y()));
}

void TFrmYunShi::SelectionChange() {
    const QString text = CboYear->currentText();
    bool ok = false;
    int year = text.left(text.indexOf(QStringLiteral("年"))).toInt(&ok);
    if (!ok) year = kUnreadableYear;
    if (year < kFirstTypedYear || year > kLastDailyYear || year == 0) {
        messages_(QMessageBox::Warning, QStringLiteral("年份错误"),
                  QStringLiteral("年份必须在-850到2200年之间，并且没有公元0年\n注意：公元前用负数，"
                                 "比如公元前120年，就输入-120"),
                  QMessageBox::Ok);
        return;
    }
    const int astronomical = calendar::HistoricalToAstronomical(year);
    const int month = CboMonth->currentIndex() + 1;
    QImage image =
        BlankPictureImage(QSize(kDailyCurveWidth, kDailyCurveHeight), devicePixelRatioF());
    bool drawn = false;
    {
        ImageCanvas canvas(image);
        drawn = daily_.Draw(canvas, astronomical, month);
    }
    if (!drawn) {
        messages_(
            QMessageBox::Critical, QStringLiteral("流日错误"),
            QStringLiteral("流日时间应当在出生日之后，并且岁数在150岁以内，1582年10月不可用。"),
            QMessageBox::Ok);
        return;
    }
    ImgLiuRi->SetImage(image);
    year_ = astronomical;
    month_ = month;
}

}  // namespace bazi::picture::ui
