#include "picture/ui/UntHeLuo.h"

#include <QMouseEvent>

#include "picture/Render.h"

namespace bazi::picture::ui {

void ClickLabel::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) emit clicked();
    QLabel::mousePressEvent(event);
}

TFrmHeLuo::TFrmHeLuo(shell::ui::MessageFn messages, shell::ui::PaneDialogs& dialogs,
                     QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(QStringLiteral("河图与洛书"));
    setFixedSize(468, 484);
    QFont font(QStringLiteral("宋体"));
    font.setPixelSize(19);
    font.setBold(true);
    font.setUnderline(true);
    auto label = [&](const QString& text, const QColor& colour, int x) {
        auto* l = new ClickLabel(text, this);
        l->setFont(font);
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, colour);
        l->setPalette(p);
        l->setCursor(Qt::PointingHandCursor);
        l->move(x, 3);
        return l;
    };
    Label1 = label(QStringLiteral("河图"), QColor(128, 128, 0), 144);
    Label2 = label(QStringLiteral("洛书"), QColor(0, 128, 0), 216);
    img1 = new shell::ui::PictureView(std::move(messages), dialogs, this);
    img1->move(8, 26);
    connect(Label1, &ClickLabel::clicked, this, &TFrmHeLuo::Label1Click);
    connect(Label2, &ClickLabel::clicked, this, &TFrmHeLuo::Label2Click);
    shell::ui::CentreOnScreen(*this);
    Label1Click();
}

void TFrmHeLuo::Label1Click() {
    img1->SetImage(RenderHeTu(devicePixelRatioF()));
}

void TFrmHeLuo::Label2Click() {
    img1->SetImage(RenderLuoShu(devicePixelRatioF()));
}

}  // namespace bazi::picture::ui
