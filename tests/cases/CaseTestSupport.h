#pragma once
// Helpers for the case-store tests: sample records, stores laid down byte by byte
// without the code under test, and snapshots of a folder's files.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "cases/MDataBase.h"
#include "tests/text/TempFolder.h"

namespace bazi::cases::test {

namespace fs = std::filesystem;
using text::test::readBytes;
using text::test::TempFolder;
using text::test::writeBytes;

// A valid case whose fields all derive from `seed`.
inline CaseRecord SampleRecord(std::uint32_t seed) {
    CaseRecord r;
    r.name = "例" + std::to_string(seed % 100000000u);
    r.category = seed % 3 == 0 ? "朋友" : seed % 3 == 1 ? "Family" : "同事";
    r.year = static_cast<std::int16_t>(1900 + seed % 150);
    r.month = static_cast<std::int16_t>(1 + seed % 12);
    r.day = static_cast<std::int16_t>(1 + seed % 28);
    r.hour = static_cast<std::int16_t>(seed % 24);
    r.minute = static_cast<std::int16_t>(seed % 60);
    r.lunar = static_cast<std::uint8_t>(seed % 2);
    r.leap = 0;
    r.male = static_cast<std::uint8_t>((seed / 2) % 2);
    r.province = static_cast<std::int16_t>(seed % 35);
    r.city = static_cast<std::int16_t>(seed % 7);
    r.longitude = 100.0f + static_cast<float>(seed % 40) / 4.0f;
    r.latitude = 20.0f + static_cast<float>(seed % 20) / 4.0f;
    r.note = "备注:" + std::to_string(seed);
    return r;
}

inline std::string Bytes(const HeaderImage& image) {
    return std::string(reinterpret_cast<const char*>(image.data()), image.size());
}
inline std::string Bytes(const RecordImage& image) {
    return std::string(reinterpret_cast<const char*>(image.data()), image.size());
}

inline RecordImage ImageOf(const CaseRecord& record) {
    RecordImage image{};
    std::string error;
    EXPECT_TRUE(EncodeRecord(record, image, &error)) << error;
    return image;
}

inline fs::path DataFile(const fs::path& root, int n) {
    return root / "dat" / ("bazi" + std::to_string(n) + ".dat");
}

// A store of `images` (slot n gets images[n]) with `header`, written directly.
inline void LayStore(const fs::path& root, const StoreHeader& header,
                     const std::vector<RecordImage>& images) {
    fs::create_directories(root / "dat");
    fs::create_directories(root / "bazi_f");
    std::map<int, std::string> files;
    files[0] = Bytes(EncodeHeader(header));
    for (std::size_t n = 0; n < images.size(); ++n)
        files[static_cast<int>(n / kRecordsPerFile)] += Bytes(images[n]);
    for (const auto& [file, bytes] : files) writeBytes(DataFile(root, file), bytes);
}

// A header that counts `count` slots, `deleted` of them deleted.
inline StoreHeader HeaderFor(std::int32_t count, std::int32_t deleted = 0) {
    StoreHeader header;
    header.count = count;
    header.deletedCount = deleted;
    header.reuseFlag = deleted >= kReuseAfterDeleted ? 1 : 0;
    header.fileCount = static_cast<std::int16_t>(FilesFor(count));
    return header;
}

// Makes a data file `size` bytes long without writing its bytes (a sparse file of
// zeros), for stores of many records whose content does not matter.
inline void Extend(const fs::path& path, std::uintmax_t size) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT, 0644);
    ASSERT_GE(fd, 0) << path;
    ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(size)), 0);
    ::close(fd);
}

// Writes `bytes` at `offset` of an existing file.
inline void Patch(const fs::path& path, std::uintmax_t offset, const std::string& bytes) {
    const int fd = ::open(path.c_str(), O_RDWR);
    ASSERT_GE(fd, 0) << path;
    ASSERT_EQ(::pwrite(fd, bytes.data(), bytes.size(), static_cast<off_t>(offset)),
              static_cast<ssize_t>(bytes.size()));
    ::close(fd);
}

// A whole file in one read (the stores here run to tens of megabytes).
inline std::string FileBytes(const fs::path& path) {
    std::string bytes;
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    if (ec) return bytes;
    bytes.resize(static_cast<std::size_t>(size));
    std::ifstream in(path, std::ios::binary);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

// Every regular file under `folder` with its bytes, by relative path.
inline std::map<std::string, std::string> Snapshot(const fs::path& folder) {
    std::map<std::string, std::string> files;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->is_regular_file())
            files[fs::relative(it->path(), folder).string()] = FileBytes(it->path());
    }
    return files;
}

// The store's files only (data files and reports), by relative path.
inline std::map<std::string, std::string> StoreFiles(const fs::path& root) {
    std::map<std::string, std::string> files;
    for (auto& [name, bytes] : Snapshot(root)) {
        const bool dataFile = name.rfind("dat/bazi", 0) == 0 && name.size() > 4 &&
                              name.compare(name.size() - 4, 4, ".dat") == 0;
        const bool report = name.rfind("bazi_f/", 0) == 0;
        if (dataFile || report) files[name] = bytes;
    }
    return files;
}

}  // namespace bazi::cases::test
