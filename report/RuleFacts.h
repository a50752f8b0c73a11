#pragma once
// What the sections with long rule lists share: names resolved at compile time (so
// that a rule reads like its wording), small facts of the chart record, and the rule
// machinery that tests a rule once, pillar by pillar or over the stem pairs and writes
// each of its lines at most once.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "calendar/Names.h"
#include "chart/ChartRecord.h"
#include "report/SectionRules.h"

namespace bazi::report::rules {

namespace cal = calendar;
using R = chart::ChartRecord;

// ---- names, resolved at compile time so that a rule reads like its wording ---------------
consteval int IndexIn(std::string_view names, std::string_view name, std::size_t width) {
    for (std::size_t i = 0; i + width <= names.size(); i += width) {
        if (names.substr(i, width) == name) return static_cast<int>(i / width);
    }
    throw "unknown name";  // not a constant expression: the build fails
}
consteval int Stem(std::string_view name) {
    return IndexIn(cal::kStemText, name, 3);
}
consteval int Branch(std::string_view name) {
    return IndexIn(cal::kBranchText, name, 3);
}
consteval int Element(std::string_view name) {
    return IndexIn(cal::kElementText, name, 3);
}
consteval int God(std::string_view name) {
    return IndexIn(cal::kTenGodText, name, 6);
}
consteval int Group(std::string_view name) {
    return IndexIn(cal::kTenGodGroupText, name, 6);
}
consteval int Stage(std::string_view name) {
    constexpr std::array<std::string_view, 12> kStages = {
        "长生", "沐浴", "冠带", "临官", "帝旺", "衰", "病", "死", "墓", "绝", "胎", "养"};
    for (std::size_t i = 0; i < kStages.size(); ++i) {
        if (kStages[i] == name) return static_cast<int>(i);
    }
    throw "unknown stage";
}
consteval int Spirit(std::string_view name) {
    constexpr std::array<std::string_view, chart::kSpiritSlots> kSlots = {
        "羊刃", "桃花", "驿马", "华盖", "禄神", "空亡",     "金神", "魁罡", "太极", "将星", "文昌",
        "天乙", "劫煞", "灾煞", "学堂", "词馆", "天德",     "月德", "孤辰", "寡宿", "",     "德秀",
        "拱禄", "勾煞", "绞煞", "亡神", "大耗", "十恶大败", "四废", "孤鸾", "童子"};
    for (std::size_t i = 0; i < kSlots.size(); ++i) {
        if (!name.empty() && kSlots[i] == name) return static_cast<int>(i);
    }
    throw "unknown spirit";
}
// The CycleNumber of a pillar written as stem and branch ("己卯").
consteval int Pillar(std::string_view name) {
    const int s = Stem(name.substr(0, 3));
    const int b = Branch(name.substr(3, 3));
    return s + 10 * (((s - b) % 12 + 12) % 12 / 2);
}

// ---- facts of the chart ----------------------------------------------------------------
inline constexpr int kYear = 0;  // pillar indices
inline constexpr int kMonth = 1;
inline constexpr int kDay = 2;
inline constexpr int kHour = 3;
// Roles (Role): the groups of the useful, the glad, the harmful and the hostile god.
inline constexpr std::size_t kYong = 0;
inline constexpr std::size_t kXi = 1;
inline constexpr std::size_t kJi = 2;
inline constexpr std::size_t kChou = 3;

constexpr std::size_t At(int i) {
    return static_cast<std::size_t>(i);
}

inline bool IsMale(const R& r) {
    return r.birthInput.male != 0;
}
inline bool IsFemale(const R& r) {
    return r.birthInput.male == 0;
}
inline int Level(const R& r) {
    return r.strengthLevel;
}
// Ten god and group of a pillar's stem (none, 255, for the day stem) and branch.
inline int StemGod(const R& r, int p) {
    return r.stemFacts[At(p)].tenGod;
}
inline int StemGroup(const R& r, int p) {
    return r.stemFacts[At(p)].group;
}
inline int BranchGod(const R& r, int p) {
    return r.branchFacts[At(p)].tenGod;
}
inline int BranchGroup(const R& r, int p) {
    return r.branchFacts[At(p)].group;
}
// Growth stage of a pillar's stem in its own branch.
inline int StemStage(const R& r, int p) {
    return r.stemFacts[At(p)].stage;
}
// 长生, 沐浴, 冠带, 临官 or 帝旺: the stages before 衰.
inline bool Thriving(int stage) {
    return stage <= Stage("帝旺");
}
// Favour classes of a stem or branch: 0 favourable, 1 unfavourable, 2 neutral.
inline bool StemFavourable(const R& r, int p) {
    return r.stemFacts[At(p)].stemFavour == 0;
}
inline bool StemUnfavourable(const R& r, int p) {
    return r.stemFacts[At(p)].stemFavour == 1;
}
inline bool BranchFavourable(const R& r, int p) {
    return r.branchFacts[At(p)].branchFavour == 0;
}
inline bool BranchUnfavourable(const R& r, int p) {
    return r.branchFacts[At(p)].branchFavour == 1;
}
// A group that is the group of the 用神 or the 喜神, of the 忌神 or the 仇神.
inline bool UsefulGroup(const R& r, int group) {
    return group == r.roleGroup[kYong] || group == r.roleGroup[kXi];
}
inline bool HarmfulGroup(const R& r, int group) {
    return group == r.roleGroup[kJi] || group == r.roleGroup[kChou];
}
// Counts and strengths by ten god, group and element.
inline int Count(const R& r, int god) {
    return r.tenGodCount[At(god)];
}
inline int StemCount(const R& r, int god) {
    return r.stemGodCount[At(god)];
}
inline int StemGroupCount(const R& r, int group) {
    return r.stemGroupCount[At(group)];
}
inline int GroupCount(const R& r, int group) {
    return r.groupCount[At(group)];
}
inline int GodStrength(const R& r, int god) {
    return r.tenGodStrength[At(god)];
}
inline int GroupStrength(const R& r, int group) {
    return r.groupStrength[At(group)];
}
inline int ElementCount(const R& r, int element) {
    return r.elementCount[At(element)];
}
inline int ElementStrength(const R& r, int element) {
    return r.elementStrength[At(element)];
}
// A spirit or star on a pillar (never with the 吉神凶煞 section off).
inline bool Carries(const R& r, int p, int slot) {
    return SpiritOn(r, p, slot) > 0;
}
// Relations of a pillar's branch (and the combination of its stem); unset is none.
inline const chart::BranchFacts& Rel(const R& r, int p) {
    return r.branchFacts[At(p)];
}
inline bool Set(std::int16_t code) {
    return code != chart::kNone16;
}
inline bool StemCombined(const R& r, int p) {
    return Set(r.stemFacts[At(p)].combination);
}
inline bool AllYang(const R& r) {
    for (const auto n : r.pillars) {
        if (n % 2 == 0) return false;
    }
    return true;
}
inline bool AllYin(const R& r) {
    for (const auto n : r.pillars) {
        if (n % 2 == 1) return false;
    }
    return true;
}
// How many of the four branches are one of `branches`.
inline int BranchesAmong(const R& r, std::initializer_list<int> branches) {
    int n = 0;
    for (int p = kYear; p <= kHour; ++p) {
        for (const int b : branches) n += BranchAt(r, p) == b;
    }
    return n;
}
// How many of the four stems, the day stem included, are one of `stems`.
inline int StemsAmong(const R& r, std::initializer_list<int> stems) {
    int n = 0;
    for (int p = kYear; p <= kHour; ++p) {
        for (const int s : stems) n += StemAt(r, p) == s;
    }
    return n;
}
// The stems of a pair are the ten gods g and h, in either order.
inline bool PairOf(const R& r, int a, int b, int g, int h) {
    return (StemGod(r, a) == g && StemGod(r, b) == h) || (StemGod(r, a) == h && StemGod(r, b) == g);
}
// monthPatterns holds the code (2..9 a ten god), before its end mark -1.
inline bool MonthPattern(const R& r, int code) {
    for (const auto c : r.monthPatterns) {
        if (c < 0) return false;
        if (c == code) return true;
    }
    return false;
}

// ---- the rule list -------------------------------------------------------------------
using PillarCondition = bool (*)(const R& r, int pillar);
using PairCondition = bool (*)(const R& r, int first, int second);

// How a line is tested: once over the chart, pillar by pillar (year to hour), or over
// the stem pairs (year, month) and (month, hour).
struct Test {
    Condition chart = nullptr;
    PillarCondition pillar = nullptr;
    PairCondition pair = nullptr;
};
constexpr Test Once(Condition c) {
    return {c, nullptr, nullptr};
}
constexpr Test EachPillar(PillarCondition c) {
    return {nullptr, c, nullptr};
}
constexpr Test EachPair(PairCondition c) {
    return {nullptr, nullptr, c};
}

// One line of a rule list. Consecutive lines of the same rule that are tested pillar by
// pillar (or pair by pair) form one run; a run holds at most a handful of lines.
struct Rule {
    int number;  // the rule's number in the list
    Test test;
    std::string_view text;  // appended as it stands, with its "\r\n"
};

inline constexpr std::array<std::array<int, 2>, 2> kStemPairs = {
    {{kYear, kMonth}, {kMonth, kHour}}};

// Appends the lines of `rules` in order. The lines of one rule that are tested pillar
// by pillar (or pair by pair) are tried together, pillars outside and lines inside;
// each is written at most once, at the first pillar (pair) that satisfies it.
inline void AppendRules(const R& r, std::span<const Rule> rules, std::string& text) {
    for (std::size_t i = 0; i < rules.size();) {
        const Test& test = rules[i].test;
        if (test.chart != nullptr) {
            if (test.chart(r)) text += rules[i].text;
            ++i;
            continue;
        }
        std::size_t end = i + 1;
        while (end < rules.size() && rules[end].number == rules[i].number &&
               (rules[end].test.pillar != nullptr) == (test.pillar != nullptr) &&
               rules[end].test.chart == nullptr)
            ++end;
        std::uint32_t written = 0;  // bit k: line i + k written (runs are short)
        auto tryLines = [&](auto holds) {
            for (std::size_t k = i; k < end; ++k) {
                const std::uint32_t bit = 1u << (k - i);
                if ((written & bit) == 0 && holds(rules[k].test)) {
                    text += rules[k].text;
                    written |= bit;
                }
            }
        };
        if (test.pillar != nullptr) {
            for (int p = kYear; p <= kHour; ++p) {
                tryLines([&](const Test& t) { return t.pillar(r, p); });
            }
        } else {
            for (const auto& pair : kStemPairs) {
                // The pair is named whole: some compilers refuse a lambda that
                // captures a structured binding.
                tryLines([&](const Test& t) { return t.pair(r, pair[0], pair[1]); });
            }
        }
        i = end;
    }
}

}  // namespace bazi::report::rules
