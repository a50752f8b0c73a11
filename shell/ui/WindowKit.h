#pragma once
// What the windows of every subsystem share: the message-box seam, a titled group of
// radio buttons, a validator that counts GB bytes, glyph icons and centring a window on
// its screen.
#include <QButtonGroup>
#include <QColor>
#include <QGroupBox>
#include <QIcon>
#include <QMessageBox>
#include <QRadioButton>
#include <QString>
#include <QStringList>
#include <QValidator>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class QGridLayout;
class QTranslator;
class QPlainTextEdit;

namespace bazi::shell::ui {

// ---- text ------------------------------------------------------------------------

// The core's UTF-8 text as a QString, and a QString as the core's UTF-8.
QString FromUtf8(std::string_view utf8);
std::string ToUtf8(const QString& text);

// ---- message boxes ----------------------------------------------------------------

// Shows a message box and answers the button pressed. Every window shows its boxes
// through one of these, so that tests answer them without a modal box.
using MessageFn = std::function<QMessageBox::StandardButton(
    QMessageBox::Icon icon, const QString& title, const QString& text,
    QMessageBox::StandardButtons buttons)>;

// The default button of a box: No for a warning that asks Yes or No (deleting,
// overwriting, replacing the history: Enter must not say yes), else the style's.
QMessageBox::StandardButton DefaultButtonOf(QMessageBox::Icon icon,
                                            QMessageBox::StandardButtons buttons);

// Readies a box before it is shown: its default button (DefaultButtonOf) and a width
// that shows its whole title, which the window's title bar would otherwise cut.
void PrepareMessageBox(QMessageBox& box);

// The window a box belongs over: the modal dialog open at the moment (a dialog that
// checks its own input), else `fallback`.
QWidget* MessageBoxParent(QWidget* fallback);

// A modal QMessageBox over `parent`.
QMessageBox::StandardButton ShowMessageBox(QWidget* parent, QMessageBox::Icon icon,
                                           const QString& title, const QString& text,
                                           QMessageBox::StandardButtons buttons);

// The real boxes: modal QMessageBoxes over MessageBoxParent(parent).
MessageFn MessageBoxesOver(QWidget* parent);

// ---- translations -----------------------------------------------------------------

// Installs Qt's own Chinese translations (the standard buttons, the file, font,
// colour and print dialogs, the edit popups) from Qt's translations folder. The
// translator belongs to the application; null when the file is not installed.
QTranslator* InstallQtTranslations();

// ---- accent text -----------------------------------------------------------------

// Text the windows mark out in blue (存旧, 快速查看's list, the labels and lists of the
// settings dialogs). Without a skin it is blue; a skin gives it its own colour through
// the rule `*[accent="true"] { color: … }`, so that it stays readable on the skin's
// background. Off, the widget takes the colours of its surroundings again.
void SetAccent(QWidget& widget, bool on = true);

// ---- RadioGroupBox ----------------------------------------------------------------

// A titled box of radio buttons, `columns` to a row; the selected index is -1 when
// none is checked.
class RadioGroupBox : public QGroupBox {
  public:
    RadioGroupBox(const QString& title, const QStringList& items, int columns,
                  QWidget* parent = nullptr);
    int itemIndex() const { return group_.checkedId(); }
    void setItemIndex(int index);  // out of range checks none
    // Renames the buttons, as many as there are of both.
    void setItems(const QStringList& items);
    QString itemText(int index) const;      // empty out of range
    QRadioButton* button(int index) const;  // null out of range
    int count() const { return static_cast<int>(buttons_.size()); }
    // Pixels between the buttons (the style's until set).
    void setButtonSpacing(int pixels);

  private:
    QButtonGroup group_;
    QGridLayout* grid_ = nullptr;
    std::vector<QRadioButton*> buttons_;
};

// ---- GbBytesValidator ---------------------------------------------------------------

// Accepts a text of at most `maxBytes` GB bytes (ASCII 1, a Chinese character 2).
class GbBytesValidator : public QValidator {
  public:
    GbBytesValidator(std::size_t maxBytes, QObject* parent);
    State validate(QString& input, int& position) const override;

  private:
    std::size_t maxBytes_;
};

// Keeps a memo's text within `maxBytes` GB bytes, a line break counted as the two
// bytes CR LF it is stored as: typing or pasting past the limit cuts the text at the
// last character that fits.
void LimitGbBytes(QPlainTextEdit& memo, std::size_t maxBytes);
// The memo's text as stored: lines joined by CR LF.
std::string MemoText(const QPlainTextEdit& memo);
// Shows a stored text (CR LF or LF line ends) in a memo.
void SetMemoText(QPlainTextEdit& memo, std::string_view stored);

// ---- colours ----------------------------------------------------------------------

// A colour as the settings file keeps it, 0x00BBGGRR (red in the low byte), and back.
QColor ColourOfBgr(int bgr);
int BgrOfColour(const QColor& colour);

// ---- icons ----------------------------------------------------------------------

// A small icon: one character in white on a coloured disc.
QIcon GlyphIcon(const QString& glyph, const QColor& colour);

// ---- placing windows ----------------------------------------------------------------

// Moves a window to the middle of the screen it is on (the primary one before it is
// shown), keeping that place when it is shown.
void CentreOnScreen(QWidget& window);

}  // namespace bazi::shell::ui
