// Shared pieces of the layer built-ins.
#include "room/builtins_layer_support.h"

#include <cstdio>

#include "base/console.h"
#include "room/layer_manager.h"
#include "script/vm/runtime_error.h"

namespace layer_builtins {

void ShowError(const char* text) { Error_Show(text, false); }

// The text goes through "%s", so a percent sign in it is printed and not taken as a format.
void DebugLine(const char* text) { g_pDebugConsole->Output("%s", text); }

bool CountIs(const char* name, int32_t argc, int32_t wanted) {
    if (argc == wanted) return true;
    // A longer message would be cut at 127 characters, never written past the buffer.
    char message[128];
    std::snprintf(message, sizeof message, "%s() - wrong number of arguments", name);
    ShowError(message);
    return false;
}

bool CountIsOr(const char* message, int32_t argc, int32_t wanted) {
    if (argc == wanted) return true;
    ShowError(message);
    return false;
}

// The room is asked for on each call and not kept, so a new target applies from the next built-in
// on.
CRoom* Target() { return CLayerManager::GetTargetRoom(); }

CLayer* LayerArg(CRoom* room, const RValue* a, int32_t index) {
    if (room == nullptr) return nullptr;
    // The kind of the value decides, not its content: the string "12" is looked up as a name, the
    // number 12 as an id.
    if (a[index].Kind() == VALUE_STRING) return CLayerManager::GetLayerFromName(room, ZoGetString(a, index));
    return CLayerManager::GetLayerFromID(room, ZoGetInt32(a, index));
}

}  // namespace layer_builtins
