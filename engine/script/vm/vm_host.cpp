// Defaults of the interpreter's host hooks: nothing above the script layer
// is assumed; the script-object conversions handle plain values.
#include "script/vm/vm_host.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/memory_manager.h"
#include "script/vm/runtime_error.h"

namespace vm_host_detail {

const char* NoString(int32_t) { return nullptr; }
int32_t NoCount() { return 0; }
// Both outputs are cleared before the refusal, so a caller that reads them after a false answer
// finds null and not a stale pointer.
bool NoScript(int32_t, CCode** code, const char** name) {
    *code = nullptr;
    *name = nullptr;
    return false;
}
bool NoFunctionScript(CScript*, CCode** code, const char** name) {
    *code = nullptr;
    *name = nullptr;
    return false;
}
bool No() { return false; }
void Nothing() {}
// The double is left unwritten; in this hook's contract false means that the evaluation raised an
// error, not that the condition was false.
bool NoCondition(const uint8_t*, uint32_t, double*) { return false; }
// Fills both the read and the write slot of the table, since the two share a signature. The RValue
// is not touched, so a reader must check the answer before using it.
bool NoVariable(CInstance*, int32_t, uint32_t, RValue*) { return false; }
bool NoTarget(int32_t, int32_t, uint32_t, RValue*) { return false; }
const char* UnknownTarget(int32_t) { return "<unknown_object>"; }
int32_t NoObjectIndex(const CInstance*) { return -1; }
CInstance* NoInstance(ZoObjectBase*) { return nullptr; }
// The empty answer is a null array with count 0, not an array holding only the leading 0 entry, so
// there is no block to free.
int32_t NoTargets(int32_t, CInstance*** array) {
    *array = nullptr;
    return 0;
}

bool CallExtension(int32_t, int32_t, RValue*, RValue*) { return false; }

// The numeric core of the conversions and comparisons below. `ok` and NaN mean different things:
// undefined or unreadable text gives NaN with ok true, a valid number result, while a kind with no
// plain number, such as an object or array, gives ok false. Callers must test ok first, because
// the value is NaN in both cases.
double PlainNumber(const RValue* v, bool* ok) {
    *ok = true;
    switch (v->Kind()) {
        case VALUE_REAL:
        case VALUE_BOOL: return v->val;
        case VALUE_INT32: return v->v32;
        case VALUE_INT64: return static_cast<double>(v->v64);
        case VALUE_UNDEFINED: return NAN;
        case VALUE_NULL: return 0.0;
        case VALUE_STRING: {
            const char* s = RValue_GetString(v);
            if (s == nullptr) return 0.0;
            while (*s == ' ' || *s == '\t' || *s == '\n' || *s == '\r') ++s;
            if (*s == '\0') return 0.0;
            char* end = nullptr;
            double d = std::strtod(s, &end);
            while (end != nullptr && (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r')) ++end;
            // The text must be used up entirely, apart from surrounding blanks: " 12 " gives 12,
            // but "12px" stops at 'p' and gives NaN. Text with no number at all leaves end at its
            // start and also gives NaN.
            return (end != nullptr && *end == '\0') ? d : NAN;
        }
        default: *ok = false; return NAN;
    }
}

// On failure out is left as it was; the same holds for the other conversions here that return
// VM_CONVERT_FAILED.
int32_t ToNumber(RValue* out, const RValue* v) {
    bool ok;
    double d = PlainNumber(v, &ok);
    if (!ok) return VM_CONVERT_FAILED;
    RValue_SetReal(out, d);
    return VM_CONVERT_OK;
}

// The hint is ignored: values that are already primitive are copied whichever type is preferred,
// and the reference kinds are refused because turning them into primitives needs the library.
int32_t ToPrimitive(RValue* out, const RValue* v, int32_t) {
    if (v->Kind() == VALUE_OBJECT || v->Kind() == VALUE_ARRAY || v->Kind() == VALUE_PTR) return VM_CONVERT_FAILED;
    copy_value(out, v);
    return VM_CONVERT_OK;
}

int32_t ToString(RValue* out, const RValue* v) {
    char text[64];
    switch (v->Kind()) {
        case VALUE_STRING: copy_value(out, v); return VM_CONVERT_OK;
        case VALUE_UNDEFINED: RValue_SetString(out, "undefined"); return VM_CONVERT_OK;
        case VALUE_NULL: RValue_SetString(out, "null"); return VM_CONVERT_OK;
        case VALUE_BOOL: RValue_SetString(out, v->val != 0.0 ? "true" : "false"); return VM_CONVERT_OK;
        default: {
            bool ok;
            double d = PlainNumber(v, &ok);
            if (!ok) return VM_CONVERT_FAILED;
            // Whole numbers below 1e15 in size print without point or exponent, so 3.0 becomes
            // "3"; others get 17 significant digits, enough to read the same double back, so 0.5
            // stays "0.5". NaN and the infinities fail this test and take the second form. Both
            // forms fit easily in the 64 bytes.
            if (d == std::floor(d) && std::fabs(d) < 1e15) std::snprintf(text, sizeof text, "%.0f", d);
            else std::snprintf(text, sizeof text, "%.17g", d);
            RValue_SetString(out, text);
            return VM_CONVERT_OK;
        }
    }
}

int32_t ToInteger(RValue* out, const RValue* v) {
    bool ok;
    double d = PlainNumber(v, &ok);
    if (!ok) return VM_CONVERT_FAILED;
    // NaN becomes 0 and fractions are cut toward zero, so -2.7 gives -2; an infinity passes
    // through unchanged.
    RValue_SetReal(out, d != d ? 0.0 : std::trunc(d));
    return VM_CONVERT_OK;
}

int32_t ToUint32(RValue* out, const RValue* v) {
    bool ok;
    double d = PlainNumber(v, &ok);
    if (!ok) return VM_CONVERT_FAILED;
    // Must come before the remainder: fmod of an infinity is NaN, and casting NaN to an integer is
    // undefined.
    if (d != d || std::isinf(d)) d = 0.0;
    // fmod brings the size below 2^32 and keeps the sign, so the signed 64-bit cast always fits;
    // the unsigned cast then wraps negatives. 4294967298 gives 2, and -1 gives 4294967295.
    RValue_SetReal(out, static_cast<double>(static_cast<uint32_t>(static_cast<int64_t>(std::fmod(std::trunc(d), 4294967296.0)))));
    return VM_CONVERT_OK;
}

bool ToBoolean(const RValue* v) {
    switch (v->Kind()) {
        case VALUE_UNDEFINED:
        case VALUE_NULL: return false;
        case VALUE_STRING: {
            const char* s = RValue_GetString(v);
            // Only emptiness counts, not the numeric reading: "0" is true although it converts to
            // 0.
            return s != nullptr && *s != '\0';
        }
        case VALUE_OBJECT:
        case VALUE_ARRAY:
        case VALUE_PTR: return true;
        default: {
            bool ok;
            double d = PlainNumber(v, &ok);
            // The self-comparison filters out NaN, which would otherwise pass as nonzero.
            return ok && d == d && d != 0.0;
        }
    }
}

// The evaluation-order flag is ignored, since these plain conversions run no script code whose
// order could be noticed.
int32_t RelationalCompare(const RValue* a, const RValue* b, bool) {
    const char* sa = RValue_GetString(a);
    const char* sb = RValue_GetString(b);
    // Text order applies only when both sides are strings: "10" < "9" is true here, while "10"
    // against the number 9 is compared numerically below and is false.
    if (a->Kind() == VALUE_STRING && b->Kind() == VALUE_STRING) return std::strcmp(sa ? sa : "", sb ? sb : "") < 0;
    bool oka, okb;
    double x = PlainNumber(a, &oka), y = PlainNumber(b, &okb);
    // -1 keeps "no order" apart from "not less": a NaN or an inconvertible operand must not be
    // read as a plain 0, from which a caller might conclude a >= b.
    if (!oka || !okb || x != x || y != y) return -1;
    return x < y ? 1 : 0;
}

bool StrictEquals(const RValue* a, const RValue* b) {
    // The three number kinds count as one type, so an int32 3 equals a real 3.0. Bool is left out,
    // so true is not strictly equal to 1.
    const bool an = a->Kind() == VALUE_REAL || a->Kind() == VALUE_INT32 || a->Kind() == VALUE_INT64;
    const bool bn = b->Kind() == VALUE_REAL || b->Kind() == VALUE_INT32 || b->Kind() == VALUE_INT64;
    bool ok;
    // ok needs no check, as these kinds always convert. NaN is unequal even to itself.
    if (an && bn) return PlainNumber(a, &ok) == PlainNumber(b, &ok);
    if (a->Kind() != b->Kind()) return false;
    switch (a->Kind()) {
        case VALUE_UNDEFINED:
        case VALUE_NULL: return true;
        case VALUE_BOOL: return (a->val != 0.0) == (b->val != 0.0);
        case VALUE_STRING: {
            const char* sa = RValue_GetString(a);
            const char* sb = RValue_GetString(b);
            return std::strcmp(sa ? sa : "", sb ? sb : "") == 0;
        }
        // The remaining kinds compare by identity: two separate arrays with the same contents are
        // unequal.
        default: return a->ptr == b->ptr;
    }
}

bool LooseEquals(const RValue* a, const RValue* b) {
    const bool aNullish = a->Kind() == VALUE_UNDEFINED || a->Kind() == VALUE_NULL;
    const bool bNullish = b->Kind() == VALUE_UNDEFINED || b->Kind() == VALUE_NULL;
    // Settled before any numeric conversion, which would turn null into 0: null equals undefined,
    // but does not equal 0 or false.
    if (aNullish || bNullish) return aNullish && bNullish;
    // Two strings are compared as text here, so "1" and "1.0" differ, although each equals the
    // number 1 through the conversion below.
    if (a->Kind() == b->Kind() && a->Kind() != VALUE_BOOL) return StrictEquals(a, b);
    bool oka, okb;
    double x = PlainNumber(a, &oka), y = PlainNumber(b, &okb);
    // Mixed kinds meet as numbers: "5" equals 5 and true equals 1. An object against a number or
    // string fails to convert and is unequal.
    return oka && okb && x == y;
}

// Without the script-object library a thrown error is a runtime error.
void ThrowAsRuntimeError(const char* message) { VM_Error("%s", message); }

// Without the library a handler list is one block.
void FreeHandlerList(void* list) {
    if (list != nullptr) MemFree(list);
}

// Without the library no function object runs without code.
ZoObjectBase* NoArgumentsObject(ZoObjectBase*, int32_t, RValue*) { return nullptr; }
bool CallWithoutCode(ZoObjectBase*, RValue*, ZoObjectBase*, int32_t, RValue*) { return false; }

// Without the library members and elements are slots of the objects.
bool NoMember(ZoObjectBase*, int32_t, const char*, RValue*) { return false; }
bool NoElement(ZoObjectBase*, const RValue*, RValue*) { return false; }
bool NoPut(ZoObjectBase*, int32_t, const char*, const RValue*) { return false; }
int32_t NoObject(RValue*, const RValue*) { return VM_CONVERT_FAILED; }

}  // namespace vm_host_detail

// The entries are matched to the fields of VMHost by position alone. A new field needs its default
// at the same place here; swapping neighbours of one signature compiles silently, and a missing
// last entry becomes a null pointer.
#define VM_HOST_DEFAULTS                                                                                     \
    vm_host_detail::NoString, vm_host_detail::NoCount, vm_host_detail::NoCount, vm_host_detail::NoScript,         \
        vm_host_detail::NoFunctionScript, \
        vm_host_detail::No, vm_host_detail::No, vm_host_detail::Nothing, vm_host_detail::NoCondition,             \
        vm_host_detail::CallExtension, vm_host_detail::NoVariable, vm_host_detail::NoVariable,             \
        vm_host_detail::NoTarget, vm_host_detail::NoTarget, vm_host_detail::UnknownTarget,                    \
        vm_host_detail::NoObjectIndex, vm_host_detail::NoInstance, vm_host_detail::NoTargets, vm_host_detail::No
// Positional like the table above, in the field order of VMObjectHooks. LooseEquals and
// StrictEquals have the same type, so the compiler would not notice them exchanged.
#define VM_OBJECT_DEFAULTS                                                                                    \
    vm_host_detail::ToNumber, vm_host_detail::ToPrimitive, vm_host_detail::ToString, vm_host_detail::ToInteger, \
        vm_host_detail::ToUint32, vm_host_detail::ToBoolean, vm_host_detail::RelationalCompare,                 \
        vm_host_detail::LooseEquals, vm_host_detail::StrictEquals, vm_host_detail::ThrowAsRuntimeError,         \
        vm_host_detail::ThrowAsRuntimeError, vm_host_detail::FreeHandlerList, vm_host_detail::CallWithoutCode, \
        vm_host_detail::NoMember, vm_host_detail::NoElement, vm_host_detail::NoPut, vm_host_detail::NoObject,   \
        vm_host_detail::NoArgumentsObject

// Constant-initialised, so that the defaults hold before any constructor runs.
VMHost g_VMHost{VM_HOST_DEFAULTS};
VMObjectHooks g_VMObjectHooks{VM_OBJECT_DEFAULTS};
bool g_VMTrace = false;

// Replaces the whole table, so every hook installed since start-up is dropped, not just those of
// one caller; the object hooks keep their own table and reset.
void VMHost_Reset() { g_VMHost = VMHost{VM_HOST_DEFAULTS}; }

void VMObjectHooks_Reset() { g_VMObjectHooks = VMObjectHooks{VM_OBJECT_DEFAULTS}; }
