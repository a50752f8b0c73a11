// The pictures in the windows: the pages 图解八字 and 十二宫神煞 redrawn after every report,
// the board's age list and clicks, the popup commands of a picture, the fortune-curve
// window and 河洛图像.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QToolButton>

#include "chart/Strength.h"
#include "picture/PalaceBoard.h"
#include "picture/Render.h"
#include "picture/ui/UntHeLuo.h"
#include "picture/ui/UntYunShi.h"
#include "resources/Strings.h"
#include "shell/ui/PictureView.h"
#include "tests/gui/MainWindowFixture.h"

namespace bazi::shell::ui::test {
namespace {

using PicturesTest = MainWindowTest;

QString PathIn(const fs::path& folder, const char* name) {
    return QString::fromStdString((folder / name).string());
}

TEST_F(PicturesTest, StartUpShowsNoBoxAndBlankPictures) {
    TFrmMain& w = *window_;
    EXPECT_TRUE(boxes_.boxes.empty());
    EXPECT_TRUE(w.Imgbazi->Image().isNull());
    EXPECT_TRUE(w.ImgGong12->Image().isNull());
    ASSERT_EQ(w.CboGongAge->count(), 150);
    EXPECT_EQ(w.CboGongAge->itemText(0), QStringLiteral("1岁"));
    EXPECT_EQ(w.CboGongAge->itemText(149), QStringLiteral("150岁"));
    EXPECT_EQ(w.CboGongAge->currentIndex(), 1);
    EXPECT_EQ(w.Pagebazi->tabText(1), QStringLiteral("图解八字"));
    EXPECT_EQ(w.Pagebazi->tabText(2), QStringLiteral("十二宫神煞"));
}

TEST_F(PicturesTest, WithoutAChartTheAgeListAndTheFortuneButtonAskForOne) {
    TFrmMain& w = *window_;
    emit w.CboGongAge->activated(5);
    w.SbtoYunShi->click();
    ASSERT_EQ(boxes_.boxes.size(), 2u);
    for (const auto& box : boxes_.boxes) {
        EXPECT_EQ(box.title, QStringLiteral("排盘"));
        EXPECT_EQ(box.text, QStringLiteral("请先排一个正确的盘"));
    }
    EXPECT_TRUE(w.ImgGong12->Image().isNull());
    EXPECT_TRUE(w.YunShi.isNull());
}

TEST_F(PicturesTest, PagesAreDrawnAfterCompute) {
    TFrmMain& w = *window_;
    ComputeSample();
    ASSERT_TRUE(w.ChartValid());
    EXPECT_EQ(w.Imgbazi->Image(), picture::RenderChartPicture(w.Engine().Record()));
    EXPECT_EQ(w.ImgGong12->Image(), picture::RenderPalaceBoard(w.Engine().PalaceInput(), 2));
    EXPECT_EQ(w.CboGongAge->currentIndex(), 1);
    EXPECT_EQ(w.Imgbazi->Image().size(), QSize(700, 518));
    EXPECT_EQ(w.ImgGong12->Image().size(), QSize(700, 489));
    EXPECT_TRUE(boxes_.boxes.empty());
}

TEST_F(PicturesTest, PagesAreRedrawnAfterTheOverride) {
    TFrmMain& w = *window_;
    ComputeSample();
    const QImage before = w.Imgbazi->Image();
    chart::YongOverride buffer = chart::OverrideFromChart(w.Engine().Record());
    buffer[15] = static_cast<std::int16_t>((buffer[15] + 3) % 7);  // another level
    buffer[0] = static_cast<std::int16_t>(buffer[0] + 200);        // another 比肩 strength
    emit w.CboGongAge->activated(20);
    ASSERT_TRUE(w.ApplyYongOverride(buffer));
    EXPECT_NE(w.Imgbazi->Image(), before);
    EXPECT_EQ(w.Imgbazi->Image(), picture::RenderChartPicture(w.Engine().Record()));
    EXPECT_EQ(w.CboGongAge->currentIndex(), 1);
    EXPECT_EQ(w.ImgGong12->Image(), picture::RenderPalaceBoard(w.Engine().PalaceInput(), 2));
}

TEST_F(PicturesTest, RedrawPicturesDrawsTheCurrentChart) {
    // What opening a case calls after its computation.
    TFrmMain& w = *window_;
    w.RedrawPictures();  // no chart: nothing
    EXPECT_TRUE(w.Imgbazi->Image().isNull());
    ComputeSample();
    const QImage first = w.Imgbazi->Image();
    w.Imgbazi->SetImage(QImage());
    w.ImgGong12->SetImage(QImage());
    w.RedrawPictures();
    EXPECT_EQ(w.Imgbazi->Image(), first);
    EXPECT_EQ(w.ImgGong12->Image(), picture::RenderPalaceBoard(w.Engine().PalaceInput(), 2));
    // Another chart, another picture.
    w.EdtYear->setText(QStringLiteral("1990"));
    w.Rdonv->setChecked(true);
    w.BtnPaiClick();
    EXPECT_NE(w.Imgbazi->Image(), first);
}

TEST_F(PicturesTest, TheAgeListDrawsThatAge) {
    TFrmMain& w = *window_;
    ComputeSample();
    w.CboGongAge->setCurrentIndex(9);
    emit w.CboGongAge->activated(9);
    EXPECT_TRUE(boxes_.boxes.empty());
    EXPECT_EQ(w.ImgGong12->Image(), picture::RenderPalaceBoard(w.Engine().PalaceInput(), 10));
    // 1984 + 9 = 1993, a 酉 year.
    EXPECT_EQ(w.PalaceBoard().YearBranch(), 10);
}

TEST_F(PicturesTest, AClickOnAStarAnswersAndElsewhereRedrawsTheLines) {
    TFrmMain& w = *window_;
    ComputeSample();
    const picture::PalaceBoard& board = w.PalaceBoard();
    const picture::PalaceBoard::Palace* palace = nullptr;
    for (const auto& p : board.Palaces())
        if (!p.inauspicious.empty()) palace = &p;
    ASSERT_NE(palace, nullptr);
    const picture::Point corner = board.CellCorner(picture::CellOfBranch(palace->branch));
    QFontMetrics metrics(QFont(QStringLiteral("宋体"), 9));
    // The first blue star: its band starts two character heights (plus 2) below the top.
    const QImage before = w.ImgGong12->Image();
    emit w.ImgGong12->pressed(QPoint(corner.x + 4, corner.y + 2 * metrics.height() + 6));
    ASSERT_EQ(boxes_.boxes.size(), 1u);
    EXPECT_EQ(boxes_.boxes[0].title, QStringLiteral("提示信息"));
    EXPECT_EQ(boxes_.boxes[0].text.toStdString(),
              resources::StringResource(picture::kStarExplanations + palace->inauspicious[0]));
    EXPECT_EQ(w.ImgGong12->Image(), before);
    // The names at the bottom of the palace: no box, that palace's lines.
    emit w.ImgGong12->pressed(QPoint(corner.x + 60, corner.y + 118));
    EXPECT_EQ(boxes_.boxes.size(), 1u);
    if (palace->branch != board.LifeBranch()) {
        EXPECT_NE(w.ImgGong12->Image(), before);
    }
}

TEST_F(PicturesTest, SavingXbmpWritesXbmpAndAsksBeforeReplacingIt) {
    TFrmMain& w = *window_;
    ComputeSample();
    const QString name = PathIn(folder_, "x.bmp");
    dialogs_.saves.push_back({name, 1});
    ASSERT_TRUE(w.Imgbazi->SaveAs());
    EXPECT_TRUE(QFileInfo::exists(name));
    EXPECT_FALSE(QFileInfo::exists(name + QStringLiteral(".bmp")));
    EXPECT_EQ(boxes_.last(), QStringLiteral("已保存！"));
    EXPECT_EQ(QImageReader(name).format(), QByteArray("bmp"));
    EXPECT_EQ(QImage(name).size(), QSize(700, 518));
    EXPECT_EQ(dialogs_.filters.size(), 3);

    // Again: the question names x.bmp; No keeps the file.
    QFile::remove(name);
    {
        QFile f(name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("keep");
    }
    boxes_.boxes.clear();
    boxes_.answer = false;
    dialogs_.saves.push_back({name, 1});
    EXPECT_FALSE(w.Imgbazi->SaveAs());
    ASSERT_EQ(boxes_.boxes.size(), 1u);
    EXPECT_TRUE(boxes_.boxes[0].text.startsWith(name + QStringLiteral(" 已存在")));
    EXPECT_EQ(QFileInfo(name).size(), 4);
    boxes_.answer = true;
    dialogs_.saves.push_back({name, 1});
    EXPECT_TRUE(w.Imgbazi->SaveAs());
    EXPECT_GT(QFileInfo(name).size(), 4);

    // Without an extension the filter's is appended; a typed one decides the format.
    dialogs_.saves.push_back({PathIn(folder_, "y"), 2});
    EXPECT_TRUE(w.ImgGong12->SaveAs());
    EXPECT_EQ(QImageReader(PathIn(folder_, "y.jpg")).format(), QByteArray("jpeg"));
    dialogs_.saves.push_back({PathIn(folder_, "z.PNG"), 1});
    EXPECT_TRUE(w.ImgGong12->SaveAs());
    EXPECT_EQ(QImageReader(PathIn(folder_, "z.PNG")).format(), QByteArray("png"));
    EXPECT_FALSE(QFileInfo::exists(PathIn(folder_, "z.PNG.bmp")));
}

TEST_F(PicturesTest, AFailedSaveSaysSo) {
    TFrmMain& w = *window_;
    ComputeSample();
    dialogs_.saves.push_back({PathIn(folder_, "no/such/folder/x.bmp"), 1});
    EXPECT_FALSE(w.Imgbazi->SaveAs());
    ASSERT_FALSE(boxes_.boxes.empty());
    EXPECT_EQ(boxes_.boxes.back().title, QStringLiteral("错误"));
    EXPECT_EQ(boxes_.boxes.back().icon, QMessageBox::Critical);
    for (const auto& box : boxes_.boxes) EXPECT_NE(box.text, QStringLiteral("已保存！"));
}

TEST_F(PicturesTest, PrintingAsksFirstAndAFailureSaysToCheckThePrinter) {
    TFrmMain& w = *window_;
    ComputeSample();
    int printed = 0;
    w.Imgbazi->print = [&](QWidget*, const QImage& image) {
        ++printed;
        EXPECT_EQ(image.size(), QSize(700, 518));
        return PaneDialogs::PrintOutcome::Failed;
    };
    boxes_.answer = false;
    EXPECT_FALSE(w.Imgbazi->Print());
    EXPECT_EQ(printed, 0);
    EXPECT_EQ(boxes_.last(), QStringLiteral("准备开始打印吗?"));
    boxes_.answer = true;
    EXPECT_FALSE(w.Imgbazi->Print());
    EXPECT_EQ(printed, 1);
    EXPECT_EQ(boxes_.boxes.back().title, QStringLiteral("打印错误"));
    EXPECT_EQ(boxes_.last(), QStringLiteral("请检查打印机能否正常工作！"));
    w.Imgbazi->print = [](QWidget*, const QImage&) { return PaneDialogs::PrintOutcome::Printed; };
    EXPECT_TRUE(w.Imgbazi->Print());
}

TEST(PicturePrintRectTest, EveryPictureAtItsOwnRatioInsideThePage) {
    struct Case {
        QSize page, image;
        QRect expected;
    };
    const Case cases[] = {
        // Portrait: the full width less 16, the height by the picture's ratio.
        {{1000, 1414}, {700, 518}, {8, 30, 984, 728}},
        {{1000, 1414}, {929, 227}, {8, 30, 984, 240}},  // the daily curve is not stretched
        // Landscape: the chart picture would run off the page; it is scaled to its height.
        {{1414, 1000}, {700, 518}, {8, 30, 1300, 962}},
        {{1414, 1000}, {929, 279}, {8, 30, 1398, 419}},
    };
    for (const Case& c : cases) {
        const QRect r = PicturePrintRect(c.page, c.image);
        EXPECT_EQ(r, c.expected) << c.page.width() << "x" << c.page.height();
        EXPECT_LE(r.bottom(), c.page.height());
        EXPECT_LE(r.right(), c.page.width());
    }
    EXPECT_EQ(PictureSaveName(QStringLiteral("a.BMP"), 2), QStringLiteral("a.BMP"));
    EXPECT_EQ(PictureSaveName(QStringLiteral("a.bmp.txt"), 1), QStringLiteral("a.bmp.txt.bmp"));
    EXPECT_EQ(PictureSaveName(QStringLiteral("a"), 3), QStringLiteral("a.png"));
}

TEST_F(PicturesTest, TheFortuneWindowKeepsItsChart) {
    TFrmMain& w = *window_;
    ComputeSample();
    w.SbtoYunShi->click();
    ASSERT_FALSE(w.YunShi.isNull());
    picture::ui::TFrmYunShi* window = w.YunShi;
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("运势曲线图"));
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::Tool));
    const QImage curves = window->Image1->Image();
    EXPECT_EQ(curves, picture::RenderFortuneCurves(w.Engine().Record()));
    EXPECT_EQ(window->ImgLiuRi->Image().size(), QSize(929, 227));
    const auto pillars = window->Record().pillars;
    const QImage daily = window->ImgLiuRi->Image();

    w.EdtYear->setText(QStringLiteral("1962"));
    w.BtnPaiClick();
    ASSERT_NE(w.Engine().Record().pillars, pillars);
    EXPECT_EQ(window->Record().pillars, pillars);
    EXPECT_EQ(window->Image1->Image(), curves);
    // Shown again (as after a restore) it keeps its curves and its daily curve.
    window->hide();
    window->show();
    EXPECT_EQ(window->Image1->Image(), curves);
    EXPECT_EQ(window->ImgLiuRi->Image(), daily);
    // The button brings the same window forward.
    w.SbtoYunShi->click();
    EXPECT_EQ(w.YunShi.data(), window);
    EXPECT_TRUE(boxes_.boxes.empty());
    window->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.YunShi.isNull());
    w.SbtoYunShi->click();
    ASSERT_FALSE(w.YunShi.isNull());
    EXPECT_EQ(w.YunShi->Record().pillars, w.Engine().Record().pillars);
}

TEST_F(PicturesTest, TheDailyCurveYearsAndMonths) {
    TFrmMain& w = *window_;
    ComputeSample();  // born 1984-02-05
    w.SbtoYunShi->click();
    picture::ui::TFrmYunShi* window = w.YunShi;
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->CboYear->count(), 150);
    EXPECT_EQ(window->CboYear->itemText(0), QStringLiteral("1984年"));
    EXPECT_EQ(window->CboMonth->count(), 12);
    // February 1984 starts before the birth day: refused, the picture stays.
    const QImage shown = window->ImgLiuRi->Image();
    window->CboYear->setCurrentIndex(0);
    window->CboMonth->setCurrentIndex(1);
    window->SelectionChange();
    ASSERT_EQ(boxes_.boxes.size(), 1u);
    EXPECT_EQ(boxes_.boxes[0].title, QStringLiteral("流日错误"));
    EXPECT_EQ(window->ImgLiuRi->Image(), shown);
    // March 2000 is drawn and remembered for the next window.
    window->CboYear->setCurrentIndex(16);
    window->CboMonth->setCurrentIndex(2);
    window->SelectionChange();
    EXPECT_EQ(boxes_.boxes.size(), 1u);
    EXPECT_EQ(window->ImgLiuRi->Image(),
              picture::RenderDailyCurve(w.Engine().CurveInput(), 2000, 3));
    window->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    w.SbtoYunShi->click();
    ASSERT_FALSE(w.YunShi.isNull());
    EXPECT_EQ(w.YunShi->CboYear->currentText(), QStringLiteral("2000年"));
    EXPECT_EQ(w.YunShi->CboMonth->currentText(), QStringLiteral("3月"));
}

TEST_F(PicturesTest, TheYearListStopsAt2200) {
    TFrmMain& w = *window_;
    w.Edtname->setText(QStringLiteral("李四"));
    w.EdtYear->setText(QStringLiteral("2080"));
    w.BtnPaiClick();
    ASSERT_TRUE(w.ChartValid());
    w.SbtoYunShi->click();
    ASSERT_FALSE(w.YunShi.isNull());
    EXPECT_EQ(w.YunShi->CboYear->count(), 2200 - 2080 + 1);
    EXPECT_EQ(w.YunShi->CboYear->itemText(w.YunShi->CboYear->count() - 1),
              QStringLiteral("2200年"));
    w.YunShi->CboYear->setCurrentIndex(w.YunShi->CboYear->count() - 1);
    w.YunShi->SelectionChange();
    for (const auto& box : boxes_.boxes) EXPECT_NE(box.title, QStringLiteral("年份错误"));
}

TEST_F(PicturesTest, HeTuAndLuoShuFromTheMenu) {
    TFrmMain& w = *window_;
    bool shown = false;
    w.showModal = [&](QDialog& d) {
        auto* heluo = qobject_cast<picture::ui::TFrmHeLuo*>(&d);
        ASSERT_NE(heluo, nullptr);
        shown = true;
        EXPECT_EQ(heluo->windowTitle(), QStringLiteral("河图与洛书"));
        const QImage first = heluo->img1->Image();
        EXPECT_EQ(first, picture::RenderHeTu());
        emit heluo->Label2->clicked();
        EXPECT_EQ(heluo->img1->Image(), picture::RenderLuoShu());
        emit heluo->Label1->clicked();
        EXPECT_EQ(heluo->img1->Image(), first);
    };
    QAction* item = MenuItem(QStringLiteral("河洛图像"));
    ASSERT_NE(item, nullptr);
    item->trigger();
    EXPECT_TRUE(shown);
    EXPECT_TRUE(boxes_.boxes.empty());
}

}  // namespace
}  // namespace bazi::shell::ui::test

namespace bazi::shell::ui::test {
namespace {

TEST_F(PicturesTest, ExportPdfFromTheReportPane) {
    TFrmMain& w = *window_;
    EXPECT_FALSE(w.ExportReportPdf());  // no chart yet
    EXPECT_EQ(boxes_.last(), QStringLiteral("请先排一个正确的盘"));
    ComputeSample();
    bool inPopup = false;
    for (QAction* a : w.ReportPane->Popup()->actions())
        inPopup |= a->text() == QStringLiteral("导出PDF");
    EXPECT_TRUE(inPopup);
    dialogs_.saves.push_back({PathIn(folder_, "report"), 1});
    ASSERT_TRUE(w.ExportReportPdf());
    EXPECT_EQ(dialogs_.filters, QStringList({QStringLiteral("PDF文件 (*.pdf)")}));
    QFile pdf(PathIn(folder_, "report.pdf"));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.read(4).startsWith("%PDF"));
    EXPECT_EQ(boxes_.last(), QStringLiteral("已保存！"));
    // The same name again: asked about report.pdf; No leaves it.
    boxes_.answer = false;
    dialogs_.saves.push_back({PathIn(folder_, "report.pdf"), 1});
    EXPECT_FALSE(w.ExportReportPdf());
    EXPECT_TRUE(
        boxes_.last().startsWith(PathIn(folder_, "report.pdf") + QStringLiteral(" 已存在")));
    EXPECT_FALSE(QFileInfo::exists(PathIn(folder_, "report.pdf.pdf")));
}

}  // namespace
}  // namespace bazi::shell::ui::test

namespace bazi::shell::ui::test {
namespace {

TEST_F(PicturesTest, ASharpImageKeepsItsLogicalSizeAndClickPoints) {
    PictureView view(boxes_.seam(), dialogs_);
    view.SetImage(picture::RenderHeTu(2.0));
    EXPECT_EQ(view.Image().size(), QSize(900, 900));
    EXPECT_EQ(view.size(), QSize(450, 450));
    std::vector<QPoint> points;
    QObject::connect(&view, &PictureView::pressed, [&](QPoint p) { points.push_back(p); });
    for (const QPointF at :
         {QPointF(100.5, 50.5), QPointF(449.5, 449.5), QPointF(450.5, 10.0), QPointF(-1.0, 10.0)}) {
        QMouseEvent press(QEvent::MouseButtonPress, at, view.mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&view, &press);
    }
    EXPECT_EQ(points, (std::vector<QPoint>{QPoint(100, 50), QPoint(449, 449)}));
}

}  // namespace
}  // namespace bazi::shell::ui::test
