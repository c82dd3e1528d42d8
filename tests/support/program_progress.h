// Waiting on a program's own progress instead of a fixed time: a loaded
// machine (or one of two cores) runs a program slowly but steadily, so a wait
// goes on while the program lives and its CPU time grows; it is given up when
// the program ended, when its CPU time has stood still for a long while (a
// hung program), when the program has had a generous share of CPU time since
// the wait began (what it waits for did not come, however fast it ran), or
// at a cap. What the program was doing then is told for the failure message.
#pragma once
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "support/proc_files.h"

namespace test_support {

// What /proc tells of a live process: its state letter (R running, S
// sleeping, D in the kernel, T stopped), its parent and its CPU seconds.
struct ProcessLook {
    bool alive = false;
    char state = '?';
    pid_t parent = 0;
    double cpuSeconds = 0;
};

inline ProcessLook LookAt(pid_t pid) {
    ProcessLook look;
    const ProcStat stat = ReadProcStat(pid);
    if (!stat.live) return look;
    look.alive = true;
    look.state = stat.state;
    look.parent = stat.parent;
    look.cpuSeconds = static_cast<double>(stat.ticks) / static_cast<double>(::sysconf(_SC_CLK_TCK));
    return look;
}

// The live process running `program` among `root` and its descendants (a
// wrapper such as xvfb-run starts it some levels down), 0 when there is none.
inline pid_t FindProgramUnder(pid_t root, const std::string& program) {
    std::error_code error;
    const std::filesystem::path wanted = std::filesystem::weakly_canonical(program, error);
    const auto runs = [&](pid_t pid) {
        std::error_code e;
        return std::filesystem::read_symlink("/proc/" + std::to_string(pid) + "/exe", e) == wanted;
    };
    if (root <= 0) return 0;
    if (runs(root)) return root;
    pid_t found = 0;
    ForEachProcess([&](pid_t pid) {
        if (!runs(pid) || !LookAt(pid).alive) return true;
        for (pid_t up = LookAt(pid).parent, hops = 0; up > 1 && hops < 16; up = LookAt(up).parent, ++hops)
            if (up == root) found = pid;
        return found == 0;
    });
    return found;
}

// One wait on a program started under `root` (the program itself or a
// wrapper): Going() is true while the wait may go on. The program may be
// still starting (not there yet) for up to `stall`; once there, it must use
// some CPU within every `stall` and at most `cpuBudget` seconds of CPU in
// all; and no wait passes `cap`.
class ProgressWait {
public:
    ProgressWait(pid_t root, std::string program, std::chrono::seconds stall = std::chrono::seconds(120),
                 double cpuBudget = 60, std::chrono::seconds cap = std::chrono::seconds(900))
        : root_(root), program_(std::move(program)), stall_(stall), budget_(cpuBudget), start_(Clock::now()),
          cap_(cap), moved_(start_) {}

    bool Going() {
        const auto now = Clock::now();
        if (pid_ == 0 || !LookAt(pid_).alive) pid_ = FindProgramUnder(root_, program_);
        if (pid_ != 0) {
            const ProcessLook look = LookAt(pid_);
            if (look.alive && look.cpuSeconds > cpu_) {
                if (firstCpu_ < 0) firstCpu_ = look.cpuSeconds;
                cpu_ = look.cpuSeconds, moved_ = now;
            }
            seen_ = true;
        }
        if (now - start_ > cap_) return Stop("the wait reached its cap");
        if (firstCpu_ >= 0 && cpu_ - firstCpu_ > budget_) return Stop("the program used its share of CPU time");
        if (!RootAlive()) return Stop("the program ended");
        if (now - moved_ > stall_)
            return Stop(pid_ == 0 ? "the program did not start" : "the program's CPU time stood still");
        return true;
    }
    // Going(), resting a little first: the loop body of a polling wait.
    bool Sleep(std::chrono::milliseconds rest) {
        std::this_thread::sleep_for(rest);
        return Going();
    }

    // The program's CPU seconds as last seen by Going() (-1 before).
    double CpuSeconds() const { return cpu_; }

    // What the program was doing, for a failure message.
    std::string Doing() const {
        const double waited = std::chrono::duration<double>(Clock::now() - start_).count();
        std::string s = "after " + Seconds(waited) + " s of waiting";
        if (!why_.empty()) s += " (" + why_ + ")";
        if (pid_ == 0) return s + ": " + (seen_ ? "the program is gone" : "the program was never seen");
        const ProcessLook look = LookAt(pid_);
        const double still = std::chrono::duration<double>(Clock::now() - moved_).count();
        s += ": the program (pid " + std::to_string(pid_) + ") ";
        if (!look.alive) return s + "is gone, having used " + Seconds(cpu_) + " s of CPU";
        return s + "is in state " + std::string(1, look.state) + ", " + Seconds(look.cpuSeconds) +
               " s of CPU used, none in the last " + Seconds(still) + " s";
    }

private:
    using Clock = std::chrono::steady_clock;
    bool RootAlive() const { return LookAt(root_).alive; }
    bool Stop(const char* why) {
        why_ = why;
        return false;
    }
    static std::string Seconds(double s) {
        char text[32];
        std::snprintf(text, sizeof(text), "%.1f", s);
        return text;
    }

    pid_t root_;
    std::string program_;
    std::chrono::seconds stall_;
    double budget_;
    Clock::time_point start_;
    std::chrono::seconds cap_;
    Clock::time_point moved_;
    pid_t pid_ = 0;
    double cpu_ = -1, firstCpu_ = -1;
    bool seen_ = false;
    std::string why_;
};

}  // namespace test_support
