// Feeds arbitrary bytes to the script lexer and compiler and checks what must hold
// for any input: nothing crashes, the token list ends in its one eof token, every
// message fits its buffer, and a program that compiles ends in HLT with every jump
// inside it and every symbol operand naming a symbol.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "script/CCallbackBase.h"
#include "script/CParser.h"
#include "text/GbText.h"

namespace {

using namespace bazi::script;

void check(bool condition) {
    if (!condition) std::abort();
}

BuiltinResult Zero(CCallbackBase&, std::span<const BuiltinArg>) {
    return {};
}
BuiltinResult Text(CCallbackBase&, std::span<const BuiltinArg>) {
    return {0, "甲"};
}

constexpr BuiltinEntry kTable[] = {
    {41, Zero, "i@s"}, {43, Zero, "i@i"},     {45, Zero, "i@ss"},
    {49, Text, "s@i"}, {0, nullptr, nullptr},
};

class Callback : public CCallbackBase {
  public:
    const BuiltinEntry* GetBuiltinTable() override { return kTable; }
    void PrintMessage(std::string_view line) override {
        check(bazi::text::gbWidth(line) <= kMessageBytes);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view source(reinterpret_cast<const char*>(data), size);
    Callback callback;
    CParser parser(callback);
    check(parser.LoadScriptText(source));
    parser.Tokenize();
    const auto& tokens = parser.Tokens();
    check(!tokens.empty() && tokens.back().kind == TokenKind::kEof);
    for (std::size_t i = 0; i + 1 < tokens.size(); ++i) check(tokens[i].kind != TokenKind::kEof);
    const bool ok = parser.Compile();
    check(ok == !parser.CompileFailed());
    if (!ok) return 0;
    const auto& code = parser.Instructions();
    const auto symbols = static_cast<std::int32_t>(parser.Symbols().size());
    check(!code.empty() && code.back().opcode == Opcode::HLT);
    for (const _INSTRUCTION& in : code) {
        switch (in.opcode) {
            case Opcode::JMP:
            case Opcode::JPC:
                check(in.operand >= 0 && in.operand < static_cast<std::int32_t>(code.size()));
                break;
            case Opcode::LOD:
            case Opcode::SAV:
                check(in.operand >= 0 && in.operand < symbols);
                break;
            default:
                break;
        }
    }
    return 0;
}
