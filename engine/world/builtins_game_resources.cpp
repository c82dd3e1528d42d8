// Script names over the runner core's tables that no other family registers:
// script text, timeline editing, object kind editing and run-time rooms.
#include "base/console.h"
#include "gamedata/scripts.h"
#include "gamedata/timelines.h"
#include "room/room.h"
#include "room/room_table.h"
#include "script/vm/arguments.h"
#include "script/vm/builtin_functions.h"
#include "script/vm/runtime_error.h"
#include "world/builtins_game.h"
#include "world/event_tables.h"
#include "world/instance.h"
#include "world/object_kinds.h"

namespace builtins_game_resources_detail {

// Gives scripts access to tables of scripts, timelines, objects and rooms by index. The usual path
// is to look the index up, stop if nothing is there, and otherwise change the entry or answer a
// number. A missing entry mostly passes quietly, as a no-op or a -1; some cases also show a
// runtime error. The functions are local to the namespace and reach scripts through the table in
// InitGameResourceFunctions.
void Answer(RValue* result, double value) { RValue_SetReal(result, value); }

void F_ScriptGetText(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    const CScript* script = Script_Get(ZoGetInt32(args, 0));
    // A missing script is not an error: GetText is skipped and a literal takes its place, so the
    // result is a string either way.
    RValue_SetString(result, script != nullptr ? script->GetText() : "");
}

void F_TimelineAdd(RValue* result, CInstance*, CInstance*, int32_t, RValue*) { Answer(result, TimeLine_Add()); }

// Answers 0 in two cases: the timeline does not exist, which also shows an error, or
// TimeLine_Delete itself reports failure, which shows none here.
void F_TimelineDelete(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    const int32_t timeline = ZoGetInt32(args, 0);
    if (!TimeLine_Exists(timeline)) {
        Error_ShowRuntime("Trying to delete non-existing timeline.", false);
        return Answer(result, 0);
    }
    Answer(result, TimeLine_Delete(timeline) ? 1 : 0);
}

// The moment is read after the timeline was found, so with a missing timeline the second argument
// is not looked at.
void F_TimelineMomentClear(RValue*, CInstance*, CInstance*, int32_t, RValue* args) {
    CTimeLine* t = TimeLine_Get(ZoGetInt32(args, 0));
    if (t != nullptr) TimeLine_ClearMoment(t, ZoGetInt32(args, 1));
}

void F_TimelineClear(RValue*, CInstance*, CInstance*, int32_t, RValue* args) {
    CTimeLine* t = TimeLine_Get(ZoGetInt32(args, 0));
    if (t != nullptr) TimeLine_Clear(t);
}

// Keeps the name callable for scripts that still use it, but writes a console line and changes no
// timeline.
void F_TimelineMomentAdd(RValue*, CInstance*, CInstance*, int32_t, RValue*) {
    g_pDebugConsole->Output("timeline_moment_add :: deprecated function\n");
}

void F_TimelineMomentAddScript(RValue*, CInstance*, CInstance*, int32_t, RValue* args) {
    CTimeLine* t = TimeLine_Get(ZoGetInt32(args, 0));
    if (t != nullptr) TimeLine_AddMomentScript(t, ZoGetInt32(args, 1), ZoGetInt32(args, 2));
}

// -1 means there is no such timeline, which a script can tell apart from 0 for one without
// moments.
void F_TimelineSize(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    const CTimeLine* t = TimeLine_Get(ZoGetInt32(args, 0));
    Answer(result, t != nullptr ? TimeLine_GetMomentCount(t) : -1);
}

void F_TimelineMaxMoment(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    CTimeLine* t = TimeLine_Get(ZoGetInt32(args, 0));
    if (t == nullptr) return Answer(result, -1);
    const int32_t n = TimeLine_GetMomentCount(t);
    // Uses the time of the last entry, which is the largest as long as moments are kept in
    // ascending order. Moments at 10, 25 and 60 give n = 3, entry 2 and the answer 60. The n > 0
    // test keeps an empty timeline from asking for entry -1.
    Answer(result, n > 0 ? TimeLine_GetMomentTime(t, n - 1) : 0);
}

void F_ObjectEventAdd(RValue*, CInstance*, CInstance*, int32_t, RValue*) {
    g_pDebugConsole->Output("object_event_add :: deprecated function\n");
}

void F_ObjectEventClear(RValue*, CInstance*, CInstance*, int32_t, RValue* args) {
    CObject* object = Object_Get(ZoGetInt32(args, 0));
    if (object == nullptr || Object_GetEvent(object, ZoGetInt32(args, 1), ZoGetInt32(args, 2)) == nullptr) return;
    Object_BuildEventLists();
}

// Sets or clears one bit and leaves the object's other flags as they are.
void F_ObjectSetCollisions(RValue*, CInstance*, CInstance*, int32_t, RValue* args) {
    CObject* object = Object_Get(ZoGetInt32(args, 0));
    if (object == nullptr) return;
    if (ZoGetBool(args, 1)) object->m_flags |= OBJECT_FLAG_COLLISIONS;
    else object->m_flags &= ~static_cast<uint32_t>(OBJECT_FLAG_COLLISIONS);
}

void F_ObjectSetParent(RValue*, CInstance*, CInstance*, int32_t, RValue* args) {
    const int32_t index = ZoGetInt32(args, 0), parent = ZoGetInt32(args, 1);
    CObject* object = Object_Get(index);
    // Making an object its own parent is ignored without a message, as is an unknown object; the
    // cases below do report errors.
    if (index == parent || object == nullptr) return;
    // Any negative parent detaches the object. Index and pointer describe the same parent, so they
    // are reset together.
    if (parent < 0) {
        object->m_parentIndex = -1;
        object->m_pParent = nullptr;
        return;
    }
    CObject* parentObject = Object_Get(parent);
    if (parentObject == nullptr) return Error_ShowRuntime("Setting a non-existing parent.", false);
    // Checked before anything is written, so a refused call leaves the old parent in place. If
    // object 5 already inherits from 2, making 5 the parent of 2 would close a loop, and a walk up
    // the parents would not end.
    if (Object_InheritsFrom(parent, index)) return Error_ShowRuntime("Creating a cycle in the parent relation.", false);
    object->m_parentIndex = parent;
    object->m_pParent = parentObject;
    // Comes after both fields are set, because the event lists take inherited events into account
    // and must be built from the new parent.
    Object_BuildEventLists();
}

void F_RoomAdd(RValue* result, CInstance*, CInstance*, int32_t, RValue*) { Answer(result, Room_Add()); }

void F_RoomDuplicate(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    const int32_t room = ZoGetInt32(args, 0);
    // Checks the room first, so an unknown index answers -1 and no copy is attempted.
    Answer(result, Room_Exists(room) ? Room_Duplicate(room) : -1);
}

void F_RoomAssign(RValue*, CInstance*, CInstance*, int32_t, RValue* args) {
    // The command checks its own arguments; this wrapper only turns its failure into an error
    // message.
    if (!Room_Assign(ZoGetInt32(args, 0), ZoGetInt32(args, 1))) Error_ShowRuntime("Error assigning a room.", false);
}

// Adds a record to the room's stored data and answers what AddInstanceRecord returns, or -1 when
// the room has no data.
void F_RoomInstanceAdd(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    CRoom* room = Room_Data(ZoGetInt32(args, 0));
    if (room == nullptr) return Answer(result, -1);
    // Positions pass through int32 before becoming floats, so records hold whole coordinates even
    // if the script gives fractions.
    const auto x = static_cast<float>(ZoGetInt32(args, 1)), y = static_cast<float>(ZoGetInt32(args, 2));
    Answer(result, room->AddInstanceRecord(ZoGetInt32(args, 3), x, y));
}

void F_RoomInstanceClear(RValue*, CInstance*, CInstance*, int32_t, RValue* args) {
    CRoom* room = Room_Data(ZoGetInt32(args, 0));
    if (room != nullptr) room->ClearInstanceRecords();
}

}  // namespace builtins_game_resources_detail

// Separate from InitGameFunctions, so it needs its own call before scripts can use these names.
void InitGameResourceFunctions() {
    using namespace builtins_game_resources_detail;
    // Static storage keeps the rows valid after this function returns.
    static const BuiltinRegistration rows[] = {
        {"script_get_text", F_ScriptGetText, 1, 0},
        {"timeline_add", F_TimelineAdd, 0, 1},
        {"timeline_delete", F_TimelineDelete, 1, 1},
        {"timeline_moment_clear", F_TimelineMomentClear, 2, 1},
        {"timeline_clear", F_TimelineClear, 1, 1},
        {"timeline_moment_add", F_TimelineMomentAdd, 3, 1},
        {"timeline_moment_add_script", F_TimelineMomentAddScript, 3, 1},
        {"timeline_size", F_TimelineSize, 1, 1},
        {"timeline_max_moment", F_TimelineMaxMoment, 1, 1},
        {"object_set_collisions", F_ObjectSetCollisions, 2, 1},
        {"object_set_parent", F_ObjectSetParent, 2, 1},
        {"object_event_clear", F_ObjectEventClear, 3, 1},
        {"object_event_add", F_ObjectEventAdd, 4, 1},
        {"room_add", F_RoomAdd, 0, 1},
        {"room_duplicate", F_RoomDuplicate, 1, 1},
        {"room_assign", F_RoomAssign, 2, 1},
        {"room_instance_add", F_RoomInstanceAdd, 4, 1},
        {"room_instance_clear", F_RoomInstanceClear, 1, 1},
    };
    // The count is worked out from the array size, so a new row needs no other change.
    Function_AddTable(rows, static_cast<int32_t>(sizeof rows / sizeof rows[0]));
}
