// bazi view: computes a chart from the birth options and prints one further view of it
// (the texts of the list 更多信息) or the quick-view positions of the report's sections.
#include <filesystem>
#include <string>
#include <vector>

#include "chart/CBaZiEx.h"
#include "cli/ChartArgs.h"
#include "cli/Commands.h"
#include "cli/Json.h"
#include "report/FurtherViews.h"
#include "report/QuickView.h"
#include "report/ReportDriver.h"
#include "text/GbCodec.h"

namespace bazi::cli {

namespace {

constexpr std::string_view kQuickName = "quick";
constexpr std::string_view kQuickCaption = "快速查看";

std::string ViewUsage() {
    std::string usage =
        "用法: bazi view NAME DATE [--time HH:MM] [出生资料与预测设置] [--json | --gb]\n"
        "排八字并输出一项更多信息。NAME:\n";
    for (const auto& view : report::FurtherViews()) {
        usage += "  " + std::string(view.name) + std::string(10 - view.name.size(), ' ') +
                 std::string(view.caption) + "\n";
    }
    usage += "  " + std::string(kQuickName) + std::string(10 - kQuickName.size(), ' ') +
             std::string(kQuickCaption) + "：命稿各段在命稿中的位置（GB 字节）\n";
    return usage;
}

// A text for a terminal: "\r\n" as "\n", with a line end at the end.
std::string ForTerminal(const std::string& text) {
    std::string out;
    out.reserve(text.size() + 1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        out += text[i];
    }
    if (out.empty() || out.back() != '\n') out += '\n';
    return out;
}

// The quick view: one line per item (the separators left out), its position or "-".
std::string QuickText(const std::vector<report::QuickViewEntry>& entries) {
    std::string out;
    for (const auto& e : entries) {
        if (report::IsQuickViewSeparator(e.item)) continue;
        out +=
            (e.position ? std::to_string(*e.position) : std::string("-")) + "\t" + e.item + "\r\n";
    }
    return out;
}

std::string QuickJson(const std::vector<report::QuickViewEntry>& entries) {
    std::vector<std::string> items;
    for (const auto& e : entries) {
        JsonObject o;
        o.Add("item", e.item);
        if (e.position) {
            o.Add("position", static_cast<int>(*e.position));
        } else {
            o.AddRaw("position", "null");
        }
        items.push_back(o.Str());
    }
    return JsonObject()
        .Add("view", kQuickName)
        .Add("title", kQuickCaption)
        .AddRaw("items", JsonObject::Array(items.data(), items.size()))
        .Str();
}

}  // namespace

int RunView(const Args& args, std::ostream& out, std::ostream& err) {
    BirthOptions options;
    std::string error;
    if (!ParseBirthOptions(args, options, error)) {
        err << error << "\n" << ViewUsage() << kBirthOptionsHelp;
        return kExitUsage;
    }
    if (options.help) {
        out << ViewUsage() << kBirthOptionsHelp;
        return kExitOk;
    }
    if (options.rest.size() != 1) {
        err << (options.rest.empty() ? std::string("缺少 NAME") : "未知的参数: " + options.rest[1])
            << "\n"
            << ViewUsage();
        return kExitUsage;
    }
    if (options.color) {
        err << "--color 只用于 bazi chart\n" << ViewUsage();
        return kExitUsage;
    }
    const std::string& name = options.rest.front();
    const report::FurtherView* view = nullptr;
    for (const auto& v : report::FurtherViews()) {
        if (v.name == name) view = &v;
    }
    if (view == nullptr && name != kQuickName) {
        err << "没有这项更多信息: " << name << "\n" << ViewUsage();
        return kExitUsage;
    }

    const auto computed = ComputeRequestedChart(options, err);
    if (!computed) return kExitRefused;
    chart::CBaZiEx& engine = *computed;

    if (view == nullptr) {
        const auto entries = report::QuickViewPositions(report::WriteReport(engine));
        if (options.json) {
            out << QuickJson(entries) << "\n";
        } else if (options.gb) {
            out << text::Utf8ToGbLossy(QuickText(entries));
        } else {
            out << ForTerminal(QuickText(entries));
        }
        return kExitOk;
    }
    const std::string text = view->build(engine.Record());
    if (options.json) {
        out << JsonObject()
                   .Add("view", view->name)
                   .Add("title", view->caption)
                   .Add("text", text)
                   .Str()
            << "\n";
    } else if (options.gb) {
        out << text::Utf8ToGbLossy(text);
    } else {
        out << ForTerminal(text);
    }
    return kExitOk;
}

}  // namespace bazi::cli
