#pragma once
// The script engine: lexer, recursive-descent compiler to p-code and the stack
// machine that runs it. Everything a script can reach (built-ins, message output)
// comes through a CCallbackBase.
//
// Texts inside the engine are UTF-8. The lexer's rule "bytes of 0x81 and above form
// names" is applied to UTF-8 code units of 0x80 and above: every character outside
// ASCII is a run of such units, so a GB2312 script decoded to UTF-8 gives the same
// tokens, with the same texts, as its GB bytes would. (Outside GB2312, a GBK or
// GB18030 character whose later bytes are ASCII still lexes as one name.)
//
// No exception leaves the public operations: the engine's own ScriptError is thrown
// by one function per phase (load, compile, run) and caught by the operation that
// started the phase, which sends its message to the callback.
#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "script/CCallbackBase.h"
#include "script/SymbolNames.h"

namespace bazi::script {

// ---- limits ---------------------------------------------------------------------
inline constexpr std::size_t kMaxScriptBytes = 1 << 20;  // bytes of source, [0, 1 MiB]
inline constexpr std::size_t kStackSize = 1024;          // values on the run stack
inline constexpr std::size_t kMaxNesting = 200;          // nested blocks/parentheses
inline constexpr std::size_t kMessageBytes = 4095;       // GB bytes of one message
inline constexpr std::uint32_t kPumpInterval = 4096;     // instructions between pumps

// ---- records ----------------------------------------------------------------------

// One token.
struct _LEX_SYMBOL_ENTRY {
    std::uint8_t kind = TokenKind::kUnknown;  // a TokenKind
    std::string text;                         // see NextToken
    std::int32_t line = 1;                    // line on which the token starts, from 1
    std::int32_t position = 0;                // UTF-8 byte offset just past the token
};

// One symbol; its number is its index in the table.
struct _SYMBOL_ENTRY {
    std::uint8_t kind = 0;   // TokenKind::kInt, TokenKind::kStringType, or 0 (symbol 0)
    std::string name;        // declared name, or an internal name starting with '@'
    std::int32_t value = 0;  // value of an int variable
    std::string text;        // value of a string variable
};

// Opcodes of the p-code.
enum class Opcode : std::uint8_t {
    HLT = 0,  // stop the run
    LIT = 1,  // push the operand
    LOD = 2,  // push symbol `operand` (an int's value, a string's number)
    SAV = 3,  // pop into symbol `operand`
    OPR = 4,  // apply operator `operand` (a TokenKind) to the top of the stack
    JMP = 5,  // jump to `operand`
    JPC = 6,  // pop; jump to `operand` when it is 0
    SYS = 7,  // call built-in `operand`
};

// One instruction; its address is its index in the list.
struct _INSTRUCTION {
    Opcode opcode = Opcode::HLT;
    std::int32_t operand = 0;
};

// The name of an opcode ("HLT" .. "SYS"); "???" for a value outside the set.
std::string_view OpcodeName(Opcode opcode);

// How a run ended.
enum class ExecuteResult {
    NotCompiled,   // no successful compile to run; nothing happened
    Finished,      // HLT reached with an empty stack ("解释完毕！")
    StackWarning,  // HLT reached with values left ("警告: 堆栈不一致! sp: %d")
    Stopped,       // Stop() or the pump hook ended it ("解释程序被手工中断！")
    Error,         // a run-time error; its message was sent
    Busy,          // called while a run of this parser is going on; nothing happened
};

// The engine's own error: a message already formatted and cut to kMessageBytes.
class ScriptError : public std::runtime_error {
  public:
    explicit ScriptError(const std::string& message) : std::runtime_error(message) {}
};

// The host's chance to handle its events while a script runs. Called every
// kPumpInterval instructions; returning false (or calling Stop) ends the run.
using PumpHook = std::function<bool()>;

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
    void Stop() { stopRequested = true; }
    void SetPumpHook(PumpHook hook) { pump_ = std::move(hook); }

    // ---- state, for hosts, tools and tests ----
    const std::string& Source() const { return source; }
    const std::vector<_LEX_SYMBOL_ENTRY>& Tokens() const { return tokens; }
    const std::vector<_SYMBOL_ENTRY>& Symbols() const { return symbols; }
    const std::vector<_INSTRUCTION>& Instructions() const { return instructions; }
    bool CompileFailed() const { return compileFailed; }
    // True while Execute runs; loading and compiling are refused meanwhile, since the
    // running program holds on to the symbols and instructions.
    bool Running() const { return running_; }
    std::int32_t StackHeight() const { return sp; }
    // The instruction list, one "address opcode operand" line each.
    std::string Listing() const;

    // Lexer state, visible after NextToken.
    std::string tokenText;
    std::uint8_t tokenKind = TokenKind::kUnknown;

  private:
    // The one place of each phase where its errors are raised.
    [[noreturn]] static void RaiseLoadError(std::string message);
    [[noreturn]] void RaiseCompileError(std::string message) const;
    [[noreturn]] void RaiseRuntimeError(std::string message) const;
    void Print(std::string_view message) const;

    void ResetProgram();
    bool RefuseWhileRunning() const;
    void SetSource(std::string_view text);

    // Lexer helpers.
    unsigned char Peek(std::size_t ahead = 0) const;

    // Parser.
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
    void ParseExpression();
    void ParseSimpleExpression();
    void ParseTerm();
    void ParseFactor();
    void ParseCall();
    void Enter();  // one level deeper; raises past kMaxNesting
    void Leave() { --depth_; }
    std::int32_t InstructionCount() const;

    // Interpreter.
    void Run();
    void CallBuiltin(std::int32_t id, std::int32_t argCount);
    std::string_view TextOfSymbol(std::int32_t number) const;

    // A built-in's signature, checked once when the parser is made.
    struct BuiltinSlot {
        const BuiltinEntry* entry = nullptr;  // first table entry with this id
        bool signatureValid = false;          // at least two letters, arguments i or s
        bool returnsText = false;             // result letter 's'
        std::uint8_t argCount = 0;            // letters after the separator
        std::uint16_t textArgs = 0;           // bit i set: argument i is a text
    };
    void LoadBuiltins();
    const BuiltinSlot& Builtin(std::int32_t id) const;

    CCallbackBase& callback_;
    const BuiltinEntry* builtinTable_ = nullptr;
    std::array<BuiltinSlot, 256> builtins_{};

    // Lexer state.
    std::string source;
    std::int32_t position = 0;
    std::int32_t line = 1;
    std::vector<_LEX_SYMBOL_ENTRY> tokens;

    // Parser state.
    std::size_t cursor_ = 0;
    std::uint8_t currentKind = TokenKind::kEof;
    std::string currentText;
    bool compileFailed = false;
    bool compiled_ = false;  // the last compile succeeded and the program is intact
    std::size_t depth_ = 0;
    std::vector<_SYMBOL_ENTRY> symbols;
    std::vector<_INSTRUCTION> instructions;
    // Arguments written in each call, by the address of its SYS instruction.
    std::vector<std::int32_t> callArgs_;

    // Run state.
    std::int32_t pc = 0;
    std::int32_t sp = 0;
    std::array<std::int32_t, kStackSize> stack{};
    bool stopRequested = false;
    bool running_ = false;
    PumpHook pump_;
    std::vector<BuiltinArg> args_;  // reused for every call
};

}  // namespace bazi::script
