// The runtime error report: argument type errors from built-ins, the frame
// lines, quiet mode, the window text and ending the game.
#include <cstdio>
#include <cstdarg>
#include <string>

#include "script/vm/event_kinds.h"
#include "world/object_kinds.h"
#include "base/memory_manager.h"
#include "script/vm/host.h"
#include "script/vm/arguments.h"
#include "script/vm/builtin_functions.h"
#include "script/value/ref_array.h"
#include "script/script_test_support.h"

namespace {

// Tests run a built-in that fails on a wrong argument through hand-made call frames, then compare
// the report left in g_Error.last, on the console or on standard error. SetUp registers the
// built-in and fills g_CurrentEvent, from which the report takes its action, event and object
// lines. The inherited exit hook counts and returns, so the code after a fatal error goes on
// running; the death test swaps in a hook that really exits. g_Error, g_CurrentEvent and New_Room
// are globals that outlive a test, so a changed setting has to be put back before another test
// relies on it.
void F_NeedsInt(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    RValue_SetInt32(result, ZoGetInt32(args, 0) + ZoGetInt32(args, 1));
}

// A compiled script: links its frame and calls the built-in on line 7.
void lwl_Script_scr_caller(int32_t builtinId, RValue* a, RValue* b, RValue* result) {
    // The guard has to be a named local: it links the frame until the scope ends, and the report
    // walks the linked frames while the built-in is still running.
    CallFrameGuard frame("lwl_Script_scr_caller");
    frame.SetLine(7);
    RValue* args[2] = {a, b};
    Function_CallByIndex(nullptr, nullptr, result, 2, builtinId, args);
}
// Adds a second, outer frame, so the report has an order to show: the inner script comes first and
// this event second.
void lwl_Object_obj_hero_Step_0(int32_t builtinId, RValue* a, RValue* b, RValue* result) {
    // With -1 and no SetLine call, the report prints this frame without a "(line n)" part.
    CallFrameGuard frame("lwl_Object_obj_hero_Step_0", -1);
    lwl_Script_scr_caller(builtinId, a, b, result);
}

// Writes the log to standard error, where the death test reads it.
struct StderrConsole : tagIConsole {
    void Output(const char* format, ...) override {
        va_list ap;
        va_start(ap, format);
        std::vfprintf(stderr, format, ap);
        va_end(ap);
    }
};

class RuntimeErrors : public ScriptErrorTest {
protected:
    // The base runs first so that the recording hook and the in-memory console are in place before
    // anything here can report an error.
    void SetUp() override {
        ScriptErrorTest::SetUp();
        Function_Free();
        Function_Add("needs_int", F_NeedsInt, 2, 0);
        ASSERT_TRUE(Function_Find("needs_int", &m_id));
        // The fields are read as object or time line index, event type, event number and action.
        // The action counts from 0, so the 0 here is reported as "action number 1".
        g_CurrentEvent = {3, 3, 0, 0};
    }
    // The base goes last because it deletes the console and puts the real exit hook back.
    void TearDown() override {
        g_CurrentEvent = {0, 0, 0, 0};
        Function_Free();
        ScriptErrorTest::TearDown();
    }
    int32_t m_id = -1;
};

TEST_F(RuntimeErrors, WrongArgumentKindReportsBuiltinPositionKindAndFrames) {
    struct Case {
        Val a, b;
        const char* message;  // null: converted, no error
    };
    Val arr;
    RefArray_NewRow(&arr, 1);
    Case cases[] = {
        {Val(1.0), Val("12"), nullptr},
        {Val(1.0), arr, "needs_int argument 2 incorrect type (array) expecting a Number (ZoGI32)"},
        {Val(), Val(1.0), "needs_int argument 1 incorrect type (undefined) expecting a Number (ZoGI32)"},
        {Val(RValue_MakePtr(nullptr)), Val(1.0), "needs_int argument 1 incorrect type (ptr) expecting a Number (ZoGI32)"},
    };
    // The first case shows that numeric text converts: 1.0 and "12" give 13 with no report. The
    // others fail on the argument whose position the message names, counted from 1.
    for (Case& c : cases) {
        Val result;
        lwl_Object_obj_hero_Step_0(m_id, &c.a, &c.b, &result);
        // Read before TakeError, which sets the count back to 0.
        int exits = ExitCount();
        std::string report = TakeError();
        if (c.message == nullptr) {
            EXPECT_EQ(report, "");
            EXPECT_EQ(result.raw().v32, 13);
            continue;
        }
        SCOPED_TRACE(c.message);
        EXPECT_EQ(exits, 1);
        EXPECT_NE(report.find(std::string("FATAL ERROR in\naction number 1\nof ") + Event_GetLongName(3, 0) +
                              "\nfor object " +
                              Object_GetName(3) + ":\n\n\n" + c.message),
                  std::string::npos)
            << report;
        const std::string frames = std::string(92, '-') +
                                   "\ncalled from - lwl_Script_scr_caller (line 7)\n"
                                   "called from - lwl_Object_obj_hero_Step_0\n";
        EXPECT_NE(report.find(frames), std::string::npos) << report;
        // Position 0 means the report opens with the row of 92 signs; the other searches accept a
        // match anywhere.
        EXPECT_EQ(report.find(std::string(92, '#') + "\n"), 0u);
    }
    // The hook returned instead of exiting, so both the frame list and the running built-in must
    // have been unwound normally.
    EXPECT_EQ(*g_ppCallFrameHead, nullptr);
    EXPECT_EQ(g_pRunningBuiltin, nullptr);
}

TEST_F(RuntimeErrors, ExitHookRunsOnceAndErrorEndsTheGame) {
    Val a(1.0), b;
    Val result;
    // Starts from another value, so the -400 checked below can only come from the error.
    New_Room = -1;
    lwl_Script_scr_caller(m_id, &a, &b, &result);
    EXPECT_EQ(ExitCount(), 1);
    EXPECT_TRUE(g_Error.ending);
    EXPECT_TRUE(g_Error.occurred);
    EXPECT_EQ(New_Room, -400);
    EXPECT_NE(std::string(m_console->Text()).find("ERROR!!! :: "), std::string::npos);
    // Once ending, a second error shows nothing more.
    RValue_Release(&g_Error.last);
    // The stored report was released just above, so a kind other than undefined would show that
    // this call wrote a new one.
    Error_Show("second", false);
    EXPECT_EQ(g_Error.last.kind, VALUE_UNDEFINED);
    New_Room = -1;
}

// An error that ends the game is written on standard error as well as the
// console, in every mode. Under -headless (as the fixture runs: the console's
// standard output is silent and there is no window) so is one the game plays
// on after, except in a debugger watch; with a window and -noerrors that one
// stays on the console.
TEST_F(RuntimeErrors, ErrorsThatEndTheGameOrComeHeadlessAreWrittenOnStandardError) {
    const struct {
        bool headless;
        bool fatal;
        // Makes an error that is not fatal end the game too: the second and third rows differ only
        // here, and only the second expects ending.
        bool abortOnAll;
        bool quiet;
        const char* err;
        bool ending;
    } cases[] = {{true, true, false, false, "ERROR!!! :: boom\n", true},
                 {true, false, true, false, "ERROR!!! :: boom\n", true},
                 {true, false, false, false, "ERROR!!! :: boom\n", false},
                 {true, false, false, true, "", false},
                 {false, true, false, false, "ERROR!!! :: boom\n", true},
                 {false, false, false, false, "", false}};
    const bool headless = g_Error.headless;
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "headless " << c.headless << ", fatal " << c.fatal << ", abort on all "
                                          << c.abortOnAll << ", quiet " << c.quiet);
        g_Error.headless = c.headless;
        g_Error.windowEnabled = false;  // -noerrors: no window to answer
        g_Error.abortOnAll = c.abortOnAll;
        g_Error.quietMode = c.quiet;
        New_Room = -1;
        ::testing::internal::CaptureStderr();
        Error_Show("boom", c.fatal);
        // Also ends the capture begun in this round; GoogleTest allows one capture of a stream at
        // a time.
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.err);
        EXPECT_EQ(g_Error.ending, c.ending);
        g_Error.quietMode = false;
        // An error that has ended the game silences later ones, so without this reset the first
        // row would empty the output of the next.
        ResetErrors();
    }
    g_Error.headless = headless;
    g_Error.windowEnabled = true;
    g_Error.abortOnAll = false;
    New_Room = -1;
}

TEST_F(RuntimeErrors, QuietModeOnlySetsTheFlag) {
    g_Error.quietMode = true;
    // Cleared first so that the true value below is known to come from this call.
    g_Error.flag = false;
    Val a(1.0), b;
    Val result;
    lwl_Script_scr_caller(m_id, &a, &b, &result);
    EXPECT_TRUE(g_Error.flag);
    EXPECT_EQ(ExitCount(), 0);
    EXPECT_FALSE(g_Error.occurred);
    EXPECT_EQ(g_Error.last.kind, VALUE_UNDEFINED);
    EXPECT_STREQ(m_console->Text(), "");
}

TEST_F(RuntimeErrors, WindowTextLayout) {
    struct Case {
        const char* message;
        const char* body;
    };
    // A run of two line feeds becomes one line break and a run of three becomes two, while an
    // existing CR LF stays one. The tab after "a" turns into seven spaces, which puts "b" at
    // column 8 counted from 0.
    const Case cases[] = {
        {"one\r\ntwo", "one\r\ntwo"},
        {"one\n\ntwo", "one\r\ntwo"},
        {"one\n\n\ntwo", "one\r\n\r\ntwo"},
        {"a\tb", "a       b"},
        {"", ""},
    };
    const std::string head = "\r\n" + std::string(43, '_') + "\r\n";
    for (const Case& c : cases) {
        char* text = Error_LayoutWindowText(c.message);
        EXPECT_EQ(std::string(text), head + c.body) << c.message;
        // The layout is a fresh allocation that belongs to the caller.
        MemFree(text);
    }
}

TEST_F(RuntimeErrors, TimelineReportAndCompileError) {
    // Action 4 is reported as 5, while time step 30 is printed unchanged. Index 2 has no time line
    // here, hence the <undefined> name.
    g_CurrentEvent = {2, EVENT_TYPE_TIMELINE, 30, 4};
    Error_ShowRuntime("boom", false);
    std::string report = TakeError();
    EXPECT_NE(report.find("ERROR in\naction number 5\nat time step30\nof time line <undefined>:\n\n\nboom"),
              std::string::npos)
        << report;
    EXPECT_EQ(report.find("FATAL"), std::string::npos);

    g_Error.flag = false;
    Code_ReportCompileErrorText("a = 1;\nb = ;\n", 1, 11, "unexpected ;");
    ASSERT_NE(g_CompileErrorText, nullptr);
    EXPECT_STREQ(g_CompileErrorText, "Error in code at line 2:\n   b = ;\n\nat position 5: unexpected ;");
    g_Error.flag = false;
}

using RuntimeErrorsDeathTest = RuntimeErrors;

TEST_F(RuntimeErrorsDeathTest, WrongArgumentEndsTheProcessWithStatus1) {
    // In this style the child process starts the test program afresh and runs this test from
    // SetUp, instead of carrying on from a fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Val a(1.0), b;
    Val result;
    // The statement runs in the child alone, so the console and hook it replaces stay untouched in
    // the parent.
    EXPECT_EXIT(
        {
            static StderrConsole console;
            g_pDebugConsole = &console;
            g_pVMErrorExitHook = [](int status) { std::exit(status); };
            lwl_Object_obj_hero_Step_0(m_id, &a, &b, &result);
        },
        ::testing::ExitedWithCode(1),
        "ERROR!!! :: #+\nFATAL ERROR in\naction number 1\n.*needs_int argument 2 incorrect type \\(undefined\\) "
        "expecting a Number \\(ZoGI32\\)\n#+\n-+\ncalled from - lwl_Script_scr_caller \\(line 7\\)\n"
        "called from - lwl_Object_obj_hero_Step_0\n");
}

}  // namespace
