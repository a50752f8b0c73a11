// The section 体质健康: the three computed paragraphs, the rule lines on small charts
// (men and women, with and without the spirits), the lines tested pillar by pillar, and
// the texts it reads.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

#include "SectionFixture.h"
#include "report/Health.h"
#include "resources/Strings.h"

namespace bazi::report {
namespace {

using testing::ChartFromPillars;
using testing::ChartOptions;
using testing::Has;
using testing::kSpiritsOff;

std::string Health(const chart::ChartRecord& r) {
    std::string text;
    WriteHealth(r, text);
    return text;
}
std::string Health(std::string_view pillars, bool male = true) {
    return Health(ChartFromPillars(pillars, {.male = male}));
}

// 甲子 丙寅 己巳 己巳, a man: day master level 3; element strengths 水 30 木 132 火 154 土 49
// 金 12, so metal is the weakest and wood (second) feeds fire (strongest); roles 用神 火
// (印枭) 喜神 土. The day pillar 己巳 is 金神 and 子 brings water; the month pillar 丙寅
// carries 月德 and its 正印 stem is of the 用神's group; metal 12 and water 30 are below 40.
TEST(HealthTest, ChosenChartPinned) {
    EXPECT_EQ(Health("甲子 丙寅 己巳 己巳"),
              "体质健康：(测身体素质、易患疾病、肢体损伤等)\r\n"
              "  ◆日主中和，平生身体不很健壮，偶尔有小病，但都没什么事。\r\n"
              "  ◆你八字中金太弱或死绝，应多注意气虚，咳嗽，皮肤干燥，骨节疼痛，大肠泄痢便血,"
              "并常有呼吸不畅，常受感冒之患，如果严重的话，有得肺病的可能。\r\n"
              "  ◆木火相生而太旺，易患火气上升，目赤，偏头痛，耳鸣，眩晕，注意散漫,心脏有压迫"
              "感，呼吸急迫等症状，此外有便秘，下肢麻木，风湿等。\r\n"
              "  ◆金神遇水，贫寒带疾之人。\r\n"
              "  ★柱临天月二德且为喜用，终生少病。\r\n"
              "  ★月干为正印，心地仁慈善良，聪颖健康，一生少病安全。\r\n"
              "  ◆金水枯伤，肾必虚。\r\n"
              "\r\n");
}

TEST(HealthTest, DayMasterLevelLine) {
    constexpr std::string_view kStrong = "  ◆日主高强，一生身体健康，较少疾病。\r\n";
    constexpr std::string_view kMiddle =
        "  ◆日主中和，平生身体不很健壮，偶尔有小病，但都没什么事。\r\n";
    constexpr std::string_view kWeak =
        "  ◆日主衰弱，体质比较差，平常多锻炼身体，可免疾病困扰。\r\n";
    const std::string_view expected[] = {kWeak, kWeak, kMiddle, kMiddle, kMiddle, kStrong, kStrong};
    auto r = ChartFromPillars("甲子 丙寅 己巳 己巳");
    for (int level = 0; level <= 6; ++level) {
        r.strengthLevel = static_cast<std::uint8_t>(level);
        const std::string text = Health(r);
        const auto heading = text.find("\r\n") + 2;
        EXPECT_EQ(text.substr(heading, expected[level].size()), expected[level]) << level;
    }
}

TEST(HealthTest, WeakestElementText) {
    auto r = ChartFromPillars("甲子 丙寅 己巳 己巳");
    const int ids[] = {7015, 7011, 7012, 7013, 7014};  // by ElementIndex 水 木 火 土 金
    for (int w = 0; w < 5; ++w) {
        r.elementRank[0] = static_cast<std::uint8_t>(w);
        const std::string line =
            "  ◆你八字中" + std::string(resources::StringResource(ids[w])) + "\r\n";
        EXPECT_TRUE(Has(Health(r), line)) << w;
    }
}

TEST(HealthTest, GeneratingPairOfTheTwoStrongest) {
    struct Case {
        int second, strongest;
        int id;  // 0: no line
    };
    const Case cases[] = {
        {0, 1, 8150}, {1, 2, 8151}, {2, 3, 8152},
        {3, 4, 8153}, {4, 0, 8154}, {1, 0, 0},  // the strongest feeds the second: no line
        {4, 1, 0},                              // metal and wood stand in no generating order
        {2, 4, 0},
    };
    auto r = ChartFromPillars("甲子 丙寅 己巳 己巳");
    for (const auto& c : cases) {
        r.elementRank[3] = static_cast<std::uint8_t>(c.second);
        r.elementRank[4] = static_cast<std::uint8_t>(c.strongest);
        const std::string text = Health(r);
        for (int id = 8150; id <= 8154; ++id) {
            const std::string line = "  ◆" + std::string(resources::StringResource(id)) + "\r\n";
            EXPECT_EQ(Has(text, line), id == c.id) << c.second << c.strongest << " " << id;
        }
    }
}

struct LineCase {
    std::string_view pillars;
    bool male;
    std::string_view line;
    bool fires;
};

// Rule lines on charts whose facts decide them (pillars, ten gods, spirits, favour classes).
TEST(HealthTest, RuleLinesOnSmallCharts) {
    const LineCase cases[] = {
        // 1: three 比肩 (己 stem, two 丑) and 比劫 the 用神's group.
        {"戊戌 己丑 己丑 甲辰", false, "  ★比肩叠叠为喜用，一生少病。\r\n", true},
        {"甲子 丙寅 己巳 己巳", true, "  ★比肩叠叠为喜用，一生少病。\r\n", false},
        // 6: 己 in 酉 is 长生; in 亥 胎.
        {"丙戌 甲子 己酉 壬戌", true, "  ★日坐长生，身健少病。\r\n", true},
        {"丙戌 甲子 己亥 壬戌", true, "  ★日坐长生，身健少病。\r\n", false},
        // 7: the year's sound element (海中金, 洞下水, 杨柳木, 山头火, 路旁土) and the month.
        {"甲子 壬申 丙寅 庚寅", true, "  ★金命秋生，体健聪明。\r\n", true},
        {"丙子 庚子 丙寅 庚寅", true, "  ★水命冬生，体健聪明。\r\n", true},
        {"壬午 壬寅 丙寅 庚寅", true, "  ★木命春生，体健聪明。\r\n", true},
        {"甲戌 己巳 丙寅 庚寅", true, "  ★火命夏生，体健聪明。\r\n", true},
        {"庚午 壬午 丙寅 庚寅", true, "  ★土命夏生，体健聪明。\r\n", true},
        {"甲戌 丙寅 丙寅 庚寅", true, "  ★火命夏生，体健聪明。\r\n", false},
        {"庚午 甲申 丙寅 庚寅", true, "  ★土命夏生，体健聪明。\r\n", false},
        // 8: a 丑 month with fire 2.
        {"戊戌 己丑 己丑 甲辰", false, "  ◆冬生无火，下肢寒冷。\r\n", true},
        // 9: 金神 day 己巳 with water; without any water.
        {"甲子 丙寅 己巳 己巳", true, "  ◆金神遇水，贫寒带疾之人。\r\n", true},
        {"甲寅 丙寅 己巳 己巳", true, "  ◆金神遇水，贫寒带疾之人。\r\n", false},
        // 10 (c) for women only.
        {"甲子 丙寅 己巳 己巳", false, "  ★妇逢天月二德且为喜用，无产厄。\r\n", true},
        {"甲子 丙寅 己巳 己巳", true, "  ★妇逢天月二德且为喜用，无产厄。\r\n", false},
        // 11, 23, 34: 辛 辛 and 酉 are three 偏印 for 癸, 印枭 the 仇神's group, 酉 the day.
        {"辛亥 癸卯 癸酉 辛丑", true, "  ◆枭神重重为忌，多得肺病。\r\n", true},
        {"辛亥 癸卯 癸酉 辛丑", true, "  ◆偏印多，肠胃不好。\r\n", true},
        {"辛亥 癸卯 癸酉 辛丑", true, "  ◆日坐枭或枭重者，因食而疾。\r\n", true},
        // 12: a favourable 正印 month stem; an unfavourable one.
        {"甲子 丙寅 己巳 己巳", true, "  ★月干为正印，心地仁慈善良，聪颖健康，一生少病安全。\r\n",
         true},
        {"丙申 丙戌 己巳 乙未", false, "  ★月干为正印，心地仁慈善良，聪颖健康，一生少病安全。\r\n",
         false},
        // 13: 壬寅 for 乙 is 正印 on 羊刃 with an unfavourable branch; 癸卯 for 甲 has a
        // favourable branch.
        {"壬寅 癸亥 乙巳 己酉", true, "  ◆正印坐羊刃，身心多伤害。\r\n", true},
        {"丁巳 癸酉 甲寅 癸卯", true, "  ◆正印坐羊刃，身心多伤害。\r\n", false},
        {"丁巳 癸酉 甲寅 癸卯", true, "  ◆羊刃逢印，终贵有病。\r\n", true},
        // 15: 乙 甲 乙 for 丙.
        {"乙卯 甲申 丙申 乙未", true, "  ★年、月、时天干皆印者，寿高无比，正直清白。\r\n", true},
        // 16: month 戊 比肩, day 午 羊刃, clashed by 子 and self-punished with the year 午;
        // without a second 午 there is no punishment.
        {"戊午 戊子 戊午 丁未", true, "  ◆比肩逢日刃，支逢刑，冲者，有不测之灾，在月或日必验。\r\n",
         true},
        {"丙寅 戊子 戊午 丁巳", true, "  ◆比肩逢日刃，支逢刑，冲者，有不测之灾，在月或日必验。\r\n",
         false},
        // 17, 29, 43: 己未 for 丙 is 伤官 over 伤官 (four 伤官 in all), unfavourable.
        {"己未 乙未 丙寅 己巳", false, "  ◆年干支皆伤官，自己因痼疾而短命，富亦不久。\r\n", true},
        {"己未 乙未 丙寅 己巳", false, "  ◆伤官重重，防腰脚骨伤残。\r\n", true},
        {"己未 乙未 丙寅 己巳", false, "  ◆女年犯伤官，产厄带疾。\r\n", true},
        {"己未 乙未 丙寅 己巳", true, "  ◆女年犯伤官，产厄带疾。\r\n", false},
        // 18 to 20, 24: stems and branches present.
        {"己卯 戊午 庚寅 辛丑", true, "  ◆天干有庚，地支有寅卯二字，防兽咬，或下肢有病伤。\r\n",
         true},
        {"己卯 戊午 庚辰 辛丑", true, "  ◆天干有庚，地支有寅卯二字，防兽咬，或下肢有病伤。\r\n",
         false},
        {"癸巳 丙申 己丑 丁卯", true,
         "  ◆支有申、巳二字，四肢受过伤或手脚有病，如关节炎、肩周炎之类。\r\n", true},
        {"癸巳 丙辰 己丑 丁卯", true,
         "  ◆支有申、巳二字，四肢受过伤或手脚有病，如关节炎、肩周炎之类。\r\n", false},
        {"乙酉 甲子 辛亥 庚申", false, "  ◆柱有庚、辛、申、酉四字，有血光杀伤或肢体伤残之祸。\r\n",
         true},
        {"乙酉 甲子 辛亥 庚辰", false, "  ◆柱有庚、辛、申、酉四字，有血光杀伤或肢体伤残之祸。\r\n",
         false},
        {"庚戌 己卯 戊寅 壬辰", true,
         "  ◆干有戊己，支有寅卯，家中有人患四肢之病，瘫痪之疾，长年卧病在床。\r\n", true},
        {"庚戌 己卯 戊辰 壬午", true,
         "  ◆干有戊己，支有寅卯，家中有人患四肢之病，瘫痪之疾，长年卧病在床。\r\n", false},
        // 21: a metal stem with a fire stem, among all four stems (the day's too).
        {"丁亥 戊申 辛卯 癸亥", true, "  ◆天干有庚或辛，同时又有丙或丁，容易近视。\r\n", true},
        {"庚午 丙戌 庚子 丙子", true, "  ◆天干有庚或辛，同时又有丙或丁，容易近视。\r\n", true},
        {"戊子 壬戌 己亥 辛未", true, "  ◆天干有庚或辛，同时又有丙或丁，容易近视。\r\n", false},
        {"丙寅 壬辰 甲子 丁卯", true, "  ◆天干有庚或辛，同时又有丙或丁，容易近视。\r\n", false},
        // 22: the day and hour branches, either order; not the year and month.
        {"甲寅 壬子 甲辰 丁卯", true, "  ◆柱有卯辰二字（易遭官非牢狱）。\r\n", true},
        {"丁巳 乙卯 乙卯 壬辰", true, "  ◆柱有卯辰二字（易遭官非牢狱）。\r\n", true},
        {"丁卯 甲辰 乙酉 丙子", true, "  ◆柱有卯辰二字（易遭官非牢狱）。\r\n", false},
        // 25: 丙 正官 and 午 七杀 in the hour of 辛, 官杀 the 忌神's group.
        {"壬寅 己巳 辛丑 丙午", true, "  ◆日时官杀杂乱为忌，疾病交加。\r\n", true},
        // 27, 36, 37: 丙 丁 午 巳 for 甲, fire the 忌神.
        {"丙午 丁卯 甲寅 辛巳", true, "  ◆四柱火多为忌，少年脓血之疾。\r\n", true},
        {"丙午 丁卯 甲寅 辛巳", true, "  ◆甲木遇火多为忌，多犯神经之疾。\r\n", true},
        {"丙午 丁卯 甲寅 辛巳", true, "  ◆丙丁火旺为忌，疾病难防，聋哑中风。\r\n", true},
        // 28, 38: 羊刃 午 of 戊 on three pillars, on two, on one.
        {"丙午 丙午 戊戌 甲午", true, "  ◆羊刃重重三四，必防盲聋之疾。\r\n", true},
        {"丙午 丙午 戊戌 甲寅", true, "  ◆羊刃重重三四，必防盲聋之疾。\r\n", false},
        {"丙午 丙午 戊戌 甲寅", false, "  ◆羊刃多，有产厄、月经过多之疾，中年后主冷疾。\r\n", true},
        {"丙午 丙午 戊戌 甲寅", true, "  ◆羊刃多，有产厄、月经过多之疾，中年后主冷疾。\r\n", false},
        {"丙午 丙申 戊戌 甲寅", false, "  ◆羊刃多，有产厄、月经过多之疾，中年后主冷疾。\r\n",
         false},
        // 30, 49: 卯 and 酉 clash (code 4); 亥巳 is a clash of another code.
        {"乙卯 丁酉 辛亥 丁巳", false, "  ◆女犯卯酉主堕胎克子，肋疾血刺。\r\n", true},
        {"乙卯 丁酉 辛亥 丁巳", true, "  ◆女犯卯酉主堕胎克子，肋疾血刺。\r\n", false},
        {"乙卯 丁酉 辛亥 丁巳", true, "  ◆卯酉冲破，防瘫跛。\r\n", false},
        {"辛亥 癸卯 癸酉 辛丑", true, "  ◆卯酉冲破，防瘫跛。\r\n", true},
        // 31: 子 and 亥; one 子 only.
        {"戊子 壬戌 丁亥 辛未", true, "  ◆柱中亥子多者，主疝气。\r\n", true},
        {"戊子 壬戌 丁卯 辛未", true, "  ◆柱中亥子多者，主疝气。\r\n", false},
        // 32: four branches in 子卯 punishments; two.
        {"壬子 癸卯 丁卯 庚子", true, "  ◆刑多终有伤残。\r\n", true},
        {"壬子 癸卯 丁巳 庚申", true, "  ◆刑多终有伤残。\r\n", false},
        {"壬子 丙戌 癸未 乙丑", false, "  ◆刑多终有伤残。\r\n", true},
        // 35: 庚 day with water 201.
        {"壬申 癸亥 庚戌 乙卯", true, "  ◆金遇旺水，伤筋骨之疾。\r\n", true},
        // 39: three pillars of 丁 and a 未; two.
        {"丁巳 丁未 壬寅 丁丑", true, "  ◆丁午多有未者，头疮或疤痕、秃疮之疾。\r\n", true},
        {"丁巳 丁未 壬寅 癸卯", true, "  ◆丁午多有未者，头疮或疤痕、秃疮之疾。\r\n", false},
        // 42: 亥 子 巳 午, one each; 未 for 巳.
        {"己亥 甲子 壬午 己巳", true, "  ◆亥子加巳午，眼疾。\r\n", true},
        {"己亥 甲子 壬午 丁未", true, "  ◆亥子加巳午，眼疾。\r\n", false},
        // 44: 勾煞 on the unfavourable day branch 巳, for a woman only.
        {"丙申 丙戌 己巳 乙未", false, "  ◆日时犯勾绞为忌，多产厄。\r\n", true},
        {"丙申 丙戌 己巳 乙未", true, "  ◆日时犯勾绞为忌，多产厄。\r\n", false},
        // 45: 辛 七杀 of 乙 at 21 under 食伤 153.
        {"丁未 己巳 乙亥 辛未", true, "  ◆偏官制伏太过，防伤残目疾、足跛之疾。\r\n", true},
        // 46, 47: 丑未戌; 辰戌丑未; 辰戌丑丑.
        {"己卯 辛丑 乙未 甲戌", true, "  ◆三刑失合，破相伤身。\r\n", true},
        {"己卯 辛丑 乙未 甲申", true, "  ◆三刑失合，破相伤身。\r\n", false},
        {"壬戌 戊辰 辛丑 乙未", true, "  ◆辰戌丑未相冲，防聋哑。\r\n", true},
        {"壬戌 戊辰 辛丑 丁丑", true, "  ◆辰戌丑未相冲，防聋哑。\r\n", false},
        // 48: 寅 申 in the year and month, either order; not in the day and hour.
        {"丙寅 戊申 壬午 戊子", true, "  ◆寅申年月相冲，防聋哑。\r\n", true},
        {"戊申 庚寅 甲戌 丁丑", false, "  ◆寅申年月相冲，防聋哑。\r\n", true},
        {"丙子 戊戌 壬寅 戊申", true, "  ◆寅申年月相冲，防聋哑。\r\n", false},
        // 50: 亥 for 辛 is 伤官, unfavourable.
        {"丁丑 己巳 辛亥 乙酉", false, "  ◆日犯伤官为忌，防残疾。\r\n", true},
        // 51, 52: 甲 七杀 and 乙 正官 of 戊 on the stems, 寅 and 卯 on the branches.
        {"甲辰 乙卯 戊午 丙寅", false,
         "  ◆上半身容易因各种伤灾、手术开刀、脓肿疮毒等在身体上留下较明显的疤痕\r\n", true},
        {"甲辰 乙卯 戊午 丙寅", false,
         "  ◆下半身容易因各种伤灾、手术开刀、脓肿疮毒等在身体上留下较明显的疤痕\r\n", true},
        {"甲辰 丙寅 戊午 丙辰", false,
         "  ◆上半身容易因各种伤灾、手术开刀、脓肿疮毒等在身体上留下较明显的疤痕\r\n", false},
        {"甲辰 丙寅 戊午 丙辰", false,
         "  ◆下半身容易因各种伤灾、手术开刀、脓肿疮毒等在身体上留下较明显的疤痕\r\n", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Has(Health(c.pillars, c.male), c.line), c.fires)
            << c.pillars << (c.male ? " 男 " : " 女 ") << c.line;
    }
}

// Rules read thresholds of the strengths and counts; each case sets the facts it turns on.
TEST(HealthTest, ThresholdsOfStrengthRules) {
    using Set = void (*)(chart::ChartRecord&);
    struct Case {
        Set set;
        std::string_view line;
        bool fires;
    };
    const Case cases[] = {
        {[](chart::ChartRecord& r) {
             r.elementStrength = {0, 0, 150, 0, 39};
             r.elementCount[4] = 1;
         },
         "  ◆金弱遇火旺，血疾无疑，主酒色成疾。\r\n", true},
        {[](chart::ChartRecord& r) {
             r.elementStrength = {0, 0, 149, 0, 39};
             r.elementCount[4] = 1;
         },
         "  ◆金弱遇火旺，血疾无疑，主酒色成疾。\r\n", false},
        {[](chart::ChartRecord& r) {
             r.elementStrength = {0, 0, 150, 0, 40};
             r.elementCount[4] = 1;
         },
         "  ◆金弱遇火旺，血疾无疑，主酒色成疾。\r\n", false},
        {[](chart::ChartRecord& r) {
             r.elementStrength = {0, 0, 150, 0, 39};
             r.elementCount[4] = 0;
         },
         "  ◆金弱遇火旺，血疾无疑，主酒色成疾。\r\n", false},
        {[](chart::ChartRecord& r) {
             r.elementStrength = {0, 150, 0, 39, 0};
             r.elementCount[3] = 1;
         },
         "  ◆土虚木旺之乡，定伤脾胃。\r\n", true},
        {[](chart::ChartRecord& r) {
             r.elementStrength = {0, 39, 0, 0, 150};
             r.elementCount[1] = 1;
         },
         "  ◆木被金伤，筋骨腰肋疼痛。\r\n", true},
        {[](chart::ChartRecord& r) {
             r.elementStrength = {150, 0, 39, 0, 0};
             r.elementCount[2] = 1;
         },
         "  ◆火遭水克，眼目昏暗。\r\n", true},
        {[](chart::ChartRecord& r) { r.elementStrength[2] = 9; }, "  ◆冬生无火，下肢寒冷。\r\n",
         true},
        {[](chart::ChartRecord& r) { r.elementStrength[2] = 10; }, "  ◆冬生无火，下肢寒冷。\r\n",
         false},
        {[](chart::ChartRecord& r) {
             r.elementStrength = {39, 0, 0, 0, 39};
         },
         "  ◆金水枯伤，肾必虚。\r\n", true},
        {[](chart::ChartRecord& r) {
             r.elementStrength = {40, 0, 0, 0, 39};
         },
         "  ◆金水枯伤，肾必虚。\r\n", false},
        {[](chart::ChartRecord& r) {
             r.strengthLevel = 1;
             r.groupStrength[1] = 90;
             r.groupCount[1] = 3;
         },
         "  ◆日弱食伤重，头昏之疾。\r\n", true},
        {[](chart::ChartRecord& r) {
             r.strengthLevel = 2;
             r.groupStrength[1] = 90;
             r.groupCount[1] = 3;
         },
         "  ◆日弱食伤重，头昏之疾。\r\n", false},
        {[](chart::ChartRecord& r) {
             r.strengthLevel = 1;
             r.groupStrength[1] = 89;
             r.groupCount[1] = 3;
         },
         "  ◆日弱食伤重，头昏之疾。\r\n", false},
        {[](chart::ChartRecord& r) {
             r.strengthLevel = 1;
             r.groupStrength[1] = 90;
             r.groupCount[1] = 2;
         },
         "  ◆日弱食伤重，头昏之疾。\r\n", false},
        {[](chart::ChartRecord& r) {
             r.strengthLevel = 4;
             r.groupStrength[2] = 90;
             r.groupStrength[3] = 90;
         },
         "  ◆日旺财官盛，折伤之疾。\r\n", true},
        {[](chart::ChartRecord& r) {
             r.strengthLevel = 3;
             r.groupStrength[2] = 90;
             r.groupStrength[3] = 90;
         },
         "  ◆日旺财官盛，折伤之疾。\r\n", false},
        {[](chart::ChartRecord& r) {
             r.strengthLevel = 4;
             r.groupStrength[2] = 90;
             r.groupStrength[3] = 89;
         },
         "  ◆日旺财官盛，折伤之疾。\r\n", false},
        {[](chart::ChartRecord& r) { r.tenGodStrength[8] = 90; },
         "  ◆日坐枭或枭重者，因食而疾。\r\n", true},
        {[](chart::ChartRecord& r) { r.tenGodStrength[8] = 89; },
         "  ◆日坐枭或枭重者，因食而疾。\r\n", false},
    };
    for (const auto& c : cases) {
        // A 丑 month, day 己 on 丑 (比肩, not 偏印), fire 2 strong, the rest as set.
        auto r = ChartFromPillars("戊戌 己丑 己丑 甲辰", {.male = false});
        r.elementStrength = {100, 100, 100, 100, 100};
        r.groupStrength = {};
        r.tenGodStrength = {};
        c.set(r);
        EXPECT_EQ(Has(Health(r), c.line), c.fires) << c.line;
    }
}

// Rules 9, 10, 13, 16, 28, 38, 41 and 44 test spirits; with the 吉神凶煞 section off
// they are never written.
TEST(HealthTest, SpiritRulesNeedTheSpiritsSection) {
    const LineCase cases[] = {
        {"甲子 丙寅 己巳 己巳", true, "  ◆金神遇水，贫寒带疾之人。\r\n", true},
        {"甲子 丙寅 己巳 己巳", true, "  ★柱临天月二德且为喜用，终生少病。\r\n", true},
        {"甲子 丙寅 己巳 己巳", false, "  ★妇逢天月二德且为喜用，无产厄。\r\n", true},
        {"丁巳 癸酉 甲寅 癸卯", true, "  ◆羊刃逢印，终贵有病。\r\n", true},
        {"壬寅 癸亥 乙巳 己酉", true, "  ◆正印坐羊刃，身心多伤害。\r\n", true},
        {"戊午 戊子 戊午 丁未", true, "  ◆比肩逢日刃，支逢刑，冲者，有不测之灾，在月或日必验。\r\n",
         true},
        {"丙午 丙午 戊戌 甲午", true, "  ◆羊刃重重三四，必防盲聋之疾。\r\n", true},
        {"丙午 丙午 戊戌 甲寅", false, "  ◆羊刃多，有产厄、月经过多之疾，中年后主冷疾。\r\n", true},
        {"癸巳 癸卯 丁巳 壬寅", true, "  ◆犯羊刃杀者，多目疾。\r\n", true},
        {"丙申 庚申 乙酉 甲寅", true, "  ◆羊刃劫财，疾病破相。\r\n", true},
        {"丙申 庚申 乙酉 甲寅", true, "  ◆劫财羊刃柱无财，不贫则残疾在身。\r\n", true},
        {"丙申 丙戌 己巳 乙未", false, "  ◆日时犯勾绞为忌，多产厄。\r\n", true},
    };
    for (const auto& c : cases) {
        const auto on = ChartFromPillars(c.pillars, {.male = c.male});
        EXPECT_TRUE(Has(Health(on), c.line)) << c.pillars << " " << c.line;
        const auto off =
            ChartFromPillars(c.pillars, {.male = c.male, .sectionFlags = std::string(kSpiritsOff)});
        EXPECT_FALSE(Has(Health(off), c.line)) << c.pillars << " " << c.line;
    }
}

// Rule 10's three lines follow the pillars they first hold on, each written once.
TEST(HealthTest, VirtueLinesFollowThePillars) {
    auto r = ChartFromPillars("甲子 丙寅 己巳 己巳");  // 月德 on the favourable month pillar
    const std::string virtue = "  ★柱临天月二德且为喜用，终生少病。\r\n";
    const std::string blade = "  ◆羊刃逢印，终贵有病。\r\n";
    // 羊刃逢印 on the year pillar as well (正印 stem with 羊刃), 天德 on the hour pillar.
    r.stemFacts[chart::Pillar::Year].tenGod = 9;
    r.spiritCount[chart::Pillar::Year][chart::kYangRen] = 1;
    r.spiritCount[chart::Pillar::Hour][chart::kTianDe] = 1;
    std::string text = Health(r);
    EXPECT_LT(text.find(blade), text.find(virtue));
    EXPECT_EQ(text.find(blade), text.rfind(blade));
    EXPECT_EQ(text.find(virtue), text.rfind(virtue));

    // The virtue line first holds on the month pillar: it comes before a blade on the hour.
    r = ChartFromPillars("甲子 丙寅 己巳 己巳", {.male = false});
    r.stemFacts[chart::Pillar::Hour].tenGod = 9;
    r.spiritCount[chart::Pillar::Hour][chart::kYangRen] = 1;
    text = Health(r);
    const std::string woman = "  ★妇逢天月二德且为喜用，无产厄。\r\n";
    EXPECT_LT(text.find(virtue), text.find(woman));
    EXPECT_LT(text.find(woman), text.find(blade));
}

// Rule 40 by stem pairs, rule 41 by pillars: each line once, in the order they first hold.
TEST(HealthTest, PairAndBladeLinesOnce) {
    const std::string owl = "  ◆枭夺食而有病。\r\n";
    const std::string birth = "  ◆食神逢枭多产厄。\r\n";
    const std::string owls = "  ◆枭逢枭旺，不病则灾。\r\n";
    // 癸 正印 壬 偏印 丙 食神 for 甲: only the (month, hour) pair.
    std::string text = Health("癸未 壬戌 甲寅 丙辰", false);
    EXPECT_NE(text.find(owl + birth), std::string::npos);
    EXPECT_FALSE(Has(Health("癸未 壬戌 甲寅 丙辰", true), birth));
    // Both pairs 食神 with 偏印 (壬 丙 壬 for 甲): the line once.
    text = Health("壬申 丙寅 甲子 壬申");
    EXPECT_EQ(text.find(owl), text.rfind(owl));
    EXPECT_NE(text.find(owl), std::string::npos);
    // Two 偏印 丙 丙 for 戊 at 148.
    EXPECT_TRUE(Has(Health("丙午 丙午 戊戌 甲午"), owls));

    // 劫财 甲 on 羊刃 寅 for 乙, then the line without wealth directly after it.
    text = Health("丙申 庚申 乙酉 甲寅");
    EXPECT_TRUE(Has(text, "  ◆羊刃劫财，疾病破相。\r\n  ◆劫财羊刃柱无财，不贫则残疾在身。\r\n"));
    // With wealth (辰 丑 for 乙): the first line only.
    text = Health("甲辰 癸丑 乙卯 甲寅");
    EXPECT_TRUE(Has(text, "  ◆羊刃劫财，疾病破相。\r\n"));
    EXPECT_FALSE(Has(text, "  ◆劫财羊刃柱无财，不贫则残疾在身。\r\n"));
}

TEST(HealthTest, TextsExistAndDiffer) {
    std::set<std::string_view> texts;
    for (const int id : {7011, 7012, 7013, 7014, 7015, 8150, 8151, 8152, 8153, 8154}) {
        EXPECT_FALSE(resources::StringResource(id).empty()) << id;
        texts.insert(resources::StringResource(id));
    }
    EXPECT_EQ(texts.size(), 10u);
    EXPECT_FALSE(resources::HasStringResource(7010));
    EXPECT_EQ(resources::StringResourceCount(8150, 8159), 5u);
}

}  // namespace
}  // namespace bazi::report
