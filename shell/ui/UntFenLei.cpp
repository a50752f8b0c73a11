#include "shell/ui/UntFenLei.h"

#include <QLabel>
#include <QLineEdit>

#include "cases/CaseBook.h"

namespace bazi::shell::ui {

TFrmFenLei::TFrmFenLei(const std::vector<std::string>& choices, QWidget* parent) : QDialog(parent) {
    showMessage = MessageBoxesOver(this);
    setWindowTitle(QStringLiteral("分类保存"));
    setFixedSize(330, 250);
    CentreOnScreen(*this);

    auto* classLabel = new QLabel(QStringLiteral("类别"), this);
    classLabel->setGeometry(12, 14, 40, 20);
    CboFenLei = new QComboBox(this);
    CboFenLei->setObjectName(QStringLiteral("CboFenLei"));
    CboFenLei->setEditable(true);
    CboFenLei->setInsertPolicy(QComboBox::NoInsert);
    CboFenLei->setGeometry(56, 12, 160, 22);
    CboFenLei->lineEdit()->setValidator(
        new GbBytesValidator(cases::kMaxCategoryBytes, CboFenLei->lineEdit()));
    for (const std::string& name : choices) CboFenLei->addItem(FromUtf8(name));
    // The first name; with an empty list the default name, so that the first save of
    // a new store needs no typing.
    if (CboFenLei->count() > 0)
        CboFenLei->setCurrentIndex(0);
    else
        CboFenLei->setEditText(FromUtf8(cases::kDefaultCategory));

    auto* noteLabel = new QLabel(QStringLiteral("附加信息"), this);
    noteLabel->setGeometry(12, 42, 80, 20);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(12, 62, 306, 140);
    SetMemoText(*Memo1, cases::kNoteStart);
    LimitGbBytes(*Memo1, kFenLeiNoteBytes);
    Memo1->moveCursor(QTextCursor::End);

    BtnOk = new QPushButton(QStringLiteral("确定"), this);
    BtnOk->setGeometry(150, 214, 75, 25);
    BtnOk->setDefault(true);
    BtnCancel = new QPushButton(QStringLiteral("取消"), this);
    BtnCancel->setGeometry(240, 214, 75, 25);
    connect(BtnOk, &QPushButton::clicked, this, [this] { BtnOkClick(); });
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

std::string TFrmFenLei::Category() const {
    return cases::TrimText(CboFenLei->currentText().toUtf8().toStdString());
}

std::string TFrmFenLei::Note() const {
    return cases::TrimText(MemoText(*Memo1));
}

bool TFrmFenLei::BtnOkClick() {
    const char* problem = Category().empty() ? cases::kEmptyCategoryMessage.data()
                          : Note().empty()   ? cases::kEmptyNoteMessage.data()
                                             : nullptr;
    if (problem) {
        showMessage(QMessageBox::Critical, FromUtf8(cases::kErrorTitle), QString::fromUtf8(problem),
                    QMessageBox::Ok);
        return false;
    }
    accept();
    return true;
}

}  // namespace bazi::shell::ui
