// The main window: start-up defaults, the input lists, the year controls, the
// refusals of 排八字, a whole computation compared with the chart engine's own, the
// useful-god override and the dialogs of the menus. With BAZI_SCREENSHOT set to a
// file name, one test also writes a picture of the window after 排八字 there.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "chart/CBaZiEx.h"
#include "chart/Strength.h"
#include "report/ReportDriver.h"
#include "shell/ui/CaseTreeModel.h"
#include "shell/ui/PictureView.h"
#include "shell/ui/UntFenLei.h"
#include "shell/ui/UntMain.h"
#include "shell/ui/UntSet.h"
#include "tests/gui/MainWindowFixture.h"
#include "text/GbCodec.h"
#include "text/IniFile.h"

namespace {

namespace fs = std::filesystem;
using bazi::shell::ui::TFrmMain;
using bazi::shell::ui::test::MainWindowTest;

TEST_F(MainWindowTest, StartsWithDefaultsWithoutSettingsFile) {
    TFrmMain& w = *window_;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Morvane八字v6.9"));
    EXPECT_FALSE(fs::exists(folder_ / "dat" / "bzinit.ini"));
    // No stored size: the window picks one that shows the panel, within the screen.
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(area.contains(QRect(w.pos(), w.size())));
    EXPECT_GE(w.width(), w.minimumWidth());
    EXPECT_EQ(w.pos(), QPoint(std::max(area.left(), std::min(10, area.right() + 1 - w.width())),
                              std::max(area.top(), std::min(10, area.bottom() + 1 - w.height()))));
    EXPECT_EQ(w.cbodiZ->count(), 35);
    EXPECT_EQ(w.cbodiZ->currentText(), QStringLiteral("未知地"));
    ASSERT_EQ(w.cbodiC->count(), 1);
    EXPECT_EQ(w.cbodiC->currentText(), QStringLiteral("未知地"));
    EXPECT_EQ(w.CityCoordinates()[0], 120.0f);
    EXPECT_EQ(w.CityCoordinates()[1], 30.0f);
    EXPECT_EQ(w.Redtbazi->font().family(), QStringLiteral("宋体"));
    EXPECT_EQ(w.Redtbazi->font().pointSize(), 12);
    EXPECT_EQ(w.Redtbazi->palette().color(QPalette::Base), QColor(208, 204, 192));
    EXPECT_EQ(w.Edtname->text(), QStringLiteral("某人"));
    EXPECT_TRUE(w.Rdogl->isChecked());
    EXPECT_TRUE(w.Rdona->isChecked());
    EXPECT_FALSE(w.ChartValid());
    EXPECT_EQ(w.Lstpind->count(), 28);
    EXPECT_EQ(w.CboExOther->count(), 7);
    EXPECT_TRUE(w.Opt_Skin->actions().isEmpty());
    EXPECT_TRUE(w.Redtbazi->toPlainText().isEmpty());
}

TEST_F(MainWindowTest, ListsHoldTheirItems) {
    TFrmMain& w = *window_;
    ASSERT_EQ(w.cbos->count(), 24);
    const char* const expected[24] = {"0时子",  "1时丑",  "2时丑",  "3时寅",  "4时寅",  "5时卯",
                                      "6时卯",  "7时辰",  "8时辰",  "9时巳",  "10时巳", "11时午",
                                      "12时午", "13时未", "14时未", "15时申", "16时申", "17时酉",
                                      "18时酉", "19时戌", "20时戌", "21时亥", "22时亥", "23时子"};
    for (int h = 0; h < 24; ++h)
        EXPECT_EQ(w.cbos->itemText(h), QString::fromUtf8(expected[h])) << h;
    EXPECT_EQ(w.cbom->count(), 12);
    EXPECT_EQ(w.cbom->itemText(11), QStringLiteral("12月"));
    EXPECT_EQ(w.cbod->count(), 31);
    EXPECT_EQ(w.cbod->itemText(0), QStringLiteral("1日"));
    EXPECT_EQ(w.cbomin->count(), 60);
    EXPECT_EQ(w.cbomin->itemText(59), QStringLiteral("59分"));
    EXPECT_EQ(w.Lstpind->itemText(5), QStringLiteral("穷通宝鉴-调侯用神参考"));
    EXPECT_EQ(w.Lstpind->itemText(27), QStringLiteral("第八步大运"));
}

TEST_F(MainWindowTest, YearUpDownSkipsYearZero) {
    TFrmMain& w = *window_;
    EXPECT_EQ(w.UpDyear->minimum(), -849);
    EXPECT_EQ(w.UpDyear->maximum(), 2100);
    EXPECT_FALSE(w.UpDyear->wrapping());
    w.UpDyear->setValue(-849);
    EXPECT_EQ(w.EdtYear->text(), QStringLiteral("-850"));
    w.UpDyear->setValue(0);
    EXPECT_EQ(w.EdtYear->text(), QStringLiteral("-1"));
    w.UpDyear->setValue(1);
    EXPECT_EQ(w.EdtYear->text(), QStringLiteral("1"));
    w.UpDyear->setValue(3000);
    EXPECT_EQ(w.EdtYear->text(), QStringLiteral("2100"));
}

TEST_F(MainWindowTest, RefusesEmptyNameAndYearZero) {
    TFrmMain& w = *window_;
    w.Edtname->clear();
    w.BtnPaiClick();
    ASSERT_EQ(boxes_.boxes.size(), 1u);
    EXPECT_EQ(boxes_.boxes[0].title, QStringLiteral("提示"));
    EXPECT_EQ(boxes_.boxes[0].text, QStringLiteral("姓名不能为空"));

    w.Edtname->setText(QStringLiteral("张三"));
    for (const char* year : {"0", "-851", "2101", "abc"}) {
        boxes_.boxes.clear();
        w.EdtYear->setText(QString::fromUtf8(year));
        w.BtnPaiClick();
        ASSERT_EQ(boxes_.boxes.size(), 1u) << year;
        EXPECT_EQ(boxes_.boxes[0].title, QStringLiteral("年份错误"));
        EXPECT_EQ(boxes_.boxes[0].icon, QMessageBox::Warning);
        EXPECT_TRUE(boxes_.boxes[0].text.startsWith(QStringLiteral("年份必须在-850到2100年之间")));
        EXPECT_FALSE(w.ChartValid());
    }
}

TEST_F(MainWindowTest, EngineErrorGoesToErrorBox) {
    TFrmMain& w = *window_;
    w.EdtYear->setText(QStringLiteral("1582"));
    w.cbom->setCurrentIndex(9);
    w.cbod->setCurrentIndex(9);
    w.BtnPaiClick();
    ASSERT_EQ(boxes_.boxes.size(), 1u);
    EXPECT_EQ(boxes_.boxes[0].title, QStringLiteral("错误"));
    EXPECT_EQ(boxes_.boxes[0].icon, QMessageBox::Critical);
    EXPECT_FALSE(w.ChartValid());
    EXPECT_TRUE(w.BtnPai->isEnabled());
}

TEST_F(MainWindowTest, RefusedRequestKeepsThePreviousReportAndChart) {
    TFrmMain& w = *window_;
    ComputeSample();
    ASSERT_TRUE(w.ChartValid());
    const QString shown = w.Redtbazi->toPlainText();
    const std::string report = w.ReportText();
    const QImage picture = w.Imgbazi->Image();
    const auto pillars = w.Engine().PillarBytes();
    w.Redtbazi->document()->setModified(false);

    struct Refusal {
        const char* year;
        int month, day;  // list indexes
    };
    // The window's own year check, then two dates the engine refuses.
    for (const Refusal r : {Refusal{"0", 0, 0}, Refusal{"1582", 9, 9}, Refusal{"2100", 1, 30}}) {
        SCOPED_TRACE(r.year);
        boxes_.boxes.clear();
        w.EdtYear->setText(QString::fromLatin1(r.year));
        w.cbom->setCurrentIndex(r.month);
        w.cbod->setCurrentIndex(r.day);
        w.BtnPaiClick();
        ASSERT_EQ(boxes_.boxes.size(), 1u);
        EXPECT_TRUE(w.ChartValid());
        EXPECT_EQ(w.Redtbazi->toPlainText(), shown);
        EXPECT_FALSE(w.Redtbazi->document()->isModified());
        EXPECT_EQ(w.ReportText(), report);
        EXPECT_EQ(w.Imgbazi->Image(), picture);
        EXPECT_EQ(w.Engine().PillarBytes(), pillars);
        EXPECT_TRUE(w.BtnPai->isEnabled());
    }
}

TEST_F(MainWindowTest, ComputesTheSameReportAsTheEngine) {
    TFrmMain& w = *window_;
    ComputeSample();
    ASSERT_TRUE(boxes_.boxes.empty()) << boxes_.boxes[0].text.toStdString();
    EXPECT_TRUE(w.ChartValid());

    // What the command line computes for 1984-02-05T10:30 --name 张三 --male.
    bazi::chart::BirthInput input;
    input.name = "张三";
    input.year = 1984;
    input.month = 2;
    input.day = 5;
    input.hour = 10;
    input.minute = 30;
    input.male = 1;
    input.place = "未知";
    bazi::chart::CBaZiEx engine(folder_);
    ASSERT_TRUE(engine.Compute(input)) << engine.ErrorText();
    const std::string report = bazi::report::WriteReport(engine);
    QString expected = QString::fromStdString(report);
    ASSERT_FALSE(expected.isEmpty());
    expected.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    EXPECT_EQ(w.Redtbazi->toPlainText(), expected);
    EXPECT_EQ(w.ReportText(), report);
    EXPECT_EQ(w.Pagebazi->currentIndex(), 0);

    // The styling reached the pane: the first red span is red there.
    const auto style = bazi::report::StyleReport(report, engine.Record().startAge,
                                                 engine.Record().settings.leftpos);
    ASSERT_FALSE(style.spans.empty());
    bool sawRed = false;
    for (QTextBlock b = w.Redtbazi->document()->begin(); b.isValid() && !sawRed; b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().foreground().color() == QColor(255, 0, 0)) sawRed = true;
    EXPECT_TRUE(sawRed);
}

TEST_F(MainWindowTest, OverrideWithoutChartAsksForOne) {
    TFrmMain& w = *window_;
    w.SbtoSet->click();
    ASSERT_EQ(boxes_.boxes.size(), 1u);
    EXPECT_EQ(boxes_.boxes[0].title, QStringLiteral("排盘"));
    EXPECT_EQ(boxes_.boxes[0].text, QStringLiteral("请先排一个正确的盘"));
    EXPECT_EQ(boxes_.boxes[0].icon, QMessageBox::Information);
    EXPECT_TRUE(w.Redtbazi->toPlainText().isEmpty());
}

TEST_F(MainWindowTest, OverrideRewritesTheReport) {
    TFrmMain& w = *window_;
    ComputeSample();
    ASSERT_TRUE(w.ChartValid());
    ASSERT_TRUE(w.Engine().AutoMode());
    const QString before = w.Redtbazi->toPlainText();
    QString base = QString::fromStdString(w.Engine().BaseReportText());
    base.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    ASSERT_FALSE(base.isEmpty());

    bazi::chart::YongOverride buffer = bazi::chart::OverrideFromChart(w.Engine().Record());
    buffer[15] = static_cast<std::int16_t>((buffer[15] + 3) % 7);  // another level
    w.Pagebazi->setCurrentIndex(1);
    ASSERT_TRUE(w.ApplyYongOverride(buffer));
    EXPECT_TRUE(boxes_.boxes.empty());
    EXPECT_FALSE(w.Engine().AutoMode());
    EXPECT_EQ(w.Pagebazi->currentIndex(), 0);
    QString expected = QString::fromStdString(w.ReportText());
    expected.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    EXPECT_EQ(w.Redtbazi->toPlainText(), expected);
    EXPECT_TRUE(w.Redtbazi->toPlainText().startsWith(base));
    EXPECT_NE(w.Redtbazi->toPlainText(), before);
}

TEST_F(MainWindowTest, SettingsDialogBoxesGoThroughTheWindow) {
    QAction* item = MenuItem(QStringLiteral("预测设置"));
    ASSERT_NE(item, nullptr);
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = dynamic_cast<bazi::shell::ui::TFrmSet*>(QApplication::activeModalWidget());
        if (!dialog) return;
        seen = true;
        dialog->LedtLeftPos->setText(QStringLiteral("501"));
        EXPECT_FALSE(dialog->BtnokClick());
        dialog->reject();
    });
    item->trigger();
    ASSERT_TRUE(seen);
    ASSERT_EQ(boxes_.boxes.size(), 1u);
    EXPECT_EQ(boxes_.boxes[0].text, QStringLiteral("文本左边距离在0-500之间"));
    EXPECT_EQ(boxes_.boxes[0].icon, QMessageBox::Critical);
}

TEST_F(MainWindowTest, ClosingTextAndPlacesItemsOpenTheirDialogs) {
    for (const char* caption : {"命稿结尾信息", "经纬度设置"}) {
        QAction* item = MenuItem(QString::fromUtf8(caption));
        ASSERT_NE(item, nullptr) << caption;
        QString title;
        QTimer::singleShot(0, [&] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                title = dialog->windowTitle();
                dialog->reject();
            }
        });
        item->trigger();
        EXPECT_FALSE(title.isEmpty()) << caption;
    }
    EXPECT_EQ(boxes_.boxes.size(), 0u);
}

TEST_F(MainWindowTest, SkinsComeFromTheSkinsFolderAndPersist) {
    window_.reset();
    fs::create_directories(folder_ / "skins");
    for (const auto& e : fs::directory_iterator(fs::path(BAZI_BINARY_DIR) / "skins"))
        fs::copy_file(e.path(), folder_ / "skins" / e.path().filename());
    window_ = std::make_unique<TFrmMain>(folder_, boxes_.seam(), &dialogs_);
    QStringList items;
    for (QAction* a : window_->Opt_Skin->actions())
        items << (a->isSeparator() ? QStringLiteral("-") : a->text());
    ASSERT_EQ(items.size(), 5) << items.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(items.back(), QStringLiteral("系统默认"));
    EXPECT_TRUE(window_->Opt_Skin->actions().back()->isChecked());

    const QString chosen = items.front();
    window_->Opt_Skin->actions().front()->trigger();
    EXPECT_FALSE(qApp->styleSheet().isEmpty());
    auto ini = bazi::text::IniFile::Open(folder_ / "dat" / "bzinit.ini");
    ASSERT_TRUE(ini);
    EXPECT_EQ(ini->ReadInteger("window", "skined", 0), 1);
    EXPECT_EQ(QString::fromStdString(ini->ReadString("window", "skinname")), chosen);

    // The next start applies the remembered skin; 系统默认 switches it off.
    qApp->setStyleSheet(QString());
    window_ = std::make_unique<TFrmMain>(folder_, boxes_.seam(), &dialogs_);
    EXPECT_FALSE(qApp->styleSheet().isEmpty());
    EXPECT_TRUE(window_->Opt_Skin->actions().front()->isChecked());
    window_->Opt_Skin->actions().back()->trigger();
    EXPECT_TRUE(qApp->styleSheet().isEmpty());
    ini = bazi::text::IniFile::Open(folder_ / "dat" / "bzinit.ini");
    EXPECT_EQ(ini->ReadInteger("window", "skined", 1), 0);

    // A skin file that went missing is refused with the hint and leaves the look.
    fs::remove(folder_ / "skins" / (chosen.toStdString() + ".skn"));
    window_->Opt_Skin->actions().front()->trigger();
    ASSERT_FALSE(boxes_.boxes.empty());
    EXPECT_EQ(boxes_.boxes.back().title, QStringLiteral("提示"));
    EXPECT_TRUE(qApp->styleSheet().isEmpty());
    EXPECT_FALSE(window_->Opt_Skin->actions().front()->isChecked());
    EXPECT_TRUE(window_->Opt_Skin->actions().back()->isChecked());
}

// A picture of the window after 排八字, written only when asked for.
TEST_F(MainWindowTest, ScreenshotAfterCompute) {
    const QByteArray target = qgetenv("BAZI_SCREENSHOT");
    if (target.isEmpty()) GTEST_SKIP() << "BAZI_SCREENSHOT not set";
    TFrmMain& w = *window_;
    // BAZI_SCREENSHOT_SKIN names a style sheet to apply first.
    const QByteArray skin = qgetenv("BAZI_SCREENSHOT_SKIN");
    if (!skin.isEmpty()) {
        QFile sheet(QString::fromLocal8Bit(skin));
        ASSERT_TRUE(sheet.open(QIODevice::ReadOnly));
        qApp->setStyleSheet(QString::fromUtf8(sheet.readAll()));
    }
    w.resize(1180, 820);
    w.show();
    // Two saved cases in the tree, the first one opened.
    QString category = QStringLiteral("朋友");
    w.showModal = [&](QDialog& d) {
        if (auto* f = dynamic_cast<bazi::shell::ui::TFrmFenLei*>(&d)) {
            f->CboFenLei->setEditText(category);
            f->BtnOkClick();
        }
    };
    w.Edtname->setText(QStringLiteral("李四"));
    w.Rdonv->setChecked(true);
    w.BtnPaiClick();
    w.SbtoSaveClick();
    category = QStringLiteral("同事");
    ComputeSample();
    w.SbtoSaveClick();
    w.Tree->expandAll();
    w.Tree->setCurrentIndex(w.TreeModel->CaseIndex(1));
    w.pop_ming_paiClick();
    ASSERT_TRUE(w.ChartValid());
    QApplication::processEvents();
    const QImage image = w.grab().toImage();
    ASSERT_FALSE(image.isNull());
    EXPECT_TRUE(image.save(QString::fromLocal8Bit(target), "PNG"));
    qApp->setStyleSheet(QString());
}

TEST_F(MainWindowTest, GeometryFromTheFileIsKeptOnScreen) {
    window_.reset();
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    struct Case {
        int left, top, width, height;
    };
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    for (const Case c :
         {Case{30000, 30000, 400, 300}, Case{-9000, 50, 400, 300}, Case{0, 0, 20000, 20000},
          Case{10, kMax, 400, 300}, Case{kMax, 10, 400, 300}, Case{kMin, kMin, 400, 300},
          Case{10, 10, 400, -5}, Case{10, 10, -5, 400}, Case{10, 10, kMin, kMin},
          Case{10, 10, kMax, kMax}, Case{kMax, kMax, kMax, kMax}, Case{-1, kMax - 100, 0, 0}}) {
        {
            auto ini = bazi::text::IniFile::Open(folder_ / "dat" / "bzinit.ini");
            ASSERT_TRUE(ini);
            ini->WriteInteger("window", "left", c.left);
            ini->WriteInteger("window", "top", c.top);
            ini->WriteInteger("window", "width", c.width);
            ini->WriteInteger("window", "height", c.height);
        }
        TFrmMain w(folder_, boxes_.seam(), &dialogs_);
        const QRect shown(w.pos(), w.size());
        EXPECT_TRUE(area.contains(shown.topLeft())) << c.left << "," << c.top;
        EXPECT_LE(w.width(), std::max(area.width(), w.minimumSizeHint().width())) << c.width;
        // Never smaller than the window can be, and wholly on the screen when that fits.
        const QSize least = w.minimumSizeHint().expandedTo(w.minimumSize());
        EXPECT_GE(w.width(), least.width()) << c.width;
        EXPECT_GE(w.height(), least.height()) << c.height;
        EXPECT_GE(w.height(), 100 + w.menuBar()->sizeHint().height()) << c.height;
        if (area.width() >= least.width() && area.height() >= least.height()) {
            EXPECT_TRUE(area.contains(shown))
                << c.left << "," << c.top << " " << c.width << "x" << c.height;
        }
    }
    // A place on the screen stays where it was.
    {
        auto ini = bazi::text::IniFile::Open(folder_ / "dat" / "bzinit.ini");
        ini->WriteInteger("window", "left", area.left() + 20);
        ini->WriteInteger("window", "top", area.top() + 30);
        ini->WriteInteger("window", "width", 300);
        ini->WriteInteger("window", "height", 200);
    }
    TFrmMain w(folder_, boxes_.seam(), &dialogs_);
    EXPECT_EQ(w.pos(), area.topLeft() + QPoint(20, 30));
}

TEST_F(MainWindowTest, FirstStartKeepsItsSizeWhenShown) {
    const QSize first = window_->ClientSize();
    window_->show();
    QApplication::processEvents();
    EXPECT_EQ(window_->ClientSize(), first);
    window_->close();
    window_.reset();
    const auto ini = bazi::text::IniFile::Open(folder_ / "dat" / "bzinit.ini");
    ASSERT_TRUE(ini);
    EXPECT_EQ(ini->ReadInteger("window", "width", 0), first.width());
    EXPECT_EQ(ini->ReadInteger("window", "height", 0), first.height());
    // The next start opens at the stored size.
    TFrmMain again(folder_, boxes_.seam(), &dialogs_);
    EXPECT_EQ(again.ClientSize(), first);
}

TEST_F(MainWindowTest, StoredSmallSizeGrowsToTheMinimum) {
    window_.reset();
    {
        auto ini = bazi::text::IniFile::Open(folder_ / "dat" / "bzinit.ini");
        ASSERT_TRUE(ini);
        ini->WriteInteger("window", "width", 400);
        ini->WriteInteger("window", "height", 400);
    }
    TFrmMain w(folder_, boxes_.seam(), &dialogs_);
    EXPECT_EQ(w.size(),
              w.minimumSize().expandedTo(QSize(400, 400 + w.menuBar()->sizeHint().height())));
}

TEST_F(MainWindowTest, UnreadableSettingsFileIsKeptAside) {
    window_.reset();
    const fs::path file = folder_ / "dat" / "bzinit.ini";
    const std::string bytes =
        "[set]\r\njp1=10101010\r\n;\xFF\xFF broken\r\n[classes]\r\ncount=1\r\n";
    { std::ofstream(file, std::ios::binary) << bytes; }
    window_ = std::make_unique<TFrmMain>(folder_, boxes_.seam(), &dialogs_);
    ASSERT_EQ(boxes_.boxes.size(), 1u);
    EXPECT_TRUE(boxes_.boxes[0].text.contains(QStringLiteral("bzinit.ini.bad")));
    window_->close();
    window_.reset();
    std::ifstream kept(folder_ / "dat" / "bzinit.ini.bad", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), bytes);
    // The new file holds what this run wrote.
    const auto ini = bazi::text::IniFile::Open(file);
    ASSERT_TRUE(ini);
    EXPECT_TRUE(ini->SectionExists("window"));
}

TEST_F(MainWindowTest, NameBoxCountsGbBytes) {
    QLineEdit& name = *window_->Edtname;
    name.clear();
    name.insert(QStringLiteral("欧阳娜娜娜"));
    EXPECT_EQ(name.text(), QStringLiteral("欧阳娜娜娜"));
    name.insert(QStringLiteral("娜"));  // an eleventh and twelfth byte
    EXPECT_EQ(name.text(), QStringLiteral("欧阳娜娜娜"));
    name.clear();
    name.insert(QStringLiteral("Li Xiaolong"));  // ten bytes of Latin letters are kept
    EXPECT_EQ(name.text(), QStringLiteral("Li Xiaolon"));
    name.clear();
    name.insert(QStringLiteral("Li欧阳娜娜"));
    EXPECT_EQ(name.text(), QStringLiteral("Li欧阳娜娜"));
}

TEST_F(MainWindowTest, PlacesThatDoNotParseOrLieOffTheGlobeAreSkipped) {
    window_.reset();
    {
        std::ofstream(folder_ / "dat" / "dili.ini", std::ios::binary) << *bazi::text::Utf8ToGb(
            "[北京市]\r\n坏值=abc*30:0\r\n无星=121:30\r\n北京=116:28*39:54\r\n"
            "天外=999:99*-99:-99\r\n大分=116:75*39:0\r\n西经=-75:30*40:0\r\n");
    }
    window_ = std::make_unique<TFrmMain>(folder_, boxes_.seam(), &dialogs_);
    window_->cbodiZ->setCurrentIndex(1);
    window_->cbodiZClick();
    ASSERT_EQ(window_->cbodiC->count(), 2);
    EXPECT_EQ(window_->cbodiC->itemText(0), QStringLiteral("北京"));
    EXPECT_FLOAT_EQ(window_->CityCoordinates()[0], 116.0f + 28.0f / 60.0f);
    window_->cbodiC->setCurrentIndex(1);
    EXPECT_FLOAT_EQ(window_->CityCoordinates()[0], -75.5f);
}

TEST_F(MainWindowTest, ClosingWritesTheWindowSection) {
    window_->cbodiZ->setCurrentIndex(1);
    window_->cbodiZClick();
    window_->close();
    window_.reset();
    const auto ini = bazi::text::IniFile::Open(folder_ / "dat" / "bzinit.ini");
    ASSERT_TRUE(ini);
    EXPECT_EQ(ini->ReadInteger("window", "sheng", -1), 1);
    EXPECT_EQ(ini->ReadInteger("window", "state", -1), 0);
    EXPECT_EQ(ini->ReadString("minggao", "fname"), "宋体");
    EXPECT_EQ(ini->ReadInteger("minggao", "bcolor", 0), 12635344);
}

}  // namespace
