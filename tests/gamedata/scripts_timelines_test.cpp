// Scripts (the table and Script_Execute) and timelines (searches, edits and
// the table).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "script/vm/host.h"
#include "gamedata/scripts.h"
#include "gamedata/timelines.h"
#include "runner/app/builtin_variables_global.h"
#include "script/vm/compiled_game.h"
#include "world/events.h"
#include "script/vm/runtime_error.h"
#include "script/script_test_support.h"

namespace {

// What ScrJoin saw when it was last called. Tests put a fresh Seen here before running a script
// and read it afterwards; an argc still at -1 means that the function never ran.
struct Seen {
    int32_t argc = -1;
    std::vector<std::string> texts;
    int32_t globalCount = -1;
} g_seen;

// Joins its arguments' texts; records what it was given.
RValue* ScrJoin(CInstance*, CInstance*, RValue* result, int32_t argc, RValue** args) {
    g_seen.argc = argc;
    g_seen.globalCount = g_ArgumentCount;
    std::string joined;
    for (int32_t i = 0; i < argc; ++i) {
        // A null text is recorded as "?", because building a std::string from a null pointer is
        // undefined.
        const char* s = RValue_GetString(args[i]);
        g_seen.texts.push_back(s ? s : "?");
        joined += s ? s : "?";
    }
    RValue_SetString(result, joined.c_str());
    return result;
}

// Shared by the tests that define a script. It has static storage, so the address given to
// Script_Define stays valid for the whole run.
CompiledCodeEntry g_join = {"lwl_Script_scr_join", nullptr, ScrJoin};

class ScriptsTest : public ScriptErrorTest {
protected:
    // The script table is global. It is emptied after each test, before the base class does its
    // own clean-up.
    void TearDown() override {
        Script_FreeAll();
        ScriptErrorTest::TearDown();
    }
};

TEST_F(ScriptsTest, ExecuteRunsTheCompiledFunctionAndConsumesItsArguments) {
    // Defining index 2 in an empty table leaves 0 and 1 as slots without a script; the loop at the
    // end of this test relies on that.
    Script_Define(2, "scr_join", &g_join);
    g_seen = Seen{};
    Val args[2] = {Val("ab"), Val("cd")};
    Val result;
    // A marker that differs from the real count of 2, so both the change during the call and the
    // restoring after it can be seen.
    g_ArgumentCount = 7;
    EXPECT_TRUE(Script_Execute(2, nullptr, nullptr, 2, &result, &args[0]));
    EXPECT_EQ(result.text(), "abcd");
    EXPECT_EQ(g_seen.argc, 2);
    EXPECT_EQ(g_seen.globalCount, 2);  // the arguments are current during the call
    EXPECT_EQ(g_seen.texts, (std::vector<std::string>{"ab", "cd"}));
    EXPECT_EQ(g_ArgumentCount, 7);  // and restored after it
    // A successful call uses up its arguments: both are undefined afterwards, so a caller must not
    // read them again.
    for (Val& a : args) EXPECT_EQ(a.kind(), VALUE_UNDEFINED);
    g_ArgumentCount = 0;

    // No script: false, arguments untouched.
    for (int32_t index : {-1, 0, 1, 3}) {
        // The indices cover a negative one, the two empty slots below 2, and one past the end.
        // Since nothing ran, the argument still belongs to the caller and keeps its text.
        Val kept("kept");
        EXPECT_FALSE(Script_Execute(index, nullptr, nullptr, 1, &result, &kept)) << index;
        EXPECT_EQ(kept.text(), "kept");
    }
}

TEST_F(ScriptsTest, LookupsAndNames) {
    Script_Define(0, "scr_a", &g_join);
    Script_Define(3, "scr_a", &g_join);
    // A script without a compiled entry still exists and can be found by name.
    Script_Define(1, "scr_b", nullptr);
    // The count is the highest index plus one, 3 + 1 = 4, and includes the empty slot 2.
    EXPECT_EQ(Script_GetCount(), 4);
    EXPECT_EQ(Script_Find("scr_a"), 3);  // the later one shadows the earlier
    EXPECT_EQ(Script_Find("scr_b"), 1);
    EXPECT_EQ(Script_Find("SCR_A"), -1);
    for (int32_t index : {-1, 2, 4}) EXPECT_STREQ(Script_GetName(index), "<undefined>");
    EXPECT_STREQ(Script_GetName(1), "scr_b");
    EXPECT_TRUE(Script_Exists(3));
    EXPECT_FALSE(Script_Exists(2));
    EXPECT_STREQ(Script_Get(0)->GetText(), "");  // compiled game data has no text
    EXPECT_EQ(Script_GetCompiledFunction(Script_Get(0)), &ScrJoin);
}

// ---- Timelines ----

class TimelinesTest : public ScriptErrorTest {
protected:
    void SetUp() override {
        ScriptErrorTest::SetUp();
        TimeLine_Init();
        // This is timeline 0. The tests reach it through m_line, and its index is the reason why
        // later additions start at 1.
        m_line = TimeLine_Get(TimeLine_Add());
        // A moment holds one integer that is either an event pointer or a script reference, hence
        // the cast. The timeline owns the event from here on; nothing in the test deletes it.
        for (int32_t t : {5, 10, 20}) m_line->AppendMoment(t, reinterpret_cast<intptr_t>(new CEvent()));
    }
    void TearDown() override {
        TimeLine_FreeAll();
        Script_FreeAll();
        New_Room = -1;
        ScriptErrorTest::TearDown();
    }
    // Copies the times out so that they can be compared as a whole; m_momentCount gives the
    // length.
    std::vector<int32_t> Times() const { return std::vector<int32_t>(m_line->m_pTimes, m_line->m_pTimes + m_line->m_momentCount); }
    CTimeLine* m_line = nullptr;
};

TEST_F(TimelinesTest, Searches) {
    struct Case {
        int32_t t, firstAtOrAfter, lastAtOrBefore, find;
    };
    // Time 7 falls between the moments at 5 and 10: the first at or after it is index 1, the last
    // at or before it is index 0, and there is no exact match. Past the end, at 21, the first
    // search gives the moment count, 3, and not -1.
    const Case cases[] = {
        {0, 0, -1, -1}, {5, 0, 0, 0}, {7, 1, 0, -1}, {10, 1, 1, 1}, {20, 2, 2, 2}, {21, 3, 2, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TimeLine_FirstAtOrAfter(m_line, c.t), c.firstAtOrAfter) << c.t;
        EXPECT_EQ(TimeLine_LastAtOrBefore(m_line, c.t), c.lastAtOrBefore) << c.t;
        EXPECT_EQ(TimeLine_FindMoment(m_line, c.t), c.find) << c.t;
    }
    CTimeLine empty;
    // With no moments the answer is again the count, here 0, so a caller has to compare the index
    // with the count before using it.
    EXPECT_EQ(empty.FirstAtOrAfter(3), 0);
    EXPECT_EQ(empty.LastAtOrBefore(3), -1);
    // An index outside the moments, on either side, gives 0, meaning no event.
    EXPECT_EQ(TimeLine_GetMomentEvent(m_line, 3), 0);
    EXPECT_EQ(TimeLine_GetMomentEvent(m_line, -1), 0);
}

TEST_F(TimelinesTest, MomentEdits) {
    struct Step {
        enum { Add, Clear } op;
        int32_t time;
        std::vector<int32_t> times;
    };
    // The steps run in order on one timeline, and each list is the whole state after its step,
    // sorted and without repeated times. Adding at 10 turns a loaded event moment into a script
    // moment, so the last two clears remove one moment of each kind.
    const Step steps[] = {
        {Step::Add, 7, {5, 7, 10, 20}},    // between two moments
        {Step::Add, 10, {5, 7, 10, 20}},   // an existing time: replaced, same count
        {Step::Add, 1, {1, 5, 7, 10, 20}}, // before every moment
        {Step::Add, 30, {1, 5, 7, 10, 20, 30}},
        {Step::Clear, 8, {1, 5, 7, 10, 20, 30}},  // no moment there: nothing
        {Step::Clear, 5, {1, 7, 10, 20, 30}},     // an event moment: destroyed
        {Step::Clear, 10, {1, 7, 20, 30}},        // a script moment: dropped
    };
    for (const Step& s : steps) {
        // Script 4 is not defined in this test. Adding the moment stores only a reference and does
        // not need the script to exist.
        if (s.op == Step::Add) TimeLine_AddMomentScript(m_line, s.time, 4);
        else TimeLine_ClearMoment(m_line, s.time);
        EXPECT_EQ(Times(), s.times) << s.time;
    }
    EXPECT_EQ(TimeLine_GetMomentEvent(m_line, 1), TimeLine_ScriptReference(4));  // time 7
    EXPECT_FALSE(TimeLine_IsScriptReference(TimeLine_GetMomentEvent(m_line, 2)));  // time 20: loaded event
    TimeLine_Clear(m_line);
    EXPECT_EQ(TimeLine_GetMomentCount(m_line), 0);
}

TEST_F(TimelinesTest, TableNamesAndDeletion) {
    TimeLine_Add();
    TimeLine_Add();  // three timelines now
    EXPECT_EQ(TimeLine_Add(), 3);
    EXPECT_EQ(TimeLine_Add(), 4);
    // The default name is made from the index at creation and then stays with the timeline, so
    // after the deletion below slot 3 answers to "__newtimeline4".
    EXPECT_STREQ(TimeLine_GetName(3), "__newtimeline3");
    EXPECT_STREQ(TimeLine_GetName(4), "__newtimeline4");
    EXPECT_EQ(TimeLine_Find("__newtimeline4"), 4);
    CTimeLine* fourth = TimeLine_Get(4);
    EXPECT_TRUE(TimeLine_Delete(1));
    EXPECT_EQ(TimeLine_GetCount(), 5);  // the table keeps its length
    EXPECT_EQ(TimeLine_Get(3), fourth);  // later ones move down
    EXPECT_STREQ(TimeLine_GetName(3), "__newtimeline4");
    EXPECT_EQ(TimeLine_Get(4), nullptr);
    EXPECT_STREQ(TimeLine_GetName(4), "<undefined>");
    EXPECT_EQ(TimeLine_Find("__newtimeline1"), -1);
    // Index 4 is still below the count of 5, but its slot was emptied by the move, so there is
    // nothing to delete.
    EXPECT_FALSE(TimeLine_Delete(4));
    EXPECT_FALSE(TimeLine_Delete(-1));
}

TEST_F(TimelinesTest, ScriptMomentRunsThroughScriptExecute) {
    Script_Define(0, "scr_join", &g_join);
    TimeLine_AddMomentScript(m_line, 12, 0);
    g_seen = Seen{};
    New_Room = -1;
    // Time 12 is neither first nor last, so the search has to find index 2, between 10 and 20. The
    // moment holds a reference to script 0, which is ScrJoin.
    TimeLine_PerformMoment(nullptr, nullptr, 0, TimeLine_FindMoment(m_line, 12));
    // Changing from -1 to 0 shows both that the script ran and that it got no arguments.
    EXPECT_EQ(g_seen.argc, 0);
}

}  // namespace
