// Console implementations, the runner-wide console pointers and the number
// and case helpers of the same family.
#include "base/console.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/memory_manager.h"

namespace console_detail {
// Built before any other static object runs, destroyed at exit.
constinit DummyConsole g_dummyConsole;
constinit TConsole g_mainConsole(true);

constinit bool g_headless = false;
constinit int g_flushHolds = 0;
constinit char* g_debugOutputFile = nullptr;  // "-debugoutput"
constinit char* g_outputFile = nullptr;       // "-output"

// Opening and closing for each piece hands the text to the system at once, so a later crash does
// not lose it in a stdio buffer. If the file cannot be opened, the text is dropped silently.
void AppendToFile(const char* path, const char* text) {
    if (FILE* f = std::fopen(path, "a+")) {
        std::fprintf(f, "%s", text);
        std::fclose(f);
    }
}

// The copy comes from malloc, not the memory manager, and Console_SetLogFile releases it with
// free; the two must stay paired.
char* CopyName(const char* path) {
    if (!path) return nullptr;
    size_t n = std::strlen(path) + 1;
    auto* copy = static_cast<char*>(std::malloc(n));
    if (copy) std::memcpy(copy, path, n);
    return copy;
}
}  // namespace console_detail

// These start from constant addresses, so constructors of other static objects can already log
// through them.
tagIConsole* g_pDebugConsole = &console_detail::g_mainConsole;
tagIConsole* g_pReleaseConsole = &console_detail::g_mainConsole;
tagIConsole* g_pTraceConsole = &console_detail::g_dummyConsole;
ConsoleDebuggerHook g_pConsoleDebuggerHook = nullptr;

void Console_SetHeadless(bool headless) { console_detail::g_headless = headless; }

void Console_ErrorOutput(const char* format, ...) {
    if (!format) return;
    va_list ap;
    va_start(ap, format);
    std::vfprintf(stderr, format, ap);
    va_end(ap);
    std::fflush(stderr);
}

void Console_ReportFailure(const char* format, ...) {
    if (!format) return;
    char text[1024];
    va_list ap;
    va_start(ap, format);
    std::vsnprintf(text, sizeof text, format, ap);
    va_end(ap);
    // The finished text goes through "%s" because it may itself contain percent signs. It was
    // formatted once, cut at 1023 characters, so both outputs get the same words.
    g_pReleaseConsole->Output("%s", text);
    Console_ErrorOutput("%s", text);
}

void Console_HoldFlush() { ++console_detail::g_flushHolds; }

void Console_ReleaseFlush() {
    // Only the release that brings the count to zero flushes; a release without a hold does
    // nothing.
    if (console_detail::g_flushHolds > 0 && --console_detail::g_flushHolds == 0) std::fflush(stdout);
}

void Console_SetLogFile(const char* path, bool debugOutput) {
    char*& slot = debugOutput ? console_detail::g_debugOutputFile : console_detail::g_outputFile;
    std::free(slot);
    slot = console_detail::CopyName(path);
    // The trace console takes the value g_pDebugConsole has now; changing that pointer later does
    // not redirect it.
    if (debugOutput) g_pTraceConsole = path ? g_pDebugConsole : &console_detail::g_dummyConsole;
}

void TConsole::Output(const char* format, ...) {
    if (!format) return;
    va_list ap;
    va_start(ap, format);
    va_list again;
    // The first vsnprintf uses up ap, so the second pass for a long text needs its own copy, taken
    // beforehand.
    va_copy(again, ap);
    char small[4096];
    int n = std::vsnprintf(small, sizeof small, format, ap);
    va_end(ap);
    char* text = small;
    // Standard output gets a long text whole (formatted once more into a heap
    // buffer); the debugger link and the log file get it cut at 4095 bytes.
    if (n >= static_cast<int>(sizeof small)) {
        // n is the full length without the terminator: 5000 characters need 5001 bytes. If the
        // allocation fails, standard output gets the cut text too.
        if (auto* big = static_cast<char*>(std::malloc(static_cast<size_t>(n) + 1))) {
            std::vsnprintf(big, static_cast<size_t>(n) + 1, format, again);
            text = big;
        }
    }
    va_end(again);
    // After a formatting error the buffer's content cannot be relied on, so an empty text goes out
    // instead.
    if (n < 0) small[0] = 0;

    if (!console_detail::g_headless) {
        std::fputs(text, stdout);
        if (console_detail::g_flushHolds == 0) std::fflush(stdout);
    }
    if (ConsoleDebuggerHook hook = g_pConsoleDebuggerHook) hook(small);
    const char* file = m_debug ? console_detail::g_debugOutputFile : console_detail::g_outputFile;
    if (!file && m_debug) file = console_detail::g_outputFile;
    if (file) console_detail::AppendToFile(file, small);
    if (text != small) std::free(text);
}

// If the allocation fails, m_text stays null and capacity becomes 0; Output then does nothing and
// Text gives "".
TErrStreamConsole::TErrStreamConsole() : m_capacity(102400) {
    m_text = static_cast<char*>(MemAlloc(m_capacity));
    if (m_text) m_text[0] = 0;
    else m_capacity = 0;
}

TErrStreamConsole::~TErrStreamConsole() { MemFree(m_text); }

void TErrStreamConsole::Output(const char* format, ...) {
    if (!format || !m_text) return;
    // One piece is cut at 16383 characters. A stack buffer (not a shared
    // static one) keeps consoles on different threads apart.
    char piece[16384];
    va_list ap;
    va_start(ap, format);
    int r = std::vsnprintf(piece, sizeof piece, format, ap);
    va_end(ap);
    if (r < 0) return;
    size_t t = std::strlen(m_text), m = std::strlen(piece);
    // Growth adds the piece and 1024 spare bytes to the old capacity, so the joined text fits
    // after one step: 100000 characters plus a piece of 2398 reach 102400, and the buffer grows to
    // 105822.
    if (t + m + 2 >= m_capacity) {
        auto capacity = static_cast<uint32_t>(m + m_capacity + 1024);
        auto* grown = static_cast<char*>(MemReAlloc(m_text, capacity));
        if (!grown) return;  // keep what we have rather than lose it all
        m_text = grown;
        m_capacity = capacity;
    }
    // The extra byte copies the terminator, which the next call's strlen depends on.
    std::memcpy(m_text + t, piece, m + 1);
}

char* Str_IntToBase(int32_t value, char* buffer, int32_t base) {
    static const char kDigits[] = "zyxwvutsrqponmlkjihgfedcba9876543210123456789abcdefghijklmnopqrstuvwxyz";
    if (base < 2 || base > 36) {
        buffer[0] = 0;
        return buffer;
    }
    // Truncating division keeps the remainder's sign; the digit table is
    // symmetric around '0', so the most negative value needs no negation.
    char* p = buffer;
    // Digits come out lowest first and are reversed at the end. For -255 in base 16 both
    // remainders are -15, giving "ff", then the sign, and the reversal makes "-ff".
    int32_t v = value;
    // The body runs once even for 0, which gives "0". The longest result, the lowest value in base
    // 2, has 32 digits, a sign and the terminator: 34 bytes.
    do {
        int32_t r = v % base;
        v /= base;
        *p++ = kDigits[35 + r];
    } while (v != 0);
    if (value < 0) *p++ = '-';
    *p = 0;
    for (char *a = buffer, *b = p - 1; a < b; ++a, --b) {
        char c = *a;
        *a = *b;
        *b = c;
    }
    return buffer;
}

char* Str_LowerInPlace(char* text) {
    if (!text) return text;
    for (char* p = text; *p; ++p) {
        // The ctype functions are undefined for negative values other than EOF, which bytes above
        // 127 would be where char is signed.
        auto c = static_cast<unsigned char>(*p);
        if (std::isupper(c)) *p = static_cast<char>(std::tolower(c));
    }
    return text;
}

char* Str_UpperInPlace(char* text) {
    if (!text) return text;
    for (char* p = text; *p; ++p) {
        auto c = static_cast<unsigned char>(*p);
        if (std::islower(c)) *p = static_cast<char>(std::toupper(c));
    }
    return text;
}

char* Str_Trim(const char* text) {
    if (!text) text = "";
    // Read as unsigned, bytes above 127, such as those of UTF-8 letters, are not mistaken for
    // values below 32 and trimmed.
    const auto* begin = reinterpret_cast<const unsigned char*>(text);
    const unsigned char* end = begin + std::strlen(text);
    while (begin < end && *begin <= 32) ++begin;
    while (end > begin && end[-1] <= 32) --end;
    size_t n = static_cast<size_t>(end - begin);
    // The caller owns the copy and releases it with MemFree.
    auto* copy = static_cast<char*>(MemAlloc(n + 1));
    if (copy) {
        std::memcpy(copy, begin, n);
        copy[n] = 0;
    }
    return copy;
}

int32_t Str_Position(const char* needle, const char* haystack) {
    if (!needle || !haystack) return 0;
    const char* found = std::strstr(haystack, needle);
    // "lo" in "hello" gives 4; an empty needle matches at the start and gives 1.
    return found ? static_cast<int32_t>(found - haystack) + 1 : 0;
}

uint32_t Real_ToUInt(double value) {
    // Truncation toward zero, taken modulo 2^32 so that out-of-range values
    // and NaN give a defined answer.
    if (!(value > -4294967296.0 && value < 4294967296.0)) return 0;
    // Going through 64 bits keeps negatives defined: -1.5 becomes -1, then 4294967295.
    auto whole = static_cast<int64_t>(value);
    return static_cast<uint32_t>(whole);
}
