#include "script/ScriptRun.h"

#include <algorithm>

#include "script/CParser.h"
#include "script/MBaZiParser.h"

namespace bazi::script {

std::vector<HeaderSpan> FindHeaderSpans(std::string_view text) {
    constexpr std::string_view kOpen = "***-";
    constexpr std::string_view kClose = "-***";
    std::vector<HeaderSpan> spans;
    std::size_t from = 0;
    for (;;) {
        const std::size_t open = text.find(kOpen, from);
        if (open == std::string_view::npos) break;
        const std::size_t close = text.find(kClose, open);
        if (close == std::string_view::npos) break;
        spans.push_back({open, close + kClose.size()});
        from = close + 3;
    }
    return spans;
}

void ScriptRun::Cancel() {
    if (!running_) return;
    cancelled_ = true;
    parser_.Stop();
}

ScriptRunResult ScriptRun::Run(const ScriptChartData* chart, std::span<const ScriptRunItem> items,
                               const ScriptRunHooks& hooks) {
    ScriptRunResult result;
    const auto refuse = [&](RunEnd end, std::string_view notice, std::string_view title) {
        result.end = end;
        result.notice = std::string(notice);
        result.noticeTitle = std::string(title);
        result.messages = callback_.messages();
        return result;
    };
    if (running_ || parser_.Running()) return refuse(RunEnd::Busy, kBusyMessage, "提示");
    if (chart == nullptr) return refuse(RunEnd::NoChart, kNoChartMessage, kNoChartTitle);
    result.ticked = static_cast<std::size_t>(
        std::count_if(items.begin(), items.end(), [](const ScriptRunItem& i) { return i.ticked; }));
    if (result.ticked == 0)
        return refuse(RunEnd::NothingTicked, kNothingTickedMessage, kNothingTickedTitle);

    // The run state lives only while the run does, whatever way it ends.
    struct RunState {
        ScriptRun& run;
        explicit RunState(ScriptRun& r) : run(r) {
            run.running_ = true;
            run.cancelled_ = false;
        }
        ~RunState() {
            run.parser_.SetPumpHook(nullptr);
            run.running_ = false;
        }
        RunState(const RunState&) = delete;
        RunState& operator=(const RunState&) = delete;
    } state(*this);

    callback_.LoadChart(*chart);
    parser_.SetPumpHook([this, &hooks]() {
        if (hooks.pump && !hooks.pump()) Cancel();
        return !cancelled_;
    });
    const auto report = [&](std::string_view name) {
        if (hooks.progress) hooks.progress(RunProgress{result.run, result.ticked, name});
    };
    report({});

    result.end = RunEnd::Finished;
    for (const ScriptRunItem& item : items) {
        if (cancelled_) break;
        if (!item.ticked) continue;
        if (!parser_.LoadScript(item.file)) {
            result.end = RunEnd::ScriptError;
            break;
        }
        parser_.Tokenize();
        if (!parser_.Compile()) {
            result.end = RunEnd::CompileError;
            break;
        }
        callback_.BeginOutput(item.name);
        const ExecuteResult executed = parser_.Execute();
        if (executed == ExecuteResult::Stopped) {
            cancelled_ = true;
        } else if (executed != ExecuteResult::Finished && executed != ExecuteResult::StackWarning) {
            result.end = RunEnd::ScriptError;
            break;
        }
        ++result.run;
        if (OutputSink* sink = callback_.outputSink()) {
            sink->Write(kOutputSeparator);
        } else {
            AppendBounded(result.resultText, callback_.outputText, MBaZiParser::kMaxOutputBytes,
                          result.outputCut);
            AppendBounded(result.resultText, kOutputSeparator, MBaZiParser::kMaxOutputBytes,
                          result.outputCut);
        }
        callback_.PrintMessage(kMessageSeparator);
        report(item.name);
    }

    if (result.end == RunEnd::CompileError) {
        result.notice = std::string(kCompileFailedMessage);
        result.noticeTitle = std::string(kRunErrorTitle);
    } else if (result.end == RunEnd::ScriptError) {
        result.notice = std::string(kScriptErrorMessage);
        result.noticeTitle = std::string(kRunErrorTitle);
    } else if (cancelled_) {
        result.end = RunEnd::Cancelled;
    }
    if (cancelled_) {
        result.paneText = std::string(kCancelledPaneText);
    } else {
        result.paneText = result.resultText;
        result.headers = FindHeaderSpans(result.paneText);
    }
    result.messages = callback_.messages();
    return result;
}

}  // namespace bazi::script
