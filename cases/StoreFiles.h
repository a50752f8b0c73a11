#pragma once
// File primitives of the case store: descriptors that close themselves, positioned
// reads and writes that finish or say why not, syncs, and whole-file copies. Every
// failure comes back as an error text naming the file.
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace bazi::cases::files {

// The error OpenFile gives for a path that is not a regular file (a pipe, a device,
// a folder); ErrnoText and FileError name it.
inline constexpr int kNotRegularFile = -1;

std::string ErrnoText(int err);
void SetError(std::string* error, std::string text);

// "无法<verb>文件: <path>: <errno text>"
std::string FileError(std::string_view verb, const std::filesystem::path& path, int err);

class Fd {
  public:
    Fd() = default;
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() { Reset(); }
    Fd(Fd&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    Fd& operator=(Fd&& other) noexcept;
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    void Reset();
    // Closes now and returns close(2)'s result (errno set on failure).
    int Close();

  private:
    int fd_ = -1;
};

// open(2) with O_CLOEXEC; `created`, when given, tells whether O_CREAT made the file.
// Without O_DIRECTORY only a regular file is opened: anything else is refused with
// kNotRegularFile at once, never waited on.
Fd OpenFile(const std::filesystem::path& path, int flags, int& err, bool* created = nullptr);

// Reads up to `size` bytes at `offset`, retrying short reads; `got` is what arrived
// (less than size only at the end of the file). False with errno in `err`.
bool ReadAt(int fd, void* buffer, std::size_t size, off_t offset, std::size_t& got, int& err);
// Writes all `size` bytes at `offset`. False with errno in `err`.
bool WriteAt(int fd, const void* buffer, std::size_t size, off_t offset, int& err);

// A read-only memory map of a data file, kept from one operation to the next so
// that a scan does not map the file's pages afresh each time. It is a view of the
// file as it is now, not a copy: Cover checks under the store's lock that the open
// file is still the mapped one (device, inode) and that the map reaches far enough,
// and maps it again when not.
class FileView {
  public:
    FileView() = default;
    ~FileView() { Reset(); }
    FileView(FileView&& other) noexcept;
    FileView& operator=(FileView&& other) noexcept;
    FileView(const FileView&) = delete;
    FileView& operator=(const FileView&) = delete;

    // Makes the view cover the first `length` bytes of the open file `fd`. False
    // when the file cannot be mapped (the caller then reads it instead).
    bool Cover(int fd, std::uintmax_t length);
    const std::uint8_t* data() const { return base_; }
    void Reset();

  private:
    const std::uint8_t* base_ = nullptr;
    std::size_t length_ = 0;
    std::uintmax_t device_ = 0;
    std::uintmax_t inode_ = 0;
};

// Copies the first `width` bytes of `count` evenly spaced blocks of the open file
// `fd` (block i starts at offset + i * stride) into `out`, one after another: the
// heads of a run of records without reading the rest of them. Reads through `view`;
// a page that cannot be read (the file shrank meanwhile, or the disk failed) is an
// error (EIO, and the view is dropped), never a crash. Falls back to pread where the
// file cannot be mapped.
bool GatherHeads(FileView& view, int fd, std::uintmax_t offset, std::size_t stride,
                 std::size_t width, std::size_t count, std::uint8_t* out, int& err);

// Makes the folder's entries (new, renamed or removed files) durable.
bool SyncFolder(const std::filesystem::path& folder, std::string* error);

// Copies the regular file `from` to `to` byte for byte and syncs it. With
// `viaTemp` the copy is written to a temporary file beside `to` and renamed over it,
// so an existing `to` is replaced whole or not at all; without, `to` is created
// (it must not exist).
bool CopyWholeFile(const std::filesystem::path& from, const std::filesystem::path& to, bool viaTemp,
                   std::string* error);

// Removes a file; one that is not there is success.
bool RemoveFile(const std::filesystem::path& path, std::string* error);

// Size of a regular file (following links); false when it is missing or not one.
bool RegularFileSize(const std::filesystem::path& path, std::uintmax_t& size);

}  // namespace bazi::cases::files
