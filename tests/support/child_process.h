// Running the program as a user runs it, from tests: spawn it with its
// standard output and error sent to files, wait within a time limit, read
// what it wrote.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace test_support {

// The whole file as text ("" when it cannot be read).
inline std::string ReadTextFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Starts args[0] with the arguments; standard output and error go to the two
// files (truncated). `env` entries ("NAME=VALUE") are added to this process's
// environment, replacing a variable of the same name. The program starts
// with the quit signals (SIGHUP, SIGINT, SIGQUIT, SIGTERM) at their default
// action, as a terminal starts it, even where this process inherited them
// ignored (a shell's background job, `nohup`); `inheritQuitSignals` keeps
// this process's own. Answers the process id, or -1 when it could not start.
inline pid_t SpawnProgram(std::vector<std::string> args, const std::string& out = "/dev/null",
                          const std::string& err = "/dev/null", std::vector<std::string> env = {},
                          bool inheritQuitSignals = false) {
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('=') + 1);
        bool replaced = false;
        for (const std::string& mine : env) replaced = replaced || mine.compare(0, name.size(), name) == 0;
        if (!replaced) envp.push_back(*e);
    }
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    if (!inheritQuitSignals) {
        sigset_t quit;
        sigemptyset(&quit);
        for (int s : {SIGHUP, SIGINT, SIGQUIT, SIGTERM}) sigaddset(&quit, s);
        posix_spawnattr_setsigdefault(&attributes, &quit);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    }
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), envp.data());
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

struct ProgramEnd {
    bool exited = false;  // ended by exit, not by a signal or the time limit
    int status = -1;
};

// Waits for the process; one that outlives the limit is killed and counts as
// not exited. `beforeKill`, when given, runs first (a wrapper's child that
// must end before it, say).
inline ProgramEnd WaitForProgram(pid_t pid, std::chrono::seconds limit = std::chrono::seconds(60),
                                 const std::function<void()>& beforeKill = {}) {
    ProgramEnd end;
    if (pid < 0) return end;
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            if (beforeKill) beforeKill();
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return end;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    end.exited = WIFEXITED(status);
    end.status = end.exited ? WEXITSTATUS(status) : -1;
    return end;
}

}  // namespace test_support
