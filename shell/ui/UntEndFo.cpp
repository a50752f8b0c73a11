#include "shell/ui/UntEndFo.h"

#include <QFont>
#include <QLabel>
#include <QStringList>
#include <system_error>

#include "chart/ChartSettings.h"
#include "text/GbCodec.h"

namespace bazi::shell::ui {

std::filesystem::path EndInfoPath(const std::filesystem::path& programFolder) {
    return programFolder / "dat" / "EndInfo.txt";
}

QString EndInfoMemoText(std::string_view fileText) {
    QString text = QString::fromUtf8(fileText.data(), static_cast<qsizetype>(fileText.size()));
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QChar('\r'), QChar('\n'));
    if (text.endsWith(QChar('\n'))) text.chop(1);
    return text;
}

std::string EndInfoFileText(const QString& memoText) {
    std::string out;
    QStringList lines = memoText.split(QChar('\n'));
    // A memo ending in a line break has no further, empty line.
    if (lines.size() > 1 && lines.back().isEmpty()) lines.removeLast();
    for (const QString& line : lines) {
        out += line.toStdString();
        out += "\r\n";
    }
    return out;
}

TFrmEndfo::TFrmEndfo(const std::filesystem::path& programFolder, text::IniFile& settings,
                     QWidget* parent)
    : QDialog(parent), folder_(programFolder), settings_(settings) {
    showMessage = MessageBoxesOver(this);
    setWindowTitle(QStringLiteral("编辑尾部信息"));
    setFixedSize(457, 261);
    CentreOnScreen(*this);

    auto* label = new QLabel(QStringLiteral("命稿尾部信息"), this);
    QFont labelFont(QStringLiteral("宋体"));
    labelFont.setPixelSize(14);
    label->setFont(labelFont);
    SetAccent(*label);
    label->setGeometry(16, 6, 200, 16);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setGeometry(16, 24, 433, 193);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ChkAuto = new QCheckBox(QStringLiteral("加入到命稿尾部"), this);
    ChkAuto->setGeometry(16, 224, 150, 25);
    Btnok = new QPushButton(QStringLiteral("确定"), this);
    Btnok->setGeometry(176, 224, 65, 25);
    Btncancel = new QPushButton(QStringLiteral("取消"), this);
    Btncancel->setGeometry(384, 224, 65, 25);
    connect(Btnok, &QPushButton::clicked, this, [this] { BtnokClick(); });
    connect(Btncancel, &QPushButton::clicked, this, &QDialog::reject);

    FormShow();
}

void TFrmEndfo::FormShow() {
    Memo1->clear();
    const auto path = EndInfoPath(folder_);
    std::error_code ec;
    if (std::filesystem::exists(path, ec)) {
        std::string error;
        if (const auto text = text::ReadGbFile(path, kMaxEndInfoBytes, &error))
            Memo1->setPlainText(EndInfoMemoText(*text));
        else
            showMessage(QMessageBox::Critical, QStringLiteral("错误"),
                        QString::fromStdString(error), QMessageBox::Ok);
    }
    ChkAuto->setChecked(settings_.ReadBool(chart::kSettingsSection, "endinfo", false));
}

bool TFrmEndfo::BtnokClick() {
    const QString memo = Memo1->toPlainText();
    if (memo.isEmpty()) {
        showMessage(QMessageBox::Information, QStringLiteral("信息"),
                    QStringLiteral("输入不能为空"), QMessageBox::Ok);
        Memo1->setFocus();
        return false;
    }
    std::string error;
    std::error_code ec;
    std::filesystem::create_directories(EndInfoPath(folder_).parent_path(), ec);
    if (!text::WriteGbFile(EndInfoPath(folder_), EndInfoFileText(memo), &error) ||
        !settings_.WriteBool(chart::kSettingsSection, "endinfo", ChkAuto->isChecked(), &error)) {
        showMessage(QMessageBox::Critical, QStringLiteral("错误"), QString::fromStdString(error),
                    QMessageBox::Ok);
        return false;
    }
    accept();
    return true;
}

}  // namespace bazi::shell::ui
