// Runtime errors: the report with event and call stack, the error window
// text, the log line, error_last, and ending the game.
#include "script/vm/runtime_error.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/console.h"
#include "base/memory_manager.h"
#include "script/vm/event_kinds.h"
#include "script/vm/host.h"

// Turns a script failure into a report, delivers it and decides whether the game goes on. VM_Error
// formats the message, Error_ShowRuntime adds the event and the call chain, and Error_Show passes
// the result to the window, the log and error_last; Error_ShowWindow picks the platform window or
// the debugger. g_Error is the state they share: once its ending flag is set, further reports are
// dropped until Error_ResetForRelaunch clears it. Compile errors take a separate path, in which
// Code_ReportCompileErrorText only stores a text in g_CompileErrorText.
CallFrame* g_CallFrameHead = nullptr;
CallFrame** g_ppCallFrameHead = &g_CallFrameHead;
CurrentEvent g_CurrentEvent = {0, 0, 0, 0};

ErrorState g_Error;
char* g_CompileErrorText = nullptr;
TErrorLocationHook g_pErrorLocationHook = nullptr;

namespace runtime_error_detail {
void ExitProcess(int status) { std::exit(status); }
constexpr int kMessageSize = 1024;
constexpr int kErrorTextSize = 32768;
}  // namespace runtime_error_detail

TVMErrorExitHook g_pVMErrorExitHook = runtime_error_detail::ExitProcess;

void VM_Error(const char* format, ...) {
    // In quiet mode the flag is the whole result: nothing is formatted, shown or stored, and the
    // caller carries on.
    if (g_Error.quietMode) {
        g_Error.flag = true;
        return;
    }
    char message[runtime_error_detail::kMessageSize];
    va_list args;
    va_start(args, format);
    // A longer message is cut to 1023 characters plus the terminator.
    std::vsnprintf(message, sizeof message, format, args);
    va_end(args);
    Error_ShowRuntime(message, true);
    // With GameChangeFlag set, Game_End takes the place of the exit hook, so the process is not
    // ended from here.
    if (GameChangeFlag) {
        Game_End();
        return;
    }
    g_pVMErrorExitHook(1);
}

void Error_ShowRuntime(const char* message, bool fatal) {
    if (message == nullptr) message = "";
    const char* heading = fatal ? "FATAL " : "";
    // The report counts actions from 1, so a stored 0 is shown as action number 1. The location
    // hook receives the raised number and may replace it.
    int32_t action = g_CurrentEvent.m_action + 1;

    char location[1024];
    location[0] = '\0';
    if (g_pErrorLocationHook != nullptr && !g_pErrorLocationHook(location, sizeof location, &action)) {
        // A hook that answers false may already have written part of a line, so the buffer is
        // emptied again.
        location[0] = '\0';
    }

    StringBuilder stack;
    char line[1024];
    for (int i = 0; i < 92; ++i) line[i] = '-';
    line[92] = '\n';
    line[93] = '\0';
    stack.AppendCString(line);
    // Runs from the innermost frame outwards. It reads the head through g_ppCallFrameHead, so a
    // redirected chain is followed too; with no frames this section is just the dashed rule.
    for (const CallFrame* f = *g_ppCallFrameHead; f != nullptr; f = f->m_prev) {
        const char* name = f->m_name ? f->m_name : "";
        if (f->m_line >= 0) std::snprintf(line, sizeof line, "called from - %s (line %d)\n", name, f->m_line);
        else std::snprintf(line, sizeof line, "called from - %s\n", name);
        stack.AppendCString(line);
    }

    char* text = static_cast<char*>(MemAlloc(runtime_error_detail::kErrorTextSize));
    if (g_CurrentEvent.m_type == EVENT_TYPE_TIMELINE) {
        std::snprintf(text, runtime_error_detail::kErrorTextSize,
                      "%sERROR in\naction number %d\nat time step%d\nof time line %s:\n\n\n%s", heading, action,
                      g_CurrentEvent.m_number, g_ScriptHost.timelineName(g_CurrentEvent.m_object), message);
    } else {
        std::snprintf(text, runtime_error_detail::kErrorTextSize,
                      "%sERROR in\naction number %d\nof %s\nfor object %s:\n\n\n%s", heading, action,
                      Event_GetLongName(g_CurrentEvent.m_type, g_CurrentEvent.m_number),
                      g_ScriptHost.objectName(g_CurrentEvent.m_object), message);
    }

    for (int i = 0; i < 92; ++i) line[i] = '#';
    line[92] = '\n';
    line[93] = '\0';
    StringBuilder report;
    report.AppendCString(line);
    report.AppendCString(text);
    report.AppendCString("\n");
    report.AppendCString(location);
    report.AppendCString(line);
    report.AppendCString(stack.Text());
    MemFree(text);

    if (!g_Error.ending) Error_Show(report.Text(), fatal);
}

void Error_Show(const char* message, bool fatal) {
    if (g_Error.ending) return;
    if (message == nullptr) message = "";
    bool abort = fatal || g_Error.abortOnAll;
    if (!g_Error.headless) {
        g_ScriptHost.beforeMessageBox();
        if (g_Error.windowEnabled) {
            // When the game ends anyway the window's answer is ignored. Otherwise the answer
            // decides, and it is true unless a debugger is connected.
            if (abort) Error_ShowWindow(message, 0);
            else abort = Error_ShowWindow(message, 1);
        }
    }
    g_ScriptHost.clearInput();
    RValue_SetString(&g_Error.last, message);
    if (!g_Error.quietMode) g_pDebugConsole->Output("ERROR!!! :: %s\n", message);
    g_Error.occurred = true;
    // An error that ends the game also goes to standard error, which neither
    // -headless nor an answered error window silences; so does every error
    // of a -headless run, which has no window to show it in and a silent
    // standard output, though the game plays on.
    if (abort || (g_Error.headless && !g_Error.quietMode)) Console_ErrorOutput("ERROR!!! :: %s\n", message);
    if (abort) {
        // From here on Error_Show returns at once, so an error raised while the game shuts down
        // neither opens another window nor replaces error_last.
        g_Error.ending = true;
        New_Room = -400;
        g_ScriptHost.onGameEnded();
    }
}

char* Error_LayoutWindowText(const char* message) {
    if (message == nullptr) message = "";
    size_t len = std::strlen(message);
    // Upper bound for the result: 100 characters give 456, so at most 455 characters and the
    // terminator are returned. A line break grows to 2 characters and a tab to 7, so a text full
    // of tabs can reach the bound and is cut there.
    uint64_t limit = static_cast<uint64_t>(len) * 2 + 256;
    StringBuilder out;
    StringBuilder current;
    out.AppendCString("\r\n");
    char bar[44];
    std::memset(bar, '_', 43);
    bar[43] = '\0';
    out.AppendCString(bar);
    out.AppendCString("\r\n");
    char one[2] = {0, 0};
    for (size_t i = 0; i < len; ++i) {
        char c = message[i];
        if (c == '\r' || c == '\n') {
            out.AppendCString(current.Text());
            out.AppendCString("\r\n");
            // Length and first byte are reset together, which empties the line but keeps its
            // buffer for the next one.
            current.m_length = 0;
            if (current.m_text) current.m_text[0] = '\0';
            // Two adjacent break characters count as one break: CR LF gives a single CR LF, and
            // the three line feeds in front of a report's message give two.
            if (i + 1 < len && (message[i + 1] == '\r' || message[i + 1] == '\n')) ++i;
        } else if (c == '\t') {
            current.AppendCString("       ");
        } else {
            one[0] = c;
            current.AppendCString(one);
        }
    }
    out.AppendCString(current.Text());
    uint64_t n = static_cast<uint64_t>(out.m_length);
    if (n > limit - 1) n = limit - 1;
    char* result = static_cast<char*>(MemAlloc(n + 1));
    std::memcpy(result, out.Text(), n);
    result[n] = '\0';
    return result;
}

bool Error_ShowWindow(const char* message, int32_t mode) {
    g_ScriptHost.beforeMessageBox();
    // The record owns its text until the next window or Error_FreeAll, since the shell reads it
    // while the window is up.
    if (g_Error.message.m_text != nullptr) MemFree(g_Error.message.m_text);
    g_Error.message.m_text = Error_LayoutWindowText(message);
    g_Error.message.m_mode = mode;
    if (!g_ScriptHost.debugIsConnected()) {
        g_ScriptHost.showErrorWindow(&g_Error.message);
        return true;
    }
    g_ScriptHost.debugSetPendingMessage(g_Error.message.m_text);
    g_ScriptHost.debugPollWhilePaused();
    // Withdrawn before returning, because the next error frees this text.
    g_ScriptHost.debugSetPendingMessage(nullptr);
    return false;
}

void Code_ReportCompileErrorText(const char* codeText, int32_t codeKind, int32_t position, const char* message) {
    g_ScriptHost.beforeMessageBox();
    // Keeps the first compile error only: while the flag is set, later calls leave the stored text
    // alone.
    if (g_Error.flag) return;
    g_Error.flag = true;
    if (g_CompileErrorText != nullptr) MemFree(g_CompileErrorText);
    g_CompileErrorText = nullptr;
    if (codeText == nullptr) codeText = "";
    if (message == nullptr) message = "";
    int32_t len = static_cast<int32_t>(std::strlen(codeText));
    if (position < 0) position = 0;
    if (position > len) position = len;
    int32_t lineNo = 1, column = 0, lineStart = 0;
    for (int32_t i = 0; i < position; ++i) {
        if (codeText[i] == '\n') {
            ++lineNo;
            column = 0;
            lineStart = i + 1;
        } else if (codeText[i] != '\r') {
            ++column;
        }
    }
    int32_t lineEnd = lineStart;
    while (lineEnd < len && codeText[lineEnd] != '\n') ++lineEnd;
    char* lineText = static_cast<char*>(MemAlloc(static_cast<uint64_t>(lineEnd - lineStart) + 1));
    std::memcpy(lineText, codeText + lineStart, static_cast<size_t>(lineEnd - lineStart));
    lineText[lineEnd - lineStart] = '\0';
    int n;
    if (codeKind == 1) {
        // The first pass only measures; n excludes the terminator, hence the extra byte in the
        // allocation.
        n = std::snprintf(nullptr, 0, "Error in code at line %d:\n   %s\n\nat position %d: %s", lineNo, lineText,
                          column + 1, message);
        g_CompileErrorText = static_cast<char*>(MemAlloc(static_cast<uint64_t>(n) + 1));
        std::snprintf(g_CompileErrorText, static_cast<size_t>(n) + 1,
                      "Error in code at line %d:\n   %s\n\nat position %d: %s", lineNo, lineText, column + 1, message);
    } else {
        n = std::snprintf(nullptr, 0, "Error in expression: %s\n position %d: %s", codeText, column + 1, message);
        g_CompileErrorText = static_cast<char*>(MemAlloc(static_cast<uint64_t>(n) + 1));
        std::snprintf(g_CompileErrorText, static_cast<size_t>(n) + 1, "Error in expression: %s\n position %d: %s",
                      codeText, column + 1, message);
    }
    MemFree(lineText);
}

// Clearing ending lets Error_Show work again, and clearing flag lets a new compile error be
// stored. The stored texts and error_last are kept.
void Error_ResetForRelaunch() {
    g_Error.ending = false;
    g_Error.flag = false;
}

void Error_FreeAll() {
    RValue_Release(&g_Error.last);
    if (g_CompileErrorText != nullptr) MemFree(g_CompileErrorText);
    // Nulled so that a second call, or a later compile error, does not free the text twice.
    g_CompileErrorText = nullptr;
    if (g_Error.message.m_text != nullptr) MemFree(g_Error.message.m_text);
    g_Error.message.m_text = nullptr;
}
