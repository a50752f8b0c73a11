// The bazi command: the calendar and chart engines on the command line.
#include <iostream>
#include <string>

#include "cli/Commands.h"

namespace {

constexpr const char* kUsage =
    "用法: bazi <命令> [参数]\n"
    "命令:\n"
    "  chart  DATE [选项]           排八字，输出命稿（--help 列出出生资料与预测设置）\n"
    "  view   NAME DATE [选项]      更多信息：date two-ends cycle children elements balance quick\n"
    "  date   YYYY-MM-DD[THH:MM]   一个公历时刻的历法资料\n"
    "  terms  YEAR                 一年的二十四节气\n"
    "  lunar  YYYY-MM-DD [--leap]  农历换算公历\n"
    "  lookup 年柱 月柱 日柱 时柱     反推八字：四柱相同的每一个时辰\n"
    "  calendar YYYY-MM            万年历：一个公历月\n"
    "  script check FILE...        解释语言脚本的语法检查\n"
    "  script list|new|rename|delete|import   脚本库的管理 [--root DIR]\n"
    "  cases  list|show|add|edit|delete|search|export|import|clear  命例 [--root DIR]\n"
    "每个命令都接受 --help；date、terms、lunar、lookup、calendar 还接受 --json。\n"
    "命令行参数（姓名、出生地等）须为 UTF-8 文本。\n";

}  // namespace

int main(int argc, char** argv) {
    using namespace bazi::cli;
    if (argc < 2) {
        std::cerr << kUsage;
        return kExitUsage;
    }
    const std::string command = argv[1];
    Args args(argv + 2, argv + argc);
    if (command == "chart") return RunChart(args, std::cout, std::cerr);
    if (command == "view") return RunView(args, std::cout, std::cerr);
    if (command == "date") return RunDate(args, std::cout, std::cerr);
    if (command == "terms") return RunTerms(args, std::cout, std::cerr);
    if (command == "lunar") return RunLunar(args, std::cout, std::cerr);
    if (command == "lookup") return RunLookup(args, std::cout, std::cerr);
    if (command == "calendar") return RunCalendar(args, std::cout, std::cerr);
    if (command == "script") return RunScript(args, std::cout, std::cerr);
    if (command == "cases") return RunCases(args, std::cout, std::cerr);
    if (command == "batch") return RunBatch(args, std::cout, std::cerr);
    if (command == "--help" || command == "-h" || command == "help") {
        std::cout << kUsage;
        return kExitOk;
    }
    std::cerr << kUsage;
    return kExitUsage;
}
