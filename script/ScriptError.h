#pragma once
// The script engine's own error and the formatting of its messages, shared by the
// three phases: loading and lexing (CLexer), compiling (CParser) and running
// (CInterpreter). Each phase throws ScriptError from one function of its own, and
// the operation that started the phase catches it and sends its message on.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>

namespace bazi::script {

inline constexpr std::size_t kMessageBytes = 4095;  // GB bytes of one message

// The engine's own error: a message already formatted and cut to kMessageBytes.
class ScriptError : public std::runtime_error {
  public:
    explicit ScriptError(const std::string& message) : std::runtime_error(message) {}
};

// One argument of a message format: a number for %d, a text for %s.
struct MessageArg {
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
std::string FormatMessage(std::string_view format, std::initializer_list<MessageArg> args);

}  // namespace bazi::script
