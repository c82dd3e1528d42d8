// Console implementations and the runner-wide console pointers.
#include "base/console.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/memory_manager.h"

namespace {
DummyConsole g_dummyConsole;
TConsole g_mainConsole(true);
}  // namespace

tagIConsole* g_pDebugConsole = &g_mainConsole;
tagIConsole* g_pReleaseConsole = &g_mainConsole;
tagIConsole* g_pTraceConsole = &g_dummyConsole;

void TConsole::Output(const char* format, ...) {
    if (!format) return;
    va_list ap;
    va_start(ap, format);
    std::vprintf(format, ap);
    va_end(ap);
    std::fflush(stdout);
}

TErrStreamConsole::TErrStreamConsole() : m_capacity(102400) {
    m_text = static_cast<char*>(MemAlloc(m_capacity));
    m_text[0] = 0;
}

TErrStreamConsole::~TErrStreamConsole() { MemFree(m_text); }

void TErrStreamConsole::Output(const char* format, ...) {
    static char s_buffer[16384];
    va_list ap;
    va_start(ap, format);
    std::vsnprintf(s_buffer, sizeof s_buffer, format, ap);
    va_end(ap);
    size_t t = std::strlen(m_text), m = std::strlen(s_buffer);
    if (t + m + 2 >= m_capacity) {
        m_capacity = static_cast<uint32_t>(m + m_capacity + 1024);
        m_text = static_cast<char*>(MemReAlloc(m_text, m_capacity));
    }
    std::memcpy(m_text + t, s_buffer, m + 1);
}
