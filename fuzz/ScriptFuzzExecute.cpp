// Compiles arbitrary bytes as a script and runs what compiles, with a bounded number
// of instructions: the pump hook ends the run after a fixed number of calls. Checks
// that nothing crashes, the run ends in one of its defined ways and the stack height
// stays inside the stack.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>

#include "script/CCallbackBase.h"
#include "script/CParser.h"
#include "text/GbText.h"

namespace {

using namespace bazi::script;

void check(bool condition) {
    if (!condition) std::abort();
}

constexpr int kMaxPumps = 16;                  // pumps per run: 16 * 4096 instructions
constexpr std::size_t kMaxOutputBytes = 4096;  // output kept per run

class Callback : public CCallbackBase {
  public:
    const BuiltinEntry* GetBuiltinTable() override { return kTable; }
    void PrintMessage(std::string_view line) override {
        check(bazi::text::gbWidth(line) <= kMessageBytes);
    }
    void Append(std::string_view s) {
        if (output.size() < kMaxOutputBytes) output += s.substr(0, kMaxOutputBytes);
    }
    std::string output;

  private:
    static Callback& Of(CCallbackBase& c) { return static_cast<Callback&>(c); }
    static BuiltinResult Print(CCallbackBase& c, std::span<const BuiltinArg> a) {
        Of(c).Append(a[0].text);
        return {};
    }
    static BuiltinResult Number(CCallbackBase& c, std::span<const BuiltinArg> a) {
        Of(c).Append(std::to_string(a[0].number));
        return {a[0].number, {}};
    }
    static BuiltinResult Count(CCallbackBase& c, std::span<const BuiltinArg>) {
        return {static_cast<std::int32_t>(Of(c).output.size()), {}};
    }
    static BuiltinResult Same(CCallbackBase&, std::span<const BuiltinArg> a) {
        return {a[0].text == a[1].text ? 1 : 0, {}};
    }
    static BuiltinResult Join(CCallbackBase&, std::span<const BuiltinArg> a) {
        std::string s(a[0].text.substr(0, 100));
        s += a[2].text.substr(0, 100);
        return {a[1].number, s};
    }
    static BuiltinResult Stop(CCallbackBase& c, std::span<const BuiltinArg> a) {
        if (a[0].number == 12345 && c.parser != nullptr) c.parser->Stop();
        return {};
    }
    static constexpr BuiltinEntry kTable[] = {
        {41, Print, "i@s"}, {42, Print, "i@s"},  {43, Number, "i@i"},
        {45, Same, "i@ss"}, {49, Join, "s@sis"}, {50, Stop, "i@i"},
        {51, Count, "i@"},  {52, Number, "s"},   {0, nullptr, nullptr},
    };
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view source(reinterpret_cast<const char*>(data), size);
    Callback callback;
    CParser parser(callback);
    if (!parser.LoadScriptText(source)) return 0;
    parser.Tokenize();
    if (!parser.Compile()) {
        check(parser.Execute() == ExecuteResult::NotCompiled);
        return 0;
    }
    int pumps = 0;
    parser.SetPumpHook([&pumps] { return ++pumps < kMaxPumps; });
    const ExecuteResult result = parser.Execute();
    check(result != ExecuteResult::NotCompiled);
    check(parser.StackHeight() >= 0 &&
          parser.StackHeight() <= static_cast<std::int32_t>(kStackSize));
    check((result == ExecuteResult::Finished) == (parser.StackHeight() == 0) ||
          result == ExecuteResult::Stopped || result == ExecuteResult::Error);
    return 0;
}
