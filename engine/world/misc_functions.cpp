// Typed logic of the misc built-ins: events, variables by name, debug output
// and switches, alarms, game speed.
#include "world/misc_functions.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <limits>
#include <vector>

#include "base/console.h"
#include "world/instance.h"
#include "base/memory_manager.h"
#include "script/value/script_object.h"
#include "gamedata/command_line.h"
#include "gamedata/general_info.h"
#include "world/object_kinds.h"
#include "world/game_state.h"
#include "script/vm/arguments.h"
#include "script/vm/builtin_variables.h"
#include "world/events.h"
#include "script/value/ref_array.h"
#include "script/vm/runtime_error.h"
#include "world/variable_access.h"
#include "script/vm/variable_names.h"
#include "net/network_step.h"
#include "world/with_iteration.h"

// Carries out what scripts ask of the engine by name or number: performing events, reaching
// variables, writing debug output, and setting alarms and the frame timer. Access by name asks for
// a built-in variable first and turns to user slots only when there is none, so a built-in hides a
// user variable of the same name. The inherited-event calls take object, type and number from the
// global g_CurrentEvent, so they depend on what was being performed when they run. Debug texts go
// to the console or memory trace first and then, when tagging is on, to the debugger.
uint32_t g_DebugDisplayFlags = 0;

bool g_VMBadRefsIgnore = false;
bool g_MultithreadGC = true;

namespace misc_functions_detail {

// The by-name reads and writes below pass this same index, so none of them picks out a single
// array element.
constexpr uint32_t kNoIndex = 0x80000000u;

// The upper bound is exclusive. Misc_EventInherited relies on this test to drop a current event
// that is not an object event.
bool IsEventKind(int32_t kind) { return kind >= 0 && kind < EVENT_KIND_COUNT; }

// The starting value handed to a getter: if the getter writes nothing, the kind is still
// VALUE_UNSET afterwards and the caller can tell. It owns nothing, so it may be overwritten
// without a release.
RValue MakeUnset() {
    RValue v;
    v.v64 = 0;
    v.flags = 0;
    v.kind = VALUE_UNSET;
    return v;
}

// Releases first because the old value may own memory. Callers can then assign MakeUnset() over
// the result without a second release.
void SetUndefined(RValue* out) {
    RValue_Release(out);
    *out = RValue_MakeUndefined();
}

// An unset value never reaches script code: it reads as undefined.
void UnsetToUndefined(RValue* out) {
    if (out->Kind() == VALUE_UNSET) *out = RValue_MakeUndefined();
}

// The object's cell for a slot when it already exists; never makes one.
const RValue* PeekCell(const ZoObjectBase* object, int32_t slot) {
    // Variable_FindSlot answers a negative slot for an unknown name, so its result can be passed
    // straight in and comes back as null.
    if (object == nullptr || slot < 0) return nullptr;
    // The flat array covers slots below m_numSlots and the map takes the rest. With m_numSlots 8,
    // slot 3 is read from the array and slot 8 is looked up in m_slotMap.
    if (object->m_slots != nullptr && slot < object->m_numSlots) return &object->m_slots[slot];
    return object->m_slotMap != nullptr ? object->m_slotMap->Find(static_cast<uint32_t>(slot)) : nullptr;
}

bool IsSet(const RValue* cell) { return cell != nullptr && cell->Kind() != VALUE_UNSET; }

// Cells that hold a built-in variable's accessor (script-object model) are
// not user variables.
bool IsAccessorCell(const RValue* cell) {
    // The cell must not be null here; callers test IsSet first and rely on && to stop there.
    return cell->Kind() == VALUE_OBJECT && cell->pObj != nullptr && cell->pObj->m_classKind == OBJECT_KIND_ACCESSOR;
}

bool IsGlobalBuiltin(int32_t id) { return id >= g_VariableTable.globalStart; }

// A built-in read into a temporary: true when the getter gave a set value.
bool BuiltinIsSet(CInstance* self, int32_t id) {
    RValue tmp = MakeUnset();
    const bool ok = Variable_GetValue(self, id, kNoIndex, &tmp);
    const bool set = ok && tmp.Kind() != VALUE_UNSET;
    // Decided by the kind and not by ok, so a value left behind by a getter that answered false is
    // released as well.
    if (tmp.Kind() != VALUE_UNSET) RValue_Release(&tmp);
    return set;
}

// The instance an instance id names: live in the id map (not destroyed).
CInstance* FindInstance(int32_t id) {
    if (id < 0) return nullptr;
    CInstance* inst = InstanceIdMap::Find(id);
    return (inst != nullptr && inst->i_marked() == 0) ? inst : nullptr;
}

// For a built-in name the getter alone decides and the user slots are not consulted. For other
// names the cell is only peeked at, so asking does not give the instance a new cell.
bool InstanceHas(CInstance* inst, const char* name) {
    const int32_t builtin = BuiltInVariable_Find(name);
    if (builtin >= 0) return BuiltinIsSet(inst, builtin);
    const RValue* cell = PeekCell(inst, Variable_FindSlot(inst, name));
    return IsSet(cell) && !IsAccessorCell(cell);
}

// The name of an instance slot, from the table that gave the slot its number.
const char* InstanceSlotName(int32_t slot) {
    // Three sources are tried in turn: the name table (within both its count and its capacity),
    // the name map searched by value, then Variable_GetName. The text stays owned by its source,
    // and Misc_VariableInstanceGetNames allows for a null answer.
    if (slot < g_InstanceNames.count && slot < g_InstanceNames.capacity && g_InstanceNames.items[slot] != nullptr)
        return g_InstanceNames.items[slot];
    if (g_InstanceNameMap != nullptr) {
        if (const char* key = NameMap_FindKeyByValue(g_InstanceNameMap, slot)) return key;
    }
    return Variable_GetName(nullptr, VARIABLE_KIND_INSTANCE, USER_VARIABLE_BASE + slot);
}

void WritePieces(const char* text) {
    size_t left = std::strlen(text);
    // A text of 2500 characters goes out as 1023, 1023 and 454, with the line end after the last.
    // Exactly 1024 characters still fit in one write because the test is strictly greater.
    while (left > static_cast<size_t>(DEBUG_MESSAGE_PIECE)) {
        g_pDebugConsole->Output("%.*s", DEBUG_MESSAGE_PIECE - 1, text);
        text += DEBUG_MESSAGE_PIECE - 1;
        left -= DEBUG_MESSAGE_PIECE - 1;
    }
    g_pDebugConsole->Output("%s\n", text);
}

void TagText(const char* text) {
    // The text travels as an argument of "%s", so percent signs inside it are not taken as format
    // directives.
    if (Misc_DebugTagsEnabled()) Debug_AddEventTag(1, "%s", text);
}

}  // namespace misc_functions_detail

// ---- Events ----

void Misc_EventInherited(CInstance* self, CInstance* other) {
    const CurrentEvent e = g_CurrentEvent;
    CObject* kind = Object_Get(e.m_object);
    // Outside an object event (a timeline moment) there is nothing to inherit.
    if (self == nullptr || kind == nullptr || !misc_functions_detail::IsEventKind(e.m_type)) return;
    // The search starts at the parent of the kind recorded in the current event, which need not be
    // self's own kind.
    PerformEvent(self, other, kind->m_parentIndex, e.m_type, e.m_number);
}

void Misc_EventInheritedChecked(CInstance* self, CInstance* other) {
    CObject* kind = Object_Get(g_CurrentEvent.m_object);
    // A parent index such as -1 names no table entry, so a kind without a parent ends here
    // quietly.
    if (kind == nullptr || !Object_Exists(kind->m_parentIndex)) return;
    Misc_EventInherited(self, other);
}

void Misc_EventPerform(CInstance* self, CInstance* other, int32_t kind, int32_t sub) {
    Perform_Event(self, other, kind, sub);
}

void Misc_EventUser(CInstance* self, CInstance* other, int32_t n) {
    // Written as a subtraction on the limit because n + EVENT_OTHER_USER0 itself could overflow,
    // which is undefined for signed integers. User event 2 becomes other event 12.
    if (n > std::numeric_limits<int32_t>::max() - EVENT_OTHER_USER0) return;  // no such event
    Perform_Event(self, other, EVENT_OTHER, n + EVENT_OTHER_USER0);
}

void Misc_EventPerformObject(CInstance* self, CInstance* other, int32_t object, int32_t kind, int32_t sub) {
    if (self == nullptr) return;
    PerformEvent(self, other, object, kind, sub);
}

// ---- Variables ----

bool Misc_VariableGlobalExists(const char* name) {
    using namespace misc_functions_detail;
    if (name == nullptr) return false;
    const int32_t builtin = BuiltInVariable_Find(name);
    if (builtin >= 0) {
        // Instance built-ins have no value outside an instance.
        return IsGlobalBuiltin(builtin) && BuiltinIsSet(nullptr, builtin);
    }
    if (g_pGlobalVariables == nullptr) return false;
    return IsSet(PeekCell(g_pGlobalVariables, Variable_FindSlot(g_pGlobalVariables, name)));
}

void Misc_VariableGlobalGet(const char* name, RValue* out) {
    using namespace misc_functions_detail;
    // Undefined is stored before any check, so each early return below already leaves a valid
    // answer in out.
    SetUndefined(out);
    if (name == nullptr) return;
    const int32_t builtin = BuiltInVariable_Find(name);
    if (builtin >= 0) {
        if (!IsGlobalBuiltin(builtin)) return;
        *out = MakeUnset();
        // A getter that fails may have left something in out; SetUndefined releases it before
        // replacing it.
        if (!Variable_GetValue(nullptr, builtin, kNoIndex, out)) SetUndefined(out);
        UnsetToUndefined(out);
        return;
    }
    if (g_pGlobalVariables == nullptr) return;
    // Only looks the name up. Adding it here would make a mere read create a global.
    const int32_t slot = Variable_FindSlot(g_pGlobalVariables, name);
    if (slot < 0) return;
    *out = MakeUnset();
    // User variable ids are slot numbers shifted by USER_VARIABLE_BASE, so slot 4 is read as
    // USER_VARIABLE_BASE + 4.
    Variable_GetGlobal(USER_VARIABLE_BASE + slot, kNoIndex, out);
    UnsetToUndefined(out);
}

void Misc_VariableGlobalSet(const char* name, RValue* value) {
    using namespace misc_functions_detail;
    if (name == nullptr) return;
    const int32_t builtin = BuiltInVariable_Find(name);
    if (builtin >= 0) {
        // Setting an instance built-in through the global path is dropped; it does not create a
        // global of that name.
        if (IsGlobalBuiltin(builtin)) Variable_SetValue(nullptr, builtin, kNoIndex, value);
        return;
    }
    if (g_pGlobalVariables == nullptr) return;
    // Unlike the read, a write adds the slot when the name is new.
    const int32_t slot = Variable_FindOrAddSlot(g_pGlobalVariables, name);
    if (slot >= 0) Variable_SetGlobal(USER_VARIABLE_BASE + slot, kNoIndex, value);
}

bool Misc_VariableInstanceExists(CInstance* self, CInstance* other, int32_t target, const char* name) {
    using namespace misc_functions_detail;
    if (name == nullptr) return false;
    // Copies, because the iterator redirects both pointers while it steps through the targets.
    CInstance* s = self;
    CInstance* o = other;
    WithList list;
    bool found = false;
    if (WithIterator_Begin(&list, &s, &o, target) > 0) {
        do {
            if (s != nullptr && s->IsLive() && InstanceHas(s, name)) {
                found = true;
                // Leaves the loop instead of returning, so that WithIterator_End still runs. It is
                // called even when Begin found no target.
                break;
            }
        } while (WithIterator_Next(&list, &s));
    }
    WithIterator_End(&list, &s, &o);
    return found;
}

void Misc_VariableInstanceGet(int32_t id, const char* name, RValue* out) {
    using namespace misc_functions_detail;
    SetUndefined(out);
    CInstance* inst = FindInstance(id);
    if (inst == nullptr || name == nullptr) return;
    const int32_t builtin = BuiltInVariable_Find(name);
    *out = MakeUnset();
    if (builtin >= 0) {
        // A built-in that the getter refuses reads as undefined; one it accepts but leaves unset
        // is converted by the last line of the function.
        if (!Variable_GetValue(inst, builtin, kNoIndex, out)) SetUndefined(out);
    } else {
        const int32_t slot = Variable_FindSlot(inst, name);
        // Only read a slot the instance has: reading would make an empty one.
        if (slot < 0 || PeekCell(inst, slot) == nullptr ||
            !Variable_GetValue(inst, USER_VARIABLE_BASE + slot, kNoIndex, out))
            SetUndefined(out);
    }
    UnsetToUndefined(out);
}

void Misc_VariableInstanceSet(int32_t id, const char* name, RValue* value) {
    using namespace misc_functions_detail;
    CInstance* inst = FindInstance(id);
    if (inst == nullptr || name == nullptr) return;
    const int32_t builtin = BuiltInVariable_Find(name);
    if (builtin >= 0) {
        Variable_SetValue(inst, builtin, kNoIndex, value);
        return;
    }
    // A name the instance has not used before gets a slot here. Built-in names never reach this
    // point.
    const int32_t slot = Variable_FindOrAddSlot(inst, name);
    if (slot >= 0) Variable_SetValue(inst, USER_VARIABLE_BASE + slot, kNoIndex, value);
}

void Misc_VariableInstanceGetNames(int32_t id, RValue* out) {
    using namespace misc_functions_detail;
    // The array row needs its length up front, so the names are gathered first as borrowed
    // pointers and stored afterwards.
    std::vector<const char*> names;
    if (CInstance* inst = FindInstance(id)) {
        auto take = [&](int32_t slot, const RValue* cell) {
            if (IsSet(cell) && !IsAccessorCell(cell)) names.push_back(InstanceSlotName(slot));
        };
        if (inst->m_slots != nullptr) {
            // Names from the flat array come first in slot order, followed by those in the map in
            // table order. The result is therefore not sorted and need not follow the order of
            // assignment.
            for (int32_t i = 0; i < inst->m_numSlots; ++i) take(i, &inst->m_slots[i]);
        }
        if (const SlotMap* map = inst->m_slotMap) {
            for (uint32_t i = 0; i < map->m_capacity; ++i) {
                const SlotMapEntry& e = map->m_entries[i];
                // A zero hash marks an empty map entry, whose cell must not be looked at.
                if (e.m_hash != 0) take(static_cast<int32_t>(e.m_id), e.m_cell);
            }
        }
    }
    // Also reached when no instance was found; names is then empty and out becomes a row of length
    // 0.
    RValue* row = RefArray_NewRow(out, static_cast<int32_t>(names.size()));
    for (size_t i = 0; i < names.size(); ++i) RValue_SetString(&row[i], names[i] != nullptr ? names[i] : "");
}

// ---- Debug ----

bool Misc_VMTraceEnabled() { return g_RunnerSettings.vmTrace; }

bool Misc_DebugTagsEnabled() { return g_GeneralInfo.newFormat && g_GeneralInfo.debugByte == 0; }

void Misc_ShowDebugText(const char* text) {
    // A null text is treated as empty, which still writes a line end to the console.
    if (text == nullptr) text = "";
    misc_functions_detail::WritePieces(text);
    misc_functions_detail::TagText(text);
}

void Misc_ShowDebugMessage(const RValue* value) {
    if (value->kind == VALUE_STRING) {
        Misc_ShowDebugText(RValue_GetString(value));
        return;
    }
    // The printer receives the address of the position, the buffer and the capacity, so it can
    // enlarge and move the block. After the call only the variable buffer may be used and freed,
    // not an earlier copy of it.
    int32_t capacity = 256;
    char* buffer = static_cast<char*>(MemAlloc(static_cast<uint64_t>(capacity)));
    // Terminated beforehand, so a value that prints nothing gives an empty text.
    buffer[0] = '\0';
    char* pos = buffer;
    RValue_PrintToBuffer(&pos, &buffer, &capacity, value);
    Misc_ShowDebugText(buffer);
    MemFree(buffer);
}

void Misc_ShowDebugOverlay(bool show) {
    // Only the overlay bit is touched; other display flags keep their state.
    if (show) g_DebugDisplayFlags |= DEBUG_DISPLAY_OVERLAY;
    else g_DebugDisplayFlags &= ~DEBUG_DISPLAY_OVERLAY;
}

void Misc_DebugEvent(const char* text) {
    if (text == nullptr) text = "";
    MemoryManager::TraceEvent("%s", text);
    struct Switch {
        const char* prefix;
        size_t length;
        void (*act)();
    };
    // Only the first `length` characters are compared and whatever follows is ignored, so "DumpMe"
    // is enough for the first entry. The two MultithreadGC entries are told apart by their 15th
    // character, 'n' against 'f'.
    static const Switch switches[] = {
        {"DumpMemory", 6, [] { MemoryManager::DumpMemory(); }},
        {"VMTraceOn", 9, [] { g_RunnerSettings.vmTrace = true; }},
        {"VMTraceOff", 10, [] { g_RunnerSettings.vmTrace = false; }},
        {"VMBadRefsIgnore", 15, [] { g_VMBadRefsIgnore = true; }},
        {"VMBadRefsCrash", 14, [] { g_VMBadRefsIgnore = false; }},
        {"MultithreadGCOn", 15, [] { g_MultithreadGC = true; }},
        {"MultithreadGCOff", 15, [] { g_MultithreadGC = false; }},
    };
    for (const Switch& s : switches) {
        // The first match acts and ends the search. A text that matches no entry is still traced
        // above and tagged below.
        if (std::strncmp(text, s.prefix, s.length) == 0) {
            s.act();
            break;
        }
    }
    misc_functions_detail::TagText(text);
}

void Misc_DebugGetCallstack(RValue* out) {
    int32_t count = 0;
    // The frames are walked twice: once to learn the size of the array, once to fill it. Two
    // running functions give three entries.
    for (const CallFrame* f = *g_ppCallFrameHead; f != nullptr; f = f->m_prev) ++count;
    RValue* row = RefArray_NewRow(out, count + 1);
    int32_t i = 0;
    for (const CallFrame* f = *g_ppCallFrameHead; f != nullptr && i < count; f = f->m_prev, ++i) {
        const char* name = f->m_name != nullptr ? f->m_name : "";
        // A negative line means that it is not known, so the name stands alone.
        if (f->m_line < 0) {
            RValue_SetString(&row[i], name);
            continue;
        }
        const size_t size = std::strlen(name) + 16;
        char* text = static_cast<char*>(MemAlloc(size));
        // Stored lines count from 0 and shown ones from 1: a stored 41 prints as "name:42". The
        // widening to long long comes before the addition, so the largest line number does not
        // overflow.
        std::snprintf(text, size, "%s:%lld", name, static_cast<long long>(f->m_line) + 1);
        RValue_SetString(&row[i], text);
        MemFree(text);
    }
    // The last entry keeps its real 0.
}

// ---- Alarms ----

int32_t Misc_AlarmGet(const CInstance* self, int32_t n) {
    if (self == nullptr) return -1;
    // A negative n becomes a very large unsigned number, which is out of the alarm range and so
    // answers -1.
    return self->GetTimer(static_cast<uint32_t>(n));
}

void Misc_AlarmSet(CInstance* self, int32_t n, int32_t value) {
    if (self != nullptr) self->SetTimer(static_cast<uint32_t>(n), value);
}

// ---- Game speed ----

bool Misc_GameSetSpeed(double value, int32_t type) {
    // Written as a negated >= so that NaN, which fails every such comparison, is refused along
    // with negative values.
    if (!(value >= 0.0)) {
        Error_Show("game_set_speed() - game time can't run backwards", false);
        return false;
    }
    TimingSource& timer = g_RunnerGlobals.m_frameTimer;
    // Rates are kept finite and within what the frame loop converts to a
    // whole number (1e10 or infinity would not fit).
    auto finite = [](double fps) { return fps > kGameSpeedMaxFPS ? kGameSpeedMaxFPS : fps; };
    // Zero is handled before the microsecond branch, which divides by the value. There, 20000
    // gives 50 frames per second, and an infinite time is first clamped to 1e9, giving 0.001
    // instead of 0. A type that is neither constant leaves the timer as it is, and the answer is
    // still true.
    if (value == 0.0) timer.SetFPS(0.0);  // measure the real rate
    else if (type == GAME_SPEED_FPS) timer.SetFPS(finite(value));
    else if (type == GAME_SPEED_MICROSECONDS) timer.SetFPS(finite(1000000.0 / finite(value)));
    return true;
}

double Misc_GameGetSpeed(int32_t type) {
    const TimingSource& timer = g_RunnerGlobals.m_frameTimer;
    // Without a positive wanted rate the answer is 0 for either type, and the division below is
    // not reached.
    if (!(timer.wantedFPS > 0.0)) return 0.0;
    const double fps = timer.GetFPS();
    // Any type other than GAME_SPEED_FPS is answered as a frame time: 50 frames per second give
    // 20000 microseconds.
    return type == GAME_SPEED_FPS ? fps : 1000000.0 / fps;
}
