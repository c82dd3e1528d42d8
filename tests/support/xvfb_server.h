// A server number for a test's own xvfb-run, passed as "-n N" in place of
// "-a". xvfb-run -a takes the first number without a lock file, so two runs
// started at once by a parallel ctest can pick the same one: the second
// server fails and its program finds no display. Here each number is held
// by a lock of this process (flock on a file of its own, kept for the
// process's life), so no two test processes hand out the same one, and a
// number whose X lock or socket exists (another server) is passed over.
#pragma once

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace test_support {

inline std::string XvfbServerNumber() {
    static std::vector<int> held;  // the locks' descriptors, never closed
    const int start = static_cast<int>((static_cast<long>(::getpid()) * 37) % 4000);
    for (int k = 0; k < 4000; ++k) {
        const std::string num = std::to_string(100 + (start + k) % 4000);
        if (::access(("/tmp/.X" + num + "-lock").c_str(), F_OK) == 0 ||
            ::access(("/tmp/.X11-unix/X" + num).c_str(), F_OK) == 0) {
            continue;
        }
        const std::string lock = "/tmp/zivuzo-test-display-" + num + ".lock";
        const int fd = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (fd < 0) continue;
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd);
            continue;
        }
        held.push_back(fd);
        return num;
    }
    return "99";  // every number taken: xvfb-run reports the clash itself
}

// Shell words that start openbox on the display and go on once it names on
// the root window what it supports, as a player's desktop has it before a
// game starts. A fixed second was too short on a loaded machine: the game,
// started first, found no window manager, and the one that came after kept
// its window framed at the size it had (a stored full screen never shown).
inline std::string OpenboxFirst() {
    return "openbox --sm-disable >/dev/null 2>&1 & i=0; "
           "until xprop -root _NET_SUPPORTED 2>/dev/null | grep -q =; do "
           "i=$((i+1)); [ $i -ge 1200 ] && break; sleep 0.05; done; ";
}

}  // namespace test_support
