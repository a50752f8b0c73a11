// bazi chart: computes a chart from the birth options and prints the report text
// computed so far, or the whole chart record as JSON.
#include <string>

#include "chart/CBaZiEx.h"
#include "cli/ChartArgs.h"
#include "cli/ChartOutput.h"
#include "cli/Commands.h"

namespace bazi::cli {

namespace {

// RunChart follows this with kBirthOptionsHelp for --help and for parse errors, but prints it
// alone for an unknown argument.
constexpr const char* kChartUsage =
    "用法: bazi chart DATE [--time HH:MM] [出生资料与预测设置] [--json | --gb | --color]\n"
    "排八字并输出命稿。\n";

}  // namespace

int RunChart(const Args& args, std::ostream& out, std::ostream& err) {
    BirthOptions options;
    std::string error;
    if (!ParseBirthOptions(args, options, error)) {
        err << error << "\n" << kChartUsage << kBirthOptionsHelp;
        return kExitUsage;
    }
    if (options.help) {
        out << kChartUsage << kBirthOptionsHelp;
        return kExitOk;
    }
    if (!options.rest.empty()) {
        err << "未知的参数: " << options.rest.front() << "\n" << kChartUsage;
        return kExitUsage;
    }
    const auto computed = ComputeRequestedChart(options, err);
    if (!computed) return kExitRefused;
    chart::CBaZiEx& engine = *computed;
    if (options.json) {
        out << ChartJson(engine) << "\n";
        return kExitOk;
    }
    PrintReport(engine,
                options.gb      ? ReportForm::Gb
                : options.color ? ReportForm::Color
                                : ReportForm::Text,
                out);
    return kExitOk;
}

}  // namespace bazi::cli
