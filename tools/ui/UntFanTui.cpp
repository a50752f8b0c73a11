#include "tools/ui/UntFanTui.h"

#include <QComboBox>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTextCursor>

#include "calendar/CYiDate.h"
#include "calendar/Names.h"

namespace bazi::tools::ui {

namespace {

using calendar::CalendarDate;
using chart::Pillar;

constexpr int kFirstYear = -850;  // typed years, no year 0
constexpr int kLastYear = 2100;
constexpr int kUnparsable = -1000;
const char* const kYearMessage =
    "起始年必须在-850到2100年之间，并且没有公元0年\r\n注意：公元前用负数，比如公元前120年，就输入-"
    "120";
const char* const kNoneMessage = "没有符合的八字，改变起始年反推，或许可以找到。\n\n";

QString Q(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

QString Clock(const CalendarDate& d) {
    return QStringLiteral("%1:%2")
        .arg(d.hour, 2, 10, QLatin1Char('0'))
        .arg(d.minute, 2, 10, QLatin1Char('0'));
}

bool SameDay(const CalendarDate& a, const CalendarDate& b) {
    return a.year == b.year && a.month == b.month && a.day == b.day;
}

// One hour of the list: its day and the minute handed back, then the whole span,
// with the date of its start when that is the evening before.
QString ItemText(const chart::BirthMoment& m) {
    const QString from =
        SameDay(m.first, m.onDay)
            ? Clock(m.first)
            : QStringLiteral("%1月%2日%3").arg(m.first.month).arg(m.first.day).arg(Clock(m.first));
    return HourText(m.onDay) + QStringLiteral("%1分  （%2–%3）")
                                   .arg(chart::HandBackMoment(m).minute)
                                   .arg(from, Clock(m.last));
}

}  // namespace

QString HourText(const CalendarDate& moment) {
    return QStringLiteral("%1年%2月%3日%4时")
        .arg(calendar::AstronomicalToHistorical(moment.year))
        .arg(moment.month)
        .arg(moment.day)
        .arg(moment.hour);
}

TFrmFanTui::TFrmFanTui(const std::array<std::uint8_t, 4>& pillars, bool male, bool zishi,
                       QWidget* parent)
    : QDialog(parent), zishi_(zishi), male_(male) {
    setWindowTitle(QStringLiteral("从八字反求出生日期"));
    setFixedSize(600, 330);
    const char* const labels[] = {"年柱", "月柱", "日柱", "时柱"};
    for (std::size_t i = 0; i < 4; ++i) {
        const int x = 16 + static_cast<int>(i) * 62;
        auto* label = new QLabel(QString::fromUtf8(labels[i]), this);
        label->setGeometry(x, 8, 56, 18);
        cbotian[i] = new QComboBox(this);
        cbotian[i]->setGeometry(x, 28, 56, 22);
        cbodi[i] = new QComboBox(this);
        cbodi[i]->setGeometry(x, 54, 56, 22);
        // The lists start with 甲 and 子, so StemIndex s is item (s + 9) mod 10 and
        // BranchIndex b item (b + 11) mod 12, 癸 and 亥 the last items.
        for (int s = 1; s <= 10; ++s) cbotian[i]->addItem(Q(calendar::StemName(s % 10)));
        for (int b = 1; b <= 12; ++b) cbodi[i]->addItem(Q(calendar::BranchName(b % 12)));
        const int cycle = pillars[i] % 60;
        cbotian[i]->setCurrentIndex((calendar::CycleStem(cycle) + 9) % 10);
        cbodi[i]->setCurrentIndex((calendar::CycleBranch(cycle) + 11) % 12);
        connect(cbotian[i], &QComboBox::currentIndexChanged, this, &TFrmFanTui::Invalidate);
        connect(cbodi[i], &QComboBox::currentIndexChanged, this, &TFrmFanTui::Invalidate);
    }
    Rdona1 = new QRadioButton(QStringLiteral("男"), this);
    Rdona1->setGeometry(270, 28, 40, 20);
    Rdonv1 = new QRadioButton(QStringLiteral("女"), this);
    Rdonv1->setGeometry(270, 54, 40, 20);
    (male ? Rdona1 : Rdonv1)->setChecked(true);

    auto* yearLabel = new QLabel(QStringLiteral("起始年"), this);
    yearLabel->setGeometry(320, 8, 60, 18);
    Edtyear = new QLineEdit(QStringLiteral("1950"), this);
    Edtyear->setGeometry(320, 28, 50, 22);
    Edtyear->setMaxLength(4);  // "-850" .. "2100"
    Upyear = new QSpinBox(this);
    Upyear->setGeometry(370, 28, 17, 22);
    Upyear->setRange(kFirstYear + 1, kLastYear);
    Upyear->setValue(1950);
    connect(Upyear, &QSpinBox::valueChanged, this, [this](int position) {
        Edtyear->setText(QString::number(position > 0 ? position : position - 1));
        Invalidate();
    });
    connect(Edtyear, &QLineEdit::textEdited, this, &TFrmFanTui::Invalidate);

    Btncha = new QPushButton(QStringLiteral("反推"), this);
    Btncha->setGeometry(400, 26, 50, 26);
    Btncha->setDefault(true);
    connect(Btncha, &QPushButton::clicked, this, &TFrmFanTui::BtnchaClick);
    Btnpai = new QPushButton(QStringLiteral("排八字"), this);
    Btnpai->setGeometry(456, 26, 56, 26);
    Btnpai->setEnabled(false);
    connect(Btnpai, &QPushButton::clicked, this, &TFrmFanTui::BtnpaiClick);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setGeometry(16, 86, 200, 232);
    Memo1->setReadOnly(true);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont memoFont(QStringLiteral("宋体"));
    memoFont.setPointSize(14);
    Memo1->setFont(memoFont);
    QPalette olive = Memo1->palette();
    olive.setColor(QPalette::Text, QColor(128, 128, 0));
    Memo1->setPalette(olive);

    auto* listLabel = new QLabel(QStringLiteral("全部符合的时辰（北京时间），点选一个："), this);
    listLabel->setGeometry(224, 86, 368, 18);
    LstAll = new QListWidget(this);
    LstAll->setGeometry(224, 106, 368, 212);
    connect(LstAll, &QListWidget::currentRowChanged, this, &TFrmFanTui::Pick);
    showMessage = shell::ui::MessageBoxesOver(this);
    shell::ui::CentreOnScreen(*this);
}

void TFrmFanTui::Say(const QString& title, const QString& text) {
    showMessage(QMessageBox::Warning, title, text, QMessageBox::Ok);
}

void TFrmFanTui::Invalidate() {
    Btnpai->setEnabled(false);
    const QSignalBlocker block(LstAll);
    LstAll->clear();
    matches_.clear();
}

void TFrmFanTui::BtnchaClick() {
    bool ok = false;
    int typed = Edtyear->text().trimmed().toInt(&ok);
    if (!ok) typed = kUnparsable;
    if (typed < kFirstYear || typed > kLastYear || typed == 0) {
        Say(QStringLiteral("年份错误"), QString::fromUtf8(kYearMessage));
        Edtyear->setFocus();
        return;
    }
    chart::PerPillar<int> stems, branches;
    for (const Pillar p : chart::kPillars) {
        const std::size_t i = chart::PillarIndex(p);
        stems[p] = (cbotian[i]->currentIndex() + 1) % 10;
        branches[p] = (cbodi[i]->currentIndex() + 1) % 12;
    }
    if (const auto bad = chart::ImpossiblePillar(stems, branches, zishi_)) {
        Say(QStringLiteral("无效的八字"),
            QStringLiteral("不存在这个%1柱！").arg(Q(chart::PillarName(*bad))));
        return;
    }
    const int start = calendar::HistoricalToAstronomical(typed);
    {
        const QSignalBlocker block(Upyear);
        Upyear->setValue(typed < 0 ? typed + 1 : typed);
    }
    Invalidate();
    chart::PerPillar<std::int16_t> pillars;
    for (const Pillar p : chart::kPillars)
        pillars[p] = static_cast<std::int16_t>(calendar::CycleOf(stems[p], branches[p]));
    chart::LookupRange range;
    range.zishi = zishi_;
    matches_ = chart::FindBirthMoments(pillars, range);

    int first = -1;
    {
        const QSignalBlocker block(LstAll);
        for (std::size_t i = 0; i < matches_.size(); ++i) {
            const chart::BirthMoment& m = matches_[i];
            LstAll->addItem(ItemText(m));
            if (first < 0 && m.first.year >= start) first = static_cast<int>(i);
        }
    }
    if (first < 0) {
        Memo1->setPlainText(QString::fromUtf8(kNoneMessage));
        return;
    }
    found_ = chart::HandBackMoment(matches_[static_cast<std::size_t>(first)]);
    Memo1->moveCursor(QTextCursor::End);
    Memo1->insertPlainText(QStringLiteral("符合命例\n") + HourText(found_) +
                           QStringLiteral("\n\n"));
    Memo1->moveCursor(QTextCursor::End);
    {
        const QSignalBlocker block(LstAll);
        LstAll->setCurrentRow(first);
    }
    LstAll->scrollToItem(LstAll->item(first));
    Btnpai->setEnabled(true);
}

void TFrmFanTui::Pick(int row) {
    if (row < 0 || static_cast<std::size_t>(row) >= matches_.size()) return;
    found_ = chart::HandBackMoment(matches_[static_cast<std::size_t>(row)]);
    Btnpai->setEnabled(true);
}

void TFrmFanTui::BtnpaiClick() {
    male_ = Rdona1->isChecked();
    accept();
}

}  // namespace bazi::tools::ui
