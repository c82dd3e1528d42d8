// Typed functions behind the misc family of built-ins: performing events from
// game code, reading and writing variables by name, the debug messages and
// switches, alarms and the game speed. The built-in wrappers (builtins_*.cpp)
// only read arguments and call these; compiled code and tests call them
// directly.
#pragma once
#include <cstdint>

#include "script/value/rvalue.h"

struct CInstance;

// ---- Events ----

// The event being performed, again for the parent of the current event's
// object kind. `checked` (the built-in's form) does nothing unless the parent
// index names an object kind; the direct form passes it on as it is.
void Misc_EventInherited(CInstance* self, CInstance* other);
void Misc_EventInheritedChecked(CInstance* self, CInstance* other);
// Event (kind, sub) of self's own object kind, run for self.
void Misc_EventPerform(CInstance* self, CInstance* other, int32_t kind, int32_t sub);
// User event n: the other event 10 + n.
void Misc_EventUser(CInstance* self, CInstance* other, int32_t n);
// The event as `object` declares it (or inherits it), run for self.
void Misc_EventPerformObject(CInstance* self, CInstance* other, int32_t object, int32_t kind, int32_t sub);

// ---- Variables by name ----
// Reads put a new value into out (released first): undefined when nothing
// answers. Nothing here reports an error.

bool Misc_VariableGlobalExists(const char* name);
void Misc_VariableGlobalGet(const char* name, RValue* out);
void Misc_VariableGlobalSet(const char* name, RValue* value);
// True when some live instance the target designates (self, other, all, an
// object kind, an instance id) holds a set value under the name.
bool Misc_VariableInstanceExists(CInstance* self, CInstance* other, int32_t target, const char* name);
// `id` must be an instance id held by the instance map.
void Misc_VariableInstanceGet(int32_t id, const char* name, RValue* out);
void Misc_VariableInstanceSet(int32_t id, const char* name, RValue* value);
// out becomes a new one-row array of the names of the instance's user
// variables that hold a value (empty when the instance is not found).
void Misc_VariableInstanceGetNames(int32_t id, RValue* out);

// ---- Debug ----

// The debug display flags; bit value 2 shows the frame-end debug overlay.
extern uint32_t g_DebugDisplayFlags;
constexpr uint32_t DEBUG_DISPLAY_OVERLAY = 2;
// Interpreter debug switches: unknown references are ignored instead of being
// errors (clear at start); collection may use threads (set at start).
extern bool g_VMBadRefsIgnore;
extern bool g_MultithreadGC;
// The interpreter trace flag lives in g_RunnerSettings.vmTrace (-vmtrace).
bool Misc_VMTraceEnabled();

// Longest text written in one console output; longer texts go in pieces of
// one less, the line end only after the last.
constexpr int32_t DEBUG_MESSAGE_PIECE = 1024;

// Writes the value's text to the debug console (strings as they are, other
// values printed) and hands it to the debugger as an event tag.
void Misc_ShowDebugMessage(const RValue* value);
void Misc_ShowDebugText(const char* text);
void Misc_ShowDebugOverlay(bool show);
// Records the text in the memory trace, acts on the switch it names
// ("DumpMemory", "VMTraceOn", "VMTraceOff", "VMBadRefsIgnore",
// "VMBadRefsCrash", "MultithreadGCOn", "MultithreadGCOff") and tags it.
void Misc_DebugEvent(const char* text);
// True when script texts go to the debugger as event tags: new-format game
// data whose general chunk does not switch the debugger off.
bool Misc_DebugTagsEnabled();
// The debugger's per-frame event tags (kind, printf-style text). The debugger
// link provides it; a stand-in that drops the tag is used until then.
void Debug_AddEventTag(int32_t kind, const char* format, ...) __attribute__((format(printf, 2, 3)));
// out becomes a new array: the names of the running compiled functions from
// the innermost outward ("name:line" when a line is known), then real 0.
void Misc_DebugGetCallstack(RValue* out);

// ---- Alarms ----

// Alarm n (0 .. 11) of the instance; -1 for any other n or no instance.
int32_t Misc_AlarmGet(const CInstance* self, int32_t n);
void Misc_AlarmSet(CInstance* self, int32_t n, int32_t value);

// ---- Game speed ----

constexpr int32_t GAME_SPEED_FPS = 0;
constexpr int32_t GAME_SPEED_MICROSECONDS = 1;
// The highest frame rate the timer is given (any larger or infinite rate,
// or frame time, is clamped to it).
constexpr double kGameSpeedMaxFPS = 1e9;
// False (after the non-fatal message) for a value that is not >= 0.
bool Misc_GameSetSpeed(double value, int32_t type);
double Misc_GameGetSpeed(int32_t type);

// ---- Window ----

