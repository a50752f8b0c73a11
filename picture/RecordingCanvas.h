#pragma once
// A canvas that paints nothing and records every call with the state it was made in.
// Its text metrics are fixed (every character `charWidth` wide, `lineHeight` high at
// any size), so a recorded drawing depends on no installed font.
#include <string>
#include <vector>

#include "picture/Canvas.h"

namespace bazi::picture {

struct CanvasCall {
    enum Kind { Rectangle, Ellipse, Pie, Arc, Line, Polyline, Text } kind = Rectangle;
    std::vector<int> args;      // as passed (boxes: left, top, right, bottom, then the points)
    std::vector<Point> points;  // Polyline
    std::string text;           // Text
    PenState pen;
    BrushState brush;
    FontState font;
};

class RecordingCanvas : public Canvas {
  public:
    explicit RecordingCanvas(int charWidth = 12, int lineHeight = 12)
        : charWidth_(charWidth), lineHeight_(lineHeight) {}

    void Rectangle(int l, int t, int r, int b) override {
        Add(CanvasCall::Rectangle, {l, t, r, b});
    }
    void Ellipse(int l, int t, int r, int b) override { Add(CanvasCall::Ellipse, {l, t, r, b}); }
    void Pie(int l, int t, int r, int b, int x1, int y1, int x2, int y2) override {
        Add(CanvasCall::Pie, {l, t, r, b, x1, y1, x2, y2});
    }
    void Arc(int l, int t, int r, int b, int x1, int y1, int x2, int y2) override {
        Add(CanvasCall::Arc, {l, t, r, b, x1, y1, x2, y2});
    }
    void Line(int x1, int y1, int x2, int y2) override { Add(CanvasCall::Line, {x1, y1, x2, y2}); }
    void Polyline(const std::vector<Point>& points) override {
        Add(CanvasCall::Polyline, {}).points = points;
    }
    void Text(int x, int y, std::string_view utf8) override {
        Add(CanvasCall::Text, {x, y}).text = std::string(utf8);
    }
    int TextWidth(std::string_view utf8) override;
    int TextHeight(std::string_view) override { return lineHeight_; }

    std::vector<CanvasCall> calls;

    // The calls of one kind, in order.
    std::vector<CanvasCall> Of(CanvasCall::Kind kind) const;
    // The first text call whose text is `text`, or null.
    const CanvasCall* FindText(std::string_view text) const;
    void Clear() { calls.clear(); }

  private:
    CanvasCall& Add(CanvasCall::Kind kind, std::vector<int> args);
    int charWidth_;
    int lineHeight_;
};

}  // namespace bazi::picture
