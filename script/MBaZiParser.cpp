#include "script/MBaZiParser.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <random>
#include <system_error>

#include "calendar/Names.h"
#include "script/BuiltinSupport.h"
#include "text/GbText.h"

namespace bazi::script {

namespace builtins {

std::string_view TenGodName(int god) {
    if (god < 0 || god >= static_cast<int>(kTenGodNames.size())) return {};
    return kTenGodNames[static_cast<std::size_t>(god)];
}

std::string_view NayinName(int nayin) {
    if (nayin == 29) return "古榴木";
    return calendar::NayinName(nayin);
}

std::string CycleName(int cycle) {
    const int n = FloorMod(cycle, calendar::kCycle);
    std::string name(calendar::StemName(calendar::CycleStem(n)));
    name += calendar::BranchName(calendar::CycleBranch(n));
    return name;
}

int Pillar(const ScriptChartData& chart, int p) {
    return FloorMod(chart.pillars[chart::PillarAt(static_cast<std::size_t>(Reduce(p, 4)))],
                    calendar::kCycle);
}

int DayStem(const ScriptChartData& chart) {
    return calendar::CycleStem(Pillar(chart, 2));
}

namespace {

// ---- output, input and utilities (ids 41..48) -------------------------------------------

BuiltinResult Print(CCallbackBase& cb, Args a) {
    Host(cb).Write(Text(a, 0));
    Host(cb).Write("\r\n");
    return Int(0);
}

BuiltinResult PrintOn(CCallbackBase& cb, Args a) {
    Host(cb).Write(Text(a, 0));
    return Int(0);
}

BuiltinResult PrintNumber(CCallbackBase& cb, Args a) {
    Host(cb).Write(std::to_string(Num(a, 0)) + ' ');
    return Int(0);
}

BuiltinResult NewLines(CCallbackBase& cb, Args a) {
    constexpr int kMaxLines = 30;  // more, or fewer than one, count as one
    int n = Num(a, 0);
    if (n < 1 || n > kMaxLines) n = 1;
    for (int i = 0; i < n; ++i) Host(cb).Write("\r\n");
    return Int(0);
}

BuiltinResult TextEqual(CCallbackBase&, Args a) {
    return Int(Text(a, 0) == Text(a, 1) ? 1 : 0);
}

BuiltinResult Input(CCallbackBase& cb, Args a) {
    const auto line = Host(cb).AskLine(Text(a, 0));
    if (!line || line->empty()) return Str("  ");
    return Str(*line);
}

// A decimal integer with an optional sign and blanks around it; anything else,
// including a number beyond 32 bits, reads as 0.
std::int32_t ParseDecimal(std::string_view s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    if (s.size() > 1 && s.front() == '+' && s[1] != '-') s.remove_prefix(1);
    std::int32_t value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (s.empty() || ec != std::errc{} || end != s.data() + s.size()) return 0;
    return value;
}

BuiltinResult InputNumber(CCallbackBase& cb, Args a) {
    const auto line = Host(cb).AskLine(Text(a, 0));
    return Int(line ? ParseDecimal(*line) : 0);
}

BuiltinResult Random(CCallbackBase& cb, Args) {
    constexpr std::uint32_t kRange = 10000000;  // results are [0, 9999999]
    std::mt19937 generator(static_cast<std::uint32_t>(Host(cb).SecondsNow()));
    return Int(static_cast<std::int64_t>(generator() % kRange));
}

constexpr BuiltinEntry kOutputBuiltins[] = {
    {41, Print, "i@s"},      {42, PrintOn, "i@s"}, {43, PrintNumber, "i@i"}, {44, NewLines, "i@i"},
    {45, TextEqual, "i@ss"}, {46, Input, "s@s"},   {47, InputNumber, "i@s"}, {48, Random, "i@"},
};

}  // namespace
}  // namespace builtins

std::span<const BuiltinEntry> OutputBuiltins() {
    return builtins::kOutputBuiltins;
}

namespace {

// All built-ins ordered by id, ended by an entry without a function.
std::vector<BuiltinEntry> JoinTable() {
    std::vector<BuiltinEntry> table;
    for (auto part : {OutputBuiltins(), ChartBuiltins(), LuckBuiltins()}) {
        table.insert(table.end(), part.begin(), part.end());
    }
    std::sort(table.begin(), table.end(),
              [](const BuiltinEntry& x, const BuiltinEntry& y) { return x.id < y.id; });
    table.push_back(BuiltinEntry{0, nullptr, ""});
    return table;
}

std::int64_t SystemSeconds() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

bool AppendBounded(std::string& to, std::string_view text, std::size_t limit, bool& cut) {
    if (cut) return false;
    if (to.size() + text.size() <= limit) {
        to += text;
        return true;
    }
    // Keep what fits, ending before a UTF-8 continuation byte.
    std::size_t keep = to.size() < limit ? limit - to.size() : 0;
    while (keep > 0 && (static_cast<unsigned char>(text[keep]) & 0xC0) == 0x80) --keep;
    to.append(text.substr(0, keep));
    to += MBaZiParser::kOutputCutNote;
    cut = true;
    return false;
}

MBaZiParser::MBaZiParser() : clock_(SystemSeconds) {}

const BuiltinEntry* MBaZiParser::GetBuiltinTable() {
    static const std::vector<BuiltinEntry> table = JoinTable();
    return table.data();
}

void MBaZiParser::PrintMessage(std::string_view line) {
    std::string kept = text::gbWidth(line) > kMaxMessageBytes
                           ? text::truncGb(line, kMaxMessageBytes)
                           : std::string(line);
    if (messageList_) messageList_->AddLine(kept);
    messages_.push_back(std::move(kept));
}

void MBaZiParser::LoadChart(const ScriptChartData& data) {
    chart_ = data;
    messages_.clear();
    if (messageList_) messageList_->Clear();
}

void MBaZiParser::BeginOutput(std::string_view scriptName) {
    outputText.clear();
    outputCut_ = false;
    std::string header = "***----------------------";
    header += scriptName;
    header += "------------------***\r\n";
    Write(header);
}

void MBaZiParser::Write(std::string_view text) {
    if (outputSink_) {
        outputSink_->Write(text);
        return;
    }
    AppendBounded(outputText, text, kMaxOutputBytes, outputCut_);
}

void MBaZiParser::SetClock(std::function<std::int64_t()> secondsNow) {
    clock_ = secondsNow ? std::move(secondsNow) : std::function<std::int64_t()>(SystemSeconds);
}

std::optional<std::string> MBaZiParser::AskLine(std::string_view prompt) {
    if (!inputHost_) return std::nullopt;
    auto line = inputHost_->AskLine(kInputCaption, prompt);
    if (line && text::gbWidth(*line) > kMaxInputBytes) *line = text::truncGb(*line, kMaxInputBytes);
    return line;
}

}  // namespace bazi::script
