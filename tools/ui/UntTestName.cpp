#include "tools/ui/UntTestName.h"

#include <QFont>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include "chart/FolkTables.h"

namespace bazi::tools::ui {

namespace {

constexpr int kGrid = 8;

QString Q(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

}  // namespace

TFrmTestName::TFrmTestName(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("巧猜姓氏"));
    setFixedSize(392, 328);
    auto* note = new QLabel(QStringLiteral("回答下表中有否你的姓"), this);
    note->setGeometry(16, 16, 136, 16);
    note->setStyleSheet(QStringLiteral("color: green"));
    Panel1 = new QLabel(this);
    Panel1->setGeometry(152, 8, 153, 25);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setAlignment(Qt::AlignCenter);
    QFont panelFont = Panel1->font();
    panelFont.setPixelSize(14);
    Panel1->setFont(panelFont);
    Panel1->setStyleSheet(QStringLiteral("color: fuchsia"));
    strbjx = new QTableWidget(kGrid, kGrid, this);
    strbjx->setGeometry(8, 32, 45 * kGrid + 4, 30 * kGrid + 4);
    strbjx->horizontalHeader()->hide();
    strbjx->verticalHeader()->hide();
    strbjx->horizontalHeader()->setDefaultSectionSize(45);
    strbjx->verticalHeader()->setDefaultSectionSize(30);
    strbjx->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    strbjx->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    strbjx->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QFont gridFont(QStringLiteral("宋体"));
    gridFont.setPixelSize(20);
    strbjx->setFont(gridFont);
    strbjx->setStyleSheet(QStringLiteral("color: blue"));
    Btnok = new QPushButton(QStringLiteral("有"), this);
    Btnok->setGeometry(40, 292, 75, 26);
    Btnok->setDefault(true);
    Btnno = new QPushButton(QStringLiteral("没有"), this);
    Btnno->setGeometry(158, 292, 75, 26);
    Btnres = new QPushButton(QStringLiteral("重来"), this);
    Btnres->setGeometry(276, 292, 75, 26);
    connect(Btnok, &QPushButton::clicked, this, &TFrmTestName::BtnokClick);
    connect(Btnno, &QPushButton::clicked, this, &TFrmTestName::BtnnoClick);
    connect(Btnres, &QPushButton::clicked, this, &TFrmTestName::BtnresClick);
    showMessage = shell::ui::MessageBoxesOver(this);
    BtnresClick();
    shell::ui::CentreOnScreen(*this);
}

void TFrmTestName::BtnresClick() {
    number_ = 0;
    weight_ = 128;
    count_ = 8;
    Btnok->setEnabled(true);
    Btnno->setEnabled(true);
    Step(0);  // shows the first card only
}

void TFrmTestName::reject() {
    if (Btnno->isEnabled())
        BtnnoClick();
    else
        QDialog::reject();
}

void TFrmTestName::Step(int answer) {
    const int before = count_;
    if (before <= 0) return;
    count_ = before - 1;
    number_ += answer * weight_;
    if (before != 1) {
        Panel1->setText(QStringLiteral("倒数 第") + QString::number(count_) +
                        QStringLiteral(" 张表"));
        const auto card = chart::SurnameCard(count_ - 1);
        for (int i = 0; i < kGrid * kGrid; ++i) {
            const QString text = static_cast<std::size_t>(i) < card.size()
                                     ? Q(card[static_cast<std::size_t>(i)])
                                     : QString();
            auto* cell = new QTableWidgetItem(text);
            cell->setTextAlignment(Qt::AlignCenter);
            strbjx->setItem(i / kGrid, i % kGrid, cell);
        }
        weight_ /= 2;
        return;
    }
    Btnok->setEnabled(false);
    Btnno->setEnabled(false);
    auto say = [this](const QString& title, const QString& text) {
        showMessage(QMessageBox::Information, title, text, QMessageBox::Ok);
    };
    if (number_ != 0) {
        const QString text = QStringLiteral("你姓:") + Q(chart::SurnameOf(number_));
        Panel1->setText(text);
        say(QStringLiteral("猜中"), text);
    } else {
        say(QStringLiteral("意外"), QStringLiteral("你的姓不在本字库中!"));
    }
}

}  // namespace bazi::tools::ui
