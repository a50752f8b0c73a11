// The bazi command: the calendar and chart engines on the command line.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "cli/Commands.h"

namespace {

constexpr const char* kUsage =
    "用法: bazi <命令> [参数]\n"
    "命令:\n"
    "  chart  DATE [选项]           排八字，输出命稿（--help 列出出生资料与预测设置；--pdf FILE "
    "存为 PDF）\n"
    "  view   NAME DATE [选项]      更多信息：date two-ends cycle children elements balance quick\n"
    "  date   YYYY-MM-DD[THH:MM]   一个公历时刻的历法资料\n"
    "  terms  YEAR                 一年的二十四节气\n"
    "  lunar  YYYY-MM-DD [--leap]  农历换算公历\n"
    "  script check FILE...        解释语言脚本的语法检查\n"
    "  script list|new|rename|delete|import   脚本库的管理 [--root DIR]\n"
    "  cases  list|show|add|edit|delete|search|export|import|clear  命例 [--root DIR]\n"
    "  picture chart|palaces|fortune|daily|hetu|luoshu [DATE 选项] --out FILE  图片\n"
    "每个命令都接受 --help；date、terms、lunar 还接受 --json。\n"
    "命令行参数（姓名、出生地等）须为 UTF-8 文本。\n";

// `bazi picture …` is drawn by bazi-picture, the program beside bazi that links Qt's
// GUI module; bazi runs it in its own place, with the same arguments.
int RunPictureProgram(int argc, char** argv) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (ec) self = fs::path(argv[0]);
    const fs::path program = self.parent_path() / "bazi-picture";
    std::vector<char*> arguments;
    std::string name = program.string();
    arguments.push_back(name.data());
    for (int i = 1; i < argc; ++i) arguments.push_back(argv[i]);
    arguments.push_back(nullptr);
    ::execv(name.c_str(), arguments.data());
    std::cerr << "bazi picture 需要 bazi 同一目录下的 bazi-picture 程序（装有 Qt 6 时构建）: "
              << name << "\n";
    return bazi::cli::kExitRefused;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace bazi::cli;
    if (argc < 2) {
        std::cerr << kUsage;
        return kExitUsage;
    }
    const std::string command = argv[1];
    Args args(argv + 2, argv + argc);
    if (command == "chart" && std::find(args.begin(), args.end(), "--pdf") != args.end())
        return RunPictureProgram(argc, argv);
    if (command == "chart") return RunChart(args, std::cout, std::cerr);
    if (command == "view") return RunView(args, std::cout, std::cerr);
    if (command == "date") return RunDate(args, std::cout, std::cerr);
    if (command == "terms") return RunTerms(args, std::cout, std::cerr);
    if (command == "lunar") return RunLunar(args, std::cout, std::cerr);
    if (command == "script") return RunScript(args, std::cout, std::cerr);
    if (command == "cases") return RunCases(args, std::cout, std::cerr);
    if (command == "picture") return RunPictureProgram(argc, argv);
    if (command == "--help" || command == "-h" || command == "help") {
        std::cout << kUsage;
        return kExitOk;
    }
    std::cerr << kUsage;
    return kExitUsage;
}
