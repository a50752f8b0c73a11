#pragma once
// The names the rule-list sections (ancestry, health, career, office) are written in,
// as small types resolved when the program is compiled, so that a rule reads like its
// wording (`StemIs(r, kMonth, "正官")`), and the chart facts those rules test.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "calendar/Names.h"
#include "chart/ChartRecord.h"

namespace bazi::report::named {

namespace cal = bazi::calendar;
using R = const chart::ChartRecord&;

// Index of `name` in a table of names: back to back and all of one width, or parted by
// blanks. A name the table does not hold stops the compilation.
consteval int IndexIn(std::string_view table, std::string_view name) {
    if (table.find(' ') == std::string_view::npos) {
        for (std::size_t i = 0; i + name.size() <= table.size(); i += name.size()) {
            if (table.substr(i, name.size()) == name) return static_cast<int>(i / name.size());
        }
    } else {
        int index = 0;
        for (std::size_t i = 0; i < table.size(); ++index) {
            const std::size_t end = std::min(table.find(' ', i), table.size());
            if (table.substr(i, end - i) == name) return index;
            i = end + 1;
        }
    }
    throw "a name that the table does not hold";
}

// Growth stages by StageIndex and spirit slots by SpiritSlot (slot 20 is never set).
inline constexpr std::string_view kStageText = "长生 沐浴 冠带 临官 帝旺 衰 病 死 墓 绝 胎 养";
inline constexpr std::string_view kSpiritText =
    "羊刃 桃花 驿马 华盖 禄神 空亡 金神 魁罡 太极 将星 文昌 天乙 劫煞 灾煞 学堂 词馆 天德 "
    "月德 孤辰 寡宿 - 德秀 拱禄 勾煞 绞煞 亡神 大耗 十恶大败 四废 孤鸾 童子";

template <const std::string_view& kTable>
struct Name {
    int index;
    consteval Name(const char* name) : index(IndexIn(kTable, name)) {}
};
using Stem = Name<cal::kStemText>;
using Branch = Name<cal::kBranchText>;
using God = Name<cal::kTenGodText>;
using Group = Name<cal::kTenGodGroupText>;
using Element = Name<cal::kElementText>;
using Stage = Name<kStageText>;
using Season = Name<cal::kSeasonStateText>;
using Spirit = Name<kSpiritText>;

// ---- facts of the chart -------------------------------------------------------------------
inline constexpr int kYear = 0, kMonth = 1, kDay = 2, kHour = 3;      // pillar positions
inline constexpr std::uint8_t kFavourable = 0, kUnfavourable = 1;     // stemFavour, branchFavour
inline constexpr std::size_t kYong = 0, kXi = 1, kJi = 2, kChou = 3;  // 用神 喜神 忌神 仇神

template <typename T, std::size_t N>
int At(const std::array<T, N>& table, int index) {
    return table[static_cast<std::size_t>(index)];
}

inline const chart::StemFacts& StemOf(R r, int pillar) {
    return r.stemFacts[static_cast<std::size_t>(pillar)];
}
inline const chart::BranchFacts& BranchOf(R r, int pillar) {
    return r.branchFacts[static_cast<std::size_t>(pillar)];
}
// The ten god or group of a pillar's stem (never for the day stem, which has none) and
// of its branch's main stem.
inline bool StemIs(R r, int pillar, God god) {
    return StemOf(r, pillar).tenGod == god.index;
}
inline bool BranchIs(R r, int pillar, God god) {
    return BranchOf(r, pillar).tenGod == god.index;
}
inline bool StemGroupIs(R r, int pillar, Group group) {
    return StemOf(r, pillar).group == group.index;
}
inline bool BranchGroupIs(R r, int pillar, Group group) {
    return BranchOf(r, pillar).group == group.index;
}
inline bool StemFavourable(R r, int pillar) {
    return StemOf(r, pillar).stemFavour == kFavourable;
}
inline bool StemUnfavourable(R r, int pillar) {
    return StemOf(r, pillar).stemFavour == kUnfavourable;
}
inline bool BranchFavourable(R r, int pillar) {
    return BranchOf(r, pillar).branchFavour == kFavourable;
}
inline bool BranchUnfavourable(R r, int pillar) {
    return BranchOf(r, pillar).branchFavour == kUnfavourable;
}

// A relation code that is set.
inline bool Has(std::int16_t relation) {
    return relation != chart::kNone16;
}
inline bool Woman(R r) {
    return r.birthInput.male == 0;
}
// Counts: over the year, month and hour stems and the main stems of the four branches
// (GodCount, GroupCount); over those stems alone (StemGodCount, StemGroupCount); over
// the main stems of the branches (BranchGodCount). Strengths by ten god and group.
inline int GodCount(R r, God god) {
    return At(r.tenGodCount, god.index);
}
inline int GroupCount(R r, Group group) {
    return At(r.groupCount, group.index);
}
inline int StemGodCount(R r, God god) {
    return At(r.stemGodCount, god.index);
}
inline int StemGroupCount(R r, Group group) {
    return At(r.stemGroupCount, group.index);
}
inline int BranchGodCount(R r, God god) {
    return At(r.branchGodCount, god.index);
}
inline int GodStrength(R r, God god) {
    return At(r.tenGodStrength, god.index);
}
inline int GroupStrength(R r, Group group) {
    return At(r.groupStrength, group.index);
}

}  // namespace bazi::report::named
