#include "chart/BirthLookup.h"

#include "calendar/CYiDate.h"
#include "calendar/Names.h"
#include "chart/Pillars.h"

namespace bazi::chart {

namespace {

using calendar::CalendarDate;
using calendar::CYiDate;

constexpr int kMinutesPerDay = 1440;

int Mod(int a, int m) {
    const int r = a % m;
    return r < 0 ? r + m : r;
}

// The number of the sectional term that opens the month with branch `branch`
// (寅 立春 3, 卯 惊蛰 5, … 子 大雪 23, 丑 小寒 1 of the next year) and the year it
// falls in, for the months of the year pillar's year `year`.
struct TermOfMonth {
    int year;
    int n;
};
TermOfMonth OpeningTerm(int year, int branch) {
    const int step = Mod(branch - 3, 12);  // 寅 0 .. 丑 11
    if (step == 11) return {year + 1, 1};
    return {year, 2 * step + 3};
}

// The minutes around one civil day: minute m (negative for the evening before, beyond
// 1440 for the day after) as a date, built from the three days' dates so that no
// rounding of Julian days can move a minute.
class DayClock {
  public:
    explicit DayClock(const CalendarDate& day) : day_(day) {
        const double jd = CYiDate::JulianDayOf(day);
        before_ = CYiDate::DateOfJulianDay(jd - 1);
        after_ = CYiDate::DateOfJulianDay(jd + 1);
    }
    CalendarDate At(int m) const {
        const int dayIndex = m < 0 ? -1 : m / kMinutesPerDay;
        const int ofDay = m - dayIndex * kMinutesPerDay;
        CalendarDate d = dayIndex < 0 ? before_ : dayIndex == 0 ? day_ : after_;
        d.hour = static_cast<std::int16_t>(ofDay / 60);
        d.minute = static_cast<std::int16_t>(ofDay % 60);
        d.second = 0;
        return d;
    }

  private:
    CalendarDate day_, before_, after_;
};

class Search {
  public:
    Search(const PerPillar<std::int16_t>& wanted, const LookupRange& range)
        : wanted_(wanted), range_(range) {}

    // True when the engine gives the minute exactly the wanted pillars.
    bool Matches(const CalendarDate& d) const {
        if (d.year < CYiDate::kMinYear || d.year > CYiDate::kMaxYear) return false;
        if (!CYiDate::IsValidSolarDate(d)) return false;
        PillarInput in;
        in.beijing = d;
        in.beijingJd = CYiDate::JulianDayOf(d);
        in.corrected = d;
        in.zishi = range_.zishi;
        const PerPillar<std::int16_t> got = ComputeFourPillars(in);
        return got.values == wanted_.values;
    }

    // The minutes [from, to) of the clock that carry the pillars, when any: a window of
    // one hour holds at most one change of month (or of year, which changes with one),
    // so the matching minutes are one run at one end of the window or all of it.
    void Window(const DayClock& clock, const CalendarDate& day, int from, int to,
                std::vector<BirthMoment>& out) const {
        const bool head = Matches(clock.At(from));
        const bool tail = Matches(clock.At(to - 1));
        if (!head && !tail) return;
        int first = from;
        int last = to - 1;
        if (!head) {
            int lo = from, hi = to - 1;  // lo fails, hi matches
            while (hi - lo > 1) {
                const int mid = lo + (hi - lo) / 2;
                (Matches(clock.At(mid)) ? hi : lo) = mid;
            }
            first = hi;
        } else if (!tail) {
            int lo = from, hi = to - 1;  // lo matches, hi fails
            while (hi - lo > 1) {
                const int mid = lo + (hi - lo) / 2;
                (Matches(clock.At(mid)) ? lo : hi) = mid;
            }
            last = lo;
        }
        BirthMoment m;
        m.day = day;
        m.first = clock.At(first);
        m.last = clock.At(last);
        m.onDay = clock.At(first < 0 && last >= 0 ? 0 : first);
        if (m.first.year < range_.fromYear || m.first.year > range_.toYear) return;
        out.push_back(m);
    }

    // The hour of the wanted branch on one day: 子 from 23:00 of the evening before when
    // the late 子 hour counts for the next day, else the early 子 hour after midnight and
    // the late one before the next midnight (whose hour pillar differs); every other
    // branch the two hours from 2 × branch − 3 o'clock.
    void Day(const CalendarDate& day, std::vector<BirthMoment>& out) const {
        const DayClock clock(day);
        const int branch = calendar::CycleBranch(wanted_[Pillar::Hour]);
        if (branch == 1) {
            if (range_.zishi) {
                Window(clock, day, 0, 60, out);
                Window(clock, day, 23 * 60, kMinutesPerDay, out);
            } else {
                Window(clock, day, -60, 60, out);
            }
            return;
        }
        const int start = (2 * Mod(branch - 1, 12) - 1) * 60;
        Window(clock, day, start, start + 120, out);
    }

    std::vector<BirthMoment> Run() const {
        std::vector<BirthMoment> out;
        const int yearPillar = wanted_[Pillar::Year];
        const int monthBranch = calendar::CycleBranch(wanted_[Pillar::Month]);
        const int dayPillar = wanted_[Pillar::Day];
        // The months of year pillar Y run from its 立春 to the next; the first months of
        // the lowest year lie in the year before it, the last of the highest beyond it.
        const int lowest = CYiDate::kMinYear - 1;
        int year = lowest + Mod(yearPillar - YearPillarOf(lowest), 60);
        for (; year <= CYiDate::kMaxYear; year += 60) {
            const TermOfMonth open = OpeningTerm(year, monthBranch);
            if (open.year < CYiDate::kMinYear - 1 || open.year > CYiDate::kMaxYear) continue;
            if (open.year + 1 < range_.fromYear || open.year - 1 > range_.toYear) continue;
            const TermOfMonth close =
                open.n == 23 ? TermOfMonth{open.year + 1, 1} : TermOfMonth{open.year, open.n + 2};
            CalendarDate start = CYiDate::TermDate(open.year, open.n);
            CalendarDate end = close.year > CYiDate::kMaxYear
                                   ? calendar::MakeCalendarDate(CYiDate::kMaxYear + 1, 1, 1)
                                   : CYiDate::TermDate(close.year, close.n);
            start.hour = start.minute = start.second = 0;
            end.hour = end.minute = end.second = 0;
            const double startJd = CYiDate::JulianDayOf(start);
            const double endJd =
                close.year > CYiDate::kMaxYear ? startJd + 31 : CYiDate::JulianDayOf(end);
            // The day with the wanted pillar from the month's first day on, and the one
            // sixty days earlier in case the engine's month begins a little before.
            const int k = Mod(dayPillar - CYiDate::DayPairOf(start), 60);
            for (const int offset : {k - 60, k}) {
                const double jd = startJd + offset;
                if (jd < startJd - 3 || jd > endJd + 1) continue;
                Day(CYiDate::DateOfJulianDay(jd), out);
            }
        }
        return out;
    }

  private:
    PerPillar<std::int16_t> wanted_;
    LookupRange range_;
};

}  // namespace

int MonthStemOf(int yearStem, int monthBranch) {
    int t = Mod(monthBranch - 1, 12);  // 寅 2 .. 丑 13
    if (t <= 1) t += 12;
    return Mod(2 * yearStem + t - 1, 10);
}

int HourStemOf(int dayStem, int hourBranch) {
    const int b = Mod(hourBranch - 1, 12);  // 子 0 .. 亥 11
    return Mod(2 * dayStem + b - 1, 10);
}

std::optional<Pillar> ImpossiblePillar(const PerPillar<int>& stems, const PerPillar<int>& branches,
                                       bool zishi) {
    for (const Pillar p : kPillars) {
        if (calendar::CycleOf(stems[p], branches[p]) < 0) return p;
    }
    if (MonthStemOf(stems[Pillar::Year], branches[Pillar::Month]) != stems[Pillar::Month])
        return Pillar::Month;
    const int hourStem = HourStemOf(stems[Pillar::Day], branches[Pillar::Hour]);
    const bool lateZi = zishi && branches[Pillar::Hour] == 1 &&
                        HourStemOf(stems[Pillar::Day] + 1, 1) == stems[Pillar::Hour];
    if (hourStem != stems[Pillar::Hour] && !lateZi) return Pillar::Hour;
    return std::nullopt;
}

std::vector<BirthMoment> FindBirthMoments(const PerPillar<std::int16_t>& pillars,
                                          const LookupRange& range) {
    PerPillar<int> stems, branches;
    for (const Pillar p : kPillars) {
        if (pillars[p] < 0 || pillars[p] >= calendar::kCycle) return {};
        stems[p] = calendar::CycleStem(pillars[p]);
        branches[p] = calendar::CycleBranch(pillars[p]);
    }
    if (ImpossiblePillar(stems, branches, range.zishi)) return {};
    return Search(pillars, range).Run();
}

calendar::CalendarDate HandBackMoment(const BirthMoment& moment) {
    calendar::CalendarDate moment5 = moment.onDay;
    // An hour begins on its own day at 00:00 (子) or at an odd hour (丑 01:00 .. 亥 21:00).
    const bool hourStart = moment5.minute == 0 && (moment5.hour == 0 || moment5.hour % 2 == 1);
    if (!hourStart) return moment.onDay;
    moment5.minute = 5;
    const auto order = [](const calendar::CalendarDate& d) {
        return ((((static_cast<long long>(d.year) * 13 + d.month) * 32 + d.day) * 24 + d.hour) *
                60) +
               d.minute;
    };
    return order(moment5) <= order(moment.last) ? moment5 : moment.onDay;
}

}  // namespace bazi::chart
