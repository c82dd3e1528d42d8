// Consoles: every part of the runner logs through one of three console pointers.
//   g_pDebugConsole   general log (the runner's TConsole)
//   g_pReleaseConsole errors, memory dumps, debugger-link messages (same TConsole)
//   g_pTraceConsole   start-up trace: silent unless "-debugoutput" was given
#pragma once
#include <cstdarg>
#include <cstdint>

struct tagIConsole {
    constexpr tagIConsole() = default;
    virtual ~tagIConsole() = default;
    virtual bool IsReady() { return true; }
    virtual void Output(const char* format, ...) __attribute__((format(printf, 2, 3))) = 0;
};

// Discards everything.
struct DummyConsole : tagIConsole {
    constexpr DummyConsole() = default;
    void Output(const char*, ...) override {}
};

// The runner's log: standard output (unless headless), the debugger link when
// active, and the log file. A debug console appends to the "-debugoutput" file
// or, when only "-output" was given, to that one; a non-debug console appends
// to the "-output" file. A null format writes nothing.
struct TConsole : tagIConsole {
    explicit constexpr TConsole(bool debug) : m_debug(debug) {}
    void Output(const char* format, ...) override __attribute__((format(printf, 2, 3)));
    bool m_debug;
};

// Collects text in memory (the runtime-error report builds its text in one).
// One output is cut at 16383 characters; the text grows without limit.
struct TErrStreamConsole : tagIConsole {
    TErrStreamConsole();
    ~TErrStreamConsole() override;
    TErrStreamConsole(const TErrStreamConsole&) = delete;
    TErrStreamConsole& operator=(const TErrStreamConsole&) = delete;
    void Output(const char* format, ...) override __attribute__((format(printf, 2, 3)));
    const char* Text() const { return m_text ? m_text : ""; }
    uint32_t m_capacity;
    char* m_text;
};

extern tagIConsole* g_pDebugConsole;
extern tagIConsole* g_pReleaseConsole;
extern tagIConsole* g_pTraceConsole;

// Writes on standard error at once, whatever "-headless" says: what ends a
// run (a failed load, an error that ends the game) is never silent.
void Console_ErrorOutput(const char* format, ...) __attribute__((format(printf, 1, 2)));
// A failure that ends the run's start (no game file, no window, no graphics): on the
// release console as before, and on standard error.
void Console_ReportFailure(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Entry points for the command-line parser.
// "-headless": stop the runner's console from printing to standard output.
void Console_SetHeadless(bool headless);
// While held, console lines written to standard output are not flushed one
// by one (a game's load writes a line per chunk and per object kind); the
// release flushes what was held. Holds nest.
void Console_HoldFlush();
void Console_ReleaseFlush();
// "-debugoutput FILE" (debugOutput true; also points g_pTraceConsole at the
// debug console) or "-output FILE" (false). A null path forgets the file (and
// for debugOutput silences the trace console again).
void Console_SetLogFile(const char* path, bool debugOutput);
// Set by the debugger link while it is active: receives every text the
// runner's console writes. Null when no link is active.
using ConsoleDebuggerHook = void (*)(const char* text);
extern ConsoleDebuggerHook g_pConsoleDebuggerHook;

// Integer to text in bases 2..36 into a buffer of at least 34 bytes; another
// base gives the empty text.
char* Str_IntToBase(int32_t value, char* buffer, int32_t base);
// In-place case change of a single-byte text by the current locale.
char* Str_LowerInPlace(char* text);
char* Str_UpperInPlace(char* text);

// A new memory-manager copy of the text without the leading and trailing
// bytes of value 32 or less ("" for a null or blank text).
char* Str_Trim(const char* text);
// 1-based byte position of the first occurrence of needle in haystack; 0
// when absent or when either text is null.
int32_t Str_Position(const char* needle, const char* haystack);
// The value truncated toward zero to an unsigned 32-bit integer (negative
// values wrap; NaN and values of 2^32 or more in size give 0).
uint32_t Real_ToUInt(double value);
