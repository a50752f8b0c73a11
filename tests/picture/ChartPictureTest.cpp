// The chart picture's geometry, read from the recorded canvas calls (fixed text metrics,
// so no installed font moves a pixel): the pies, the bars, the headline and the cases
// where a share or a total is zero.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "picture/ChartPicture.h"
#include "picture/RecordingCanvas.h"
#include "tests/picture/PictureFixture.h"

namespace bazi::picture::test {
namespace {

std::vector<CanvasCall> Draw(const chart::ChartRecord& r) {
    RecordingCanvas canvas;
    DrawChartPicture(canvas, r);
    return canvas.calls;
}

std::vector<CanvasCall> OfKind(const std::vector<CanvasCall>& calls, CanvasCall::Kind kind) {
    std::vector<CanvasCall> out;
    for (const CanvasCall& c : calls)
        if (c.kind == kind) out.push_back(c);
    return out;
}

const CanvasCall* TextAt(const std::vector<CanvasCall>& calls, const std::string& text) {
    for (const CanvasCall& c : calls)
        if (c.kind == CanvasCall::Text && c.text == text) return &c;
    return nullptr;
}

TEST(ChartPictureTest, WorkedGeometryOfTheFullSizeImage) {
    const auto calls = Draw(StrengthRecord());
    const auto pies = OfKind(calls, CanvasCall::Pie);
    ASSERT_EQ(pies.size(), 9u);
    // Centres 107, 460 and 636 at y 86, radius 52.
    for (std::size_t i = 0; i < 9; ++i) {
        const int cx = i < 5 ? 107 : i < 7 ? 460 : 636;
        EXPECT_EQ(pies[i].args[0], cx - 52) << i;
        EXPECT_EQ(pies[i].args[1], 86 - 52) << i;
        EXPECT_EQ(pies[i].args[2], cx + 52) << i;
        EXPECT_EQ(pies[i].args[3], 86 + 52) << i;
    }
    // Titles of the first row and the legends.
    for (const auto& [title, x] : std::vector<std::pair<std::string, int>>{
             {"五行分配图", 3}, {"六亲形势图", 177}, {"生克分配图", 351}, {"阴阳分配图", 525}}) {
        const CanvasCall* t = TextAt(calls, title);
        ASSERT_NE(t, nullptr) << title;
        EXPECT_EQ(t->args[0], x) << title;
    }
    EXPECT_EQ(TextAt(calls, "水10.0%")->args[0], 1);
    EXPECT_EQ(TextAt(calls, "生助55.0%")->args[0], 348);
    EXPECT_EQ(TextAt(calls, "阴气47.0%")->args[0], 522);

    const auto rects = OfKind(calls, CanvasCall::Rectangle);
    ASSERT_EQ(rects.size(), 1u + 5u + 10u + 10u);
    EXPECT_EQ(rects[0].args, (std::vector<int>{0, 0, 700, 518}));
    // 六亲: 33 wide from x 177, baseline 127, the tallest 61 high; the others in proportion.
    const int groupHeights[] = {61, 30, 41, 20, 51};
    for (int g = 0; g < 5; ++g) {
        const auto& a = rects[static_cast<std::size_t>(1 + g)].args;
        EXPECT_EQ(a[0], 177 + 35 * g);
        EXPECT_EQ(a[2] - a[0], 33);
        EXPECT_EQ(a[3], 127);
        EXPECT_EQ(a[3] - a[1], groupHeights[g]) << g;
    }
    // Second and third rows: 64 wide at steps of 69, tallest 106 and 99.
    int tallest2 = 0, tallest3 = 0;
    for (int k = 0; k < 10; ++k) {
        const auto& a2 = rects[static_cast<std::size_t>(6 + k)].args;
        const auto& a3 = rects[static_cast<std::size_t>(16 + k)].args;
        EXPECT_EQ(a2[0], 5 + 69 * k);
        EXPECT_EQ(a2[2] - a2[0], 64);
        EXPECT_EQ(a3[0], 5 + 69 * k);
        tallest2 = std::max(tallest2, a2[3] - a2[1]);
        tallest3 = std::max(tallest3, a3[3] - a3[1]);
        // Yin bars (even k) have a dotted outline.
        EXPECT_EQ(rects[static_cast<std::size_t>(6 + k)].pen.style,
                  k % 2 == 0 ? PenStyle::Dot : PenStyle::Solid);
    }
    EXPECT_EQ(tallest2, 106);
    EXPECT_EQ(tallest3, 99);
    // The polar bar of half the largest value: trunc(0.5 × 86 × 2 × 0.62) = 53, not 0.
    EXPECT_EQ(rects[6 + 1].args[3] - rects[6 + 1].args[1],
              static_cast<int>(100.0f / 160.0f * 86.0f * 2.0f * 0.62f));
    // Baselines end at x 686.
    const auto lines = OfKind(calls, CanvasCall::Line);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].args, (std::vector<int>{177, 127, 351, 127}));
    EXPECT_EQ(lines[1].args[2], 686);
    EXPECT_EQ(lines[2].args[2], 686);
    // The 六亲 bars are hatched green in the order of the groups.
    EXPECT_EQ(rects[1].brush.hatch, Hatch::BDiagonal);
    EXPECT_EQ(rects[5].brush.hatch, Hatch::Vertical);
    EXPECT_EQ(rects[1].brush.colour, (Rgb{0, 128, 0}));
}

// The angle of a pie's point as seen from its centre, in radians [0, 2π).
double AngleOf(const CanvasCall& pie, int x, int y) {
    const double cx = (pie.args[0] + pie.args[2]) / 2.0;
    const double cy = (pie.args[1] + pie.args[3]) / 2.0;
    double a = std::atan2(cy - y, x - cx);
    return a < 0 ? a + 2 * M_PI : a;
}

TEST(ChartPictureTest, AZeroOrTinyShareIsAThinWedgeNeverADisc) {
    for (const std::int16_t first : {std::int16_t{0}, std::int16_t{1}}) {
        chart::ChartRecord r = StrengthRecord();
        r.elementStrength = {first, 400, 300, 200, 100};
        const auto pies = OfKind(Draw(r), CanvasCall::Pie);
        const CanvasCall& wedge = pies[0];
        // Start and end points differ (equal points would be the whole disc).
        EXPECT_FALSE(wedge.args[4] == wedge.args[6] && wedge.args[5] == wedge.args[7]) << first;
        const double span = std::fmod(AngleOf(wedge, wedge.args[6], wedge.args[7]) -
                                          AngleOf(wedge, wedge.args[4], wedge.args[5]) + 2 * M_PI,
                                      2 * M_PI);
        EXPECT_GT(span, 0.0) << first;
        EXPECT_LT(span, 0.1) << first;
    }
}

TEST(ChartPictureTest, TheWholeShareIsTheWholeDisc) {
    chart::ChartRecord r = StrengthRecord();
    r.elementStrength = {0, 100, 0, 0, 0};
    const auto pies = OfKind(Draw(r), CanvasCall::Pie);
    ASSERT_EQ(pies.size(), 9u);
    // Wood: start and end point equal (the rounding of 2π would leave a sliver).
    EXPECT_EQ(pies[1].args[4], pies[1].args[6]);
    EXPECT_EQ(pies[1].args[5], pies[1].args[7]);
    // The empty shares after it stay thin wedges.
    EXPECT_FALSE(pies[2].args[4] == pies[2].args[6] && pies[2].args[5] == pies[2].args[7]);
}

TEST(ChartPictureTest, ZeroTotalsDrawNoSectorAndNoBar) {
    chart::ChartRecord r = StrengthRecord();
    r.elementStrength = {};
    r.groupStrength = {};
    r.polarStrength = {};
    r.tenGodStrength = {};
    r.yinStrength = 0;
    r.yangStrength = 0;
    const auto calls = Draw(r);
    EXPECT_TRUE(OfKind(calls, CanvasCall::Pie).empty());
    EXPECT_NE(TextAt(calls, "水0.0%"), nullptr);
    EXPECT_NE(TextAt(calls, "生助0.0%"), nullptr);
    for (const CanvasCall& rect : OfKind(calls, CanvasCall::Rectangle))
        if (rect.args[0] != 0) {
            EXPECT_EQ(rect.args[1], rect.args[3]);  // height 0
        }
}

TEST(ChartPictureTest, ManAndWomanDifferOnlyInThePrefix) {
    chart::ChartRecord man = StrengthRecord();
    chart::ChartRecord woman = man;
    woman.birthInput.male = 0;
    const auto a = Draw(man);
    const auto b = Draw(woman);
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].args, b[i].args) << i;
        if (a[i].text != b[i].text) {
            EXPECT_EQ(a[i].text.rfind("(乾造:", 0), 0u);
            EXPECT_EQ(b[i].text.rfind("(坤造:", 0), 0u);
            EXPECT_EQ(a[i].text.substr(std::string("(乾造:").size()),
                      b[i].text.substr(std::string("(坤造:").size()));
        }
    }
    EXPECT_EQ(ChartHeadline(man), "(乾造:甲子 丙寅 甲子 甲子)  ※日主综合得分:12,日元偏弱。");
}

TEST(ChartPictureTest, HeadlineSentenceByLevelPatternAndSetting) {
    struct Case {
        int level;
        int pattern;
        bool biange;
        const char* ending;
    };
    const Case cases[] = {
        {3, -1, true, "日元平和。"},
        {0, -1, true, "日元极旺，以从旺看。"},
        {6, -1, true, "日元极弱，以从弱看。"},
        {0, 9, true, "日元极旺。命局入从旺格(以变格论命)。"},
        {6, 5, true, "日元极弱。命局入从财格(以变格论命)。"},
        {4, 16, true, "日元偏旺。命局入戊癸化火格(以变格论命)。"},
        // With 变格 off the pattern is not named.
        {0, 9, false, "日元极旺，以从旺看。"},
        {4, 16, false, "日元偏旺。"},
    };
    for (const Case& c : cases) {
        chart::ChartRecord r = StrengthRecord();
        r.yongLevel = static_cast<std::uint8_t>(c.level);
        r.specialPattern = static_cast<std::int16_t>(c.pattern);
        r.settings.biange = c.biange;
        const std::string h = ChartHeadline(r);
        const std::string ending = c.ending;
        ASSERT_GE(h.size(), ending.size());
        EXPECT_EQ(h.substr(h.size() - ending.size()), ending) << h;
        if (!c.biange) {
            EXPECT_EQ(h.find("命局入"), std::string::npos);
        }
    }
}

TEST(ChartPictureTest, HeadlineIsBoldRedAndTheRestRegular) {
    const auto calls = Draw(StrengthRecord());
    const auto texts = OfKind(calls, CanvasCall::Text);
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts[0].args, (std::vector<int>{3, 3}));
    EXPECT_TRUE(texts[0].font.bold);
    EXPECT_EQ(texts[0].font.points, 10);
    EXPECT_EQ(texts[0].font.colour, (Rgb{255, 0, 0}));
    for (std::size_t i = 1; i < texts.size(); ++i) {
        EXPECT_FALSE(texts[i].font.bold);
        EXPECT_EQ(texts[i].font.points, 9);
        // Opaque over the background.
        EXPECT_EQ(texts[i].brush.colour, (Rgb{208, 204, 192}));
        EXPECT_EQ(texts[i].brush.hatch, Hatch::Solid);
    }
    // Titles of the first row at T = 3 + 12 + 10.
    EXPECT_EQ(TextAt(calls, "五行分配图")->args[1], 25);
}

}  // namespace
}  // namespace bazi::picture::test
