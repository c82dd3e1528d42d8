// Services of the runner core and of neighbouring subsystems that the value,
// built-in and error code calls. Until the owning subsystems provide them,
// runner_services_stub.cpp gives each a least stand-in as a weak definition,
// so the real definition replaces it without any change to callers.
#pragma once
#include <cstdint>

#include "base/rvalue.h"

struct CInstance;
struct CScript;
struct ErrorMessageRecord;

// ---- Runner core: scripts, extensions, objects, timelines, game state ----

// Compiled script shape: (self, other, result, argument count, argument pointers).
typedef RValue* (*TCompiledScriptFunction)(CInstance* self, CInstance* other, RValue* result,
                                           int32_t argc, RValue** args);

// Script number of a name, or -1.
int32_t Script_Find(const char* name);
// Script record, or null when the index is out of range.
CScript* Script_Get(int32_t index);
// The script's code index (negative: no code) and its compiled function (or null).
int32_t Script_GetCodeIndex(const CScript* script);
TCompiledScriptFunction Script_GetCompiledFunction(const CScript* script);

// Extension function number of a name, or -1; its argument count, or -100.
int32_t Extension_FindFunction(const char* name);
int32_t Extension_GetArgCount(int32_t index);

// Names for the error report ("<undefined>" when none). Object_GetName is
// provided by the object-kind table (instance_lists_stub until the runner has its own).
const char* Object_GetName(int32_t objectIndex);
const char* TimeLine_GetName(int32_t timelineIndex);

// Pending room change: -1 none, a room, or -100 end, -200 restart, -300 load, -400 quit.
extern int32_t New_Room;
// The game was launched by a game change that names a game to return to.
extern bool GameChangeFlag;
// Ends the game after the current step (pending room change -100).
void Game_End();
// Platform hook called when an error ends the game.
void Runner_OnGameEnded();

// ---- Events ----

// Long event name for error reports (text valid until the next call).
const char* Event_GetLongName(int32_t kind, int32_t sub);

// ---- Graphics, platform shell, debugger link ----

void GR_BeforeMessageBox();
void IO_Clear();
// Modal error window with the record's text; also logs it to the system log.
void Mac_ShowErrorWindow(const ErrorMessageRecord* message);
bool Debug_IsConnected();
bool Debug_PollWhilePaused();
// The message published to the debugger link while an error is shown (null clears it).
void Debug_SetPendingMessage(const char* text);

// ---- Script object library ----

// True when the object is a function object (class kind 3).
bool JS_IsFunctionObject(const ZoObjectBase* object);
bool JS_IsCallable(const RValue* v);
// Reads a property through the prototype chain; out is unset when absent.
void JS_GetProperty(ZoObjectBase* object, RValue* out, const char* name);
// Calls fn on self when it is callable; answers 1 without a call otherwise.
int32_t JS_CallIfCallable(ZoObjectBase* self, RValue* result, const RValue* fn, int32_t argc,
                          RValue* args);
// Primitive value of a value (hint 0 default, 1 number, 2 string); conversion answer.
int32_t F_JS_ToPrimitive(RValue* out, const RValue* v, int32_t hint);
