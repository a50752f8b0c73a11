#pragma once
// Daylight-saving time of the time zones a birthplace can lie in, from the platform's
// time-zone database (through ICU): a clock time is moved back to the standard time
// of its zone.
#include <string_view>

#include "calendar/CalendarDate.h"

namespace bazi::calendar {

enum class ClockReading {
    Standard,  // the zone kept standard time then (or the zone is unknown): unchanged
    Daylight,  // daylight-saving time: `standard` is the clock time moved back
    Skipped,   // the clock jumped over this time at the spring change: it never existed
};

struct StandardTime {
    ClockReading reading = ClockReading::Standard;
    CalendarDate standard;  // the clock time in the zone's standard time
    int savingSeconds = 0;  // by how much the clock ran ahead of standard time
};

// Reads the clock time `clock` (a valid Gregorian or, before 1582-10-15, Julian date)
// in the IANA zone `zone` ("Asia/Shanghai"). A time the autumn change repeats takes the
// daylight-saving reading. Years before 1 AD, dates before the database's first entry
// and a zone the database does not know read as standard time.
StandardTime ReadClockTime(std::string_view zone, const CalendarDate& clock);

}  // namespace bazi::calendar
