// The twelve-palace board: where the stars fall (also in the years whose rules go below
// zero), the year and minor limit of an age, and what a click answers or redraws.
#include <gtest/gtest.h>

#include "picture/PalaceBoard.h"
#include "picture/RecordingCanvas.h"
#include "resources/Strings.h"

namespace bazi::picture::test {
namespace {

// 亥 0, 子 1, 丑 2, 寅 3, 卯 4, 辰 5, 巳 6, 午 7, 未 8, 申 9, 酉 10, 戌 11.
int StarNumber(std::string_view name) {
    for (int n = 0; n < kStars; ++n)
        if (StarName(n) == name) return n;
    return -1;
}

std::array<std::int16_t, 11> Input(int yearPillar, int life, int birthYear, bool male = true) {
    return {static_cast<std::int16_t>(male ? 1 : 0),
            static_cast<std::int16_t>(yearPillar),
            3,
            1,
            1,
            static_cast<std::int16_t>(life),
            static_cast<std::int16_t>(birthYear),
            6,
            15,
            12,
            0};
}

TEST(PalaceBoardTest, StarsOfAZiYear) {
    const struct {
        const char* star;
        int branch;
    } expected[] = {{"太岁", 1}, {"白虎", 9}, {"桃花", 10}, {"驿马", 3}, {"将星", 1},
                    {"华盖", 5}, {"劫煞", 6}, {"红鸾", 4},  {"天喜", 10}};
    for (const auto& e : expected) EXPECT_EQ(StarBranch(StarNumber(e.star), 1), e.branch) << e.star;
}

TEST(PalaceBoardTest, FourPairsAlwaysShareAPalace) {
    const std::pair<const char*, const char*> pairs[] = {
        {"玉堂", "岁合"}, {"八座", "天解"}, {"紫微", "龙德"}, {"天德", "福星"}};
    for (int y = 0; y < 12; ++y)
        for (const auto& [a, b] : pairs)
            EXPECT_EQ(StarBranch(StarNumber(a), y), StarBranch(StarNumber(b), y)) << a << " " << y;
}

TEST(PalaceBoardTest, RulesBelowZeroWrapIntoTheBranches) {
    // A 戌 year (y = 11) and a 亥 year (y = 0): "9 - y", "-y", "5 - y" … go negative.
    EXPECT_EQ(StarBranch(StarNumber("六害"), 11), 10);
    EXPECT_EQ(StarBranch(StarNumber("披头"), 11), 7);
    EXPECT_EQ(StarBranch(StarNumber("天喜"), 11), 0);
    EXPECT_EQ(StarBranch(StarNumber("红鸾"), 11), 6);
    EXPECT_EQ(StarBranch(StarNumber("八座"), 11), 1);
    EXPECT_EQ(StarBranch(StarNumber("玉堂"), 11), 4);
    EXPECT_EQ(StarBranch(StarNumber("八座"), 0), 0);
    EXPECT_EQ(StarBranch(StarNumber("岁破"), 0), 10);
    EXPECT_EQ(StarBranch(StarNumber("孤辰"), 0), 3);
    EXPECT_EQ(StarBranch(StarNumber("寡宿"), 0), 11);
    EXPECT_EQ(StarBranch(StarNumber("地解"), 0), 7);
    for (const int yearPillar : {11, 59, 12, 60 - 12}) {  // 戌 and 亥 years
        for (const int life : {0, 5, 11}) {
            RecordingCanvas canvas;
            PalaceBoard board;
            board.Bind(canvas);
            board.Load(Input(yearPillar, life, 1970));
            ASSERT_TRUE(board.Draw(canvas, 2));
            std::size_t placed = 0;
            for (int k = 0; k < 12; ++k) {
                const auto& p = board.Palaces()[static_cast<std::size_t>(k)];
                EXPECT_EQ(p.branch, ((life - k) % 12 + 12) % 12);
                for (const int n : p.auspicious)
                    EXPECT_EQ(StarBranch(n, yearPillar % 12), p.branch);
                for (const int n : p.inauspicious)
                    EXPECT_EQ(StarBranch(n, yearPillar % 12), p.branch);
                placed += p.auspicious.size() + p.inauspicious.size();
            }
            EXPECT_LE(placed, 45u);
            EXPECT_GE(placed, 40u);
        }
    }
}

TEST(PalaceBoardTest, YearAndMinorLimitOfAnAge) {
    // Born 1984 (甲子, year pillar 1 = 甲子), life palace 卯 (4).
    RecordingCanvas canvas;
    PalaceBoard board;
    board.Bind(canvas);
    board.Load(Input(1, 4, 1984));
    ASSERT_TRUE(board.Draw(canvas, 1));
    EXPECT_EQ(board.YearBranch(), 1);        // 1984 is a 子 year
    EXPECT_EQ(board.MinorLimitBranch(), 4);  // its branch is the year pillar's: the life palace
    int previous = board.MinorLimitBranch();
    for (int age = 2; age <= 14; ++age) {
        ASSERT_TRUE(board.Draw(canvas, age));
        EXPECT_EQ(board.MinorLimitBranch(), (previous + 11) % 12) << age;
        previous = board.MinorLimitBranch();
    }
    EXPECT_FALSE(board.Draw(canvas, 0));
    EXPECT_FALSE(board.Draw(canvas, 151));
    canvas.Clear();
    EXPECT_TRUE(board.Draw(canvas, 150));
}

TEST(PalaceBoardTest, CentreTextAndAYearBeforeOneAd) {
    RecordingCanvas canvas;
    PalaceBoard board;
    board.Bind(canvas);
    board.Load(Input(57, 4, 0, false));  // astronomical year 0 is 1 BC
    ASSERT_TRUE(board.Draw(canvas, 1));
    EXPECT_NE(canvas.FindText("流年：庚申(-1年1岁)"), nullptr);
    EXPECT_NE(canvas.FindText("坤造：庚申 丙寅 甲子 甲子"), nullptr);
    EXPECT_NE(canvas.FindText("妯娌"), nullptr);
    EXPECT_NE(canvas.FindText("父母"), nullptr);
    // The title is centred in the middle block: x = 175 + 2 + (350 - 9 × 12) / 2.
    const CanvasCall* title = canvas.FindText("★十二宫位神煞图★");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->args[0], 175 + 2 + (350 - 9 * 12) / 2);
    EXPECT_EQ(title->args[1], 244 - 122 + 4 * 12 + 2);
}

TEST(PalaceBoardTest, PartnerLinesOfTheLifePalace) {
    RecordingCanvas canvas;
    PalaceBoard board;
    board.Bind(canvas);
    board.Load(Input(1, 6, 1984));  // life palace 巳: the top-left cell
    ASSERT_TRUE(board.Draw(canvas, 2));
    const auto lines = canvas.Of(CanvasCall::Line);
    ASSERT_FALSE(lines.empty());
    const CanvasCall& opposite = lines.back();
    EXPECT_EQ(opposite.pen.colour, (Rgb{255, 0, 0}));
    // 巳 (inner corner 175, 122) to 亥 (inner corner 525, 366).
    EXPECT_EQ(opposite.args, (std::vector<int>{175, 122, 525, 366}));
    const auto trine = canvas.Of(CanvasCall::Polyline);
    ASSERT_EQ(trine.size(), 1u);
    EXPECT_EQ(trine[0].points.front(), trine[0].points.back());
    EXPECT_EQ(trine[0].points.size(), 4u);
}

class PalaceClickTest : public ::testing::Test {
  protected:
    void SetUp() override {
        board_.Bind(canvas_);
        board_.Load(Input(1, 4, 1984));
        ASSERT_TRUE(board_.Draw(canvas_, 2));
        canvas_.Clear();
    }
    RecordingCanvas canvas_;
    PalaceBoard board_;
};

TEST_F(PalaceClickTest, AStarsNameAnswersItsExplanation) {
    int answered = 0;
    for (const auto& p : board_.Palaces()) {
        const Point corner = board_.CellCorner(CellOfBranch(p.branch));
        for (std::size_t i = 0; i < p.auspicious.size(); ++i) {
            std::string text;
            EXPECT_TRUE(board_.Hit(canvas_, corner.x + 2 + static_cast<int>(i) * 12 + 5,
                                   corner.y + 3, &text));
            EXPECT_EQ(text, resources::StringResource(kStarExplanations + p.auspicious[i]));
            ++answered;
        }
        for (std::size_t i = 0; i < p.inauspicious.size(); ++i) {
            std::string text;
            EXPECT_TRUE(board_.Hit(canvas_, corner.x + 2 + static_cast<int>(i) * 12,
                                   corner.y + 2 * 12 + 2, &text));
            EXPECT_EQ(text, resources::StringResource(kStarExplanations + p.inauspicious[i]));
            ++answered;
        }
    }
    EXPECT_GT(answered, 30);
    EXPECT_TRUE(canvas_.calls.empty());  // an answer draws nothing
    EXPECT_EQ(resources::StringResource(kStarExplanations + 15),
              "六害；刑陷六亲，亲友无情，有也不亲。");
}

TEST_F(PalaceClickTest, TheLowerPartRedrawsThatPalacesPartnerLines) {
    // The 亥 cell (bottom right, corner 525, 366), on its names.
    std::string text;
    EXPECT_FALSE(board_.Hit(canvas_, 600, 366 + 115, &text));
    EXPECT_TRUE(text.empty());
    const auto lines = canvas_.Of(CanvasCall::Line);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().args, (std::vector<int>{525, 366, 175, 122}));
    EXPECT_FALSE(canvas_.Of(CanvasCall::Rectangle).empty());  // the whole board again
}

TEST_F(PalaceClickTest, ClicksOutsideThePalacesDoNothing) {
    std::string text;
    const Point outside[] = {{-1, 10},
                             {10, -1},
                             {700, 10},
                             {10, 489},
                             // the row past the fourth (4 × 122 = 488)
                             {10, 488},
                             // the centre block
                             {350, 244},
                             {175, 122},
                             {524, 365}};
    for (const Point& p : outside) {
        EXPECT_FALSE(board_.Hit(canvas_, p.x, p.y, &text)) << p.x << "," << p.y;
        EXPECT_TRUE(canvas_.calls.empty()) << p.x << "," << p.y;
    }
    // The two pixels left of the first star name are no star.
    for (const auto& p : board_.Palaces()) {
        if (p.auspicious.empty()) continue;
        const Point corner = board_.CellCorner(CellOfBranch(p.branch));
        for (const int dx : {0, 1}) {
            EXPECT_FALSE(board_.Hit(canvas_, corner.x + dx, corner.y + 3, &text));
            EXPECT_TRUE(text.empty());
        }
    }
}

}  // namespace
}  // namespace bazi::picture::test
