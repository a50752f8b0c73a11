#pragma once
// Widths and positions of UTF-8 text counted the way the files and the reports
// count them: in GB bytes (ASCII 1, a GB2312/GBK character 2, most others 4; see
// GbEncodedLength). Use these instead of printf or std::format widths, which count
// UTF-8 bytes.
//
// A "character" here is one code point; an ill-formed UTF-8 subpart counts as one
// character of width 1 and a character without a GB code as width 1, exactly as
// Utf8ToGbLossy writes them ('?'). So gbWidth(s) == Utf8ToGbLossy(s).size().
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace bazi::text {

enum class Align {
    Left,   // text first, blanks after (like %-12s)
    Right,  // blanks first, text after (like %12s)
};

namespace detail {
// gbWidth of the text from byte `pos` on, plus `width`.
std::size_t gbWidthFrom(std::string_view utf8, std::size_t pos, std::size_t width);
}  // namespace detail

// Bytes the text takes in GB18030. ASCII and the CJK ideographs U+4E00..U+9FA5 (three
// UTF-8 bytes, two GB bytes), nearly all of what the reports measure, are counted
// here; the first other character hands the rest to the full count.
inline std::size_t gbWidth(std::string_view utf8) {
    std::size_t width = 0;
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        const auto lead = static_cast<unsigned char>(utf8[pos]);
        if (lead < 0x80) {
            ++width;
            ++pos;
            continue;
        }
        if (lead < 0xE4 || lead > 0xE9 || pos + 2 >= utf8.size()) break;
        const auto b1 = static_cast<unsigned char>(utf8[pos + 1]);
        const auto b2 = static_cast<unsigned char>(utf8[pos + 2]);
        if ((b1 & 0xC0) != 0x80 || (b2 & 0xC0) != 0x80) break;
        const unsigned cp = ((lead & 0x0Fu) << 12) | ((b1 & 0x3Fu) << 6) | (b2 & 0x3Fu);
        if (cp < 0x4E00 || cp > 0x9FA5) break;
        width += 2;
        pos += 3;
    }
    return pos < utf8.size() ? detail::gbWidthFrom(utf8, pos, width) : width;
}

// The text with ASCII blanks added until its GB width is `width`. Text already as
// wide or wider comes back unchanged: padding never truncates.
std::string padGb(std::string_view utf8, std::size_t width, Align align = Align::Left);

// The longest leading part of the text whose GB width is at most `maxBytes`,
// always cut between characters.
std::string truncGb(std::string_view utf8, std::size_t maxBytes);

// Where an offset falls inside a character, the answer is the start of that
// character or its end (the start of the next one).
enum class Round { ToStart, ToEnd };

// Positions in one text under four ways of counting: characters, UTF-8 bytes, GB
// bytes and UTF-16 code units (what a Qt text cursor counts). Every position is an
// offset from the start of the text; the end of the text is a valid position, and
// positions past the end are taken as the end.
class GbOffsetMap {
  public:
    enum class Unit { Char, Utf8, Gb, Utf16 };

    GbOffsetMap() : GbOffsetMap(std::string_view{}) {}
    explicit GbOffsetMap(std::string_view utf8);

    std::size_t charCount() const { return starts_[kChar].size() - 1; }
    std::size_t size(Unit unit) const { return starts_[index(unit)].back(); }

    // The position `offset` counted in `from` units, expressed in `to` units.
    std::size_t convert(std::size_t offset, Unit from, Unit to, Round round = Round::ToStart) const;

    // The usual questions, by name.
    std::size_t gbOffsetOfChar(std::size_t i) const { return convert(i, Unit::Char, Unit::Gb); }
    std::size_t utf8OffsetOfChar(std::size_t i) const { return convert(i, Unit::Char, Unit::Utf8); }
    std::size_t utf16OffsetOfChar(std::size_t i) const {
        return convert(i, Unit::Char, Unit::Utf16);
    }
    std::size_t charOfGbOffset(std::size_t b, Round round = Round::ToStart) const {
        return convert(b, Unit::Gb, Unit::Char, round);
    }
    std::size_t charOfUtf8Offset(std::size_t b, Round round = Round::ToStart) const {
        return convert(b, Unit::Utf8, Unit::Char, round);
    }
    std::size_t gbOffsetOfUtf8Offset(std::size_t b, Round round = Round::ToStart) const {
        return convert(b, Unit::Utf8, Unit::Gb, round);
    }
    std::size_t utf8OffsetOfGbOffset(std::size_t b, Round round = Round::ToStart) const {
        return convert(b, Unit::Gb, Unit::Utf8, round);
    }
    std::size_t utf16OffsetOfGbOffset(std::size_t b, Round round = Round::ToStart) const {
        return convert(b, Unit::Gb, Unit::Utf16, round);
    }

  private:
    static constexpr std::size_t kChar = 0;
    static constexpr std::size_t kUnits = 4;
    static constexpr std::size_t index(Unit unit) { return static_cast<std::size_t>(unit); }

    // starts_[unit][i]: where character i starts, counted in that unit; one more
    // entry than characters, the last being the size of the text.
    std::vector<std::size_t> starts_[kUnits];
};

}  // namespace bazi::text
