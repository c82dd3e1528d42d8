// Array.prototype conversion, stack, slicing and sorting methods. Most are
// generic: they reach elements by name and work on any object with a
// numeric "length"; unshift and sort work on an Array's element store.
#include "objectlib/js_array_methods.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "base/memory_manager.h"
#include "objectlib/js_array.h"
#include "objectlib/js_call.h"
#include "objectlib/js_convert.h"
#include "objectlib/js_error.h"
#include "objectlib/js_object.h"
#include "objectlib/js_object_functions.h"
#include "script/vm/arguments.h"
#include "script/vm/context_stack.h"
#include "script/vm/runtime_error.h"

namespace js_array_methods_detail {

// Turns element indexes into decimal property names for the generic methods, which get, put, test
// and delete by name and so can tell a hole from a stored undefined. unshift and sort work on the
// cells themselves, while concat and a push of one value use the store when the object has one. A
// generic method reads the length once, works with that number, and writes a changed length after
// the elements are in place. Conversions, property access and calls may run script, so their
// status or a pending exception decides whether a method goes on.
struct Name {
    // Fifteen digits fit beside the terminating null; the largest index built here is a 32-bit
    // length plus an argument count, which has at most ten.
    char text[16];
    explicit Name(uint64_t i) { std::snprintf(text, sizeof text, "%llu", static_cast<unsigned long long>(i)); }
};

bool IsPrimitiveOrObject(uint32_t k) {
    return k == VALUE_REAL || k == VALUE_STRING || k == VALUE_UNDEFINED || k == VALUE_INT32 || k == VALUE_INT64 ||
           k == VALUE_NULL || k == VALUE_BOOL || k == VALUE_OBJECT;
}

bool IsFunction(const RValue& v) {
    return v.Kind() == VALUE_OBJECT && v.pObj != nullptr && v.pObj->m_classKind == OBJECT_KIND_SCRIPTREF;
}

// "length" of self as an unsigned 32-bit number (runtime error for other kinds).
uint32_t ReadLength(ZoObjectBase* self) {
    RValue v = RValue_MakeUndefined();
    JS_Object_GetCopy(self, &v, "length");
    // A missing length comes back unset and is handed to the conversion as undefined.
    if (v.Kind() == VALUE_UNSET) v = RValue_MakeUndefined();
    const uint32_t n = ZoGetUint32(&v, 0);
    RValue_Release(&v);
    return n;
}

// Element i as the caller's own copy; absent when no object on the chain has it.
RValue GetElement(ZoObjectBase* self, uint64_t i) {
    RValue v = RValue_MakeUndefined();
    // The Name temporary lives until the end of the full expression, so its text is valid
    // throughout the call; a pointer kept from it in a variable would dangle.
    JS_Object_GetCopy(self, &v, Name(i).text);
    return v;
}

bool HasElement(ZoObjectBase* self, uint64_t i) { return JS_HasProperty(self, Name(i).text); }

void PutElement(ZoObjectBase* self, uint64_t i, const RValue& v) {
    // An unset value is stored as undefined, so this method cannot carry a hole over; MoveElement
    // deletes the destination for that. The shallow copy is not released, because the value still
    // belongs to the caller.
    RValue put = v.Kind() == VALUE_UNSET ? RValue_MakeUndefined() : v;
    JS_Object_Put(self, &put, Name(i).text, false);
}

void DeleteElement(ZoObjectBase* self, uint64_t i) {
    RValue result = RValue_MakeUndefined();
    JS_Object_Delete(self, &result, Name(i).text, true);
}

void PutLength(ZoObjectBase* self, double n) {
    const RValue v = RValue_MakeReal(n);
    JS_Object_Put(self, &v, "length", false);
}

// Moves element `from` to `to`: a copy when it exists, else the destination goes.
void MoveElement(ZoObjectBase* self, uint64_t from, uint64_t to) {
    // Testing for presence first keeps a hole a hole: shifting [1, hole, 3] deletes index 0
    // instead of filling it with undefined, then moves 3 to index 1.
    if (HasElement(self, from)) {
        RValue v = GetElement(self, from);
        PutElement(self, to, v);
        RValue_Release(&v);
    } else {
        DeleteElement(self, to);
    }
}

// Defines a copy of v (attributes 7) on an Array result under index n.
void DefineOnResult(ZoObjectBase* result, uint64_t n, RValue v) {
    // v is passed by value, so changing its flags leaves the caller's value as it was.
    v.flags = JS_ATTR_ALL;
    JS_DefineOwnProperty(result, Name(n).text, &v, false);
}

// The element store of `this` for the methods that work on it, else TypeError.
ZoObjectBase* ThisStore(const char* method) {
    ZoObjectBase* store = JS_ArrayStore(JS_ThisObject());
    if (store == nullptr) {
        const std::string message = std::string("Array.prototype.") + method + " called on an object that is not an Array";
        JSThrowTypeError(message.c_str());
    }
    return store;
}

// 0 done, 1 conversion failed, 2 pending. Text of an element for join.
int32_t AppendText(std::string& out, const RValue& v) {
    RValue text = RValue_MakeUndefined();
    const int32_t status = F_JS_ToString(&text, &v);
    if (status == JS_STATUS_OK && RValue_GetString(&text) != nullptr) out += RValue_GetString(&text);
    RValue_Release(&text);
    return status;
}

// join and toLocaleString: `convert` appends one present element's text;
// false ends the method (it has thrown).
template <typename Convert>
bool JoinElements(ZoObjectBase* self, const std::string& separator, std::string& out, Convert convert) {
    const uint32_t len = ReadLength(self);
    bool previousAbsent = false;
    for (uint32_t i = 0; i < len; ++i) {
        // No separator follows an absent element, while undefined and null count as present and
        // merely add no text. With a comma, [1, hole, 3] gives 1,3 and [1, null, 3] gives 1,,3.
        if (i > 0 && !previousAbsent) out += separator;
        RValue v = GetElement(self, i);
        previousAbsent = v.Kind() == VALUE_UNSET;
        if (!previousAbsent && v.Kind() != VALUE_UNDEFINED && v.Kind() != VALUE_NULL && !convert(v)) {
            RValue_Release(&v);
            return false;
        }
        RValue_Release(&v);
        // GetElement does not report an exception raised while reading, so it is asked for here
        // before the next element.
        if (JS_ExceptionPending()) return false;
    }
    return true;
}

using Compare = int32_t (*)(const RValue* a, const RValue* b, const RValue* comparefn);

// Both codes lie outside the comparison results -1, 0 and 1, so QuickSort can pass them up
// unchanged: -4 says an exception is already pending, -5 that a conversion failed and
// JS_ArrayProto_Sort still has to throw.
int32_t SortStatus(int32_t status) { return status == JS_STATUS_PENDING ? -4 : -5; }

int32_t CompareUser(const RValue* a, const RValue* b, const RValue* comparefn) {
    RValue args[2];
    // The elements are copied because the script may overwrite the cells they came from. Both
    // copies are released before the status is tested, so the early returns need no cleanup for
    // them.
    args[0].CopyFrom(*a);
    args[1].CopyFrom(*b);
    RValue result = RValue_MakeUndefined();
    const int32_t status = JS_Call(nullptr, &result, comparefn->pObj, 2, args);
    RValue_Release(&args[0]);
    RValue_Release(&args[1]);
    if (status == JS_STATUS_PENDING || JS_ExceptionPending()) return -4;
    RValue n = RValue_MakeReal(0.0);
    const int32_t converted = F_JS_ToNumber(&n, &result);
    RValue_Release(&result);
    if (converted != JS_STATUS_OK) return SortStatus(converted);
    // A fraction drops to zero here, so a comparison that returns 0.5 counts as equal. The range
    // test below also keeps the cast to a 64-bit integer defined.
    const double d = std::trunc(n.val);
    // NaN and values past the 64-bit range count as equal.
    if (!(d > -9.2e18 && d < 9.2e18)) return 0;
    // Only the low 32 bits decide the sign: 5 gives 1, while 4294967296 has zero there and gives
    // 0.
    const int32_t low = static_cast<int32_t>(static_cast<uint32_t>(static_cast<int64_t>(d)));
    return low < 0 ? -1 : (low > 0 ? 1 : 0);
}

int32_t CompareDefault(const RValue* a, const RValue* b, const RValue*) {
    // Undefined goes behind everything else without being converted. Two undefined values give 1,
    // which QuickSort treats like equal because it acts only on negative results.
    if (a->Kind() == VALUE_UNDEFINED) return 1;
    if (b->Kind() == VALUE_UNDEFINED) return -1;
    RValue ta = RValue_MakeUndefined(), tb = RValue_MakeUndefined();
    int32_t status = F_JS_ToString(&ta, a);
    if (status == JS_STATUS_OK) status = F_JS_ToString(&tb, b);
    int32_t c = 0;
    if (status == JS_STATUS_OK) {
        const char* sa = RValue_GetString(&ta);
        const char* sb = RValue_GetString(&tb);
        // Numbers are ordered by their text, so 10 comes before 9.
        const int r = std::strcmp(sa != nullptr ? sa : "", sb != nullptr ? sb : "");
        c = r < 0 ? -1 : (r > 0 ? 1 : 0);
    } else {
        c = SortStatus(status);
    }
    RValue_Release(&ta);
    RValue_Release(&tb);
    return c;
}

// Quicksort over the store's cells with the middle cell as pivot. Ranges
// wait on a heap stack (left before right, as a recursion would take them),
// so adversarial input cannot exhaust the native stack. The comparison may
// run script code that changes the array: cells are addressed through the
// store each time, and a store that shrank under the sort ends it.
int32_t QuickSort(ZoObjectBase* store, int32_t lo, int32_t hi, Compare compare, const RValue* comparefn) {
    std::vector<std::pair<int32_t, int32_t>> ranges;
    ranges.emplace_back(lo, hi);
    // The lambda holds the store and not its cell pointer, because a comparison may make the array
    // reallocate its cells.
    auto swap = [store](int32_t i, int32_t j) {
        RValue t = store->m_slots[i];
        store->m_slots[i] = store->m_slots[j];
        store->m_slots[j] = t;
    };
    while (!ranges.empty()) {
        const auto [l, h] = ranges.back();
        ranges.pop_back();
        // Ranges of one cell or none end here, such as (0, -1), which is queued when the pivot
        // stays at index 0.
        if (l >= h) continue;
        // A range that waited on the stack may lie past the end by now, so its upper bound is
        // checked before a cell is touched; the same test follows each comparison.
        if (h >= store->m_numSlots) return 0;
        // The pivot is parked at l for the pass, and the 64-bit sum cannot overflow. For [3, 1, 2]
        // the middle is index 1, which gives [1, 3, 2] with pivot 1; nothing is smaller, so range
        // (1, 2) is left to sort.
        swap(l, static_cast<int32_t>((static_cast<int64_t>(l) + h) / 2));
        // Cells l + 1 to last are those found smaller than the pivot, so swapping l with last
        // after the pass puts the pivot in its final place.
        int32_t last = l;
        for (int32_t i = l + 1; i <= h; ++i) {
            const RValue a = store->m_slots[i];
            const RValue pivot = store->m_slots[l];
            // The comparison gets pointers to local copies, which stay valid even when script code
            // moves the cells.
            const int32_t c = compare(&a, &pivot, comparefn);
            if (c == -4 || c == -5) return c;
            if (h >= store->m_numSlots) return 0;
            // Equal elements can change places: of three equal cells a, b, c the middle one is
            // swapped to the front and stays there, giving b, a, c.
            if (c < 0) swap(++last, i);
        }
        swap(l, last);
        ranges.emplace_back(last + 1, h);
        ranges.emplace_back(l, last - 1);
    }
    return 0;
}

// Throws the callback TypeError, after the runtime error for kinds that are no ECMAScript type.
void RefuseCallback(const RValue* v, const char* message) {
    if (v != nullptr && v->Kind() != VALUE_UNSET && !IsPrimitiveOrObject(v->Kind()))
        VM_Error("unhandled type for JS_IsCallable %d", static_cast<int32_t>(v->Kind()));
    JSThrowTypeError(message);
}

}  // namespace js_array_methods_detail

using namespace js_array_methods_detail;

void JS_ArrayProto_ToString(RValue* result, CInstance* s, CInstance* o, int32_t argc, RValue* args) {
    ZoObjectBase* self = JS_ThisObject();
    if (self == nullptr) return;
    RValue join = RValue_MakeUndefined();
    JS_Object_GetCopy(self, &join, "join");
    if (IsFunction(join)) {
        // The caller's arguments are not passed on, so the built-in join uses its default comma.
        JS_Call(self, result, join.pObj, 0, nullptr);
        RValue_Release(&join);
        return;
    }
    if (join.Kind() != VALUE_UNSET && !IsPrimitiveOrObject(join.Kind()))
        VM_Error("unhandled type for JS_IsCallable %d", static_cast<int32_t>(join.Kind()));
    RValue_Release(&join);
    JS_Object_ToString(result, s, o, argc, args);
}

void JS_ArrayProto_Join(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    ZoObjectBase* self = JS_ThisObject();
    if (self == nullptr) return;
    std::string separator = ",";
    if (argc > 0) {
        RValue text = RValue_MakeUndefined();
        const int32_t status = F_JS_ToString(&text, &args[0]);
        if (status == JS_STATUS_PENDING) return;
        if (status != JS_STATUS_OK || RValue_GetString(&text) == nullptr) {
            RValue_Release(&text);
            JSThrowTypeError("Array.join : toString on seperator caused exception");
            return;
        }
        separator = RValue_GetString(&text);
        RValue_Release(&text);
    }
    std::string out;
    const bool done = JoinElements(self, separator, out, [&out](const RValue& v) {
        const int32_t status = AppendText(out, v);
        // Returning false tells JoinElements that an exception is set: a pending status already
        // has one, and a plain failure gets it here.
        if (status == JS_STATUS_FAILED) JSThrowTypeError("Array.join : toString on element caused exception");
        return status == JS_STATUS_OK;
    });
    if (done) RValue_SetString(result, out.c_str());
}

void JS_ArrayProto_ToLocaleString(RValue* result, CInstance*, CInstance*, int32_t, RValue*) {
    ZoObjectBase* self = JS_ThisObject();
    if (self == nullptr) return;
    std::string out;
    const bool done = JoinElements(self, ",", out, [&out](const RValue& v) {
        // JoinElements filters out null and undefined, so neither reaches this conversion to an
        // object.
        RValue object = RValue_MakeUndefined();
        if (F_JS_ToObject(&object, &v) != JS_STATUS_OK || object.Kind() != VALUE_OBJECT) {
            JSThrowTypeError("Array.toLocaleString : toString on element caused exception");
            return false;
        }
        RValue fn = RValue_MakeUndefined();
        JS_Object_GetCopy(object.pObj, &fn, "toLocaleString");
        bool ok = true;
        if (IsFunction(fn)) {
            RValue text = RValue_MakeUndefined();
            if (JS_Call(object.pObj, &text, fn.pObj, 0, nullptr) == JS_STATUS_PENDING) {
                ok = false;
            } else {
                const char* s = ZoGetString(&text, 0);
                if (s != nullptr) out += s;
            }
            RValue_Release(&text);
        } else if (fn.Kind() != VALUE_UNSET && !IsPrimitiveOrObject(fn.Kind())) {
            VM_Error("unhandled type for JS_IsCallable %d", static_cast<int32_t>(fn.Kind()));
        }
        RValue_Release(&fn);
        // ok is still true when toLocaleString is not callable; the element then adds no text and
        // the join goes on.
        return ok;
    });
    if (done) RValue_SetString(result, out.c_str());
}

void JS_ArrayProto_Concat(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    ZoObjectBase* self = JS_ThisObject();
    if (self == nullptr) return;
    RValue made = RValue_MakeUndefined();
    JS_NewArrayObject(&made, 0);
    ZoObjectBase* out = JS_ArrayStore(made.pObj);
    // Pass -1 stands for the receiver and the later passes for the arguments, so [1].concat([2],
    // [3]) appends 1, 2, 3 in that order.
    for (int32_t k = -1; k < argc; ++k) {
        RValue item = RValue_MakeUndefined();
        if (k < 0) {
            item.pObj = self;
            item.kind = VALUE_OBJECT;
        } else {
            item = args[k];
        }
        ZoObjectBase* store = item.Kind() == VALUE_OBJECT ? JS_ArrayStore(item.pObj) : nullptr;
        if (store != nullptr) {
            for (int32_t i = 0; i < store->m_numSlots; ++i) {
                const RValue cell = *store->SlotCell(i);
                if (cell.Kind() == VALUE_UNSET) continue;
                // The count is read anew for each append, because it is the next free index and
                // grows with every stored element.
                if (!JS_Array_SetElement(out, static_cast<uint32_t>(out->m_numSlots), &cell)) {
                    JSThrowRangeError("Invalid array length");
                    return;
                }
            }
            continue;
        }
        RValue text = RValue_MakeUndefined();
        const int32_t status = F_JS_ToString(&text, &item);
        if (status != JS_STATUS_OK) {
            RValue_Release(&text);
            if (status == JS_STATUS_FAILED) JSThrowTypeError("Array.concat : toString on element caused exception");
            return;
        }
        const bool stored = JS_Array_SetElement(out, static_cast<uint32_t>(out->m_numSlots), &text);
        RValue_Release(&text);
        if (!stored) {
            JSThrowRangeError("Invalid array length");
            return;
        }
    }
    RValue_Release(result);
    *result = made;
}

void JS_ArrayProto_Push(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    ZoObjectBase* self = JS_ThisObject();
    if (self == nullptr) return;
    // A single value pushed on an Array goes straight to the index after its last cell; other
    // calls go by name below.
    if (ZoObjectBase* store = argc == 1 ? JS_ArrayStore(self) : nullptr) {
        if (!JS_Array_SetElement(store, static_cast<uint32_t>(store->m_numSlots), &args[0])) {
            JSThrowRangeError("Invalid array length");
            return;
        }
        RValue_SetReal(result, static_cast<double>(store->m_numSlots));
        return;
    }
    const uint64_t len = ReadLength(self);
    for (int32_t j = 0; j < argc; ++j) {
        PutElement(self, len + static_cast<uint64_t>(j), args[j]);
        if (JS_ExceptionPending()) return;
    }
    // The sum is made in 64 bits, so a length of 4294967295 plus 2 arguments gives 4294967297
    // instead of wrapping round to 1.
    const double n = static_cast<double>(len + static_cast<uint64_t>(argc));
    PutLength(self, n);
    RValue_SetReal(result, n);
}

void JS_ArrayProto_Pop(RValue* result, CInstance*, CInstance*, int32_t, RValue*) {
    ZoObjectBase* self = JS_ThisObject();
    if (self == nullptr) return;
    const uint32_t len = ReadLength(self);
    RValue_Release(result);
    if (len == 0) return;
    // The value is copied out before the delete, and that copy passes to the result, so it is not
    // released here.
    RValue v = GetElement(self, len - 1);
    DeleteElement(self, len - 1);
    PutLength(self, len - 1);
    *result = v.Kind() == VALUE_UNSET ? RValue_MakeUndefined() : v;
}

void JS_ArrayProto_Reverse(RValue* result, CInstance*, CInstance*, int32_t, RValue*) {
    ZoObjectBase* self = JS_ThisObject();
    if (self == nullptr) return;
    const uint32_t len = ReadLength(self);
    // Each pass exchanges one pair from the two ends: a length of 5 pairs 0 with 4 and 1 with 3,
    // and leaves 2 alone.
    for (uint32_t lower = 0; len >= 2 && lower < len / 2; ++lower) {
        const uint32_t upper = len - 1 - lower;
        const bool hasLower = HasElement(self, lower);
        const bool hasUpper = HasElement(self, upper);
        RValue lowerValue = hasLower ? GetElement(self, lower) : RValue_MakeUndefined();
        RValue upperValue = hasUpper ? GetElement(self, upper) : RValue_MakeUndefined();
        // Both values were read before this point, since the first put overwrites the other's
        // place. When one side is a hole, the value moves across and its old place is deleted, so
        // the hole moves too.
        if (hasLower && hasUpper) {
            PutElement(self, upper, lowerValue);
            PutElement(self, lower, upperValue);
        } else if (hasUpper) {
            PutElement(self, lower, upperValue);
            DeleteElement(self, upper);
        } else if (hasLower) {
            PutElement(self, upper, lowerValue);
            DeleteElement(self, lower);
        }
        RValue_Release(&lowerValue);
        RValue_Release(&upperValue);
        if (JS_ExceptionPending()) return;
    }
    RValue_Release(result);
    result->pObj = self;
    result->kind = VALUE_OBJECT;
}

void JS_ArrayProto_Shift(RValue* result, CInstance*, CInstance*, int32_t, RValue*) {
    ZoObjectBase* self = JS_ThisObject();
    if (self == nullptr) return;
    const uint32_t len = ReadLength(self);
    RValue_Release(result);
    if (len == 0) {
        PutLength(self, 0);
        return;
    }
    RValue first = GetElement(self, 0);
    // Going upward reads each element before its place is overwritten: [a, b, c] becomes [b, c,
    // c], and the delete after the loop drops the spare last one.
    for (uint32_t k = 1; k < len; ++k) {
        MoveElement(self, k, k - 1);
        if (JS_ExceptionPending()) break;
    }
    DeleteElement(self, len - 1);
    PutLength(self, len - 1);
    *result = first.Kind() == VALUE_UNSET ? RValue_MakeUndefined() : first;
}

void JS_ArrayProto_Unshift(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    ZoObjectBase* store = ThisStore("unshift");
    if (store == nullptr) return;
    const uint32_t count = static_cast<uint32_t>(store->m_numSlots);
    // Adding in 64 bits lets the limit test see the true total; a 32-bit sum could wrap to a small
    // number and pass.
    const uint64_t total = static_cast<uint64_t>(count) + static_cast<uint64_t>(argc);
    if (argc <= 0) {
        RValue_SetReal(result, count);
        return;
    }
    if (total > JS_ARRAY_MAX_DENSE) {
        JSThrowRangeError("Invalid array length");
        return;
    }
    const uint32_t capacity = store->m_slots != nullptr ? store->m_capacity : 0;
    auto* block = static_cast<RValue*>(MemReAlloc(store->m_slots, sizeof(RValue) * total));
    if (block == nullptr) {
        JSThrowRangeError("Invalid array length");
        return;
    }
    // Cells past the count were absent; the resized block may hold old bytes there.
    for (uint64_t i = capacity; i < total; ++i) block[i] = JS_Absent();
    // The two ranges can overlap, hence memmove. With 3 cells, capacity 4 and 2 arguments the
    // total is 5: cell 4 has just been set absent, old cells 0 to 2 move to 2 to 4, and the
    // arguments take 0 and 1.
    std::memmove(static_cast<void*>(block + argc), block, sizeof(RValue) * count);
    store->m_slots = block;
    // The block now has exactly total cells, so the capacity must say so even if it was larger
    // before.
    store->m_capacity = static_cast<uint32_t>(total);
    store->m_numSlots = static_cast<int32_t>(total);
    ContextStack_Push(store);
    for (int32_t i = 0; i < argc; ++i) {
        block[i].CopyFrom(args[i]);
        block[i].flags = args[i].flags;
    }
    ContextStack_Pop();
    RValue_SetReal(result, static_cast<double>(total));
}

void JS_ArrayProto_Slice(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    ZoObjectBase* self = JS_ThisObject();
    if (self == nullptr) return;
    RValue made = RValue_MakeUndefined();
    JS_NewArrayObject(&made, 0);
    const int64_t len = ReadLength(self);
    // Negative positions count from the end, and the outcome is held between 0 and len: for a
    // length of 5, -2 becomes 3, -7 becomes 0 and 9 becomes 5.
    auto clamp = [len](int64_t v) { return v < 0 ? std::max<int64_t>(len + v, 0) : std::min(v, len); };
    const int64_t k = argc > 0 ? clamp(ZoGetInt32(args, 0)) : 0;
    const int64_t final = clamp(argc > 1 ? ZoGetInt32(args, 1) : len);
    uint64_t n = 0;
    // n advances for holes too, so later elements keep their distance from each other. A start at
    // or behind the end position makes no pass and gives an empty array.
    for (int64_t i = k; i < final; ++i, ++n) {
        if (!HasElement(self, static_cast<uint64_t>(i))) continue;
        RValue v = GetElement(self, static_cast<uint64_t>(i));
        DefineOnResult(made.pObj, n, v);
        RValue_Release(&v);
        if (JS_ExceptionPending()) return;
    }
    RValue_Release(result);
    *result = made;
}

void JS_ArrayProto_Splice(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    ZoObjectBase* self = JS_ThisObject();
    if (self == nullptr) return;
    RValue made = RValue_MakeUndefined();
    JS_NewArrayObject(&made, 0);
    const int64_t len = ReadLength(self);
    const int64_t s = argc > 0 ? ZoGetInt32(args, 0) : 0;
    const int64_t dc = argc > 1 ? ZoGetInt32(args, 1) : 0;
    const int64_t start = s < 0 ? std::max<int64_t>(len + s, 0) : std::min(s, len);
    // The count is held between 0 and what remains after start: length 5, start 3 and a count of 9
    // delete 2 elements.
    const int64_t deleteCount = std::min(std::max<int64_t>(dc, 0), len - start);
    for (int64_t k = 0; k < deleteCount; ++k) {
        if (!HasElement(self, static_cast<uint64_t>(start + k))) continue;
        RValue v = GetElement(self, static_cast<uint64_t>(start + k));
        DefineOnResult(made.pObj, static_cast<uint64_t>(k), v);
        RValue_Release(&v);
    }
    const int64_t items = std::max(argc - 2, 0);
    if (items < deleteCount) {
        // Closing a gap works upward so that no element is overwritten before it is read. Length
        // 5, start 1, two deleted and one inserted moves 3 to 2 and 4 to 3, then deletes index 4.
        for (int64_t k = start; k < len - deleteCount; ++k) {
            MoveElement(self, static_cast<uint64_t>(k + deleteCount), static_cast<uint64_t>(k + items));
            if (JS_ExceptionPending()) return;
        }
        for (int64_t k = len - 1; k >= len - deleteCount + items; --k) DeleteElement(self, static_cast<uint64_t>(k));
    } else if (items > deleteCount) {
        // Opening a gap works downward for the same reason: length 3, start 1, none deleted and
        // one inserted moves 2 to 3, then 1 to 2.
        for (int64_t k = len - deleteCount; k > start; --k) {
            MoveElement(self, static_cast<uint64_t>(k + deleteCount - 1), static_cast<uint64_t>(k + items - 1));
            if (JS_ExceptionPending()) return;
        }
    }
    // The new items go in after the tail has moved, since they would otherwise overwrite elements
    // still waiting to be moved.
    for (int64_t j = 0; j < items; ++j) PutElement(self, static_cast<uint64_t>(start + j), args[j + 2]);
    PutLength(self, static_cast<double>(len - deleteCount + items));
    RValue_Release(result);
    *result = made;
}

void JS_ArrayProto_Sort(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    ZoObjectBase* self = JS_ThisObject();
    ZoObjectBase* store = ThisStore("sort");
    if (store == nullptr) return;
    Compare compare = CompareDefault;
    if (argc > 0) {
        // CompareUser reads pObj without a test and relies on this check for it.
        if (!IsFunction(args[0])) {
            RefuseCallback(&args[0], "Could not call comparison function from Array.prototype.sort");
            return;
        }
        compare = CompareUser;
    }
    const int32_t status =
        store->m_numSlots > 1 ? QuickSort(store, 0, store->m_numSlots - 1, compare, argc > 0 ? &args[0] : nullptr) : 0;
    // The exception is already pending, so nothing is thrown here. A store that shrank during the
    // sort reports 0 instead, and the array is still returned.
    if (status == -4) return;
    if (status == -5) {
        JSThrowTypeError("Could not convert array entry to string in call to Array.prototype.sort.");
        return;
    }
    RValue_Release(result);
    result->pObj = self;
    result->kind = VALUE_OBJECT;
}
