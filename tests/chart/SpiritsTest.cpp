#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "calendar/CYiDate.h"
#include "calendar/CalendarDate.h"
#include "chart/Spirits.h"
#include "resources/Strings.h"
#include "tests/chart/ChartFixture.h"

namespace bazi::chart {
namespace {

using calendar::MakeCalendarDate;
using testing::MakeChart;

std::string Block(ChartRecord& r) {
    std::string text;
    AppendSpiritsBlock(r, text);
    return text;
}

// The names a pillar's line lists, in order (pillar 0 year .. 3 hour).
std::vector<std::string> Listed(const std::string& block, int pillar) {
    static constexpr std::array<std::string_view, 4> kLeads = {"  年柱 ", "  月柱 ", "  日柱 ",
                                                               "  时柱 "};
    const std::string_view lead = kLeads[static_cast<std::size_t>(pillar)];
    const std::size_t from = block.find(lead);
    if (from == std::string::npos) return {};
    const std::size_t begin = from + lead.size();
    const std::string line = block.substr(begin, block.find("\r\n", begin) - begin);
    std::vector<std::string> names;
    std::size_t at = 0;
    while (at < line.size()) {
        const std::size_t blank = line.find(' ', at);
        EXPECT_NE(blank, std::string::npos) << "every name is followed by a blank: " << line;
        if (blank == std::string::npos) break;
        names.push_back(line.substr(at, blank - at));
        at = blank + 1;
    }
    return names;
}

// The names of `names` that are among `kinds`, in order.
std::vector<std::string> Only(const std::vector<std::string>& names,
                              const std::vector<std::string>& kinds) {
    std::vector<std::string> kept;
    for (const std::string& n : names) {
        if (std::find(kinds.begin(), kinds.end(), n) != kinds.end()) kept.push_back(n);
    }
    return kept;
}

bool Has(const std::vector<std::string>& names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

using Names = std::vector<std::string>;
const Names kGroupSpirits = {"驿马", "华盖", "将星", "桃花", "劫煞", "灾煞", "亡神"};
const Names kDaySigns = {"魁罡", "金神", "阴阳差错", "天赦", "十恶大败", "四废", "孤鸾"};

// Every counted spirit and its slot.
struct Counted {
    std::string_view name;
    int slot;
};
constexpr std::array<Counted, 28> kCounted = {{
    {"羊刃", kYangRen},       {"桃花", kTaoHua},    {"驿马", kYiMa},     {"华盖", kHuaGai},
    {"禄神", kLuShen},        {"空亡", kKongWang},  {"金神", kJinShen},  {"魁罡", kKuiGang},
    {"太极", kTaiJi},         {"将星", kJiangXing}, {"文昌", kWenChang}, {"天乙", kTianYi},
    {"劫煞", kJieSha},        {"灾煞", kZaiSha},    {"学堂", kXueTang},  {"词馆", kCiGuan},
    {"天德", kTianDe},        {"月德", kYueDe},     {"孤辰", kGuChen},   {"寡宿", kGuaSu},
    {"勾煞", kGouSha},        {"绞煞", kJiaoSha},   {"亡神", kWangShen}, {"大耗", kDaHao},
    {"十恶大败", kShiEDaBai}, {"四废", kSiFei},     {"孤鸾", kGuLuan},   {"童子", kTongZi},
}};

int Count(const ChartRecord& r, int pillar, int slot) {
    return r
        .spiritCount[PillarAt(static_cast<std::size_t>(pillar))][static_cast<std::size_t>(slot)];
}

// ---- one whole block ------------------------------------------------------------------

// A man born 2000-03-06 02:30 Beijing time: 庚辰 己卯 癸亥 癸丑, worked out rule by rule.
TEST(SpiritsBlock, PinnedChart) {
    ChartRecord r = MakeChart("庚辰 己卯 癸亥 癸丑", true, MakeCalendarDate(2000, 3, 6, 2, 30));
    ASSERT_EQ(calendar::CYiDate::DayPairOf(r.solarDate), r.pillars[chart::Pillar::Day]);
    const std::string expected =
        std::string() +
        "吉神凶煞：\r\n"
        "  年柱 地网 \r\n"
        "  月柱 天乙 福星 文昌 将星 \r\n"
        "  日柱 亡神 大耗 羊刃 阴阳差错 十恶大败 \r\n"
        "  时柱 福星 绞煞 寡宿 空亡 \r\n"
        "  ☆拱禄 \r\n"
        "\r\n☆星座：双鱼座。 生肖：龙。  二十八宿：张。\r\n"
        "☆命主福元：离宫，属东四命。\r\n\r\n"
        "※提示：神煞是八字预测中的一个附加信息，是吉是凶，要看神煞的喜忌而定，"
        "不能单凭神煞的性情论判。在八字中，能起到反映事情类型、性质的作用。※\r\n\r\n";
    std::string text = "header\r\n";
    AppendSpiritsBlock(r, text);
    EXPECT_EQ(text, "header\r\n" + expected);
    EXPECT_EQ(r.westernSign, 11);  // 双鱼

    struct Slot {
        int pillar;
        int slot;
    };
    const std::vector<Slot> set = {{1, kTianYi},  {1, kWenChang}, {1, kJiangXing}, {2, kWangShen},
                                   {2, kDaHao},   {2, kYangRen},  {2, kShiEDaBai}, {2, kGongLu},
                                   {3, kJiaoSha}, {3, kGuaSu},    {3, kKongWang},  {3, kGongLu}};
    for (int p = 0; p < 4; ++p) {
        for (int s = 0; s < kSpiritSlots; ++s) {
            const bool want = std::any_of(set.begin(), set.end(), [&](const Slot& x) {
                return x.pillar == p && x.slot == s;
            });
            EXPECT_EQ(Count(r, p, s), want ? 1 : 0) << "pillar " << p << " slot " << s;
        }
    }

    // A second run fills the counts afresh.
    Block(r);
    EXPECT_EQ(Count(r, 2, kDaHao), 1);
    EXPECT_EQ(Count(r, 3, kGongLu), 1);
}

TEST(SpiritsBlock, HintsAreResources) {
    EXPECT_EQ(resources::StringResourceCount(900, 912), 13u);
    ChartRecord r = MakeChart("甲子 丙寅 戊辰 庚申", true);
    const std::string text = Block(r);
    const std::string closing = "※" + std::string(resources::StringResource(900)) + "※\r\n\r\n";
    ASSERT_GE(text.size(), closing.size());
    EXPECT_EQ(text.substr(text.size() - closing.size()), closing);
    for (int id = 900; id <= 912; ++id) {
        EXPECT_EQ(resources::StringResource(id).substr(0, 9), "提示：") << id;
    }
}

// ---- the pillar rules --------------------------------------------------------------------

// The group spirits: from the day branch except on the day pillar, from the year branch
// except on the year pillar, the same one only once.
TEST(SpiritsPillars, GroupSpirits) {
    struct Case {
        std::string_view pillars;
        std::array<Names, 4> spirits;  // group spirits of year, month, day, hour
    };
    const std::vector<Case> cases = {
        // Day 子 (申子辰) and year 午 (寅午戌): 午 would be 将星 from its own year, 子 from its
        // own day; 巳 is 劫煞 from 子 and 亡神 from 午.
        {"甲午 己巳 甲子 甲子", {{{"灾煞"}, {"劫煞", "亡神"}, {"灾煞"}, {"将星", "灾煞"}}}},
        // Day 子 and year 辰 in one group: each spirit once.
        {"甲辰 丙寅 甲子 戊辰", {{{"华盖"}, {"驿马"}, {"将星"}, {"华盖"}}}},
        // 亥卯未 day, 巳酉丑 year: 酉 and 卯 are each the other's 灾煞, never 将星 here.
        {"乙酉 丁亥 己卯 辛未", {{{"灾煞"}, {"驿马"}, {"灾煞"}, {"华盖"}}}},
        {"甲子 丙寅 甲子 丙寅", {{{"将星"}, {"驿马"}, {"将星"}, {"驿马"}}}},
    };
    for (const Case& c : cases) {
        ChartRecord r = MakeChart(c.pillars, true);
        const std::string text = Block(r);
        for (int p = 0; p < 4; ++p) {
            EXPECT_EQ(Only(Listed(text, p), kGroupSpirits), c.spirits[static_cast<std::size_t>(p)])
                << c.pillars << " pillar " << p;
        }
    }
}

// 勾煞 three branches after the year branch and 绞煞 three before for a man of a yang year
// or a woman of a yin year, the other way round otherwise; 大耗 seven or five after.
TEST(SpiritsPillars, HooksAndWasteBySexAndYear) {
    struct Case {
        std::string_view pillars;
        bool male;
        std::array<Names, 4> spirits;
    };
    const Names kinds = {"勾煞", "绞煞", "大耗"};
    const std::vector<Case> cases = {
        {"甲子 丁卯 乙未 癸酉", true, {{{}, {"勾煞"}, {"大耗"}, {"绞煞"}}}},
        {"甲子 丁卯 乙巳 癸酉", false, {{{}, {"绞煞"}, {"大耗"}, {"勾煞"}}}},
        {"甲子 丁卯 乙未 癸酉", false, {{{}, {"绞煞"}, {}, {"勾煞"}}}},
        {"乙丑 庚辰 甲申 丙戌", false, {{{}, {"勾煞"}, {"大耗"}, {"绞煞"}}}},
        {"乙丑 庚辰 甲午 丙戌", true, {{{}, {"绞煞"}, {"大耗"}, {"勾煞"}}}},
    };
    for (const Case& c : cases) {
        ChartRecord r = MakeChart(c.pillars, c.male);
        const std::string text = Block(r);
        for (int p = 0; p < 4; ++p) {
            EXPECT_EQ(Only(Listed(text, p), kinds), c.spirits[static_cast<std::size_t>(p)])
                << c.pillars << (c.male ? " man" : " woman") << " pillar " << p;
        }
    }
}

// 童子 by the season of the month or the year's sound element, on the day and hour only.
TEST(SpiritsPillars, ChildOnlyOnDayAndHour) {
    struct Case {
        std::string_view pillars;
        std::array<bool, 4> child;
    };
    const std::vector<Case> cases = {
        {"甲子 丙寅 甲子 丙寅", {false, false, true, true}},    // 子 寅 in a spring month
        {"丁酉 庚戌 癸酉 壬戌", {false, false, true, true}},    // 酉 戌 of a fire-sound year
        {"甲子 丙子 甲子 丙寅", {false, false, false, false}},  // 子 寅 in winter
        {"甲子 丙子 乙卯 庚午", {false, false, true, true}},    // 卯 in winter, 午 of metal
        {"甲子 庚午 丁未 甲辰", {false, false, true, true}},    // 未 辰 in summer
    };
    for (const Case& c : cases) {
        ChartRecord r = MakeChart(c.pillars, true);
        const std::string text = Block(r);
        for (int p = 0; p < 4; ++p) {
            const bool want = c.child[static_cast<std::size_t>(p)];
            EXPECT_EQ(Has(Listed(text, p), "童子"), want) << c.pillars << " pillar " << p;
            EXPECT_EQ(Count(r, p, kTongZi), want ? 1 : 0) << c.pillars << " pillar " << p;
        }
    }
}

// The rules by day stem, month and year on chosen branches, with the names they write.
TEST(SpiritsPillars, SingleRules) {
    struct Case {
        std::string_view pillars;
        int pillar;
        Names names;  // the pillar's whole list
    };
    const std::vector<Case> cases = {
        // A 甲 day of a 寅 month in a 申 year (metal sound), day 午.
        {"壬申 壬寅 甲午 丁卯", 3, {"天德", "桃花", "大耗", "童子", "羊刃"}},
        {"壬申 壬寅 甲午 丙寅", 3, {"月德", "福星", "驿马", "童子", "禄神"}},
        // The same in a 子 year (water sound): 丑 is 天乙, and 天医 before the 寅 month.
        {"丙子 庚寅 甲午 乙丑", 3, {"天乙", "天医"}},
        // A 庚 day (metal): 辛巳 is its 学堂, 壬申 its 词馆.
        {"甲子 丙寅 庚午 辛巳", 3, {"亡神", "劫煞", "学堂"}},
        {"甲子 丙寅 庚午 壬申", 3, {"驿马", "词馆", "禄神"}},
        // A 丙 day: 戌 亥 are 天罗; a 壬 day: 辰 巳 are 地网.
        {"甲子 丙寅 丙午 己亥", 3, {"天乙", "劫煞", "亡神", "天罗"}},
        {"甲子 丙寅 壬午 甲辰", 3, {"福星", "华盖", "地网"}},
        // A 戊 day: 丑 and 未 are 天乙 and 太极, 丑 国印, 未 金舆 (two after the 禄 巳).
        {"甲子 丙寅 戊辰 乙丑", 3, {"天乙", "太极", "国印", "天医"}},
        {"甲子 丙寅 戊辰 己未", 3, {"天乙", "太极", "大耗", "金舆"}},
        {"甲子 丙寅 戊辰 己未", 1, {"月德", "驿马", "孤辰"}},
        {"甲子 丙寅 戊辰 己未", 0, {"将星"}},
    };
    for (const Case& c : cases) {
        ChartRecord r = MakeChart(c.pillars, true);
        EXPECT_EQ(Listed(Block(r), c.pillar), c.names) << c.pillars << " pillar " << c.pillar;
    }
}

// ---- day and hour signs ------------------------------------------------------------------

TEST(SpiritsDaySigns, DaySignsInOrder) {
    struct Case {
        std::string_view pillars;
        Names signs;
    };
    const std::vector<Case> cases = {
        {"甲子 丙寅 庚戌 丙子", {"魁罡"}},
        {"甲子 丙寅 壬辰 丙午", {"魁罡", "阴阳差错"}},
        {"甲子 丙寅 戊戌 丙辰", {"魁罡", "十恶大败"}},
        {"甲子 丙寅 乙丑 丙子", {"金神"}},
        {"甲子 丙寅 甲辰 丙寅", {"十恶大败"}},
        {"甲子 丙寅 戊寅 丙辰", {"阴阳差错", "天赦"}},          // 戊寅 in spring
        {"甲子 庚午 戊寅 丙辰", {"阴阳差错"}},                  // 戊寅 in summer
        {"甲子 丙寅 庚申 丙子", {"四废"}},                      // 庚申 in spring
        {"甲子 庚午 庚申 丙子", {}},                            // 庚申 in summer
        {"甲子 丙子 丙午 丙申", {"阴阳差错", "四废", "孤鸾"}},  // 丙午 in winter
        {"甲子 丙寅 乙巳 丙子", {"十恶大败", "孤鸾"}},
        {"甲子 丙子 甲子 丙子", {"天赦"}},  // 甲子 in winter
    };
    for (const Case& c : cases) {
        ChartRecord r = MakeChart(c.pillars, true);
        const std::string text = Block(r);
        const Names day = Listed(text, 2);
        EXPECT_EQ(Only(day, kDaySigns), c.signs) << c.pillars;
        // The signs close the day line.
        ASSERT_GE(day.size(), c.signs.size());
        EXPECT_TRUE(std::equal(c.signs.rbegin(), c.signs.rend(), day.rbegin())) << c.pillars;
        EXPECT_EQ(Count(r, 2, kKuiGang), Has(c.signs, "魁罡") ? 1 : 0) << c.pillars;
        EXPECT_EQ(Count(r, 2, kJinShen), Has(c.signs, "金神") ? 1 : 0) << c.pillars;
        EXPECT_EQ(Count(r, 2, kShiEDaBai), Has(c.signs, "十恶大败") ? 1 : 0) << c.pillars;
        EXPECT_EQ(Count(r, 2, kSiFei), Has(c.signs, "四废") ? 1 : 0) << c.pillars;
        EXPECT_EQ(Count(r, 2, kGuLuan), Has(c.signs, "孤鸾") ? 1 : 0) << c.pillars;
    }
}

// Of the signs only 孤鸾 is read on the hour pillar, where it closes the line.
TEST(SpiritsDaySigns, HourTakesOnlyGuLuan) {
    struct Case {
        std::string_view pillars;
        bool guLuan;
    };
    const std::vector<Case> cases = {
        {"甲子 丙寅 甲子 戊午", true},
        {"甲子 丙寅 甲子 壬子", true},
        {"甲子 丙寅 甲子 庚戌", false},  // 魁罡 as an hour is no sign
        {"甲子 丙寅 甲子 甲辰", false},  // nor 十恶大败
    };
    for (const Case& c : cases) {
        ChartRecord r = MakeChart(c.pillars, true);
        const Names hour = Listed(Block(r), 3);
        EXPECT_EQ(Only(hour, kDaySigns), c.guLuan ? Names{"孤鸾"} : Names{}) << c.pillars;
        if (c.guLuan) {
            EXPECT_EQ(hour.back(), "孤鸾") << c.pillars;
        }
        EXPECT_EQ(Count(r, 3, kGuLuan), c.guLuan ? 1 : 0) << c.pillars;
        EXPECT_EQ(Count(r, 3, kKuiGang) + Count(r, 3, kShiEDaBai), 0) << c.pillars;
    }
}

// ---- the lines after the pillars -----------------------------------------------------------

TEST(SpiritsMarks, ThreeWondersAndMarkLine) {
    struct Case {
        std::string_view pillars;
        std::string_view marks;  // the lines between the hour line and the closing lines
        int deXiu;               // slot 21 of the year
        int gongLu;              // slot 22 of the day and of the hour
    };
    const std::vector<Case> cases = {
        {"甲子 戊辰 庚午 丙子", "  ☆命带天上三奇\r\n", 0, 0},  // year-month-day
        {"辛酉 乙酉 丙子 丁酉", "  ☆命带地下三奇\r\n", 0, 0},  // month-day-hour
        {"甲子 壬申 癸巳 辛酉", "  ☆命带人中三奇\r\n", 0, 0},
        {"庚子 戊辰 甲午 丙子", "", 0, 0},  // the order counts
        {"甲子 戊辰 丙午 庚子", "", 0, 0},  // and the pillars are neighbours
        // 德秀: a 卯 month with 甲 and both 丁 and 壬; a 子 month with 己 and 甲.
        {"甲子 丁卯 壬申 庚子", "  ☆德秀 \r\n", 1, 0},
        {"甲子 丁卯 甲申 庚子", "", 0, 0},
        {"甲子 丙子 己巳 甲子", "  ☆德秀 \r\n", 1, 0},
        {"甲子 丙子 庚午 戊寅", "", 0, 0},  // 甲 戊 without 己
        // 拱禄 by the listed day-hour pairs only.
        {"甲子 丙寅 丁巳 丁未", "  ☆拱禄 \r\n", 0, 1},
        {"甲子 丙寅 丁未 丁巳", "", 0, 0},
        {"甲子 丙寅 癸丑 癸亥", "  ☆拱禄 \r\n", 0, 1},
        {"壬子 乙卯 丁巳 丁未", "  ☆德秀 拱禄 \r\n", 1, 1},
        {"乙丑 丙戌 丁巳 丁未", "  ☆命带地下三奇\r\n  ☆拱禄 \r\n", 0, 1},
    };
    for (const Case& c : cases) {
        ChartRecord r = MakeChart(c.pillars, true);
        const std::string text = Block(r);
        const std::size_t hour = text.find("  时柱 ");
        const std::size_t from = text.find("\r\n", hour) + 2;
        const std::size_t to = text.find("\r\n☆星座：");
        ASSERT_NE(to, std::string::npos);
        EXPECT_EQ(text.substr(from, to - from), c.marks) << c.pillars;
        EXPECT_EQ(Count(r, 0, kDeXiu), c.deXiu) << c.pillars;
        EXPECT_EQ(Count(r, 2, kGongLu), c.gongLu) << c.pillars;
        EXPECT_EQ(Count(r, 3, kGongLu), c.gongLu) << c.pillars;
    }
}

// Western sign by the middle term last passed, zodiac by the year branch.
TEST(SpiritsClosing, WesternSignAndZodiac) {
    // 春分 2000 to the second below and above its exact moment.
    const double exact = calendar::CYiDate::TermJulianDay(2000, 6);
    const calendar::CalendarDate before =
        calendar::CYiDate::DateOfJulianDay(std::floor(exact * 86400.0) / 86400.0);
    const calendar::CalendarDate equinox =
        calendar::CYiDate::DateOfJulianDay(std::ceil(exact * 86400.0) / 86400.0);
    struct Case {
        std::string_view pillars;
        calendar::CalendarDate birth;
        int sign;
        std::string_view line;
    };
    const std::vector<Case> cases = {
        {"庚辰 己卯 甲子 甲子", before, 11, "☆星座：双鱼座。 生肖：龙。"},
        {"庚辰 己卯 甲子 甲子", equinox, 0, "☆星座：白羊座。 生肖：龙。"},
        {"甲子 丙子 甲子 甲子", MakeCalendarDate(1984, 12, 25, 12), 9,
         "☆星座：摩羯座。 生肖：鼠。"},
        {"癸亥 乙丑 甲子 甲子", MakeCalendarDate(1984, 1, 10, 12), 9, "☆星座：摩羯座。 生肖：猪。"},
        {"甲子 庚午 甲子 甲子", MakeCalendarDate(1984, 7, 1, 12), 3, "☆星座：巨蟹座。 生肖：鼠。"},
        // June of 849 BC holds no middle term: 小满 falls on 31 May at 08:25, 夏至 on 1 July.
        {"庚辰 己卯 甲子 甲子", MakeCalendarDate(-848, 6, 15, 12), 2, "☆星座：双子座。 生肖：龙。"},
        {"庚辰 己卯 甲子 甲子", MakeCalendarDate(-848, 5, 31, 8, 24), 1,
         "☆星座：金牛座。 生肖：龙。"},
        {"庚辰 己卯 甲子 甲子", MakeCalendarDate(-848, 5, 31, 8, 26), 2,
         "☆星座：双子座。 生肖：龙。"},
    };
    for (const Case& c : cases) {
        ChartRecord r = MakeChart(c.pillars, true, c.birth);
        const std::string text = Block(r);
        EXPECT_EQ(r.westernSign, c.sign) << c.line;
        EXPECT_NE(text.find("\r\n\r\n" + std::string(c.line) + "  二十八宿："), std::string::npos)
            << c.line;
    }
}

// The mansion of the solar date, one further each day.
TEST(SpiritsClosing, MansionOfSolarDate) {
    struct Case {
        calendar::CalendarDate date;
        std::string_view mansion;
    };
    const std::vector<Case> cases = {
        {MakeCalendarDate(2000, 3, 6, 2, 30), "张"},
        {MakeCalendarDate(2000, 3, 7, 2, 30), "翼"},
        {MakeCalendarDate(2000, 3, 8, 2, 30), "轸"},  // the 28 wrap
        {MakeCalendarDate(2000, 3, 9, 2, 30), "角"},
    };
    for (const Case& c : cases) {
        ChartRecord r = MakeChart("庚辰 己卯 甲子 甲子", true, c.date);
        const std::string want = "  二十八宿：" + std::string(c.mansion) + "。\r\n";
        EXPECT_NE(Block(r).find(want), std::string::npos) << c.mansion;
    }
}

// 命主福元 by the year of the year pillar and the sex, palace 5 moved to 坤 for a man and
// to 艮 for a woman.
TEST(SpiritsClosing, BirthPalace) {
    struct Case {
        std::string_view year;
        calendar::CalendarDate date;
        bool male;
        std::string_view line;
    };
    const std::vector<Case> cases = {
        {"庚辰", MakeCalendarDate(2000, 6, 15, 12), true, "☆命主福元：离宫，属东四命。"},
        {"庚辰", MakeCalendarDate(2000, 6, 15, 12), false, "☆命主福元：乾宫，属西四命。"},
        {"乙亥", MakeCalendarDate(1995, 6, 15, 12), true, "☆命主福元：坤宫，属西四命。"},
        {"己卯", MakeCalendarDate(1999, 6, 15, 12), false, "☆命主福元：艮宫，属西四命。"},
        {"甲戌", MakeCalendarDate(1994, 6, 15, 12), false, "☆命主福元：离宫，属东四命。"},
        {"丙子", MakeCalendarDate(1996, 6, 15, 12), true, "☆命主福元：巽宫，属东四命。"},
        {"己卯", MakeCalendarDate(1999, 6, 15, 12), true, "☆命主福元：坎宫，属东四命。"},
        // Before 立春 the year pillar is the previous year's.
        {"己卯", MakeCalendarDate(2000, 1, 20, 12), false, "☆命主福元：艮宫，属西四命。"},
    };
    for (const Case& c : cases) {
        const std::string pillars = std::string(c.year) + " 丙寅 甲子 甲子";
        ChartRecord r = MakeChart(pillars, c.male, c.date);
        const std::string want = "。\r\n" + std::string(c.line) + "\r\n\r\n※";
        EXPECT_NE(Block(r).find(want), std::string::npos) << c.line;
    }
}

// ---- what holds for every chart ------------------------------------------------------------

TEST(SpiritsSweep, CountsMatchTheListsAndTheLimits) {
    for (int y = 0; y < 60; ++y) {
        for (int d = 0; d < 60; ++d) {
            const int m = (y + 5 * d + 13) % 60;
            const int h = (3 * y + d + 29) % 60;
            std::string pillars;
            for (int cycle : {y, m, d, h}) {
                pillars += calendar::StemName(cycle % 10);
                pillars += calendar::BranchName(cycle % 12);
                pillars += ' ';
            }
            ChartRecord r = MakeChart(pillars, (y + d) % 2 == 0);
            const std::string text = Block(r);
            for (int p = 0; p < 4; ++p) {
                const Names names = Listed(text, p);
                Names sorted = names;
                std::sort(sorted.begin(), sorted.end());
                ASSERT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end())
                    << pillars << " pillar " << p;
                const std::size_t groups = Only(names, kGroupSpirits).size();
                ASSERT_LE(groups, p == 0 || p == 2 ? 1u : 2u) << pillars << " pillar " << p;
                for (const Counted& c : kCounted) {
                    ASSERT_EQ(Count(r, p, c.slot), Has(names, c.name) ? 1 : 0)
                        << pillars << " pillar " << p << " " << c.name;
                }
                ASSERT_EQ(Count(r, p, kUnusedSlot), 0);
            }
            for (std::string_view never : {"勾煞", "绞煞", "大耗", "童子"}) {
                ASSERT_FALSE(Has(Listed(text, 0), never)) << pillars;
            }
            ASSERT_FALSE(Has(Listed(text, 1), "童子")) << pillars;
            for (int p : {0, 1, 3}) {
                for (int slot : {kJinShen, kKuiGang, kShiEDaBai, kSiFei}) {
                    ASSERT_EQ(Count(r, p, slot), 0) << pillars << " pillar " << p;
                }
            }
            ASSERT_EQ(Count(r, 0, kGuLuan) + Count(r, 1, kGuLuan), 0) << pillars;
            ASSERT_EQ(Count(r, 1, kDeXiu) + Count(r, 2, kDeXiu) + Count(r, 3, kDeXiu), 0);
            ASSERT_EQ(Count(r, 2, kGongLu), Count(r, 3, kGongLu)) << pillars;
            ASSERT_EQ(Count(r, 0, kGongLu) + Count(r, 1, kGongLu), 0) << pillars;
        }
    }
}

}  // namespace
}  // namespace bazi::chart
