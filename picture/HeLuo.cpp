#include "picture/HeLuo.h"

#include <array>
#include <cmath>
#include <string>

#include "picture/PictureText.h"

namespace bazi::picture {

namespace {

constexpr Rgb kBackground{226, 235, 179};
constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kBlue{0, 0, 255};
constexpr float kFullTurn = 6.283f;

// The geometry every step reads, taken from the canvas size and the 10 point metrics.
struct Geometry {
    int w, h, rw, rh, cx, cy, tw, th;
};

// Degrees to radians, brought into [0, 6.283].
float Radians(float degrees) {
    float a = degrees * kDegree;
    if (a < 0) a += kFullTurn;
    if (a > kFullTurn) a -= kFullTurn;
    return a;
}

Point At(const Geometry& g, float radians, float radius) {
    return {static_cast<int>(static_cast<float>(g.cx) + radius * std::cos(radians)),
            static_cast<int>(static_cast<float>(g.cy) - radius * std::sin(radians))};
}

// A dot: a circle of radius 3 in the pen colour over the background brush.
void Dot(Canvas& c, int x, int y) {
    c.SetBrushColour(kBackground);
    c.Ellipse(x - 3, y - 3, x + 3, y + 3);
}

void Circle(Canvas& c, int x, int y, int r) {
    c.SetBrushColour(kBackground);
    c.Ellipse(x - r, y - r, x + r, y + r);
}

// The arc of a circle round the centre from angle a to angle e (radians), counter-clockwise.
void ArcOf(Canvas& c, const Geometry& g, int r, float a, float e) {
    const Point p1 = At(g, a, static_cast<float>(r));
    const Point p2 = At(g, e, static_cast<float>(r));
    c.Arc(g.cx - r, g.cy - r, g.cx + r, g.cy + r, p1.x, p1.y, p2.x, p2.y);
}

struct Direction {
    int t, u;
    float a, e;  // sector start and end, radians
};

Direction DirectionOf(int s) {
    static constexpr int kT[4] = {1, 0, -1, 0};
    static constexpr int kU[4] = {0, -1, 0, 1};
    const float a = static_cast<float>((s - 1) * 90) - 22.5f;
    const std::size_t i = static_cast<std::size_t>(s - 1);
    return {kT[i], kU[i], Radians(a), Radians(a + 45.0f)};
}

// The shift of a label for directions 2, 3 and 4 (up, left, down).
Point LabelShift(const Geometry& g, int s, int downShift) {
    if (s == 2) return {-g.tw, -2 * g.th};
    if (s == 3) return {-2 * g.tw, 0};
    if (s == 4) return {-g.tw, downShift};
    return {0, 0};
}

// n dots on a circle of radius r from angle a (degrees of the sector start) spread over
// 45 degrees; a single dot takes its x from the sector's middle and its y from its start.
void DotsOnArc(Canvas& c, const Geometry& g, int n, float startDegrees, float r) {
    if (n == 1) {
        const Point px = At(g, Radians(startDegrees + 22.5f), r);
        const Point py = At(g, Radians(startDegrees), r);
        Dot(c, px.x, py.y);
        return;
    }
    for (int j = 0; j < n; ++j) {
        const Point p =
            At(g, Radians(startDegrees + static_cast<float>(j) * 45.0f / static_cast<float>(n - 1)),
               r);
        Dot(c, p.x, p.y);
    }
}

Geometry Begin(Canvas& c, int w, int h, const char* title) {
    c.SetFontSize(10);
    c.SetFontBold(false);
    Geometry g{w, h, w - 10, h - 10, w / 2, h / 2, c.TextWidth("字"), c.TextHeight("字")};
    FillAndFrame(c, w, h, kBackground);
    c.SetFontSize(14);
    c.SetFontColour(kBlue);
    c.Text(6, 6, title);
    c.SetFontSize(10);
    c.SetFontColour(kBlack);
    return g;
}

std::string OddEven(int n) {
    return Numeral(n) + (n % 2 == 1 ? "天" : "地");
}

}  // namespace

void DrawHeTu(Canvas& c, int w, int h) {
    const Geometry g = Begin(c, w, h, "河图");
    c.SetPenColour(kBlack);
    c.SetBrushColour(kBackground);
    c.Ellipse(5, 5, g.rw + 5, g.rh + 5);
    Circle(c, g.cx, g.cy, 50);
    c.SetPenColour(kRed);
    Dot(c, g.cx, g.cy);
    c.SetPenColour(kBlack);
    for (int a = 0; a < 360; a += 36) {
        const float r = Radians(static_cast<float>(a));
        Dot(c, static_cast<int>(static_cast<float>(g.cy) - 50.0f * std::sin(r)),
            static_cast<int>(static_cast<float>(g.cx) + 50.0f * std::cos(r)));
    }
    c.Text(g.cx - 49, g.cy - 5, "十地");
    c.Text(g.cx + 23, g.cy - 5, "十地");
    c.Text(g.cx - 18, g.cy - 18, "五  天");

    static constexpr int kInner[4] = {4, 2, 3, 1};
    for (int s = 1; s <= 4; ++s) {
        const Direction d = DirectionOf(s);
        const int n = kInner[s - 1];
        const float startDegrees = static_cast<float>((s - 1) * 90) - 22.5f;
        c.SetPenColour(kRed);
        c.Line(g.cx + 6 * d.t, g.cy + 6 * d.u, g.cx + 21 * d.t, g.cy + 21 * d.u);
        Dot(c, g.cx + 18 * d.t, g.cy + 18 * d.u);
        const Rgb inner = n % 2 == 1 ? kRed : kBlack;
        const Rgb outer = (n + 5) % 2 == 1 ? kRed : kBlack;
        if (s <= 3) {
            c.SetPenColour(inner);
            ArcOf(c, g, 140, d.a, d.e);
        }
        c.SetPenColour(outer);
        ArcOf(c, g, 200, d.a, d.e);
        const Point in = LabelShift(g, s, 0);
        c.Text(g.cx + 110 * d.t + in.x, g.cy + 110 * d.u + in.y, OddEven(n));
        c.SetPenColour(inner);
        DotsOnArc(c, g, n, startDegrees, 140.0f);
        const Point out = LabelShift(g, s, g.th);
        c.Text(g.cx + 170 * d.t + out.x, g.cy + 170 * d.u + out.y, OddEven(n + 5));
        c.SetPenColour(outer);
        DotsOnArc(c, g, n + 5, startDegrees, 200.0f);
    }
    c.SetPenColour(kBlack);
}

void DrawLuoShu(Canvas& c, int w, int h) {
    const Geometry g = Begin(c, w, h, "洛书");
    c.SetPenColour(kBlack);
    c.SetBrushColour(kBackground);
    c.Ellipse(g.cx - g.rw / 2, g.cy - g.rh / 2, g.cx + g.rw / 2, g.cy + g.rh / 2);
    Circle(c, g.cx, g.cy, 90);
    c.SetPenColour(kRed);
    const int ring = (g.tw + 10) / 2;
    Circle(c, g.cx, g.cy, ring);
    c.Text(g.cx - g.tw / 2, g.cy - g.th / 2, "土");
    c.Text(g.cx - 22, g.cy + 30, "五   黄");

    static constexpr int kNumbers[4] = {7, 9, 3, 1};
    static const char* const kStars[4] = {"七赤", "九紫", "三碧", "一白"};
    static const char* const kElements[4] = {"金", "火", "木", "水"};
    for (int s = 1; s <= 4; ++s) {
        const Direction d = DirectionOf(s);
        const std::size_t i = static_cast<std::size_t>(s - 1);
        const float startDegrees = static_cast<float>((s - 1) * 90) - 22.5f;
        c.SetPenColour(kRed);
        const int x0 = g.cx + d.t * g.tw;
        const int y0 = g.cy + d.u * g.th;
        c.Line(x0, y0, x0 + 35 * d.t, y0 + 35 * d.u);
        Dot(c, g.cx + d.t * (g.tw + 36), g.cy + d.u * (g.th + 36));
        const int ex = g.cx + 130 * d.t;
        const int ey = g.cy + 130 * d.u;
        Circle(c, ex, ey, ring);
        c.Text(ex - g.tw / 2, ey - g.th / 2, kElements[i]);
        if (s <= 3) ArcOf(c, g, 200, d.a, d.e);
        const Point shift = LabelShift(g, s, 0);
        c.Text(g.cx + 170 * d.t + shift.x, g.cy + 170 * d.u + shift.y, kStars[i]);
        DotsOnArc(c, g, kNumbers[i], startDegrees, 200.0f);
    }

    c.SetPenColour(kBlack);
    static constexpr int kCorner[4] = {2, 4, 8, 6};
    static const char* const kCornerStars[4] = {"二黑", "四绿", "八白", "六白"};
    static constexpr Point kCornerShift[4] = {{0, 0}, {0, -28}, {0, 6}, {4, 6}};
    for (int corner = 1; corner <= 4; ++corner) {
        const std::size_t i = static_cast<std::size_t>(corner - 1);
        const float hDeg = static_cast<float>(corner * 90 - 45);
        const int m = kCorner[i];
        Point label = At(g, Radians(hDeg + 5.0f), 175.0f);
        Point shift = kCornerShift[i];
        if (corner == 2) shift.x = -(3 * g.tw + 2);
        if (corner == 3) shift.x = -2 * g.tw;
        c.Text(label.x + shift.x, label.y + shift.y, kCornerStars[i]);
        const int rows = corner == 1 ? 1 : 2;
        const int perRow = corner == 1 ? 2 : m / 2;
        for (int row = 0; row < rows; ++row) {
            const float angle = Radians(hDeg + static_cast<float>(10 * row));
            for (int v = 0; v < perRow; ++v) {
                const Point p = At(g, angle, static_cast<float>(210 - 15 * v));
                Dot(c, p.x, p.y);
                if (corner > 1 && v + 1 < perRow) {
                    const Point q1 = At(g, angle, static_cast<float>(204 - 15 * v));
                    const Point q2 = At(g, angle, static_cast<float>(198 - 15 * v));
                    c.Line(q1.x, q1.y, q2.x, q2.y);
                }
            }
            if (corner > 1 && row == 0) {
                const Point last = At(g, angle, static_cast<float>(210 - 15 * (perRow - 1)));
                const Point to =
                    At(g, Radians(hDeg + 10.0f), static_cast<float>(225 - 15 * (m / 2)));
                c.Line(last.x, last.y, to.x, to.y);
            }
        }
    }
}

}  // namespace bazi::picture
