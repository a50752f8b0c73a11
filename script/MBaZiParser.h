#pragma once
// The callback object the script interpreter uses: it owns the table of the 184
// chart built-ins (ids 41..228 of the symbol names), the frozen chart copy they
// read, the output text the scripts write and the message list.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "chart/ScriptChartData.h"
#include "script/CCallbackBase.h"
#include "script/ScriptHost.h"

namespace bazi::script {

// Appends `text` to `to` while `to` stays within `limit` UTF-8 bytes. What does not
// fit is cut on a character boundary and MBaZiParser::kOutputCutNote is added once;
// false when `text` was cut (or `cut` was already set, which then appends nothing).
bool AppendBounded(std::string& to, std::string_view text, std::size_t limit, bool& cut);

class MBaZiParser : public CCallbackBase {
  public:
    // Caption of the input box of 输入 and 输入数字.
    static constexpr std::string_view kInputCaption = "Morvane周易软件";
    // Longest typed input kept, in GB bytes; longer input is cut between characters.
    static constexpr std::size_t kMaxInputBytes = 200;
    // Longest message line, in GB bytes (a 4096-byte buffer with its terminator).
    static constexpr std::size_t kMaxMessageBytes = 4095;
    // Most output kept in outputText, in UTF-8 bytes; the rest of a script's output is
    // cut on a character boundary and kOutputCutNote ends the kept part.
    static constexpr std::size_t kMaxOutputBytes = std::size_t{16} << 20;
    static constexpr std::string_view kOutputCutNote = "\r\n……输出超过16 MB，其余部分已截去。\r\n";

    MBaZiParser();

    const BuiltinEntry* GetBuiltinTable() override;
    // Appends the line (cut to kMaxMessageBytes) to the message list.
    void PrintMessage(std::string_view line) override;

    // Keeps a copy of the chart for the next runs and clears the message list.
    void LoadChart(const ScriptChartData& data);
    const ScriptChartData& chart() const { return chart_; }

    // Starts the output of one script with its header line.
    void BeginOutput(std::string_view scriptName);
    // Adds script output: to the sink when there is one, else to outputText, which
    // keeps at most kMaxOutputBytes of it (AppendBounded).
    void Write(std::string_view text);
    // Whether outputText was cut since BeginOutput.
    bool OutputCut() const { return outputCut_; }

    // ---- seams ---------------------------------------------------------------------
    // A list that receives every message too (the desktop program's list box); may be null.
    void SetMessageList(MessageList* list) { messageList_ = list; }
    // Where output goes as it is written (the command line's stdout); may be null,
    // then it is collected in outputText.
    void SetOutputSink(OutputSink* sink) { outputSink_ = sink; }
    OutputSink* outputSink() const { return outputSink_; }
    // The input box of 输入 and 输入数字; without one every question counts as Cancelled.
    void SetInputHost(InputHost* host) { inputHost_ = host; }
    // The clock 随机数 seeds from, in seconds; the system clock unless replaced.
    void SetClock(std::function<std::int64_t()> secondsNow);

    // The messages since the last LoadChart, one line each.
    const std::vector<std::string>& messages() const { return messages_; }

    // ---- used by the built-ins ---------------------------------------------------------
    // The typed line, cut to kMaxInputBytes; nothing on Cancel.
    std::optional<std::string> AskLine(std::string_view prompt);
    std::int64_t SecondsNow() const { return clock_(); }

    // What the scripts wrote since BeginOutput (UTF-8, "\r\n" line ends).
    std::string outputText;

  private:
    ScriptChartData chart_;
    std::vector<std::string> messages_;
    MessageList* messageList_ = nullptr;
    OutputSink* outputSink_ = nullptr;
    bool outputCut_ = false;
    InputHost* inputHost_ = nullptr;
    std::function<std::int64_t()> clock_;
};

// The built-ins of each group, without the end entry; MBaZiParser joins them.
std::span<const BuiltinEntry> OutputBuiltins();  // ids 41..48
std::span<const BuiltinEntry> ChartBuiltins();   // ids 49..143
std::span<const BuiltinEntry> LuckBuiltins();    // ids 144..228

}  // namespace bazi::script
