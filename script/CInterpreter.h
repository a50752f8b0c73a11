#pragma once
// The script engine's last phase: the stack machine that runs the p-code the parser
// made. The p-code is kept as the parser wrote it (symbols and instructions, both
// readable by hosts and tests); a run first translates it into the machine's own
// operations. Built-ins are called through the callback's table.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "script/CCallbackBase.h"

namespace bazi::script {

inline constexpr std::size_t kStackSize = 1024;       // values on the run stack
inline constexpr std::uint32_t kPumpInterval = 4096;  // instructions between pumps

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

// The host's chance to handle its events while a script runs. Called every
// kPumpInterval instructions; returning false (or calling Stop) ends the run.
using PumpHook = std::function<bool()>;

// The program a run works on: what the parser wrote.
struct Program {
    std::vector<_SYMBOL_ENTRY> symbols;  // int values and texts change as it runs
    std::vector<_INSTRUCTION> instructions;
    // Arguments written in each call, by the address of its SYS instruction.
    std::vector<std::int32_t> callArgs;
};

class CInterpreter {
  public:
    // A built-in's signature, checked once when the table is read.
    struct BuiltinSlot {
        const BuiltinEntry* entry = nullptr;  // first table entry with this id
        bool signatureValid = false;          // at least two letters, arguments i or s
        bool returnsText = false;             // result letter 's'
        std::uint8_t argCount = 0;            // letters after the separator
        std::uint16_t textArgs = 0;           // bit i set: argument i is a text
    };

    explicit CInterpreter(CCallbackBase& callback) : callback_(callback) {}
    CInterpreter(const CInterpreter&) = delete;
    CInterpreter& operator=(const CInterpreter&) = delete;

    // Reads the callback's built-in table and checks each built-in's signature.
    void LoadBuiltins();
    bool HasBuiltinTable() const { return builtinTable_ != nullptr; }
    // The built-in with this id; one with a null entry when there is none.
    const BuiltinSlot& Builtin(std::int32_t id) const;

    // Runs a compiled program (its last instruction is taken as HLT) and sends the
    // messages of the run.
    ExecuteResult Execute(Program& program);
    void Stop() { stopRequested_ = true; }
    void ClearStop() { stopRequested_ = false; }
    void SetPumpHook(PumpHook hook) { pump_ = std::move(hook); }
    // The most instructions a run may execute (0: no limit); one more is a run-time error.
    void SetInstructionLimit(std::uint64_t limit) { instructionLimit_ = limit; }
    bool Running() const { return running_; }
    std::int32_t StackHeight() const { return sp_; }

  private:
    // The one place where the errors of a run are raised.
    [[noreturn]] void RaiseRuntimeError(std::string message) const;

    void Run();
    void CallBuiltin(std::int32_t id, std::int32_t argCount);
    std::string_view TextOfSymbol(std::int32_t number) const;

    CCallbackBase& callback_;
    const BuiltinEntry* builtinTable_ = nullptr;
    std::array<BuiltinSlot, 256> builtins_{};

    Program* program_ = nullptr;  // the program of the run going on
    std::int32_t pc_ = 0;
    std::int32_t sp_ = 0;
    std::array<std::int32_t, kStackSize> stack_{};
    bool stopRequested_ = false;
    bool running_ = false;
    PumpHook pump_;
    std::uint64_t instructionLimit_ = 0;
    std::array<BuiltinArg, 16> args_{};  // the arguments of a call, reused for every call
};

}  // namespace bazi::script
