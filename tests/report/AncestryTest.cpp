// The section 祖业遗产: the rule lines on small charts (men and women, with and without the
// spirits), the lines tested pillar by pillar and stem pair by stem pair, and the line
// that names the year branch's ten god.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "SectionFixture.h"
#include "report/Ancestry.h"

namespace bazi::report {
namespace {

using testing::ChartFromPillars;
using testing::Has;
using testing::kSpiritsOff;

constexpr std::string_view kHeading = "祖业遗产：(测祖父辈、遗产、家境等)\r\n";

std::string Ancestry(const chart::ChartRecord& r) {
    std::string text;
    WriteAncestry(r, text);
    return text;
}
std::string Ancestry(std::string_view pillars, bool male = true) {
    return Ancestry(ChartFromPillars(pillars, {.male = male}));
}
std::size_t Count(const std::string& text, std::string_view line) {
    std::size_t n = 0;
    for (auto at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) ++n;
    return n;
}

// 甲子 丙寅 己巳 己巳, a man, day 己: YS 甲 正官 (the only 官杀 stem), YB 子 偏财, MS 丙 正印
// (favourable), MB 寅 正官; 财星 the 忌神's group; 驿马 on the month pillar, whose branch
// 寅 has no combination.
TEST(AncestryTest, ChosenChartPinned) {
    EXPECT_EQ(Ancestry("甲子 丙寅 己巳 己巳"),
              std::string(kHeading) +
                  "  ★岁月财官印全，三代祖业富贵。\r\n"
                  "  ★岁月有财官印绶，生于富贵之家。\r\n"
                  "  ★年干正官独现，为司家产继承权，又掌家权之星，所以在年干者，必为一家之继承。"
                  "\r\n"
                  "  ★年干正官，月干正印，或正财，诞生为长子，主理家政。即非长子，终亦掌长子之权，"
                  "享受祖荫。\r\n"
                  "  ★年月官印相生为喜用，得现存祖业。\r\n"
                  "  ◆年坐偏财而为忌神，主不得余荫或遗产。\r\n"
                  "  ◆驿马无合，别土离乡。\r\n"
                  "\r\n");
}

TEST(AncestryTest, NoRuleHoldsGivesHeadingAndEmptyLine) {
    EXPECT_EQ(Ancestry("己卯 癸卯 乙亥 乙丑"), std::string(kHeading) + "\r\n");
}

struct LineCase {
    std::string_view pillars;
    bool male;
    std::string_view line;
    bool fires;
};

TEST(AncestryTest, RuleLinesOnSmallCharts) {
    const LineCase cases[] = {
        // 1: 正官 丁 (MS) for 甲 and 正印 癸, but no 财星 in the year and month.
        {"丁巳 癸酉 甲寅 癸卯", true, "  ★岁月财官印全，三代祖业富贵。\r\n", false},
        // 2: MS 甲 食神 for 壬 with a 财星 year stem 丙; a 偏印 庚 on the hour spoils it.
        {"丙子 甲申 壬子 壬子", false, "  ★财食在岁月上，祖业丰隆。\r\n", true},
        {"丙子 甲申 壬子 庚子", false, "  ★财食在岁月上，祖业丰隆。\r\n", false},
        // 3, 27: MS 乙 正官 for 戊 over the 正财 year stem 癸, 食伤 93.
        {"癸亥 乙丑 戊午 癸酉", true, "  ★年月财官有助，必享祖上之福(有食伤生财，财生官)。\r\n",
         true},
        {"癸亥 乙丑 戊午 癸酉", true,
         "  ★生年，生月两干皆正财，或生年正财，生月正官者，必生富家，或相续二姓而获富。\r\n", true},
        // 4: 甲 in 子 (沐浴) and 丁 in 酉 (长生); 乙 on 衰 in 丑 (MS 乙 is not 正官 for 庚).
        {"甲子 丁酉 庚寅 乙丑", false, "  ★年月财官临旺地，祖业根基雄厚，必有万贯家资。\r\n", true},
        {"癸亥 乙丑 戊午 癸酉", true, "  ★年月财官临旺地，祖业根基雄厚，必有万贯家资。\r\n", false},
        // 5: 伤官 子 and 劫财 酉 in the year and month of 庚.
        {"甲子 乙酉 庚申 丁酉", false, "  ◆岁月有伤官劫财，生于贫贱之家。\r\n", true},
        {"甲子 乙酉 庚申 丁酉", false, "  ★岁月有财官印绶，生于富贵之家。\r\n", false},
        // 6: a favourable 食神 丙 year stem of 甲 without 偏印 stems.
        {"丙戌 甲午 甲申 戊午", true, "  ★食神现年柱为喜用，受祖上福荫，事业可发展，平安福禄。\r\n",
         true},
        // 7, 30, 55: an unfavourable 伤官 丁 year stem of 甲.
        {"丁巳 癸酉 甲寅 癸卯", true, "  ★伤官现年柱为忌，祖业凋零。\r\n", true},
        {"丁巳 癸酉 甲寅 癸卯", true,
         "  ★年干见伤官为忌，非母亲头胎所生伤福气，不继祖业，与双亲缘薄，自己生涯劳累奔波。\r\n",
         true},
        {"丁巳 癸酉 甲寅 癸卯", true, "  ◆年伤官，父优祖劣。\r\n", true},
        // 8, 26: a favourable 正财 庚 year stem of 丁.
        {"庚寅 戊寅 丁亥 癸亥", true, "  ★正财现年柱为喜用，祖上富有。\r\n", true},
        {"庚寅 戊寅 丁亥 癸亥", true, "  ★生年有正财为喜用，父为富贵人，且得其助力。\r\n", true},
        // 9: 丁 on 帝旺 in 巳; clashed by 亥; 庚 on 临官 in 申 even though 寅 clashes it.
        {"丁巳 癸酉 甲寅 癸卯", true, "  ★年干坐帝旺临官之地，祖上富贵。\r\n", true},
        {"丁巳 辛亥 甲寅 癸卯", true, "  ★年干坐帝旺临官之地，祖上富贵。\r\n", false},
        {"庚申 壬辰 庚子 庚寅", true, "  ★年干坐帝旺临官之地，祖上富贵。\r\n", true},
        // 10: level 0 with 比劫 the 喜神's group; level 3.
        {"丙戌 甲午 甲申 戊午", true,
         "  ★日主弱，用神为正印或比肩帮扶者，主得双亲或兄妹之宠爱，并倍得余荫或遗产。\r\n", true},
        {"甲子 丙寅 己巳 己巳", true,
         "  ★日主弱，用神为正印或比肩帮扶者，主得双亲或兄妹之宠爱，并倍得余荫或遗产。\r\n", false},
        // 11: YB 戌 偏印 for 庚 with 印枭 the 用神; YB 丑 伤官 for 丙 with 食伤 the 用神.
        {"丙戌 壬午 庚戌 己丑", false, "  ★年坐枭为用神，主得余荫或遗产。\r\n", true},
        {"己丑 戊辰 丙申 癸未", false, "  ★年坐伤为用神，主得余荫或遗产。\r\n", true},
        {"己丑 戊辰 丙申 癸未", false, "  ★年坐枭为用神，主得余荫或遗产。\r\n", false},
        // 12, 31, 32: 己未 over 乙未 for 丙.
        {"己未 乙未 丙寅 己巳", false, "  ◆伤官重叠在年柱为忌，破祖业，背井离乡。\r\n", true},
        {"己未 乙未 丙寅 己巳", false,
         "  ◆年干或年支伤官，月支又伤官，年月之位又无强有力的印星，则幼年家境甚贫。\r\n", true},
        {"己未 乙未 丙寅 己巳", false, "  ◆年月并见伤官，六亲缘薄。\r\n", true},
        // 13, 14, 34: YS 癸 正官 and MS 乙 正印 for 丙; a second 官杀 stem 壬 spoils rule 13.
        {"癸卯 乙亥 丙子 甲戌", true,
         "  ★年干正官独现，为司家产继承权，又掌家权之星，所以在年干者，必为一家之继承。\r\n", true},
        {"癸卯 壬子 丙子 甲午", true,
         "  ★年干正官独现，为司家产继承权，又掌家权之星，所以在年干者，必为一家之继承。\r\n",
         false},
        {"癸卯 乙亥 丙子 甲戌", true,
         "  ★年干正官，月干正印，或正财，诞生为长子，主理家政。即非长子，终亦掌长子之权，享受祖荫"
         "。\r\n",
         true},
        {"癸卯 乙亥 丙子 甲戌", true, "  ★年月官印相生为喜用，得现存祖业。\r\n", true},
        // 15: 己 正官 over 亥, beside 壬子, for 壬; the year not void (申 酉).
        {"己亥 壬子 壬午 丙申", false,
         "  ◆生年正官不坐不邻伤官，而所坐所邻为帮日主，不空亡、冲刑者，少年得志，又得祖上或其他长"
         "辈鼎力扶持。\r\n",
         true},
        // 16 to 20.
        {"辛丑 丁巳 辛巳 癸酉", true,
         "  ◆年干比肩无根，日干无根，年月二柱见官杀者，幼年家境不佳。\r\n", true},
        {"庚申 壬辰 庚子 庚寅", true, "  ◆日主有根，年柱干支皆比肩重叠者，幼年家境不佳。\r\n",
         true},
        {"丁亥 丙戌 丙午 己巳", true, "  ◆日主有根，年月二干为比肩或劫财者，幼年家贫。\r\n", true},
        {"庚寅 甲戌 庚戌 戊辰", false,
         "  ◆年干比肩坐下财星，月柱干支皆无官杀星，原命局四柱印星明显有力，出生后其家境更显荣昌，"
         "或从困苦中转为兴旺。\r\n",
         true},
        {"甲戌 己卯 己巳 丁酉", true,
         "  ◆月干比肩无根，而年干或年支，出现官杀星，而官杀星有根，出身贫困。\r\n", true},
        // 21: four 子 (正财 of 戊) with no 财星 stem; a 壬 stem spoils it.
        {"甲子 甲子 戊子 庚子", true,
         "  ◆原命四支本气皆正财，天干都不见财星，则出身于贫困之家。\r\n", true},
        {"甲子 甲子 戊子 壬子", true,
         "  ◆原命四支本气皆正财，天干都不见财星，则出身于贫困之家。\r\n", false},
        // 22: YS 乙 正印 and MS 丁 劫财 for 丙, 丙 on 绝 in 亥.
        {"乙亥 丁巳 丙辰 辛巳", false,
         "  ◆年干正印，坐下为日主衰绝之地，而月干又是劫财者，失去继承祖产之权，其祖产由其弟妹继承"
         "。\r\n",
         true},
        // 23: 戊 七杀 of 壬 resting (休) in a 申 month, no earth branch.
        {"戊午 戊申 壬寅 辛巳", false, "  ◆年干偏官若失令，无根，生长在清寒世家。\r\n", true},
        // 24, 25.
        {"甲子 乙酉 庚申 丁酉", false,
         "  ★年干偏财，家产必归自己所有，又能继承祖业，但继承较迟。\r\n", true},
        {"癸丑 壬午 己丑 辛丑", false,
         "  "
         "★比劫太多（三个以上）日主有根，年干财星不遭克合，必生富家。且得富妻，深得父力资助。\r\n",
         true},
        // 28: both lines (MB 子 食神, MS 丙 正官 for 辛).
        {"甲寅 丙子 辛巳 辛未", false,
         "  ★年干支皆正财，其它干支不见财星，月干或支有食神或伤官，祖上大富。\r\n", true},
        {"甲寅 丙子 辛巳 辛未", false,
         "  ★年干支皆正财，其他干支不见财星，月干或支有官星，必祖上官贵。\r\n", true},
        // 29, 33.
        {"甲申 丁巳 癸卯 壬申", false,
         "  ★月干支皆财星，其他干支不再出现财星，双亲富豪，且能继承其产业。\r\n", true},
        {"己丑 戊辰 丙申 癸未", false,
         "  ◆月干支皆为食神即食神重叠（伤官亦同），又原命局还有食伤星，共合三个以上，以伤官论之。"
         "则幼时家境甚贫。\r\n",
         true},
        // 35: a favourable stem over a neutral branch; a neutral stem over an unfavourable one.
        {"丙戌 甲午 甲申 戊午", true, "  ★年上用神，得祖宗之力。\r\n", true},
        {"甲子 丙寅 己巳 己巳", true, "  ★年上用神，得祖宗之力。\r\n", false},
        // 37, 38: 财星 110 for 壬, which is 相 in 酉; level 4.
        {"癸巳 己酉 壬戌 丙午", false, "  ★财命有气，得祖业。\r\n", true},
        {"癸巳 己酉 壬戌 丙午", false, "  ★身财俱旺，一生乐守家园。\r\n", true},
        // 39, 40: 子 clashed by 午; 巳 子 are not six apart.
        {"癸巳 甲子 壬戌 戊午", true, "  ◆提纲受冲克，败离祖业。\r\n", true},
        {"癸巳 甲子 壬戌 戊午", true, "  ◆年月相冲，难为祖业。\r\n", false},
        {"甲子 甲午 乙丑 癸未", false, "  ◆年月相冲，难为祖业。\r\n", true},
        {"甲子 丙寅 己巳 己巳", true, "  ◆提纲受冲克，败离祖业。\r\n", false},
        // 41, 50: the day and hour, either order; not the year and month.
        {"庚子 庚寅 丙辰 甲戌", true, "  ◆日时辰戌两相冲，背井离乡。\r\n", true},
        {"甲午 丙辰 甲戌 戊辰", true, "  ◆日时辰戌两相冲，背井离乡。\r\n", true},
        {"甲辰 甲戌 丙子 戊子", true, "  ◆日时辰戌两相冲，背井离乡。\r\n", false},
        {"庚午 癸未 辛酉 丁卯", true, "  ◆日时卯酉相冲，终生迁移。\r\n", true},
        {"丙子 丙午 己卯 辛酉", true, "  ◆日时卯酉相冲，终生迁移。\r\n", true},
        // 42: 壬 七杀 of 丙 on the 羊刃 午, unfavourable.
        {"己亥 壬午 丙申 乙卯", true, "  ◆羊刃七杀夺财化鬼为忌，破祖立他乡。\r\n", true},
        // 43: no 财官 in the year and month of 庚; 戌 丙 寅 bring 七杀 and 偏财.
        {"庚辰 壬戌 庚戌 丙寅", true, "  ★年月无财官，日时有财官，自我奋斗成家立业。\r\n", true},
        // 44, 48.
        {"辛亥 癸卯 癸酉 辛丑", true, "  ◆枭居年位，破祖离宗。\r\n", true},
        {"辛亥 癸卯 癸酉 辛丑", true, "  ◆日旺无依，离祖迁居(无依指无财或无生)。\r\n", true},
        // 45, 47: level 1, 羊刃 巳 on the year of 丁; 官杀 99 and 财星 206, for a woman.
        {"辛巳 癸酉 丁巳 丙子", false,
         "  ◆日主弱，年坐羊刃，主得双亲祖荫，但对父母不免稍有刑克。\r\n", true},
        {"辛巳 癸酉 丁巳 丙子", false, "  ◆日休财官旺，夫家旺而祖业失。\r\n", true},
        {"辛巳 癸酉 丁巳 丙子", true, "  ◆日休财官旺，夫家旺而祖业失。\r\n", false},
        // 46: 寅 寅, the year branch unfavourable.
        {"庚寅 戊寅 丁亥 癸亥", true, "  ◆月支年同为忌，无祖业。\r\n", true},
        // 49, 51, 52.
        {"丙戌 壬午 庚戌 己丑", false, "  ◆身财俱弱，难守家业。\r\n", true},
        {"丁卯 壬辰 乙酉 乙未", false, "  ◆日柱冲克年柱，不靠祖业。\r\n", true},
        {"己亥 辛丑 己卯 己巳", false, "  ◆年支财弱而比劫重重劫夺，主不得祖业。\r\n", true},
        // 53: the year branch's ten god named.
        {"甲辰 己酉 丁未 乙巳", true, "  ◆年坐伤官而为忌神，主不得余荫或遗产。\r\n", true},
        {"辛亥 庚寅 甲辰 丁亥", false, "  ◆年坐偏印而为忌神，主不得余荫或遗产。\r\n", true},
        {"癸未 壬戌 甲寅 丙辰", false, "  ◆年坐正财而为忌神，主不得余荫或遗产。\r\n", true},
        {"丁巳 癸酉 甲寅 癸卯", true, "  ◆年坐食神而为忌神，主不得余荫或遗产。\r\n", true},
        // 54: 辛 偏印 on the 羊刃 亥 of 癸; 丙 正印 of 己 on the clashed 戌; 禄 卯 of 乙 clashed.
        {"辛亥 癸卯 癸酉 辛丑", true, "  ◆偏印劫刃为忌，出祖离家。\r\n", true},
        {"丙戌 甲辰 己丑 乙酉", false, "  ◆正印逢冲，主克双亲，难得祖业。\r\n", true},
        {"丁卯 壬辰 乙酉 乙未", false, "  ◆禄被冲破，别祖离乡。\r\n", true},
        // 56 to 61.
        {"壬寅 乙巳 戊午 癸未", true, "  ◆年上为忌神，祖上破败寒彻。\r\n", true},
        {"癸未 壬戌 甲寅 丙辰", false, "  ◆枭印并逢，祖上漂泊。\r\n", true},
        {"乙丑 己亥 丁巳 甲申", false, "  ◆枭食并见，祖上寒必彻骨。\r\n", true},
        {"庚寅 辛卯 甲辰 戊寅", true, "  ◆年上七杀，比劫重重，祖业无寸土，别离故土。\r\n", true},
        {"辛亥 乙酉 辛酉 庚戌", true, "  ◆年上见驿马，祖上外出营谋。\r\n", true},
        {"戊戌 己丑 己丑 甲辰", false, "  ◆年干自坐死绝墓，或刑冲克，祖上衰败。\r\n", true},
        // 62: 七杀 庚 with 亡神 on the unfavourable 寅 of 甲, and there 驿马 with 空亡; that 驿马
        // branch combines with 亥, so not "无合".
        {"辛亥 庚寅 甲辰 丁亥", false, "  ◆亡神七杀并临为忌。无祖业。\r\n", true},
        {"辛亥 庚寅 甲辰 丁亥", false, "  ◆马落空亡，迁居飘流。\r\n", true},
        {"辛亥 庚寅 甲辰 丁亥", false, "  ◆驿马无合，别土离乡。\r\n", false},
        {"甲子 丁酉 庚寅 乙丑", false, "  ◆咸池带合遇官为忌，家败人离。\r\n", true},
        // 63: 丁 偏印 and 辛 食神 of 己 with the 财星 stem 癸, 食伤 the 喜神's group.
        {"癸卯 丁亥 己卯 辛丑", true, "  ◆食神逢枭逢财，家破人亡。\r\n", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Has(Ancestry(c.pillars, c.male), c.line), c.fires)
            << c.pillars << (c.male ? " 男 " : " 女 ") << c.line;
    }
}

// With the 吉神凶煞 section off every spirit test fails, so these lines are never written.
TEST(AncestryTest, SpiritRulesNeedTheSpiritsSection) {
    const LineCase cases[] = {
        {"己亥 壬子 壬午 丙申", false,
         "  ◆生年正官不坐不邻伤官，而所坐所邻为帮日主，不空亡、冲刑者，少年得志，又得祖上或其他长"
         "辈鼎力扶持。\r\n",
         true},
        {"己亥 壬午 丙申 乙卯", true, "  ◆羊刃七杀夺财化鬼为忌，破祖立他乡。\r\n", true},
        {"辛巳 癸酉 丁巳 丙子", false,
         "  ◆日主弱，年坐羊刃，主得双亲祖荫，但对父母不免稍有刑克。\r\n", true},
        {"辛亥 癸卯 癸酉 辛丑", true, "  ◆偏印劫刃为忌，出祖离家。\r\n", true},
        {"丁卯 壬辰 乙酉 乙未", false, "  ◆禄被冲破，别祖离乡。\r\n", true},
        {"辛亥 乙酉 辛酉 庚戌", true, "  ◆年上见驿马，祖上外出营谋。\r\n", true},
        {"辛亥 庚寅 甲辰 丁亥", false, "  ◆亡神七杀并临为忌。无祖业。\r\n", true},
        {"辛亥 庚寅 甲辰 丁亥", false, "  ◆马落空亡，迁居飘流。\r\n", true},
        {"甲子 丁酉 庚寅 乙丑", false, "  ◆咸池带合遇官为忌，家败人离。\r\n", true},
        {"甲子 丙寅 己巳 己巳", true, "  ◆驿马无合，别土离乡。\r\n", true},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(Has(Ancestry(c.pillars, c.male), c.line)) << c.pillars << " " << c.line;
        const auto off =
            ChartFromPillars(c.pillars, {.male = c.male, .sectionFlags = std::string(kSpiritsOff)});
        EXPECT_FALSE(Has(Ancestry(off), c.line)) << c.pillars << " " << c.line;
    }
}

// Rules on facts that the small charts rarely reach, and their thresholds.
TEST(AncestryTest, RulesOnSetFacts) {
    using Set = void (*)(chart::ChartRecord&);
    struct Case {
        Set set;
        std::string_view line;
        bool fires;
    };
    const Case cases[] = {
        // 3: 食伤 above 39 (癸亥 乙丑 戊午 癸酉 has 正官 over 财星).
        {[](chart::ChartRecord& r) { r.groupStrength[1] = 40; },
         "  ★年月财官有助，必享祖上之福(有食伤生财，财生官)。\r\n", true},
        {[](chart::ChartRecord& r) { r.groupStrength[1] = 39; },
         "  ★年月财官有助，必享祖上之福(有食伤生财，财生官)。\r\n", false},
        // 36: 禄神 on the year pillar with 正财 over 正印 (no computed chart has it: a 禄
        // branch's main stem is the day stem's 比肩 or 偏印).
        {[](chart::ChartRecord& r) {
             r.spiritCount[chart::Pillar::Year][chart::kLuShen] = 1;
             r.stemFacts[chart::Pillar::Year].tenGod = 5;
             r.branchFacts[chart::Pillar::Year].tenGod = 9;
         },
         "  ★年上正禄正印正财，无破必承祖业传芳。\r\n", true},
        {[](chart::ChartRecord& r) {
             r.spiritCount[chart::Pillar::Year][chart::kLuShen] = 1;
             r.stemFacts[chart::Pillar::Year].tenGod = 9;
             r.branchFacts[chart::Pillar::Year].tenGod = 5;
         },
         "  ★年上正禄正印正财，无破必承祖业传芳。\r\n", true},
        {[](chart::ChartRecord& r) {
             r.stemFacts[chart::Pillar::Year].tenGod = 5;
             r.branchFacts[chart::Pillar::Year].tenGod = 9;
         },
         "  ★年上正禄正印正财，无破必承祖业传芳。\r\n", false},
        // 48, 49: 财星 0 under a strong day master; below 40 under a weak one.
        {[](chart::ChartRecord& r) {
             r.strengthLevel = 4;
             r.groupStrength[2] = 0;
         },
         "  ◆日旺无依，离祖迁居(无依指无财或无生)。\r\n", true},
        {[](chart::ChartRecord& r) {
             r.strengthLevel = 4;
             r.groupStrength[2] = 1;
         },
         "  ◆日旺无依，离祖迁居(无依指无财或无生)。\r\n", false},
        {[](chart::ChartRecord& r) {
             r.strengthLevel = 2;
             r.groupStrength[2] = 39;
         },
         "  ◆身财俱弱，难守家业。\r\n", true},
        {[](chart::ChartRecord& r) {
             r.strengthLevel = 2;
             r.groupStrength[2] = 40;
         },
         "  ◆身财俱弱，难守家业。\r\n", false},
        {[](chart::ChartRecord& r) {
             r.strengthLevel = 3;
             r.groupStrength[2] = 39;
         },
         "  ◆身财俱弱，难守家业。\r\n", false},
        // 53: a 正印 year branch is not named even when it is shunned; a 偏印 is.
        {[](chart::ChartRecord& r) {
             r.branchFacts[chart::Pillar::Year].tenGod = 9;
             r.branchFacts[chart::Pillar::Year].group = 4;
             r.roleGroup[2] = 4;
         },
         "而为忌神，主不得余荫或遗产。\r\n", false},
        {[](chart::ChartRecord& r) {
             r.branchFacts[chart::Pillar::Year].tenGod = 8;
             r.branchFacts[chart::Pillar::Year].group = 4;
             r.roleGroup[3] = 4;
         },
         "  ◆年坐偏印而为忌神，主不得余荫或遗产。\r\n", true},
    };
    for (const auto& c : cases) {
        auto r = ChartFromPillars("癸亥 乙丑 戊午 癸酉");
        c.set(r);
        EXPECT_EQ(Has(Ancestry(r), c.line), c.fires) << c.line;
    }
}

// Rule 54's three lines: each at most once, in the order of the pillars they first hold on.
TEST(AncestryTest, PillarLinesOnceInPillarOrder) {
    auto r = ChartFromPillars("丙戌 甲辰 己丑 乙酉", {.male = false});  // 正印逢冲 on the year
    const std::string seal = "  ◆正印逢冲，主克双亲，难得祖业。\r\n";
    const std::string owl = "  ◆偏印劫刃为忌，出祖离家。\r\n";
    // The month pillar as a second 正印逢冲, and the hour as 偏印 with 羊刃, unfavourable.
    r.stemFacts[chart::Pillar::Month].tenGod = 9;
    r.stemFacts[chart::Pillar::Month].stemFavour = 1;
    r.stemFacts[chart::Pillar::Hour].tenGod = 8;
    r.stemFacts[chart::Pillar::Hour].stemFavour = 1;
    r.spiritCount[chart::Pillar::Hour][chart::kYangRen] = 1;
    std::string text = Ancestry(r);
    EXPECT_EQ(Count(text, seal), 1u);
    EXPECT_LT(text.find(seal), text.find(owl));
    // The 偏印 line first holds on the year pillar now: it comes first.
    r.stemFacts[chart::Pillar::Year].tenGod = 8;
    r.spiritCount[chart::Pillar::Year][chart::kYangRen] = 1;
    text = Ancestry(r);
    EXPECT_EQ(Count(text, owl), 1u);
    EXPECT_LT(text.find(owl), text.find(seal));
}

// Rule 62: the first 正官 pillar with 桃花 and a combination decides the 咸池 line, so a
// favourable branch there keeps it out even when a later such branch is unfavourable.
TEST(AncestryTest, FirstPillarDecidesTheSaltPoolLine) {
    const std::string pool = "  ◆咸池带合遇官为忌，家败人离。\r\n";
    auto r = ChartFromPillars("甲子 丁酉 庚寅 乙丑", {.male = false});  // decided on the month
    ASSERT_TRUE(Has(Ancestry(r), pool));
    r.stemFacts[chart::Pillar::Year].tenGod =
        7;  // the year pillar as a favourable 正官 with 桃花 and 半合
    r.spiritCount[chart::Pillar::Year][chart::kTaoHua] = 1;
    r.branchFacts[chart::Pillar::Year].halfCombination = 40;
    r.branchFacts[chart::Pillar::Year].branchFavour = 0;
    EXPECT_FALSE(Has(Ancestry(r), pool));
    r.branchFacts[chart::Pillar::Year].branchFavour = 2;  // neutral is not unfavourable either
    EXPECT_FALSE(Has(Ancestry(r), pool));
    r.branchFacts[chart::Pillar::Year].branchFavour = 1;
    EXPECT_EQ(Count(Ancestry(r), pool), 1u);
}

// Rule 63 is written only when 食伤 is the group of the 用神 or the 喜神.
TEST(AncestryTest, OwlPairLineNeedsFavouredOutput) {
    const std::string line = "  ◆食神逢枭逢财，家破人亡。\r\n";
    auto r = ChartFromPillars("癸卯 丁亥 己卯 辛丑");
    EXPECT_EQ(Count(Ancestry(r), line), 1u);
    r.roleGroup[0] = 2;
    r.roleGroup[1] = 3;
    EXPECT_FALSE(Has(Ancestry(r), line));
    // No 财星 stem: the pair decides nothing.
    r = ChartFromPillars("癸卯 丁亥 己卯 辛丑");
    r.stemGroupCount[2] = 0;
    EXPECT_FALSE(Has(Ancestry(r), line));
}

}  // namespace
}  // namespace bazi::report
