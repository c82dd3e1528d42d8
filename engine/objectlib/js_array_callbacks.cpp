// Array.prototype methods that call a function for the elements: every,
// some, forEach, map, filter, reduce and reduceRight. They walk the element
// store of an Array directly; the callback may change the array, so every
// cell is looked up again after each call.
#include "objectlib/js_array_methods.h"

#include <cstdio>
#include <string>

#include "objectlib/js_array.h"
#include "objectlib/js_call.h"
#include "objectlib/js_convert.h"
#include "objectlib/js_error.h"
#include "objectlib/js_object.h"
#include "script/vm/runtime_error.h"

namespace js_array_callbacks_detail {

// Runs the callback methods through two loops, one shared by every, some, forEach, map and filter
// and selected by this enum, the other shared by both directions of reduce. Each loop first makes
// sure that `this` has an element store and then that argument 0 is a function; otherwise a
// TypeError is thrown and the result is left alone. The element count is fixed at the start, and
// absent cells never reach the callback. A pending exception from a call ends the loop, so map and
// filter can leave a partly filled array in the result.
enum class Walk { Every, Some, ForEach, Map, Filter };

bool KnownKind(uint32_t k) {
    return k == VALUE_REAL || k == VALUE_STRING || k == VALUE_UNDEFINED || k == VALUE_INT32 || k == VALUE_INT64 ||
           k == VALUE_NULL || k == VALUE_BOOL || k == VALUE_OBJECT;
}

// The callback (argument 0) when it is a function object, else null after the TypeError.
ZoObjectBase* Callback(int32_t argc, RValue* args, const char* method) {
    if (argc > 0 && args[0].Kind() == VALUE_OBJECT && args[0].pObj != nullptr &&
        args[0].pObj->m_classKind == OBJECT_KIND_SCRIPTREF)
        return args[0].pObj;
    // A kind that KnownKind rejects is reported by number before the TypeError; an unset argument
    // gets the TypeError alone.
    if (argc > 0 && args[0].Kind() != VALUE_UNSET && !KnownKind(args[0].Kind()))
        VM_Error("unhandled type for JS_IsCallable %d", static_cast<int32_t>(args[0].Kind()));
    const std::string message = std::string("Could not call comparison function from Array.prototype.") + method;
    JSThrowTypeError(message.c_str());
    return nullptr;
}

ZoObjectBase* Store(const char* method) {
    ZoObjectBase* store = JS_ArrayStore(JS_ThisObject());
    if (store == nullptr) {
        const std::string message = std::string("Array.prototype.") + method + " called on an object that is not an Array";
        JSThrowTypeError(message.c_str());
    }
    return store;
}

// Cell i while the store still has it and it holds a value.
bool PresentCell(ZoObjectBase* store, int64_t i, RValue* out) {
    // The bound is the store's present count, not the one the walk began with, because the
    // callback may have shortened the array since.
    if (i < 0 || i >= store->m_numSlots) return false;
    *out = *store->SlotCell(static_cast<int32_t>(i));
    return out->Kind() != VALUE_UNSET;
}

bool Truth(const RValue& v) {
    if (!KnownKind(v.Kind())) {
        VM_Error("unhandled type (%d) for JS_ToBoolean", static_cast<int32_t>(v.Kind()));
        return false;
    }
    return JS_ToBoolean(&v);
}

void PutIndex(ZoObjectBase* array, uint64_t i, const RValue& v) {
    // A 64-bit unsigned number has at most 20 digits, so it fits with its terminating null.
    char name[24];
    std::snprintf(name, sizeof name, "%llu", static_cast<unsigned long long>(i));
    JS_Array_PutProperty(array, &v, name);
}

void RunWalk(Walk kind, const char* method, RValue* result, int32_t argc, RValue* args) {
    ZoObjectBase* self = JS_ThisObject();
    ZoObjectBase* store = Store(method);
    if (store == nullptr) return;
    ZoObjectBase* fn = Callback(argc, args, method);
    if (fn == nullptr) return;
    // A second argument that is not an object is dropped, and JS_Call gets null as the this
    // object.
    ZoObjectBase* thisObject = argc > 1 && args[1].Kind() == VALUE_OBJECT ? args[1].pObj : nullptr;
    RValue made = RValue_MakeUndefined();
    if (kind == Walk::Map || kind == Walk::Filter) JS_NewArrayObject(&made, 0);
    // every starts as false and some as true, the answers they give when they leave the loop
    // early; reaching the end flips them. So every over an empty array is true and some is false.
    switch (kind) {
        case Walk::Every: RValue_SetBool(result, false); break;
        case Walk::Some: RValue_SetBool(result, true); break;
        case Walk::ForEach: RValue_Release(result); break;
        default: RValue_Release(result); *result = made; break;
    }
    // If the callback appends to an array of three, the walk still ends at index 2; if it cuts the
    // array to one, indexes 1 and 2 fail PresentCell and are skipped.
    const int64_t n = store->m_numSlots;
    for (int64_t i = 0; i < n; ++i) {
        RValue cell;
        if (!PresentCell(store, i, &cell)) {
            if (kind == Walk::Map && i < store->m_numSlots) PutIndex(made.pObj, static_cast<uint64_t>(i), cell);
            continue;
        }
        RValue call[3];
        // The argument is a separate copy because the callback may overwrite or remove the cell;
        // the release after the call pairs with it.
        call[0].CopyFrom(cell);
        call[1] = RValue_MakeReal(static_cast<double>(i));
        call[2] = RValue_MakeUndefined();
        call[2].pObj = self;
        call[2].kind = VALUE_OBJECT;
        RValue answer = RValue_MakeUndefined();
        const int32_t status = JS_Call(thisObject, &answer, fn, 3, call);
        RValue_Release(&call[0]);
        if (status == JS_STATUS_PENDING) return;
        if (kind == Walk::Map) {
            PutIndex(made.pObj, static_cast<uint64_t>(i), answer);
        } else if (kind != Walk::ForEach) {
            const bool truth = Truth(answer);
            if (kind == Walk::Every && !truth) {
                RValue_Release(&answer);
                return;
            }
            if (kind == Walk::Some && truth) {
                RValue_Release(&answer);
                return;
            }
            RValue now;
            // The cell is read again after the call, so one the callback removed is left out and
            // one it changed is kept with its new value.
            if (kind == Walk::Filter && truth && PresentCell(store, i, &now)) {
                // Appending at the new array's current count packs the kept values: keeping
                // indexes 0 and 2 of three fills 0 and 1.
                ZoObjectBase* out = JS_ArrayStore(made.pObj);
                PutIndex(made.pObj, static_cast<uint64_t>(out->m_numSlots), now);
            }
        }
        RValue_Release(&answer);
        if (JS_ExceptionPending()) return;
    }
    if (kind == Walk::Every) RValue_SetBool(result, true);
    if (kind == Walk::Some) RValue_SetBool(result, false);
}

void RunReduce(bool right, RValue* result, int32_t argc, RValue* args) {
    const char* method = right ? "reduceRight" : "reduce";
    ZoObjectBase* self = JS_ThisObject();
    ZoObjectBase* store = Store(method);
    if (store == nullptr) return;
    ZoObjectBase* fn = Callback(argc, args, method);
    if (fn == nullptr) return;
    const int64_t n = store->m_numSlots;
    const int64_t step = right ? -1 : 1;
    int64_t i = right ? n - 1 : 0;
    RValue accumulator = RValue_MakeUndefined();
    if (argc >= 2) {
        accumulator.CopyFrom(args[1]);
    } else {
        // Without an initial value the first cell seeds the accumulator; an
        // empty array has none to give.
        if (n == 0) {
            JSThrowTypeError("Reduce of empty array with no initial value");
            return;
        }
        accumulator.CopyFrom(*store->SlotCell(static_cast<int32_t>(i)));
        if (accumulator.Kind() == VALUE_UNSET) accumulator = RValue_MakeUndefined();
        // The seed cell is used up, so the walk starts one step on: for [1, 2, 3] reduce seeds
        // with 1 and calls for indexes 1 and 2, reduceRight seeds with 3 and calls for 1 and 0.
        i += step;
    }
    // Testing both ends lets one loop serve both directions: upward it stops at n, downward at -1.
    for (; i >= 0 && i < n; i += step) {
        RValue cell;
        if (!PresentCell(store, i, &cell)) continue;
        RValue call[4];
        // The accumulator is lent without a copy and released once through its own variable, so of
        // these arguments only the element copy needs a release.
        call[0] = accumulator;
        call[1].CopyFrom(cell);
        call[2] = RValue_MakeReal(static_cast<double>(i));
        call[3] = RValue_MakeUndefined();
        call[3].pObj = self;
        call[3].kind = VALUE_OBJECT;
        RValue answer = RValue_MakeUndefined();
        const int32_t status = JS_Call(nullptr, &answer, fn, 4, call);
        RValue_Release(&call[1]);
        RValue_Release(&accumulator);
        if (status == JS_STATUS_PENDING) return;
        accumulator = answer;
    }
    RValue_Release(result);
    *result = accumulator;
}

}  // namespace js_array_callbacks_detail

using namespace js_array_callbacks_detail;

void JS_ArrayProto_Every(RValue* r, CInstance*, CInstance*, int32_t argc, RValue* args) {
    RunWalk(Walk::Every, "every", r, argc, args);
}
void JS_ArrayProto_Some(RValue* r, CInstance*, CInstance*, int32_t argc, RValue* args) {
    RunWalk(Walk::Some, "some", r, argc, args);
}
void JS_ArrayProto_ForEach(RValue* r, CInstance*, CInstance*, int32_t argc, RValue* args) {
    RunWalk(Walk::ForEach, "forEach", r, argc, args);
}
void JS_ArrayProto_Map(RValue* r, CInstance*, CInstance*, int32_t argc, RValue* args) {
    RunWalk(Walk::Map, "map", r, argc, args);
}
void JS_ArrayProto_Filter(RValue* r, CInstance*, CInstance*, int32_t argc, RValue* args) {
    RunWalk(Walk::Filter, "filter", r, argc, args);
}
void JS_ArrayProto_Reduce(RValue* r, CInstance*, CInstance*, int32_t argc, RValue* args) { RunReduce(false, r, argc, args); }
// With an initial value given, the cells of [1, 2, 3] arrive as 3, 2, 1 at indexes 2, 1, 0.
void JS_ArrayProto_ReduceRight(RValue* r, CInstance*, CInstance*, int32_t argc, RValue* args) {
    RunReduce(true, r, argc, args);
}
