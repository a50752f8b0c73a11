#include "picture/FortuneCurves.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <optional>

#include "chart/Fortune.h"
#include "chart/Pillars.h"
#include "picture/CurveParts.h"
#include "picture/PictureText.h"

namespace bazi::picture {

namespace {

using chart::Pillar;

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kBlue{0, 0, 255};
constexpr Rgb kGreen{0, 128, 0};
constexpr Rgb kOrange{255, 212, 0};

struct Curve {
    const char* name;
    Rgb colour;
};
constexpr std::array<Curve, 4> kCurves = {Curve{"大运", kBlue}, Curve{"流年", kGreen},
                                          Curve{"小运", kOrange}, Curve{"实际运势", kRed}};

struct Plot {
    int left, top, right, bottom;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    int Middle() const { return top + Height() / 2; }
    int YOf(int score) const { return bottom - static_cast<int>(score * (Height() * 0.01)); }
};

struct Metrics {
    int cw, ch;
};

Metrics MeasureAt9(Canvas& c) {
    c.SetFontSize(9);
    c.SetFontBold(false);
    return {c.TextWidth("字"), c.TextHeight("字")};
}

std::size_t At(int i) {
    return static_cast<std::size_t>(i);
}

}  // namespace

void DrawCurveLegend(Canvas& c, int x, int lineY, const char* name, Rgb colour, int& next) {
    c.SetPenWidth(3);
    c.SetPenColour(colour);
    c.Line(x, lineY, x + 49, lineY);
    x += 55;
    const std::string text = Format("%s曲线", name);
    c.SetFontColour(kBlack);
    c.Text(x, 5, text);
    next = x + c.TextWidth(text) + 20;
    c.SetPenWidth(1);
}

void DrawScoreScale(Canvas& c, int left, int top, int height, int ch) {
    c.SetPenColour(kBlack);
    c.SetFontColour(kBlack);
    for (int v = 90; v >= 10; v -= 10) {
        const int y = static_cast<int>(top + (100 - v) * 0.1 * (height * 0.1));
        c.Line(left - 3, y, left + 3, y);
        const std::string label = Format("%d", v);
        c.Text(left - 3 - c.TextWidth(label), y - ch / 2, label);
    }
}

void DrawFortuneCurves(Canvas& c, const chart::ChartRecord& r, int w, int h) {
    const Metrics m = MeasureAt9(c);
    FillAndFrame(c, w, h, kWhite);
    const Plot p{2 * m.cw, 2 * m.ch, w, h - 4 * m.ch};
    c.Rectangle(p.left, p.top, p.right, p.bottom);

    int x = p.left;
    for (const Curve& curve : kCurves)
        DrawCurveLegend(c, x, m.ch / 2 + 5, curve.name, curve.colour, x);
    c.SetPenColour(kBlack);
    c.Line(p.left, p.Middle(), p.right, p.Middle());
    DrawScoreScale(c, p.left, p.top, p.Height(), m.ch);

    const int a = chart::ScoredStartAge(r);
    assert(a + kLuckSectionYears - 1 <= chart::kScoredAges);
    const auto& f = r.fortune;
    std::optional<Point> luck, year, minor, actual;
    auto join = [&](std::optional<Point>& previous, Point point, Rgb colour, bool joined) {
        if (joined && previous) {
            c.SetPenColour(colour);
            c.Line(previous->x, previous->y, point.x, point.y);
        }
    };
    auto ring = [&](const std::optional<Point>& around) {
        if (!around) return;
        c.SetPenColour(kRed);
        c.SetBrushColour(kWhite);
        c.Ellipse(around->x - 2, around->y - 2, around->x + 2, around->y + 2);
    };

    // Before the luck start: the minor luck, 50 pixels wide.
    const int b = a >= 2 ? 50 : 0;
    if (a >= 2) {
        const float step = 50.0f / static_cast<float>(a - 1);
        for (int n = 1; n <= a - 1; ++n) {
            const int px = p.left + static_cast<int>(static_cast<float>(n - 1) * step);
            c.SetPenColour(kBlack);
            c.Line(px, p.Middle() - 2, px, p.Middle() + 2);
            const Point mp{px, p.YOf(f.minorLuckScore[At(n - 1)])};
            const Point yp{px, p.YOf(f.yearScore[At(n - 1)])};
            const Point ap{px, p.YOf(f.actualScore[At(n - 1)])};
            // A single age is a dot: its points are joined to themselves.
            if (a == 2) minor = mp, year = yp, actual = ap;
            join(minor, mp, kOrange, true);
            join(year, yp, kGreen, true);
            join(actual, ap, kRed, true);
            ring(actual);
            minor = mp;
            year = yp;
            actual = ap;
        }
    }

    // The luck periods: 80 years from the luck start.
    const float step = static_cast<float>(p.Width() - b) * 0.0125f;
    for (int n = a; n < a + kLuckSectionYears; ++n) {
        const int k = n - a;
        const int px = p.left + b + static_cast<int>(static_cast<float>(k) * step);
        c.SetPenColour(kBlack);
        const int tick = k % 10 == 0 ? 5 : 2;
        c.Line(px, p.Middle() - tick, px, p.Middle() + tick);
        if (k % 10 == 0) {
            c.SetPenColour(kRed);
            c.Line(px, p.bottom - 10, px, p.bottom + 7);
            c.SetFontColour(kBlack);
            c.SetBrushColour(kWhite);
            const int tx = px - (3 * m.cw) / 2;
            c.Text(tx, p.bottom + 10, Format("第%s步", Numeral(k / 10 + 1).c_str()));
            c.Text(tx, p.bottom + 10 + m.ch, Format("%d年", chart::YearLabel(r, n)));
            c.Text(tx, p.bottom + 10 + 2 * m.ch, Format("%d岁", n));
        }
        const bool joined = a >= 2 || k > 0;
        const Point lp{px, p.YOf(f.luckPeriodScore[At(k / 5)])};
        if (k == 0 && a >= 2)
            join(minor, lp, kOrange, true);
        else
            join(luck, lp, kBlue, joined);
        const Point yp{px, p.YOf(f.yearScore[At(n - 1)])};
        join(year, yp, kGreen, joined);
        const Point ap{px, p.YOf(f.actualScore[At(n - 1)])};
        join(actual, ap, kRed, joined);
        if (joined) ring(actual);
        luck = lp;
        year = yp;
        actual = ap;
    }
    c.SetPenColour(kBlack);
}

std::string FortuneCurveHint(Canvas& c, const chart::ChartRecord& r, int x, int y, int w, int h) {
    const Metrics m = MeasureAt9(c);
    if (x < 2 * m.cw || x > w || y < 2 * m.ch || y > h - 4 * m.ch) return " ";
    const int a0 = x - 2 * m.cw;
    const int pw = w - 2 * m.cw;
    const int start = chart::ScoredStartAge(r);
    const int yearPillar = r.pillars[Pillar::Year];
    const int d = chart::LuckDirection(Mod(yearPillar, 60), r.birthInput.male != 0);
    auto head = [&](int age) {
        return Format("%d岁，%d年\n流年：%s\n", age, chart::YearLabel(r, age),
                      PairName(chart::YearPillarOf(r.birthYear + age - 1)).c_str());
    };
    auto minorHint = [&](int age) {
        return head(age) + "小运：" +
               PairName(chart::MinorLuckPillar(Mod(r.pillars[Pillar::Hour], 60), d, age));
    };
    if (start == 1) {
        const int n = static_cast<int>(a0 / (pw * 0.0125));
        return minorHint(n + 1);
    }
    if (a0 >= 50) {
        const int age = static_cast<int>((a0 - 50) / ((pw - 50) * 0.0125)) + start;
        return head(age) + "大运：" +
               PairName(chart::LuckPillarAtAge(Mod(r.pillars[Pillar::Month], 60), d, start, age));
    }
    const int n = static_cast<int>(a0 / (50.0 / (start - 1)));
    return minorHint(n + 1);
}

}  // namespace bazi::picture
