// Each picture rendered onto an image: the image has the picture's size (and twice the
// pixels at a device pixel ratio of 2), and the colours of its elements are found where
// the geometry puts them. The He Tu and Luo Shu calls are checked on the recording canvas.
#include <gtest/gtest.h>

#include <QColor>
#include <QDir>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>

#include "picture/HeLuo.h"
#include "picture/ImageCanvas.h"
#include "picture/PalaceBoard.h"
#include "picture/RecordingCanvas.h"
#include "picture/Render.h"
#include "tests/picture/PictureFixture.h"

namespace bazi::picture::test {
namespace {

class RenderTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { EnsureGuiApplication(); }
};

QColor At(const QImage& image, int x, int y) {
    return image.pixelColor(x, y);
}

// True when a pixel of `colour` lies within `radius` of (x, y).
bool Near(const QImage& image, int x, int y, const QColor& colour, int radius = 1) {
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx)
            if (image.pixelColor(x + dx, y + dy) == colour) return true;
    return false;
}

int Count(const QImage& image, const QRect& area, const QColor& colour) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) n += image.pixelColor(x, y) == colour;
    return n;
}

// Pixels of text in a colour: smoothed glyphs are mostly that colour's hue, seldom exact.
int CountNear(const QImage& image, const QRect& area, const QColor& colour) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor p = image.pixelColor(x, y);
            // The colour's strongest channel stands out of the other two.
            const int c[3] = {p.red(), p.green(), p.blue()};
            const int want[3] = {colour.red(), colour.green(), colour.blue()};
            const int strongest = static_cast<int>(std::max_element(want, want + 3) - want);
            n += c[strongest] - std::max(c[(strongest + 1) % 3], c[(strongest + 2) % 3]) > 60;
        }
    return n;
}

const QColor kBlack(0, 0, 0), kWhite(255, 255, 255), kRed(255, 0, 0), kGreen(0, 128, 0),
    kBlue(0, 0, 255);

TEST_F(RenderTest, ChartPicture) {
    chart::ChartRecord r = StrengthRecord();
    r.elementStrength = {0, 100, 0, 0, 0};  // all wood: the first pie is green
    const QImage image = RenderChartPicture(r);
    ASSERT_EQ(image.size(), QSize(700, 518));
    EXPECT_EQ(At(image, 0, 0), kBlack);      // the frame
    EXPECT_EQ(At(image, 699, 517), kBlack);  // right and bottom edges excluded: 699 is the last
    EXPECT_EQ(At(image, 694, 150), QColor(208, 204, 192));
    EXPECT_EQ(At(image, 62, 86), kGreen);  // the wood sector, left of the centre 107
    EXPECT_EQ(At(image, 107, 60), kGreen);
    // The tallest 六亲 bar (x 177..209, y 66..126): hatched green with a black outline.
    EXPECT_GT(Count(image, QRect(179, 68, 29, 57), kGreen), 50);
    EXPECT_EQ(At(image, 177, 100), kBlack);
    // The yin-yang pie: black (yin) and white (yang) around the centre 636.
    EXPECT_TRUE(Near(image, 636 - 30, 86 + 5, kBlack, 0) ||
                Near(image, 636 - 30, 86 - 5, kBlack, 0) || Near(image, 636 + 30, 86, kWhite, 0));
    // A high-density screen gets twice the pixels, the same logical size.
    const QImage sharp = RenderChartPicture(r, 2.0);
    EXPECT_EQ(sharp.size(), QSize(1400, 1036));
    EXPECT_EQ(sharp.deviceIndependentSize().toSize(), QSize(700, 518));
    EXPECT_EQ(At(sharp, 124, 172), kGreen);
}

TEST_F(RenderTest, PalaceBoard) {
    // Life palace 巳: the red line runs from (175, 122) to the 亥 corner (525, 366).
    const std::array<std::int16_t, 11> input = {1, 1, 3, 1, 1, 6, 1984, 2, 5, 10, 30};
    const QImage image = RenderPalaceBoard(input, 2);
    ASSERT_EQ(image.size(), QSize(700, 489));
    EXPECT_EQ(At(image, 0, 0), kBlack);
    EXPECT_EQ(At(image, 175, 300), kBlack);  // the vertical grid line at W/4
    EXPECT_EQ(At(image, 60, 200), kWhite);
    for (const double t : {0.05, 0.1, 0.9, 0.95}) {
        const int x = static_cast<int>(175 + t * 350);
        const int y = static_cast<int>(122 + t * 244);
        EXPECT_TRUE(Near(image, x, y, kRed)) << t;
    }
    // Stars in red and blue in the border cells.
    EXPECT_GT(CountNear(image, QRect(0, 0, 175, 122), kBlue), 10);
    EXPECT_GT(CountNear(image, QRect(0, 0, 175, 122), kRed), 10);
}

TEST_F(RenderTest, FortuneAndDailyCurves) {
    EngineChart engine;
    const chart::CBaZiEx& e = engine.Compute(1984, 2, 5, 10, 30);
    const QImage fortune = RenderFortuneCurves(e.Record());
    ASSERT_EQ(fortune.size(), QSize(929, 279));
    EXPECT_EQ(At(fortune, 0, 0), kBlack);
    QImage scratch = BlankPictureImage(QSize(10, 10));
    int cw = 0, ch = 0;
    {
        ImageCanvas c(scratch);
        c.SetFontSize(9);
        cw = c.TextWidth("字");
        ch = c.TextHeight("字");
    }
    // The legend: a thick blue line from the plot's left edge at ch / 2 + 5.
    EXPECT_EQ(At(fortune, 2 * cw + 20, ch / 2 + 5), kBlue);
    // The plot frame and the middle line.
    const int top = 2 * ch, bottom = 279 - 4 * ch;
    EXPECT_EQ(At(fortune, 2 * cw, (top + bottom) / 2 + 20), kBlack);
    EXPECT_EQ(At(fortune, 900, top + (bottom - top) / 2), kBlack);
    EXPECT_GT(Count(fortune, QRect(2 * cw + 1, top + 1, 929 - 2 * cw - 2, bottom - top - 2), kRed),
              200);

    const auto month = e.CurrentOrBirthMonth();
    const QImage daily = RenderDailyCurve(e.CurveInput(), month.year, month.month);
    ASSERT_EQ(daily.size(), QSize(929, 227));
    const int dtop = 2 * ch, dbottom = 227 - 2 * ch;
    EXPECT_GT(Count(daily, QRect(2 * cw + 1, dtop + 1, 900, dbottom - dtop - 2), kRed), 50);
    EXPECT_GT(Count(daily, QRect(2 * cw + 1, dtop + 1, 900, dbottom - dtop - 2), kBlue), 50);
    EXPECT_TRUE(RenderDailyCurve(e.CurveInput(), 1983, 1).isNull());
}

TEST_F(RenderTest, HeTuAndLuoShu) {
    const QImage hetu = RenderHeTu();
    ASSERT_EQ(hetu.size(), QSize(450, 450));
    const QColor background(226, 235, 179);
    EXPECT_EQ(At(hetu, 295, 154), background);
    // The outer arcs of radius 200, between their dots: east (9, red, at 8.4°) and south
    // (6, black, at 261°); none at 45°, where no sector lies.
    EXPECT_TRUE(Near(hetu, 422, 195, kRed));
    EXPECT_TRUE(Near(hetu, 193, 422, kBlack));
    EXPECT_FALSE(Near(hetu, 366, 84, kRed, 2));
    // The ellipse from 5 to 445 (the last pixel is 444).
    EXPECT_EQ(At(hetu, 5, 225), kBlack);
    EXPECT_EQ(At(hetu, 444, 225), kBlack);
    const QImage luoshu = RenderLuoShu();
    ASSERT_EQ(luoshu.size(), QSize(450, 450));
    EXPECT_NE(luoshu, hetu);
    EXPECT_TRUE(Near(luoshu, 424, 211, kRed));  // the red arc of 七赤 in the east, at 3.75°
}

TEST(HeLuoTest, CentreAndRings) {
    RecordingCanvas c(12, 12);
    DrawHeTu(c);
    const auto ellipses = c.Of(CanvasCall::Ellipse);
    ASSERT_FALSE(ellipses.empty());
    EXPECT_EQ(ellipses[0].args, (std::vector<int>{5, 5, 445, 445}));
    EXPECT_EQ(ellipses[1].args, (std::vector<int>{175, 175, 275, 275}));  // radius 50
    const auto arcs = c.Of(CanvasCall::Arc);
    ASSERT_EQ(arcs.size(), 7u);  // radius 140 for three directions, 200 for four
    EXPECT_EQ(arcs[0].args[0], 225 - 140);
    EXPECT_EQ(arcs[1].args, (std::vector<int>{25, 25, 425, 425, 409, 301, 409, 148}));
    // The dots of ten and five: 10 black dots on radius 50 and the centre dot.
    EXPECT_EQ(ellipses[2].args, (std::vector<int>{222, 222, 228, 228}));
    EXPECT_EQ(ellipses[2].pen.colour, (Rgb{255, 0, 0}));
}

TEST(HeLuoTest, LuoShuThenHeTuDrawsTheFirstPictureAgain) {
    RecordingCanvas first, again;
    DrawHeTu(first);
    DrawLuoShu(again);
    again.Clear();
    DrawHeTu(again);
    ASSERT_EQ(first.calls.size(), again.calls.size());
    for (std::size_t i = 0; i < first.calls.size(); ++i) {
        EXPECT_EQ(first.calls[i].args, again.calls[i].args) << i;
        EXPECT_EQ(first.calls[i].pen, again.calls[i].pen) << i;
        EXPECT_EQ(first.calls[i].text, again.calls[i].text) << i;
    }
}

TEST_F(RenderTest, SavedFilesHaveTheirFormat) {
    QTemporaryDir dir;
    const QImage image = RenderHeTu();
    for (const char* name : {"a.bmp", "a.jpg", "a.png", "a.pdf"}) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        std::string error;
        ASSERT_TRUE(SavePicture(image, path, &error)) << name << " " << error;
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray head = f.read(4);
        const QByteArray n(name);
        const QByteArray expected = n.endsWith("bmp")   ? QByteArray("BM")
                                    : n.endsWith("jpg") ? QByteArray("\xFF\xD8")
                                    : n.endsWith("png") ? QByteArray("\x89PNG")
                                                        : QByteArray("%PDF");
        EXPECT_TRUE(head.startsWith(expected)) << name;
    }
    const QImage back(dir.filePath(QStringLiteral("a.png")));
    EXPECT_EQ(back.size(), QSize(450, 450));
    std::string error;
    EXPECT_FALSE(SavePicture(image, dir.filePath(QStringLiteral("no/such/dir/a.png")), &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(SavePicture(image, dir.filePath(QStringLiteral("a.gif")), &error));
}

}  // namespace
}  // namespace bazi::picture::test
