#include "tools/ui/UntDateDuan.h"

#include <QFont>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "shell/ui/WindowKit.h"

namespace bazi::tools::ui {

namespace {

// A read-only memo filling the window: 14-pixel 宋体 in `colour`.
QPlainTextEdit* FillWithMemo(QDialog& window, const QColor& colour) {
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* memo = new QPlainTextEdit(&window);
    memo->setObjectName(QStringLiteral("Memo1"));
    memo->setReadOnly(true);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont font(QStringLiteral("宋体"));
    font.setPixelSize(14);
    memo->setFont(font);
    QPalette p = memo->palette();
    p.setColor(QPalette::Text, colour);
    memo->setPalette(p);
    layout->addWidget(memo);
    return memo;
}

Qt::WindowFlags CloseAndMaximise() {
    return Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
           Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint;
}

}  // namespace

TFrmDateDuan::TFrmDateDuan(QWidget* parent) : QDialog(parent, CloseAndMaximise()) {
    resize(468, 341);
    Memo1 = FillWithMemo(*this, Qt::blue);
    shell::ui::CentreOnScreen(*this);
}

TFrmJianPan::TFrmJianPan(const QString& text, QWidget* parent)
    // A tool window of the main window: above it, but never above the modal windows
    // opened later (which staying on top of everything would cover).
    : QDialog(parent, (CloseAndMaximise() & ~Qt::WindowType_Mask) | Qt::Tool) {
    setWindowTitle(QStringLiteral("八字简盘"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(467, 295);
    Memo1 = FillWithMemo(*this, QColor(0, 128, 0));
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    Memo1->setPlainText(shown);
}

}  // namespace bazi::tools::ui
