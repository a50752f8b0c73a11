#pragma once
// The canvas over a QImage: the box conventions of Canvas mapped onto QPainter. The
// image is kept at 96 dots per inch, so a font's points give the pixel sizes the
// pictures were laid out for; with a device pixel ratio above 1 the image holds that
// many more pixels and the drawing keeps its logical geometry.
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QSize>

#include "picture/Canvas.h"

namespace bazi::picture {

// Maps "宋体" (and SimSun, 新宋体, NSimSun) to an installed Ming/Song face and "黑体"
// (SimHei) to a sans face, so that Chinese texts have glyphs on every system. Safe to
// call more than once; needs a Qt application object (QGuiApplication suffices).
void RegisterFontSubstitutes();

// A white image of `size` logical pixels at `ratio` device pixels per logical pixel,
// at 96 dots per inch.
QImage BlankPictureImage(QSize size, qreal ratio = 1.0);

class ImageCanvas : public Canvas {
  public:
    explicit ImageCanvas(QImage& image);
    ~ImageCanvas() override;

    void Rectangle(int left, int top, int right, int bottom) override;
    void Ellipse(int left, int top, int right, int bottom) override;
    void Pie(int left, int top, int right, int bottom, int x1, int y1, int x2, int y2) override;
    void Arc(int left, int top, int right, int bottom, int x1, int y1, int x2, int y2) override;
    void Line(int x1, int y1, int x2, int y2) override;
    void Polyline(const std::vector<Point>& points) override;
    void Text(int x, int y, std::string_view utf8) override;
    int TextWidth(std::string_view utf8) override;
    int TextHeight(std::string_view utf8) override;

  private:
    void ApplyPen();
    void ApplyBrush();
    void ApplyFont();
    QPainter painter_;
};

}  // namespace bazi::picture
