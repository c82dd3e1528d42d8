// Calls of function objects (script functions through the interpreter,
// native functions directly, accessor getters and setters), construction
// with new, arguments objects, and the exception machinery: throw, the
// search for a handler across interpreter activations, and the throwers of
// the library's error kinds.
#pragma once
#include <cstdint>

#include "script/value/script_object.h"

// 0, or 2 when an exception is pending after the call. The result is
// written only by the function; on 2 it holds no value to release.
int32_t JS_Call(ZoObjectBase* self, RValue* result, ZoObjectBase* function, int32_t argc, RValue* args);
// 1 without a call when fn is not a function object, else as JS_Call.
int32_t JS_CallIfCallable(ZoObjectBase* self, RValue* result, const RValue* fn, int32_t argc, RValue* args);
// Getter call of an accessor pair value (no arguments).
void JS_CallMethod(ZoObjectBase* self, RValue* result, const RValue* accessor);
// Setter call of an accessor pair value with one argument.
void JS_CallValue(ZoObjectBase* self, const RValue* value, const RValue* accessor);
void JS_CreateArgumentsObject(RValue* out, ZoObjectBase* function, int32_t argc, RValue* args, bool strict);
bool JS_Arguments_GetOwnProperty(ZoObjectBase* object, RValue* out, const char* name);
// Construct hooks: the function being constructed is on top of the context stack.
void JS_Function_Construct(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void JS_Builtin_Construct(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);

// ---- Exceptions ----
struct JSExceptionState {
    bool throwInProgress = false;
    RValue thrown = {{0.0}, 0, VALUE_UNDEFINED};
    void* handlingActivation = nullptr;
};
extern JSExceptionState g_JSException;
bool JS_ExceptionPending();
// Throws a copy of v: the nearest handler takes it, or the uncaught report ends the game.
void JS_Throw(const RValue* v);
void JS_FindExceptionHandler();
void JSThrowTypeError(const char* message);
void JSThrowReferenceError(const char* message);
void JSThrowSyntaxError(const char* message);
void JSThrowRangeError(const char* message);
// Forgets the thrown value and the flags (tests, shutdown).
void JS_ResetExceptionState();
// Frees a call record's handler list (the interpreter calls it when a call ends).
void JS_FreeHandlerList(void* list);

// Operator built-ins.
void F_JS_New(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_JS_ScriptRef(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_JS_ThrowValue(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_JS_TryHook(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_JS_TryUnhook(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_JS_FinishCatch(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_JS_FinishFinally(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);

// Registers the operator built-ins in the built-in function table.
void JS_RegisterOperators();
