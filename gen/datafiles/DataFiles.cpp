// bazi-datafiles SOURCE TARGET: writes the default data files into a program folder.
// Text files (.txt, .ini, and .dat, which among the defaults are INI texts such as the
// verdict book) are UTF-8 in the sources and GB18030 in the program folder; other
// files are copied as they are. Files are written only when their
// content changes, so that a rebuild does not touch an unchanged tree.
#include <filesystem>
#include <iostream>
#include <string>

#include "text/GbCodec.h"

namespace fs = std::filesystem;

namespace {

constexpr std::uintmax_t kMaxDataFile = 64u << 20;  // bytes, largest default data file

bool IsText(const fs::path& p) {
    const std::string ext = p.extension().string();
    return ext == ".txt" || ext == ".ini" || ext == ".dat";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: bazi-datafiles SOURCE TARGET\n";
        return 2;
    }
    const fs::path source = argv[1];
    const fs::path target = argv[2];
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(source, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        const fs::path relative = fs::relative(it->path(), source, ec);
        if (relative.filename() == "README.md") continue;
        std::string bytes;
        std::string error;
        if (!bazi::text::ReadFileBytes(it->path(), kMaxDataFile, bytes, &error)) {
            std::cerr << error << "\n";
            return 1;
        }
        if (IsText(relative)) {
            const auto gb = bazi::text::Utf8ToGb(bytes);
            if (!gb) {
                std::cerr << it->path().string() << ": not UTF-8 text that GB18030 can hold\n";
                return 1;
            }
            bytes = *gb;
        }
        const fs::path out = target / relative;
        std::string old;
        if (bazi::text::ReadFileBytes(out, kMaxDataFile, old, nullptr) && old == bytes) continue;
        fs::create_directories(out.parent_path(), ec);
        if (ec || !bazi::text::WriteFileAtomically(out, bytes, &error)) {
            std::cerr << (ec ? ec.message() : error) << "\n";
            return 1;
        }
    }
    if (ec) {
        std::cerr << source.string() << ": " << ec.message() << "\n";
        return 1;
    }
    return 0;
}
