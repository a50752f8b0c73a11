#include "text/GbCodec.h"

#include <fcntl.h>
#include <iconv.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <iterator>
#include <system_error>
#include <utility>
#include <vector>

namespace bazi::text {

namespace {

namespace fs = std::filesystem;

constexpr char kReplacementUtf8[] = "\xEF\xBF\xBD";  // U+FFFD
constexpr std::size_t kReadChunk = 64 * 1024;        // bytes per read() call
constexpr int kTempNameAttempts = 100;               // tries to find an unused temporary name
constexpr std::size_t kConvertChunk = 4096;          // bytes of output per iconv() call

// ---- iconv ------------------------------------------------------------------------

// One iconv handle. Not shared between threads: each thread owns its pair.
class Converter {
  public:
    enum class Stop { Done, Bad, Incomplete, Unavailable };

    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter() {
        if (ok()) iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    // Appends the conversion of `in` to `out` and stops at the first sequence it
    // cannot convert; `consumed` receives the input bytes converted before it.
    Stop run(std::string_view in, std::string& out, std::size_t& consumed) {
        consumed = 0;
        if (!ok()) return Stop::Unavailable;
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        // iconv does not write through the input pointer; its signature is just old.
        char* inPtr = const_cast<char*>(in.data());
        std::size_t inLeft = in.size();
        // Output goes through a fixed buffer: the cost of a call stays proportional to
        // what it converts, also when lossy conversion calls it once per bad sequence.
        char buffer[kConvertChunk];
        Stop stop = Stop::Done;
        while (inLeft > 0) {
            char* outPtr = buffer;
            std::size_t outLeft = sizeof buffer;
            const std::size_t result = iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft);
            const int err = errno;
            out.append(buffer, sizeof buffer - outLeft);
            if (result != static_cast<std::size_t>(-1)) break;
            if (err == E2BIG) continue;
            stop = err == EINVAL ? Stop::Incomplete : Stop::Bad;
            break;
        }
        consumed = in.size() - inLeft;
        return stop;
    }

  private:
    iconv_t cd_;
};

Converter& decoder() {
    thread_local Converter converter("UTF-8", "GB18030");
    return converter;
}

Converter& encoder() {
    thread_local Converter converter("GB18030", "UTF-8");
    return converter;
}

bool inRange(unsigned char b, unsigned lo, unsigned hi) {
    return b >= lo && b <= hi;
}

// Length of one GB18030 character in encoded bytes, from its bytes alone.
std::size_t gbCharLength(std::string_view gb, std::size_t pos) {
    const auto b0 = static_cast<unsigned char>(gb[pos]);
    if (b0 < 0x80) return 1;
    if (pos + 1 < gb.size() && inRange(static_cast<unsigned char>(gb[pos + 1]), 0x30, 0x39)) {
        return 4;
    }
    return 2;
}

// How many bytes one U+FFFD replaces at a bad GB sequence: a whole two- or four-byte
// sequence when its shape is right (it is merely unassigned), else one byte.
std::size_t gbBadLength(std::string_view gb, std::size_t pos) {
    const std::size_t left = gb.size() - pos;
    auto at = [&](std::size_t i) { return static_cast<unsigned char>(gb[pos + i]); };
    if (left < 2 || !inRange(at(0), 0x81, 0xFE)) return 1;
    if (inRange(at(1), 0x30, 0x39)) {
        return left >= 4 && inRange(at(2), 0x81, 0xFE) && inRange(at(3), 0x30, 0x39) ? 4 : 1;
    }
    return inRange(at(1), 0x40, 0x7E) || inRange(at(1), 0x80, 0xFE) ? 2 : 1;
}

// GB18030 lengths of every code point, U+0000..U+10FFFF, as runs of equal length:
// each run lasts until the next one starts. Generated from the converter by
// bazi-gbwidth-gen (gen/gbwidth); a test compares it with the converter for every
// code point.
struct GbLengthRun {
    char32_t first;
    std::uint8_t length;
};
constexpr GbLengthRun kGbLengthRuns[] = {
#include "text/tables/GbLengthRuns.inc"
};

// The Basic Multilingual Plane spelt out, one entry per code point, at compile time.
constexpr char32_t kBmpSize = 0x10000;
constexpr std::array<std::uint8_t, kBmpSize> kBmpLengths = [] {
    std::array<std::uint8_t, kBmpSize> lengths{};
    for (std::size_t r = 0; r < std::size(kGbLengthRuns) && kGbLengthRuns[r].first < kBmpSize;
         ++r) {
        const char32_t end = r + 1 < std::size(kGbLengthRuns)
                                 ? std::min(kGbLengthRuns[r + 1].first, kBmpSize)
                                 : kBmpSize;
        for (char32_t c = kGbLengthRuns[r].first; c < end; ++c) {
            lengths[c] = kGbLengthRuns[r].length;
        }
    }
    return lengths;
}();

// Without a converter (no gconv modules) ASCII still passes and the rest is replaced.
void appendAsciiOnly(std::string_view in, std::string& out, bool fromGb) {
    std::size_t pos = 0;
    while (pos < in.size()) {
        const auto b = static_cast<unsigned char>(in[pos]);
        if (b < 0x80) {
            out += static_cast<char>(b);
            ++pos;
        } else if (fromGb) {
            out += kReplacementUtf8;
            pos += gbBadLength(in, pos);
        } else {
            out += '?';
            pos += Utf8CharAt(in, pos).length;
        }
    }
}

// ---- files ------------------------------------------------------------------------

std::string errnoText(int err) {
    return std::generic_category().message(err);
}

void setError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

class FdCloser {
  public:
    explicit FdCloser(int fd) : fd_(fd) {}
    ~FdCloser() {
        if (fd_ >= 0) ::close(fd_);
    }
    FdCloser(const FdCloser&) = delete;
    FdCloser& operator=(const FdCloser&) = delete;
    // Closes now and reports the result; the destructor then does nothing.
    int closeNow() {
        const int result = ::close(fd_);
        fd_ = -1;
        return result;
    }

  private:
    int fd_;
};

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
        return;
    }
    if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    }
    out += static_cast<char>(0x80 | (c & 0x3F));
}

// ---- characters -------------------------------------------------------------------

Utf8Char Utf8CharAt(std::string_view utf8, std::size_t pos) {
    Utf8Char bad{0xFFFD, 1, false};
    if (pos >= utf8.size()) return Utf8Char{0, 0, false};
    const std::size_t left = utf8.size() - pos;
    auto at = [&](std::size_t i) { return static_cast<unsigned char>(utf8[pos + i]); };
    const unsigned char b0 = at(0);
    if (b0 < 0x80) return Utf8Char{b0, 1, true};
    std::size_t need = 0;
    unsigned lo = 0x80;
    unsigned hi = 0xBF;
    char32_t cp = 0;
    if (inRange(b0, 0xC2, 0xDF)) {
        need = 1;
        cp = b0 & 0x1Fu;
    } else if (inRange(b0, 0xE0, 0xEF)) {
        need = 2;
        cp = b0 & 0x0Fu;
        if (b0 == 0xE0) lo = 0xA0;  // no overlong forms
        if (b0 == 0xED) hi = 0x9F;  // no surrogates
    } else if (inRange(b0, 0xF0, 0xF4)) {
        need = 3;
        cp = b0 & 0x07u;
        if (b0 == 0xF0) lo = 0x90;  // no overlong forms
        if (b0 == 0xF4) hi = 0x8F;  // nothing above U+10FFFF
    } else {
        return bad;
    }
    for (std::size_t i = 1; i <= need; ++i) {
        if (i >= left) return bad;
        const unsigned char b = at(i);
        if (!inRange(b, lo, hi)) return bad;
        lo = 0x80;
        hi = 0xBF;
        cp = (cp << 6) | (b & 0x3Fu);
        bad.length = static_cast<std::uint8_t>(i + 1);
    }
    return Utf8Char{cp, static_cast<std::uint8_t>(need + 1), true};
}

bool IsValidUtf8(std::string_view utf8) {
    for (std::size_t pos = 0; pos < utf8.size();) {
        const Utf8Char c = Utf8CharAt(utf8, pos);
        if (!c.valid) return false;
        pos += c.length;
    }
    return true;
}

int GbEncodedLength(char32_t codePoint) {
    if (codePoint < kBmpSize) return kBmpLengths[codePoint];
    if (codePoint > 0x10FFFF) return 0;
    // The run that holds the code point: the last one starting at or before it.
    const auto after =
        std::upper_bound(std::begin(kGbLengthRuns), std::end(kGbLengthRuns), codePoint,
                         [](char32_t c, const GbLengthRun& run) { return c < run.first; });
    return std::prev(after)->length;
}

std::vector<std::uint8_t> MeasureGbEncodedLengths(char32_t first, char32_t last) {
    last = std::min(last, char32_t{0x10FFFF});
    std::vector<std::uint8_t> lengths(first <= last ? last - first + 1 : 0, 0);
    std::string all;
    for (char32_t c = first; c <= last; ++c) {
        if (c < 0xD800 || c > 0xDFFF) AppendUtf8(all, c);
    }
    Converter converter("GB18030", "UTF-8");
    std::string out;
    std::size_t pos = 0;
    while (pos < all.size()) {
        out.clear();
        std::size_t consumed = 0;
        const Converter::Stop stop =
            converter.run(std::string_view(all).substr(pos), out, consumed);
        if (stop == Converter::Stop::Unavailable) break;
        // Each code point comes out as exactly one GB character: walk both in step.
        std::size_t o = 0;
        for (std::size_t p = pos; p < pos + consumed && o < out.size();) {
            const Utf8Char c = Utf8CharAt(all, p);
            const std::size_t length = gbCharLength(out, o);
            lengths[c.codePoint - first] = static_cast<std::uint8_t>(length);
            o += length;
            p += c.length;
        }
        pos += consumed;
        if (stop == Converter::Stop::Done) break;
        pos += Utf8CharAt(all, pos).length;  // a code point without a code: its length stays 0
    }
    return lengths;
}

// ---- strings ----------------------------------------------------------------------

std::optional<std::string> GbToUtf8(std::string_view gb, std::size_t* badOffset) {
    std::string out;
    out.reserve(gb.size() + gb.size() / 2);
    std::size_t consumed = 0;
    if (decoder().run(gb, out, consumed) != Converter::Stop::Done) {
        if (badOffset) *badOffset = consumed;
        return std::nullopt;
    }
    return out;
}

std::optional<std::string> Utf8ToGb(std::string_view utf8, std::size_t* badOffset) {
    for (std::size_t pos = 0; pos < utf8.size();) {
        const Utf8Char c = Utf8CharAt(utf8, pos);
        if (!c.valid) {
            if (badOffset) *badOffset = pos;
            return std::nullopt;
        }
        pos += c.length;
    }
    std::string out;
    out.reserve(utf8.size());
    std::size_t consumed = 0;
    if (encoder().run(utf8, out, consumed) != Converter::Stop::Done) {
        if (badOffset) *badOffset = consumed;
        return std::nullopt;
    }
    return out;
}

std::optional<std::string> CodePageToUtf8(std::string_view bytes, const char* codePage) {
    Converter converter("UTF-8", codePage);
    std::string out;
    std::size_t consumed = 0;
    if (converter.run(bytes, out, consumed) != Converter::Stop::Done) return std::nullopt;
    return out;
}

std::string GbToUtf8Lossy(std::string_view gb) {
    std::string out;
    out.reserve(gb.size() + gb.size() / 2);
    std::size_t pos = 0;
    while (pos < gb.size()) {
        std::size_t consumed = 0;
        const Converter::Stop stop = decoder().run(gb.substr(pos), out, consumed);
        pos += consumed;
        if (stop == Converter::Stop::Done) break;
        if (stop == Converter::Stop::Unavailable) {
            appendAsciiOnly(gb.substr(pos), out, true);
            break;
        }
        out += kReplacementUtf8;
        pos += gbBadLength(gb, pos);
    }
    return out;
}

std::string Utf8ToGbLossy(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        // The well-formed run from pos goes to the converter in one piece.
        std::size_t end = pos;
        Utf8Char c = Utf8CharAt(utf8, end);
        while (c.valid) {
            end += c.length;
            c = Utf8CharAt(utf8, end);
        }
        while (pos < end) {
            std::size_t consumed = 0;
            const Converter::Stop stop = encoder().run(utf8.substr(pos, end - pos), out, consumed);
            pos += consumed;
            if (stop == Converter::Stop::Done) break;
            if (stop == Converter::Stop::Unavailable) {
                appendAsciiOnly(utf8.substr(pos, end - pos), out, false);
                pos = end;
                break;
            }
            out += '?';  // a character without a GB code
            pos += Utf8CharAt(utf8, pos).length;
        }
        if (pos < utf8.size()) {  // an ill-formed subpart
            out += '?';
            pos += c.length;
        }
    }
    return out;
}

// ---- files ------------------------------------------------------------------------

bool ReadFileBytes(const fs::path& path, std::uintmax_t maxBytes, std::string& bytes,
                   std::string* error, bool* missing) {
    if (missing) *missing = false;
    // O_NONBLOCK keeps a FIFO from hanging the open; it does nothing for regular files.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        const int err = errno;
        if (err == ENOENT && missing) *missing = true;
        setError(error, "无法打开文件: " + path.string() + ": " + errnoText(err));
        return false;
    }
    FdCloser closer(fd);
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        setError(error, "无法读取文件: " + path.string() + ": " + errnoText(errno));
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        setError(error, "不是普通文件: " + path.string());
        return false;
    }
    const std::string tooLarge =
        "文件过大: " + path.string() + " (超过 " + std::to_string(maxBytes) + " 字节)";
    if (static_cast<std::uintmax_t>(st.st_size) > maxBytes) {
        setError(error, tooLarge);
        return false;
    }
    std::string content;
    content.reserve(static_cast<std::size_t>(st.st_size));
    std::vector<char> chunk(kReadChunk);
    for (;;) {
        const ssize_t n = ::read(fd, chunk.data(), chunk.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            setError(error, "无法读取文件: " + path.string() + ": " + errnoText(errno));
            return false;
        }
        if (n == 0) break;
        content.append(chunk.data(), static_cast<std::size_t>(n));
        if (content.size() > maxBytes) {  // the file grew while being read
            setError(error, tooLarge);
            return false;
        }
    }
    bytes = std::move(content);
    return true;
}

bool WriteFileAtomically(const fs::path& path, std::string_view bytes, std::string* error) {
    std::error_code ec;
    fs::path target = path;
    if (fs::is_symlink(fs::symlink_status(path, ec))) {
        fs::path resolved = fs::weakly_canonical(path, ec);
        if (!ec) target = std::move(resolved);
    }
    const std::string failed = "无法写入文件: " + target.string() + ": ";
    fs::path folder = target.parent_path();
    if (folder.empty()) folder = ".";

    // A replaced file keeps its permission bits; a new one gets 0666 less the umask.
    struct stat old {};
    const bool replacing = ::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode);

    static std::atomic<unsigned> serial{0};
    fs::path temp;
    int fd = -1;
    for (int attempt = 0; attempt < kTempNameAttempts && fd < 0; ++attempt) {
        temp = folder / ("." + target.filename().string() + "." + std::to_string(::getpid()) + "." +
                         std::to_string(serial.fetch_add(1)) + ".tmp");
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                    replacing ? S_IRUSR | S_IWUSR : 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        setError(error, failed + errnoText(errno));
        return false;
    }
    FdCloser closer(fd);
    auto fail = [&](int err) {
        ::unlink(temp.c_str());
        setError(error, failed + errnoText(err));
        return false;
    };
    if (!writeAll(fd, bytes)) return fail(errno);
    if (replacing && ::fchmod(fd, old.st_mode & 07777) != 0) return fail(errno);
    if (::fsync(fd) != 0) return fail(errno);
    if (closer.closeNow() != 0) return fail(errno);
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        const int err = errno;
        ::unlink(temp.c_str());
        setError(error, "无法替换文件: " + target.string() + ": " + errnoText(err));
        return false;
    }
    // Make the rename itself durable. The new file is already in place, so a failure
    // here cannot be undone and is not reported.
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

std::optional<std::string> ReadGbFile(const fs::path& path, std::uintmax_t maxBytes,
                                      std::string* error) {
    std::string bytes;
    if (!ReadFileBytes(path, maxBytes, bytes, error)) return std::nullopt;
    std::size_t bad = 0;
    std::optional<std::string> text = GbToUtf8(bytes, &bad);
    if (!text) {
        setError(error,
                 "文件编码无效: " + path.string() + " (第 " + std::to_string(bad + 1) + " 字节)");
    }
    return text;
}

bool WriteGbFile(const fs::path& path, std::string_view utf8, std::string* error) {
    std::size_t bad = 0;
    const std::optional<std::string> bytes = Utf8ToGb(utf8, &bad);
    if (!bytes) {
        setError(error, "无法编码为 GB18030: " + path.string() + " (文本第 " +
                            std::to_string(bad + 1) + " 字节)");
        return false;
    }
    return WriteFileAtomically(path, *bytes, error);
}

}  // namespace bazi::text
