// ds_map_secure_save, ds_map_secure_load and their buffer forms.
#include "data/ds_builtins.h"
#include "data/secure_map_file.h"
#include "script/vm/arguments.h"

void F_DsMapSecureSave(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    RValue_SetReal(result, DsSecure_Save(ZoGetInt32(args, 0), ZoGetString(args, 1)));
}

void F_DsMapSecureLoad(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    RValue_SetReal(result, DsSecure_Load(ZoGetString(args, 0)));
}

void F_DsMapSecureSaveBuffer(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    RValue_SetReal(result, DsSecure_SaveBuffer(ZoGetInt32(args, 0), ZoGetInt32(args, 1)));
}

void F_DsMapSecureLoadBuffer(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    RValue_SetReal(result, DsSecure_LoadBuffer(ZoGetInt32(args, 0)));
}

namespace builtins_ds_map_secure_detail {
constexpr BuiltinRegistration kRows[] = {
    {"ds_map_secure_save", F_DsMapSecureSave, 2, 1},
    {"ds_map_secure_load", F_DsMapSecureLoad, 1, 1},
    {"ds_map_secure_save_buffer", F_DsMapSecureSaveBuffer, 2, 1},
    {"ds_map_secure_load_buffer", F_DsMapSecureLoadBuffer, 1, 1},
};
}  // namespace builtins_ds_map_secure_detail

const BuiltinRegistration* DS_MapSecureBuiltins(int32_t* count) {
    namespace d = builtins_ds_map_secure_detail;
    *count = static_cast<int32_t>(sizeof d::kRows / sizeof d::kRows[0]);
    return d::kRows;
}
