// The fortune curves (luck start 1 and 2, the margins of the hint, the captions of the
// luck periods, years before 1 AD) and the daily curve (the month limits, the month
// lengths, the biorhythms at the start and the scores of the daily fortune).
#include <gtest/gtest.h>

#include <algorithm>

#include "calendar/CYiDate.h"
#include "chart/Pillars.h"
#include "picture/DailyCurve.h"
#include "picture/FortuneCurves.h"
#include "picture/PictureText.h"
#include "picture/RecordingCanvas.h"

namespace bazi::picture::test {
namespace {

constexpr Rgb kBlue{0, 0, 255}, kGreen{0, 128, 0}, kOrange{255, 212, 0}, kRed{255, 0, 0};

// Plot of the 929 × 279 image with 12-pixel characters: left 24, top 24, bottom 231.
constexpr int kLeft = 24, kBottom = 231;

chart::ChartRecord CurveRecord(int startAge, int birthYear) {
    chart::ChartRecord r;
    r.birthInput.male = 1;
    r.pillars[chart::Pillar::Year] = static_cast<std::int16_t>(chart::YearPillarOf(birthYear));
    r.pillars[chart::Pillar::Month] = 3;
    r.pillars[chart::Pillar::Day] = 1;
    r.pillars[chart::Pillar::Hour] = 1;
    r.startAge = static_cast<std::int16_t>(startAge);
    r.birthYear = static_cast<std::int16_t>(birthYear);
    for (std::size_t i = 0; i < chart::kScoredAges; ++i) {
        r.fortune.yearScore[i] = static_cast<std::uint8_t>(20 + i % 60);
        r.fortune.minorLuckScore[i] = static_cast<std::uint8_t>(30 + i % 40);
        r.fortune.actualScore[i] = static_cast<std::uint8_t>(40 + i % 50);
    }
    for (std::size_t k = 0; k < chart::kLuckHalfDecades; ++k)
        r.fortune.luckPeriodScore[k] = static_cast<std::uint8_t>(10 + 5 * k);
    return r;
}

std::vector<CanvasCall> LinesIn(const RecordingCanvas& c, Rgb colour) {
    std::vector<CanvasCall> out;
    for (const CanvasCall& call : c.Of(CanvasCall::Line))
        if (call.pen.colour == colour && call.pen.width == 1) out.push_back(call);
    return out;
}

TEST(FortuneCurvesTest, StartAgeOneHasNoMinorLuckSection) {
    RecordingCanvas canvas;
    DrawFortuneCurves(canvas, CurveRecord(1, 1990));
    EXPECT_EQ(LinesIn(canvas, kOrange).size(), 0u);
    // 80 points per curve, joined from the second on; a ring after each joined actual point.
    EXPECT_EQ(LinesIn(canvas, kBlue).size(), 79u);
    EXPECT_EQ(LinesIn(canvas, kGreen).size(), 79u);
    EXPECT_EQ(canvas.Of(CanvasCall::Ellipse).size(), 79u);
    // The first luck line starts at the plot's left edge: the section spans the plot.
    EXPECT_EQ(LinesIn(canvas, kBlue).front().args[0], kLeft);
    EXPECT_EQ(LinesIn(canvas, kBlue).front().args[2], kLeft + static_cast<int>(905 * 0.0125f));
    for (const CanvasCall& l : LinesIn(canvas, kGreen)) EXPECT_NE(l.args[2], kLeft);
}

TEST(FortuneCurvesTest, StartAgeTwoDrawsDotsJoinedToTheLuckSection) {
    RecordingCanvas canvas;
    const chart::ChartRecord r = CurveRecord(2, 1990);
    DrawFortuneCurves(canvas, r);
    const auto orange = LinesIn(canvas, kOrange);
    ASSERT_EQ(orange.size(), 2u);
    // The dot at the left edge, then the join into the first luck point 50 pixels on.
    EXPECT_EQ(orange[0].args,
              (std::vector<int>{kLeft, orange[0].args[1], kLeft, orange[0].args[1]}));
    EXPECT_EQ(orange[0].args[1],
              kBottom - static_cast<int>(r.fortune.minorLuckScore[0] * (207 * 0.01)));
    EXPECT_EQ(orange[1].args[0], kLeft);
    EXPECT_EQ(orange[1].args[2], kLeft + 50);
    EXPECT_EQ(LinesIn(canvas, kGreen).size(), 81u);
    EXPECT_EQ(LinesIn(canvas, kRed).size() - 8u, 81u);  // less the eight red caption lines
    EXPECT_EQ(LinesIn(canvas, kBlue).size(), 79u);
    EXPECT_EQ(LinesIn(canvas, kGreen)[0].args[0], LinesIn(canvas, kGreen)[0].args[2]);
}

TEST(FortuneCurvesTest, CaptionsNameTheEightLuckPeriods) {
    RecordingCanvas canvas;
    DrawFortuneCurves(canvas, CurveRecord(4, 1990));
    const char* steps[] = {"第一步", "第二步", "第三步", "第四步",
                           "第五步", "第六步", "第七步", "第八步"};
    const float step = static_cast<float>(905 - 50) * 0.0125f;
    for (int i = 0; i < 8; ++i) {
        const CanvasCall* caption = canvas.FindText(steps[i]);
        ASSERT_NE(caption, nullptr) << i;
        const int x = kLeft + 50 + static_cast<int>(static_cast<float>(10 * i) * step);
        EXPECT_EQ(caption->args, (std::vector<int>{x - 18, kBottom + 10}));
        const int age = 4 + 10 * i;
        EXPECT_NE(canvas.FindText(Format("%d年", 1990 + age - 1)), nullptr) << i;
        EXPECT_NE(canvas.FindText(Format("%d岁", age)), nullptr) << i;
    }
    EXPECT_EQ(canvas.FindText("第九步"), nullptr);
}

TEST(FortuneCurvesTest, HintOverTheMarginsIsASpace) {
    RecordingCanvas canvas;
    const chart::ChartRecord r = CurveRecord(3, 1990);
    for (const Point p : {Point{23, 100}, Point{930, 100}, Point{100, 23}, Point{100, 280 - 48}})
        EXPECT_EQ(FortuneCurveHint(canvas, r, p.x, p.y), " ") << p.x << "," << p.y;
    EXPECT_NE(FortuneCurveHint(canvas, r, 24, 100), " ");
}

TEST(FortuneCurvesTest, HintNamesMinorLuckBeforeTheStartAndLuckAfter) {
    RecordingCanvas canvas;
    const chart::ChartRecord r = CurveRecord(3, 1990);
    const int d = chart::LuckDirection(r.pillars[chart::Pillar::Year], true);
    // Before the luck start: age 1 at the left edge.
    EXPECT_EQ(FortuneCurveHint(canvas, r, 24, 100),
              "1岁，1990年\n流年：" + PairName(chart::YearPillarOf(1990)) + "\n小运：" +
                  PairName(chart::MinorLuckPillar(1, d, 1)));
    // 50 pixels on: the luck start.
    EXPECT_EQ(FortuneCurveHint(canvas, r, 24 + 50, 100),
              "3岁，1992年\n流年：" + PairName(chart::YearPillarOf(1992)) + "\n大运：" +
                  PairName(chart::LuckPillarAtAge(3, d, 3, 3)));
}

TEST(FortuneCurvesTest, YearLabelsJumpFromMinusOneToOne) {
    RecordingCanvas canvas;
    const chart::ChartRecord r = CurveRecord(1, -2);  // born 3 BC
    const std::string age3 = FortuneCurveHint(canvas, r, 24 + 23, 100);
    const std::string age4 = FortuneCurveHint(canvas, r, 24 + 34, 100);
    EXPECT_EQ(age3.rfind("3岁，-1年\n", 0), 0u) << age3;
    EXPECT_EQ(age4.rfind("4岁，1年\n", 0), 0u) << age4;
}

// ---- the daily curve --------------------------------------------------------------------

chart::CurveInputData Born(int year, int month, int day) {
    chart::CurveInputData in;
    in.beijingDate = calendar::MakeCalendarDate(year, month, day, 8, 0);
    in.roleElement = {1, 2, 0, 3, 4};  // 用神 木, 喜神 火, 忌神 水, 仇神 土, 闲神 金
    return in;
}

TEST(DailyCurveTest, TheBirthMonthOnlyFromTheFirst) {
    DailyCurve curve;
    curve.Bind(Born(1990, 5, 1));
    const auto v = curve.Values(1990, 5);
    ASSERT_TRUE(v);
    EXPECT_EQ(v->daysSinceBirth, 0);
    // All three biorhythms start at 50 and rise.
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(v->values[i][0], 50) << i;
        EXPECT_GT(v->values[i][1], 50) << i;
    }
    curve.Bind(Born(1990, 5, 2));
    EXPECT_FALSE(curve.Values(1990, 5));
    EXPECT_TRUE(curve.Values(1990, 6));
    EXPECT_FALSE(curve.Values(1990, 4));
}

TEST(DailyCurveTest, AtMost54790DaysAfterBirth) {
    const double first =
        calendar::CYiDate::JulianDayOf(calendar::MakeCalendarDate(2100, 3, 1, 12, 0));
    for (const int n : {54790, 54791}) {
        const auto birth = calendar::CYiDate::DateOfJulianDay(first - n);
        DailyCurve curve;
        curve.Bind(Born(birth.year, birth.month, birth.day));
        const auto v = curve.Values(2100, 3);
        EXPECT_EQ(v.has_value(), n == 54790) << n;
        if (v) {
            EXPECT_EQ(v->daysSinceBirth, 54790);
        }
    }
}

TEST(DailyCurveTest, MonthLengthsAndTheReformMonth) {
    DailyCurve curve;
    curve.Bind(Born(1890, 1, 1));
    EXPECT_EQ(curve.Values(1900, 2)->days, 28);
    EXPECT_EQ(curve.Values(1900, 1)->days, 31);
    EXPECT_EQ(curve.Values(1900, 4)->days, 30);
    curve.Bind(Born(1990, 1, 1));
    EXPECT_EQ(curve.Values(2000, 2)->days, 29);
    curve.Bind(Born(1450, 1, 1));
    EXPECT_EQ(curve.Values(1500, 2)->days, 29);  // the Julian rule
    curve.Bind(Born(1500, 1, 1));
    EXPECT_FALSE(curve.Values(1582, 10));
    EXPECT_TRUE(curve.Values(1582, 11));
}

TEST(DailyCurveTest, LabelsOfAThirtyOneDayMonth) {
    DailyCurve curve;
    curve.Bind(Born(1990, 1, 1));
    RecordingCanvas canvas;
    ASSERT_TRUE(curve.Draw(canvas, 2020, 7));
    std::vector<std::string> labels;
    for (const CanvasCall& t : canvas.Of(CanvasCall::Text))
        if (t.text.size() > 3 && t.text.substr(t.text.size() - 3) == "日") labels.push_back(t.text);
    EXPECT_EQ(labels, (std::vector<std::string>{"5日", "10日", "15日", "20日", "25日", "30日"}));
    EXPECT_NE(canvas.FindText("2020年7月(31岁)每日曲线   "), nullptr);
    // Four polylines of 31 points each, the daily fortune last.
    const auto lines = canvas.Of(CanvasCall::Polyline);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[3].pen.colour, kRed);
    for (const auto& l : lines) EXPECT_EQ(l.points.size(), 31u);
    EXPECT_EQ(canvas.Of(CanvasCall::Ellipse).size(), 31u);
    // Days advance by trunc(905 / 35) = 25 pixels.
    EXPECT_EQ(lines[0].points[1].x - lines[0].points[0].x, 25);
    // A refused month leaves the canvas alone.
    canvas.Clear();
    EXPECT_FALSE(curve.Draw(canvas, 1989, 12));
    EXPECT_TRUE(canvas.calls.empty());
}

TEST(DailyCurveTest, DaysOfWaterAgainstItsRole) {
    // A day whose month and day pillars are all water scores 3 when water is 忌神 and 97
    // when it is 用神 (or has no role).
    DailyCurve curve;
    int found = 0;
    for (int year = 1991; year < 2050 && found < 3; ++year) {
        for (const int month : {11, 12}) {
            curve.Bind(Born(1990, 1, 1));
            const auto v = curve.Values(year, month);
            ASSERT_TRUE(v);
            for (int k = 0; k < v->days; ++k) {
                const int m = v->monthPillars[static_cast<std::size_t>(k)];
                const int d = v->dayPillars[static_cast<std::size_t>(k)];
                auto water = [](int c) { return (c % 10 == 0 || c % 10 == 9) && c % 12 <= 1; };
                if (!water(m) || !water(d)) continue;
                EXPECT_EQ(v->values[3][static_cast<std::size_t>(k)], 3) << year << "-" << month;
                chart::CurveInputData yong = Born(1990, 1, 1);
                yong.roleElement = {0, 1, 2, 3, 4};
                curve.Bind(yong);
                EXPECT_EQ(curve.Values(year, month)->values[3][static_cast<std::size_t>(k)], 97);
                ++found;
                break;
            }
        }
    }
    EXPECT_GT(found, 0);
}

TEST(DailyCurveTest, MonthPillarsFollowTheSectionalTerms) {
    // 2024: 立春 on 02-04 (甲辰 year), 惊蛰 on 03-05.
    EXPECT_EQ(PairName(MonthPillarAtNoon(2024, 2, 3)), "乙丑");
    EXPECT_EQ(PairName(MonthPillarAtNoon(2024, 2, 10)), "丙寅");
    EXPECT_EQ(PairName(MonthPillarAtNoon(2024, 3, 10)), "丁卯");
    EXPECT_EQ(PairName(MonthPillarAtNoon(2024, 1, 3)), "甲子");
    // Beyond the tables (a month of 2150) the formulas still give a pillar.
    EXPECT_EQ(PairName(MonthPillarAtNoon(2150, 6, 20)).size(), 6u);
}

}  // namespace
}  // namespace bazi::picture::test
