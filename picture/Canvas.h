#pragma once
// A small drawing surface in the terms the pictures are written in: boxes given by
// left, top, right and bottom that exclude their right and bottom edges, pies and arcs
// that run counter-clockwise from a start point to an end point, texts drawn opaque
// over the brush colour, hatched brushes and dotted pens. The pictures draw only
// through it, so one drawing serves the screen, the files and the tests (which record
// the calls instead of painting pixels).
#include <string>
#include <string_view>
#include <vector>

namespace bazi::picture {

struct Rgb {
    int r = 0;
    int g = 0;
    int b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

struct Point {
    int x = 0;
    int y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

enum class Hatch { Solid, BDiagonal, Cross, DiagCross, Horizontal, Vertical };
enum class PenStyle { Solid, Dot };

struct PenState {
    Rgb colour{};
    int width = 1;
    PenStyle style = PenStyle::Solid;
    friend bool operator==(const PenState&, const PenState&) = default;
};

struct BrushState {
    Rgb colour{255, 255, 255};
    Hatch hatch = Hatch::Solid;
    friend bool operator==(const BrushState&, const BrushState&) = default;
};

struct FontState {
    int points = 9;
    bool bold = false;
    Rgb colour{};
    friend bool operator==(const FontState&, const FontState&) = default;
};

// The "宋体" face and its metrics belong to the surface; the state (pen, brush, font
// size, style and colour) is kept here and read by each primitive.
class Canvas {
  public:
    virtual ~Canvas() = default;

    void SetPenColour(Rgb c) { pen_.colour = c; }
    void SetPenWidth(int w) { pen_.width = w; }
    void SetPenStyle(PenStyle s) { pen_.style = s; }
    void SetBrushColour(Rgb c) { brush_.colour = c; }
    void SetBrushHatch(Hatch h) { brush_.hatch = h; }
    void SetFontSize(int points) { font_.points = points; }
    void SetFontBold(bool bold) { font_.bold = bold; }
    void SetFontColour(Rgb c) { font_.colour = c; }
    const PenState& Pen() const { return pen_; }
    const BrushState& Brush() const { return brush_; }
    const FontState& Font() const { return font_; }

    // Filled with the brush, outlined with the pen; right and bottom excluded.
    virtual void Rectangle(int left, int top, int right, int bottom) = 0;
    virtual void Ellipse(int left, int top, int right, int bottom) = 0;
    // The sector of the box's ellipse from the ray through (x1, y1) counter-clockwise
    // to the ray through (x2, y2); the same point twice is the whole ellipse.
    virtual void Pie(int left, int top, int right, int bottom, int x1, int y1, int x2, int y2) = 0;
    virtual void Arc(int left, int top, int right, int bottom, int x1, int y1, int x2, int y2) = 0;
    virtual void Line(int x1, int y1, int x2, int y2) = 0;
    virtual void Polyline(const std::vector<Point>& points) = 0;
    // UTF-8 text with its top-left corner at (x, y) in the font colour; the text cell
    // is filled with the brush colour when the brush is solid.
    virtual void Text(int x, int y, std::string_view utf8) = 0;
    virtual int TextWidth(std::string_view utf8) = 0;
    virtual int TextHeight(std::string_view utf8) = 0;

  private:
    PenState pen_;
    BrushState brush_;
    FontState font_;
};

// Every picture starts so: a solid black pen one pixel wide, a solid brush of `background`,
// and the whole canvas filled with it inside a one-pixel frame.
inline void FillAndFrame(Canvas& c, int width, int height, Rgb background) {
    c.SetPenColour(Rgb{0, 0, 0});
    c.SetPenWidth(1);
    c.SetPenStyle(PenStyle::Solid);
    c.SetBrushHatch(Hatch::Solid);
    c.SetBrushColour(background);
    c.Rectangle(0, 0, width, height);
}

// Angles of the pictures: degrees to radians in single precision, as the drawings use.
inline constexpr float kDegree = 0.017453292f;

}  // namespace bazi::picture
