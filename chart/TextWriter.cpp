#include "chart/TextWriter.h"

namespace bazi::chart {

namespace {

constexpr std::size_t kChunk = 512;  // scratch bytes added beyond the need at a time

}  // namespace

TextWriter::Scratch TextWriter::Grow(std::string& out, const char* at, std::size_t n) {
    const auto used = static_cast<std::size_t>(at - out.data());
    out.resize(used + n + kChunk);
    return {out.data() + used, out.data() + out.size()};
}

char* TextWriter::WriteNumber(char* at, int v) {
    return std::to_chars(at, at + kIntBytes, v).ptr;
}

}  // namespace bazi::chart
