#include "tools/ui/UntWnl.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolButton>
#include <algorithm>

#include "calendar/CYiDate.h"
#include "calendar/Names.h"
#include "chart/MonthCalendar.h"

namespace bazi::tools::ui {

namespace {

using calendar::CalendarDate;
using calendar::CYiDate;

constexpr int kWidth = 450;
constexpr int kHeight = 330;
constexpr int kCells = 7;
const QColor kBackground(255, 255, 200);
const char* const kYearRange = "年份在1900-2050之间";

QString Q(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

QString Pair(int cycle) {
    return Q(calendar::StemName(calendar::CycleStem(cycle))) +
           Q(calendar::BranchName(calendar::CycleBranch(cycle)));
}

QComboBox* Numbers(QWidget* parent, int from, int to, const QString& suffix) {
    auto* box = new QComboBox(parent);
    for (int i = from; i <= to; ++i) box->addItem(QString::number(i) + suffix);
    return box;
}

}  // namespace

TFrmWnl::TFrmWnl(QWidget* parent) : QDialog(parent, Qt::Tool) {
    setWindowTitle(QStringLiteral("Morvane万年历"));
    setFixedSize(kWidth + 200, kHeight + 60);
    QPalette pale = palette();
    pale.setColor(QPalette::Window, kBackground);
    setPalette(pale);
    setAutoFillBackground(true);

    labtitle = new QLabel(this);
    labtitle->setGeometry(8, 6, 200, 26);
    QFont big = labtitle->font();
    big.setPointSize(16);
    big.setBold(true);
    labtitle->setFont(big);
    labxiao = new QLabel(this);
    labxiao->setGeometry(220, 6, 120, 26);
    labxiao->setFont(big);
    labxiao->setStyleSheet(QStringLiteral("color: navy"));
    BitBtn2 = new QToolButton(this);
    BitBtn2->setArrowType(Qt::LeftArrow);
    BitBtn2->setToolTip(QStringLiteral("上一月"));
    BitBtn2->setGeometry(350, 6, 26, 26);
    BitBtn1 = new QToolButton(this);
    BitBtn1->setArrowType(Qt::RightArrow);
    BitBtn1->setToolTip(QStringLiteral("下一月"));
    BitBtn1->setGeometry(380, 6, 26, 26);
    sbtnnow = new QToolButton(this);
    sbtnnow->setText(QStringLiteral("今"));
    sbtnnow->setToolTip(QStringLiteral("当前时间"));
    sbtnnow->setGeometry(410, 6, 26, 26);

    Img1 = new QLabel(this);
    Img1->setGeometry(8, 40, kWidth, kHeight);
    Img1->installEventFilter(this);
    grid_ = QImage(kWidth, kHeight, QImage::Format_RGB32);
    grid_.fill(kBackground);

    const int x = kWidth + 20;
    EdtYear = new QLineEdit(this);
    EdtYear->setGeometry(x, 40, 60, 22);
    EdtYear->setMaxLength(4);
    UdYear = new QSpinBox(this);
    UdYear->setGeometry(x + 60, 40, 17, 22);
    UdYear->setRange(chart::kCalendarFirstYear, chart::kCalendarLastYear);
    auto* yearLabel = new QLabel(QStringLiteral("年"), this);
    yearLabel->setGeometry(x + 82, 40, 20, 22);
    cbom = Numbers(this, 1, 12, QStringLiteral("月"));
    cbom->setGeometry(x, 66, 70, 22);
    cbod = Numbers(this, 1, 31, QStringLiteral("日"));
    cbod->setGeometry(x + 80, 66, 70, 22);
    cbos = Numbers(this, 0, 23, QStringLiteral("时"));
    cbos->setGeometry(x, 92, 70, 22);
    cbomin = Numbers(this, 0, 59, QStringLiteral("分"));
    cbomin->setGeometry(x + 80, 92, 70, 22);
    chkjq = new QCheckBox(QStringLiteral("节气换月"), this);
    chkjq->setGeometry(x, 118, 150, 22);
    chkjq->setChecked(true);
    memjie1 = new QLabel(this);
    memjie1->setGeometry(x, 146, 170, 20);
    memjie1->setStyleSheet(QStringLiteral("color: red"));
    memjie2 = new QLabel(this);
    memjie2->setGeometry(x, 168, 170, 20);
    memjie2->setStyleSheet(QStringLiteral("color: red"));
    memgz = new QPlainTextEdit(this);
    memgz->setGeometry(x, 196, 170, 130);
    memgz->setReadOnly(true);
    QFont gz(QStringLiteral("宋体"));
    gz.setPointSize(15);
    memgz->setFont(gz);
    QPalette blue = memgz->palette();
    blue.setColor(QPalette::Text, Qt::blue);
    memgz->setPalette(blue);

    connect(BitBtn2, &QToolButton::clicked, this, &TFrmWnl::PreviousMonth);
    connect(BitBtn1, &QToolButton::clicked, this, &TFrmWnl::NextMonth);
    connect(sbtnnow, &QToolButton::clicked, this, &TFrmWnl::Now);
    connect(UdYear, &QSpinBox::valueChanged, this, [this](int year) {
        EdtYear->setText(QString::number(year));
        DrawMonth();
    });
    connect(EdtYear, &QLineEdit::returnPressed, this, &TFrmWnl::YearEntered);
    for (QComboBox* box : {cbom, cbod, cbos, cbomin})
        connect(box, &QComboBox::currentIndexChanged, this, [this] { DrawMonth(); });
    connect(chkjq, &QCheckBox::toggled, this, [this] { DrawMonth(); });

    QFont canvas(QStringLiteral("宋体"));
    setFont(canvas);
    showMessage = shell::ui::MessageBoxesOver(this);
    Now();
    shell::ui::CentreOnScreen(*this);
}

void TFrmWnl::Say(const QString& title, const QString& text, QMessageBox::Icon icon) {
    showMessage(icon, title, text, QMessageBox::Ok);
}

void TFrmWnl::SetMoment(const CalendarDate& moment) {
    const int year =
        std::clamp<int>(moment.year, chart::kCalendarFirstYear, chart::kCalendarLastYear);
    const QSignalBlocker b1(UdYear), b2(cbom), b3(cbod), b4(cbos), b5(cbomin);
    UdYear->setValue(year);
    EdtYear->setText(QString::number(year));
    cbom->setCurrentIndex(moment.month - 1);
    cbod->setCurrentIndex(moment.day - 1);
    cbos->setCurrentIndex(moment.hour);
    cbomin->setCurrentIndex(moment.minute);
    DrawMonth();
}

void TFrmWnl::SetMonth(int year, int month, int day) {
    const QSignalBlocker b1(UdYear), b2(cbom), b3(cbod);
    UdYear->setValue(year);
    EdtYear->setText(QString::number(year));
    cbom->setCurrentIndex(month - 1);
    cbod->setCurrentIndex(day - 1);
    DrawMonth();
}

void TFrmWnl::Now() {
    const QDateTime now = QDateTime::currentDateTime();
    SetMoment(calendar::MakeCalendarDate(now.date().year(), now.date().month(), now.date().day(),
                                         now.time().hour(), now.time().minute()));
}

void TFrmWnl::PreviousMonth() {
    const int year = UdYear->value();
    const int month = cbom->currentIndex() + 1;
    if (year == chart::kCalendarFirstYear && month == 1) return;
    SetMonth(month == 1 ? year - 1 : year, month == 1 ? 12 : month - 1, 1);
}

void TFrmWnl::NextMonth() {
    const int year = UdYear->value();
    const int month = cbom->currentIndex() + 1;
    if (year == chart::kCalendarLastYear && month == 12) return;
    SetMonth(month == 12 ? year + 1 : year, month == 12 ? 1 : month + 1, 1);
}

void TFrmWnl::YearEntered() {
    bool ok = false;
    const int year = EdtYear->text().trimmed().toInt(&ok);
    if (!ok || year < chart::kCalendarFirstYear || year > chart::kCalendarLastYear) {
        Say(QStringLiteral("错误"), QString::fromUtf8(kYearRange), QMessageBox::Critical);
        return;
    }
    DrawMonth();
}

bool TFrmWnl::DrawMonth() {
    bool ok = false;
    const int year = EdtYear->text().trimmed().toInt(&ok);
    if (!ok || year < chart::kCalendarFirstYear || year > chart::kCalendarLastYear) {
        Say(QStringLiteral("年份不对"), QString::fromUtf8(kYearRange), QMessageBox::Critical);
        return false;
    }
    const int month = cbom->currentIndex() + 1;
    const int day = cbod->currentIndex() + 1;
    if (day > CYiDate::MonthLength(year, month)) {
        Say(QStringLiteral("日期不对"), QStringLiteral("不存在这个日期，请重新输入！"),
            QMessageBox::Critical);
        return false;
    }
    const auto m = chart::CalendarMonthOf(year, month);
    if (!m) return false;
    ++draws_;
    {
        const QSignalBlocker block(UdYear);
        UdYear->setValue(year);
    }
    firstColumn_ = m->firstColumn;
    length_ = static_cast<int>(m->days.size());

    const int cw = kWidth / kCells;
    const int ch = kHeight / kCells;
    grid_.fill(kBackground);
    QPainter p(&grid_);
    p.setPen(Qt::black);
    for (int i = 1; i <= kCells; ++i) {
        p.drawLine(i * cw, 0, i * cw, kHeight);
        p.drawLine(0, i * ch, kWidth, i * ch);
    }
    QFont f(QStringLiteral("宋体"));
    const char* const header[] = {"一", "二", "三", "四", "五", "六", "日"};
    f.setPixelSize(13);
    p.setFont(f);
    for (int c = 0; c < kCells; ++c) {
        p.setPen(c < 5 ? QColor(0, 128, 0) : QColor(Qt::red));
        p.drawText(QRect(c * cw, 0, cw, ch), Qt::AlignCenter,
                   QStringLiteral("星期") + QString::fromUtf8(header[c]));
    }
    for (const chart::CalendarDay& d : m->days) {
        const int index = m->firstColumn + d.day - 1;
        const int row = 1 + index / kCells;
        const int column = index % kCells;
        const QRect cell(column * cw, row * ch, cw, ch);
        if (d.day == day) p.fillRect(cell.adjusted(1, 1, 0, 0), QColor(180, 230, 180));
        const QRect upper(cell.x(), cell.y(), cw, ch / 2);
        const QRect lower(cell.x(), cell.y() + ch / 2, cw, ch - ch / 2);
        f.setPixelSize(14);
        p.setFont(f);
        const QString number = QString::number(d.day);
        if (d.term.empty()) {
            p.setPen(Qt::blue);
            p.drawText(upper, Qt::AlignCenter, number);
        } else {
            QFont small = f;
            small.setPixelSize(10);
            const QString term = QStringLiteral(" ") + Q(d.term);
            const int w1 = QFontMetrics(f).horizontalAdvance(number);
            const int w2 = QFontMetrics(small).horizontalAdvance(term);
            const int left = upper.x() + (cw - w1 - w2) / 2;
            p.setPen(Qt::blue);
            p.drawText(QRect(left, upper.y(), w1, upper.height()), Qt::AlignCenter, number);
            p.setFont(small);
            p.setPen(Qt::red);
            p.drawText(QRect(left + w1, upper.y(), w2 + 2, upper.height()), Qt::AlignVCenter, term);
        }
        f.setPixelSize(9 * 4 / 3);
        p.setFont(f);
        p.setPen(Qt::black);
        p.drawText(lower, Qt::AlignCenter, Q(d.lunarText));
        if (d.day == day) {
            p.setPen(QPen(QColor(0, 128, 0), 1, Qt::DashLine));
            p.setBrush(Qt::NoBrush);
            p.drawRect(cell.adjusted(1, 1, -1, -1));
        }
    }
    p.end();
    Img1->setPixmap(QPixmap::fromImage(grid_));

    auto termText = [](const chart::CalendarTerm& t) {
        if (t.name.empty()) return QString();
        return Q(t.name) + QStringLiteral("%1日%2时%3分")
                               .arg(t.moment.day)
                               .arg(t.moment.hour)
                               .arg(t.moment.minute);
    };
    memjie1->setText(termText(m->sectional));
    memjie2->setText(termText(m->middle));
    labtitle->setText(QStringLiteral("%1年%2月").arg(year).arg(month));
    const CalendarDate moment =
        calendar::MakeCalendarDate(year, month, day, cbos->currentIndex(), cbomin->currentIndex());
    const chart::CalendarPillars pillars = chart::CalendarPillarsOf(moment, chkjq->isChecked());
    labxiao->setText(Q(calendar::ZodiacName(pillars.zodiacBranch)) + QStringLiteral("年"));
    using chart::Pillar;
    memgz->setPlainText(Pair(pillars.pillars[Pillar::Year]) + QStringLiteral("年\n") +
                        Pair(pillars.pillars[Pillar::Month]) + QStringLiteral("月\n") +
                        Pair(pillars.pillars[Pillar::Day]) + QStringLiteral("日\n") +
                        Pair(pillars.pillars[Pillar::Hour]) + QStringLiteral("时"));
    return true;
}

int TFrmWnl::DayAt(QPoint point) const {
    // Columns and rows are clamped to the grid: the strip right of the last column
    // (450 is not a multiple of 7) belongs to that column, not to the next week.
    const int column = std::clamp(point.x() / (kWidth / kCells), 0, kCells - 1);
    const int row = std::clamp(point.y() / (kHeight / kCells), 0, kCells - 1);
    const int day = (row - 1) * kCells + column - firstColumn_ + 1;
    if (row < 1 || day < 1 || day > length_) return 0;
    return day;
}

void TFrmWnl::ClickAt(QPoint point) {
    const int day = DayAt(point);
    if (day > 0) cbod->setCurrentIndex(day - 1);
}

bool TFrmWnl::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Img1 && event->type() == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) ClickAt(mouse->position().toPoint());
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace bazi::tools::ui
