// Makers of the library's objects: plain objects, function objects,
// accessor pairs, and the operator built-ins that build object literals.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "base/memory_manager.h"
#include "objectlib/js_for_in.h"
#include "objectlib/js_call.h"
#include "objectlib/js_convert.h"
#include "objectlib/js_object.h"
#include "script/vm/context_stack.h"
#include "script/vm/variable_names.h"

namespace js_object_makers_detail {

void SetLength(ZoObjectBase* f, int32_t length) { f->AddReal("length", static_cast<double>(length), 0); }

void SetCallback(ZoObjectBase* f, TVariableCallback callback) {
    RValue* cell = f->FindOrAllocSlotByName("[[Call_Cpp_Builtin]]");
    RValue_Release(cell);
    cell->ptr = reinterpret_cast<void*>(callback);
    cell->flags = 0;
    cell->kind = VALUE_PTR;
}

CScriptRef* NewScriptRefObject() {
    RValue v;
    RValue_NewScriptRef(&v);
    return static_cast<CScriptRef*>(v.pObj);
}

void SetAccessorSlot(ZoObjectBase* pair, int32_t id, ZoObjectBase* function) {
    RValue* cell = pair->FindOrAllocSlot(id);
    RValue_Release(cell);
    cell->pObj = function;
    cell->flags = 0;
    cell->kind = VALUE_ACCESSOR;
}

// The global built-in variables, sorted for a binary search.
const char* const kGlobalBuiltins[] = {
    "application_surface", "argument", "argument0", "argument1", "argument10", "argument11", "argument12",
    "argument13", "argument14", "argument15", "argument2", "argument3", "argument4", "argument5", "argument6",
    "argument7", "argument8", "argument9", "argument_count", "argument_relative", "async_load", "background_alpha",
    "background_blend", "background_color", "background_colour", "background_foreground", "background_height",
    "background_hspeed", "background_htiled", "background_index", "background_showcolor", "background_showcolour",
    "background_visible", "background_vspeed", "background_vtiled", "background_width", "background_x",
    "background_xscale", "background_y", "background_yscale", "browser_height", "browser_width", "caption_health",
    "caption_lives", "caption_score", "current_day", "current_hour", "current_minute", "current_month",
    "current_second", "current_time", "current_weekday", "current_year", "cursor_sprite", "debug_mode", "delta_time",
    "display_aa", "error_last", "error_occurred", "event_action", "event_number", "event_object", "event_type", "fps",
    "fps_real", "game_display_name", "game_id", "game_project_name", "game_save_id", "health", "instance_count",
    "instance_id", "keyboard_key", "keyboard_lastchar", "keyboard_lastkey", "keyboard_string", "lives",
    "loomwright_version", "mouse_button", "mouse_lastbutton", "mouse_x", "mouse_y", "os_browser", "os_device",
    "os_type", "os_version", "pointer_invalid", "pointer_null", "program_directory", "room", "room_caption",
    "room_first", "room_height", "room_last", "room_persistent", "room_speed", "room_width", "score", "show_health",
    "show_lives", "show_score", "temp_directory", "transition_color", "transition_kind", "transition_steps",
    "undefined", "view_angle", "view_camera", "view_current", "view_enabled", "view_hborder", "view_hport",
    "view_hspeed", "view_hview", "view_object", "view_surface_id", "view_vborder", "view_visible", "view_vspeed",
    "view_wport", "view_wview", "view_xport", "view_xview", "view_yport", "view_yview",
};

}  // namespace js_object_makers_detail

void JS_StandardObject(RValue* out) {
    // Without a slot array: every property lives in the slot map, where
    // enumeration finds it.
    out->pObj = AllocateObject(static_cast<uint32_t>(Variable_InstanceNameCount()), VALUE_UNSET, false);
    out->kind = VALUE_OBJECT;
    ZoObjectBase* o = out->pObj;
    o->m_pPrototype = g_JSLibrary.objectPrototype;
    o->m_class = "Object";
    o->m_flags |= OBJECT_FLAG_EXTENSIBLE;
    o->m_getOwnProperty = JS_Object_GetOwnProperty;
    o->m_deleteProperty = JS_Object_Delete;
    o->m_defineProperty = JS_Object_DefineOwnProperty;
    out->flags = 0;
}

void JS_StandardFunction(RValue* out) {
    RValue_NewScriptRef(out);
    ZoObjectBase* o = out->pObj;
    o->m_pPrototype = g_JSLibrary.functionPrototype;
    o->m_class = "Function";
    o->m_flags |= OBJECT_FLAG_EXTENSIBLE;
    o->m_classKind = OBJECT_KIND_SCRIPTREF;
    o->m_getOwnProperty = JS_Object_GetOwnProperty;
    o->m_deleteProperty = JS_Object_Delete;
    o->m_defineProperty = JS_Object_DefineOwnProperty;
    out->flags = 0;
}

ZoObjectBase* JS_NewAccessorPair() {
    ZoObjectBase* pair = AllocateObject(2, VALUE_UNSET, false);
    pair->m_classKind = OBJECT_KIND_ACCESSOR;
    pair->m_pPrototype = nullptr;
    pair->m_class = nullptr;
    return pair;
}

ZoObjectBase* JS_NewVariableAccessor(TVariableCallback getter, TVariableCallback setter) {
    using namespace js_object_makers_detail;
    ZoObjectBase* pair = JS_NewAccessorPair();
    if (getter != nullptr) SetAccessorSlot(pair, JS_SLOT_GETTER, JS_NewBuiltinFunction(getter, 0));
    if (setter != nullptr) SetAccessorSlot(pair, JS_SLOT_SETTER, JS_NewBuiltinFunction(setter, 1));
    return pair;
}

ZoObjectBase* JS_NewFunctionAccessor(TNativeFunction getter, TNativeFunction setter) {
    using namespace js_object_makers_detail;
    ZoObjectBase* pair = JS_NewAccessorPair();
    SetAccessorSlot(pair, JS_SLOT_GETTER, JS_NewNativeFunction(getter, 0));
    SetAccessorSlot(pair, JS_SLOT_SETTER, JS_NewNativeFunction(setter, 0));
    return pair;
}

CScriptRef* JS_NewBuiltinFunction(TVariableCallback callback, int32_t length) {
    using namespace js_object_makers_detail;
    CScriptRef* f = NewScriptRefObject();
    f->m_classKind = OBJECT_KIND_SCRIPTREF;
    SetCallback(f, callback);
    f->m_pHasInstance = JS_HasInstanceHook;
    f->m_pConstruct = JS_Builtin_Construct;
    SetLength(f, length);
    return f;
}

CScriptRef* JS_NewNativeFunction(TNativeFunction native, int32_t length) {
    RValue v;
    JS_StandardFunction(&v);
    auto* f = static_cast<CScriptRef*>(v.pObj);
    f->m_pNative = native;
    f->m_pHasInstance = JS_HasInstanceHook;
    js_object_makers_detail::SetLength(f, length);
    return f;
}

bool JS_IsGlobalBuiltinVariable(const char* name) {
    using namespace js_object_makers_detail;
    if (name == nullptr) return false;
    return std::binary_search(std::begin(kGlobalBuiltins), std::end(kGlobalBuiltins), name,
                              [](const char* a, const char* b) { return std::strcmp(a, b) < 0; });
}

void F_JS_NewObject(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    RValue obj;
    JS_StandardObject(&obj);
    ZoObjectBase* o = obj.pObj;
    ContextStack_Push(o);
    for (int32_t k = 0; 2 * k + 1 < argc; ++k) {
        const char* name = RValue_GetString(&args[2 * k]);
        if (name == nullptr) continue;
        RValue* cell = o->SlotCell(Variable_FindOrAddSlot(o, name));
        RValue copy;
        copy.CopyFrom(args[2 * k + 1]);
        RValue_Release(cell);
        *cell = copy;
        cell->flags = JS_ATTR_ALL;
    }
    ContextStack_Pop();
    RValue_Release(result);
    *result = obj;
}

void F_JS_NewProperty(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    using namespace js_object_makers_detail;
    ZoObjectBase* pair = JS_NewAccessorPair();
    // A missing argument leaves its function out.
    if (argc > 1 && args[1].Kind() == VALUE_OBJECT) SetAccessorSlot(pair, JS_SLOT_GETTER, args[1].pObj);
    if (argc > 0 && args[0].Kind() == VALUE_OBJECT) SetAccessorSlot(pair, JS_SLOT_SETTER, args[0].pObj);
    RValue_Release(result);
    result->pObj = pair;
    result->flags = 0;
    result->kind = VALUE_OBJECT;
}

char* JS_DumpObject(ZoObjectBase* object) {
    StringBuilder text;
    ForInIterator it;
    JS_ForInIterator_Init(&it, object, 1);
    it.follow = 1;
    RValue name = RValue_MakeUndefined();
    while (JS_ForInIterator_Next(&it, &name)) {
        RValue value;
        JS_GetProperty(object, &value, RValue_GetString(&name));
        text.AppendCString(RValue_GetString(&name));
        text.AppendCString(" = ");
        text.AppendValue(&value);
        text.AppendCString("\n");
        RValue_Release(&name);
    }
    JS_ForInIterator_Free(&it);
    return String_Duplicate(text.Text());
}
