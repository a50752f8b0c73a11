#pragma once
// The editing commands of a rich-text pane (the report pane and the script pane):
// the popup menu with undo, copy, paste, cut, delete, select all, the font of the
// selection, import (report pane only), save as RTF or text and print; and the
// pane-wide settings of 命稿设置 (default look, font, background).
//
// Files are GB on disk: RTF is written as Chinese RTF (\ansicpg936, GB bytes) by the
// text layer's RTF module; text files are GB18030 with "\r\n" line ends.
#include <QColor>
#include <QDialog>
#include <QFont>
#include <QObject>
#include <QString>
#include <QTextEdit>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shell/ui/WindowKit.h"
#include "text/Rtf.h"

class QFontDialog;
class QAction;
class QMenu;
class QPushButton;
class QPrinter;
class QTextDocument;
class QWidget;

namespace bazi::shell::ui {

// The dialogs the pane commands open. Tests replace them; the real ones are Qt's.
class PaneDialogs {
  public:
    struct FileChoice {
        QString path;    // as typed or chosen
        int filter = 1;  // [1, n], the chosen entry of the filter list
    };
    enum class PrintOutcome { Printed, Cancelled, Failed };

    virtual ~PaneDialogs() = default;
    // `filters`: Qt filter strings, one per entry ("Rtf格式 (*.rtf)").
    virtual std::optional<FileChoice> SaveFile(QWidget* parent, const QStringList& filters) = 0;
    virtual std::optional<FileChoice> OpenFile(QWidget* parent, const QStringList& filters) = 0;
    // A font; with `colour` given, also its colour (in: the preset, out: the choice).
    virtual std::optional<QFont> ChooseFont(QWidget* parent, const QFont& initial,
                                            QColor* colour) = 0;
    virtual std::optional<QColor> ChooseColour(QWidget* parent, const QColor& initial) = 0;
    // The print dialog (page numbers 1..100, selection) and, when confirmed, the print.
    virtual PrintOutcome Print(QWidget* parent, QTextDocument& document) = 0;
};

// The folder the file dialogs of one kind last chose a file in, during this run of
// the program; empty before the first choice (the dialog then opens where Qt opens
// it). A kind is the pattern of a dialog's first filter ("*.rtf" for the report
// files saved and imported, "*.bmp" for pictures, "*.pdf").
QString FileKindOf(const QStringList& filters);
QString LastFolderFor(const QString& kind);
void RememberFolderFor(const QString& kind, const QString& chosenFile);  // the file's folder
void RememberFolder(const QString& kind, const QString& folder);

class QtPaneDialogs : public PaneDialogs {
  public:
    std::optional<FileChoice> SaveFile(QWidget* parent, const QStringList& filters) override;
    std::optional<FileChoice> OpenFile(QWidget* parent, const QStringList& filters) override;
    std::optional<QFont> ChooseFont(QWidget* parent, const QFont& initial, QColor* colour) override;
    std::optional<QColor> ChooseColour(QWidget* parent, const QColor& initial) override;
    PrintOutcome Print(QWidget* parent, QTextDocument& document) override;
};

// The font a font dialog starts on: `initial` in the family it resolves to, which the
// dialog lists (an alias such as 宋体 is not listed, and the dialog would fall back
// to its first family).
QFont FontDialogSeed(const QFont& initial);
// The font a dialog started on FontDialogSeed(initial) answers: on the seed's family
// the family stays `initial`'s, so that OK without a change changes nothing.
QFont FontDialogAnswer(const QFont& initial, const QFont& chosen);

// A font dialog with a colour button, for the font of a selection. The font part is
// embedded: Enter and Esc in it accept or cancel the whole dialog.
class FontColourDialog : public QDialog {
  public:
    FontColourDialog(QWidget* parent, const QFont& font, const QColor& colour);
    QFont Font() const;
    QColor Colour() const { return colour_; }
    QFontDialog* FontPart() const { return fonts_; }

  private:
    void ShowColour();
    QFontDialog* fonts_ = nullptr;
    QPushButton* colourButton_ = nullptr;
    QColor colour_;
};

// ---- printing ------------------------------------------------------------------------------

// The text shown in the box 打印错误 when printing cannot start or fails.
inline constexpr const char* kPrintFailureText = "请检查打印机能否正常工作！";

// Runs `paint` on the printer: Failed when the printer cannot start (a native printer
// without a name, a PDF file that cannot be written) or reports an error afterwards.
PaneDialogs::PrintOutcome PrintOnPrinter(QPrinter& printer,
                                         const std::function<bool(QPrinter&)>& paint);

// The print dialog (its own entry prints into a PDF file) and, when confirmed, the
// print. Without any printer set up, the choice of a PDF file to print into, asking
// before replacing the file really written.
PaneDialogs::PrintOutcome PrintThroughDialog(QWidget* parent, QPrinter& printer,
                                             const std::function<bool(QPrinter&)>& paint);

// ---- conversion between a pane's document and the RTF model ------------------------------

// The document as the RTF model. Runs in `base`'s family and size name neither;
// indents (pixels in the document) are converted to points with `dpi`.
text::RtfDocument DocumentToRtf(const QTextDocument& document, const QFont& base,
                                std::optional<QColor> background, double dpi);
// Replaces the document's content by the model. Runs without a font or size take
// `base`'s; runs without a colour are black.
void RtfToDocument(const text::RtfDocument& rtf, QTextDocument& document, const QFont& base,
                   double dpi);

// ---- files ---------------------------------------------------------------------------------

inline constexpr std::uintmax_t kMaxImportBytes = 64u << 20;  // bytes, largest file imported

// The name a save writes: `chosen` with `extension` (".rtf") appended unless it
// already ends in it (letter case ignored).
QString FinalSaveName(const QString& chosen, const QString& extension);
// The pane's document as the bytes of an RTF file.
std::string PaneRtfBytes(const QTextEdit& pane);
// Writes the pane's document as RTF or (text = true) as GB text. False with the
// error's text when the file cannot be written.
bool SavePaneFile(const QTextEdit& pane, const std::filesystem::path& path, bool text,
                  std::string* error);
// Reads an RTF file (any file that starts with "{\rtf") or a text file (GB18030;
// UTF-8 with or without a byte-order mark is recognised too) into the model.
// False when the file cannot be read or its RTF is damaged (cut short, a header
// without the text, groups the reader cannot follow).
bool ReadPaneFile(const std::filesystem::path& path, text::RtfDocument& out, std::string* error);
// Replaces the pane's text by a file read with ReadPaneFile, in the pane's font
// without its style. A file that cannot be read leaves the pane as it was.
bool LoadPaneFile(QTextEdit& pane, const std::filesystem::path& path, std::string* error);

// ---- the commands --------------------------------------------------------------------------

// The tooltip over a link of the report pane.
inline constexpr const char* kLinkHint = "按住Ctrl单击，或右击选“查看相关知识”，查看这个名词的解释";

// Turns every anchor of `document` into plain text of the same look.
void RemoveAnchors(QTextDocument& document);

// What 打印 of a pane prints: a copy of its document with the same text and look but no
// anchors, which a PDF file would keep as links to files beside it that do not exist.
std::unique_ptr<QTextDocument> PrintCopy(const QTextDocument& document);

// 打印 of a pane or a picture: asks "准备开始打印吗?", runs `print` on Yes and shows `failure`
// in a box titled 打印错误 when it fails. True when it printed.
bool PrintAfterQuestion(const MessageFn& messages,
                        const std::function<PaneDialogs::PrintOutcome()>& print,
                        const QString& failure);

class RichPane : public QObject {
    Q_OBJECT

  public:
    // `withImport`: the popup has 导入命稿 (the report pane). `messages` and `dialogs`
    // must outlive the object.
    RichPane(QTextEdit& pane, bool withImport, MessageFn messages, PaneDialogs& dialogs);

    QMenu* Popup() const { return popup_; }
    QTextEdit& Pane() const { return pane_; }

    // Follows the pane's anchors (the report's links to the knowledge book): a click
    // with Ctrl held on one, or the popup's first item 查看相关知识 over one, hands
    // its href to `follow`. Over a link the pane shows kLinkHint as its tooltip, and
    // with Ctrl held a pointing hand.
    void SetLinkFollower(std::function<void(const QString& href)> follow);
    QAction* LinkItem() const { return linkItem_; }

  public slots:
    void Undo();
    void Copy();
    void Paste();
    void Cut();
    void Delete();
    void SelectAll();
    void SetSelectionFont();  // 设置选中文本
    bool Import();            // 导入命稿; true when the pane took a file
    bool SaveAs();            // 另存为; true when a file was written
    bool Print();             // 打印; true when it printed

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QTextEdit& pane_;
    MessageFn messages_;
    PaneDialogs& dialogs_;
    QMenu* popup_ = nullptr;
    QAction* linkItem_ = nullptr;
    QAction* linkSeparator_ = nullptr;
    std::function<void(const QString&)> follow_;
    QWidget* viewport_ = nullptr;  // the pane's viewport, filtered once links are followed
    QString linkUnderPopup_;       // the href under the popup when it opened
    QString pressedLink_;          // the href a Ctrl+click pressed on
};

// The report pane's editor: what leaves it through the clipboard or a drag carries the
// text and its look but not the links to the knowledge book, whose targets exist only
// in the program folder.
class ReportEdit : public QTextEdit {
  public:
    using QTextEdit::QTextEdit;

  protected:
    QMimeData* createMimeDataFromSelection() const override;
};

// ---- 命稿设置 -------------------------------------------------------------------------------

inline constexpr int kDefaultPaneFontSize = 12;  // points
inline const QColor kDefaultPaneBackground{208, 204, 192};

// The base font and background of every pane in `panes`.
void SetPaneLook(const std::vector<QTextEdit*>& panes, const QFont& font, const QColor& background);
QColor PaneBackground(const QTextEdit& pane);

}  // namespace bazi::shell::ui
