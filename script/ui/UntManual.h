#pragma once
// The in-program help window: an HTML book in a folder under dat of the program folder
// (the script language manual, the user guide, the four-pillars knowledge), shown with
// its contents, a search over every page, and back and forward.
#include <QStringList>
#include <QWidget>
#include <filesystem>
#include <span>

class QLineEdit;
class QListWidget;
class QTextBrowser;
class QToolButton;

namespace bazi::script::ui {

// One page of a book: its file name and its line in the contents.
struct BookPage {
    const char* file;
    const char* title;
};

// A book: its folder under dat, the window's title, the notice shown when the book is
// missing, and its pages in contents order (the first is the start page).
struct HelpBook {
    const char* folder;
    const char* title;
    const char* missing;
    std::span<const BookPage> pages;
};

const HelpBook& ScriptManualBook();
const HelpBook& UserGuideBook();
const HelpBook& KnowledgeBook();

// A book's folder in a program folder, and its first page.
std::filesystem::path BookFolder(const std::filesystem::path& programFolder, const HelpBook& book);
std::filesystem::path BookStart(const std::filesystem::path& programFolder, const HelpBook& book);

// The script language manual's folder in a program folder, and its first page.
std::filesystem::path ManualFolder(const std::filesystem::path& programFolder);
std::filesystem::path ManualStart(const std::filesystem::path& programFolder);

class TFrmManual : public QWidget {
    Q_OBJECT

  public:
    explicit TFrmManual(const std::filesystem::path& programFolder,
                        const HelpBook& book = ScriptManualBook(), QWidget* parent = nullptr);

    const HelpBook& Book() const { return book_; }

    QListWidget* Contents = nullptr;
    QTextBrowser* Browser = nullptr;
    QLineEdit* SearchText = nullptr;
    QToolButton* Back = nullptr;
    QToolButton* Forward = nullptr;

    // Finds the next place of the search text: on from the cursor in this page, then
    // in the following pages of the contents, round to the start. False when no page
    // holds it.
    bool FindNext();
    // Shows an entry of the book: "page.html" or "page.html#id", a page of the contents
    // and a place in it. False (nothing changes) when the page is not the book's.
    bool ShowEntry(const QString& entry);

  private:
    void OpenPage(int row);
    const HelpBook& book_;
    std::filesystem::path folder_;
    QStringList pages_;  // file names in contents order
};

}  // namespace bazi::script::ui
