#include "shell/ui/UntSet.h"

#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QListWidgetItem>
#include <Qt>

#include "chart/ChartSettings.h"

namespace bazi::shell::ui {

namespace {

constexpr const char* kSection = chart::kSettingsSection;

// "1" for each checked item, "0" for the others, item by item.
std::string CheckedText(const QListWidget* list) {
    std::string text;
    for (int i = 0; i < list->count(); ++i)
        text += list->item(i)->checkState() == Qt::Checked ? '1' : '0';
    return text;
}

// Builds the items and checks item i when character i of `flags` is "1"; items
// beyond the end of `flags` stay unchecked.
void FillChecked(QListWidget* list, const QStringList& items, const std::string& flags) {
    list->clear();
    for (int i = 0; i < items.size(); ++i) {
        auto* item = new QListWidgetItem(items[i], list);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        const auto at = static_cast<std::size_t>(i);
        item->setCheckState(at < flags.size() && flags[at] == '1' ? Qt::Checked : Qt::Unchecked);
    }
}

QListWidget* NewCheckList(QWidget* parent, int left, int top, int width, int height) {
    auto* list = new QListWidget(parent);
    list->setGeometry(left, top, width, height);
    SetAccent(*list);
    return list;
}

}  // namespace

SetValues ReadSetValues(const text::IniFile& ini) {
    SetValues v;
    v.jp1 = ini.ReadString(kSection, "jp1", v.jp1);
    v.jp2 = ini.ReadString(kSection, "jp2", v.jp2);
    v.jp3 = ini.ReadString(kSection, "jp3", v.jp3);
    v.zishi = ini.ReadBool(kSection, "zishi", v.zishi);
    v.idate = ini.ReadInteger(kSection, "idate", v.idate);
    v.dst = ini.ReadBool(kSection, "dst", v.dst);
    v.pai = ini.ReadInteger(kSection, "pai", v.pai);
    v.selgua = ini.ReadInteger(kSection, "selgua", v.selgua);
    v.zhong = ini.ReadInteger(kSection, "zhong", v.zhong);
    v.yundate = ini.ReadInteger(kSection, "yundate", v.yundate);
    v.mgong = ini.ReadInteger(kSection, "mgong", v.mgong);
    v.biange = ini.ReadBool(kSection, "biange", v.biange);
    v.save = ini.ReadBool(kSection, "save", v.save);
    v.leftpos = ini.ReadInteger(kSection, "leftpos", v.leftpos);
    return v;
}

bool WriteSetValues(text::IniFile& ini, const SetValues& v, std::string* error) {
    return ini.Update(
        [&v](text::IniFile& f) {
            f.WriteInteger(kSection, "leftpos", v.leftpos);
            f.WriteString(kSection, "jp1", v.jp1);
            f.WriteString(kSection, "jp2", v.jp2);
            f.WriteString(kSection, "jp3", v.jp3);
            f.WriteBool(kSection, "zishi", v.zishi);
            f.WriteBool(kSection, "biange", v.biange);
            f.WriteInteger(kSection, "mgong", v.mgong);
            f.WriteInteger(kSection, "zhong", v.zhong);
            f.WriteInteger(kSection, "pai", v.pai);
            f.WriteInteger(kSection, "selgua", v.selgua);
            f.WriteBool(kSection, "save", v.save);
            f.WriteInteger(kSection, "idate", v.idate);
            f.WriteInteger(kSection, "yundate", v.yundate);
            f.WriteBool(kSection, "dst", v.dst);
        },
        error);
}

int ParseLeftPos(const QString& text) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : -1;
}

QString CheckLeftPos(int leftPos) {
    if (leftPos < 0 || leftPos > kMaxLeftPos) return QStringLiteral("文本左边距离在0-500之间");
    return {};
}

QStringList SectionItems(report::SectionBox box) {
    QStringList items;
    for (const report::ReportSection* section : report::SectionsOf(box))
        items << QString::fromUtf8(section->name.data(),
                                   static_cast<qsizetype>(section->name.size()));
    return items;
}

// ---- TFrmSet ----------------------------------------------------------------------

TFrmSet::TFrmSet(text::IniFile& settings, QWidget* parent) : QDialog(parent), settings_(settings) {
    showMessage = MessageBoxesOver(this);
    setWindowTitle(QStringLiteral("命稿预测选项设置"));
    setFont(QFont(QStringLiteral("宋体"), 9));
    setFixedSize(359, 394);
    CentreOnScreen(*this);

    chkbox1 = NewCheckList(this, 12, 11, 109, 142);
    chkbox2 = NewCheckList(this, 124, 13, 110, 140);
    chkbox3 = NewCheckList(this, 239, 14, 117, 139);

    auto* box = new QGroupBox(QStringLiteral("八字设置"), this);
    box->setGeometry(8, 160, 161, 127);
    chkzishi = new QCheckBox(QStringLiteral("区分夜子时、和早子时"), box);
    chkzishi->move(8, 24);
    auto* label = new QLabel(QStringLiteral("使用时间"), box);
    SetAccent(*label);
    label->move(9, 53);
    CboSelDate = new QComboBox(box);
    CboSelDate->addItems({"北京时间", "真太阳时", "地方时"});
    CboSelDate->setGeometry(64, 48, 81, 21);
    // Daylight-saving time comes back out before the time kind's correction.
    ChkDst = new QCheckBox(QStringLiteral("夏令时校正"), box);
    ChkDst->move(8, 76);
    ChkDst->setToolTip(QStringLiteral(
        "出生于实行夏令时的地区和时期时，先把钟表时间退回标准时间（按出生地所在的时区：内地、"
        "香港、澳门、台湾；未知地不校正）"));
    RdoHengPai = new QRadioButton(QStringLiteral("八字横排"), box);
    RdoHengPai->move(8, 100);
    RdoShuPai = new QRadioButton(QStringLiteral("八字竖排"), box);
    RdoShuPai->move(80, 100);

    RdoGua = new RadioGroupBox(QStringLiteral("终身卦设置"), {"用年干起", "用年支起"}, 2, this);
    RdoGua->setGeometry(176, 160, 177, 35);
    RdoZhong =
        new RadioGroupBox(QStringLiteral("八字称重定月份"), {"以节气定", "以农历定"}, 2, this);
    RdoZhong->setGeometry(176, 205, 177, 35);
    RdoYunDate =
        new RadioGroupBox(QStringLiteral("大运计算历法"), {"公历计算", "农历计算"}, 2, this);
    RdoYunDate->setGeometry(176, 248, 177, 35);
    RdoMingGong = new RadioGroupBox(QStringLiteral("命宫起法"), {"按节入起", "按中气起"}, 2, this);
    RdoMingGong->setGeometry(8, 294, 161, 49);
    for (RadioGroupBox* group : {RdoGua, RdoZhong, RdoYunDate, RdoMingGong})
        group->setButtonSpacing(2);

    auto* leftLabel = new QLabel(QStringLiteral("文本左边距离"), this);
    leftLabel->setGeometry(176, 320, 78, 16);
    leftLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    LedtLeftPos = new QLineEdit(this);
    LedtLeftPos->setMaxLength(3);
    LedtLeftPos->setGeometry(256, 318, 97, 20);
    leftLabel->setBuddy(LedtLeftPos);

    ChkSave = new QCheckBox(QStringLiteral("提示保存"), this);
    ChkSave->setGeometry(8, 348, 73, 17);
    ChkBianGe = new QCheckBox(QStringLiteral("变格时按格局取用神"), this);
    ChkBianGe->setGeometry(8, 370, 161, 17);

    Btnok = new QPushButton(QStringLiteral("确定"), this);
    Btnok->setGeometry(184, 358, 73, 25);
    Btnok->setDefault(true);
    Btncancel = new QPushButton(QStringLiteral("取消"), this);
    Btncancel->setGeometry(272, 358, 73, 25);
    connect(Btnok, &QPushButton::clicked, this, [this] { BtnokClick(); });
    connect(Btncancel, &QPushButton::clicked, this, &QDialog::reject);

    FormShow();
}

void TFrmSet::FormShow() {
    SetControlValues(ReadSetValues(settings_));
}

SetValues TFrmSet::ControlValues() const {
    SetValues v;
    v.jp1 = CheckedText(chkbox1);
    v.jp2 = CheckedText(chkbox2);
    v.jp3 = CheckedText(chkbox3);
    v.zishi = chkzishi->isChecked();
    v.idate = CboSelDate->currentIndex();
    v.dst = ChkDst->isChecked();
    v.pai = RdoHengPai->isChecked() ? 0 : 1;
    v.selgua = RdoGua->itemIndex();
    v.zhong = RdoZhong->itemIndex();
    v.yundate = RdoYunDate->itemIndex();
    v.mgong = RdoMingGong->itemIndex();
    v.biange = ChkBianGe->isChecked();
    v.save = ChkSave->isChecked();
    v.leftpos = ParseLeftPos(LedtLeftPos->text());
    return v;
}

void TFrmSet::SetControlValues(const SetValues& v) {
    FillChecked(chkbox1, SectionItems(report::SectionBox::Chart), v.jp1);
    FillChecked(chkbox2, SectionItems(report::SectionBox::Reading), v.jp2);
    FillChecked(chkbox3, SectionItems(report::SectionBox::Luck), v.jp3);
    chkzishi->setChecked(v.zishi);
    CboSelDate->setCurrentIndex(v.idate >= 0 && v.idate < CboSelDate->count() ? v.idate : -1);
    ChkDst->setChecked(v.dst);
    if (v.pai == 0)
        RdoHengPai->setChecked(true);
    else
        RdoShuPai->setChecked(true);
    RdoGua->setItemIndex(v.selgua);
    RdoZhong->setItemIndex(v.zhong);
    RdoYunDate->setItemIndex(v.yundate);
    RdoMingGong->setItemIndex(v.mgong);
    ChkBianGe->setChecked(v.biange);
    ChkSave->setChecked(v.save);
    LedtLeftPos->setText(QString::number(v.leftpos));
}

bool TFrmSet::BtnokClick() {
    const SetValues values = ControlValues();
    if (const QString message = CheckLeftPos(values.leftpos); !message.isEmpty()) {
        showMessage(QMessageBox::Critical, QStringLiteral("输入错误"), message, QMessageBox::Ok);
        LedtLeftPos->setFocus();
        return false;
    }
    std::string error;
    if (!WriteSetValues(settings_, values, &error)) {
        showMessage(QMessageBox::Critical, QStringLiteral("错误"), QString::fromStdString(error),
                    QMessageBox::Ok);
        return false;
    }
    accept();
    return true;
}

}  // namespace bazi::shell::ui
