#include "shell/ui/UntDiLi.h"

#include <QFont>
#include <QLabel>
#include <charconv>
#include <cstdio>

#include "shell/Places.h"
#include "text/GbCodec.h"
#include "text/GbText.h"

namespace bazi::shell::ui {

namespace {

constexpr int kBadDegrees = -300;  // an unreadable degrees edit
constexpr int kBadMinutes = -1;    // an unreadable minutes edit

int EditInteger(const QString& text, int bad) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : bad;
}

std::string Utf8(const QString& s) {
    return s.toStdString();
}

QLineEdit* NewEdit(QWidget* parent, int left, int top, int maxLength, const QString& unit) {
    auto* edit = new QLineEdit(parent);
    edit->setMaxLength(maxLength);
    edit->setGeometry(left, top, 32, 20);
    auto* label = new QLabel(unit, parent);
    label->setGeometry(left + 34, top + 2, 14, 16);
    label->setBuddy(edit);
    return edit;
}

}  // namespace

std::filesystem::path PlacesPath(const std::filesystem::path& programFolder) {
    return programFolder / "dat" / "dili.ini";
}

QString BuildPlaceValue(const QString& jingDu, const QString& jingFen, const QString& weiDu,
                        const QString& weiFen, std::string& value) {
    const int d1 = EditInteger(jingDu, kBadDegrees);
    const int m1 = EditInteger(jingFen, kBadMinutes);
    if (d1 < -179 || d1 > 179 || m1 < 0 || m1 > 59)
        return QStringLiteral("经度在-180到180之间，分数在0-60之间");
    const int d2 = EditInteger(weiDu, kBadDegrees);
    const int m2 = EditInteger(weiFen, kBadMinutes);
    if (d2 < -89 || d2 > 89 || m2 < 0 || m2 > 59)
        return QStringLiteral("纬度在-90到90之间，分数在0-60之间");
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%d:%d*%d:%d", d1, m1, d2, m2);
    value = buffer;
    return {};
}

QString CheckPlaceName(std::string_view province, std::string_view name) {
    if (name.find_first_of("=[];\r\n") != std::string_view::npos)
        return QStringLiteral("市县名不能含有 =、[、]、; 或换行");
    if (!text::IsValidUtf8(name) || !text::Utf8ToGb(name))
        return QStringLiteral("市县名含有无法保存的字符");
    const QString typed = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
    if (typed.size() > kMaxPlaceNameChars)
        return QStringLiteral("市县名不能超过%1个字").arg(kMaxPlaceNameChars);
    if (text::gbWidth(province) + 1 + text::gbWidth(name) > kMaxPlaceBytes)
        return QStringLiteral("地名太长：省名和市县名合计不能超过%1字节（一个汉字算2字节）")
            .arg(kMaxPlaceBytes - 1);
    return {};
}

TFrmDiLi::TFrmDiLi(const std::filesystem::path& programFolder, QWidget* parent)
    : QDialog(parent), folder_(programFolder) {
    showMessage = MessageBoxesOver(this);
    setWindowTitle(QStringLiteral("经纬度设置"));
    setFont(QFont(QStringLiteral("宋体"), 9));
    setFixedSize(300, 114);

    CboSheng = new QComboBox(this);
    CboSheng->setGeometry(8, 16, 89, 20);
    CboSheng->setMaxVisibleItems(18);
    CboShi = new QComboBox(this);
    CboShi->setGeometry(8, 48, 89, 20);
    CboShi->setMaxVisibleItems(18);

    auto* jing = new QLabel(QStringLiteral("经度"), this);
    jing->setGeometry(104, 28, 30, 16);
    LedtJingDu = NewEdit(this, 136, 24, 3, QStringLiteral("度"));
    LedtJingDu->setText(QStringLiteral("120"));
    LedtJingFen = NewEdit(this, 184, 24, 2, QStringLiteral("分"));
    auto* wei = new QLabel(QStringLiteral("纬度"), this);
    wei->setGeometry(104, 52, 30, 16);
    LedtWeiDu = NewEdit(this, 136, 48, 2, QStringLiteral("度"));
    LedtWeiFen = NewEdit(this, 184, 48, 2, QStringLiteral("分"));

    BtoEdit = new QPushButton(QStringLiteral("修改"), this);
    BtoEdit->setGeometry(240, 32, 49, 25);
    BtoDel = new QPushButton(QStringLiteral("删除"), this);
    BtoDel->setGeometry(8, 80, 49, 25);
    auto* nameLabel = new QLabel(QStringLiteral("新市或县名"), this);
    nameLabel->setGeometry(60, 82, 74, 16);
    nameLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    LedtShiName = new QLineEdit(QStringLiteral("市县名"), this);
    LedtShiName->setMaxLength(kMaxPlaceNameChars);
    LedtShiName->setGeometry(136, 80, 73, 20);
    nameLabel->setBuddy(LedtShiName);
    BtoAdd = new QPushButton(QStringLiteral("增加"), this);
    BtoAdd->setGeometry(216, 76, 49, 25);

    connect(CboSheng, &QComboBox::activated, this, [this] { CboShengClick(); });
    connect(CboShi, &QComboBox::activated, this, [this] { CboShiClick(); });
    connect(BtoEdit, &QPushButton::clicked, this, [this] { BtoEditClick(); });
    connect(BtoDel, &QPushButton::clicked, this, [this] { BtoDelClick(); });
    connect(BtoAdd, &QPushButton::clicked, this, [this] { BtoAddClick(); });

    FormCreate();
}

void TFrmDiLi::FormCreate() {
    std::string error;
    places_ = text::IniFile::Open(PlacesPath(folder_), &error);
    if (!places_)
        showMessage(QMessageBox::Critical, QStringLiteral("错误"), QString::fromStdString(error),
                    QMessageBox::Ok);
    CboSheng->clear();
    for (int i = 0; i < kDialogProvinces; ++i) {
        const std::string_view name = kProvinces[i];
        CboSheng->addItem(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
    }
    CboSheng->setCurrentIndex(0);
    CboShengClick();
}

void TFrmDiLi::CboShengClick() {
    CboShi->clear();
    if (!places_ || CboSheng->currentIndex() < 0) return;
    const std::string province = Utf8(CboSheng->currentText());
    for (const auto& [key, value] : places_->ReadSectionValues(province))
        if (SplitPlaceValue(value)) CboShi->addItem(QString::fromStdString(key));
    if (CboShi->count() > 0) {
        CboShi->setCurrentIndex(0);
        CboShiClick();
    }
}

void TFrmDiLi::CboShiClick() {
    if (!places_ || CboShi->currentIndex() < 0) return;
    const std::string value = places_->ReadString(Utf8(CboSheng->currentText()),
                                                  Utf8(CboShi->currentText()), kDefaultPlaceValue);
    const auto parts = SplitPlaceValue(value);
    if (!parts) return;
    LedtJingDu->setText(QString::fromStdString(parts->jingDu));
    LedtJingFen->setText(QString::fromStdString(parts->jingFen));
    LedtWeiDu->setText(QString::fromStdString(parts->weiDu));
    LedtWeiFen->setText(QString::fromStdString(parts->weiFen));
}

bool TFrmDiLi::WriteCity(const std::string& province, const std::string& city) {
    std::string value;
    if (const QString message = BuildPlaceValue(LedtJingDu->text(), LedtJingFen->text(),
                                                LedtWeiDu->text(), LedtWeiFen->text(), value);
        !message.isEmpty()) {
        showMessage(QMessageBox::Critical, QStringLiteral("输入错误"), message, QMessageBox::Ok);
        return false;
    }
    std::string error;
    if (!places_->WriteString(province, city, value, &error)) {
        showMessage(QMessageBox::Critical, QStringLiteral("错误"), QString::fromStdString(error),
                    QMessageBox::Ok);
        return false;
    }
    return true;
}

void TFrmDiLi::Done() {
    showMessage(QMessageBox::Information, QStringLiteral("提示"), QStringLiteral("完成"),
                QMessageBox::Ok);
}

bool TFrmDiLi::BtoEditClick() {
    if (!places_ || CboShi->currentIndex() < 0) return false;
    if (!WriteCity(Utf8(CboSheng->currentText()), Utf8(CboShi->currentText()))) return false;
    Done();
    return true;
}

bool TFrmDiLi::BtoDelClick() {
    if (!places_ || CboShi->currentIndex() < 0) return false;
    const QString province = CboSheng->currentText();
    const QString city = CboShi->currentText();
    const QString question =
        QStringLiteral("确定要删除\"") + province + city + QStringLiteral("\"吗？");
    if (showMessage(QMessageBox::Warning, QStringLiteral("注意"), question,
                    QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return false;
    std::string error;
    if (!places_->DeleteKey(Utf8(province), Utf8(city), &error)) {
        showMessage(QMessageBox::Critical, QStringLiteral("错误"), QString::fromStdString(error),
                    QMessageBox::Ok);
        return false;
    }
    {
        // No city is selected afterwards, and the coordinate boxes no longer show
        // the deleted city's values.
        const QSignalBlocker block(CboShi);
        CboShi->removeItem(CboShi->currentIndex());
        CboShi->setCurrentIndex(-1);
    }
    for (QLineEdit* box : {LedtJingDu, LedtJingFen, LedtWeiDu, LedtWeiFen}) box->clear();
    Done();
    return true;
}

bool TFrmDiLi::BtoAddClick() {
    if (!places_ || CboSheng->currentIndex() < 0) return false;
    const std::string province = Utf8(CboSheng->currentText());
    const std::string name = Utf8(LedtShiName->text().trimmed());
    if (name.empty()) return false;
    if (const QString message = CheckPlaceName(province, name); !message.isEmpty()) {
        showMessage(QMessageBox::Critical, QStringLiteral("输入错误"), message, QMessageBox::Ok);
        LedtShiName->setFocus();
        return false;
    }
    const bool exists = places_->ValueExists(province, name);
    if (exists && showMessage(QMessageBox::Warning, QStringLiteral("注意"),
                              QStringLiteral("已有这个地方的地理数据，要覆盖吗？"),
                              QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return false;
    if (!WriteCity(province, name)) return false;
    // An overwritten city is listed already, unless its old value was skipped.
    const QString shown = QString::fromStdString(name);
    if (!exists || CboShi->findText(shown) < 0) CboShi->addItem(shown);
    Done();
    return true;
}

}  // namespace bazi::shell::ui
