#pragma once
// GB18030 <-> UTF-8. Inside the program every text is UTF-8; every file the
// program reads or writes holds GB2312 text. Files are decoded as GB18030 (a
// superset, so GB2312 files read identically) and encoded as GB18030 (so no
// character is lost). This module is the only place that converts.
//
// The conversions use glibc's iconv with one converter pair per thread, so they
// may be called from any thread.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bazi::text {

// ---- strings ------------------------------------------------------------------

// GB18030 bytes to UTF-8. nullopt when the input holds a byte sequence that is not
// GB18030 (or ends inside a character); `badOffset`, when given, receives the byte
// offset of the first such sequence.
std::optional<std::string> GbToUtf8(std::string_view gb, std::size_t* badOffset = nullptr);

// UTF-8 to GB18030 bytes. nullopt when the input is not well-formed UTF-8 or holds
// a character the converter cannot encode; `badOffset` as above.
std::optional<std::string> Utf8ToGb(std::string_view utf8, std::size_t* badOffset = nullptr);

// Never fail: each bad GB sequence becomes U+FFFD. A structurally complete
// two- or four-byte sequence is replaced as one; otherwise a single byte is, so an
// ASCII byte after a broken lead byte survives. For showing damaged files.
std::string GbToUtf8Lossy(std::string_view gb);

// Never fail: each maximal ill-formed UTF-8 subpart, and each character that has
// no GB18030 code, becomes '?'.
std::string Utf8ToGbLossy(std::string_view utf8);

// Bytes in another code page (an iconv name: "CP932", "BIG5", "CP949", ...) to
// UTF-8; nullopt when the bytes do not convert or the code page is unknown. For
// text that names its own code page, such as font names in RTF files.
std::optional<std::string> CodePageToUtf8(std::string_view bytes, const char* codePage);

// ---- characters ---------------------------------------------------------------

// One step of UTF-8 decoding. A well-formed character gives its code point and
// length 1..4; otherwise `valid` is false, `codePoint` is U+FFFD and `length` is the
// length of the maximal ill-formed subpart (at least 1).
struct Utf8Char {
    char32_t codePoint = 0;   // [0, 0x10FFFF], surrogates excluded
    std::uint8_t length = 0;  // bytes, [1, 4]; 0 only at or past the end of the text
    bool valid = false;
};
// The character starting at byte `pos` of `utf8` (pos >= size gives length 0).
Utf8Char Utf8CharAt(std::string_view utf8, std::size_t pos);

bool IsValidUtf8(std::string_view utf8);
// Appends the UTF-8 bytes of one code point.
void AppendUtf8(std::string& out, char32_t c);

// Bytes of the GB18030 code of a code point: 1 (ASCII), 2 (the GB2312/GBK range
// and a handful of supplementary ideographs with two-byte codes), 4 (the rest), or
// 0 when the converter has no code for it (surrogates, a few private-use code
// points). Read from a table compiled in, which was measured with the converter
// (see MeasureGbEncodedLengths).
int GbEncodedLength(char32_t codePoint);

// The same lengths measured by encoding every code point of [first, last] with the
// converter itself, one entry per code point (index codePoint - first; `last` is
// taken as at most U+10FFFF). Some milliseconds per plane: for the generator of the
// compiled table and the test that holds the two equal.
std::vector<std::uint8_t> MeasureGbEncodedLengths(char32_t first, char32_t last);

// ---- files --------------------------------------------------------------------

// Reads a whole file. Fails (false, error text) when it cannot be opened or read,
// is not a regular file or is larger than `maxBytes`. When `missing` is given, a
// file that does not exist sets it to true (and still returns false).
bool ReadFileBytes(const std::filesystem::path& path, std::uintmax_t maxBytes, std::string& bytes,
                   std::string* error, bool* missing = nullptr);

// Replaces a file safely: writes a temporary file in the same folder, flushes and
// syncs it, then renames it over `path`. On any failure the old file is left as it
// was, the temporary file is removed and false is returned with an error text. A
// replaced file keeps its permission bits; a symbolic link is written through.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                         std::string* error);

// A GB text file as UTF-8; nullopt with an error text when it cannot be read or is
// not GB18030.
std::optional<std::string> ReadGbFile(const std::filesystem::path& path, std::uintmax_t maxBytes,
                                      std::string* error);

// Writes UTF-8 text as a GB18030 file with WriteFileAtomically. Text that cannot be
// encoded is an error and nothing is written.
bool WriteGbFile(const std::filesystem::path& path, std::string_view utf8, std::string* error);

}  // namespace bazi::text
