// Runtime errors of script code: one printf-style entry point (VM_Error), the
// report that names the event and the chain of compiled functions running,
// and the error window / log / error_last handling.
#pragma once
#include <cstdint>

#include "script/value/rvalue.h"

// One record per running compiled function, kept on that function's stack.
struct CallFrame {
    CallFrame* m_prev;
    const char* m_name;  // e.g. lwl_Script_scr_log_book
    int32_t m_line;      // negative: no line known
};

// The variable that holds the innermost frame. The engine has its own; the
// game loader points g_ppCallFrameHead at the compiled game's head variable.
extern CallFrame* g_CallFrameHead;
extern CallFrame** g_ppCallFrameHead;

// Links a frame in front of the chain for the lifetime of the guard.
struct CallFrameGuard {
    CallFrame m_frame;
    explicit CallFrameGuard(const char* name, int32_t line = 0) {
        m_frame.m_prev = *g_ppCallFrameHead;
        m_frame.m_name = name;
        m_frame.m_line = line;
        *g_ppCallFrameHead = &m_frame;
    }
    ~CallFrameGuard() { *g_ppCallFrameHead = m_frame.m_prev; }
    void SetLine(int32_t line) { m_frame.m_line = line; }
    CallFrameGuard(const CallFrameGuard&) = delete;
    CallFrameGuard& operator=(const CallFrameGuard&) = delete;
};

// The event being performed, set by the event dispatch and the timelines.
// Event type 100000 means a timeline moment (object = timeline, number = step).
constexpr int32_t EVENT_TYPE_TIMELINE = 100000;
struct CurrentEvent {
    int32_t m_object;
    int32_t m_type;
    int32_t m_number;
    int32_t m_action;
};
extern CurrentEvent g_CurrentEvent;

extern char* g_CompileErrorText;   // last compile error message (memory manager), or null

// The text and mode of the error window being shown (read by the platform shell;
// mode 0: the game ends after it, 1: the user may go on).
struct ErrorMessageRecord {
    char* m_text;
    int32_t m_mode;
};

// Process-wide error state.
struct ErrorState {
    bool flag = false;           // an error happened while the current code ran
    bool quietMode = false;      // debugger watch evaluation: only set flag
    bool ending = false;         // an error has ended the game
    bool windowEnabled = true;   // cleared by -noerrors
    bool headless = false;       // set by -headless: no window, no graphics call
    bool abortOnAll = false;     // game option: every error ends the game
    RValue last = {{0.0}, 0, VALUE_UNDEFINED};  // value of error_last (a string once an error happened)
    bool occurred = false;       // value of error_occurred
    ErrorMessageRecord message = {nullptr, 0};  // the error window being shown
};
extern ErrorState g_Error;

// Called where VM_Error ends the process (status 1). Tests replace it; when
// the hook returns, VM_Error returns to its caller.
typedef void (*TVMErrorExitHook)(int status);
extern TVMErrorExitHook g_pVMErrorExitHook;

// Optional location of interpreted code for the report: when set and it
// answers true, locationLine holds the report's location line (with its line
// feed) and *actionNumber may be changed.
typedef bool (*TErrorLocationHook)(char* locationLine, int32_t capacity, int32_t* actionNumber);
extern TErrorLocationHook g_pErrorLocationHook;

// Reports a fatal runtime error; returns only in quiet mode or when the exit hook returns.
void VM_Error(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Builds the report for a message and hands it to Error_Show.
void Error_ShowRuntime(const char* message, bool fatal);
// Shows, logs and stores an error message; ends the game when fatal or by
// option. An error that ends the game, and under -headless every error
// (outside a debugger watch), is also written on standard error.
void Error_Show(const char* message, bool fatal);
// Lays out the message for the error window and shows it; true means end the game.
bool Error_ShowWindow(const char* message, int32_t mode);
// The window text of a message (line breaks as CR LF, tabs as 7 spaces);
// a memory-manager text the caller frees.
char* Error_LayoutWindowText(const char* message);
// Stores a compile error of code text (kind 1: code, else expression).
void Code_ReportCompileErrorText(const char* codeText, int32_t codeKind, int32_t position,
                                 const char* message);
// Clears the ending and error flags when the runner prepares a relaunch.
void Error_ResetForRelaunch();
// Frees the stored error texts (shutdown and tests).
void Error_FreeAll();
