#pragma once
// The date record shared by the whole system: a Gregorian (solar) or lunar
// date-time, six signed 16-bit fields. Years are astronomical (0 = 1 BC). Typed
// times have second 0; the second carries corrected moments (true solar time) and
// exact term moments.
#include <cstdint>

namespace bazi::calendar {

struct CalendarDate {
    std::int16_t year = 0;    // astronomical year, [-849, 2100] for accepted input
    std::int16_t month = 1;   // [1, 12]
    std::int16_t day = 1;     // [1, 31] (lunar: [1, 30])
    std::int16_t hour = 0;    // [0, 23]
    std::int16_t minute = 0;  // [0, 59]
    std::int16_t second = 0;  // [0, 59]

    friend bool operator==(const CalendarDate&, const CalendarDate&) = default;
};

inline CalendarDate MakeCalendarDate(int year, int month, int day, int hour = 0, int minute = 0,
                                     int second = 0) {
    return CalendarDate{static_cast<std::int16_t>(year),   static_cast<std::int16_t>(month),
                        static_cast<std::int16_t>(day),    static_cast<std::int16_t>(hour),
                        static_cast<std::int16_t>(minute), static_cast<std::int16_t>(second)};
}

// Years as users type and read them: no year 0, -120 for 120 BC.
inline int HistoricalToAstronomical(int typed) {
    return typed < 0 ? typed + 1 : typed;
}
inline int AstronomicalToHistorical(int year) {
    return year < 1 ? year - 1 : year;
}

}  // namespace bazi::calendar
