#include "shell/ui/UntInfo.h"

#include <QButtonGroup>
#include <QLabel>
#include <QSignalBlocker>

#include "calendar/CYiDate.h"
#include "shell/Places.h"
#include "shell/ui/UntMain.h"

namespace bazi::shell::ui {

namespace {

QComboBox* List(QWidget* parent, int x, int y, int w) {
    auto* box = new QComboBox(parent);
    box->setGeometry(x, y, w, 22);
    return box;
}

}  // namespace

TFrmInfo::TFrmInfo(const std::filesystem::path& programFolder, const cases::CaseRecord& record,
                   SaveFn save, QWidget* parent)
    : QDialog(parent), folder_(programFolder), record_(record), save_(std::move(save)) {
    showMessage = MessageBoxesOver(this);
    setWindowTitle(QStringLiteral("命例信息"));
    setFixedSize(420, 330);
    CentreOnScreen(*this);

    EdtYear = new QLineEdit(this);
    EdtYear->setGeometry(12, 12, 50, 22);
    EdtYear->setMaxLength(4);
    UpDyear = new QSpinBox(this);
    UpDyear->setGeometry(62, 10, 17, 26);
    UpDyear->setRange(cases::kMinStoredYear, cases::kMaxStoredYear);
    UpDyear->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    connect(UpDyear, &QSpinBox::valueChanged, this,
            [this](int p) { EdtYear->setText(QString::number(YearOfUpDownPosition(p))); });
    cbom = List(this, 86, 12, 70);
    cbod = List(this, 162, 12, 70);
    cbos = List(this, 238, 12, 80);
    cbomin = List(this, 324, 12, 80);
    auto* calendarPanel = new QWidget(this);
    calendarPanel->setGeometry(12, 42, 200, 24);
    Rdogl = new QRadioButton(QStringLiteral("公历"), calendarPanel);
    Rdogl->move(0, 2);
    Rdonl = new QRadioButton(QStringLiteral("农历"), calendarPanel);
    Rdonl->move(56, 2);
    Chkrun = new QCheckBox(QStringLiteral("农历闰月"), this);
    Chkrun->move(130, 44);
    auto* sexPanel = new QWidget(this);
    sexPanel->setGeometry(238, 42, 170, 24);
    new QLabel(QStringLiteral("性别"), sexPanel);
    Rdona = new QRadioButton(QStringLiteral("男"), sexPanel);
    Rdona->move(40, 2);
    Rdonv = new QRadioButton(QStringLiteral("女"), sexPanel);
    Rdonv->move(90, 2);

    auto* nameLabel = new QLabel(QStringLiteral("姓名"), this);
    nameLabel->setGeometry(12, 76, 40, 20);
    Edtname = new QLineEdit(this);
    Edtname->setGeometry(52, 74, 90, 22);
    Edtname->setValidator(new GbBytesValidator(cases::kMaxNameBytes, Edtname));
    cbodiZ = List(this, 162, 74, 110);
    cbodiC = List(this, 284, 74, 120);
    connect(cbodiZ, &QComboBox::activated, this, [this] { cbodiZClick(); });

    auto* noteLabel = new QLabel(QStringLiteral("附加信息"), this);
    noteLabel->setGeometry(12, 104, 80, 20);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setGeometry(12, 124, 396, 160);
    LimitGbBytes(*Memo1, cases::kMaxNoteBytes);

    BtnSave = new QPushButton(QStringLiteral("保存"), this);
    BtnSave->setGeometry(232, 294, 80, 25);
    BtnClose = new QPushButton(QStringLiteral("关闭"), this);
    BtnClose->setGeometry(328, 294, 80, 25);
    connect(BtnSave, &QPushButton::clicked, this, [this] { BtnSaveClick(); });
    connect(BtnClose, &QPushButton::clicked, this, &QDialog::reject);

    FillBirthLists(Controls());
    for (std::string_view province : kProvinces) cbodiZ->addItem(FromUtf8(province));
    ShowInBirthControls(Controls(), record, [this] { cbodiZClick(); });
    SetMemoText(*Memo1, record.note);
}

BirthControls TFrmInfo::Controls() const {
    return {EdtYear, UpDyear, cbom,  cbod,  cbos,    cbomin, Rdogl,
            Rdonl,   Chkrun,  Rdona, Rdonv, Edtname, cbodiZ, cbodiC};
}

void TFrmInfo::cbodiZClick() {
    cbodiC->clear();
    for (const CityEntry& city : CitiesOf(folder_, cbodiZ->currentIndex()))
        cbodiC->addItem(city.name);
    if (cbodiC->count() > 0) cbodiC->setCurrentIndex(0);
}

std::optional<cases::CaseRecord> TFrmInfo::Edited() {
    if (Edtname->text().trimmed().isEmpty()) {
        showMessage(QMessageBox::Information, FromUtf8(cases::kHintTitle),
                    FromUtf8(cases::kEmptyNameMessage), QMessageBox::Ok);
        return std::nullopt;
    }
    bool ok = false;
    const int year = EdtYear->text().trimmed().toInt(&ok);
    if (!ok || year < cases::kMinStoredYear - 1 || year > cases::kMaxStoredYear || year == 0) {
        showMessage(QMessageBox::Warning, FromUtf8(cases::kYearTitle),
                    QString::fromUtf8(calendar::CYiDate::kMsgYearRange), QMessageBox::Ok);
        return std::nullopt;
    }
    const std::string note = MemoText(*Memo1);
    if (cases::TrimText(note).empty()) {
        showMessage(QMessageBox::Critical, FromUtf8(cases::kErrorTitle),
                    FromUtf8(cases::kEmptyNoteMessage), QMessageBox::Ok);
        return std::nullopt;
    }
    // The birth data as 排八字 reads it; category, longitude and latitude as stored.
    cases::CaseRecord edited =
        cases::RecordFromInput(ReadBirthControls(Controls(), year), record_.category, note);
    edited.recordNumber = record_.recordNumber;
    edited.longitude = record_.longitude;
    edited.latitude = record_.latitude;
    return edited;
}

bool TFrmInfo::BtnSaveClick() {
    if (showMessage(QMessageBox::Question, FromUtf8(cases::kHintTitle),
                    FromUtf8(cases::kConfirmEditQuestion),
                    QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return false;
    const std::optional<cases::CaseRecord> edited = Edited();
    if (!edited) return false;
    const cases::BookResult saved = save_(*edited);
    if (!saved.ok) {
        showMessage(QMessageBox::Critical, FromUtf8(saved.title), FromUtf8(saved.message),
                    QMessageBox::Ok);
        return false;
    }
    record_ = *edited;
    if (!saved.message.empty())
        showMessage(QMessageBox::Information, FromUtf8(saved.title), FromUtf8(saved.message),
                    QMessageBox::Ok);
    accept();
    return true;
}

}  // namespace bazi::shell::ui
