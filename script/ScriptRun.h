#pragma once
// A run of scripts: the ticked scripts of the library, one after another, against
// one frozen chart, their output collected into the text of the output pane (a
// bounded amount of it) or streamed to the callback's output sink, and their
// messages into the message list. The desktop program and the command line
// both run scripts through this one loop; the host only shows what it reports.
//
// The host stays live through two callbacks: progress after each script, and a
// pump the interpreter calls every kPumpInterval instructions (not per
// instruction), where the host handles its events. Cancel, called from either
// callback, stops the running script before its next instruction and skips the
// rest.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "chart/ScriptChartData.h"

namespace bazi::script {

class CParser;
class MBaZiParser;

// Texts of the run, with the titles of their boxes.
inline constexpr std::string_view kNoChartMessage = "请先排一个正确的盘";
inline constexpr std::string_view kNoChartTitle = "排盘";
inline constexpr std::string_view kNothingTickedMessage = "请勾选要解释的脚本";
inline constexpr std::string_view kNothingTickedTitle = "请先选择";
inline constexpr std::string_view kCompileFailedMessage = "编译脚本出错。";
inline constexpr std::string_view kScriptErrorMessage = "脚本运行因为错误被中断！";
inline constexpr std::string_view kBusyMessage = "正在运行脚本，请等它结束或取消。";
inline constexpr std::string_view kRunErrorTitle = "错误";
inline constexpr std::string_view kCancelledPaneText = "解释程序被手工中断了！";
// Ends each script's output in the result text.
inline constexpr std::string_view kOutputSeparator = "\r\n\r\n";
// The line added to the message list after each script.
inline constexpr std::string_view kMessageSeparator = "   ";

// One row of the script list, in run order.
struct ScriptRunItem {
    std::string name;            // shown in the script's header line
    std::filesystem::path file;  // the script file
    bool ticked = true;          // unticked rows are skipped
};

// How a run ended.
enum class RunEnd {
    Finished,       // every ticked script ran (a stack warning counts as run)
    Cancelled,      // Cancel (or a pump that answered false) stopped it
    CompileError,   // a script failed to compile; it and the scripts after it did not run
    ScriptError,    // a script failed to load or stopped with a run-time error
    NoChart,        // no chart was given; nothing ran
    NothingTicked,  // no row was ticked; nothing ran
    Busy,           // a run was already going on; nothing happened
};

// A header line's place in the pane text: UTF-8 byte offsets [begin, end), from the
// start of "***-" to the end of "-***". The desktop program colours these red.
struct HeaderSpan {
    std::size_t begin = 0;
    std::size_t end = 0;
    bool operator==(const HeaderSpan&) const = default;
};

// The header spans of a text: find "***-", then "-***" from that place on; the
// span runs to the end of the second; the search goes on 3 bytes after the second's
// start, and ends when either is not found.
std::vector<HeaderSpan> FindHeaderSpans(std::string_view text);

struct ScriptRunResult {
    RunEnd end = RunEnd::Finished;
    // What the output pane shows: the collected output, or kCancelledPaneText.
    std::string paneText;
    std::vector<HeaderSpan> headers;  // in paneText
    // Each script run, its output followed by kOutputSeparator; at most
    // MBaZiParser::kMaxOutputBytes of it, then MBaZiParser::kOutputCutNote. Empty when
    // the callback has an output sink, which received all of it as it was written.
    std::string resultText;
    bool outputCut = false;  // resultText (or a script's output in it) was cut
    // The message list after the run.
    std::vector<std::string> messages;
    // The box to show, when the run ended in one (empty otherwise).
    std::string notice;
    std::string noticeTitle;
    std::size_t ticked = 0;  // ticked rows
    std::size_t run = 0;     // ticked scripts executed (the progress position at the end)
};

struct RunProgress {
    std::size_t done = 0;   // ticked scripts executed so far, [0, total]
    std::size_t total = 0;  // ticked scripts
    std::string_view name;  // the script just executed; empty at the start
};

struct ScriptRunHooks {
    // At the start (done 0) and after each script executed.
    std::function<void(const RunProgress&)> progress;
    // The host's events, every few thousand instructions; false cancels the run.
    std::function<bool()> pump;
};

class ScriptRun {
  public:
    ScriptRun(MBaZiParser& callback, CParser& parser) : callback_(callback), parser_(parser) {}
    ScriptRun(const ScriptRun&) = delete;
    ScriptRun& operator=(const ScriptRun&) = delete;

    // Runs the ticked items against `chart` (null: no chart computed yet). Refused
    // (RunEnd::Busy) while a run is going on, also from inside its own callbacks.
    ScriptRunResult Run(const ScriptChartData* chart, std::span<const ScriptRunItem> items,
                        const ScriptRunHooks& hooks = {});

    // The host's cancel button: the running script stops before its next
    // instruction and the remaining scripts are skipped. No effect between runs.
    void Cancel();
    bool Running() const { return running_; }

  private:
    MBaZiParser& callback_;
    CParser& parser_;
    bool running_ = false;
    bool cancelled_ = false;
};

}  // namespace bazi::script
