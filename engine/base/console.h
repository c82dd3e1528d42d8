// Consoles: every part of the runner logs through one of three console pointers.
#pragma once
#include <cstdarg>
#include <cstdint>

struct tagIConsole {
    virtual ~tagIConsole() = default;
    virtual bool IsReady() { return true; }
    virtual void Output(const char* format, ...) __attribute__((format(printf, 2, 3))) = 0;
};

// Discards everything.
struct DummyConsole : tagIConsole {
    void Output(const char*, ...) override {}
};

// The runner's log: standard output, the debugger link and the log file.
struct TConsole : tagIConsole {
    explicit TConsole(bool debug) : m_debug(debug) {}
    void Output(const char* format, ...) override __attribute__((format(printf, 2, 3)));
    bool m_debug;
};

// Collects text in memory (the runtime-error report builds its text in one).
struct TErrStreamConsole : tagIConsole {
    TErrStreamConsole();
    ~TErrStreamConsole() override;
    void Output(const char* format, ...) override __attribute__((format(printf, 2, 3)));
    const char* Text() const { return m_text; }
    uint32_t m_capacity;
    char* m_text;
};

extern tagIConsole* g_pDebugConsole;
extern tagIConsole* g_pReleaseConsole;
extern tagIConsole* g_pTraceConsole;

// Integer to text in bases 2..36 into a buffer of at least 34 bytes.
char* Str_IntToBase(int32_t value, char* buffer, int32_t base);
char* Str_LowerInPlace(char* text);
char* Str_UpperInPlace(char* text);
