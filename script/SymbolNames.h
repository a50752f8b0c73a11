#pragma once
// The name table shared by the lexer, the parser and the interpreter. An index into
// it is at once a token kind (0..38) and a built-in id (41..228): the parser reports
// an expected token by the name of its kind, and finds a built-in by looking its
// name up here.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace bazi::script {

inline constexpr std::size_t kSymbolNameCount = 229;     // entries, [0, 228]
inline constexpr std::size_t kSymbolNameSlot = 13;       // bytes per slot, NUL included
inline constexpr std::uint8_t kFirstBuiltinId = 41;      // first built-in name
inline constexpr std::uint8_t kLastBuiltinId = 228;      // last built-in name
inline constexpr std::uint8_t kBuiltinSearchStart = 40;  // a call's name is looked up from here

// Token kinds; each value is the index of the kind's name in SymbolNames.
namespace TokenKind {
inline constexpr std::uint8_t kUnknown = 0;
inline constexpr std::uint8_t kEof = 1;
inline constexpr std::uint8_t kName = 2;
inline constexpr std::uint8_t kNumber = 3;
inline constexpr std::uint8_t kString = 4;
inline constexpr std::uint8_t kComment = 5;
inline constexpr std::uint8_t kAssign = 6;         // =
inline constexpr std::uint8_t kColon = 7;          // :
inline constexpr std::uint8_t kSemicolon = 8;      // ;
inline constexpr std::uint8_t kDot = 9;            // .
inline constexpr std::uint8_t kComma = 10;         // ,
inline constexpr std::uint8_t kLeftParen = 11;     // (
inline constexpr std::uint8_t kRightParen = 12;    // )
inline constexpr std::uint8_t kLeftBrace = 13;     // {
inline constexpr std::uint8_t kRightBrace = 14;    // }
inline constexpr std::uint8_t kEqual = 15;         // ==
inline constexpr std::uint8_t kNotEqual = 16;      // <>
inline constexpr std::uint8_t kLess = 17;          // <
inline constexpr std::uint8_t kLessEqual = 18;     // <=
inline constexpr std::uint8_t kGreater = 19;       // >
inline constexpr std::uint8_t kGreaterEqual = 20;  // >=
inline constexpr std::uint8_t kNegate = 21;        // unary minus; an operator code only
inline constexpr std::uint8_t kPlus = 22;          // +
inline constexpr std::uint8_t kMinus = 23;         // -
inline constexpr std::uint8_t kTimes = 24;         // *
inline constexpr std::uint8_t kDivide = 25;        // /
inline constexpr std::uint8_t kModulo = 26;        // %
inline constexpr std::uint8_t kOr = 27;            // ||
inline constexpr std::uint8_t kAnd = 28;           // &&
inline constexpr std::uint8_t kNot = 29;           // !
inline constexpr std::uint8_t kHash = 30;          // #
inline constexpr std::uint8_t kWhile = 32;
inline constexpr std::uint8_t kIf = 33;
inline constexpr std::uint8_t kElse = 34;
inline constexpr std::uint8_t kReturn = 35;
inline constexpr std::uint8_t kInt = 36;
inline constexpr std::uint8_t kStringType = 37;
inline constexpr std::uint8_t kVoid = 38;
}  // namespace TokenKind

// The 229 names (UTF-8). Every name fits its 13-byte slot when written in GB2312.
extern const std::array<std::string_view, kSymbolNameCount> SymbolNames;

// The name of entry `index`; empty for an index outside the table.
std::string_view SymbolName(std::size_t index);

// The built-in id of a call's name: the first entry from kBuiltinSearchStart on whose
// text equals `name`; nullopt when none does.
std::optional<std::uint8_t> FindBuiltinId(std::string_view name);

}  // namespace bazi::script
