#pragma once
// Appends the pieces of a report text (names, numbers, blanks, fixed words) to one
// string without building temporary strings: a chart's report is some thousand
// pieces, written for every chart. Widths count GB bytes.
#include <array>
#include <charconv>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

#include "calendar/Names.h"
#include "chart/ChartRecord.h"
#include "text/GbText.h"

namespace bazi::chart {

namespace detail {

// The sixty stem-branch pairs in CycleNumber order (癸亥 first), each as its six
// UTF-8 bytes and two blanks: the cell of a pair in the luck and yearly tables.
struct PairCells {
    static constexpr std::size_t kNameBytes = 6;
    static constexpr std::size_t kCellBytes = 8;
    std::array<char, kCellBytes * calendar::kCycle> bytes{};

    constexpr PairCells() {
        for (std::size_t n = 0; n < static_cast<std::size_t>(calendar::kCycle); ++n) {
            const std::string_view stem = calendar::kStemText.substr(3 * (n % 10), 3);
            const std::string_view branch = calendar::kBranchText.substr(3 * (n % 12), 3);
            for (std::size_t k = 0; k < 3; ++k) {
                bytes[n * kCellBytes + k] = stem[k];
                bytes[n * kCellBytes + 3 + k] = branch[k];
            }
            bytes[n * kCellBytes + 6] = ' ';
            bytes[n * kCellBytes + 7] = ' ';
        }
    }
    const char* Cell(int cycle) const {
        return bytes.data() + static_cast<std::size_t>(cycle) * kCellBytes;
    }
};
inline constexpr PairCells kPairCells{};

// The rows of the yearly table: for each first pair, the cells of the eight pairs ten
// years apart (ten pairs on from one to the next), 64 bytes.
struct DecadeRows {
    static constexpr std::size_t kCells = 8;
    static constexpr std::size_t kRowBytes = kCells * PairCells::kCellBytes;
    std::array<char, kRowBytes * calendar::kCycle> bytes{};

    constexpr DecadeRows() {
        for (std::size_t first = 0; first < static_cast<std::size_t>(calendar::kCycle); ++first) {
            for (std::size_t k = 0; k < kCells; ++k) {
                const std::size_t cycle = (first + 10 * k) % calendar::kCycle;
                for (std::size_t b = 0; b < PairCells::kCellBytes; ++b) {
                    bytes[first * kRowBytes + k * PairCells::kCellBytes + b] =
                        kPairCells.bytes[cycle * PairCells::kCellBytes + b];
                }
            }
        }
    }
    const char* Row(int first) const {
        return bytes.data() + static_cast<std::size_t>(first) * kRowBytes;
    }
};
inline constexpr DecadeRows kDecadeRows{};

}  // namespace detail

// A cell of a table: a text and the blanks that pad it, at most 16 bytes, kept in 16
// bytes so that it is copied in one move of fixed size.
struct Cell {
    static constexpr std::size_t kBytes = 16;
    std::array<char, kBytes> bytes{};
    std::size_t size = 0;
};

namespace detail {

// An ideograph of U+4E00..U+9FA5 (three UTF-8 bytes), which the GB code writes in two.
constexpr bool IsTwoByteIdeograph(std::string_view c) {
    if (c.size() != 3 || (static_cast<unsigned char>(c[0]) & 0xF0u) != 0xE0u) return false;
    const unsigned cp = ((static_cast<unsigned char>(c[0]) & 0x0Fu) << 12) |
                        ((static_cast<unsigned char>(c[1]) & 0x3Fu) << 6) |
                        (static_cast<unsigned char>(c[2]) & 0x3Fu);
    return cp >= 0x4E00 && cp <= 0x9FA5;
}

// `text`, ideographs of that range only, and blanks to `width` GB bytes: after the
// text (like %-6s), or before it when `right` (like %4s).
constexpr Cell PaddedCell(std::string_view text, std::size_t width, bool right = false) {
    std::size_t have = 0;
    for (std::size_t i = 0; i < text.size(); i += 3) {
        if (!IsTwoByteIdeograph(text.substr(i, 3))) throw "a cell text of other characters";
        have += 2;
    }
    const std::size_t blanks = have < width ? width - have : 0;
    if (text.size() + blanks > Cell::kBytes) throw "a cell of more than sixteen bytes";
    Cell cell;
    if (right) {
        for (std::size_t k = 0; k < blanks; ++k) cell.bytes[cell.size++] = ' ';
    }
    for (const char c : text) cell.bytes[cell.size++] = c;
    if (!right) {
        for (std::size_t k = 0; k < blanks; ++k) cell.bytes[cell.size++] = ' ';
    }
    return cell;
}

}  // namespace detail

// The names of a table as cells `width` GB bytes wide, formed when the program is
// compiled.
template <std::size_t N>
constexpr std::array<Cell, N> PaddedCells(const std::array<std::string_view, N>& names,
                                          std::size_t width, bool right = false) {
    std::array<Cell, N> cells{};
    for (std::size_t i = 0; i < N; ++i) cells[i] = detail::PaddedCell(names[i], width, right);
    return cells;
}
// The same for a text of one-character names, as calendar::kStemText.
template <std::size_t N>
constexpr std::array<Cell, N> PaddedCells(std::string_view oneCharNames, std::size_t width,
                                          bool right = false) {
    std::array<Cell, N> cells{};
    for (std::size_t i = 0; i < N; ++i) {
        cells[i] = detail::PaddedCell(oneCharNames.substr(3 * i, 3), width, right);
    }
    return cells;
}

// A name out of a text of names of `Chars` characters each (three bytes a
// character), as calendar::kStemText, by index: a piece of fixed length.
template <std::size_t Chars>
struct FixedName {
    std::string_view names;
    int index;
};

// The names of the one-text tables, for a chain of pieces: w << name::Stem(s).
// Outside its table an index names nothing, as calendar::StemName gives "".
namespace name {
inline FixedName<1> Stem(int i) {
    return {calendar::kStemText, i};
}
inline FixedName<1> Branch(int i) {
    return {calendar::kBranchText, i};
}
inline FixedName<1> Element(int i) {
    return {calendar::kElementText, i};
}
inline FixedName<1> SeasonState(int i) {
    return {calendar::kSeasonStateText, i};
}
inline FixedName<1> TenGodShort(int i) {
    return {calendar::kTenGodShortText, i};
}
// The position's one character, 年 月 日 时.
inline FixedName<1> Position(Pillar p) {
    return {"年月日时", static_cast<int>(PillarIndex(p))};
}
inline FixedName<2> TenGod(int i) {
    return {calendar::kTenGodText, i};
}
inline FixedName<2> TenGodGroup(int i) {
    return {calendar::kTenGodGroupText, i};
}
}  // namespace name

// Writes at the end of a string. While the writer lives the string holds scratch bytes
// past the written text, so that a piece is copied without the string's own checks;
// the writer cuts them off when it ends. Nothing else may touch the string meanwhile,
// and no piece may point into it.
//
// A function that writes a whole section is marked [[gnu::flatten]], so that every
// writer call in it is inlined: the writer's address then never leaves the function,
// the compiler knows the copied bytes cannot overwrite it, and the write position
// stays in a register instead of going through memory from one piece to the next.
// The longer work a piece needs (a long number, new scratch bytes) is done out of
// line by functions that take no writer.
class TextWriter {
  public:
    // `expected`: the bytes the writer will likely write, so that its scratch bytes are
    // added at once.
    explicit TextWriter(std::string& out, std::size_t expected = 0)
        : out_(out), at_(out.data() + out.size()), end_(at_) {
        if (expected > 0) Room(expected);
    }
    ~TextWriter() { out_.resize(size()); }
    TextWriter(const TextWriter&) = delete;
    TextWriter& operator=(const TextWriter&) = delete;

    TextWriter& operator<<(std::string_view s) {
        CopyBytes(Room(s.size()), s.data(), s.size());
        at_ += s.size();
        return *this;
    }
    // A string literal: its length is known where it is written.
    template <std::size_t N>
    TextWriter& operator<<(const char (&literal)[N]) {
        return Fixed<N - 1>(literal);
    }
    TextWriter& operator<<(char c) {
        *Room(1) = c;
        ++at_;
        return *this;
    }
    TextWriter& operator<<(int v) {
        at_ = PutNumber(Room(kIntBytes), v);
        return *this;
    }
    template <std::size_t Chars>
    TextWriter& operator<<(FixedName<Chars> name) {
        constexpr std::size_t kBytes = 3 * Chars;
        const auto index = static_cast<std::size_t>(name.index);
        if (name.index < 0 || index >= name.names.size() / kBytes) return *this;
        return Fixed<kBytes>(name.names.data() + kBytes * index);
    }

    TextWriter& operator<<(const Cell& cell) {
        std::memcpy(Room(Cell::kBytes), cell.bytes.data(), Cell::kBytes);
        at_ += cell.size;
        return *this;
    }
    // Cell `index` of `cells`, `width` blanks for an index outside them (a name
    // outside its table is empty).
    template <std::size_t N>
    TextWriter& CellOf(const std::array<Cell, N>& cells, int index, std::size_t width) {
        if (index < 0 || static_cast<std::size_t>(index) >= N) return Blanks(width);
        return *this << cells[static_cast<std::size_t>(index)];
    }

    TextWriter& Blanks(std::size_t n) {
        if (n > kBlanks.size()) return Fill(n, ' ');
        // All sixteen blanks are written; those past `n` stay scratch.
        Fixed<kBlanks.size()>(kBlanks.data());
        at_ -= kBlanks.size() - n;
        return *this;
    }
    TextWriter& Fill(std::size_t n, char c) {
        std::memset(Room(n), c, n);
        at_ += n;
        return *this;
    }

    // Appends what `write` writes, then blanks until it is `width` GB bytes wide.
    template <class F>
    TextWriter& Padded(std::size_t width, F write) {
        const char* start = at_;
        write(*this);
        const std::size_t have =
            text::gbWidth(std::string_view(start, static_cast<std::size_t>(at_ - start)));
        return have < width ? Blanks(width - have) : *this;
    }
    // A number, then blanks until it is `width` bytes wide (like %-6d).
    TextWriter& PaddedNumber(std::size_t width, int v) {
        const char* start = at_;
        *this << v;
        const auto have = static_cast<std::size_t>(at_ - start);
        return have < width ? Blanks(width - have) : *this;
    }
    // A pair's stem and branch names, "甲子".
    TextWriter& Pair(int cycle) {
        if (cycle < 0 || cycle >= calendar::kCycle) [[unlikely]] {
            return *this << name::Stem(calendar::CycleStem(cycle))
                         << name::Branch(calendar::CycleBranch(cycle));
        }
        return Fixed<detail::PairCells::kNameBytes>(detail::kPairCells.Cell(cycle));
    }
    // `N` pair cells, each `step` pairs on from the one before (wrapping in the
    // sixty): a row of the luck or the yearly table.
    template <std::size_t N>
    TextWriter& PairCells(int first, int step) {
        constexpr std::size_t kBytes = detail::PairCells::kCellBytes;
        char* at = Room(N * kBytes);
        for (std::size_t k = 0; k < N; ++k) {
            int cycle = (first + step * static_cast<int>(k)) % calendar::kCycle;
            if (cycle < 0) cycle += calendar::kCycle;
            std::memcpy(at + k * kBytes, detail::kPairCells.Cell(cycle), kBytes);
        }
        at_ = at + N * kBytes;
        return *this;
    }

    // A row of the yearly table: the cells of eight pairs ten years apart, the first
    // `first` (CycleNumber).
    TextWriter& DecadeRow(int first) {
        if (first < 0 || first >= calendar::kCycle) [[unlikely]]
            return PairCells<detail::DecadeRows::kCells>(first, 10);
        return Fixed<detail::DecadeRows::kRowBytes>(detail::kDecadeRows.Row(first));
    }

    // Writes at most `most` bytes in place: `format(char* at)` returns the end of what
    // it wrote.
    template <class F>
    TextWriter& Formatted(std::size_t most, F format) {
        at_ = format(Room(most));
        return *this;
    }

    // Replaces the last character (a three-byte UTF-8 "，" or "。") by `with`.
    TextWriter& ReplaceLastChar(std::string_view with) {
        if (size() >= 3) at_ -= 3;
        return *this << with;
    }
    // Drops what was written after the first `size` bytes of the string.
    TextWriter& Truncate(std::size_t size) {
        if (size < this->size()) at_ = out_.data() + size;
        return *this;
    }
    // Bytes of the string, scratch bytes excluded.
    std::size_t size() const { return static_cast<std::size_t>(at_ - out_.data()); }

    // Writing at a raw place, for the formats that are written out of line (see
    // Formatted): `s` or a number at `at`, returning the end.
    static char* Put(char* at, std::string_view s) {
        std::memcpy(at, s.data(), s.size());
        return at + s.size();
    }
    // The usual numbers (days, hours, ages, counts) are below a hundred.
    static char* PutNumber(char* at, int v) {
        return v >= 0 && v < 100 ? WriteSmallNumber(at, v) : WriteNumber(at, v);
    }

    // Writes `v`, [0, 99], at `at` and returns the end. One digit or two come at
    // random: the tens digit is written in any case and kept only when there is one,
    // so that no jump depends on the number.
    static char* WriteSmallNumber(char* at, int v) {
        const int tens = v / 10;
        at[0] = static_cast<char>('0' + tens);
        const std::size_t kept = tens != 0 ? 1 : 0;
        at[kept] = static_cast<char>('0' + v % 10);
        return at + kept + 1;
    }

  private:
    static constexpr std::size_t kIntBytes = 11;  // "-2147483648"
    static constexpr std::string_view kBlanks = "                ";

    struct Scratch {
        char* at;
        char* end;
    };
    // Where `n` more bytes may be written.
    char* Room(std::size_t n) {
        if (static_cast<std::size_t>(end_ - at_) < n) [[unlikely]] {
            const Scratch scratch = Grow(out_, at_, n);
            at_ = scratch.at;
            end_ = scratch.end;
        }
        return at_;
    }
    // Adds scratch bytes to `out`, written up to `at`, for at least `n` more.
    static Scratch Grow(std::string& out, const char* at, std::size_t n);
    // Writes a number of any size at `at` and returns the end.
    static char* WriteNumber(char* at, int v);

    // Copies a piece whose length is known where it is written.
    template <std::size_t N>
    TextWriter& Fixed(const char* bytes) {
        std::memcpy(Room(N), bytes, N);
        at_ += N;
        return *this;
    }
    // The other pieces are mostly a few bytes (a character is three): those are copied
    // in two overlapping moves of fixed size, without a call.
    static void CopyBytes(char* to, const char* from, std::size_t n) {
        if (n > 16) {
            std::memcpy(to, from, n);
        } else if (n >= 8) {
            std::memcpy(to, from, 8);
            std::memcpy(to + n - 8, from + n - 8, 8);
        } else if (n >= 4) {
            std::memcpy(to, from, 4);
            std::memcpy(to + n - 4, from + n - 4, 4);
        } else if (n >= 2) {
            std::memcpy(to, from, 2);
            std::memcpy(to + n - 2, from + n - 2, 2);
        } else if (n == 1) {
            *to = *from;
        }
    }

    std::string& out_;
    char* at_;   // where the next piece goes
    char* end_;  // end of the scratch bytes
};

}  // namespace bazi::chart
