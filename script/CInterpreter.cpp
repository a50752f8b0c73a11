#include "script/CInterpreter.h"

#include <exception>
#include <utility>

#include "script/ScriptError.h"
#include "script/SymbolNames.h"

namespace bazi::script {
namespace {

namespace tk = TokenKind;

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
    // Fused sequences, each standing for the 4 instructions it replaces:
    // LOD int a, LIT b, <compare>, JPC c — jump to c unless (a <compare> b);
    EqJpc,
    NeJpc,
    LtJpc,
    LeJpc,
    GtJpc,
    GeJpc,
    // LOD int a, LIT b, + (or - with b negated), SAV int c.
    AddSav,
    // AddSav followed by JMP b: 5 instructions (the end of a loop's body); the step
    // is kept in `d`.
    AddSavJmp,
    // LOD int a, LIT b, % with b neither 0 nor -1: push a % b. 3 instructions.
    LodModLit,
    // LIT b, <compare>, JPC c — pop x; jump to c unless (x <compare> b). 3 instructions.
    EqTopJpc,
    NeTopJpc,
    LtTopJpc,
    LeTopJpc,
    GtTopJpc,
    GeTopJpc,
    // LOD int a, LIT b, %, LIT d, <compare>, JPC c with b neither 0 nor -1 — jump to c
    // unless (a % b <compare> d). 6 instructions.
    EqModJpc,
    NeModJpc,
    LtModJpc,
    LeModJpc,
    GtModJpc,
    GeModJpc,
};

struct MachineOp {
    Op op;
    std::int32_t a;      // constant, symbol, target or built-in id
    std::int32_t b;      // arguments written in a call; a fused sequence's constant
    std::int32_t c = 0;  // a fused sequence's target or stored symbol
    std::int32_t d = 0;  // a fused sequence's second constant
};

// Instructions a fused sequence stands for.
constexpr std::uint32_t kFusedLength = 4;
constexpr std::uint32_t kFusedTopLength = 3;
constexpr std::uint32_t kFusedLoopLength = 5;
constexpr std::uint32_t kFusedModuloLength = 6;

// The fused form of the sequences that loops run most, at the place of their first
// instruction; every other place keeps its own instruction. A sequence is fused only
// when no jump lands inside it.
std::vector<MachineOp> FuseSequences(const std::vector<MachineOp>& code) {
    std::vector<MachineOp> fused = code;
    std::vector<bool> target(code.size() + 1, false);
    for (const MachineOp& m : code)
        if ((m.op == Op::Jmp || m.op == Op::Jpc) && m.a >= 0 &&
            static_cast<std::size_t>(m.a) < code.size())
            target[static_cast<std::size_t>(m.a)] = true;
    for (std::size_t i = 0; i + kFusedTopLength <= code.size(); ++i) {
        const Op second = code[i + 1].op;
        if (code[i].op == Op::Lit && second >= Op::Eq && second <= Op::Ge &&
            code[i + 2].op == Op::Jpc && !target[i + 1] && !target[i + 2]) {
            const auto shift = static_cast<int>(second) - static_cast<int>(Op::Eq);
            fused[i] = {static_cast<Op>(static_cast<int>(Op::EqTopJpc) + shift), 0, code[i].a,
                        code[i + 2].a};
            continue;
        }
        if (code[i].op == Op::LodInt && second == Op::Lit && code[i + 2].op == Op::Mod &&
            code[i + 1].a != 0 && code[i + 1].a != -1 && !target[i + 1] && !target[i + 2]) {
            fused[i] = {Op::LodModLit, code[i].a, code[i + 1].a};
            if (i + kFusedModuloLength <= code.size() && code[i + 3].op == Op::Lit &&
                code[i + 4].op >= Op::Eq && code[i + 4].op <= Op::Ge && code[i + 5].op == Op::Jpc &&
                !target[i + 3] && !target[i + 4] && !target[i + 5]) {
                const auto shift = static_cast<int>(code[i + 4].op) - static_cast<int>(Op::Eq);
                fused[i] = {static_cast<Op>(static_cast<int>(Op::EqModJpc) + shift), code[i].a,
                            code[i + 1].a, code[i + 5].a, code[i + 3].a};
            }
            continue;
        }
        if (i + kFusedLength > code.size()) continue;
        if (code[i].op != Op::LodInt || code[i + 1].op != Op::Lit) continue;
        if (target[i + 1] || target[i + 2] || target[i + 3]) continue;
        const Op third = code[i + 2].op;
        const MachineOp& fourth = code[i + 3];
        if (fourth.op == Op::Jpc && third >= Op::Eq && third <= Op::Ge) {
            const auto shift = static_cast<int>(third) - static_cast<int>(Op::Eq);
            fused[i] = {static_cast<Op>(static_cast<int>(Op::EqJpc) + shift), code[i].a,
                        code[i + 1].a, fourth.a};
        } else if (fourth.op == Op::SavInt && (third == Op::Add || third == Op::Sub)) {
            const std::uint32_t step = static_cast<std::uint32_t>(code[i + 1].a);
            fused[i] = {Op::AddSav, code[i].a,
                        static_cast<std::int32_t>(third == Op::Add ? step : 0u - step), fourth.a};
            if (i + kFusedLoopLength <= code.size() && code[i + 4].op == Op::Jmp && !target[i + 4])
                fused[i] = {Op::AddSavJmp, code[i].a, code[i + 4].a, fourth.a, fused[i].b};
        }
    }
    return fused;
}

std::int32_t Wrap(std::uint32_t v) {
    return static_cast<std::int32_t>(v);
}
std::uint32_t Bits(std::int32_t v) {
    return static_cast<std::uint32_t>(v);
}

}  // namespace

std::string_view OpcodeName(Opcode opcode) {
    static constexpr std::string_view kNames[] = {"HLT", "LIT", "LOD", "SAV",
                                                  "OPR", "JMP", "JPC", "SYS"};
    const auto i = static_cast<std::size_t>(opcode);
    return i < std::size(kNames) ? kNames[i] : "???";
}

// ---- built-ins ---------------------------------------------------------------------

void CInterpreter::LoadBuiltins() {
    builtinTable_ = callback_.GetBuiltinTable();
    builtins_ = {};
    if (builtinTable_ == nullptr) return;
    for (const BuiltinEntry* e = builtinTable_; e->function != nullptr; ++e) {
        BuiltinSlot& slot = builtins_[e->id];
        if (slot.entry != nullptr) continue;  // the first entry with an id wins
        slot.entry = e;
        const std::string_view sig = e->signature != nullptr ? e->signature : "";
        slot.returnsText = !sig.empty() && sig[0] == 's';
        slot.signatureValid = sig.size() >= 2;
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

const CInterpreter::BuiltinSlot& CInterpreter::Builtin(std::int32_t id) const {
    static const BuiltinSlot kNone{};
    return id >= 0 && id < static_cast<std::int32_t>(builtins_.size())
               ? builtins_[static_cast<std::size_t>(id)]
               : kNone;
}

// ---- running -----------------------------------------------------------------------

std::string_view CInterpreter::TextOfSymbol(std::int32_t number) const {
    // A number that is no symbol's reads as an empty text.
    if (number < 0 || static_cast<std::size_t>(number) >= program_->symbols.size()) return {};
    return program_->symbols[static_cast<std::size_t>(number)].text;
}

void CInterpreter::RaiseRuntimeError(std::string message) const {
    throw ScriptError(message);
}

ExecuteResult CInterpreter::Execute(Program& program) {
    if (running_) return ExecuteResult::Busy;
    callback_.PrintMessage("解释程序运行中...");
    program_ = &program;
    pc_ = 0;
    sp_ = 0;
    stopRequested_ = false;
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
        callback_.PrintMessage(e.what());
        return ExecuteResult::Error;
    } catch (const std::exception& e) {
        // A built-in or the host's pump failed; the run ends like a run-time error.
        callback_.PrintMessage(FormatMessage("运行时错误: %s", {e.what()}));
        return ExecuteResult::Error;
    }
    if (stopRequested_) {
        callback_.PrintMessage("解释程序被手工中断！");
        return ExecuteResult::Stopped;
    }
    if (sp_ != 0) {
        callback_.PrintMessage(FormatMessage("警告: 堆栈不一致! sp: %d", {sp_}));
        return ExecuteResult::StackWarning;
    }
    callback_.PrintMessage("解释完毕！");
    return ExecuteResult::Finished;
}

void CInterpreter::CallBuiltin(std::int32_t id, std::int32_t written) {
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
    if (written < 0 || sp_ < written + 1) RaiseRuntimeError("运行时错误: 堆栈不一致");
    const std::int32_t first = sp_ - taken;  // stack index of the first argument taken
    // The arguments go into a fixed array, so that a call allocates nothing and
    // clears only the places the built-in reads.
    for (std::int32_t i = 0; i < count; ++i) {
        BuiltinArg& arg = args_[static_cast<std::size_t>(i)];
        if (i >= taken) {
            arg = BuiltinArg{};
            continue;
        }
        const std::int32_t v = stack_[static_cast<std::size_t>(first + i)];
        if ((slot.textArgs >> i) & 1u)
            arg = {0, TextOfSymbol(v)};
        else
            arg = {v, {}};
    }
    sp_ = first;
    BuiltinResult result = slot.entry->function(
        callback_, std::span<const BuiltinArg>(args_.data(), static_cast<std::size_t>(count)));
    // The value now on top is the result slot (or an extra argument, as written).
    std::int32_t& top = stack_[static_cast<std::size_t>(sp_ - 1)];
    if (slot.returnsText) {
        if (top >= 0 && static_cast<std::size_t>(top) < program_->symbols.size())
            program_->symbols[static_cast<std::size_t>(top)].text = std::move(result.text);
    } else {
        top = result.number;
    }
}

// Labels as values are a GNU extension, used only where the compiler has them.
#if defined(__GNUC__) && !defined(BAZI_PORTABLE_DISPATCH)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpedantic"
#endif
void CInterpreter::Run() {
    // Translate the p-code once into the machine's own operations, so that symbol
    // kinds and operator codes are not decoded on every pass.
    const std::vector<_INSTRUCTION>& instructions = program_->instructions;
    std::vector<_SYMBOL_ENTRY>& symbols = program_->symbols;
    const auto size = static_cast<std::int32_t>(instructions.size());
    std::vector<MachineOp> code;
    code.reserve(instructions.size());
    for (std::size_t i = 0; i < instructions.size(); ++i) {
        const _INSTRUCTION& in = instructions[i];
        const std::int32_t a = in.operand;
        MachineOp m{Op::Hlt, a, program_->callArgs[i]};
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
    code.back() = {Op::Hlt, 0, 0};  // a program always ends in HLT
    const std::vector<MachineOp> fast = FuseSequences(code);

    // Raw pointers to the two forms of the code, so that a dispatch reads no vector.
    const MachineOp* const fastOps = fast.data();
    const MachineOp* const plainOps = code.data();
    _SYMBOL_ENTRY* const syms = symbols.data();
    std::int32_t* const st = stack_.data();
    constexpr auto kCap = static_cast<std::int32_t>(kStackSize);
    // The loop counts down to its next check: the pump every kPumpInterval
    // instructions, and the instruction limit, checked exactly when it comes sooner.
    const std::uint64_t limit = instructionLimit_;
    std::uint64_t executed = 0;  // instructions run before the current stretch
    const auto stretch = [&]() -> std::uint32_t {
        if (limit == 0 || limit - executed >= kPumpInterval) return kPumpInterval;
        return static_cast<std::uint32_t>(limit - executed) + 1;
    };
    std::uint32_t period = stretch();
    std::uint32_t untilPump = period;
    std::int32_t ip = 0;
    std::int32_t h = 0;  // stack height
    const auto need = [&](std::int32_t n) {
        if (h < n) {
            sp_ = h;
            RaiseRuntimeError("运行时错误: 堆栈不一致");
        }
    };
    const auto room = [&]() {
        if (h >= kCap) {
            sp_ = h;
            RaiseRuntimeError(FormatMessage("运行时错误: 堆栈溢出(超过%d个值)",
                                            {static_cast<std::int32_t>(kStackSize)}));
        }
    };
    const auto divisorCheck = [&]() {
        if (st[h - 1] == 0) {
            sp_ = h;
            pc_ = ip;
            RaiseRuntimeError("运行时错误: 除数为0");
        }
    };
    // Dispatch: with GCC and Clang every operation ends by jumping straight to the next
    // one's code (labels as values), so each has its own branch to predict; elsewhere
    // every operation goes back to one `switch`. Both count the instruction and check
    // the stop request before every instruction. Defining BAZI_PORTABLE_DISPATCH builds
    // the `switch` form with GCC and Clang too, so that it can be tested there.
    const MachineOp* op = nullptr;
#if defined(__GNUC__) && !defined(BAZI_PORTABLE_DISPATCH)
#define BAZI_OP(X) \
    case Op::X:    \
        L_##X
    static const void* const kLabels[] = {
        &&L_Hlt,         &&L_Lit,      &&L_LodInt,    &&L_SavInt,    &&L_SavText,  &&L_Drop,
        &&L_Eq,          &&L_Ne,       &&L_Lt,        &&L_Le,        &&L_Gt,       &&L_Ge,
        &&L_Neg,         &&L_Add,      &&L_Sub,       &&L_Mul,       &&L_Div,      &&L_Mod,
        &&L_Or,          &&L_And,      &&L_Not,       &&L_Jmp,       &&L_Jpc,      &&L_Sys,
        &&L_BadOperator, &&L_EqJpc,    &&L_NeJpc,     &&L_LtJpc,     &&L_LeJpc,    &&L_GtJpc,
        &&L_GeJpc,       &&L_AddSav,   &&L_AddSavJmp, &&L_LodModLit, &&L_EqTopJpc, &&L_NeTopJpc,
        &&L_LtTopJpc,    &&L_LeTopJpc, &&L_GtTopJpc,  &&L_GeTopJpc,  &&L_EqModJpc, &&L_NeModJpc,
        &&L_LtModJpc,    &&L_LeModJpc, &&L_GtModJpc,  &&L_GeModJpc,
    };
    static_assert(std::size(kLabels) == static_cast<std::size_t>(Op::GeModJpc) + 1);
#define BAZI_GO(OPERATION)                               \
    do {                                                 \
        op = (OPERATION);                                \
        goto* kLabels[static_cast<std::size_t>(op->op)]; \
    } while (false)
#define BAZI_DISPATCH()                   \
    do {                                  \
        if (--untilPump == 0) goto pump;  \
        if (stopRequested_) goto stopped; \
        op = &fastOps[ip];                \
        BAZI_GO(op);                      \
    } while (false)
#else
#define BAZI_OP(X) case Op::X
#define BAZI_GO(OPERATION) \
    do {                   \
        op = (OPERATION);  \
        goto dispatch;     \
    } while (false)
#define BAZI_DISPATCH() goto top
#endif
// The next instruction; a fused sequence's first instruction run alone; the end.
#define BAZI_NEXT()      \
    do {                 \
        ++ip;            \
        BAZI_DISPATCH(); \
    } while (false)
#define BAZI_ALONE() BAZI_GO(&plainOps[ip])
#define BAZI_END_IF_HLT()             \
    if (plainOps[ip].op == Op::Hlt) { \
        pc_ = ip;                     \
        sp_ = h;                      \
        return;                       \
    }

    BAZI_DISPATCH();  // the first instruction
#if defined(__GNUC__) && !defined(BAZI_PORTABLE_DISPATCH)
pump:
#else
top:
    if (--untilPump != 0) goto checked;
#endif
    executed += period - 1;
    if (limit != 0 && executed >= limit) {
        sp_ = h;
        pc_ = ip;
        RaiseRuntimeError("运行时错误: 超过指令上限(" + std::to_string(limit) + "条)");
    }
    executed += 1;
    if (period == kPumpInterval && pump_ && !pump_()) stopRequested_ = true;
    period = stretch();
    untilPump = period;
#if !defined(__GNUC__) || defined(BAZI_PORTABLE_DISPATCH)
checked:
#endif
    if (stopRequested_) goto stopped;
    op = &fastOps[ip];
#if !defined(__GNUC__) || defined(BAZI_PORTABLE_DISPATCH)
dispatch:
#endif
    switch (op->op) {
        BAZI_OP(Hlt) : pc_ = ip;
        sp_ = h;
        return;
        BAZI_OP(Lit) : room();
        st[h++] = op->a;
        BAZI_NEXT();
        BAZI_OP(LodInt) : room();
        st[h++] = syms[static_cast<std::size_t>(op->a)].value;
        BAZI_NEXT();
        BAZI_OP(SavInt) : need(1);
        syms[static_cast<std::size_t>(op->a)].value = st[--h];
        BAZI_NEXT();
        BAZI_OP(SavText) : {
            need(1);
            const std::int32_t v = st[--h];
            if (v != op->a) syms[static_cast<std::size_t>(op->a)].text = TextOfSymbol(v);
            BAZI_NEXT();
        }
        BAZI_OP(Drop) : need(1);
        --h;
        BAZI_NEXT();
#define BAZI_BINARY(OP, EXPR)             \
    BAZI_OP(OP) : {                       \
        need(2);                          \
        const std::int32_t y = st[--h];   \
        const std::int32_t x = st[h - 1]; \
        st[h - 1] = (EXPR);               \
        BAZI_NEXT();                      \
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
        BAZI_OP(Div) : BAZI_OP(Mod) : {
            need(2);
            divisorCheck();
            const std::int32_t y = st[--h];
            const std::int32_t x = st[h - 1];
            // The one quotient that does not fit, INT_MIN / -1, wraps to INT_MIN;
            // its remainder is 0.
            if (y == -1)
                st[h - 1] = op->op == Op::Div ? Wrap(0u - Bits(x)) : 0;
            else
                st[h - 1] = op->op == Op::Div ? x / y : x % y;
            BAZI_NEXT();
        }
        BAZI_OP(Neg) : need(1);
        st[h - 1] = Wrap(0u - Bits(st[h - 1]));
        BAZI_NEXT();
        BAZI_OP(Not) : need(1);
        st[h - 1] = st[h - 1] == 0 ? 1 : 0;
        BAZI_NEXT();
        BAZI_OP(Jmp) : ip = op->a;
        BAZI_END_IF_HLT()
        BAZI_DISPATCH();
        BAZI_OP(Jpc) : need(1);
        ip = st[--h] != 0 ? ip + 1 : op->a;
        BAZI_END_IF_HLT()
        BAZI_DISPATCH();
        BAZI_OP(Sys) : pc_ = ip;
        sp_ = h;
        CallBuiltin(op->a, op->b);
        h = sp_;
        BAZI_NEXT();
        BAZI_OP(BadOperator) : BAZI_NEXT();
        // A fused sequence runs as one step when the pump and the instruction
        // limit fall after it and its pushes fit the stack; otherwise its first
        // instruction runs alone, so that counts and errors are exact.
// A fused compare-and-jump of LENGTH instructions that may run as one step when
// FITS holds; TAKE reads the compared value, Y the constant it is compared with.
#define BAZI_FUSED_JUMP(OP, LENGTH, FITS, TAKE, Y, EXPR)              \
    BAZI_OP(OP) : {                                                   \
        if (untilPump < LENGTH || !(FITS)) BAZI_ALONE();              \
        untilPump -= LENGTH - 1;                                      \
        const std::int32_t x = TAKE;                                  \
        const std::int32_t y = Y;                                     \
        ip = (EXPR) ? ip + static_cast<std::int32_t>(LENGTH) : op->c; \
        BAZI_END_IF_HLT()                                             \
        BAZI_DISPATCH();                                              \
    }
#define BAZI_VARIABLE_JUMP(OP, EXPR)                                                              \
    BAZI_FUSED_JUMP(OP, kFusedLength, h <= kCap - 2, syms[static_cast<std::size_t>(op->a)].value, \
                    op->b, EXPR)
#define BAZI_TOP_JUMP(OP, EXPR) \
    BAZI_FUSED_JUMP(OP, kFusedTopLength, h >= 1 && h <= kCap - 1, st[--h], op->b, EXPR)
#define BAZI_MODULO_JUMP(OP, EXPR)                         \
    BAZI_FUSED_JUMP(OP, kFusedModuloLength, h <= kCap - 2, \
                    syms[static_cast<std::size_t>(op->a)].value % op->b, op->d, EXPR)
// The six comparisons of one kind of fused jump.
#define BAZI_EACH_COMPARISON(JUMP, KIND) \
    JUMP(Eq##KIND, x == y)               \
    JUMP(Ne##KIND, x != y)               \
    JUMP(Lt##KIND, x < y) JUMP(Le##KIND, x <= y) JUMP(Gt##KIND, x > y) JUMP(Ge##KIND, x >= y)
        BAZI_EACH_COMPARISON(BAZI_VARIABLE_JUMP, Jpc)
        BAZI_EACH_COMPARISON(BAZI_TOP_JUMP, TopJpc)
        BAZI_EACH_COMPARISON(BAZI_MODULO_JUMP, ModJpc)
#undef BAZI_EACH_COMPARISON
#undef BAZI_MODULO_JUMP
#undef BAZI_TOP_JUMP
#undef BAZI_VARIABLE_JUMP
#undef BAZI_FUSED_JUMP
        BAZI_OP(AddSavJmp) : if (untilPump < kFusedLoopLength || h > kCap - 2) BAZI_ALONE();
        untilPump -= kFusedLoopLength - 1;
        syms[static_cast<std::size_t>(op->c)].value =
            Wrap(Bits(syms[static_cast<std::size_t>(op->a)].value) + Bits(op->d));
        ip = op->b;
        BAZI_END_IF_HLT()
        BAZI_DISPATCH();
        BAZI_OP(LodModLit) : if (untilPump < kFusedTopLength || h > kCap - 2) BAZI_ALONE();
        untilPump -= kFusedTopLength - 1;
        st[h++] = syms[static_cast<std::size_t>(op->a)].value % op->b;
        ip += static_cast<std::int32_t>(kFusedTopLength);
        BAZI_DISPATCH();
        BAZI_OP(AddSav) : if (untilPump < kFusedLength || h > kCap - 2) BAZI_ALONE();
        untilPump -= kFusedLength - 1;
        syms[static_cast<std::size_t>(op->c)].value =
            Wrap(Bits(syms[static_cast<std::size_t>(op->a)].value) + Bits(op->b));
        ip += static_cast<std::int32_t>(kFusedLength);
        BAZI_DISPATCH();
    }
#undef BAZI_END_IF_HLT
#undef BAZI_ALONE
#undef BAZI_NEXT
#undef BAZI_DISPATCH
#undef BAZI_GO
#undef BAZI_OP
stopped:
    pc_ = ip;
    sp_ = h;
}
#if defined(__GNUC__) && !defined(BAZI_PORTABLE_DISPATCH)
#pragma GCC diagnostic pop
#endif

}  // namespace bazi::script
