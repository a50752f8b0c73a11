// A child process adds, rewrites and deletes cases and is killed (SIGKILL) at a
// random moment, over and over. After every kill the store must open, every change
// the child completed must be there, the change it was making must be there whole
// or not at all, and the header must count exactly the deleted slots it holds.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <thread>

#include "cases/MDataBase.h"
#include "tests/cases/CaseTestSupport.h"

namespace bazi::cases::test {
namespace {

constexpr int kKills = 1200;           // kills in one run
constexpr int kRoundsPerStore = 300;   // a fresh store after this many kills
constexpr int kMaxDelayMicros = 6000;  // a kill comes 0..6 ms after the child starts
constexpr std::uint32_t kMaxEntries = 4096;

enum Op : std::uint32_t { kAdd = 0, kWrite = 1, kDelete = 2 };
enum State : std::uint32_t { kEmpty = 0, kStarted = 1, kDone = 2 };

// What the child did, in memory shared with the parent (it survives the kill).
struct Entry {
    std::atomic<std::uint32_t> state;
    std::uint32_t op;
    std::int32_t slot;  // the slot written or deleted; for an add, the slot it got
    std::uint32_t payload;
};
struct Log {
    std::atomic<std::uint32_t> count;
    Entry entries[kMaxEntries];
};

// The case a payload stands for: a long note, so that the record straddles pages.
CaseRecord Payload(std::uint32_t payload) {
    CaseRecord r = SampleRecord(payload);
    r.note =
        "备注:" + std::to_string(payload) + std::string(900, static_cast<char>('a' + payload % 26));
    return r;
}

[[noreturn]] void Child(const fs::path& root, Log* log, std::uint32_t seed) {
    MDataBase db;
    if (!db.Open(root)) ::_exit(3);
    std::vector<std::int32_t> live;
    if (!db.Search(SearchCriteria{}, live)) ::_exit(4);
    std::mt19937 rng(seed);
    for (std::uint32_t i = 0; i < kMaxEntries; ++i) {
        Entry& e = log->entries[i];
        const auto dice = static_cast<std::uint32_t>(rng() % 100);
        e.op = live.size() < 3 || dice < 50 ? kAdd : dice < 75 ? kWrite : kDelete;
        e.payload = static_cast<std::uint32_t>(rng());
        std::size_t pick = 0;
        if (e.op != kAdd) {
            pick = rng() % live.size();
            e.slot = live[pick];
        } else {
            e.slot = -1;
        }
        e.state.store(kStarted, std::memory_order_release);
        log->count.store(i + 1, std::memory_order_release);
        CaseRecord record = Payload(e.payload);
        switch (e.op) {
            case kAdd: {
                const auto n = db.Add(record);
                if (!n) ::_exit(5);
                e.slot = *n;
                live.push_back(*n);
                break;
            }
            case kWrite:
                if (!db.Write(e.slot, record)) ::_exit(6);
                break;
            default:
                if (!db.Delete(e.slot)) ::_exit(7);
                live.erase(live.begin() + static_cast<std::ptrdiff_t>(pick));
                break;
        }
        e.state.store(kDone, std::memory_order_release);
    }
    for (;;) ::pause();
}

struct Model {
    std::map<std::int32_t, std::uint32_t> live;  // slot -> payload
};

// Checks the store against the model after a kill and brings the model up to date
// with the change that was under way. Returns false with a failure recorded.
bool Verify(const fs::path& root, Model& model, const Log& log, int round, bool& midChange) {
    std::optional<Entry const*> inFlight;
    const std::uint32_t count = log.count.load(std::memory_order_acquire);
    for (std::uint32_t i = 0; i < count; ++i) {
        const Entry& e = log.entries[i];
        if (e.state.load(std::memory_order_acquire) != kDone) {
            inFlight = &e;
            break;
        }
        if (e.op == kDelete)
            model.live.erase(e.slot);
        else
            model.live[e.slot] = e.payload;
    }
    midChange = inFlight.has_value();

    MDataBase db;
    std::string error;
    if (!db.Open(root, kCaseKind, &error)) {
        ADD_FAILURE() << "round " << round << ": the store does not open: " << error;
        return false;
    }
    const auto header = db.ReadHeader(&error);
    if (!header) {
        ADD_FAILURE() << "round " << round << ": " << error;
        return false;
    }
    std::vector<std::int32_t> every(static_cast<std::size_t>(header->count));
    for (std::int32_t n = 0; n < header->count; ++n) every[static_cast<std::size_t>(n)] = n;
    std::vector<CaseRecord> records;
    if (!db.ReadMany(every, records, &error)) {
        ADD_FAILURE() << "round " << round << ": " << error;
        return false;
    }
    std::map<std::int32_t, const CaseRecord*> found;
    for (const CaseRecord& r : records) found[static_cast<std::int32_t>(r.recordNumber)] = &r;

    auto is = [](const CaseRecord* r, std::uint32_t payload) {
        CaseRecord expected = Payload(payload);
        expected.recordNumber = r->recordNumber;
        return *r == expected;
    };
    const Entry* flight = inFlight.value_or(nullptr);
    Model next;
    std::int32_t deleted = 0;
    for (std::int32_t n = 0; n < header->count; ++n) {
        const auto there = found.find(n);
        const CaseRecord* r = there == found.end() ? nullptr : there->second;
        const auto known = model.live.find(n);
        const bool touched = flight && flight->op != kAdd && flight->slot == n;
        if (!r) {
            CaseRecord probe;
            if (db.Read(n, probe, &error) != ReadStatus::Missing) {
                ADD_FAILURE() << "round " << round << ": slot " << n << " is damaged: " << error;
                return false;
            }
            ++deleted;
            if (known != model.live.end() && !(touched && flight->op == kDelete)) {
                ADD_FAILURE() << "round " << round << ": case " << n << " was lost";
                return false;
            }
            continue;
        }
        if (known != model.live.end()) {
            if (is(r, known->second) ||
                (touched && flight->op == kWrite && is(r, flight->payload))) {
                next.live[n] = is(r, known->second) ? known->second : flight->payload;
                continue;
            }
            ADD_FAILURE() << "round " << round << ": case " << n << " does not read back intact";
            return false;
        }
        // A case the model does not know: only the add under way may have made it.
        if (flight && flight->op == kAdd && is(r, flight->payload)) {
            next.live[n] = flight->payload;
            flight = nullptr;
            continue;
        }
        ADD_FAILURE() << "round " << round << ": slot " << n << " holds a case never stored";
        return false;
    }
    for (const auto& [slot, payload] : model.live) {
        if (slot >= header->count) {
            ADD_FAILURE() << "round " << round << ": case " << slot << " is beyond the count";
            return false;
        }
    }
    if (header->deletedCount != deleted) {
        ADD_FAILURE() << "round " << round << ": the header counts " << header->deletedCount
                      << " deleted slots, the store holds " << deleted;
        return false;
    }
    model = std::move(next);
    return true;
}

// Forks the children that are killed. Forked once at the start, while the test
// process is still small, so that every fork and every teardown of a killed child
// stays cheap however much memory the test itself comes to hold (the address
// sanitizer's quarantine grows it a lot). Requests: store number and seed; answers:
// the child's pid, then its wait status.
class Zygote {
  public:
    Zygote(const fs::path& base, Log* log) {
        int request[2];
        int answer[2];
        if (::pipe(request) != 0 || ::pipe(answer) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(request[1]);
            ::close(answer[0]);
            Serve(base, log, request[0], answer[1]);
        }
        ::close(request[0]);
        ::close(answer[1]);
        to_ = request[1];
        from_ = answer[0];
    }
    ~Zygote() {
        ::close(to_);
        ::close(from_);
        int status = 0;
        if (pid_ > 0) ::waitpid(pid_, &status, 0);
    }
    bool ok() const { return pid_ > 0; }

    pid_t Start(std::uint32_t store, std::uint32_t seed) {
        const std::uint32_t message[2] = {store, seed};
        pid_t child = -1;
        if (::write(to_, message, sizeof message) != sizeof message) return -1;
        if (::read(from_, &child, sizeof child) != sizeof child) return -1;
        return child;
    }
    int Wait() {
        int status = -1;
        if (::read(from_, &status, sizeof status) != sizeof status) return -1;
        return status;
    }

    static fs::path StoreFolder(const fs::path& base, std::uint32_t store) {
        return base / ("store" + std::to_string(store));
    }

  private:
    [[noreturn]] static void Serve(const fs::path& base, Log* log, int in, int out) {
        std::uint32_t message[2];
        while (::read(in, message, sizeof message) == sizeof message) {
            const pid_t child = ::fork();
            if (child == 0) Child(StoreFolder(base, message[0]), log, message[1]);
            if (::write(out, &child, sizeof child) != sizeof child) break;
            int status = -1;
            ::waitpid(child, &status, 0);
            if (::write(out, &status, sizeof status) != sizeof status) break;
        }
        ::_exit(0);
    }

    pid_t pid_ = -1;
    int to_ = -1;
    int from_ = -1;
};

TEST(CaseStoreCrash, EveryCompletedChangeSurvivesAKillAtAnyMoment) {
    const std::size_t logBytes = sizeof(Log);
    void* shared =
        ::mmap(nullptr, logBytes, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(shared, MAP_FAILED);
    Log* log = new (shared) Log;
    TempFolder base;
    Zygote zygote(base.path(), log);
    ASSERT_TRUE(zygote.ok());
    std::mt19937 rng(20240611);
    Model model;
    int midChange = 0;
    std::size_t largest = 0;
    const auto start = std::chrono::steady_clock::now();
    for (int round = 0; round < kKills; ++round) {
        const auto store = static_cast<std::uint32_t>(round / kRoundsPerStore);
        if (round % kRoundsPerStore == 0) {
            fs::create_directories(Zygote::StoreFolder(base.path(), store));
            model = Model{};
        }
        log->count.store(0);
        for (Entry& e : log->entries) e.state.store(kEmpty);
        const pid_t pid = zygote.Start(store, static_cast<std::uint32_t>(rng()));
        ASSERT_GT(pid, 0);
        std::this_thread::sleep_for(std::chrono::microseconds(rng() % kMaxDelayMicros));
        ::kill(pid, SIGKILL);
        const int status = zygote.Wait();
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "round " << round << ": the child stopped by itself with status "
            << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);
        bool during = false;
        ASSERT_TRUE(Verify(Zygote::StoreFolder(base.path(), store), model, *log, round, during));
        midChange += during ? 1 : 0;
        largest = std::max(largest, model.live.size());
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::cout << "crash test: " << kKills << " kills, " << midChange
              << " of them during a change, up to " << largest << " live cases, " << seconds
              << " s\n";
    // The kills must land inside changes often enough to test them; how often depends on
    // how busy the machine is (about 1,000 of 1,200 on a quiet one, 600 under load).
    EXPECT_GT(midChange, kKills / 5);
    ::munmap(shared, logBytes);
}

}  // namespace
}  // namespace bazi::cases::test
