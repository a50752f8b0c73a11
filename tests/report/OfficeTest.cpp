// The section 功名官运: the computed paragraphs, the rule lines on small charts (men and
// women, with and without the spirits), the stem-pair rules, and each line at most once.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

#include "SectionFixture.h"
#include "report/Office.h"

namespace bazi::report {
namespace {

using testing::ChartFromPillars;
using testing::ChartOptions;
using testing::Has;
using testing::kSpiritsOff;

std::string Office(const chart::ChartRecord& r) {
    std::string text;
    WriteOffice(r, text);
    return text;
}
std::string Office(std::string_view pillars, bool male = true, bool spirits = true) {
    ChartOptions options{.male = male};
    if (!spirits) options.sectionFlags = kSpiritsOff;
    return Office(ChartFromPillars(pillars, options));
}

// 甲子 丙寅 己巳 己巳, a man. Day 己 (earth): the officer element is wood, first on the year
// stem 甲. Roles 用神 印枭, 喜神 比劫, 闲神 官杀: no role line. 七杀 (乙) nowhere; 正官 (甲)
// on the year stem and hidden in 寅, the 寅 month of wood in season. 财星 strength 30: the
// middle ending. Rule lines: 甲 正官 at 沐浴 in 子 with no 伤官 stem (官临旺地); one 正印
// stem 丙 with the 正印 branches 巳 and the 正官 stem (印绶通根); all four pillars in the
// first decade; a 正印 stem without a 七杀 stem; 丙寅 is 正印 over 正官, favourable; the
// month 正印 favourable with no wealth stem; year and month stems 官 and 印, and so is the
// month pillar; the 金神 day 己巳 with seals, a 羊刃 (巳) and the fire branch 巳; 正官 and
// 印 with no clash and no 空亡; month 正印 with 印枭 the 用神's group; 羊刃 on day and hour
// with seals; the month branch 寅 harmed by 巳; 财星 30 is below 40; wealth, officer and
// seal present; fire 154 is the 用神; 正官 on the year stem with 天乙 on the year pillar; a
// 羊刃 on the day and hour pillars with officer stars.
TEST(OfficeTest, ChosenChartPinned) {
    const std::string expected =
        std::string("功名官运：(测官运、学业、名气、一生事业成就等)\r\n") +
        "  ◆年柱有官星，如能当官，往往年轻便为官。\r\n" +
        "  ★七杀信息：天干不透。地支不藏。\r\n"
        "  ★正官信息：天干 1透，得时而旺。地支 1藏，得时而旺。\r\n" +
        "  ◆正官透干，秉公办事，有责任心重名誉，利于从事公职。\r\n" +
        "  ◆官星干透支藏，如为命中之喜，可以为官贵。\r\n" + "  ★财为官之原神，今" +
        "财星不旺，升迁较慢。\r\n" + "  ★官临旺地，光宗耀祖。\r\n" + "  ★印绶通根，逢官则贵。\r\n" +
        "  ★年月日时在一旬，金榜题名显威。\r\n" + "  ◆有印无杀少威风。\r\n" +
        "  ★正印坐正官为喜用，吉祥发达，广交多利。\r\n" +
        "  ★月柱正印为喜用，四干无财星，文章成名。\r\n" + "  ★官印生岁月，玉堂之职。\r\n" +
        "  ★月带官印，慷慨聪明，见识高，有辅佐之功。\r\n" + "  ★金神带印，内阁高参。\r\n" +
        "  ★金神带刃遇火地，官居内阁。\r\n" + "  ★有官有印无破，作廊庙之财(无冲破空亡)。\r\n" +
        "  ★正印月逢，官居翰林(喜印)。\r\n" + "  ★羊刃重逢印，有百计之谋。\r\n" +
        "  ◆官星怕刑冲害，不利官。\r\n" + "  ◆财星无气，为官不久。\r\n" +
        "  ★财官印俱全，最利登科利成名。\r\n" + "  ★火盛为用，文章明敏。\r\n" +
        "  ★年逢官贵，术高立即成名。\r\n" + "  ★月刃日刃时刃，逢官杀功名盖世。\r\n" + "\r\n";
    EXPECT_EQ(Office("甲子 丙寅 己巳 己巳"), expected);
}

// The section reads no sex: a woman's chart of the same pillars reads the same.
TEST(OfficeTest, MenAndWomenReadAlike) {
    for (const std::string_view pillars :
         {"甲子 丙寅 己巳 己巳", "壬午 戊申 丙寅 己亥", "乙酉 甲戌 壬申 戊戌",
          "庚辰 辛巳 乙卯 丙子", "癸亥 甲子 癸亥 癸丑"}) {
        EXPECT_EQ(Office(pillars, true), Office(pillars, false)) << pillars;
    }
}

TEST(OfficeTest, FirstPillarWithAnOfficerStar) {
    const std::string_view lines[] = {"  ◆年柱有官星，如能当官，往往年轻便为官。\r\n",
                                      "  ◆月柱有官星，如能当官，年龄多在三十左右。\r\n",
                                      "  ◆日元坐官星，如能当官，当是中年时。\r\n",
                                      "  ◆官星现时柱，晚年或有成名的机会。\r\n"};
    struct Case {
        std::string_view pillars;
        int line;  // -1: none
    };
    const Case cases[] = {
        {"甲子 丙寅 己巳 己巳", 0},  // 甲 wood on the year stem of a 己 day
        {"甲子 丙子 庚辰 丁亥", 1},  // 丙 on the month and 丁 on the hour: the month only
        {"乙丑 丙戌 丁亥 庚子", 2},  // 亥 (壬) under the 丁 day, and 子 (癸) in the hour
        {"癸亥 甲子 癸亥 癸丑", 3},  // only the hour branch 丑 (己) is earth for 癸
        {"壬子 壬子 壬子 庚子", -1},
    };
    for (const auto& c : cases) {
        const std::string text = Office(c.pillars);
        for (int k = 0; k < 4; ++k) EXPECT_EQ(Has(text, lines[k]), k == c.line) << c.pillars << k;
    }
}

TEST(OfficeTest, OfficerStarsRole) {
    constexpr std::string_view kFavoured = "  ★官星为喜用神，利于仕途发展。\r\n";
    constexpr std::string_view kShunned = "  ◆官星为仇忌神，不利搞管理工作。\r\n";
    auto r = ChartFromPillars("甲子 丙寅 己巳 己巳");
    const std::uint8_t others[] = {0, 1, 2, 4};  // the groups other than 官杀
    for (int role = 0; role < 5; ++role) {
        int next = 0;
        for (int k = 0; k < 5; ++k) {
            r.roleGroup[static_cast<std::size_t>(k)] = k == role ? 3 : others[next++];
        }
        const std::string text = Office(r);
        EXPECT_EQ(Has(text, kFavoured), role <= 1) << role;
        EXPECT_EQ(Has(text, kShunned), role == 2 || role == 3) << role;
    }
}

TEST(OfficeTest, KillerAndOfficerSummaries) {
    constexpr std::string_view kKiller = "  ◆七杀透干，好表现喜出风头，有威势有管理能力。\r\n";
    constexpr std::string_view kOfficer =
        "  ◆正官透干，秉公办事，有责任心重名誉，利于从事公职。\r\n";
    constexpr std::string_view kBoth = "  ◆官星干透支藏，如为命中之喜，可以为官贵。\r\n";
    struct Case {
        std::string_view pillars;
        std::string_view killerInfo, officerInfo;
        bool killer, officer, both;
    };
    const Case cases[] = {
        // 壬 七杀 of 丙 on the year stem and hidden in 申 and 亥; no 正官.
        {"壬午 戊申 丙寅 己亥", "  ★七杀信息：天干 1透，得时而旺。地支 2藏，得时而旺。\r\n",
         "  ★正官信息：天干不透。地支不藏。\r\n", true, false, true},
        // 庚 正官 of 乙 on the year stem, 丙 伤官 on the hour: no 正官 line.
        {"庚辰 辛巳 乙卯 丙子", "  ★七杀信息：天干 1透，失时无力。地支不藏。\r\n",
         "  ★正官信息：天干 1透，失时无力。地支 1藏，失时无力。\r\n", true, false, true},
        // Both on stems of a 庚 day and hidden nowhere.
        {"甲子 丙子 庚辰 丁亥", "  ★七杀信息：天干 1透，失时无力。地支不藏。\r\n",
         "  ★正官信息：天干 1透，失时无力。地支不藏。\r\n", true, true, false},
        // Both only hidden (癸 in 丑 twice and 子, 壬 in 亥), one in a tomb.
        {"乙丑 丙戌 丁亥 庚子", "  ★七杀信息：天干不透。地支 2藏，失时无力。暗藏入库。\r\n",
         "  ★正官信息：天干不透。地支 1藏，失时无力。\r\n", false, false, false},
    };
    for (const auto& c : cases) {
        const std::string text = Office(c.pillars);
        EXPECT_TRUE(Has(text, std::string(c.killerInfo) + std::string(c.officerInfo))) << c.pillars;
        EXPECT_EQ(Has(text, kKiller), c.killer) << c.pillars;
        EXPECT_EQ(Has(text, kOfficer), c.officer) << c.pillars;
        EXPECT_EQ(Has(text, kBoth), c.both) << c.pillars;
    }
}

TEST(OfficeTest, WealthFeedingTheOfficerStars) {
    const std::string lead = "  ★财为官之原神，今";
    const std::string strong = lead + "财星健旺，利于升迁，仕途较顺利。\r\n";
    const std::string middle = lead + "财星不旺，升迁较慢。\r\n";
    const std::string weak = lead + "财星弱，高级职位难求。\r\n";
    auto r = ChartFromPillars("甲子 丙寅 己巳 己巳");
    const std::pair<int, const std::string*> cases[] = {
        {500, &strong}, {90, &strong}, {89, &middle}, {30, &middle}, {29, &weak}, {0, &weak}};
    for (const auto& [strength, line] : cases) {
        r.groupStrength[2] = static_cast<std::int16_t>(strength);
        const std::string text = Office(r);
        EXPECT_TRUE(Has(text, *line)) << strength;
        int endings = 0;
        for (const auto* any : {&strong, &middle, &weak}) endings += Has(text, *any) ? 1 : 0;
        EXPECT_EQ(endings, 1) << strength;
    }
}

struct LineCase {
    std::string_view pillars;
    bool male;
    bool spirits;
    std::string_view line;
    bool fires;
};

// Rule lines on charts whose facts decide them.
TEST(OfficeTest, RuleLinesOnSmallCharts) {
    const LineCase cases[] = {
        // The year stem 七杀 (壬 for 丙); 甲 is 正官 for 己.
        {"壬午 戊申 丙寅 乙未", true, true, "  ★杀居太岁，居安思危。\r\n", true},
        {"甲子 丙寅 己巳 己巳", true, true, "  ★杀居太岁，居安思危。\r\n", false},
        // 辰 戌 丑 未 year to hour; the same four out of order.
        {"庚辰 丙戌 己丑 辛未", true, true, "  ★辰戌丑未四库全而顺行，帝王之命。\r\n", true},
        {"庚戌 丙辰 己丑 辛未", true, true, "  ★辰戌丑未四库全而顺行，帝王之命。\r\n", false},
        // 甲 正官 at 沐浴; with the 伤官 庚 beside it no line.
        {"甲子 丙寅 己巳 己巳", false, true, "  ★官临旺地，光宗耀祖。\r\n", true},
        {"甲子 庚午 己巳 己巳", true, true, "  ★官临旺地，光宗耀祖。\r\n", false},
        // Exactly one 正印 stem: two 丙 stems give no line.
        {"丙寅 丙寅 己巳 己巳", true, true, "  ★印绶通根，逢官则贵。\r\n", false},
        // 子 午 卯 酉 with the day 甲 旺 in the 卯 month; the day 庚 is not.
        {"甲子 丁卯 甲午 癸酉", true, true,
         "  ★子午卯酉四冲得时，帝王之命(得时即日干旺于月令)。\r\n", true},
        {"甲子 丁卯 庚午 乙酉", true, true,
         "  ★子午卯酉四冲得时，帝王之命(得时即日干旺于月令)。\r\n", false},
        {"甲子 丁卯 庚午 乙酉", true, true, "  ★柱全子午卯酉，文武经邦。\r\n", true},
        // 丙 day in a 辛酉 month, 辛 day in a 丙申 month; a 癸酉 month.
        {"甲申 辛酉 丙辰 壬辰", true, true,
         "  ★丙合辛生，镇掌权威之将(丙日干见辛酉月或辛日干见丙申月)。\r\n", true},
        {"乙亥 丙申 辛丑 丙戌", false, true,
         "  ★丙合辛生，镇掌权威之将(丙日干见辛酉月或辛日干见丙申月)。\r\n", true},
        {"甲申 癸酉 丙辰 壬辰", true, true,
         "  ★丙合辛生，镇掌权威之将(丙日干见辛酉月或辛日干见丙申月)。\r\n", false},
        // 庚 七杀 (strength at least 90) and 癸 正印 (below 50) of 甲 on the month and hour.
        {"壬申 庚申 甲戌 癸酉", true, true, "  ★杀旺印轻为喜用，出仕定居武将。\r\n", true},
        // The 七杀–偏财 pair 乙 己 with 丙 正印, wealth strong and the officer stars light.
        {"癸亥 乙酉 己丑 丙辰", true, true,
         "  ★财资七杀，权威独压万人，有印相扶，定是官居极品。\r\n", true},
        {"癸亥 甲子 己巳 戊午", true, true, "  ★四柱正官一位，无偏官及伤官，谓之纯粹，最贵。\r\n",
         true},
        {"辛亥 壬辰 丁亥 乙亥", true, true, "  ★四柱有正官四位或多者，仕宦虚名，宜避免公职。\r\n",
         true},
        {"乙卯 丙午 戊申 己丑", true, true, "  ★年柱干支皆正官，以己力成名，或生在相当的家庭。\r\n",
         true},
        // The day branch 亥 is 正官 of 丁.
        {"乙丑 丙戌 丁亥 庚子", true, true, "  ★日坐正官，晚岁成名。\r\n", true},
        {"甲子 丙寅 己巳 己巳", true, true, "  ★日坐正官，晚岁成名。\r\n", false},
        {"癸亥 甲子 癸亥 癸丑", true, true, "  ★癸日癸时兼亥丑，魁名及第入翰林。\r\n", true},
        {"癸亥 甲子 癸亥 甲寅", true, true, "  ★癸日癸时兼亥丑，魁名及第入翰林。\r\n", false},
        // One decade across the wrap: 甲寅 51 .. 癸亥 0 all count as the sixth decade.
        {"甲寅 乙卯 丙辰 癸亥", true, true, "  ★年月日时在一旬，金榜题名显威。\r\n", true},
        {"甲子 乙丑 丙寅 癸亥", true, true, "  ★年月日时在一旬，金榜题名显威。\r\n", false},
        {"壬午 戊申 丙寅 己亥", true, true, "  ◆有杀无印欠文彩。\r\n", true},
        {"壬午 戊申 丙寅 乙未", true, true, "  ◆有杀无印欠文彩。\r\n", false},

        // 2: 七杀 戊 on the void 戌 of the hour, which only a three meeting touches.
        {"乙酉 甲戌 壬申 戊戌", true, true,
         "  "
         "★偏官逢空亡无救者，不宜公职，易失权位，少受长上提携，自己无权威，男命子女少，或有损。女命"
         "夫缘差。\r\n",
         true},
        {"乙酉 甲戌 壬申 戊戌", false, true,
         "  "
         "★偏官逢空亡无救者，不宜公职，易失权位，少受长上提携，自己无权威，男命子女少，或有损。女命"
         "夫缘差。\r\n",
         true},
        {"乙酉 甲戌 壬申 戊戌", true, false,
         "  "
         "★偏官逢空亡无救者，不宜公职，易失权位，少受长上提携，自己无权威，男命子女少，或有损。女命"
         "夫缘差。\r\n",
         false},
        // 27, 31, 32: the same three meeting rescues 正官 (戊辰 of 癸) and 正印 (癸巳 of 甲);
        // a harm does not rescue the 偏印 辛巳.
        {"辛巳 戊寅 癸卯 戊辰", true, true,
         "  ◆正官遇空亡，官禄减少，不宜公职，男子息少，女夫缘差。\r\n", false},
        {"癸巳 丁丑 庚申 壬午", true, true,
         "  ◆正官遇空亡，官禄减少，不宜公职，男子息少，女夫缘差。\r\n", true},
        {"辛巳 戊寅 癸卯 戊辰", true, true, "  ◆偏印逢空亡，学业或学术较难有成，继母不利。\r\n",
         true},
        {"乙未 丙子 甲午 癸巳", true, true, "  ◆正印逢空亡，权位、学业、学术难成，母不利。\r\n",
         false},
        {"戊辰 乙卯 丙午 己巳", true, true, "  ◆正印逢空亡，权位、学业、学术难成，母不利。\r\n",
         true},
        // 8: three 丙 stems over 申 子 辰, water being 丙's officer element.
        {"丙申 丙辰 丙子 丙子", true, true, "  ★天干一气比肩，支会印局或官局者，贵命。\r\n", true},
        // 9: 午 (丁) under every pillar of a 庚 day.
        {"庚午 戊午 庚午 丙午", true, true,
         "  ★正官四柱皆见者，虚名虚利，外美内虚，仕宦虚名，不宜公职。\r\n", true},
        // 14: the day branch 寅 (偏印 of 丙) clashed by 申; for women too.
        {"壬午 戊申 丙寅 己亥", false, true,
         "  ◆日支偏印逢刑冲者，有灾厄，又损名誉。女命尤甚。\r\n", true},
        // 46: 拱禄 of 癸亥 and 癸丑, neither branch clashed; nothing without the spirits.
        {"癸亥 甲子 癸亥 癸丑", true, true, "  ★拱贵纯粹，将相贵命。\r\n", true},
        {"癸亥 甲子 癸亥 癸丑", true, false, "  ★拱贵纯粹，将相贵命。\r\n", false},
        // 48: 甲 戊 庚 from month to hour and 申 子 辰.
        {"癸巳 甲申 戊辰 庚子", true, true, "  ★命逢三奇，带三合入局者，国家良臣。\r\n", true},
        // 51: 正官 and a seal and no 羊刃: needs the spirits to know there is none.
        {"甲子 丙子 庚辰 丁亥", true, true, "  ★官无刃而有印，不为警官必镇守边疆。\r\n", true},
        {"甲子 丙子 庚辰 丁亥", true, false, "  ★官无刃而有印，不为警官必镇守边疆。\r\n", false},
        // 59 with hidden wealth and officer stars (丙 and 戊 in 寅); 97 needs none at all.
        {"壬寅 壬子 壬子 庚子", true, true, "  ◆柱无官星，又无财，难得官位。\r\n", true},
        {"壬寅 壬子 壬子 庚子", true, true, "  ◆柱中无财无官，难得官位。\r\n", false},
        {"壬子 壬子 壬子 庚子", true, true, "  ◆柱中无财无官，难得官位。\r\n", true},
        // 62: 壬 day, 壬 hour, 壬辰 twice; once only.
        {"丙申 庚申 壬辰 壬辰", true, true, "  ★壬日壬时叠壬辰，官星逢之得权。\r\n", true},
        {"丙申 庚申 壬辰 壬寅", true, true, "  ★壬日壬时叠壬辰，官星逢之得权。\r\n", false},
        {"甲子 丙寅 己巳 己巳", true, false, "  ★有官有印无破，作廊庙之财(无冲破空亡)。\r\n",
         false},
        // 67: 魁罡 day 壬辰 with 辰辰 self-punished, 羊刃 子, a weak day master.
        {"丙子 庚辰 壬辰 丙午", true, true, "  ★柱中羊刃三刑自刑魁罡全，边疆发迹(需身弱)。\r\n",
         true},
        // 82, 83: three 魁罡 pillars (庚辰 戊戌 戊戌), two (庚辰 戊戌).
        {"丙戌 庚辰 戊戌 戊戌", true, true, "  ★魁罡四日最为贤，叠叠重重掌大权。\r\n", true},
        {"丙戌 庚辰 戊戌 戊戌", true, true, "  ★魁罡聚会发福非常，主人性格聪明，文章出众。\r\n",
         true},
        {"甲子 庚辰 戊戌 甲寅", true, true, "  ★魁罡四日最为贤，叠叠重重掌大权。\r\n", false},
        {"甲子 庚辰 戊戌 甲寅", true, true, "  ★魁罡聚会发福非常，主人性格聪明，文章出众。\r\n",
         true},
        {"壬寅 甲寅 丙寅 甲午", true, true, "  ★四柱纯阳偏印重，位高身显(无食神)。\r\n", true},
        {"丁巳 辛巳 癸巳 己亥", true, true,
         "  ★财官双美，透财印，居省脑之官(癸巳日坐向巳月，壬午日坐向午月，干透财印)。\r\n", true},
        // 94: 丙 正官 of 辛 over 申 羊刃 on both the month and the hour.
        {"甲午 丙申 辛未 丙申", true, true, "  ★支刃干官，时月重逢官必显。\r\n", true},
        {"癸巳 甲申 戊辰 庚子", true, true, "  ★支刃干官，时月重逢官必显。\r\n", false},
        // 116: 癸 day, 寅 hour, a 巳; without the 巳 no line.
        {"乙巳 乙巳 癸丑 丙寅", true, true, "  ★癸日寅时刑合，考试名列前茅(遇巳)。\r\n", true},
        {"乙卯 乙酉 癸丑 丙寅", true, true, "  ★癸日寅时刑合，考试名列前茅(遇巳)。\r\n", false},
        // 124: 辛卯 is the 词馆 of an 乙 day.
        {"甲辰 辛巳 乙未 辛卯", true, true, "  ★身临词馆，有才学。\r\n", true},
        {"甲辰 辛巳 乙未 辛卯", true, false, "  ★身临词馆，有才学。\r\n", false},
        {"壬辰 丙戌 丁巳 壬寅", true, true, "  ★丁壬化木在寅时，文章盖世名天下(丁日壬寅时)。\r\n",
         true},
        // 139: 乙 day, 丙子 hour with no 正官 and 子 untouched; 午 clashes it.
        {"癸亥 乙亥 乙巳 丙子", true, true,
         "  ★乙木逢丙子时，无官冲害为奇，名播四海(无冲刑合)。\r\n", true},
        {"戊午 壬子 乙酉 丙子", true, true,
         "  ★乙木逢丙子时，无官冲害为奇，名播四海(无冲刑合)。\r\n", false},
        {"丙戌 甲午 甲辰 庚寅", true, true, "  ★甲木伤官遇寅午戌，火明木秀有名声。\r\n", true},
        {"辛酉 壬申 辛丑 乙巳", true, true, "  ★庚辛局全巳酉丑，位重权高。\r\n", true},
        // 158: a 甲 day, a void pillar and a very strong day master.
        {"戊戌 庚寅 甲子 甲子", true, true, "  ★六甲空亡逢重旺，则气度宽大，多获意外之名。\r\n",
         true},
        {"戊戌 庚寅 甲子 甲子", true, false, "  ★六甲空亡逢重旺，则气度宽大，多获意外之名。\r\n",
         false},
        // 172: 七杀 below 30 against 食伤 above 149.
        {"甲子 丙子 庚辰 丁亥", true, true, "  ◆偏官制伏太过，乃是贫儒。\r\n", true},
        {"丙午 庚子 庚戌 癸巳", false, true, "  ◆伤官无一点财星，虽聪明机巧，不过虚名虚利。\r\n",
         true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Has(Office(c.pillars, c.male, c.spirits), c.line), c.fires)
            << c.pillars << (c.male ? " man" : " woman") << (c.spirits ? "" : " no spirits") << "\n"
            << c.line;
    }
}

// Officer and killer on the stems: exactly one of three lines, by the combinations.
TEST(OfficeTest, OfficerAndKillerMixed) {
    const std::string_view lines[] = {"  ◆官杀混杂,合杀为贵。\r\n",
                                      "  ◆官杀混杂,合去官星，难为官贵。\r\n",
                                      "  ◆官杀混杂无官贵。\r\n"};
    struct Case {
        std::string_view pillars;
        int line;  // -1: none
    };
    const Case cases[] = {
        {"庚辰 辛巳 乙卯 丙子", 0},   // 辛 七杀 combines with 丙, 庚 正官 with the day 乙
        {"庚辰 辛巳 乙卯 丁亥", 1},   // only 庚 正官 combines
        {"甲子 丙子 庚辰 丁亥", 2},   // neither combines
        {"壬午 戊申 丙寅 己亥", -1},  // a 七杀 stem but no 正官 stem
    };
    for (const auto& c : cases) {
        const std::string text = Office(c.pillars);
        for (int k = 0; k < 3; ++k) EXPECT_EQ(Has(text, lines[k]), k == c.line) << c.pillars << k;
    }
}

// 七杀 and 食神 on a stem pair, a 羊刃 unclashed on one of them, the day master at level 2
// to 5, and no 偏印 stem.
TEST(OfficeTest, KillerControlledByFood) {
    constexpr std::string_view kLine =
        "  ★七杀有制，羊刃无冲，极贵，为将相，主生杀之权(食神制杀，身不要太旺)。\r\n";
    const LineCase cases[] = {
        {"壬午 戊申 丙寅 乙未", true, true, kLine, true},  // 壬 戊 over the 羊刃 午, level 2
        {"壬午 戊申 丙寅 乙未", false, true, kLine, true},
        {"壬午 戊申 丙寅 乙未", true, false, kLine, false},  // no 羊刃 without the spirits
        {"壬午 戊申 丙寅 甲午", true, true, kLine, false},   // the hour stem 甲 is 偏印
        {"壬午 戊子 丙寅 乙未", true, true, kLine, false},   // 午 clashed by 子
        {"壬午 戊申 丙寅 己亥", true, true, kLine, false},   // level 1
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Has(Office(c.pillars, c.male, c.spirits), c.line), c.fires)
            << c.pillars << (c.male ? " man" : " woman") << (c.spirits ? "" : " no spirits");
    }
}

// Line 17 has no line end of its own: the next line (here 28) follows on the same line.
TEST(OfficeTest, UnendedLine) {
    const std::string joined = std::string(
                                   "  "
                                   "◆命局官杀混杂，日主弱，无印星，则灾劫四伏，多半逆多顺少难成大事"
                                   "，且易流于小人邪恶歧途。") +
                               "  ★四柱食神有偏官、羊刃者：非凡之命，大好大坏。\r\n";
    EXPECT_TRUE(Has(Office("辛卯 辛巳 甲寅 丙申"), joined));
}

// 润下格 cannot come out of a chart whose branches make water without earth, so the
// pattern is set by hand.
TEST(OfficeTest, FlowingDownPattern) {
    auto r = ChartFromPillars("壬子 壬子 壬子 庚子");
    EXPECT_FALSE(Has(Office(r), "  ★润下阁，给养之官。\r\n"));
    r.specialPattern = 4;
    EXPECT_TRUE(Has(Office(r), "  ★润下阁，给养之官。\r\n"));
}

// Whatever the chart, a line is written at most once and the section ends with an empty
// line; with the spirits off no line is written that needs one.
TEST(OfficeTest, EachLineAtMostOnce) {
    const std::string_view spiritLines[] = {
        "  "
        "★偏官逢空亡无救者，不宜公职，易失权位，少受长上提携，自己无权威，男命子女少，或有损。女命"
        "夫缘差。\r\n",
        "  ★四柱食神有偏官、羊刃者：非凡之命，大好大坏。\r\n",
        "  ★禄马同位，官高位显。\r\n",
        "  ★拱贵纯粹，将相贵命。\r\n",
        "  ★官无刃而有印，不为警官必镇守边疆。\r\n",
        "  ★有官有印无破，作廊庙之财(无冲破空亡)。\r\n",
        "  ★官印无刃无杀，官居高位而清。\r\n",
        "  ★身临词馆，有才学。\r\n",
        "  ★六甲空亡逢重旺，则气度宽大，多获意外之名。\r\n",
        "  ★月刃日刃时刃，逢官杀功名盖世。\r\n",
        "  ★词馆学堂主科名，若无官星定虚名。\r\n"};
    for (const std::string_view pillars :
         {"甲子 丙寅 己巳 己巳", "壬午 戊申 丙寅 己亥", "乙酉 甲戌 壬申 戊戌",
          "庚辰 辛巳 乙卯 丙子", "癸亥 甲子 癸亥 癸丑", "丙戌 庚辰 戊戌 戊戌",
          "甲子 丙子 庚辰 丁亥", "辛巳 戊寅 癸卯 戊辰"}) {
        for (const bool spirits : {true, false}) {
            const std::string text = Office(pillars, true, spirits);
            ASSERT_GE(text.size(), 4u);
            EXPECT_EQ(text.substr(text.size() - 4), "\r\n\r\n") << pillars;
            std::set<std::string> seen;
            for (std::size_t at = 0; at < text.size();) {
                const std::size_t end = text.find("\r\n", at);
                const std::string line = text.substr(at, end - at);
                EXPECT_TRUE(line.empty() || seen.insert(line).second) << pillars << " " << line;
                at = end + 2;
            }
            if (!spirits) {
                for (const auto line : spiritLines) EXPECT_FALSE(Has(text, line)) << pillars;
            }
        }
    }
}

}  // namespace
}  // namespace bazi::report
