#include "script/CLexer.h"

#include <system_error>
#include <utility>

#include "script/ScriptError.h"
#include "text/GbCodec.h"

namespace bazi::script {
namespace {

namespace tk = TokenKind;

bool IsAsciiLetter(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsDigit(unsigned char c) {
    return c >= '0' && c <= '9';
}
bool IsHexDigit(unsigned char c) {
    return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
int HexValue(unsigned char c) {
    if (IsDigit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return c - 'A' + 10;
}

struct Keyword {
    std::string_view word;
    std::uint8_t kind;
};
constexpr Keyword kKeywords[] = {
    {"while", tk::kWhile},   {"if", tk::kIf},   {"else", tk::kElse},
    {"return", tk::kReturn}, {"int", tk::kInt}, {"string", tk::kStringType},
    {"void", tk::kVoid},
};

// GB bytes with every 0x80 that stands where a character starts replaced by '?': the
// byte begins no token, and '?' is an ASCII byte that begins none either, where the
// decoder would have made it a replacement character inside a name.
std::string MarkLoneBytes(std::string bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b < 0x80) {
            ++i;
        } else if (b == 0x80 || b == 0xFF) {
            if (b == 0x80) bytes[i] = '?';
            ++i;
        } else {
            const auto next = i + 1 < bytes.size() ? static_cast<unsigned char>(bytes[i + 1]) : 0u;
            i += (next >= '0' && next <= '9') ? 4 : 2;
        }
    }
    return bytes;
}

}  // namespace

// ---- loading ------------------------------------------------------------------------

void CLexer::RaiseLoadError(std::string message) {
    throw ScriptError(message);
}

std::string CLexer::ReadScriptFile(const std::filesystem::path& fileName) {
    const std::string name = fileName.string();
    if (name.empty()) RaiseLoadError(FormatMessage("脚本文件名为空", {}));
    std::string bytes;
    std::string error;
    if (!text::ReadFileBytes(fileName, kMaxScriptBytes, bytes, &error)) {
        std::error_code ec;
        const auto size = std::filesystem::file_size(fileName, ec);
        if (!ec && size > kMaxScriptBytes)
            RaiseLoadError(
                FormatMessage("脚本超过%d字节", {static_cast<std::int32_t>(kMaxScriptBytes)}));
        RaiseLoadError(FormatMessage("找不到脚本文件: %s", {name}));
    }
    // A damaged byte becomes U+FFFD, which lexes as a name character exactly as the
    // damaged byte (0x81 or above) would; a lone 0x80 begins no token.
    return text::GbToUtf8Lossy(MarkLoneBytes(std::move(bytes)));
}

void CLexer::CheckScriptSize(std::string_view text) {
    if (text.size() > kMaxScriptBytes)
        RaiseLoadError(
            FormatMessage("脚本超过%d字节", {static_cast<std::int32_t>(kMaxScriptBytes)}));
}

void CLexer::Clear() {
    position_ = 0;
    line_ = 1;
    tokens_.clear();
    source_.clear();
}

void CLexer::SetSource(std::string_view text) {
    Clear();
    // The text ends at its first NUL, which the lexer reads as the end of the script.
    const std::size_t nul = text.find('\0');
    if (nul != std::string_view::npos) text = text.substr(0, nul);
    // Read as a text file: a CR before LF is dropped.
    source_.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        source_ += text[i];
    }
}

// ---- lexing -------------------------------------------------------------------------

unsigned char CLexer::Peek(std::size_t ahead) const {
    const std::size_t at = static_cast<std::size_t>(position_) + ahead;
    return at < source_.size() ? static_cast<unsigned char>(source_[at]) : 0;
}

void CLexer::Tokenize() {
    position_ = 0;
    line_ = 1;
    text_.clear();
    tokens_.clear();
    for (;;) {
        const std::uint8_t kind = NextToken();
        tokens_.push_back({kind, text_, line_, position_});
        if (kind == tk::kEof) break;
    }
}

void CLexer::ReleaseTokens() {
    tokens_.clear();
    tokens_.shrink_to_fit();
}

std::uint8_t CLexer::NextToken() {
    const auto at = [this]() { return static_cast<std::size_t>(position_); };
    const auto step = [this](std::size_t n) { position_ += static_cast<std::int32_t>(n); };
    for (;;) {
        // Blanks.
        for (unsigned char c = Peek(); c == ' ' || c == '\t' || c == '\r' || c == '\n';
             c = Peek()) {
            if (c == '\n') ++line_;
            step(1);
        }
        const unsigned char c = Peek();
        const unsigned char c1 = Peek(1);
        std::uint8_t kind = tk::kUnknown;
        if (c == 0) {
            kind_ = tk::kEof;
            return kind_;
        }
        if (c == '"') {
            // No escapes; LF may stand inside and is not counted. An unclosed string
            // ends at the end of the source.
            const std::size_t close = source_.find('"', at() + 1);
            const std::size_t end = close == std::string::npos ? source_.size() : close;
            text_.assign(source_, at() + 1, end - at() - 1);
            step(end - at() + (close == std::string::npos ? 0 : 1));
            kind = tk::kString;
        } else if (c == '/' && c1 == '/') {
            const std::size_t lf = source_.find('\n', at() + 2);
            const std::size_t end = lf == std::string::npos ? source_.size() : lf;
            text_.assign(source_, at() + 2, end - at() - 2);
            step(end - at());
            if (lf != std::string::npos) {
                step(1);
                ++line_;
            }
            kind = tk::kComment;
        } else if (c == '/' && c1 == '*') {
            // Ends at the first "*/" after the opening "/*", or at the end of the source.
            const std::size_t close = source_.find("*/", at() + 2);
            const std::size_t end = close == std::string::npos ? source_.size() : close + 2;
            for (std::size_t i = at(); i < end; ++i)
                if (source_[i] == '\n') ++line_;
            step(end - at());
            kind = tk::kComment;
        } else if (c == '&' || c == '|') {
            if (c1 == c) {
                kind = c == '&' ? tk::kAnd : tk::kOr;
                step(2);
            } else {
                step(1);  // a single & or | begins no token
            }
        } else if (c == '<') {
            kind = c1 == '=' ? tk::kLessEqual : c1 == '>' ? tk::kNotEqual : tk::kLess;
            step(kind == tk::kLess ? 1 : 2);
        } else if (c == '=') {
            kind = c1 == '=' ? tk::kEqual : tk::kAssign;
            step(kind == tk::kEqual ? 2 : 1);
        } else if (c == '>') {
            kind = c1 == '=' ? tk::kGreaterEqual : tk::kGreater;
            step(kind == tk::kGreaterEqual ? 2 : 1);
        } else if (c == '0' && (c1 == 'x' || c1 == 'X')) {
            // Hexadecimal: the low 32 bits of the digits, written as a signed decimal.
            step(2);
            std::uint32_t value = 0;
            while (IsHexDigit(Peek())) {
                value = (value << 4) | static_cast<std::uint32_t>(HexValue(Peek()));
                step(1);
            }
            text_ = std::to_string(static_cast<std::int32_t>(value));
            kind = tk::kNumber;
        } else if (IsDigit(c)) {
            const std::size_t start = at();
            while (IsDigit(Peek())) step(1);
            if (Peek() == '.') {
                step(1);
                while (IsDigit(Peek())) step(1);
            }
            text_.assign(source_, start, at() - start);
            kind = tk::kNumber;
        } else if (IsAsciiLetter(c) || c == '_') {
            text_.clear();
            for (unsigned char n = Peek(); IsAsciiLetter(n) || IsDigit(n) || n == '_'; n = Peek()) {
                text_ += static_cast<char>(n >= 'A' && n <= 'Z' ? n + ('a' - 'A') : n);
                step(1);
            }
            kind = tk::kName;
            for (const Keyword& k : kKeywords)
                if (text_ == k.word) kind = k.kind;
        } else if (c >= 0x80) {
            const std::size_t start = at();
            while (Peek() >= 0x80) step(1);
            text_.assign(source_, start, at() - start);
            kind = tk::kName;
        } else {
            switch (c) {
                case '!':
                    kind = tk::kNot;
                    break;
                case '#':
                    kind = tk::kHash;
                    break;
                case '%':
                    kind = tk::kModulo;
                    break;
                case '(':
                    kind = tk::kLeftParen;
                    break;
                case ')':
                    kind = tk::kRightParen;
                    break;
                case '*':
                    kind = tk::kTimes;
                    break;
                case '+':
                    kind = tk::kPlus;
                    break;
                case ',':
                    kind = tk::kComma;
                    break;
                case '-':
                    kind = tk::kMinus;
                    break;
                case '.':
                    kind = tk::kDot;
                    break;
                case '/':
                    kind = tk::kDivide;
                    break;
                case ':':
                    kind = tk::kColon;
                    break;
                case ';':
                    kind = tk::kSemicolon;
                    break;
                case '{':
                    kind = tk::kLeftBrace;
                    break;
                case '}':
                    kind = tk::kRightBrace;
                    break;
                default:
                    kind = tk::kUnknown;
                    break;
            }
            step(1);
        }
        if (kind != tk::kComment) {
            kind_ = kind;
            return kind_;
        }
    }
}

}  // namespace bazi::script
