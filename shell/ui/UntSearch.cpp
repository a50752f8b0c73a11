#include "shell/ui/UntSearch.h"

#include <QApplication>
#include <QLabel>

#include "shell/Places.h"

namespace bazi::shell::ui {

TFrmSearch::TFrmSearch(cases::CaseBook& book, cases::SearchCriteria& criteria, QWidget* parent)
    : QDialog(parent), book_(book), criteria_(criteria) {
    showMessage = MessageBoxesOver(this);
    setWindowTitle(QStringLiteral("查找命例"));
    setFixedSize(360, 230);
    CentreOnScreen(*this);

    RdoSex = new RadioGroupBox(QStringLiteral("性别"),
                               {QStringLiteral("不分"), QStringLiteral("男"), QStringLiteral("女")},
                               3, this);
    RdoSex->setGeometry(12, 6, 220, 44);
    auto* provinceLabel = new QLabel(QStringLiteral("省份"), this);
    provinceLabel->setGeometry(244, 6, 60, 18);
    cbodiZ = new QComboBox(this);
    cbodiZ->setGeometry(244, 24, 104, 22);
    cbodiZ->addItem(QStringLiteral(" "));
    for (std::string_view province : kProvinces) cbodiZ->addItem(FromUtf8(province));

    auto* fromLabel = new QLabel(QStringLiteral("出生年从"), this);
    fromLabel->setGeometry(12, 60, 60, 20);
    LedtY1 = new QLineEdit(this);
    LedtY1->setGeometry(74, 58, 60, 22);
    LedtY1->setMaxLength(4);
    auto* toLabel = new QLabel(QStringLiteral("到"), this);
    toLabel->setGeometry(142, 60, 20, 20);
    LedtY2 = new QLineEdit(this);
    LedtY2->setGeometry(164, 58, 60, 22);
    LedtY2->setMaxLength(4);

    auto* classLabel = new QLabel(QStringLiteral("类别"), this);
    classLabel->setGeometry(12, 94, 40, 20);
    CboFenLei = new QComboBox(this);
    CboFenLei->setEditable(true);
    CboFenLei->setInsertPolicy(QComboBox::NoInsert);
    CboFenLei->setGeometry(56, 92, 168, 22);
    CboFenLei->lineEdit()->setValidator(
        new GbBytesValidator(cases::kMaxCategoryBytes, CboFenLei->lineEdit()));
    for (const std::string& name : book_.ClassChoices()) CboFenLei->addItem(FromUtf8(name));
    ChkClass = new QCheckBox(QStringLiteral("全字匹配"), this);
    ChkClass->setGeometry(236, 92, 110, 22);

    auto* nameLabel = new QLabel(QStringLiteral("姓名"), this);
    nameLabel->setGeometry(12, 128, 40, 20);
    Edtname = new QLineEdit(this);
    Edtname->setGeometry(56, 126, 168, 22);
    Edtname->setValidator(new GbBytesValidator(cases::kMaxNameBytes, Edtname));
    ChkName = new QCheckBox(QStringLiteral("全字匹配"), this);
    ChkName->setGeometry(236, 126, 110, 22);

    BtoAll = new QPushButton(QStringLiteral("全部"), this);
    BtoAll->setGeometry(40, 190, 80, 26);
    BtnSearch = new QPushButton(QStringLiteral("查找"), this);
    BtnSearch->setGeometry(140, 190, 80, 26);
    BtnSearch->setDefault(true);
    BtoCancel = new QPushButton(QStringLiteral("关闭"), this);
    BtoCancel->setGeometry(240, 190, 80, 26);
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
    criteria_ = collected.criteria;

    // The scan runs here, on the window's thread: the buttons are off and the cursor
    // waits meanwhile.
    for (QPushButton* b : {BtoAll, BtnSearch, BtoCancel}) b->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const cases::BookResult result = book_.Find(criteria_, found_);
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
