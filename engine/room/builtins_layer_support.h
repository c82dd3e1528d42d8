// Shared pieces of the layer built-ins: results, the argument-count check,
// the two report channels, and the layer and element arguments. Only the
// builtins_layer*.cpp files of this folder include it.
#pragma once
#include <cstdint>

#include "room/layer_commands.h"
#include "room/layer_types.h"
#include "script/value/rvalue.h"
#include "script/vm/arguments.h"

struct CInstance;
struct CRoom;

#define LAYER_BUILTIN(fn)                                                                                    \
    void fn([[maybe_unused]] RValue* r, [[maybe_unused]] CInstance* self, CInstance*,                     \
            [[maybe_unused]] int32_t argc, [[maybe_unused]] RValue* a)

namespace layer_builtins {

inline void Real(RValue* r, double v) { RValue_SetReal(r, v); }

// Through the error routine (not fatal).
void ShowError(const char* text);
// A line on the debug console, as given.
void DebugLine(const char* text);
// argc == wanted, else "<name>() - wrong number of arguments" is shown.
bool CountIs(const char* name, int32_t argc, int32_t wanted);
// argc == wanted, else the message is shown as given.
bool CountIsOr(const char* message, int32_t argc, int32_t wanted);

// The room the layer built-ins act on (null when there is none).
CRoom* Target();
// A string argument names a layer (case ignored), any other is a layer id.
CLayer* LayerArg(CRoom* room, const RValue* a, int32_t index);
// The element with the id of argument `index` when it is of the kind.
template <typename T>
T* ElementArg(CRoom* room, const RValue* a, int32_t index, int32_t kind);

}  // namespace layer_builtins

template <typename T>
T* layer_builtins::ElementArg(CRoom* room, const RValue* a, int32_t index, int32_t kind) {
    return static_cast<T*>(Layer_FindElementOfKind(room, ZoGetInt32(a, index), kind));
}
