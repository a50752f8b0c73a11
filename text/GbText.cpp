#include "text/GbText.h"

#include <algorithm>

#include "text/GbCodec.h"

namespace bazi::text {

namespace {

// GB bytes of the character at the front of the Utf8Char, as Utf8ToGbLossy writes it.
std::size_t widthOf(const Utf8Char& c) {
    if (!c.valid) return 1;
    const int length = GbEncodedLength(c.codePoint);
    return length == 0 ? 1 : static_cast<std::size_t>(length);
}

}  // namespace

namespace detail {

std::size_t gbWidthFrom(std::string_view utf8, std::size_t pos, std::size_t width) {
    while (pos < utf8.size()) {
        const auto lead = static_cast<unsigned char>(utf8[pos]);
        if (lead < 0x80) {  // ASCII: one byte
            ++width;
            ++pos;
            continue;
        }
        // The CJK ideographs U+4E00..U+9FA5 (three UTF-8 bytes) are all two GB bytes.
        if (lead >= 0xE4 && lead <= 0xE9 && pos + 2 < utf8.size()) {
            const auto b1 = static_cast<unsigned char>(utf8[pos + 1]);
            const auto b2 = static_cast<unsigned char>(utf8[pos + 2]);
            if ((b1 & 0xC0) == 0x80 && (b2 & 0xC0) == 0x80) {
                const char32_t cp = (char32_t{lead & 0x0Fu} << 12) | (char32_t{b1 & 0x3Fu} << 6) |
                                    char32_t{b2 & 0x3Fu};
                if (cp >= 0x4E00 && cp <= 0x9FA5) {
                    width += 2;
                    pos += 3;
                    continue;
                }
            }
        }
        const Utf8Char c = Utf8CharAt(utf8, pos);
        width += widthOf(c);
        pos += c.length;
    }
    return width;
}

}  // namespace detail

std::string padGb(std::string_view utf8, std::size_t width, Align align) {
    const std::size_t have = gbWidth(utf8);
    std::string out;
    if (have >= width) {
        out.assign(utf8);
        return out;
    }
    out.reserve(utf8.size() + (width - have));
    if (align == Align::Right) out.append(width - have, ' ');
    out.append(utf8);
    if (align == Align::Left) out.append(width - have, ' ');
    return out;
}

std::string truncGb(std::string_view utf8, std::size_t maxBytes) {
    std::size_t width = 0;
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        const Utf8Char c = Utf8CharAt(utf8, pos);
        const std::size_t w = widthOf(c);
        if (width + w > maxBytes) break;
        width += w;
        pos += c.length;
    }
    return std::string(utf8.substr(0, pos));
}

GbOffsetMap::GbOffsetMap(std::string_view utf8) {
    for (auto& starts : starts_) {
        starts.reserve(utf8.size() + 1);
        starts.push_back(0);
    }
    std::size_t pos = 0;
    std::size_t gb = 0;
    std::size_t utf16 = 0;
    while (pos < utf8.size()) {
        const Utf8Char c = Utf8CharAt(utf8, pos);
        pos += c.length;
        gb += widthOf(c);
        utf16 += c.valid && c.codePoint >= 0x10000 ? 2 : 1;
        starts_[index(Unit::Char)].push_back(starts_[kChar].size());
        starts_[index(Unit::Utf8)].push_back(pos);
        starts_[index(Unit::Gb)].push_back(gb);
        starts_[index(Unit::Utf16)].push_back(utf16);
    }
}

std::size_t GbOffsetMap::convert(std::size_t offset, Unit from, Unit to, Round round) const {
    const std::vector<std::size_t>& source = starts_[index(from)];
    const std::vector<std::size_t>& target = starts_[index(to)];
    if (offset >= source.back()) return target.back();
    // Character k is the one that holds `offset`: source[k] <= offset < source[k + 1].
    const auto after = std::upper_bound(source.begin(), source.end(), offset);
    const auto k = static_cast<std::size_t>(after - source.begin()) - 1;
    if (source[k] == offset || round == Round::ToStart) return target[k];
    return target[k + 1];
}

}  // namespace bazi::text
