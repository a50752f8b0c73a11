#pragma once
// The window 河图与洛书: the River Chart and the Luo Writing on one image, switched by the
// two underlined labels above it.
#include <QDialog>
#include <QLabel>

#include "shell/ui/PictureView.h"
#include "shell/ui/RichPane.h"
#include "shell/ui/WindowKit.h"

namespace bazi::picture::ui {

// A label that answers a click.
class ClickLabel : public QLabel {
    Q_OBJECT

  public:
    using QLabel::QLabel;

  signals:
    void clicked();

  protected:
    void mousePressEvent(QMouseEvent* event) override;
};

class TFrmHeLuo : public QDialog {
    Q_OBJECT

  public:
    TFrmHeLuo(shell::ui::MessageFn messages, shell::ui::PaneDialogs& dialogs, QWidget* parent);

    ClickLabel* Label1 = nullptr;  // 河图
    ClickLabel* Label2 = nullptr;  // 洛书
    shell::ui::PictureView* img1 = nullptr;

  public slots:
    void Label1Click();
    void Label2Click();
};

}  // namespace bazi::picture::ui
