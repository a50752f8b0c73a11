#pragma once
// The script language manual: the HTML book in dat/manual of the program folder,
// shown with its contents, a search over every page, and back and forward.
#include <QStringList>
#include <QWidget>
#include <filesystem>

class QLineEdit;
class QListWidget;
class QTextBrowser;
class QToolButton;

namespace bazi::script::ui {

// The manual's folder in a program folder, and its first page.
std::filesystem::path ManualFolder(const std::filesystem::path& programFolder);
std::filesystem::path ManualStart(const std::filesystem::path& programFolder);

class TFrmManual : public QWidget {
    Q_OBJECT

  public:
    explicit TFrmManual(const std::filesystem::path& programFolder, QWidget* parent = nullptr);

    QListWidget* Contents = nullptr;
    QTextBrowser* Browser = nullptr;
    QLineEdit* SearchText = nullptr;
    QToolButton* Back = nullptr;
    QToolButton* Forward = nullptr;

    // Finds the next place of the search text: on from the cursor in this page, then
    // in the following pages of the contents, round to the start. False when no page
    // holds it.
    bool FindNext();

  private:
    void OpenPage(int row);
    std::filesystem::path folder_;
    QStringList pages_;  // file names in contents order
};

}  // namespace bazi::script::ui
