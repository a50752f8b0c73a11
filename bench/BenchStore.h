#pragma once
// The case store the case benchmarks share: 100,000 cases in two data files, laid down
// once (directly, without the store's journal) in a temporary program folder that is
// removed at exit. Names are a surname (one in ten each) and a number below 1,000;
// years run 1900..2049, the sexes alternate; month, day, hour and minute vary with the
// slot, so that the cases' charts differ.
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cases/MDataBase.h"

namespace bazi::bench {

inline constexpr std::int32_t kCases = 100000;

inline const std::filesystem::path& Store() {
    namespace fs = std::filesystem;
    using namespace bazi::cases;
    static const char* const kSurnames[] = {"张", "王", "李", "赵", "刘",
                                            "陈", "杨", "黄", "周", "吴"};
    static const fs::path root = [] {
        std::string pattern = (fs::temp_directory_path() / "bazi-bench-cases-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        const fs::path folder(pattern);
        fs::create_directories(folder / "dat");
        fs::create_directories(folder / "bazi_f");
        StoreHeader header;
        header.count = kCases;
        header.fileCount = static_cast<std::int16_t>(FilesFor(kCases));
        const HeaderImage headerImage = EncodeHeader(header);
        std::vector<std::ofstream> files;
        for (int f = 0; f < header.fileCount; ++f)
            files.emplace_back(folder / "dat" / ("bazi" + std::to_string(f) + ".dat"),
                               std::ios::binary);
        files[0].write(reinterpret_cast<const char*>(headerImage.data()), kHeaderBytes);
        for (std::int32_t n = 0; n < kCases; ++n) {
            CaseRecord r;
            r.recordNumber = static_cast<std::uint32_t>(n);
            r.name = std::string(kSurnames[n % 10]) + std::to_string(n % 1000);
            r.category = n % 3 == 0 ? "朋友" : "同事";
            r.year = static_cast<std::int16_t>(1900 + n % 150);
            r.month = static_cast<std::int16_t>(1 + n / 7 % 12);
            r.day = static_cast<std::int16_t>(1 + n / 11 % 28);
            r.hour = static_cast<std::int16_t>(n / 13 % 24);
            r.minute = static_cast<std::int16_t>(n / 17 % 60);
            r.male = static_cast<std::uint8_t>(n % 2);
            r.note = "备注:" + std::string(300, 'x');
            RecordImage image{};
            if (!EncodeRecord(r, image)) std::abort();
            files[static_cast<std::size_t>(n / kRecordsPerFile)].write(
                reinterpret_cast<const char*>(image.data()), kRecordBytes);
        }
        return folder;
    }();
    // Registered after `root` exists, so it runs before `root` is destroyed.
    static const bool removedAtExit = [] {
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(Store(), ec);
        });
        return true;
    }();
    (void)removedAtExit;
    return root;
}

}  // namespace bazi::bench
