// Built-ins over the yearly, luck and minor-luck pillars, the other chart facts,
// the strengths and the fortune scores (ids 144..228).
#include <array>
#include <cstdint>

#include "calendar/CYiDate.h"
#include "calendar/Names.h"
#include "script/BuiltinSupport.h"

namespace bazi::script {
namespace builtins {
namespace {

namespace cal = calendar;

constexpr int kMaxAge = kScriptMaxAge;

bool IsAge(std::int64_t y) {
    return y >= 1 && y <= kMaxAge;
}

// The age of the year y, year of birth being age 1 (may lie outside [1, 110]).
std::int64_t AgeOfYear(const ScriptChartData& chart, std::int64_t y) {
    return y - chart.solarDate.year + 1;
}

// The luck and the minor luck run forward for a man born in a yang year (odd year
// pillar) and for a woman born in a yin year.
bool RunsForward(const ScriptChartData& chart) {
    return chart.birthInput.male == (Pillar(chart, 0) % 2 == 1);
}

// ---- yearly pillar (144..153) ---------------------------------------------------------------
// y in [1, 110] is an age, anything else a Gregorian year; years before the cycle's
// origin continue it backwards.
int YearPillar(CCallbackBase& cb, Args a) {
    const std::int64_t y = Num(a, 0);
    const std::int64_t year = IsAge(y) ? Chart(cb).solarDate.year + y - 1 : y;
    return cal::CYiDate::YearPairOf(FloorMod(year, cal::kCycle));
}

// ---- luck pillar (154..163) ---------------------------------------------------------------------
// y in [1, 110] is an age, else a Gregorian year turned into an age; an age still
// outside [1, 110] is replaced by the luck start age (`known` is then false).
int LuckPillar(CCallbackBase& cb, Args a, bool* known = nullptr) {
    const ScriptChartData& chart = Chart(cb);
    std::int64_t age = Num(a, 0);
    if (!IsAge(age)) age = AgeOfYear(chart, age);
    const bool inRange = IsAge(age);
    if (!inRange) age = chart.startAge;
    if (known) *known = inRange;
    const std::int64_t period = (age - chart.startAge) / 10 + 1;
    const int month = Pillar(chart, 1);
    return FloorMod(RunsForward(chart) ? month + period : month - period, cal::kCycle);
}

// ---- minor luck (164..165): the argument is an age, any integer
// ------------------------------------
int MinorLuckPillar(CCallbackBase& cb, Args a) {
    const ScriptChartData& chart = Chart(cb);
    const std::int64_t age = Num(a, 0);
    const int hour = Pillar(chart, 3);
    return FloorMod(RunsForward(chart) ? hour + age : hour - age, cal::kCycle);
}

// Facts of a pillar given by a rule, shared by the yearly and the luck pillar.
using PillarRule = int (*)(CCallbackBase&, Args);

int DayGod(CCallbackBase& cb, int stem) {
    return cal::TenGodOf(DayStem(Chart(cb)), stem);
}

template <PillarRule kRule>
BuiltinResult NameOf(CCallbackBase& cb, Args a) {
    return Str(CycleName(kRule(cb, a)));
}
template <PillarRule kRule>
BuiltinResult NumberOf(CCallbackBase& cb, Args a) {
    return Int(kRule(cb, a));
}
template <PillarRule kRule>
BuiltinResult StemIs(CCallbackBase& cb, Args a) {
    return Is(Text(a, 1), cal::StemName(cal::CycleStem(kRule(cb, a))));
}
template <PillarRule kRule>
BuiltinResult StemIndex(CCallbackBase& cb, Args a) {
    return Int(cal::CycleStem(kRule(cb, a)));
}
template <PillarRule kRule>
BuiltinResult BranchIs(CCallbackBase& cb, Args a) {
    return Is(Text(a, 1), cal::BranchName(cal::CycleBranch(kRule(cb, a))));
}
template <PillarRule kRule>
BuiltinResult BranchIndex(CCallbackBase& cb, Args a) {
    return Int(cal::CycleBranch(kRule(cb, a)));
}
template <PillarRule kRule>
BuiltinResult StemElementIs(CCallbackBase& cb, Args a) {
    return Is(Text(a, 1), cal::ElementName(cal::StemElement(cal::CycleStem(kRule(cb, a)))));
}
template <PillarRule kRule>
BuiltinResult BranchElementIs(CCallbackBase& cb, Args a) {
    return Is(Text(a, 1), cal::ElementName(cal::BranchElement(cal::CycleBranch(kRule(cb, a)))));
}
template <PillarRule kRule>
BuiltinResult StemGodIs(CCallbackBase& cb, Args a) {
    return Is(Text(a, 1), TenGodName(DayGod(cb, cal::CycleStem(kRule(cb, a)))));
}
template <PillarRule kRule>
BuiltinResult BranchGodIs(CCallbackBase& cb, Args a) {
    const int main = cal::MainStemOfBranch(cal::CycleBranch(kRule(cb, a)));
    return Is(Text(a, 1), TenGodName(DayGod(cb, main)));
}

int LuckPillarRule(CCallbackBase& cb, Args a) {
    return LuckPillar(cb, a);
}

BuiltinResult LuckName(CCallbackBase& cb, Args a) {
    bool known = false;
    const int pillar = LuckPillar(cb, a, &known);
    return known ? Str(CycleName(pillar)) : Str("    ");
}

// ---- other chart facts (166..224) ---------------------------------------------------------------

BuiltinResult LifePalace(CCallbackBase& cb, Args) {
    return Int(Chart(cb).lifePalace);
}
BuiltinResult WombPillar(CCallbackBase& cb, Args) {
    return Int(Chart(cb).wombPillar);
}

// Growth stage of the day stem in branch b (b reduced like every branch index).
int DayStage(CCallbackBase& cb, Args a) {
    return cal::GrowthStage(DayStem(Chart(cb)), Reduce(Num(a, 0), cal::kBranches));
}
BuiltinResult DayStageIs(CCallbackBase& cb, Args a) {
    return Is(Text(a, 1), cal::StageName(DayStage(cb, a)));
}
BuiltinResult DayStageIndex(CCallbackBase& cb, Args a) {
    return Int(DayStage(cb, a));
}
int StemStage(Args a) {
    return cal::GrowthStage(Reduce(Num(a, 0), cal::kStems), Reduce(Num(a, 1), cal::kBranches));
}
BuiltinResult StemStageIs(CCallbackBase&, Args a) {
    return Is(Text(a, 2), cal::StageName(StemStage(a)));
}
BuiltinResult StemStageIndex(CCallbackBase&, Args a) {
    return Int(StemStage(a));
}

// The two void branches of the decade of pillar n: k == 0 the first, else the second.
int VoidBranch(int n, std::int32_t k) {
    if (n == 0) n = cal::kCycle;
    int c = 11 - 2 * ((n - 1) / 10);
    if (c < 0) c += cal::kBranches;
    return k == 0 ? c : (c + 1) % cal::kBranches;
}
BuiltinResult DayVoid(CCallbackBase& cb, Args a) {
    return Int(VoidBranch(Pillar(Chart(cb), 2), Num(a, 0)));
}
BuiltinResult PillarVoid(CCallbackBase&, Args a) {
    return Int(VoidBranch(Reduce(Num(a, 0), cal::kCycle), Num(a, 1)));
}

BuiltinResult ZodiacIs(CCallbackBase& cb, Args a) {
    return Is(Text(a, 0), cal::ZodiacName(cal::CycleBranch(Pillar(Chart(cb), 0))));
}

BuiltinResult ElementRelationIs(CCallbackBase&, Args a) {
    const auto element = [](std::int32_t e) { return e >= 0 && e < cal::kElements ? e : 0; };
    const int index = FloorMod(element(Num(a, 0)) - element(Num(a, 1)), cal::kElements);
    return Is(Text(a, 2), kRelationWords[static_cast<std::size_t>(index)]);
}

BuiltinResult DayScore(CCallbackBase& cb, Args) {
    return Int(Chart(cb).dayScore);
}
BuiltinResult StrengthIs(CCallbackBase& cb, Args a) {
    const std::size_t level = Chart(cb).strengthLevel;
    return Is(Text(a, 0), level < kStrengthNames.size() ? kStrengthNames[level] : "");
}

template <int kRole>
std::string_view RoleElementName(CCallbackBase& cb) {
    return cal::ElementName(Chart(cb).roleElement[kRole]);
}
template <int kRole>
std::string_view RoleGroupName(CCallbackBase& cb) {
    return cal::TenGodGroupName(Chart(cb).roleGroup[kRole]);
}
template <int kRole>
BuiltinResult RoleElementIs(CCallbackBase& cb, Args a) {
    return Is(Text(a, 0), RoleElementName<kRole>(cb));
}
template <int kRole>
BuiltinResult RoleGroupIs(CCallbackBase& cb, Args a) {
    return Is(Text(a, 0), RoleGroupName<kRole>(cb));
}
template <int kRole>
BuiltinResult RoleElementText(CCallbackBase& cb, Args) {
    return Str(RoleElementName<kRole>(cb));
}
template <int kRole>
BuiltinResult RoleGroupText(CCallbackBase& cb, Args) {
    return Str(RoleGroupName<kRole>(cb));
}

// Argument 0: the stems and branches only; anything else: with every hidden stem.
template <int kElement>
BuiltinResult ElementCount(CCallbackBase& cb, Args a) {
    const ScriptChartData& chart = Chart(cb);
    return Int(Num(a, 0) == 0 ? chart.elementCount[kElement] : chart.elementCountHidden[kElement]);
}
template <int kElement>
BuiltinResult ElementStrength(CCallbackBase& cb, Args) {
    return Int(Chart(cb).elementStrength[kElement]);
}
template <int kGod>
BuiltinResult TenGodStrength(CCallbackBase& cb, Args) {
    return Int(Chart(cb).tenGodStrength[kGod]);
}
template <int kGroup>
BuiltinResult GroupStrength(CCallbackBase& cb, Args) {
    return Int(Chart(cb).groupStrength[kGroup]);
}
BuiltinResult YinStrength(CCallbackBase& cb, Args) {
    return Int(Chart(cb).yinStrength);
}
BuiltinResult YangStrength(CCallbackBase& cb, Args) {
    return Int(Chart(cb).yangStrength);
}

// ---- fortune scores (225..228) ---------------------------------------------------------------
// y in [1, 110] is an age, anything else a Gregorian year turned into an age.
std::int64_t ScoreAge(const ScriptChartData& chart, std::int32_t y) {
    return IsAge(y) ? y : AgeOfYear(chart, y);
}

using AgeScores = std::array<std::uint8_t, kScriptMaxAge>;

// An age still outside [1, 110] counts as age 1.
template <AgeScores ScriptChartData::*kScores>
BuiltinResult AgeScore(CCallbackBase& cb, Args a) {
    const ScriptChartData& chart = Chart(cb);
    std::int64_t age = ScoreAge(chart, Num(a, 0));
    if (!IsAge(age)) age = 1;
    return Int((chart.*kScores)[static_cast<std::size_t>(age - 1)]);
}

// Half-decade (age - start age) / 5 of the luck periods; half-decade 0 for an age
// before the luck starts, past 110 or past the last half-decade.
BuiltinResult LuckScore(CCallbackBase& cb, Args a) {
    const ScriptChartData& chart = Chart(cb);
    const std::int64_t age = ScoreAge(chart, Num(a, 0));
    std::int64_t entry = 0;
    if (age >= chart.startAge && age <= kMaxAge) entry = (age - chart.startAge) / 5;
    if (entry >= kLuckHalfDecades) entry = 0;
    return Int(chart.luckPeriodScore[static_cast<std::size_t>(entry)]);
}

constexpr BuiltinEntry kLuckBuiltins[] = {
    // 流年
    {144, NameOf<YearPillar>, "s@i"},
    {145, NumberOf<YearPillar>, "i@i"},
    {146, StemIs<YearPillar>, "i@is"},
    {147, StemIndex<YearPillar>, "i@i"},
    {148, BranchIs<YearPillar>, "i@is"},
    {149, BranchIndex<YearPillar>, "i@i"},
    {150, StemElementIs<YearPillar>, "i@is"},
    {151, BranchElementIs<YearPillar>, "i@is"},
    {152, StemGodIs<YearPillar>, "i@is"},
    {153, BranchGodIs<YearPillar>, "i@is"},
    // 大运
    {154, LuckName, "s@i"},
    {155, NumberOf<LuckPillarRule>, "i@i"},
    {156, StemIs<LuckPillarRule>, "i@is"},
    {157, StemIndex<LuckPillarRule>, "i@i"},
    {158, BranchIs<LuckPillarRule>, "i@is"},
    {159, BranchIndex<LuckPillarRule>, "i@i"},
    {160, StemElementIs<LuckPillarRule>, "i@is"},
    {161, BranchElementIs<LuckPillarRule>, "i@is"},
    {162, StemGodIs<LuckPillarRule>, "i@is"},
    {163, BranchGodIs<LuckPillarRule>, "i@is"},
    // 小运
    {164, NameOf<MinorLuckPillar>, "s@i"},
    {165, NumberOf<MinorLuckPillar>, "i@i"},
    {166, LifePalace, "i@"},
    {167, WombPillar, "i@"},
    {168, DayStageIs, "i@is"},
    {169, DayStageIndex, "i@i"},
    {170, StemStageIs, "i@iis"},
    {171, StemStageIndex, "i@ii"},
    {172, DayVoid, "i@i"},
    {173, PillarVoid, "i@ii"},
    {174, ZodiacIs, "i@s"},
    {175, ElementRelationIs, "i@iis"},
    {176, DayScore, "i@"},
    {177, StrengthIs, "i@s"},
    // roles: 用神 喜神 忌神 仇神 闲神
    {178, RoleElementIs<0>, "i@s"},
    {179, RoleElementIs<1>, "i@s"},
    {180, RoleElementIs<2>, "i@s"},
    {181, RoleElementIs<3>, "i@s"},
    {182, RoleElementIs<4>, "i@s"},
    {183, RoleGroupIs<0>, "i@s"},
    {184, RoleGroupIs<1>, "i@s"},
    {185, RoleGroupIs<2>, "i@s"},
    // element counts and strengths: 水 木 火 土 金
    {188, ElementCount<0>, "i@i"},
    {189, ElementCount<1>, "i@i"},
    {190, ElementCount<2>, "i@i"},
    {191, ElementCount<3>, "i@i"},
    {192, ElementCount<4>, "i@i"},
    {193, ElementStrength<0>, "i@"},
    {194, ElementStrength<1>, "i@"},
    {195, ElementStrength<2>, "i@"},
    {196, ElementStrength<3>, "i@"},
    {197, ElementStrength<4>, "i@"},
    {198, RoleElementText<0>, "s@"},
    {199, RoleElementText<1>, "s@"},
    {200, RoleElementText<2>, "s@"},
    {201, RoleElementText<3>, "s@"},
    {202, RoleElementText<4>, "s@"},
    {203, RoleGroupText<0>, "s@"},
    {204, RoleGroupText<1>, "s@"},
    {205, RoleGroupText<2>, "s@"},
    // ten-god strengths 比肩 .. 正印, group strengths 比劫 .. 印枭
    {208, TenGodStrength<0>, "i@"},
    {209, TenGodStrength<1>, "i@"},
    {210, TenGodStrength<2>, "i@"},
    {211, TenGodStrength<3>, "i@"},
    {212, TenGodStrength<4>, "i@"},
    {213, TenGodStrength<5>, "i@"},
    {214, TenGodStrength<6>, "i@"},
    {215, TenGodStrength<7>, "i@"},
    {216, TenGodStrength<8>, "i@"},
    {217, TenGodStrength<9>, "i@"},
    {218, GroupStrength<0>, "i@"},
    {219, GroupStrength<1>, "i@"},
    {220, GroupStrength<2>, "i@"},
    {221, GroupStrength<3>, "i@"},
    {222, GroupStrength<4>, "i@"},
    {223, YinStrength, "i@"},
    {224, YangStrength, "i@"},
    {225, AgeScore<&ScriptChartData::minorLuckScore>, "i@i"},
    {226, AgeScore<&ScriptChartData::yearScore>, "i@i"},
    {227, LuckScore, "i@i"},
    {228, AgeScore<&ScriptChartData::actualScore>, "i@i"},
};

}  // namespace
}  // namespace builtins

std::span<const BuiltinEntry> LuckBuiltins() {
    return builtins::kLuckBuiltins;
}

}  // namespace bazi::script
