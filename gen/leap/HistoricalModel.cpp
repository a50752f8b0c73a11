#include "HistoricalModel.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "calendar/CYiDate.h"

namespace bazi::leapgen {

using calendar::CalendarDate;
using calendar::CYiDate;

namespace {

using i64 = std::int64_t;

i64 FloorDiv(i64 a, i64 b) {
    const i64 q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

// Day index (days since -849-01-01) of 1 January of any astronomical year.
double FirstDayIndex(int year) {
    return CYiDate::JulianDayOf(CalendarDate{static_cast<std::int16_t>(year), 1, 1, 0, 0}) -
           kFirstJulianDay;
}

// Day index with the given pair of the sixty cycle nearest to `day`.
i64 NearestCycleDay(double day, int cycleNumber) {
    // Day index i has the cycle number (i + 51) mod 60.
    const i64 base = static_cast<i64>(std::floor(day));
    i64 best = base - 60;
    for (i64 i = base - 30; i <= base + 30; ++i) {
        const i64 pair = ((i + 51) % 60 + 60) % 60;
        if (pair == cycleNumber &&
            std::fabs(static_cast<double>(i) - day) < std::fabs(static_cast<double>(best) - day))
            best = i;
    }
    return best;
}

constexpr int kJiaZi = 1;  // cycle number of 甲子

// A calendar of mean months and mean terms with rational constants: month i starts
// on day epoch + floor(i * month), middle term j falls on day epoch + floor(j * year / 12).
// The epoch is the midnight at which a middle term and a mean conjunction coincide.
struct MeanCalendar {
    i64 monthNum, monthDen;  // days per mean month
    i64 yearNum, yearDen;    // days per year
    i64 epochDay;            // day index of the epoch midnight (may lie far before the grid)

    i64 monthStart(i64 i) const { return epochDay + FloorDiv(i * monthNum, monthDen); }
    i64 termDay(i64 j) const { return epochDay + FloorDiv(j * yearNum, 12 * yearDen); }
    // Index of the month that starts on or before `day`.
    i64 monthAt(i64 day) const {
        i64 i = FloorDiv((day - epochDay) * monthDen, monthNum);
        while (monthStart(i + 1) <= day) ++i;
        while (monthStart(i) > day) --i;
        return i;
    }
    // First middle term on or after `day`.
    i64 termFrom(i64 day) const {
        i64 j = FloorDiv((day - epochDay) * 12 * yearDen, yearNum);
        while (termDay(j) < day) ++j;
        while (termDay(j - 1) >= day) --j;
        return j;
    }
};

// Epoch of a calendar counted from a far epoch (上元): a 甲子 midnight such that
// `years` calendar years later the epoch term falls near its true moment `trueDay`.
i64 FarEpoch(i64 yearNum, i64 yearDen, i64 years, double trueDay) {
    const double span =
        static_cast<double>(years) * static_cast<double>(yearNum) / static_cast<double>(yearDen);
    const i64 e = NearestCycleDay(trueDay - span, kJiaZi);
    // The calendar's own moment of that term, for the record.
    const i64 own = e + FloorDiv(years * yearNum, yearDen);
    std::fprintf(stderr, "  epoch term %+.2f days from the true moment\n",
                 static_cast<double>(own) - trueDay);
    return e;
}

void AddMeanLeaps(const DayGrid& grid, const MeanCalendar& cal, int firstYear, int lastYear,
                  const char* period, std::vector<ModelLeap>& out) {
    const i64 from = static_cast<i64>(FirstDayIndex(firstYear));
    const i64 to = static_cast<i64>(FirstDayIndex(lastYear + 1));
    for (i64 i = cal.monthAt(from); cal.monthStart(i) < to; ++i) {
        const i64 start = cal.monthStart(i);
        if (start < from) continue;
        const i64 next = cal.monthStart(i + 1);
        if (cal.termDay(cal.termFrom(start)) < next) continue;  // has a middle term
        const int mid = static_cast<int>(start + 14);
        out.push_back({grid.lunationOf(mid), static_cast<int>(start), period});
    }
}

// Lunation containing a fractional day index.
int LunationAt(const DayGrid& grid, double day) {
    return grid.lunationOf(static_cast<int>(std::floor(day)));
}

// Year-end intercalation: between two months that hold the anchor term of
// consecutive years there are 13 months; the month before the second is the extra one.
// `skipFrom` (a day index) omits the first such month on or after it: a year that
// should have had its extra month and did not, which moves the first month of the
// year one month earlier against the seasons from then on.
void AddYearEndLeaps(const DayGrid& grid, int firstYear, int lastYear, int anchorTerm, int skipFrom,
                     const char* period, std::vector<ModelLeap>& out) {
    bool skipped = false;
    for (int y = firstYear; y <= lastYear; ++y) {
        const int a = LunationAt(grid, TermDay(grid, y - 1, anchorTerm));
        const int b = LunationAt(grid, TermDay(grid, y, anchorTerm));
        if (a < 0 || b - a != 13) continue;
        const int leap = b - 1;
        const int start = grid.lunationStart()[static_cast<std::size_t>(leap)];
        if (!skipped && start >= skipFrom) {
            skipped = true;
            std::fprintf(stderr, "  %s: no extra month in %d\n", period,
                         grid.days()[static_cast<std::size_t>(start)].year);
            continue;
        }
        out.push_back({leap, start, period});
    }
}

// Intercalation by the first month without a middle term in a year of 13 months
// between the months of the winter solstice. `middleTerm(y, k)` gives the day of
// middle term k (k = 0 the solstice of December y - 1, k = 12 that of December y).
template <class MiddleTerm>
void AddNoMiddleTermLeaps(const DayGrid& grid, int firstYear, int lastYear, MiddleTerm middleTerm,
                          const char* period, std::vector<ModelLeap>& out) {
    for (int y = firstYear; y <= lastYear; ++y) {
        const int a = LunationAt(grid, middleTerm(y, 0));
        const int b = LunationAt(grid, middleTerm(y, 12));
        if (a < 0 || b - a != 13) continue;
        std::vector<int> termDays;
        for (int k = 0; k <= 12; ++k)
            termDays.push_back(static_cast<int>(std::floor(middleTerm(y, k))));
        for (int l = a + 1; l < b; ++l) {
            const int s = grid.lunationStart()[static_cast<std::size_t>(l)];
            const int e = grid.lunationEnd(l);
            const bool has = std::any_of(termDays.begin(), termDays.end(),
                                         [&](int t) { return t >= s && t < e; });
            if (!has) {
                // A leap month belongs to the year in which it begins.
                const int startYear = grid.days()[static_cast<std::size_t>(s)].year;
                if (startYear >= firstYear && startYear <= lastYear) out.push_back({l, s, period});
                break;
            }
        }
    }
}

// Calendars with true new moons and mean terms (平气): each period's solstice is
// anchored on the true solstice before its first year and advanced by its own year.
struct MeanTermPeriod {
    int firstYear;
    int lastYear;
    double year;  // days
    const char* name;
};

constexpr MeanTermPeriod kMeanTermPeriods[] = {
    {590, 618, 365.2430, "开皇/大业"},
    {619, 664, 365.2446, "戊寅"},
    {665, 728, 365.24478, "麟德"},
    {729, 761, 365.24441, "大衍"},
    {762, 821, 365.2448, "五纪/正元/观象"},
    {822, 892, 365.24464, "宣明"},
    {893, 1023, 365.2445, "崇玄/应天/乾元/仪天"},
    {1024, 1105, 365.2444, "崇天/明天/奉元/观天"},
    {1106, 1198, 365.2436, "纪元/统元/乾道/淳熙/会元"},
    {1199, 1280, 365.2428, "统天/开禧/成天"},
    {1281, 1367, 365.2425, "授时"},
    {1368, 1644, 365.2425, "大统"},
};

}  // namespace

double TermDay(const DayGrid&, int year, int term) {
    return FirstDayIndex(year) - 1.0 + CYiDate::TermMoment(year, term, true);
}

const std::vector<PeriodInfo>& Periods() {
    static const std::vector<PeriodInfo> periods = [] {
        std::vector<PeriodInfo> p = {
            {-849, -722, "(before the record)", "true new moons, true terms, no-middle-term month"},
            {-721, -256, "春秋/战国 建子", "year-end leap: 13 months between solstice months"},
            {-255, -104, "秦/汉初 颛顼 后九月", "year-end leap before the month of 小雪"},
            {-103, 84, "太初/三统", "mean months 2392/81, mean terms, no-middle-term month"},
            {85, 236, "后汉四分", "mean months 27759/940, mean terms, no-middle-term month"},
            {237, 444, "景初", "mean months 134630/4559, mean terms, no-middle-term month"},
            {445, 509, "元嘉", "mean months 22207/752, mean terms, no-middle-term month"},
            {510, 589, "大明", "mean months 116321/3939, mean terms, no-middle-term month"},
        };
        for (const MeanTermPeriod& m : kMeanTermPeriods)
            p.push_back({m.firstYear, m.lastYear, m.name,
                         "true new moons, mean terms, no-middle-term month"});
        return p;
    }();
    return periods;
}

std::vector<ModelLeap> HistoricalLeaps(const DayGrid& grid) {
    std::vector<ModelLeap> out;

    // Before the record: the astronomical rule.
    AddNoMiddleTermLeaps(
        grid, -849, -722,
        [&](int y, int k) {
            if (k == 0) return TermDay(grid, y - 1, 24);
            return TermDay(grid, y, 2 * k);
        },
        "astronomical", out);
    // 春秋 and 战国: the extra month closes a year that runs from solstice month to
    // solstice month.
    // The 鲁 record opens with the 丑 month as first month and later has the 子 month:
    // one extra month that was not inserted (put here in -650) moves the count over.
    AddYearEndLeaps(grid, -721, -256, 24, static_cast<int>(FirstDayIndex(-650)), "建子 year end",
                    out);
    // 秦 and early 汉: 后九月, the extra month before the tenth month (the month of 小雪).
    // The change from the 周 numbering (子 month first) to the 秦 one (寅 month 正月)
    // is two months; the engine's numbering steps by three, so one extra month of the
    // change-over year is not inserted (the first after 雨水 of -255).
    AddYearEndLeaps(grid, -255, -104, 22, static_cast<int>(TermDay(grid, -255, 4)), "后九月", out);

    // Mean calendars. Near epochs: 甲子 midnights of conjunction and winter solstice.
    std::fprintf(stderr, "太初 epoch:\n");
    {
        const double solstice = TermDay(grid, -104, 24);
        const MeanCalendar taichu{2392, 81, 562120, 1539, NearestCycleDay(solstice, kJiaZi)};
        std::fprintf(stderr, "  epoch %+.2f days from the true solstice\n",
                     static_cast<double>(taichu.epochDay) - solstice);
        AddMeanLeaps(grid, taichu, -103, 84, "太初", out);
    }
    std::fprintf(stderr, "后汉四分 epoch:\n");
    {
        const double solstice = TermDay(grid, -161, 24);
        const MeanCalendar sifen{27759, 940, 1461, 4, NearestCycleDay(solstice, kJiaZi)};
        std::fprintf(stderr, "  epoch %+.2f days from the true solstice\n",
                     static_cast<double>(sifen.epochDay) - solstice);
        AddMeanLeaps(grid, sifen, 85, 236, "后汉四分", out);
    }
    // Far epochs (上元): years elapsed from the epoch to a reference term (the
    // recorded counts are inclusive, "算上", so one less is elapsed).
    std::fprintf(stderr, "景初 epoch:\n");
    {
        const i64 e = FarEpoch(673150, 1843, 4045, TermDay(grid, 236, 24));
        AddMeanLeaps(grid, MeanCalendar{134630, 4559, 673150, 1843, e}, 237, 444, "景初", out);
    }
    std::fprintf(stderr, "元嘉 epoch:\n");
    {
        const i64 e = FarEpoch(222070, 608, 5703, TermDay(grid, 443, 4));
        AddMeanLeaps(grid, MeanCalendar{22207, 752, 222070, 608, e}, 445, 509, "元嘉", out);
    }
    std::fprintf(stderr, "大明 epoch:\n");
    {
        const i64 e = FarEpoch(14423804, 39491, 51939, TermDay(grid, 462, 24));
        AddMeanLeaps(grid, MeanCalendar{116321, 3939, 14423804, 39491, e}, 510, 589, "大明", out);
    }

    // True new moons with mean terms.
    for (const MeanTermPeriod& p : kMeanTermPeriods) {
        const double anchor = TermDay(grid, p.firstYear - 1, 24);
        AddNoMiddleTermLeaps(
            grid, p.firstYear, p.lastYear,
            [&](int y, int k) { return anchor + (y - p.firstYear) * p.year + k * p.year / 12.0; },
            p.name, out);
    }

    std::sort(out.begin(), out.end(),
              [](const ModelLeap& a, const ModelLeap& b) { return a.lunation < b.lunation; });
    return out;
}

std::vector<int> AstronomicalLeaps(const DayGrid& grid, int firstYear, int lastYear) {
    std::vector<ModelLeap> leaps;
    AddNoMiddleTermLeaps(
        grid, firstYear, lastYear,
        [&](int y, int k) {
            if (k == 0) return TermDay(grid, y - 1, 24);
            return TermDay(grid, y, 2 * k);
        },
        "modern", leaps);
    std::vector<int> out;
    for (const ModelLeap& l : leaps) out.push_back(l.lunation);
    return out;
}

}  // namespace bazi::leapgen
