#include "picture/ImageCanvas.h"

#include <QFontMetrics>
#include <QPen>
#include <QStringList>
#include <cmath>

namespace bazi::picture {

namespace {

constexpr int kDotsPerMeter96 = 3780;  // 96 dots per inch

QColor ColourOf(Rgb c) {
    return QColor(c.r, c.g, c.b);
}

Qt::BrushStyle StyleOf(Hatch h) {
    switch (h) {
        case Hatch::Solid:
            return Qt::SolidPattern;
        case Hatch::BDiagonal:
            return Qt::BDiagPattern;
        case Hatch::Cross:
            return Qt::CrossPattern;
        case Hatch::DiagCross:
            return Qt::DiagCrossPattern;
        case Hatch::Horizontal:
            return Qt::HorPattern;
        case Hatch::Vertical:
            return Qt::VerPattern;
    }
    return Qt::SolidPattern;
}

QString Q(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// The direction of a point seen from the centre of a box, in sixteenths of a degree
// counter-clockwise from the right, in [0, 5760).
int AngleOf(double cx, double cy, int x, int y) {
    double deg = std::atan2(cy - y, x - cx) * 180.0 / 3.14159265358979323846;
    if (deg < 0) deg += 360.0;
    const int sixteenths = static_cast<int>(std::lround(deg * 16.0));
    return sixteenths % 5760;
}

// Start and span of a pie or arc: from the first point counter-clockwise to the second,
// the span taken in [0, 360) degrees so that it never runs the long way round; equal
// directions give the whole ellipse.
std::pair<int, int> StartAndSpan(int l, int t, int r, int b, int x1, int y1, int x2, int y2) {
    const double cx = (l + r) / 2.0;
    const double cy = (t + b) / 2.0;
    const int a1 = AngleOf(cx, cy, x1, y1);
    const int a2 = AngleOf(cx, cy, x2, y2);
    int span = ((a2 - a1) % 5760 + 5760) % 5760;
    if (span == 0) span = 5760;
    return {a1, span};
}

// Qt's boxes take a width and height and, with a one-pixel pen, cover one pixel more
// than given; the canvas's boxes exclude their right and bottom edges.
QRect BoxOf(int l, int t, int r, int b) {
    return QRect(l, t, std::max(0, r - l - 1), std::max(0, b - t - 1));
}

}  // namespace

void RegisterFontSubstitutes() {
    const QStringList song = {
        QStringLiteral("AR PL UMing CN"),    QStringLiteral("AR PL UMing TW"),
        QStringLiteral("Noto Serif CJK SC"), QStringLiteral("Noto Sans CJK SC"),
        QStringLiteral("WenQuanYi Zen Hei"), QStringLiteral("Droid Sans Fallback")};
    const QStringList hei = {
        QStringLiteral("Noto Sans CJK SC"), QStringLiteral("WenQuanYi Zen Hei"),
        QStringLiteral("Droid Sans Fallback"), QStringLiteral("AR PL UMing CN")};
    for (const QString& name : {QStringLiteral("宋体"), QStringLiteral("SimSun"),
                                QStringLiteral("新宋体"), QStringLiteral("NSimSun")})
        if (QFont::substitutes(name).isEmpty()) QFont::insertSubstitutions(name, song);
    for (const QString& name : {QStringLiteral("黑体"), QStringLiteral("SimHei")})
        if (QFont::substitutes(name).isEmpty()) QFont::insertSubstitutions(name, hei);
}

QImage BlankPictureImage(QSize size, qreal ratio) {
    if (!(ratio >= 1.0)) ratio = 1.0;
    QImage image(static_cast<int>(std::ceil(size.width() * ratio)),
                 static_cast<int>(std::ceil(size.height() * ratio)), QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.setDotsPerMeterX(kDotsPerMeter96);
    image.setDotsPerMeterY(kDotsPerMeter96);
    image.fill(Qt::white);
    return image;
}

ImageCanvas::ImageCanvas(QImage& image) {
    RegisterFontSubstitutes();
    image.setDotsPerMeterX(kDotsPerMeter96);
    image.setDotsPerMeterY(kDotsPerMeter96);
    painter_.begin(&image);
    painter_.setRenderHint(QPainter::Antialiasing, false);
    painter_.setRenderHint(QPainter::TextAntialiasing, true);
}

ImageCanvas::~ImageCanvas() {
    painter_.end();
}

void ImageCanvas::ApplyPen() {
    const PenState& p = Pen();
    QPen pen(ColourOf(p.colour));
    pen.setWidth(p.width);
    pen.setStyle(p.style == PenStyle::Dot ? Qt::DotLine : Qt::SolidLine);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    painter_.setPen(pen);
}

void ImageCanvas::ApplyBrush() {
    const BrushState& b = Brush();
    painter_.setBrush(QBrush(ColourOf(b.colour), StyleOf(b.hatch)));
    // A hatched brush leaves the gaps between its lines transparent.
    painter_.setBackgroundMode(Qt::TransparentMode);
}

void ImageCanvas::ApplyFont() {
    QFont font(QStringLiteral("宋体"));
    font.setPointSize(Font().points);
    font.setBold(Font().bold);
    painter_.setFont(font);
}

void ImageCanvas::Rectangle(int l, int t, int r, int b) {
    ApplyPen();
    ApplyBrush();
    painter_.drawRect(BoxOf(l, t, r, b));
}

void ImageCanvas::Ellipse(int l, int t, int r, int b) {
    ApplyPen();
    ApplyBrush();
    painter_.drawEllipse(BoxOf(l, t, r, b));
}

void ImageCanvas::Pie(int l, int t, int r, int b, int x1, int y1, int x2, int y2) {
    ApplyPen();
    ApplyBrush();
    const auto [start, span] = StartAndSpan(l, t, r, b, x1, y1, x2, y2);
    painter_.drawPie(BoxOf(l, t, r, b), start, span);
}

void ImageCanvas::Arc(int l, int t, int r, int b, int x1, int y1, int x2, int y2) {
    ApplyPen();
    const auto [start, span] = StartAndSpan(l, t, r, b, x1, y1, x2, y2);
    painter_.drawArc(BoxOf(l, t, r, b), start, span);
}

void ImageCanvas::Line(int x1, int y1, int x2, int y2) {
    ApplyPen();
    painter_.drawLine(x1, y1, x2, y2);
}

void ImageCanvas::Polyline(const std::vector<Point>& points) {
    if (points.empty()) return;
    ApplyPen();
    QPolygon polygon;
    for (const Point& p : points) polygon << QPoint(p.x, p.y);
    painter_.drawPolyline(polygon);
}

void ImageCanvas::Text(int x, int y, std::string_view utf8) {
    ApplyFont();
    const QString text = Q(utf8);
    const QFontMetrics metrics(painter_.font(), painter_.device());
    const QRect cell(x, y, metrics.horizontalAdvance(text), metrics.height());
    if (Brush().hatch == Hatch::Solid) painter_.fillRect(cell, ColourOf(Brush().colour));
    painter_.setPen(ColourOf(Font().colour));
    painter_.drawText(x, y + metrics.ascent(), text);
}

int ImageCanvas::TextWidth(std::string_view utf8) {
    ApplyFont();
    return QFontMetrics(painter_.font(), painter_.device()).horizontalAdvance(Q(utf8));
}

int ImageCanvas::TextHeight(std::string_view) {
    ApplyFont();
    return QFontMetrics(painter_.font(), painter_.device()).height();
}

}  // namespace bazi::picture
