// The section 家庭子女: the first child, the child star and the place among the siblings
// for men and women, rule lines that fire and do not on small charts, the lines written
// once however many pillars satisfy them, the texts that stand twice, and the spirit
// rules with the spirits off.
#include <gtest/gtest.h>

#include <cstddef>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "SectionFixture.h"
#include "calendar/Names.h"
#include "report/Family.h"

namespace bazi::report {
namespace {

using testing::ChartFromPillars;
using testing::kSpiritsOff;

std::string Section(std::string_view pillars, bool male = true, bool spirits = true) {
    testing::ChartOptions options{.male = male};
    if (!spirits) options.sectionFlags = std::string(kSpiritsOff);
    std::string text;
    WriteFamily(ChartFromPillars(pillars, options), text);
    return text;
}

std::size_t Count(const std::string& text, std::string_view what) {
    std::size_t n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

constexpr std::string_view kHeading = "家庭子女：(测父母、兄弟姐妹、子女、家庭关系等)\r\n";

TEST(FamilyTest, HeadForMenAndWomen) {
    // Day 己. Hour 丙寅: 丙 is 正印 to 己, a daughter first. The child star of a man is
    // 乙 (七杀 to 己), at 帝旺 in 寅: five sons; of a woman 辛 (食神), at 胎 in 寅: few.
    // An hour 寅 puts a man at 三、六、九 and a woman at 一、四、七.
    // Hour 甲戌: 甲 is 正官, a son first; 乙 lies at 墓 in 戌, 辛 at 冠带; 戌 gives a man
    // 二、五、八 and a woman 三、六、九.
    const struct {
        std::string_view pillars;
        bool male;
        std::string_view head;
    } cases[] = {
        {"甲子 丙寅 己巳 丙寅", true,
         "  ◎头胎生女孩。\r\n  ◎观子星落宫，应生五子，此以古法论断，现在应考虑计划生育的影响。"
         "\r\n  ★兄弟姐妹中排行三、六、九，现代避孕技术先进，应当计入流产的胎儿。\r\n"},
        {"甲子 丙寅 己巳 丙寅", false,
         "  ◎头胎生女孩。\r\n  ◎观子星落宫，应少子，此以古法论断，现在应考虑计划生育的影响。"
         "\r\n  ★兄弟姐妹中排行一、四、七，现代避孕技术先进，应当计入流产的胎儿。\r\n"},
        {"甲子 丙寅 己巳 甲戌", true,
         "  ◎头胎生男孩。\r\n  ◎观子星落宫，应有子也夭亡，此以古法论断，现在应考虑计划生育的影响"
         "。\r\n  ★兄弟姐妹中排行二、五、八，现代避孕技术先进，应当计入流产的胎儿。\r\n"},
        {"甲子 丙寅 己巳 甲戌", false,
         "  ◎头胎生男孩。\r\n  ◎观子星落宫，应生三子，此以古法论断，现在应考虑计划生育的影响。"
         "\r\n  ★兄弟姐妹中排行三、六、九，现代避孕技术先进，应当计入流产的胎儿。\r\n"},
    };
    for (const auto& c : cases) {
        const std::string text = Section(c.pillars, c.male);
        EXPECT_EQ(text.substr(0, kHeading.size() + c.head.size()),
                  std::string(kHeading) + std::string(c.head))
            << c.pillars << (c.male ? " man" : " woman");
        // The rule lines follow and the section ends with an empty line.
        EXPECT_TRUE(text.ends_with("\r\n\r\n"));
        EXPECT_EQ(Count(text, "\r\n\r\n"), 1u);
    }
}

TEST(FamilyTest, RuleLinesOnSmallCharts) {
    const struct {
        std::string_view pillars;
        bool male;
        std::string_view line;
        std::size_t times;
    } cases[] = {
        // 1 and 2: all four branches within 卯 .. 申, or all outside.
        {"乙卯 庚辰 辛巳 壬午", true, "  ◆四柱地支为卯、辰、巳、午、未、申中的四个", 1},
        {"乙卯 庚辰 辛巳 壬午", true, "  ◆四柱地支为酉、戌、亥、子、丑、寅中的四个", 0},
        {"乙酉 丙戌 丁亥 戊子", true, "  ◆四柱地支为酉、戌、亥、子、丑、寅中的四个", 1},
        {"乙酉 丙戌 丁亥 戊辰", true, "  ◆四柱地支为", 0},
        // 3: a 癸丑 pillar and a 甲 among the four stems.
        {"癸丑 丙寅 甲子 丙寅", true, "  ★柱有癸丑，天干有甲，家中有人信仰佛教。\r\n", 1},
        {"癸丑 丙寅 丙子 丙申", true, "  ★柱有癸丑", 0},
        // 4: 甲, 乙, 壬 and 癸 once each.
        {"甲子 乙丑 壬寅 癸卯", true, "  ◆柱有甲、乙、壬、癸四字，家中必有女人为娼。\r\n", 1},
        {"甲子 甲戌 壬寅 癸卯", true, "  ◆柱有甲、乙、壬、癸四字", 0},
        // 8 and 9: all yang pillars cannot hold a punished branch (子卯 and the three-
        // punishments need a yin branch), with or without a clash.
        {"甲子 丙寅 戊辰 庚午", true, "  ◆八字纯", 0},
        {"甲子 丙午 戊子 庚午", true, "  ◆八字纯", 0},
        // 19: the day branch generates the year branch, favourable, for a man only.
        {"戊戌 壬戌 甲午 辛丑", true, "  ★日支生年支，妻孝母，或婆媳关系好。\r\n", 1},
        {"戊戌 壬戌 甲午 辛丑", false, "  ★日支生年支", 0},
        // 114: the hour pillars 丁酉, 丁亥, 癸卯, 癸未.
        {"甲子 丙寅 己巳 癸未", true, "  ★时得日贵，晚添贵子。\r\n", 1},
        {"甲子 丙寅 己巳 癸巳", true, "  ★时得日贵", 0},
        // 151: more than two of 寅 申 巳 亥; two 亥 and two 巳 print both lines.
        {"己巳 乙巳 辛亥 辛亥", false, "  ★寅申巳亥多者，主双生，亥多双生男。\r\n", 1},
        {"己巳 乙巳 辛亥 辛亥", false, "  ★寅申巳亥多者，主双生，巳多双生女。\r\n", 1},
        {"己巳 乙巳 辛亥 辛亥", false, "  ★寅申巳亥多者，主双生。\r\n", 0},
        {"甲寅 壬申 丁巳 辛亥", true, "  ★寅申巳亥多者，主双生。\r\n", 1},
        {"甲寅 壬申 丁巳 辛亥", true, "多双生", 0},
        // 158: never for a man.
        {"壬午 戊子 丁巳 乙未", false, "  ◆女犯伤官偏印，丧子刑夫。\r\n", 1},
        {"壬午 戊子 丁巳 乙未", true, "  ◆女犯伤官偏印，丧子刑夫", 0},
        {"丁酉 辛卯 丁酉 己未", false, "  ◆食神重叠，枭神太旺为忌，无乳。\r\n", 1},
        {"丁酉 辛卯 丁酉 己未", true, "  ◆食神重叠", 0},
        // 160: 伤官 above 150 and 印枭 below 40 (day 己, two 庚申); the line ends with "。".
        {"丁丑 戊申 己丑 庚申", true, "  ◆伤官太旺，抱姐妹之子为儿。\r\n", 1},
        // 172 and 179: day and hour branches six apart print both lines.
        {"甲子 丙寅 己巳 乙亥", true, "  ◆日时支相冲，中年防子女或配偶有损。\r\n", 1},
        {"甲子 丙寅 己巳 乙亥", true, "  ◆日时相冲，不利子息。\r\n", 1},
        {"甲子 丙寅 己巳 丙寅", true, "  ◆日时", 0},
        // 95 and 103: the same text, both may print.
        {"癸酉 己未 己未 壬戌", false, "  ◆比劫重重为忌，无制伏，暗损门风，兄弟姐妹无情。\r\n", 2},
        // 170 (men only) and 185.
        {"乙酉 辛酉 乙酉 己卯", true, "  ◆满盘七杀无制，无子。\r\n", 2},
        {"乙酉 辛酉 乙酉 己卯", false, "  ◆满盘七杀无制，无子。\r\n", 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Count(Section(c.pillars, c.male), c.line), c.times)
            << c.pillars << (c.male ? " man " : " woman ") << c.line;
    }
}

// Lines whose condition tests a spirit or star: none may appear with the spirits off.
constexpr std::string_view kSpiritLines[] = {
    "生月见七杀日主之比", "年柱或正印坐驿马",   "年支或正印坐华盖",   "年临天月二德",
    "年支或正印临桃花",   "七杀现月柱，带羊刃", "偏财逢空亡",         "正财逢空亡",
    "年支七杀带羊刃",     "年支七杀带恶煞",     "羊刃月逢",           "支印临孤辰寡宿",
    "年上或月上遇贵人",   "年柱遇印、学堂词馆", "比劫羊刃为忌，克父", "伤官带刃为忌",
    "柱逢羊刃，克父",     "日时两重犯亡神",     "比劫临贵人",         "比劫坐禄和将星",
    "比劫逢空亡",         "比劫坐天月二德",     "日主弱而得比禄",     "比劫坐驿马者",
    "比肩逢禄",           "比劫坐华盖",         "比劫羊刃为忌者",     "比劫坐桃花",
    "羊刃为忌逢冲",       "命逢华盖",           "孤鸾日犯本无儿",     "女命逢天月二德",
    "时上伤官马星",       "食伤得贵人",         "时支或食伤临华盖",   "时支或食伤临桃花",
    "时支或食伤临驿马",   "伤官坐贵人",         "比肩现时柱，坐羊刃", "时支或食伤临天月二德",
    "日时禄马长生",       "时逢伤官马星",       "女命时临华盖遇空亡", "日临刑冲破会刃",
    "食伤官杀落空亡",     "时带羊刃",           "亡神、七杀",         "时逢华盖主身孤",
    "时逢伤食与孤辰",
};

TEST(FamilyTest, SpiritRulesNeedTheSpiritsSection) {
    std::vector<bool> seen(std::size(kSpiritLines), false);
    std::minstd_rand next(20240601);  // the same charts on every platform
    for (int i = 0; i < 6000; ++i) {
        std::string pillars;
        for (int k = 0; k < 4; ++k) {
            const auto n = next() % 60;
            pillars += std::string(calendar::StemName(static_cast<int>(n % 10))) +
                       std::string(calendar::BranchName(static_cast<int>(n % 12))) + " ";
        }
        const bool male = i % 2 == 0;
        const std::string on = Section(pillars, male, true);
        const std::string off = Section(pillars, male, false);
        for (std::size_t k = 0; k < std::size(kSpiritLines); ++k) {
            if (on.find(kSpiritLines[k]) != std::string::npos) seen[k] = true;
            EXPECT_EQ(off.find(kSpiritLines[k]), std::string::npos) << pillars << kSpiritLines[k];
        }
    }
    for (std::size_t k = 0; k < std::size(kSpiritLines); ++k) {
        EXPECT_TRUE(seen[k]) << "never fired with the spirits on: " << kSpiritLines[k];
    }
}

}  // namespace
}  // namespace bazi::report
