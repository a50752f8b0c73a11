// bazi script check FILE...: compiles scripts of the interpretation language and
// prints the engine's messages.
//
// bazi script run FILE... [birth options]: computes the chart of the birth and runs
// the scripts over it, streaming their output to stdout and the message list to
// stderr as they come; 输入 and 输入数字 read their answers from standard input.
// --max-instructions bounds each script's run; SIGINT ends the run with exit 130.
//
// bazi script list|new|rename|delete|import: the script library of the program
// folder (or of --root DIR), the commands of the script page without their dialogs.
#include <signal.h>

#include <charconv>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <iostream>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "chart/CBaZiEx.h"
#include "cli/ChartArgs.h"
#include "cli/Commands.h"
#include "cli/Json.h"
#include "report/ReportDriver.h"
#include "script/CParser.h"
#include "script/MBaZiParser.h"
#include "script/MScriptManage.h"
#include "script/ScriptHost.h"
#include "script/ScriptRun.h"
#include "shell/ProgramFolder.h"

namespace bazi::cli {

namespace {

constexpr const char* kScriptHelp =
    "用法: bazi script check FILE...\n"
    "  对解释语言脚本做语法检查，打印检查信息；有脚本未通过时退出码为1。\n"
    "      bazi script run FILE... DATE [--max-instructions N] [出生资料与预测设置]\n"
    "  按出生资料排盘，依次运行脚本：输出边运行边打印到标准输出，信息打印到标准错误；\n"
    "  输入的回答从标准输入读取。--max-instructions N：每个脚本最多执行N条指令，\n"
    "  超过时作为运行时错误结束（默认不限）。Ctrl+C 中断运行，已打印的输出保留，\n"
    "  退出码为130。\n"
    "      bazi script list [--json] [--root DIR]\n"
    "      bazi script new NAME [--root DIR]\n"
    "      bazi script rename NAME NEWNAME [--root DIR]\n"
    "      bazi script delete NAME [--root DIR]\n"
    "      bazi script import FILE [--root DIR]\n"
    "  列出、新建、改名、删除、导入程序文件夹（或 DIR）中 script/ 里的脚本。\n"
    "  脚本库文件 script.ini 损坏时改名为 script.ini.bad 保留，脚本库从空开始，\n"
    "  并列出文件夹里的脚本和导入它们的命令。\n";

// The arguments of a library command after --root and --json are taken out.
struct LibraryArgs {
    std::vector<std::string> operands;
    // Empty means the program folder is used.
    std::optional<std::string> root;
    bool json = false;
};

// Starts at 1 because args[0] is the command name. Gives nothing for a --root without a value, a
// second --root or an unknown "--" option. Operands are only collected; their number depends on
// the command and is checked by RunLibrary.
std::optional<LibraryArgs> ParseLibraryArgs(const Args& args) {
    LibraryArgs parsed;
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--root") {
            if (i + 1 >= args.size() || parsed.root) return std::nullopt;
            // Takes the next argument as it stands and steps over it, so the folder is not counted
            // as an operand.
            parsed.root = args[++i];
        } else if (args[i] == "--json") {
            parsed.json = true;
        } else if (args[i].rfind("--", 0) == 0) {
            return std::nullopt;
        } else {
            parsed.operands.push_back(args[i]);
        }
    }
    return parsed;
}

// The script folder: DIR/script for --root DIR, else that of the program folder,
// which is prepared on its first use like at the desktop program's start.
bool LibraryFolder(const LibraryArgs& args, std::filesystem::path& folder, std::string& error) {
    // With --root the program folder is neither looked up nor prepared; the path is only put
    // together here, and OpenLibrary deals with it afterwards.
    if (args.root) {
        folder = std::filesystem::path(*args.root) / "script";
        return true;
    }
    const shell::ProgramFolderResult choice =
        shell::DecideProgramFolder(shell::CurrentProgramFolderInputs(std::nullopt));
    if (!shell::PrepareProgramFolder(choice, &error)) return false;
    folder = choice.folder / "script";
    return true;
}

// The first listed slot of that name; 0 when there is none.
int SlotNamed(const script::MScriptManage& library, std::string_view name) {
    for (const auto& slot : library.Scripts()) {
        if (slot.name == name) return slot.number;
    }
    return 0;
}

// After a damaged script.ini was renamed aside: says so, and names the scripts
// still on disk with the command that lists each again.
void OfferUnlisted(const script::MScriptManage& library, const LibraryArgs& args,
                   std::ostream& err) {
    err << "脚本库文件无法读取（" << library.LoadError() << "），已改名为 "
        << library.KeptAs().string() << "，脚本库从空开始。\n";
    const auto files = library.UnlistedScripts();
    if (files.empty()) return;
    err << "文件夹里还有这些脚本，可以用下面的命令重新导入:\n";
    for (const auto& file : files) {
        err << "  bazi script import " << file.string();
        if (args.root) err << " --root " << *args.root;
        err << "\n";
    }
}

// Maps a library result to the exit status. A message may come with success too; it then goes to
// the normal output.
int Report(const script::LibraryResult& result, std::ostream& out, std::ostream& err) {
    if (!result.ok) {
        err << result.message << "\n";
        return kExitRefused;
    }
    if (!result.message.empty()) out << result.message << "\n";
    return kExitOk;
}

int RunLibrary(const Args& args, std::ostream& out, std::ostream& err) {
    const std::string& command = args[0];
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--help" || args[i] == "-h") {
            out << kScriptHelp;
            return kExitOk;
        }
    }
    const auto parsed = ParseLibraryArgs(args);
    const std::size_t operands = command == "list" ? 0 : command == "rename" ? 2 : 1;
    if (!parsed || parsed->operands.size() != operands || (parsed->json && command != "list")) {
        err << kScriptHelp;
        return kExitUsage;
    }
    std::filesystem::path folder;
    std::string error;
    script::MScriptManage library;
    if (!LibraryFolder(*parsed, folder, error) || !library.OpenLibrary(folder, &error)) {
        err << error << "\n";
        return kExitRefused;
    }
    if (!library.KeptAs().empty()) OfferUnlisted(library, *parsed, err);
    const auto& names = parsed->operands;

    if (command == "list") {
        const auto slots = library.Scripts();
        if (parsed->json) {
            std::vector<std::string> items;
            for (const auto& slot : slots)
                items.push_back(JsonObject().Add("id", slot.number).Add("name", slot.name).Str());
            out << JsonObject::Array(items.data(), items.size()) << "\n";
        } else {
            for (const auto& slot : slots) out << slot.number << "\t" << slot.name << "\n";
        }
        return kExitOk;
    }
    if (command == "new" || command == "import") {
        const auto result =
            command == "new" ? library.NewScript(names[0]) : library.ImportScript(names[0]);
        const int status = Report(result, out, err);
        if (status == kExitOk)
            out << result.slot << "\t" << result.name << "\t"
                << library.FileOf(result.name).string() << "\n";
        return status;
    }
    // rename and delete name a listed script.
    const int slot = SlotNamed(library, names[0]);
    if (slot == 0) {
        err << "找不到这个脚本: " << names[0] << "\n";
        return kExitRefused;
    }
    if (command == "delete") return Report(library.DeleteScript(slot), out, err);
    const auto result = library.RenameScript(slot, names[1]);
    const int status = Report(result, out, err);
    if (status == kExitOk) out << slot << "\t" << result.name << "\n";
    return status;
}

// Works on its own copy, so the stored messages stay as they are. Every trailing line end goes
// ("a\r\n\r\n" becomes "a") and the callers then add exactly one.
std::string WithoutLineEnd(std::string line) {
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    return line;
}

// Script output on its way to the terminal, as it is written: "\r\n" becomes
// "\n", also when a piece ends between the two.
class TerminalSink : public script::OutputSink {
  public:
    explicit TerminalSink(std::ostream& out) : out_(out) {}
    void Write(std::string_view text) override {
        for (const char c : text) {
            if (pendingReturn_ && c != '\n') out_ << '\r';
            pendingReturn_ = c == '\r';
            if (!pendingReturn_) out_ << c;
        }
        if (!text.empty()) lastChar_ = text.back();
    }
    // Writes a held-back "\r" and a closing line end when the output lacks one.
    void Finish() {
        if (pendingReturn_) out_ << '\r';
        pendingReturn_ = false;
        if (lastChar_ != '\0' && lastChar_ != '\n') out_ << "\n";
        out_.flush();
    }

  private:
    std::ostream& out_;
    bool pendingReturn_ = false;
    char lastChar_ = '\0';
};

// The message list on its way to stderr, one line each as it is added.
class StreamMessages : public script::MessageList {
  public:
    explicit StreamMessages(std::ostream& err) : err_(err) {}
    void AddLine(std::string_view line) override {
        err_ << WithoutLineEnd(std::string(line)) << "\n";
    }
    void Clear() override {}

  private:
    std::ostream& err_;
};

// Set by SIGINT during a run; the run's pump reads it and ends the run cleanly.
volatile std::sig_atomic_t interrupted = 0;

extern "C" void OnInterrupt(int) {
    interrupted = 1;
}

// SIGINT sets `interrupted` while this lives. Without SA_RESTART, so a script
// waiting for 输入 gets its answer cancelled instead of waiting on.
class InterruptGuard {
  public:
    InterruptGuard() {
        interrupted = 0;
        struct sigaction action {};
        action.sa_handler = OnInterrupt;
        sigemptyset(&action.sa_mask);
        action.sa_flags = 0;
        installed_ = sigaction(SIGINT, &action, &previous_) == 0;
    }
    ~InterruptGuard() {
        if (installed_) sigaction(SIGINT, &previous_, nullptr);
    }
    InterruptGuard(const InterruptGuard&) = delete;
    InterruptGuard& operator=(const InterruptGuard&) = delete;

  private:
    struct sigaction previous_ {};
    bool installed_ = false;
};

// Takes "--max-instructions N" (a whole number from 1) out of `args`; 0 when it is
// not given. False, with `error` set, when it is given without a valid number.
bool TakeInstructionLimit(Args& args, std::uint64_t& limit, std::string& error) {
    limit = 0;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] != "--max-instructions") continue;
        const std::string value = i + 1 < args.size() ? args[i + 1] : std::string();
        std::uint64_t n = 0;
        const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
        if (limit != 0 || value.empty() || ec != std::errc{} ||
            end != value.data() + value.size() || n == 0) {
            error = "--max-instructions 需要一个正整数: " + value;
            return false;
        }
        limit = n;
        args.erase(args.begin() + static_cast<std::ptrdiff_t>(i),
                   args.begin() + static_cast<std::ptrdiff_t>(i) + 2);
        --i;
    }
    return true;
}

int RunScriptsOverChart(Args args, std::ostream& out, std::ostream& err) {
    BirthOptions options;
    std::string error;
    std::uint64_t instructionLimit = 0;
    if (!TakeInstructionLimit(args, instructionLimit, error) ||
        !ParseBirthOptions(args, options, error)) {
        err << error << "\n" << kScriptHelp;
        return kExitUsage;
    }
    if (options.help) {
        out << kScriptHelp << kBirthOptionsHelp;
        return kExitOk;
    }
    if (options.rest.empty()) {
        err << "缺少脚本文件\n" << kScriptHelp;
        return kExitUsage;
    }
    const auto computed = ComputeRequestedChart(options, err);
    if (!computed) return kExitRefused;
    chart::CBaZiEx& engine = *computed;
    std::vector<script::ScriptRunItem> items;
    for (const auto& file : options.rest) {
        items.push_back({std::filesystem::path(file).stem().string(), file, true});
    }
    script::MBaZiParser callback;
    script::StreamInputHost input(std::cin, err);
    TerminalSink sink(out);
    StreamMessages messages(err);
    callback.SetInputHost(&input);
    callback.SetOutputSink(&sink);
    callback.SetMessageList(&messages);
    script::CParser parser(callback);
    parser.SetInstructionLimit(instructionLimit);
    script::ScriptRun run(callback, parser);
    const script::ScriptChartData chart = engine.CopyScriptData();
    const InterruptGuard guard;
    script::ScriptRunHooks hooks;
    hooks.pump = [] { return interrupted == 0; };
    const script::ScriptRunResult result = run.Run(&chart, items, hooks);
    sink.Finish();
    if (result.end == script::RunEnd::Cancelled) err << result.paneText << "\n";
    if (!result.notice.empty()) err << result.notice << "\n";
    if (interrupted != 0) return kExitInterrupted;
    return result.end == script::RunEnd::Finished ? kExitOk : kExitRefused;
}

}  // namespace

// Dispatches on the first argument. Whatever is not help, a library command or "run" must be
// "check" with at least one file.
int RunScript(const Args& args, std::ostream& out, std::ostream& err) {
    if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
        out << kScriptHelp;
        return kExitOk;
    }
    if (!args.empty() && (args[0] == "list" || args[0] == "new" || args[0] == "rename" ||
                          args[0] == "delete" || args[0] == "import"))
        return RunLibrary(args, out, err);
    if (!args.empty() && args[0] == "run") {
        return RunScriptsOverChart(Args(args.begin() + 1, args.end()), out, err);
    }
    if (args.size() < 2 || args[0] != "check") {
        err << kScriptHelp;
        return kExitUsage;
    }
    script::MBaZiParser callback;
    script::CParser parser(callback);
    bool allPassed = true;
    for (std::size_t i = 1; i < args.size(); ++i) {
        // One callback serves all files and its message list keeps growing, so the count taken
        // here marks where this file's messages begin. If the first file left 3, the second prints
        // from index 3 on.
        const std::size_t before = callback.messages().size();
        bool passed = parser.LoadScript(args[i]);
        // Tokenize and Compile work on the loaded text, so they are skipped when loading fails;
        // the messages are printed all the same.
        if (passed) {
            parser.Tokenize();
            passed = parser.Compile();
        }
        for (std::size_t m = before; m < callback.messages().size(); ++m) {
            (passed ? out : err) << WithoutLineEnd(callback.messages()[m]) << "\n";
        }
        // A failed file does not stop the loop. The rest are still checked, and the status is 1 if
        // at least one failed.
        allPassed = allPassed && passed;
    }
    return allPassed ? kExitOk : kExitRefused;
}

}  // namespace bazi::cli
