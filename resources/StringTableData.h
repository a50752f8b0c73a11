#pragma once
// The compiled string table (written by bazi-rescomp), sorted by number.
#include <cstddef>

namespace bazi::resources::detail {

struct StringEntry {
    int id;
    const char* text;
    std::size_t size;
};

extern const StringEntry kStringEntries[];
extern const std::size_t kStringEntryCount;

struct KnowledgeEntry {
    const char* name;
    const char* text;
    std::size_t size;
};

extern const KnowledgeEntry kKnowledgeEntries[];
extern const std::size_t kKnowledgeEntryCount;

}  // namespace bazi::resources::detail
