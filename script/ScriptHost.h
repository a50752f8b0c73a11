#pragma once
// What the script built-ins need from the program around them: an input box for
// 输入 and 输入数字, and a list the messages go to. The desktop program implements
// both with widgets; the command line answers input from a stream.
#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace bazi::script {

// A one-line input box with OK and Cancel.
class InputHost {
  public:
    virtual ~InputHost() = default;
    // The typed value on OK (possibly empty), nothing on Cancel.
    virtual std::optional<std::string> AskLine(std::string_view caption,
                                               std::string_view prompt) = 0;
};

// Where the messages of loading, compiling and running go, one line each.
class MessageList {
  public:
    virtual ~MessageList() = default;
    virtual void AddLine(std::string_view line) = 0;
    virtual void Clear() = 0;
};

// Where script output goes as it is produced, in pieces of UTF-8 text with "\r\n"
// line ends (a line end may be split between two pieces).
class OutputSink {
  public:
    virtual ~OutputSink() = default;
    virtual void Write(std::string_view text) = 0;
};

// Input from a text stream: the prompt goes to `out`, one line is read from `in`;
// the end of the input counts as Cancel.
class StreamInputHost : public InputHost {
  public:
    StreamInputHost(std::istream& in, std::ostream& out) : in_(in), out_(out) {}

    std::optional<std::string> AskLine(std::string_view caption, std::string_view prompt) override {
        out_ << caption << ": " << prompt << std::endl;
        std::string line;
        if (!std::getline(in_, line)) return std::nullopt;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        return line;
    }

  private:
    std::istream& in_;
    std::ostream& out_;
};

}  // namespace bazi::script
