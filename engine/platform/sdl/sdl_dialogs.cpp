// The dialog windows over SDL2 message boxes: the message window, the
// question and the blocking error window. A message box blocks until it is
// answered, so each answers before it returns; a box closed without a button
// (or one SDL cannot show, as under the offscreen driver) answers as a
// cancel, so a later dialog is never held up. Text entry and login are the
// engine's own box in the game's view (Message_AskText / Message_AskLogin),
// which waits like the message box.
//
// SDL's own loop runs the box and lets no event of the game's in, so a quit
// signal cannot reach the game while it waits there. SDL shows the box on X11
// from a child process of ours and waits for it: while a box is up a watcher
// ends that child when a quit signal comes, the box answers as closed, and
// the shell then quits as for the window's close. Once a quit has been asked
// for (a signal taken by an earlier wait in the same step, or a quit being
// carried out, as in the game's end event) no box is shown at all. The child
// dies with the thread that showed it, so a run that is killed leaves no box
// behind.
#include <SDL.h>
#include <dirent.h>
#include <pthread.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include "platform/dialogs.h"
#include "platform/message_box.h"
#include "platform/sdl/sdl_shell.h"
#include "platform/shell.h"

namespace sdl_dialogs_detail {

constexpr int kCancel = 0;
constexpr int kConfirm = 1;

std::string ProgramOf(const std::string& pid) {
    char path[4096];
    const ssize_t n = ::readlink(("/proc/" + pid + "/exe").c_str(), path, sizeof(path) - 1);
    return n > 0 ? std::string(path, static_cast<size_t>(n)) : std::string();
}

// The running children of this process that run this program (SDL's box is
// a fork of it).
std::set<pid_t> OwnForks() {
    std::set<pid_t> forks;
    const pid_t self = ::getpid();
    const std::string program = ProgramOf("self");
    DIR* proc = ::opendir("/proc");
    if (proc == nullptr) return forks;
    while (const dirent* entry = ::readdir(proc)) {
        if (entry->d_name[0] < '1' || entry->d_name[0] > '9') continue;
        const std::string pid = entry->d_name;
        FILE* f = std::fopen(("/proc/" + pid + "/stat").c_str(), "r");
        if (f == nullptr) continue;
        char line[1024];
        const bool read = std::fgets(line, sizeof line, f) != nullptr;
        std::fclose(f);
        if (!read) continue;
        // pid (name) state ppid ...: the name may hold spaces and brackets.
        const char* close = std::strrchr(line, ')');
        int parent = 0;
        char state = 0;
        if (close == nullptr || std::sscanf(close + 1, " %c %d", &state, &parent) != 2 || parent != self) continue;
        if (ProgramOf(pid) == program) forks.insert(static_cast<pid_t>(std::atoi(pid.c_str())));
    }
    ::closedir(proc);
    return forks;
}

// Set on the thread that shows a box while SDL shows it, and read in the
// child SDL forks for it: a fork of that thread then is the box's process.
thread_local volatile sig_atomic_t t_showingBox = 0;
pid_t g_boxParent = 0;

// Runs in every child of this process right after fork (async-signal-safe
// calls only): the box's process is ended when the thread that showed it
// dies, and ends at once if that happened before this line.
void ChildOfFork() {
    if (t_showingBox == 0) return;
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != g_boxParent) ::_exit(1);
}

// While SDL shows a box: ends the box's process when a quit signal comes.
class BoxWatcher {
public:
    BoxWatcher() : m_before(OwnForks()), m_thread([this] { Watch(); }) {
        static const bool registered = ::pthread_atfork(nullptr, nullptr, ChildOfFork) == 0;
        (void)registered;
        g_boxParent = ::getpid();
        t_showingBox = 1;
    }
    ~BoxWatcher() {
        t_showingBox = 0;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_done = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }

private:
    void Watch() {
        std::unique_lock<std::mutex> lock(m_mutex);
        while (!m_done) {
            m_wake.wait_for(lock, std::chrono::milliseconds(20));
            if (m_done || !Shell_QuitSignalPending()) continue;
            for (pid_t pid : OwnForks())
                if (m_before.count(pid) == 0) ::kill(pid, SIGKILL);
        }
    }
    std::set<pid_t> m_before;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_done = false;
    std::thread m_thread;
};

// Answers the button id pressed, or -1 when the box was closed or not shown
// (also when a quit has been asked for: no box is shown then).
int Ask(const char* title, const char* text, Uint32 flags, const char* confirm, const char* cancel) {
    if (Shell_QuitAsked()) return -1;
    SDL_MessageBoxButtonData buttons[2];
    int count = 0;
    if (cancel != nullptr)
        buttons[count++] = {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, kCancel, cancel};
    buttons[count++] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, kConfirm, confirm};
    SDL_MessageBoxData box = {};
    box.flags = flags;
    box.window = static_cast<SDL_Window*>(ShellSDL_Window());
    box.title = title;
    box.message = text;
    box.numbuttons = count;
    box.buttons = buttons;
    int pressed = -1;
    BoxWatcher watcher;
    if (SDL_ShowMessageBox(&box, &pressed) != 0) return -1;
    return pressed;
}

void StringPanel(const char*, const char* prompt, const char* text) {
    const MessageTextAnswer a = Message_AskText(prompt, text);
    if (a.confirmed) Dialog_TextEntered(a.text.c_str());
    else Dialog_WindowClosed();
}

void LoginPanel(const char* userName, const char* password) {
    MessageTextAnswer a = Message_AskLogin(userName, password);
    if (a.confirmed) Dialog_LoginEntered(a.text.c_str(), a.password.c_str());
    else Dialog_WindowClosed();
    std::fill(a.password.begin(), a.password.end(), '\0');
}

void QuestionPanel(const char* question) {
    const int pressed = Ask("", question, SDL_MESSAGEBOX_INFORMATION, "Yes", "No");
    if (pressed == kConfirm) Dialog_QuestionAnswered(true);
    else if (pressed == kCancel) Dialog_QuestionAnswered(false);
    else Dialog_WindowClosed();
}

void MessageWindow(const char* title, const char* message) {
    if (Ask(title, message, SDL_MESSAGEBOX_INFORMATION, "OK", nullptr) == kConfirm) Dialog_MessageClosed();
    else Dialog_WindowClosed();
}

void ErrorWindow(const char* title, const char* message) {
    Ask(title, message, SDL_MESSAGEBOX_ERROR, "OK", nullptr);
}

}  // namespace sdl_dialogs_detail

void ShellSDL_InstallDialogs() {
    namespace d = sdl_dialogs_detail;
    g_DialogPresenter = {d::StringPanel, d::QuestionPanel, d::MessageWindow, d::LoginPanel, d::ErrorWindow};
}
