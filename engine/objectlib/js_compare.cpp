// Comparisons with the script-object rules: relational comparison, the two
// equalities, typeof and instanceof.
#include <cmath>
#include <cstring>

#include "objectlib/js_call.h"
#include "objectlib/js_convert.h"
#include "objectlib/js_object.h"
#include "script/vm/context_stack.h"

namespace js_compare_detail {

// Bools are not included; callers that want them treated as numbers test for VALUE_BOOL
// themselves.
bool IsNumberKind(uint32_t k) { return k == VALUE_REAL || k == VALUE_INT32 || k == VALUE_INT64; }

// An int64 above 2 to the 53rd can lose its low bits in the cast: 9007199254740993 becomes
// 9007199254740992. Other kinds, including bools, are read from val.
double NumberOf(const RValue* v) {
    switch (v->Kind()) {
        case VALUE_INT32: return v->v32;
        case VALUE_INT64: return static_cast<double>(v->v64);
        default: return v->val;
    }
}

const char* TextOf(const RValue* v) {
    const char* s = RValue_GetString(v);
    return s != nullptr ? s : "";
}

// Code point at *p with the lead-byte classes of UTF-8 (up to four bytes).
uint32_t NextCodePoint(const unsigned char** p) {
    const unsigned char* s = *p;
    uint32_t c = s[0];
    // The lead byte decides how many bytes follow. A stray continuation byte (0x80 to 0xBF) counts
    // as a single unit with its own value.
    int32_t extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    uint32_t code = extra == 3 ? (c & 0x07) : extra == 2 ? (c & 0x0F) : extra == 1 ? (c & 0x1F) : c;
    int32_t i = 1;
    // Each following byte adds six bits: C3 A9 gives 3, then (3 << 6) | 0x29 = 0xE9. Stopping at
    // the terminator keeps a cut-off sequence from running past the end of the text.
    for (; i <= extra && s[i] != 0; ++i) code = (code << 6) | (s[i] & 0x3F);
    *p += i;
    return code;
}

// 1 when a < b as texts by code point, else 0.
int32_t TextLess(const char* a, const char* b) {
    const size_t la = std::strlen(a), lb = std::strlen(b);
    // Also covers equal texts. "abc" against "ab" matches over two bytes and 3 >= 2, so the answer
    // is 0; "ab" against "abc" falls to the next test and gives 1.
    if (std::strncmp(a, b, lb) == 0 && la >= lb) return 0;  // b is a prefix of a
    if (std::strncmp(a, b, la) == 0) return 1;              // a is a prefix of b
    const auto* pa = reinterpret_cast<const unsigned char*>(a);
    const auto* pb = reinterpret_cast<const unsigned char*>(b);
    while (*pa != 0 && *pb != 0) {
        const uint32_t ca = NextCodePoint(&pa), cb = NextCodePoint(&pb);
        if (ca != cb) return ca < cb ? 1 : 0;
    }
    return 0;
}

// Overwrites the cell without releasing what it held, so it suits only cells that own nothing.
void SetResult(RValue* out, double d) {
    out->val = d;
    out->flags = 0;
    out->kind = VALUE_REAL;
}

}  // namespace js_compare_detail

// Leaves 1 or 0 in out, or undefined when either side converts to NaN; the return value is the
// conversion status. leftFirst sets which operand is converted first, which scripts can notice,
// since converting an object may run its valueOf or toString.
int32_t JS_LessThan(RValue* out, const RValue* x, const RValue* y, bool leftFirst) {
    using namespace js_compare_detail;
    SetResult(out, 0.0);
    RValue px = RValue_MakeUndefined(), py = RValue_MakeUndefined();
    int32_t sx, sy;
    if (leftFirst) {
        sx = F_JS_ToPrimitive(&px, x, VALUE_REAL);
        // If the first conversion fails, the second is not attempted and counts as OK, so the
        // first status alone decides what follows.
        sy = sx == JS_STATUS_OK ? F_JS_ToPrimitive(&py, y, VALUE_REAL) : JS_STATUS_OK;
    } else {
        sy = F_JS_ToPrimitive(&py, y, VALUE_REAL);
        sx = sy == JS_STATUS_OK ? F_JS_ToPrimitive(&px, x, VALUE_REAL) : JS_STATUS_OK;
    }
    int32_t status = JS_STATUS_OK;
    // An exception is already on its way here, so no TypeError is thrown on top of it.
    if (sx == JS_STATUS_PENDING || sy == JS_STATUS_PENDING) status = JS_STATUS_PENDING;
    else if (sx == JS_STATUS_FAILED || sy == JS_STATUS_FAILED) {
        JSThrowTypeError("Comparison failed to convert left argument to primitive value.");
        status = JS_STATUS_FAILED;
    } else if (px.Kind() == VALUE_STRING && py.Kind() == VALUE_STRING) {
        // Only two strings compare as text: "10" < "9" gives 1 because '1' sorts before '9'. If
        // just one side is a string, both become numbers, and "10" < 9 gives 0.
        SetResult(out, TextLess(TextOf(&px), TextOf(&py)));
    } else {
        RValue nx = RValue_MakeReal(0.0), ny = RValue_MakeReal(0.0);
        // The statuses can be ignored: both values are primitive by now, and F_JS_ToNumber handles
        // every primitive kind.
        F_JS_ToNumber(&nx, &px);
        F_JS_ToNumber(&ny, &py);
        const double a = nx.val, b = ny.val;
        // An undefined result lets the caller tell "not comparable" from a plain 0.
        if (a != a || b != b) *out = RValue_MakeUndefined();
        else if (a == b) SetResult(out, 0);
        else if (std::isinf(a) && a > 0) SetResult(out, 0);
        else if (std::isinf(b) && b > 0) SetResult(out, 1);
        else if (std::isinf(b)) SetResult(out, 0);
        else if (std::isinf(a)) SetResult(out, 1);
        else SetResult(out, a < b ? 1 : 0);
    }
    RValue_Release(&px);
    RValue_Release(&py);
    return status;
}

// Converts one side at a time and calls itself until both kinds can be compared directly. For true
// == "1", the bool becomes 1, then "1" becomes 1, and the two numbers give 1.0. The answer goes to
// out and the return value is the status.
int32_t JS_AbstractEquals(double* out, const RValue* x, const RValue* y) {
    using namespace js_compare_detail;
    *out = 0.0;
    const uint32_t kx = x->Kind(), ky = y->Kind();
    // The comparison of doubles makes NaN unequal to itself and the two zeros equal.
    if (IsNumberKind(kx) && IsNumberKind(ky)) {
        *out = NumberOf(x) == NumberOf(y) ? 1.0 : 0.0;
        return JS_STATUS_OK;
    }
    if (kx == ky) {
        switch (kx) {
            case VALUE_STRING: *out = std::strcmp(TextOf(x), TextOf(y)) == 0; break;
            case VALUE_UNDEFINED:
            case VALUE_NULL: *out = 1.0; break;
            case VALUE_OBJECT: *out = x->pObj == y->pObj; break;
            case VALUE_BOOL: *out = (x->val != 0.0) == (y->val != 0.0); break;
            // Other kinds, unset among them, are unequal even to their own kind, because out keeps
            // its 0.
            default: break;
        }
        return JS_STATUS_OK;
    }
    const bool nullishX = kx == VALUE_UNDEFINED || kx == VALUE_NULL;
    const bool nullishY = ky == VALUE_UNDEFINED || ky == VALUE_NULL;
    // Null and undefined equal each other and nothing else: null == 0 matches none of the
    // conversions below and ends as 0.
    if (nullishX && nullishY) {
        *out = 1.0;
        return JS_STATUS_OK;
    }
    // One side converted, then compared again.
    auto again = [out](const RValue* a, const RValue* b, RValue* converted, int32_t status, const char* message) {
        // The converted value is released only after the comparison, because a or b points at it.
        // A pending status is passed on without a second throw.
        int32_t answer = status;
        if (status == JS_STATUS_FAILED) JSThrowTypeError(message);
        else if (status == JS_STATUS_OK) answer = JS_AbstractEquals(out, a, b);
        RValue_Release(converted);
        return answer;
    };
    RValue c = RValue_MakeUndefined();
    if (IsNumberKind(kx) && ky == VALUE_STRING) {
        const int32_t s = F_JS_ToNumber(&c, y);
        return again(x, &c, &c, s, "Failed to convert right-hand-side of == to a number.");
    }
    if (kx == VALUE_STRING && IsNumberKind(ky)) {
        const int32_t s = F_JS_ToNumber(&c, x);
        return again(&c, y, &c, s, "Failed to convert left-hand-side of == to a number.");
    }
    // Bools become numbers before objects are looked at, so true against an object goes on as 1
    // against that object and then reaches the primitive conversion below.
    if (kx == VALUE_BOOL) {
        const int32_t s = F_JS_ToNumber(&c, x);
        return again(&c, y, &c, s, "Failed to convert left-hand-side of == to a number.");
    }
    if (ky == VALUE_BOOL) {
        const int32_t s = F_JS_ToNumber(&c, y);
        return again(x, &c, &c, s, "Failed to convert right-hand-side of == to a number.");
    }
    if ((IsNumberKind(kx) || kx == VALUE_STRING) && ky == VALUE_OBJECT) {
        const int32_t s = F_JS_ToPrimitive(&c, y, VALUE_REAL);
        return again(x, &c, &c, s, "Failed to convert right-hand-side of == to a primitive.");
    }
    if (kx == VALUE_OBJECT && (IsNumberKind(ky) || ky == VALUE_STRING)) {
        int32_t s = F_JS_ToPrimitive(&c, x, VALUE_REAL);
        if (s == JS_STATUS_FAILED) s = F_JS_ToPrimitive(&c, x, VALUE_REAL);
        return again(&c, y, &c, s, "Failed to convert left-hand-side of == to a primitive.");
    }
    return JS_STATUS_OK;
}

bool JS_StrictEquals(const RValue* x, const RValue* y) {
    using namespace js_compare_detail;
    const uint32_t kx = x->Kind(), ky = y->Kind();
    // Bools are grouped with the numbers here, so true and 1 compare as equal, through val.
    const bool nx = IsNumberKind(kx) || kx == VALUE_BOOL;
    const bool ny = IsNumberKind(ky) || ky == VALUE_BOOL;
    if (nx && ny) return NumberOf(x) == NumberOf(y);
    if (kx != ky) return false;
    switch (kx) {
        case VALUE_STRING: return std::strcmp(TextOf(x), TextOf(y)) == 0;
        case VALUE_UNDEFINED:
        case VALUE_NULL: return true;
        case VALUE_OBJECT: return x->pObj == y->pObj;
        // Reached by kinds such as unset, which are not equal even to themselves.
        default: return false;
    }
}

// Answers 1 if the function's prototype object is on v's prototype chain, 0 if it is not or v is
// no object, and 2 if the function has no prototype object. F_JS_Instanceof turns the 2 into a
// TypeError.
int32_t JS_HasInstance(ZoObjectBase* function, const RValue* v) {
    if (v->Kind() != VALUE_OBJECT || v->pObj == nullptr) return 0;
    RValue proto = JS_Absent();
    if (function->m_slotMap != nullptr) {
        RValue* cell = function->m_slotMap->Find(JS_SLOT_PROTOTYPE);
        if (cell != nullptr) proto = *cell;
    }
    if (proto.Kind() != VALUE_OBJECT || proto.pObj == nullptr) return 2;
    // The walk begins at v's own prototype, so v itself is not tested: a function's prototype
    // object is not an instance by virtue of being that object.
    for (ZoObjectBase* o = v->pObj->m_pPrototype; o != nullptr; o = o->m_pPrototype) {
        if (o == proto.pObj) return 1;
    }
    return 0;
}

void JS_HasInstanceHook(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    const RValue v = argc > 0 ? args[0] : RValue_MakeUndefined();
    // F_JS_Instanceof pushes the function right before calling the hook, as the hook's parameters
    // carry only the value to test.
    ZoObjectBase* function = ContextStack_Top();
    const int32_t answer = function != nullptr ? JS_HasInstance(function, &v) : 0;
    RValue_SetReal(result, answer);
}

void F_JS_Typeof(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    // A missing argument becomes absent and reads "undefined", so asking for the type of something
    // nonexistent does not throw.
    const RValue v = argc > 0 ? args[0] : JS_Absent();
    const char* text;
    switch (v.Kind()) {
        case VALUE_REAL:
        case VALUE_INT32:
        case VALUE_INT64: text = "number"; break;
        case VALUE_STRING: text = "string"; break;
        case VALUE_UNDEFINED:
        case VALUE_UNSET: text = "undefined"; break;
        case VALUE_OBJECT: text = JS_IsFunctionObject(v.pObj) ? "function" : "object"; break;
        case VALUE_NULL: text = "object"; break;
        case VALUE_BOOL: text = "boolean"; break;
        default: text = "[[unknown]]"; break;
    }
    RValue_SetString(result, text);
}

void F_JS_Instanceof(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    // The operands arrive right side first: args[0] is the function and args[1] the value tested.
    // The left side is still checked first, so its error wins when both are missing.
    const RValue f = argc > 0 ? args[0] : JS_Absent();
    const RValue v = argc > 1 ? args[1] : JS_Absent();
    if (v.Kind() == VALUE_UNSET) {
        JSThrowReferenceError("lhs of instanceof does not exist");
        return;
    }
    if (f.Kind() == VALUE_UNSET) {
        JSThrowReferenceError("rhs of instanceof does not exist");
        return;
    }
    // Set before the remaining checks, so a null object pointer on the right simply answers false.
    RValue_SetBool(result, false);
    if (f.Kind() != VALUE_OBJECT) {
        JSThrowTypeError("Trying to look for instances of something which isn't an object");
        return;
    }
    if (f.pObj == nullptr) return;
    if (f.pObj->m_classKind != OBJECT_KIND_SCRIPTREF) {
        JSThrowTypeError("Trying to find instances of something which isn't a function (2)");
        return;
    }
    auto* function = static_cast<CScriptRef*>(f.pObj);
    if (function->m_pHasInstance == nullptr) {
        JSThrowTypeError("Trying to find instances of something which isn't a function (1)");
        return;
    }
    RValue answer = RValue_MakeUndefined();
    RValue arg = v;
    ContextStack_Push(function);
    function->m_pHasInstance(&answer, nullptr, nullptr, 1, &arg);
    ContextStack_Pop();
    // An answer that is not a real counts as 0, meaning no instance.
    const double r = answer.Kind() == VALUE_REAL ? answer.val : 0.0;
    if (r == 2.0) {
        JSThrowTypeError("Left-hand side of instanceof is not an object");
        return;
    }
    RValue_SetBool(result, r == 1.0);
}
