// A read-modify-write of a case (edit, move, a category renamed) holds the store's lock from the
// read to the write: another program's change waits, and no update is lost.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "cases/CaseBook.h"
#include "tests/cases/CaseTestSupport.h"

namespace bazi::cases::test {
namespace {

// Adds one to the number at the end of the case's note ("备注:N").
BookResult CountUp(CaseBook& book, std::int32_t n) {
    return book.EditCaseWith(n, [](CaseRecord& record, bool&, std::string&) {
        const std::size_t colon = record.note.rfind(':');
        record.note = "备注:" + std::to_string(std::stoi(record.note.substr(colon + 1)) + 1);
        return true;
    });
}

class CaseUpdate : public ::testing::Test {
  protected:
    void SetUp() override {
        CaseBook book;
        ASSERT_TRUE(book.Open(tmp.path()));
        book.Store().SetSyncWrites(false);
        CaseRecord r = SampleRecord(0);
        r.note = "备注:0";
        ASSERT_TRUE(book.Store().Add(r));
    }

    CaseRecord Stored() {
        CaseBook book;
        EXPECT_TRUE(book.Open(tmp.path()));
        CaseRecord r;
        EXPECT_EQ(book.Store().Read(0, r), ReadStatus::Ok);
        return r;
    }

    TempFolder tmp;
};

TEST_F(CaseUpdate, AnotherChangeWaitsBetweenTheReadAndTheWrite) {
    CaseBook book;
    ASSERT_TRUE(book.Open(tmp.path()));
    CaseBook other;
    ASSERT_TRUE(other.Open(tmp.path()));
    other.Store().SetLockWait(std::chrono::milliseconds(0));
    BookResult during;
    const BookResult edited = book.EditCaseWith(0, [&](CaseRecord& record, bool&, std::string&) {
        during = other.MoveCase(0, "亲人");
        record.note = "备注:7";
        return true;
    });
    ASSERT_TRUE(edited.ok) << edited.message;
    EXPECT_FALSE(during.ok);
    EXPECT_EQ(during.message, kBusyMessage);
    ASSERT_TRUE(other.MoveCase(0, "亲人").ok);
    const CaseRecord r = Stored();
    EXPECT_EQ(r.note, "备注:7");
    EXPECT_EQ(r.category, "亲人");
}

TEST_F(CaseUpdate, ConcurrentEditsAndMovesOrRenamesLoseNothing) {
    constexpr int kRounds = 1000;
    // The second program moves the case, or renames its category, back and forth.
    for (const bool renames : {false, true}) {
        SCOPED_TRACE(renames ? "renames" : "moves");
        const auto work = [&](bool changesCategory) {
            CaseBook book;
            if (!book.Open(tmp.path())) return 1;
            book.Store().SetSyncWrites(false);
            for (int i = 0; i < kRounds; ++i) {
                if (!changesCategory) {
                    if (!CountUp(book, 0).ok) return 2;
                    continue;
                }
                const char* to = i % 2 ? "甲类" : "乙类";
                const char* from = i == 0 ? "朋友" : i % 2 ? "乙类" : "甲类";
                if (!(renames ? book.RenameClass(from, to) : book.MoveCase(0, to)).ok) return 3;
            }
            return 0;
        };
        CaseRecord start = Stored();
        start.note = "备注:0";
        start.category = "朋友";
        {
            CaseBook book;
            ASSERT_TRUE(book.Open(tmp.path()));
            ASSERT_TRUE(book.Store().Write(0, start));
        }
        pid_t children[2];
        for (int c = 0; c < 2; ++c) {
            children[c] = ::fork();
            ASSERT_GE(children[c], 0);
            if (children[c] == 0) ::_exit(work(c == 1));
        }
        for (const pid_t child : children) {
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        }
        const CaseRecord r = Stored();
        EXPECT_EQ(r.note, "备注:" + std::to_string(kRounds));
        EXPECT_EQ(r.category, (kRounds - 1) % 2 ? "甲类" : "乙类");
    }
}

}  // namespace
}  // namespace bazi::cases::test
