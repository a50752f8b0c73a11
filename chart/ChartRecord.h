#pragma once
// The records of one chart: the birth request, the prediction settings and the
// chart record every other subsystem reads. Facts are small integers; "none" is
// kNone8 (255) in 8-bit fields and kNone16 (-1) in 16-bit fields.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "calendar/CalendarDate.h"

namespace bazi::chart {

inline constexpr std::uint8_t kNone8 = 255;
inline constexpr std::int16_t kNone16 = -1;

// ---- pillar positions ----------------------------------------------------------------
enum class Pillar : std::uint8_t { Year, Month, Day, Hour };

// The four positions in chart order, for loops over the pillars. The range counts its
// positions as an integer loop does (no table is read), so a loop over it compiles as the
// loop over the indices 0..3 it stands for.
struct PillarRange {
    struct Iterator {
        std::size_t at;
        constexpr Pillar operator*() const { return static_cast<Pillar>(at); }
        constexpr Iterator& operator++() {
            ++at;
            return *this;
        }
        constexpr bool operator==(const Iterator&) const = default;
    };
    static constexpr Iterator begin() { return {0}; }
    static constexpr Iterator end() { return {4}; }
    static constexpr std::size_t size() { return 4; }
};
inline constexpr PillarRange kPillars{};

// The six pairs and the four triples of positions, each in chart order, the pairs and the
// triples in the order of their first, then their second position.
inline constexpr std::array<std::array<Pillar, 2>, 6> kPillarPairs = {{
    {Pillar::Year, Pillar::Month},
    {Pillar::Year, Pillar::Day},
    {Pillar::Year, Pillar::Hour},
    {Pillar::Month, Pillar::Day},
    {Pillar::Month, Pillar::Hour},
    {Pillar::Day, Pillar::Hour},
}};
inline constexpr std::array<std::array<Pillar, 3>, 4> kPillarTriples = {{
    {Pillar::Year, Pillar::Month, Pillar::Day},
    {Pillar::Year, Pillar::Month, Pillar::Hour},
    {Pillar::Year, Pillar::Day, Pillar::Hour},
    {Pillar::Month, Pillar::Day, Pillar::Hour},
}};

// The place of a pillar in a table laid out year, month, day, hour.
constexpr std::size_t PillarIndex(Pillar p) {
    return static_cast<std::size_t>(p);
}
// The pillar at a place [0, 3] of such a table.
constexpr Pillar PillarAt(std::size_t index) {
    return static_cast<Pillar>(index);
}
namespace detail {
inline constexpr std::array<std::string_view, 4> kPillarNames = {"年", "月", "日", "时"};
}  // namespace detail

// The one-character name of the position: 年 月 日 时 (UTF-8).
constexpr std::string_view PillarName(Pillar p) {
    return detail::kPillarNames[PillarIndex(p)];
}

// One value for each pillar, indexed by position only: an int does not index it, so a
// pillar and another small number cannot be mixed up. Laid out as std::array<T, 4>.
template <class T>
struct PerPillar {
    std::array<T, 4> values{};

    constexpr T& operator[](Pillar p) { return values[PillarIndex(p)]; }
    constexpr const T& operator[](Pillar p) const { return values[PillarIndex(p)]; }
    constexpr auto begin() { return values.begin(); }
    constexpr auto end() { return values.end(); }
    constexpr auto begin() const { return values.begin(); }
    constexpr auto end() const { return values.end(); }
    static constexpr std::size_t size() { return 4; }
    friend constexpr bool operator==(const PerPillar&, const PerPillar&) = default;
};

// ---- the birth request --------------------------------------------------------------
struct BirthInput {
    std::string name;           // UTF-8; the name box takes at most 10 GB bytes (field 12)
    std::int16_t year = 2000;   // astronomical year (a typed negative year plus 1)
    std::int16_t month = 1;     // [1, 12], Gregorian or lunar
    std::int16_t day = 1;       // [1, 31] Gregorian, [1, 30] lunar
    std::int16_t hour = 0;      // [0, 23]
    std::int16_t minute = 0;    // [0, 59]
    std::uint8_t lunar = 0;     // 1 when the date is a lunar date
    std::uint8_t leap = 0;      // 1 when the lunar month is a leap month
    std::uint8_t male = 1;      // 1 for a man, 0 for a woman
    std::int16_t province = 0;  // index of the province in the places table
    std::int16_t city = 0;      // index of the city within the province
    float longitude = 120.0f;   // degrees east
    float latitude = 30.0f;     // degrees north
    std::string place;          // "province-city" or "未知"; UTF-8, at most 31 GB bytes
};

// ---- the prediction settings (section `set` of dat/bzinit.ini) -----------------------
inline constexpr int kSectionFlagCount = 25;

struct ChartSettings {
    bool zishi = false;    // distinguish the late and early 子 hour
    bool biange = true;    // take the useful god by pattern for a changed pattern
    int mgong = 0;         // life palace: 0 from the sectional term, 1 from the middle term
    bool endinfo = false;  // append the closing text
    // jp1 + jp2 + jp3: 25 characters '1' / '0' that switch the report sections.
    std::string sectionFlags = "1111111111111111111111111";
    int pai = 0;        // pillar layout: 0 horizontal, 1 vertical
    int zhong = 0;      // month of the chart weight: 0 by the solar terms, 1 by the lunar month
    int selgua = 0;     // lifelong hexagram from 0 the year stem, 1 the year branch
    int idate = 0;      // 0 Beijing time, 1 true solar time, 2 local mean time
    int yundate = 0;    // luck-start date counted 0 in the Gregorian, 1 in the lunar calendar
    bool save = false;  // hand the case to the save step after a computation
    int leftpos = 0;    // left margin of the report text, [0, 500] points
    bool dst = true;    // read a birth time in a daylight-saving period back to standard time

    // Flag n, [0, 24]. Flags 1 and 3 count as on unless their character is '0' (so
    // a short string leaves them on); every other flag only when it is '1'.
    bool SectionOn(int n) const;
};

// ---- per-pillar facts ---------------------------------------------------------------
struct StemFacts {
    std::uint8_t tenGod = 0;       // TenGodIndex from the day stem; none for the day pillar
    std::uint8_t group = 0;        // TenGodGroup; none for the day pillar
    std::uint8_t stage = 0;        // StageIndex of the stem in its own branch
    std::uint8_t seasonState = 0;  // SeasonState of the stem's element in the month
    std::int16_t combination = 0;  // stem-combination code, or none
    std::uint8_t stemFavour = 0;   // 0 favourable, 1 unfavourable, 2 neutral
};

struct BranchFacts {
    std::uint8_t tenGod = 0;  // ten god of the branch's main stem
    std::uint8_t group = 0;
    std::array<std::uint8_t, 3> hiddenGod{};    // per hidden stem in stored order; none
    std::array<std::uint8_t, 3> hiddenGroup{};  // when absent
    std::uint8_t seasonState = 0;               // the branch's own element in the month
    std::uint8_t branchFavour = 0;              // 0 favourable, 1 unfavourable, 2 neutral
    std::int16_t clash = 0;
    std::int16_t punishment = 0;  // 1 for 子卯, the branch itself for a self-punishment
    std::int16_t harm = 0;
    std::int16_t sixCombination = 0;
    std::int16_t threeCombination = 0;  // ElementIndex of a 三合 triple
    std::int16_t halfCombination = 0;
    std::int16_t threeMeeting = 0;     // ElementIndex of a 三会 triple; earth for 辰戌丑未
    std::int16_t threePunishment = 0;  // 2 for 丑未戌, 3 for 寅巳申
};

// ---- fortune scores ----------------------------------------------------------------
inline constexpr int kLuckHalfDecades = 16;  // luck half-decades with a score, [0, 15]
inline constexpr int kScoredAges = 110;      // ages with a score, [1, 110]

struct FortuneScores {
    // Half-decade k: ages startAge + 5k .. startAge + 5k + 4. Each score [0, 100].
    std::array<std::uint8_t, kLuckHalfDecades> luckPeriodScore{};
    // Entry n - 1 holds age n, [1, 110].
    std::array<std::uint8_t, kScoredAges> yearScore{};
    std::array<std::uint8_t, kScoredAges> minorLuckScore{};
    std::array<std::uint8_t, kScoredAges> actualScore{};
};

// ---- the useful-god override ----------------------------------------------------------
// Words 0..9 ten-god strengths by TenGodIndex, 10..14 the roleGroup of each Role,
// word 15 the YongLevel in its low byte, word 16 the day stem's StemIndex.
using YongOverride = std::array<std::int16_t, 17>;

// Roles of the five elements (用神 喜神 忌神 仇神 闲神), in the order of roleElement and
// roleGroup.
enum class Role : std::uint8_t { Yong, Xi, Ji, Chou, Xian };
inline constexpr int kRoles = 5;

constexpr std::size_t RoleIndex(Role role) {
    return static_cast<std::size_t>(role);
}

// ---- the chart record ------------------------------------------------------------
// The dates, input and settings of the chart; kept apart from the derived facts
// so that a refused request can leave the previous chart whole.
struct ChartDates {
    calendar::CalendarDate solarDate;    // corrected solar date; day and hour pillars
    calendar::CalendarDate lunarDate;    // lunar date and time
    calendar::CalendarDate beijingDate;  // Gregorian date and time in UTC+8
    std::int16_t startAge = 0;           // nominal age at which the first luck pillar begins
    double birthMoment = 0;              // JulianDayOf(beijingDate)
    // Seconds by which the typed clock time ran ahead of standard time (daylight-saving
    // time); beijingDate is the typed time less these.
    std::int32_t dstSeconds = 0;
    BirthInput birthInput;   // the request; leap replaced by lunarDate's flag
    ChartSettings settings;  // read for this computation
};

// The derived facts: everything here is cleared at the start of each derivation.
struct ChartFacts {
    PerPillar<std::int16_t> pillars{};       // CycleNumber of each pillar
    PerPillar<std::uint8_t> nayinElement{};  // element of each pillar's sound element

    // Counts (ComputeStrengths).
    std::array<std::uint8_t, 10> polarCount{};        // by PolarElementCode
    std::array<std::uint8_t, 10> polarCountHidden{};  // stems and every hidden stem
    std::array<std::uint8_t, 5> elementCount{};
    std::array<std::uint8_t, 5> elementCountHidden{};
    std::array<std::uint8_t, 10> tenGodCount{};  // by TenGodIndex
    std::array<std::uint8_t, 10> tenGodCountHidden{};
    std::array<std::uint8_t, 5> groupCount{};  // by TenGodGroup
    std::array<std::uint8_t, 5> groupCountHidden{};

    std::array<std::uint8_t, 10> stemGodCount{};  // year, month and hour stems
    std::array<std::uint8_t, 5> stemGroupCount{};
    std::array<std::uint8_t, 10> branchGodCount{};  // main stems of the four branches
    std::array<std::uint8_t, 10> hiddenGodCount{};  // every hidden stem
    std::array<std::uint8_t, 5> branchGroupCount{};
    std::array<std::uint8_t, 5> hiddenGroupCount{};

    // Strengths (ComputeUsefulGod).
    std::int16_t dayScore = 0;                      // 日主综合得分
    std::array<std::int16_t, 10> polarStrength{};   // by PolarElementCode
    std::array<std::int16_t, 10> tenGodStrength{};  // by TenGodIndex
    std::array<std::int16_t, 5> elementStrength{};
    std::array<std::int16_t, 5> groupStrength{};
    std::array<std::uint8_t, 5> elementRank{};  // indices, weakest first
    std::array<std::uint8_t, 5> groupRank{};
    std::array<std::uint8_t, 10> polarRank{};
    std::array<std::uint8_t, 10> tenGodRank{};
    std::int16_t yinStrength = 0;
    std::int16_t yangStrength = 0;
    std::int16_t daySupport = 0;     // month-command and rooting term of the day master
    std::uint8_t strengthLevel = 0;  // [0, 6] extremely weak .. extremely strong
    std::uint8_t yongLevel = 0;      // [0, 6] 从旺 太弱 偏弱 平和 偏旺 太旺 从弱
    std::array<std::int16_t, 4> monthPatterns{};  // up to three codes, ended by -1
    std::int16_t specialPattern = 0;              // [0, 16] or -1

    std::uint8_t westernSign = 0;   // [0, 11]; only with the 吉神凶煞 section on
    std::uint8_t lifePalace = 0;    // CycleNumber
    std::uint8_t wombPillar = 0;    // CycleNumber
    std::uint8_t startAgeByte = 0;  // the start age again, one byte
    std::int16_t birthYear = 0;     // year the luck start was counted from (astronomical)
    std::array<std::int16_t, 3> luckStartDate{};  // year, month, day (by yundate)

    std::array<std::uint8_t, kRoles> roleElement{};  // ElementIndex of each Role
    std::array<std::uint8_t, kRoles> roleGroup{};    // (roleElement - day element) mod 5
    std::uint8_t& RoleElement(Role role) { return roleElement[RoleIndex(role)]; }
    std::uint8_t RoleElement(Role role) const { return roleElement[RoleIndex(role)]; }
    std::uint8_t& RoleGroup(Role role) { return roleGroup[RoleIndex(role)]; }
    std::uint8_t RoleGroup(Role role) const { return roleGroup[RoleIndex(role)]; }

    // Per pillar, how often each of the 31 spirit slots was found.
    PerPillar<std::array<std::uint8_t, 31>> spiritCount{};
    PerPillar<StemFacts> stemFacts{};
    PerPillar<BranchFacts> branchFacts{};
};

struct ChartRecord : ChartDates, ChartFacts {
    FortuneScores fortune;        // ComputeFortuneScores
    YongOverride yongOverride{};  // the last confirmed override
};

// Spirit and star slots of spiritCount.
enum SpiritSlot : int {
    kYangRen = 0,    // 羊刃
    kTaoHua = 1,     // 桃花
    kYiMa = 2,       // 驿马
    kHuaGai = 3,     // 华盖
    kLuShen = 4,     // 禄神
    kKongWang = 5,   // 空亡
    kJinShen = 6,    // 金神
    kKuiGang = 7,    // 魁罡
    kTaiJi = 8,      // 太极
    kJiangXing = 9,  // 将星
    kWenChang = 10,  // 文昌
    kTianYi = 11,    // 天乙
    kJieSha = 12,    // 劫煞
    kZaiSha = 13,    // 灾煞
    kXueTang = 14,   // 学堂
    kCiGuan = 15,    // 词馆
    kTianDe = 16,    // 天德
    kYueDe = 17,     // 月德
    kGuChen = 18,    // 孤辰
    kGuaSu = 19,     // 寡宿
    kUnusedSlot = 20,
    kDeXiu = 21,      // 德秀
    kGongLu = 22,     // 拱禄
    kGouSha = 23,     // 勾煞
    kJiaoSha = 24,    // 绞煞
    kWangShen = 25,   // 亡神
    kDaHao = 26,      // 大耗
    kShiEDaBai = 27,  // 十恶大败
    kSiFei = 28,      // 四废
    kGuLuan = 29,     // 孤鸾
    kTongZi = 30,     // 童子
    kSpiritSlots = 31,
};

}  // namespace bazi::chart
