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

class MBaZiParser : public CCallbackBase {
  public:
    // Caption of the input box of 输入 and 输入数字.
    static constexpr std::string_view kInputCaption = "Morvane周易软件";
    // Longest typed input kept, in GB bytes; longer input is cut between characters.
    static constexpr std::size_t kMaxInputBytes = 200;
    // Longest message line, in GB bytes (a 4096-byte buffer with its terminator).
    static constexpr std::size_t kMaxMessageBytes = 4095;

    MBaZiParser();

    const BuiltinEntry* GetBuiltinTable() override;
    // Appends the line (cut to kMaxMessageBytes) to the message list.
    void PrintMessage(std::string_view line) override;

    // Keeps a copy of the chart for the next runs and clears the message list.
    void LoadChart(const ScriptChartData& data);
    const ScriptChartData& chart() const { return chart_; }

    // Starts the output of one script with its header line.
    void BeginOutput(std::string_view scriptName);

    // ---- seams ---------------------------------------------------------------------
    // A list that receives every message too (the desktop program's list box); may be null.
    void SetMessageList(MessageList* list) { messageList_ = list; }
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
    InputHost* inputHost_ = nullptr;
    std::function<std::int64_t()> clock_;
};

// The built-ins of each group, without the end entry; MBaZiParser joins them.
std::span<const BuiltinEntry> OutputBuiltins();  // ids 41..48
std::span<const BuiltinEntry> ChartBuiltins();   // ids 49..143
std::span<const BuiltinEntry> LuckBuiltins();    // ids 144..228

}  // namespace bazi::script
