// The 16-byte value record that every variable, argument, result, array
// element and container cell holds, its counted strings, and the operations
// that release, copy and combine values.
//
// Ownership in short: a value of kind string, array or owned pointer holds one
// reference; whoever holds the record releases it (RValue_Release) before
// dropping or overwriting it. Copies of strings and arrays share the record.
#pragma once
#include <cstddef>
#include <cstdint>

struct RefString;
struct RefArray;
struct ZoObjectBase;

// Value kinds: the low 24 bits of the kind word. The high 8 bits travel with
// copies but are not part of the kind.
constexpr uint32_t VALUE_REAL = 0;
constexpr uint32_t VALUE_STRING = 1;
constexpr uint32_t VALUE_ARRAY = 2;
constexpr uint32_t VALUE_PTR = 3;
constexpr uint32_t VALUE_VEC3 = 4;
constexpr uint32_t VALUE_UNDEFINED = 5;
constexpr uint32_t VALUE_OBJECT = 6;
constexpr uint32_t VALUE_INT32 = 7;
constexpr uint32_t VALUE_VEC4 = 8;
constexpr uint32_t VALUE_VEC44 = 9;
constexpr uint32_t VALUE_INT64 = 10;
constexpr uint32_t VALUE_ACCESSOR = 11;
constexpr uint32_t VALUE_NULL = 12;
constexpr uint32_t VALUE_BOOL = 13;
constexpr uint32_t VALUE_ITERATOR = 14;
constexpr uint32_t VALUE_UNSET = 0x00FFFFFF;  // never written
constexpr uint32_t KIND_MASK = 0x00FFFFFF;

// Flag bit on a pointer value: the value owns its target and destroys it on release.
constexpr uint32_t VALUE_FLAG_OWNED = 8;

// Base of targets that a pointer value may own (flag VALUE_FLAG_OWNED):
// the release destroys them through the virtual destructor.
struct OwnedPtrTarget {
    virtual ~OwnedPtrTarget() = default;
};

struct RValue {
    union {
        double val;
        int32_t v32;
        int64_t v64;
        void* ptr;
        RefString* pRefString;
        RefArray* pRefArray;
        ZoObjectBase* pObj;
    };
    uint32_t flags;
    uint32_t kind;

    uint32_t Kind() const { return kind & KIND_MASK; }

    // Makes this uninitialised record a copy of src, taking a reference
    // where the kind is counted (no release of what this held).
    void CopyFrom(const RValue& src);

    // Compound operators: this value is the left operand, changed in place.
    // The real + real case is inline; everything else goes out of line
    // through the by-value forms below, so that the left value's address is
    // never taken and an accumulator can stay in registers in a loop.
    RValue& operator+=(const RValue& r) {
        if ((kind | r.kind) == VALUE_REAL) {
            val += r.val;
            return *this;
        }
        return AddSlow(r);
    }
    RValue& operator-=(const RValue& r) {
        if ((kind | r.kind) == VALUE_REAL) {
            val -= r.val;
            return *this;
        }
        return SubSlow(r);
    }
    RValue& operator*=(const RValue& r) {
        if ((kind | r.kind) == VALUE_REAL) {
            val *= r.val;
            return *this;
        }
        return MulSlow(r);
    }
    RValue& operator/=(const RValue& r) {
        if ((kind | r.kind) == VALUE_REAL) {
            val /= r.val;
            return *this;
        }
        return DivSlow(r);
    }

    // Typed forms of +=; these test the whole kind word.
    RValue& AddInt(int32_t n);
    RValue& AddReal(double d);
    RValue& AddString(const char* s);

    // Release followed by RValue_SetString.
    void AssignCString(const char* s);

    // The general cases work on a copy: only the copy's address reaches the
    // out-of-line code, so the caller's value is never addressed and an
    // accumulator can stay in a register around the inline real case.
    RValue& AddSlow(const RValue& r) { return ThroughCopy(&RValue::AddValue, r); }
    RValue& SubSlow(const RValue& r) { return ThroughCopy(&RValue::SubValue, r); }
    RValue& MulSlow(const RValue& r) { return ThroughCopy(&RValue::MulValue, r); }
    RValue& DivSlow(const RValue& r) { return ThroughCopy(&RValue::DivValue, r); }
    RValue& ThroughCopy(RValue& (RValue::*op)(const RValue&), const RValue& r) {
        RValue l = *this;
        (l.*op)(r);
        *this = l;
        return *this;
    }

    // The same general cases in place.
    RValue& AddValue(const RValue& r);
    RValue& SubValue(const RValue& r);
    RValue& MulValue(const RValue& r);
    RValue& DivValue(const RValue& r);
};
static_assert(sizeof(RValue) == 16, "RValue must stay 16 bytes");
static_assert(offsetof(RValue, flags) == 8 && offsetof(RValue, kind) == 12, "RValue field order");

// Reference-counted string record. The text is never changed in place.
struct RefString {
    char* m_text;        // owned, NUL-terminated, or null
    int32_t m_refCount;  // values holding the record
    int32_t m_size;      // length of the text in bytes when the record was made

    const char* Get() const { return m_text; }
    void IncRef() { ++m_refCount; }
    // Drops one reference; frees text and record at zero.
    void DecRef();
    // A new record with count 1 holding a copy of text (null text: size 0, no text).
    static RefString* Create(const char* text);
    // A new record with count 1 taking ownership of a memory-manager text.
    static RefString* Adopt(char* text, int32_t size);
};

// A value needs releasing exactly when its kind is 1 to 4.
inline bool RValue_NeedsRelease(uint32_t kindWord) { return ((kindWord - 1) & 0xFFFFFCu) == 0; }

// Releases what the value owns, by kind; does not reset the kind.
void free_value_payload(RValue* v);

// Releases the value and always leaves it undefined (payload 0, flags 0,
// kind 5), so releasing it again does nothing.
inline void RValue_Release(RValue* v) {
    if (RValue_NeedsRelease(v->kind)) free_value_payload(v);
    v->v64 = 0;
    v->flags = 0;
    v->kind = VALUE_UNDEFINED;
}

// Assignment: dst becomes a copy of src; dst's old content is released.
void copy_value(RValue* dst, const RValue* src);

// Simple constructors and setters for uninitialised or released records.
inline RValue RValue_MakeReal(double d) {
    RValue v;
    v.val = d;
    v.flags = 0;
    v.kind = VALUE_REAL;
    return v;
}
inline RValue RValue_MakeInt32(int32_t n) {
    RValue v;
    v.v64 = 0;
    v.v32 = n;
    v.flags = 0;
    v.kind = VALUE_INT32;
    return v;
}
inline RValue RValue_MakeInt64(int64_t n) {
    RValue v;
    v.v64 = n;
    v.flags = 0;
    v.kind = VALUE_INT64;
    return v;
}
inline RValue RValue_MakeBool(bool b) {
    RValue v;
    v.val = b ? 1.0 : 0.0;
    v.flags = 0;
    v.kind = VALUE_BOOL;
    return v;
}
inline RValue RValue_MakeUndefined() {
    RValue v;
    v.v64 = 0;
    v.flags = 0;
    v.kind = VALUE_UNDEFINED;
    return v;
}
inline RValue RValue_MakePtr(void* p) {
    RValue v;
    v.ptr = p;
    v.flags = 0;
    v.kind = VALUE_PTR;
    return v;
}

// Release, then store the number (results of built-ins).
inline void RValue_SetReal(RValue* v, double d) {
    RValue_Release(v);
    *v = RValue_MakeReal(d);
}
inline void RValue_SetInt32(RValue* v, int32_t n) {
    RValue_Release(v);
    *v = RValue_MakeInt32(n);
}
inline void RValue_SetInt64(RValue* v, int64_t n) {
    RValue_Release(v);
    *v = RValue_MakeInt64(n);
}
inline void RValue_SetBool(RValue* v, bool b) {
    RValue_Release(v);
    *v = RValue_MakeBool(b);
}

// Strings. SetString releases first; InitString writes an uninitialised
// record (flags kept). Both copy the text (null text: a record without text).
void RValue_SetString(RValue* v, const char* s);
void RValue_InitString(RValue* v, const char* s);
// Share an existing record (count + 1, flags 0).
void RValue_SetStringRecord(RValue* v, RefString* rec);
void RValue_InitStringRecord(RValue* v, RefString* rec);
// The text of a string value, or null for other kinds and records without text.
inline const char* RValue_GetString(const RValue* v) {
    return (v->Kind() == VALUE_STRING && v->pRefString != nullptr) ? v->pRefString->m_text : nullptr;
}

// Increments and decrements.
RValue* RValue_PreIncrement(RValue* v);
RValue* RValue_PreDecrement(RValue* v);
void RValue_PostIncrement(RValue* result, RValue* v);
void RValue_PostDecrement(RValue* result, RValue* v);

// Two-operand forms: result must hold a valid value (it is released before
// it receives the new one) and may be one of the operands; returns result.
// Post forms: result likewise receives the old value.
RValue* RValue_Add(RValue* result, const RValue& a, const RValue& b);
RValue* RValue_Add(RValue* result, const RValue& a, int32_t b);
RValue* RValue_Add(RValue* result, const RValue& a, double b);
RValue* RValue_Add(RValue* result, int32_t a, const RValue& b);
RValue* RValue_Add(RValue* result, double a, const RValue& b);
RValue* RValue_Sub(RValue* result, const RValue& a, const RValue& b);
RValue* RValue_Sub(RValue* result, const RValue& a, int32_t b);
RValue* RValue_Sub(RValue* result, const RValue& a, float b);
RValue* RValue_Sub(RValue* result, const RValue& a, double b);
RValue* RValue_Sub(RValue* result, int32_t a, const RValue& b);
RValue* RValue_Sub(RValue* result, double a, const RValue& b);
RValue* RValue_Mul(RValue* result, const RValue& a, const RValue& b);
RValue* RValue_Mul(RValue* result, const RValue& a, int32_t b);
RValue* RValue_Mul(RValue* result, const RValue& a, double b);
RValue* RValue_Mul(RValue* result, int32_t a, const RValue& b);
RValue* RValue_Mul(RValue* result, double a, const RValue& b);
RValue* RValue_Div(RValue* result, const RValue& a, const RValue& b);
RValue* RValue_Div(RValue* result, const RValue& a, double b);
RValue* RValue_Div(RValue* result, double a, const RValue& b);

// The engine's math epsilon: numbers this close compare equal.
extern double g_MathEpsilon;

// Tolerant equality; false unless the whole kind word is real, int32, int64 or bool.
bool RValue_EqualsInt(const RValue* v, int32_t n);
bool RValue_EqualsReal(const RValue* v, double d);

// Element cell of an array value by flat index (row * 32000 + column), or
// null after reporting an out-of-range index; v itself when v is no array.
RValue* RValue_ArrayIndex(RValue* v, int32_t index);

// Cell (x, y) of a row-major value grid of the given width: released, then a
// copy of src. The caller checks the bounds.
void Grid_SetCell(RValue* cells, int32_t width, int32_t x, int32_t y, const RValue* src);

// Text helpers; results come from the memory manager and belong to the caller.
char* String_Concat(const char* a, const char* b);
char* String_Duplicate(const char* s);
int32_t Memory_FindByte(const uint8_t* p, int32_t n);
void VM_Free(void* block);

// Double to integer, as the x86 conversion does: NaN and out-of-range values
// give the most negative integer of the width. Used for every such conversion.
inline int64_t Real_ToInt64(double d) {
    if (d != d || d >= 9223372036854775808.0 || d < -9223372036854775808.0) return INT64_MIN;
    return static_cast<int64_t>(d);
}
inline int32_t Real_ToInt32(double d) {
    if (d != d || d >= 2147483648.0 || d <= -2147483649.0) return INT32_MIN;
    return static_cast<int32_t>(d);
}
// Truncation to 64 bits, then the low 32 bits (the argument accessors' form).
inline int32_t Real_ToInt32Wrap(double d) { return static_cast<int32_t>(static_cast<uint32_t>(Real_ToInt64(d))); }

// Growable text buffer used to build messages. Owns its text.
struct StringBuilder {
    char* m_text = nullptr;
    int32_t m_capacity = 0;
    int32_t m_length = 0;

    StringBuilder() = default;
    StringBuilder(const StringBuilder&) = delete;
    StringBuilder& operator=(const StringBuilder&) = delete;
    ~StringBuilder();

    // Room for n more bytes; returns the write position (text + length).
    char* Reserve(int32_t n);
    void AppendCString(const char* s);
    void AppendValue(const RValue* v);
    // The text so far ("" when nothing was appended).
    const char* Text() const { return m_text ? m_text : ""; }
};

// Argument list of a compiled script call: copies of the source values in
// caller storage, released by the destructor.
struct ScriptArgs {
    int32_t m_count;
    RValue** m_args;
    ScriptArgs(int32_t count, RValue* const* sources, RValue* storage, RValue** table);
    ScriptArgs(const ScriptArgs&) = delete;
    ScriptArgs& operator=(const ScriptArgs&) = delete;
    ~ScriptArgs();
};
