// Built-ins over names, birth data, stems and branches, relations and the natal
// pillars (ids 49..143).
#include <algorithm>
#include <array>

#include "calendar/Names.h"
#include "script/BuiltinSupport.h"

namespace bazi::script {
namespace builtins {
namespace {

namespace cal = calendar;

// ---- name lookups (49..53) ---------------------------------------------------------------

BuiltinResult StemNameOf(CCallbackBase&, Args a) {
    // Reduce sends a negative number to 0 and wraps the rest, so 12 gives 2, 乙, and -1 gives 0, 癸.
    // Every argument therefore yields a real stem name, and a missing one reads as 0.
    return Str(cal::StemName(Reduce(Num(a, 0), cal::kStems)));
}
// Branch numbers start with 亥 at 0 and 子 at 1, so 12 wraps to 0 and also names 亥.
BuiltinResult BranchNameOf(CCallbackBase&, Args a) {
    return Str(cal::BranchName(Reduce(Num(a, 0), cal::kBranches)));
}
BuiltinResult ElementNameOf(CCallbackBase&, Args a) {
    return Str(cal::ElementName(Reduce(Num(a, 0), cal::kElements)));
}
// The unqualified TenGodName is the built-ins' own table, not the calendar's, so 6 reads 偏官.
// Reducing by 10 first means its empty answer for numbers outside [0, 9] does not arise here.
BuiltinResult TenGodNameOf(CCallbackBase&, Args a) {
    return Str(TenGodName(Reduce(Num(a, 0), 10)));
}
BuiltinResult StageNameOf(CCallbackBase&, Args a) {
    return Str(cal::StageName(Reduce(Num(a, 0), 12)));
}

// ---- birth data (54..58) -----------------------------------------------------------------

int DateField(const cal::CalendarDate& d, int k) {
    // The order of this list is the script's numbering of the fields: 0 year, 1 month, 2 day, 3
    // hour, 4 minute. Reordering it would change what existing scripts read. Reduce keeps the
    // subscript in range: 5 wraps to the year, and a negative number also gives the year.
    const std::array<int, 5> fields = {d.year, d.month, d.day, d.hour, d.minute};
    return fields[static_cast<std::size_t>(Reduce(k, 5))];
}
BuiltinResult SolarField(CCallbackBase& cb, Args a) {
    return Int(DateField(Chart(cb).solarDate, Num(a, 0)));
}
// Field numbers mean the same as for SolarField; only the date they are read from differs.
BuiltinResult LunarField(CCallbackBase& cb, Args a) {
    return Int(DateField(Chart(cb).lunarDate, Num(a, 0)));
}
BuiltinResult LeapMonth(CCallbackBase& cb, Args) {
    return Int(Chart(cb).birthInput.leap ? 1 : 0);
}
BuiltinResult SexIs(CCallbackBase& cb, Args a) {
    const bool male = Chart(cb).birthInput.male;
    // The text has to be exactly 男 or 女. Anything else, a missing argument included, gives 0 for
    // either sex, so a 0 for 男 means "female" only when the script spelled the word correctly.
    return Int((Text(a, 0) == "男" && male) || (Text(a, 0) == "女" && !male) ? 1 : 0);
}
// Str copies the name into the result, so the returned text does not depend on the chart staying
// loaded.
BuiltinResult PersonName(CCallbackBase& cb, Args) {
    return Str(Chart(cb).birthInput.name);
}

// ---- stems and branches by index (59..67) ----------------------------------------------------

int StemArg(Args a) {
    return Reduce(Num(a, 0), cal::kStems);
}
// The lookups by index share this reduction, while the relation tests further down take their
// arguments raw. A branch given as 13 is 子 here but belongs to no relation there.
int BranchArg(Args a) {
    return Reduce(Num(a, 0), cal::kBranches);
}
BuiltinResult StemElementName(CCallbackBase&, Args a) {
    return Str(cal::ElementName(cal::StemElement(StemArg(a))));
}
BuiltinResult StemElementIndex(CCallbackBase&, Args a) {
    return Int(cal::StemElement(StemArg(a)));
}
BuiltinResult BranchElementName(CCallbackBase&, Args a) {
    return Str(cal::ElementName(cal::BranchElement(BranchArg(a))));
}
BuiltinResult BranchElementIndex(CCallbackBase&, Args a) {
    return Int(cal::BranchElement(BranchArg(a)));
}
// The day stem goes first in TenGodOf because the god is named from its side; swapping the two
// would answer what the day stem is to the other stem.
BuiltinResult StemTenGodName(CCallbackBase& cb, Args a) {
    return Str(TenGodName(cal::TenGodOf(DayStem(Chart(cb)), StemArg(a))));
}
BuiltinResult StemTenGodIndex(CCallbackBase& cb, Args a) {
    return Int(cal::TenGodOf(DayStem(Chart(cb)), StemArg(a)));
}
// Hidden stem k of branch b in the built-ins' order; k outside the list counts as 0.
int HiddenStem(Args a) {
    const std::string_view stems = kHiddenStems[static_cast<std::size_t>(BranchArg(a))];
    const std::int32_t k = Num(a, 1);
    // Unlike the branch, k does not wrap. For 丑 (2) the row is "608": k = 2 gives 8, 辛, while k =
    // 3 or -1 falls back to position 0 and gives 6, the main stem 己. Position 0 exists in every
    // row, since none is empty.
    const std::size_t i =
        k >= 0 && static_cast<std::size_t>(k) < stems.size() ? static_cast<std::size_t>(k) : 0;
    // One character holds one stem, which works because stem indices stop at 9.
    return stems[i] - '0';
}
BuiltinResult HiddenStemName(CCallbackBase&, Args a) {
    return Str(cal::StemName(HiddenStem(a)));
}
BuiltinResult HiddenStemIndex(CCallbackBase&, Args a) {
    return Int(HiddenStem(a));
}
// The count runs from 1 (子, row "0") to 3 (丑, row "608"). A script that lists hidden stems has to
// stop at it, because a larger k repeats the main stem instead of failing.
BuiltinResult HiddenStemCount(CCallbackBase&, Args a) {
    return Int(
        static_cast<std::int64_t>(kHiddenStems[static_cast<std::size_t>(BranchArg(a))].size()));
}

// ---- relations (68..109) -------------------------------------------------------------------
// The relation codes come from the cycle vocabulary; a value outside the stems or
// branches is no member of anything, so every test gives 0 for it.

template <int kCode>
BuiltinResult StemPair(CCallbackBase&, Args a) {
    const int code = cal::StemCombination(Num(a, 0), Num(a, 1));
    // Code 0 is a real pair, 戊癸, so "any" has to accept 0 and reject only negative codes. A test
    // for one pair compares exactly, and the bool reaches the script as 1 or 0.
    return Int(kCode < 0 ? code >= 0 : code == kCode);
}

using PairRule = int (*)(int, int);
using TripleRule = int (*)(int, int, int);

// kCode < 0 asks for any pair of the relation, otherwise for the pair with that code.
template <PairRule kRule, int kCode>
BuiltinResult BranchPair(CCallbackBase&, Args a) {
    // The rule and the code are template parameters, so each table row gets its own plain function
    // with the common built-in signature and needs no extra data at run time.
    const int code = kRule(Num(a, 0), Num(a, 1));
    return Int(kCode < 0 ? code >= 0 : code == kCode);
}

// The three-branch counterpart of BranchPair, with the same meaning of kCode.
template <TripleRule kRule, int kCode>
BuiltinResult BranchTriple(CCallbackBase&, Args a) {
    const int code = kRule(Num(a, 0), Num(a, 1), Num(a, 2));
    return Int(kCode < 0 ? code >= 0 : code == kCode);
}

// 辰戌丑未, four arguments in any order.
BuiltinResult FourStorages(CCallbackBase&, Args a) {
    std::array<std::int32_t, 4> b = {Num(a, 0), Num(a, 1), Num(a, 2), Num(a, 3)};
    // Sorting makes the order of the arguments irrelevant, and the comparison then demands each
    // storage branch exactly once: 8, 2, 11, 5 gives 1, but 2, 2, 5, 8 gives 0. A missing argument
    // reads as 0, sorts first and also gives 0.
    std::sort(b.begin(), b.end());
    return Int(b == std::array<std::int32_t, 4>{2, 5, 8, 11} ? 1 : 0);
}

// 辰辰, 午午, 酉酉 or 亥亥 (子卯 is the only other punishment of two).
BuiltinResult SelfPunishment(CCallbackBase&, Args a) {
    // The equality test is what shuts out 子卯, for which Punishment also returns a code; the code
    // test shuts out equal pairs that do not punish themselves, such as 子子.
    return Int(Num(a, 0) == Num(a, 1) && cal::Punishment(Num(a, 0), Num(a, 1)) >= 0 ? 1 : 0);
}

// ---- pillars (110..112) ------------------------------------------------------------------------

BuiltinResult PillarNumber(CCallbackBase& cb, Args a) {
    return Int(Pillar(Chart(cb), Num(a, 0)));
}
BuiltinResult PillarName(CCallbackBase& cb, Args a) {
    return Str(CycleName(Pillar(Chart(cb), Num(a, 0))));
}
BuiltinResult PillarNayin(CCallbackBase& cb, Args a) {
    // The calendar supplies the nayin index, and the built-ins' own table supplies its name.
    return Str(NayinName(cal::NayinOf(Pillar(Chart(cb), Num(a, 0)))));
}

// ---- facts of one natal pillar (113..143)
// ---------------------------------------------------------

template <int P>
int StemOf(CCallbackBase& cb) {
    return cal::CycleStem(Pillar(Chart(cb), P));
}
// P is fixed by the table row: 0 year, 1 month, 2 day, 3 hour. The branch is worked out from the
// chart on each call, so nothing here needs resetting when another chart is loaded.
template <int P>
int BranchOf(CCallbackBase& cb) {
    return cal::CycleBranch(Pillar(Chart(cb), P));
}
template <int P>
BuiltinResult StemIs(CCallbackBase& cb, Args a) {
    return Is(Text(a, 0), cal::StemName(StemOf<P>(cb)));
}
// The answer runs from 0 to 9, and 0 is the stem 癸, not a sign that nothing was found.
template <int P>
BuiltinResult StemIndex(CCallbackBase& cb, Args) {
    return Int(StemOf<P>(cb));
}
template <int P>
BuiltinResult BranchIs(CCallbackBase& cb, Args a) {
    return Is(Text(a, 0), cal::BranchName(BranchOf<P>(cb)));
}
template <int P>
BuiltinResult BranchIndex(CCallbackBase& cb, Args) {
    return Int(BranchOf<P>(cb));
}
template <int P>
BuiltinResult StemElementIs(CCallbackBase& cb, Args a) {
    return Is(Text(a, 0), cal::ElementName(cal::StemElement(StemOf<P>(cb))));
}
template <int P>
BuiltinResult BranchElementIs(CCallbackBase& cb, Args a) {
    return Is(Text(a, 0), cal::ElementName(cal::BranchElement(BranchOf<P>(cb))));
}
// The text is matched against the built-ins' names, so a script has to ask for 偏官; 七杀 is not in
// that table and gives 0.
template <int P>
BuiltinResult StemGodIs(CCallbackBase& cb, Args a) {
    return Is(Text(a, 0), TenGodName(cal::TenGodOf(DayStem(Chart(cb)), StemOf<P>(cb))));
}
template <int P>
BuiltinResult BranchGodIs(CCallbackBase& cb, Args a) {
    // A branch has several hidden stems but answers here with its main stem alone. With day stem 甲
    // and branch 丑, 己 makes it 正财; the hidden 癸 and 辛 do not count.
    const int main = cal::MainStemOfBranch(BranchOf<P>(cb));
    return Is(Text(a, 0), TenGodName(cal::TenGodOf(DayStem(Chart(cb)), main)));
}

// Negative because the relation codes start at 0, which stands for pairs such as 寅亥 and 巳亥.
constexpr int kAny = -1;

// Each row holds the id, the function and its signature: the result before the @, then one letter
// per argument, i for a number and s for a text. The letters have to agree with the function's use
// of Num, Text, Int and Str. Ids rise without gaps. Year, month and day facts start at 113, 121
// and 129, eight apart, but the day has one row fewer, so the hour starts at 136.
constexpr BuiltinEntry kChartBuiltins[] = {
    {49, StemNameOf, "s@i"},
    {50, BranchNameOf, "s@i"},
    {51, ElementNameOf, "s@i"},
    {52, TenGodNameOf, "s@i"},
    {53, StageNameOf, "s@i"},
    {54, SolarField, "i@i"},
    {55, LunarField, "i@i"},
    {56, LeapMonth, "i@"},
    {57, SexIs, "i@s"},
    {58, PersonName, "s@"},
    {59, StemElementName, "s@i"},
    {60, StemElementIndex, "i@i"},
    {61, BranchElementName, "s@i"},
    {62, BranchElementIndex, "i@i"},
    {63, StemTenGodName, "s@i"},
    {64, StemTenGodIndex, "i@i"},
    {65, HiddenStemName, "s@ii"},
    {66, HiddenStemIndex, "i@ii"},
    {67, HiddenStemCount, "i@i"},
    // stem combinations: any, then 甲己 earth, 乙庚 metal, 丙辛 water, 丁壬 wood, 戊癸 fire
    {68, StemPair<kAny>, "i@ii"},
    {69, StemPair<1>, "i@ii"},
    {70, StemPair<2>, "i@ii"},
    {71, StemPair<3>, "i@ii"},
    {72, StemPair<4>, "i@ii"},
    {73, StemPair<0>, "i@ii"},
    // six combinations by the smaller branch: 子丑 1, 寅亥 0, 卯戌 4, 辰酉 5, 巳申 6, 午未 7
    {74, BranchPair<cal::SixCombination, kAny>, "i@ii"},
    {75, BranchPair<cal::SixCombination, 1>, "i@ii"},
    {76, BranchPair<cal::SixCombination, 0>, "i@ii"},
    {77, BranchPair<cal::SixCombination, 4>, "i@ii"},
    {78, BranchPair<cal::SixCombination, 5>, "i@ii"},
    {79, BranchPair<cal::SixCombination, 6>, "i@ii"},
    {80, BranchPair<cal::SixCombination, 7>, "i@ii"},
    // six harms: 子未 1, 丑午 2, 寅巳 3, 卯辰 4, 申亥 0, 酉戌 10
    {81, BranchPair<cal::SixHarm, kAny>, "i@ii"},
    {82, BranchPair<cal::SixHarm, 1>, "i@ii"},
    {83, BranchPair<cal::SixHarm, 2>, "i@ii"},
    {84, BranchPair<cal::SixHarm, 3>, "i@ii"},
    {85, BranchPair<cal::SixHarm, 4>, "i@ii"},
    {86, BranchPair<cal::SixHarm, 0>, "i@ii"},
    {87, BranchPair<cal::SixHarm, 10>, "i@ii"},
    // six clashes: 子午 1, 丑未 2, 寅申 3, 卯酉 4, 辰戌 5, 巳亥 0
    {88, BranchPair<cal::SixClash, kAny>, "i@ii"},
    {89, BranchPair<cal::SixClash, 1>, "i@ii"},
    {90, BranchPair<cal::SixClash, 2>, "i@ii"},
    {91, BranchPair<cal::SixClash, 3>, "i@ii"},
    {92, BranchPair<cal::SixClash, 4>, "i@ii"},
    {93, BranchPair<cal::SixClash, 5>, "i@ii"},
    {94, BranchPair<cal::SixClash, 0>, "i@ii"},
    // three combinations by element: 亥卯未 wood, 寅午戌 fire, 巳酉丑 metal, 申子辰 water
    {95, BranchTriple<cal::ThreeCombination, kAny>, "i@iii"},
    {96, BranchTriple<cal::ThreeCombination, 1>, "i@iii"},
    {97, BranchTriple<cal::ThreeCombination, 2>, "i@iii"},
    {98, BranchTriple<cal::ThreeCombination, 4>, "i@iii"},
    {99, BranchTriple<cal::ThreeCombination, 0>, "i@iii"},
    {100, FourStorages, "i@iiii"},
    // three meetings by element: 寅卯辰 wood, 巳午未 fire, 申酉戌 metal, 亥子丑 water
    {101, BranchTriple<cal::ThreeMeeting, kAny>, "i@iii"},
    {102, BranchTriple<cal::ThreeMeeting, 1>, "i@iii"},
    {103, BranchTriple<cal::ThreeMeeting, 2>, "i@iii"},
    {104, BranchTriple<cal::ThreeMeeting, 4>, "i@iii"},
    {105, BranchTriple<cal::ThreeMeeting, 0>, "i@iii"},
    // punishments: 子卯 1; 寅巳申 3, 丑戌未 2; self-punishment
    {106, BranchPair<cal::Punishment, 1>, "i@ii"},
    {107, BranchTriple<cal::ThreePunishment, 3>, "i@iii"},
    {108, BranchTriple<cal::ThreePunishment, 2>, "i@iii"},
    {109, SelfPunishment, "i@ii"},
    {110, PillarNumber, "i@i"},
    {111, PillarName, "s@i"},
    {112, PillarNayin, "s@i"},
    // 年
    {113, StemIs<0>, "i@s"},
    {114, StemIndex<0>, "i@"},
    {115, BranchIs<0>, "i@s"},
    {116, BranchIndex<0>, "i@"},
    {117, StemElementIs<0>, "i@s"},
    {118, BranchElementIs<0>, "i@s"},
    {119, StemGodIs<0>, "i@s"},
    {120, BranchGodIs<0>, "i@s"},
    // 月
    {121, StemIs<1>, "i@s"},
    {122, StemIndex<1>, "i@"},
    {123, BranchIs<1>, "i@s"},
    {124, BranchIndex<1>, "i@"},
    {125, StemElementIs<1>, "i@s"},
    {126, BranchElementIs<1>, "i@s"},
    {127, StemGodIs<1>, "i@s"},
    {128, BranchGodIs<1>, "i@s"},
    // 日 (the day stem has no ten god of its own)
    {129, StemIs<2>, "i@s"},
    {130, StemIndex<2>, "i@"},
    {131, BranchIs<2>, "i@s"},
    {132, BranchIndex<2>, "i@"},
    {133, StemElementIs<2>, "i@s"},
    {134, BranchElementIs<2>, "i@s"},
    {135, BranchGodIs<2>, "i@s"},
    // 时
    {136, StemIs<3>, "i@s"},
    {137, StemIndex<3>, "i@"},
    {138, BranchIs<3>, "i@s"},
    {139, BranchIndex<3>, "i@"},
    {140, StemElementIs<3>, "i@s"},
    {141, BranchElementIs<3>, "i@s"},
    {142, StemGodIs<3>, "i@s"},
    {143, BranchGodIs<3>, "i@s"},
};

}  // namespace
}  // namespace builtins

// The span views a constant table that lives as long as the program, so the caller may keep it and
// has nothing to free.
std::span<const BuiltinEntry> ChartBuiltins() {
    return builtins::kChartBuiltins;
}

}  // namespace bazi::script
