#pragma once
// The two folk tables of the tools menu: the palace table that foretells a boy or a
// girl from the mother's traditional age and the lunar month of conception, and the
// surname list of the guessing game, whose seven cards are the bits of a surname's
// number.
#include <optional>
#include <string_view>
#include <vector>

namespace bazi::chart {

inline constexpr int kPregnancyFirstAge = 18;
inline constexpr int kPregnancyLastAge = 45;

// True for a boy, false for a girl; nothing for an age outside 18..45 or a month
// outside 1..12.
std::optional<bool> PregnancyBoy(int age, int lunarMonth);

inline constexpr int kSurnames = 127;
inline constexpr int kSurnameCards = 7;

// Surname number k, [1, 127] (one character, UTF-8); empty outside.
std::string_view SurnameOf(int k);
// The surnames on card `bit`, [0, 6]: those whose number has that bit, in increasing
// number (64 of them).
std::vector<std::string_view> SurnameCard(int bit);

}  // namespace bazi::chart
