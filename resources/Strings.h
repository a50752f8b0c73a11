#pragma once
// Numbered string resources: the long fixed texts of the report (hints, verdicts,
// verses, star explanations, names). Their sources are the UTF-8 files
// resources/strings/*.txt, one entry a line ("id<TAB>text", with \r \n \t \\ escaped),
// compiled into the program at build time.
#include <cstddef>
#include <string_view>

namespace bazi::resources {

// The text of a string resource; empty when there is no entry of that number.
std::string_view StringResource(int id);
// True when the number has an entry (an entry may hold an empty text).
bool HasStringResource(int id);
// How many entries lie in [first, last].
std::size_t StringResourceCount(int first, int last);

// A knowledge text (the long texts the report quotes, such as "sanming", "qt01",
// "qt02", "jiaziduan"): UTF-8, every line ended by "\r\n". Its source is
// resources/knowledge/<name>.txt. Empty when there is no text of that name.
std::string_view KnowledgeText(std::string_view name);

}  // namespace bazi::resources
