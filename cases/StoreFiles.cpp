#include "cases/StoreFiles.h"

#include <fcntl.h>
#include <setjmp.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <system_error>
#include <vector>

namespace bazi::cases::files {

namespace fs = std::filesystem;

std::string ErrnoText(int err) {
    if (err == kNotRegularFile) return "不是普通文件（是管道、设备或文件夹），命例库只用普通文件";
    return std::generic_category().message(err);
}

void SetError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

std::string FileError(std::string_view verb, const fs::path& path, int err) {
    return "无法" + std::string(verb) + "文件: " + path.string() + ": " + ErrnoText(err);
}

Fd& Fd::operator=(Fd&& other) noexcept {
    if (this != &other) {
        Reset();
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

void Fd::Reset() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

int Fd::Close() {
    const int result = fd_ >= 0 ? ::close(fd_) : 0;
    fd_ = -1;
    return result;
}

Fd OpenFile(const fs::path& path, int flags, int& err, bool* created) {
    if (created) *created = false;
    int fd = -1;
    if ((flags & O_CREAT) && created) {
        // Tell a new file from an existing one: try to make it exclusively first.
        do {
            fd = ::open(path.c_str(), flags | O_EXCL | O_CLOEXEC, 0644);
        } while (fd < 0 && errno == EINTR);
        if (fd >= 0) {
            *created = true;
            return Fd(fd);
        }
        if (errno != EEXIST) {
            err = errno;
            return Fd();
        }
        flags &= ~O_CREAT;
    }
    // A file of the store that is a pipe or a device would block the open or the
    // first read: open without waiting and refuse anything but a regular file.
    const bool folder = (flags & O_DIRECTORY) != 0;
    do {
        fd = ::open(path.c_str(), flags | O_CLOEXEC | (folder ? 0 : O_NONBLOCK), 0644);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        err = errno == ENXIO ? kNotRegularFile : errno;
        return Fd();
    }
    Fd file(fd);
    if (folder) return file;
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        err = errno;
        return Fd();
    }
    if (!S_ISREG(st.st_mode)) {
        err = kNotRegularFile;
        return Fd();
    }
    const int status = ::fcntl(fd, F_GETFL);
    if (status < 0 || ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0) {
        err = errno;
        return Fd();
    }
    return file;
}

bool ReadAt(int fd, void* buffer, std::size_t size, off_t offset, std::size_t& got, int& err) {
    got = 0;
    auto* bytes = static_cast<char*>(buffer);
    while (got < size) {
        const ssize_t n = ::pread(fd, bytes + got, size - got, offset + static_cast<off_t>(got));
        if (n < 0) {
            if (errno == EINTR) continue;
            err = errno;
            return false;
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    return true;
}

bool WriteAt(int fd, const void* buffer, std::size_t size, off_t offset, int& err) {
    std::size_t done = 0;
    const auto* bytes = static_cast<const char*>(buffer);
    while (done < size) {
        const ssize_t n =
            ::pwrite(fd, bytes + done, size - done, offset + static_cast<off_t>(done));
        if (n < 0) {
            if (errno == EINTR) continue;
            err = errno;
            return false;
        }
        if (n == 0) {
            err = EIO;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

namespace {

// Where a bus error inside GatherHeads's copy loop jumps to. Volatile, so that it
// is set before the copies start and cleared only after they end.
thread_local sigjmp_buf* volatile tGatherJump = nullptr;

void OnBusError(int signal) {
    if (tGatherJump) siglongjmp(*tGatherJump, 1);
    // Not ours: end the program the way the signal would have.
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

bool GatherByReading(int fd, std::uintmax_t offset, std::size_t stride, std::size_t width,
                     std::size_t count, std::uint8_t* out, int& err) {
    constexpr std::size_t kBlocksPerRead = 128;
    std::vector<std::uint8_t> buffer(kBlocksPerRead * stride);
    for (std::size_t first = 0; first < count; first += kBlocksPerRead) {
        const std::size_t blocks = std::min(kBlocksPerRead, count - first);
        const std::size_t want = (blocks - 1) * stride + width;
        std::size_t got = 0;
        if (!ReadAt(fd, buffer.data(), want, static_cast<off_t>(offset + first * stride), got, err))
            return false;
        if (got < want) {
            err = EIO;
            return false;
        }
        for (std::size_t i = 0; i < blocks; ++i)
            std::memcpy(out + (first + i) * width, buffer.data() + i * stride, width);
    }
    return true;
}

}  // namespace

FileView::FileView(FileView&& other) noexcept
    : base_(other.base_), length_(other.length_), device_(other.device_), inode_(other.inode_) {
    other.base_ = nullptr;
    other.length_ = 0;
}

FileView& FileView::operator=(FileView&& other) noexcept {
    if (this != &other) {
        Reset();
        base_ = other.base_;
        length_ = other.length_;
        device_ = other.device_;
        inode_ = other.inode_;
        other.base_ = nullptr;
        other.length_ = 0;
    }
    return *this;
}

void FileView::Reset() {
    if (base_) ::munmap(const_cast<std::uint8_t*>(base_), length_);
    base_ = nullptr;
    length_ = 0;
}

bool FileView::Cover(int fd, std::uintmax_t length) {
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return false;
    const auto device = static_cast<std::uintmax_t>(st.st_dev);
    const auto inode = static_cast<std::uintmax_t>(st.st_ino);
    if (base_ && device == device_ && inode == inode_ && length_ >= length) return true;
    const auto size = static_cast<std::uintmax_t>(st.st_size);
    if (length == 0 || size < length || size > SIZE_MAX) {
        Reset();
        return false;
    }
    if (base_ && device == device_ && inode == inode_) {
        // The same file, grown: extend the map and keep the pages already mapped.
        void* grown = ::mremap(const_cast<std::uint8_t*>(base_), length_,
                               static_cast<std::size_t>(size), MREMAP_MAYMOVE);
        if (grown != MAP_FAILED) {
            base_ = static_cast<const std::uint8_t*>(grown);
            length_ = static_cast<std::size_t>(size);
            return true;
        }
    }
    Reset();
    void* map = ::mmap(nullptr, static_cast<std::size_t>(size), PROT_READ, MAP_SHARED, fd, 0);
    if (map == MAP_FAILED) return false;
    base_ = static_cast<const std::uint8_t*>(map);
    length_ = static_cast<std::size_t>(size);
    device_ = device;
    inode_ = inode;
    return true;
}

bool GatherHeads(FileView& view, int fd, std::uintmax_t offset, std::size_t stride,
                 std::size_t width, std::size_t count, std::uint8_t* out, int& err) {
    if (count == 0) return true;
    const std::uintmax_t end = offset + (count - 1) * stride + width;
    if (!view.Cover(fd, end)) return GatherByReading(fd, offset, stride, width, count, out, err);
    const std::uint8_t* base = view.data() + offset;

    struct sigaction guard {};
    struct sigaction previous {};
    guard.sa_handler = OnBusError;
    sigemptyset(&guard.sa_mask);
    ::sigaction(SIGBUS, &guard, &previous);
    sigjmp_buf jump;
    bool ok = true;
    if (sigsetjmp(jump, 1) == 0) {
        tGatherJump = &jump;
        std::atomic_signal_fence(std::memory_order_seq_cst);
        // Only plain copies run here, so a jump out of the loop leaves nothing half
        // done. The heads lie a record apart, too far for the hardware to guess: ask
        // for them a few records ahead.
        constexpr std::size_t kAhead = 16;
        for (std::size_t i = 0; i < count; ++i) {
            if (i + kAhead < count) {
                const std::uint8_t* next = base + (i + kAhead) * stride;
                __builtin_prefetch(next);
                __builtin_prefetch(next + width - 1);
            }
            std::memcpy(out + i * width, base + i * stride, width);
        }
    } else {
        ok = false;
        err = EIO;
    }
    std::atomic_signal_fence(std::memory_order_seq_cst);
    tGatherJump = nullptr;
    ::sigaction(SIGBUS, &previous, nullptr);
    if (!ok) view.Reset();
    return ok;
}

bool SyncFolder(const fs::path& folder, std::string* error) {
    int err = 0;
    Fd dir = OpenFile(folder, O_RDONLY | O_DIRECTORY, err);
    if (!dir.valid()) {
        SetError(error, FileError("打开", folder, err));
        return false;
    }
    if (::fsync(dir.get()) != 0 && errno != EINVAL) {
        SetError(error, FileError("写入", folder, errno));
        return false;
    }
    return true;
}

bool CopyWholeFile(const fs::path& from, const fs::path& to, bool viaTemp, std::string* error) {
    int err = 0;
    Fd in = OpenFile(from, O_RDONLY, err);
    if (!in.valid()) {
        SetError(error, FileError("打开", from, err));
        return false;
    }
    struct stat st {};
    if (::fstat(in.get(), &st) != 0) {
        SetError(error, FileError("读取", from, errno));
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        SetError(error, FileError("读取", from, EINVAL));
        return false;
    }
    static std::atomic<unsigned> serial{0};
    const fs::path target =
        viaTemp
            ? to.parent_path() / ("." + to.filename().string() + "." + std::to_string(::getpid()) +
                                  "." + std::to_string(serial.fetch_add(1)) + ".tmp")
            : to;
    Fd out = OpenFile(target, O_WRONLY | O_CREAT | O_EXCL, err);
    if (!out.valid()) {
        SetError(error, FileError("写入", target, err));
        return false;
    }
    auto fail = [&](std::string text) {
        out.Reset();
        ::unlink(target.c_str());
        SetError(error, std::move(text));
        return false;
    };
    std::vector<char> buffer(1u << 20);
    off_t offset = 0;
    for (;;) {
        std::size_t got = 0;
        if (!ReadAt(in.get(), buffer.data(), buffer.size(), offset, got, err))
            return fail(FileError("读取", from, err));
        if (got == 0) break;
        if (!WriteAt(out.get(), buffer.data(), got, offset, err))
            return fail(FileError("写入", target, err));
        offset += static_cast<off_t>(got);
    }
    if (::fsync(out.get()) != 0) return fail(FileError("写入", target, errno));
    if (out.Close() != 0) return fail(FileError("写入", target, errno));
    if (viaTemp && ::rename(target.c_str(), to.c_str()) != 0) {
        const int renameErr = errno;
        ::unlink(target.c_str());
        SetError(error, "无法替换文件: " + to.string() + ": " + ErrnoText(renameErr));
        return false;
    }
    return true;
}

bool RemoveFile(const fs::path& path, std::string* error) {
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
        SetError(error, FileError("删除", path, errno));
        return false;
    }
    return true;
}

bool RegularFileSize(const fs::path& path, std::uintmax_t& size) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    size = static_cast<std::uintmax_t>(st.st_size);
    return true;
}

}  // namespace bazi::cases::files
