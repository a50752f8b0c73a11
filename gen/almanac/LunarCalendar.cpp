#include "gen/almanac/LunarCalendar.h"

#include <algorithm>
#include <stdexcept>

#include "gen/almanac/DeltaT.h"
#include "gen/almanac/Ephemeris.h"

namespace bazi::almanac {

SolarTermMoments::SolarTermMoments(int firstYear, int lastYear)
    : firstYear_(firstYear), lastYear_(lastYear) {
    tt_.reserve(static_cast<std::size_t>(lastYear - firstYear + 1) * 24);
    for (int y = firstYear; y <= lastYear; ++y) {
        for (int n = 1; n <= 24; ++n) tt_.push_back(solarTermTT(y, n));
    }
}

double SolarTermMoments::tt(int year, int n) const {
    if (year < firstYear_ || year > lastYear_ || n < 1 || n > 24) {
        throw std::out_of_range("solar term outside the computed years");
    }
    return tt_[static_cast<std::size_t>((year - firstYear_) * 24 + n - 1)];
}

double SolarTermMoments::ut(int year, int n) const {
    return ttToUt(tt(year, n));
}

LunarCalendar LunarCalendar::build(int firstSui, int lastSui, const SolarTermMoments& terms,
                                   Reckoning reckoning) {
    auto civilDay = [reckoning](double jdUT) {
        return civilDayNumber(jdUT, civilOffsetMinutes(jdUT, reckoning));
    };
    // Middle terms are the even-numbered terms; their civil days decide the leap month.
    std::vector<long> middleDays;
    for (int y = firstSui; y <= lastSui + 1; ++y) {
        for (int n = 2; n <= 24; n += 2) middleDays.push_back(civilDay(terms.ut(y, n)));
    }
    std::sort(middleDays.begin(), middleDays.end());

    const double fromTT = terms.tt(firstSui, 24) - 40.0;
    const double toTT = terms.tt(lastSui + 1, 24) + 40.0;
    std::vector<double> moonsUT;
    for (double tt : newMoonsTT(fromTT, toTT)) moonsUT.push_back(ttToUt(tt));
    std::vector<long> starts;
    for (double ut : moonsUT) starts.push_back(civilDay(ut));

    // Index of the month holding a day: the last start on or before it.
    auto monthIndexOf = [&starts](long day) {
        const auto it = std::upper_bound(starts.begin(), starts.end(), day);
        if (it == starts.begin() || it == starts.end()) {
            throw std::logic_error("day outside the computed new moons");
        }
        return static_cast<std::size_t>(it - starts.begin() - 1);
    };
    auto hasMiddleTerm = [&](std::size_t i) {
        const auto it = std::lower_bound(middleDays.begin(), middleDays.end(), starts[i]);
        return it != middleDays.end() && *it < starts[i + 1];
    };

    LunarCalendar calendar;
    for (int y = firstSui; y <= lastSui; ++y) {
        const std::size_t a = monthIndexOf(civilDay(terms.ut(y, 24)));
        const std::size_t b = monthIndexOf(civilDay(terms.ut(y + 1, 24)));
        if (b - a != 12 && b - a != 13)
            throw std::logic_error("a year of neither 12 nor 13 months");
        std::size_t leapIndex = b;  // none
        if (b - a == 13) {
            for (std::size_t i = a + 1; i < b; ++i) {
                if (!hasMiddleTerm(i)) {
                    leapIndex = i;
                    break;
                }
            }
            if (leapIndex == b) throw std::logic_error("13 months, none without a middle term");
        }
        int number = 11;
        int year = y;
        for (std::size_t i = a; i < b; ++i) {
            LunarMonth m;
            m.firstDay = starts[i];
            m.length = static_cast<int>(starts[i + 1] - starts[i]);
            m.newMoonUT = moonsUT[i];
            if (i == leapIndex) {
                m.leap = true;
            } else if (i != a) {
                number = number % 12 + 1;
                if (number == 1) year = y + 1;
            }
            m.number = number;
            m.year = year;
            calendar.months_.push_back(m);
        }
    }
    return calendar;
}

const LunarMonth* LunarCalendar::monthOfDay(long dayNumber) const {
    const auto it =
        std::upper_bound(months_.begin(), months_.end(), dayNumber,
                         [](long day, const LunarMonth& m) { return day < m.firstDay; });
    if (it == months_.begin()) return nullptr;
    const LunarMonth& m = *(it - 1);
    return dayNumber < m.firstDay + m.length ? &m : nullptr;
}

LunarDate LunarCalendar::dateOfDay(long dayNumber) const {
    const LunarMonth* m = monthOfDay(dayNumber);
    if (m == nullptr) throw std::out_of_range("day outside the computed lunar months");
    return {m->year, m->number, static_cast<int>(dayNumber - m->firstDay) + 1, m->leap};
}

const LunarMonth* LunarCalendar::find(int year, int number, bool leap) const {
    for (const LunarMonth& m : months_) {
        if (m.year == year && m.number == number && m.leap == leap) return &m;
    }
    return nullptr;
}

int LunarCalendar::leapMonthOf(int year) const {
    for (const LunarMonth& m : months_) {
        if (m.year == year && m.leap) return m.number;
    }
    return 0;
}

}  // namespace bazi::almanac
