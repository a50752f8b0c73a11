// The bazi program's first word: the command, and the list of every command.
#include <iostream>
#include <string>

#include "cli/Commands.h"

namespace bazi::cli {

const char* const kMainUsage =
    "用法: bazi <命令> [参数]\n"
    "命令:\n"
    "  chart  DATE [选项]           排八字，输出命稿（--help 列出出生资料与预测设置；--pdf FILE "
    "存为 PDF）\n"
    "  view   NAME DATE [选项]      更多信息：date two-ends cycle children elements balance quick\n"
    "  batch  [IN] [选项]           一次排许多八字（CSV 或 JSON 行），用全部处理器核\n"
    "  date   YYYY-MM-DD[THH:MM]   一个公历时刻的历法资料\n"
    "  terms  YEAR                 一年的二十四节气\n"
    "  lunar  YYYY-MM-DD [--leap]  农历换算公历\n"
    "  lookup 年柱 月柱 日柱 时柱     反推八字：四柱相同的每一个时辰\n"
    "  calendar YYYY-MM            万年历：一个公历月\n"
    "  script check FILE...        解释语言脚本的语法检查\n"
    "  script run FILE... DATE [选项]   按出生资料运行脚本\n"
    "  script list|new|rename|delete|import   脚本库的管理\n"
    "  cases  list|show|open|add|edit|move|delete|search   命例\n"
    "  cases  classes [add|rename|delete]                  命例的类别\n"
    "  cases  export|import|clear|repair                   历史记录的导出、导入、清除与修复\n"
    "  picture chart|palaces|fortune|daily|hetu|luoshu [DATE 选项] --out FILE  图片\n"
    "每个命令都接受 --help；date、terms、lunar、lookup、calendar 还接受 --json。\n"
    "script 与 cases 的命令都接受 --root DIR（程序目录）。\n"
    "命令行参数（姓名、出生地等）须为 UTF-8 文本。\n";

int RunMain(const Args& all, std::ostream& out, std::ostream& err) {
    if (all.empty()) {
        err << kMainUsage;
        return kExitUsage;
    }
    const std::string& command = all[0];
    const Args args(all.begin() + 1, all.end());
    if (command == "chart") return RunChart(args, out, err);
    if (command == "view") return RunView(args, out, err);
    if (command == "date") return RunDate(args, out, err);
    if (command == "terms") return RunTerms(args, out, err);
    if (command == "lunar") return RunLunar(args, out, err);
    if (command == "lookup") return RunLookup(args, out, err);
    if (command == "calendar") return RunCalendar(args, out, err);
    if (command == "script") return RunScript(args, out, err);
    if (command == "cases") return RunCases(args, out, err);
    if (command == "batch") return RunBatch(args, out, err);
    if (command == "--help" || command == "-h" || command == "help") {
        out << kMainUsage;
        return kExitOk;
    }
    err << "未知的命令: " << command << "\n" << kMainUsage;
    return kExitUsage;
}

}  // namespace bazi::cli
