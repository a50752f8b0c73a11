#include "shell/ui/UntSearch.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>
#include <string>
#include <string_view>

#include "shell/Places.h"

namespace bazi::shell::ui {

namespace {

// The boxes of the group 命盘特征, in the order of cases::Feature.
constexpr std::array<std::string_view, cases::kFeatureCount> kFeatureLabels = {
    "年柱", "月柱", "日柱", "时柱", "日干", "格局", "日元强弱", "用神", "神煞"};

constexpr std::string_view kAnyFeature = "不限";

}  // namespace

TFrmSearch::TFrmSearch(cases::CaseBook& book, cases::SearchCriteria& criteria,
                       cases::ChartCriteria& features, QWidget* parent)
    : QDialog(parent), book_(book), criteria_(criteria), features_(features) {
    showMessage = MessageBoxesOver(this);
    setWindowTitle(QStringLiteral("查找命例"));

    // The store's own conditions.
    auto* basic = new QGridLayout;
    RdoSex = new RadioGroupBox(QStringLiteral("性别"),
                               {QStringLiteral("不分"), QStringLiteral("男"), QStringLiteral("女")},
                               3, this);
    basic->addWidget(RdoSex, 0, 0, 1, 4);
    auto* province = new QVBoxLayout;
    province->addWidget(new QLabel(QStringLiteral("省份"), this));
    cbodiZ = new QComboBox(this);
    cbodiZ->addItem(QStringLiteral(" "));
    for (std::string_view name : kProvinces) cbodiZ->addItem(FromUtf8(name));
    province->addWidget(cbodiZ);
    basic->addLayout(province, 0, 4, Qt::AlignBottom);

    basic->addWidget(new QLabel(QStringLiteral("出生年从"), this), 1, 0);
    LedtY1 = new QLineEdit(this);
    LedtY1->setMaxLength(4);
    basic->addWidget(LedtY1, 1, 1);
    basic->addWidget(new QLabel(QStringLiteral("到"), this), 1, 2);
    LedtY2 = new QLineEdit(this);
    LedtY2->setMaxLength(4);
    basic->addWidget(LedtY2, 1, 3);

    basic->addWidget(new QLabel(QStringLiteral("类别"), this), 2, 0);
    CboFenLei = new QComboBox(this);
    CboFenLei->setEditable(true);
    CboFenLei->setInsertPolicy(QComboBox::NoInsert);
    CboFenLei->lineEdit()->setValidator(
        new GbBytesValidator(cases::kMaxCategoryBytes, CboFenLei->lineEdit()));
    for (const std::string& name : book_.ClassChoices()) CboFenLei->addItem(FromUtf8(name));
    basic->addWidget(CboFenLei, 2, 1, 1, 3);
    ChkClass = new QCheckBox(QStringLiteral("全字匹配"), this);
    basic->addWidget(ChkClass, 2, 4);

    basic->addWidget(new QLabel(QStringLiteral("姓名"), this), 3, 0);
    Edtname = new QLineEdit(this);
    Edtname->setValidator(new GbBytesValidator(cases::kMaxNameBytes, Edtname));
    basic->addWidget(Edtname, 3, 1, 1, 3);
    ChkName = new QCheckBox(QStringLiteral("全字匹配"), this);
    basic->addWidget(ChkName, 3, 4);
    basic->setRowStretch(4, 1);

    // 命盘特征: two label-and-box pairs to a row.
    auto* chart = new QGroupBox(QStringLiteral("命盘特征"), this);
    auto* grid = new QGridLayout(chart);
    for (std::size_t f = 0; f < CboFeature.size(); ++f) {
        const int row = static_cast<int>(f / 2);
        const int column = static_cast<int>(f % 2) * 2;
        grid->addWidget(new QLabel(FromUtf8(kFeatureLabels[f]), chart), row, column);
        QComboBox* box = new QComboBox(chart);
        box->addItem(FromUtf8(kAnyFeature));
        for (const std::string& name : cases::FeatureChoices(static_cast<cases::Feature>(f)))
            box->addItem(FromUtf8(name));
        grid->addWidget(box, row, column + 1);
        CboFeature[f] = box;
    }
    grid->setRowStretch(grid->rowCount(), 1);

    BtoAll = new QPushButton(QStringLiteral("全部"), this);
    BtnSearch = new QPushButton(QStringLiteral("查找"), this);
    BtnSearch->setDefault(true);
    BtoCancel = new QPushButton(QStringLiteral("关闭"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {BtoAll, BtnSearch, BtoCancel}) buttons->addWidget(b);
    buttons->addStretch();

    auto* conditions = new QHBoxLayout;
    conditions->addLayout(basic);
    conditions->addWidget(chart);
    auto* whole = new QVBoxLayout(this);
    whole->addLayout(conditions);
    whole->addLayout(buttons);
    // The dialog is as large as its contents ask, whatever the font, and no larger.
    whole->setSizeConstraint(QLayout::SetFixedSize);
    adjustSize();
    CentreOnScreen(*this);

    connect(BtoAll, &QPushButton::clicked, this, [this] { BtoAllClick(); });
    connect(BtnSearch, &QPushButton::clicked, this, [this] { BtnSearchClick(); });
    connect(BtoCancel, &QPushButton::clicked, this, [this] {
        showFound_ = false;
        reject();
    });

    // The conditions of the last search.
    const cases::SearchForm form = cases::FormFromCriteria(criteria_);
    RdoSex->setItemIndex(form.sex);
    cbodiZ->setCurrentIndex(
        form.provinceItem >= 0 && form.provinceItem < cbodiZ->count() ? form.provinceItem : 0);
    LedtY1->setText(FromUtf8(form.yearFrom));
    LedtY2->setText(FromUtf8(form.yearTo));
    CboFenLei->setEditText(FromUtf8(form.category));
    ChkClass->setChecked(form.categoryExact);
    Edtname->setText(FromUtf8(form.name));
    ChkName->setChecked(form.nameExact);
    for (std::size_t f = 0; f < CboFeature.size(); ++f) {
        const std::string name = cases::FeatureName(features_, static_cast<cases::Feature>(f));
        const int item = name.empty() ? 0 : CboFeature[f]->findText(FromUtf8(name));
        CboFeature[f]->setCurrentIndex(std::max(0, item));
    }
}

bool TFrmSearch::BtnSearchClick() {
    return Search(true);
}

bool TFrmSearch::BtoAllClick() {
    if (showMessage(QMessageBox::Question, FromUtf8(cases::kHintTitle),
                    FromUtf8(cases::kShowAllQuestion),
                    QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return false;
    RdoSex->setItemIndex(0);
    LedtY1->clear();
    LedtY2->clear();
    Edtname->clear();
    ChkName->setChecked(false);
    CboFenLei->setEditText(QString());
    ChkClass->setChecked(false);
    cbodiZ->setCurrentIndex(0);
    for (QComboBox* box : CboFeature) box->setCurrentIndex(0);
    return Search(false);
}

bool TFrmSearch::Search(bool ask) {
    cases::SearchForm form;
    form.sex = std::max(0, RdoSex->itemIndex());
    form.yearFrom = ToUtf8(LedtY1->text());
    form.yearTo = ToUtf8(LedtY2->text());
    form.provinceItem = std::max(0, cbodiZ->currentIndex());
    form.category = ToUtf8(CboFenLei->currentText());
    form.categoryExact = ChkClass->isChecked();
    form.name = ToUtf8(Edtname->text());
    form.nameExact = ChkName->isChecked();
    const cases::FormResult collected = cases::CriteriaFromForm(form);
    if (!collected.ok) {
        showMessage(QMessageBox::Warning, FromUtf8(collected.title), FromUtf8(collected.message),
                    QMessageBox::Ok);
        return false;
    }
    cases::ChartCriteria features;
    for (std::size_t f = 0; f < CboFeature.size(); ++f)
        if (CboFeature[f]->currentIndex() > 0)
            cases::SetFeature(features, static_cast<cases::Feature>(f),
                              ToUtf8(CboFeature[f]->currentText()));
    criteria_ = collected.criteria;
    features_ = features;

    // The scan runs here, on the window's thread, and so does bringing the chart index
    // up to date, which on a large store may compute many charts: the buttons are off
    // and the cursor waits meanwhile.
    for (QPushButton* b : {BtoAll, BtnSearch, BtoCancel}) b->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const cases::BookResult result = book_.Find(criteria_, features_, found_);
    QApplication::restoreOverrideCursor();
    for (QPushButton* b : {BtoAll, BtnSearch, BtoCancel}) b->setEnabled(true);

    if (!result.ok) {
        showMessage(QMessageBox::Information, FromUtf8(result.title), FromUtf8(result.message),
                    QMessageBox::Ok);
        return false;
    }
    if (ask && showMessage(QMessageBox::Question, FromUtf8(result.title), FromUtf8(result.message),
                           QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return false;
    showFound_ = true;
    accept();
    return true;
}

}  // namespace bazi::shell::ui
