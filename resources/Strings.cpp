#include "resources/Strings.h"

#include <algorithm>

#include "resources/StringTableData.h"

namespace bazi::resources {

namespace {

const detail::StringEntry* Find(int id) {
    const auto* begin = detail::kStringEntries;
    const auto* end = begin + detail::kStringEntryCount;
    const auto* it = std::lower_bound(
        begin, end, id, [](const detail::StringEntry& e, int key) { return e.id < key; });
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
