// What the interpreter needs from the folders above it: the game's string
// table and local-variable count, scripts by index, the debugger link, and
// the script-object library's conversions and thrown errors. The runner and
// the script-object library fill these at start-up; until then each entry
// has a plain default (no strings, no scripts, no debugger, conversions of
// plain values, thrown errors reported as runtime errors).
#pragma once
#include <cstdint>

#include "script/value/rvalue.h"

struct CCode;
struct CInstance;
struct CScript;
struct ZoObjectBase;

// Answers of the script-object conversions.
constexpr int32_t VM_CONVERT_OK = 0;
constexpr int32_t VM_CONVERT_FAILED = 1;
constexpr int32_t VM_CONVERT_PENDING = 2;  // an exception is pending

struct VMHost {
    // The game data's string table: text of entry i, null when out of range.
    const char* (*stringAt)(int32_t index);
    int32_t (*stringCount)();
    // The game's local-variable count (slots of a new locals object).
    int32_t (*localCount)();
    // Script i: false when there is no such script; code is null for a
    // script that exists only as compiled code.
    bool (*findScript)(int32_t index, CCode** code, const char** name);
    // The code of a function object's script; false when it has none.
    bool (*scriptOfFunction)(CScript* script, CCode** code, const char** name);
    // The debugger link: whether it is active, connected, the wait while
    // paused, and the evaluation of a breakpoint condition (false: the
    // evaluation raised a runtime error).
    bool (*debuggerActive)();
    bool (*debuggerConnected)();
    void (*pollWhilePaused)();
    bool (*evaluateCondition)(const uint8_t* data, uint32_t length, double* value);
    // Calls extension function n; false when there is none.
    bool (*callExtension)(int32_t index, int32_t argc, RValue* args, RValue* result);

    // ---- Instances (the world) ----
    // A variable of one instance, or of the instances a target designates.
    bool (*getVariable)(CInstance* self, int32_t id, uint32_t index, RValue* out);
    bool (*setVariable)(CInstance* self, int32_t id, uint32_t index, RValue* value);
    bool (*getOnTarget)(int32_t target, int32_t id, uint32_t index, RValue* out);
    bool (*setOnTarget)(int32_t target, int32_t id, uint32_t index, RValue* value);
    // Object name of a target for messages; object index of an instance.
    const char* (*targetName)(int32_t target);
    int32_t (*objectIndexOf)(const CInstance* instance);
    // The instance a script object is, or null for other objects.
    CInstance* (*instanceOf)(ZoObjectBase* object);
    // The live instances of -3 (all), an object index or an instance id, in
    // collection order: a memory-manager array [0, a1, ..., an] and n (0: none).
    int32_t (*collectTargets)(int32_t target, CInstance*** array);
    // debug_event's "VMBadRefsIgnore" setting.
    bool (*badRefsIgnored)();
};

struct VMObjectHooks {
    int32_t (*toNumber)(RValue* out, const RValue* v);
    int32_t (*toPrimitive)(RValue* out, const RValue* v, int32_t hint);
    int32_t (*toString)(RValue* out, const RValue* v);
    int32_t (*toInteger)(RValue* out, const RValue* v);
    int32_t (*toUint32)(RValue* out, const RValue* v);
    bool (*toBoolean)(const RValue* v);
    // 1 true, 0 false, -1 undefined, VM_CONVERT_PENDING + 10 on an exception.
    int32_t (*relationalCompare)(const RValue* a, const RValue* b, bool leftFirst);
    bool (*looseEquals)(const RValue* a, const RValue* b);
    bool (*strictEquals)(const RValue* a, const RValue* b);
    // Throw a TypeError / ReferenceError with the message.
    void (*throwTypeError)(const char* message);
    void (*throwReferenceError)(const char* message);
    // Frees the exception-handler list of a call record when the call ends.
    void (*freeHandlerList)(void* list);
    // Calls a function object that has neither script nor native function (a
    // bound function); false, without a call, when it cannot be called so.
    bool (*callWithoutCode)(ZoObjectBase* self, RValue* result, ZoObjectBase* function, int32_t argc, RValue* args);
    // Member (scope -9) and element (scope -10) access through the object
    // library: getters and setters, array elements, hooked properties. A read
    // writes a value of the caller's into out (unset: no such property); a
    // key is converted by the library. false: the library leaves the access
    // to the interpreter's own slot access (no library; game instances and
    // bare objects without an accessor in the way).
    bool (*getMember)(ZoObjectBase* object, int32_t slot, const char* name, RValue* out);
    bool (*getElement)(ZoObjectBase* object, const RValue* key, RValue* out);
    bool (*putMember)(ZoObjectBase* object, int32_t slot, const char* name, const RValue* value);
    // A number, string or bool as its wrapper object; VM_CONVERT_OK or failed.
    int32_t (*toObject)(RValue* out, const RValue* v);
    // The arguments object of a call of a script function (null: none).
    ZoObjectBase* (*createArgumentsObject)(ZoObjectBase* function, int32_t argc, RValue* args);
};

extern VMHost g_VMHost;
extern VMObjectHooks g_VMObjectHooks;
// Puts every entry back to its default.
void VMHost_Reset();
void VMObjectHooks_Reset();

// Runner-wide interpreter switches: "-trace" and the script-object model.
extern bool g_VMTrace;
