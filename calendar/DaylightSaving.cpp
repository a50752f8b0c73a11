#include "calendar/DaylightSaving.h"

#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <array>
#include <cmath>
#include <memory>
#include <string>

#include "calendar/CYiDate.h"

namespace bazi::calendar {

namespace {

constexpr double kMsPerDay = 86400000.0;
constexpr double kUnixEpochJd = 2440587.5;  // 1970-01-01 00:00
// No zone's offset from UTC exceeds this: the instant of a local time lies within it.
constexpr double kWidestOffsetMs = 14.0 * 3600000.0;

// The zones a birthplace can lie in, made once: creating a zone reads the database.
const icu::TimeZone* Zone(std::string_view id) {
    static const std::array<std::string_view, 4> kIds = {"Asia/Shanghai", "Asia/Hong_Kong",
                                                         "Asia/Macau", "Asia/Taipei"};
    static const auto zones = [] {
        std::array<std::unique_ptr<icu::TimeZone>, 4> made;
        for (std::size_t i = 0; i < kIds.size(); ++i) {
            made[i].reset(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(
                icu::StringPiece(kIds[i].data(), static_cast<std::int32_t>(kIds[i].size())))));
            // An id the database does not know gives the "Etc/Unknown" zone (UTC).
            icu::UnicodeString got;
            if (made[i] && made[i]->getID(got) != icu::UnicodeString::fromUTF8(kIds[i].data()))
                made[i].reset();
        }
        return made;
    }();
    for (std::size_t i = 0; i < kIds.size(); ++i)
        if (kIds[i] == id) return zones[i].get();
    return nullptr;
}

struct Offset {
    std::int32_t raw = 0, dst = 0;
    bool ok = false;
    std::int32_t Total() const { return raw + dst; }
};

// The zone's offsets at an instant (milliseconds since 1970 UTC).
Offset OffsetAt(const icu::TimeZone& zone, double instantMs) {
    Offset o;
    UErrorCode status = U_ZERO_ERROR;
    zone.getOffset(instantMs, false, o.raw, o.dst, status);
    o.ok = U_SUCCESS(status);
    return o;
}

}  // namespace

StandardTime ReadClockTime(std::string_view zoneId, const CalendarDate& clock) {
    StandardTime out;
    out.standard = clock;
    const icu::TimeZone* zone = Zone(zoneId);
    if (zone == nullptr || clock.year < 1) return out;
    // The clock time as if it were UTC; the instant it stands for is that less the
    // zone's offset. Near a change the offsets before and after it are the offsets at
    // the ends of the widest window the instant can lie in, and an offset is the
    // reading when the instant it gives has that offset.
    const double local = std::round((CYiDate::JulianDayOf(clock) - kUnixEpochJd) * kMsPerDay);
    const std::array<Offset, 2> candidates = {OffsetAt(*zone, local - kWidestOffsetMs),
                                              OffsetAt(*zone, local + kWidestOffsetMs)};
    bool anyValid = false;
    Offset chosen;
    for (const Offset& c : candidates) {
        if (!c.ok) continue;
        const Offset at = OffsetAt(*zone, local - c.Total());
        if (!at.ok || at.Total() != c.Total()) continue;
        // Of two readings (the hour the autumn change repeats) the daylight-saving one.
        if (!anyValid || (chosen.dst == 0 && at.dst != 0)) chosen = at;
        anyValid = true;
    }
    if (!anyValid) {
        out.reading = ClockReading::Skipped;
        return out;
    }
    if (chosen.dst == 0) return out;
    out.reading = ClockReading::Daylight;
    out.savingSeconds = chosen.dst / 1000;
    out.standard =
        CYiDate::DateOfJulianDay(CYiDate::JulianDayOf(clock) - out.savingSeconds / 86400.0);
    return out;
}

}  // namespace bazi::calendar
