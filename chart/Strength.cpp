#include "chart/Strength.h"

#include <algorithm>
#include <initializer_list>

#include "calendar/Names.h"

namespace bazi::chart {

namespace cal = bazi::calendar;

namespace {

// ---- small helpers ------------------------------------------------------------------

template <class Array>
auto& At(Array& a, int i) {
    return a[static_cast<std::size_t>(i)];
}

int Mod(int a, int m) {
    const int r = a % m;
    return r < 0 ? r + m : r;
}

template <std::size_t N>
std::string_view Pick(const std::array<std::string_view, N>& table, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= N) return {};
    return table[static_cast<std::size_t>(index)];
}

// Ten-god groups.
constexpr int kBiJie = 0, kShiShang = 1, kCaiXing = 2, kGuanSha = 3, kYinXiao = 4;

// Elements.
constexpr int kWater = 0, kWood = 1, kFire = 2, kEarth = 3, kMetal = 4;

constexpr std::array<std::string_view, 7> kYongLevelNames = {"从旺", "太弱", "偏弱", "平和",
                                                             "偏旺", "太旺", "从弱"};
constexpr std::array<std::string_view, kRoles> kRoleNames = {"用神", "喜神", "忌神", "仇神",
                                                             "闲神"};
constexpr std::array<std::string_view, 10> kMonthPatternNames = {
    "建禄", "羊刃", "食神", "伤官", "偏财", "正财", "七杀", "正官", "偏印", "正印"};
constexpr std::array<std::string_view, 17> kSpecialPatternNames = {
    "曲直格",     "炎上格",     "稼穑格",     "从革格",     "润下格",    "从财格",
    "从杀格",     "从儿格",     "从强格",     "从旺格",     "半壁格",    "两神成象格",
    "甲己化土格", "乙庚化金格", "丙辛化水格", "丁壬化木格", "戊癸化火格"};

// Month coefficient by the ten god the month command is for a stem.
constexpr std::array<float, 10> kMonthFactor = {2.0f, 1.75f, 0.9f, 1.0f, 0.7f,
                                                0.8f, 0.5f,  0.6f, 1.5f, 1.25f};

// Weight of a visible stem; hidden stems carry the weights below.
constexpr int kStemWeight = 36;  // [0, 36]

// Hidden-stem weights per branch, in the stored order of the hidden stems.
constexpr std::array<std::array<int, 3>, 12> kHiddenWeight = {{
    {12, 30, 0},  // 亥 甲 壬
    {30, 0, 0},   // 子 癸
    {9, 3, 18},   // 丑 癸 辛 己
    {30, 7, 7},   // 寅 甲 丙 戊
    {30, 0, 0},   // 卯 乙
    {9, 18, 3},   // 辰 乙 戊 癸
    {9, 30, 5},   // 巳 庚 丙 戊
    {9, 30, 0},   // 午 己 丁
    {3, 18, 9},   // 未 乙 己 丁
    {10, 30, 3},  // 申 戊 庚 壬
    {30, 0, 0},   // 酉 辛
    {9, 3, 18},   // 戌 辛 丁 戊
}};

// Bases of the combinations, before the month coefficient.
constexpr int kThreeCombinationBase = 81;
constexpr int kThreeMeetingBase = 120;
constexpr int kEarthBase = 150;
constexpr int kHalfCombinationBase = 45;

// The roles of 喜神 忌神 仇神 闲神 by the group of 用神.
constexpr std::array<std::array<int, 4>, 5> kSecondaryRoles = {{
    {4, 3, 2, 1},
    {2, 4, 0, 3},
    {1, 0, 4, 3},
    {2, 0, 4, 1},
    {0, 2, 1, 3},
}};

// All five roles of a 从 chart by the followed group.
constexpr std::array<std::array<int, kRoles>, 5> kFollowRoles = {{
    {0, 4, 3, 2, 1},
    {1, 0, 4, 3, 2},
    {2, 1, 0, 4, 3},
    {3, 2, 0, 4, 1},
    {4, 0, 2, 3, 1},
}};

int DayStem(const ChartRecord& r) {
    return cal::CycleStem(r.pillars[Pillar::Day]);
}
int StemOf(const ChartRecord& r, Pillar pillar) {
    return cal::CycleStem(r.pillars[pillar]);
}
int BranchOf(const ChartRecord& r, Pillar pillar) {
    return cal::CycleBranch(r.pillars[pillar]);
}

// Branch numbers 子 1 .. 戌 11, 亥 12, as the product-and-sum tests count them.
int BranchNumber(int branch) {
    return branch == 0 ? 12 : branch;
}

// Stem numbers 甲 1 .. 癸 10.
int StemNumber(int stem) {
    return stem == 0 ? 10 : stem;
}

int YangStemOfElement(int element) {
    static constexpr std::array<int, 5> kYang = {9, 1, 3, 5, 7};  // 壬 甲 丙 戊 庚
    return At(kYang, element);
}

// The ten god the month command is for stem x.
int MonthGod(int x, int monthCommand) {
    return cal::TenGodOf(x, monthCommand);
}

std::int16_t ToI16(int v) {
    return static_cast<std::int16_t>(v);
}
std::uint8_t ToU8(int v) {
    return static_cast<std::uint8_t>(v);
}

// Selection with exchange: for each position the first smallest of the rest is
// swapped in, index and value together. The search keeps the smallest value and its
// place as selections rather than jumps: the strengths are in no order a branch
// could learn.
template <std::size_t N>
void RankAscending(const std::array<std::int16_t, N>& values, std::array<std::uint8_t, N>& rank) {
    std::array<int, N> v{};
    for (std::size_t i = 0; i < N; ++i) {
        v[i] = values[i];
        rank[i] = static_cast<std::uint8_t>(i);
    }
    for (std::size_t i = 0; i + 1 < N; ++i) {
        std::size_t m = i;
        int smallest = v[i];
        for (std::size_t k = i + 1; k < N; ++k) {
            const bool smaller = v[k] < smallest;
            m = smaller ? k : m;
            smallest = smaller ? v[k] : smallest;
        }
        std::swap(v[i], v[m]);
        std::swap(rank[i], rank[m]);
    }
}

}  // namespace

PerPillar<int> Branches(const ChartRecord& r) {
    PerPillar<int> b;
    for (const Pillar p : kPillars) b[p] = BranchOf(r, p);
    return b;
}

bool IsFourStorehouses(const PerPillar<int>& b) {
    int product = 1, sum = 0;
    for (const int x : b) {
        product *= BranchNumber(x);
        sum += BranchNumber(x);
    }
    return product == 880 && sum == 26;
}

// ---- names ----------------------------------------------------------------------

std::string_view YongLevelName(int level) {
    return Pick(kYongLevelNames, level);
}
std::string_view RoleName(int role) {
    return Pick(kRoleNames, role);
}
std::string_view MonthPatternName(int code) {
    return Pick(kMonthPatternNames, code);
}
std::string_view SpecialPatternName(int index) {
    return Pick(kSpecialPatternNames, index);
}

// ---- arithmetic -------------------------------------------------------------------

float MonthFactor(int k) {
    if (k < 0 || k >= 10) return 0.0f;
    return At(kMonthFactor, k);
}

int WeightTimesFactor(int weight, int k) {
    return static_cast<int>(static_cast<double>(weight) * static_cast<double>(MonthFactor(k)));
}

int CombinationAmount(int base, int k) {
    const float f = std::min(1.0f, MonthFactor(k));
    return static_cast<int>(static_cast<double>(base) * static_cast<double>(f));
}

int DaySupportOf(int k, int n) {
    const float support = 36.0f * MonthFactor(k) + 18.0f * static_cast<float>(n);
    return static_cast<int>(support);
}

int ClimateTextId(int dayStem, int monthBranch) {
    return 8300 + 20 * (StemNumber(dayStem) - 1) + Mod(monthBranch - 3, 12);
}

// ---- ComputeStrengths -------------------------------------------------------------

void ComputeStrengths(ChartRecord& record) {
    const int d = DayStem(record);
    const int monthCommand = cal::MainStemOfBranch(BranchOf(record, Pillar::Month));
    const PerPillar<int> branches = Branches(record);

    // Day support: month command and rooting of the day stem.
    int n = 0;
    for (const int b : branches) {
        const int stage = cal::GrowthStage(d, b);
        if (stage == 0 || stage == 2 || stage == 3 || stage == 4) ++n;  // 长生 冠带 临官 帝旺
        if (stage == 5 || stage == 6 || stage == 7 || stage == 9) --n;  // 衰 病 死 绝
    }
    record.daySupport = ToI16(DaySupportOf(MonthGod(d, monthCommand), n));

    auto addStrength = [&record](int stem, int amount) {
        auto& s = At(record.polarStrength, cal::StemPolarElement(stem));
        s = ToI16(s + amount);
    };

    for (const Pillar i : kPillars) {
        const int s = StemOf(record, i);
        const int b = branches[i];
        const int code = cal::StemPolarElement(s);
        ++At(record.polarCount, code);
        ++At(record.polarCountHidden, code);
        addStrength(s, WeightTimesFactor(kStemWeight, MonthGod(s, monthCommand)));
        ++At(record.polarCount, cal::BranchPolarElement(b));
        const std::string_view hidden = cal::HiddenStems(b);
        for (std::size_t k = 0; k < hidden.size(); ++k) {
            const int h = hidden[k] - '0';
            ++At(record.polarCountHidden, cal::StemPolarElement(h));
            addStrength(h, WeightTimesFactor(At(kHiddenWeight, b)[k], MonthGod(h, monthCommand)));
        }
    }

    // Combinations credit both stems of their element with half the amount.
    auto credit = [&](int element, int base) {
        const int amount =
            CombinationAmount(base, MonthGod(YangStemOfElement(element), monthCommand));
        auto& yin = At(record.polarStrength, 2 * element);
        auto& yang = At(record.polarStrength, 2 * element + 1);
        yin = ToI16(yin + amount / 2);
        yang = ToI16(yang + amount / 2);
    };

    // Full combination: the first triple of pillars that forms one, else the four
    // storehouses.
    struct Frame {
        int product, sum, element, base;
    };
    static constexpr std::array<Frame, 8> kFrames = {{
        {231, 21, kFire, kThreeCombinationBase},   // 寅午戌
        {384, 24, kWood, kThreeCombinationBase},   // 卯未亥
        {120, 18, kMetal, kThreeCombinationBase},  // 丑巳酉
        {45, 15, kWater, kThreeCombinationBase},   // 子辰申
        {24, 15, kWater, kThreeMeetingBase},       // 亥子丑
        {60, 12, kWood, kThreeMeetingBase},        // 寅卯辰
        {336, 21, kFire, kThreeMeetingBase},       // 巳午未
        {990, 30, kMetal, kThreeMeetingBase},      // 申酉戌
    }};
    int fullElement = -1, fullBase = 0;
    for (const auto& t : kPillarTriples) {
        int product = 1, sum = 0;
        for (const Pillar p : t) {
            product *= BranchNumber(branches[p]);
            sum += BranchNumber(branches[p]);
        }
        const auto* f = std::find_if(kFrames.begin(), kFrames.end(), [&](const Frame& x) {
            return x.product == product && x.sum == sum;
        });
        if (f != kFrames.end()) {
            fullElement = f->element;
            fullBase = f->base;
            break;
        }
    }
    if (fullElement < 0 && IsFourStorehouses(branches)) {
        fullElement = kEarth;
        fullBase = kEarthBase;
    }
    if (fullElement >= 0) {
        credit(fullElement, fullBase);
    } else {
        // Half combinations: a frame's middle branch with either other member; the
        // same element is not credited twice in a row.
        int last = -1;
        for (const auto& [i, j] : kPillarPairs) {
            const int half = cal::HalfCombination(branches[i], branches[j]);
            if (half < 0) continue;
            const int element = half / 10;
            if (element == last) continue;
            credit(element, kHalfCombinationBase);
            last = element;
        }
    }

    for (int e = 0; e < 5; ++e) {
        At(record.elementCount, e) =
            ToU8(At(record.polarCount, 2 * e) + At(record.polarCount, 2 * e + 1));
        At(record.elementCountHidden, e) =
            ToU8(At(record.polarCountHidden, 2 * e) + At(record.polarCountHidden, 2 * e + 1));
    }

    for (const Pillar i : kPillars) {
        if (i != Pillar::Day) {
            const int g = cal::TenGodOf(d, StemOf(record, i));
            ++At(record.tenGodCount, g);
            ++At(record.tenGodCountHidden, g);
        }
        const int b = branches[i];
        ++At(record.tenGodCount, cal::TenGodOf(d, cal::MainStemOfBranch(b)));
        for (const char h : cal::HiddenStems(b)) {
            ++At(record.tenGodCountHidden, cal::TenGodOf(d, h - '0'));
        }
    }
    for (int k = 0; k < 5; ++k) {
        At(record.groupCount, k) =
            ToU8(At(record.tenGodCount, 2 * k) + At(record.tenGodCount, 2 * k + 1));
        At(record.groupCountHidden, k) =
            ToU8(At(record.tenGodCountHidden, 2 * k) + At(record.tenGodCountHidden, 2 * k + 1));
    }
}

// ---- FindSpecialPattern -----------------------------------------------------------

int FindSpecialPattern(const ChartRecord& record, std::array<std::uint8_t, kRoles>& roles) {
    const int d = DayStem(record);
    const int de = cal::StemElement(d);
    const int monthBranch = BranchOf(record, Pillar::Month);
    const int s = record.stemFacts[Pillar::Day].seasonState;
    const int mg = record.branchFacts[Pillar::Month].group;
    auto asGroup = [de](int element) { return element < 0 ? -1 : Mod(element - de, 5); };
    const int fm = asGroup(record.branchFacts[Pillar::Month].threeCombination);
    const int gm = asGroup(record.branchFacts[Pillar::Month].threeMeeting);
    auto t = [&record](int k) { return static_cast<int>(At(record.stemGroupCount, k)); };
    auto gc = [&record](int k) { return static_cast<int>(At(record.groupCount, k)); };
    auto ec = [&record](int e) { return static_cast<int>(At(record.elementCount, e)); };
    auto make = [&record](int element) {
        for (const auto& b : record.branchFacts) {
            if (b.threeCombination == element || b.threeMeeting == element) return true;
        }
        return false;
    };
    auto isBranch = [monthBranch](std::initializer_list<int> list) {
        return std::find(list.begin(), list.end(), monthBranch) != list.end();
    };
    auto isStem = [d](int a, int b) { return d == a || d == b; };
    auto absolute = [&roles](std::array<int, kRoles> p) {
        for (int r = 0; r < kRoles; ++r) At(roles, r) = ToU8(At(p, r));
    };
    auto relative = [&roles, de](std::array<int, kRoles> p) {
        for (int r = 0; r < kRoles; ++r) At(roles, r) = ToU8((de + At(p, r)) % 5);
    };

    // Single-element patterns: 曲直 炎上 稼穑 从革 润下.
    if (isStem(1, 2) && isBranch({3, 4}) && make(kWood) && ec(kMetal) == 0) {
        absolute({1, 0, 4, 3, 2});
        return 0;
    }
    if (isStem(3, 4) && isBranch({6, 7}) && make(kFire) && ec(kWater) == 0) {
        absolute({2, 1, 0, 4, 3});
        return 1;
    }
    if (isStem(5, 6) && isBranch({5, 11, 2, 8}) && make(kEarth) && ec(kWood) == 0) {
        absolute({3, 2, 1, 0, 4});
        return 2;
    }
    if (isStem(7, 8) && isBranch({9, 10}) && make(kMetal) && ec(kFire) == 0) {
        absolute({4, 3, 2, 1, 0});
        return 3;
    }
    if (isStem(9, 0) && isBranch({0, 1}) && make(kWater) && ec(kEarth) == 0) {
        absolute({0, 4, 3, 2, 1});
        return 4;
    }

    // Following patterns.
    auto monthMakes = [fm, gm, &gc](int group) {
        return fm == group || gm == group || gc(group) > 3;
    };
    if (s >= 2 && mg == kCaiXing && monthMakes(kCaiXing) && t(kShiShang) + t(kCaiXing) == 3) {
        relative({2, 1, 0, 4, 3});
        return 5;
    }
    if (s >= 2 && mg == kGuanSha && monthMakes(kGuanSha) && t(kGuanSha) + t(kCaiXing) == 3) {
        relative({3, 2, 0, 4, 1});
        return 6;
    }
    if (s >= 2 && mg == kShiShang && monthMakes(kShiShang) && t(kBiJie) + t(kShiShang) == 3) {
        relative({1, 0, 4, 3, 2});
        return 7;
    }
    if ((mg == kBiJie || mg == kYinXiao) && s <= 1 && gc(kBiJie) > 1 && gc(kYinXiao) > 1 &&
        gc(kBiJie) + gc(kYinXiao) > 5 && gc(kGuanSha) == 0) {
        relative({4, 0, 2, 3, 1});
        return 8;
    }
    if (s == 0 && gc(kBiJie) > 5 && gc(kGuanSha) == 0) {
        relative({0, 4, 3, 2, 1});
        return 9;
    }

    // 半壁格: two elements of four each.
    std::array<int, 5> four{}, present{};
    int fours = 0, presents = 0;
    for (int e = 0; e < 5; ++e) {
        if (ec(e) == 4) At(four, fours++) = e;
        if (ec(e) != 0) At(present, presents++) = e;
    }
    if (fours == 2) {
        std::array<int, kRoles> p{four[0], four[1], 0, 0, 0};
        int r = 2;
        for (int e = 0; e < 5; ++e) {
            if (e != four[0] && e != four[1]) At(p, r++) = e;
        }
        absolute(p);
        return 10;
    }

    // 两神成象格: two neighbouring elements only.
    if (presents == 2 && (mg == kBiJie || mg == kYinXiao || mg == kShiShang) &&
        ((present[0] + 1) % 5 == present[1] || (present[1] + 1) % 5 == present[0])) {
        relative({0, 4, 3, 2, 1});
        return 11;
    }

    // Transforming patterns: the day stem combines with the month or hour stem.
    const int dn = StemNumber(d);
    const std::array<int, 2> partners = {StemNumber(StemOf(record, Pillar::Month)),
                                         StemNumber(StemOf(record, Pillar::Hour))};
    auto pairIs = [&](int sum, int product) {
        for (const int o : partners) {
            if (dn + o == sum && dn * o == product) return true;
        }
        return false;
    };
    if (pairIs(7, 6) && isBranch({2, 5, 8, 11}) && ec(kWood) == 0) {
        absolute({3, 2, 1, 0, 4});
        return 12;
    }
    if (pairIs(9, 14) && isBranch({9, 10}) && ec(kFire) == 0) {
        absolute({4, 3, 2, 1, 0});
        return 13;
    }
    if (pairIs(11, 24) && isBranch({0, 1}) && ec(kEarth) == 0) {
        absolute({0, 4, 3, 2, 1});
        return 14;
    }
    if (pairIs(13, 36) && isBranch({3, 4}) && ec(kMetal) == 0) {
        absolute({1, 0, 4, 3, 2});
        return 15;
    }
    if (pairIs(15, 50) && isBranch({6, 7}) && ec(kWater) == 0) {
        absolute({2, 1, 0, 4, 3});
        return 16;
    }
    return -1;
}

// ---- ComputeUsefulGod -------------------------------------------------------------

void ComputeUsefulGod(ChartRecord& record, bool autoMode) {
    const int d = DayStem(record);
    const int de = cal::StemElement(d);
    const int monthBranch = BranchOf(record, Pillar::Month);

    int yin = 0, yang = 0;
    for (int c = 0; c < 10; ++c) (c % 2 == 0 ? yin : yang) += At(record.polarStrength, c);
    record.yinStrength = ToI16(yin);
    record.yangStrength = ToI16(yang);

    for (int g = 0; g < 10; ++g) {
        At(record.tenGodStrength, g) =
            At(record.polarStrength, cal::StemPolarElement(cal::StemOfTenGod(d, g)));
    }

    // Month-command patterns.
    record.monthPatterns.fill(-1);
    const int stage = cal::GrowthStage(d, monthBranch);
    if (stage == 3) {  // 临官
        record.monthPatterns[0] = 0;
    } else if (stage == 4) {  // 帝旺
        record.monthPatterns[0] = 1;
    } else {
        int count = 0;
        for (const char c : cal::HiddenStems(monthBranch)) {
            const int h = c - '0';
            bool shown = false;
            for (const Pillar i : kPillars) shown = shown || StemOf(record, i) == h;
            const int g = cal::TenGodOf(d, h);
            if (shown && g >= 2 && count < 3) At(record.monthPatterns, count++) = ToI16(g);
        }
    }

    std::array<std::uint8_t, kRoles> p{};
    record.specialPattern = ToI16(FindSpecialPattern(record, p));

    for (int e = 0; e < 5; ++e) {
        At(record.elementStrength, e) =
            ToI16(At(record.polarStrength, 2 * e) + At(record.polarStrength, 2 * e + 1));
        At(record.groupStrength, e) =
            ToI16(At(record.tenGodStrength, 2 * e) + At(record.tenGodStrength, 2 * e + 1));
    }
    const auto& gs = record.groupStrength;
    record.dayScore = ToI16(gs[kBiJie] + gs[kYinXiao] + record.daySupport - gs[kShiShang] -
                            gs[kCaiXing] - gs[kGuanSha]);

    if (autoMode) {
        const int score = record.dayScore;
        const int season = record.stemFacts[Pillar::Day].seasonState;
        int strength = 0, yong = 0;
        if (score <= -236) {
            strength = 0;
            yong = season >= 2 ? 6 : 1;  // 休 囚 死 follow the weak side
        } else if (score <= -73) {
            strength = yong = 1;
        } else if (score <= -1) {
            strength = yong = 2;
        } else if (score <= 71) {
            strength = yong = 3;
        } else if (score <= 143) {
            strength = yong = 4;
        } else if (score <= 305) {
            strength = yong = 5;
        } else {
            strength = 6;
            yong = season <= 1 ? 0 : 5;  // 旺 相 follow the strong side
        }
        record.strengthLevel = ToU8(strength);
        record.yongLevel = ToU8(yong);

        if (yong >= 1 && yong <= 5) {
            // The useful god's group by level 1..5 (entry 0 unused).
            static constexpr std::array<int, 6> kYongGroup = {0,        kBiJie,   kYinXiao,
                                                              kYinXiao, kCaiXing, kGuanSha};
            const int r = At(kYongGroup, yong);
            const auto& others = At(kSecondaryRoles, r);
            record.RoleGroup(Role::Yong) = ToU8(r);
            for (std::size_t k = 0; k < others.size(); ++k) {
                record.roleGroup[k + 1] = ToU8(others[k]);
            }
        } else {
            int k = 0;
            if (yong == 0) {
                k = gs[kBiJie] > gs[kYinXiao] ? kBiJie : kYinXiao;
            } else {
                k = kShiShang;
                if (gs[kCaiXing] > At(gs, k)) k = kCaiXing;
                if (gs[kGuanSha] > At(gs, k)) k = kGuanSha;
            }
            const auto& follow = At(kFollowRoles, k);
            for (std::size_t r = 0; r < follow.size(); ++r) record.roleGroup[r] = ToU8(follow[r]);
        }
        for (int r = 0; r < kRoles; ++r) {
            At(record.roleElement, r) = ToU8((de + At(record.roleGroup, r)) % 5);
        }
        if (record.specialPattern >= 0 && record.settings.biange) {
            for (int r = 0; r < kRoles; ++r) {
                At(record.roleElement, r) = At(p, r);
                At(record.roleGroup, r) = ToU8(Mod(At(p, r) - de, 5));
            }
        }
    } else {
        const int level = record.yongOverride[15] & 0xFF;
        record.yongLevel = ToU8(level);
        record.strengthLevel = ToU8(level == 0 ? 6 : level == 6 ? 0 : level);
    }

    RankAscending(record.elementStrength, record.elementRank);
    RankAscending(record.groupStrength, record.groupRank);
    RankAscending(record.polarStrength, record.polarRank);
    RankAscending(record.tenGodStrength, record.tenGodRank);
}

// ---- ClassifyPillars --------------------------------------------------------------

void ClassifyPillars(ChartRecord& record) {
    const int d = DayStem(record);
    auto favour = [&record](int group) -> std::uint8_t {
        using enum Role;
        if (group == record.RoleGroup(Yong) || group == record.RoleGroup(Xi)) return 0;
        if (group == record.RoleGroup(Ji) || group == record.RoleGroup(Chou)) return 1;
        return 2;
    };
    for (const Pillar i : kPillars) {
        record.stemFacts[i].stemFavour =
            i == Pillar::Day ? 2 : favour(cal::TenGodGroup(cal::TenGodOf(d, StemOf(record, i))));
        record.branchFacts[i].branchFavour =
            favour(cal::TenGodGroup(cal::TenGodOf(d, cal::MainStemOfBranch(BranchOf(record, i)))));
    }
}

// ---- the useful-god override --------------------------------------------------------

bool ValidateYongOverride(const YongOverride& override, std::string& message) {
    static constexpr int kMaxStrength = 999;  // the edits take three digits
    static constexpr int kMinSum = 36;        // at least one visible stem's weight
    std::int16_t sum = 0;
    for (int g = 0; g < 10; ++g) {
        const int v = At(override, g);
        if (v < 0 || v > kMaxStrength) {
            message = "请输入0至999之间的数";
            return false;
        }
        sum = ToI16(sum + v);
    }
    if (sum < kMinSum) {
        message = "十神之和不能小于36";
        return false;
    }
    for (int r = 0; r < kRoles; ++r) {
        const int group = At(override, 10 + r);
        if (group < 0 || group > 4) {
            message = "请为";
            message += RoleName(r);
            message += "选择比劫、食伤、财星、官杀、印枭之一";
            return false;
        }
    }
    const int level = override[15] & 0xFF;
    if (level > 6) {
        message = "请为日元选择从旺至从弱之间的一级";
        return false;
    }
    message.clear();
    return true;
}

void ImposeYongOverride(ChartRecord& record, const YongOverride& override) {
    record.yongOverride = override;
    const int d = DayStem(record);
    const int de = cal::StemElement(d);
    for (int r = 0; r < kRoles; ++r) {
        // A validated override holds groups 0..4; the reduction only keeps an
        // unchecked one inside the tables.
        const int group = Mod(At(override, 10 + r), 5);
        At(record.roleGroup, r) = ToU8(group);
        At(record.roleElement, r) = ToU8((de + group) % 5);
    }
    for (int g = 0; g < 10; ++g) {
        At(record.tenGodStrength, g) = At(override, g);
        At(record.polarStrength, cal::StemPolarElement(cal::StemOfTenGod(d, g))) = At(override, g);
    }
}

YongOverride OverrideFromChart(const ChartRecord& record) {
    YongOverride o{};
    for (int g = 0; g < 10; ++g) At(o, g) = At(record.tenGodStrength, g);
    for (int r = 0; r < kRoles; ++r) At(o, 10 + r) = At(record.roleGroup, r);
    o[15] = record.yongLevel;
    o[16] = ToI16(DayStem(record));
    return o;
}

}  // namespace bazi::chart
