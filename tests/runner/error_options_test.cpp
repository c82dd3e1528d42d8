// The error options reach the runtime error routines: -noerrors keeps the
// error window shut for the whole run (also after the options reset of a
// load), the game's every-error-fatal option ends the game on any error, and
// with the debugger attached the error text is what the IDE receives.
#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "base/console.h"
#include "gamedata/command_line.h"
#include "gamedata/options_chunk.h"
#include "net/debug_commands.h"
#include "net/debug_hooks.h"
#include "net/debug_packet.h"
#include "runner/app/debug_link_setup.h"
#include "runner/app/main_loop.h"
#include "runner/app/prepare_sequence.h"
#include "runner/app/runner_startup.h"
#include "script/vm/code.h"
#include "script/vm/host.h"
#include "script/vm/runtime_error.h"
#include "world/instance.h"

namespace {

// Takes the place of g_pDebugConsole during a test and appends each formatted line to text, which
// is never cleared, so a test can search everything printed since its SetUp. vsnprintf cuts a
// single output at 1023 characters.
struct Capture : tagIConsole {
    std::string text;
    void Output(const char* format, ...) override {
        char line[1024];
        va_list args;
        va_start(args, format);
        vsnprintf(line, sizeof line, format, args);
        va_end(args);
        text += line;
    }
};

// The hooks that write these two are lambdas without captures, so their results live at namespace
// scope rather than in the fixture; SetUp resets both before each test.
int g_windows = 0;
std::string g_ideText;

class ErrorOptions : public ::testing::Test {
protected:
    // The globals are copied before anything is replaced or reset, because TearDown puts these
    // copies back.
    void SetUp() override {
        m_savedHost = g_ScriptHost;
        m_savedError = g_Error;
        m_savedConsole = g_pDebugConsole;
        g_pDebugConsole = &m_console;
        g_ScriptHost.showErrorWindow = [](const ErrorMessageRecord*) { ++g_windows; };
        g_windows = 0;
        m_savedDescriptor = g_pCodeDescriptor;
        m_savedVariables = InstanceVariableCount;
        g_pCodeDescriptor = nullptr;   // a game without compiled code
        g_ideText.clear();
        // In these tests -1 means the game goes on, and a fatal error is recognised by this
        // turning into -400.
        New_Room = -1;
        Error_ResetForRelaunch();
        CommandLine_ResetAll();
        Option_SetDefaults();
    }
    void TearDown() override {
        Error_ResetForRelaunch();
        // The message left by the test is released before the assignment overwrites it. The
        // assignment also brings back the saved copy of last, which is then blanked, so g_Error
        // leaves the test holding no message.
        RValue_Release(&g_Error.last);
        g_Error = m_savedError;
        g_Error.last = RValue{};
        // Restoring the whole struct also undoes the debugger hooks that a single test sets for
        // itself.
        g_ScriptHost = m_savedHost;
        g_pDebugConsole = m_savedConsole;
        CommandLine_ResetAll();
        Option_SetDefaults();
        New_Room = -1;
        g_pCodeDescriptor = m_savedDescriptor;
        InstanceVariableCount = m_savedVariables;
    }
    uint32_t m_savedVariables = 2;
    const CompiledCodeDescriptor* m_savedDescriptor = nullptr;
    ScriptHost m_savedHost{};
    ErrorState m_savedError{};
    tagIConsole* m_savedConsole = nullptr;
    Capture m_console;
};

TEST_F(ErrorOptions, NoErrorsKeepsTheWindowShutForTheWholeRun) {
    ProcessCommandLineArgs({"-noerrors"});
    Runner_ApplyErrorSwitches();
    // The chunk loop's options reset of the load that follows.
    Option_SetDefaults();
    Runner_LinkAfterChunks();
    Error_Show("something odd", false);
    EXPECT_EQ(g_windows, 0);
    EXPECT_NE(m_console.text.find("ERROR!!! :: something odd\n"), std::string::npos);
    EXPECT_STREQ(RValue_GetString(&g_Error.last), "something odd");
    EXPECT_EQ(New_Room, -1) << "a non-fatal error lets the game go on";
    Error_Show("fatal one", true);
    EXPECT_EQ(g_windows, 0);
    EXPECT_EQ(New_Room, -400) << "a fatal error still ends the game";

    // Without the switch the window shows.
    Error_ResetForRelaunch();
    // The fatal error above left -400 here.
    New_Room = -1;
    CommandLine_ResetAll();
    ProcessCommandLineArgs({});
    Runner_ApplyErrorSwitches();
    Error_Show("shown", false);
    // The count stayed 0 through the first half, so 1 is this error's window alone.
    EXPECT_EQ(g_windows, 1);
}

TEST_F(ErrorOptions, EveryErrorFatalEndsTheGameOnANonFatalError) {
    ProcessCommandLineArgs({"-noerrors"});
    Runner_ApplyErrorSwitches();
    // Both passes raise the same error with fatal false: with the option off New_Room stays -1,
    // with it on it becomes -400. The option is set before Runner_LinkAfterChunks, and the resets
    // keep one pass from affecting the next.
    for (const bool option : {false, true}) {
        Error_ResetForRelaunch();
        New_Room = -1;
        g_Options.everyErrorFatal = option;
        Runner_LinkAfterChunks();
        Error_Show("not fatal by itself", false);
        EXPECT_EQ(New_Room, option ? -400 : -1) << option;
    }
}

TEST_F(ErrorOptions, WithTheDebuggerAttachedTheIdeReceivesTheErrorText) {
    // Runs before the two hooks below are assigned, so the test's own versions are the ones in
    // force.
    Runner_InstallDebugLinkHooks();
    Debug_ResetFrameData();
    g_ScriptHost.debugIsConnected = [] { return true; };
    // While the game is held, the IDE asks for the runtime state.
    g_ScriptHost.debugPollWhilePaused = [] {
        // The loop is marked paused only while the request is answered, then gets its former value
        // back.
        const bool paused = g_MainLoop.paused;
        g_MainLoop.paused = true;
        const uint8_t flags[4] = {0, 0, 0, 0};
        DebugReader request(flags, sizeof flags);
        DebugWriter reply;
        Debug_ReadRuntimeState(request, reply);
        g_MainLoop.paused = paused;
        // The reply is copied byte for byte with its length, so the search below also reaches text
        // that follows zero bytes.
        g_ideText.assign(reply.Data().begin(), reply.Data().end());
        return true;
    };
    Error_Show("bad index in obj_hero", false);
    EXPECT_NE(g_ideText.find("bad index in obj_hero"), std::string::npos);
    EXPECT_EQ(New_Room, -1) << "with the debugger attached a non-fatal error lets the game go on";
    // The checks above are EXPECT, not ASSERT, so this reset is reached even when one of them
    // fails; TearDown does not call it.
    DebugLinkHooks_Reset();
}

}  // namespace
