// ini_* built-ins over the one open INI.
#include <iterator>
#include <string>

#include "base/memory_manager.h"
#include "data/file_builtins.h"
#include "data/ini_current.h"
#include "script/vm/arguments.h"

namespace builtins_ini_detail {

// Passes ini_* script calls on to the Ini_* functions, which share one current INI; that is why
// only section, key and value appear as arguments and no id does. A script opens from a file or a
// string, reads and edits, then closes, and the close hands back a text. Queries that cannot be
// answered leave the result untouched instead of storing a made-up value.
void Open(RValue*, CInstance*, CInstance*, int32_t, RValue* a) { Ini_Open(RValue_GetString(&a[0])); }
void OpenFromString(RValue*, CInstance*, CInstance*, int32_t, RValue* a) { Ini_OpenFromString(RValue_GetString(&a[0])); }
void Close(RValue* r, CInstance*, CInstance*, int32_t, RValue*) { RValue_SetString(r, Ini_Close().c_str()); }

void ReadString(RValue* r, CInstance*, CInstance*, int32_t, RValue* a) {
    std::string value;
    bool found = false;
    // Two kinds of miss are kept apart: a false return ends the call without using the default,
    // while true with `found` unset goes on to the default below.
    if (!Ini_ReadString(ZoGetString(a, 0), ZoGetString(a, 1), &value, &found)) return;
    if (found) {
        RValue_SetString(r, value.c_str());
        return;
    }
    // The default may be of any kind and is printed to text first, so a numeric default still
    // comes back as a string. The new text is owned here and freed once the result is set.
    char* text = RValue_PrintToNewText(&a[2]);
    RValue_SetString(r, text ? text : "");
    MemFree(text);
}
void ReadReal(RValue* r, CInstance*, CInstance*, int32_t, RValue* a) {
    // Here the default travels down into Ini_ReadReal, so the result is set on every call, unlike
    // in ReadString.
    RValue_SetReal(r, Ini_ReadReal(ZoGetString(a, 0), ZoGetString(a, 1), ZoGetReal(a, 2)));
}
void WriteString(RValue*, CInstance*, CInstance*, int32_t, RValue* a) {
    Ini_WriteString(ZoGetString(a, 0), ZoGetString(a, 1), ZoGetString(a, 2));
}
void WriteReal(RValue*, CInstance*, CInstance*, int32_t, RValue* a) {
    Ini_WriteReal(ZoGetString(a, 0), ZoGetString(a, 1), ZoGetReal(a, 2));
}
void KeyExists(RValue* r, CInstance*, CInstance*, int32_t, RValue* a) {
    int v = Ini_KeyExists(ZoGetString(a, 0), ZoGetString(a, 1));
    // A negative answer stores nothing; 0 and above go to the script as a real.
    if (v >= 0) RValue_SetReal(r, v);
}
void SectionExists(RValue* r, CInstance*, CInstance*, int32_t, RValue* a) {
    int v = Ini_SectionExists(ZoGetString(a, 0));
    if (v >= 0) RValue_SetReal(r, v);
}
void KeyDelete(RValue*, CInstance*, CInstance*, int32_t, RValue* a) { Ini_KeyDelete(ZoGetString(a, 0), ZoGetString(a, 1)); }
void SectionDelete(RValue*, CInstance*, CInstance*, int32_t, RValue* a) { Ini_SectionDelete(ZoGetString(a, 0)); }

constexpr BuiltinRegistration kIni[] = {
    {"ini_open_from_string", OpenFromString, 1, 0},
    {"ini_open", Open, 1, 0},
    {"ini_close", Close, 0, 0},
    {"ini_read_string", ReadString, 3, 0},
    {"ini_read_real", ReadReal, 3, 0},
    {"ini_write_string", WriteString, 3, 0},
    {"ini_write_real", WriteReal, 3, 0},
    {"ini_key_exists", KeyExists, 2, 0},
    {"ini_section_exists", SectionExists, 1, 0},
    {"ini_key_delete", KeyDelete, 2, 0},
    {"ini_section_delete", SectionDelete, 1, 0},
};

}  // namespace builtins_ini_detail

const BuiltinRegistration* File_IniBuiltins(int32_t* count) {
    *count = static_cast<int32_t>(std::size(builtins_ini_detail::kIni));
    return builtins_ini_detail::kIni;
}
