// cloud_file_save, cloud_string_save and cloud_synchronise.
#include "script/vm/arguments.h"
#include "script/vm/runtime_error.h"
#include "services/cloud_files.h"
#include "services/zoko_builtins.h"

namespace builtins_cloud_detail {

// Two arguments, at least one of them a string (the other is taken as text).
bool Checked(int32_t argc, const RValue* args) {
    // The count is tested first because the next test reads both args[0] and args[1], which exist
    // only when two arguments were passed.
    if (argc != 2) {
        Error_ShowRuntime("Illegal argument count", false);
        return false;
    }
    // One string is enough: ("a.sav", 5) passes and the 5 is read as text, while (3, 5) is
    // rejected.
    if (args[0].Kind() != VALUE_STRING && args[1].Kind() != VALUE_STRING) {
        Error_ShowRuntime("Illegal argument type", false);
        return false;
    }
    return true;
}

}  // namespace builtins_cloud_detail

void F_CloudFileSave(RValue* r, CInstance*, CInstance*, int32_t argc, RValue* a) {
    // The 0 is stored before the checks, so a rejected call still has a defined result.
    RValue_SetReal(r, 0.0);
    if (!builtins_cloud_detail::Checked(argc, a)) return;
    RValue_SetReal(r, Cloud_SaveFile(ZoGetString(a, 0), ZoGetString(a, 1)));
}

void F_CloudStringSave(RValue* r, CInstance*, CInstance*, int32_t argc, RValue* a) {
    RValue_SetReal(r, 0.0);
    if (!builtins_cloud_detail::Checked(argc, a)) return;
    RValue_SetReal(r, Cloud_SaveString(ZoGetString(a, 0), ZoGetString(a, 1)));
}

// The arguments are ignored and not counted, so extra ones raise no error.
void F_CloudSynchronise(RValue* r, CInstance*, CInstance*, int32_t, RValue*) { RValue_SetReal(r, Cloud_Synchronise()); }
