// The tests' /proc readers (support/proc_files.h, and LookAt and
// FindProgramUnder over them) meet processes that end while they are read:
// a window test's end walks /proc while its session's processes end. A
// process that ends between the open and the read counts as gone, and no
// reader throws.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <exception>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "support/proc_files.h"
#include "support/program_progress.h"

namespace proc_files_test {

namespace {

using test_support::GroupHasLiveProcess;
using test_support::LookAt;
using test_support::ReadProcFile;
using test_support::ReadProcStat;

// A child in a process group of its own that waits for `release` to close,
// then ends at once.
pid_t StartChild(int& release) {
    int fds[2];
    if (::pipe(fds) != 0) return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::setpgid(0, 0);
        ::close(fds[1]);
        char c;
        while (::read(fds[0], &c, 1) < 0) {
        }
        ::_exit(0);
    }
    ::close(fds[0]);
    if (pid > 0) ::setpgid(pid, pid);  // whichever of the two comes first makes the group
    release = fds[1];
    return pid;
}

TEST(ProcFilesTest, ProcessesThatEndWhileReadCountAsGoneAndNoReaderThrows) {
    constexpr int kChildren = 300;
    std::atomic<pid_t> latest{0};
    std::atomic<bool> done{false};
    std::atomic<long> looks{0};
    std::atomic<int> thrown{0};
    std::mutex firstMutex;
    std::string first;
    // Readers on the newest child, over and over while it ends and is
    // reaped: one by its files alone, one walking the whole of /proc too.
    const auto reader = [&](bool walk) {
        while (!done) {
            const pid_t pid = latest;
            if (pid == 0) continue;
            try {
                (void)LookAt(pid);
                (void)ReadProcStat(pid);
                (void)ReadProcFile(pid, "environ");
                if (walk) {
                    (void)GroupHasLiveProcess(pid);
                    (void)test_support::FindProgramUnder(pid, "/bin/true");
                }
                ++looks;
            } catch (const std::exception& e) {
                if (thrown++ == 0) {
                    const std::lock_guard<std::mutex> lock(firstMutex);
                    first = e.what();
                }
            }
        }
    };
    std::vector<std::thread> readers;
    readers.emplace_back(reader, false);
    readers.emplace_back(reader, false);
    readers.emplace_back(reader, true);

    int unseen = 0, endedLive = 0, reapedLive = 0;
    for (int i = 0; i < kChildren; ++i) {
        int release = -1;
        const pid_t pid = StartChild(release);
        ASSERT_GT(pid, 0) << "fork failed";
        if (!LookAt(pid).alive || !GroupHasLiveProcess(pid)) ++unseen;
        latest = pid;
        ::close(release);
        // Ended, not yet reaped: gone for the readers.
        siginfo_t info{};
        ::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT);
        if (LookAt(pid).alive || GroupHasLiveProcess(pid)) ++endedLive;
        ::waitpid(pid, nullptr, 0);
        if (LookAt(pid).alive || ReadProcStat(pid).live || !ReadProcFile(pid, "stat").empty()) ++reapedLive;
    }
    done = true;
    for (std::thread& t : readers) t.join();

    EXPECT_EQ(thrown.load(), 0) << "a reader threw: " << first;
    EXPECT_GT(looks.load(), 0) << "the readers never ran";
    EXPECT_EQ(unseen, 0) << "live children not seen as live";
    EXPECT_EQ(endedLive, 0) << "ended children (not yet reaped) seen as live";
    EXPECT_EQ(reapedLive, 0) << "reaped children seen as live";
}

// A /proc file opened while its process lived and read after the process
// ended and was reaped reads as nothing: the process is gone.
TEST(ProcFilesTest, AFileOpenedBeforeTheEndReadsAsGoneAfterIt) {
    int release = -1;
    const pid_t pid = StartChild(release);
    ASSERT_GT(pid, 0);
    const std::string path = "/proc/" + std::to_string(pid) + "/stat";
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ::close(release);
    ::waitpid(pid, nullptr, 0);
    std::string text = "unread";
    EXPECT_NO_THROW(text = test_support::ReadProcDescriptor(fd));
    ::close(fd);
    EXPECT_EQ(text, "");
    EXPECT_FALSE(test_support::ParseProcStat(text).live);
}

// A cut line, a zombie's and a live one with spaces and brackets in its name.
TEST(ProcFilesTest, StatLinesParse) {
    struct Case {
        const char* line;
        bool live;
        pid_t parent, group;
        unsigned long long ticks;
    };
    const Case cases[] = {
        {"", false, 0, 0, 0},
        {"12 (game", false, 0, 0, 0},
        {"12 (a) b) S 1", false, 0, 0, 0},
        {"12 (zivuzo) Z 7 12 12 0 -1 4194560 1 0 0 0 5 6 0 0 20 0 1 0", false, 0, 0, 0},
        {"12 (a) (b c) S 7 9 9 0 -1 4194560 1 0 0 0 5 6 0 0 20 0 1 0", true, 7, 9, 11},
    };
    for (const Case& c : cases) {
        const test_support::ProcStat s = test_support::ParseProcStat(c.line);
        EXPECT_EQ(s.live, c.live) << c.line;
        if (!c.live) continue;
        EXPECT_EQ(s.state, 'S') << c.line;
        EXPECT_EQ(s.parent, c.parent) << c.line;
        EXPECT_EQ(s.group, c.group) << c.line;
        EXPECT_EQ(s.ticks, c.ticks) << c.line;
    }
}

}  // namespace

}  // namespace proc_files_test
