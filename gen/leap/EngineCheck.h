#pragma once
// Checks of the real calendar engine (with the leap-month table it was built with)
// over every day of the formula years.
#include <string>
#include <vector>

namespace bazi::leapgen {

struct EngineReport {
    long days = 0;                           // formula-year days checked
    std::vector<std::string> labelProblems;  // a lunation with two labels, a gap or a double
    std::vector<std::string> tripProblems;   // SolarToLunar -> LunarToSolar not the same day
};

// Walks every day of -849..1899 and 2051..2100; `threads` workers share the round trip.
EngineReport CheckEngine(int threads);

}  // namespace bazi::leapgen
