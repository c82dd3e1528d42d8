/*
 * Checks where console text ends up: a growing memory buffer, standard output, a debugger hook and
 * two log files, along with the small text and number helpers. The hook, log routes, headless flag
 * and flush holds are shared by the whole process, so a test that sets them puts them back before
 * it ends. Output is observed by capturing standard output, by collecting hook calls in a global
 * string, or by reading the files back.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#include "base/console.h"
#include "base/memory_manager.h"

namespace {

// A file that cannot be opened reads as an empty string, so an expected "" does not prove that the
// file exists.
std::string ReadFile(const std::string& path) {
    std::ifstream f(path);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// Gathers everything the hook receives. It is global because the hook is a plain function pointer
// that carries no state; tests clear it before installing the hook.
std::string g_hooked;
void CollectHook(const char* text) { g_hooked += text; }

// The volatile read hides the null from the compiler, which could otherwise warn about a null
// format or optimise on it.
const char* NullFormat() {
    static const char* volatile s_null = nullptr;
    return s_null;
}

}  // namespace

// 250 pieces of 1000 characters make 250000, well past the initial 102400, so the buffer has to
// grow with text already in it. The changing first letter exposes lost or swapped pieces.
TEST(Console, ErrStreamGrowsAndKeepsEverything) {
    TErrStreamConsole c;
    EXPECT_EQ(c.m_capacity, 102400u);
    std::string piece(1000, 'a'), expected;
    for (int i = 0; i < 250; ++i) {
        piece[0] = static_cast<char>('A' + i % 26);
        c.Output("%s", piece.c_str());
        expected += piece;
    }
    EXPECT_EQ(std::string(c.Text()), expected);
    EXPECT_GT(c.m_capacity, 250000u);
}

// The limit applies to each Output call, not to the stored text: the next call still appends in
// full, starting at index 16383.
TEST(Console, ErrStreamCutsOnePieceAt16383) {
    TErrStreamConsole c;
    std::string big(20000, 'z');
    c.Output("%s", big.c_str());
    EXPECT_EQ(std::strlen(c.Text()), 16383u);
    c.Output("%d-%s", 7, "end");
    EXPECT_EQ(std::string(c.Text()).substr(16383), "7-end");
}

TEST(Console, NullFormatWritesNothing) {
    TConsole debug(true);
    DummyConsole dummy;
    g_hooked.clear();
    g_pConsoleDebuggerHook = &CollectHook;
    testing::internal::CaptureStdout();
    debug.Output(NullFormat());
    dummy.Output(NullFormat());
    std::string out = testing::internal::GetCapturedStdout();
    g_pConsoleDebuggerHook = nullptr;
    EXPECT_EQ(out, "");
    EXPECT_EQ(g_hooked, "");
}

TEST(Console, RunnerConsoleGoesToStdoutHookAndLogFiles) {
    std::string debugFile = testing::TempDir() + "console_debugoutput.txt";
    std::string outputFile = testing::TempDir() + "console_output.txt";
    // The checks below compare whole file contents, so leftovers of an earlier run are removed
    // first.
    std::remove(debugFile.c_str());
    std::remove(outputFile.c_str());

    TConsole debug(true), plain(false);
    g_hooked.clear();
    g_pConsoleDebuggerHook = &CollectHook;

    // Only "-output": both consoles write to it.
    Console_SetLogFile(outputFile.c_str(), false);
    testing::internal::CaptureStdout();
    debug.Output("one %d\n", 1);
    plain.Output("two\n");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "one 1\ntwo\n");

    // With "-debugoutput" too, the debug console writes there instead; headless
    // keeps standard output clear.
    Console_SetLogFile(debugFile.c_str(), true);
    Console_SetHeadless(true);
    testing::internal::CaptureStdout();
    debug.Output("three\n");
    plain.Output("four\n");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

    Console_SetHeadless(false);
    Console_SetLogFile(nullptr, true);
    Console_SetLogFile(nullptr, false);
    g_pConsoleDebuggerHook = nullptr;

    // The hook receives text from both consoles, headless or not. Line three is absent from the
    // output file because the debug log takes the debug console's text while it is set.
    EXPECT_EQ(g_hooked, "one 1\ntwo\nthree\nfour\n");
    EXPECT_EQ(ReadFile(outputFile), "one 1\ntwo\nfour\n");
    EXPECT_EQ(ReadFile(debugFile), "three\n");
    std::string longText(6000, 'q');
    testing::internal::CaptureStdout();
    debug.Output("%s", longText.c_str());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), longText);  // nothing cut
    std::remove(debugFile.c_str());
    std::remove(outputFile.c_str());
}

// Held console text reaches standard output when the last hold is released,
// and not before; an unmatched release leaves no hold behind.
TEST(Console, HeldTextIsFlushedOnTheLastRelease) {
    const std::string path = testing::TempDir() + "console_held.txt";
    // Text already buffered must leave through the original descriptor before descriptor 1 is
    // redirected, or it would show up in the test file.
    std::fflush(stdout);
    const int saved = ::dup(1);
    FILE* file = std::fopen(path.c_str(), "w");
    ASSERT_NE(file, nullptr);
    ::dup2(::fileno(file), 1);

    TConsole plain(false);
    // Holds nest: with two taken, the first release must flush nothing and the second must flush.
    Console_HoldFlush();
    Console_HoldFlush();
    plain.Output("held %d", 1);  // no line end: even a line-buffered stream keeps it
    // Opens the file separately, so it sees only what has left the stdio buffer.
    const std::string whileHeld = ReadFile(path);
    Console_ReleaseFlush();
    const std::string afterInner = ReadFile(path);
    Console_ReleaseFlush();
    const std::string afterOuter = ReadFile(path);
    // One release more than there were holds. The next output must still reach the file at once,
    // without any further release.
    Console_ReleaseFlush();
    plain.Output(" after");
    const std::string afterUnmatched = ReadFile(path);

    // Flushed while descriptor 1 still points to the file, so no test text leaks to the real
    // output. The expectations come after the restore, which lets failure messages reach the real
    // output.
    std::fflush(stdout);
    ::dup2(saved, 1);
    ::close(saved);
    std::fclose(file);
    std::remove(path.c_str());
    EXPECT_EQ(whileHeld, "");
    EXPECT_EQ(afterInner, "");
    EXPECT_EQ(afterOuter, "held 1");
    EXPECT_EQ(afterUnmatched, "held 1 after");
}

// The trace console is switched by changing its pointer: it refers to a separate silent console
// until a debug log file is set, then to the debug console, and back again once the file is
// cleared.
TEST(Console, TraceConsoleSilentUnlessDebugOutput) {
    EXPECT_NE(g_pTraceConsole, g_pDebugConsole);
    EXPECT_EQ(g_pReleaseConsole, g_pDebugConsole);
    testing::internal::CaptureStdout();
    g_pTraceConsole->Output("Math..\n");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

    std::string file = testing::TempDir() + "console_trace.txt";
    Console_SetLogFile(file.c_str(), true);
    EXPECT_EQ(g_pTraceConsole, g_pDebugConsole);
    Console_SetLogFile(nullptr, true);
    EXPECT_NE(g_pTraceConsole, g_pDebugConsole);
    std::remove(file.c_str());
}

// Bases outside 2 to 36 give empty text. INT_MIN matters because its magnitude, 2147483648, does
// not fit in int32_t, so simply negating it would overflow.
TEST(NumberText, IntToBase) {
    struct Case {
        int32_t value, base;
        const char* text;
    };
    const Case cases[] = {
        {255, 16, "ff"},        {-10, 2, "-1010"},        {0, 10, "0"},          {0, 2, "0"},
        {35, 36, "z"},          {-35, 36, "-z"},          {123456789, 10, "123456789"},
        {INT_MIN, 10, "-2147483648"}, {INT_MAX, 10, "2147483647"},
        {INT_MIN, 2, "-10000000000000000000000000000000"}, {INT_MIN, 16, "-80000000"},
        {-1, 8, "-1"},          {7, 1, ""},               {7, 37, ""},            {7, 0, ""},
        {7, -2, ""},
    };
    for (const Case& c : cases) {
        // The longest result is INT_MIN in base 2: a sign, 32 digits and the terminator, 34
        // characters in all.
        char buffer[34];
        std::memset(buffer, '#', sizeof buffer);
        EXPECT_EQ(Str_IntToBase(c.value, buffer, c.base), buffer);
        EXPECT_STREQ(buffer, c.text) << c.value << " base " << c.base;
    }
}

TEST(NumberText, CaseInPlace) {
    struct Case {
        const char* in;
        const char* lower;
        const char* upper;
    };
    const Case cases[] = {
        {"", "", ""},
        {"Hello, World 42!", "hello, world 42!", "HELLO, WORLD 42!"},
        {"MiXeD_cAsE", "mixed_case", "MIXED_CASE"},
        {"\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9", "\xC3\xA9T\xC3\xA9"},  // other bytes untouched in "C"
    };
    for (const Case& c : cases) {
        // Two copies are needed because the conversion overwrites its argument and returns that
        // same pointer.
        std::string a = c.in, b = c.in;
        EXPECT_EQ(Str_LowerInPlace(a.data()), a.data());
        EXPECT_STREQ(a.c_str(), c.lower);
        EXPECT_EQ(Str_UpperInPlace(b.data()), b.data());
        EXPECT_STREQ(b.c_str(), c.upper);
    }
}

// The log and the hook each cut per Output call: three calls of 5000 characters leave 3 * 4095 =
// 12285 in each, while standard output receives all 15000.
TEST(Console, LogAndDebuggerCopyCutAt4095) {
    std::string file = testing::TempDir() + "console_long.txt";
    std::remove(file.c_str());
    TConsole debug(true);
    g_hooked.clear();
    g_pConsoleDebuggerHook = &CollectHook;
    Console_SetLogFile(file.c_str(), true);
    std::string longText(5000, 'q');
    testing::internal::CaptureStdout();
    for (int i = 0; i < 3; ++i) debug.Output("%s", longText.c_str());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), longText + longText + longText);
    Console_SetLogFile(nullptr, true);
    g_pConsoleDebuggerHook = nullptr;
    std::string cut(4095, 'q');
    EXPECT_EQ(ReadFile(file), cut + cut + cut);
    EXPECT_EQ(g_hooked, cut + cut + cut);
    std::remove(file.c_str());
}

TEST(ConsoleText, TrimPositionAndUnsigned) {
    struct TrimCase {
        const char* in;
        const char* out;
    };
    const TrimCase trims[] = {{"  a b \t\n", "a b"}, {"", ""}, {" \x01\x20 ", ""}, {nullptr, ""}, {"x", "x"}};
    for (const TrimCase& c : trims) {
        // The result is a separate block that the caller must release with MemFree, even when the
        // input was null or nothing remained. Control characters such as 0x01 are trimmed like
        // spaces, while inner spaces stay.
        char* t = Str_Trim(c.in);
        EXPECT_STREQ(t, c.out);
        MemFree(t);
    }
    // Positions count from 1, which leaves 0 to mean not found; a null argument also gives 0.
    EXPECT_EQ(Str_Position("lo", "hello"), 4);
    EXPECT_EQ(Str_Position("z", "hello"), 0);
    EXPECT_EQ(Str_Position(nullptr, "hello"), 0);
    EXPECT_EQ(Str_Position("h", nullptr), 0);
    struct UIntCase {
        double in;
        uint32_t out;
    };
    // The fraction is dropped towards zero and the rest wraps modulo 2^32: -3.99 becomes -3 and
    // then 4294967293, while 4294967296 becomes 0. NaN gives 0.
    const UIntCase uints[] = {
        {3.99, 3}, {-3.99, 4294967293u}, {4294967295.5, 4294967295u}, {4294967296.0, 0}, {NAN, 0},
    };
    for (const UIntCase& c : uints) EXPECT_EQ(Real_ToUInt(c.in), c.out) << c.in;
}
