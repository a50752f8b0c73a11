#pragma once
// Small helpers the pictures share: printf-style formatting into UTF-8, the names of
// cycle pairs and a modulus that always lands in [0, m).
#include <cstdio>
#include <string>

#include "calendar/Names.h"

namespace bazi::picture {

template <class... Args>
std::string Format(const char* format, Args... args) {
    char buffer[256];
    const int n = std::snprintf(buffer, sizeof buffer, format, args...);
    if (n < 0) return {};
    return std::string(buffer, static_cast<std::size_t>(n) < sizeof buffer
                                   ? static_cast<std::size_t>(n)
                                   : sizeof buffer - 1);
}

// a mod m in [0, m) for m > 0, also for negative a.
constexpr int Mod(int a, int m) {
    const int r = a % m;
    return r < 0 ? r + m : r;
}

// A CycleNumber as stem and branch ("甲子"); reduced into 0..59 first.
inline std::string PairName(int cycle) {
    const int c = Mod(cycle, 60);
    return std::string(calendar::StemName(c % 10)) + std::string(calendar::BranchName(c % 12));
}

// 一 .. 十 for 1..10.
inline std::string Numeral(int n) {
    static const char* const kNumerals[] = {"",   "一", "二", "三", "四", "五",
                                            "六", "七", "八", "九", "十"};
    return n >= 1 && n <= 10 ? kNumerals[n] : std::to_string(n);
}

}  // namespace bazi::picture
