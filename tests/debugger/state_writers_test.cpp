// The state blocks of debugger replies, byte for byte: globals, the
// data-structure counts, the current frame with locals, self and call stack,
// the render state, textures and surfaces, the instance record, the
// runtime-state reply, and the object-kind section of the game structure.
#include <gtest/gtest.h>

#include "base/text_lines.h"
#include "data/ds_grid.h"
#include "data/ds_list.h"
#include "data/ds_pools.h"
#include "debugger/debug_test_support.h"
#include "gamedata/event_record.h"
#include "graphics/primitives.h"
#include "graphics/render_state.h"
#include "graphics/graphics_state.h"
#include "graphics/renderer_state.h"
#include "graphics/surfaces.h"
#include "graphics/texture_table.h"
#include "net/debug_commands.h"
#include "net/debug_hooks.h"
#include "runner/app/debug_game_sections.h"
#include "runner/app/debug_instance_record.h"
#include "room/room_table.h"
#include "script/vm/vm_test_support.h"

namespace {

using namespace debug_test;

// Where the capture built-in writes. It points at a writer on the test's stack; while it is null
// the built-in writes nothing.
DebugWriter* g_capture = nullptr;
int32_t g_captureFlags = 0;

// The current frame exists only while the VM is running, so the state is written from inside a
// built-in that the script calls. The result is a plain 0 for the script to return.
void Capture(RValue* result, CInstance*, CInstance*, int32_t, RValue*) {
    if (g_capture != nullptr) Debug_WriteCurrentFrame(*g_capture, g_captureFlags);
    RValue_SetReal(result, 0.0);
}

class DebugStateTest : public VMTest {
protected:
    void SetUp() override {
        VMTest::SetUp();
        m_savedFormat = g_NewFormat;
        g_NewFormat = 1;
        // Object 0 is the one the tests spawn their instances from.
        Object_Define(0, "obj_a", -1);
        m_capture = vm_test::TestBuiltin("debug_test_capture", Capture, 0);
    }
    void TearDown() override {
        // The writer this pointed at died with the test body, so the pointer is cleared before
        // anything else runs.
        g_capture = nullptr;
        g_NewFormat = m_savedFormat;
        DS_ReleaseTables();
        g_DebugLinkHooks.setPaused(false);
        // The base class goes last, after everything this fixture set up on top of it has been
        // undone.
        VMTest::TearDown();
    }
    // Code that captures the current frame from a built-in at byte 0 (the
    // caller owns it).
    CCode* Capturing(const char* name) {
        vm_test::Asm a;
        // The call is the first instruction, so a captured frame reports code offset 0.
        a.Call(m_capture, 0).Ret(VM_T_VARIABLE);
        return a.Build(name);
    }
    int32_t m_capture = -1;
    uint8_t m_savedFormat = 0;
};

TEST_F(DebugStateTest, GlobalsSendEachNameOnceInTheNewFormatOnly) {
    Variable_InitTables(4, 4);
    DebugWriter structure;
    Debug_WriteGameStructure(structure);  // makes the sent-name table while no global has a name
    // Added only now, so the name does not count as sent and the first report has to carry it.
    Variable_AddName("score", VARIABLE_KIND_GLOBAL, 0);
    g_pGlobalVariables->m_slots[0] = RValue_MakeReal(2.5);
    // The order matters: the first case marks the name as sent, and the second relies on that.
    // Each report holds a count, the slot, the name field and the value.
    const std::pair<const char*, std::string> cases[] = {
        {"first report: the name", U32(1) + U32(0) + Str("score") + Real(2.5)},
        {"later reports: u32 0 for the name", U32(1) + U32(0) + U32(0) + Real(2.5)},
    };
    for (const auto& c : cases) {
        DebugWriter w;
        Debug_WriteGlobals(w, DEBUG_STATE_GLOBALS);
        EXPECT_EQ(Hex(Bytes(w)), Hex(c.second)) << c.first;
    }
    g_NewFormat = 0;
    DebugWriter old, off;
    Debug_WriteGlobals(old, DEBUG_STATE_GLOBALS);
    // The old format has no name field at all, not even the zero word that stands for a name
    // already sent.
    EXPECT_EQ(Hex(Bytes(old)), Hex(U32(1) + U32(0) + Real(2.5)));
    Debug_WriteGlobals(off, 0);
    // Without the globals flag the block shrinks to a count of 0, so a reader can still step over
    // it.
    EXPECT_EQ(Hex(Bytes(off)), Hex(U32(0)));
}

TEST_F(DebugStateTest, DataStructureCountsArePoolLengthsInTheLinksOrder) {
    // Empties the pools first, so structures left from earlier are not counted.
    DS_ReleaseTables();
    DS_NewList();
    DS_NewList();
    DS_NewMap(0);
    DS_CreateGrid(2, 2);
    DS_CreateStack();
    DebugWriter w;
    Debug_WriteDSCounts(w);
    // lists, stacks, maps, queues, priority queues, grids
    EXPECT_EQ(Hex(Bytes(w)), Hex(U32(2) + U32(1) + U32(1) + U32(0) + U32(0) + U32(1)));
}

TEST_F(DebugStateTest, TheCurrentFrameGivesHandleOffsetSelfOtherAndItsOptionalBlocks) {
    {
        DebugWriter none;
        // Outside a script the block is only an all-ones handle of eight bytes, even with all
        // these flags set. No offset, ids or optional blocks follow.
        Debug_WriteCurrentFrame(none, 0x7F);
        EXPECT_EQ(Hex(Bytes(none)), "FFFFFFFFFFFFFFFF");
    }
    CInstance* self = Spawn(100001, 0, 10, 20);
    CInstance* other = Spawn(100002, 0);
    CCode* code = Keep(Capturing("gml_Script_capture"));
    // The fixed part: the code handle, the offset 0 of the call, and the ids of self and other.
    const std::string head = U64(Debug_CodeHandle(code->m_pVM)) + U32(0) + U32(100001) + U32(100002);

    DebugWriter plain;
    g_capture = &plain;
    g_captureFlags = 0;
    Run(code, self, other);
    // Blocks that were not asked for: 0 for locals, 0 for self, and 0xFFFFFFFF for the call stack.
    // The last differs from a stack that was asked for but has no outer level, which ends in 0.
    EXPECT_EQ(Hex(Bytes(plain)), Hex(head + U32(0) + U32(0) + U32(0xFFFFFFFF)));

    // Locals, self and the call stack: the locals that hold a value, the
    // instance record, the current arguments and no nested level.
    ZoObjectBase* locals = VM_CreateLocalsObject(4);
    // Of the four slots only slot 1 gets a value, so the block must list one local with its index
    // 1.
    locals->m_slots[1] = RValue_MakeReal(7.0);
    RValue args[2];
    args[0] = RValue_MakeReal(4.0);
    RValue_InitString(&args[1], "x");
    DebugWriter full;
    g_capture = &full;
    g_captureFlags = DEBUG_STATE_LOCALS | DEBUG_STATE_SELF | DEBUG_STATE_CALL_STACK;
    RValue result = RValue_MakeReal(0.0);
    VM::Exec(code, self, other, &result, locals, 2, args, nullptr);
    DebugWriter record;
    // The same record is written on its own, so this test checks where it is placed and leaves its
    // contents to the record test.
    ASSERT_TRUE(Runner_DebugWriteInstance(self, record));
    // After the head: one local, slot 1 with 7.0; a 1 and the instance record; two arguments, the
    // real 4.0 and the text "x"; and 0 outer levels.
    EXPECT_EQ(Hex(Bytes(full)), Hex(head + U32(1) + U32(1) + Real(7.0) + U32(1) + Bytes(record) + U32(2) +
                                     Real(4.0) + U32(1) + Str("x") + U32(0)));
    // The test made the text argument and the locals object, so it frees both, after the run that
    // used them.
    RValue_Release(&args[1]);
    FreeObject(locals);
}

TEST_F(DebugStateTest, TheCallStackListsTheCallerOfANestedScript) {
    CInstance* self = Spawn(100001, 0);
    // Becomes script 0, the one the outer code calls. The script list holds it, so it is not
    // passed to Keep.
    vm_test::Scripts().push_back(Capturing("gml_Script_inner"));
    vm_test::Asm a;
    // The call instruction lies at byte 16; the caller resumes at 24.
    a.PushD(9).Conv(VM_T_DOUBLE, VM_T_VARIABLE).Call(FUNCTION_ID_SCRIPT, 1).Ret(VM_T_VARIABLE);
    CCode* outer = Keep(a.Build("gml_Script_outer"));
    DebugWriter w;
    g_capture = &w;
    g_captureFlags = DEBUG_STATE_CALL_STACK;
    Run(outer, self, self);
    // The inner script is the current frame, so the head names its code at offset 0. The zeros
    // stand for the locals and self blocks, which were not requested.
    const std::string head =
        U64(Debug_CodeHandle(vm_test::Scripts()[0]->m_pVM)) + U32(0) + U32(100001) + U32(100001) + U32(0) + U32(0);
    // First the inner script's own argument 9.0, then one outer level with the caller's handle.
    // Its offset is 24, where the caller resumes, and not 16, where the call lies.
    const std::string stack = U32(1) + Real(9.0) + U32(1) + U64(Debug_CodeHandle(outer->m_pVM)) + U32(24) +
                              U32(100001) + U32(100001) + U32(0) + U32(0);
    EXPECT_EQ(Hex(Bytes(w)), Hex(head + stack));
}

TEST_F(DebugStateTest, TheInstanceRecordHasEightyFieldsThenItsSlotMapVariables) {
    CInstance* i = Spawn(100005, 0, 10, 20);
    // Turns the direction to 90 while keeping the speed of 0, so the record shows the angle and no
    // motion.
    i->SetPolarKept(90, i->i_speed());
    i->SetTimer(3, 7);
    i->i_depth = 5;
    i->i_solid = 1;
    i->m_layerId = 3;
    *i->GetSlotRef(2) = RValue_MakeReal(1.5);
    DebugWriter w;
    ASSERT_TRUE(Runner_DebugWriteInstance(i, w));
    std::string alarms;
    // Alarm 3 holds its 7, and the other eleven, never set, are sent as 0xFFFFFFFF.
    for (int a = 0; a < 12; ++a) alarms += U32(a == 3 ? 7u : 0xFFFFFFFFu);
    // Spelled out field by field, so a swapped or missing field shows up at its own position. Slot
    // 2 of the variables is sent under the number 100002.
    const std::string expected =
        U32(100005) + U32(0) + F32(10) + F32(20) + F32(90) + F32(0) + F32(0) + F32(270) + F32(0) + F32(0) + F32(0) +
        F32(10) + F32(20) +                                                         // position and motion
        U32(0xFFFFFFFF) + F32(1) + F32(0) + U32(0xFFFFFF) + F32(0) + U32(static_cast<uint32_t>(i->GetImageNumber())) +
        F32(1) + F32(1) + F32(1) +                                                  // image
        alarms +                                                                    // alarms 0 to 11
        U32(0xFFFFFFFF) + F32(0) + F32(0) + U32(0) + F32(1) + F32(0) + F32(0) + F32(10) + F32(20) +  // path
        U32(0) + F32(5) + U32(1) + U32(0xFFFFFFFF) + U32(1) +                       // flags
        U32(i->i_bbox[1]) + U32(i->i_bbox[3]) + U32(i->i_bbox[0]) + U32(i->i_bbox[2]) +  // top bottom left right
        F32(0) + F32(0) + F32(0) + F32(0) +                                         // no sprite
        std::string(18 * 4, '\0') +                                                 // no physics body
        U32(0xFFFFFFFF) + U32(0) + F32(1) + F32(0) + U32(0) +                       // timeline
        F32(3) +                                                                    // layer
        U32(1) + U32(100002) + Real(1.5);                                           // variables
    // 80 fields of four bytes make 320; the variable count, its number and a 12-byte real bring
    // the record to 340.
    EXPECT_EQ(w.Data().size(), 80u * 4 + 4 + 4 + 12);
    EXPECT_EQ(Hex(Bytes(w)), Hex(expected));
    // Over the link: a live id answers 1 and the record, an unknown one 0.
    EXPECT_EQ(Hex(Handle(Request(7, U32(2) + U32(100005) + U32(4))).substr(12)),
              Hex(U32(2) + U32(100005) + U32(1) + expected + U32(4) + U32(0)));
}

TEST_F(DebugStateTest, RenderStateAndTexturesBlocks) {
    DebugWriter off;
    Debug_WriteRenderState(off, 0);
    Debug_WriteOutputLines(off, 0);
    // Each switched-off block is one zero word, so the blocks after it keep a readable position.
    EXPECT_EQ(Hex(Bytes(off)), Hex(U32(0) + U32(0)));

    GR_SetDrawColour(0x123456);
    const bool saved3D = g_RendererState.mode3D;
    // Set so that the last word of the block must be 1 and cannot pass as a default 0.
    g_RendererState.mode3D = true;
    DebugWriter w;
    Debug_WriteRenderState(w, DEBUG_STATE_RENDER);
    // The count covers 35 render states plus the draw colour, the alpha byte and the 3D flag.
    std::string expected = U32(38);
    for (int n = 1; n <= 35; ++n) expected += U32(RenderStateManager::GetRenderState(n));
    expected += U32(GR_GetDrawColour()) + U32(GR_GetDrawAlphaByte()) + U32(1);
    EXPECT_EQ(Hex(Bytes(w)), Hex(expected));
    // The colour follows the count and 35 states, at 4 + 140 = 144.
    EXPECT_EQ(ReadU32(Bytes(w), 4 + 35 * 4), GR_GetDrawColour());
    g_RendererState.mode3D = saved3D;

    // The next check holds only while no texture exists, so a leftover texture stops the test
    // here.
    ASSERT_EQ(GR_Texture_Count(), 0);
    DebugWriter textures;
    Debug_WriteOutputLines(textures, DEBUG_STATE_TEXTURES);
    EXPECT_EQ(Hex(Bytes(textures)), Hex(U32(0)));  // no textures: the count alone

    // With textures: their count, the application surface and every surface id.
    const int32_t surface = GR_Surface_Create(8, 8, -1);
    ASSERT_GE(surface, 0);
    DebugWriter listed;
    Debug_WriteOutputLines(listed, DEBUG_STATE_TEXTURES);
    // Once textures exist, the block goes on with the application surface, the number of surfaces
    // and their ids.
    EXPECT_EQ(Hex(Bytes(listed)), Hex(U32(static_cast<uint32_t>(GR_Texture_Count())) +
                                      U32(static_cast<uint32_t>(g_ApplicationSurface)) + U32(1) +
                                      U32(static_cast<uint32_t>(surface))));
    // Shows that creating the surface really made a texture, so the longer form was tested.
    EXPECT_GT(GR_Texture_Count(), 0);
    GR_Surface_Free(surface, true);
}

TEST_F(DebugStateTest, RuntimeStateWhileRunningAndWhilePausedWithoutAScript) {
    DS_ReleaseTables();
    Spawn(100001, 0);
    // The pools were just released, so all six counts are 0.
    const std::string counts = U32(0) + U32(0) + U32(0) + U32(0) + U32(0) + U32(0);
    const std::string running = Handle(Request(11, U32(DEBUG_STATE_INSTANCES)));
    // The size word holds the full length of the reply, so it is taken from the reply itself. The
    // word at offset 12 is 0 while the game runs.
    EXPECT_EQ(Hex(running), Hex(U32(kDebugMagic) + U32(static_cast<uint32_t>(running.size())) + U32(11) + U32(0) +
                                U32(0) + counts + U32(1) + U32(100001) + U32(0)));
    g_DebugLinkHooks.setPaused(true);
    const std::string paused = Handle(Request(11, U32(0)));
    // The text below is cut at offset 20, so a shorter reply must stop the test first.
    ASSERT_GE(paused.size(), 20u);
    // The same word is 1 once the game is paused.
    EXPECT_EQ(ReadU32(paused, 12), 1u);
    // After the memory figure: reserved 0, no frame, no globals, empty output
    // text, the counts, no instances, no render state, no textures, no message.
    EXPECT_EQ(Hex(paused.substr(20)), Hex(U64(0) + U64(~0ull) + U32(0) + Str("") + counts + U32(0) + U32(0) + U32(0) +
                                          Str("")));
}

TEST_F(DebugStateTest, TheObjectSectionListsKindsWithTheirEvents) {
    CObject* o = Object_Get(0);
    o->m_flags = OBJECT_FLAG_SOLID | OBJECT_FLAG_VISIBLE | OBJECT_FLAG_COLLISIONS;
    vm_test::Asm a;
    a.PushD(1).Ret(VM_T_DOUBLE);
    CCode* code = Keep(a.Build("gml_Object_obj_a_Create_0"));
    // The code's index is sent ahead of its handle, so a distinctive 3 tells the two apart from
    // the surrounding zeros.
    code->m_index = 3;
    o->GetOrAddEvent(0, 0)->m_pCode = code;
    o->GetOrAddEvent(3, 2);  // slots without code: a count of 0
    DebugWriter w;
    Runner_DebugWriteObjects(w);
    // After the object's own fields comes kind 0 with one event: subtype 0, code index 3, the
    // code's handle and its name.
    std::string expected = U32(1) + U32(0) + U32(3) + U32(0xFFFFFFFF) + U32(0xFFFFFFFF) + U32(0) + U32(0xFFFFFFFF) +
                           Str("obj_a") + U32(1) + U32(0) + U32(3) + U64(Debug_CodeHandle(code->m_pVM)) +
                           Str("gml_Object_obj_a_Create_0");
    // The 14 other kinds each send a count of 0. Kind 3 is among them, although its event record
    // exists, because no code is attached.
    for (int kind = 1; kind < 15; ++kind) expected += U32(0);
    EXPECT_EQ(Hex(Bytes(w)), Hex(expected));
    // The code object belongs to the fixture, so the event lets go of it before the teardown.
    o->GetOrAddEvent(0, 0)->m_pCode = nullptr;
}

TEST_F(DebugStateTest, TheCreationCodeSectionListsRoomsWithAndWithoutCode) {
    DebugWriter none;
    Runner_DebugWriteCreationCode(none);
    // With no rooms defined, the section is a count of 0 alone.
    EXPECT_EQ(Hex(Bytes(none)), Hex(U32(0)));
    vm_test::Asm a;
    a.PushD(1).Ret(VM_T_DOUBLE);
    CCode* code = Keep(a.Build("gml_Room_rm_a_Create"));
    code->m_index = 4;
    Room_Define(0, "rm_a");
    Room_Define(1, "rm_b");
    Room_Data(0)->m_pCreationCode = code;
    DebugWriter w;
    Runner_DebugWriteCreationCode(w);
    // A room with code sends its index 4 and then the handle. A room without code sends 0xFFFFFFFF
    // and no handle, so its entry is eight bytes shorter apart from the name.
    EXPECT_EQ(Hex(Bytes(w)), Hex(U32(2) + Str("rm_a") + U32(4) + U64(Debug_CodeHandle(code->m_pVM)) + U32(0) +
                                 Str("rm_b") + U32(0xFFFFFFFF) + U32(0)));
    // The fixture owns this code, so the room drops its pointer before the rooms are freed.
    Room_Data(0)->m_pCreationCode = nullptr;
    Room_FreeAll();
    // Points the running room back at the fixture's own room, which the teardown can rely on after
    // the defined rooms are gone.
    g_RunRoom = &m_room;
}

}  // namespace
