#pragma once
// What the chart and report benchmarks share: random births 1900..2050 and an empty
// program folder (no settings file, which every computation still looks for).
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "chart/ChartRecord.h"

namespace bazi::bench {

inline std::vector<chart::BirthInput> RandomBirths(std::size_t n, std::uint32_t seed) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> year(1900, 2050), month(1, 12), day(1, 28), hour(0, 23),
        minute(0, 59), sex(0, 1);
    std::vector<chart::BirthInput> births(n);
    for (auto& b : births) {
        b.name = "测试";
        b.place = "未知";
        b.year = static_cast<std::int16_t>(year(random));
        b.month = static_cast<std::int16_t>(month(random));
        b.day = static_cast<std::int16_t>(day(random));
        b.hour = static_cast<std::int16_t>(hour(random));
        b.minute = static_cast<std::int16_t>(minute(random));
        b.male = static_cast<std::uint8_t>(sex(random));
    }
    return births;
}

inline std::filesystem::path EmptyFolder(const std::string& name) {
    const auto folder = std::filesystem::temp_directory_path() / name;
    std::filesystem::create_directories(folder);
    return folder;
}

}  // namespace bazi::bench
