#include "resources/Strings.h"

#include "resources/StringTableData.h"

namespace bazi::resources {

namespace {

// The entry of a number by binary search. The halves are chosen by selection rather
// than by jumps, which the numbers a report asks for, in no order, would mislead.
const detail::StringEntry* Find(int id) {
    const detail::StringEntry* base = detail::kStringEntries;
    std::size_t n = detail::kStringEntryCount;
    if (n == 0) return nullptr;
    while (n > 1) {
        const std::size_t half = n / 2;
        base = base[half].id < id ? base + half : base;
        n -= half;
    }
    // `base` is the last entry below `id`, or the first entry.
    const auto* it = base + (base->id < id ? 1 : 0);
    const auto* end = detail::kStringEntries + detail::kStringEntryCount;
    return it != end && it->id == id ? it : nullptr;
}

}  // namespace

std::string_view StringResource(int id) {
    const auto* entry = Find(id);
    return entry ? std::string_view(entry->text, entry->size) : std::string_view{};
}

bool HasStringResource(int id) {
    return Find(id) != nullptr;
}

std::size_t StringResourceCount(int first, int last) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < detail::kStringEntryCount; ++i) {
        const int id = detail::kStringEntries[i].id;
        if (id >= first && id <= last) ++n;
    }
    return n;
}

std::string_view KnowledgeText(std::string_view name) {
    for (std::size_t i = 0; i < detail::kKnowledgeEntryCount; ++i) {
        const auto& e = detail::kKnowledgeEntries[i];
        if (name == e.name) return {e.text, e.size};
    }
    return {};
}

}  // namespace bazi::resources
