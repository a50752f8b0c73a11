#include <gtest/gtest.h>

#include <string>

#include "text/GbCodec.h"
#include "text/GbText.h"

namespace bazi::text {
namespace {

TEST(GbWidth, CountsGbBytes) {
    struct Case {
        std::string text;
        std::size_t width;
    };
    const Case cases[] = {
        {"", 0},           {"abc", 3},       {"八字", 4},
        {"a八b", 4},       {"v6.9 八字", 9}, {"\u3000", 2},  // ideographic space, GB2312
        {"€", 2},                                            // GBK
        {"\u0080", 4},                                       // outside GBK: four bytes
        {"\U00020000", 4},                                   // supplementary ideograph
        {"a\xFFz", 3},    // an ill-formed byte counts as the '?' written for it
        {"\xE5\x85", 1},  // a cut character likewise
    };
    for (const Case& c : cases) {
        EXPECT_EQ(gbWidth(c.text), c.width) << c.text;
        EXPECT_EQ(gbWidth(c.text), Utf8ToGbLossy(c.text).size()) << c.text;
    }
}

TEST(PadGb, PadsToGbWidthAndNeverTruncates) {
    struct Case {
        std::string text;
        std::size_t width;
        Align align;
        std::string padded;
    };
    const Case cases[] = {
        {"八字", 6, Align::Left, "八字  "},
        {"八字", 6, Align::Right, "  八字"},
        {"甲", 3, Align::Right, " 甲"},
        {"八字", 4, Align::Left, "八字"},   // already as wide
        {"八字", 3, Align::Right, "八字"},  // wider: unchanged
        {"", 2, Align::Left, "  "},
        {"", 0, Align::Right, ""},
        {"\U00020000", 5, Align::Left, "\U00020000 "},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(padGb(c.text, c.width, c.align), c.padded) << c.text << " " << c.width;
    }
    EXPECT_EQ(padGb("ab", 4), "ab  ");  // left alignment by default
}

TEST(TruncGb, CutsBetweenCharactersOnly) {
    struct Case {
        std::string text;
        std::size_t maxBytes;
        std::string cut;
    };
    const Case cases[] = {
        {"a八字", 0, ""},
        {"a八字", 1, "a"},
        {"a八字", 2, "a"},  // 八 would be split
        {"a八字", 3, "a八"},
        {"a八字", 4, "a八"},
        {"a八字", 5, "a八字"},
        {"a八字", 100, "a八字"},
        {"\U00020000x", 3, ""},  // a four-byte character is not cut either
        {"\U00020000x", 4, "\U00020000"},
        {"a\xFF八", 2, "a\xFF"},
        {"", 5, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(truncGb(c.text, c.maxBytes), c.cut) << c.text << " " << c.maxBytes;
        EXPECT_LE(gbWidth(truncGb(c.text, c.maxBytes)), c.maxBytes);
    }
}

// "a八𠀀b": GB widths 1 2 4 1, UTF-8 lengths 1 3 4 1, UTF-16 lengths 1 1 2 1.
const std::string kMixed = "a八\U00020000b";

TEST(GbOffsetMap, CharacterStartsInEveryUnit) {
    const GbOffsetMap map(kMixed);
    ASSERT_EQ(map.charCount(), 4u);
    EXPECT_EQ(map.size(GbOffsetMap::Unit::Gb), 8u);
    EXPECT_EQ(map.size(GbOffsetMap::Unit::Utf8), kMixed.size());
    EXPECT_EQ(map.size(GbOffsetMap::Unit::Utf16), 5u);
    const std::size_t gb[] = {0, 1, 3, 7, 8};
    const std::size_t utf8[] = {0, 1, 4, 8, 9};
    const std::size_t utf16[] = {0, 1, 2, 4, 5};
    for (std::size_t i = 0; i <= 4; ++i) {
        EXPECT_EQ(map.gbOffsetOfChar(i), gb[i]) << i;
        EXPECT_EQ(map.utf8OffsetOfChar(i), utf8[i]) << i;
        EXPECT_EQ(map.utf16OffsetOfChar(i), utf16[i]) << i;
        for (Round round : {Round::ToStart, Round::ToEnd}) {
            EXPECT_EQ(map.charOfGbOffset(gb[i], round), i);
            EXPECT_EQ(map.charOfUtf8Offset(utf8[i], round), i);
        }
    }
    EXPECT_EQ(map.gbOffsetOfChar(99), 8u);  // past the end: the end
}

TEST(GbOffsetMap, OffsetsInsideACharacterRoundToItsStartOrEnd) {
    const GbOffsetMap map(kMixed);
    struct Case {
        std::size_t gb;
        std::size_t toStart;
        std::size_t toEnd;
    };
    const Case cases[] = {
        {0, 0, 0}, {1, 1, 1}, {2, 1, 2}, {3, 2, 2}, {4, 2, 3},
        {6, 2, 3}, {7, 3, 3}, {8, 4, 4}, {9, 4, 4},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(map.charOfGbOffset(c.gb, Round::ToStart), c.toStart) << c.gb;
        EXPECT_EQ(map.charOfGbOffset(c.gb, Round::ToEnd), c.toEnd) << c.gb;
    }
    // Between byte counts directly: inside 八 and inside 𠀀.
    EXPECT_EQ(map.gbOffsetOfUtf8Offset(2, Round::ToStart), 1u);
    EXPECT_EQ(map.gbOffsetOfUtf8Offset(2, Round::ToEnd), 3u);
    EXPECT_EQ(map.gbOffsetOfUtf8Offset(5, Round::ToStart), 3u);
    EXPECT_EQ(map.gbOffsetOfUtf8Offset(5, Round::ToEnd), 7u);
    EXPECT_EQ(map.utf8OffsetOfGbOffset(2, Round::ToStart), 1u);
    EXPECT_EQ(map.utf8OffsetOfGbOffset(2, Round::ToEnd), 4u);
    EXPECT_EQ(map.utf8OffsetOfGbOffset(7), 8u);
    EXPECT_EQ(map.utf16OffsetOfGbOffset(5, Round::ToStart), 2u);
    EXPECT_EQ(map.utf16OffsetOfGbOffset(5, Round::ToEnd), 4u);
    EXPECT_EQ(map.convert(3, GbOffsetMap::Unit::Utf16, GbOffsetMap::Unit::Gb, Round::ToEnd), 7u);
}

TEST(GbOffsetMap, EmptyAndIllFormedText) {
    const GbOffsetMap empty;
    EXPECT_EQ(empty.charCount(), 0u);
    EXPECT_EQ(empty.charOfGbOffset(5, Round::ToEnd), 0u);
    EXPECT_EQ(empty.gbOffsetOfChar(0), 0u);

    // The ill-formed byte is one character, as wide as the '?' written for it.
    const std::string text = "a\xFF八";
    const GbOffsetMap map(text);
    ASSERT_EQ(map.charCount(), 3u);
    EXPECT_EQ(map.size(GbOffsetMap::Unit::Gb), Utf8ToGbLossy(text).size());
    EXPECT_EQ(map.gbOffsetOfChar(2), 2u);
    EXPECT_EQ(map.utf8OffsetOfChar(2), 2u);
    EXPECT_EQ(map.utf16OffsetOfChar(3), 3u);
}

}  // namespace
}  // namespace bazi::text
