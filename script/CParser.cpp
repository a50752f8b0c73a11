/*
 * Turns script text into p-code and runs it on a small stack machine. The calls go in the order
 * load, Tokenize, Compile, Execute: loading fills source, Tokenize turns it into tokens, Compile
 * walks them by recursive descent into instructions and symbols, and Run translates those into
 * machine operations and loops over them. Stack values are 32-bit integers, and a text travels as
 * the number of its symbol. Built-ins come from the callback's table and are entered through
 * CallBuiltin. Errors are thrown as ScriptError and become a printed message and a failed result
 * in the load, compile or execute method.
 */
#include "script/CParser.h"

#include <filesystem>
#include <initializer_list>
#include <limits>
#include <optional>
#include <system_error>
#include <utility>

#include "text/GbCodec.h"
#include "text/GbText.h"

namespace bazi::script {
namespace {

namespace tk = TokenKind;

// One argument of a message format: a number for %d, a text for %s.
struct MessageArg {
    // The overloads exist so that a braced argument list converts in one step: a std::string or a
    // char pointer would otherwise need two user-defined conversions, through string_view, which
    // the language does not allow. The texts are only viewed, so they must outlive the call of
    // FormatMessage.
    MessageArg(std::int32_t n) : number(n), isText(false) {}
    MessageArg(std::string_view t) : text(t) {}
    MessageArg(const std::string& t) : text(t) {}
    MessageArg(const char* t) : text(t) {}
    std::int32_t number = 0;
    std::string_view text;
    bool isText = true;
};

// Fills %d and %s of a message format in order ("%%" is a percent sign) and cuts the
// result to what the message buffer holds, between characters.
std::string FormatMessage(std::string_view format, std::initializer_list<MessageArg> args) {
    // A conversion uses up one argument even when the letter and the argument's type disagree, and
    // then prints nothing for it. Once the arguments have run out, further conversions vanish from
    // the output. A lone percent sign at the very end is copied as it is.
    std::string out;
    const MessageArg* next = args.begin();
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        if (c != '%' || i + 1 == format.size()) {
            out += c;
            continue;
        }
        const char conversion = format[++i];
        if (conversion == '%') {
            out += '%';
        } else if (next != args.end()) {
            if (conversion == 'd' && !next->isText) out += std::to_string(next->number);
            if (conversion == 's' && next->isText) out += next->text;
            ++next;
        }
    }
    if (out.size() > kMessageBytes || text::gbWidth(out) > kMessageBytes)
        out = text::truncGb(out, kMessageBytes);
    return out;
}

// The character tests are written out by hand so that the lexer does not depend on the C locale,
// under which bytes above 0x7F might count as letters.
bool IsAsciiLetter(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsDigit(unsigned char c) {
    return c >= '0' && c <= '9';
}
bool IsHexDigit(unsigned char c) {
    return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
// Only valid for a byte that passed IsHexDigit; any other byte would give a meaningless number.
int HexValue(unsigned char c) {
    if (IsDigit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return c - 'A' + 10;
}

// A number token's text read as a signed decimal integer up to its first byte that is
// no digit ("3.7" gives 3). Values past 32 bits wrap around.
std::int32_t DecimalValue(std::string_view text) {
    // The lexer makes '-' a token of its own, so a leading minus comes from a hexadecimal literal,
    // which is stored as signed decimal. 0xFFFFFFFF arrives here as "-1": value becomes 1, and 0u
    // - 1 gives the bits of -1 again. Unsigned arithmetic keeps the wrap-around defined:
    // 4294967297 reads as 1.
    std::size_t i = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (negative) i = 1;
    std::uint32_t value = 0;
    for (; i < text.size() && IsDigit(static_cast<unsigned char>(text[i])); ++i)
        value = value * 10u + static_cast<std::uint32_t>(text[i] - '0');
    if (negative) value = 0u - value;
    return static_cast<std::int32_t>(value);
}

// Words are compared after the lexer has lowered A to Z, so they must be listed in lower case;
// "WHILE" in a script then matches "while".
struct Keyword {
    std::string_view word;
    std::uint8_t kind;
};
constexpr Keyword kKeywords[] = {
    {"while", tk::kWhile},   {"if", tk::kIf},   {"else", tk::kElse},
    {"return", tk::kReturn}, {"int", tk::kInt}, {"string", tk::kStringType},
    {"void", tk::kVoid},
};

// ParseFunction accepts no other name in front of a body, so a script cannot define functions of
// its own; other calls must name a built-in.
constexpr std::string_view kEntryName = "解释程序";

// The machine's own operations, chosen once per run from the p-code.
enum class Op : std::uint8_t {
    Hlt,
    Lit,
    LodInt,
    SavInt,
    SavText,
    Drop,
    Eq,
    Ne,
    Lt,
    Le,
    Gt,
    Ge,
    Neg,
    Add,
    Sub,
    Mul,
    Div,
    Mod,
    Or,
    And,
    Not,
    Jmp,
    Jpc,
    Sys,
    BadOperator,
};

// Field b matters for Sys alone; for the other operations it is carried along as 0.
struct MachineOp {
    Op op;
    std::int32_t a;  // constant, symbol, target or built-in id
    std::int32_t b;  // arguments written in a call
};

// Wrap and Bits take script arithmetic through unsigned values, because signed overflow is
// undefined in C++. 2147483647 + 1 becomes 0x80000000 and comes back as -2147483648.
std::int32_t Wrap(std::uint32_t v) {
    return static_cast<std::int32_t>(v);
}
std::uint32_t Bits(std::int32_t v) {
    return static_cast<std::uint32_t>(v);
}

}  // namespace

std::string_view OpcodeName(Opcode opcode) {
    // Indexed by the numeric value of Opcode, so the order here must follow the order of the
    // enumerators.
    static constexpr std::string_view kNames[] = {"HLT", "LIT", "LOD", "SAV",
                                                  "OPR", "JMP", "JPC", "SYS"};
    const auto i = static_cast<std::size_t>(opcode);
    return i < std::size(kNames) ? kNames[i] : "???";
}

// ---- construction -------------------------------------------------------------------

CParser::CParser(CCallbackBase& callback) : callback_(callback) {
    // The back pointer is set before the table is asked for, so the callback can already reach its
    // parser inside GetBuiltinTable. The callback is held by reference and must outlive its use by
    // the parser.
    callback_.parser = this;
    builtinTable_ = callback_.GetBuiltinTable();
    LoadBuiltins();
}

void CParser::LoadBuiltins() {
    // Decodes each signature once, so that a call needs no string work. "i@is" gives an integer
    // result, two arguments and textArgs 0b10, since the second letter is 's'. A bad signature is
    // only marked here; the error is raised when a script runs such a call. A null table leaves
    // every slot empty, which ParseCall reports.
    builtins_ = {};
    if (builtinTable_ == nullptr) return;
    for (const BuiltinEntry* e = builtinTable_; e->function != nullptr; ++e) {
        BuiltinSlot& slot = builtins_[e->id];
        if (slot.entry != nullptr) continue;  // the first entry with an id wins
        slot.entry = e;
        const std::string_view sig = e->signature != nullptr ? e->signature : "";
        slot.returnsText = !sig.empty() && sig[0] == 's';
        slot.signatureValid = sig.size() >= 2;
        // The first two characters are the result letter and the separator, so letter i stands at
        // sig[i + 2]. At most 16 arguments fit, because textArgs has one bit for each.
        const std::size_t letters = sig.size() >= 2 ? sig.size() - 2 : 0;
        if (letters > 16) slot.signatureValid = false;
        for (std::size_t i = 0; i < letters && i < 16; ++i) {
            const char c = sig[i + 2];
            if (c == 's')
                slot.textArgs = static_cast<std::uint16_t>(slot.textArgs | (1u << i));
            else if (c != 'i')
                slot.signatureValid = false;
        }
        slot.argCount = static_cast<std::uint8_t>(letters < 16 ? letters : 16);
    }
}

// An id out of range yields a shared empty slot instead of an error, so callers must test
// slot.entry before they use the slot.
const CParser::BuiltinSlot& CParser::Builtin(std::int32_t id) const {
    static const BuiltinSlot kNone{};
    return id >= 0 && id < static_cast<std::int32_t>(builtins_.size())
               ? builtins_[static_cast<std::size_t>(id)]
               : kNone;
}

// ---- errors and messages ------------------------------------------------------------

void CParser::Print(std::string_view message) const {
    callback_.PrintMessage(message);
}

void CParser::RaiseLoadError(std::string message) {
    throw ScriptError(message);
}
void CParser::RaiseCompileError(std::string message) const {
    throw ScriptError(message);
}
void CParser::RaiseRuntimeError(std::string message) const {
    throw ScriptError(message);
}

// ---- loading ------------------------------------------------------------------------

void CParser::ResetProgram() {
    // Clearing compiled_ makes Execute answer NotCompiled until the new text has been compiled.
    // The source must be emptied too, because SetSource appends to it.
    position = 0;
    line = 1;
    tokens.clear();
    symbols.clear();
    instructions.clear();
    callArgs_.clear();
    source.clear();
    stopRequested = false;
    compiled_ = false;
    compileFailed = false;
}

void CParser::SetSource(std::string_view text) {
    // The text ends at its first NUL, which the lexer reads as the end of the script.
    const std::size_t nul = text.find('\0');
    // Peek returns 0 past the end as well, so a NUL inside the text could not be told from the
    // real end.
    if (nul != std::string_view::npos) text = text.substr(0, nul);
    // Read as a text file: a CR before LF is dropped.
    source.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Line numbers are unaffected, since the lexer counts LF alone. A CR that stands by itself
        // is kept and later skipped as a blank, or stays part of a string literal.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        source += text[i];
    }
}

namespace {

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
            // In GB18030 a lead byte followed by a digit byte 0x30..0x39 starts a four-byte
            // character; otherwise the character has two bytes. Stepping over whole characters
            // protects 0x80 as a second byte, where it is a legal part of the character. The step
            // may pass the end when the last character is cut off, and the loop condition then
            // stops.
            const auto next = i + 1 < bytes.size() ? static_cast<unsigned char>(bytes[i + 1]) : 0u;
            i += (next >= '0' && next <= '9') ? 4 : 2;
        }
    }
    return bytes;
}

}  // namespace

// A built-in or the pump can call back into the parser while Run is active. Run holds raw pointers
// into symbols and translated code, so replacing the program at that moment would leave them
// dangling.
bool CParser::RefuseWhileRunning() const {
    if (running_) Print("解释程序运行中，不能载入或编译脚本。");
    return running_;
}

bool CParser::LoadScript(const std::filesystem::path& fileName) {
    if (RefuseWhileRunning()) return false;
    try {
        const std::string name = fileName.string();
        if (name.empty()) RaiseLoadError(FormatMessage("脚本文件名为空", {}));
        std::string bytes;
        std::string error;
        if (!text::ReadFileBytes(fileName, kMaxScriptBytes, bytes, &error)) {
            // The reader's own error text is not shown. The size is asked again merely to choose
            // between the "too large" and the "not found" message, with the error_code overload so
            // that a missing file does not throw here.
            std::error_code ec;
            const auto size = std::filesystem::file_size(fileName, ec);
            if (!ec && size > kMaxScriptBytes)
                RaiseLoadError(
                    FormatMessage("脚本超过%d字节", {static_cast<std::int32_t>(kMaxScriptBytes)}));
            RaiseLoadError(FormatMessage("找不到脚本文件: %s", {name}));
        }
        Print(FormatMessage("脚本: %s\r\n", {name}));
        // Reached after the file has been read completely, so a failed load leaves the previous
        // program as it was.
        ResetProgram();
        // A damaged byte becomes U+FFFD, which lexes as a name character exactly as the
        // damaged byte (0x81 or above) would; a lone 0x80 begins no token.
        SetSource(text::GbToUtf8Lossy(MarkLoneBytes(bytes)));
        return true;
    } catch (const ScriptError& e) {
        Print(e.what());
        return false;
    }
}

bool CParser::LoadScriptText(std::string_view text) {
    if (RefuseWhileRunning()) return false;
    try {
        // The limit counts the UTF-8 bytes given here, while LoadScript applies it to the GB bytes
        // in the file. A text that is too long is refused before the reset, so the previous
        // program survives.
        if (text.size() > kMaxScriptBytes)
            RaiseLoadError(
                FormatMessage("脚本超过%d字节", {static_cast<std::int32_t>(kMaxScriptBytes)}));
        ResetProgram();
        SetSource(text);
        return true;
    } catch (const ScriptError& e) {
        Print(e.what());
        return false;
    }
}

// ---- lexer --------------------------------------------------------------------------

unsigned char CParser::Peek(std::size_t ahead) const {
    // Reading past the end gives 0, so the lexer can look one or more bytes ahead without testing
    // the length first.
    const std::size_t at = static_cast<std::size_t>(position) + ahead;
    return at < source.size() ? static_cast<unsigned char>(source[at]) : 0;
}

void CParser::Tokenize() {
    position = 0;
    line = 1;
    tokenText.clear();
    tokens.clear();
    for (;;) {
        const std::uint8_t kind = NextToken();
        // The line and position stored are those after the token was read, so position points just
        // behind it. The eof token is stored as well and always comes last, which Advance relies
        // on. Operators and punctuation do not set tokenText; their token repeats an earlier text,
        // and ParseCall depends on this to find the name in front of "(".
        tokens.push_back({kind, tokenText, line, position});
        if (kind == tk::kEof) break;
    }
}

std::uint8_t CParser::NextToken() {
    const auto at = [this]() { return static_cast<std::size_t>(position); };
    const auto step = [this](std::size_t n) { position += static_cast<std::int32_t>(n); };
    // Goes round again after a comment, so comments never reach the token list.
    for (;;) {
        // Blanks.
        for (unsigned char c = Peek(); c == ' ' || c == '\t' || c == '\r' || c == '\n';
             c = Peek()) {
            if (c == '\n') ++line;
            step(1);
        }
        const unsigned char c = Peek();
        const unsigned char c1 = Peek(1);
        std::uint8_t kind = tk::kUnknown;
        if (c == 0) {
            tokenKind = tk::kEof;
            return tokenKind;
        }
        if (c == '"') {
            // No escapes; LF may stand inside and is not counted. An unclosed string
            // ends at the end of the source.
            const std::size_t close = source.find('"', at() + 1);
            // Traced for "ab" with the opening quote at 10: close is 13, the text is 13 - 10 - 1 =
            // 2 bytes long, and the step of 3 + 1 leads to 14, behind the closing quote. Without a
            // closing quote there is nothing more to skip, hence the added 0.
            const std::size_t end = close == std::string::npos ? source.size() : close;
            tokenText.assign(source, at() + 1, end - at() - 1);
            step(end - at() + (close == std::string::npos ? 0 : 1));
            kind = tk::kString;
        } else if (c == '/' && c1 == '/') {
            const std::size_t lf = source.find('\n', at() + 2);
            const std::size_t end = lf == std::string::npos ? source.size() : lf;
            tokenText.assign(source, at() + 2, end - at() - 2);
            step(end - at());
            if (lf != std::string::npos) {
                step(1);
                ++line;
            }
            kind = tk::kComment;
        } else if (c == '/' && c1 == '*') {
            // Ends at the first "*/" after the opening "/*", or at the end of the source.
            const std::size_t close = source.find("*/", at() + 2);
            const std::size_t end = close == std::string::npos ? source.size() : close + 2;
            for (std::size_t i = at(); i < end; ++i)
                if (source[i] == '\n') ++line;
            step(end - at());
            kind = tk::kComment;
        } else if (c == '&' || c == '|') {
            // The doubled operators are and and or. A single one keeps kUnknown, which no grammar
            // rule accepts, so the parser turns it into a compile error.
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
            // Each shift pushes the oldest digit out at the top, so 0x1FFFFFFFF and 0xFFFFFFFF
            // both give -1. "0x" without digits gives 0. The result is put back into text form
            // because the parser reads every number through DecimalValue.
            std::uint32_t value = 0;
            while (IsHexDigit(Peek())) {
                value = (value << 4) | static_cast<std::uint32_t>(HexValue(Peek()));
                step(1);
            }
            tokenText = std::to_string(static_cast<std::int32_t>(value));
            kind = tk::kNumber;
        } else if (IsDigit(c)) {
            const std::size_t start = at();
            while (IsDigit(Peek())) step(1);
            // The fraction is taken into the token so that "3.7" does not fall apart into three
            // tokens; its digits have no effect on the value.
            if (Peek() == '.') {
                step(1);
                while (IsDigit(Peek())) step(1);
            }
            tokenText.assign(source, start, at() - start);
            kind = tk::kNumber;
        } else if (IsAsciiLetter(c) || c == '_') {
            // ASCII names ignore case, since they are stored in lower case. The two kinds of name
            // do not mix: an ASCII name ends at the first byte of 0x80 or above.
            tokenText.clear();
            for (unsigned char n = Peek(); IsAsciiLetter(n) || IsDigit(n) || n == '_'; n = Peek()) {
                tokenText += static_cast<char>(n >= 'A' && n <= 'Z' ? n + ('a' - 'A') : n);
                step(1);
            }
            kind = tk::kName;
            for (const Keyword& k : kKeywords)
                if (tokenText == k.word) kind = k.kind;
        } else if (c >= 0x80) {
            // Any run of non-ASCII bytes is one name, full-width punctuation and full-width blanks
            // included. A digit or ASCII letter ends it, so 甲1 is a name followed by a number.
            const std::size_t start = at();
            while (Peek() >= 0x80) step(1);
            tokenText.assign(source, start, at() - start);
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
            // An unknown byte is stepped over too; otherwise the lexer would return the same byte
            // forever.
            step(1);
        }
        if (kind != tk::kComment) {
            tokenKind = kind;
            return tokenKind;
        }
    }
}

// ---- parser -------------------------------------------------------------------------

const _LEX_SYMBOL_ENTRY& CParser::CurrentToken() const {
    // Stands in when the token list is empty, so the parser sees an immediate end instead of
    // reading outside the vector.
    static const _LEX_SYMBOL_ENTRY kEofToken{tk::kEof, {}, 1, 0};
    return cursor_ < tokens.size() ? tokens[cursor_] : kEofToken;
}

void CParser::Advance() {
    // The look-ahead never passes the last token, which is eof.
    if (cursor_ + 1 < tokens.size()) ++cursor_;
    const _LEX_SYMBOL_ENTRY& t = CurrentToken();
    currentKind = t.kind;
    currentText = t.text;
}

void CParser::Expect(std::uint8_t kind) {
    // The line reported is that of the token found, not of the place where the expected one is
    // missing: a forgotten semicolon is reported at the token that follows it.
    if (currentKind != kind)
        RaiseCompileError(FormatMessage("错误在第%d行: 关键字 '%s' 不匹配",
                                        {CurrentToken().line, SymbolName(kind)}));
    if (kind != tk::kEof) Advance();
}

void CParser::Emit(Opcode opcode, std::int32_t operand) {
    instructions.push_back({opcode, operand});
    // callArgs_ runs parallel to instructions, one entry for each, and must grow with it.
    // ParseCall overwrites the entry of its SYS instruction; the others stay 0.
    callArgs_.push_back(0);
}

void CParser::AddSymbol(std::uint8_t kind, std::string name, std::int32_t value, std::string text) {
    // Duplicates are not rejected. Symbol numbers are positions in this vector and are already
    // written into instructions, so entries may be appended but not removed or reordered.
    symbols.push_back({kind, std::move(name), value, std::move(text)});
}

std::int32_t CParser::FindSymbol(std::string_view name) const {
    // The first match wins, so a name declared twice refers to its first declaration. Internal
    // names start with '@', which no name token can contain, and so a script cannot reach them.
    for (std::size_t i = 0; i < symbols.size(); ++i)
        if (symbols[i].name == name) return static_cast<std::int32_t>(i);
    return -1;
}

std::int32_t CParser::InstructionCount() const {
    return static_cast<std::int32_t>(instructions.size());
}

void CParser::Enter() {
    // Bounds the recursion, so that deeply nested input ends in an error message and not in an
    // exhausted native stack. One level in the script can count more than once: a nested block
    // passes through both ParseStatement and ParseBlock.
    if (++depth_ > kMaxNesting)
        RaiseCompileError(
            FormatMessage("错误在第%d行: 嵌套超过%d层",
                          {CurrentToken().line, static_cast<std::int32_t>(kMaxNesting)}));
}

bool CParser::Compile() {
    if (RefuseWhileRunning()) return false;
    compileFailed = false;
    compiled_ = false;
    symbols.clear();
    instructions.clear();
    callArgs_.clear();
    // An error thrown in the middle of a construct skips the matching Leave calls, so the depth
    // left by an earlier failed compile has to be cleared.
    depth_ = 0;
    try {
        ParseProgram();
        Print("语法检查通过...");
        compiled_ = true;
        return true;
    } catch (const ScriptError& e) {
        // The symbols and instructions emitted up to the error stay in place, but compileFailed
        // keeps Execute from running them.
        Print(e.what());
        Print("语法检查失败...");
        compileFailed = true;
        return false;
    }
}

void CParser::ParseProgram() {
    // Takes number 0 with kind 0, which is neither int nor string. Storing into it therefore
    // becomes Drop in Run, and ParseStatement uses this to throw away the result of a call.
    AddSymbol(0, "@temp_nul");
    cursor_ = 0;
    currentKind = CurrentToken().kind;
    currentText = CurrentToken().text;
    for (;;) {
        if (currentKind == tk::kEof) break;
        if (currentKind == tk::kName || currentKind == tk::kVoid) {
            ParseFunction();
        } else if (currentKind == tk::kInt || currentKind == tk::kStringType) {
            // A type word opens both a function and a declaration. The token two places on
            // decides: in "int x (" it is the parenthesis, in "int x ;" it is not.
            const std::size_t ahead = cursor_ + 2;
            if (ahead < tokens.size() && tokens[ahead].kind == tk::kLeftParen) {
                ParseFunction();
            } else {
                ParseDeclaration();
                Expect(tk::kSemicolon);
            }
        } else {
            RaiseCompileError(FormatMessage("意外的标识符: %s", {currentText}));
        }
    }
    // Jumps to the end of the code need an instruction to land on. Bodies are emitted one after
    // another without a HLT between them, so a script with several bodies runs through them in
    // source order.
    Emit(Opcode::HLT, 0);
}

void CParser::ParseFunction() {
    if (currentKind == tk::kInt || currentKind == tk::kStringType || currentKind == tk::kVoid)
        Advance();
    if (currentText != kEntryName)
        RaiseCompileError(FormatMessage("解释程序开头必须有\"解释程序()\"这几个字符。", {}));
    Expect(tk::kName);
    Expect(tk::kLeftParen);
    Expect(tk::kRightParen);
    ParseBlock();
}

void CParser::ParseDeclaration() {
    // Called from the top level alone; inside a block a type word is a statement error.
    // Declarations emit no code and take no initial value. The symbol is added before the name is
    // checked, which does no harm because a wrong token aborts the compile.
    const std::uint8_t type = currentKind;
    Advance();
    for (;;) {
        AddSymbol(type, currentText);
        Expect(tk::kName);
        if (currentKind != tk::kComma) break;
        Advance();
    }
}

void CParser::ParseBlock() {
    Enter();
    Expect(tk::kLeftBrace);
    while (currentKind != tk::kRightBrace) ParseStatement();
    Expect(tk::kRightBrace);
    Leave();
}

void CParser::ParseStatement() {
    Enter();
    switch (currentKind) {
        case tk::kName: {
            // Copied, because the next Advance overwrites currentText.
            const std::string target = currentText;
            Advance();
            if (currentKind == tk::kAssign) {
                Advance();
                ParseExpression();
                Expect(tk::kSemicolon);
                // Looked up after the expression has been compiled. Strings and calls in it may
                // have added symbols, but these go to the end and do not shift existing numbers.
                const std::int32_t n = FindSymbol(target);
                if (n < 0) RaiseCompileError(FormatMessage("没有这个标识符: %s", {target}));
                Emit(Opcode::SAV, n);
            } else if (currentKind == tk::kLeftParen) {
                ParseCall();
                // A call leaves one value on the stack even when nobody wants it; storing it into
                // symbol 0 removes it and keeps the stack level between statements.
                Emit(Opcode::SAV, 0);
                Expect(tk::kSemicolon);
            }
            break;
        }
        case tk::kLeftBrace:
            ParseBlock();
            break;
        case tk::kWhile: {
            // With the condition at 0..2, JPC stands at 3, a body at 4..6 and JMP 0 at 7, and the
            // operand of JPC is then patched to 8. The place is remembered as an index, since a
            // reference would dangle when the vector grows.
            const std::int32_t start = InstructionCount();
            Advance();
            Expect(tk::kLeftParen);
            ParseExpression();
            Expect(tk::kRightParen);
            const std::int32_t j = InstructionCount();
            Emit(Opcode::JPC, 0);
            ParseStatement();
            Emit(Opcode::JMP, start);
            instructions[static_cast<std::size_t>(j)].operand = InstructionCount();
            break;
        }
        case tk::kIf: {
            Advance();
            Expect(tk::kLeftParen);
            ParseExpression();
            Expect(tk::kRightParen);
            // With JPC at 3, the body at 4..5 and JMP at 6, a false condition goes to 7, where an
            // else branch would begin. If that branch takes 7..8, JMP is patched to 9. Without an
            // else, JMP simply leads to the next instruction. An else belongs to the nearest if.
            const std::int32_t j = InstructionCount();
            Emit(Opcode::JPC, 0);
            ParseStatement();
            const std::int32_t k = InstructionCount();
            Emit(Opcode::JMP, 0);
            instructions[static_cast<std::size_t>(j)].operand = InstructionCount();
            if (currentKind == tk::kElse) {
                Advance();
                ParseStatement();
            }
            instructions[static_cast<std::size_t>(k)].operand = InstructionCount();
            break;
        }
        case tk::kReturn:
            Advance();
            Expect(tk::kSemicolon);
            // return carries no value and ends the whole run.
            Emit(Opcode::HLT, 0);
            break;
        default:
            RaiseCompileError(FormatMessage("语句错误。", {}));
    }
    Leave();
}

void CParser::ParseExpression() {
    Enter();
    ParseSimpleExpression();
    // The range test needs the kinds of the six comparisons to be contiguous, from kEqual to
    // kGreaterEqual. One comparison is taken at most, so a < b < c fails at the second sign. Two
    // texts are compared by symbol number, not by their characters.
    if (currentKind >= tk::kEqual && currentKind <= tk::kGreaterEqual) {
        const std::uint8_t op = currentKind;
        Advance();
        ParseSimpleExpression();
        Emit(Opcode::OPR, op);
    }
    Leave();
}

void CParser::ParseSimpleExpression() {
    ParseTerm();
    // Or ranks with plus and minus, and and ranks with the multiplications, both above the
    // comparisons. a == 1 || b == 2 thus groups as a == (1 || b) and then fails at the second ==;
    // each comparison needs parentheses. Both sides are always evaluated, so (n != 0) && (10 / n >
    // 1) still divides when n is 0.
    while (currentKind == tk::kPlus || currentKind == tk::kMinus || currentKind == tk::kOr) {
        const std::uint8_t op = currentKind;
        Advance();
        ParseTerm();
        Emit(Opcode::OPR, op);
    }
}

void CParser::ParseTerm() {
    ParseFactor();
    while (currentKind == tk::kTimes || currentKind == tk::kDivide || currentKind == tk::kModulo ||
           currentKind == tk::kAnd) {
        const std::uint8_t op = currentKind;
        Advance();
        ParseFactor();
        Emit(Opcode::OPR, op);
    }
}

void CParser::ParseFactor() {
    Enter();
    switch (currentKind) {
        case tk::kName: {
            const std::string name = currentText;
            Advance();
            if (currentKind == tk::kLeftParen) {
                ParseCall();
            } else {
                const std::int32_t n = FindSymbol(name);
                if (n < 0) RaiseCompileError(FormatMessage("没有这个标识符: %s", {name}));
                Emit(Opcode::LOD, n);
            }
            break;
        }
        case tk::kNumber:
            Emit(Opcode::LIT, DecimalValue(currentText));
            Advance();
            break;
        case tk::kString: {
            // Each literal gets a symbol of its own, even when the same text occurs twice, and
            // what goes on the stack is that symbol's number.
            const auto n = static_cast<std::int32_t>(symbols.size());
            AddSymbol(tk::kStringType, "@temp_string", 0, currentText);
            Emit(Opcode::LIT, n);
            Advance();
            break;
        }
        case tk::kLeftParen:
            Advance();
            ParseExpression();
            Expect(tk::kRightParen);
            break;
        case tk::kPlus:
            Advance();
            // Takes just the next factor, so -a * b is (-a) * b. For -2147483648 the literal wraps
            // to the smallest integer, and negating it wraps to the same value, which is the one
            // wanted.
            ParseFactor();
            break;
        case tk::kMinus:
            Advance();
            ParseFactor();
            Emit(Opcode::OPR, tk::kNegate);
            break;
        case tk::kNot:
            Advance();
            // Unlike minus, this takes a whole expression: !a == b means !(a == b), and !a && b
            // means !(a && b).
            ParseExpression();
            Emit(Opcode::OPR, tk::kNot);
            break;
        default:
            RaiseCompileError(FormatMessage("这个符号匹配错误: %s", {currentText}));
    }
    Leave();
}

void CParser::ParseCall() {
    // The "(" carries the text of the name before it.
    const std::string name = currentText;
    const std::optional<std::uint8_t> id = FindBuiltinId(name);
    if (!id) RaiseCompileError(FormatMessage("这个命理函数匹配错误: %s", {name}));
    if (builtinTable_ == nullptr)
        RaiseCompileError(FormatMessage("命理函数载入失败，请重新启动软件。", {}));
    const BuiltinSlot& slot = Builtin(*id);
    if (slot.entry == nullptr)
        RaiseCompileError(FormatMessage("%s: 这个命理函数错误", {SymbolName(*id)}));
    if (slot.returnsText) {
        // Every call site gets its own symbol for the returned text, so two calls in one
        // expression do not overwrite each other's result. A site inside a loop reuses its symbol
        // on each pass.
        const auto n = static_cast<std::int32_t>(symbols.size());
        AddSymbol(tk::kStringType, "@temp_" + name);
        Emit(Opcode::LIT, n);
    } else {
        // Reserves the result slot below the arguments. For a call with two arguments the order is
        // LIT 0, first argument, second argument, SYS, after which one value remains.
        Emit(Opcode::LIT, 0);
    }
    Expect(tk::kLeftParen);
    // The number of arguments is recorded but not compared with the signature here; CallBuiltin
    // evens out the difference. A comma right before the closing parenthesis is accepted and adds
    // no argument.
    std::int32_t written = 0;
    while (currentKind != tk::kRightParen) {
        ParseExpression();
        ++written;
        if (currentKind != tk::kComma) break;
        Advance();
    }
    Expect(tk::kRightParen);
    Emit(Opcode::SYS, *id);
    callArgs_.back() = written;
}

// ---- interpreter --------------------------------------------------------------------

std::string_view CParser::TextOfSymbol(std::int32_t number) const {
    // A number that is no symbol's reads as an empty text.
    if (number < 0 || static_cast<std::size_t>(number) >= symbols.size()) return {};
    // The view points into the symbol's own string and is valid until that text changes.
    return symbols[static_cast<std::size_t>(number)].text;
}

ExecuteResult CParser::Execute() {
    if (running_) return ExecuteResult::Busy;
    if (compileFailed || !compiled_ || instructions.empty()) return ExecuteResult::NotCompiled;
    // Frees the memory before the run. To compile the same source again, Tokenize must be called
    // first, because an empty list reads as an immediate eof. Variables are not reset here, so a
    // second Execute starts with the values the first one left.
    tokens.clear();
    tokens.shrink_to_fit();
    Print("解释程序运行中...");
    pc = 0;
    sp = 0;
    stopRequested = false;
    // Resets running_ on every way out of the try block, including exceptions. The object is
    // destroyed before a catch handler starts, so error messages are printed with the parser no
    // longer marked as running.
    struct RunningFlag {
        bool& flag;
        explicit RunningFlag(bool& f) : flag(f) { flag = true; }
        ~RunningFlag() { flag = false; }
        RunningFlag(const RunningFlag&) = delete;
        RunningFlag& operator=(const RunningFlag&) = delete;
    };
    try {
        const RunningFlag running(running_);
        Run();
    } catch (const ScriptError& e) {
        Print(e.what());
        return ExecuteResult::Error;
    } catch (const std::exception& e) {
        // A built-in or the host's pump failed; the run ends like a run-time error.
        Print(FormatMessage("运行时错误: %s", {e.what()}));
        return ExecuteResult::Error;
    }
    if (stopRequested) {
        Print("解释程序被手工中断！");
        return ExecuteResult::Stopped;
    }
    // Statements leave the stack level, so a rest points to calls with more arguments than their
    // signature has.
    if (sp != 0) {
        Print(FormatMessage("警告: 堆栈不一致! sp: %d", {sp}));
        return ExecuteResult::StackWarning;
    }
    Print("解释完毕！");
    return ExecuteResult::Finished;
}

void CParser::CallBuiltin(std::int32_t id, std::int32_t written) {
    const BuiltinSlot& slot = Builtin(id);
    if (slot.entry == nullptr)
        RaiseRuntimeError(
            FormatMessage("找不到这个命理函数: %s", {SymbolName(static_cast<std::size_t>(id))}));
    if (!slot.signatureValid) {
        const char* sig = slot.entry->signature != nullptr ? slot.entry->signature : "";
        RaiseRuntimeError(FormatMessage("命理函数:%s - 参数类型错误:   %s",
                                        {SymbolName(static_cast<std::size_t>(id)), sig}));
    }
    // The call's result slot lies below the arguments written; a call with too few
    // arguments gives the missing last ones 0 or an empty text and never takes the
    // slot or anything below it. Extra arguments stay on the stack, as written.
    const std::int32_t count = slot.argCount;
    const std::int32_t taken = written < count ? written : count;
    // After this test first is at least 1, because taken never exceeds written; the result slot at
    // sp - 1 therefore exists.
    if (written < 0 || sp < written + 1) RaiseRuntimeError("运行时错误: 堆栈不一致");
    // With too many arguments the last ones are taken. For a one-argument function called as f(7,
    // 8) the stack holds slot, 7, 8: the function gets 8, its integer result replaces 7, and the
    // slot stays below.
    const std::int32_t first = sp - taken;  // stack index of the first argument taken
    args_.assign(static_cast<std::size_t>(count), BuiltinArg{});
    for (std::int32_t i = 0; i < taken; ++i) {
        const std::int32_t v = stack[static_cast<std::size_t>(first + i)];
        BuiltinArg& arg = args_[static_cast<std::size_t>(i)];
        if ((slot.textArgs >> i) & 1u)
            arg.text = TextOfSymbol(v);
        else
            arg.number = v;
    }
    // The arguments are popped before the call, while their texts are still viewed inside symbols.
    // The result is written after the function has returned, so it cannot disturb the texts the
    // function is reading.
    sp = first;
    BuiltinResult result = slot.entry->function(callback_, args_);
    // The value now on top is the result slot (or an extra argument, as written).
    std::int32_t& top = stack[static_cast<std::size_t>(sp - 1)];
    if (slot.returnsText) {
        // The slot holds the number of the call site's symbol, and the text goes there; the number
        // itself stays on the stack as the value of the call.
        if (top >= 0 && static_cast<std::size_t>(top) < symbols.size())
            symbols[static_cast<std::size_t>(top)].text = std::move(result.text);
    } else {
        top = result.number;
    }
}

void CParser::Run() {
    // Translate the p-code once into the machine's own operations, so that symbol
    // kinds and operator codes are not decoded on every pass.
    const auto size = static_cast<std::int32_t>(instructions.size());
    std::vector<MachineOp> code;
    code.reserve(instructions.size());
    for (std::size_t i = 0; i < instructions.size(); ++i) {
        const _INSTRUCTION& in = instructions[i];
        const std::int32_t a = in.operand;
        MachineOp m{Op::Hlt, a, callArgs_[i]};
        // An operand that is no symbol number counts as kind 0, so its LOD pushes 0 and its SAV
        // drops the value. For jumps and operators the kind is computed too, but not used.
        const bool isSymbol = a >= 0 && a < static_cast<std::int32_t>(symbols.size());
        const std::uint8_t kind = isSymbol ? symbols[static_cast<std::size_t>(a)].kind : 0;
        switch (in.opcode) {
            case Opcode::HLT:
                m.op = Op::Hlt;
                break;
            case Opcode::LIT:
                m.op = Op::Lit;
                break;
            case Opcode::LOD:
                if (kind == tk::kInt) {
                    m.op = Op::LodInt;
                } else {
                    m.op = Op::Lit;  // a string pushes its own number
                    m.a = isSymbol && kind == tk::kStringType ? a : 0;
                }
                break;
            case Opcode::SAV:
                m.op = kind == tk::kInt          ? Op::SavInt
                       : kind == tk::kStringType ? Op::SavText
                                                 : Op::Drop;
                break;
            case Opcode::OPR:
                switch (a) {
                    case tk::kEqual:
                        m.op = Op::Eq;
                        break;
                    case tk::kNotEqual:
                        m.op = Op::Ne;
                        break;
                    case tk::kLess:
                        m.op = Op::Lt;
                        break;
                    case tk::kLessEqual:
                        m.op = Op::Le;
                        break;
                    case tk::kGreater:
                        m.op = Op::Gt;
                        break;
                    case tk::kGreaterEqual:
                        m.op = Op::Ge;
                        break;
                    case tk::kNegate:
                        m.op = Op::Neg;
                        break;
                    case tk::kPlus:
                        m.op = Op::Add;
                        break;
                    case tk::kMinus:
                        m.op = Op::Sub;
                        break;
                    case tk::kTimes:
                        m.op = Op::Mul;
                        break;
                    case tk::kDivide:
                        m.op = Op::Div;
                        break;
                    case tk::kModulo:
                        m.op = Op::Mod;
                        break;
                    case tk::kOr:
                        m.op = Op::Or;
                        break;
                    case tk::kAnd:
                        m.op = Op::And;
                        break;
                    case tk::kNot:
                        m.op = Op::Not;
                        break;
                    default:
                        m.op = Op::BadOperator;
                        break;
                }
                break;
            case Opcode::JMP:
            case Opcode::JPC:
                m.op = in.opcode == Opcode::JMP ? Op::Jmp : Op::Jpc;
                if (a < 0 || a >= size) m.a = size - 1;  // the final HLT
                break;
            case Opcode::SYS:
                m.op = Op::Sys;
                break;
        }
        code.push_back(m);
    }
    // Together with the clamped jump targets this keeps ip inside the code without a bounds test
    // on each pass: the last instruction returns and never steps on. Execute has made sure that
    // there is at least one instruction.
    code.back() = {Op::Hlt, 0, 0};  // a program always ends in HLT

    // Raw pointers for speed. They hold because nothing adds symbols during a run: loading and
    // compiling are refused, and a built-in's result changes an existing entry.
    _SYMBOL_ENTRY* const syms = symbols.data();
    std::int32_t* const st = stack.data();
    constexpr auto kCap = static_cast<std::int32_t>(kStackSize);
    std::uint32_t untilPump = kPumpInterval;
    std::int32_t ip = 0;
    // ip and h are local copies of pc and sp. They are written back before a built-in is called
    // and when the run ends or stops, so the members may lag behind while the pump is being
    // called.
    std::int32_t h = 0;  // stack height
    // Guards against popping from an empty stack and must come before any st[h - 1] or st[--h].
    const auto need = [&](std::int32_t n) {
        if (h < n) {
            sp = h;
            RaiseRuntimeError("运行时错误: 堆栈不一致");
        }
    };
    const auto room = [&]() {
        if (h >= kCap) {
            sp = h;
            RaiseRuntimeError(FormatMessage("运行时错误: 堆栈溢出(超过%d个值)",
                                            {static_cast<std::int32_t>(kStackSize)}));
        }
    };
    const auto divisorCheck = [&]() {
        // Looks at the top value, which is the divisor, so need(2) has to come first.
        if (st[h - 1] == 0) {
            sp = h;
            pc = ip;
            RaiseRuntimeError("运行时错误: 除数为0");
        }
    };
    for (;;) {
        if (--untilPump == 0) {
            untilPump = kPumpInterval;
            // Called once per kPumpInterval operations, to let the host handle its events; an
            // answer of false asks for a stop. The flag is tested on every pass, so a stop set by
            // a built-in takes effect before the next operation.
            if (pump_ && !pump_()) stopRequested = true;
        }
        if (stopRequested) break;
        const MachineOp& m = code[static_cast<std::size_t>(ip)];
        switch (m.op) {
            case Op::Hlt:
                pc = ip;
                sp = h;
                return;
            case Op::Lit:
                room();
                st[h++] = m.a;
                break;
            case Op::LodInt:
                room();
                st[h++] = syms[static_cast<std::size_t>(m.a)].value;
                break;
            case Op::SavInt:
                need(1);
                syms[static_cast<std::size_t>(m.a)].value = st[--h];
                break;
            case Op::SavText: {
                need(1);
                const std::int32_t v = st[--h];
                // Copies the text, so the variable stays unchanged when the temporary symbol it
                // came from is reused later. Assigning a variable to itself needs no copy.
                if (v != m.a) syms[static_cast<std::size_t>(m.a)].text = TextOfSymbol(v);
                break;
            }
            case Op::Drop:
                need(1);
                --h;
                break;
// The right operand lies on top, so y is popped first, and the result overwrites x in place: for 7
// - 2, x is 7 and y is 2. The height falls by one.
#define BAZI_BINARY(OP, EXPR)             \
    case Op::OP: {                        \
        need(2);                          \
        const std::int32_t y = st[--h];   \
        const std::int32_t x = st[h - 1]; \
        st[h - 1] = (EXPR);               \
        break;                            \
    }
                BAZI_BINARY(Eq, x == y ? 1 : 0)
                BAZI_BINARY(Ne, x != y ? 1 : 0)
                BAZI_BINARY(Lt, x < y ? 1 : 0)
                BAZI_BINARY(Le, x <= y ? 1 : 0)
                BAZI_BINARY(Gt, x > y ? 1 : 0)
                BAZI_BINARY(Ge, x >= y ? 1 : 0)
                BAZI_BINARY(Add, Wrap(Bits(x) + Bits(y)))
                BAZI_BINARY(Sub, Wrap(Bits(x) - Bits(y)))
                BAZI_BINARY(Mul, Wrap(Bits(x) * Bits(y)))
                BAZI_BINARY(Or, (x != 0 || y != 0) ? 1 : 0)
                BAZI_BINARY(And, (x != 0 && y != 0) ? 1 : 0)
#undef BAZI_BINARY
            case Op::Div:
            case Op::Mod: {
                need(2);
                divisorCheck();
                const std::int32_t y = st[--h];
                const std::int32_t x = st[h - 1];
                // The one quotient that does not fit, INT_MIN / -1, wraps to INT_MIN;
                // its remainder is 0.
                if (y == -1)
                    st[h - 1] = m.op == Op::Div ? Wrap(0u - Bits(x)) : 0;
                else
                    st[h - 1] = m.op == Op::Div ? x / y : x % y;
                break;
            }
            case Op::Neg:
                need(1);
                st[h - 1] = Wrap(0u - Bits(st[h - 1]));
                break;
            case Op::Not:
                need(1);
                st[h - 1] = st[h - 1] == 0 ? 1 : 0;
                break;
            case Op::Jmp:
                ip = m.a;
                // A jump onto HLT ends the run at once. Otherwise continue skips the ++ip below,
                // which would miss the target by one.
                if (code[static_cast<std::size_t>(ip)].op == Op::Hlt) {
                    pc = ip;
                    sp = h;
                    return;
                }
                continue;
            case Op::Jpc:
                need(1);
                // Zero jumps, anything else falls through. ip + 1 is always valid, since the last
                // operation is HLT and not a jump.
                ip = st[--h] != 0 ? ip + 1 : m.a;
                if (code[static_cast<std::size_t>(ip)].op == Op::Hlt) {
                    pc = ip;
                    sp = h;
                    return;
                }
                continue;
            case Op::Sys:
                pc = ip;
                sp = h;
                CallBuiltin(m.a, m.b);
                // The built-in has consumed its arguments, so the height must be read back from
                // sp.
                h = sp;
                break;
            case Op::BadOperator:
                // An unknown operator leaves the stack unchanged, and the run goes on.
                break;
        }
        ++ip;
    }
    // Reached when a stop was requested; pc then names the operation that would have come next.
    pc = ip;
    sp = h;
}

// ---- listing ------------------------------------------------------------------------

std::string CParser::Listing() const {
    // One line for each instruction with its index, name and operand, as in "3 JPC 8". This is the
    // p-code as compiled, not the translated operations, and the argument counts of calls are not
    // listed.
    std::string out;
    for (std::size_t i = 0; i < instructions.size(); ++i) {
        out += std::to_string(i);
        out += ' ';
        out += OpcodeName(instructions[i].opcode);
        out += ' ';
        out += std::to_string(instructions[i].operand);
        out += '\n';
    }
    return out;
}

}  // namespace bazi::script
