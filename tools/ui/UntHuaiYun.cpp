#include "tools/ui/UntHuaiYun.h"

#include <QComboBox>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "chart/FolkTables.h"

namespace bazi::tools::ui {

TFrmHuaiYun::TFrmHuaiYun(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("测怀孕"));
    setFixedSize(218, 132);
    auto* heading = new QLabel(QStringLiteral("清宫珍藏生男生女预计法"), this);
    QFont headingFont(QStringLiteral("宋体"));
    headingFont.setPixelSize(16);
    headingFont.setBold(true);
    heading->setFont(headingFont);
    heading->setStyleSheet(QStringLiteral("color: blue"));
    heading->setGeometry(16, 8, 200, 22);
    auto* ageLabel = new QLabel(QStringLiteral("母亲年龄(虚岁)"), this);
    ageLabel->setGeometry(16, 40, 100, 16);
    LedtArg = new QLineEdit(QStringLiteral("22"), this);
    LedtArg->setGeometry(16, 56, 90, 22);
    LedtArg->setMaxLength(2);
    auto* monthLabel = new QLabel(QStringLiteral("怀孕月份(农历)"), this);
    monthLabel->setGeometry(120, 40, 96, 16);
    CboMonth = new QComboBox(this);
    CboMonth->setGeometry(120, 56, 82, 22);
    for (int m = 1; m <= 12; ++m) CboMonth->addItem(QString::number(m) + QStringLiteral("月"));
    CboMonth->setCurrentIndex(0);
    StxtOut = new QLabel(this);
    StxtOut->setGeometry(16, 96, 100, 26);
    StxtOut->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    QFont outFont(QStringLiteral("宋体"));
    outFont.setPixelSize(19);
    StxtOut->setFont(outFont);
    StxtOut->setStyleSheet(QStringLiteral("color: red"));
    Button1 = new QPushButton(QStringLiteral("计算"), this);
    Button1->setGeometry(128, 96, 75, 26);
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, &TFrmHuaiYun::Button1Click);
    showMessage = shell::ui::MessageBoxesOver(this);
    shell::ui::CentreOnScreen(*this);
}

void TFrmHuaiYun::Button1Click() {
    bool ok = false;
    int age = LedtArg->text().trimmed().toInt(&ok);
    if (!ok) age = 0;  // not a number counts as 0
    const auto boy = chart::PregnancyBoy(age, CboMonth->currentIndex() + 1);
    if (!boy) {
        StxtOut->clear();  // no answer stays beside an age that is refused
        const QString text = QStringLiteral("母亲年龄在18-45岁");
        showMessage(QMessageBox::Critical, QStringLiteral("岁数"), text, QMessageBox::Ok);
        LedtArg->setFocus();
        return;
    }
    StxtOut->setText(*boy ? QStringLiteral("生男孩") : QStringLiteral("生女孩"));
}

}  // namespace bazi::tools::ui
