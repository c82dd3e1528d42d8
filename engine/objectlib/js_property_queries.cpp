// Property queries of Object.prototype, array search, Number as a function
// and the operators that build array literals.
#include "objectlib/js_property_queries.h"

#include <algorithm>
#include <string>

#include "objectlib/js_array.h"
#include "objectlib/js_call.h"
#include "objectlib/js_convert.h"
#include "objectlib/js_error.h"
#include "objectlib/js_object.h"
#include "script/value/ref_array.h"
#include "script/vm/arguments.h"
#include "script/vm/context_stack.h"

namespace js_property_queries_detail {

// The own property of `this` named by argument 0's text, lent; false when
// the name could not be made (an exception may be pending).
bool OwnPropertyOfArgument(int32_t argc, RValue* args, RValue* out) {
    *out = JS_Absent();
    // The output is marked absent before any early return, so a caller that goes on after false
    // still reads a valid kind.
    ZoObjectBase* self = JS_ThisObject();
    if (self == nullptr) return false;
    RValue name = RValue_MakeUndefined();
    const RValue key = argc > 0 ? args[0] : RValue_MakeUndefined();
    // A conversion that reports success but yields no text also counts as a failure.
    if (F_JS_ToString(&name, &key) != JS_STATUS_OK || RValue_GetString(&name) == nullptr) {
        RValue_Release(&name);
        return false;
    }
    JS_GetOwnProperty(self, out, RValue_GetString(&name));
    // The text is borrowed from name, so name is released only after the lookup has used it.
    RValue_Release(&name);
    return true;
}

// The element store of `this` for an Array method, else TypeError.
ZoObjectBase* ThisArrayStore(const char* method) {
    ZoObjectBase* store = JS_ArrayStore(JS_ThisObject());
    if (store == nullptr) {
        std::string message = std::string("Array.prototype.") + method + " called on an object that is not an Array";
        // Throwing does not leave the function: null is still returned, and callers must test for
        // it and end.
        JSThrowTypeError(message.c_str());
    }
    return store;
}

// Reads from the flat block when there is one, otherwise through SlotCell. The result is a plain
// copy that takes no ownership, so it is compared but not released. The index must lie below
// m_numSlots.
RValue CellAt(ZoObjectBase* store, int32_t i) {
    return store->m_slots != nullptr ? store->m_slots[i] : *store->SlotCell(i);
}

// Strict equality with the common case (two reals) decided inline.
bool SameElement(const RValue& search, const RValue& element) {
    // Two NaN values compare unequal here, so a search for NaN finds nothing.
    if (search.Kind() == VALUE_REAL && element.Kind() == VALUE_REAL) return search.val == element.val;
    return JS_StrictEquals(&search, &element);
}

}  // namespace js_property_queries_detail

using namespace js_property_queries_detail;

void JS_Object_HasOwnProperty(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    RValue v;
    // False without a pending exception does not end the call: v is then absent and the answer is
    // false.
    if (!OwnPropertyOfArgument(argc, args, &v) && JS_ExceptionPending()) return;
    // Only an unset kind means absent, so an own property that holds undefined still counts.
    RValue_SetBool(result, v.Kind() != VALUE_UNSET);
}

void JS_Object_IsPrototypeOf(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    ZoObjectBase* self = JS_ThisObject();
    bool found = false;
    if (argc > 0 && args[0].Kind() == VALUE_OBJECT && args[0].pObj != nullptr) {
        // The walk starts at the argument's prototype and not at the argument, so an object is not
        // reported as its own prototype. It ends at the null that closes the chain.
        for (ZoObjectBase* o = args[0].pObj->m_pPrototype; o != nullptr; o = o->m_pPrototype) {
            if (o == self) {
                found = true;
                break;
            }
        }
    }
    RValue_SetBool(result, found);
}

void JS_Object_PropertyIsEnumerable(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    RValue v;
    if (!OwnPropertyOfArgument(argc, args, &v) && JS_ExceptionPending()) return;
    const bool present = v.Kind() != VALUE_UNSET && v.Kind() != VALUE_UNDEFINED;
    // The attribute bits travel in the flags of the lent value, so no second lookup is needed.
    RValue_SetReal(result, present && (v.flags & JS_ATTR_ENUMERABLE) != 0 ? 1.0 : 0.0);
}

void JS_Array_IndexOf(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    ZoObjectBase* store = ThisArrayStore("indexOf");
    if (store == nullptr) return;
    // The answer is -1 until a match overwrites it, which lets an empty store or an exhausted loop
    // simply return.
    RValue_SetReal(result, -1.0);
    const uint32_t n = static_cast<uint32_t>(store->m_numSlots);
    if (n == 0) return;
    // Without an argument the search is for undefined.
    const RValue search = argc > 0 ? args[0] : RValue_MakeUndefined();
    const uint32_t k = argc >= 2 ? static_cast<uint32_t>(ZoGetInt32(args, 1)) : 0;
    for (uint32_t i = k; i < n; ++i) {
        const RValue element = CellAt(store, static_cast<int32_t>(i));
        if (SameElement(search, element)) {
            RValue_SetReal(result, static_cast<double>(i));
            return;
        }
    }
}

void JS_Array_LastIndexOf(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    ZoObjectBase* store = ThisArrayStore("lastIndexOf");
    if (store == nullptr) return;
    RValue_SetReal(result, -1.0);
    const int64_t n = store->m_numSlots;
    if (n == 0) return;
    const RValue search = argc > 0 ? args[0] : RValue_MakeUndefined();
    int64_t k = n - 1;
    if (argc >= 2) {
        k = ZoGetInt32(args, 1);
        if (k < 0) return;
        // A start past the end is pulled back to the last element: with 5 elements, 9 becomes 4.
        k = std::min(k, n - 1);
    }
    // The index is signed and 64 bits wide, so counting down past 0 reaches -1 and ends the loop.
    for (int64_t i = k; i >= 0; --i) {
        const RValue element = CellAt(store, static_cast<int32_t>(i));
        if (SameElement(search, element)) {
            RValue_SetReal(result, static_cast<double>(i));
            return;
        }
    }
}

void JS_Number_Call(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    if (argc < 1) {
        RValue_SetReal(result, 0.0);
        return;
    }
    RValue n = RValue_MakeReal(0.0);
    const int32_t status = F_JS_ToNumber(&n, &args[0]);
    // Pending means an exception is already on its way, so no second one is thrown over it. Both
    // failure paths leave result as it was.
    if (status == JS_STATUS_PENDING) return;
    if (status != JS_STATUS_OK) {
        JSThrowTypeError("Could not convert to a number");
        return;
    }
    RValue_SetReal(result, n.val);
}

void F_JS_NewArray(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    const uint32_t n = static_cast<uint32_t>(std::max(argc, 0));
    RValue a = RValue_MakeUndefined();
    // At least 8 cells are asked for even when the literal is shorter. A literal of 3 elements
    // asks for 8, and m_numSlots is then set to 3.
    if (!JS_NewArrayObject(&a, std::max<uint32_t>(n, 8))) {
        JSThrowRangeError("Invalid array length");
        return;
    }
    ZoObjectBase* store = JS_ArrayStore(a.pObj);
    store->m_numSlots = static_cast<int32_t>(n);
    // Push and pop must stay paired, so the loop between them has no early return.
    ContextStack_Push(store);
    for (uint32_t i = 0; i < n; ++i) {
        RValue* cell = store->SlotCell(static_cast<int32_t>(i));
        RValue copy;
        // The argument is copied before the cell is released, and the copy then passes to the
        // cell, so it is not released here.
        copy.CopyFrom(args[i]);
        RValue_Release(cell);
        *cell = copy;
        // The element gets the full attributes, whatever flags its source value carried.
        cell->flags = JS_ATTR_ALL;
    }
    ContextStack_Pop();
    // The old result is dropped only now, so a failed creation above leaves it untouched.
    RValue_Release(result);
    *result = a;
}

void F_JS_NewLWLArray(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    RValue_Release(result);
    result->pRefArray = RefArray_Create(result);
    result->flags = 0;
    // The kind must be set before the loop, since RefArray_SetValue receives result itself as the
    // array to fill.
    result->kind = VALUE_ARRAY;
    ContextStack_Push(nullptr);
    for (int32_t i = 0; i < argc; ++i) RefArray_SetValue(result, &args[i], i);
    ContextStack_Pop();
}
