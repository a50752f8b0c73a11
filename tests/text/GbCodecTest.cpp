#include <gtest/gtest.h>
#include <iconv.h>
#include <sys/stat.h>

#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "tests/text/TempFolder.h"
#include "text/GbCodec.h"

namespace bazi::text {
namespace {

using test::readBytes;
using test::TempFolder;
using test::writeBytes;

std::string utf8Of(char32_t c) {
    std::string s;
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        s += static_cast<char>(0xC0 | (c >> 6));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        s += static_cast<char>(0xE0 | (c >> 12));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (c >> 18));
        s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
    return s;
}

struct KnownText {
    const char* what;
    std::string utf8;
    std::string gb;
};

// Codes fixed by GB2312 / GB18030 themselves.
const KnownText kKnown[] = {
    {"empty", "", ""},
    {"ASCII passes through", "Az09 ;=[]\\\r\n", "Az09 ;=[]\\\r\n"},
    {"NUL inside the text", std::string("a\0b", 3), std::string("a\0b", 3)},
    {"八字", "八字", "\xB0\xCB\xD7\xD6"},
    {"命稿 after ASCII", "v6 命稿", "v6 \xC3\xFC\xB8\xE5"},
    {"ideographic space", "\u3000", "\xA1\xA1"},
    {"pinyin letter of GB2312", "é", "\xA8\xA6"},
    {"euro sign (GBK range)", "€", "\xA2\xE3"},
    {"U+0080 takes four bytes", "\u0080", "\x81\x30\x81\x30"},
    {"first supplementary code point", "\U00010000", "\x90\x30\x81\x30"},
    {"last code point", "\U0010FFFF", "\xE3\x32\x9A\x35"},
};

TEST(GbCodec, KnownTextsConvertBothWays) {
    for (const KnownText& k : kKnown) {
        SCOPED_TRACE(k.what);
        EXPECT_EQ(Utf8ToGb(k.utf8), k.gb);
        EXPECT_EQ(GbToUtf8(k.gb), k.utf8);
        EXPECT_EQ(Utf8ToGbLossy(k.utf8), k.gb);
        EXPECT_EQ(GbToUtf8Lossy(k.gb), k.utf8);
    }
}

TEST(GbCodec, EveryEncodableCodePointRoundTripsWithItsLength) {
    std::string all;
    std::size_t expectedBytes = 0;
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF) continue;
        const int length = GbEncodedLength(c);
        if (length == 0) {
            // Only a few private-use code points may lack a code.
            EXPECT_TRUE(c >= 0xE000 && c <= 0xF8FF) << std::hex << static_cast<unsigned>(c);
            continue;
        }
        all += utf8Of(c);
        expectedBytes += static_cast<std::size_t>(length);
    }
    const std::optional<std::string> gb = Utf8ToGb(all);
    ASSERT_TRUE(gb);
    EXPECT_EQ(gb->size(), expectedBytes);
    EXPECT_EQ(GbToUtf8(*gb), all);

    for (char32_t c = 0x4E00; c <= 0x9FA5; ++c) {  // the unified ideographs of GBK
        ASSERT_EQ(GbEncodedLength(c), 2) << std::hex << static_cast<unsigned>(c);
    }
    EXPECT_EQ(GbEncodedLength(0xD800), 0);
    EXPECT_EQ(GbEncodedLength(0x110000), 0);
}

// The GB18030 length of one code point straight from iconv, one call per code point
// from UTF-32 (not the way the library measures); 0 when it has no code.
class DirectEncoder {
  public:
    DirectEncoder() : cd_(iconv_open("GB18030", "UTF-32LE")) {}
    ~DirectEncoder() {
        if (ok()) iconv_close(cd_);
    }
    DirectEncoder(const DirectEncoder&) = delete;
    DirectEncoder& operator=(const DirectEncoder&) = delete;
    bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    int length(char32_t c) {
        char in[4] = {static_cast<char>(c & 0xFF), static_cast<char>((c >> 8) & 0xFF),
                      static_cast<char>((c >> 16) & 0xFF), 0};
        char out[16];
        char* inPtr = in;
        char* outPtr = out;
        std::size_t inLeft = sizeof in;
        std::size_t outLeft = sizeof out;
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        if (iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1)) {
            return 0;
        }
        return static_cast<int>(sizeof out - outLeft);
    }

  private:
    iconv_t cd_;
};

TEST(GbCodec, CompiledLengthsEqualTheConvertersForEveryCodePoint) {
    DirectEncoder iconvLength;
    ASSERT_TRUE(iconvLength.ok());
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        const int expected = c >= 0xD800 && c <= 0xDFFF ? 0 : iconvLength.length(c);
        ASSERT_EQ(GbEncodedLength(c), expected) << std::hex << static_cast<unsigned>(c);
    }
    // The generator's measurement, on a stretch that starts elsewhere than U+0000.
    const std::vector<std::uint8_t> measured = MeasureGbEncodedLengths(0xA0, 0x10FFFF);
    ASSERT_EQ(measured.size(), 0x10FFFFu - 0xA0 + 1);
    for (char32_t c = 0xA0; c <= 0x10FFFF; ++c) {
        ASSERT_EQ(measured[c - 0xA0], GbEncodedLength(c)) << std::hex << static_cast<unsigned>(c);
    }
}

struct BadInput {
    const char* what;
    std::string bytes;
    std::size_t badOffset;
    std::string lossy;
};

TEST(GbCodec, BadGbIsRefusedOrReplaced) {
    const BadInput cases[] = {
        {"0x80 is no character", "\x80", 0, "\uFFFD"},
        {"0xFF is no character", "a\xFF", 1, "a\uFFFD"},
        {"lead byte at the end", "ab\xB0", 2, "ab\uFFFD"},
        {"ASCII after a broken lead byte survives", "\xB0 x", 0, "\uFFFD x"},
        {"0x7F is no trail byte", "\x81\x7F", 0, "\uFFFD\x7F"},
        {"unassigned four-byte code, one replacement", "x\x84\x31\xA5\x30y", 1, "x\uFFFDy"},
        {"four-byte code beyond U+10FFFF", "\xE3\x32\x9A\x36", 0, "\uFFFD"},
        {"four-byte code cut short", "\x81\x30\x81", 0, "\uFFFD0\uFFFD"},
    };
    for (const BadInput& c : cases) {
        SCOPED_TRACE(c.what);
        std::size_t offset = 99;
        EXPECT_EQ(GbToUtf8(c.bytes, &offset), std::nullopt);
        EXPECT_EQ(offset, c.badOffset);
        EXPECT_EQ(GbToUtf8Lossy(c.bytes), c.lossy);
    }
}

TEST(GbCodec, BadUtf8IsRefusedOrReplaced) {
    const BadInput cases[] = {
        {"overlong NUL", "\xC0\x80", 0, "??"},
        {"surrogate", "a\xED\xA0\x80", 1, "a???"},
        {"above U+10FFFF", "\xF4\x90\x80\x80", 0, "????"},
        {"cut at the end: one subpart", "x\xE5\x85", 1, "x?"},
        {"cut before ASCII", "\xE5\x85y八", 0, "?y\xB0\xCB"},
        {"lone continuation byte", "\x80", 0, "?"},
        {"0xFF", "ok\xFF", 2, "ok?"},
    };
    for (const BadInput& c : cases) {
        SCOPED_TRACE(c.what);
        std::size_t offset = 99;
        EXPECT_EQ(Utf8ToGb(c.bytes, &offset), std::nullopt);
        EXPECT_EQ(offset, c.badOffset);
        EXPECT_EQ(Utf8ToGbLossy(c.bytes), c.lossy);
        EXPECT_FALSE(IsValidUtf8(c.bytes));
    }
}

TEST(Utf8CharAt, DecodesOneCharacterOrOneIllFormedSubpart) {
    struct Step {
        std::string text;
        std::size_t pos;
        char32_t codePoint;
        int length;
        bool valid;
    };
    const Step steps[] = {
        {"a", 0, U'a', 1, true},
        {"a八", 1, U'八', 3, true},
        {"\u00E9", 0, 0xE9, 2, true},
        {"\U0001F600", 0, 0x1F600, 4, true},
        {"\xE5\x85", 0, 0xFFFD, 2, false},
        {"\xF0\x9F\x98", 0, 0xFFFD, 3, false},
        {"\xE0\x80\x80", 0, 0xFFFD, 1, false},  // overlong: the lead alone
        {"\xC1\xBF", 0, 0xFFFD, 1, false},
        {"a", 1, 0, 0, false},  // at the end
    };
    for (const Step& s : steps) {
        const Utf8Char c = Utf8CharAt(s.text, s.pos);
        EXPECT_EQ(c.codePoint, s.codePoint) << s.text;
        EXPECT_EQ(c.length, s.length) << s.text;
        EXPECT_EQ(c.valid, s.valid) << s.text;
    }
}

TEST(GbCodec, ConvertsOnManyThreadsAtOnce) {
    const std::string text = "甲子 乙丑 €\U00010000 命稿 v6.9";
    const std::string gb = Utf8ToGb(text).value();
    std::vector<int> failures(8, 0);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < failures.size(); ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 500; ++i) {
                if (Utf8ToGb(text) != gb || GbToUtf8(gb) != text ||
                    GbToUtf8Lossy(gb + "\xFF") != text + "\uFFFD") {
                    ++failures[t];
                }
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    for (int f : failures) EXPECT_EQ(f, 0);
}

// ---- files ------------------------------------------------------------------------

TEST(GbFiles, WriteAndReadBackAsGbBytes) {
    TempFolder folder;
    const auto path = folder / "EndInfo.txt";
    std::string error;
    ASSERT_TRUE(WriteGbFile(path, "八字\r\nok", &error)) << error;
    EXPECT_EQ(readBytes(path), "\xB0\xCB\xD7\xD6\r\nok");
    EXPECT_EQ(ReadGbFile(path, 100, &error), "八字\r\nok");
    EXPECT_EQ(folder.names(), std::vector<std::string>{"EndInfo.txt"});  // no temporary left
}

TEST(GbFiles, ReadingReportsWhatWentWrong) {
    TempFolder folder;
    const auto bad = folder / "bad.txt";
    writeBytes(bad, "ab\xFF");
    std::string error;
    EXPECT_EQ(ReadGbFile(bad, 100, &error), std::nullopt);
    EXPECT_NE(error.find(bad.string()), std::string::npos) << error;
    EXPECT_NE(error.find("第 3 字节"), std::string::npos) << error;

    std::string bytes;
    bool missing = false;
    EXPECT_FALSE(ReadFileBytes(folder / "none", 100, bytes, &error, &missing));
    EXPECT_TRUE(missing);
    EXPECT_NE(error.find("无法打开文件"), std::string::npos) << error;

    EXPECT_FALSE(ReadFileBytes(bad, 2, bytes, &error, &missing));
    EXPECT_FALSE(missing);
    EXPECT_NE(error.find("文件过大"), std::string::npos) << error;

    EXPECT_FALSE(ReadFileBytes(folder.path(), 100, bytes, &error));
    EXPECT_NE(error.find("不是普通文件"), std::string::npos) << error;
}

TEST(GbFiles, TextThatCannotBeEncodedWritesNothing) {
    TempFolder folder;
    const auto path = folder / "x.txt";
    writeBytes(path, "old");
    std::string error;
    EXPECT_FALSE(WriteGbFile(path, "new\xFF", &error));
    EXPECT_NE(error.find("GB18030"), std::string::npos) << error;
    EXPECT_EQ(readBytes(path), "old");
    EXPECT_EQ(folder.names(), std::vector<std::string>{"x.txt"});
}

TEST(GbFiles, ReplacingKeepsPermissionsAndWritesThroughLinks) {
    TempFolder folder;
    const auto real = folder / "real.ini";
    const auto link = folder / "link.ini";
    writeBytes(real, "old");
    ASSERT_EQ(::chmod(real.c_str(), 0640), 0);
    std::filesystem::create_symlink("real.ini", link);

    std::string error;
    ASSERT_TRUE(WriteFileAtomically(link, "new", &error)) << error;
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(readBytes(real), "new");
    struct stat st {};
    ASSERT_EQ(::stat(real.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

}  // namespace
}  // namespace bazi::text
