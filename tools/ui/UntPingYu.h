#pragma once
// The verdict browser 八字断语: the topics of the verdict book dat/bzpingyu.dat on the
// left, the numbered sentences of the chosen topic on the right. Modeless; the main
// window keeps at most one open.
#include <QDialog>
#include <filesystem>
#include <optional>

#include "text/IniFile.h"

class QLabel;
class QListWidget;
class QPlainTextEdit;

namespace bazi::tools::ui {

class TFrmPingYu : public QDialog {
    Q_OBJECT

  public:
    // Reads <programFolder>/dat/bzpingyu.dat. With the book the topics are listed and
    // the first is shown; without it (missing or unreadable) the list stays empty and
    // the memo says why.
    explicit TFrmPingYu(const std::filesystem::path& programFolder, QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    QListWidget* lstsel = nullptr;
    QPlainTextEdit* Memlst = nullptr;

  public slots:
    // Shows the selected topic (by mouse or keyboard).
    void lstselClick();

  private:
    std::optional<text::IniFile> book_;
};

}  // namespace bazi::tools::ui
