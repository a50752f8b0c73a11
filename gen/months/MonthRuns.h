#pragma once
// The lunar month runs compiled into the calendar engine outside 1900..2050: how they are
// made from the historical record, the modern rule and the engine's new-moon series, and
// their text as .inc files.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace bazi::monthgen {

// One run of days with one lunar month label (see kLunarRuns in calendar/AlmanacTables.h).
struct Run {
    long firstDay = 0;  // Julian day number
    int year = 0;       // lunar year
    int number = 0;     // [1, 12]; 0 ends a stretch of runs
    bool leap = false;
    int firstLunarDay = 1;
};

// One row of the historical record.
struct RecordMonth {
    int year = 0;
    int number = 0;  // negative for a leap month
    long firstDay = 0;
    int length = 0;
};
// Reads the record (header line, then cyear,cm,jdn,n,calendar); throws on a malformed line.
std::vector<RecordMonth> readRecord(const std::filesystem::path& csv);

// The runs of the engine's new-moon series from the first accepted day up to (not
// including) `endDay`.
std::vector<Run> seriesRuns(long endDay);
// The record as runs, followed by an end marker.
std::vector<Run> recordRuns(const std::vector<RecordMonth>& record);
// The months of the modern rule of the lunar years 2051..2100 and the end of 2050 that
// reaches into 2051, followed by an end marker.
std::vector<Run> modernRuns();

// Problems of a complete list of runs (empty when it is sound).
std::vector<std::string> checkRuns(const std::vector<Run>& runs);

struct IncTexts {
    std::string runs;
    std::string runYears;
    std::string yearRuns;
    std::string monthRuns;
    std::string monthDays;
};
IncTexts formatRuns(const std::vector<Run>& runs);

}  // namespace bazi::monthgen
