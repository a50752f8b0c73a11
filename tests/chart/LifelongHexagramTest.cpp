// The lifelong hexagram: raising it from the birth numbers, the eight palaces, the
// branches of the lines, spirits, hidden lines and the laid-out text.
#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <string_view>

#include "calendar/CalendarDate.h"
#include "chart/CLiuYaomp.h"
#include "resources/Strings.h"
#include "text/GbText.h"

namespace {

namespace ch = bazi::chart;
using bazi::calendar::MakeCalendarDate;
using Pillars = ch::PerPillar<std::int16_t>;

// Trigram of the nature word in a hexagram name: 天 乾, 泽 兑, 火 离, 雷 震, 风 巽, 水 坎,
// 山 艮, 地 坤; -1 for any other character.
int TrigramOfNature(std::string_view ch) {
    static constexpr std::array<std::string_view, 8> kNature = {"天", "泽", "火", "雷",
                                                                "风", "水", "山", "地"};
    for (int t = 0; t < 8; ++t) {
        if (kNature[static_cast<std::size_t>(t)] == ch) return t;
    }
    return -1;
}

// The lines of a hexagram told by its name: "X为Y" is the trigram X doubled, any other
// name starts with the upper and the lower trigram's nature.
std::string LinesOfName(const std::string& name) {
    const std::string_view first = std::string_view(name).substr(0, 3);
    const std::string_view second = std::string_view(name).substr(3, 3);
    if (second == "为") {
        for (int t = 0; t < 8; ++t) {
            if (ch::TrigramName(t) == first) {
                return std::string(ch::TrigramLines(t)) + std::string(ch::TrigramLines(t));
            }
        }
        return {};
    }
    const int upper = TrigramOfNature(first);
    const int lower = TrigramOfNature(second);
    if (upper < 0 || lower < 0) return {};
    return std::string(ch::TrigramLines(upper)) + std::string(ch::TrigramLines(lower));
}

TEST(LifelongHexagram, NameResourceHoldsSixtyFourSlots) {
    ASSERT_TRUE(bazi::resources::HasStringResource(ch::kHexagramNamesId));
    EXPECT_EQ(bazi::text::gbWidth(bazi::resources::StringResource(ch::kHexagramNamesId)), 512u);
    EXPECT_EQ(ch::HexagramName(0, 1), "乾为天");
    EXPECT_EQ(ch::HexagramName(0, 8), "火天大有");
    EXPECT_EQ(ch::HexagramName(1, 7), "雷山小过");
    EXPECT_EQ(ch::HexagramName(7, 6), "泽天夬");
    EXPECT_EQ(ch::HexagramName(7, 8), "水地比");
}

TEST(LifelongHexagram, EveryPalaceHexagramIsFoundAtItsPosition) {
    static constexpr std::array<int, 8> kWorld = {5, 0, 1, 2, 3, 4, 3, 2};
    std::set<std::string> seen;
    for (int palace = 0; palace < 8; ++palace) {
        for (int position = 1; position <= 8; ++position) {
            const std::string name = ch::HexagramName(palace, position);
            const std::string lines = LinesOfName(name);
            ASSERT_EQ(lines.size(), 6u) << name;
            seen.insert(lines);
            int p = -1;
            int pos = -1;
            ASSERT_TRUE(ch::FindHexagramPalace(lines, p, pos)) << name;
            EXPECT_EQ(p, palace) << name;
            EXPECT_EQ(pos, position) << name;
            EXPECT_EQ(ch::WorldLineOfPosition(pos), kWorld[static_cast<std::size_t>(position - 1)])
                << name;
        }
    }
    EXPECT_EQ(seen.size(), 64u);
}

TEST(LifelongHexagram, PalaceSearchReadsMovingLinesAsPlain) {
    int p = -1;
    int pos = -1;
    ASSERT_TRUE(ch::FindHexagramPalace("211321", p, pos));  // 泽火革, third line moving
    EXPECT_EQ(p, 5);
    EXPECT_EQ(pos, 5);
    ASSERT_TRUE(ch::FindHexagramPalace("422222", p, pos));  // 坤为地, top line moving
    EXPECT_EQ(p, 7);
    EXPECT_EQ(pos, 1);
    EXPECT_FALSE(ch::FindHexagramPalace("11111", p, pos));
    EXPECT_FALSE(ch::FindHexagramPalace("111115", p, pos));
}

// Pillars that do not matter to the raising: 丙寅 month, 甲子 day and hour.
Pillars WithYear(int year) {
    return {{static_cast<std::int16_t>(year), 3, 1, 1}};
}

TEST(LifelongHexagram, RaisedFromYearMonthDayAndHour) {
    struct Case {
        const char* what;
        int year;  // CycleNumber of the year pillar
        int selgua;
        int month, day, hour;
        const char* main;
        const char* changed;
        int moving;
    } cases[] = {
        // S1 = 1 + 3 + 4 = 8 and S2 = 8 + 8 = 16: both trigrams 坤; line 4 moves
        {"multiples of 8", 1, 0, 3, 4, 14, "224222", "221222", 4},
        // hour 13 is raised to 14, the same 未 hour
        {"odd hour", 1, 0, 3, 4, 13, "224222", "221222", 4},
        // S1 = 3 离, S2 = 3 + 9 = 12: lower 震, and a multiple of 6 moves the top line
        {"top line", 1, 0, 1, 1, 16, "321221", "221221", 6},
        // hour 23 counts as 子 (1): S2 = 4, lower 震, line 4 moves
        {"hour 23", 1, 0, 1, 1, 23, "123221", "122221", 4},
        {"hour 0", 1, 0, 1, 1, 0, "123221", "122221", 4},
        // hour 22 counts as 亥 (12): S2 = 15, lower 艮, line 3 moves
        {"hour 22", 1, 0, 1, 1, 22, "121322", "121222", 3},
        // 乙亥 from the branch counts 12: S1 = 14 坎, S2 = 15 艮 (水山蹇), line 3
        {"亥 year", 12, 1, 1, 1, 0, "212322", "212222", 3},
        // the same year from the stem counts 乙 as 2: S1 = 4 震, S2 = 5 巽, line 5
        {"乙 year", 12, 0, 1, 1, 0, "241112", "211112", 5},
        // 癸亥 from the stem counts 癸 as 10: S1 = 12 震, S2 = 13 巽 (雷风恒), line 1
        {"癸 year", 0, 0, 1, 1, 0, "221114", "221111", 1},
    };
    for (const Case& c : cases) {
        ch::CLiuYaomp h;
        h.Compute(WithYear(c.year), MakeCalendarDate(2000, c.month, c.day, c.hour), c.selgua);
        EXPECT_EQ(h.MainLines(), c.main) << c.what;
        EXPECT_EQ(h.ChangedLines(), c.changed) << c.what;
        EXPECT_EQ(h.MovingLine(), c.moving) << c.what;
    }
}

TEST(LifelongHexagram, WanderingAndReturningSoulsAreMarked) {
    struct Case {
        int hour;
        int position;
        const char* heading;
    } cases[] = {
        // S1 = 3 离 over S2 = 8 坤: 火地晋; over S2 = 9 乾: 火天大有
        {8, 7, "主变卦    火地晋(乾宫-游魂)  之  "},
        {10, 8, "主变卦    火天大有(乾宫-归魂)  之  "},
    };
    for (const Case& c : cases) {
        ch::CLiuYaomp h;
        h.Compute(WithYear(1), MakeCalendarDate(2000, 1, 1, c.hour), 0);
        EXPECT_EQ(h.MainPalace(), 0) << c.hour;
        EXPECT_EQ(h.MainPosition(), c.position) << c.hour;
        EXPECT_NE(h.Text().find(c.heading), std::string::npos) << h.Text();
    }
}

TEST(LifelongHexagram, BranchesOfTheLinesFromTheBottom) {
    struct Case {
        const char* lines;
        std::array<int, 6> branches;
    } cases[] = {
        {"111111", {1, 3, 5, 7, 9, 11}},  // 乾 子寅辰 午申戌
        {"222222", {8, 6, 4, 2, 0, 10}},  // 坤 未巳卯 丑亥酉
        {"211211", {6, 4, 2, 0, 10, 8}},  // 兑 巳卯丑 亥酉未
        {"121121", {4, 2, 0, 10, 8, 6}},  // 离 卯丑亥 酉未巳
        {"221221", {1, 3, 5, 7, 9, 11}},  // 震 子寅辰 午申戌
        {"112112", {2, 0, 10, 8, 6, 4}},  // 巽 丑亥酉 未巳卯
        {"212212", {3, 5, 7, 9, 11, 1}},  // 坎 寅辰午 申戌子
        {"122122", {5, 7, 9, 11, 1, 3}},  // 艮 辰午申 戌子寅
        {"211321", {4, 2, 0, 0, 10, 8}},  // 泽火革: each trigram as itself, moving mark read plain
        {"111222", {8, 6, 4, 7, 9, 11}},  // 天地否
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ch::HexagramBranches(c.lines), c.branches) << c.lines;
    }
}

TEST(LifelongHexagram, SpiritsStartFromTheDayStem) {
    struct Case {
        int stem;
        std::array<int, 6> spirits;  // from the bottom line
    } cases[] = {
        {1, {1, 2, 3, 4, 5, 0}},  // 甲: 青龙 at the bottom, 玄武 on top
        {2, {1, 2, 3, 4, 5, 0}},  // 乙
        {3, {2, 3, 4, 5, 0, 1}},  // 丙 朱雀
        {4, {2, 3, 4, 5, 0, 1}},  // 丁
        {5, {3, 4, 5, 0, 1, 2}},  // 戊 勾陈
        {6, {4, 5, 0, 1, 2, 3}},  // 己 腾蛇
        {7, {5, 0, 1, 2, 3, 4}},  // 庚 白虎
        {8, {5, 0, 1, 2, 3, 4}},  // 辛
        {9, {0, 1, 2, 3, 4, 5}},  // 壬 玄武
        {0, {0, 1, 2, 3, 4, 5}},  // 癸
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ch::LineSpirits(c.stem), c.spirits) << c.stem;
    }
}

TEST(LifelongHexagram, HiddenLinesComeFromThePalaceHexagram) {
    struct Case {
        const char* what;
        int month, day, hour;
        const char* main;
        std::array<int, 6> hidden;  // branch by row from the bottom, -1 none
    } cases[] = {
        // 风地观 (乾, metal) lacks metal and water: 乾为天's 子 (row 0) and 申 (row 4)
        {"观", 2, 2, 4, "112242", {1, -1, -1, -1, 9, -1}},
        // 泽火革 (坎, water) lacks fire: 坎为水's 午 in row 2
        {"革", 8, 9, 16, "211321", {-1, -1, 7, -1, -1, -1}},
        // 乾为天 has every relative
        {"乾", 4, 4, 14, "131111", {-1, -1, -1, -1, -1, -1}},
    };
    for (const Case& c : cases) {
        ch::CLiuYaomp h;
        h.Compute(WithYear(1), MakeCalendarDate(2000, c.month, c.day, c.hour), 0);
        ASSERT_EQ(h.MainLines(), c.main) << c.what;
        EXPECT_EQ(h.HiddenBranches(), c.hidden) << c.what;
    }
}

TEST(LifelongHexagram, RowsWithoutAnyHiddenLineTakeFourBlanks) {
    ch::CLiuYaomp h;
    h.Compute(WithYear(1), MakeCalendarDate(2000, 4, 4, 14), 0);  // 乾为天, line 5 moving
    // day 甲: 玄武 on top. 乾为天 has its world on top; the changed 火天大有 (乾 palace
    // position 8) its response, and its lines count from 乾's metal.
    EXPECT_NE(h.Text().find("\n\n玄武    ━━━  父母戌土 世   ━━━  官鬼巳火 应 \n\n"),
              std::string::npos)
        << h.Text();
    EXPECT_NE(h.Text().find("\n\n白虎    ━━━○兄弟申金      ━　━  父母未土    \n\n"),
              std::string::npos)
        << h.Text();
}

// 1990-10-15 15:20, lunar 庚午年八月廿七 申时: 庚午 丙戌 癸丑 庚申. From the year
// stem (庚 7): S1 = 7 + 8 + 27 = 42 gives 兑, S2 = 42 + 9 = 51 gives 离, line 3
// moves. 泽火革 is 坎 palace position 5 (world line 4, response line 1) and changes
// into 泽雷随, 震 palace position 8 (world line 3, response line 6).
constexpr std::string_view kPinnedText =
    "干支：  庚午年  丙戌月  癸丑日  庚申时\n\n"
    "主变卦    泽火革(坎宫)  之  泽雷随  (震宫)  [空亡:寅、卯]\n\n"
    "白虎          ━　━  官鬼未土      ━　━  官鬼未土 应 \n\n"
    "腾蛇          ━━━  父母酉金      ━━━  父母酉金    \n\n"
    "勾陈          ━━━  兄弟亥水 世   ━━━  兄弟亥水    \n\n"
    "朱雀 妻财午火 ━━━○兄弟亥水      ━　━  官鬼辰土 世 \n\n"
    "青龙          ━　━  官鬼丑土      ━　━  子孙寅木    \n\n"
    "玄武          ━━━  子孙卯木 应   ━━━  兄弟子水    \n\n";

TEST(LifelongHexagram, PinnedText) {
    const Pillars pillars = {{7, 23, 50, 57}};
    const auto lunar = MakeCalendarDate(1990, 8, 27, 15, 20);
    ch::CLiuYaomp h;
    h.Compute(pillars, lunar, 0);
    EXPECT_EQ(h.Text(), kPinnedText);
    EXPECT_EQ(h.ChangedPalace(), 3);
    EXPECT_EQ(h.ChangedPosition(), 8);

    std::string report = "header\r\n";
    ch::AppendLifelongHexagram(pillars, lunar, 0, report);
    EXPECT_EQ(report, "header\r\n终身卦：(用年干起)\r\n" + std::string(kPinnedText) + "\r\n");

    // From the year branch (午 7) the numbers are the same here; only the label differs.
    std::string byBranch;
    ch::AppendLifelongHexagram(pillars, lunar, 1, byBranch);
    EXPECT_EQ(byBranch, "终身卦：(用年支起)\r\n" + std::string(kPinnedText) + "\r\n");
}

}  // namespace
