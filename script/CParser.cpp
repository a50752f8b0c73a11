/*
 * Compiles a script's token list into instructions in one pass and guards the steps around it:
 * load, tokenize, compile and execute, in that order. Loading only stores the source, so Tokenize
 * must run before Compile. The grammar methods look at currentKind, consume tokens through Advance
 * and Expect, and emit operands before their operator, as a stack machine needs. Variables, string
 * literals and text results share one symbol table, whose indexes serve as instruction operands.
 * An error in the grammar throws up to Compile, which leaves the program marked as not runnable.
 */
#include "script/CParser.h"

#include <optional>

namespace bazi::script {
namespace {

namespace tk = TokenKind;

// A number token's text read as a signed decimal integer up to its first byte that is
// no digit ("3.7" gives 3). Values past 32 bits wrap around.
std::int32_t DecimalValue(std::string_view text) {
    std::size_t i = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (negative) i = 1;
    // Unsigned arithmetic makes an overflow wrap: "4294967297" gives 1. The sign is applied last,
    // so "-12" builds 12 and then takes 0 - 12. Text that has no digit where one is expected gives
    // 0.
    std::uint32_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = value * 10u + static_cast<std::uint32_t>(text[i] - '0');
    if (negative) value = 0u - value;
    return static_cast<std::int32_t>(value);
}

constexpr std::string_view kEntryName = "解释程序";

}  // namespace

// ---- construction -------------------------------------------------------------------

CParser::CParser(CCallbackBase& callback) : callback_(callback), interpreter_(callback) {
    callback_.parser = this;
    interpreter_.LoadBuiltins();
}

// ---- errors and messages ------------------------------------------------------------

void CParser::Print(std::string_view message) const {
    callback_.PrintMessage(message);
}

void CParser::RaiseCompileError(std::string message) const {
    throw ScriptError(message);
}

// ---- loading and lexing -------------------------------------------------------------

void CParser::ResetProgram() {
    lexer_.Clear();
    program_.symbols.clear();
    program_.instructions.clear();
    program_.callArgs.clear();
    interpreter_.ClearStop();
    // Until a Compile of the new source succeeds, Execute answers NotCompiled.
    compiled_ = false;
    compileFailed = false;
}

// Sends the refusal itself, so a caller that gets true has only to return false.
bool CParser::RefuseWhileRunning() const {
    if (Running()) Print("解释程序运行中，不能载入或编译脚本。");
    return Running();
}

bool CParser::LoadScript(const std::filesystem::path& fileName) {
    if (RefuseWhileRunning()) return false;
    try {
        // Reading comes before ResetProgram: when it throws, the earlier source, tokens and
        // compiled program are still in place.
        const std::string text = CLexer::ReadScriptFile(fileName);
        Print(FormatMessage("脚本: %s\r\n", {fileName.string()}));
        ResetProgram();
        lexer_.SetSource(text);
        return true;
    } catch (const ScriptError& e) {
        Print(e.what());
        return false;
    }
}

bool CParser::LoadScriptText(std::string_view text) {
    if (RefuseWhileRunning()) return false;
    try {
        // Checked before the reset, so a refused text leaves the earlier program as it was.
        CLexer::CheckScriptSize(text);
        ResetProgram();
        lexer_.SetSource(text);
        return true;
    } catch (const ScriptError& e) {
        Print(e.what());
        return false;
    }
}

void CParser::TakeLexerState() {
    tokenText = lexer_.Text();
    tokenKind = lexer_.Kind();
}

void CParser::Tokenize() {
    lexer_.Tokenize();
    TakeLexerState();
}

std::uint8_t CParser::NextToken() {
    const std::uint8_t kind = lexer_.NextToken();
    TakeLexerState();
    return kind;
}

// ---- parser -------------------------------------------------------------------------

const _LEX_SYMBOL_ENTRY& CParser::CurrentToken() const {
    // Answers for an empty token list, so that compiling without tokens meets eof at once and
    // yields a single HLT. It is static because a reference to it is returned.
    static const _LEX_SYMBOL_ENTRY kEofToken{tk::kEof, {}, 1, 0};
    return cursor_ < lexer_.Tokens().size() ? lexer_.Tokens()[cursor_] : kEofToken;
}

void CParser::Advance() {
    // The look-ahead never passes the last token, which is eof.
    if (cursor_ + 1 < lexer_.Tokens().size()) ++cursor_;
    const _LEX_SYMBOL_ENTRY& t = CurrentToken();
    currentKind = t.kind;
    currentText = t.text;
}

void CParser::Expect(std::uint8_t kind) {
    if (currentKind != kind)
        RaiseCompileError(FormatMessage("错误在第%d行: 关键字 '%s' 不匹配",
                                        {CurrentToken().line, SymbolName(kind)}));
    if (kind != tk::kEof) Advance();
}

void CParser::Emit(Opcode opcode, std::int32_t operand) {
    program_.instructions.push_back({opcode, operand});
    // callArgs runs parallel to instructions, one entry for each; ParseCall overwrites the entry
    // of its SYS. Adding an instruction by another way than Emit would shift the two lists against
    // each other.
    program_.callArgs.push_back(0);
}

void CParser::AddSymbol(std::uint8_t kind, std::string name, std::int32_t value, std::string text) {
    program_.symbols.push_back({kind, std::move(name), value, std::move(text)});
}

// Searches from the front, so of two symbols with one name the first declared wins. During a
// compile it sees only what has been added so far: a variable must be declared above its use.
std::int32_t CParser::FindSymbol(std::string_view name) const {
    for (std::size_t i = 0; i < program_.symbols.size(); ++i)
        if (program_.symbols[i].name == name) return static_cast<std::int32_t>(i);
    return -1;
}

std::int32_t CParser::InstructionCount() const {
    return static_cast<std::int32_t>(program_.instructions.size());
}

void CParser::Enter() {
    // Level 200 passes, level 201 raises. The grammar methods recurse only through levels counted
    // here, so the limit also bounds the native call stack. A throw leaves depth_ raised; Compile
    // sets it back to 0.
    if (++depth_ > kMaxNesting)
        RaiseCompileError(
            FormatMessage("错误在第%d行: 嵌套超过%d层",
                          {CurrentToken().line, static_cast<std::int32_t>(kMaxNesting)}));
}

bool CParser::Compile() {
    if (RefuseWhileRunning()) return false;
    compileFailed = false;
    compiled_ = false;
    program_.symbols.clear();
    program_.instructions.clear();
    program_.callArgs.clear();
    depth_ = 0;
    try {
        ParseProgram();
        Print("语法检查通过...");
        compiled_ = true;
        return true;
    } catch (const ScriptError& e) {
        Print(e.what());
        Print("语法检查失败...");
        // The half-built program stays in the lists, perhaps with unpatched jumps. Listing still
        // shows it, but Execute refuses it.
        compileFailed = true;
        return false;
    }
}

void CParser::ParseProgram() {
    // Slot 0 has to be taken before any declaration: a call used as a statement stores its unused
    // result there, and a variable in this place would be overwritten.
    AddSymbol(0, "@temp_nul");
    cursor_ = 0;
    currentKind = CurrentToken().kind;
    currentText = CurrentToken().text;
    for (;;) {
        if (currentKind == tk::kEof) break;
        if (currentKind == tk::kName || currentKind == tk::kVoid) {
            ParseFunction();
        } else if (currentKind == tk::kInt || currentKind == tk::kStringType) {
            // A type can open a function or a declaration, and the token after the name decides.
            // In "int 解释程序(" the bracket stands two tokens past the type; in "int a, b;" a comma
            // stands there.
            const std::size_t ahead = cursor_ + 2;
            if (ahead < lexer_.Tokens().size() && lexer_.Tokens()[ahead].kind == tk::kLeftParen) {
                ParseFunction();
            } else {
                ParseDeclaration();
                Expect(tk::kSemicolon);
            }
        } else {
            RaiseCompileError(FormatMessage("意外的标识符: %s", {currentText}));
        }
    }
    // An if or while at the very end of a body is patched to jump just past its own code. This HLT
    // gives such a jump a target and ends a run that reaches the end of the last body.
    Emit(Opcode::HLT, 0);
}

void CParser::ParseFunction() {
    if (currentKind == tk::kInt || currentKind == tk::kStringType || currentKind == tk::kVoid)
        Advance();
    // The text is tested before the kind, so a wrong name gets this message. Expect then still
    // rejects a token with the same text that is not a name, such as a string literal.
    if (currentText != kEntryName)
        RaiseCompileError(FormatMessage("解释程序开头必须有\"解释程序()\"这几个字符。", {}));
    Expect(tk::kName);
    Expect(tk::kLeftParen);
    Expect(tk::kRightParen);
    ParseBlock();
}

void CParser::ParseDeclaration() {
    const std::uint8_t type = currentKind;
    Advance();
    for (;;) {
        // Added before the kind is checked, because Expect advances and replaces currentText. If
        // the check fails, the whole compile is refused, this symbol included.
        AddSymbol(type, currentText);
        Expect(tk::kName);
        if (currentKind != tk::kComma) break;
        Advance();
    }
}

void CParser::ParseBlock() {
    Enter();
    // The loop below needs no test for eof: ParseStatement raises an error on it, so an unclosed
    // brace ends the compile.
    Expect(tk::kLeftBrace);
    while (currentKind != tk::kRightBrace) ParseStatement();
    Expect(tk::kRightBrace);
    Leave();
}

void CParser::ParseBody() {
    if (currentKind == tk::kLeftBrace) {
        ParseBlock();  // the block is the body's level
        return;
    }
    Enter();
    ParseStatement();
    Leave();
}

void CParser::ParseStatement() {
    switch (currentKind) {
        case tk::kName: {
            const std::string target = currentText;
            Advance();
            if (currentKind == tk::kAssign) {
                Advance();
                ParseExpression();
                Expect(tk::kSemicolon);
                // The target is looked up after the expression, so an error inside the expression
                // is reported first. "x = 1;" gives LIT 1 and then SAV with the slot of x.
                const std::int32_t n = FindSymbol(target);
                if (n < 0) RaiseCompileError(FormatMessage("没有这个标识符: %s", {target}));
                Emit(Opcode::SAV, n);
            } else if (currentKind == tk::kLeftParen) {
                ParseCall();
                // ParseCall opens with a LIT for the result even when the built-in only prints;
                // this SAV takes that value off the stack again.
                Emit(Opcode::SAV, 0);
                Expect(tk::kSemicolon);
            }
            break;
        }
        case tk::kLeftBrace:
            ParseBlock();
            break;
        case tk::kWhile: {
            // Taken before the condition, so that each round tests it anew. With the condition at
            // 5 to 7, JPC sits at 8, a body at 9 to 12 and JMP 5 at 13; the JPC operand is then
            // patched to 14.
            const std::int32_t start = InstructionCount();
            Advance();
            Expect(tk::kLeftParen);
            ParseExpression();
            Expect(tk::kRightParen);
            const std::int32_t j = InstructionCount();
            Emit(Opcode::JPC, 0);
            ParseBody();
            Emit(Opcode::JMP, start);
            program_.instructions[static_cast<std::size_t>(j)].operand = InstructionCount();
            break;
        }
        case tk::kIf: {
            Advance();
            Expect(tk::kLeftParen);
            ParseExpression();
            Expect(tk::kRightParen);
            const std::int32_t j = InstructionCount();
            Emit(Opcode::JPC, 0);
            ParseBody();
            // With JPC at 3 and a body at 4 to 5, this JMP sits at 6 and JPC is patched to 7. An
            // else at 7 to 8 makes the JMP operand 9; without an else it is 7 as well.
            const std::int32_t k = InstructionCount();
            Emit(Opcode::JMP, 0);
            program_.instructions[static_cast<std::size_t>(j)].operand = InstructionCount();
            // A nested if has already taken its own else inside ParseBody, so an else belongs to
            // the nearest if.
            if (currentKind == tk::kElse) {
                Advance();
                ParseBody();
            }
            program_.instructions[static_cast<std::size_t>(k)].operand = InstructionCount();
            break;
        }
        case tk::kReturn:
            Advance();
            Expect(tk::kSemicolon);
            // A return carries no value and ends the program, not just the function.
            Emit(Opcode::HLT, 0);
            break;
        default:
            // Also reached by eof, by a lone ";" and by a declaration, which is accepted only
            // outside functions.
            RaiseCompileError(FormatMessage("语句错误。", {}));
    }
}

void CParser::ParseExpression() {
    ParseSimpleExpression();
    // Relies on the comparison kinds being numbered without a gap from kEqual to kGreaterEqual. At
    // most one comparison is taken: in "x = a < b < c;" the second "<" is left over and fails the
    // Expect for the semicolon.
    if (currentKind >= tk::kEqual && currentKind <= tk::kGreaterEqual) {
        const std::uint8_t op = currentKind;
        Advance();
        ParseSimpleExpression();
        Emit(Opcode::OPR, op);
    }
}

void CParser::ParseSimpleExpression() {
    ParseTerm();
    // "Or" ranks with plus and minus, above the comparisons. Two comparisons joined by it
    // therefore need parentheses around each.
    while (currentKind == tk::kPlus || currentKind == tk::kMinus || currentKind == tk::kOr) {
        const std::uint8_t op = currentKind;
        Advance();
        ParseTerm();
        // Emitting inside the loop groups from the left: 8 - 3 - 2 becomes LIT 8, LIT 3, OPR, LIT
        // 2, OPR, which is 3.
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
        // No jump is emitted between the operands, so the right side of an "and" is evaluated
        // whatever the left side gave; the same holds for "or".
        Emit(Opcode::OPR, op);
    }
}

void CParser::ParseFactor() {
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
            // The literal is pushed as the index of its symbol, not as text. Equal literals at two
            // places get two slots.
            const auto n = static_cast<std::int32_t>(program_.symbols.size());
            AddSymbol(tk::kStringType, "@temp_string", 0, currentText);
            Emit(Opcode::LIT, n);
            Advance();
            break;
        }
        case tk::kLeftParen:
            Enter();
            Advance();
            ParseExpression();
            Expect(tk::kRightParen);
            Leave();
            break;
        case tk::kPlus:
            Enter();
            Advance();
            // A sign takes just the next factor, so in -a * b the negation comes before the
            // product.
            ParseFactor();
            Leave();
            break;
        case tk::kMinus:
            Enter();
            Advance();
            ParseFactor();
            Emit(Opcode::OPR, tk::kNegate);
            Leave();
            break;
        case tk::kNot:
            Enter();
            Advance();
            // Unlike a sign, "not" takes a whole expression: !a == b compiles as !(a == b).
            ParseExpression();
            Emit(Opcode::OPR, tk::kNot);
            Leave();
            break;
        default:
            RaiseCompileError(FormatMessage("这个符号匹配错误: %s", {currentText}));
    }
}

void CParser::ParseCall() {
    // The "(" carries the text of the name before it.
    const std::string name = currentText;
    const std::optional<std::uint8_t> id = FindBuiltinId(name);
    if (!id) RaiseCompileError(FormatMessage("这个命理函数匹配错误: %s", {name}));
    if (!interpreter_.HasBuiltinTable())
        RaiseCompileError(FormatMessage("命理函数载入失败，请重新启动软件。", {}));
    const CInterpreter::BuiltinSlot& slot = interpreter_.Builtin(*id);
    if (slot.entry == nullptr)
        RaiseCompileError(FormatMessage("%s: 这个命理函数错误", {SymbolName(*id)}));
    // The result's place is pushed before the arguments: a fresh symbol slot for a text, 0 for a
    // number. Each call that returns text gets its own slot.
    if (slot.returnsText) {
        const auto n = static_cast<std::int32_t>(program_.symbols.size());
        AddSymbol(tk::kStringType, "@temp_" + name);
        Emit(Opcode::LIT, n);
    } else {
        Emit(Opcode::LIT, 0);
    }
    Enter();
    Expect(tk::kLeftParen);
    std::int32_t written = 0;
    while (currentKind != tk::kRightParen) {
        ParseExpression();
        ++written;
        if (currentKind != tk::kComma) break;
        Advance();
    }
    Expect(tk::kRightParen);
    Leave();
    Emit(Opcode::SYS, *id);
    // SYS is the last instruction here, so back() is its entry; nested calls have filled their
    // own. A numeric built-in called with (1, 2) gives LIT 0, LIT 1, LIT 2, SYS, with 2 recorded.
    // The count is not compared with the signature here.
    program_.callArgs.back() = written;
}

// ---- running ------------------------------------------------------------------------

ExecuteResult CParser::Execute() {
    if (Running()) return ExecuteResult::Busy;
    if (compileFailed || !compiled_ || program_.instructions.empty())
        return ExecuteResult::NotCompiled;
    // The instructions no longer refer to tokens. Compiling again after this needs a new Tokenize,
    // while running again does not.
    lexer_.ReleaseTokens();
    return interpreter_.Execute(program_);
}

// ---- listing ------------------------------------------------------------------------

std::string CParser::Listing() const {
    std::string out;
    for (std::size_t i = 0; i < program_.instructions.size(); ++i) {
        out += std::to_string(i);
        out += ' ';
        out += OpcodeName(program_.instructions[i].opcode);
        out += ' ';
        out += std::to_string(program_.instructions[i].operand);
        out += '\n';
    }
    return out;
}

}  // namespace bazi::script
