#pragma once
// 巧猜姓氏: seven cards of surnames, one yes or no for each, and the surname whose
// number the seven answers spell in bits.
#include <QDialog>

#include "shell/ui/WindowKit.h"

class QLabel;
class QPushButton;
class QTableWidget;

namespace bazi::tools::ui {

class TFrmTestName : public QDialog {
    Q_OBJECT

  public:
    explicit TFrmTestName(QWidget* parent = nullptr);

    shell::ui::MessageFn showMessage;
    QLabel* Panel1 = nullptr;
    QTableWidget* strbjx = nullptr;  // 8 × 8 surnames
    QPushButton* Btnok = nullptr;    // 有
    QPushButton* Btnno = nullptr;    // 没有
    QPushButton* Btnres = nullptr;   // 重来

    int Number() const { return number_; }

  public slots:
    void BtnokClick() { Step(1); }
    void BtnnoClick() { Step(0); }
    void BtnresClick();

  protected:
    // Esc answers 没有 while a card is shown, as the cancel button does; after the last
    // answer it closes the game.
    void reject() override;

  private:
    void Step(int answer);

    int number_ = 0;
    int weight_ = 128;
    int count_ = 8;
};

}  // namespace bazi::tools::ui
