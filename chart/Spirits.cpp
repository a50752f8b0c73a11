#include "chart/Spirits.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "calendar/CYiDate.h"
#include "calendar/Names.h"
#include "chart/ChartFacts.h"
#include "chart/TextWriter.h"
#include "resources/Strings.h"

namespace bazi::chart {

namespace {

namespace cal = bazi::calendar;

inline constexpr int kHintSpirits = 900;  // string resource: the closing hint of the block
inline constexpr int kNotCounted = -1;    // a spirit that is printed but has no slot
// Bytes the block 吉神凶煞 usually takes.
constexpr std::size_t kSpiritsBlockBytes = 512;

constexpr int FloorMod(int a, int m) {
    const int r = a % m;
    return r < 0 ? r + m : r;
}

template <typename T, std::size_t N>
constexpr const T& At(const std::array<T, N>& table, int index) {
    return table[static_cast<std::size_t>(index)];
}

// ---- names as sets ----------------------------------------------------------------
// The tables below are written with the names of stems, branches and pairs; they are
// read into bit sets when the program is compiled, so that a rule tests one bit: bit
// i of a StemSet is StemIndex i, of a BranchSet BranchIndex i, of a PairSet CycleNumber
// i. Every name is one or two characters of three UTF-8 bytes; blanks part names.
using StemSet = std::uint16_t;
using BranchSet = std::uint16_t;
using PairSet = std::uint64_t;

// Index of the one-character name `name` in a text of one-character names.
consteval int IndexIn(std::string_view names, std::string_view name) {
    for (std::size_t i = 0; i + 3 <= names.size(); i += 3) {
        if (names.substr(i, 3) == name) return static_cast<int>(i / 3);
    }
    throw "a name that the table does not know";
}

consteval int StemIndex(std::string_view name) {
    return IndexIn(cal::kStemText, name);
}
consteval int BranchIndex(std::string_view name) {
    return IndexIn(cal::kBranchText, name);
}
// CycleNumber of a pair name, "甲子".
consteval int PairIndex(std::string_view name) {
    if (name.size() != 6) throw "not a pair name";
    const int stem = StemIndex(name.substr(0, 3));
    const int branch = BranchIndex(name.substr(3));
    if ((stem - branch) % 2 != 0) throw "a stem and a branch that form no pair";
    return stem + 10 * (FloorMod(stem - branch, 12) / 2);
}

// The names of `list`, each of `bytes` bytes, blanks skipped.
template <class Set, class Index>
consteval Set SetOf(std::string_view list, std::size_t bytes, Index index) {
    Set set = 0;
    for (std::size_t i = 0; i < list.size();) {
        if (list[i] == ' ') {
            ++i;
            continue;
        }
        set = static_cast<Set>(set | Set{1} << index(list.substr(i, bytes)));
        i += bytes;
    }
    return set;
}
consteval StemSet Stems(std::string_view list) {
    return SetOf<StemSet>(list, 3, StemIndex);
}
consteval BranchSet Branches(std::string_view list) {
    return SetOf<BranchSet>(list, 3, BranchIndex);
}
consteval PairSet Pairs(std::string_view list) {
    return SetOf<PairSet>(list, 6, PairIndex);
}

// A table of name lists as a table of sets.
template <std::size_t N>
consteval std::array<StemSet, N> Stems(const std::array<std::string_view, N>& lists) {
    std::array<StemSet, N> sets{};
    for (std::size_t i = 0; i < N; ++i) sets[i] = Stems(lists[i]);
    return sets;
}
template <std::size_t N>
consteval std::array<BranchSet, N> Branches(const std::array<std::string_view, N>& lists) {
    std::array<BranchSet, N> sets{};
    for (std::size_t i = 0; i < N; ++i) sets[i] = Branches(lists[i]);
    return sets;
}
template <std::size_t N>
consteval std::array<PairSet, N> Pairs(const std::array<std::string_view, N>& lists) {
    std::array<PairSet, N> sets{};
    for (std::size_t i = 0; i < N; ++i) sets[i] = Pairs(lists[i]);
    return sets;
}
// A table of single branch names as BranchIndex values.
template <std::size_t N>
consteval std::array<int, N> BranchIndices(const std::array<std::string_view, N>& names) {
    std::array<int, N> indices{};
    for (std::size_t i = 0; i < N; ++i) indices[i] = BranchIndex(names[i]);
    return indices;
}

// Bit `index` of a set. The bit is taken with `&`, not `&&`: whether it is set is what
// the rules test, at random, and it is read without a jump of its own.
constexpr bool Has(std::uint64_t set, int index) {
    const bool inSet = index >= 0 && index < 64;
    return inSet & (((set >> (index & 63)) & 1u) != 0);
}

// The season of a branch: 0 亥子丑, 1 寅卯辰, 2 巳午未, 3 申酉戌.
constexpr int SeasonOf(int branch) {
    return branch / 3;
}

using ByStem = std::array<std::string_view, cal::kStems>;
using ByTrine = std::array<std::string_view, 4>;
using BySeason = std::array<std::string_view, 4>;
using ByElement = std::array<std::string_view, cal::kElements>;

// The trine (三合局) of a branch: 0 申子辰, 1 亥卯未, 2 寅午戌, 3 巳酉丑.
constexpr auto kTrines = Branches(ByTrine{"申子辰", "亥卯未", "寅午戌", "巳酉丑"});

// The trine of each branch, looked up rather than searched: the first trine that
// holds the branch.
constexpr auto kTrineOfBranch = [] {
    std::array<int, cal::kBranches> trine{};
    for (int b = 0; b < cal::kBranches; ++b) {
        for (int t = 0; t < 4; ++t) {
            if (Has(At(kTrines, t), b)) {
                trine[static_cast<std::size_t>(b)] = t;
                break;
            }
        }
    }
    return trine;
}();

int TrineOf(int branch) {
    if (branch < 0 || branch >= cal::kBranches) return 0;
    return At(kTrineOfBranch, branch);
}

// ---- tables by day stem (癸 甲 乙 丙 丁 戊 己 庚 辛 壬) --------------------------------
constexpr auto kTianYiByStem = Branches(
    ByStem{"卯巳", "丑未", "子申", "亥酉", "亥酉", "丑未", "子申", "寅午", "寅午", "卯巳"});
constexpr auto kTaiJiByStem = Branches(
    ByStem{"巳申", "子午", "子午", "酉卯", "酉卯", "丑辰未戌", "丑辰未戌", "寅亥", "寅亥", "巳申"});
constexpr auto kFuXingByStem =
    Branches(ByStem{"丑卯", "子寅", "丑卯", "子寅", "亥", "申", "未", "午", "巳", "辰"});
constexpr auto kWenChangByStem =
    Branches(ByStem{"卯", "巳午", "巳午", "申", "酉", "申", "酉", "亥", "子", "寅"});
constexpr auto kGuoYinByStem =
    Branches(ByStem{"申", "戌", "亥", "丑", "寅", "丑", "寅", "辰", "巳", "未"});
constexpr auto kLuShenByStem =
    BranchIndices(ByStem{"子", "寅", "卯", "巳", "午", "巳", "午", "申", "酉", "亥"});
constexpr auto kYangRenByStem =
    BranchIndices(ByStem{"亥", "卯", "寅", "午", "巳", "午", "巳", "酉", "申", "子"});
constexpr auto kCiGuanByStem =
    Pairs(ByStem{"壬戌", "庚寅", "辛卯", "乙巳", "戊午", "丁巳", "庚午", "壬申", "癸酉", "癸亥"});

// ---- tables by month ---------------------------------------------------------------
// 天德, from the 寅 month to the 丑 month: a stem or a branch.
struct StemOrBranch {
    StemSet stems = 0;
    BranchSet branches = 0;
};
template <std::size_t N>
consteval std::array<StemOrBranch, N> StemsOrBranches(
    const std::array<std::string_view, N>& names) {
    std::array<StemOrBranch, N> sets{};
    for (std::size_t i = 0; i < N; ++i) {
        const bool stem = cal::kStemText.find(names[i]) != std::string_view::npos;
        sets[i] = stem ? StemOrBranch{Stems(names[i]), 0} : StemOrBranch{0, Branches(names[i])};
    }
    return sets;
}
constexpr auto kTianDeByMonth = StemsOrBranches(std::array<std::string_view, 12>{
    "丁", "申", "壬", "辛", "亥", "甲", "癸", "寅", "丙", "乙", "巳", "庚"});
// 月德 by the trine of the month branch: 申子辰 亥卯未 寅午戌 巳酉丑.
constexpr auto kYueDeByTrine = Stems(ByTrine{"壬", "甲", "丙", "庚"});

// ---- the seven group spirits -------------------------------------------------------
struct GroupSpirit {
    std::string_view name;
    int slot;
    std::array<int, 4> branch;  // by trine: 申子辰 亥卯未 寅午戌 巳酉丑
};

constexpr std::array<GroupSpirit, 7> kGroupSpirits = {{
    {"驿马", kYiMa, BranchIndices(ByTrine{"寅", "巳", "申", "亥"})},
    {"华盖", kHuaGai, BranchIndices(ByTrine{"辰", "未", "戌", "丑"})},
    {"将星", kJiangXing, BranchIndices(ByTrine{"子", "卯", "午", "酉"})},
    {"桃花", kTaoHua, BranchIndices(ByTrine{"酉", "子", "卯", "午"})},
    {"劫煞", kJieSha, BranchIndices(ByTrine{"巳", "申", "亥", "寅"})},
    {"灾煞", kZaiSha, BranchIndices(ByTrine{"午", "酉", "子", "卯"})},
    {"亡神", kWangShen, BranchIndices(ByTrine{"亥", "寅", "巳", "申"})},
}};

// The group spirit each branch carries, by trine: the first of kGroupSpirits that
// names the branch, -1 for none.
constexpr auto kGroupSpiritByBranch = [] {
    std::array<std::array<int, cal::kBranches>, 4> spirit{};
    for (auto& row : spirit) row.fill(-1);
    for (std::size_t t = 0; t < spirit.size(); ++t) {
        for (std::size_t s = 0; s < kGroupSpirits.size(); ++s) {
            int& slot = spirit[t][static_cast<std::size_t>(kGroupSpirits[s].branch[t])];
            if (slot < 0) slot = static_cast<int>(s);
        }
    }
    return spirit;
}();

// The group spirit that branch `branch` carries seen from `reference`, or null.
const GroupSpirit* GroupSpiritOf(int reference, int branch) {
    if (branch < 0 || branch >= cal::kBranches) return nullptr;
    const int s = At(At(kGroupSpiritByBranch, TrineOf(reference)), branch);
    return s < 0 ? nullptr : &At(kGroupSpirits, s);
}

// ---- tables by season (亥子丑 寅卯辰 巳午未 申酉戌) -------------------------------------
constexpr auto kGuChenBySeason = BranchIndices(BySeason{"寅", "巳", "申", "亥"});  // year branch
constexpr auto kGuaSuBySeason = BranchIndices(BySeason{"戌", "丑", "辰", "未"});
constexpr auto kTianSheBySeason = Pairs(BySeason{"甲子", "戊寅", "甲午", "戊申"});  // month branch
constexpr auto kSiFeiBySeason = Pairs(BySeason{"丙午 丁巳", "庚申 辛酉", "壬子 癸亥", "甲寅 乙卯"});

// 童子 by the month branch: 子寅 in spring and autumn, 卯辰未 in winter and summer.
constexpr auto kTongZiByMonth = Branches(BySeason{"卯辰未", "子寅", "卯辰未", "子寅"});
// 童子 by the element of the year pillar's sound element: 水 木 火 土 金.
constexpr auto kTongZiBySound = Branches(ByElement{"酉戌", "卯午", "酉戌", "辰巳", "卯午"});

// 学堂 by the element of the day stem: 水 木 火 土 金.
constexpr auto kXueTangByElement = Pairs(ByElement{"甲申", "己亥", "丙寅", "戊申", "辛巳"});

// ---- day signs -----------------------------------------------------------------------
constexpr PairSet kKuiGangDays = Pairs("壬辰 庚戌 戊戌 庚辰");
constexpr PairSet kJinShenDays = Pairs("乙丑 己巳 癸酉");
constexpr PairSet kYinYangChaCuoDays =
    Pairs("丙子 丙午 丁丑 丁未 戊寅 戊申 辛卯 辛酉 壬辰 壬戌 癸巳 癸亥");
constexpr PairSet kShiEDaBaiDays = Pairs("甲辰 乙巳 壬申 丙申 丁亥 庚辰 戊戌 辛巳 己丑 癸亥");
constexpr PairSet kGuLuanPillars = Pairs("乙巳 丁巳 辛亥 戊申 壬寅 戊午 壬子 丙午");

// ---- the three wonders, 德秀 and 拱禄 ------------------------------------------------
struct Wonder {
    std::array<int, 3> stems;  // three stems in pillar order
    std::string_view line;
};
consteval std::array<int, 3> StemsInOrder(std::string_view three) {
    return {StemIndex(three.substr(0, 3)), StemIndex(three.substr(3, 3)),
            StemIndex(three.substr(6, 3))};
}
constexpr std::array<Wonder, 3> kWonders = {{
    {StemsInOrder("甲戊庚"), "  ☆命带天上三奇\r\n"},
    {StemsInOrder("乙丙丁"), "  ☆命带地下三奇\r\n"},
    {StemsInOrder("壬癸辛"), "  ☆命带人中三奇\r\n"},
}};

// 德秀 by the month branch: one 德 stem of `de` and both 秀 stems of `xiu` among the
// four stems. The months of 申子辰 have two ways.
struct DeXiuWay {
    BranchSet months;
    StemSet de;   // either of two stems
    StemSet xiu;  // both of two stems
};
constexpr std::array<DeXiuWay, 5> kDeXiuWays = {{
    {Branches("申子辰"), Stems("壬癸"), Stems("丙辛")},
    {Branches("申子辰"), Stems("戊己"), Stems("甲己")},
    {Branches("亥卯未"), Stems("甲乙"), Stems("丁壬")},
    {Branches("寅午戌"), Stems("丙丁"), Stems("戊癸")},
    {Branches("巳酉丑"), Stems("庚辛"), Stems("乙庚")},
}};

// 拱禄: day and hour pillars that enclose the day stem's 禄.
struct DayAndHour {
    int day;
    int hour;
};
constexpr std::array<DayAndHour, 5> kGongLuPairs = {{
    {PairIndex("癸亥"), PairIndex("癸丑")},
    {PairIndex("癸丑"), PairIndex("癸亥")},
    {PairIndex("丁巳"), PairIndex("丁未")},
    {PairIndex("己未"), PairIndex("己巳")},
    {PairIndex("戊辰"), PairIndex("戊午")},
}};

// ---- the chart as the rules see it ---------------------------------------------------
struct Chart {
    PerPillar<int> cycle{};
    int dayStem = 0;
    int dayElement = 0;
    int dayBranch = 0;
    int yearBranch = 0;
    int monthBranch = 0;
    bool forward = false;  // a man of a yang year or a woman of a yin year
    int yearSound = 0;     // element of the year pillar's sound element
    std::array<int, 2> voidBranches{};
};

// One pillar as the rules walk it, with the line of the block they write into: each
// spirit found is appended with a blank after it.
class PillarWalk {
  public:
    PillarWalk(Pillar position, int cycle, std::array<std::uint8_t, kSpiritSlots>& count,
               TextWriter& line)
        : position_(position),
          cycle_(cycle),
          stem_(cal::CycleStem(cycle)),
          branch_(cal::CycleBranch(cycle)),
          count_(count),
          line_(line) {}

    Pillar position() const { return position_; }
    int branch() const { return branch_; }

    bool BranchIn(BranchSet set) const { return Has(set, branch_); }
    bool StemIn(StemSet set) const { return Has(set, stem_); }
    bool In(StemOrBranch set) const { return StemIn(set.stems) || BranchIn(set.branches); }
    // The whole pillar is among the pairs of `set`.
    bool PairIn(PairSet set) const { return Has(set, cycle_); }

    // A spirit found: its name and a blank on the line, and its count.
    template <class Name>
    void Add(const Name& spirit, int slot) {
        line_ << spirit << ' ';
        if (slot != kNotCounted) ++count_[static_cast<std::size_t>(slot)];
    }
    template <class Name>
    void AddWhen(bool holds, const Name& spirit, int slot) {
        if (holds) Add(spirit, slot);
    }

  private:
    Pillar position_;
    int cycle_;
    int stem_;
    int branch_;
    std::array<std::uint8_t, kSpiritSlots>& count_;
    TextWriter& line_;
};

// 天乙, 太极: branches by the day stem.
void NoblesByDayStem(const Chart& c, PillarWalk& p) {
    p.AddWhen(p.BranchIn(At(kTianYiByStem, c.dayStem)), "天乙", kTianYi);
    p.AddWhen(p.BranchIn(At(kTaiJiByStem, c.dayStem)), "太极", kTaiJi);
}

// 月德, 天德: by the month branch.
void VirtuesOfMonth(const Chart& c, PillarWalk& p) {
    p.AddWhen(p.StemIn(At(kYueDeByTrine, TrineOf(c.monthBranch))), "月德", kYueDe);
    p.AddWhen(p.In(At(kTianDeByMonth, FloorMod(c.monthBranch - 3, 12))), "天德", kTianDe);
}

// 福星, 文昌, 国印: branches by the day stem.
void StarsByDayStem(const Chart& c, PillarWalk& p) {
    p.AddWhen(p.BranchIn(At(kFuXingByStem, c.dayStem)), "福星", kNotCounted);
    p.AddWhen(p.BranchIn(At(kWenChangByStem, c.dayStem)), "文昌", kWenChang);
    p.AddWhen(p.BranchIn(At(kGuoYinByStem, c.dayStem)), "国印", kNotCounted);
}

// The seven group spirits: once from the day branch (not on the day pillar), once
// from the year branch (not on the year pillar), never the same spirit twice.
void GroupSpirits(const Chart& c, PillarWalk& p) {
    const GroupSpirit* byDay = nullptr;
    if (p.position() != Pillar::Day) {
        byDay = GroupSpiritOf(c.dayBranch, p.branch());
        if (byDay != nullptr) p.Add(byDay->name, byDay->slot);
    }
    if (p.position() != Pillar::Year) {
        const GroupSpirit* byYear = GroupSpiritOf(c.yearBranch, p.branch());
        if (byYear != nullptr && byYear != byDay) p.Add(byYear->name, byYear->slot);
    }
}

// 勾煞, 绞煞, 大耗: counted from the year branch, not on the year pillar.
void HooksAndWaste(const Chart& c, PillarWalk& p) {
    if (p.position() == Pillar::Year) return;
    const int ahead3 = (c.yearBranch + 3) % 12;
    const int ahead9 = (c.yearBranch + 9) % 12;
    p.AddWhen(p.branch() == (c.forward ? ahead3 : ahead9), "勾煞", kGouSha);
    p.AddWhen(p.branch() == (c.forward ? ahead9 : ahead3), "绞煞", kJiaoSha);
    p.AddWhen(p.branch() == (c.yearBranch + (c.forward ? 7 : 5)) % 12, "大耗", kDaHao);
}

// 童子: on the day and hour pillars, by the season of the month or by the year's sound.
void ChildSpirit(const Chart& c, PillarWalk& p) {
    if (p.position() != Pillar::Day && p.position() != Pillar::Hour) return;
    const bool bySeason = p.BranchIn(At(kTongZiByMonth, SeasonOf(c.monthBranch)));
    const bool bySound = p.BranchIn(At(kTongZiBySound, c.yearSound));
    p.AddWhen(bySeason || bySound, "童子", kTongZi);
}

// 天罗, 地网: by the element of the day stem.
void NetsOfHeavenAndEarth(const Chart& c, PillarWalk& p) {
    p.AddWhen(c.dayElement == 2 && p.BranchIn(Branches("戌亥")), "天罗", kNotCounted);
    p.AddWhen((c.dayElement == 0 || c.dayElement == 3) && p.BranchIn(Branches("辰巳")), "地网",
              kNotCounted);
}

// 学堂, 词馆: whole pillars by the day stem's element and the day stem.
void Learning(const Chart& c, PillarWalk& p) {
    p.AddWhen(p.PairIn(At(kXueTangByElement, c.dayElement)), "学堂", kXueTang);
    p.AddWhen(p.PairIn(At(kCiGuanByStem, c.dayStem)), "词馆", kCiGuan);
}

// 天医: the branch before the month branch.
void Physician(const Chart& c, PillarWalk& p) {
    p.AddWhen(p.branch() == FloorMod(c.monthBranch - 1, 12), "天医", kNotCounted);
}

// 禄神, 金舆 (two branches after the 禄), 羊刃: by the day stem.
void EmolumentAndBlade(const Chart& c, PillarWalk& p) {
    const int lu = At(kLuShenByStem, c.dayStem);
    p.AddWhen(p.branch() == lu, "禄神", kLuShen);
    p.AddWhen(p.branch() == (lu + 2) % 12, "金舆", kNotCounted);
    p.AddWhen(p.branch() == At(kYangRenByStem, c.dayStem), "羊刃", kYangRen);
}

// 孤辰, 寡宿: by the season of the year branch.
void Solitude(const Chart& c, PillarWalk& p) {
    const int season = SeasonOf(c.yearBranch);
    p.AddWhen(p.branch() == At(kGuChenBySeason, season), "孤辰", kGuChen);
    p.AddWhen(p.branch() == At(kGuaSuBySeason, season), "寡宿", kGuaSu);
}

// 空亡: the day pillar's two void branches.
void Void(const Chart& c, PillarWalk& p) {
    p.AddWhen(p.branch() == c.voidBranches[0] || p.branch() == c.voidBranches[1], "空亡",
              kKongWang);
}

// The spirits of one pillar, rule by rule in their fixed order.
void PillarSpirits(const Chart& c, PillarWalk& p) {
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
void DaySigns(const Chart& c, PillarWalk& day) {
    const int season = SeasonOf(c.monthBranch);
    day.AddWhen(day.PairIn(kKuiGangDays), "魁罡", kKuiGang);
    day.AddWhen(day.PairIn(kJinShenDays), "金神", kJinShen);
    day.AddWhen(day.PairIn(kYinYangChaCuoDays), "阴阳差错", kNotCounted);
    day.AddWhen(day.PairIn(At(kTianSheBySeason, season)), "天赦", kNotCounted);
    day.AddWhen(day.PairIn(kShiEDaBaiDays), "十恶大败", kShiEDaBai);
    day.AddWhen(day.PairIn(At(kSiFeiBySeason, season)), "四废", kSiFei);
    day.AddWhen(day.PairIn(kGuLuanPillars), "孤鸾", kGuLuan);
}

// The three-wonders line, or empty: year-month-day or month-day-hour stems in order.
std::string_view ThreeWonders(const Chart& c) {
    std::array<int, 3> first{};
    std::array<int, 3> last{};
    for (std::size_t k = 0; k < 3; ++k) {
        first[k] = cal::CycleStem(c.cycle[PillarAt(k)]);
        last[k] = cal::CycleStem(c.cycle[PillarAt(k + 1)]);
    }
    for (const Wonder& wonder : kWonders) {
        if (wonder.stems == first || wonder.stems == last) return wonder.line;
    }
    return {};
}

bool HasDeXiu(const Chart& c) {
    StemSet stems = 0;
    for (const int cycle : c.cycle)
        stems = static_cast<StemSet>(stems | 1u << cal::CycleStem(cycle));
    for (const DeXiuWay& way : kDeXiuWays) {
        if (!Has(way.months, c.monthBranch)) continue;
        if ((stems & way.de) != 0 && (stems & way.xiu) == way.xiu) return true;
    }
    return false;
}

bool HasGongLu(const Chart& c) {
    for (const auto& pair : kGongLuPairs) {
        if (pair.day == c.cycle[Pillar::Day] && pair.hour == c.cycle[Pillar::Hour]) return true;
    }
    return false;
}

// Western sign of the birth moment, from the middle term last passed at or before it:
// 春分 (term 6) opens 白羊 (sign 0), each middle term the next sign.
int WesternSignOf(double birthMoment) {
    int year = 0;
    int n = 0;
    cal::CYiDate::LastTermAtOrBefore(birthMoment, 0, year, n);
    return (n / 2 + 9) % 12;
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

// Flattened, as a writer of a whole section (see TextWriter).
[[gnu::flatten]] void AppendSpiritsBlock(ChartRecord& record, std::string& text) {
    Chart c;
    for (const Pillar k : kPillars) c.cycle[k] = FloorMod(record.pillars[k], 60);
    c.dayStem = cal::CycleStem(c.cycle[Pillar::Day]);
    c.dayElement = cal::StemElement(c.dayStem);
    c.dayBranch = cal::CycleBranch(c.cycle[Pillar::Day]);
    c.yearBranch = cal::CycleBranch(c.cycle[Pillar::Year]);
    c.monthBranch = cal::CycleBranch(c.cycle[Pillar::Month]);
    c.forward =
        (record.birthInput.male != 0) == cal::IsYangStem(cal::CycleStem(c.cycle[Pillar::Year]));
    c.yearSound = cal::NayinElement(cal::NayinOf(c.cycle[Pillar::Year]));
    c.voidBranches = DayVoidBranches(c.cycle[Pillar::Day]);

    for (auto& counts : record.spiritCount) counts.fill(0);
    TextWriter t(text, kSpiritsBlockBytes);
    t << "吉神凶煞：\r\n";
    // Each pillar's line is written as its rules find the spirits; the day pillar
    // adds its own signs and the hour pillar 孤鸾 after the common rules.
    static constexpr PerPillar<std::string_view> kLeads = {
        {"  年柱 ", "  月柱 ", "  日柱 ", "  时柱 "}};
    for (const Pillar k : kPillars) {
        t << kLeads[k];
        PillarWalk p(k, c.cycle[k], record.spiritCount[k], t);
        PillarSpirits(c, p);
        if (k == Pillar::Day) DaySigns(c, p);
        if (k == Pillar::Hour) p.AddWhen(p.PairIn(kGuLuanPillars), "孤鸾", kGuLuan);
        t << "\r\n";
    }
    t << ThreeWonders(c);

    const bool deXiu = HasDeXiu(c);
    const bool gongLu = HasGongLu(c);
    if (deXiu) record.spiritCount[Pillar::Year][kDeXiu] = 1;
    if (gongLu) {
        record.spiritCount[Pillar::Day][kGongLu] = 1;
        record.spiritCount[Pillar::Hour][kGongLu] = 1;
    }
    if (deXiu || gongLu) {
        t << "  ☆" << (deXiu ? "德秀 " : "") << (gongLu ? "拱禄 " : "") << "\r\n";
    }

    record.westernSign = static_cast<std::uint8_t>(WesternSignOf(record.birthMoment));
    const int palace =
        BirthPalaceOf(record.solarDate.year, c.cycle[Pillar::Year], record.birthInput.male != 0);
    t << "\r\n☆星座：" << cal::WesternSignName(record.westernSign) << "座。 生肖："
      << cal::ZodiacName(c.yearBranch) << "。  二十八宿："
      << cal::MansionName(cal::CYiDate::MansionOf(record.solarDate)) << "。\r\n☆命主福元："
      << cal::PalaceName(palace)
      << (IsEasternPalace(palace) ? "宫，属东四命。\r\n\r\n" : "宫，属西四命。\r\n\r\n");

    // The texts are compiled in: the hint is looked up once.
    static const std::string_view hint = resources::StringResource(kHintSpirits);
    t << "※" << hint << "※\r\n\r\n";
}

}  // namespace bazi::chart
