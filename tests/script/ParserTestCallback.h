#pragma once
// A small callback for the engine's own tests: a handful of built-ins over a text
// output, a call counter and hooks, and the messages kept as lines.
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "script/CCallbackBase.h"
#include "script/CParser.h"

namespace bazi::script::test {

class TestCallback : public CCallbackBase {
  public:
    const BuiltinEntry* GetBuiltinTable() override { return table; }
    void PrintMessage(std::string_view line) override { messages.emplace_back(line); }

    const BuiltinEntry* table = kTable;
    std::vector<std::string> messages;
    std::string output;
    int calls = 0;                          // calls of 随机数
    std::function<void()> onCall;           // run by 随机数, after counting
    std::vector<std::int32_t> lastNumbers;  // arguments of the last 公历 call
    std::vector<std::string> lastTexts;     // arguments of the last 性别 call

    static TestCallback& Of(CCallbackBase& c) { return static_cast<TestCallback&>(c); }

    static BuiltinResult Print(CCallbackBase& c, std::span<const BuiltinArg> a) {
        Of(c).output += a[0].text;
        Of(c).output += "\r\n";
        return {};
    }
    static BuiltinResult Append(CCallbackBase& c, std::span<const BuiltinArg> a) {
        Of(c).output += a[0].text;
        return {};
    }
    static BuiltinResult PrintNumber(CCallbackBase& c, std::span<const BuiltinArg> a) {
        Of(c).output += std::to_string(a[0].number) + " ";
        return {};
    }
    static BuiltinResult SameText(CCallbackBase&, std::span<const BuiltinArg> a) {
        return {a[0].text == a[1].text ? 1 : 0, {}};
    }
    static BuiltinResult Count(CCallbackBase& c, std::span<const BuiltinArg>) {
        TestCallback& t = Of(c);
        const int n = t.calls++;
        if (t.onCall) t.onCall();
        return {n, {}};
    }
    static BuiltinResult Stem(CCallbackBase&, std::span<const BuiltinArg> a) {
        static const char* const kStems[] = {"癸", "甲", "乙", "丙", "丁",
                                             "戊", "己", "庚", "辛", "壬"};
        const std::int32_t n = a[0].number < 0 ? 0 : a[0].number % 10;
        return {0, kStems[n]};
    }
    static BuiltinResult Numbers(CCallbackBase& c, std::span<const BuiltinArg> a) {
        Of(c).lastNumbers.clear();
        for (const BuiltinArg& x : a) Of(c).lastNumbers.push_back(x.number);
        return {static_cast<std::int32_t>(a.size()), {}};
    }
    static BuiltinResult Texts(CCallbackBase& c, std::span<const BuiltinArg> a) {
        Of(c).lastTexts.clear();
        for (const BuiltinArg& x : a) Of(c).lastTexts.emplace_back(x.text);
        return {0, "结果"};
    }
    static BuiltinResult Nothing(CCallbackBase&, std::span<const BuiltinArg>) { return {}; }

    // Ids are the indexes of the names in SymbolNames.
    static constexpr BuiltinEntry kTable[] = {
        {41, Print, "i@s"},        // 输出
        {42, Append, "i@s"},       // 连接输出
        {43, PrintNumber, "i@i"},  // 输出数字
        {45, SameText, "i@ss"},    // 文字比较
        {48, Count, "i@"},         // 随机数
        {49, Stem, "s@i"},         // 天干
        {50, Nothing, "s"},        // 地支: a signature without arguments' part
        {51, Nothing, "i@x"},      // 五行: an argument letter that is neither i nor s
        {54, Numbers, "i@iii"},    // 公历: three numbers
        {57, Texts, "s@sis"},      // 性别: text, number, text
        {41, Nothing, "i@"},       // a second entry for 输出 is never used
        {0, nullptr, nullptr},
    };
};

// Loads, tokenizes and compiles a script held in memory.
inline bool CompileText(CParser& parser, std::string_view source) {
    if (!parser.LoadScriptText(source)) return false;
    parser.Tokenize();
    return parser.Compile();
}

}  // namespace bazi::script::test
