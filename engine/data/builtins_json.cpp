// json_encode and json_decode.
#include "base/memory_manager.h"
#include "data/ds_builtins.h"
#include "data/json_codec.h"
#include "script/vm/arguments.h"

// Converts a map id to JSON text and JSON back to an id, and registers both directions. The
// encoder's text is owned here and freed only after the result is set; a null text becomes an
// empty string.
void F_JsonEncode(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    char* text = Json_EncodeMap(ZoGetInt32(args, 0));
    RValue_SetString(result, text ? text : "");
    MemFree(text);
}

void F_JsonDecode(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    const char* text = RValue_GetString(&args[0]);
    // An argument without string text is read as a number instead.
    int32_t id = text ? Json_DecodeText(text) : Json_DecodeReal(ZoGetReal(args, 0));
    RValue_SetReal(result, id);
}

namespace builtins_json_detail {
constexpr BuiltinRegistration kRows[] = {
    {"json_encode", F_JsonEncode, 1, 0},
    {"json_decode", F_JsonDecode, 1, 0},
};
}  // namespace builtins_json_detail

void InitJsonFunctions() {
    namespace d = builtins_json_detail;
    Function_AddTable(d::kRows, static_cast<int32_t>(sizeof d::kRows / sizeof d::kRows[0]));
}
