#include "script/ui/UntScriptEdit.h"

#include <QCloseEvent>
#include <QKeySequence>
#include <QLabel>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QStatusBar>
#include <QTextBlock>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "shell/ui/RichPane.h"
#include "text/GbCodec.h"
#include "text/IniFile.h"

namespace bazi::script::ui {

using shell::ui::FromUtf8;
using shell::ui::ToUtf8;

namespace {

constexpr std::string_view kSection = "edit";
constexpr std::uintmax_t kMaxEditBytes = 16u << 20;

bool HasNonAscii(std::string_view s) {
    for (const char c : s)
        if (static_cast<unsigned char>(c) >= 0x80) return true;
    return false;
}

}  // namespace

std::optional<std::string> ScriptFileText(std::string_view bytes, std::string* error) {
    while (!bytes.empty() && bytes.back() == '\0') bytes.remove_suffix(1);
    if (bytes.find('\0') != std::string_view::npos) {
        if (error) *error = "文件含有零字节，不是脚本文本";
        return std::nullopt;
    }
    std::optional<std::string> utf8;
    if (HasNonAscii(bytes) && text::IsValidUtf8(bytes)) {
        utf8 = std::string(bytes);
        if (utf8->starts_with("\xEF\xBB\xBF")) utf8->erase(0, 3);
    } else {
        utf8 = text::GbToUtf8(bytes);
        if (!utf8) {
            if (error) *error = "文件不是GB18030文本";
            return std::nullopt;
        }
    }
    std::string out;
    out.reserve(utf8->size());
    for (std::size_t i = 0; i < utf8->size(); ++i) {
        if ((*utf8)[i] == '\r' && i + 1 < utf8->size() && (*utf8)[i + 1] == '\n') continue;
        out += (*utf8)[i];
    }
    return out;
}

std::optional<std::string> ScriptFileBytes(std::string_view text, std::string* error) {
    std::string crlf;
    crlf.reserve(text.size() + text.size() / 16 + 1);
    for (const char c : text) {
        if (c == '\n') crlf += '\r';
        crlf += c;
    }
    std::optional<std::string> gb = text::Utf8ToGb(crlf);
    if (!gb) {
        if (error) *error = "脚本中有无法以GB18030保存的字符";
        return std::nullopt;
    }
    gb->push_back('\0');
    return gb;
}

TFrmScriptEdit::TFrmScriptEdit(std::filesystem::path file, text::IniFile& settings,
                               shell::ui::MessageFn messages, shell::ui::PaneDialogs& dialogs,
                               QWidget* parent)
    : QDialog(parent),
      file_(std::move(file)),
      settings_(settings),
      messages_(std::move(messages)),
      dialogs_(dialogs) {
    setObjectName(QStringLiteral("TFrmScriptEdit"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    resize(640, 480);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* bar = new QToolBar(this);
    const auto button = [&](const QString& glyph, const QColor& colour, const QString& hint) {
        auto* b = new QToolButton(bar);
        b->setIcon(shell::ui::GlyphIcon(glyph, colour));
        b->setToolTip(hint);
        bar->addWidget(b);
        return b;
    };
    ToolButton1 = button(QStringLiteral("存"), QColor(30, 90, 160), QStringLiteral("保存"));
    ToolButton2 = button(QStringLiteral("字"), QColor(46, 125, 50), QStringLiteral("设置字体"));
    bar->addSeparator();
    ToolButton4 = button(QStringLiteral("?"), QColor(120, 80, 40), QStringLiteral("解释语言"));
    layout->addWidget(bar);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setTabChangesFocus(false);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    layout->addWidget(Memo1, 1);
    auto* status = new QStatusBar(this);
    StatusText = new QLabel(status);
    status->addWidget(StatusText, 1);
    layout->addWidget(status);

    connect(ToolButton1, &QToolButton::clicked, this, &TFrmScriptEdit::Save);
    connect(ToolButton2, &QToolButton::clicked, this, &TFrmScriptEdit::ToolButton2Click);
    connect(ToolButton4, &QToolButton::clicked, this, [this] {
        if (openHelp) openHelp();
    });
    connect(Memo1, &QPlainTextEdit::cursorPositionChanged, this, &TFrmScriptEdit::Position);
    // Ctrl with S and no other modifier: Ctrl+Shift+S is another sequence.
    auto* save = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_S), this);
    save->setContext(Qt::WindowShortcut);
    connect(save, &QShortcut::activated, this, &TFrmScriptEdit::Save);
    ApplySettingsFont();
}

bool TFrmScriptEdit::Load() {
    std::string bytes;
    std::string error;
    std::optional<std::string> shown;
    if (text::ReadFileBytes(file_, kMaxEditBytes, bytes, &error))
        shown = ScriptFileText(bytes, &error);
    if (!shown) {
        messages_(QMessageBox::Critical, QStringLiteral("错误"),
                  QStringLiteral("无法读取脚本文件%1：%2")
                      .arg(QString::fromStdString(file_.string()), FromUtf8(error)),
                  QMessageBox::Ok);
        return false;
    }
    Memo1->setPlainText(FromUtf8(*shown));
    Memo1->document()->setModified(false);
    Memo1->setFocus();
    Position();
    return true;
}

void TFrmScriptEdit::ApplySettingsFont() {
    QFont f(FromUtf8(settings_.ReadString(kSection, "name", "宋体")));
    const int size = settings_.ReadInteger(kSection, "size", 10);
    f.setPointSize(size > 0 ? size : 10);
    f.setBold(settings_.ReadInteger(kSection, "style", 0) == 1);
    Memo1->setFont(f);
    QPalette p = Memo1->palette();
    p.setColor(QPalette::Text, shell::ui::ColourOfBgr(settings_.ReadInteger(kSection, "color", 0)));
    Memo1->setPalette(p);
}

void TFrmScriptEdit::Position() {
    const QTextCursor c = Memo1->textCursor();
    StatusText->setText(
        QStringLiteral("行=%1   列=%2").arg(c.blockNumber() + 1).arg(c.positionInBlock() + 1));
}

bool TFrmScriptEdit::Save() {
    std::string error;
    const std::optional<std::string> bytes = ScriptFileBytes(ToUtf8(Memo1->toPlainText()), &error);
    if (!bytes || !text::WriteFileAtomically(file_, *bytes, &error)) {
        messages_(QMessageBox::Critical, QStringLiteral("错误"),
                  QStringLiteral("无法保存脚本文件%1：%2")
                      .arg(QString::fromStdString(file_.string()), FromUtf8(error)),
                  QMessageBox::Ok);
        return false;
    }
    Memo1->document()->setModified(false);
    messages_(QMessageBox::Information, QStringLiteral("提示"), QString::fromUtf8(kSavedMessage),
              QMessageBox::Ok);
    return true;
}

void TFrmScriptEdit::ToolButton2Click() {
    QColor colour = Memo1->palette().color(QPalette::Text);
    const std::optional<QFont> chosen = dialogs_.ChooseFont(this, Memo1->font(), &colour);
    if (!chosen) return;
    // Only bold is kept: another style comes back regular.
    const bool bold =
        chosen->bold() && !chosen->italic() && !chosen->underline() && !chosen->strikeOut();
    QFont f(chosen->family());
    f.setPointSize(chosen->pointSize() > 0 ? chosen->pointSize() : 10);
    f.setBold(bold);
    Memo1->setFont(f);
    QPalette p = Memo1->palette();
    p.setColor(QPalette::Text, colour);
    Memo1->setPalette(p);
    std::string error;
    const bool written = settings_.Update(
        [&](text::IniFile& ini) {
            ini.WriteString(kSection, "name", ToUtf8(f.family()));
            ini.WriteInteger(kSection, "size", f.pointSize());
            ini.WriteInteger(kSection, "color", shell::ui::BgrOfColour(colour));
            ini.WriteInteger(kSection, "style", bold ? 1 : 0);
        },
        &error);
    if (!written)
        messages_(QMessageBox::Critical, QStringLiteral("错误"),
                  QStringLiteral("无法写入设置文件：") + FromUtf8(error), QMessageBox::Ok);
}

bool TFrmScriptEdit::MayClose() {
    if (!Memo1->document()->isModified()) return true;
    if (messages_(QMessageBox::Question, QStringLiteral("提示"),
                  QString::fromUtf8(kChangedQuestion),
                  QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return true;
    return Save();
}

void TFrmScriptEdit::closeEvent(QCloseEvent* event) {
    if (MayClose()) {
        asked_ = true;
        QDialog::closeEvent(event);
    } else {
        event->ignore();
    }
}

void TFrmScriptEdit::reject() {
    if (asked_ || MayClose()) {
        asked_ = true;
        QDialog::reject();
    }
}

}  // namespace bazi::script::ui
