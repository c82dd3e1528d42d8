// Reading what /proc tells of other processes. A process may end at any
// moment of a walk: between the directory entry and the open (the open
// fails, ENOENT), or between the open and the read (the read fails, ESRCH,
// or comes back empty or short). Each of these means the process is gone.
// The files are read with plain open and read: a C++ file stream throws from
// its underflow when the read fails, whatever its exception mask says.
#pragma once
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace test_support {

// What is left to read from `fd`; "" when a read fails (the process it
// tells of ended while it was read).
inline std::string ReadProcDescriptor(int fd) {
    std::string text;
    char chunk[4096];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n > 0) {
            text.append(chunk, static_cast<size_t>(n));
        } else if (n == 0) {
            return text;
        } else if (errno != EINTR) {
            return "";
        }
    }
}

// The whole of /proc/<pid>/<name>; "" when the process is gone.
inline std::string ReadProcFile(pid_t pid, const char* name) {
    const std::string path = "/proc/" + std::to_string(pid) + "/" + name;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return "";
    std::string text = ReadProcDescriptor(fd);
    ::close(fd);
    return text;
}

// A process's line of /proc/<pid>/stat: live is false for a process that is
// gone, has ended and waits for its parent (Z, X), or whose line was cut.
struct ProcStat {
    bool live = false;
    char state = '?';
    pid_t parent = 0;
    pid_t group = 0;
    unsigned long long ticks = 0;  // user and system CPU time, in clock ticks
};

inline ProcStat ParseProcStat(const std::string& stat) {
    ProcStat s;
    // pid (name) state ppid pgrp ... utime (14th) stime (15th): the name may
    // hold spaces and brackets.
    const size_t close = stat.rfind(')');
    if (close == std::string::npos) return s;
    char state = 0;
    int parent = 0, group = 0;
    unsigned long long user = 0, system = 0;
    if (std::sscanf(stat.c_str() + close + 1, " %c %d %d %*d %*d %*d %*u %*u %*u %*u %*u %llu %llu", &state, &parent,
                    &group, &user, &system) != 5 ||
        state == 'Z' || state == 'X')
        return s;
    s.live = true;
    s.state = state;
    s.parent = parent;
    s.group = group;
    s.ticks = user + system;
    return s;
}

inline ProcStat ReadProcStat(pid_t pid) { return ParseProcStat(ReadProcFile(pid, "stat")); }

// Calls `each(pid)` for every process /proc lists now, until it answers
// false; false when /proc cannot be listed.
template <class Each>
bool ForEachProcess(Each&& each) {
    DIR* proc = ::opendir("/proc");
    if (proc == nullptr) return false;
    while (const dirent* e = ::readdir(proc)) {
        const pid_t pid = static_cast<pid_t>(std::atoi(e->d_name));
        if (pid > 0 && !each(pid)) break;
    }
    ::closedir(proc);
    return true;
}

// Whether a live process of the process group `group` is left (one that
// has ended and waits for its parent counts as ended). True when /proc
// cannot be listed at all.
inline bool GroupHasLiveProcess(pid_t group) {
    bool runs = false;
    const bool listed = ForEachProcess([&](pid_t pid) {
        const ProcStat s = ReadProcStat(pid);
        runs = s.live && s.group == group;
        return !runs;
    });
    return runs || !listed;
}

}  // namespace test_support
