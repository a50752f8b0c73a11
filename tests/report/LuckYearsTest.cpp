// The luck years: the score tables, the scores of every age, the section before the
// first luck pillar, the luck periods with their years, the relation texts, the
// spirits line, the month verses around the present and the hexagram of each year.
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "../text/TempFolder.h"
#include "calendar/Names.h"
#include "chart/CBaZiEx.h"
#include "chart/Fortune.h"
#include "report/LuckYears.h"
#include "resources/Strings.h"
#include "text/GbText.h"

namespace bazi::report {
namespace {

namespace cal = bazi::calendar;
using calendar::MakeCalendarDate;
using chart::ChartRecord;
using chart::PillarScore;
using chart::RoleOf;
using chart::RoleScore;
using chart::ScoreAge;
using chart::Weighting;
using chart::YearLabel;

// CycleNumber of a pair written as two characters ("庚午").
int Pair(std::string_view name) {
    int stem = -1, branch = -1;
    for (int s = 0; s < cal::kStems; ++s) {
        if (cal::StemName(s) == name.substr(0, 3)) stem = s;
    }
    for (int b = 0; b < cal::kBranches; ++b) {
        if (cal::BranchName(b) == name.substr(3, 3)) branch = b;
    }
    const int cycle = stem < 0 || branch < 0 ? -1 : cal::CycleOf(stem, branch);
    EXPECT_GE(cycle, 0) << name;
    return cycle;
}

std::string Text(int id) {
    return std::string(resources::StringResource(id));
}

std::size_t Count(const std::string& text, std::string_view what) {
    std::size_t n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// The stretch of `text` from `from` up to (not including) `to`, or to the end.
std::string Between(const std::string& text, std::string_view from, std::string_view to) {
    const auto begin = text.find(from);
    if (begin == std::string::npos) return {};
    const auto end = to.empty() ? std::string::npos : text.find(to, begin + from.size());
    return text.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
}

std::string YearLine(const std::string& text, int age) {
    return Between(text, "【" + std::to_string(age) + "岁流年：",
                   "【" + std::to_string(age + 1) + "岁流年：");
}

// A man born 1990 with the pillars 庚午 戊寅 甲子 甲戌 (luck forward from 戊寅), luck
// from age 5, weak, with 用神 水, 喜神 金, 忌神 火, 仇神 木, 闲神 土. Ages n have
// the yearly pillar n + 6 and the minor-luck pillar n + 11; period q the luck pillar
// 16 + q (己卯 庚辰 辛巳 …).
ChartRecord Chart() {
    ChartRecord r;
    r.pillars = {7, 15, 1, 11};
    r.birthInput.male = 1;
    r.startAge = 5;
    r.birthYear = 1990;
    r.roleElement = {0, 4, 2, 1, 3};
    r.strengthLevel = 2;
    r.settings.sectionFlags = std::string(25, '1');
    return r;
}

// The scores as the chart engine computes them, then the text written from them.
std::string Written(ChartRecord& r, int nowYear = 2100) {
    chart::ComputeFortuneScores(r);
    std::string text;
    WriteLuckYears(r, MakeCalendarDate(nowYear, 6, 1), text);
    return text;
}

// ---- scores ------------------------------------------------------------------------

using RoleTable = std::array<std::array<int, 5>, 5>;  // [stem role][branch role]

constexpr RoleTable kTableA = {{{97, 90, 68, 75, 83},
                                {81, 75, 53, 59, 67},
                                {32, 25, 3, 10, 17},
                                {47, 41, 19, 25, 33},
                                {64, 57, 36, 43, 50}}};
constexpr RoleTable kTableB = {{{97, 81, 32, 47, 64},
                                {90, 75, 25, 41, 57},
                                {68, 53, 3, 19, 36},
                                {75, 59, 10, 25, 43},
                                {83, 67, 17, 33, 50}}};
constexpr RoleTable kTableC = {{{97, 82, 36, 50, 66},
                                {89, 75, 28, 43, 58},
                                {64, 50, 3, 18, 34},
                                {72, 57, 11, 25, 42},
                                {80, 66, 20, 34, 50}}};

TEST(LuckYearsScores, EveryEntryOfTheThreeWeightings) {
    const std::array<std::pair<Weighting, const RoleTable*>, 3> tables = {
        {{Weighting::A, &kTableA}, {Weighting::B, &kTableB}, {Weighting::C, &kTableC}}};
    for (const auto& [weighting, table] : tables) {
        for (int s = 0; s < 5; ++s) {
            for (int b = 0; b < 5; ++b) {
                EXPECT_EQ(RoleScore(s, b, weighting),
                          (*table)[static_cast<std::size_t>(s)][static_cast<std::size_t>(b)])
                    << "weighting " << static_cast<int>(weighting) << " stem " << s << " branch "
                    << b;
            }
        }
    }
}

TEST(LuckYearsScores, RolesAndPillarScores) {
    ChartRecord r = Chart();
    EXPECT_EQ(RoleOf(r, 0), 0);
    EXPECT_EQ(RoleOf(r, 3), 4);
    // Two roles on water leave metal without a role: it counts as 用神.
    r.roleElement = {0, 0, 2, 1, 3};
    EXPECT_EQ(RoleOf(r, 0), 0);
    EXPECT_EQ(RoleOf(r, 4), 0);
    r = Chart();
    // The branch counts by its main stem: 巳 by 丙 (fire), 亥 by 壬 (water).
    EXPECT_EQ(PillarScore(r, Pair("壬子"), Weighting::C), 97);
    EXPECT_EQ(PillarScore(r, Pair("庚申"), Weighting::C), 75);
    EXPECT_EQ(PillarScore(r, Pair("戊辰"), Weighting::C), 50);
    EXPECT_EQ(PillarScore(r, Pair("丙午"), Weighting::C), 3);
    EXPECT_EQ(PillarScore(r, Pair("乙亥"), Weighting::C), 72);
    EXPECT_EQ(PillarScore(r, Pair("丁巳"), Weighting::A), 3);
    // Pillar numbers outside 0..59 are reduced.
    EXPECT_EQ(PillarScore(r, Pair("壬子") + 120, Weighting::C), 97);
    EXPECT_EQ(PillarScore(r, Pair("壬子") - 60, Weighting::C), 97);
}

TEST(LuckYearsScores, HalfDecadesLeanOnStemThenBranch) {
    ChartRecord r = Chart();
    const int luck = Pair("壬午");  // 用神 stem, 忌神 branch
    ScoreAge(r, 5, luck, Pair("戊辰"), Pair("戊辰"));
    ScoreAge(r, 10, luck, Pair("戊辰"), Pair("戊辰"));
    EXPECT_EQ(r.fortune.luckPeriodScore[0], 68);
    EXPECT_EQ(r.fortune.luckPeriodScore[1], 32);
    EXPECT_EQ(r.fortune.actualScore[4], (50 + 68) / 2);
    EXPECT_EQ(r.fortune.actualScore[9], (50 + 32) / 2);
}

TEST(LuckYearsScores, ActualScoreHalvesDownward) {
    ChartRecord r = Chart();
    // Before the luck start: yearly 97 with minor luck 50.
    ScoreAge(r, 2, -1, Pair("壬子"), Pair("戊辰"));
    EXPECT_EQ(r.fortune.yearScore[1], 97);
    EXPECT_EQ(r.fortune.minorLuckScore[1], 50);
    EXPECT_EQ(r.fortune.actualScore[1], 73);
    // From the luck start: luck 97 with yearly 50.
    ScoreAge(r, 5, Pair("壬子"), Pair("戊辰"), Pair("丙午"));
    EXPECT_EQ(r.fortune.luckPeriodScore[0], 97);
    EXPECT_EQ(r.fortune.actualScore[4], 73);
    // A later age of the half-decade uses the score set at its first age.
    ScoreAge(r, 9, -1, Pair("戊辰"), Pair("丙午"));
    EXPECT_EQ(r.fortune.actualScore[8], 73);
    // Ages outside 1..110 change nothing.
    const chart::FortuneScores before = r.fortune;
    ScoreAge(r, 0, Pair("壬子"), Pair("壬子"), Pair("壬子"));
    ScoreAge(r, 111, Pair("壬子"), Pair("壬子"), Pair("壬子"));
    EXPECT_EQ(r.fortune.yearScore, before.yearScore);
    EXPECT_EQ(r.fortune.luckPeriodScore, before.luckPeriodScore);
}

TEST(LuckYearsScores, OnlyTheEightyYearsAfterTheStartAreFilled) {
    for (const int start : {1, 5, 12}) {
        ChartRecord r = Chart();
        r.startAge = static_cast<std::int16_t>(start);
        r.fortune.yearScore.fill(1);  // cleared before the computation
        Written(r);
        for (int n = 1; n <= chart::kScoredAges; ++n) {
            const auto at = static_cast<std::size_t>(n - 1);
            const bool filled = n <= start + 79;
            EXPECT_EQ(r.fortune.yearScore[at] != 0, filled) << start << " " << n;
            EXPECT_EQ(r.fortune.minorLuckScore[at] != 0, filled) << start << " " << n;
            EXPECT_EQ(r.fortune.actualScore[at] != 0, filled) << start << " " << n;
        }
    }
}

TEST(LuckYearsScores, StartAtOneUsesTheLuckScoreFromTheFirstYear) {
    ChartRecord r = Chart();
    r.startAge = 1;
    const std::string text = Written(r);
    EXPECT_EQ(text.find("未交大运前的运势"), std::string::npos);
    EXPECT_TRUE(text.starts_with("第一步大运："));
    for (int n = 1; n <= 80; ++n) {
        const auto at = static_cast<std::size_t>(n - 1);
        const int k = (n - 1) / 5;
        EXPECT_NE(r.fortune.minorLuckScore[at], 0) << n;
        EXPECT_EQ(
            r.fortune.actualScore[at],
            (r.fortune.yearScore[at] + r.fortune.luckPeriodScore[static_cast<std::size_t>(k)]) / 2)
            << n;
    }
}

TEST(LuckYearsScores, EveryHalfDecadeOfTheChart) {
    ChartRecord r = Chart();
    Written(r);
    // 己卯 庚辰 辛巳 壬午 癸未 甲申 乙酉 丙戌: weighting A, then B.
    const std::array<int, 16> expected = {43, 33, 67, 57, 53, 25, 68, 32,
                                          83, 64, 41, 59, 41, 59, 17, 36};
    for (std::size_t k = 0; k < expected.size(); ++k) {
        EXPECT_EQ(r.fortune.luckPeriodScore[k], expected[k]) << k;
    }
}

TEST(LuckYearsScores, AllFlagsOffWriteNothingButScore) {
    ChartRecord r = Chart();
    r.settings.sectionFlags = std::string(25, '0');
    chart::ComputeFortuneScores(r);
    std::string text = "前文";
    WriteLuckYears(r, MakeCalendarDate(2024, 6, 1), text);
    EXPECT_EQ(text, "前文");
    EXPECT_EQ(r.fortune.yearScore[0], 28);
    EXPECT_EQ(r.fortune.actualScore[83], (r.fortune.yearScore[83] + 36) / 2);
    EXPECT_EQ(r.fortune.luckPeriodScore[15], 36);
}

TEST(LuckYearsScores, EveryTextTheSectionNamesExists) {
    EXPECT_EQ(resources::StringResourceCount(1301, 1335), 35u);  // month verses
    EXPECT_FALSE(resources::HasStringResource(1300));
    EXPECT_FALSE(resources::HasStringResource(1336));
    EXPECT_EQ(resources::StringResourceCount(5301, 5312), 12u);  // stage texts
    EXPECT_EQ(resources::StringResourceCount(5321, 5340), 20u);  // yearly verdicts
    EXPECT_EQ(text::gbWidth(resources::StringResource(5503)), 64u * 8u);
    for (int id = 1301; id <= 1335; ++id) EXPECT_FALSE(Text(id).empty()) << id;
    EXPECT_EQ(Text(5305),
              "运势走到了极点，此时切不可轻举妄动，否则恐有凶灾、破财之事。凡事取守势，"
              "避免卷入争执中，所谓“退一步海阔天空，忍三分风平浪静。”");
    EXPECT_EQ(Text(5340), "不要参加各种类型的考核，你应多学习更熟悉后再去，不然会劳而无功。");
    EXPECT_EQ(Text(1335), "喜未稳，愁已遭，大雨狂风临古木，人人尽道不坚牢。");
}

// ---- year labels -------------------------------------------------------------------

TEST(LuckYearsLabels, ThereIsNoYearZero) {
    struct Case {
        int birthYear;
        int age;
        int label;
    };
    const Case cases[] = {{1990, 1, 1990}, {1990, 35, 2024}, {1, 1, 1},   {0, 1, -1},
                          {0, 2, 1},       {-1, 1, -2},      {-8, 9, -1}, {-8, 10, 1},
                          {-8, 11, 2},     {-849, 1, -850}};
    for (const Case& c : cases) {
        ChartRecord r;
        r.birthYear = static_cast<std::int16_t>(c.birthYear);
        EXPECT_EQ(YearLabel(r, c.age), c.label) << c.birthYear << " " << c.age;
    }
}

TEST(LuckYearsLabels, BirthBeforeOneADCrossesWithoutYearZero) {
    ChartRecord r = Chart();
    r.birthYear = -8;  // 9 BC; ages 9 and 10 are 1 BC and AD 1
    const std::string text = Written(r);
    EXPECT_NE(text.find("【1岁流年：壬子-9年"), std::string::npos);
    EXPECT_NE(text.find("【4岁流年："), std::string::npos);
    EXPECT_NE(YearLine(text, 9).find("【9岁流年：-1年"), std::string::npos);
    EXPECT_NE(YearLine(text, 10).find("【10岁流年：1年"), std::string::npos);
    EXPECT_NE(YearLine(text, 11).find("【11岁流年：2年"), std::string::npos);
    EXPECT_EQ(text.find("：0年"), std::string::npos);
    // The first period covers ages 5..14: 5 BC to AD 5.
    EXPECT_NE(text.find("第一步大运：己卯管 -5年至 5年\r\n"), std::string::npos);
    EXPECT_NE(text.find("第二步大运：庚辰管 6年至 15年\r\n"), std::string::npos);
}

// ---- the text ----------------------------------------------------------------------

TEST(LuckYearsText, PreLuckSectionAndItsFlag) {
    ChartRecord r = Chart();
    const std::string text = Written(r);
    EXPECT_TRUE(
        text.starts_with("未交大运前的运势：\r\n"
                         "【1岁流年：庚午1990年 "
                         "小运：乙亥】流年七杀主事，运行死之地。天干庚金喜神，地支午火忌神。\r\n"
                         "  ★小限运势：72分，流年运势：28分，实际运势：50分。\r\n"
                         "  ★流年与日柱天克地冲，午寅戌流年与月与时三合火局。\r\n"
                         "\r\n"
                         "【2岁流年：辛未1991年 小运：丙子】"));
    EXPECT_EQ(Count(Between(text, "未交大运前的运势", "第一步大运"), "岁流年："), 4u);

    r.settings.sectionFlags[16] = '0';
    EXPECT_TRUE(Written(r).starts_with("第一步大运："));
    // Any character but "0" switches it on, and a short flag string leaves it on.
    r.settings.sectionFlags[16] = '2';
    EXPECT_TRUE(Written(r).starts_with("未交大运前的运势：\r\n"));
    r.settings.sectionFlags = "1111111111111111";
    const std::string shortFlags = Written(r);
    EXPECT_TRUE(shortFlags.starts_with("未交大运前的运势：\r\n"));
    EXPECT_NE(shortFlags.find("第八步大运："), std::string::npos);
}

TEST(LuckYearsText, PeriodFlagsSkipOnlyTheirPeriod) {
    ChartRecord r = Chart();
    r.settings.sectionFlags[18] = '0';  // the second period
    const std::string text = Written(r);
    EXPECT_EQ(text.find("第二步大运："), std::string::npos);
    EXPECT_EQ(text.find("【15岁流年："), std::string::npos);
    EXPECT_NE(text.find("第一步大运："), std::string::npos);
    EXPECT_NE(text.find("第三步大运：辛巳管 2014年至 2023年\r\n"), std::string::npos);
    EXPECT_EQ(r.fortune.luckPeriodScore[2], 67);  // the scores stay
    const std::array<std::string_view, 8> numerals = {"一", "二", "三", "四",
                                                      "五", "六", "七", "八"};
    for (int q = 0; q < 8; ++q) {
        ChartRecord one = Chart();
        one.settings.sectionFlags = std::string(25, '0');
        one.settings.sectionFlags[static_cast<std::size_t>(17 + q)] = '1';
        const std::string t = Written(one);
        EXPECT_TRUE(
            t.starts_with("第" + std::string(numerals[static_cast<std::size_t>(q)]) + "步大运："))
            << q;
        EXPECT_EQ(Count(t, "岁流年："), 10u) << q;
        EXPECT_TRUE(t.ends_with("\r\n\r\n\r\n")) << q;
    }
}

TEST(LuckYearsText, FirstPeriodHeadAndItsYears) {
    ChartRecord r = Chart();
    const std::string text = Written(r);
    const std::string head = Between(text, "第一步大运：", "【5岁流年：");
    EXPECT_EQ(head,
              "第一步大运：己卯管 1994年至 2003年\r\n"
              "  ※大运正财主事，运行帝旺之地。  前五年运势：43分，后五年运势：33分。\r\n"
              "  ★" +
                  Text(5305) + LuckCommentary(r, Pair("己卯")) + "\r\n");
    EXPECT_EQ(YearLine(text, 5),
              "【5岁流年：1994年甲戌 小运：己卯】流年比肩主事，运行养之地。"
              "天干甲木仇神，地支戌土闲神。\r\n"
              "  ★流年运势：42分，实际运势：42分。\r\n"
              "  ★戌午寅流年与年与月三合火局。\r\n"
              "  ★流年神煞：流年逢空亡，竹篮打水运。\r\n"
              "\r\n");
    // The tenth year of the period ends it with one more line break.
    EXPECT_TRUE(Between(text, "【14岁流年：", "第二步大运：").ends_with("\r\n\r\n\r\n"));
}

TEST(LuckYearsText, YearAndLuckPillarTogether) {
    ChartRecord r = Chart();
    const std::string text = Written(r);
    // Age 10: the yearly pillar is the luck pillar 己卯.
    EXPECT_EQ(YearLine(text, 10),
              "【10岁流年：1999年己卯 小运：甲申】流年正财主事，运行帝旺之地。"
              "运交岁运并临，须防有重大事情发生，天干己土闲神，地支卯木仇神。\r\n"
              "  ★流年运势：34分，实际运势：33分。\r\n"
              "  ★己甲流年与日中正之合，己甲流年与时中正之合。流年与时柱天合地合。\r\n"
              "  ★流年神煞：流年行羊刃、行事须小心，恐有凶灾或破损耗财。\r\n"
              "\r\n");
    // Age 17: 丙戌 against the luck pillar 庚辰, stems 4 apart and branches clashing.
    EXPECT_EQ(YearLine(text, 17),
              "【17岁流年：2006年丙戌 小运：辛卯】流年食神主事，运行养之地。"
              "大运与流年天克地冲，天干丙火忌神，地支戌土闲神。\r\n"
              "  ★流年运势：34分，实际运势：50分。\r\n"
              "  ★戌午寅流年与年与月三合火局。\r\n"
              "  ★" +
                  Text(5325) +
                  "\r\n"
                  "  ★流年神煞：流年逢空亡，竹篮打水运。\r\n"
                  "\r\n★此年占得:坎为水卦★" +
                  Text(1041) + "\r\n\r\n");
    // The same happens at ages 77 (丙戌 twice) and 70, 83 (己卯 against 乙酉, 壬辰 against 丙戌).
    EXPECT_EQ(Count(text, "岁运并临"), 2u);
    EXPECT_NE(YearLine(text, 77).find("】流年食神主事，运行养之地。运交岁运并临，"),
              std::string::npos);
    EXPECT_EQ(Count(text, "大运与流年天克地冲"), 3u);
    EXPECT_NE(YearLine(text, 70).find("之地。大运与流年天克地冲，天干己土"), std::string::npos);
    EXPECT_NE(YearLine(text, 83).find("之地。大运与流年天克地冲，天干壬水"), std::string::npos);
}

TEST(LuckYearsText, LuckCommentaryPinned) {
    const ChartRecord r = Chart();
    // 己卯: two stem combinations and two branch relations, the blade branch.
    EXPECT_EQ(LuckCommentary(r, Pair("己卯")),
              "\r\n  ★天干己土闲神，地支卯木仇神。"
              "己甲大运与日中正之合，卯子大运与日无礼之刑，己甲大运与时中正之合，卯戌大运与时六合。"
              "大运行羊刃、行事须小心，恐有凶灾或破损耗财。");
    // 壬戌: a three-combination with the year and month branches, a void branch.
    EXPECT_EQ(LuckCommentary(r, Pair("壬戌")),
              "\r\n  ★天干壬水用神，地支戌土闲神。戌午寅大运与年与月三合火局。大运逢空亡。");
    // 丙子: a clash with the year; no remark.
    EXPECT_EQ(LuckCommentary(r, Pair("丙子")),
              "\r\n  ★天干丙火忌神，地支子水用神。子午大运与年相冲。");
    // 丁巳: harm with the month (寅巳), and 寅巳申 needs 申; nothing else.
    EXPECT_EQ(LuckCommentary(r, Pair("丁巳")),
              "\r\n  ★天干丁火忌神，地支巳火忌神。巳寅大运与月相害。");
}

TEST(LuckYearsText, LuckCommentaryBranchRelations) {
    // Natal 癸亥 辛酉 丙午 辛丑: self-punishments, the 丑未戌 and 寅巳申 triples.
    ChartRecord r = Chart();
    r.pillars = {static_cast<std::int16_t>(Pair("癸亥")), static_cast<std::int16_t>(Pair("辛酉")),
                 static_cast<std::int16_t>(Pair("丙午")), static_cast<std::int16_t>(Pair("辛丑"))};
    // 丁亥 on the year 亥: a self-punishment (day 丙午 is void in 寅 卯, its blade 午).
    EXPECT_EQ(LuckCommentary(r, Pair("丁亥")),
              "\r\n  ★天干丁火忌神，地支亥水用神。亥亥大运与年自刑。");
    // 戊戌: 戊癸 with the year; 戌 harms 酉; 丑未戌 needs 未.
    EXPECT_EQ(LuckCommentary(r, Pair("戊戌")),
              "\r\n  ★天干戊土闲神，地支戌土闲神。戊癸大运与年无情之合，戌酉大运与月相害。");
    // 甲戌 with 未 and 丑: 丑未戌.
    r.pillars[chart::Pillar::Month] = static_cast<std::int16_t>(Pair("己未"));
    EXPECT_EQ(
        LuckCommentary(r, Pair("甲戌")),
        "\r\n  ★天干甲木仇神，地支戌土闲神。甲己大运与月中正之合，戌未丑大运与月与时恃势之刑。");
    // Natal 壬寅 丙午 甲申 乙丑: 丁巳 meets 寅 and 申 (寅巳申), each pillar in turn.
    r.pillars = {static_cast<std::int16_t>(Pair("壬寅")), static_cast<std::int16_t>(Pair("丙午")),
                 static_cast<std::int16_t>(Pair("甲申")), static_cast<std::int16_t>(Pair("乙丑"))};
    EXPECT_EQ(LuckCommentary(r, Pair("丁巳")),
              "\r\n  ★天干丁火忌神，地支巳火忌神。丁壬大运与年淫匿之合，巳寅大运与年相害，"
              "巳申大运与日六合，巳寅申大运与年与日无恩之刑。");
    // Day 甲辰 (void 寅 卯): 己卯 is both the blade and a void branch.
    r.pillars = {static_cast<std::int16_t>(Pair("庚午")), static_cast<std::int16_t>(Pair("戊寅")),
                 static_cast<std::int16_t>(Pair("甲辰")), static_cast<std::int16_t>(Pair("甲戌"))};
    EXPECT_EQ(LuckCommentary(r, Pair("己卯")),
              "\r\n  ★天干己土闲神，地支卯木仇神。己甲大运与日中正之合，卯辰大运与日相害，"
              "己甲大运与时中正之合，卯戌大运与时六合。"
              "大运行羊刃、行事须小心，恐有凶灾或破损耗财，大运逢空亡。");
}

TEST(LuckYearsText, YearCommentaryPinned) {
    ChartRecord r = Chart();
    Written(r);
    // Age 50, 己未: luck 癸未 scores 64 in its second half; 50 + 64 halve to 57.
    EXPECT_EQ(YearCommentary(r, 50, Pair("己未")),
              "天干己土闲神，地支未土闲神。\r\n"
              "  ★流年运势：50分，实际运势：57分。\r\n"
              "  ★己甲流年与日中正之合，己甲流年与时中正之合。未午流年与年六合。\r\n"
              "  ★" +
                  Text(5331) + "\r\n");
    // Age 61, 庚午: the birth year's branch again, a clash with the day pillar whose
    // stem 庚 overcomes 甲, and the 灾煞 of a 子 day; 28 + 59 halve to 43.
    EXPECT_EQ(YearCommentary(r, 61, Pair("庚午")),
              "天干庚金喜神，地支午火忌神。\r\n"
              "  ★流年运势：28分，实际运势：43分。\r\n"
              "  ★流年与日柱天克地冲，午寅戌流年与月与时三合火局。\r\n"
              "  ★今年值本命年，凡事须小心。\r\n"
              "  ★" +
                  Text(5334) +
                  "\r\n"
                  "  ★流年神煞：灾煞恐防有灾。\r\n");
    // Age 54, 癸亥: stem and branch both combine with the month pillar; a void branch.
    EXPECT_EQ(YearCommentary(r, 54, Pair("癸亥")),
              "天干癸水用神，地支亥水用神。\r\n"
              "  ★流年运势：97分，实际运势：80分。\r\n"
              "  ★癸戊流年与月无情之合。流年与月柱天合地合。\r\n"
              "  ★" +
                  Text(5321 + 2 * 9) +
                  "\r\n"
                  "  ★流年神煞：流年逢空亡，竹篮打水运。\r\n");
}

TEST(LuckYearsText, SpiritsLineAtEveryAge) {
    ChartRecord r = Chart();
    Written(r);
    struct Case {
        int age;
        std::string_view pillar;
        std::string_view line;  // empty: no spirits line
    };
    const Case cases[] = {
        {9, "戊寅", "  ★流年神煞：流年行禄地，有进益之喜。\r\n"},  // 驿马 only after 15
        {21, "庚寅", "  ★流年神煞：驿马此年多走动，流年行禄地，有进益之喜。\r\n"},
        {10, "己卯", "  ★流年神煞：流年行羊刃、行事须小心，恐有凶灾或破损耗财。\r\n"},
        {6, "乙亥", "  ★流年神煞：流年逢空亡，竹篮打水运。\r\n"},
        {5, "甲戌", "  ★流年神煞：流年逢空亡，竹篮打水运。\r\n"},
        {13, "壬午", ""},  // 灾煞 only after 15
        {25, "甲午", "  ★流年神煞：灾煞恐防有灾。\r\n"},
        {23, "壬辰", "  ★流年神煞：华盖不利婚姻，利于学术研究。\r\n"},
        {16, "乙酉", "  ★流年神煞：桃花会有艳遇，多有恋爱之事。\r\n"},
        {19, "戊子", ""},
    };
    for (const Case& c : cases) {
        const std::string text = YearCommentary(r, c.age, Pair(c.pillar));
        if (c.line.empty()) {
            EXPECT_EQ(text.find("流年神煞"), std::string::npos) << c.age;
        } else {
            EXPECT_TRUE(text.ends_with(c.line)) << c.age << "\n" << text;
            EXPECT_EQ(Count(text, "流年神煞"), 1u) << c.age;
        }
    }
}

TEST(LuckYearsText, NoVerdictOrBirthYearBeforeSixteen) {
    ChartRecord r = Chart();
    const std::string text = Written(r);
    // Age 13 (壬午) and age 25 (甲午) fall on the birth year's branch 午.
    const std::string young = YearCommentary(r, 13, Pair("壬午"));
    EXPECT_EQ(young.find("本命年"), std::string::npos);
    EXPECT_EQ(young.find(Text(5337)), std::string::npos);
    EXPECT_EQ(young.find(Text(5338)), std::string::npos);
    const std::string grown = YearCommentary(r, 25, Pair("甲午"));
    EXPECT_NE(grown.find("  ★今年值本命年，凡事须小心。\r\n  ★" + Text(5322) + "\r\n"),
              std::string::npos);
    for (int n = 1; n <= 15; ++n) {
        const std::string line = YearLine(text, n);
        ASSERT_FALSE(line.empty()) << n;
        EXPECT_EQ(line.find("此年占得"), std::string::npos) << n;
        EXPECT_EQ(line.find("本命年"), std::string::npos) << n;
    }
    for (int n = 16; n <= 84; ++n) {
        EXPECT_EQ(Count(YearLine(text, n), "\r\n★此年占得:"), 1u) << n;
    }
    // Age 16: luck 庚辰 (17) and year 乙酉 (22) give hexagram 39.
    EXPECT_NE(YearLine(text, 16).find("\r\n★此年占得:山风蛊卦★" + Text(1040) + "\r\n\r\n"),
              std::string::npos);
}

TEST(LuckYearsText, HexagramNamesTrimmed) {
    ChartRecord r = Chart();
    const std::string text = Written(r);
    // Age 84: luck 丙戌 (23), year 癸巳 (30): h = 53 天泽履.
    EXPECT_NE(YearLine(text, 84).find("★此年占得:天泽履卦★"), std::string::npos);
    // Age 18: luck 庚辰 (17), year 丁亥 (24): h = 41 水泽节.
    EXPECT_NE(YearLine(text, 18).find("★此年占得:水泽节卦★"), std::string::npos);
    EXPECT_EQ(text.find(" 卦★"), std::string::npos);
}

TEST(LuckYearsText, MonthVersesForThreeYearsAroundNow) {
    ChartRecord r = Chart();
    const std::string text = Written(r, 2024);  // ages 34, 35, 36 are 2023, 2024, 2025
    EXPECT_EQ(Count(text, "[1月"), 3u);
    EXPECT_EQ(Count(text, "[12月"), 3u);
    for (const int n : {34, 35, 36}) {
        EXPECT_EQ(Count(YearLine(text, n), "[1月"), 1u) << n;
        EXPECT_EQ(Count(YearLine(text, n), "]"), 12u) << n;
    }
    EXPECT_EQ(Count(YearLine(text, 33), "[1月"), 0u);
    EXPECT_EQ(Count(YearLine(text, 37), "[1月"), 0u);
    const std::string line = YearLine(text, 35);
    const std::string months = Between(line, "\r\n[1月", "\r\n★此年占得");
    // 2024 甲辰: from 丙寅; a weak 甲 day favours water and wood months.
    EXPECT_EQ(months, "\r\n[1月丙寅]" + Text(1306) + "\r\n[2月丁卯]" + Text(1308) +
                          "\r\n[3月戊辰]" + Text(1331) + "\r\n[4月己巳]" + Text(1333) +
                          "\r\n[5月庚午]" + Text(1335) + "\r\n[6月辛未]" + Text(1322) +
                          "\r\n[7月壬申]" + Text(1324) + "\r\n[8月癸酉]" + Text(1331) +
                          "\r\n[9月甲戌]" + Text(1333) + "\r\n[10月乙亥]" + Text(2 + 1300) +
                          "\r\n[11月丙子]" + Text(1304) + "\r\n[12月丁丑]" + Text(1327) + "\r\n");
    // The month block comes after the year's commentary, before its hexagram.
    EXPECT_NE(line.find("。\r\n\r\n[1月丙寅]"), std::string::npos);
}

TEST(LuckYearsText, MonthVersesOfAStrongDayMaster) {
    ChartRecord r = Chart();
    r.strengthLevel = 5;
    const std::string line = YearLine(Written(r, 2024), 35);
    EXPECT_NE(line.find("[1月丙寅]" + Text(1327) + "\r\n"), std::string::npos);
    EXPECT_NE(line.find("[3月戊辰]" + Text(1310) + "\r\n"), std::string::npos);
    EXPECT_NE(line.find("[7月壬申]" + Text(1318) + "\r\n"), std::string::npos);
}

TEST(LuckYearsText, MonthVerseOfTheFirstPair) {
    // A 戊 or 癸 year has 癸亥 as its tenth month: c = 0 gives verse 1 when favourable
    // and verse 21 when not. Age 29 of the chart is 2018 戊戌.
    ChartRecord r = Chart();
    EXPECT_NE(YearLine(Written(r, 2017), 29).find("[10月癸亥]" + Text(1301) + "\r\n"),
              std::string::npos);
    r.strengthLevel = 6;
    EXPECT_NE(YearLine(Written(r, 2017), 29).find("[10月癸亥]" + Text(1321) + "\r\n"),
              std::string::npos);
}

TEST(LuckYearsText, MonthVerseWindowEdges) {
    struct Case {
        int nowYear;
        std::size_t blocks;
    };
    // W = now - 1990; blocks only for luck-period ages 5..84 within W..W+2.
    const Case cases[] = {{1991, 0}, {1992, 0}, {1993, 1}, {1994, 2}, {1995, 3},
                          {2072, 3}, {2073, 2}, {2074, 1}, {2075, 0}, {1800, 0}};
    for (const Case& c : cases) {
        ChartRecord r = Chart();
        EXPECT_EQ(Count(Written(r, c.nowYear), "[1月"), c.blocks) << c.nowYear;
    }
}

TEST(LuckYearsText, OddRecordsStayInTheirTables) {
    ChartRecord r = Chart();
    r.pillars = {-7, 200, 75, -1};
    r.roleElement = {9, 200, 9, 9, 9};
    r.strengthLevel = 250;
    r.settings.sectionFlags.clear();
    for (const int start : {-3, 0, 1, 12, 40, 300}) {
        for (const int birth : {-32768, -850, 0, 2100, 32767}) {
            r.startAge = static_cast<std::int16_t>(start);
            r.birthYear = static_cast<std::int16_t>(birth);
            const std::string text = Written(r, 2024);
            EXPECT_NE(text.find("第八步大运："), std::string::npos) << start << " " << birth;
        }
    }
    EXPECT_FALSE(YearCommentary(r, 500, 9999).empty());
    EXPECT_FALSE(YearCommentary(r, -5, -9999).empty());
    EXPECT_FALSE(LuckCommentary(r, -61).empty());
    EXPECT_GE(RoleScore(-1, 99, Weighting::A), 3);
}

TEST(LuckYearsText, ComputedChart) {
    text::test::TempFolder folder;
    chart::CBaZiEx engine(folder.path());
    chart::BirthInput in;
    in.name = "测试";
    in.year = 1984;
    in.month = 2;
    in.day = 5;
    in.hour = 10;
    in.minute = 30;
    in.place = "未知";
    ASSERT_TRUE(engine.Compute(in)) << engine.ErrorText();
    const ChartRecord& r = engine.Record();
    const int a = r.startAge;
    ASSERT_GE(a, 1);
    std::string text;
    WriteLuckYears(r, MakeCalendarDate(2024, 6, 1), text);
    EXPECT_EQ(Count(text, "岁流年："), static_cast<std::size_t>(a - 1 + 80));
    EXPECT_EQ(Count(text, "[1月"), 3u);
    for (int n = 1; n <= chart::kScoredAges; ++n) {
        EXPECT_EQ(r.fortune.yearScore[static_cast<std::size_t>(n - 1)] != 0, n <= a + 79) << n;
    }
    EXPECT_NE(text.find("第一步大运："), std::string::npos);
}

}  // namespace
}  // namespace bazi::report
