#pragma once
// The seam between the script interpreter (CParser) and what the scripts can reach:
// the table of built-in functions and the message output. The interpreter knows
// nothing about charts or windows; a concrete callback (MBaZiParser) supplies both.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace bazi::script {

class CParser;
class CCallbackBase;

// One argument of a built-in: an integer for signature letter 'i', the text of a
// string symbol (UTF-8) for 's'.
struct BuiltinArg {
    std::int32_t number = 0;
    std::string_view text;
};

// The result of a built-in: `number` for an 'i' result, `text` (UTF-8) for 's'.
struct BuiltinResult {
    std::int32_t number = 0;
    std::string text;
};

// A built-in receives the callback object and its arguments in signature order.
using BuiltinFunction = BuiltinResult (*)(CCallbackBase& callback,
                                          std::span<const BuiltinArg> args);

// One entry of the built-in table; the table ends with an entry whose function is null.
struct BuiltinEntry {
    std::uint8_t id;           // the built-in's index in SymbolNames
    BuiltinFunction function;  // null ends the table
    const char* signature;     // result letter, '@', one letter per argument: "i@ss"
};

class CCallbackBase {
  public:
    virtual ~CCallbackBase() = default;

    // The first entry of the built-in table.
    virtual const BuiltinEntry* GetBuiltinTable() = 0;
    // One line of message output (load, compile and run notices and errors).
    virtual void PrintMessage(std::string_view line) { (void)line; }

    // The parser that uses this object; set by the CParser constructor.
    CParser* parser = nullptr;
};

}  // namespace bazi::script
