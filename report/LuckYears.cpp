#include "report/LuckYears.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "calendar/Names.h"
#include "chart/ChartFacts.h"
#include "chart/Fortune.h"
#include "chart/Pillars.h"
#include "chart/Strength.h"
#include "resources/Strings.h"
#include "text/GbText.h"

namespace bazi::report {

namespace {

namespace cal = bazi::calendar;
using chart::ChartRecord;

// ---- constants ------------------------------------------------------------------------
constexpr int kLuckPeriods = 8;                // luck periods written, [0, 7]
constexpr int kYearsPerPeriod = 10;            // ages of one luck period
constexpr int kHexagrams = 64;                 // hexagram index h, [0, 63]
constexpr int kChildhoodAge = 15;              // ages up to this get no verdict, spirit or hexagram
constexpr int kPreLuckFlag = 16;               // section flag of the years before the first luck
constexpr int kFirstPeriodFlag = 17;           // section flags 17..24: luck periods 1..8
constexpr int kStageTextId = 5301;             // + StageIndex [0, 11]
constexpr int kVerdictId = 5321;               // + 2 × TenGodIndex, + 1 below 50
constexpr int kMonthVerseId = 1300;            // + K [1, 35]
constexpr int kHexagramVerseId = 1001;         // + h [0, 63]
constexpr int kHexagramNamesId = 5503;         // 64 names, 8 GB bytes each, blank-padded
constexpr std::size_t kHexagramNameWidth = 8;  // GB bytes of one name slot

constexpr std::string_view kComma = "，";
constexpr std::string_view kStop = "。";

constexpr std::array<std::string_view, kLuckPeriods> kNumerals = {"一", "二", "三", "四",
                                                                  "五", "六", "七", "八"};
// The texts of the five stem combinations by code (戊癸, 甲己, 乙庚, 丙辛, 丁壬).
constexpr std::array<std::string_view, 5> kStemCombinationNames = {"无情", "中正", "仁义", "威制",
                                                                   "淫匿"};

// Blade branch (羊刃) and salary branch (禄) by day stem 癸 甲 乙 丙 丁 戊 己 庚 辛 壬.
constexpr std::array<int, cal::kStems> kBladeBranch = {0, 4, 3, 7, 6, 7, 6, 10, 9, 1};
constexpr std::array<int, cal::kStems> kSalaryBranch = {1, 3, 4, 6, 7, 6, 7, 9, 10, 0};

// Yearly spirits by the day branch's three-combination frame (BranchIndex mod 4:
// 0 亥卯未, 1 申子辰, 2 巳酉丑, 3 寅午戌): the yearly branches of 驿马 华盖 桃花 灾煞.
constexpr std::array<std::array<int, 4>, 4> kSpiritBranch = {{
    {6, 8, 1, 10},
    {3, 5, 10, 7},
    {0, 2, 7, 4},
    {9, 11, 4, 1},
}};
constexpr std::array<std::string_view, 4> kSpiritTexts = {
    "驿马此年多走动", "华盖不利婚姻，利于学术研究", "桃花会有艳遇，多有恋爱之事", "灾煞恐防有灾"};

// Three-branch relations by product and sum of the branch numbers (子 1 .. 亥 12).
struct Triple {
    int product;
    int sum;
    std::string_view name;
};
constexpr std::array<Triple, 6> kTriples = {{
    {231, 21, "三合火局"},
    {384, 24, "三合木局"},
    {120, 18, "三合金局"},
    {45, 15, "三合水局"},
    {176, 21, "恃势之刑"},
    {162, 18, "无恩之刑"},
}};

int Mod(long long a, int m) {
    const long long r = a % m;
    return static_cast<int>(r < 0 ? r + m : r);
}

std::size_t Index(int i) {
    return static_cast<std::size_t>(i);
}

int Cycle(int pillar) {
    return Mod(pillar, cal::kCycle);
}

int StemOf(int pillar) {
    return cal::CycleStem(Cycle(pillar));
}

int BranchOf(int pillar) {
    return cal::CycleBranch(Cycle(pillar));
}

int NatalPillar(const ChartRecord& record, chart::Pillar i) {
    return Cycle(record.pillars[i]);
}

int DayStem(const ChartRecord& record) {
    return StemOf(record.pillars[chart::Pillar::Day]);
}

int Direction(const ChartRecord& record) {
    return chart::LuckDirection(NatalPillar(record, chart::Pillar::Year),
                                record.birthInput.male != 0);
}

int YearPillarOfAge(const ChartRecord& record, int age) {
    return chart::YearPillarOf(record.birthYear + age - 1);
}

// A score of age n, 0 outside the scored ages.
int ScoreOfAge(const std::array<std::uint8_t, chart::kScoredAges>& scores, int age) {
    if (age < 1 || age > chart::kScoredAges) return 0;
    return scores[Index(age - 1)];
}

// The branch number of the triples: 子 1 .. 亥 12.
int BranchNumber(int branch) {
    return branch == 0 ? 12 : branch;
}

void Append(std::string& out, std::initializer_list<std::string_view> parts) {
    for (const std::string_view part : parts) out += part;
}

// Turns the last "，" of the text into "。".
void EndWithStop(std::string& text) {
    const std::size_t at = text.rfind(kComma);
    if (at != std::string::npos) text.replace(at, kComma.size(), kStop);
}

// Removes the last character (UTF-8 code point) of the text.
void DropLastChar(std::string& text) {
    while (!text.empty()) {
        const auto c = static_cast<unsigned char>(text.back());
        text.pop_back();
        if ((c & 0xC0) != 0x80) break;
    }
}

std::string_view StemText(int stem) {
    return cal::StemName(Mod(stem, cal::kStems));
}

std::string_view BranchText(int branch) {
    return cal::BranchName(Mod(branch, cal::kBranches));
}

std::string_view TenGodText(int dayStem, int stem) {
    return cal::TenGodName(cal::TenGodOf(dayStem, stem));
}

int StageOf(int dayStem, int branch) {
    const int stage = cal::GrowthStage(dayStem, branch);
    return stage < 0 ? 0 : stage;
}

// "天干%s%s%s，地支%s%s%s。": the names of the stem and branch with their elements
// and roles.
std::string StemBranchRoles(const ChartRecord& record, int pillar) {
    const int s = StemOf(pillar);
    const int b = BranchOf(pillar);
    const int se = cal::StemElement(s);
    const int be = cal::StemElement(cal::MainStemOfBranch(b));
    std::string out;
    Append(out,
           {"天干", StemText(s), cal::ElementName(se), chart::RoleName(chart::RoleOf(record, se)),
            "，地支", BranchText(b), cal::ElementName(cal::BranchElement(b)),
            chart::RoleName(chart::RoleOf(record, be)), "。"});
    return out;
}

// The stem combinations of stem s with the natal stems: "%s%s<who>与%s<name>之合，".
std::string StemRelations(const ChartRecord& record, int s, std::string_view who) {
    std::string out;
    for (const chart::Pillar i : chart::kPillars) {
        const int t = StemOf(NatalPillar(record, i));
        const int code = cal::StemCombination(s, t);
        if (code < 0) continue;
        Append(out, {StemText(s), StemText(t), who, "与", chart::PillarName(i),
                     kStemCombinationNames[Index(code)], "之合，"});
    }
    return out;
}

// The three-branch relations of branch b with two natal branches:
// "%s%s%s<who>与%s与%s<name>，".
std::string TripleRelations(const ChartRecord& record, int b, std::string_view who) {
    std::string out;
    for (const auto& [i, j] : chart::kPillarPairs) {
        const int ci = BranchOf(NatalPillar(record, i));
        const int cj = BranchOf(NatalPillar(record, j));
        const int x = BranchNumber(b), y = BranchNumber(ci), z = BranchNumber(cj);
        for (const Triple& triple : kTriples) {
            if (x * y * z != triple.product || x + y + z != triple.sum) continue;
            Append(out, {BranchText(b), BranchText(ci), BranchText(cj), who, "与",
                         chart::PillarName(i), "与", chart::PillarName(j), triple.name, "，"});
            break;
        }
    }
    return out;
}

bool IsVoidBranch(const ChartRecord& record, int b) {
    const std::array<int, 2> voids =
        chart::DayVoidBranches(NatalPillar(record, chart::Pillar::Day));
    return b == voids[0] || b == voids[1];
}

// Stem indices 4 or 6 apart: one stem overcomes the other.
bool StemsClash(int s, int t) {
    const int diff = s > t ? s - t : t - s;
    return diff == 4 || diff == 6;
}

// A flag of this section counts as on unless its character is "0".
bool FlagOn(const ChartRecord& record, int flag) {
    const std::string& flags = record.settings.sectionFlags;
    const auto at = Index(flag);
    return at >= flags.size() || flags[at] != '0';
}

// Hexagram name h, its blanks trimmed.
std::string_view HexagramName(int h) {
    static const std::vector<std::string_view> names = [] {
        const std::string_view all = resources::StringResource(kHexagramNamesId);
        const text::GbOffsetMap map(all);
        std::vector<std::string_view> out;
        for (std::size_t i = 0; i < Index(kHexagrams); ++i) {
            const std::size_t begin = map.utf8OffsetOfGbOffset(i * kHexagramNameWidth);
            const std::size_t end = map.utf8OffsetOfGbOffset((i + 1) * kHexagramNameWidth);
            std::string_view name = all.substr(begin, end - begin);
            while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
            while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
            out.push_back(name);
        }
        return out;
    }();
    return names[Index(Mod(h, kHexagrams))];
}

// The month verse of month pillar m: favourable or not by the element of its branch
// seen from the day stem and the day master's strength level.
std::string_view MonthVerse(const ChartRecord& record, int m) {
    const int s = Mod(
        cal::StemElement(cal::MainStemOfBranch(BranchOf(m))) - cal::StemElement(DayStem(record)),
        cal::kElements);
    const bool helps = s == 0 || s == 4;  // the same element or the one that generates it
    const bool bad = record.strengthLevel <= 4 ? !helps : helps;
    const int c = cal::CycleStem(m) + cal::CycleBranch(m);  // [0, 20]
    int k = 0;
    if (bad) {
        k = c + 21;
        if (k > 35) k -= 15;
    } else {
        k = c == 0 ? 1 : c;
    }
    return resources::StringResource(kMonthVerseId + k);
}

// The twelve month lines of the year of age n, from its 寅 month.
void AppendMonthVerses(const ChartRecord& record, int yearPillar, std::string& out) {
    out += "\r\n";
    // 寅-month stem: 丙 戊 庚 壬 甲 for year stems 甲/己, 乙/庚, 丙/辛, 丁/壬, 戊/癸.
    const int firstStem = Mod(2 * StemOf(yearPillar) + 1, cal::kStems);
    const int first = cal::CycleOf(firstStem, 3);
    for (int j = 1; j <= 12; ++j) {
        const int m = Cycle(first + j - 1);
        Append(out, {"[", std::to_string(j), "月", StemText(cal::CycleStem(m)),
                     BranchText(cal::CycleBranch(m)), "]", MonthVerse(record, m), "\r\n"});
    }
}

// "流年%s主事，运行%s之地。" for the yearly pillar.
std::string YearRuler(const ChartRecord& record, int yearPillar) {
    const int d = DayStem(record);
    std::string out;
    Append(out, {"流年", TenGodText(d, StemOf(yearPillar)), "主事，运行",
                 cal::StageName(StageOf(d, BranchOf(yearPillar))), "之地。"});
    return out;
}

std::string MinorLuckText(int minorPillar) {
    std::string out;
    Append(out,
           {" 小运：", StemText(StemOf(minorPillar)), BranchText(BranchOf(minorPillar)), "】"});
    return out;
}

void WritePreLuckYears(const ChartRecord& record, std::string& out) {
    const int a = chart::ScoredStartAge(record);
    const int d = Direction(record);
    Append(out, {"未交大运前的运势", "：\r\n"});
    for (int n = 1; n < a; ++n) {
        const int y = YearPillarOfAge(record, n);
        const int x = chart::MinorLuckPillar(NatalPillar(record, chart::Pillar::Hour), d, n);
        Append(out, {"【", std::to_string(n), "岁流年：", StemText(StemOf(y)),
                     BranchText(BranchOf(y)), std::to_string(YearLabel(record, n)), "年"});
        Append(out, {MinorLuckText(x), YearRuler(record, y), YearCommentary(record, n, y), "\r\n"});
    }
}

void WriteLuckPeriod(const ChartRecord& record, int q, const calendar::CalendarDate& now,
                     std::string& out) {
    const int a = chart::ScoredStartAge(record);
    const int d = Direction(record);
    const int ds = DayStem(record);
    const int luck = chart::LuckPillar(NatalPillar(record, chart::Pillar::Month), d, q + 1);
    const int ls = StemOf(luck);
    const int lb = BranchOf(luck);
    const int firstAge = a + kYearsPerPeriod * q;
    const int stage = StageOf(ds, lb);

    Append(out, {"第", kNumerals[Index(q)], "步大运：", StemText(ls), BranchText(lb), "管 ",
                 std::to_string(YearLabel(record, firstAge)), "年至 ",
                 std::to_string(YearLabel(record, firstAge + kYearsPerPeriod - 1)), "年\r\n"});
    Append(out, {"  ※大运", TenGodText(ds, ls), "主事，运行", cal::StageName(stage),
                 "之地。  前五年运势：",
                 std::to_string(record.fortune.luckPeriodScore[Index(2 * q)]), "分，后五年运势：",
                 std::to_string(record.fortune.luckPeriodScore[Index(2 * q + 1)]), "分。\r\n"});
    Append(out, {"  ★", resources::StringResource(kStageTextId + stage),
                 LuckCommentary(record, luck), "\r\n"});

    const int window = now.year - record.birthYear;  // the age of the previous calendar year
    for (int n = firstAge; n < firstAge + kYearsPerPeriod; ++n) {
        const int y = YearPillarOfAge(record, n);
        const int x = chart::MinorLuckPillar(NatalPillar(record, chart::Pillar::Hour), d, n);
        Append(out, {"【", std::to_string(n), "岁流年：", std::to_string(YearLabel(record, n)),
                     "年", StemText(StemOf(y)), BranchText(BranchOf(y))});
        Append(out, {MinorLuckText(x), YearRuler(record, y)});
        if (luck == y) out += "运交岁运并临，须防有重大事情发生，";
        const int branchDiff = lb > BranchOf(y) ? lb - BranchOf(y) : BranchOf(y) - lb;
        if (StemsClash(ls, StemOf(y)) && branchDiff == 6) out += "大运与流年天克地冲，";
        out += YearCommentary(record, n, y);
        if (n >= window && n <= window + 2) AppendMonthVerses(record, y, out);
        if (n > kChildhoodAge) {
            const int h = Mod(luck + y, kHexagrams);
            Append(out, {"\r\n★此年占得:", HexagramName(h), "卦★",
                         resources::StringResource(kHexagramVerseId + h)});
        }
        out += n <= kChildhoodAge ? "\r\n" : "\r\n\r\n";
    }
    out += "\r\n";
}

}  // namespace

std::string LuckCommentary(const ChartRecord& record, int luckPillar) {
    const int s = StemOf(luckPillar);
    const int b = BranchOf(luckPillar);
    const int ds = DayStem(record);

    std::string relations;
    for (const chart::Pillar i : chart::kPillars) {
        const int natal = NatalPillar(record, i);
        const int t = StemOf(natal);
        const int c = BranchOf(natal);
        const std::string_view p = chart::PillarName(i);
        const int code = cal::StemCombination(s, t);
        if (code >= 0) {
            Append(relations, {StemText(s), StemText(t), "大运与", p,
                               kStemCombinationNames[Index(code)], "之合，"});
        }
        std::string_view name;
        if (c == b && (b == 5 || b == 7 || b == 10 || b == 0)) {
            name = "自刑";
        } else if (cal::SixClash(b, c) >= 0) {
            name = "相冲";
        } else if (cal::SixCombination(b, c) >= 0) {
            name = "六合";
        } else if (cal::SixHarm(b, c) >= 0) {
            name = "相害";
        } else if ((b == 1 && c == 4) || (b == 4 && c == 1)) {
            name = "无礼之刑";
        }
        if (!name.empty())
            Append(relations, {BranchText(b), BranchText(c), "大运与", p, name, "，"});
    }
    relations += TripleRelations(record, b, "大运");
    if (!relations.empty()) EndWithStop(relations);

    std::string remarks;
    if (b == kBladeBranch[Index(ds)]) remarks += "大运行羊刃、行事须小心，恐有凶灾或破损耗财，";
    if (IsVoidBranch(record, b)) remarks += "大运逢空亡。";
    if (!remarks.empty()) {
        DropLastChar(remarks);
        remarks += kStop;
    }

    std::string out = "\r\n  ★";
    Append(out, {StemBranchRoles(record, luckPillar), relations, remarks});
    return out;
}

std::string YearCommentary(const ChartRecord& record, int age, int yearPillar) {
    const int s = StemOf(yearPillar);
    const int b = BranchOf(yearPillar);
    const int ds = DayStem(record);
    const chart::FortuneScores& f = record.fortune;
    const int actual = ScoreOfAge(f.actualScore, age);

    std::string out = StemBranchRoles(record, yearPillar);
    out += "\r\n";
    if (age < chart::ScoredStartAge(record)) {
        Append(out, {"  ★小限运势：", std::to_string(ScoreOfAge(f.minorLuckScore, age)),
                     "分，流年运势：", std::to_string(ScoreOfAge(f.yearScore, age)),
                     "分，实际运势：", std::to_string(actual), "分。\r\n"});
    } else {
        Append(out, {"  ★流年运势：", std::to_string(ScoreOfAge(f.yearScore, age)),
                     "分，实际运势：", std::to_string(actual), "分。\r\n"});
    }

    std::string stems = StemRelations(record, s, "流年");
    if (!stems.empty()) EndWithStop(stems);
    std::string branches;
    for (const chart::Pillar i : chart::kPillars) {
        const int natal = NatalPillar(record, i);
        const int t = StemOf(natal);
        const int c = BranchOf(natal);
        const std::string_view p = chart::PillarName(i);
        if (cal::SixClash(b, c) >= 0) {
            if (StemsClash(s, t)) {
                Append(branches, {"流年与", p, "柱天克地冲，"});
            } else {
                Append(branches, {BranchText(b), BranchText(c), "流年与", p, "相冲，"});
            }
        } else if (cal::SixCombination(b, c) >= 0) {
            if (cal::StemCombination(s, t) >= 0) {
                Append(branches, {"流年与", p, "柱天合地合，"});
            } else {
                Append(branches, {BranchText(b), BranchText(c), "流年与", p, "六合，"});
            }
        }
    }
    branches += TripleRelations(record, b, "流年");
    if (!branches.empty()) EndWithStop(branches);
    if (!stems.empty() || !branches.empty()) Append(out, {"  ★", stems, branches, "\r\n"});

    if (age > kChildhoodAge) {
        if (b == BranchOf(NatalPillar(record, chart::Pillar::Year)))
            out += "  ★今年值本命年，凡事须小心。\r\n";
        const int god = cal::TenGodOf(ds, s);
        const int id = kVerdictId + 2 * god + (actual < 50 ? 1 : 0);
        Append(out, {"  ★", resources::StringResource(id), "\r\n"});
    }

    std::string spirits;
    if (age > kChildhoodAge) {
        const auto& frame =
            kSpiritBranch[Index(BranchOf(NatalPillar(record, chart::Pillar::Day)) % 4)];
        for (std::size_t i = 0; i < frame.size(); ++i) {
            if (b != frame[i]) continue;
            Append(spirits, {kSpiritTexts[i], kComma});
            break;
        }
    }
    if (b == kSalaryBranch[Index(ds)]) spirits += "流年行禄地，有进益之喜，";
    if (b == kBladeBranch[Index(ds)]) spirits += "流年行羊刃、行事须小心，恐有凶灾或破损耗财，";
    if (IsVoidBranch(record, b)) spirits += "流年逢空亡，竹篮打水运。";
    if (!spirits.empty()) {
        DropLastChar(spirits);
        Append(out, {"  ★流年神煞：", spirits, "。\r\n"});
    }
    return out;
}

void WriteLuckYears(const ChartRecord& record, const calendar::CalendarDate& now,
                    std::string& text) {
    std::string out;
    if (chart::ScoredStartAge(record) > 1 && FlagOn(record, kPreLuckFlag))
        WritePreLuckYears(record, out);
    for (int q = 0; q < kLuckPeriods; ++q) {
        if (FlagOn(record, kFirstPeriodFlag + q)) WriteLuckPeriod(record, q, now, out);
    }
    text += out;
}

}  // namespace bazi::report
