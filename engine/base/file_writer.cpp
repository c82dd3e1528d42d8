// The background file writer: one thread, one queue, whole-file jobs.
#include "base/file_writer.h"

#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <set>
#include <thread>

#include "base/file_names.h"

namespace file_writer_detail {

struct Job {
    std::string key;     // canonical path, for matching
    std::string path;    // the path as the caller gave it, for writing
    std::string temp;    // the temporary file beside it, already written
    std::string tempKey; // the temporary file's canonical path, for taking names
    std::string bytes;   // served to reads until the job has landed
};

struct State {
    std::mutex mutex;
    std::condition_variable wake;    // the writer: work arrived or stop
    std::condition_variable landed;  // waiters: a job finished
    std::deque<Job> queue;           // not started, oldest first
    bool busy = false;               // a job is under way
    Job current;                     // the job under way
    bool stop = false;
    std::thread thread;
    bool running = false;
    bool enabled = true;
    bool exitHookSet = false;
    std::set<std::string> temps;     // canonical temporary files taken by jobs or being written
    int32_t failures = 0;
    std::string lastFailure;
};

State* g_state = nullptr;

// A forked child has no writer thread: it starts with an empty writer of its
// own (the parent still writes what it queued). The lock is held across the
// fork so that no half-changed queue is copied; the child's copy of the state,
// lock taken, is left unused.
void BeforeFork() { g_state->mutex.lock(); }
void AfterForkParent() { g_state->mutex.unlock(); }
State* g_parentState = nullptr;  // in a forked child: the parent's copy, kept (not a leak)
void AfterForkChild() {
    State* fresh = new State;  // the parent's copy is left as it is: its lock is not the child's
    fresh->enabled = g_state->enabled;
    fresh->exitHookSet = g_state->exitHookSet;
    g_parentState = g_state;
    g_state = fresh;
}

// Never destroyed: program exit drains through it after statics may be gone.
State& S() {
    static const bool made = [] {
        g_state = new State;
        ::pthread_atfork(BeforeFork, AfterForkParent, AfterForkChild);
        return true;
    }();
    (void)made;
    return *g_state;
}

void Run() {
    State& s = S();
    std::unique_lock<std::mutex> lock(s.mutex);
    for (;;) {
        s.wake.wait(lock, [&] { return s.stop || !s.queue.empty(); });
        if (s.queue.empty()) break;  // stop with nothing left
        s.current = std::move(s.queue.front());
        s.queue.pop_front();
        s.busy = true;
        lock.unlock();
        const bool ok = File_LandTemp(s.current.temp.c_str(), s.current.path.c_str());
        const int error = errno;
        lock.lock();
        if (!ok) {
            // The job is dropped: reads see the disk again, the old file as it was.
            ++s.failures;
            s.lastFailure = s.current.path;
            File_ReportWriteFailure(s.current.path.c_str(), error);
        }
        s.temps.erase(s.current.tempKey);
        s.busy = false;
        s.current = Job();
        s.landed.notify_all();
    }
    s.landed.notify_all();
}

void AtExit() { FileWriter_Drain(); }

// Caller holds the lock.
void StartLocked(State& s) {
    if (s.running) return;
    s.stop = false;
    s.thread = std::thread(Run);
    s.running = true;
    if (!s.exitHookSet) {
        s.exitHookSet = true;
        std::atexit(AtExit);
    }
}

bool PendingLocked(const State& s, const std::string& key) {
    if (s.busy && s.current.key == key) return true;
    for (const Job& j : s.queue)
        if (j.key == key) return true;
    return false;
}

// Gives the job a temporary file name beside its path that no other job
// holds: the same name as a direct write's while none does, so failed runs
// never pile up files. Names are held in canonical form.
void TakeTemp(Job* job) {
    File_ClearDeadTemps(job->path.c_str());
    const std::string base = job->path + ".tmp" + std::to_string(static_cast<long>(::getpid()));
    const std::string baseKey = FileWriter_Key(base.c_str());
    State& s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    std::string suffix;
    for (int n = 1; s.temps.count(baseKey + suffix) != 0; ++n) suffix = "." + std::to_string(n);
    job->temp = base + suffix;
    job->tempKey = baseKey + suffix;
    s.temps.insert(job->tempKey);
}

void GiveBackTemp(const Job& job) {
    State& s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.temps.erase(job.tempKey);
}

// The folder part of a path ("." when none, "/" for the root).
std::string FolderOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace file_writer_detail

std::string FileWriter_Key(const char* path) {
    using namespace file_writer_detail;
    if (path == nullptr || *path == '\0') return {};
    std::string p = path;
    for (char& c : p)
        if (c == '\\') c = '/';
    // A link as the file itself: its target is what is written and read.
    char real[PATH_MAX];
    if (::realpath(p.c_str(), real) != nullptr) return real;
    size_t slash = p.find_last_of('/');
    std::string name = slash == std::string::npos ? p : p.substr(slash + 1);
    if (::realpath(FolderOf(p).c_str(), real) != nullptr) {
        std::string folder = real;
        if (folder.back() != '/') folder += '/';
        return folder + name;
    }
    return p;
}

bool FileWriter_Queue(const char* path, const void* data, size_t length) {
    using namespace file_writer_detail;
    if (path == nullptr || *path == '\0' || (data == nullptr && length > 0)) return false;
    State& s = S();
    if (!FileWriter_Enabled()) {
        // Writes of this path still queued land first.
        FileWriter_WaitFor(path);
        return File_WriteWholeAtomicNow(path, data, length);
    }
    std::string p = path;
    struct stat st;
    if (::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        File_ReportWriteFailure(path, EISDIR);
        errno = EISDIR;
        return false;
    }
    // The bytes reach the temporary file now, so that what fails on writing
    // (no folder, no space, a size limit, a read-only disk) is answered here;
    // the writer thread only flushes and renames.
    Job job;
    job.path = p;
    TakeTemp(&job);
    if (!File_WriteTemp(job.temp.c_str(), data, length)) {
        const int error = errno;
        GiveBackTemp(job);
        File_ReportWriteFailure(path, error);
        errno = error;
        return false;
    }
    job.key = FileWriter_Key(path);
    job.bytes.assign(static_cast<const char*>(data), length);
    std::lock_guard<std::mutex> lock(s.mutex);
    // A newer write of the path replaces a queued one that has not started.
    for (auto it = s.queue.begin(); it != s.queue.end(); ++it) {
        if (it->key == job.key) {
            std::remove(it->temp.c_str());
            s.temps.erase(it->tempKey);
            s.queue.erase(it);
            break;
        }
    }
    s.queue.push_back(std::move(job));
    StartLocked(s);
    s.wake.notify_one();
    return true;
}

bool FileWriter_PendingBytes(const char* path, std::string* out) {
    using namespace file_writer_detail;
    State& s = S();
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        if (s.queue.empty() && !s.busy) return false;
    }
    std::string key = FileWriter_Key(path);
    std::lock_guard<std::mutex> lock(s.mutex);
    // The newest: a queued job is newer than the one under way.
    for (auto it = s.queue.rbegin(); it != s.queue.rend(); ++it) {
        if (it->key == key) {
            if (out) *out = it->bytes;
            return true;
        }
    }
    if (s.busy && s.current.key == key) {
        if (out) *out = s.current.bytes;
        return true;
    }
    return false;
}

bool FileWriter_IsPending(const char* path) { return FileWriter_PendingBytes(path, nullptr); }

void FileWriter_WaitFor(const char* path) {
    using namespace file_writer_detail;
    State& s = S();
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        if (s.queue.empty() && !s.busy) return;
    }
    std::string key = FileWriter_Key(path);
    std::unique_lock<std::mutex> lock(s.mutex);
    s.landed.wait(lock, [&] { return !PendingLocked(s, key); });
}

void FileWriter_WaitAll() {
    using namespace file_writer_detail;
    State& s = S();
    std::unique_lock<std::mutex> lock(s.mutex);
    s.landed.wait(lock, [&] { return s.queue.empty() && !s.busy; });
}

void FileWriter_Drain() {
    using namespace file_writer_detail;
    State& s = S();
    std::thread thread;
    {
        std::unique_lock<std::mutex> lock(s.mutex);
        if (!s.running) return;
        s.stop = true;
        s.wake.notify_one();
        // The writer finishes every queued job before it leaves.
        s.landed.wait(lock, [&] { return s.queue.empty() && !s.busy; });
        thread = std::move(s.thread);
        s.running = false;
    }
    if (thread.joinable()) thread.join();
}

int32_t FileWriter_FailureCount() {
    std::lock_guard<std::mutex> lock(file_writer_detail::S().mutex);
    return file_writer_detail::S().failures;
}

std::string FileWriter_LastFailure() {
    std::lock_guard<std::mutex> lock(file_writer_detail::S().mutex);
    return file_writer_detail::S().lastFailure;
}

void FileWriter_ResetFailures() {
    std::lock_guard<std::mutex> lock(file_writer_detail::S().mutex);
    file_writer_detail::S().failures = 0;
    file_writer_detail::S().lastFailure.clear();
}

void FileWriter_SetEnabled(bool enabled) {
    if (!enabled) FileWriter_Drain();
    std::lock_guard<std::mutex> lock(file_writer_detail::S().mutex);
    file_writer_detail::S().enabled = enabled;
}

bool FileWriter_Enabled() {
    std::lock_guard<std::mutex> lock(file_writer_detail::S().mutex);
    return file_writer_detail::S().enabled;
}
