#pragma once
// Text of the generated files: the .inc initializer lists compiled into the calendar engine
// and the list of modern leap months, and the reading of them back for comparisons.
#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace bazi::almanac {

// One line per year: "    0x........, ... // year"; `what` is the heading comment (lines
// separated by newlines).
std::string formatYearWords(const std::string& what, std::span<const std::uint32_t> words,
                            int firstYear);

// "year month" per leap year, astronomical years.
std::string formatLeapMonths(const std::vector<std::pair<int, int>>& leapMonths);

// The numbers of an initializer list, comments skipped; hexadecimal or decimal.
std::vector<std::uint32_t> parseWords(const std::string& text);
std::vector<double> parseNumbers(const std::string& text);

std::string readTextFile(const std::filesystem::path& path);
// Writes a temporary file beside the target and renames it over the target.
void writeTextFile(const std::filesystem::path& path, const std::string& text);

}  // namespace bazi::almanac
