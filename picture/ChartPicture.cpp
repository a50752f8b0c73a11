#include "picture/ChartPicture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "calendar/Names.h"
#include "chart/Strength.h"
#include "picture/PictureText.h"

namespace bazi::picture {

namespace {

using chart::Pillar;

constexpr Rgb kBackground{208, 204, 192};
constexpr std::array<Rgb, 5> kElementColours = {Rgb{0, 0, 0}, Rgb{0, 128, 0}, Rgb{255, 0, 0},
                                                Rgb{255, 255, 0}, Rgb{255, 255, 255}};
constexpr std::array<Hatch, 5> kGroupHatches = {Hatch::BDiagonal, Hatch::Cross, Hatch::DiagCross,
                                                Hatch::Horizontal, Hatch::Vertical};
constexpr Rgb kTitle{0, 0, 255};
constexpr Rgb kHeadline{255, 0, 0};
constexpr Rgb kSupport{210, 86, 255};
constexpr Rgb kDrain{153, 0, 0};
constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kGreen{0, 128, 0};
constexpr float kSmallestSector = 0.04f;  // radians
constexpr float kWidenBelow = 0.035f;     // radians
constexpr float kFullTurn = 6.2831853f;

// Texts are opaque over the picture's background.
void OpaqueText(Canvas& c, int x, int y, const std::string& text) {
    c.SetBrushHatch(Hatch::Solid);
    c.SetBrushColour(kBackground);
    c.Text(x, y, text);
}

struct Slice {
    const char* label;  // printf format with %s for the name or without it
    std::string name;
    int value;
    Rgb colour;  // brush and text
};

// One pie: legends at (legendX, ly) growing down by the text height + `advance`, then
// the sectors counter-clockwise from angle 0. A total of 0 draws legends of 0.0 % and
// no sector.
template <std::size_t N>
void DrawPie(Canvas& c, int cx, int cy, int r, int legendX, int ly, int advance,
             const std::array<Slice, N>& slices) {
    long total = 0;
    for (const Slice& s : slices) total += s.value;
    float a = 0.0f;
    for (const Slice& s : slices) {
        const float f = total > 0 ? static_cast<float>(s.value) / static_cast<float>(total) : 0.0f;
        const std::string legend =
            s.name.empty() ? Format(s.label, static_cast<double>(f * 100.0f))
                           : Format(s.label, s.name.c_str(), static_cast<double>(f * 100.0f));
        c.SetFontColour(s.colour);
        OpaqueText(c, legendX, ly, legend);
        ly += c.TextHeight(legend) + advance;
        if (total <= 0) continue;
        const float sweep = f * 360.0f * kDegree;
        const float e = a + sweep;
        if (std::fabs(e - a) < kWidenBelow) a = e - kSmallestSector;
        c.SetBrushHatch(Hatch::Solid);
        c.SetBrushColour(s.colour);
        const float rf = static_cast<float>(r);
        // A share of the whole: the start and end points would differ by the rounding of
        // 2π and draw a sliver, so the end point is the start point (the whole disc).
        const float end = e - a >= kFullTurn - kWidenBelow ? a : e;
        c.Pie(cx - r, cy - r, cx + r, cy + r,
              static_cast<int>(static_cast<float>(cx) + rf * std::cos(a)),
              static_cast<int>(static_cast<float>(cy) - rf * std::sin(a)),
              static_cast<int>(static_cast<float>(cx) + rf * std::cos(end)),
              static_cast<int>(static_cast<float>(cy) - rf * std::sin(end)));
        a = e;
    }
}

// The height of a bar: value / largest × M × factor, in single precision (integer
// division would leave every bar but the tallest at 0); 0 when the largest is not positive.
int BarHeight(int value, int largest, int m, float factor, float factor2 = 1.0f) {
    if (largest <= 0) return 0;
    return static_cast<int>(static_cast<float>(value) / static_cast<float>(largest) *
                            static_cast<float>(m) * factor * factor2);
}

template <std::size_t N>
std::pair<int, long> LargestAndSum(const std::array<std::int16_t, N>& values) {
    int largest = values[0];
    long sum = 0;
    for (const std::int16_t v : values) {
        largest = std::max<int>(largest, v);
        sum += v;
    }
    return {largest, sum};
}

double Share(int value, long sum) {
    return sum > 0
               ? static_cast<double>(static_cast<float>(value) * 100.0f / static_cast<float>(sum))
               : 0.0;
}

// The share text just above a bar.
void ShareAbove(Canvas& c, int x, int barTop, const std::string& text) {
    OpaqueText(c, x, barTop - c.TextHeight(text) - 2, text);
}

// A row of ten bars on the baseline b from x 5 to 8L - 10: each with its name below, its
// height value / largest × M × 2 × factor, its share above; yin bars (even k) in a dotted
// outline. `brush(k)` sets the brush of bar k.
template <class NameOf, class Brush>
void DrawTenBars(Canvas& c, int L, int M, int b, const std::array<std::int16_t, 10>& values,
                 NameOf name, float factor, Brush brush) {
    c.SetPenStyle(PenStyle::Solid);
    c.Line(5, b, 8 * L - 10, b);
    const auto [largest, sum] = LargestAndSum(values);
    c.SetPenColour(kBlack);
    c.SetFontColour(kBlack);
    const int bw = (8 * L - 55) / 10;
    int bx = 5;
    for (int k = 0; k < 10; ++k) {
        const int v = values[static_cast<std::size_t>(k)];
        OpaqueText(c, bx, b + 2, std::string(name(k)));
        const int bh = BarHeight(v, largest, M, 2.0f, factor);
        brush(k);
        c.SetPenStyle(k % 2 == 0 ? PenStyle::Dot : PenStyle::Solid);
        c.Rectangle(bx, b - bh, bx + bw, b);
        ShareAbove(c, bx, b - bh, Format("%2.1f%%", Share(v, sum)));
        bx += bw + 5;
    }
}

}  // namespace

std::string ChartHeadline(const chart::ChartRecord& record) {
    const auto& p = record.pillars;
    auto stem = [&](Pillar q) { return std::string(calendar::StemName(Mod(p[q], 10))); };
    auto branch = [&](Pillar q) { return std::string(calendar::BranchName(Mod(p[q], 12))); };
    std::string s = record.birthInput.male != 0 ? "(乾造:" : "(坤造:";
    s += Format("%s%s %s%s", stem(Pillar::Year).c_str(), branch(Pillar::Year).c_str(),
                stem(Pillar::Month).c_str(), branch(Pillar::Month).c_str());
    s += Format(" %s%s %s%s)", stem(Pillar::Day).c_str(), branch(Pillar::Day).c_str(),
                stem(Pillar::Hour).c_str(), branch(Pillar::Hour).c_str());
    s += Format("  ※日主综合得分:%d,", static_cast<int>(record.dayScore));
    const int level = record.yongLevel;
    const bool special =
        record.specialPattern >= 0 && record.specialPattern <= 16 && record.settings.biange;
    if (level >= 1 && level <= 5)
        s += Format("日元%s。", std::string(chart::YongLevelName(level)).c_str());
    else if (level == 0)
        s += special ? "日元极旺。" : "日元极旺，以从旺看。";
    else
        s += special ? "日元极弱。" : "日元极弱，以从弱看。";
    if (special)
        s += std::string("命局入") + std::string(chart::SpecialPatternName(record.specialPattern)) +
             "(以变格论命)。";
    return s;
}

void DrawChartPicture(Canvas& c, const chart::ChartRecord& record, int w, int h) {
    const int L = w / 8;
    const int M = h / 6;
    const int R = static_cast<int>(static_cast<float>(L) * 0.6f);

    // Background and frame.
    FillAndFrame(c, w, h, kBackground);

    // Headline.
    c.SetFontSize(10);
    c.SetFontBold(true);
    c.SetFontColour(kHeadline);
    OpaqueText(c, 3, 3, ChartHeadline(record));
    c.SetFontBold(false);
    int t = 3 + c.TextHeight("字") + 10;
    int x = 3;

    // First row.
    c.SetFontSize(9);
    const int y0 = M;
    auto title = [&](int tx, int ty, const char* text) {
        c.SetFontColour(kTitle);
        OpaqueText(c, tx, ty, text);
    };

    // 五行分配图
    title(x, t, "五行分配图");
    {
        std::array<Slice, 5> slices;
        for (int i = 0; i < 5; ++i)
            slices[static_cast<std::size_t>(i)] = {
                "%s%2.1f%%", std::string(calendar::ElementName(i)),
                record.elementStrength[static_cast<std::size_t>(i)],
                kElementColours[static_cast<std::size_t>(i)]};
        DrawPie(c, L + 20, y0, R, 1, c.TextHeight("字") + t + 6, 5, slices);
    }

    // 六亲形势图
    x += 2 * L;
    title(x, t, "六亲形势图");
    {
        const int b = static_cast<int>(static_cast<float>(M) + static_cast<float>(R) * 0.8f);
        c.Line(x, b, x + 2 * L, b);
        const auto [largest, sum] = LargestAndSum(record.groupStrength);
        c.SetPenColour(kBlack);
        c.SetFontColour(kBlack);
        const int bw = (2 * L - 8) / 5;
        int bx = x;
        for (int g = 0; g < 5; ++g) {
            const int v = record.groupStrength[static_cast<std::size_t>(g)];
            OpaqueText(c, bx, b + 2, std::string(calendar::TenGodGroupName(g)));
            const int bh = BarHeight(v, largest, M, 0.72f);
            c.SetBrushColour(kGreen);
            c.SetBrushHatch(kGroupHatches[static_cast<std::size_t>(g)]);
            c.Rectangle(bx, b - bh, bx + bw, b);
            ShareAbove(c, bx, b - bh, Format("%2.0f%%", Share(v, sum)));
            bx += bw + 2;
        }
        c.SetBrushHatch(Hatch::Solid);
    }

    // 生克分配图
    x += 2 * L;
    title(x, t, "生克分配图");
    {
        const auto& g = record.groupStrength;
        const int support = g[0] + g[4];
        const int drain = g[1] + g[2] + g[3];
        const std::array<Slice, 2> slices = {Slice{"生助%2.1f%%", {}, support, kSupport},
                                             Slice{"克泄%2.1f%%", {}, drain, kDrain}};
        DrawPie(c, 5 * L + 25, y0, R, 4 * L, c.TextHeight("字") + t + 6, 2, slices);
    }

    // 阴阳分配图
    x += 2 * L;
    title(x, t, "阴阳分配图");
    {
        const std::array<Slice, 2> slices = {Slice{"阴气%2.1f%%", {}, record.yinStrength, kBlack},
                                             Slice{"阳气%2.1f%%", {}, record.yangStrength, kWhite}};
        DrawPie(c, 7 * L + 27, y0, R, 6 * L, c.TextHeight("字") + t + 6, 2, slices);
    }

    // Second row: 阴阳五行形势图, bars in the colour of each element.
    t = static_cast<int>(static_cast<float>(t) + static_cast<float>(M) * 1.9f);
    title(5, t, "阴阳五行形势图");
    DrawTenBars(c, L, M, static_cast<int>(static_cast<float>(t) + static_cast<float>(M) * 1.6f),
                record.polarStrength, calendar::PolarElementName, 0.62f, [&](int k) {
                    c.SetBrushHatch(Hatch::Solid);
                    c.SetBrushColour(kElementColours[static_cast<std::size_t>(k / 2)]);
                });

    // Third row: 十神形势图, green bars with the hatch of each relative group.
    t = t + 2 * M;
    title(5, t, "十神形势图");
    DrawTenBars(c, L, M, static_cast<int>(static_cast<float>(t) + static_cast<float>(M) * 1.5f),
                record.tenGodStrength, calendar::TenGodName, 0.58f, [&](int k) {
                    c.SetBrushColour(kGreen);
                    c.SetBrushHatch(kGroupHatches[static_cast<std::size_t>(k / 2)]);
                });
    c.SetBrushHatch(Hatch::Solid);
    c.SetPenStyle(PenStyle::Solid);
}

}  // namespace bazi::picture
