// The background file writer: saves land in order, reads never see stale
// bytes, failures are reported and exit drains the queue. A held stand-in
// for the disk flush shows that the caller never waits for it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <cerrno>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/file_locations.h"
#include "base/file_names.h"
#include "base/file_writer.h"
#include "base/memory_manager.h"
#include "support/cut_writes.h"

namespace file_writer_test {

namespace {

namespace fs = std::filesystem;

std::string Disk(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The flush stand-in: records what each flushed file held ("<folder>" for a
// folder), fails when told to, and holds the writer while the gate is shut.
struct Flushes {
    std::mutex mutex;
    std::condition_variable changed;
    bool shut = false;
    bool fail = false;
    int entered = 0;
    std::vector<std::string> seen;
};
Flushes g_flushes;

int FakeSync(int fd) {
    std::string content = "<folder>";
    struct stat st;
    // The file is open for writing only: read it again through its descriptor's name.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) content = Disk("/proc/self/fd/" + std::to_string(fd));
    std::unique_lock<std::mutex> lock(g_flushes.mutex);
    g_flushes.seen.push_back(content);
    ++g_flushes.entered;
    g_flushes.changed.notify_all();
    g_flushes.changed.wait(lock, [] { return !g_flushes.shut; });
    if (g_flushes.fail && content != "<folder>") {
        errno = EIO;
        return -1;
    }
    return 0;
}

void Shut() {
    std::lock_guard<std::mutex> lock(g_flushes.mutex);
    g_flushes.shut = true;
}
void Open() {
    std::lock_guard<std::mutex> lock(g_flushes.mutex);
    g_flushes.shut = false;
    g_flushes.changed.notify_all();
}
// Waits until the writer has reached its n-th flush.
void WaitForFlush(int n) {
    std::unique_lock<std::mutex> lock(g_flushes.mutex);
    g_flushes.changed.wait(lock, [n] { return g_flushes.entered >= n; });
}
std::vector<std::string> Seen() {
    std::lock_guard<std::mutex> lock(g_flushes.mutex);
    return g_flushes.seen;
}

using cut_writes::ReadByName;

// Every entry of the folder, temporary files included.
std::vector<std::string> Entries(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class FileWriter : public ::testing::Test {
protected:
    void SetUp() override {
        m_save = fs::temp_directory_path() / ("zivuzo_writer_" + std::to_string(::getpid()));
        fs::remove_all(m_save);
        fs::create_directories(m_save);
        File_SetSaveArea(m_save.c_str());
        {
            std::lock_guard<std::mutex> lock(g_flushes.mutex);
            g_flushes.shut = false;
            g_flushes.fail = false;
            g_flushes.entered = 0;
            g_flushes.seen.clear();
        }
        File_SetSyncHook(FakeSync);
        FileWriter_ResetFailures();
    }
    void TearDown() override {
        Open();
        FileWriter_WaitAll();
        File_SetSyncHook(nullptr);
        File_SetSaveArea(nullptr);
        fs::remove_all(m_save);
    }
    std::string Path(const char* name) const { return (m_save / name).string(); }
    fs::path m_save;
};

}  // namespace

TEST_F(FileWriter, TheCallerGoesOnWhileTheFlushIsHeldAndReadsSeeTheNewBytes) {
    Shut();
    // The flush is held: a caller that waited for it would never get here.
    ASSERT_TRUE(LoadSave_WriteFile("slot.sav", "first", 5));
    WaitForFlush(1);
    EXPECT_FALSE(fs::exists(Path("slot.sav")));  // not renamed into place yet
    EXPECT_TRUE(FileWriter_IsPending(Path("slot.sav").c_str()));
    // Every reader is served the pending bytes.
    EXPECT_TRUE(LoadSave_SaveFileExists("slot.sav"));
    EXPECT_TRUE(File_Exists("slot.sav"));
    EXPECT_EQ(ReadByName("slot.sav"), "first");
    int32_t n = 0;
    char* whole = File_ReadWhole("slot.sav", &n);
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(std::string(whole, static_cast<size_t>(n)), "first");
    MemFree(whole);

    Open();
    FileWriter_WaitAll();
    EXPECT_EQ(Disk(Path("slot.sav")), "first");
    // The file, then its folder, were flushed.
    EXPECT_EQ(Seen(), (std::vector<std::string>{"first", "<folder>"}));
    EXPECT_FALSE(FileWriter_IsPending(Path("slot.sav").c_str()));
}

// A new file is there for every reader from its queuing on, also in the
// moment its write lands: a check that looked at the disk first and at the
// queue second could miss it on both (not renamed yet, then no longer
// queued), and a save then opened as no file at all was written back empty.
TEST_F(FileWriter, ANewFileExistsForEveryReaderWhileItsWriteLands) {
    File_SetSyncHook([](int) { return 0; });  // landings as fast as they come, so the moments meet
    int missed = 0, unread = 0, checks = 0;
    for (int i = 0; i < 3000 && missed + unread == 0; ++i) {
        const std::string name = "new_" + std::to_string(i) + ".sav";
        const std::string path = Path(name.c_str());
        ASSERT_TRUE(LoadSave_WriteFile(name.c_str(), "x", 1));
        for (bool pending = true; pending;) {
            pending = FileWriter_IsPending(path.c_str());
            ++checks;
            missed += !LoadSave_SaveFileExists(name.c_str());
            missed += !File_Exists(name.c_str());
            unread += ReadByName(name.c_str()) != "x";
        }
    }
    EXPECT_EQ(missed, 0) << "of " << checks << " checks";
    EXPECT_EQ(unread, 0) << "of " << checks << " reads";
}

TEST_F(FileWriter, WritesOfOnePathLandInOrderAndANewerOneReplacesAQueuedOne) {
    Shut();
    ASSERT_TRUE(LoadSave_WriteFile("slot.sav", "1", 1));
    WaitForFlush(1);  // "1" is under way
    ASSERT_TRUE(LoadSave_WriteFile("slot.sav", "2", 1));
    ASSERT_TRUE(LoadSave_WriteFile("other.sav", "x", 1));
    ASSERT_TRUE(LoadSave_WriteFile("slot.sav", "3", 1));
    // The newest pending bytes win over the one under way and the queued ones.
    EXPECT_EQ(ReadByName("slot.sav"), "3");
    EXPECT_EQ(ReadByName("other.sav"), "x");
    Open();
    FileWriter_WaitAll();
    // "2" never started, so "3" replaced it; "3" was queued after "x".
    EXPECT_EQ(Seen(), (std::vector<std::string>{"1", "<folder>", "x", "<folder>", "3", "<folder>"}));
    EXPECT_EQ(Disk(Path("slot.sav")), "3");
    EXPECT_EQ(Disk(Path("other.sav")), "x");
    EXPECT_EQ(Entries(m_save), (std::vector<std::string>{"other.sav", "slot.sav"}));  // no temporary file
    // Each write had a temporary file of its own: none took another's.
    EXPECT_EQ(FileWriter_FailureCount(), 0);
}

TEST_F(FileWriter, DeletesAndDirectWritesWaitForTheQueue) {
    Shut();
    ASSERT_TRUE(LoadSave_WriteFile("slot.sav", "queued", 6));
    WaitForFlush(1);
    // A delete and a direct write from another thread can only act once the
    // queued write has landed: the file ends deleted, then written anew.
    bool deleted = false, written = false;
    std::thread other([&] {
        deleted = LoadSave_DeleteFile("slot.sav");
        written = File_WriteWholeAtomic(Path("slot.sav").c_str(), "direct", 6);
    });
    Open();
    other.join();
    EXPECT_TRUE(deleted);
    EXPECT_TRUE(written);
    EXPECT_EQ(Disk(Path("slot.sav")), "direct");
    EXPECT_EQ(Seen().front(), "queued");
}

TEST_F(FileWriter, ErrorsKnownNowAreAnsweredNowAndLaterOnesAreCounted) {
    // Up front: no folder, a folder in the way, no path.
    EXPECT_FALSE(FileWriter_Queue(Path("missing/slot.sav").c_str(), "x", 1));
    fs::create_directories(m_save / "taken");
    EXPECT_FALSE(FileWriter_Queue(Path("taken").c_str(), "x", 1));
    EXPECT_FALSE(FileWriter_Queue("", "x", 1));
    EXPECT_FALSE(FileWriter_Queue(Path("slot.sav").c_str(), nullptr, 1));

    // Later: the flush fails; the old file stays whole and no temporary file is left.
    ASSERT_TRUE(LoadSave_WriteFile("slot.sav", "old", 3));
    FileWriter_WaitAll();
    {
        std::lock_guard<std::mutex> lock(g_flushes.mutex);
        g_flushes.fail = true;
    }
    ASSERT_TRUE(LoadSave_WriteFile("slot.sav", "new", 3));
    FileWriter_WaitAll();
    EXPECT_EQ(FileWriter_FailureCount(), 1);
    EXPECT_EQ(FileWriter_LastFailure(), Path("slot.sav"));
    EXPECT_EQ(Disk(Path("slot.sav")), "old");
    EXPECT_EQ(ReadByName("slot.sav"), "old");  // nothing pending any more
    EXPECT_EQ(Entries(m_save), (std::vector<std::string>{"slot.sav", "taken"}));
}

// A write cut short in any way answers false, leaves the old file whole with
// no temporary file beside it, is printed on stderr, and a later read gives
// what is on the disk: queued, with the writer off, and direct.
TEST_F(FileWriter, AWriteCutShortAnswersFalseAndReadsGiveTheDisk) {
    using cut_writes::Way;
    const char* name = "cut/slot.sav";
    auto bytes = [](bool fresh) { return fresh ? std::string(64, 'n') : std::string("old bytes"); };
    const struct {
        const char* kind;
        std::function<bool(const std::string&)> write;
    } kinds[] = {
        {"queued", [&](const std::string& b) { return LoadSave_WriteFile(name, b.data(), b.size()); }},
        {"writer off",
         [&](const std::string& b) {
             FileWriter_SetEnabled(false);
             const bool ok = LoadSave_WriteFile(name, b.data(), b.size());
             FileWriter_SetEnabled(true);
             return ok;
         }},
        {"direct",
         [&](const std::string& b) {
             return File_WriteWholeAtomic(LoadSave_GetSavePath(name).c_str(), b.data(), b.size());
         }},
    };
    std::string skipped;
    for (Way way : {Way::SizeLimit, Way::FullDisk, Way::ReadOnlyDisk, Way::FolderIsAFile}) {
        for (const auto& kind : kinds) {
            SCOPED_TRACE(kind.kind);
            cut_writes::Write w{[&](bool fresh) { return kind.write(bytes(fresh)); }, [&] { return ReadByName(name); }};
            cut_writes::ExpectCutShort(way, m_save / name, w, &skipped);
            EXPECT_EQ(FileWriter_FailureCount(), 0);  // answered at once, not on the writer thread
        }
    }
    if (!skipped.empty()) GTEST_SKIP() << skipped;
}

TEST_F(FileWriter, AFolderIsNeverMadeWhereASaveIsQueued) {
    Shut();
    ASSERT_TRUE(LoadSave_WriteFile("blocker.sav", "x", 1));
    WaitForFlush(1);
    // The nested save needs a folder named like the queued file: it waits for
    // the file to land and then fails, as it would with the file on the disk.
    bool nested = true;
    std::thread other([&] { nested = LoadSave_WriteFile("blocker.sav/slot.sav", "y", 1); });
    Open();
    other.join();
    FileWriter_WaitAll();
    EXPECT_FALSE(nested);
    EXPECT_TRUE(fs::is_regular_file(m_save / "blocker.sav"));
    EXPECT_EQ(FileWriter_FailureCount(), 0);
}

TEST_F(FileWriter, TurnedOffItWritesAtOnce) {
    FileWriter_SetEnabled(false);
    EXPECT_TRUE(LoadSave_WriteFile("slot.sav", "now", 3));
    EXPECT_EQ(Disk(Path("slot.sav")), "now");  // no wait needed
    EXPECT_FALSE(FileWriter_Queue(Path("missing/slot.sav").c_str(), "x", 1));
    FileWriter_SetEnabled(true);
}

TEST_F(FileWriter, ProgramExitDrainsTheQueue) {
    const std::string path = Path("slot.sav");
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child saves many times and exits at once: exit waits for the writer.
        File_SetSyncHook(nullptr);
        std::string text;
        bool ok = true;
        for (int i = 0; i < 200; ++i) {
            text = "save " + std::to_string(i);
            ok = LoadSave_WriteFile("slot.sav", text.data(), text.size()) && ok;
        }
        std::exit(ok ? 0 : 3);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(Disk(path), "save 199");
    EXPECT_EQ(Entries(m_save), (std::vector<std::string>{"slot.sav"}));
}

// A run killed mid-write leaves its "<save>.tmp<pid>" beside the save. The
// first write of that save in a later run clears the temporary files of
// runs that no longer run, by whichever of the three writes it goes; the
// file of a process still running and files of other names stay.
TEST_F(FileWriter, TheFirstWriteClearsTemporaryFilesOfDeadRuns) {
    const pid_t dead = ::fork();
    ASSERT_GE(dead, 0);
    if (dead == 0) std::_Exit(0);
    ASSERT_EQ(::waitpid(dead, nullptr, 0), dead);
    const std::string d = std::to_string(dead);
    const struct {
        const char* name;
        std::function<bool(const std::string& path)> write;
    } writes[] = {
        {"queued.sav", [](const std::string&) { return LoadSave_WriteFile("queued.sav", "new", 3); }},
        {"direct.sav", [](const std::string& path) { return File_WriteWholeAtomic(path.c_str(), "new", 3); }},
        {"streamed.sav",
         [](const std::string& path) {
             std::string temp;
             FILE* f = File_BeginAtomic(path.c_str(), &temp);
             return f != nullptr && std::fputs("new", f) >= 0 && File_FinishAtomic(f, temp, path.c_str());
         }},
    };
    for (const auto& w : writes) {
        SCOPED_TRACE(w.name);
        const std::string name = w.name;
        for (const std::string& leftover :
             {name + ".tmp" + d, name + ".tmp" + d + ".2", name + ".tmp1", name + ".tmp" + d + "x", "other.tmp" + d})
            std::ofstream(m_save / leftover) << "half";
        ASSERT_TRUE(w.write(Path(w.name)));
        FileWriter_WaitAll();
        EXPECT_EQ(Disk(Path(w.name)), "new");
        // pid 1 always runs; the name with a letter after the pid is no write's.
        std::vector<std::string> kept = {name, name + ".tmp1", name + ".tmp" + d + "x", "other.tmp" + d};
        std::sort(kept.begin(), kept.end());
        EXPECT_EQ(Entries(m_save), kept);
        for (const std::string& k : kept) fs::remove(m_save / k);
    }
}

TEST_F(FileWriter, DrainEndsTheThreadAndALaterWriteStartsItAgain) {
    ASSERT_TRUE(LoadSave_WriteFile("a.sav", "a", 1));
    FileWriter_Drain();
    EXPECT_EQ(Disk(Path("a.sav")), "a");
    ASSERT_TRUE(LoadSave_WriteFile("b.sav", "b", 1));
    FileWriter_WaitAll();
    EXPECT_EQ(Disk(Path("b.sav")), "b");
}

}  // namespace file_writer_test
