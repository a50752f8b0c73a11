// Feeds arbitrary bytes to the case store as its data files and checks what must
// hold for any input: opening, counting, reading, listing and searching never crash
// and never change the files; decoding and encoding agree; and what the import
// validator accepts imports, byte for byte.
//
// Input: two bytes (little-endian) giving the length of data file 0, then data file
// 0, then data file 1 (written only when not empty).
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "cases/MDataBase.h"

namespace {

namespace fs = std::filesystem;
using namespace bazi::cases;

void check(bool condition) {
    if (!condition) std::abort();
}

fs::path Base() {
    static const fs::path base = [] {
        std::string pattern =
            (fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path()) /
            "bazi-fuzz-cases-XXXXXX";
        check(::mkdtemp(pattern.data()) != nullptr);
        return fs::path(pattern);
    }();
    // Registered after `base` exists, so it runs before `base` is destroyed.
    static const bool removedAtExit = [] {
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(Base(), ec);
        });
        return true;
    }();
    (void)removedAtExit;
    return base;
}

void Write(const fs::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void CheckCodecs(std::string_view file0) {
    if (file0.size() < kHeaderBytes) return;
    HeaderImage header{};
    for (std::size_t i = 0; i < kHeaderBytes; ++i) header[i] = static_cast<std::uint8_t>(file0[i]);
    check(EncodeHeader(DecodeHeader(header)) == header);
    for (std::size_t at = kHeaderBytes; at + kRecordBytes <= file0.size() && at < 8 * kRecordBytes;
         at += kRecordBytes) {
        RecordImage image{};
        for (std::size_t i = 0; i < kRecordBytes; ++i)
            image[i] = static_cast<std::uint8_t>(file0[at + i]);
        const CaseRecord decoded = DecodeRecord(image);
        RecordImage again = image;
        if (!RecordProblem(decoded) && EncodeRecord(decoded, again))
            check(DecodeRecord(again) == decoded);
        check(ContainsOnCharBoundary(decoded.name, ""));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const std::size_t split =
        static_cast<std::size_t>(data[0]) | (static_cast<std::size_t>(data[1]) << 8);
    const std::string_view rest(reinterpret_cast<const char*>(data + 2), size - 2);
    const std::string_view file0 = rest.substr(0, std::min(split, rest.size()));
    const std::string_view file1 = rest.substr(file0.size());
    CheckCodecs(file0);

    const fs::path root = Base() / "store";
    std::error_code ec;
    fs::remove_all(root, ec);
    fs::create_directories(root / "dat");
    Write(root / "dat" / "bazi0.dat", file0);
    if (!file1.empty()) Write(root / "dat" / "bazi1.dat", file1);

    MDataBase db;
    db.SetSyncWrites(false);
    db.SetLockWait(std::chrono::milliseconds(0));
    if (db.Open(root)) {
        const auto count = db.Count();
        check(count.has_value() && *count >= 0);
        std::vector<std::int32_t> numbers;
        for (std::int32_t n = -1; n < *count && n < 64; ++n) numbers.push_back(n);
        for (std::int32_t n = std::max(64, *count - 64); n <= *count; ++n) numbers.push_back(n);
        std::vector<CaseRecord> records;
        check(db.ReadMany(numbers, records));
        std::size_t readable = 0;
        for (const std::int32_t n : numbers) {
            CaseRecord r;
            const ReadStatus status = db.Read(n, r);
            check(status != ReadStatus::Failed);
            if (status == ReadStatus::Ok) {
                check(!RecordProblem(r));
                ++readable;
            }
        }
        check(readable == records.size());
        SearchCriteria criteria;
        criteria.nameMode = static_cast<TextMatch>(split % 3);
        criteria.name = records.empty() ? std::string("a") : records.front().name;
        criteria.sexOn = (split & 4) != 0;
        std::vector<std::int32_t> found;
        check(db.Search(criteria, found));
        check(found.size() <= static_cast<std::size_t>(*count));
    }
    // Reading never writes.
    check(Read(root / "dat" / "bazi0.dat") == file0);
    check(file1.empty() || Read(root / "dat" / "bazi1.dat") == file1);

    // The import validator, and an import of what it accepts.
    const auto history = CheckHistory(root / "dat");
    if (history) {
        check(!HeaderProblem(history->header));
        check(history->dataFiles.size() == static_cast<std::size_t>(history->header.fileCount));
        const fs::path target = Base() / "target";
        fs::remove_all(target, ec);
        MDataBase into;
        into.SetSyncWrites(false);
        check(into.Open(target));
        std::string error;
        check(into.Import(root / "dat", &error));
        for (const fs::path& file : history->dataFiles)
            check(Read(target / "dat" / file.filename()) == Read(file));
        check(into.Count() == history->header.count);
    }
    return 0;
}
