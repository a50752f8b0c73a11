#include "report/BalanceSection.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <initializer_list>

#include "calendar/Names.h"
#include "chart/Strength.h"
#include "chart/TextWriter.h"
#include "report/ChartPredicates.h"
#include "resources/Strings.h"

namespace bazi::report {

namespace {

namespace cal = bazi::calendar;
using chart::Branches;
using chart::ChartRecord;
using chart::ClimateTextId;
using chart::FixedName;
using chart::IsFourStorehouses;
using chart::MonthPatternName;
using chart::SpecialPatternName;
using chart::TextWriter;
using chart::YongLevelName;
namespace name = chart::name;

// ---- small helpers ------------------------------------------------------------------

template <class Array>
auto& At(Array& a, int i) {
    return a[static_cast<std::size_t>(i)];
}

// Bytes the section 命局生克制化 takes.
constexpr std::size_t kBalanceSectionBytes = 1536;

// Ten-god groups.
constexpr int kBiJie = 0, kShiShang = 1, kCaiXing = 2, kGuanSha = 3, kYinXiao = 4;

using rules::BranchAt;
using rules::DayStem;
using rules::StemAt;

// Branch numbers 子 1 .. 戌 11, 亥 12, as the product-and-sum tests count them.
int BranchNumber(int branch) {
    return branch == 0 ? 12 : branch;
}

// ---- text ---------------------------------------------------------------------------

// The texts of numbers are formed with to_chars, which gives the same digits as
// printf ("%d", "%03d", "%.1f": the exactly rounded decimal of the binary value)
// without printf's cost; a report writes some sixty of them.

// The two formats below are written in place by functions that take no writer and
// are kept out of line: a section writes them some fifty times.

// At least three characters, zero-filled after the sign ("%03d"), at `at`; returns
// the end (at most 16 bytes on are written).
[[gnu::noinline]] char* WriteInt3(char* at, int v) {
    const int magnitude = v < 0 ? -v : v;
    const std::size_t width = v < 0 ? 2 : 3;
    if (v < 0) *at++ = '-';
    if (magnitude < 1000) {  // the usual strengths: two zeros are written, the needed kept
        const std::size_t digits = 1u + (magnitude >= 10 ? 1u : 0u) + (magnitude >= 100 ? 1u : 0u);
        std::memcpy(at, "00", 2);
        at += digits < width ? width - digits : 0;
    }
    return std::to_chars(at, at + 11, magnitude).ptr;
}

// The integer nearest to `x`, ties to even, as std::nearbyint rounds in the default
// rounding mode, without the call: below 2^52, adding and taking away 2^52 leaves x
// rounded to a whole number; from 2^52 on every double is one. The sign is kept, so
// that -0.3 gives -0.0.
double RoundToEven(double x) {
    constexpr double kShift = 4503599627370496.0;  // 2^52
    if (!(std::fabs(x) < kShift)) return x;
    return std::signbit(x) ? -((-x + kShift) - kShift) : (x + kShift) - kShift;
}

// A percentage as "%2.1f" followed by a literal percent sign, at `at`; returns the
// end (at most 66 bytes). The float times ten is exact in double, so rounding it to an
// integer (ties to even, as printf rounds an exact tie) gives printf's digits.
[[gnu::noinline]] char* WritePercent(char* at, float p) {
    const double tenths = RoundToEven(static_cast<double>(p) * 10.0);
    if (!(std::fabs(tenths) < 1e15)) {
        at = std::to_chars(at, at + 64, static_cast<double>(p), std::chars_format::fixed, 1).ptr;
        *at++ = '%';
        return at;
    }
    // A negative share takes the sign, and so does a share rounded to a negative zero.
    if (std::signbit(tenths)) *at++ = '-';
    const auto magnitude = static_cast<unsigned long long>(std::fabs(tenths));
    if (magnitude < 1000) {  // the usual shares, 0.0% .. 99.9%
        const auto small = static_cast<unsigned>(magnitude);
        at = TextWriter::WriteSmallNumber(at, static_cast<int>(small / 10));
        *at++ = '.';
        *at++ = static_cast<char>('0' + small % 10);
    } else {
        at = std::to_chars(at, at + 20, magnitude / 10).ptr;
        *at++ = '.';
        *at++ = static_cast<char>('0' + magnitude % 10);
    }
    *at++ = '%';
    return at;
}

struct Int3 {
    int value;
};
TextWriter& operator<<(TextWriter& w, Int3 n) {
    return w.Formatted(16, [v = n.value](char* at) { return WriteInt3(at, v); });
}

struct Percent {
    float value;
};
TextWriter& operator<<(TextWriter& w, Percent percent) {
    return w.Formatted(66, [p = percent.value](char* at) { return WritePercent(at, p); });
}

// 100 × part / whole in single precision; 0 for an empty whole.
float Share(int part, int whole) {
    if (whole == 0) return 0.0f;
    return 100.0f * static_cast<float>(part) / static_cast<float>(whole);
}

}  // namespace

// ---- WriteBalanceSection ----------------------------------------------------------

namespace {

void AppendRelations(const ChartRecord& record, TextWriter& t) {
    const chart::PerPillar<int> b = Branches(record);

    t << "※天干有";
    const std::size_t stemsStart = t.size();
    struct StemPair {
        int product, sum;
        std::string_view word;
    };
    static constexpr std::array<StemPair, 5> kStemPairs = {{
        {0, 5, "无情之合，"},
        {6, 7, "中正之合，"},
        {14, 9, "仁义之合，"},
        {24, 11, "威制之合，"},
        {36, 13, "淫匿之合，"},
    }};
    for (const auto& [i, j] : chart::kPillarPairs) {
        const int si = StemAt(record, i), sj = StemAt(record, j);
        for (const auto& pair : kStemPairs) {
            if (si * sj == pair.product && si + sj == pair.sum) {
                t << name::Stem(si) << name::Stem(sj) << name::Position(i) << name::Position(j)
                  << pair.word;
            }
        }
    }
    if (t.size() != stemsStart) {
        t.ReplaceLastChar("。");
    } else {
        t.Truncate(stemsStart - std::string_view("※天干有").size()) << "※天干无合。";
    }

    t << "地支有";
    const std::size_t branchesStart = t.size();
    auto pairHead = [&](chart::Pillar i, chart::Pillar j) {
        t << name::Branch(b[i]) << name::Branch(b[j]) << name::Position(i) << name::Position(j);
    };
    for (const auto& [i, j] : chart::kPillarPairs) {
        const int bi = b[i], bj = b[j];
        if (bi == bj && (bi == 5 || bi == 7 || bi == 10 || bi == 0)) {
            pairHead(i, j);
            t << "自刑，";
        } else if (cal::SixClash(bi, bj) >= 0) {
            pairHead(i, j);
            t << "相冲，";
        } else if (cal::SixCombination(bi, bj) >= 0) {
            pairHead(i, j);
            t << "六合，";
        } else if (cal::SixHarm(bi, bj) >= 0) {
            pairHead(i, j);
            t << "相害，";
        } else if (const int half = cal::HalfCombination(bi, bj); half >= 0) {
            pairHead(i, j);
            t << "半三合" << name::Element(half / 10) << "局，";
        } else if ((bi == 1 && bj == 4) || (bi == 4 && bj == 1)) {
            pairHead(i, j);
            t << "无礼之刑，";
        }
    }
    struct Triple {
        int product, sum;
        std::string_view word;
    };
    static constexpr std::array<Triple, 10> kTriples = {{
        {231, 21, "三合火局"},
        {384, 24, "三合木局"},
        {120, 18, "三合金局"},
        {45, 15, "三合水局"},
        {24, 15, "三会北方水"},
        {60, 12, "三会东方木"},
        {336, 21, "三会南方火"},
        {990, 30, "三会西方金"},
        {176, 21, "恃势之刑"},
        {162, 18, "无恩之刑"},
    }};
    for (const auto& [i, j, k] : chart::kPillarTriples) {
        const int ni = BranchNumber(b[i]), nj = BranchNumber(b[j]), nk = BranchNumber(b[k]);
        for (const auto& triple : kTriples) {
            if (ni * nj * nk != triple.product || ni + nj + nk != triple.sum) continue;
            t << name::Branch(b[i]) << name::Branch(b[j]) << name::Branch(b[k]) << name::Position(i)
              << name::Position(j) << name::Position(k) << triple.word << "，";
        }
    }
    if (IsFourStorehouses(b)) t << "辰戌丑未四库全。";
    if (t.size() == branchesStart) {
        t.Truncate(branchesStart - std::string_view("地支有").size()) << "地支无刑冲害合。\r\n\r\n";
    } else {
        t.ReplaceLastChar("。\r\n\r\n");
    }
}

}  // namespace

// Flattened, as a writer of a whole section (see TextWriter).
[[gnu::flatten]] void WriteBalanceSection(const ChartRecord& record, std::string& text) {
    const int d = DayStem(record);
    const int de = cal::StemElement(d);
    const int monthBranch = BranchAt(record, chart::Pillar::Month);
    const int m = cal::BranchElement(monthBranch);
    auto stateName = [m](int element) { return name::SeasonState(cal::SeasonStateOf(element, m)); };
    int total = 0;
    for (const auto v : record.elementStrength) total += v;
    const auto& gs = record.groupStrength;
    const int help = gs[kBiJie] + gs[kYinXiao];
    const int drain = gs[kShiShang] + gs[kCaiXing] + gs[kGuanSha];
    const float helpShare = Share(help, help + drain);
    const float yinShare = Share(record.yinStrength, record.yinStrength + record.yangStrength);

    TextWriter t(text, kBalanceSectionBytes);
    t << "命局生克制化：\r\n";

    t << "※五行个数(计入藏干)：";
    for (int e = 0; e < 5; ++e) {
        t << " " << int{At(record.elementCountHidden, e)} << stateName(e) << name::Element(e);
    }
    t << "\r\n  五行个数(不计藏干)：";
    for (int e = 0; e < 5; ++e) {
        t << " " << int{At(record.elementCount, e)} << stateName(e) << name::Element(e);
    }
    t << "\r\n  五行力量：";
    for (int e = 0; e < 5; ++e) {
        const int v = At(record.elementStrength, e);
        t << name::Element(e) << v << "(" << Percent{Share(v, total)} << ")  ";
    }
    t << "\r\n";

    t << "  己生助力量:" << help << "(" << Percent{helpShare} << ")";
    t << "  克泄耗力量:" << drain << "(" << Percent{100.0f - helpShare} << ")。";
    t << "  阴气:" << int{record.yinStrength} << "(" << Percent{yinShare} << ")";
    t << "  阳气:" << int{record.yangStrength} << "(" << Percent{100.0f - yinShare}
      << ")。\r\n\r\n";

    t << "※日主综合得分：" << int{record.dayScore} << "。 ";
    const int level = record.yongLevel;
    const bool byPattern = record.specialPattern >= 0 && record.settings.biange;
    if (level >= 1 && level <= 5) {
        t << "日元" << YongLevelName(level) << "，";
    } else if (level == 0) {
        t << (byPattern ? "日元极旺，" : "日元极旺，以从旺看，");
    } else {
        t << (byPattern ? "日元极弱，" : "日元极弱，以从弱看，");
    }
    if (byPattern) t << "命局入" << SpecialPatternName(record.specialPattern) << "(以变格论命)，";
    auto rolePair = [&](std::string_view head, chart::Role first, chart::Role second) {
        t << head << name::Element(record.RoleElement(first)) << "，"
          << name::Element(record.RoleElement(second)) << "("
          << name::TenGodGroup(record.RoleGroup(first)) << "、"
          << name::TenGodGroup(record.RoleGroup(second)) << ")。";
    };
    rolePair("喜用", chart::Role::Yong, chart::Role::Xi);
    rolePair("忌仇", chart::Role::Ji, chart::Role::Chou);
    t << "\r\n";

    t << "  " << name::Stem(d) << name::Element(de) << "生于" << name::Branch(monthBranch) << "月，"
      << name::Element(m) << "旺、" << name::Element((m + 1) % 5) << "相、"
      << name::Element((m + 4) % 5) << "休、" << name::Element((m + 3) % 5) << "囚、"
      << name::Element((m + 2) % 5) << "死。";
    if (monthBranch == 0 || monthBranch == 1 || monthBranch == 2) {
        t << "   生于寒冷冬季，八字可适当借火调候。";
    } else if (monthBranch == 6 || monthBranch == 7 || monthBranch == 8) {
        t << "   生于炎热夏季，八字可适当借水调候。";
    }
    t << "\r\n  调候用神：" << resources::StringResource(ClimateTextId(d, monthBranch))
      << "\r\n\r\n";

    if (record.monthPatterns[0] < 0) {
        t << "※此命局未入正格。";
    } else {
        t << "※此命局入";
        for (const auto code : record.monthPatterns) {
            if (code < 0) break;
            t << MonthPatternName(code) << "格、";
        }
        t.ReplaceLastChar("。");
    }
    if (record.specialPattern >= 0) {
        t << "入" << SpecialPatternName(record.specialPattern) << "（变格）。";
    }
    t << "\r\n";

    for (int g = 0; g < 10; ++g) {
        if (g % 2 == 0) t << "  ";
        const int stem = cal::StemOfTenGod(d, g);
        const int v = At(record.tenGodStrength, g);
        t << name::TenGod(g) << " " << int{At(record.polarCountHidden, cal::StemPolarElement(stem))}
          << "位" << stateName(cal::StemElement(stem)) << "(" << Int3{v} << ","
          << Percent{Share(v, total)} << ")，";
        if (g % 2 == 1) {
            const int sum = At(gs, g / 2);
            t << "合计力量(" << Int3{sum} << "," << Percent{Share(sum, total)} << ")\r\n";
        }
    }
    t << "\r\n";

    AppendRelations(record, t);
}

}  // namespace bazi::report
