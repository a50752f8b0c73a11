#pragma once
// The script engine's first phase: reading a script and cutting it into tokens.
//
// Texts inside the engine are UTF-8. The lexer's rule "bytes of 0x81 and above form
// names" is applied to UTF-8 code units of 0x80 and above: every character outside
// ASCII is a run of such units, so a GB2312 script decoded to UTF-8 gives the same
// tokens, with the same texts, as its GB bytes would. (Outside GB2312, a GBK or
// GB18030 character whose later bytes are ASCII still lexes as one name.)
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "script/SymbolNames.h"

namespace bazi::script {

inline constexpr std::size_t kMaxScriptBytes = 1 << 20;  // bytes of source, [0, 1 MiB]

// One token.
struct _LEX_SYMBOL_ENTRY {
    std::uint8_t kind = TokenKind::kUnknown;  // a TokenKind
    std::string text;                         // see CLexer::NextToken
    std::int32_t line = 1;                    // line on which the token starts, from 1
    std::int32_t position = 0;                // UTF-8 byte offset just past the token
};

class CLexer {
  public:
    // Reads a GB2312 script file as UTF-8 text. Raises the load error ("脚本文件名为空",
    // "脚本超过%d字节", "找不到脚本文件: %s") when it cannot.
    static std::string ReadScriptFile(const std::filesystem::path& fileName);
    // Raises the load error "脚本超过%d字节" for a text longer than kMaxScriptBytes.
    static void CheckScriptSize(std::string_view text);

    // Takes a new source (CR LF read as LF; the text ends at its first NUL) and drops
    // the tokens of the last one.
    void SetSource(std::string_view text);
    // Drops source and tokens.
    void Clear();

    // Lexes the whole source into the token list; the last token is always eof.
    void Tokenize();
    // Lexes one token from the current position: its kind is returned and kept as
    // Kind(), its text as Text(). Comments are skipped, never returned. A token
    // without a text of its own (an operator, a bracket) keeps the text before it.
    std::uint8_t NextToken();
    // Frees the token list, which a run no longer needs.
    void ReleaseTokens();

    const std::string& Source() const { return source_; }
    const std::vector<_LEX_SYMBOL_ENTRY>& Tokens() const { return tokens_; }
    const std::string& Text() const { return text_; }
    std::uint8_t Kind() const { return kind_; }

  private:
    // The one place where the errors of loading are raised.
    [[noreturn]] static void RaiseLoadError(std::string message);

    unsigned char Peek(std::size_t ahead = 0) const;

    std::string source_;
    std::int32_t position_ = 0;
    std::int32_t line_ = 1;
    std::vector<_LEX_SYMBOL_ENTRY> tokens_;
    std::string text_;
    std::uint8_t kind_ = TokenKind::kUnknown;
};

}  // namespace bazi::script
