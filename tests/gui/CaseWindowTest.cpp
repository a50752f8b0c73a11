// The case records in the main window: the tree built from the store at start-up,
// 存新/存旧, opening, editing, moving and deleting cases, the categories, the search
// dialog and the history items, each with the faults that lose or misplace a case.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeView>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "cases/CaseBook.h"
#include "picture/Render.h"
#include "shell/ui/CaseTreeModel.h"
#include "shell/ui/PictureView.h"
#include "shell/ui/RichPane.h"
#include "shell/ui/UntFenLei.h"
#include "shell/ui/UntInfo.h"
#include "shell/ui/UntMain.h"
#include "shell/ui/UntSearch.h"
#include "tests/gui/MainWindowFixture.h"
#include "text/IniFile.h"
#include "text/Rtf.h"

namespace {

namespace fs = std::filesystem;
using bazi::cases::CaseBook;
using bazi::cases::CaseRecord;
using bazi::shell::ui::CaseTreeModel;
using bazi::shell::ui::TFrmFenLei;
using bazi::shell::ui::TFrmInfo;
using bazi::shell::ui::TFrmMain;
using bazi::shell::ui::TFrmSearch;
using Level = CaseTreeModel::Level;

std::string FileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The plain text of an RTF report file.
QString ReportFileText(const fs::path& path) {
    bazi::text::RtfDocument rtf;
    std::string error;
    if (!bazi::shell::ui::ReadPaneFile(path, rtf, &error)) return {};
    QStringList lines;
    for (const auto& paragraph : rtf.paragraphs) {
        QString line;
        for (const auto& run : paragraph.runs) line += QString::fromStdString(run.text);
        lines << line;
    }
    return lines.join(QLatin1Char('\n'));
}

class CaseWindowTest : public bazi::shell::ui::test::MainWindowTest {
  protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        Hook();
    }

    // Every modal dialog goes to the handler of its kind; 分类保存 answers 确定 with
    // category 朋友 unless a test says otherwise.
    void Hook() {
        window_->showModal = [this](QDialog& d) {
            if (auto* f = dynamic_cast<TFrmFenLei*>(&d)) {
                f->showMessage = boxes_.seam();
                if (onFenLei) onFenLei(*f);
            } else if (auto* i = dynamic_cast<TFrmInfo*>(&d)) {
                if (onInfo) onInfo(*i);
            } else if (auto* s = dynamic_cast<TFrmSearch*>(&d)) {
                if (onSearch) onSearch(*s);
            }
        };
    }

    // Closes the window (its shut-down runs) and starts it again on the same folder.
    void Restart() {
        window_.reset();
        window_ = std::make_unique<TFrmMain>(folder_, boxes_.seam(), &dialogs_);
        Hook();
    }

    // A store of hand-made cases in `category`, written with the window closed.
    void MakeCases(int count, const std::string& category, const std::string& name = "赵某") {
        window_.reset();
        {
            CaseBook book;
            ASSERT_TRUE(book.Open(folder_));
            book.Store().SetSyncWrites(false);
            bazi::chart::BirthInput input;
            input.name = name;
            input.year = 1980;
            input.month = 3;
            input.day = 4;
            input.province = 34;
            for (int i = 0; i < count; ++i)
                ASSERT_TRUE(book.SaveNew(input, category, "备注:", std::nullopt).ok);
        }
        window_ = std::make_unique<TFrmMain>(folder_, boxes_.seam(), &dialogs_);
        Hook();
    }

    CaseTreeModel& Model() { return *window_->TreeModel; }
    void Select(std::int32_t n) { window_->Tree->setCurrentIndex(Model().CaseIndex(n)); }
    void Open(std::int32_t n) {
        Select(n);
        window_->pop_ming_paiClick();
    }
    CaseRecord Stored(std::int32_t n) {
        CaseRecord r;
        EXPECT_EQ(window_->Book().Store().Read(n, r), bazi::cases::ReadStatus::Ok) << n;
        return r;
    }
    std::int32_t Count() { return window_->Book().Store().Count().value_or(-1); }
    bool Saw(const QString& text) const {
        for (const auto& b : boxes_.boxes)
            if (b.text == text) return true;
        return false;
    }
    // Computes 张三 and saves it as a new case; its record number.
    std::int32_t SaveSample() {
        ComputeSample();
        const std::int32_t before = Count();
        window_->SbtoSaveClick();
        EXPECT_EQ(Count(), before + 1);
        return before;
    }

    std::function<void(TFrmFenLei&)> onFenLei = [](TFrmFenLei& d) {
        d.CboFenLei->setEditText(QStringLiteral("朋友"));
        d.BtnOkClick();
    };
    std::function<void(TFrmInfo&)> onInfo;
    std::function<void(TFrmSearch&)> onSearch;
};

// ---- start-up and the tree -------------------------------------------------------------

TEST_F(CaseWindowTest, NewStoreShowsTheRootAndTheCategoriesOfTheList) {
    window_.reset();
    {
        auto ini = bazi::text::IniFile::Open(folder_ / "dat" / "bzinit.ini");
        ASSERT_TRUE(ini);
        ASSERT_TRUE(ini->WriteInteger("classes", "count", 3));
        ASSERT_TRUE(ini->WriteString("classes", "1", "朋友"));
        ASSERT_TRUE(ini->WriteString("classes", "3", "客户"));  // key 2 is missing
    }
    Restart();
    EXPECT_TRUE(boxes_.boxes.empty());
    EXPECT_TRUE(window_->TreeBuilt());
    ASSERT_EQ(Model().rowCount(), 1);
    EXPECT_EQ(Model().data(Model().RootIndex()).toString(), QStringLiteral("命例"));
    EXPECT_TRUE(window_->Tree->isExpanded(Model().RootIndex()));
    EXPECT_EQ(Model().CategoryNames(), (std::vector<std::string>{"朋友", "客户"}));
    EXPECT_EQ(Model().TotalCases(), 0u);
}

TEST_F(CaseWindowTest, CategoryMissingFromTheListStillShowsItsCases) {
    MakeCases(2, "同事");
    ASSERT_EQ(Model().CategoryCount(), 1);
    EXPECT_EQ(Model().CategoryName(0), "同事");
    EXPECT_EQ(Model().CaseCount(0), 2);
    EXPECT_EQ(Model().data(Model().CaseIndex(1)).toString(), QStringLiteral("赵某  公1980-3-4|1"));
    EXPECT_EQ(Model().data(Model().CaseIndex(1), CaseTreeModel::kNumberRole).toInt(), 1);
    // Shut-down writes the tree's categories, the added one included.
    window_.reset();
    const auto ini = bazi::text::IniFile::Open(folder_ / "dat" / "bzinit.ini");
    EXPECT_EQ(ini->ReadInteger("classes", "count", 0), 1);
    EXPECT_EQ(ini->ReadString("classes", "1"), "同事");
}

TEST_F(CaseWindowTest, CasesWithoutACategoryShowAndShutDownKeepsTheListClean) {
    window_.reset();
    {
        CaseBook book;
        ASSERT_TRUE(book.Open(folder_));
        CaseRecord r;
        r.name = "无类";
        r.note = "备注:";
        r.province = 34;
        ASSERT_TRUE(book.Store().Add(r));  // as an imported store may hold it
    }
    Restart();
    ASSERT_EQ(Model().CategoryCount(), 1);
    EXPECT_EQ(Model().data(Model().CategoryIndex(0)).toString(), QStringLiteral("临时保存"));
    Open(0);
    EXPECT_TRUE(window_->ChartValid());
    boxes_.boxes.clear();
    window_.reset();
    EXPECT_TRUE(boxes_.boxes.empty()) << boxes_.last().toStdString();
    const auto ini = bazi::text::IniFile::Open(folder_ / "dat" / "bzinit.ini");
    EXPECT_EQ(ini->ReadInteger("classes", "count", -1), 0);
}

TEST_F(CaseWindowTest, StartupLists300CasesAndShowAllListsTheRest) {
    MakeCases(301, "同事");
    EXPECT_EQ(Model().TotalCases(), 300u);
    EXPECT_TRUE(Model().CaseIndex(299).isValid());
    EXPECT_FALSE(Model().CaseIndex(300).isValid());
    window_->pop_s_fullClick();
    EXPECT_EQ(Model().TotalCases(), 301u);
    EXPECT_TRUE(Model().CaseIndex(300).isValid());
}

TEST_F(CaseWindowTest, AStoreThatDoesNotOpenLeavesTheCategoryListAlone) {
    window_.reset();
    {
        auto ini = bazi::text::IniFile::Open(folder_ / "dat" / "bzinit.ini");
        ASSERT_TRUE(ini->WriteInteger("classes", "count", 1));
        ASSERT_TRUE(ini->WriteString("classes", "1", "朋友"));
    }
    std::ofstream(folder_ / "dat" / "bazi0.dat", std::ios::binary | std::ios::trunc) << "garbage";
    Restart();
    EXPECT_FALSE(window_->TreeBuilt());
    ASSERT_FALSE(boxes_.boxes.empty());
    EXPECT_EQ(boxes_.boxes[0].title, QStringLiteral("错误"));
    ComputeSample();
    // Without a store the case commands say so and touch nothing (the history ones
    // above all: they must never act on a folder relative to where the program runs).
    boxes_.answer = true;
    for (auto command :
         {&TFrmMain::SbtoSaveClick, &TFrmMain::mnuF_deleteClick, &TFrmMain::mnuF_impotrClick,
          &TFrmMain::mnuF_exportClick, &TFrmMain::SaveClassesClick, &TFrmMain::AddClassClick,
          &TFrmMain::pop_s_fullClick}) {
        boxes_.boxes.clear();
        (window_.get()->*command)();
        ASSERT_EQ(boxes_.boxes.size(), 1u);
        EXPECT_TRUE(boxes_.last().startsWith(QStringLiteral("命例库没有打开")));
    }
    window_.reset();
    const auto ini = bazi::text::IniFile::Open(folder_ / "dat" / "bzinit.ini");
    EXPECT_EQ(ini->ReadInteger("classes", "count", 0), 1);
    EXPECT_EQ(ini->ReadString("classes", "1"), "朋友");
}

TEST_F(CaseWindowTest, YearOneBcShowsMinusOne) {
    TFrmMain& w = *window_;
    w.Edtname->setText(QStringLiteral("古人"));
    w.EdtYear->setText(QStringLiteral("-1"));
    w.cbom->setCurrentIndex(5);
    w.cbod->setCurrentIndex(9);
    w.BtnPaiClick();
    ASSERT_TRUE(w.ChartValid()) << boxes_.last().toStdString();
    w.SbtoSaveClick();
    EXPECT_EQ(Stored(0).year, 0);
    EXPECT_EQ(Model().data(Model().CaseIndex(0)).toString(), QStringLiteral("古人  公-1-6-10|0"));
}

// ---- saving ---------------------------------------------------------------------------------

TEST_F(CaseWindowTest, SavingTwiceGivesTwoCases) {
    EXPECT_EQ(SaveSample(), 0);
    window_->SbtoSaveClick();
    EXPECT_EQ(Count(), 2);
    EXPECT_FALSE(window_->CurrentCase());
    EXPECT_EQ(window_->SbtoSave->text(), QStringLiteral("存新"));
    ASSERT_EQ(Model().FindCategory("朋友"), 0);
    EXPECT_EQ(Model().CaseNumbers(0), (std::vector<std::int32_t>{0, 1}));
    EXPECT_EQ(Stored(1).name, "张三");
    EXPECT_EQ(Stored(1).category, "朋友");
    EXPECT_EQ(Stored(1).note, "备注:");
    EXPECT_TRUE(fs::exists(window_->Book().ReportPath(1)));
}

TEST_F(CaseWindowTest, CtrlSAndTheSaveSettingSaveTooAndADoubleClickOpens) {
    ComputeSample();
    QAction* save = MenuItem(QStringLiteral("保存八字"));
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(save->shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));
    save->trigger();
    EXPECT_EQ(Count(), 1);
    ASSERT_TRUE(window_->Settings().Ini().WriteBool("set", "save", true));
    ComputeSample();  // 排八字 hands the chart to 存 at once
    EXPECT_EQ(Count(), 2);
    // A double click on a category only folds it; on a case it opens the case.
    emit window_->Tree->doubleClicked(Model().CategoryIndex(0));
    EXPECT_TRUE(boxes_.boxes.empty()) << boxes_.last().toStdString();
    Select(1);
    emit window_->Tree->doubleClicked(Model().CaseIndex(1));
    EXPECT_EQ(window_->CurrentCaseNumber(), 1);
    EXPECT_EQ(window_->SbtoSave->text(), QStringLiteral("存旧"));
}

TEST_F(CaseWindowTest, ASavedCaseJoinsItsCategoryWhateverTheLetterCase) {
    Model().AddCategory("VIP");
    onFenLei = [](TFrmFenLei& d) {
        d.CboFenLei->setEditText(QStringLiteral("vip"));
        d.BtnOkClick();
    };
    SaveSample();
    EXPECT_EQ(Model().CategoryCount(), 1);
    EXPECT_EQ(Model().CaseNumbers(0), (std::vector<std::int32_t>{0}));
    EXPECT_EQ(Stored(0).category, "vip");
    EXPECT_TRUE(window_->Tree->isExpanded(Model().CategoryIndex(0)));
}

TEST_F(CaseWindowTest, SaveWithoutAChartIsRefused) {
    window_->SbtoSaveClick();
    EXPECT_EQ(boxes_.last(), QStringLiteral("请先排一个正确的盘后再保存"));
    EXPECT_EQ(Count(), 0);
}

TEST_F(CaseWindowTest, FenLeiRefusesEmptyTextsAndCountsGbBytes) {
    std::vector<std::string> choices = {"朋友"};
    TFrmFenLei d(choices);
    d.showMessage = boxes_.seam();
    EXPECT_EQ(d.CboFenLei->currentText(), QStringLiteral("朋友"));
    EXPECT_EQ(d.Memo1->toPlainText(), QStringLiteral("备注:"));
    d.CboFenLei->setEditText(QStringLiteral("  "));
    EXPECT_FALSE(d.BtnOkClick());
    EXPECT_EQ(boxes_.last(), QStringLiteral("类别名不能为空"));
    EXPECT_EQ(boxes_.boxes.back().title, QStringLiteral("错误"));
    d.CboFenLei->setEditText(QStringLiteral("朋友"));
    d.Memo1->setPlainText(QStringLiteral(" \n "));
    EXPECT_FALSE(d.BtnOkClick());
    EXPECT_EQ(boxes_.last(), QStringLiteral("附加信息不能为空"));
    EXPECT_EQ(d.result(), QDialog::Rejected);

    // The category box takes 13 GB bytes, not 13 characters.
    const QValidator* v = d.CboFenLei->lineEdit()->validator();
    ASSERT_NE(v, nullptr);
    int pos = 0;
    QString six = QStringLiteral("一二三四五六a"), seven = QStringLiteral("一二三四五六七");
    EXPECT_EQ(v->validate(six, pos), QValidator::Acceptable);
    EXPECT_EQ(v->validate(seven, pos), QValidator::Invalid);
    // The note is cut at 801 bytes, between characters.
    d.Memo1->setPlainText(QString(401, QChar(0x4E00)));
    EXPECT_EQ(d.Memo1->toPlainText().size(), 400);
    d.Memo1->setPlainText(QStringLiteral("a") + QString(401, QChar(0x4E00)));
    EXPECT_EQ(d.Memo1->toPlainText().size(), 401);
}

TEST_F(CaseWindowTest, OpeningACaseRedrawsThePictures) {
    TFrmMain& w = *window_;
    SaveSample();
    const QImage saved = w.Imgbazi->Image();
    ASSERT_FALSE(saved.isNull());
    w.Edtname->setText(QStringLiteral("李四"));
    w.EdtYear->setText(QStringLiteral("1990"));
    w.Rdonv->setChecked(true);
    w.BtnPaiClick();
    ASSERT_NE(w.Imgbazi->Image(), saved);
    Open(0);
    EXPECT_EQ(w.Imgbazi->Image(), saved);
    EXPECT_EQ(w.Imgbazi->Image(), bazi::picture::RenderChartPicture(w.Engine().Record()));
    EXPECT_EQ(w.ImgGong12->Image(), bazi::picture::RenderPalaceBoard(w.Engine().PalaceInput(), 2));
}

TEST_F(CaseWindowTest, SaveReopenGivesTheSameReportAndControls) {
    TFrmMain& w = *window_;
    SaveSample();
    const QString saved = w.Redtbazi->toPlainText();
    // Someone else in the panel meanwhile.
    w.Edtname->setText(QStringLiteral("李四"));
    w.EdtYear->setText(QStringLiteral("1990"));
    w.cbom->setCurrentIndex(7);
    w.Rdonv->setChecked(true);
    w.BtnPaiClick();
    ASSERT_NE(w.Redtbazi->toPlainText(), saved);

    Open(0);
    EXPECT_TRUE(w.CurrentCase());
    EXPECT_EQ(w.CurrentCaseNumber(), 0);
    EXPECT_TRUE(w.ChartValid());
    EXPECT_EQ(w.SbtoSave->text(), QStringLiteral("存旧"));
    EXPECT_EQ(w.Redtbazi->toPlainText(), saved);
    EXPECT_FALSE(w.Redtbazi->document()->isModified());
    EXPECT_EQ(w.Edtname->text(), QStringLiteral("张三"));
    EXPECT_EQ(w.EdtYear->text(), QStringLiteral("1984"));
    EXPECT_EQ(w.UpDyear->value(), 1984);
    EXPECT_EQ(w.cbom->currentIndex(), 1);
    EXPECT_EQ(w.cbod->currentIndex(), 4);
    EXPECT_EQ(w.cbos->currentIndex(), 10);
    EXPECT_EQ(w.cbomin->currentIndex(), 30);
    EXPECT_TRUE(w.Rdona->isChecked());
    EXPECT_TRUE(w.Rdogl->isChecked());
    EXPECT_EQ(w.cbodiZ->currentIndex(), 34);
    EXPECT_EQ(w.Engine().Record().pillars, [&] {
        bazi::chart::CBaZiEx engine(folder_);
        bazi::chart::BirthInput in;
        in.name = "张三";
        in.year = 1984;
        in.month = 2;
        in.day = 5;
        in.hour = 10;
        in.minute = 30;
        EXPECT_TRUE(engine.Compute(in));
        return engine.Record().pillars;
    }());
}

TEST_F(CaseWindowTest, CaseWithoutReportFileGetsTheNewReport) {
    MakeCases(1, "同事");
    ASSERT_FALSE(fs::exists(window_->Book().ReportPath(0)));
    Open(0);
    EXPECT_TRUE(window_->ChartValid());
    ASSERT_TRUE(fs::exists(window_->Book().ReportPath(0)));
    EXPECT_EQ(ReportFileText(window_->Book().ReportPath(0)), window_->Redtbazi->toPlainText());
}

TEST_F(CaseWindowTest, UpdateQuestionNamesTheStoredCase) {
    SaveSample();
    Open(0);
    window_->Edtname->setText(QStringLiteral("王五"));
    window_->BtnPaiClick();
    boxes_.answer = false;
    window_->SbtoSaveClick();
    EXPECT_EQ(boxes_.last(), QStringLiteral("要修改“张三”这条记录吗？"));
    EXPECT_EQ(Stored(0).name, "张三");
    boxes_.answer = true;
    window_->SbtoSaveClick();
    EXPECT_EQ(boxes_.last(), QStringLiteral("已保存编辑后的命例。"));
    EXPECT_EQ(Stored(0).name, "王五");
    EXPECT_EQ(Stored(0).category, "朋友");
    EXPECT_EQ(Model().data(Model().CaseIndex(0)).toString(), QStringLiteral("王五  公1984-2-5|0"));
}

// A refused 排八字 keeps the case's chart and report shown, so a save afterwards
// writes that chart, never the refused request or a placeholder text.
TEST_F(CaseWindowTest, RefusedComputeWhileACaseIsOpenKeepsItsChart) {
    SaveSample();
    Open(0);
    const QString shown = window_->Redtbazi->toPlainText();
    window_->EdtYear->setText(QStringLiteral("1582"));
    window_->cbom->setCurrentIndex(9);
    window_->cbod->setCurrentIndex(9);
    window_->BtnPaiClick();
    ASSERT_TRUE(window_->ChartValid());
    EXPECT_EQ(window_->Redtbazi->toPlainText(), shown);
    boxes_.answer = true;
    window_->SbtoSaveClick();
    EXPECT_EQ(Stored(0).year, 1984);
    EXPECT_EQ(Stored(0).month, 2);
    bazi::text::RtfDocument stored;
    ASSERT_TRUE(bazi::text::ReadRtf(FileBytes(window_->Book().ReportPath(0)), stored));
    QString storedText = QString::fromStdString(bazi::text::RtfPlainText(stored));
    EXPECT_EQ(storedText.trimmed(), shown.trimmed());
}

TEST_F(CaseWindowTest, RefusedCaseLeavesTheCaseShownCurrent) {
    SaveSample();
    ComputeSample();
    window_->SbtoSaveClick();  // case 1
    // Case 1 becomes a date that does not exist.
    CaseRecord bad = Stored(1);
    bad.month = 2;
    bad.day = 31;
    ASSERT_TRUE(window_->Book().Store().Write(1, bad));
    Open(0);
    window_->Edtname->setText(QStringLiteral("张三"));
    const std::size_t before = boxes_.boxes.size();
    Open(1);
    ASSERT_EQ(boxes_.boxes.size(), before + 1);
    EXPECT_EQ(boxes_.last(), QStringLiteral("不存在这个日期"));
    EXPECT_EQ(window_->CurrentCaseNumber(), 0);
    EXPECT_EQ(window_->cbod->currentIndex(), 4);
    EXPECT_TRUE(window_->ChartValid());
    boxes_.answer = true;
    window_->SbtoSaveClick();
    EXPECT_EQ(Stored(0).day, 5);
    EXPECT_EQ(Stored(1).day, 31);
}

TEST_F(CaseWindowTest, AnEditedReportGoesToThePreviousCaseNeverToTheOneOpened) {
    SaveSample();
    window_->Edtname->setText(QStringLiteral("李四"));
    window_->BtnPaiClick();
    window_->SbtoSaveClick();  // case 1
    const std::string second = FileBytes(window_->Book().ReportPath(1));
    Open(0);
    QTextCursor(window_->Redtbazi->document()).insertText(QStringLiteral("批注"));
    boxes_.answer = true;
    Open(1);
    EXPECT_TRUE(Saw(QStringLiteral("要修改“张三”这条记录吗？")));
    EXPECT_TRUE(ReportFileText(window_->Book().ReportPath(0)).startsWith(QStringLiteral("批注")));
    EXPECT_EQ(FileBytes(window_->Book().ReportPath(1)), second);
    EXPECT_EQ(Stored(0).name, "张三");
    EXPECT_EQ(Stored(1).name, "李四");
    EXPECT_EQ(window_->CurrentCaseNumber(), 1);
    EXPECT_EQ(window_->Edtname->text(), QStringLiteral("李四"));
}

TEST_F(CaseWindowTest, APlaceBeyondTheListsOpensAsAnUnknownPlace) {
    SaveSample();
    CaseRecord odd = Stored(0);
    odd.province = 99;
    odd.city = 77;
    ASSERT_TRUE(window_->Book().Store().Write(0, odd));
    Open(0);
    EXPECT_TRUE(window_->ChartValid()) << boxes_.last().toStdString();
    EXPECT_EQ(window_->cbodiZ->currentText(), QStringLiteral("未知地"));
    EXPECT_EQ(window_->cbodiC->currentIndex(), 0);
    // Its own coordinates still place the chart.
    EXPECT_EQ(window_->Engine().Record().birthInput.longitude, odd.longitude);
}

TEST_F(CaseWindowTest, EditOfTheCurrentCaseIsKeptByTheNextSave) {
    TFrmMain& w = *window_;
    SaveSample();
    Open(0);
    boxes_.answer = true;
    onInfo = [](TFrmInfo& d) {
        EXPECT_EQ(d.Edtname->text(), QStringLiteral("张三"));
        EXPECT_EQ(d.EdtYear->text(), QStringLiteral("1984"));
        d.Edtname->setText(QStringLiteral("张三丰"));
        d.EdtYear->setText(QStringLiteral("1990"));
        d.Memo1->setPlainText(QStringLiteral("备注:\n武当"));
        d.BtnSaveClick();
    };
    Select(0);
    w.pop_ming_editClick();
    EXPECT_TRUE(Saw(QStringLiteral("完成修改")));
    EXPECT_EQ(Stored(0).name, "张三丰");
    EXPECT_EQ(Stored(0).year, 1990);
    EXPECT_EQ(Stored(0).note, "备注:\r\n武当");
    EXPECT_EQ(Model().data(Model().CaseIndex(0)).toString(),
              QStringLiteral("张三丰  公1990-2-5|0"));
    // The panel shows the edit; the chart shown is the old one, so 存 waits for 排八字.
    EXPECT_EQ(w.Edtname->text(), QStringLiteral("张三丰"));
    EXPECT_EQ(w.EdtYear->text(), QStringLiteral("1990"));
    w.SbtoSaveClick();
    EXPECT_EQ(boxes_.last(), QStringLiteral("请先排一个正确的盘后再保存"));
    w.BtnPaiClick();
    w.SbtoSaveClick();
    EXPECT_EQ(boxes_.last(), QStringLiteral("已保存编辑后的命例。"));
    EXPECT_EQ(Stored(0).name, "张三丰");
    EXPECT_EQ(Stored(0).year, 1990);
    EXPECT_EQ(Stored(0).note, "备注:\r\n武当");
}

TEST_F(CaseWindowTest, InfoDialogAsksAndChecks) {
    SaveSample();
    boxes_.answer = false;
    bool saved = true;
    onInfo = [&](TFrmInfo& d) {
        d.Edtname->setText(QStringLiteral("改名"));
        saved = d.BtnSaveClick();  // No keeps it open
        boxes_.answer = true;
        d.EdtYear->setText(QStringLiteral("0"));
        EXPECT_FALSE(d.BtnSaveClick());
        EXPECT_EQ(boxes_.boxes.back().title, QStringLiteral("年份错误"));
        d.EdtYear->setText(QStringLiteral("1984"));
        d.Memo1->clear();
        EXPECT_FALSE(d.BtnSaveClick());
        EXPECT_EQ(boxes_.last(), QStringLiteral("附加信息不能为空"));
    };
    Select(0);
    window_->pop_ming_editClick();
    EXPECT_FALSE(saved);
    EXPECT_EQ(boxes_.boxes.front().text, QStringLiteral("确定要保存修改吗？"));
    EXPECT_EQ(Stored(0).name, "张三");
}

// ---- deleting and moving --------------------------------------------------------------------

TEST_F(CaseWindowTest, DeletingTheCurrentCaseThenSavingMakesANewCase) {
    TFrmMain& w = *window_;
    SaveSample();
    ComputeSample();
    w.SbtoSaveClick();
    Open(0);
    boxes_.answer = true;
    Select(0);
    w.pop_ming_deleteClick();
    EXPECT_TRUE(Saw(QStringLiteral("确定要删除“张三”这个命例吗？")));
    EXPECT_TRUE(Saw(QStringLiteral("确定要删除当前正在查看的命例吗？")));
    EXPECT_FALSE(w.CurrentCase());
    EXPECT_FALSE(w.ChartValid());
    EXPECT_EQ(w.SbtoSave->text(), QStringLiteral("存新"));
    EXPECT_TRUE(w.Redtbazi->toPlainText().isEmpty());
    EXPECT_FALSE(Model().CaseIndex(0).isValid());

    ComputeSample();
    w.SbtoSaveClick();
    EXPECT_EQ(Count(), 3);
    CaseRecord r;
    EXPECT_EQ(w.Book().Store().Read(0, r), bazi::cases::ReadStatus::Missing);
    EXPECT_FALSE(fs::exists(w.Book().ReportPath(0)));
    EXPECT_EQ(Stored(2).name, "张三");
    EXPECT_TRUE(Model().CaseIndex(2).isValid());
}

TEST_F(CaseWindowTest, DeleteAnsweredNoKeepsTheCase) {
    SaveSample();
    boxes_.answer = false;
    Select(0);
    window_->pop_ming_deleteClick();
    EXPECT_EQ(Count(), 1);
    EXPECT_EQ(Stored(0).name, "张三");
    EXPECT_TRUE(Model().CaseIndex(0).isValid());
}

TEST_F(CaseWindowTest, CommandsWithoutACaseNodeSaySo) {
    window_->Tree->setCurrentIndex(Model().RootIndex());
    for (auto command : {&TFrmMain::pop_ming_paiClick, &TFrmMain::pop_ming_editClick,
                         &TFrmMain::pop_ming_deleteClick}) {
        boxes_.boxes.clear();
        (window_.get()->*command)();
        EXPECT_EQ(boxes_.last(), QStringLiteral("请先选择一个命例！"));
    }
}

TEST_F(CaseWindowTest, PopupFollowsTheLevelAndMoveListsTheOtherCategories) {
    TFrmMain& w = *window_;
    SaveSample();
    Model().AddCategory("同事");
    Model().AddCategory("客户");
    struct Row {
        QModelIndex index;
        bool caseItems, renameDelete, expand;
    };
    for (const Row& row : {Row{Model().RootIndex(), false, false, true},
                           Row{Model().CategoryIndex(0), false, true, true},
                           Row{Model().CaseIndex(0), true, false, false}}) {
        w.Tree->setCurrentIndex(row.index);
        w.UpdatePopup();
        EXPECT_EQ(w.pop_ming_pai->isEnabled(), row.caseItems);
        EXPECT_EQ(w.pop_ming_delete->isEnabled(), row.caseItems);
        EXPECT_EQ(w.MoveMenu->isEnabled(), row.caseItems);
        EXPECT_EQ(w.pop_rename_class->isEnabled(), row.renameDelete);
        EXPECT_EQ(w.pop_expand->isEnabled(), row.expand);
        EXPECT_TRUE(w.pop_add_class->isEnabled());
        EXPECT_TRUE(w.pop_search->isEnabled());
    }
    // The case is under 朋友: 移动到 offers the two others, in tree order.
    QStringList offered;
    for (QAction* a : w.MoveMenu->actions()) offered << a->text();
    EXPECT_EQ(offered, (QStringList{QStringLiteral("同事"), QStringLiteral("客户")}));
    w.MoveMenu->actions()[1]->trigger();
    EXPECT_EQ(Stored(0).category, "客户");
    EXPECT_EQ(Model().CaseNumbers(2), (std::vector<std::int32_t>{0}));
    EXPECT_EQ(Model().CaseCount(0), 0);
}

// ---- categories -----------------------------------------------------------------------------

TEST_F(CaseWindowTest, CategoryCommands) {
    TFrmMain& w = *window_;
    SaveSample();
    QString answer;
    w.inputText = [&](const QString&, const QString&, const QString&) {
        return std::optional<QString>(answer);
    };
    answer = QStringLiteral(" 同事 ");
    w.AddClassClick();
    EXPECT_EQ(Model().CategoryNames(), (std::vector<std::string>{"朋友", "同事"}));
    answer = QStringLiteral("一二三四五六七");  // 14 bytes
    w.AddClassClick();
    EXPECT_EQ(boxes_.last(), QStringLiteral("类别名不能为空，并且最多可以有6个汉字！"));
    answer = QStringLiteral("朋友");
    w.AddClassClick();
    EXPECT_EQ(boxes_.last(), QStringLiteral("已有这个类别了！"));
    EXPECT_EQ(w.Tree->currentIndex(), Model().CategoryIndex(0));

    // Renaming to another letter case of a name in use is refused.
    answer = QStringLiteral("Abc");
    w.Tree->setCurrentIndex(Model().CategoryIndex(1));
    w.RenameClassClick();
    EXPECT_EQ(Model().CategoryName(1), "Abc");
    answer = QStringLiteral("ABC");
    w.RenameClassClick();
    EXPECT_EQ(boxes_.last(), QStringLiteral("已有这个类别了，请另起一个名称！"));
    answer = QStringLiteral("老友");
    w.Tree->setCurrentIndex(Model().CategoryIndex(0));
    w.RenameClassClick();
    EXPECT_EQ(Stored(0).category, "老友");

    boxes_.boxes.clear();
    w.SaveClassesClick();
    EXPECT_EQ(boxes_.last(), QStringLiteral("当前列表的类别已经保存！"));
    const auto ini = bazi::text::IniFile::Open(folder_ / "dat" / "bzinit.ini");
    EXPECT_EQ(ini->ReadInteger("classes", "count", 0), 2);
    EXPECT_EQ(ini->ReadString("classes", "1"), "老友");
    EXPECT_EQ(ini->ReadString("classes", "2"), "Abc");
}

TEST_F(CaseWindowTest, DeletingTheCategoryOfTheCurrentCaseForgetsIt) {
    SaveSample();
    Open(0);
    boxes_.answer = true;
    window_->Tree->setCurrentIndex(Model().CategoryIndex(0));
    window_->DeleteClassClick();
    EXPECT_TRUE(Saw(QStringLiteral("确定要删除“朋友”这个类别吗？")));
    EXPECT_EQ(Model().CategoryCount(), 0);
    CaseRecord r;
    EXPECT_EQ(window_->Book().Store().Read(0, r), bazi::cases::ReadStatus::Missing);
    EXPECT_FALSE(window_->CurrentCase());
    EXPECT_EQ(window_->SbtoSave->text(), QStringLiteral("存新"));
}

TEST_F(CaseWindowTest, CategoriesDropOnlyOntoCategories) {
    CaseTreeModel& m = Model();
    for (const char* name : {"甲", "乙", "丙"}) m.AddCategory(name);
    m.AddCase("甲", {7, "某  公2000-1-1|7", true});
    std::unique_ptr<QMimeData> dragged(m.mimeData({m.CategoryIndex(2)}));
    ASSERT_TRUE(dragged);
    EXPECT_FALSE(m.canDropMimeData(dragged.get(), Qt::CopyAction, -1, 0, m.CaseIndex(7)));
    EXPECT_FALSE(m.canDropMimeData(dragged.get(), Qt::CopyAction, 1, 0, m.RootIndex()));
    EXPECT_FALSE(m.canDropMimeData(dragged.get(), Qt::CopyAction, -1, 0, m.CategoryIndex(2)));
    EXPECT_TRUE(m.dropMimeData(dragged.get(), Qt::CopyAction, -1, 0, m.CategoryIndex(0)));
    EXPECT_EQ(m.CategoryNames(), (std::vector<std::string>{"丙", "甲", "乙"}));
    EXPECT_EQ(m.CaseNumbers(1), (std::vector<std::int32_t>{7}));
    EXPECT_EQ(m.mimeData({m.CaseIndex(7)}), nullptr);
    EXPECT_FALSE(m.flags(m.CaseIndex(7)).testFlag(Qt::ItemIsDragEnabled));
    EXPECT_FALSE(m.flags(m.RootIndex()).testFlag(Qt::ItemIsDropEnabled));
    // A category without a name (an imported store) is labelled, not blank.
    m.AddCase("", {8, "某  公2000-1-1|8", false});
    EXPECT_EQ(m.data(m.CaseIndex(8).parent()).toString(), QStringLiteral("临时保存"));
    EXPECT_EQ(m.CategoryName(m.CategoryRowOf(m.CaseIndex(8))), "");
}

// ---- search ---------------------------------------------------------------------------------

TEST_F(CaseWindowTest, SearchMatchesWholeCharactersOnly) {
    SaveSample();
    MakeCases(2, "同事", "李四");
    boxes_.answer = true;
    onSearch = [&](TFrmSearch& d) {
        d.showMessage = boxes_.seam();
        d.Edtname->setText(QStringLiteral("湃"));  // D5C5 C8FD holds C5C8 across 张三
        EXPECT_FALSE(d.BtnSearchClick());
        EXPECT_EQ(boxes_.last(), QStringLiteral("没有找到符合条件的命例。"));
        d.Edtname->setText(QStringLiteral("张"));
        EXPECT_TRUE(d.BtnSearchClick());
        EXPECT_EQ(boxes_.last(), QStringLiteral("共找到1条记录，要显示到命例列表中吗？"));
    };
    window_->pop_searchClick();
    EXPECT_EQ(Model().TotalCases(), 1u);
    EXPECT_TRUE(Model().CaseIndex(0).isValid());
    // The dialog comes back with the conditions of the last search.
    EXPECT_EQ(window_->SearchConditions().name, "张");
    onSearch = [&](TFrmSearch& d) { EXPECT_EQ(d.Edtname->text(), QStringLiteral("张")); };
    window_->pop_searchClick();
    EXPECT_EQ(Model().TotalCases(), 1u);
}

TEST_F(CaseWindowTest, SearchYearsAndShowAll) {
    MakeCases(2, "同事");
    boxes_.answer = false;
    onSearch = [&](TFrmSearch& d) {
        d.showMessage = boxes_.seam();
        d.LedtY1->setText(QStringLiteral("1970"));
        EXPECT_FALSE(d.BtnSearchClick());  // the empty end reads as -1000
        EXPECT_EQ(boxes_.boxes.back().title, QStringLiteral("年份错误"));
        d.LedtY2->setText(QStringLiteral("1960"));
        EXPECT_FALSE(d.BtnSearchClick());
        EXPECT_EQ(boxes_.last(), QStringLiteral("结束年必须大于或等于起始年"));
        d.LedtY2->setText(QStringLiteral("1990"));
        EXPECT_FALSE(d.BtnSearchClick());  // No keeps the dialog open
        EXPECT_EQ(boxes_.last(), QStringLiteral("共找到2条记录，要显示到命例列表中吗？"));
        boxes_.answer = true;
        EXPECT_TRUE(d.BtoAllClick());
        EXPECT_TRUE(d.LedtY1->text().isEmpty());
    };
    window_->pop_searchClick();
    EXPECT_EQ(Model().TotalCases(), 2u);
    EXPECT_FALSE(window_->SearchConditions().yearOn);

    // The name field takes 10 GB bytes.
    CaseBook& book = window_->Book();
    bazi::cases::SearchCriteria criteria;
    bazi::cases::ChartCriteria features;
    TFrmSearch d(book, criteria, features);
    int pos = 0;
    QString five = QStringLiteral("一二三四五"), six = QStringLiteral("一二三四五六");
    EXPECT_EQ(d.Edtname->validator()->validate(five, pos), QValidator::Acceptable);
    EXPECT_EQ(d.Edtname->validator()->validate(six, pos), QValidator::Invalid);
}

// ---- search by chart features (命盘特征) -------------------------------------------------

class ChartSearchTest : public CaseWindowTest {
  protected:
    // Four cases at noon in Beijing: 2000-01-01 and the day sixty days later,
    // 2000-03-01, have the day pillar 戊午 (2000-01-01 is Julian day 2451545, and
    // (2451545 + 49) mod 60 = 54 counts 戊午 from 甲子); 2000-01-02 has 己未.
    void SetUp() override {
        CaseWindowTest::SetUp();
        window_.reset();
        {
            CaseBook book;
            ASSERT_TRUE(book.Open(folder_));
            book.Store().SetSyncWrites(false);
            for (const auto& input :
                 {Birth("王一", 2000, 1, 1, 12, 0, 1), Birth("王二", 2000, 3, 1, 12, 0, 0),
                  Birth("李三", 2000, 3, 1, 12, 0, 1), Birth("李四", 2000, 1, 2, 12, 0, 1)})
                ASSERT_TRUE(book.SaveNew(input, "同事", "备注:", std::nullopt).ok);
        }
        Restart();
        boxes_.answer = true;
    }

    // A birth in Beijing (province 1) at the city's coordinates.
    static bazi::chart::BirthInput Birth(const char* name, std::int16_t year, std::int16_t month,
                                         std::int16_t day, std::int16_t hour, std::int16_t minute,
                                         std::uint8_t male) {
        bazi::chart::BirthInput input;
        input.name = name;
        input.year = year;
        input.month = month;
        input.day = day;
        input.hour = hour;
        input.minute = minute;
        input.male = male;
        input.province = 1;
        input.longitude = 116.4f;
        input.latitude = 39.9f;
        return input;
    }

    // The cases the tree shows.
    std::vector<std::int32_t> Shown() {
        std::vector<std::int32_t> shown;
        for (std::int32_t n = 0; n < 4; ++n)
            if (Model().CaseIndex(n).isValid()) shown.push_back(n);
        return shown;
    }

    // Searches with the name and the day pillar (empty: 不限) typed into the dialog and
    // shows what it found; the cases found, none when the search was refused.
    std::vector<std::int32_t> Search(const QString& name, const QString& dayPillar) {
        std::vector<std::int32_t> found;
        onSearch = [&](TFrmSearch& d) {
            d.showMessage = boxes_.seam();
            d.Edtname->setText(name);
            QComboBox* box = d.FeatureBox(bazi::cases::Feature::DayPillar);
            box->setCurrentIndex(dayPillar.isEmpty() ? 0 : box->findText(dayPillar));
            EXPECT_EQ(box->currentText(), dayPillar.isEmpty() ? QStringLiteral("不限") : dayPillar);
            if (d.BtnSearchClick()) found = d.Found();
        };
        window_->pop_searchClick();
        if (!found.empty()) {
            EXPECT_EQ(Shown(), found);
        }
        return found;
    }
};

TEST_F(ChartSearchTest, EveryFeatureBoxOffersAnyThenTheCoreChoices) {
    bazi::cases::SearchCriteria criteria;
    bazi::cases::ChartCriteria features;
    TFrmSearch d(window_->Book(), criteria, features);
    d.show();
    QApplication::processEvents();
    const auto placed = [&](const QWidget* w) {
        return QRect(w->mapTo(&d, QPoint(0, 0)), w->size());
    };
    std::vector<QRect> boxes;
    for (int f = 0; f < bazi::cases::kFeatureCount; ++f) {
        const auto feature = static_cast<bazi::cases::Feature>(f);
        QComboBox* box = d.FeatureBox(feature);
        ASSERT_NE(box, nullptr) << f;
        const std::vector<std::string> choices = bazi::cases::FeatureChoices(feature);
        ASSERT_EQ(box->count(), static_cast<int>(choices.size()) + 1) << f;
        EXPECT_EQ(box->itemText(0), QStringLiteral("不限"));
        EXPECT_EQ(box->currentIndex(), 0);
        EXPECT_EQ(box->itemText(box->count() - 1), QString::fromStdString(choices.back()));
        // Inside the dialog, wide enough for its longest name, apart from the others.
        EXPECT_TRUE(d.rect().contains(placed(box))) << f;
        EXPECT_GE(box->width(), box->sizeHint().width()) << f;
        for (const QRect& other : boxes) EXPECT_FALSE(other.intersects(placed(box))) << f;
        boxes.push_back(placed(box));
    }
    // The store's conditions and the buttons keep their room beside the group.
    for (const QWidget* w : std::initializer_list<const QWidget*>{
             d.RdoSex, d.cbodiZ, d.LedtY2, d.CboFenLei, d.Edtname, d.ChkName, d.BtoCancel}) {
        EXPECT_TRUE(d.rect().contains(placed(w))) << w->metaObject()->className();
        for (const QRect& box : boxes) EXPECT_FALSE(box.intersects(placed(w)));
    }
    d.hide();
}

TEST_F(ChartSearchTest, DayPillarFindsExactlyItsCasesAndCombinesWithTheNameByAnd) {
    const struct {
        QString name, dayPillar;
        std::vector<std::int32_t> shown;
    } rows[] = {
        {"", "", {0, 1, 2, 3}},                        // 不限 everywhere: every case, as before
        {"王", "", {0, 1}},                            // the name alone, as before
        {"", "戊午", {0, 1, 2}},                       // the day pillar alone
        {"", "己未", {3}},       {"李", "戊午", {2}},  // both, by AND
        {"王", "己未", {}},                            // nothing: the tree is left as it was
    };
    for (const auto& row : rows) {
        const std::string what = row.name.toStdString() + " " + row.dayPillar.toStdString();
        boxes_.boxes.clear();
        EXPECT_EQ(Search(row.name, row.dayPillar), row.shown) << what;
        if (row.shown.empty()) {
            EXPECT_EQ(boxes_.last(), QStringLiteral("没有找到符合条件的命例。")) << what;
        }
        // Without a feature the search is the store's search alone.
        if (row.dayPillar.isEmpty()) {
            std::vector<std::int32_t> found;
            ASSERT_TRUE(window_->Book().Find(window_->SearchConditions(), found).ok);
            EXPECT_EQ(found, row.shown) << what;
        }
    }
}

TEST_F(ChartSearchTest, TheFeaturesAreKeptForTheNextSearchAndShowAllClearsThem) {
    EXPECT_EQ(Search("李", "戊午"), (std::vector<std::int32_t>{2}));
    EXPECT_EQ(bazi::cases::FeatureName(window_->ChartConditions(), bazi::cases::Feature::DayPillar),
              "戊午");
    onSearch = [&](TFrmSearch& d) {
        d.showMessage = boxes_.seam();
        EXPECT_EQ(d.FeatureBox(bazi::cases::Feature::DayPillar)->currentText(),
                  QStringLiteral("戊午"));
        EXPECT_EQ(d.FeatureBox(bazi::cases::Feature::YearPillar)->currentIndex(), 0);
        EXPECT_EQ(d.Edtname->text(), QStringLiteral("李"));
        // Kept conditions search again as they were.
        EXPECT_TRUE(d.BtnSearchClick());
        EXPECT_EQ(d.Found(), (std::vector<std::int32_t>{2}));
    };
    window_->pop_searchClick();
    // A refused search keeps the conditions it could not collect out of the kept ones.
    onSearch = [&](TFrmSearch& d) {
        d.showMessage = boxes_.seam();
        d.LedtY1->setText(QStringLiteral("1990"));
        d.LedtY2->setText(QStringLiteral("1980"));
        d.FeatureBox(bazi::cases::Feature::DayPillar)->setCurrentIndex(0);
        EXPECT_FALSE(d.BtnSearchClick());
    };
    window_->pop_searchClick();
    EXPECT_EQ(bazi::cases::FeatureName(window_->ChartConditions(), bazi::cases::Feature::DayPillar),
              "戊午");
    // 全部 clears the features with the other conditions.
    onSearch = [&](TFrmSearch& d) {
        d.showMessage = boxes_.seam();
        EXPECT_TRUE(d.BtoAllClick());
        EXPECT_EQ(d.FeatureBox(bazi::cases::Feature::DayPillar)->currentIndex(), 0);
    };
    window_->pop_searchClick();
    EXPECT_EQ(Shown(), (std::vector<std::int32_t>{0, 1, 2, 3}));
    EXPECT_FALSE(window_->ChartConditions().Any());
}

TEST_F(ChartSearchTest, ChartsAreComputedWithThePlaceTheCaseOpensWith) {
    // 11:30 on Beijing's clock in the summer time of 1988 is 10:30 standard time, the
    // hour 巳; without the place text no zone applies, and the clock time gives 午.
    const bazi::chart::BirthInput input = Birth("夏令", 1988, 7, 1, 11, 30, 1);
    const auto saved = window_->Book().SaveNew(input, "同事", "备注:", std::nullopt);
    ASSERT_TRUE(saved.ok);
    window_->pop_s_fullClick();
    Open(saved.number);
    ASSERT_TRUE(window_->ChartValid());
    const auto hourOf = [](const bazi::chart::ChartRecord& record) {
        bazi::cases::ChartCriteria c;
        c.pillar[3] = bazi::cases::FeaturesOf(record).pillars[3];
        return bazi::cases::FeatureName(c, bazi::cases::Feature::HourPillar);
    };
    const std::string opened = hourOf(window_->Engine().Record());
    bazi::chart::CBaZiEx placeless(folder_);
    ASSERT_TRUE(placeless.Compute(bazi::cases::InputFromRecord(Stored(saved.number))));
    ASSERT_NE(hourOf(placeless.Record()), opened);

    std::vector<std::int32_t> found;
    onSearch = [&](TFrmSearch& d) {
        d.showMessage = boxes_.seam();
        QComboBox* box = d.FeatureBox(bazi::cases::Feature::HourPillar);
        box->setCurrentIndex(box->findText(QString::fromStdString(opened)));
        if (d.BtnSearchClick()) found = d.Found();
    };
    window_->pop_searchClick();
    EXPECT_EQ(found, (std::vector<std::int32_t>{saved.number})) << opened;
}

TEST_F(CaseWindowTest, ShowAllOnAnEmptyStoreSaysSo) {
    window_->pop_s_fullClick();
    EXPECT_EQ(boxes_.last(), QStringLiteral("没有记录，无从查找。"));
}

// ---- the edited-case question ------------------------------------------------------------

TEST_F(CaseWindowTest, ClosingWithAnEditedCaseAsksAndSaves) {
    SaveSample();
    Open(0);
    QTextCursor cursor(window_->Redtbazi->document());
    cursor.insertText(QStringLiteral("批注一行\n"));
    ASSERT_TRUE(window_->Redtbazi->document()->isModified());
    boxes_.answer = true;
    window_->close();
    EXPECT_TRUE(Saw(QStringLiteral("当前命例文本已改变，要保存吗？")));
    EXPECT_TRUE(Saw(QStringLiteral("要修改“张三”这条记录吗？")));
    EXPECT_TRUE(
        ReportFileText(folder_ / "bazi_f" / "0.rtf").startsWith(QStringLiteral("批注一行")));
}

TEST_F(CaseWindowTest, AfterNewTheEditedCaseQuestionIsGone) {
    SaveSample();
    Open(0);
    QTextCursor(window_->Redtbazi->document()).insertText(QStringLiteral("批注"));
    boxes_.answer = false;
    window_->BtoNewClick();
    EXPECT_TRUE(Saw(QStringLiteral("当前命例文本已改变，要保存吗？")));
    EXPECT_FALSE(window_->CurrentCase());
    EXPECT_FALSE(window_->ChartValid());
    EXPECT_TRUE(window_->Redtbazi->toPlainText().isEmpty());
    QTextCursor(window_->Redtbazi->document()).insertText(QStringLiteral("批注"));
    boxes_.boxes.clear();
    window_->close();
    EXPECT_FALSE(Saw(QStringLiteral("当前命例文本已改变，要保存吗？")));
}

// ---- the history ----------------------------------------------------------------------------

TEST_F(CaseWindowTest, ImportOfTheStoresOwnFileIsRefusedAndChangesNothing) {
    SaveSample();
    const std::string data = FileBytes(folder_ / "dat" / "bazi0.dat");
    boxes_.answer = true;
    window_->chooseImportFile = [&] {
        return std::optional<fs::path>(folder_ / "dat" / "bazi0.dat");
    };
    window_->mnuF_impotrClick();
    EXPECT_EQ(boxes_.boxes.front().text,
              QStringLiteral("执行此操作将覆盖现有的历史记录，要继续吗？"));
    EXPECT_EQ(boxes_.boxes.back().title, QStringLiteral("错误"));
    EXPECT_FALSE(Saw(QStringLiteral("成功导入，请重启软件！")));
    EXPECT_EQ(FileBytes(folder_ / "dat" / "bazi0.dat"), data);
    EXPECT_EQ(Count(), 1);
    EXPECT_TRUE(fs::exists(window_->Book().ReportPath(0)));
}

TEST_F(CaseWindowTest, ImportReplacesTheStoreAndShutDownKeepsTheOldCaseOut) {
    SaveSample();
    const fs::path exported = folder_.parent_path() / (folder_.filename().string() + "_export");
    fs::remove_all(exported);
    fs::create_directories(exported);
    window_->chooseExportFolder = [&] { return std::optional<fs::path>(exported); };
    window_->mnuF_exportClick();
    EXPECT_TRUE(boxes_.last().startsWith(QStringLiteral("成功导出，已保存到")));
    ASSERT_TRUE(fs::exists(exported / "bazi0.dat"));

    // Two more cases; the third is open with an edited report when the import comes.
    ComputeSample();
    window_->SbtoSaveClick();
    ComputeSample();
    window_->SbtoSaveClick();
    Open(2);
    QTextCursor(window_->Redtbazi->document()).insertText(QStringLiteral("批注"));
    boxes_.answer = true;
    boxes_.boxes.clear();
    window_->chooseImportFile = [&] { return std::optional<fs::path>(exported / "bazi0.dat"); };
    window_->mnuF_impotrClick();
    EXPECT_TRUE(Saw(QStringLiteral("成功导入，请重启软件！")));
    EXPECT_FALSE(Saw(QStringLiteral("当前命例文本已改变，要保存吗？")));
    window_.reset();
    CaseBook book;
    ASSERT_TRUE(book.Open(folder_));
    EXPECT_EQ(book.Store().Count(), 1);
    EXPECT_FALSE(fs::exists(book.ReportPath(2)));
    fs::remove_all(exported);
}

TEST_F(CaseWindowTest, ExportIntoTheStoresOwnFolderIsRefusedWithoutASuccessMessage) {
    SaveSample();
    const std::string data = FileBytes(folder_ / "dat" / "bazi0.dat");
    for (const fs::path& target : {folder_, folder_ / "dat", folder_ / "bazi_f"}) {
        boxes_.boxes.clear();
        window_->chooseExportFolder = [&] { return std::optional<fs::path>(target); };
        window_->mnuF_exportClick();
        ASSERT_EQ(boxes_.boxes.size(), 1u) << target;
        EXPECT_EQ(boxes_.boxes[0].title, QStringLiteral("错误")) << target;
        EXPECT_FALSE(boxes_.last().startsWith(QStringLiteral("成功导出"))) << target;
    }
    EXPECT_EQ(FileBytes(folder_ / "dat" / "bazi0.dat"), data);
    EXPECT_TRUE(fs::exists(window_->Book().ReportPath(0)));
}

TEST_F(CaseWindowTest, ClearingAsksTwiceAndLeavesTheCategories) {
    SaveSample();
    boxes_.answer = false;
    window_->mnuF_deleteClick();
    EXPECT_EQ(Count(), 1);
    boxes_.answer = true;
    window_->mnuF_deleteClick();
    EXPECT_TRUE(Saw(QStringLiteral("确定要清除吗？")));
    EXPECT_TRUE(Saw(QStringLiteral("清除完成,请重启软件。")));
    Restart();
    EXPECT_EQ(Count(), 0);
    EXPECT_EQ(Model().CategoryNames(), (std::vector<std::string>{"朋友"}));
    EXPECT_EQ(Model().TotalCases(), 0u);
}

}  // namespace
