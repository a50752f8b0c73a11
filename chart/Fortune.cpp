#include "chart/Fortune.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "calendar/Names.h"
#include "chart/Pillars.h"

namespace bazi::chart {

namespace {

namespace cal = bazi::calendar;

constexpr int kScoredSpan = 80;  // ages A .. A + 79 carry a luck pillar

// Role values by Role (用神 喜神 忌神 仇神 闲神), single precision.
constexpr std::array<float, kRoles> kRoleValue = {0.95f, 0.5f, -0.95f, -0.5f, 0.0f};

struct Weights {
    float stem;
    float branch;
};

Weights WeightsOf(Weighting weighting) {
    switch (weighting) {
        case Weighting::A:
            return {0.7f, 0.3f};
        case Weighting::B:
            return {0.3f, 0.7f};
        default:
            return {0.35f, 0.65f};
    }
}

int Mod(int a, int m) {
    const int r = a % m;
    return r < 0 ? r + m : r;
}

std::size_t Index(int i) {
    return static_cast<std::size_t>(i);
}

int Cycle(int pillar) {
    return Mod(pillar, cal::kCycle);
}

// A single-precision product, stored so that no fused multiply-add can join it to
// the following addition: the tables of scores depend on each step being rounded.
float Product(float a, float b) {
    volatile float p = a * b;
    return p;
}

std::uint8_t Score(int score) {
    return static_cast<std::uint8_t>(score);
}

// Every RoleScore, by weighting, stem role and branch role: a chart's eighty years
// take some three hundred scores of the same 75 values.
using ScoreTable = std::array<std::array<std::array<std::uint8_t, kRoles>, kRoles>, 3>;

const ScoreTable& Scores() {
    static const ScoreTable table = [] {
        ScoreTable t{};
        for (const Weighting w : {Weighting::A, Weighting::B, Weighting::C}) {
            for (int s = 0; s < kRoles; ++s) {
                for (int b = 0; b < kRoles; ++b) {
                    t[Index(static_cast<int>(w))][Index(s)][Index(b)] = Score(RoleScore(s, b, w));
                }
            }
        }
        return t;
    }();
    return table;
}

// The scores of one chart's pillars: the roles of the stem and of the branch's main
// stem of every pillar of the cycle looked up once.
class PillarScorer {
  public:
    explicit PillarScorer(const ChartRecord& record) : table_(Scores()) {
        std::array<std::uint8_t, kElements> roleOf{};
        for (int e = 0; e < kElements; ++e) roleOf[Index(e)] = RoleIndex(RoleOf(record, e));
        for (int p = 0; p < cal::kCycle; ++p) {
            const int s = cal::CycleStem(p);
            const int b = cal::CycleBranch(p);
            stemRole_[Index(p)] = roleOf[Index(cal::StemElement(s))];
            branchRole_[Index(p)] = roleOf[Index(cal::StemElement(cal::MainStemOfBranch(b)))];
        }
    }
    std::uint8_t operator()(int pillar, Weighting weighting) const {
        const auto p = Index(pillar >= 0 && pillar < cal::kCycle ? pillar : Cycle(pillar));
        return table_[Index(static_cast<int>(weighting))][stemRole_[p]][branchRole_[p]];
    }

  private:
    static constexpr int kElements = 5;
    static std::uint8_t RoleIndex(int role) { return static_cast<std::uint8_t>(role); }
    const ScoreTable& table_;
    std::array<std::uint8_t, cal::kCycle> stemRole_{};
    std::array<std::uint8_t, cal::kCycle> branchRole_{};
};

// The next pillar of the cycle in direction d (1 or -1).
int Step(int pillar, int d) {
    const int next = pillar + d;
    return next == cal::kCycle ? 0 : next < 0 ? cal::kCycle - 1 : next;
}

void ScoreAgeWith(const PillarScorer& score, ChartRecord& record, int age, int luckPillar,
                  int yearPillar, int minorPillar) {
    if (age < 1 || age > kScoredAges) return;
    FortuneScores& f = record.fortune;
    const int a = ScoredStartAge(record);
    // The half-decade of the age; ages past the last one share its score.
    const int k = std::clamp((age - a) / 5, 0, kLuckHalfDecades - 1);
    if (luckPillar >= 0 && age >= a) {
        f.luckPeriodScore[Index(k)] = score(luckPillar, k % 2 == 0 ? Weighting::A : Weighting::B);
    }
    const auto at = Index(age - 1);
    f.yearScore[at] = score(yearPillar, Weighting::C);
    f.minorLuckScore[at] = score(minorPillar, Weighting::C);
    const int other = age < a ? f.minorLuckScore[at] : f.luckPeriodScore[Index(k)];
    f.actualScore[at] = Score((f.yearScore[at] + other) / 2);
}

}  // namespace

int RoleScore(int stemRole, int branchRole, Weighting weighting) {
    const Weights w = WeightsOf(weighting);
    const float stem = Product(kRoleValue[Index(Mod(stemRole, kRoles))], w.stem);
    const float branch = Product(kRoleValue[Index(Mod(branchRole, kRoles))], w.branch);
    const float sum = stem + branch;
    const float scaled = Product(sum, 50.0f);
    return static_cast<int>(scaled) + 50;
}

int RoleOf(const ChartRecord& record, int element) {
    for (int r = 0; r < kRoles; ++r) {
        if (record.roleElement[Index(r)] == element) return r;
    }
    return 0;
}

int PillarScore(const ChartRecord& record, int pillar, Weighting weighting) {
    const int s = cal::CycleStem(Cycle(pillar));
    const int b = cal::CycleBranch(Cycle(pillar));
    return RoleScore(RoleOf(record, cal::StemElement(s)),
                     RoleOf(record, cal::StemElement(cal::MainStemOfBranch(b))), weighting);
}

int YearLabel(const ChartRecord& record, int age) {
    return cal::AstronomicalToHistorical(record.birthYear + age - 1);
}

int ScoredStartAge(const ChartRecord& record) {
    return std::max<int>(1, record.startAge);
}

void ScoreAge(ChartRecord& record, int age, int luckPillar, int yearPillar, int minorPillar) {
    ScoreAgeWith(PillarScorer(record), record, age, luckPillar, yearPillar, minorPillar);
}

void ComputeFortuneScores(ChartRecord& record) {
    record.fortune = FortuneScores{};
    const int a = ScoredStartAge(record);
    const int yearPillar = Cycle(record.pillars[Pillar::Year]);
    const int monthPillar = Cycle(record.pillars[Pillar::Month]);
    const int hourPillar = Cycle(record.pillars[Pillar::Hour]);
    const int d = LuckDirection(yearPillar, record.birthInput.male != 0);
    const int last = std::min(a + kScoredSpan - 1, kScoredAges);
    const PillarScorer score(record);
    // The yearly pillar steps forward by one a year, the minor-luck pillar in the
    // luck direction.
    int year = YearPillarOf(record.birthYear);
    int minor = MinorLuckPillar(hourPillar, d, 1);
    for (int n = 1; n <= last; ++n) {
        const bool opensHalfDecade = n >= a && (n - a) % 5 == 0;
        const int luck = opensHalfDecade ? LuckPillarAtAge(monthPillar, d, a, n) : -1;
        ScoreAgeWith(score, record, n, luck, year, minor);
        year = Step(year, 1);
        minor = Step(minor, d);
    }
}

}  // namespace bazi::chart
