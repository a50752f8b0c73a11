#include "report/FurtherViews.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

#include "calendar/Names.h"
#include "resources/Strings.h"

namespace bazi::report {

namespace {

namespace cal = bazi::calendar;
using chart::ChartRecord;

using chart::Pillar;
constexpr Pillar kYear = Pillar::Year, kMonth = Pillar::Month, kDay = Pillar::Day,
                 kHour = Pillar::Hour;

int StemAt(const ChartRecord& r, Pillar pillar) {
    return cal::CycleStem(r.pillars[pillar]);
}
int BranchAt(const ChartRecord& r, Pillar pillar) {
    return cal::CycleBranch(r.pillars[pillar]);
}
std::string PillarName(const ChartRecord& r, Pillar pillar) {
    return std::string(cal::StemName(StemAt(r, pillar))) +
           std::string(cal::BranchName(BranchAt(r, pillar)));
}

// Index of a one-character name in a table of such names, when the program is compiled.
consteval int IndexIn(std::string_view table, std::string_view name) {
    for (std::size_t i = 0; i + name.size() <= table.size(); i += name.size()) {
        if (table.substr(i, name.size()) == name) return static_cast<int>(i / name.size());
    }
    throw "a name that the table does not hold";
}
consteval int Stem(std::string_view name) {
    return IndexIn(cal::kStemText, name);
}
consteval int Branch(std::string_view name) {
    return IndexIn(cal::kBranchText, name);
}

// The tables of the views list their rows from 子 and their columns from 甲: the row of a
// BranchIndex (亥 0, 子 1) and the column of a StemIndex (癸 0, 甲 1).
constexpr std::size_t FromZi(int branch) {
    return static_cast<std::size_t>((branch + 11) % 12);
}
constexpr std::size_t FromJia(int stem) {
    return static_cast<std::size_t>((stem + 9) % 10);
}

// printf into a string; the formats are the views' own, with UTF-8 names for %s and
// no widths.
[[gnu::format(printf, 1, 2)]] std::string Format(const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    std::va_list again;
    va_copy(again, args);
    const int n = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    std::string out;
    if (n > 0) {
        out.resize(static_cast<std::size_t>(n) + 1);
        std::vsnprintf(out.data(), out.size(), format, again);
        out.resize(static_cast<std::size_t>(n));
    }
    va_end(again);
    return out;
}

// ---- 小儿关煞 ---------------------------------------------------------------------------
// The three tables of barriers: each barrier's line, then for each key (子 …
// 亥, or 甲 … 癸) the hour branches that meet it.
constexpr ChildBarrier kYearBarriers[] = {
    {"短命关（主夜叫惊啼患，幼年宜小心看护养育。）",
     {"巳", "寅", "辰", "未", "巳", "寅", "辰", "未", "巳", "寅", "辰", "未"}},
    {"五鬼关（勿见棺木，勿过墓地。）",
     {"辰", "巳", "午", "未", "申", "酉", "戌", "亥", "子", "丑", "寅", "卯"}},
    {"休庵关（又名休庵和尚关，忌入庵庙。）",
     {"丑 辰 未 戌", "子 卯 午 酉", "寅 巳 申 亥", "丑 辰 未 戌", "子 卯 午 酉", "寅 巳 申 亥",
      "丑 辰 未 戌", "子 卯 午 酉", "寅 巳 申 亥", "丑 辰 未 戌", "子 卯 午 酉", "寅 巳 申 亥"}},
    {"天吊关（宜过房或认养父母。）",
     {"巳 午", "子 卯", "辰 午", "午 申", "巳 午", "子 卯", "辰 午", "午 申", "巳 午", "子 卯",
      "辰 午", "午 申"}},
    {"鬼门关（忌远行。）",
     {"酉", "午", "未", "申", "亥", "戌", "丑", "寅", "卯", "子", "巳", "辰"}},
    {"撞命关（难养宜过房。）",
     {"卯", "未", "巳", "子", "午", "午", "辰", "丑", "午", "亥", "未", "酉"}},
    {"汤火关（宜小心汤火。）",
     {"午", "未", "寅", "午", "未", "寅", "午", "未", "寅", "午", "未", "寅"}},
    {"埋儿关（勿观丧，食白宴。）",
     {"丑", "卯", "申", "丑", "卯", "申", "丑", "卯", "申", "丑", "卯", "申"}},
    {"天狗关（防血光、破相之伤。）",
     {"戌", "亥", "子", "丑", "寅", "卯", "辰", "巳", "午", "未", "申", "酉"}},
};

constexpr ChildBarrier kMonthBarriers[] = {
    {"四柱关（忌远行，坐车小心。）",
     {"丑 未", "子 午", "巳 亥", "卯 酉", "卯 酉", "寅 申", "丑 未", "子 午", "巳 亥", "辰 戌",
      "卯 酉", "寅 申"}},
    {"四季关（幼年多病厄，人命逢之有始无终。）",
     {"寅 戌", "寅 戌", "丑 巳", "丑 巳", "丑 巳", "辰 申", "辰 申", "辰 申", "未 亥", "未 亥",
      "未 亥", "寅 戌"}},
    {"阎王关（勿看佛事功德。）",
     {"寅 卯", "寅 卯", "丑 未", "丑 未", "丑 未", "辰 戌", "辰 戌", "辰 戌", "子 午", "子 午",
      "子 午", "寅 卯"}},
    {"水穴关（勿近水边井边。）",
     {"丑", "丑", "未 戌", "未 戌", "未 戌", "丑 辰", "丑 辰", "丑 辰", "酉", "酉", "酉", "丑"}},
    {"急脚煞（勿看房舍修造、动土。）",
     {"丑 辰", "丑 辰", "子 亥", "子 亥", "子 亥", "卯 未", "卯 未", "卯 未", "寅 戌", "寅 戌",
      "寅 戌", "丑 辰"}},
    {"将军箭（勿入阴庙，三、六、九、十二月忌去将军庙。）",
     {"巳 申 亥", "巳 申 亥", "辰 酉 戌", "辰 酉 戌", "辰 酉 戌", "子 卯 未", "子 卯 未",
      "子 卯 未", "丑 寅 午", "丑 寅 午", "丑 寅 午", "巳 申 亥"}},
    {"无情煞（生父母偏呼或重拜父母。）",
     {"子 午", "子 午", "子 寅 酉", "子 寅 酉", "子 寅 酉", "巳 戌 亥", "巳 戌 亥", "巳 戌 亥",
      "申 酉", "申 酉", "申 酉", "子 午"}},
    {"浴盆煞（三朝洗儿宜小心。）",
     {"丑", "丑", "辰", "辰", "辰", "未", "未", "未", "戌", "戌", "戌", "丑"}},
    {"夜啼关（夜间忌火光。）",
     {"卯", "卯", "午", "午", "午", "酉", "酉", "酉", "子", "子", "子", "卯"}},
    {"水火关（防水火之厄。）",
     {"辰 未", "辰 未", "未 戌", "未 戌", "未 戌", "丑 辰", "丑 辰", "丑 辰", "丑 辰", "丑 辰",
      "丑 辰", "辰 未"}},
    {"深水关（勿近河池水边。）",
     {"丑", "丑", "寅 申", "寅 申", "寅 申", "未", "未", "未", "酉", "酉", "酉", "丑"}},
    {"金锁关（勿带金银锁片、钱币恐入口内。）",
     {"子", "丑", "申", "酉", "戌", "亥", "子", "丑", "申", "酉", "戌", "亥"}},
    {"断桥关（勿过桥、渡舟、摇篮睡。）",
     {"亥", "子", "寅", "卯", "申", "丑", "戌", "酉", "辰", "巳", "午", "未"}},
    {"百日关（百日内忌远行恐惊风。）",
     {"寅 巳 申 亥", "子 卯 午 酉", "丑 辰 未 戌", "寅 巳 申 亥", "子 卯 午 酉", "丑 辰 未 戌",
      "寅 巳 申 亥", "子 卯 午 酉", "丑 辰 未 戌", "寅 巳 申 亥", "子 卯 午 酉", "丑 辰 未 戌"}},
};

constexpr ChildBarrier kDayBarriers[] = {
    {"午日关（午日内勿往外婆家，主惊风吐乳，意恐外婆疼外孙，给予零嘴喂食。）",
     {"午", "午", "申", "申", "巳", "巳", "寅", "寅", "丑 寅", "丑 寅"}},
    {"雷公关（勿抱高空或高处爬玩，命带天月二德贵人可解。）",
     {"丑", "午", "子", "子", "戌", "戌", "寅", "寅", "酉", "亥"}},
    {"落井关（勿近水井坑洞。）", {"巳", "子", "申", "戌", "卯", "巳", "子", "申", "戌", "卯"}},
    {"白虎煞（主有血光惊风破相。）", {"酉", "酉", "子", "子", "午", "午", "卯", "卯", "午", "午"}},
    {"断肠关（勿看杀猪、羊、鸡、鸭等宰杀之事恐惊吓。）",
     {"午 未", "午 未", "辰", "辰", "巳", "巳", "寅", "寅", "丑", "丑"}},
    {"铁蛇关（出疹宜小心。）", {"辰", "辰", "未 申", "未 申", "寅", "寅", "戌", "戌", "丑", "丑"}},
    {"鸡飞关（防鸡飞过头、鸡啄等惊吓。）",
     {"丑 酉", "子 巳", "子 巳", "子 巳", "子 巳", "丑 酉", "卯 未 亥", "卯 未 亥", "寅 午 戌",
      "寅 午 戌"}},
    {"取命关（日主旺，则多疾病；日主弱，则难养成。）",
     {"子 辰 申", "子 辰 申", "子 辰 申", "子 辰 申", "卯 未 亥", "卯 未 亥", "卯 未 亥",
      "寅 午 戌", "寅 午 戌", "寅 午 戌"}},
};

constexpr std::array<ChildBarrierTable, 3> kBarrierTables = {{
    {BarrierKey::YearBranch, kYearBarriers, std::size(kYearBarriers)},
    {BarrierKey::MonthBranch, kMonthBarriers, std::size(kMonthBarriers)},
    {BarrierKey::DayStem, kDayBarriers, std::size(kDayBarriers)},
}};

constexpr std::string_view kChildBarriersIntro =
    "此法适用于10岁以下小儿，如有触犯关煞，只需注意安全、小心谨慎，就可免除灾祸。\r\n\r\n"
    "※犯有以下关煞：\r\n\r\n";

// ---- 李氏四柱量化 -----------------------------------------------------------------------
// Month factors F by month branch (rows 子 … 亥) and element (水 木 火 土 金).
constexpr float kElementFactor[12][5] = {
    {2.0f, 1.414f, 0.5f, 0.707f, 1.0f},        // 子
    {1.041f, 0.898f, 0.821f, 1.512f, 1.348f},  // 丑
    {0.862f, 1.571f, 1.548f, 0.924f, 0.716f},  // 寅
    {1.0f, 2.0f, 1.414f, 0.5f, 0.707f},        // 卯
    {0.8f, 1.166f, 1.074f, 1.421f, 1.161f},    // 辰
    {0.716f, 0.862f, 1.571f, 1.548f, 0.924f},  // 巳
    {0.645f, 0.912f, 1.7f, 1.59f, 0.774f},     // 午
    {0.612f, 0.924f, 1.341f, 1.674f, 1.069f},  // 未
    {1.498f, 0.795f, 0.674f, 1.012f, 1.641f},  // 申
    {1.414f, 0.5f, 0.707f, 1.0f, 2.0f},        // 酉
    {0.795f, 0.674f, 1.012f, 1.641f, 1.498f},  // 戌
    {1.7f, 1.59f, 0.774f, 0.645f, 0.912f},     // 亥
};

// A hidden stem and its part of the branch: a weight out of 100 (李氏), or a share in
// tenths (其他).
struct HiddenPart {
    int stem;  // StemIndex
    int amount;
};
using BranchParts = std::array<HiddenPart, 3>;  // in the stored order; amount -1 ends

constexpr HiddenPart kEnd{0, -1};

// Hidden-stem weights by BranchIndex (亥 first), in the stored order of the hidden stems.
constexpr std::array<BranchParts, 12> kElementWeights = {{
    {{{Stem("甲"), 30}, {Stem("壬"), 70}, kEnd}},              // 亥
    {{{Stem("癸"), 100}, kEnd, kEnd}},                         // 子
    {{{Stem("癸"), 30}, {Stem("辛"), 10}, {Stem("己"), 60}}},  // 丑
    {{{Stem("甲"), 60}, {Stem("丙"), 30}, {Stem("戊"), 10}}},  // 寅
    {{{Stem("乙"), 100}, kEnd, kEnd}},                         // 卯
    {{{Stem("乙"), 30}, {Stem("戊"), 60}, {Stem("癸"), 10}}},  // 辰
    {{{Stem("庚"), 10}, {Stem("丙"), 60}, {Stem("戊"), 30}}},  // 巳
    {{{Stem("己"), 30}, {Stem("丁"), 70}, kEnd}},              // 午
    {{{Stem("乙"), 10}, {Stem("己"), 60}, {Stem("丁"), 30}}},  // 未
    {{{Stem("戊"), 10}, {Stem("庚"), 60}, {Stem("壬"), 30}}},  // 申
    {{{Stem("辛"), 100}, kEnd, kEnd}},                         // 酉
    {{{Stem("辛"), 30}, {Stem("丁"), 10}, {Stem("戊"), 60}}},  // 戌
}};

// ---- 其他四柱量化 -----------------------------------------------------------------------
// Stem factors P by month branch (rows 子 … 亥) and stem pair (甲乙 丙丁 戊己 庚辛 壬癸).
constexpr float kStemFactor[12][5] = {
    {1.2f, 1.0f, 1.0f, 1.0f, 1.2f},      // 子
    {1.06f, 1.0f, 1.1f, 1.14f, 1.1f},    // 丑
    {1.14f, 1.2f, 1.06f, 1.0f, 1.0f},    // 寅
    {1.2f, 1.2f, 1.0f, 1.0f, 1.0f},      // 卯
    {1.1f, 1.06f, 1.1f, 1.1f, 1.04f},    // 辰
    {1.0f, 1.14f, 1.14f, 1.06f, 1.06f},  // 巳
    {1.0f, 1.2f, 1.2f, 1.0f, 1.0f},      // 午
    {1.04f, 1.1f, 1.16f, 1.1f, 1.0f},    // 未
    {1.06f, 1.0f, 1.0f, 1.14f, 1.2f},    // 申
    {1.0f, 1.0f, 1.0f, 1.2f, 1.2f},      // 酉
    {1.0f, 1.04f, 1.14f, 1.16f, 1.06f},  // 戌
    {1.2f, 1.0f, 1.0f, 1.0f, 1.14f},     // 亥
};

// Hidden-stem shares in tenths by BranchIndex (亥 first), in the stored order.
constexpr std::array<BranchParts, 12> kHiddenShares = {{
    {{{Stem("甲"), 3}, {Stem("壬"), 7}, kEnd}},             // 亥
    {{{Stem("癸"), 10}, kEnd, kEnd}},                       // 子
    {{{Stem("癸"), 3}, {Stem("辛"), 2}, {Stem("己"), 5}}},  // 丑
    {{{Stem("甲"), 7}, {Stem("丙"), 3}, {Stem("戊"), 0}}},  // 寅
    {{{Stem("乙"), 10}, kEnd, kEnd}},                       // 卯
    {{{Stem("乙"), 3}, {Stem("戊"), 5}, {Stem("癸"), 2}}},  // 辰
    {{{Stem("庚"), 3}, {Stem("丙"), 7}, {Stem("戊"), 0}}},  // 巳
    {{{Stem("己"), 0}, {Stem("丁"), 10}, kEnd}},            // 午
    {{{Stem("乙"), 2}, {Stem("己"), 5}, {Stem("丁"), 3}}},  // 未
    {{{Stem("戊"), 0}, {Stem("庚"), 7}, {Stem("壬"), 3}}},  // 申
    {{{Stem("辛"), 10}, kEnd, kEnd}},                       // 酉
    {{{Stem("辛"), 3}, {Stem("丁"), 2}, {Stem("戊"), 5}}},  // 戌
}};

// The hidden-stem factors that are not the product of share and stem factor.
struct FactorException {
    int branch;
    int stem;
    int month;
    float value;
};
constexpr FactorException kFactorExceptions[] = {
    {Branch("亥"), Stem("壬"), Branch("戌"), 0.724f},
    {Branch("丑"), Stem("辛"), Branch("辰"), 0.23f},
    {Branch("丑"), Stem("辛"), Branch("酉"), 0.248f},
    {Branch("寅"), Stem("丙"), Branch("戌"), 0.342f},
    {Branch("寅"), Stem("丙"), Branch("亥"), 0.318f},
    {Branch("辰"), Stem("戊"), Branch("巳"), 0.6f},
    {Branch("辰"), Stem("癸"), Branch("巳"), 0.2f},
    {Branch("巳"), Stem("庚"), Branch("巳"), 0.3f},
    {Branch("巳"), Stem("丙"), Branch("巳"), 0.84f},
    {Branch("巳"), Stem("丙"), Branch("未"), 0.798f},
    {Branch("巳"), Stem("丙"), Branch("亥"), 0.742f},
    {Branch("午"), Stem("丁"), Branch("亥"), 1.06f},
    {Branch("未"), Stem("丁"), Branch("亥"), 0.318f},
    {Branch("戌"), Stem("丁"), Branch("亥"), 0.212f},
};

// Raw yin-yang values by StemIndex (癸 first) and by BranchIndex (亥 first).
constexpr int kStemYinYang[10] = {-7, 3, 1, 7, 5, 1, -1, -1, -3, -5};
constexpr int kBranchYinYang[12] = {-5, -7, -6, 3, 1, 2, 7, 5, 6, -1, -3, -2};

// The twelve yin-yang levels, highest first, with their members as the view names them.
struct YinYangLevel {
    int value;
    std::string_view members;
};
constexpr YinYangLevel kYinYangLevels[] = {
    {7, "丙、巳"},      {6, "未"},  {5, "丁、午"},  {3, "甲、寅"},  {2, "辰"},  {1, "乙、戊、卯"},
    {-1, "己、庚、申"}, {-2, "戌"}, {-3, "辛、酉"}, {-5, "壬、亥"}, {-6, "丑"}, {-7, "癸、子"},
};

constexpr std::string_view kYinYangTable =
    "阴阳原值表：\r\n+7=丙、巳\r\n+6=未\r\n+5=丁、午\r\n+3=甲、寅\r\n+2=辰\r\n+1=乙、戊、卯\r\n"
    "-1=己、庚、申\r\n-2=戌\r\n-3=辛、酉\r\n-5=壬、亥\r\n-6=丑\r\n-7=癸、子\r\n";

// The element of the season of a month branch: 水 for 亥 子 丑, 木 for 寅 卯 辰, 火 for
// 巳 午 未, 金 for 申 酉 戌 (BranchIndex runs 亥 子 丑 寅 …, so three at a time).
constexpr int SeasonElement(int monthBranch) {
    constexpr int kSeason[4] = {0, 1, 2, 4};
    return kSeason[static_cast<std::size_t>(monthBranch / 3)];
}

// The sums, total, mean and the two kinds of an element view. The variables are single
// precision; every step is worked in extended precision, where the products and sums of
// these factors are exact, and rounded once when it is stored (so a weight times a
// factor is the exact product of the stored factor, and a constant such as 0.2 or 1.2
// is the double nearest to it).
using Wide = long double;

struct Totals {
    float total = 0;  // T
    float mean = 0;   // A = T × 0.2
    float same = 0;   // G: the day's element and the element that generates it
    float other = 0;  // K: the three other elements
};
Totals TotalsOf(const ElementSums& s, int dayElement) {
    Totals t;
    Wide total = 0;
    for (const float v : s) total += v;
    t.total = static_cast<float>(total);
    t.mean = static_cast<float>(static_cast<Wide>(t.total) * 0.2);
    const auto de = static_cast<std::size_t>(dayElement);
    const auto mother = static_cast<std::size_t>((dayElement + 4) % 5);
    t.same = static_cast<float>(static_cast<Wide>(s[de]) + s[mother]);
    Wide other = 0;
    for (std::size_t e = 0; e < 5; ++e) {
        if (e != de && e != mother) other += s[e];
    }
    t.other = static_cast<float>(other);
    return t;
}
// part / whole × 100, unrounded.
double Percent(float part, float whole) {
    return static_cast<double>(static_cast<Wide>(part) / whole * 100);
}
void Add(float& sum, Wide amount) {
    sum = static_cast<float>(sum + amount);
}

std::string NameAndPillars(const ChartRecord& r) {
    auto stem = [&](Pillar p) { return std::string(cal::StemName(StemAt(r, p))); };
    auto branch = [&](Pillar p) { return std::string(cal::BranchName(BranchAt(r, p))); };
    std::string text = Format("命主：%s\r\n\r\n", r.birthInput.name.c_str());
    text +=
        Format("四柱：%s%s  %s%s  %s%s  %s%s\r\n\r\n", stem(kYear).c_str(), branch(kYear).c_str(),
               stem(kMonth).c_str(), branch(kMonth).c_str(), stem(kDay).c_str(),
               branch(kDay).c_str(), stem(kHour).c_str(), branch(kHour).c_str());
    return text;
}

}  // namespace

// ---- 年月日时断命 ------------------------------------------------------------------------

std::string HourVerdictLines(std::string_view hourText) {
    const auto first = hourText.find('*');
    const auto second = first == std::string_view::npos ? first : hourText.find('*', first + 1);
    auto piece = [&](std::size_t from, std::size_t to) {
        if (from == std::string_view::npos || from > hourText.size()) return std::string_view{};
        return hourText.substr(from, to == std::string_view::npos ? to : to - from);
    };
    std::string text(piece(0, first));
    text += "\r\n    ";
    text += piece(first == std::string_view::npos ? first : first + 1, second);
    text += "\r\n    ";
    text += piece(second == std::string_view::npos ? second : second + 1, std::string_view::npos);
    return text;
}

std::string DateVerdictText(const ChartRecord& record) {
    using resources::StringResource;
    const int year = record.pillars[kYear];
    std::string text = "★" + PillarName(record, kYear) + "年生:";
    text += StringResource(kYearVerdictBase + year);
    text += "\r\n\r\n●";
    text += StringResource(kMonthVerdictBase + record.lunarDate.month);
    text += "\r\n\r\n●";
    text += StringResource(kDayVerdictBase + record.lunarDate.day);
    text += "\r\n\r\n●";
    text += HourVerdictLines(StringResource(kHourVerdictBase + BranchAt(record, kHour)));
    return text;
}

// ---- 鬼谷子两头钳 ------------------------------------------------------------------------

std::pair<int, int> TwoEndsPincerIds(const ChartRecord& record) {
    const int ys = StemAt(record, kYear);
    const int hs = StemAt(record, kHour);
    const int pair = static_cast<int>(FromZi(BranchAt(record, kHour))) / 2;  // 子丑 0 … 戌亥 5
    return {8600 + 60 * ys + 6 * hs + pair, 9200 + 10 * ys + hs};
}

std::string TwoEndsPincerText(const ChartRecord& record) {
    const auto [first, second] = TwoEndsPincerIds(record);
    std::string text(resources::StringResource(first));
    text += resources::StringResource(second);
    return text;
}

// ---- 六十甲子性格断 ----------------------------------------------------------------------

std::string CycleSection(std::string_view knowledge, int cycle) {
    const std::string key = "[" + std::to_string(cycle) + "]";
    std::string text;
    bool copying = false;
    while (!knowledge.empty()) {
        const auto end = knowledge.find("\r\n");
        std::string_view line = knowledge.substr(0, end);
        knowledge.remove_prefix(end == std::string_view::npos ? knowledge.size() : end + 2);
        // Trimmed of blanks and control characters at both ends.
        while (!line.empty() && static_cast<unsigned char>(line.front()) <= ' ') {
            line.remove_prefix(1);
        }
        while (!line.empty() && static_cast<unsigned char>(line.back()) <= ' ') {
            line.remove_suffix(1);
        }
        if (line.empty()) continue;
        if (!copying) {
            copying = line == key;
            continue;
        }
        if (line.find("[end]") != std::string_view::npos) break;
        text += line;
        text += "\r\n\r\n";
    }
    return text;
}

std::string CyclePersonalityText(const ChartRecord& record) {
    return CycleSection(resources::KnowledgeText("jiaziduan"), record.pillars[kYear]);
}

// ---- 小儿关煞 ----------------------------------------------------------------------------

const std::array<ChildBarrierTable, 3>& ChildBarrierTables() {
    return kBarrierTables;
}

bool MeetsChildBarrier(const ChartRecord& record, BarrierKey key, const ChildBarrier& barrier) {
    std::size_t column = 0;
    switch (key) {
        case BarrierKey::YearBranch:
            column = FromZi(BranchAt(record, kYear));
            break;
        case BarrierKey::MonthBranch:
            column = FromZi(BranchAt(record, kMonth));
            break;
        case BarrierKey::DayStem:
            column = FromJia(StemAt(record, kDay));
            break;
    }
    // The cell names the hours; a name is one character, so a find cannot match across two.
    return barrier.hours[column].find(cal::BranchName(BranchAt(record, kHour))) !=
           std::string_view::npos;
}

std::string ChildBarriersText(const ChartRecord& record) {
    std::string text(kChildBarriersIntro);
    for (const auto& table : kBarrierTables) {
        for (std::size_t i = 0; i < table.count; ++i) {
            if (!MeetsChildBarrier(record, table.key, table.barriers[i])) continue;
            text += "◆";
            text += table.barriers[i].line;
            text += "\r\n";
        }
    }
    return text;
}

// ---- 李氏四柱量化 ------------------------------------------------------------------------

float ElementMonthFactor(int monthBranch, int element) {
    return kElementFactor[FromZi(monthBranch)][static_cast<std::size_t>(element)];
}

int ElementHiddenWeight(int branch, int k) {
    if (k < 0 || k >= 3) return 0;
    const auto& part =
        kElementWeights[static_cast<std::size_t>(branch)][static_cast<std::size_t>(k)];
    return part.amount < 0 ? 0 : part.amount;
}

ElementSums ElementQuantitySums(const ChartRecord& record) {
    ElementSums s{};
    const int month = BranchAt(record, kMonth);
    auto add = [&](int stem, int weight) {
        const int e = cal::StemElement(stem);
        Add(s[static_cast<std::size_t>(e)],
            weight * static_cast<Wide>(ElementMonthFactor(month, e)));
    };
    for (const Pillar p : chart::kPillars) {
        add(StemAt(record, p), 100);
        for (const auto& part : kElementWeights[static_cast<std::size_t>(BranchAt(record, p))]) {
            if (part.amount > 0) add(part.stem, part.amount);
        }
    }
    return s;
}

std::string ElementQuantityText(const ChartRecord& record) {
    const ElementSums s = ElementQuantitySums(record);
    const Totals t = TotalsOf(s, cal::StemElement(StemAt(record, kDay)));
    std::string text = NameAndPillars(record);
    text += Format("五行总分：%0.1f，平均分：%0.1f\r\n\r\n", static_cast<double>(t.total),
                   static_cast<double>(t.mean));
    for (int e = 0; e < 5; ++e) {
        const float v = s[static_cast<std::size_t>(e)];
        text += Format("%s：%0.1f，平均比%0.2f％，占%0.2f％\r\n",
                       std::string(cal::ElementName(e)).c_str(), static_cast<double>(v),
                       Percent(v, t.mean), Percent(v, t.total));
    }
    text += Format("\r\n己生助力量：%0.1f，占%0.2f％\r\n", static_cast<double>(t.same),
                   Percent(t.same, t.total));
    text += Format("克泄耗力量：%0.1f，占%0.2f％\r\n", static_cast<double>(t.other),
                   Percent(t.other, t.total));
    return text;
}

// ---- 其他四柱量化 ------------------------------------------------------------------------

float BalanceStemFactor(int monthBranch, int stem) {
    // Columns 甲乙 丙丁 戊己 庚辛 壬癸: elements 木 火 土 金 水.
    const auto column = static_cast<std::size_t>((cal::StemElement(stem) + 4) % 5);
    return kStemFactor[FromZi(monthBranch)][column];
}

float BalanceHiddenFactor(int branch, int k, int monthBranch) {
    if (k < 0 || k >= 3) return 0;
    const auto& part = kHiddenShares[static_cast<std::size_t>(branch)][static_cast<std::size_t>(k)];
    if (part.amount < 0) return 0;
    for (const auto& x : kFactorExceptions) {
        if (x.branch == branch && x.stem == part.stem && x.month == monthBranch) return x.value;
    }
    // Tenths times hundredths: the product in thousandths, then the nearest float.
    const long hundredths =
        std::lround(static_cast<double>(BalanceStemFactor(monthBranch, part.stem)) * 100.0);
    return static_cast<float>(static_cast<double>(part.amount * hundredths) / 1000.0);
}

ElementSums BalanceQuantitySums(const ChartRecord& record) {
    ElementSums s{};
    const int month = BranchAt(record, kMonth);
    for (const Pillar p : chart::kPillars) {
        const int stem = StemAt(record, p);
        Add(s[static_cast<std::size_t>(cal::StemElement(stem))], BalanceStemFactor(month, stem));
        const int branch = BranchAt(record, p);
        const auto& parts = kHiddenShares[static_cast<std::size_t>(branch)];
        for (int k = 0; k < 3; ++k) {
            const auto& part = parts[static_cast<std::size_t>(k)];
            if (part.amount < 0) break;
            const float q = BalanceHiddenFactor(branch, k, month);
            if (q >= 0.01f) Add(s[static_cast<std::size_t>(cal::StemElement(part.stem))], q);
        }
    }
    return s;
}

float YinYangValue(const ChartRecord& record) {
    const int season = SeasonElement(BranchAt(record, kMonth));
    float v = 0;
    for (const Pillar p : chart::kPillars) {
        const int stem = StemAt(record, p);
        const int branch = BranchAt(record, p);
        const int stemRaw = kStemYinYang[stem];
        const int branchRaw = kBranchYinYang[branch];
        // A stem counts as its own element (戊 and 己 never match a season); a branch as
        // the season it belongs to, which is its own element except for the four earth
        // branches 丑 辰 未 戌 (taken as 水 木 火 金).
        Add(v, cal::StemElement(stem) == season ? stemRaw * static_cast<Wide>(1.2) : stemRaw);
        Add(v, SeasonElement(branch) == season ? branchRaw * static_cast<Wide>(1.2) : branchRaw);
    }
    return v;
}

std::string ClimateGodLine(float value) {
    for (std::size_t i = 0; i + 1 < std::size(kYinYangLevels); ++i) {
        const auto& upper = kYinYangLevels[i];
        const auto& lower = kYinYangLevels[i + 1];
        if (static_cast<float>(upper.value) > value && value >= static_cast<float>(lower.value)) {
            return "，" + std::string(upper.members) + "、" + std::string(lower.members) +
                   "为调候用神\r\n\r\n";
        }
    }
    return "，无调候用神\r\n\r\n";
}

std::string BalanceQuantityText(const ChartRecord& record) {
    const ElementSums s = BalanceQuantitySums(record);
    const int de = cal::StemElement(StemAt(record, kDay));
    const Totals t = TotalsOf(s, de);
    std::string text = NameAndPillars(record);
    text += Format("五行总数值：%0.1f，平均数值：%0.1f\r\n\r\n", static_cast<double>(t.total),
                   static_cast<double>(t.mean));
    for (int e = 0; e < 5; ++e) {
        const float v = s[static_cast<std::size_t>(e)];
        text += Format("%s：%0.2f，平均比%0.2f％，占%0.2f％\r\n",
                       std::string(cal::ElementName(e)).c_str(), static_cast<double>(v),
                       Percent(v, t.mean), Percent(v, t.total));
    }
    text += Format("\r\n同类数值：%0.2f，占%0.2f％\r\n", static_cast<double>(t.same),
                   Percent(t.same, t.total));
    text += Format("异类数值：%0.2f，占%0.2f％\r\n", static_cast<double>(t.other),
                   Percent(t.other, t.total));
    auto name = [&](int offset) { return std::string(cal::ElementName((de + offset) % 5)); };
    if (t.same >= t.other) {
        text += "同类比异类数值大，日主强，";
        text += "以" + name(1) + "、" + name(2) + "、" + name(3) + "为喜用（此为平衡用神）\r\n\r\n";
    } else {
        text += "同类比异类数值小，日主弱，";
        text += "以" + name(0) + "、" + name(4) + "为喜用（此为平衡用神）\r\n\r\n";
    }
    const float v = YinYangValue(record);
    text += Format("阴阳值：%0.1f", static_cast<double>(v));
    text += ClimateGodLine(v);
    text += kYinYangTable;
    return text;
}

// ---- the views by name ----------------------------------------------------------------------

const std::array<FurtherView, 6>& FurtherViews() {
    static const std::array<FurtherView, 6> views = {{
        {"date", "年月日时断命", DateVerdictText},
        {"two-ends", "鬼谷子两头钳", TwoEndsPincerText},
        {"cycle", "六十甲子性格断", CyclePersonalityText},
        {"children", "小儿关煞", ChildBarriersText},
        {"elements", "李氏四柱量化", ElementQuantityText},
        {"balance", "其他四柱量化", BalanceQuantityText},
    }};
    return views;
}

}  // namespace bazi::report
