#include "chart/Spirits.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "calendar/CYiDate.h"
#include "calendar/Names.h"
#include "chart/ChartFacts.h"
#include "resources/Strings.h"

namespace bazi::chart {

namespace {

namespace cal = bazi::calendar;

inline constexpr int kHintSpirits = 900;  // string resource: the closing hint of the block
inline constexpr int kNotCounted = -1;    // a spirit that is printed but has no slot

constexpr int FloorMod(int a, int m) {
    const int r = a % m;
    return r < 0 ? r + m : r;
}

template <typename T, std::size_t N>
const T& At(const std::array<T, N>& table, int index) {
    return table[static_cast<std::size_t>(index)];
}

// True when `name` (one or two characters) is among the names of `list`. Lists hold
// single names or stem-branch pairs, so a match never straddles two entries.
bool Listed(std::string_view list, std::string_view name) {
    return !name.empty() && list.find(name) != std::string_view::npos;
}

int BranchOf(std::string_view name) {
    for (int b = 0; b < cal::kBranches; ++b) {
        if (cal::BranchName(b) == name) return b;
    }
    return 0;
}

std::string PillarName(int cycle) {
    std::string name(cal::StemName(cal::CycleStem(cycle)));
    name += cal::BranchName(cal::CycleBranch(cycle));
    return name;
}

// The season of a branch: 0 亥子丑, 1 寅卯辰, 2 巳午未, 3 申酉戌.
constexpr int SeasonOf(int branch) {
    return branch / 3;
}

// The trine (三合局) of a branch: 0 申子辰, 1 亥卯未, 2 寅午戌, 3 巳酉丑.
constexpr std::array<std::string_view, 4> kTrines = {"申子辰", "亥卯未", "寅午戌", "巳酉丑"};

int TrineOf(int branch) {
    for (int t = 0; t < 4; ++t) {
        if (Listed(At(kTrines, t), cal::BranchName(branch))) return t;
    }
    return 0;
}

// ---- tables by day stem (癸 甲 乙 丙 丁 戊 己 庚 辛 壬) --------------------------------
using ByStem = std::array<std::string_view, cal::kStems>;

constexpr ByStem kTianYiByStem = {"卯巳", "丑未", "子申", "亥酉", "亥酉",
                                  "丑未", "子申", "寅午", "寅午", "卯巳"};
constexpr ByStem kTaiJiByStem = {"巳申",     "子午",     "子午", "酉卯", "酉卯",
                                 "丑辰未戌", "丑辰未戌", "寅亥", "寅亥", "巳申"};
constexpr ByStem kFuXingByStem = {"丑卯", "子寅", "丑卯", "子寅", "亥",
                                  "申",   "未",   "午",   "巳",   "辰"};
constexpr ByStem kWenChangByStem = {"卯", "巳午", "巳午", "申", "酉", "申", "酉", "亥", "子", "寅"};
constexpr ByStem kGuoYinByStem = {"申", "戌", "亥", "丑", "寅", "丑", "寅", "辰", "巳", "未"};
constexpr ByStem kLuShenByStem = {"子", "寅", "卯", "巳", "午", "巳", "午", "申", "酉", "亥"};
constexpr ByStem kYangRenByStem = {"亥", "卯", "寅", "午", "巳", "午", "巳", "酉", "申", "子"};
constexpr ByStem kCiGuanByStem = {"壬戌", "庚寅", "辛卯", "乙巳", "戊午",
                                  "丁巳", "庚午", "壬申", "癸酉", "癸亥"};

// ---- tables by month ---------------------------------------------------------------
// 天德, from the 寅 month to the 丑 month: a stem or a branch.
constexpr std::array<std::string_view, 12> kTianDeByMonth = {"丁", "申", "壬", "辛", "亥", "甲",
                                                             "癸", "寅", "丙", "乙", "巳", "庚"};
// 月德 by the trine of the month branch: 申子辰 亥卯未 寅午戌 巳酉丑.
constexpr std::array<std::string_view, 4> kYueDeByTrine = {"壬", "甲", "丙", "庚"};

// ---- the seven group spirits -------------------------------------------------------
struct GroupSpirit {
    std::string_view name;
    int slot;
    std::array<std::string_view, 4> branch;  // by trine: 申子辰 亥卯未 寅午戌 巳酉丑
};

constexpr std::array<GroupSpirit, 7> kGroupSpirits = {{
    {"驿马", kYiMa, {"寅", "巳", "申", "亥"}},
    {"华盖", kHuaGai, {"辰", "未", "戌", "丑"}},
    {"将星", kJiangXing, {"子", "卯", "午", "酉"}},
    {"桃花", kTaoHua, {"酉", "子", "卯", "午"}},
    {"劫煞", kJieSha, {"巳", "申", "亥", "寅"}},
    {"灾煞", kZaiSha, {"午", "酉", "子", "卯"}},
    {"亡神", kWangShen, {"亥", "寅", "巳", "申"}},
}};

// The group spirit that branch `branch` carries seen from `reference`, or null.
const GroupSpirit* GroupSpiritOf(int reference, int branch) {
    const int trine = TrineOf(reference);
    for (const GroupSpirit& spirit : kGroupSpirits) {
        if (At(spirit.branch, trine) == cal::BranchName(branch)) return &spirit;
    }
    return nullptr;
}

// ---- tables by season (亥子丑 寅卯辰 巳午未 申酉戌) -------------------------------------
using BySeason = std::array<std::string_view, 4>;

constexpr BySeason kGuChenBySeason = {"寅", "巳", "申", "亥"};  // by the year branch
constexpr BySeason kGuaSuBySeason = {"戌", "丑", "辰", "未"};
constexpr BySeason kTianSheBySeason = {"甲子", "戊寅", "甲午", "戊申"};  // by the month branch
constexpr BySeason kSiFeiBySeason = {"丙午 丁巳", "庚申 辛酉", "壬子 癸亥", "甲寅 乙卯"};

// 童子 by the month branch: 子寅 in spring and autumn, 卯辰未 in winter and summer.
constexpr BySeason kTongZiByMonth = {"卯辰未", "子寅", "卯辰未", "子寅"};
// 童子 by the element of the year pillar's sound element: 水 木 火 土 金.
constexpr std::array<std::string_view, cal::kElements> kTongZiBySound = {"酉戌", "卯午", "酉戌",
                                                                         "辰巳", "卯午"};

// 学堂 by the element of the day stem: 水 木 火 土 金.
constexpr std::array<std::string_view, cal::kElements> kXueTangByElement = {"甲申", "己亥", "丙寅",
                                                                            "戊申", "辛巳"};

// ---- day signs -----------------------------------------------------------------------
constexpr std::string_view kKuiGangDays = "壬辰 庚戌 戊戌 庚辰";
constexpr std::string_view kJinShenDays = "乙丑 己巳 癸酉";
constexpr std::string_view kYinYangChaCuoDays =
    "丙子 丙午 丁丑 丁未 戊寅 戊申 辛卯 辛酉 壬辰 壬戌 癸巳 癸亥";
constexpr std::string_view kShiEDaBaiDays = "甲辰 乙巳 壬申 丙申 丁亥 庚辰 戊戌 辛巳 己丑 癸亥";
constexpr std::string_view kGuLuanPillars = "乙巳 丁巳 辛亥 戊申 壬寅 戊午 壬子 丙午";

// ---- the three wonders, 德秀 and 拱禄 ------------------------------------------------
struct Wonder {
    std::string_view stems;  // three stems in pillar order
    std::string_view line;
};
constexpr std::array<Wonder, 3> kWonders = {{
    {"甲戊庚", "  ☆命带天上三奇\r\n"},
    {"乙丙丁", "  ☆命带地下三奇\r\n"},
    {"壬癸辛", "  ☆命带人中三奇\r\n"},
}};

// 德秀 by the month branch: one 德 stem of `de` and both 秀 stems of `xiu` among the
// four stems. The months of 申子辰 have two ways.
struct DeXiuWay {
    std::string_view months;
    std::string_view de;   // either of two stems
    std::string_view xiu;  // both of two stems
};
constexpr std::array<DeXiuWay, 5> kDeXiuWays = {{
    {"申子辰", "壬癸", "丙辛"},
    {"申子辰", "戊己", "甲己"},
    {"亥卯未", "甲乙", "丁壬"},
    {"寅午戌", "丙丁", "戊癸"},
    {"巳酉丑", "庚辛", "乙庚"},
}};

// 拱禄: day and hour pillars that enclose the day stem's 禄.
constexpr std::array<std::array<std::string_view, 2>, 5> kGongLuPairs = {{
    {"癸亥", "癸丑"},
    {"癸丑", "癸亥"},
    {"丁巳", "丁未"},
    {"己未", "己巳"},
    {"戊辰", "戊午"},
}};

// ---- the chart as the rules see it ---------------------------------------------------
struct Chart {
    std::array<int, 4> cycle{};
    int dayStem = 0;
    int dayElement = 0;
    int dayBranch = 0;
    int yearBranch = 0;
    int monthBranch = 0;
    bool forward = false;  // a man of a yang year or a woman of a yin year
    int yearSound = 0;     // element of the year pillar's sound element
    std::array<int, 2> voidBranches{};
};

enum PillarIndex : int { kYear = 0, kMonth = 1, kDay = 2, kHour = 3 };

// One pillar as the rules walk it, with the list they write into.
class Pillar {
  public:
    Pillar(int index, int cycle, std::array<std::uint8_t, kSpiritSlots>& count)
        : index_(index),
          stem_(cal::CycleStem(cycle)),
          branch_(cal::CycleBranch(cycle)),
          name_(PillarName(cycle)),
          count_(count) {}

    int index() const { return index_; }
    int branch() const { return branch_; }
    std::string_view stemName() const { return cal::StemName(stem_); }
    std::string_view branchName() const { return cal::BranchName(branch_); }
    const std::string& name() const { return name_; }
    const std::string& list() const { return list_; }

    // The branch is among the names of `list`.
    bool BranchIn(std::string_view list) const { return Listed(list, branchName()); }

    void Add(std::string_view spirit, int slot) {
        list_ += spirit;
        list_ += ' ';
        if (slot != kNotCounted) ++count_[static_cast<std::size_t>(slot)];
    }
    void AddWhen(bool holds, std::string_view spirit, int slot) {
        if (holds) Add(spirit, slot);
    }

  private:
    int index_;
    int stem_;
    int branch_;
    std::string name_;
    std::string list_;
    std::array<std::uint8_t, kSpiritSlots>& count_;
};

// 天乙, 太极: branches by the day stem.
void NoblesByDayStem(const Chart& c, Pillar& p) {
    p.AddWhen(p.BranchIn(At(kTianYiByStem, c.dayStem)), "天乙", kTianYi);
    p.AddWhen(p.BranchIn(At(kTaiJiByStem, c.dayStem)), "太极", kTaiJi);
}

// 月德, 天德: by the month branch.
void VirtuesOfMonth(const Chart& c, Pillar& p) {
    p.AddWhen(At(kYueDeByTrine, TrineOf(c.monthBranch)) == p.stemName(), "月德", kYueDe);
    const std::string_view tianDe = At(kTianDeByMonth, FloorMod(c.monthBranch - 3, 12));
    p.AddWhen(tianDe == p.branchName() || tianDe == p.stemName(), "天德", kTianDe);
}

// 福星, 文昌, 国印: branches by the day stem.
void StarsByDayStem(const Chart& c, Pillar& p) {
    p.AddWhen(p.BranchIn(At(kFuXingByStem, c.dayStem)), "福星", kNotCounted);
    p.AddWhen(p.BranchIn(At(kWenChangByStem, c.dayStem)), "文昌", kWenChang);
    p.AddWhen(p.BranchIn(At(kGuoYinByStem, c.dayStem)), "国印", kNotCounted);
}

// The seven group spirits: once from the day branch (not on the day pillar), once
// from the year branch (not on the year pillar), never the same spirit twice.
void GroupSpirits(const Chart& c, Pillar& p) {
    const GroupSpirit* byDay = nullptr;
    if (p.index() != kDay) {
        byDay = GroupSpiritOf(c.dayBranch, p.branch());
        if (byDay != nullptr) p.Add(byDay->name, byDay->slot);
    }
    if (p.index() != kYear) {
        const GroupSpirit* byYear = GroupSpiritOf(c.yearBranch, p.branch());
        if (byYear != nullptr && byYear != byDay) p.Add(byYear->name, byYear->slot);
    }
}

// 勾煞, 绞煞, 大耗: counted from the year branch, not on the year pillar.
void HooksAndWaste(const Chart& c, Pillar& p) {
    if (p.index() == kYear) return;
    const int ahead3 = (c.yearBranch + 3) % 12;
    const int ahead9 = (c.yearBranch + 9) % 12;
    p.AddWhen(p.branch() == (c.forward ? ahead3 : ahead9), "勾煞", kGouSha);
    p.AddWhen(p.branch() == (c.forward ? ahead9 : ahead3), "绞煞", kJiaoSha);
    p.AddWhen(p.branch() == (c.yearBranch + (c.forward ? 7 : 5)) % 12, "大耗", kDaHao);
}

// 童子: on the day and hour pillars, by the season of the month or by the year's sound.
void ChildSpirit(const Chart& c, Pillar& p) {
    if (p.index() != kDay && p.index() != kHour) return;
    const bool bySeason = p.BranchIn(At(kTongZiByMonth, SeasonOf(c.monthBranch)));
    const bool bySound = p.BranchIn(At(kTongZiBySound, c.yearSound));
    p.AddWhen(bySeason || bySound, "童子", kTongZi);
}

// 天罗, 地网: by the element of the day stem.
void NetsOfHeavenAndEarth(const Chart& c, Pillar& p) {
    p.AddWhen(c.dayElement == 2 && p.BranchIn("戌亥"), "天罗", kNotCounted);
    p.AddWhen((c.dayElement == 0 || c.dayElement == 3) && p.BranchIn("辰巳"), "地网", kNotCounted);
}

// 学堂, 词馆: whole pillars by the day stem's element and the day stem.
void Learning(const Chart& c, Pillar& p) {
    p.AddWhen(At(kXueTangByElement, c.dayElement) == p.name(), "学堂", kXueTang);
    p.AddWhen(At(kCiGuanByStem, c.dayStem) == p.name(), "词馆", kCiGuan);
}

// 天医: the branch before the month branch.
void Physician(const Chart& c, Pillar& p) {
    p.AddWhen(p.branch() == FloorMod(c.monthBranch - 1, 12), "天医", kNotCounted);
}

// 禄神, 金舆 (two branches after the 禄), 羊刃: by the day stem.
void EmolumentAndBlade(const Chart& c, Pillar& p) {
    const std::string_view lu = At(kLuShenByStem, c.dayStem);
    p.AddWhen(p.branchName() == lu, "禄神", kLuShen);
    p.AddWhen(p.branch() == (BranchOf(lu) + 2) % 12, "金舆", kNotCounted);
    p.AddWhen(p.branchName() == At(kYangRenByStem, c.dayStem), "羊刃", kYangRen);
}

// 孤辰, 寡宿: by the season of the year branch.
void Solitude(const Chart& c, Pillar& p) {
    const int season = SeasonOf(c.yearBranch);
    p.AddWhen(p.branchName() == At(kGuChenBySeason, season), "孤辰", kGuChen);
    p.AddWhen(p.branchName() == At(kGuaSuBySeason, season), "寡宿", kGuaSu);
}

// 空亡: the day pillar's two void branches.
void Void(const Chart& c, Pillar& p) {
    p.AddWhen(p.branch() == c.voidBranches[0] || p.branch() == c.voidBranches[1], "空亡",
              kKongWang);
}

// The spirits of one pillar, rule by rule in their fixed order.
void PillarSpirits(const Chart& c, Pillar& p) {
    NoblesByDayStem(c, p);
    VirtuesOfMonth(c, p);
    StarsByDayStem(c, p);
    GroupSpirits(c, p);
    HooksAndWaste(c, p);
    ChildSpirit(c, p);
    NetsOfHeavenAndEarth(c, p);
    Learning(c, p);
    Physician(c, p);
    EmolumentAndBlade(c, p);
    Solitude(c, p);
    Void(c, p);
}

// The signs of the day pillar itself, after its spirits.
void DaySigns(const Chart& c, Pillar& day) {
    const std::string& name = day.name();
    const int season = SeasonOf(c.monthBranch);
    day.AddWhen(Listed(kKuiGangDays, name), "魁罡", kKuiGang);
    day.AddWhen(Listed(kJinShenDays, name), "金神", kJinShen);
    day.AddWhen(Listed(kYinYangChaCuoDays, name), "阴阳差错", kNotCounted);
    day.AddWhen(At(kTianSheBySeason, season) == name, "天赦", kNotCounted);
    day.AddWhen(Listed(kShiEDaBaiDays, name), "十恶大败", kShiEDaBai);
    day.AddWhen(Listed(At(kSiFeiBySeason, season), name), "四废", kSiFei);
    day.AddWhen(Listed(kGuLuanPillars, name), "孤鸾", kGuLuan);
}

// The three-wonders line, or empty: year-month-day or month-day-hour stems in order.
std::string_view ThreeWonders(const Chart& c) {
    std::string first;
    std::string last;
    for (int k = 0; k < 3; ++k) {
        first += cal::StemName(cal::CycleStem(At(c.cycle, k)));
        last += cal::StemName(cal::CycleStem(At(c.cycle, k + 1)));
    }
    for (const Wonder& wonder : kWonders) {
        if (wonder.stems == first || wonder.stems == last) return wonder.line;
    }
    return {};
}

// Each stem name is one character, three UTF-8 bytes.
std::string_view FirstOf(std::string_view two) {
    return two.substr(0, 3);
}
std::string_view SecondOf(std::string_view two) {
    return two.substr(3);
}

bool HasDeXiu(const Chart& c) {
    std::string stems;
    for (int cycle : c.cycle) stems += cal::StemName(cal::CycleStem(cycle));
    auto has = [&stems](std::string_view stem) { return Listed(stems, stem); };
    for (const DeXiuWay& way : kDeXiuWays) {
        if (!Listed(way.months, cal::BranchName(c.monthBranch))) continue;
        const bool de = has(FirstOf(way.de)) || has(SecondOf(way.de));
        if (de && has(FirstOf(way.xiu)) && has(SecondOf(way.xiu))) return true;
    }
    return false;
}

bool HasGongLu(const Chart& c) {
    const std::string day = PillarName(c.cycle[kDay]);
    const std::string hour = PillarName(c.cycle[kHour]);
    for (const auto& pair : kGongLuPairs) {
        if (pair[0] == day && pair[1] == hour) return true;
    }
    return false;
}

// Western sign of the birth moment: the month of the middle term last passed.
int WesternSignOf(double birthMoment) {
    const cal::CalendarDate date = cal::CYiDate::DateOfJulianDay(birthMoment);
    cal::CalendarDate term;
    int r = cal::CYiDate::MonthTerm(date.year, date.month, 0, term);
    if (birthMoment >= cal::CYiDate::JulianDayOf(term)) ++r;
    return (r + 8) % 12;
}

// Birth palace (命主福元), a nine-palace index [0, 8].
int BirthPalaceOf(int solarYear, int yearPillar, bool male) {
    int y = solarYear;
    if (cal::CYiDate::YearPairOf(y) != yearPillar) --y;
    const int o = FloorMod(y + 1016, 9);
    if (male) {
        const int palace = (19 - o) % 9;
        return palace == 5 ? 2 : palace;
    }
    const int palace = (o + 5) % 9;
    return palace == 5 ? 8 : palace;
}

bool IsEasternPalace(int palace) {
    return palace == 0 || palace == 1 || palace == 3 || palace == 4;
}

}  // namespace

void AppendSpiritsBlock(ChartRecord& record, std::string& text) {
    Chart c;
    for (int k = 0; k < 4; ++k) {
        c.cycle[static_cast<std::size_t>(k)] =
            FloorMod(record.pillars[static_cast<std::size_t>(k)], 60);
    }
    c.dayStem = cal::CycleStem(c.cycle[kDay]);
    c.dayElement = cal::StemElement(c.dayStem);
    c.dayBranch = cal::CycleBranch(c.cycle[kDay]);
    c.yearBranch = cal::CycleBranch(c.cycle[kYear]);
    c.monthBranch = cal::CycleBranch(c.cycle[kMonth]);
    c.forward = (record.birthInput.male != 0) == cal::IsYangStem(cal::CycleStem(c.cycle[kYear]));
    c.yearSound = cal::NayinElement(cal::NayinOf(c.cycle[kYear]));
    c.voidBranches = DayVoidBranches(c.cycle[kDay]);

    for (auto& counts : record.spiritCount) counts.fill(0);
    auto pillar = [&](int k) {
        const auto i = static_cast<std::size_t>(k);
        return Pillar(k, c.cycle[i], record.spiritCount[i]);
    };
    Pillar year = pillar(kYear);
    Pillar month = pillar(kMonth);
    Pillar day = pillar(kDay);
    Pillar hour = pillar(kHour);
    for (Pillar* p : {&year, &month, &day, &hour}) PillarSpirits(c, *p);
    DaySigns(c, day);
    hour.AddWhen(Listed(kGuLuanPillars, hour.name()), "孤鸾", kGuLuan);

    text += "吉神凶煞：\r\n";
    text += "  年柱 " + year.list() + "\r\n";
    text += "  月柱 " + month.list() + "\r\n";
    text += "  日柱 " + day.list() + "\r\n";
    text += "  时柱 " + hour.list() + "\r\n";
    text += ThreeWonders(c);

    std::string marks;
    if (HasDeXiu(c)) {
        marks += "德秀 ";
        record.spiritCount[kYear][kDeXiu] = 1;
    }
    if (HasGongLu(c)) {
        marks += "拱禄 ";
        record.spiritCount[kDay][kGongLu] = 1;
        record.spiritCount[kHour][kGongLu] = 1;
    }
    if (!marks.empty()) text += "  ☆" + marks + "\r\n";

    record.westernSign = static_cast<std::uint8_t>(WesternSignOf(record.birthMoment));
    const int palace =
        BirthPalaceOf(record.solarDate.year, c.cycle[kYear], record.birthInput.male != 0);
    text += "\r\n☆星座：";
    text += cal::WesternSignName(record.westernSign);
    text += "座。 生肖：";
    text += cal::ZodiacName(c.yearBranch);
    text += "。  二十八宿：";
    text += cal::MansionName(cal::CYiDate::MansionOf(record.solarDate));
    text += "。\r\n☆命主福元：";
    text += cal::PalaceName(palace);
    text += IsEasternPalace(palace) ? "宫，属东四命。\r\n\r\n" : "宫，属西四命。\r\n\r\n";

    text += "※";
    text += resources::StringResource(kHintSpirits);
    text += "※\r\n\r\n";
}

}  // namespace bazi::chart
