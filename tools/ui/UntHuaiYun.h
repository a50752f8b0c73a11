#pragma once
// 测怀孕: the palace table's boy or girl for the mother's traditional age and the
// lunar month of conception.
#include <QDialog>

#include "shell/ui/WindowKit.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace bazi::tools::ui {

class TFrmHuaiYun : public QDialog {
    Q_OBJECT

  public:
    explicit TFrmHuaiYun(QWidget* parent = nullptr);

    shell::ui::MessageFn showMessage;
    QLineEdit* LedtArg = nullptr;  // the mother's age, 虚岁
    QComboBox* CboMonth = nullptr;
    QLabel* StxtOut = nullptr;
    QPushButton* Button1 = nullptr;  // 计算

  public slots:
    void Button1Click();
};

}  // namespace bazi::tools::ui
