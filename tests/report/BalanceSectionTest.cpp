// The section 命局生克制化 as the report writes it from the strength facts.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "chart/Strength.h"
#include "report/BalanceSection.h"
#include "tests/chart/StrengthFixture.h"

namespace bazi::report {
namespace {

using chart::ChartRecord;
using chart::SpecialPatternName;
using chart::strength_fixture::Analyse;
using chart::strength_fixture::MakeChart;
using Roles = std::array<std::uint8_t, chart::kRoles>;

// Starts from an empty string, so a search or substr in the tests below sees only what
// WriteBalanceSection wrote.
std::string Section(const ChartRecord& r) {
    std::string text;
    WriteBalanceSection(r, text);
    return text;
}

TEST(BalanceSectionTest, ScoreLevelRolesAndPatternLines) {
    ChartRecord r = MakeChart("甲子 丙寅 甲子 丙寅");
    r.daySupport = -300;
    r.stemFacts[chart::Pillar::Day].seasonState = 1;  // 相
    // Has to follow the two assignments above: the roles are to be derived from the overwritten
    // score and season state. For a 甲 day the expected line then pairs 木 with 比劫 and 水 with 印枭, in
    // the same order.
    chart::ComputeUsefulGod(r, true);
    EXPECT_NE(Section(r).find("※日主综合得分：-300。 日元太弱，喜用木，水(比劫、印枭)。"),
              std::string::npos);
    // The line breaks on both sides pin the pattern sentence as a whole line. This chart has no
    // regular pattern; the next has two, joined by 、 in one sentence.
    EXPECT_NE(Section(Analyse("乙丑 乙亥 甲子 丙寅")).find("\r\n※此命局未入正格。\r\n"),
              std::string::npos);
    EXPECT_NE(Section(Analyse("丙子 癸巳 庚午 戊寅")).find("\r\n※此命局入七杀格、偏印格。\r\n"),
              std::string::npos);
}

TEST(BalanceSectionTest, PatternWordingWithAndWithoutBiange) {
    struct Case {
        std::string_view pillars;
        bool biange;
        std::string_view verdict;
        // Indexed by role (用神, 喜神, 忌神, 仇神, 闲神), holding element indices 水 0, 木 1, 火 2, 土 3, 金 4.
        // So {4, 3, 2, 1, 0} reads 喜用金，土 and 忌仇火，木.
        Roles roleElement;
    };
    // Each chart runs with the switch on and off. For 乙庚化金 both wording and roles change; for 曲直
    // and 从财 only the wording does. Those verdicts stop after the first element, so roleElement
    // checks the remaining roles.
    const Case cases[] = {
        {"壬子 庚申 乙亥 戊寅",
         true,
         "日元平和，命局入乙庚化金格(以变格论命)，喜用金，土(官杀、财星)。忌仇火，木(食伤、比劫)。",
         {4, 3, 2, 1, 0}},
        {"壬子 庚申 乙亥 戊寅",
         false,
         "日元平和，喜用水，木(印枭、比劫)。忌仇土，火(财星、食伤)。",
         {0, 1, 3, 2, 4}},
        {"甲寅 丁卯 甲辰 丙寅",
         true,
         "日元极旺，命局入曲直格(以变格论命)，喜用木",
         {1, 0, 4, 3, 2}},
        {"甲寅 丁卯 甲辰 丙寅", false, "日元极旺，以从旺看，喜用木", {1, 0, 4, 3, 2}},
        {"戊辰 己未 甲戌 丁丑",
         true,
         "日元极弱，命局入从财格(以变格论命)，喜用土",
         {3, 2, 1, 0, 4}},
        {"戊辰 己未 甲戌 丁丑", false, "日元极弱，以从弱看，喜用土", {3, 2, 1, 0, 4}},
    };
    for (const auto& c : cases) {
        const ChartRecord r = Analyse(c.pillars, c.biange);
        const std::string text = Section(r);
        EXPECT_NE(text.find(c.verdict), std::string::npos) << c.pillars << " " << c.biange;
        EXPECT_EQ(r.roleElement, c.roleElement) << c.pillars << " " << c.biange;
        // The pattern line names the special pattern whatever the switch.
        const std::string line =
            "入" + std::string(SpecialPatternName(r.specialPattern)) + "（变格）。";
        EXPECT_NE(text.find(line), std::string::npos) << c.pillars << " " << c.biange;
    }
}

TEST(BalanceSectionTest, WholeSection) {
    // 戊 day in 午, 寅午戌 across year, month and day, 戊癸 on day and hour.
    const ChartRecord r = Analyse("丙寅 甲午 戊戌 癸亥");
    // The five element strengths add up to 440, the base of the percentages: 火 221 + 土 88 = 309 is
    // 70.2%. A group's percentage comes from its summed strength, not from the rounded parts: 24
    // and 25 print as 5.5% and 5.7%, yet 49 prints as 11.1%.
    const std::string expected =
        "命局生克制化：\r\n"
        "※五行个数(计入藏干)： 2囚水 3休木 4旺火 4相土 1死金\r\n"
        "  五行个数(不计藏干)： 2囚水 2休木 2旺火 2相土 0死金\r\n"
        "  五行力量：水49(11.1%)  木78(17.7%)  火221(50.2%)  土88(20.0%)  金4(0.9%)  \r\n"
        "  己生助力量:309(70.2%)  克泄耗力量:131(29.8%)。  阴气:148(33.6%)  阳气:292(66.4%)。"
        "\r\n\r\n"
        "※日主综合得分：241。 日元太旺，喜用木，水(官杀、财星)。忌仇土，火(比劫、印枭)。\r\n"
        "  戊土生于午月，火旺、土相、木休、水囚、金死。   生于炎热夏季，八字可适当借水调候。"
        "\r\n  调候用神：调候为上，先壬次甲、丙。\r\n\r\n"
        "※此命局入羊刃格。\r\n"
        "  比肩 3位相(075,17.0%)，劫财 1位相(013,3.0%)，合计力量(088,20.0%)\r\n"
        "  食神 0位死(000,0.0%)，伤官 1位死(004,0.9%)，合计力量(004,0.9%)\r\n"
        "  偏财 1位囚(024,5.5%)，正财 1位囚(025,5.7%)，合计力量(049,11.1%)\r\n"
        "  七杀 3位休(078,17.7%)，正官 0位休(000,0.0%)，合计力量(078,17.7%)\r\n"
        "  偏印 2位旺(115,26.1%)，正印 2位旺(106,24.1%)，合计力量(221,50.2%)\r\n"
        "\r\n"
        "※天干有戊癸日时无情之合。"
        "地支有寅午年月半三合火局，寅亥年时六合，午戌月日半三合火局，寅午戌年月日三合火局。"
        "\r\n\r\n";
    EXPECT_EQ(Section(r), expected);

    // Text already in the string must survive: the writer appends and does not clear.
    std::string text = "head";
    WriteBalanceSection(r, text);
    EXPECT_EQ(text, "head" + expected);
}

TEST(BalanceSectionTest, RelationsParagraph) {
    struct Case {
        std::string_view pillars;
        std::string_view relations;
    };
    // The charts cover relations on both stems and branches, none at all, and branches alone. In
    // the last, 子午 is listed twice because the year's 子 clashes with the day and the hour
    // separately.
    const Case cases[] = {
        {"丙戌 己丑 甲辰 辛未",
         "※天干有丙辛年时威制之合，己甲月日中正之合。地支有戌辰年日相冲，丑未月时相冲，"
         "戌丑未年月时恃势之刑，辰戌丑未四库全。\r\n\r\n"},
        {"乙丑 丁卯 己巳 乙丑", "※天干无合。地支无刑冲害合。\r\n\r\n"},
        {"甲子 丁卯 甲午 甲午",
         "※天干无合。地支有子卯年月无礼之刑，子午年日相冲，子午年时相冲，"
         "午午日时自刑。\r\n\r\n"},
    };
    for (const auto& c : cases) {
        const std::string text = Section(Analyse(c.pillars));
        const std::size_t at = text.find("※天干");
        // Stops the test here, since substr with npos would throw.
        ASSERT_NE(at, std::string::npos);
        // The substring runs to the end of the section, so a missing, extra or reordered relation
        // fails, as does anything written after this paragraph.
        EXPECT_EQ(text.substr(at), c.relations) << c.pillars;
    }
}

TEST(BalanceSectionTest, SeasonSentences) {
    struct Case {
        std::string_view pillars;
        std::string_view season;
    };
    // The 子 month gets the winter sentence about borrowing fire; the 申 month gets no climate
    // sentence, and its line must break directly after the five season states.
    const Case cases[] = {
        {"甲子 壬子 甲寅 乙亥",
         "  甲木生于子月，水旺、木相、金休、土囚、火死。   生于寒冷冬季，八字可适当借火调候。"
         "\r\n  调候用神：丁先庚、丙后。\r\n\r\n"},
        {"壬子 庚申 乙亥 戊寅",
         "  乙木生于申月，金旺、水相、土休、火囚、木死。\r\n  "
         "调候用神：有庚取丙克癸泄，取己土为佐。"
         "\r\n\r\n"},
    };
    for (const auto& c : cases) {
        EXPECT_NE(Section(Analyse(c.pillars)).find(c.season), std::string::npos) << c.pillars;
    }
}

}  // namespace
}  // namespace bazi::report
