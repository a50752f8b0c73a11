#include "shell/ui/RichPane.h"

#include <QAction>
#include <QColorDialog>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QFontInfo>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QToolTip>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <utility>

#include "text/GbCodec.h"

namespace bazi::shell::ui {

namespace {

std::filesystem::path PathOf(const QString& name) {
    return std::filesystem::path(name.toStdString());
}

// The chosen filter's index, [1, n], from its text.
int FilterIndex(const QStringList& filters, const QString& chosen) {
    const auto at = filters.indexOf(chosen);
    return at < 0 ? 1 : static_cast<int>(at) + 1;
}

// A font dialog shown as a part of another dialog. Enter in its lists or boxes and
// Esc would close the part itself and leave a hole; they close the whole dialog.
class EmbeddedFontDialog : public QFontDialog {
  public:
    EmbeddedFontDialog(const QFont& font, QDialog* outer)
        : QFontDialog(font, outer), outer_(outer) {
        setOptions(QFontDialog::NoButtons);
        setWindowFlags(Qt::Widget);
    }
    void done(int result) override { outer_->done(result); }

  private:
    QDialog* outer_;
};

}  // namespace

FontColourDialog::FontColourDialog(QWidget* parent, const QFont& font, const QColor& colour)
    : QDialog(parent), colour_(colour) {
    setWindowTitle(QStringLiteral("字体"));
    auto* layout = new QVBoxLayout(this);
    fonts_ = new EmbeddedFontDialog(font, this);
    layout->addWidget(fonts_);
    auto* row = new QHBoxLayout;
    colourButton_ = new QPushButton(QStringLiteral("颜色..."), this);
    connect(colourButton_, &QPushButton::clicked, this, [this] {
        const QColor c = QColorDialog::getColor(colour_, this);
        if (c.isValid()) {
            colour_ = c;
            ShowColour();
        }
    });
    row->addWidget(colourButton_);
    row->addStretch(1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    row->addWidget(buttons);
    layout->addLayout(row);
    ShowColour();
}

QFont FontColourDialog::Font() const {
    return fonts_->currentFont();
}

void FontColourDialog::ShowColour() {
    colourButton_->setStyleSheet(QStringLiteral("color: %1").arg(colour_.name()));
}

QFont FontDialogSeed(const QFont& initial) {
    QFont seed = initial;
    seed.setFamilies({QFontInfo(initial).family()});
    return seed;
}

QFont FontDialogAnswer(const QFont& initial, const QFont& chosen) {
    if (chosen.family() != FontDialogSeed(initial).family()) return chosen;
    QFont answer = chosen;
    answer.setFamilies(initial.families().isEmpty() ? QStringList{initial.family()}
                                                    : initial.families());
    return answer;
}

// ---- Qt's dialogs ----------------------------------------------------------------------------

namespace {

std::map<QString, QString>& LastFolders() {
    static std::map<QString, QString> folders;
    return folders;
}

}  // namespace

QString FileKindOf(const QStringList& filters) {
    if (filters.isEmpty()) return {};
    const QString& first = filters.front();
    const auto open = first.indexOf(QLatin1Char('('));
    const auto close = first.lastIndexOf(QLatin1Char(')'));
    if (open < 0 || close <= open) return first.trimmed();
    return first.mid(open + 1, close - open - 1).trimmed();
}

QString LastFolderFor(const QString& kind) {
    const auto it = LastFolders().find(kind);
    return it == LastFolders().end() ? QString() : it->second;
}

void RememberFolderFor(const QString& kind, const QString& chosenFile) {
    if (!chosenFile.isEmpty()) RememberFolder(kind, QFileInfo(chosenFile).absolutePath());
}

void RememberFolder(const QString& kind, const QString& folder) {
    if (!folder.isEmpty()) LastFolders()[kind] = folder;
}

std::optional<PaneDialogs::FileChoice> QtPaneDialogs::SaveFile(QWidget* parent,
                                                               const QStringList& filters) {
    const QString kind = FileKindOf(filters);
    QFileDialog dialog(parent, QString(), LastFolderFor(kind));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The overwrite question is asked by the caller about the name it really writes.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    dialog.setNameFilters(filters);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    RememberFolderFor(kind, dialog.selectedFiles().front());
    return FileChoice{dialog.selectedFiles().front(),
                      FilterIndex(filters, dialog.selectedNameFilter())};
}

std::optional<PaneDialogs::FileChoice> QtPaneDialogs::OpenFile(QWidget* parent,
                                                               const QStringList& filters) {
    const QString kind = FileKindOf(filters);
    QFileDialog dialog(parent, QString(), LastFolderFor(kind));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(filters);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    RememberFolderFor(kind, dialog.selectedFiles().front());
    return FileChoice{dialog.selectedFiles().front(),
                      FilterIndex(filters, dialog.selectedNameFilter())};
}

std::optional<QFont> QtPaneDialogs::ChooseFont(QWidget* parent, const QFont& initial,
                                               QColor* colour) {
    // The dialog lists real families only: it starts on the family an alias (宋体)
    // resolves to, and an OK on that family keeps the alias.
    const QFont seed = FontDialogSeed(initial);
    if (!colour) {
        bool ok = false;
        const QFont font = QFontDialog::getFont(&ok, seed, parent);
        if (!ok) return std::nullopt;
        return FontDialogAnswer(initial, font);
    }
    FontColourDialog dialog(parent, seed, *colour);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    *colour = dialog.Colour();
    return FontDialogAnswer(initial, dialog.Font());
}

std::optional<QColor> QtPaneDialogs::ChooseColour(QWidget* parent, const QColor& initial) {
    const QColor c = QColorDialog::getColor(initial, parent);
    if (!c.isValid()) return std::nullopt;
    return c;
}

PaneDialogs::PrintOutcome QtPaneDialogs::Print(QWidget* parent, QTextDocument& document) {
    QPrinter printer;
    return PrintThroughDialog(parent, printer, [&document](QPrinter& p) {
        // The whole pane is printed; the dialog's page and selection choices are not used.
        p.setPrintRange(QPrinter::AllPages);
        p.setDocName(QString());
        document.print(&p);
        return true;
    });
}

// ---- printing --------------------------------------------------------------------------------

PaneDialogs::PrintOutcome PrintOnPrinter(QPrinter& printer,
                                         const std::function<bool(QPrinter&)>& paint) {
    // Without a printer Qt's default is a nameless printer (a PDF writer without a
    // file once no native printer exists) that takes the job and prints nothing.
    const bool nowhere = printer.outputFormat() == QPrinter::NativeFormat
                             ? printer.printerName().isEmpty()
                             : printer.outputFileName().isEmpty();
    if (!printer.isValid() || nowhere) return PaneDialogs::PrintOutcome::Failed;
    if (!paint(printer) || printer.printerState() == QPrinter::Error ||
        printer.printerState() == QPrinter::Aborted)
        return PaneDialogs::PrintOutcome::Failed;
    return PaneDialogs::PrintOutcome::Printed;
}

PaneDialogs::PrintOutcome PrintThroughDialog(QWidget* parent, QPrinter& printer,
                                             const std::function<bool(QPrinter&)>& paint) {
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        const QString filter = QStringLiteral("PDF文件 (*.pdf)");
        const QString kind = FileKindOf({filter});
        QFileDialog dialog(parent, QStringLiteral("没有打印机：打印到PDF文件"), LastFolderFor(kind),
                           filter);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return PaneDialogs::PrintOutcome::Cancelled;
        RememberFolderFor(kind, dialog.selectedFiles().front());
        const QString name = FinalSaveName(dialog.selectedFiles().front(), QStringLiteral(".pdf"));
        if (QFileInfo::exists(name) &&
            ShowMessageBox(parent, QMessageBox::Warning, QStringLiteral("打印"),
                           QStringLiteral("%1 已存在。\n要替换它吗？").arg(name),
                           QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
            return PaneDialogs::PrintOutcome::Cancelled;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(name);
    } else {
        QPrintDialog dialog(&printer, parent);
        dialog.setOptions(QAbstractPrintDialog::PrintPageRange |
                          QAbstractPrintDialog::PrintSelection | QAbstractPrintDialog::PrintToFile);
        dialog.setMinMax(1, 100);
        if (dialog.exec() != QDialog::Accepted) return PaneDialogs::PrintOutcome::Cancelled;
    }
    return PrintOnPrinter(printer, paint);
}

// ---- conversion ------------------------------------------------------------------------------

text::RtfDocument DocumentToRtf(const QTextDocument& document, const QFont& base,
                                std::optional<QColor> background, double dpi) {
    text::RtfDocument rtf;
    rtf.defaultFont = ToUtf8(base.family());
    rtf.defaultPointSize = base.pointSizeF() > 0 ? base.pointSizeF() : kDefaultPaneFontSize;
    if (background)
        rtf.background = text::RtfColour{static_cast<std::uint8_t>(background->red()),
                                         static_cast<std::uint8_t>(background->green()),
                                         static_cast<std::uint8_t>(background->blue())};
    const double pointsPerPixel = 72.0 / (dpi > 0 ? dpi : 96.0);
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        text::RtfParagraph paragraph;
        const QTextBlockFormat bf = block.blockFormat();
        paragraph.firstLineIndent = std::round(bf.textIndent() * pointsPerPixel * 20) / 20;
        paragraph.leftIndent = std::round(bf.leftMargin() * pointsPerPixel * 20) / 20;
        const Qt::Alignment a = bf.alignment();
        paragraph.align = a & Qt::AlignHCenter   ? text::RtfAlign::Centre
                          : a & Qt::AlignRight   ? text::RtfAlign::Right
                          : a & Qt::AlignJustify ? text::RtfAlign::Justify
                                                 : text::RtfAlign::Left;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid()) continue;
            const QTextCharFormat f = fragment.charFormat();
            text::RtfRun run;
            const QStringList families = f.fontFamilies().toStringList();
            const QString family = families.isEmpty() ? base.family() : families.front();
            if (family != base.family()) run.font = ToUtf8(family);
            const double size = f.fontPointSize();
            if (size > 0 && std::abs(size - rtf.defaultPointSize) > 0.01) run.pointSize = size;
            run.bold = f.fontWeight() >= QFont::DemiBold;
            run.italic = f.fontItalic();
            run.underline = f.fontUnderline();
            run.strikeOut = f.fontStrikeOut();
            if (f.hasProperty(QTextFormat::ForegroundBrush) &&
                f.foreground().style() != Qt::NoBrush) {
                const QColor c = f.foreground().color();
                if (c != QColor(Qt::black))
                    run.colour = text::RtfColour{static_cast<std::uint8_t>(c.red()),
                                                 static_cast<std::uint8_t>(c.green()),
                                                 static_cast<std::uint8_t>(c.blue())};
            }
            QString t = fragment.text();
            t.remove(QChar::ObjectReplacementCharacter);
            t.remove(QLatin1Char('\r'));
            // A soft line break (Shift+Enter) ends a line as the plain text does: the
            // file gets a paragraph break there, with the same paragraph look.
            t.replace(QLatin1Char('\n'), QChar::LineSeparator);
            const QStringList lines = t.split(QChar::LineSeparator);
            for (qsizetype i = 0; i < lines.size(); ++i) {
                if (i > 0) {
                    text::RtfParagraph next;
                    next.firstLineIndent = paragraph.firstLineIndent;
                    next.leftIndent = paragraph.leftIndent;
                    next.align = paragraph.align;
                    rtf.paragraphs.push_back(std::move(paragraph));
                    paragraph = std::move(next);
                }
                if (lines[i].isEmpty()) continue;
                text::RtfRun piece = run;
                piece.text = ToUtf8(lines[i]);
                paragraph.runs.push_back(std::move(piece));
            }
        }
        rtf.paragraphs.push_back(std::move(paragraph));
    }
    return rtf;
}

void RtfToDocument(const text::RtfDocument& rtf, QTextDocument& document, const QFont& base,
                   double dpi) {
    const double pixelsPerPoint = (dpi > 0 ? dpi : 96.0) / 72.0;
    const double baseSize = base.pointSizeF() > 0 ? base.pointSizeF() : kDefaultPaneFontSize;
    document.clear();
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    bool first = true;
    for (const text::RtfParagraph& paragraph : rtf.paragraphs) {
        QTextBlockFormat bf;
        bf.setTextIndent(paragraph.firstLineIndent * pixelsPerPoint);
        bf.setLeftMargin(paragraph.leftIndent * pixelsPerPoint);
        switch (paragraph.align) {
            case text::RtfAlign::Left:
                bf.setAlignment(Qt::AlignLeft);
                break;
            case text::RtfAlign::Centre:
                bf.setAlignment(Qt::AlignHCenter);
                break;
            case text::RtfAlign::Right:
                bf.setAlignment(Qt::AlignRight);
                break;
            case text::RtfAlign::Justify:
                bf.setAlignment(Qt::AlignJustify);
                break;
        }
        QTextCharFormat plain;
        plain.setFont(base);
        plain.setFontPointSize(baseSize);
        plain.setForeground(QColor(Qt::black));
        if (first)
            cursor.setBlockFormat(bf);
        else
            cursor.insertBlock(bf, plain);
        cursor.setBlockCharFormat(plain);
        first = false;
        for (const text::RtfRun& run : paragraph.runs) {
            QTextCharFormat f = plain;
            if (!run.font.empty()) f.setFontFamilies({FromUtf8(run.font)});
            f.setFontPointSize(run.pointSize > 0 ? run.pointSize : baseSize);
            f.setFontWeight(run.bold ? QFont::Bold : QFont::Normal);
            f.setFontItalic(run.italic);
            f.setFontUnderline(run.underline);
            f.setFontStrikeOut(run.strikeOut);
            if (run.colour)
                f.setForeground(QColor(run.colour->red, run.colour->green, run.colour->blue));
            cursor.insertText(FromUtf8(run.text), f);
        }
    }
    cursor.endEditBlock();
}

// ---- files -----------------------------------------------------------------------------------

QString FinalSaveName(const QString& chosen, const QString& extension) {
    return chosen.endsWith(extension, Qt::CaseInsensitive) ? chosen : chosen + extension;
}

std::string PaneRtfBytes(const QTextEdit& pane) {
    return text::WriteRtf(DocumentToRtf(*pane.document(), pane.document()->defaultFont(),
                                        PaneBackground(pane), pane.logicalDpiX()));
}

bool SavePaneFile(const QTextEdit& pane, const std::filesystem::path& path, bool text,
                  std::string* error) {
    std::string bytes;
    if (text) {
        QString plain = pane.document()->toPlainText();
        plain.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
        bytes = text::Utf8ToGbLossy(ToUtf8(plain));
    } else {
        bytes = PaneRtfBytes(pane);
    }
    return text::WriteFileAtomically(path, bytes, error);
}

bool LoadPaneFile(QTextEdit& pane, const std::filesystem::path& path, std::string* error) {
    text::RtfDocument read;
    if (!ReadPaneFile(path, read, error)) return false;
    QFont base = pane.font();
    base.setBold(false);
    base.setItalic(false);
    base.setUnderline(false);
    base.setStrikeOut(false);
    pane.clear();
    QTextCharFormat plain;
    plain.setFont(base);
    plain.setForeground(QColor(Qt::black));
    pane.setCurrentCharFormat(plain);
    RtfToDocument(read, *pane.document(), base, pane.logicalDpiX());
    pane.moveCursor(QTextCursor::Start);
    return true;
}

bool ReadPaneFile(const std::filesystem::path& path, text::RtfDocument& out, std::string* error) {
    std::string bytes;
    if (!text::ReadFileBytes(path, kMaxImportBytes, bytes, error)) return false;
    if (bytes.rfind("{\\rtf", 0) == 0) return text::ReadCompleteRtf(bytes, out, error);
    std::string utf8;
    if (bytes.rfind("\xEF\xBB\xBF", 0) == 0 && text::IsValidUtf8(bytes)) {
        utf8 = bytes.substr(3);
    } else if (auto gb = text::GbToUtf8(bytes)) {
        utf8 = std::move(*gb);
    } else if (text::IsValidUtf8(bytes)) {
        utf8 = bytes;
    } else {
        utf8 = text::GbToUtf8Lossy(bytes);
    }
    out = text::RtfDocument{};
    std::size_t start = 0;
    while (true) {
        const std::size_t end = utf8.find('\n', start);
        std::string line = utf8.substr(start, end == std::string::npos ? end : end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        text::RtfParagraph paragraph;
        if (!line.empty()) paragraph.runs.push_back(text::RtfRun{.text = std::move(line)});
        out.paragraphs.push_back(std::move(paragraph));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return true;
}

// ---- the commands ----------------------------------------------------------------------------

RichPane::RichPane(QTextEdit& pane, bool withImport, MessageFn messages, PaneDialogs& dialogs)
    : QObject(&pane), pane_(pane), messages_(std::move(messages)), dialogs_(dialogs) {
    popup_ = new QMenu(&pane_);
    popup_->addAction(QStringLiteral("撤销"), this, &RichPane::Undo);
    popup_->addSeparator();
    QAction* copy = popup_->addAction(QStringLiteral("复制"), this, &RichPane::Copy);
    popup_->addAction(QStringLiteral("粘帖"), this, &RichPane::Paste);
    QAction* cut = popup_->addAction(QStringLiteral("剪切"), this, &RichPane::Cut);
    QAction* remove = popup_->addAction(QStringLiteral("删除"), this, &RichPane::Delete);
    // What acts on the selection is offered only when there is one.
    connect(popup_, &QMenu::aboutToShow, this, [this, copy, cut, remove] {
        const bool selected = pane_.textCursor().hasSelection();
        for (QAction* a : {copy, cut, remove}) a->setEnabled(selected);
    });
    popup_->addAction(QStringLiteral("全选"), this, &RichPane::SelectAll);
    popup_->addSeparator();
    popup_->addAction(QStringLiteral("设置选中文本"), this, &RichPane::SetSelectionFont);
    popup_->addSeparator();
    if (withImport) popup_->addAction(QStringLiteral("导入命稿"), this, [this] { Import(); });
    popup_->addAction(QStringLiteral("另存为"), this, [this] { SaveAs(); });
    popup_->addAction(QStringLiteral("打印"), this, [this] { Print(); });

    // 查看相关知识 heads the popup over a link, when links are followed.
    linkItem_ = new QAction(QStringLiteral("查看相关知识"), popup_);
    connect(linkItem_, &QAction::triggered, this, [this] {
        if (follow_ && !linkUnderPopup_.isEmpty()) follow_(linkUnderPopup_);
    });
    QAction* first = popup_->actions().value(0);
    popup_->insertAction(first, linkItem_);
    linkSeparator_ = popup_->insertSeparator(first);
    linkItem_->setVisible(false);
    linkSeparator_->setVisible(false);

    pane_.setContextMenuPolicy(Qt::CustomContextMenu);
    connect(&pane_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        linkUnderPopup_ = follow_ ? pane_.anchorAt(at) : QString();
        linkItem_->setVisible(!linkUnderPopup_.isEmpty());
        linkSeparator_->setVisible(!linkUnderPopup_.isEmpty());
        popup_->popup(pane_.viewport()->mapToGlobal(at));
    });
}

void RichPane::SetLinkFollower(std::function<void(const QString&)> follow) {
    follow_ = std::move(follow);
    viewport_ = pane_.viewport();
    viewport_->setMouseTracking(true);
    viewport_->installEventFilter(this);
}

bool RichPane::eventFilter(QObject* watched, QEvent* event) {
    // The viewport is compared by the pointer kept: while the pane is destroyed its
    // viewport still sends events, and the pane must not be asked for anything then.
    if (watched != viewport_ || !follow_) return QObject::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            pressedLink_ =
                mouse->button() == Qt::LeftButton && (mouse->modifiers() & Qt::ControlModifier)
                    ? pane_.anchorAt(mouse->position().toPoint())
                    : QString();
            // The press on a link is the link's: it neither moves the cursor nor starts
            // a selection.
            if (!pressedLink_.isEmpty()) return true;
            break;
        }
        case QEvent::MouseButtonRelease: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (pressedLink_.isEmpty() || mouse->button() != Qt::LeftButton) break;
            const QString link = std::exchange(pressedLink_, QString());
            if (pane_.anchorAt(mouse->position().toPoint()) == link) follow_(link);
            return true;
        }
        case QEvent::MouseMove: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            const bool onLink = (mouse->modifiers() & Qt::ControlModifier) &&
                                !pane_.anchorAt(mouse->position().toPoint()).isEmpty();
            viewport_->setCursor(onLink ? Qt::PointingHandCursor : Qt::IBeamCursor);
            break;
        }
        case QEvent::ToolTip: {
            auto* help = static_cast<QHelpEvent*>(event);
            if (pane_.anchorAt(help->pos()).isEmpty())
                QToolTip::hideText();
            else
                QToolTip::showText(help->globalPos(), QString::fromUtf8(kLinkHint), &pane_);
            return true;
        }
        default:
            break;
    }
    return QObject::eventFilter(watched, event);
}

void RichPane::Undo() {
    pane_.undo();
}

void RichPane::Copy() {
    pane_.copy();
}

void RichPane::Paste() {
    pane_.paste();
}

void RichPane::Cut() {
    pane_.cut();
}

void RichPane::Delete() {
    QTextCursor cursor = pane_.textCursor();
    if (!cursor.hasSelection()) return;
    cursor.removeSelectedText();
    pane_.setTextCursor(cursor);
}

void RichPane::SelectAll() {
    pane_.selectAll();
}

void RichPane::SetSelectionFont() {
    QTextCursor cursor = pane_.textCursor();
    if (!cursor.hasSelection()) return;
    const QTextCharFormat current = cursor.charFormat();
    QFont font = current.font();
    QColor colour = current.hasProperty(QTextFormat::ForegroundBrush) ? current.foreground().color()
                                                                      : QColor(Qt::black);
    const std::optional<QFont> chosen = dialogs_.ChooseFont(&pane_, font, &colour);
    if (!chosen) return;
    QTextCharFormat f;
    f.setFont(*chosen);
    f.setForeground(colour);
    cursor.mergeCharFormat(f);
    pane_.setTextCursor(cursor);
}

bool RichPane::Import() {
    const auto choice = dialogs_.OpenFile(
        &pane_, {QStringLiteral("All.rtf (*.rtf)"), QStringLiteral("All.txt (*.txt)")});
    if (!choice) return false;
    // The file is read into a document of its own first, so a file that cannot be
    // read leaves the pane as it was.
    std::string error;
    if (!LoadPaneFile(pane_, PathOf(choice->path), &error)) {
        messages_(QMessageBox::Information, QStringLiteral("重试一次"),
                  QStringLiteral("导入文件出错,请重试一次"), QMessageBox::Ok);
        return false;
    }
    pane_.document()->setModified(true);
    return true;
}

bool RichPane::SaveAs() {
    const auto choice = dialogs_.SaveFile(
        &pane_, {QStringLiteral("Rtf格式 (*.rtf)"), QStringLiteral("Txt格式 (*.txt)")});
    if (!choice || choice->path.isEmpty()) return false;
    const bool text = choice->filter == 2;
    const QString name =
        FinalSaveName(choice->path, text ? QStringLiteral(".txt") : QStringLiteral(".rtf"));
    std::error_code ec;
    if (std::filesystem::exists(PathOf(name), ec) &&
        messages_(QMessageBox::Warning, QStringLiteral("另存为"),
                  QStringLiteral("%1 已存在。\n要替换它吗？").arg(name),
                  QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return false;
    std::string error;
    if (!SavePaneFile(pane_, PathOf(name), text, &error)) {
        messages_(QMessageBox::Critical, QStringLiteral("错误"), FromUtf8(error), QMessageBox::Ok);
        return false;
    }
    messages_(QMessageBox::Information, QStringLiteral("提示"), QStringLiteral("已保存！"),
              QMessageBox::Ok);
    return true;
}

bool PrintAfterQuestion(const MessageFn& messages,
                        const std::function<PaneDialogs::PrintOutcome()>& print,
                        const QString& failure) {
    if (messages(QMessageBox::Information, QStringLiteral("打印"),
                 QStringLiteral("准备开始打印吗?"),
                 QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return false;
    switch (print()) {
        case PaneDialogs::PrintOutcome::Printed:
            return true;
        case PaneDialogs::PrintOutcome::Cancelled:
            return false;
        case PaneDialogs::PrintOutcome::Failed:
            break;
    }
    messages(QMessageBox::Critical, QStringLiteral("打印错误"), failure, QMessageBox::Ok);
    return false;
}

void RemoveAnchors(QTextDocument& document) {
    struct Range {
        int from, to;
        QTextCharFormat format;
    };
    std::vector<Range> anchors;
    for (QTextBlock b = document.begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            QTextCharFormat f = fragment.charFormat();
            if (!f.isAnchor()) continue;
            f.setAnchor(false);
            f.clearProperty(QTextFormat::AnchorHref);
            anchors.push_back({fragment.position(), fragment.position() + fragment.length(), f});
        }
    }
    // Applied after the walk: a change of format may join or split the fragments.
    QTextCursor cursor(&document);
    for (const Range& r : anchors) {
        cursor.setPosition(r.from);
        cursor.setPosition(r.to, QTextCursor::KeepAnchor);
        cursor.setCharFormat(r.format);
    }
}

std::unique_ptr<QTextDocument> PrintCopy(const QTextDocument& document) {
    std::unique_ptr<QTextDocument> copy(document.clone());
    RemoveAnchors(*copy);
    return copy;
}

QMimeData* ReportEdit::createMimeDataFromSelection() const {
    const QTextCursor selection = textCursor();
    if (!selection.hasSelection()) return QTextEdit::createMimeDataFromSelection();
    // Qt's own data makes its forms from the selection when they are asked for, so
    // the forms are put into plain data here: the text as Qt gives it (the fragment's
    // plain text), and the HTML of the selection without its anchors.
    const QTextDocumentFragment fragment = selection.selection();
    QTextDocument piece;
    piece.setDefaultFont(document()->defaultFont());
    QTextCursor(&piece).insertFragment(fragment);
    RemoveAnchors(piece);
    auto* mime = new QMimeData;
    mime->setText(fragment.toPlainText());
    mime->setHtml(piece.toHtml());
    return mime;
}

bool RichPane::Print() {
    return PrintAfterQuestion(
        messages_,
        [this] {
            const std::unique_ptr<QTextDocument> copy = PrintCopy(*pane_.document());
            return dialogs_.Print(&pane_, *copy);
        },
        QString::fromUtf8(kPrintFailureText));
}

// ---- 命稿设置 ---------------------------------------------------------------------------------

void SetPaneLook(const std::vector<QTextEdit*>& panes, const QFont& font,
                 const QColor& background) {
    for (QTextEdit* pane : panes) {
        if (!pane) continue;
        const QFont old = pane->document()->defaultFont();
        const QString oldFamily = old.family();
        const double oldSize = old.pointSizeF();
        QFont f(font.family());
        f.setPointSizeF(font.pointSizeF() > 0 ? font.pointSizeF() : kDefaultPaneFontSize);
        pane->setFont(f);
        pane->document()->setDefaultFont(f);
        // Text in the old base family or size takes the new one; text formatted
        // otherwise (the headings, the smaller lines of the report) keeps its look.
        struct Change {
            int from, to;
            QTextCharFormat format;
        };
        std::vector<Change> changes;
        for (QTextBlock block = pane->document()->begin(); block.isValid(); block = block.next()) {
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment fragment = it.fragment();
                const QTextCharFormat cf = fragment.charFormat();
                QTextCharFormat change;
                const QStringList families = cf.fontFamilies().toStringList();
                if (families.isEmpty() || families.front() == oldFamily)
                    change.setFontFamilies({f.family()});
                if (cf.fontPointSize() <= 0 || std::abs(cf.fontPointSize() - oldSize) < 0.01)
                    change.setFontPointSize(f.pointSizeF());
                if (!change.properties().isEmpty())
                    changes.push_back(
                        {fragment.position(), fragment.position() + fragment.length(), change});
            }
        }
        const bool modified = pane->document()->isModified();
        QTextCursor cursor(pane->document());
        cursor.beginEditBlock();
        for (const Change& c : changes) {
            cursor.setPosition(c.from);
            cursor.setPosition(c.to, QTextCursor::KeepAnchor);
            cursor.mergeCharFormat(c.format);
        }
        cursor.endEditBlock();
        pane->document()->setModified(modified);
        QTextCharFormat current = pane->currentCharFormat();
        current.setFontFamilies({f.family()});
        current.setFontPointSize(f.pointSizeF());
        pane->setCurrentCharFormat(current);
        QPalette p = pane->palette();
        p.setColor(QPalette::Base, background);
        pane->setPalette(p);
    }
}

QColor PaneBackground(const QTextEdit& pane) {
    return pane.palette().color(QPalette::Base);
}

}  // namespace bazi::shell::ui
