// bazi script check FILE...: compiles scripts of the interpretation language and
// prints the engine's messages. Running scripts over a chart comes with the chart
// engine.
#include <string>

#include "cli/Commands.h"
#include "script/CParser.h"
#include "script/MBaZiParser.h"

namespace bazi::cli {

namespace {

constexpr const char* kScriptHelp =
    "用法: bazi script check FILE...\n"
    "  对解释语言脚本做语法检查，打印检查信息；有脚本未通过时退出码为1。\n";

}  // namespace

int RunScript(const Args& args, std::ostream& out, std::ostream& err) {
    if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
        out << kScriptHelp;
        return kExitOk;
    }
    if (args.size() < 2 || args[0] != "check") {
        err << kScriptHelp;
        return kExitUsage;
    }
    script::MBaZiParser callback;
    script::CParser parser(callback);
    bool allPassed = true;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::size_t before = callback.messages().size();
        bool passed = parser.LoadScript(args[i]);
        if (passed) {
            parser.Tokenize();
            passed = parser.Compile();
        }
        for (std::size_t m = before; m < callback.messages().size(); ++m) {
            std::string line = callback.messages()[m];
            while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
            (passed ? out : err) << line << "\n";
        }
        allPassed = allPassed && passed;
    }
    return allPassed ? kExitOk : kExitRefused;
}

}  // namespace bazi::cli
