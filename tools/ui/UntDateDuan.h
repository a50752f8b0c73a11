#pragma once
// Two small text windows: TFrmDateDuan shows one generated text modally (the further
// views of the main window) and TFrmJianPan the brief chart of the last computation,
// modeless.
#include <QDialog>
#include <QString>

class QPlainTextEdit;

namespace bazi::tools::ui {

class TFrmDateDuan : public QDialog {
    Q_OBJECT

  public:
    explicit TFrmDateDuan(QWidget* parent = nullptr);
    QPlainTextEdit* Memo1 = nullptr;
};

class TFrmJianPan : public QDialog {
    Q_OBJECT

  public:
    // `text` is the chart engine's base text (header, hexagram, spirits), UTF-8 with
    // "\r\n" line ends.
    TFrmJianPan(const QString& text, QWidget* parent = nullptr);
    QPlainTextEdit* Memo1 = nullptr;
};

}  // namespace bazi::tools::ui
