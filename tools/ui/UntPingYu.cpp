#include "tools/ui/UntPingYu.h"

#include <QFont>
#include <QLabel>
#include <QListWidget>
#include <QPalette>
#include <QPlainTextEdit>
#include <string>

#include "shell/VerdictBook.h"

namespace bazi::tools::ui {

namespace {

QString Q(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

QFont Song14() {
    QFont font(QStringLiteral("宋体"));
    font.setPixelSize(14);
    return font;
}

void SetTextColour(QWidget& widget, QPalette::ColorRole role, const QColor& colour) {
    QPalette p = widget.palette();
    p.setColor(role, colour);
    widget.setPalette(p);
}

}  // namespace

// A tool window of the main window stays above it on every window system, which a
// stays-on-top hint alone does not. The customised title bar has the close button only.
TFrmPingYu::TFrmPingYu(const std::filesystem::path& programFolder, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint) {
    setWindowTitle(QStringLiteral("八字断语"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(357, 235);

    Label1 = new QLabel(QStringLiteral("分类"), this);
    Label1->move(8, 8);
    SetTextColour(*Label1, QPalette::WindowText, Qt::magenta);

    lstsel = new QListWidget(this);
    lstsel->setObjectName(QStringLiteral("lstsel"));
    lstsel->setGeometry(8, 24, 81, 201);
    lstsel->setFont(Song14());
    lstsel->setCursor(Qt::PointingHandCursor);
    SetTextColour(*lstsel, QPalette::Text, Qt::blue);

    Memlst = new QPlainTextEdit(this);
    Memlst->setObjectName(QStringLiteral("Memlst"));
    Memlst->setGeometry(96, 24, 249, 201);
    Memlst->setReadOnly(true);
    Memlst->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    const auto path = shell::VerdictBookPath(programFolder);
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        Memlst->setPlainText(QStringLiteral("没有断语文件 dat/bzpingyu.dat。"));
        return;
    }
    std::string error;
    book_ = text::IniFile::Open(path, &error);
    if (!book_) {
        Memlst->setPlainText(QStringLiteral("断语文件 dat/bzpingyu.dat 读不出：") + Q(error));
        return;
    }
    for (const std::string_view topic : shell::kVerdictTopics) lstsel->addItem(Q(topic));
    connect(lstsel, &QListWidget::currentRowChanged, this, &TFrmPingYu::lstselClick);
    lstsel->setCurrentRow(0);
}

void TFrmPingYu::lstselClick() {
    const int row = lstsel->currentRow();
    if (!book_ || row < 0 || row >= shell::kVerdictTopicCount) {
        Memlst->clear();
        return;
    }
    Memlst->setPlainText(
        Q(shell::VerdictTopicText(*book_, shell::kVerdictTopics[static_cast<std::size_t>(row)])));
}

}  // namespace bazi::tools::ui
