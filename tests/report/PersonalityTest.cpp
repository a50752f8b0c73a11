// The section 性格特征: the computed paragraphs of a chosen chart, the yin and yang
// threshold, the gods of the month and hour stems printed once, the count lines, the
// hour-branch line, rule lines that fire and do not on small charts, the lines written
// once however many pillars satisfy them, and the spirit rules with the spirits off.
#include <gtest/gtest.h>

#include <cstddef>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "SectionFixture.h"
#include "calendar/Names.h"
#include "report/Personality.h"
#include "resources/Strings.h"

namespace bazi::report {
namespace {

using testing::ChartFromPillars;
using testing::kSpiritsOff;

std::string Section(const chart::ChartRecord& record) {
    std::string text;
    WritePersonality(record, text);
    return text;
}

std::string Section(std::string_view pillars, bool male = true, bool spirits = true) {
    testing::ChartOptions options{.male = male};
    if (!spirits) options.sectionFlags = std::string(kSpiritsOff);
    return Section(ChartFromPillars(pillars, options));
}

std::size_t Count(const std::string& text, std::string_view what) {
    std::size_t n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

std::string Text(int id) {
    return std::string(resources::StringResource(id));
}

// 甲子 丙寅 己巳 己巳, a man. Day 己 (7021); the month branch 寅 holds 甲, 正官 to 己
// (8207); 己 stands at 死 in 寅 (8267). Yin: the two 己 stems at 21 each (36 × 0.6 in a
// 寅 month) and 癸 in 子 (30), 72 against 305 yang: 61% apart. The month stem 丙 is 正印,
// of the useful god's group 印枭 for a balanced day master (8219); the hour stem 己 is
// 比肩, of neither the useful nor the harmful god's group. Earth, balanced (level 3):
// 旺相. 丙 巳 巳 are three fire characters.
TEST(PersonalityTest, ChosenChartPinned) {
    const auto record = ChartFromPillars("甲子 丙寅 己巳 己巳");
    ASSERT_EQ(record.strengthLevel, 3);
    ASSERT_EQ(record.yinStrength, 72);
    ASSERT_EQ(record.yangStrength, 305);
    const std::string head =
        "性格特征：(测个人性情、先天禀赋、相貌、喜好等)\r\n  ★" + Text(7021) + "\r\n  ★" +
        Text(8207) + "\r\n  ★日干坐月支，" + Text(8267) + "\r\n" +
        "  ★阳气过重，性情偏于外向，喜欢自我表现，有男性化的性格特点。\r\n" + "  ★" + Text(8219) +
        "\r\n" + "  ★戊己日生者，头大额广。\r\n" +
        "  "
        "★日元属土，旺相，主言行相顾，忠孝至诚，好敬神佛，不爽期信，背圆腰阔，鼻大口方，眉清目秀，"
        "面肥色黄，度量宽厚，处事有方。\r\n" +
        "  ★柱中三火或多者，生时邻居有丧祸之事，或家中有忧恐离别之事。\r\n";
    const std::string text = Section(record);
    EXPECT_EQ(text.substr(0, head.size()), head);
    EXPECT_TRUE(Text(7021).starts_with("已土日主"));  // kept as the text has it
    EXPECT_TRUE(Text(8207).starts_with("正官心性"));
    EXPECT_TRUE(Text(8267).starts_with("死："));
    EXPECT_TRUE(Text(8219).starts_with("正印为喜用"));
    // The rule list follows; the section has no empty line of its own (the hint follows).
    EXPECT_TRUE(text.ends_with("  ★二德无破，男多忠孝，女多贤良。\r\n"));
    EXPECT_EQ(Count(text, "\r\n\r\n"), 0u);
}

TEST(PersonalityTest, YinYangBalancedUpToTwentyPercent) {
    const struct {
        int yin, yang;
        std::string_view line;
    } cases[] = {
        {50, 50, "  ★阴阳二气平衡，性格刚柔相济，做事会分轻重缓急，公正之人。\r\n"},
        {60, 40, "  ★阴阳二气平衡，性格刚柔相济，做事会分轻重缓急，公正之人。\r\n"},  // exactly 20%
        {40, 60, "  ★阴阳二气平衡，性格刚柔相济，做事会分轻重缓急，公正之人。\r\n"},
        {61, 39, "  ★阴气过重，性情偏于内向，柔性大于刚性，有女性化的性格特点。\r\n"},
        {39, 61, "  ★阳气过重，性情偏于外向，喜欢自我表现，有男性化的性格特点。\r\n"},
        {121, 80, "  ★阴阳二气平衡，性格刚柔相济，做事会分轻重缓急，公正之人。\r\n"},  // 20.4%: div
    };
    for (const auto& c : cases) {
        auto record = ChartFromPillars("甲子 丙寅 己巳 己巳");
        record.yinStrength = static_cast<std::int16_t>(c.yin);
        record.yangStrength = static_cast<std::int16_t>(c.yang);
        const std::string text = Section(record);
        EXPECT_EQ(Count(text, c.line), 1u) << c.yin << "/" << c.yang;
        EXPECT_EQ(Count(text, "气过重") + Count(text, "二气平衡"), 1u) << c.yin << "/" << c.yang;
    }
}

TEST(PersonalityTest, MonthAndHourStemGodsOncePerGod) {
    // Month and hour stem both 丙, 正印 to 己, of the useful group: its text once.
    const std::string same = Section("甲子 丙寅 己巳 丙寅");
    EXPECT_EQ(Count(same, "  ★" + Text(8219) + "\r\n"), 1u);
    // The month stem of the useful god's group, the hour stem of the harmful god's.
    auto record = ChartFromPillars("甲子 丙寅 己巳 己巳");
    record.roleGroup = {4, 1, 0, 3, 2};  // 用神 印枭, 忌神 比劫
    const std::string both = Section(record);
    EXPECT_NE(both.find("  ★" + Text(8219) + "\r\n  ★" + Text(8220) + "\r\n"), std::string::npos);
    // Only the 用神's and the 忌神's groups count, not the 喜神's or the 仇神's.
    record.roleGroup = {2, 4, 3, 0, 1};
    const std::string neither = Section(record);
    EXPECT_EQ(neither.find(Text(8219)), std::string::npos);
    EXPECT_EQ(neither.find(Text(8220)), std::string::npos);
}

TEST(PersonalityTest, CountLines) {
    const struct {
        std::string_view pillars;
        std::string_view fragment;
        bool fires;
    } cases[] = {
        {"甲寅 丙寅 丁丑 辛丑", "寅丑或戌亥多者", true},                     // 寅 寅 丑 丑
        {"甲寅 丙寅 丁丑 辛亥", "寅丑或戌亥多者", true},                     // three of 寅 丑
        {"甲寅 丙戌 丁丑 辛亥", "寅丑或戌亥多者", false},                    // two and two
        {"乙卯 辛卯 丁卯 壬子", "  ★三四卯、辰字者，主使左手。\r\n", true},  // mended "。"
        {"乙卯 辛卯 丙辰 壬辰", "三四卯、辰字者", false},                    // two 卯 and two 辰
        {"丁巳 丙午 甲午 壬申", "柱中巳午多者", true},
        {"戊辰 甲子 庚午 己卯", "柱中三", false},  // three earth characters: no line for earth
        {"庚申 辛酉 庚子 壬午", "  ★柱中三金或多者", true},
        {"壬子 癸亥 丙子 戊戌", "  ★柱中三水或多者", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Section(c.pillars).find(c.fragment) != std::string::npos, c.fires)
            << c.pillars << " " << c.fragment;
    }
}

TEST(PersonalityTest, OneSleepLineByTheHourBranch) {
    const std::string_view lines[3] = {"  ★寅申巳亥四时生", "  ★子午卯酉四时生",
                                       "  ★辰戌丑未四时生"};
    for (int hour = 0; hour < 12; ++hour) {                                // 亥 子 丑 ... 戌
        const int cycle = calendar::CycleOf(hour % 2 == 0 ? 2 : 1, hour);  // 乙 or 甲
        const std::string pillars = "甲子 丙寅 己巳 " +
                                    std::string(calendar::StemName(cycle % 10)) +
                                    std::string(calendar::BranchName(hour));
        const std::string text = Section(pillars);
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(Count(text, lines[k]), hour % 3 == k ? 1u : 0u) << pillars;
        }
    }
}

TEST(PersonalityTest, RuleLinesOnSmallCharts) {
    const struct {
        std::string_view pillars;
        bool male;
        std::string_view line;
        bool fires;
    } cases[] = {
        // 1: year, month and hour stems all among 偏财, 七杀, 偏印 (day 甲: 戊 庚 壬).
        {"戊辰 庚申 甲子 壬申", true, "  ◆偏财、偏官、偏印、主偏生庶出", true},
        {"戊辰 庚申 甲子 癸酉", true, "  ◆偏财、偏官、偏印、主偏生庶出", false},
        // 3: a 七杀 stem without combination, no 食神 stem, more than two 七杀 counted.
        {"乙酉 乙亥 己卯 己巳", true, "  ◆七杀多见（三个以上）", true},
        // 6 of the looks: 伤官 stem and a strong day master, for a woman only.
        {"辛丑 癸巳 戊寅 戊子", false, "  ★伤官泄秀，娇俏美丽可爱，红粉佳人。\r\n", true},
        {"辛丑 癸巳 戊寅 戊子", true, "  ★伤官泄秀", false},
        {"乙酉 丙申 癸巳 癸未", false, "  ★食神泄秀，明朗圆滑美丽可爱，贤妻良母。\r\n", true},
        // 12: 壬, 癸 and 甲 among the four stems, the day stem included.
        {"壬子 癸丑 甲寅 丙寅", true, "  ◆天干有壬、癸、甲三字", true},
        {"壬子 癸丑 丙寅 丙申", true, "  ◆天干有壬、癸、甲三字", false},
        // 16: a woman with a 伤官 stem.
        {"丙戌 丁卯 甲戌 庚子", false, "  ★女命带伤官，择夫多不慎，重奢华虚荣。\r\n", true},
        {"丙戌 丁卯 甲戌 庚子", true, "  ★女命带伤官", false},
        // 20: 正官 then 正印 over (year, month) or (month, hour), in that order only.
        {"甲子 丙寅 己巳 己巳", true, "  ★正官佩印，五官端正。\r\n", true},
        {"丙寅 甲子 己巳 己巳", true, "  ★正官佩印", false},
        {"丙寅 甲子 己巳 丙寅", true, "  ★正官佩印", true},
        // 24 and 58: a woman's strength.
        {"丙戌 丁卯 甲戌 庚子", false, "  ★女命身弱不强，主性纯粹而温柔，奉翁助夫。\r\n", true},
        {"丙戌 丁卯 甲戌 庚子", true, "  ★女命身弱不强", false},
        {"戊戌 庚辰 庚寅 庚子", false, "  ◆女命身强欺夫，不孝公婆，是非多，性急。\r\n", true},
        {"戊戌 庚辰 庚寅 庚子", true, "  ◆女命身强欺夫", false},
        // 34: all four pillars in one decade of the cycle (甲子 .. 癸酉).
        {"甲子 丙寅 己巳 己巳", true, "  ★年月日时在一旬，乐而忘忧。\r\n", true},
        {"甲子 丙寅 己巳 甲戌", true, "  ★年月日时在一旬", false},
        // 36: the day branch 七杀; 65: and unfavourable, for a man.
        {"乙未 己巳 乙酉 戊辰", true, "  ★日坐七杀，性急伶俐，心性聪明，性暴。\r\n", true},
        {"乙未 己巳 乙酉 戊辰", true, "  ◆日坐七杀为忌，妻不贤。\r\n", true},
        {"乙未 己巳 乙酉 戊辰", false, "  ◆日坐七杀为忌", false},
        // 60: the day pillars of 阴阳差错.
        {"甲子 丙寅 丙子 丙申", true, "  ◆阴阳差错，外交冷落。\r\n", true},
        {"甲子 丙寅 丙寅 丙申", true, "  ◆阴阳差错", false},
        // 78 and 88: 魁罡 on the day (庚辰) with the day branch clashed (年 戌).
        {"庚戌 辛亥 庚辰 甲辰", true, "  ◆男命带魁罡", true},
        {"庚戌 辛亥 庚辰 甲辰", true, "  ◆女命带魁罡", false},
        {"庚戌 辛亥 庚辰 甲辰", false, "  ◆女命带魁罡，心性过度刚强，因而于婚姻有所影响。\r\n",
         true},
        {"庚戌 辛亥 庚辰 甲辰", false, "  ◆男命带魁罡", false},
        {"庚戌 辛亥 庚辰 甲辰", true, "  ◆魁罡遇冲，肆无忌惮之人。\r\n", true},
        {"庚戌 辛亥 庚辰 甲辰", true, "  ◆一位魁罡居日上，多冲定是小人身。\r\n", true},
        {"庚子 辛巳 庚辰 甲申", true, "  ◆魁罡遇冲", false},
        {"庚子 辛巳 庚辰 甲申", true, "  ◆一位魁罡居日上", false},
        // 89: all four pillars yang or all yin.
        {"甲子 丙寅 庚辰 壬午", true, "  ◆四柱纯阳，性刚而暴。\r\n", true},
        {"乙丑 丁卯 己巳 辛未", true, "  ◆四柱纯阴，性柔。\r\n", true},
        {"甲子 丙寅 庚辰 辛未", true, "  ◆四柱纯", false},
    };
    for (const auto& c : cases) {
        const std::string text = Section(c.pillars, c.male);
        EXPECT_EQ(Count(text, c.line), c.fires ? 1u : 0u)
            << c.pillars << (c.male ? " man " : " woman ") << c.line;
    }
}

TEST(PersonalityTest, PillarRulesWriteTheirLineOnce) {
    // Year and hour 丙戌: two unfavourable 偏印 stems at 墓 in their branches.
    const auto record = ChartFromPillars("丙戌 壬辰 戊申 丙戌");
    ASSERT_EQ(record.stemFacts[chart::Pillar::Year].stage, 8);
    ASSERT_EQ(record.stemFacts[chart::Pillar::Hour].stage, 8);
    ASSERT_EQ(record.stemFacts[chart::Pillar::Year].stemFavour, 1);
    ASSERT_EQ(record.stemFacts[chart::Pillar::Hour].stemFavour, 1);
    const std::string text = Section(record);
    EXPECT_EQ(Count(text, "  ◆偏印坐墓，做事虎头蛇尾。\r\n"), 1u);
    EXPECT_EQ(Count(text, "  ◆柱见枭神为忌，为人不义。\r\n"), 1u);
}

TEST(PersonalityTest, PillarRuleLinesFollowThePillars) {
    // Day 甲: year 戊 偏财, month and hour 丁 伤官, no 印枭 counted. The 偏财 line of the
    // rule comes after its 伤官 line in the list but is written first, at the year pillar.
    const std::string text = Section("戊辰 丁卯 甲午 丁卯");
    const auto wealth = text.find("  ★偏财透天干，好酒或好色，轻财仗义。\r\n");
    const auto cut = text.find("  ◆命局有伤官无印星，多为利欲熏心之人。\r\n");
    ASSERT_NE(wealth, std::string::npos);
    ASSERT_NE(cut, std::string::npos);
    EXPECT_LT(wealth, cut);
}

// Lines whose condition tests a spirit or star: none may appear with the spirits off.
constexpr std::string_view kSpiritLines[] = {
    "命中有华盖",     "正印临桃花",       "一官骑马",         "官旺马旺",       "日干坐贵",
    "与天月德者同柱", "食神坐空亡无解者", "为天厨",           "食神与文昌同宫", "马落空亡",
    "生遇将星",       "偏印劫刃",         "男逢伤官七杀羊刃", "伤官无财有刃",   "驿马无缰",
    "驿马被冲",       "劫财羊刃两头居",   "柱逢羊刃且为忌神", "命带桃花而水多", "女命桃花带杀",
    "华盖逢空",       "男命带魁罡",       "女命带魁罡",       "魁罡遇冲",       "桃花带合",
    "印星与天德同宫", "二德无破",         "亡神比劫往来",     "亡神带杀",       "羊刃桃花在日时",
    "一位魁罡居日上",
};

TEST(PersonalityTest, SpiritRulesNeedTheSpiritsSection) {
    std::vector<bool> seen(std::size(kSpiritLines), false);
    std::minstd_rand next(20240601);  // the same charts on every platform
    for (int i = 0; i < 3000; ++i) {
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

TEST(PersonalityTest, TextsExistAndDiffer) {
    std::vector<std::string> texts;
    for (int id = 7016; id <= 7025; ++id) texts.push_back(Text(id));
    for (int id = 8200; id <= 8229; ++id) texts.push_back(Text(id));
    for (int id = 8260; id <= 8271; ++id) texts.push_back(Text(id));
    for (std::size_t i = 0; i < texts.size(); ++i) {
        EXPECT_FALSE(texts[i].empty()) << i;
        for (std::size_t k = 0; k < i; ++k) EXPECT_NE(texts[i], texts[k]) << i << " " << k;
    }
    EXPECT_TRUE(Text(7016).starts_with("甲木日主"));
    EXPECT_TRUE(Text(7025).starts_with("癸水日主"));
    EXPECT_TRUE(Text(8206).starts_with("偏官心性"));
    EXPECT_TRUE(Text(8216).starts_with("偏官为喜用"));
    EXPECT_TRUE(Text(8229).starts_with("正印为忌神"));
    EXPECT_TRUE(Text(8260).starts_with("长生："));
    EXPECT_TRUE(Text(8271).starts_with("养："));
}

}  // namespace
}  // namespace bazi::report
