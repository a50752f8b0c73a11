#pragma once
// The script engine: the facade the program uses. A script goes through three
// phases, each in its own file: the lexer (CLexer) reads it and cuts it into tokens,
// the recursive-descent parser here compiles the tokens to p-code (symbols and
// instructions), and the stack machine (CInterpreter) runs the p-code. Everything a
// script can reach (built-ins, message output) comes through a CCallbackBase.
//
// No exception leaves the public operations: the engine's own ScriptError is thrown
// by one function per phase (load, compile, run) and caught by the operation that
// started the phase, which sends its message to the callback.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "script/CCallbackBase.h"
#include "script/CInterpreter.h"
#include "script/CLexer.h"
#include "script/ScriptError.h"
#include "script/SymbolNames.h"

namespace bazi::script {

// The deepest nesting a script may have. Each of these is one level: a block in
// braces (the function's own block is the first), the body of an if, else or
// while that is not a block, a parenthesis, the argument list of a call and a sign
// (+, -, !) before a factor.
inline constexpr std::size_t kMaxNesting = 200;

class CParser {
  public:
    // Takes the callback's built-in table and sets its back pointer.
    explicit CParser(CCallbackBase& callback);
    CParser(const CParser&) = delete;
    CParser& operator=(const CParser&) = delete;

    // ---- loading and lexing ----

    // Reads a GB2312 script file (CR LF read as LF; the text ends at its first NUL).
    // Clears tokens, symbols, instructions and the stop request. On failure the
    // message ("脚本文件名为空", "找不到脚本文件: %s") is sent and false returned.
    bool LoadScript(const std::filesystem::path& fileName);
    // The same for a script already in memory (UTF-8); no file message is sent.
    bool LoadScriptText(std::string_view source);

    // Lexes the whole source into the token list; the last token is always eof.
    void Tokenize();
    // Lexes one token from the current position: its kind is returned and kept in
    // tokenKind, its text in tokenText. Comments are skipped, never returned.
    std::uint8_t NextToken();

    // ---- compiling ----

    // Compiles the token list into symbols and instructions. Sends
    // "语法检查通过..." or the error and "语法检查失败...".
    bool Compile();
    // The first symbol named `name`; -1 when there is none.
    std::int32_t FindSymbol(std::string_view name) const;

    // ---- running ----

    // Runs the compiled program. Does nothing after a failed or missing compile.
    ExecuteResult Execute();
    // Asks the running program to stop before its next instruction.
    void Stop() { interpreter_.Stop(); }
    void SetPumpHook(PumpHook hook) { interpreter_.SetPumpHook(std::move(hook)); }
    // The most instructions one Execute may run (0: no limit, the default).
    void SetInstructionLimit(std::uint64_t limit) { interpreter_.SetInstructionLimit(limit); }

    // ---- state, for hosts, tools and tests ----
    const std::string& Source() const { return lexer_.Source(); }
    const std::vector<_LEX_SYMBOL_ENTRY>& Tokens() const { return lexer_.Tokens(); }
    const std::vector<_SYMBOL_ENTRY>& Symbols() const { return program_.symbols; }
    const std::vector<_INSTRUCTION>& Instructions() const { return program_.instructions; }
    bool CompileFailed() const { return compileFailed; }
    // True while Execute runs; loading and compiling are refused meanwhile, since the
    // running program holds on to the symbols and instructions.
    bool Running() const { return interpreter_.Running(); }
    std::int32_t StackHeight() const { return interpreter_.StackHeight(); }
    // The instruction list, one "address opcode operand" line each.
    std::string Listing() const;

    // Lexer state, visible after NextToken and Tokenize.
    std::string tokenText;
    std::uint8_t tokenKind = TokenKind::kUnknown;

  private:
    // The one place where the errors of compiling are raised.
    [[noreturn]] void RaiseCompileError(std::string message) const;
    void Print(std::string_view message) const;

    void ResetProgram();
    bool RefuseWhileRunning() const;
    // Keeps tokenText and tokenKind what the lexer left.
    void TakeLexerState();

    void Advance();
    void Expect(std::uint8_t kind);
    void Emit(Opcode opcode, std::int32_t operand);
    void AddSymbol(std::uint8_t kind, std::string name, std::int32_t value = 0,
                   std::string text = {});
    const _LEX_SYMBOL_ENTRY& CurrentToken() const;
    void ParseProgram();
    void ParseFunction();
    void ParseDeclaration();
    void ParseBlock();
    void ParseStatement();
    void ParseBody();  // of if, else and while: a block, or one statement a level deeper
    void ParseExpression();
    void ParseSimpleExpression();
    void ParseTerm();
    void ParseFactor();
    void ParseCall();
    void Enter();  // one level deeper; raises past kMaxNesting
    void Leave() { --depth_; }
    std::int32_t InstructionCount() const;

    CCallbackBase& callback_;
    CLexer lexer_;
    CInterpreter interpreter_;

    // Parser state.
    std::size_t cursor_ = 0;
    std::uint8_t currentKind = TokenKind::kEof;
    std::string currentText;
    bool compileFailed = false;
    bool compiled_ = false;  // the last compile succeeded and the program is intact
    std::size_t depth_ = 0;
    Program program_;
};

}  // namespace bazi::script
