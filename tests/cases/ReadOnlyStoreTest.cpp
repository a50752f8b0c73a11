// A store on read-only media: reading (list, show, search, export) works, every change
// is refused with kReadOnlyMessage, and nothing is written. The store is made read-only
// by a read-only bind mount in a child process with its own mount namespace; where the
// system allows no such namespace the test is skipped.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>

#include "cases/CaseBook.h"
#include "tests/cases/CaseTestSupport.h"

namespace bazi::cases::test {
namespace {

bool WriteProcFile(const char* path, const std::string& text) {
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(fd);
    return ok;
}

// Enters a mount namespace of its own (through a user namespace when needed) and
// mounts `folder` over itself read-only.
bool MountReadOnly(const fs::path& folder) {
    if (::unshare(CLONE_NEWNS) != 0) {
        const std::string uid = std::to_string(::getuid());
        const std::string gid = std::to_string(::getgid());
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
        WriteProcFile("/proc/self/setgroups", "deny");
        if (!WriteProcFile("/proc/self/uid_map", "0 " + uid + " 1") ||
            !WriteProcFile("/proc/self/gid_map", "0 " + gid + " 1"))
            return false;
    }
    return ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
           ::mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) == 0 &&
           ::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) ==
               0;
}

constexpr int kNoNamespace = 77;

// Runs `check` in a child on `folder` mounted read-only; returns what it wrote, or
// nothing when no read-only mount could be made.
std::optional<std::string> OnReadOnlyMount(const fs::path& folder,
                                           const std::function<std::string()>& check) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return std::nullopt;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeFds[0]);
        if (!MountReadOnly(folder)) ::_exit(kNoNamespace);
        const std::string report = check();
        const ssize_t written = ::write(pipeFds[1], report.data(), report.size());
        ::_exit(written == static_cast<ssize_t>(report.size()) ? 0 : 1);
    }
    ::close(pipeFds[1]);
    std::string report;
    char buffer[4096];
    for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        report.append(buffer, static_cast<std::size_t>(n));
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == kNoNamespace) return std::nullopt;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    return report;
}

TEST(CaseReadOnlyStore, ReadsWorkAndChangesSayTheStoreIsReadOnly) {
    TempFolder tmp;
    TempFolder target;
    const fs::path root = tmp.path() / "store";
    {
        MDataBase db;
        ASSERT_TRUE(db.Open(root));
        for (std::uint32_t i = 0; i < 3; ++i) {
            CaseRecord r = SampleRecord(i);
            ASSERT_TRUE(db.Add(r));
        }
    }
    const auto before = StoreFiles(root);
    const fs::path exported = target.path() / "out";
    const auto report = OnReadOnlyMount(root, [&] {
        std::ostringstream out;
        MDataBase db;
        std::string error;
        out << "open " << db.Open(root, kCaseKind, &error) << " " << error << "\n";
        out << "count " << db.Count(&error).value_or(-1) << "\n";
        CaseRecord r;
        out << "read " << (db.Read(1, r, &error) == ReadStatus::Ok && r == [] {
            CaseRecord s = SampleRecord(1);
            s.recordNumber = 1;
            return s;
        }()) << "\n";
        std::vector<std::int32_t> found;
        out << "search " << db.Search(SearchCriteria{}, found, &error) << " " << found.size()
            << "\n";
        out << "export " << db.Export(exported, &error) << " " << error << "\n";
        // Every change is refused with the same message.
        const auto refused = [&](const char* what, bool ok) {
            out << what << " " << ok << " " << (error == kReadOnlyMessage) << "\n";
            error.clear();
        };
        CaseRecord added = SampleRecord(9);
        refused("add", db.Add(added, &error).has_value());
        refused("write", db.Write(0, added, &error));
        refused("delete", db.Delete(0, &error));
        refused("clear", db.Clear(&error));
        refused("import", db.Import(exported, &error));
        CaseBook book;
        out << "book " << book.Open(root, &error) << "\n";
        const BookResult moved = book.MoveCase(0, "亲人");
        error = moved.message;
        refused("move", moved.ok);
        return out.str();
    });
    if (!report) GTEST_SKIP() << "no read-only mount can be made here";
    EXPECT_EQ(*report,
              "open 1 \n"
              "count 3\n"
              "read 1\n"
              "search 1 3\n"
              "export 1 \n"
              "add 0 1\n"
              "write 0 1\n"
              "delete 0 1\n"
              "clear 0 1\n"
              "import 0 1\n"
              "book 1\n"
              "move 0 1\n");
    EXPECT_EQ(StoreFiles(root), before);
}

}  // namespace
}  // namespace bazi::cases::test
