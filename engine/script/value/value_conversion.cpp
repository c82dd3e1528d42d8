// Conversions of single values to numbers, booleans, pointers and hashes,
// kind names, and printing a value as text.
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/crc32.h"
#include "base/memory_manager.h"
#include "script/vm/host.h"
#include "script/vm/arguments.h"
#include "script/value/ref_array.h"
#include "script/vm/runtime_error.h"

namespace value_conversion_detail {

// Turns one value into a number, bool, pointer-sized integer or hash, or appends its text to a
// growing buffer. The numeric and bool conversions first replace an array by its first element,
// then switch on the kind; a kind they don't accept is reported through VM_Error and yields 0 or
// false. Printing enters at RValue_PrintToBuffer, which goes through Print to PrintArray or
// PrintObject, and array elements re-enter at the top. The nested calls share the file-level
// stamp, depth, threshold and stack of open containers, so these must stay balanced. This shared
// zero is what Resolve hands out when there is no element.
const RValue g_zero = RValue_MakeReal(0.0);

// Nested arrays are followed to this depth at most (a self-holding array
// would otherwise never end).
constexpr int kMaxArrayDepth = 64;

// An array stands for its first element; a missing element reads as real 0.
// Reads never change the array.
const RValue* Resolve(const RValue* v) {
    // The result is never an array, which is why the callers' switches have no array case. An
    // array holding an array holding 5 takes two rounds and gives 5; an array still nested at
    // depth 64 becomes real 0, which ends the loop.
    for (int depth = 0; v->Kind() == VALUE_ARRAY; ++depth) {
        const RValue* e = depth < kMaxArrayDepth ? RefArray_ElementForRead(v, 0) : nullptr;
        v = e ? e : &g_zero;
    }
    return v;
}

}  // namespace value_conversion_detail

double RValue_ToReal(const RValue* v) {
    if (v->Kind() == VALUE_ARRAY) v = value_conversion_detail::Resolve(v);
    switch (v->Kind()) {
        case VALUE_REAL:
        case VALUE_BOOL:
            return v->val;
        case VALUE_STRING: {
            const char* s = RValue_GetString(v);
            // Only the leading number counts: "12abc" gives 12 and "abc" gives 0.
            return s ? std::atof(s) : 0.0;
        }
        case VALUE_UNDEFINED:
            return 0.0;
        case VALUE_INT32:
            return v->v32;
        case VALUE_INT64:
            // Integers beyond 2^53 in magnitude may be rounded, as a double can't hold them all.
            return static_cast<double>(v->v64);
        case VALUE_UNSET:
            VM_Error("REAL argument is unset");
            return 0.0;
        default:
            VM_Error("REAL argument incorrect type %d", static_cast<int>(v->Kind()));
            return 0.0;
    }
}

int32_t RValue_ToInt32(const RValue* v) {
    if (v->Kind() == VALUE_ARRAY) v = value_conversion_detail::Resolve(v);
    switch (v->Kind()) {
        case VALUE_REAL:
        case VALUE_BOOL:
            return Real_ToInt32(v->val);
        case VALUE_STRING: {
            const char* s = RValue_GetString(v);
            // Parsing stops at the first character that is not a decimal digit, so "1e3" gives 1
            // here but 1000 in RValue_ToReal.
            return s ? static_cast<int32_t>(std::strtol(s, nullptr, 10)) : 0;
        }
        case VALUE_UNDEFINED:
            return 0;
        case VALUE_INT32:
            return v->v32;
        case VALUE_INT64:
        case VALUE_PTR:
            // Keeps the low 32 bits: 0x100000005 becomes 5.
            return static_cast<int32_t>(v->v64);
        case VALUE_UNSET:
            VM_Error("I32 argument is unset");
            return 0;
        default:
            VM_Error("I32 argument incorrect type %d", static_cast<int>(v->Kind()));
            return 0;
    }
}

int64_t RValue_ToInt64(const RValue* v) {
    if (v->Kind() == VALUE_ARRAY) v = value_conversion_detail::Resolve(v);
    switch (v->Kind()) {
        case VALUE_REAL:
        case VALUE_BOOL:
            return Real_ToInt64(v->val);
        case VALUE_STRING: {
            const char* s = RValue_GetString(v);
            return s ? static_cast<int64_t>(std::strtoll(s, nullptr, 10)) : 0;
        }
        case VALUE_UNDEFINED:
            return 0;
        case VALUE_INT32:
            return v->v32;
        case VALUE_INT64:
        case VALUE_PTR:
            return v->v64;
        case VALUE_UNSET:
            VM_Error("I64 argument is unset");
            return 0;
        default:
            VM_Error("I64 argument incorrect type %d", static_cast<int>(v->Kind()));
            return 0;
    }
}

int64_t RValue_ToPtr(const RValue* v) {
    if (v->Kind() == VALUE_ARRAY) v = value_conversion_detail::Resolve(v);
    switch (v->Kind()) {
        case VALUE_REAL:
        case VALUE_BOOL:
            return Real_ToInt64(v->val);
        case VALUE_STRING: {
            const char* s = RValue_GetString(v);
            // Pointer text is read as hexadecimal, with or without a 0x prefix: "10" gives 16,
            // where RValue_ToInt64 gives 10.
            return s ? static_cast<int64_t>(std::strtoll(s, nullptr, 16)) : 0;
        }
        case VALUE_UNDEFINED:
            return 0;
        case VALUE_INT32:
            return v->v32;
        case VALUE_INT64:
        case VALUE_PTR:
        case VALUE_OBJECT:
            return v->v64;
        case VALUE_UNSET:
            VM_Error("PTR argument is unset");
            return 0;
        default:
            VM_Error("PTR argument incorrect type %d", static_cast<int>(v->Kind()));
            return 0;
    }
}

bool RValue_ToBool(const RValue* v) {
    if (v->Kind() == VALUE_ARRAY) v = value_conversion_detail::Resolve(v);
    switch (v->Kind()) {
        case VALUE_REAL:
        case VALUE_BOOL:
            // The threshold is strict, so 0.5, negative numbers and NaN are all false.
            return v->val > 0.5;
        case VALUE_STRING: {
            const char* s = RValue_GetString(v);
            // The text is judged as a number, so "1" is true but "true" parses as 0 and is false.
            return s ? std::atof(s) > 0.5 : false;
        }
        case VALUE_UNDEFINED:
            return false;
        case VALUE_INT32:
            return v->v32 > 0;
        case VALUE_INT64:
            return v->v64 >= 1;
        case VALUE_PTR:
            return static_cast<int32_t>(v->v64) > 0;
        case VALUE_UNSET:
            VM_Error("bool argument is unset");
            return false;
        default:
            VM_Error("bool argument incorrect type %d", static_cast<int>(v->Kind()));
            return false;
    }
}

// Arrays are not resolved to their first element here, unlike in the other conversions. Different
// values may share a hash, so a match does not prove equality.
uint32_t RValue_ToHash(const RValue* v) {
    switch (v->Kind()) {
        case VALUE_REAL:
            return static_cast<uint32_t>(Real_ToInt32(v->val));
        case VALUE_STRING:
            return v->pRefString ? CRC32_String(v->pRefString->m_text) : 0;
        case VALUE_ARRAY:
            // The address of the row table: the same for every value sharing the array.
            return v->pRefArray ? static_cast<uint32_t>(reinterpret_cast<uintptr_t>(v->pRefArray->m_rows)) : 0;
        case VALUE_UNSET:
            VM_Error("HASH argument is unset");
            return static_cast<uint32_t>(v->v64);
        default:
            return static_cast<uint32_t>(v->v64);
    }
}

const char* RValue_KindName(const RValue* v) {
    // Indexed by the kind number, so the order must follow the VALUE_ constants up to
    // VALUE_ITERATOR.
    static const char* const names[] = {"number", "string", "array", "ptr",  "vec3",   "undefined", "object", "int32",
                                        "vec4",   "vec44",  "int64", "accessor", "null", "bool",      "iterator"};
    uint32_t k = v->Kind();
    if (k == VALUE_OBJECT) return (v->pObj != nullptr && g_ScriptHost.isFunctionObject(v->pObj)) ? "method" : "object";
    return k <= VALUE_ITERATOR ? names[k] : "unknown";
}

// ---- Printing ----

namespace value_conversion_detail {

uint32_t g_printStamp = 0;      // raised on every print call
uint32_t g_printDepth = 0;      // print calls in progress
uint32_t g_printThreshold = 0;  // marks at or above it were printed in this stretch

// Containers being printed further up this print (cycle guard).
constexpr int kMaxPrintNesting = 256;
const void* g_printing[kMaxPrintNesting];
int g_printingCount = 0;

bool BeingPrinted(const void* p) {
    for (int i = 0; i < g_printingCount; ++i) {
        if (g_printing[i] == p) return true;
    }
    return false;
}

// Holds pointers to the caller's own position, buffer and capacity, because growing may move the
// buffer and nested prints must see the new place. After each Append the text ends in a terminator
// that the next Append overwrites.
struct PrintBuffer {
    char** pos;
    char** buf;
    int32_t* cap;
    void Append(const char* text, size_t n) {
        // The write position is kept as an offset, since the old pointer is invalid once the
        // buffer has been reallocated.
        int64_t used = *buf ? (*pos - *buf) : 0;
        int64_t need = used + 1 + static_cast<int64_t>(n);
        if (*buf == nullptr || *cap < need) {
            int64_t grown = static_cast<int64_t>(*cap) * 2;
            // Doubling keeps repeated appends cheap, but a long text may need more: capacity 16,
            // 10 bytes used and 30 to add need 41, so 42 is taken instead of 32.
            if (grown < need + 1) grown = need + 1;
            *buf = static_cast<char*>(MemReAlloc(*buf, static_cast<uint64_t>(grown)));
            *cap = static_cast<int32_t>(grown);
            *pos = *buf + used;
        }
        std::memcpy(*pos, text, n);
        (*pos)[n] = '\0';
        *pos += n;
    }
    void Append(const char* text) { Append(text, std::strlen(text)); }
};

void PrintReal(PrintBuffer& out, double d) {
    int64_t whole = Real_ToInt64(d);
    // Whole numbers print without decimals, so 3.0 gives "3" while 3.14159 gives "3.14". NaN never
    // equals its converted value and takes the other branch.
    if (static_cast<double>(whole) == d) {
        char tmp[256];
        int n = std::snprintf(tmp, sizeof tmp, "%" PRId64, whole);
        out.Append(tmp, static_cast<size_t>(n));
    } else {
        char tmp[512];
        int n = std::snprintf(tmp, sizeof tmp, "%.2f", d);
        // snprintf returns the length it wanted, not what it stored, so the count is capped before
        // it is used for copying.
        if (n >= static_cast<int>(sizeof tmp)) n = sizeof tmp - 1;
        out.Append(tmp, static_cast<size_t>(n));
    }
}

void Print(PrintBuffer& out, const RValue* v);

void PrintArray(PrintBuffer& out, const RValue* v) {
    out.Append("{ ");
    RefArray* a = v->pRefArray;
    // The mark stops an array already printed since the threshold last rose, and the stack stops
    // one that is still open. Both are needed: in A = [0, A], A gets mark 1, the comma raises the
    // threshold to 2, and only the stack then catches the inner A, which prints as empty braces.
    if (a == nullptr || a->m_printMark >= g_printThreshold || BeingPrinted(a) || g_printingCount >= kMaxPrintNesting) {
        out.Append(" }");
        return;
    }
    a->m_printMark = g_printStamp;
    g_printing[g_printingCount++] = a;
    for (int32_t i = 0; i < a->m_rowCount; ++i) {
        out.Append("{ ");
        const RefArrayRow& row = a->m_rows[i];
        for (int32_t j = 0; j < row.m_length; ++j) {
            if (j > 0) {
                out.Append(",");
                // Raising the threshold lets an array from an earlier column print in full again
                // in this one.
                g_printThreshold = g_printStamp;
            }
            // Going through the public entry raises the stamp for each element, while the non-zero
            // depth keeps the threshold from being reset.
            RValue_PrintToBuffer(out.pos, out.buf, out.cap, &row.m_elements[j]);
        }
        out.Append(" }, ");
    }
    --g_printingCount;
    out.Append(" }");
}

void PrintObject(PrintBuffer& out, const RValue* v) {
    ZoObjectBase* obj = v->pObj;
    if (obj == nullptr) {
        out.Append("null");
        return;
    }
    // An object met again inside its own print adds nothing, not even braces. This also ends the
    // recursion when a toString method prints its own object.
    if (BeingPrinted(obj) || g_printingCount >= kMaxPrintNesting) return;
    g_printing[g_printingCount++] = obj;
    RValue fn;
    fn.v64 = 0;
    fn.flags = 0;
    // Starting as unset gives the callable test and the release a defined value even if the lookup
    // writes nothing.
    fn.kind = VALUE_UNSET;
    g_ScriptHost.getProperty(obj, &fn, "toString");
    if (g_ScriptHost.isCallable(&fn)) {
        RValue res;
        res.v64 = 0;
        res.flags = 0;
        res.kind = VALUE_UNSET;
        g_ScriptHost.callIfCallable(obj, &res, &fn, 0, nullptr);
        const char* text = RValue_GetString(&res);
        // The text is copied before the result is released, as the release may free the string
        // behind it.
        if (text != nullptr) out.Append(text);
        RValue_Release(&res);
    }
    RValue_Release(&fn);
    // Popped only after the script call, so that prints started by toString still find this object
    // on the stack.
    --g_printingCount;
}

void Print(PrintBuffer& out, const RValue* v) {
    char tmp[256];
    switch (v->Kind()) {
        case VALUE_REAL:
            PrintReal(out, v->val);
            break;
        case VALUE_STRING: {
            const char* s = RValue_GetString(v);
            if (s != nullptr) out.Append(s);
            break;
        }
        case VALUE_ARRAY:
            PrintArray(out, v);
            break;
        case VALUE_PTR:
            std::snprintf(tmp, sizeof tmp, "%p", v->ptr);
            out.Append(tmp);
            break;
        case VALUE_UNDEFINED:
            out.Append("undefined");
            break;
        case VALUE_OBJECT:
            PrintObject(out, v);
            break;
        case VALUE_INT32:
            std::snprintf(tmp, sizeof tmp, "%d", v->v32);
            out.Append(tmp);
            break;
        case VALUE_INT64:
            std::snprintf(tmp, sizeof tmp, "%" PRId64, v->v64);
            out.Append(tmp);
            break;
        case VALUE_BOOL:
            // Anything but zero and NaN prints as "1", so a bool holding 0.3 prints "1" although
            // RValue_ToBool calls it false.
            out.Append(v->val == 0.0 || v->val != v->val ? "0" : "1");
            break;
        case VALUE_UNSET:
            VM_Error("STRING argument is unset");
            break;
        // Kinds without a case, such as null or the vectors, add no text.
        default:
            break;
    }
}

}  // namespace value_conversion_detail

void RValue_PrintToBuffer(char** writePos, char** buffer, int32_t* capacity, const RValue* v) {
    namespace d = value_conversion_detail;
    ++d::g_printStamp;
    // Only the outermost call resets the threshold. Its new stamp is higher than the marks left by
    // earlier prints, so those can't suppress an array now.
    if (d::g_printDepth == 0) d::g_printThreshold = d::g_printStamp;
    ++d::g_printDepth;
    d::PrintBuffer out{writePos, buffer, capacity};
    d::Print(out, v);
    --d::g_printDepth;
}

char* RValue_PrintToNewText(const RValue* v) {
    int32_t cap = 16;
    char* buf = static_cast<char*>(MemAlloc(static_cast<uint64_t>(cap)));
    // Terminated at once, so that a value which prints nothing still gives an empty text.
    buf[0] = '\0';
    char* pos = buf;
    RValue_PrintToBuffer(&pos, &buf, &cap, v);
    // Append may have replaced the first block, so the current buffer is returned; the caller owns
    // it and must free it with the memory manager.
    return buf;
}
