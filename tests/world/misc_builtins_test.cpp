// The misc family, called by name: its registration, variables by name on
// instances and globals, alarms, game speed, debug output and switches, and
// the entries that do nothing here.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "base/memory_manager.h"
#include "graphics/gif_capture.h"
#include "gamedata/command_line.h"
#include "gamedata/general_info.h"
#include "world/game_state.h"
#include "script/vm/builtin_functions.h"
#include "world/builtins_misc.h"
#include "world/misc_functions.h"
#include "script/value/ref_array.h"
#include "script/test_game/world_fixture.h"

namespace {

// Keeps every output call as one piece.
struct PieceConsole : tagIConsole {
    std::vector<std::string> pieces;
    void Output(const char* format, ...) override __attribute__((format(printf, 2, 3))) {
        va_list args;
        va_start(args, format);
        // Longer than any piece the tests expect (1025 characters at most), so the measured
        // lengths are those of the calls and not of this buffer.
        char buffer[4096];
        std::vsnprintf(buffer, sizeof buffer, format, args);
        va_end(args);
        pieces.emplace_back(buffer);
    }
};

// Passes the same instance as self and as other, which is why target -2 finds the caller's own
// variables in the variable_instance_exists cases.
Val Call(const char* name, CInstance* self, std::vector<Val> args) {
    return CallBuiltin(name, std::move(args), self, self);
}
Val N(double d) { return Val(d); }

// The value behind the room_speed built-in that SetUp registers with the two functions below.
// Tests read it directly to see whether a set by name went through the setter.
double g_RoomSpeed = 60.0;
bool GV_RoomSpeed(CInstance*, uint32_t, RValue* out) {
    *out = RValue_MakeReal(g_RoomSpeed);
    return true;
}
bool SV_RoomSpeed(CInstance*, uint32_t, RValue* value) {
    g_RoomSpeed = value->val;
    return true;
}

class MiscBuiltins : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // Taken after the base fixture has added its rows and before room_speed is added, so that
        // room_speed alone counts as global. With the order changed, x could be reached through
        // variable_global_get, which has to answer undefined for it.
        g_VariableTable.globalStart = g_VariableTable.count;  // x, id, alarm are instance rows
        BuiltInVariable_Add("room_speed", GV_RoomSpeed, SV_RoomSpeed, true);
        g_RoomSpeed = 60.0;
        Variable_CreateGlobalObject(2, 2);
        m_savedNoExternal = g_RunnerSettings.noExternalCalls;
        // Has to be set before InitMiscFunctions, which reads it while registering. The table is
        // emptied first, so that ids start at 0 and the count is that of this family alone.
        g_RunnerSettings.noExternalCalls = false;
        Function_Free();
        InitMiscFunctions();
    }
    void TearDown() override {
        Function_Free();
        g_RunnerSettings.noExternalCalls = m_savedNoExternal;
        FreeObject(g_pGlobalVariables);
        ZoObjectBase_PurgeFreeList();
        // Both pointers are cleared once the object is freed, so nothing run later reaches it
        // through them.
        g_pGlobalVariables = g_pScopeHead = nullptr;
        // The game speed test leaves the shared timer at 60, so the wanted rate is put back to 0
        // here.
        g_RunnerGlobals.m_frameTimer.SetFPS(0.0);
        WorldTest::TearDown();
    }
    // Reads row 0 of an array answer. An element without text is kept as a marker and not dropped,
    // so the size still counts every element, such as the number that ends a callstack. The kind
    // check is an EXPECT because ASSERT can't be used in a function that returns a value.
    static std::vector<std::string> Strings(const Val& array) {
        std::vector<std::string> out;
        EXPECT_EQ(array.kind(), VALUE_ARRAY);
        for (int32_t i = 0; i < RefArray_RowLength(&array.raw(), 0); ++i) {
            const char* s = RValue_GetString(&array.raw().pRefArray->m_rows[0].m_elements[i]);
            out.emplace_back(s ? s : "<not a string>");
        }
        return out;
    }
    bool m_savedNoExternal = false;
};

TEST_F(MiscBuiltins, RegistersEveryNameInOrderWithItsArgumentCount) {
    struct Row {
        const char* name;
        int32_t argc;
    };
    // A selection in registration order, not the whole table: ids must rise from row to row but
    // may skip names. The last row must then have id 95, the end of the 96 entries.
    const Row rows[] = {
        {"event_inherited", 0}, {"event_perform", 2}, {"event_user", 1}, {"event_perform_object", 3},
        {"external_define", -1}, {"external_call8", 9}, {"window_handle", 0}, {"window_device", 0},
        {"show_debug_message", 1}, {"show_debug_overlay", 1}, {"debug_event", 1}, {"debug_get_callstack", 0},
        {"set_program_priority", 1}, {"set_application_title", 1}, {"alarm_set", 2}, {"alarm_get", 1},
        {"variable_global_exists", 1}, {"variable_global_get", 1}, {"variable_global_set", 2},
        {"variable_instance_exists", 2}, {"variable_instance_get", 2}, {"variable_instance_set", 3},
        {"variable_instance_get_names", 1}, {"clipboard_has_text", 0}, {"clipboard_set_text", 1},
        {"clipboard_get_text", 0}, {"date_current_datetime", 0}, {"date_get_timezone", 0}, {"game_set_speed", 2},
        {"game_get_speed", 1},
    };
    EXPECT_EQ(Function_Count(), 96);
    int32_t previous = -1;
    for (const Row& r : rows) {
        int32_t id = -1;
        ASSERT_TRUE(Function_Find(r.name, &id)) << r.name;
        EXPECT_GT(id, previous) << r.name;
        EXPECT_EQ(Function_GetArgCount(id), r.argc) << r.name;
        previous = id;
    }
    EXPECT_EQ(previous, 95);
    BuiltinFunction* record = nullptr;
    TBuiltinFunction function = nullptr;
    int32_t argc = 0;
    // Starts at a value that is neither of the expected flags, so the check for 1 shows that the
    // call wrote it. The second call starts from that 1 and must write 0.
    uint8_t flag = 9;
    Function_GetInfo(previous, &record, &function, &argc, &flag);
    EXPECT_EQ(flag, 1);  // the game-speed pair carries flag 1
    Function_GetInfo(0, &record, &function, &argc, &flag);
    EXPECT_EQ(flag, 0);

    // Without external calls the 21 external names are left out.
    Function_Free();
    g_RunnerSettings.noExternalCalls = true;
    InitMiscFunctions();
    EXPECT_EQ(Function_Count(), 75);
    int32_t id = -1;
    EXPECT_FALSE(Function_Find("external_call", &id));
    ASSERT_TRUE(Function_Find("window_handle", &id));
    // 96 names less 21 leaves 75. The four event functions hold ids 0 to 3, so window_handle moves
    // up to 4 when no external name stands before it. Ids therefore depend on the setting and must
    // be looked up by name.
    EXPECT_EQ(id, 4);
}

TEST_F(MiscBuiltins, GlobalVariablesByName) {
    CInstance* self = Spawn(100001, 0, 5, 0);
    EXPECT_EQ(Call("variable_global_get", self, {"nothing"}).kind(), VALUE_UNDEFINED);
    EXPECT_EQ(Call("variable_global_get", self, {"room_speed"}).raw().val, 60.0);
    EXPECT_EQ(Call("variable_global_get", self, {"x"}).kind(), VALUE_UNDEFINED);  // an instance built-in

    struct Exists {
        const char* name;
        bool exists;
    };
    Call("variable_global_set", self, {"x", N(9)});  // an instance built-in: nothing changes
    EXPECT_EQ(self->i_x(), 5.0f);
    Call("variable_global_set", self, {"hp", N(3)});  // a new name creates the variable
    Call("variable_global_set", self, {"room_speed", N(30)});
    EXPECT_EQ(g_RoomSpeed, 30.0);
    // Gives the name a slot but no value. Such a variable doesn't exist yet for
    // variable_global_exists and reads as undefined, until the set further down gives it a text.
    Variable_FindOrAddSlot(g_pGlobalVariables, "declared_only");
    for (Exists e : {Exists{"hp", true}, Exists{"room_speed", true}, Exists{"x", false},
                     Exists{"declared_only", false}, Exists{"unknown", false}}) {
        Val r = Call("variable_global_exists", self, {e.name});
        // The answer must be of the boolean kind, not a number 0 or 1, so kind and value are
        // checked apart.
        EXPECT_EQ(r.kind(), VALUE_BOOL) << e.name;
        EXPECT_EQ(r.raw().val != 0, e.exists) << e.name;
    }
    EXPECT_EQ(Call("variable_global_get", self, {"hp"}).raw().val, 3.0);
    EXPECT_EQ(Call("variable_global_get", self, {"declared_only"}).kind(), VALUE_UNDEFINED);
    Call("variable_global_set", self, {"declared_only", "text"});
    EXPECT_EQ(Call("variable_global_get", self, {"declared_only"}).text(), "text");
    EXPECT_TRUE(Misc_VariableGlobalExists("declared_only"));
}

TEST_F(MiscBuiltins, InstanceVariablesByName) {
    Object_Define(0, "obj_a", -1);
    Object_Define(1, "obj_b", -1);
    CInstance* a = Spawn(100001, 0, 5, 0);
    CInstance* b = Spawn(100002, 1, 7, 0);
    CInstance* sleeping = Spawn(100003, 1);
    Call("variable_instance_set", a, {N(100001), "hp", N(4)});
    Call("variable_instance_set", a, {N(100001), "name", "ann"});
    Call("variable_instance_set", a, {N(100001), "x", N(12)});  // built-in through its setter
    Call("variable_instance_set", a, {N(100001), "id", N(1)});  // read-only: ignored
    Call("variable_instance_set", a, {N(-1), "mp", N(1)});     // self designator: not an instance id
    Call("variable_instance_set", a, {N(100099), "mp", N(1)});
    // Set while the instance is still active, so that the variable is really there. The two
    // "sleepy" cases below then answer false only because the instance is deactivated, whether it
    // is sought by its kind 1 or by its id.
    Call("variable_instance_set", a, {N(100003), "sleepy", N(1)});
    sleeping->i_deactivated() = 1;
    EXPECT_EQ(a->i_x(), 12.0f);
    EXPECT_EQ(a->i_id, 100001);

    struct Get {
        double id;
        const char* name;
        uint32_t kind;
        double value;
    };
    // Reading takes instance ids only: -1 gives undefined although the caller has "hp". The
    // undefined "mp" on 100001 shows that neither of the ignored sets above landed on the caller.
    for (Get g : {Get{100001, "hp", VALUE_REAL, 4}, Get{100001, "x", VALUE_REAL, 12}, Get{100002, "x", VALUE_REAL, 7},
                  Get{100002, "hp", VALUE_UNDEFINED, 0}, Get{-1, "hp", VALUE_UNDEFINED, 0},
                  Get{100099, "hp", VALUE_UNDEFINED, 0}, Get{100001, "mp", VALUE_UNDEFINED, 0},
                  Get{100001, "never", VALUE_UNDEFINED, 0}}) {
        Val r = Call("variable_instance_get", a, {N(g.id), g.name});
        EXPECT_EQ(r.kind(), g.kind) << g.id << " " << g.name;
        if (g.kind == VALUE_REAL) {
            EXPECT_EQ(r.raw().val, g.value) << g.id << " " << g.name;
        }
    }
    EXPECT_EQ(Call("variable_instance_get", a, {N(100001), "name"}).text(), "ann");

    struct Has {
        CInstance* self;
        double target;
        const char* name;
        bool exists;
    };
    // Unlike get and set, the exists check also takes designators and object kinds. From b, -1
    // finds nothing, while -3 (all) and kind 0 both reach a's "hp". Kind 1 has only b, without
    // "hp", and the deactivated instance. Targets -4 and 77 match no instance and answer false.
    for (Has h : {Has{a, -1, "hp", true}, Has{b, -1, "hp", false}, Has{a, -2, "hp", true},
                  Has{b, -3, "hp", true}, Has{b, 0, "hp", true}, Has{a, 1, "hp", false}, Has{a, 100001, "x", true},
                  Has{a, 100002, "name", false}, Has{a, 1, "sleepy", false}, Has{a, 100003, "sleepy", false},
                  Has{a, -4, "hp", false}, Has{a, 77, "hp", false}}) {
        Val r = Call("variable_instance_exists", h.self, {N(h.target), h.name});
        EXPECT_EQ(r.kind(), VALUE_BOOL);
        EXPECT_EQ(r.raw().val != 0, h.exists) << h.target << " " << h.name;
    }

    // Reading b's "hp" made no cell: b still has no variables.
    EXPECT_EQ(Strings(Call("variable_instance_get_names", a, {N(100001)})),
              (std::vector<std::string>{"hp", "name"}));
    // No variables and an id that names no instance both give an empty array, not undefined;
    // Strings checks the kind. The list for a above also leaves out x, though it was set by name,
    // since it is a built-in.
    EXPECT_TRUE(Strings(Call("variable_instance_get_names", a, {N(100002)})).empty());
    EXPECT_TRUE(Strings(Call("variable_instance_get_names", a, {N(-1)})).empty());
    // The read-only set, the designator and the unknown id were all passed over silently, without
    // raising an error.
    EXPECT_EQ(TakeError(), "");
}

TEST_F(MiscBuiltins, AlarmsOfSelf) {
    CInstance* self = Spawn(100001, 0);
    struct Case {
        double n, value;
        int32_t timer;  // the alarm that must hold value, or -1: none changes
    };
    for (Case c : {Case{0, 5, 0}, Case{11, 3, 11}, Case{12, 5, -1}, Case{-1, 5, -1}}) {
        // A copy of every alarm before the call, so each case also shows that the others stay as
        // they were: setting alarm 11 to 3 must leave the 5 in alarm 0. Indices 12 and -1 lie just
        // outside the range and must change nothing.
        int32_t before[INSTANCE_ALARM_COUNT];
        for (int32_t i = 0; i < INSTANCE_ALARM_COUNT; ++i) before[i] = self->i_timer[i];
        Call("alarm_set", self, {N(c.n), N(c.value)});
        for (int32_t i = 0; i < INSTANCE_ALARM_COUNT; ++i)
            EXPECT_EQ(self->i_timer[i], i == c.timer ? static_cast<int32_t>(c.value) : before[i]) << c.n << " " << i;
    }
    struct Read {
        double n, expected;
    };
    // Relies on the sets above. Alarm 1 was never set and answers -1, and so does an index out of
    // range, so the answer alone doesn't tell the two apart.
    for (Read r : {Read{0, 5}, Read{11, 3}, Read{1, -1}, Read{12, -1}, Read{-1, -1}}) {
        Val v = Call("alarm_get", self, {N(r.n)});
        EXPECT_EQ(v.kind(), VALUE_REAL);
        EXPECT_EQ(v.raw().val, r.expected) << r.n;
    }
    EXPECT_EQ(Call("alarm_get", nullptr, {N(0)}).raw().val, -1.0);
    Call("alarm_set", nullptr, {N(0), N(1)});  // no instance: nothing
}

TEST_F(MiscBuiltins, GameSpeedSetAndGet) {
    struct Case {
        double value, type;
        double wanted;  // the frame timer's wanted rate afterwards
        bool error;
    };
    // The cases build on each other: where a call is refused or ignored, the wanted rate is the 60
    // left by the second row. Type 0 gives frames per second and type 1 microseconds per frame, so
    // 30 of type 1 is 1000000 / 30.
    const Case cases[] = {
        {30, 1, 1000000.0 / 30, false},  // 33333.33 frames per second
        {60, 0, 60, false},
        {-1, 0, 60, true},  // time can't run backwards: speed kept
        {NAN, 1, 60, true},
        {50, 7, 60, false},  // unknown type: nothing
        {0, 7, 0, false},    // 0 measures the real rate, whatever the type
    };
    for (const Case& c : cases) {
        Call("game_set_speed", nullptr, {N(c.value), N(c.type)});
        EXPECT_DOUBLE_EQ(g_RunnerGlobals.m_frameTimer.wantedFPS, c.wanted) << c.value;
        // Taken in every round, so that an error from one case isn't found again in the next.
        const std::string error = TakeError();
        EXPECT_EQ(error.find("game_set_speed() - game time can't run backwards") != std::string::npos, c.error)
            << c.value << ": " << error;
    }
    EXPECT_EQ(Call("game_get_speed", nullptr, {N(0)}).raw().val, 0.0);
    Call("game_set_speed", nullptr, {N(60), N(0)});
    EXPECT_EQ(Call("game_get_speed", nullptr, {N(0)}).raw().val, 60.0);
    // The same 60 frames per second read as microseconds per frame: 1000000 / 60 = 16666.67.
    EXPECT_NEAR(Call("game_get_speed", nullptr, {N(1)}).raw().val, 16666.67, 0.005);
}

TEST_F(MiscBuiltins, DebugMessagesGoToTheConsoleInPieces) {
    PieceConsole console;
    tagIConsole* saved = g_pDebugConsole;
    g_pDebugConsole = &console;
    struct Case {
        Val value;
        std::vector<size_t> sizes;  // piece lengths, the last with its line end
        std::string start;
    };
    // Up to 1024 characters go out as one piece with the line end added, 1025 in all. A longer
    // text is cut into pieces of 1023: 1025 characters give 1023 and then 2 plus the line end, and
    // 2500 give 1023, 1023 and 454 plus the line end.
    const Case cases[] = {
        {Val("hello"), {6}, "hello\n"},
        {Val(std::string(1024, 'a').c_str()), {1025}, "aaa"},
        {Val(std::string(1025, 'b').c_str()), {1023, 3}, "bbb"},
        {Val(std::string(2500, 'c').c_str()), {1023, 1023, 455}, "ccc"},
        {Val(3.0), {2}, "3\n"},
        {Val(), {10}, "undefined\n"},
    };
    for (const Case& c : cases) {
        console.pieces.clear();
        Val arg = c.value;
        Call("show_debug_message", nullptr, {arg});
        // Stops the test on a wrong count, since the lines below index the pieces and read the
        // first and last.
        ASSERT_EQ(console.pieces.size(), c.sizes.size()) << c.start;
        for (size_t i = 0; i < c.sizes.size(); ++i) EXPECT_EQ(console.pieces[i].size(), c.sizes[i]) << c.start;
        EXPECT_EQ(console.pieces[0].substr(0, c.start.size()), c.start);
        EXPECT_EQ(console.pieces.back().back(), '\n');
    }
    g_pDebugConsole = saved;

    // Tags go to the debugger only for new-format data that keeps the debugger on.
    const GeneralInfo savedInfo = g_GeneralInfo;
    struct Tags {
        bool newFormat;
        uint8_t firstByte;
        bool enabled;
    };
    for (Tags t : {Tags{true, 0, true}, Tags{true, 1, false}, Tags{false, 0, false}}) {
        g_GeneralInfo.newFormat = t.newFormat;
        g_GeneralInfo.debugByte = t.firstByte;
        EXPECT_EQ(Misc_DebugTagsEnabled(), t.enabled);
    }
    g_GeneralInfo = savedInfo;
}

TEST_F(MiscBuiltins, DebugSwitchesOverlayAndCallstack) {
    PieceConsole release;
    tagIConsole* savedRelease = g_pReleaseConsole;
    g_pReleaseConsole = &release;
    const bool savedTrace = g_RunnerSettings.vmTrace;
    struct Case {
        const char* text;
        bool trace, badRefsIgnore, multithread, dumped;
    };
    // The switches aren't reset between rows, so each row lists the state of all three after it:
    // tracing stays on from the third row to the end. Texts are matched by their beginning, as
    // "VMTraceOnPlease" shows by turning tracing on again after "VMTraceOff". "Dump" alone is too
    // short to match and prints nothing.
    const Case cases[] = {
        {"VMTraceOn", true, false, true, false},       {"VMTraceOff", false, false, true, false},
        {"VMTraceOnPlease", true, false, true, false}, {"VMBadRefsIgnore", true, true, true, false},
        {"VMBadRefsCrash", true, false, true, false},  {"MultithreadGCOff", true, false, false, false},
        {"MultithreadGCOn", true, false, true, false}, {"DumpMe now", true, false, true, true},
        {"Dump", true, false, true, false},            {"anything", true, false, true, false},
    };
    g_RunnerSettings.vmTrace = false;
    g_VMBadRefsIgnore = false;
    g_MultithreadGC = true;
    for (const Case& c : cases) {
        // Emptied for each case, so a memory report can only come from the event just sent. The
        // report goes to the release console, not the debug one.
        release.pieces.clear();
        Call("debug_event", nullptr, {c.text});
        EXPECT_EQ(Misc_VMTraceEnabled(), c.trace) << c.text;
        EXPECT_EQ(g_VMBadRefsIgnore, c.badRefsIgnore) << c.text;
        EXPECT_EQ(g_MultithreadGC, c.multithread) << c.text;
        EXPECT_EQ(!release.pieces.empty() && release.pieces[0].rfind("Total memory used = ", 0) == 0, c.dumped)
            << c.text;
    }
    g_RunnerSettings.vmTrace = savedTrace;
    g_pReleaseConsole = savedRelease;

    // The overlay has the bit worth 2. A different bit is set beforehand to show that switching on
    // adds to the flags (16 becomes 18) and switching off takes away only its own bit.
    g_DebugDisplayFlags = 16;
    Call("show_debug_overlay", nullptr, {N(1)});
    EXPECT_EQ(g_DebugDisplayFlags, 18u);
    Call("show_debug_overlay", nullptr, {N(0)});
    EXPECT_EQ(g_DebugDisplayFlags, 16u);
    g_DebugDisplayFlags = 0;

    CallFrameGuard outer("lwl_Script_outer", 9);
    CallFrameGuard inner("lwl_Script_inner", -1);
    EXPECT_EQ(Strings(Call("debug_get_callstack", nullptr, {})).size(), 3u);
    // Kept in a variable, so that the array is still held while e points into its elements.
    Val stack = Call("debug_get_callstack", nullptr, {});
    const RValue* e = stack.raw().pRefArray->m_rows[0].m_elements;
    EXPECT_STREQ(RValue_GetString(&e[0]), "lwl_Script_inner");
    EXPECT_STREQ(RValue_GetString(&e[1]), "lwl_Script_outer:10");
    EXPECT_EQ(e[2].kind, VALUE_REAL);
    EXPECT_EQ(e[2].val, 0.0);
}

TEST_F(MiscBuiltins, WindowClipboardAndStandInsAnswerLittle) {
    Val handle = Call("window_handle", nullptr, {});
    EXPECT_EQ(handle.kind(), VALUE_PTR);
    EXPECT_EQ(handle.raw().ptr, nullptr);  // no window here
    EXPECT_EQ(Call("window_device", nullptr, {}).kind(), VALUE_PTR);
    struct Case {
        const char* name;
        std::vector<Val> args;
    };
    const Case cases[] = {
        {"set_program_priority", {N(1)}}, {"set_application_title", {"t"}}, {"clipboard_has_text", {}},
        {"clipboard_set_text", {"t"}},    {"clipboard_get_text", {}},
    };
    // Even clipboard_has_text answers undefined here and not false, so a caller can't count on a
    // boolean.
    for (const Case& c : cases) EXPECT_EQ(Call(c.name, nullptr, c.args).kind(), VALUE_UNDEFINED) << c.name;

    // GIF capture has no writer yet: every slot is never opened.
    Val result;
    Gif_Open(&result, nullptr, nullptr, 0, nullptr);
    EXPECT_EQ(result.raw().val, -1.0);
    Val slot(0.0), surface(0.0), delay(1.0);
    RValue args[3] = {slot.raw(), surface.raw(), delay.raw()};
    Gif_AddSurface(&result, nullptr, nullptr, 3, args);
    EXPECT_EQ(result.raw().val, -1.0);
    struct Colour {
        uint8_t r, g, b, index;
    };
    // The index packs red into the top three bits, green into the next three and blue into the
    // last two. For 0, 64, 128: 64 / 32 = 2 goes in as 8, 128 / 64 = 2 goes in as 2, and the sum
    // is 10.
    for (Colour c : {Colour{0, 0, 0, 0}, Colour{255, 255, 255, 255}, Colour{255, 0, 0, 224}, Colour{0, 64, 128, 10}}) {
        EXPECT_EQ(Gif_PaletteIndex(c.r, c.g, c.b), c.index);
    }
    uint8_t r = 0, g = 0, b = 0;
    // The way back gives a colour from the middle of each step, not its edge. Index 255 has red 7,
    // so 7 * 32 + 15 = 239, and blue 3, so 3 * 64 + 31 = 223. Index 0 therefore gives 15 and 31
    // instead of black.
    Gif_PaletteEntry(255, &r, &g, &b);
    EXPECT_EQ(r, 239);
    EXPECT_EQ(g, 239);
    EXPECT_EQ(b, 223);
    Gif_PaletteEntry(0, &r, &g, &b);
    EXPECT_EQ(r, 15);
    EXPECT_EQ(b, 31);
}

}  // namespace
