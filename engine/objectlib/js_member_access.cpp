// Member and element access for the interpreter. See js_member_access.h.
#include "objectlib/js_member_access.h"

#include "objectlib/js_array.h"
#include "objectlib/js_call.h"
#include "objectlib/js_convert.h"
#include "objectlib/js_object.h"
#include "script/value/script_object.h"
#include "script/vm/variable_names.h"

namespace js_member_access_detail {

// Library objects answer through a GetOwnProperty hook on their chain;
// instances and the global variables keep plain slots and have none.
bool IsLibraryObject(ZoObjectBase* object) {
    for (ZoObjectBase* o = object; o != nullptr; o = o->m_pPrototype)
        if (o->m_getOwnProperty != nullptr) return true;
    return false;
}

bool IsAccessor(const RValue* v) {
    return v->Kind() == VALUE_OBJECT && v->pObj != nullptr && v->pObj->m_classKind == OBJECT_KIND_ACCESSOR;
}

// The first set cell of the slot along the prototype chain, or null.
RValue* ChainCell(ZoObjectBase* object, int32_t slot) {
    if (slot < 0) return nullptr;
    for (ZoObjectBase* o = object; o != nullptr; o = o->m_pPrototype) {
        if (o->m_slotMap == nullptr) continue;
        RValue* cell = o->m_slotMap->Find(static_cast<uint32_t>(slot));
        if (cell != nullptr && cell->Kind() != VALUE_UNSET) return cell;
    }
    return nullptr;
}

}  // namespace js_member_access_detail

bool JS_Member_Get(ZoObjectBase* object, int32_t slot, const char* name, RValue* out) {
    using namespace js_member_access_detail;
    if (object == nullptr || name == nullptr) return false;
    if (IsLibraryObject(object)) {
        *out = RValue_MakeUndefined();
        JS_Object_GetCopy(object, out, name);
        return true;
    }
    // A plain-slot object (an instance's built-in variables) may still hold
    // an accessor: it runs with the object as this.
    RValue* cell = ChainCell(object, slot);
    if (cell == nullptr || !IsAccessor(cell)) return false;
    const RValue pair = *cell;
    *out = RValue_MakeUndefined();
    JS_CallMethod(object, out, &pair);
    return true;
}

bool JS_Member_GetElement(ZoObjectBase* object, const RValue* key, RValue* out) {
    using namespace js_member_access_detail;
    if (object == nullptr || !IsLibraryObject(object)) return false;
    *out = RValue_MakeUndefined();
    // Number keys index an Array's elements directly; other keys ("length",
    // "1" as text) are property names, which the Array's hook also answers.
    const uint32_t k = key->Kind();
    if (JS_IsArrayObject(object) && (k == VALUE_REAL || k == VALUE_INT32 || k == VALUE_INT64)) {
        RValue container;
        container.pObj = object;
        container.flags = 0;
        container.kind = VALUE_OBJECT;
        JS_Array_GetElement(&container, key, out);
        return true;
    }
    RValue name = RValue_MakeUndefined();
    if (F_JS_ToString(&name, key) == JS_STATUS_OK && RValue_GetString(&name) != nullptr)
        JS_Object_GetCopy(object, out, RValue_GetString(&name));
    RValue_Release(&name);
    return true;
}

bool JS_Member_Put(ZoObjectBase* object, int32_t slot, const char* name, const RValue* value) {
    using namespace js_member_access_detail;
    if (object == nullptr || name == nullptr) return false;
    if (IsLibraryObject(object)) {
        JS_Object_Put(object, value, name, false);
        return true;
    }
    if (slot < 0) slot = Variable_FindSlot(object, name);
    RValue* cell = ChainCell(object, slot);
    if (cell == nullptr || !IsAccessor(cell)) return false;
    const RValue pair = *cell;
    JS_CallValue(object, value, &pair);
    return true;
}

int32_t JS_Member_ToObject(RValue* out, const RValue* v) {
    switch (v->Kind()) {
        case VALUE_REAL:
        case VALUE_STRING:
        case VALUE_INT32:
        case VALUE_INT64:
        case VALUE_BOOL: return F_JS_ToObject(out, v);
        default: return JS_STATUS_FAILED;
    }
}
