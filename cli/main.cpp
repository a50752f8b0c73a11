// The bazi command: the calendar and chart engines on the command line.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "cli/Commands.h"

namespace {

// `bazi picture …` and `bazi chart … --pdf` are drawn by bazi-picture, the program
// beside bazi that links Qt's GUI module; bazi runs it in its own place, with the same
// arguments.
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
    const bazi::cli::Args args(argv + 1, argv + argc);
    if (!args.empty() &&
        (args[0] == "picture" ||
         (args[0] == "chart" && std::find(args.begin(), args.end(), "--pdf") != args.end())))
        return RunPictureProgram(argc, argv);
    return bazi::cli::RunMain(args, std::cout, std::cerr);
}
