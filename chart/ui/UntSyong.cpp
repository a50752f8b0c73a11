#include "chart/ui/UntSyong.h"

#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "calendar/Names.h"
#include "chart/Strength.h"

namespace bazi::chart::ui {

namespace {

QString Text(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

constexpr std::size_t At(int i) {
    return static_cast<std::size_t>(i);
}

}  // namespace

QString RoleItemLabel(int dayStem, int group) {
    const int de = calendar::StemElement(dayStem);
    return Text(calendar::TenGodGroupName(group)) + QChar('-') +
           Text(calendar::ElementName((de + group) % calendar::kElements));
}

QString StrengthLabel(int dayStem, int god) {
    const int stem = calendar::StemOfTenGod(dayStem, god);
    return Text(calendar::TenGodName(god)) + Text(calendar::StemName(stem)) +
           Text(calendar::ElementName(calendar::StemElement(stem)));
}

std::int16_t ReadStrengthText(const QString& text) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? static_cast<std::int16_t>(value) : std::int16_t{-1};
}

bool ConfirmOverride(const OverrideControls& controls, YongOverride& buffer, int& badEdit,
                     QString& message) {
    badEdit = -1;
    for (int g = 0; g < kTenGods; ++g) {
        const std::int16_t v = ReadStrengthText(controls.strengths[At(g)]);
        if (v < 0) {
            message = QStringLiteral("请输入0至999之间的数");
            badEdit = g;
            return false;
        }
        buffer[At(g)] = v;
    }
    YongOverride candidate = buffer;
    for (int r = 0; r < kRoleGroups; ++r)
        candidate[At(10 + r)] = static_cast<std::int16_t>(controls.roleGroups[At(r)]);
    candidate[15] = static_cast<std::int16_t>((candidate[15] & 0xFF00) | (controls.level & 0xFF));
    std::string why;
    if (controls.level < 0 || !ValidateYongOverride(candidate, why)) {
        if (why.empty()) why = "请为日元选择从旺至从弱之间的一级";
        message = QString::fromStdString(why);
        return false;
    }
    buffer = candidate;
    message.clear();
    return true;
}

// ---- TFrmSetYong --------------------------------------------------------------------

TFrmSetYong::TFrmSetYong(YongOverride& buffer, QWidget* parent) : QDialog(parent), buffer_(buffer) {
    showMessage = shell::ui::MessageBoxesOver(this);
    setWindowTitle(QStringLiteral("设定用神"));
    setFont(QFont(QStringLiteral("宋体"), 9));

    auto* layout = new QVBoxLayout(this);
    auto* rolesRow = new QHBoxLayout;
    const QStringList blank(kRoleGroups, QString());
    std::array<shell::ui::RadioGroupBox*, kRoleGroups> groups{};
    for (int r = 0; r < kRoleGroups; ++r) {
        groups[At(r)] = new shell::ui::RadioGroupBox(Text(RoleName(r)), blank, 1, this);
        rolesRow->addWidget(groups[At(r)]);
    }
    RdoYong = groups[0];
    RdoXi = groups[1];
    RdoJi = groups[2];
    RdoChou = groups[3];
    RdoXian = groups[4];
    layout->addLayout(rolesRow);

    QStringList levels;
    for (int l = 0; l < kYongLevels; ++l) levels << Text(YongLevelName(l));
    RdoRi = new shell::ui::RadioGroupBox(QStringLiteral("日元"), levels, kYongLevels, this);
    layout->addWidget(RdoRi);

    auto* edits = new QGridLayout;
    for (int g = 0; g < kTenGods; ++g) {
        LedtLabel[At(g)] = new QLabel(this);
        Ledt[At(g)] = new QLineEdit(this);
        Ledt[At(g)]->setMaxLength(3);
        Ledt[At(g)]->setFixedWidth(40);
        LedtLabel[At(g)]->setBuddy(Ledt[At(g)]);
        const int row = g / 5;
        const int column = 2 * (g % 5);
        edits->addWidget(LedtLabel[At(g)], 2 * row, column, 1, 2);
        edits->addWidget(Ledt[At(g)], 2 * row + 1, column, 1, 2);
    }
    layout->addLayout(edits);

    auto* note = new QLabel(QStringLiteral("重设以上参数将改变软件的判断。"), this);
    note->setStyleSheet("color: blue;");
    layout->addWidget(note);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    BitBtn2 = new QPushButton(QStringLiteral("设定"), this);
    BitBtn2->setDefault(true);
    BitBtn1 = new QPushButton(QStringLiteral("取消"), this);
    buttons->addWidget(BitBtn2);
    buttons->addWidget(BitBtn1);
    layout->addLayout(buttons);
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);

    FormShow();
}

void TFrmSetYong::FormShow() {
    const int day = buffer_[16];
    QStringList items;
    for (int k = 0; k < kRoleGroups; ++k) items << RoleItemLabel(day, k);
    const auto groups = roles();
    for (int r = 0; r < kRoleGroups; ++r) {
        groups[At(r)]->setItems(items);
        groups[At(r)]->setItemIndex(buffer_[At(10 + r)]);
    }
    RdoRi->setItemIndex(buffer_[15] & 0xFF);
    for (int g = 0; g < kTenGods; ++g) {
        LedtLabel[At(g)]->setText(StrengthLabel(day, g));
        Ledt[At(g)]->setText(QString::number(buffer_[At(g)]));
    }
}

OverrideControls TFrmSetYong::Controls() const {
    OverrideControls c;
    for (int g = 0; g < kTenGods; ++g) c.strengths[At(g)] = Ledt[At(g)]->text();
    const auto groups = roles();
    for (int r = 0; r < kRoleGroups; ++r) c.roleGroups[At(r)] = groups[At(r)]->itemIndex();
    c.level = RdoRi->itemIndex();
    return c;
}

bool TFrmSetYong::BitBtn2Click() {
    int badEdit = -1;
    QString message;
    if (!ConfirmOverride(Controls(), buffer_, badEdit, message)) {
        showMessage(QMessageBox::Critical, QStringLiteral("分数无效"), message, QMessageBox::Ok);
        if (badEdit >= 0) Ledt[At(badEdit)]->setFocus();
        return false;
    }
    accept();
    return true;
}

}  // namespace bazi::chart::ui
