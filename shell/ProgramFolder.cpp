#include "shell/ProgramFolder.h"

#include <unistd.h>

#include <cstdlib>
#include <system_error>

namespace bazi::shell {

namespace fs = std::filesystem;

namespace {

// An installed program lives in <prefix>/bin with its defaults in <prefix>/share/bazi.
bool LooksInstalled(const fs::path& exeFolder, fs::path& defaults) {
    if (exeFolder.filename() != "bin") return false;
    const fs::path share = exeFolder.parent_path() / "share" / "bazi";
    std::error_code ec;
    if (!fs::is_directory(share, ec)) return false;
    defaults = share;
    return true;
}

bool Writable(const fs::path& folder) {
    return ::access(folder.c_str(), W_OK) == 0;
}

}  // namespace

ProgramFolderInputs CurrentProgramFolderInputs(std::optional<fs::path> root) {
    ProgramFolderInputs in;
    in.root = std::move(root);
    std::error_code ec;
    in.executable = fs::read_symlink("/proc/self/exe", ec);
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) in.xdgDataHome = xdg;
    if (const char* home = std::getenv("HOME"); home && *home) in.home = home;
    return in;
}

ProgramFolderResult DecideProgramFolder(const ProgramFolderInputs& in) {
    ProgramFolderResult r;
    std::error_code ec;
    if (in.root) {
        r.folder = fs::absolute(*in.root, ec);
        return r;
    }
    const fs::path exeFolder = in.executable.parent_path();
    fs::path defaults;
    const bool installed = LooksInstalled(exeFolder, defaults);
    if (!installed && !exeFolder.empty() && Writable(exeFolder)) {
        r.folder = exeFolder;
        return r;
    }
    fs::path base;
    if (in.xdgDataHome && fs::path(*in.xdgDataHome).is_absolute())
        base = *in.xdgDataHome;
    else if (in.home)
        base = fs::path(*in.home) / ".local" / "share";
    else
        base = fs::temp_directory_path(ec);
    r.folder = base / "bazi";
    r.defaults = defaults;
    r.installed = true;
    return r;
}

bool PrepareProgramFolder(const ProgramFolderResult& choice, std::string* error) {
    std::error_code ec;
    auto fail = [error](const std::string& what, const fs::path& path, const std::error_code& e) {
        if (error) *error = what + ": " + path.string() + ": " + e.message();
        return false;
    };
    fs::create_directories(choice.folder, ec);
    if (ec) return fail("无法创建文件夹", choice.folder, ec);
    for (const char* sub : kDataFolders) {
        fs::create_directories(choice.folder / sub, ec);
        if (ec) return fail("无法创建文件夹", choice.folder / sub, ec);
    }
    if (choice.defaults.empty()) return true;
    for (auto it = fs::recursive_directory_iterator(choice.defaults, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        const fs::path relative = fs::relative(it->path(), choice.defaults, ec);
        if (ec) break;
        const fs::path target = choice.folder / relative;
        if (it->is_directory(ec)) {
            fs::create_directories(target, ec);
            if (ec) return fail("无法创建文件夹", target, ec);
        } else if (!fs::exists(target, ec)) {
            fs::copy_file(it->path(), target, ec);
            if (ec) return fail("无法复制文件", target, ec);
        }
    }
    if (ec) return fail("无法读取文件夹", choice.defaults, ec);
    return true;
}

}  // namespace bazi::shell
