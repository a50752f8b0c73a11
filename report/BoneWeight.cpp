#include "report/BoneWeight.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string_view>

#include "calendar/Names.h"
#include "chart/ChartFacts.h"
#include "report/ChartPredicates.h"
#include "report/RuleLines.h"
#include "resources/Strings.h"

namespace bazi::report {

namespace {

using namespace rules;

// ---- 八字重量 ----------------------------------------------------------------------------
// The weights in 两: of the year pillar by CycleNumber 1 (甲子) .. 60 (癸亥), of the month
// 1 .. 12, of the lunar day 1 .. 30 and of the hour branch 子 1 .. 亥 12.
constexpr std::array<float, 60> kYearWeight = {
    1.2f, 0.9f, 0.6f, 0.7f, 1.2f, 0.5f, 0.9f, 0.8f, 0.7f, 0.8f, 1.5f, 0.9f, 1.6f, 0.8f, 0.8f,
    1.9f, 1.2f, 0.6f, 0.8f, 0.7f, 0.5f, 1.5f, 0.6f, 1.6f, 1.5f, 0.7f, 0.9f, 1.2f, 1.0f, 0.7f,
    1.5f, 0.6f, 0.5f, 1.4f, 1.4f, 0.9f, 0.7f, 0.7f, 0.9f, 1.2f, 0.8f, 0.7f, 1.3f, 0.5f, 1.4f,
    0.5f, 0.9f, 1.7f, 0.5f, 0.7f, 1.2f, 0.8f, 0.8f, 0.6f, 1.9f, 0.6f, 0.8f, 1.6f, 1.0f, 0.7f};
constexpr std::array<float, 12> kMonthWeight = {0.6f, 0.7f, 1.8f, 0.9f, 0.5f, 1.6f,
                                                0.9f, 1.5f, 1.8f, 0.8f, 0.9f, 0.5f};
constexpr std::array<float, 30> kDayWeight = {
    0.5f, 1.5f, 0.8f, 1.5f, 1.6f, 1.5f, 0.8f, 1.6f, 0.8f, 1.6f, 0.9f, 1.7f, 0.8f, 1.7f, 1.0f,
    0.8f, 0.9f, 1.8f, 0.5f, 1.5f, 1.0f, 0.9f, 0.8f, 0.9f, 1.5f, 1.8f, 0.7f, 0.8f, 1.6f, 0.6f};
constexpr std::array<float, 12> kHourWeight = {1.6f, 0.6f, 0.7f, 1.0f, 0.9f, 1.6f,
                                               1.0f, 0.8f, 0.8f, 0.9f, 0.6f, 0.6f};

// The verse of a total of W 钱 (21 .. 71): 7010 + W for a man, 7980 + W for a woman.
constexpr int kMenVerses = 7010;
constexpr int kWomenVerses = 7980;

// A margin added before a weight is cut to tenths, so that a sum such as 4.3 that
// single precision holds as 4.2999… still reads 4.3, in 两.
constexpr float kRoundingMargin = 0.03f;

// Entry `number` (1-based) of a table; a number outside the table reads its nearest end.
template <std::size_t N>
float Entry(const std::array<float, N>& table, int number) {
    return table[static_cast<std::size_t>(std::clamp(number, 1, static_cast<int>(N)) - 1)];
}

// A weight in 两 as "%d.%d两".
void AppendWeight(float value, std::string& text) {
    const int w = static_cast<int>((value + kRoundingMargin) * 10.0f);
    text += std::to_string(w / 10);
    text += '.';
    text += std::to_string(w % 10);
    text += "两";
}

// The last UTF-8 character of a text.
std::string_view LastChar(std::string_view s) {
    std::size_t at = s.size();
    while (at > 0 && (static_cast<unsigned char>(s[at - 1]) & 0xC0) == 0x80) --at;
    return s.substr(at > 0 ? at - 1 : 0);
}

// ---- 命宫寓意 ----------------------------------------------------------------------------
// The palace text of each branch: 8230 + BranchIndex (亥 0 .. 戌 11).
constexpr int kPalaceTexts = 8230;
// The ruling-planet text of each branch, by BranchIndex: 8250 子丑, 8251 寅亥, 8252 卯戌,
// 8253 辰酉, 8254 巳申, 8255 午, 8256 未.
constexpr std::array<int, 12> kPlanetText = {8251, 8250, 8250, 8251, 8252, 8253,
                                             8254, 8255, 8256, 8254, 8253, 8252};

// 华盖 and 驿马 of a branch by its frame, indexed by BranchIndex mod 4: 亥卯未 (未, 巳),
// 申子辰 (辰, 寅), 巳酉丑 (丑, 亥), 寅午戌 (戌, 申).
constexpr std::array<int, 4> kHuaGai = {8, 5, 2, 11};
constexpr std::array<int, 4> kYiMa = {6, 3, 0, 9};
// The blade branch (羊刃) of each day stem, 癸 .. 壬: 亥 卯 寅 午 巳 午 巳 酉 申 子.
constexpr std::array<int, 10> kBladeBranch = {0, 4, 3, 7, 6, 7, 6, 10, 9, 1};

int PalaceBranch(const R& r) {
    return cal::CycleBranch(r.lifePalace);
}
int HuaGaiOf(int branch) {
    return kHuaGai[static_cast<std::size_t>(branch % 4)];
}
int YiMaOf(int branch) {
    return kYiMa[static_cast<std::size_t>(branch % 4)];
}
// 孤辰 of a year branch, and 寡宿 four branches before it.
int GuChenOf(int branch) {
    return (3 * (branch / 3) + 3) % 12;
}
int GuaSuOf(int branch) {
    return (GuChenOf(branch) + 8) % 12;
}

// The palace branch is the 华盖 of the year or the day branch, a void branch of the day
// pillar, and the 孤辰 or the 寡宿 of the year branch.
bool PalaceHuaGaiVoidLonely(const R& r) {
    const int p = PalaceBranch(r);
    const int year = BranchAt(r, kYear);
    const auto voids = chart::DayVoidBranches(r.pillars[kDay]);
    return (p == HuaGaiOf(year) || p == HuaGaiOf(BranchAt(r, kDay))) &&
           (p == voids[0] || p == voids[1]) && (p == GuChenOf(year) || p == GuaSuOf(year));
}
// The palace branch is the day stem's blade branch.
bool PalaceBlade(const R& r) {
    return PalaceBranch(r) == kBladeBranch[static_cast<std::size_t>(DayStem(r))];
}
// The palace branch is the 驿马 of the year or the day branch.
bool PalaceYiMa(const R& r) {
    const int p = PalaceBranch(r);
    return p == YiMaOf(BranchAt(r, kYear)) || p == YiMaOf(BranchAt(r, kDay));
}

constexpr RuleLine kPalaceRemarks[] = {
    {Once(&PalaceHuaGaiVoidLonely),
     "  ★命宫带有华盖和空亡，并且有孤辰寡宿，特适合学艺之研究，成就也大。为人雅洁高致，财业自微，"
     "故应主名不主利。此格主孤独，虽贵少子，六亲亦属无情，可能将以沙门终老。\r\n"},
    {Once(&PalaceBlade),
     "  ★命宫带羊刃，且命旺无依，性情刚烈，易于冲动，应注意流年与命宫支相冲克，以防意外灾祸。如八字"
     "清纯不杂，七杀化印相生且驾刃，则胆略才干，堪负方面责任，延誉四方，无论创办新事业，或任重大之"
     "职，皆能举轻若重。\r\n"},
    {Once(&PalaceYiMa),
     "  ★命宫有驿马，必远走他乡发展；命支坐财星，主发财快速，事业有成，每可聚获横财而富。命支坐七杀"
     "，可能成为外交官或出外征战的将领。\r\n"},
};

}  // namespace

void WriteBoneWeight(const chart::ChartRecord& record, std::string& text) {
    const int yearPillar = record.pillars[kYear] == 0 ? 60 : record.pillars[kYear];
    int month = 0;
    if (record.settings.zhong != 0) {
        month = record.lunarDate.month;
    } else {
        month = BranchAt(record, kMonth) - 2;  // 寅 1 .. 子 11, 丑 12
        if (month <= 0) month += 12;
    }
    const int hourBranch = BranchAt(record, kHour);
    const std::array<float, 4> parts = {Entry(kYearWeight, yearPillar), Entry(kMonthWeight, month),
                                        Entry(kDayWeight, record.lunarDate.day),
                                        Entry(kHourWeight, hourBranch == 0 ? 12 : hourBranch)};

    float total = 0;
    for (const float part : parts) total += part;
    total += kRoundingMargin;
    char digits[16];
    std::snprintf(digits, sizeof digits, "%1.1f", static_cast<double>(total));
    const std::string_view shown = digits;

    text += "八字重量：\r\n  【";
    text += shown.substr(0, 1);
    text += "两";
    text += LastChar(shown);
    text += "钱】 ";
    constexpr std::array<std::string_view, 4> kPartNames = {"年", "月", "日", "时"};
    for (std::size_t i = 0; i < 4; ++i) {
        text += kPartNames[i];
        AppendWeight(parts[i], text);
        text += i < 3 ? "、" : "。";
    }
    const int qian = static_cast<int>(total * 10.0f);
    const bool male = IsMale(record);
    text += "\r\n骨衡断：";
    text += resources::StringResource((male ? kMenVerses : kWomenVerses) + qian);
    text += "\r\n\r\n";
}

void WriteLifePalace(const chart::ChartRecord& record, std::string& text) {
    const int p = PalaceBranch(record);
    text += "命宫寓意：\r\n  ★";
    text += resources::StringResource(kPalaceTexts + p);
    text += "\r\n  ★";
    text += resources::StringResource(kPlanetText[static_cast<std::size_t>(p)]);
    text += "\r\n";
    AppendRuleLines(record, kPalaceRemarks, text);
    text += "\r\n";
}

}  // namespace bazi::report
