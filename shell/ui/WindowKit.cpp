#include "shell/ui/WindowKit.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScreen>
#include <QSpacerItem>
#include <QStyle>
#include <QTextCursor>
#include <QTranslator>
#include <string>

#include "text/GbText.h"

namespace bazi::shell::ui {

namespace {

constexpr std::size_t At(int i) {
    return static_cast<std::size_t>(i);
}

}  // namespace

// ---- text ------------------------------------------------------------------------

QString FromUtf8(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::string ToUtf8(const QString& text) {
    return text.toUtf8().toStdString();
}

// ---- message boxes ----------------------------------------------------------------

QMessageBox::StandardButton DefaultButtonOf(QMessageBox::Icon icon,
                                            QMessageBox::StandardButtons buttons) {
    return icon == QMessageBox::Warning && buttons == (QMessageBox::Yes | QMessageBox::No)
               ? QMessageBox::No
               : QMessageBox::NoButton;
}

void PrepareMessageBox(QMessageBox& box) {
    QMessageBox::StandardButtons buttons;
    for (QAbstractButton* b : box.buttons()) buttons |= box.standardButton(b);
    if (const auto button = DefaultButtonOf(box.icon(), buttons); button != QMessageBox::NoButton)
        box.setDefaultButton(button);
    // A box sizes itself from its text and ignores a minimum width; a spacer across
    // its grid holds it open for the title, the title bar's buttons and margins.
    constexpr int kTitleBarRoom = 160;  // pixels beside the title: icon and buttons
    const QFont titleFont = QApplication::font("QMdiSubWindowTitleBar");
    const int wanted = QFontMetrics(titleFont).horizontalAdvance(box.windowTitle()) + kTitleBarRoom;
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(wanted, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
}

QWidget* MessageBoxParent(QWidget* fallback) {
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    return fallback;
}

QMessageBox::StandardButton ShowMessageBox(QWidget* parent, QMessageBox::Icon icon,
                                           const QString& title, const QString& text,
                                           QMessageBox::StandardButtons buttons) {
    QMessageBox box(icon, title, text, buttons, parent);
    PrepareMessageBox(box);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

MessageFn MessageBoxesOver(QWidget* parent) {
    const QPointer<QWidget> fallback(parent);
    return [fallback](QMessageBox::Icon icon, const QString& title, const QString& text,
                      QMessageBox::StandardButtons buttons) {
        return ShowMessageBox(MessageBoxParent(fallback), icon, title, text, buttons);
    };
}

// ---- translations -----------------------------------------------------------------

QTranslator* InstallQtTranslations() {
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(QStringLiteral("qtbase_zh_CN"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return nullptr;
    }
    return translator;
}

// ---- accent text -----------------------------------------------------------------

void SetAccent(QWidget& widget, bool on) {
    constexpr QPalette::ColorRole kTextRoles[] = {QPalette::WindowText, QPalette::Text,
                                                  QPalette::ButtonText};
    QPalette palette = widget.palette();
    const QPalette around =
        widget.parentWidget() ? widget.parentWidget()->palette() : QApplication::palette(&widget);
    for (const QPalette::ColorRole role : kTextRoles)
        palette.setColor(role, on ? QColor(Qt::blue) : around.color(role));
    widget.setPalette(palette);
    widget.setProperty("accent", on);
    // Style sheets look at properties only when a widget is polished.
    widget.style()->unpolish(&widget);
    widget.style()->polish(&widget);
    widget.update();
}

// ---- RadioGroupBox ----------------------------------------------------------------

RadioGroupBox::RadioGroupBox(const QString& title, const QStringList& items, int columns,
                             QWidget* parent)
    : QGroupBox(title, parent), grid_(new QGridLayout(this)) {
    grid_->setContentsMargins(4, 2, 4, 2);
    for (int i = 0; i < items.size(); ++i) {
        auto* b = new QRadioButton(items[i], this);
        group_.addButton(b, i);
        grid_->addWidget(b, i / columns, i % columns);
        buttons_.push_back(b);
    }
}

void RadioGroupBox::setItemIndex(int index) {
    if (index >= 0 && index < count()) {
        buttons_[At(index)]->setChecked(true);
        return;
    }
    group_.setExclusive(false);
    for (auto* b : buttons_) b->setChecked(false);
    group_.setExclusive(true);
}

void RadioGroupBox::setItems(const QStringList& items) {
    for (int i = 0; i < count() && i < items.size(); ++i) buttons_[At(i)]->setText(items[i]);
}

QString RadioGroupBox::itemText(int index) const {
    return index >= 0 && index < count() ? buttons_[At(index)]->text() : QString();
}

QRadioButton* RadioGroupBox::button(int index) const {
    return index >= 0 && index < count() ? buttons_[At(index)] : nullptr;
}

void RadioGroupBox::setButtonSpacing(int pixels) {
    grid_->setSpacing(pixels);
}

// ---- GbBytesValidator ---------------------------------------------------------------

GbBytesValidator::GbBytesValidator(std::size_t maxBytes, QObject* parent)
    : QValidator(parent), maxBytes_(maxBytes) {}

QValidator::State GbBytesValidator::validate(QString& input, int&) const {
    return text::gbWidth(input.toUtf8().toStdString()) <= maxBytes_ ? Acceptable : Invalid;
}

void LimitGbBytes(QPlainTextEdit& memo, std::size_t maxBytes) {
    QObject::connect(&memo, &QPlainTextEdit::textChanged, &memo, [&memo, maxBytes] {
        const std::string stored = MemoText(memo);
        if (text::gbWidth(stored) <= maxBytes) return;
        const QSignalBlocker block(&memo);
        std::string cut = text::truncGb(stored, maxBytes);
        if (!cut.empty() && cut.back() == '\r') cut.pop_back();  // never half a line break
        SetMemoText(memo, cut);
        memo.moveCursor(QTextCursor::End);
    });
}

std::string MemoText(const QPlainTextEdit& memo) {
    QString text = memo.toPlainText();
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text.toUtf8().toStdString();
}

void SetMemoText(QPlainTextEdit& memo, std::string_view stored) {
    QString text = QString::fromUtf8(stored.data(), static_cast<qsizetype>(stored.size()));
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    memo.setPlainText(text);
}

// ---- icons ----------------------------------------------------------------------

QColor ColourOfBgr(int bgr) {
    const auto v = static_cast<unsigned>(bgr);
    return QColor(static_cast<int>(v & 0xFFu), static_cast<int>((v >> 8) & 0xFFu),
                  static_cast<int>((v >> 16) & 0xFFu));
}

int BgrOfColour(const QColor& colour) {
    return colour.red() | (colour.green() << 8) | (colour.blue() << 16);
}

QIcon GlyphIcon(const QString& glyph, const QColor& colour) {
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawEllipse(1, 1, 30, 30);
    QFont font(QStringLiteral("宋体"));
    font.setPixelSize(20);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, 0, 32, 32), Qt::AlignCenter, glyph);
    painter.end();
    return QIcon(pixmap);
}

// ---- placing windows ----------------------------------------------------------------

void CentreOnScreen(QWidget& window) {
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    window.move(area.center() - QPoint(window.width() / 2, window.height() / 2));
}

}  // namespace bazi::shell::ui
