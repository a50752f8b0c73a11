#include "picture/DailyCurve.h"

#include <cmath>

#include "calendar/CYiDate.h"
#include "calendar/Names.h"
#include "chart/Fortune.h"
#include "chart/Pillars.h"
#include "picture/CurveParts.h"
#include "picture/PictureText.h"

namespace bazi::picture {

namespace {

using calendar::CYiDate;
using calendar::MakeCalendarDate;

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kRed{255, 0, 0};
struct Curve {
    const char* name;
    Rgb colour;
    int period;  // days; 0 for the daily fortune
};
constexpr std::array<Curve, 4> kCurves = {Curve{"体力", {0, 0, 255}, 23},
                                          Curve{"情绪", {0, 128, 0}, 28},
                                          Curve{"智力", {255, 212, 0}, 33}, Curve{"流日", kRed, 0}};

double NoonOf(int year, int month, int day) {
    return CYiDate::JulianDayOf(MakeCalendarDate(year, month, day, 12, 0));
}

// The moment of 立春 of a year: the sectional term of February, March or January that
// counts as term month 2, else the term itself by number (立春 is term 3).
double SpringStart(int year) {
    for (const int month : {2, 3, 1}) {
        calendar::CalendarDate term;
        if (CYiDate::MonthTerm(year, month, 1, term) == 2) return CYiDate::JulianDayOf(term);
    }
    return CYiDate::JulianDayOf(CYiDate::TermDate(year, 3));
}

}  // namespace

int MonthPillarAtNoon(int year, int month, int day) {
    const double t = NoonOf(year, month, day);
    const int yearOfStem = t >= SpringStart(year) ? year : year - 1;
    const int e = chart::YearPillarOf(yearOfStem) % 10;
    calendar::CalendarDate term;
    int g = CYiDate::MonthTerm(year, month, 1, term);
    if (g == 0) {  // a drifted month without its term: take the term by number
        g = month;
        term = CYiDate::TermDate(year, 2 * month - 1);
    }
    if (t < CYiDate::JulianDayOf(term)) g -= 1;
    if (g <= 1) g += 12;
    const int branch = Mod(g + 1, 12);
    const int stem = Mod(g + 2 * e - 1, 10);
    // Stem and branch have the same parity (g + 2e - 1 and g + 1 differ by 2e - 2).
    return calendar::CycleOf(stem, branch);
}

void DailyCurve::Bind(const chart::CurveInputData& input) {
    input_ = input;
    roles_ = chart::ChartRecord{};
    roles_.roleElement = input.roleElement;
    roles_.roleGroup = input.roleGroup;
}

std::optional<DailyValues> DailyCurve::Values(int year, int month) const {
    if (year == 1582 && month == 10) return std::nullopt;
    if (month < 1 || month > 12) return std::nullopt;
    const auto& b = input_.beijingDate;
    const double first = NoonOf(year, month, 1);
    const double n = first - NoonOf(b.year, b.month, b.day);
    if (n < 0 || n > kMaxDaysSinceBirth) return std::nullopt;
    DailyValues v;
    v.daysSinceBirth = static_cast<int>(n);
    v.days = CYiDate::MonthLength(year, month);
    int dayPillar = Mod(static_cast<int>(std::floor(first - 1410960.5)) + 51, 60);
    for (int k = 1; k <= v.days; ++k) {
        const int since = v.daysSinceBirth + k - 1;
        for (std::size_t i = 0; i < 3; ++i)
            v.values[i].push_back(static_cast<int>(
                std::sin(since * (1.0 / kCurves[i].period) * 2 * 3.14159265) * 50 + 50));
        const int monthPillar = MonthPillarAtNoon(year, month, k);
        const int score = (chart::PillarScore(roles_, monthPillar, chart::Weighting::C) +
                           chart::PillarScore(roles_, dayPillar, chart::Weighting::C)) /
                          2;
        v.values[3].push_back(score);
        v.monthPillars.push_back(monthPillar);
        v.dayPillars.push_back(dayPillar);
        dayPillar = (dayPillar + 1) % 60;
    }
    return v;
}

bool DailyCurve::Draw(Canvas& c, int year, int month, int w, int h) const {
    const std::optional<DailyValues> v = Values(year, month);
    if (!v) return false;
    c.SetFontSize(9);
    c.SetFontBold(false);
    const int tw = c.TextWidth("字");
    const int th = c.TextHeight("字");
    FillAndFrame(c, w, h, kWhite);
    const int left = 2 * tw, top = 2 * th, right = w, bottom = h - 2 * th;
    const int pw = right - left, ph = bottom - top;
    c.Rectangle(left, top, right, bottom);

    const std::string title =
        Format("%d年%d月(%d岁)每日曲线   ", calendar::AstronomicalToHistorical(year), month,
               year - input_.beijingDate.year + 1);
    c.SetFontColour(kBlack);
    c.Text(left, 5, title);
    int x = left + c.TextWidth(title);
    for (const Curve& curve : kCurves)
        DrawCurveLegend(c, x, th / 2 + 5, curve.name, curve.colour, x);

    const int middle = top + ph / 2;
    c.SetPenColour(kBlack);
    c.Line(left, middle, right, middle);
    DrawScoreScale(c, left, top, ph, th);

    const int dx = static_cast<int>(pw * (1.0 / 35));
    std::array<std::vector<Point>, 4> lines;
    x = left;
    for (int k = 1; k <= v->days; ++k) {
        const bool fifth = k % 5 == 0;
        const int tick = fifth ? 5 : 2;
        c.SetPenColour(fifth ? kRed : kBlack);
        c.Line(x, middle - tick, x, middle + tick);
        c.Line(x, bottom - tick, x, bottom + tick);
        if (fifth) {
            const std::string label = Format("%d日", k);
            c.SetFontColour(kBlack);
            c.Text(x - c.TextWidth(label) / 2, bottom + 8, label);
        }
        for (std::size_t i = 0; i < 4; ++i)
            lines[i].push_back(
                {x, static_cast<int>(bottom -
                                     v->values[i][static_cast<std::size_t>(k - 1)] * (ph * 0.01))});
        const Point d = lines[3].back();
        c.SetPenColour(kRed);
        c.SetBrushColour(kWhite);
        c.Ellipse(d.x - 2, d.y - 2, d.x + 2, d.y + 2);
        x += dx;
    }
    c.SetPenWidth(1);
    for (std::size_t i = 0; i < 4; ++i) {
        c.SetPenColour(kCurves[i].colour);
        c.Polyline(lines[i]);
    }
    c.SetPenColour(kBlack);
    return true;
}

}  // namespace bazi::picture
