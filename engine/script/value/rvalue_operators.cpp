// The value operators that compiled code uses for its arithmetic: compound
// assignment, increments, two-operand forms, tolerant equality and array
// element access.
#include <cmath>
#include <cstring>

#include "base/memory_manager.h"
#include "script/value/rvalue.h"
#include "script/vm/arguments.h"
#include "script/value/ref_array.h"
#include "script/vm/runtime_error.h"

// Arithmetic on script values, chosen by the kind of the left operand. The header's inline
// operators handle real with real and send other pairs, on a copy, to AddValue, SubValue, MulValue
// and DivValue, which change that copy in place. The two-operand forms build a temporary from the
// left operand, apply a compound operator to it and hand it to StoreResult, which releases the old
// result last, so the result may be one of the operands. Mismatches that are reported go through
// VM_Error and leave the left value as it was.
double g_MathEpsilon = 1e-10;

namespace rvalue_operators_detail {

// Wrapping integer arithmetic (no signed overflow).
inline int32_t Add32(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b)); }
inline int32_t Sub32(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b)); }
inline int32_t Mul32(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b)); }
inline int64_t Add64(int64_t a, int64_t b) { return static_cast<int64_t>(static_cast<uint64_t>(a) + static_cast<uint64_t>(b)); }
inline int64_t Sub64(int64_t a, int64_t b) { return static_cast<int64_t>(static_cast<uint64_t>(a) - static_cast<uint64_t>(b)); }
inline int64_t Mul64(int64_t a, int64_t b) { return static_cast<int64_t>(static_cast<uint64_t>(a) * static_cast<uint64_t>(b)); }

// Integer division truncating toward zero. Division by zero reports and
// answers false (the left value stays); MIN / -1 gives MIN.
bool Div32(int32_t a, int32_t b, int32_t* out) {
    // Tested before dividing, so out stays unwritten and callers must check the answer before
    // reading it.
    if (b == 0) {
        VM_Error("DoDiv :: Divide by zero");
        return false;
    }
    *out = (b == -1) ? Sub32(0, a) : a / b;
    return true;
}
// The 64-bit twin of Div32. A divisor of -1 is turned into a wrapping negation because INT64_MIN /
// -1 overflows and can trap on x86.
bool Div64(int64_t a, int64_t b, int64_t* out) {
    if (b == 0) {
        VM_Error("DoDiv :: Divide by zero");
        return false;
    }
    *out = (b == -1) ? Sub64(0, a) : a / b;
    return true;
}

inline double RightAsReal(const RValue& r) { return r.Kind() == VALUE_REAL ? r.val : RValue_ToReal(&r); }

// Renders both operands as text and reports them with their masked kind numbers. The builders own
// the text, so they must live until VM_Error has used it.
void ReportInvalidType(const char* op, const RValue& l, const RValue& r) {
    StringBuilder ls;
    StringBuilder rs;
    ls.AppendValue(&l);
    rs.AppendValue(&r);
    VM_Error("invalid type for %s lhs=%s (type=%d), rhs=%s (type=%d)", op, ls.Text(), static_cast<int>(l.Kind()),
             rs.Text(), static_cast<int>(r.Kind()));
}

// Replaces a string value with the concatenation of its text and b.
void ConcatInto(RValue* l, const char* b) {
    // Joined before the release below, because b may point into l's own text, as in s += s.
    char* joined = String_Concat(RValue_GetString(l), b);
    RefString* rec = RefString::Adopt(joined, joined ? static_cast<int32_t>(std::strlen(joined)) : 0);
    RValue_Release(l);
    l->pRefString = rec;
    l->flags = 0;
    l->kind = VALUE_STRING;
}

// Changes payload and kind together when the result leaves the left operand's kind. The argument
// is computed by the caller first, so the old v32 or v64 has been read by the time it is
// overwritten. The whole kind word is replaced; the flags stay.
inline void SetKindInt64(RValue* l, int64_t n) {
    l->v64 = n;
    l->kind = VALUE_INT64;
}
inline void SetKindReal(RValue* l, double d) {
    l->val = d;
    l->kind = VALUE_REAL;
}

// Moves a finished temporary into a result record, releasing what it held.
inline RValue* StoreResult(RValue* result, const RValue& tmp) {
    // Must run after both operands have been read, since result may be one of them. The reference
    // held by tmp moves over in the plain copy, so tmp must not be released afterwards.
    RValue_Release(result);
    *result = tmp;
    return result;
}

}  // namespace rvalue_operators_detail

// ---- Compound operators ----

RValue& RValue::AddValue(const RValue& r) {
    namespace d = rvalue_operators_detail;
    // The left kind decides the result kind: a bool stays a bool even when adding 1 to true makes
    // its payload 2.0.
    switch (Kind()) {
        case VALUE_REAL:
        case VALUE_BOOL:
            val += d::RightAsReal(r);
            break;
        case VALUE_INT32:
            // The right side is converted to int32, so the sum stays int32 and wraps: 2147483647
            // plus 1 gives -2147483648.
            v32 = d::Add32(v32, RValue_ToInt32(&r));
            break;
        case VALUE_INT64:
            v64 = d::Add64(v64, RValue_ToInt64(&r));
            break;
        case VALUE_STRING:
            // Undefined on the right leaves the string unchanged without a report; other
            // non-string kinds are reported.
            if (r.Kind() == VALUE_STRING) d::ConcatInto(this, RValue_GetString(&r));
            else if (r.Kind() != VALUE_UNDEFINED) d::ReportInvalidType("+=", *this, r);
            break;
        default:
            d::ReportInvalidType("+=", *this, r);
            break;
    }
    return *this;
}

RValue& RValue::SubValue(const RValue& r) {
    namespace d = rvalue_operators_detail;
    switch (Kind()) {
        case VALUE_REAL:
        case VALUE_BOOL:
            val -= d::RightAsReal(r);
            break;
        case VALUE_INT32:
            v32 = d::Sub32(v32, RValue_ToInt32(&r));
            break;
        case VALUE_INT64:
            v64 = d::Sub64(v64, RValue_ToInt64(&r));
            break;
        default:
            d::ReportInvalidType("-=", *this, r);
            break;
    }
    return *this;
}

RValue& RValue::MulValue(const RValue& r) {
    namespace d = rvalue_operators_detail;
    switch (Kind()) {
        case VALUE_REAL:
        case VALUE_BOOL:
            val *= d::RightAsReal(r);
            break;
        case VALUE_INT32:
            // Unlike += the result takes the wider kind: int32 3 times real 0.5 becomes real 1.5,
            // and int32 times int64 becomes int64. Two int32 stay int32 and wrap.
            if (r.Kind() == VALUE_INT32) v32 = d::Mul32(v32, r.v32);
            else if (r.Kind() == VALUE_INT64) d::SetKindInt64(this, d::Mul64(v32, r.v64));
            else d::SetKindReal(this, static_cast<double>(v32) * d::RightAsReal(r));
            break;
        case VALUE_INT64:
            if (r.Kind() == VALUE_INT64) v64 = d::Mul64(v64, r.v64);
            else if (r.Kind() == VALUE_INT32) v64 = d::Mul64(v64, r.v32);
            else d::SetKindReal(this, static_cast<double>(v64) * d::RightAsReal(r));
            break;
        default:
            d::ReportInvalidType("*=", *this, r);
            break;
    }
    return *this;
}

RValue& RValue::DivValue(const RValue& r) {
    namespace d = rvalue_operators_detail;
    switch (Kind()) {
        case VALUE_REAL:
        case VALUE_BOOL:
            // Real division follows IEEE rules: a zero divisor gives infinity or NaN and no
            // report.
            val /= d::RightAsReal(r);
            break;
        case VALUE_INT32:
            // Two int32 truncate: 7 / 2 is 3 and -7 / 2 is -3. With a real divisor, 7 / 2.0 is
            // 3.5.
            if (r.Kind() == VALUE_INT32) {
                int32_t q;
                if (d::Div32(v32, r.v32, &q)) v32 = q;
            } else if (r.Kind() == VALUE_INT64) {
                int64_t q;
                // The kind becomes int64 only when the division succeeds, so a zero divisor leaves
                // an intact int32.
                if (d::Div64(v32, r.v64, &q)) d::SetKindInt64(this, q);
            } else {
                d::SetKindReal(this, static_cast<double>(v32) / d::RightAsReal(r));
            }
            break;
        case VALUE_INT64:
            if (r.Kind() == VALUE_INT64 || r.Kind() == VALUE_INT32) {
                int64_t q;
                int64_t divisor = r.Kind() == VALUE_INT64 ? r.v64 : r.v32;
                if (d::Div64(v64, divisor, &q)) v64 = q;
            } else {
                d::SetKindReal(this, static_cast<double>(v64) / d::RightAsReal(r));
            }
            break;
        default:
            d::ReportInvalidType("/=", *this, r);
            break;
    }
    return *this;
}


// ---- Typed += forms (whole kind word) ----

RValue& RValue::AddInt(int32_t n) {
    namespace d = rvalue_operators_detail;
    // Tests the unmasked kind word, so a value with any of the high 8 bits set lands in default
    // and stays unchanged, as does undefined; neither is reported.
    switch (kind) {
        case VALUE_REAL:
        case VALUE_BOOL:
            val += n;
            break;
        case VALUE_INT32:
            v32 = d::Add32(v32, n);
            break;
        case VALUE_INT64:
            v64 = d::Add64(v64, n);
            break;
        case VALUE_STRING:
            VM_Error("unable to add a number to string");
            break;
        default:
            break;
    }
    return *this;
}

RValue& RValue::AddReal(double x) {
    namespace d = rvalue_operators_detail;
    switch (kind) {
        case VALUE_REAL:
        case VALUE_BOOL:
            val += x;
            break;
        case VALUE_INT32:
            // The addend is truncated before the sum: int32 5 plus 2.9 gives 7. NaN or an
            // out-of-range addend counts as INT32_MIN.
            v32 = d::Add32(v32, Real_ToInt32(x));
            break;
        case VALUE_INT64:
            v64 = d::Add64(v64, Real_ToInt64(x));
            break;
        case VALUE_STRING:
            VM_Error("unable to add a number to string");
            break;
        default:
            break;
    }
    return *this;
}

RValue& RValue::AddString(const char* s) {
    switch (kind) {
        case VALUE_REAL:
        case VALUE_BOOL:
        case VALUE_INT32:
        case VALUE_INT64:
            VM_Error("unable to add a string to a number");
            break;
        case VALUE_STRING:
            rvalue_operators_detail::ConcatInto(this, s);
            break;
        default:
            break;
    }
    return *this;
}

// ---- Increments ----

namespace rvalue_operators_detail {
// Adds delta, 1 or -1, in the value's own kind, so int32 and int64 wrap at their limits. The op
// text only names the operator in the report, where the value stands for both sides.
RValue* Step(RValue* v, int32_t delta, const char* op) {
    switch (v->Kind()) {
        case VALUE_REAL:
        case VALUE_BOOL:
            v->val += delta;
            break;
        case VALUE_INT32:
            v->v32 = Add32(v->v32, delta);
            break;
        case VALUE_INT64:
            v->v64 = Add64(v->v64, delta);
            break;
        default:
            ReportInvalidType(op, *v, *v);
            break;
    }
    return v;
}
}  // namespace rvalue_operators_detail

RValue* RValue_PreIncrement(RValue* v) { return rvalue_operators_detail::Step(v, 1, "++"); }
RValue* RValue_PreDecrement(RValue* v) { return rvalue_operators_detail::Step(v, -1, "--"); }

void RValue_PostIncrement(RValue* result, RValue* v) {
    RValue old;
    // The copy takes its own reference where the kind is counted, and StoreResult hands that
    // reference to result before v is stepped.
    old.CopyFrom(*v);
    rvalue_operators_detail::StoreResult(result, old);
    RValue_PreIncrement(v);
}

void RValue_PostDecrement(RValue* result, RValue* v) {
    RValue old;
    old.CopyFrom(*v);
    rvalue_operators_detail::StoreResult(result, old);
    RValue_PreDecrement(v);
}

// ---- Two-operand forms ----

RValue* RValue_Add(RValue* result, const RValue& a, const RValue& b) {
    RValue t;
    // The operand a is copied rather than changed. RValue has no destructor, so the reference
    // taken here lives on until StoreResult passes it to result.
    t.CopyFrom(a);
    t += b;
    return rvalue_operators_detail::StoreResult(result, t);
}
RValue* RValue_Add(RValue* result, const RValue& a, int32_t b) {
    RValue t;
    t.CopyFrom(a);
    t.AddInt(b);
    return rvalue_operators_detail::StoreResult(result, t);
}
RValue* RValue_Add(RValue* result, const RValue& a, double b) {
    RValue t;
    t.CopyFrom(a);
    t.AddReal(b);
    return rvalue_operators_detail::StoreResult(result, t);
}
RValue* RValue_Add(RValue* result, int32_t a, const RValue& b) {
    // The left number becomes a real, so 2 plus an int64 value of 3 yields real 5.0 rather than an
    // integer.
    RValue t = RValue_MakeReal(a);
    t += b;
    return rvalue_operators_detail::StoreResult(result, t);
}
RValue* RValue_Add(RValue* result, double a, const RValue& b) {
    RValue t = RValue_MakeReal(a);
    t += b;
    return rvalue_operators_detail::StoreResult(result, t);
}

RValue* RValue_Sub(RValue* result, const RValue& a, const RValue& b) {
    RValue t;
    t.CopyFrom(a);
    t -= b;
    return rvalue_operators_detail::StoreResult(result, t);
}
RValue* RValue_Sub(RValue* result, const RValue& a, double b) {
    RValue t;
    t.CopyFrom(a);
    t -= RValue_MakeReal(b);
    return rvalue_operators_detail::StoreResult(result, t);
}
RValue* RValue_Sub(RValue* result, const RValue& a, int32_t b) { return RValue_Sub(result, a, static_cast<double>(b)); }
RValue* RValue_Sub(RValue* result, const RValue& a, float b) { return RValue_Sub(result, a, static_cast<double>(b)); }
RValue* RValue_Sub(RValue* result, double a, const RValue& b) {
    RValue t = RValue_MakeReal(a);
    t -= b;
    return rvalue_operators_detail::StoreResult(result, t);
}
RValue* RValue_Sub(RValue* result, int32_t a, const RValue& b) { return RValue_Sub(result, static_cast<double>(a), b); }

RValue* RValue_Mul(RValue* result, const RValue& a, const RValue& b) {
    RValue t;
    t.CopyFrom(a);
    t *= b;
    return rvalue_operators_detail::StoreResult(result, t);
}
RValue* RValue_Mul(RValue* result, const RValue& a, double b) {
    RValue t;
    t.CopyFrom(a);
    t *= RValue_MakeReal(b);
    return rvalue_operators_detail::StoreResult(result, t);
}
// Going through double makes the product real: an int32 value 3 times a plain 4 gives real 12.0,
// while an int32 RValue 4 as right operand gives int32 12.
RValue* RValue_Mul(RValue* result, const RValue& a, int32_t b) { return RValue_Mul(result, a, static_cast<double>(b)); }
RValue* RValue_Mul(RValue* result, double a, const RValue& b) {
    RValue t = RValue_MakeReal(a);
    t *= b;
    return rvalue_operators_detail::StoreResult(result, t);
}
RValue* RValue_Mul(RValue* result, int32_t a, const RValue& b) { return RValue_Mul(result, static_cast<double>(a), b); }

RValue* RValue_Div(RValue* result, const RValue& a, const RValue& b) {
    RValue t;
    t.CopyFrom(a);
    t /= b;
    return rvalue_operators_detail::StoreResult(result, t);
}
RValue* RValue_Div(RValue* result, const RValue& a, double b) {
    RValue t;
    t.CopyFrom(a);
    // The divisor is real, so integer operands are not truncated and 0.0 is not reported: int32 7
    // divided by 2.0 gives 3.5.
    t /= RValue_MakeReal(b);
    return rvalue_operators_detail::StoreResult(result, t);
}
RValue* RValue_Div(RValue* result, double a, const RValue& b) {
    RValue t = RValue_MakeReal(a);
    t /= b;
    return rvalue_operators_detail::StoreResult(result, t);
}

// ---- Tolerant equality ----

namespace rvalue_operators_detail {
bool NumericNear(const RValue* v, double n) {
    if (v->kind != VALUE_REAL && v->kind != VALUE_INT32 && v->kind != VALUE_INT64 && v->kind != VALUE_BOOL) return false;
    double x = v->kind == VALUE_REAL ? v->val : RValue_ToReal(v);
    // The bound is inclusive. NaN compares false, and so do two equal infinities, because their
    // difference is NaN. The sum 0.1 + 0.2 equals 0.3 here, being off by about 5.6e-17.
    return std::fabs(x - n) <= g_MathEpsilon;
}
}  // namespace rvalue_operators_detail

bool RValue_EqualsInt(const RValue* v, int32_t n) { return rvalue_operators_detail::NumericNear(v, n); }
bool RValue_EqualsReal(const RValue* v, double d) { return rvalue_operators_detail::NumericNear(v, d); }

// ---- Element access for compiled code ----

RValue* RValue_ArrayIndex(RValue* v, int32_t index) {
    if (v->Kind() != VALUE_ARRAY || v->pRefArray == nullptr) {
        VM_Error("trying to index variable that is not an array");
        return v;
    }
    RefArray* a = v->pRefArray;
    int32_t i, j;
    // With 32000 columns to a row, index 64003 splits into row 2, column 3.
    ArrayIndex_Split(index, &i, &j);
    if (a->m_owner == nullptr) a->m_owner = v;
    if (i < 0 || i >= a->m_rowCount) {
        VM_Error("first index out of bounds request %d maximum size is %d", i, a->m_rowCount);
        return nullptr;
    }
    RefArrayRow& row = a->m_rows[i];
    if (j < 0 || j >= row.m_length) {
        VM_Error("second index out of bounds request %d,%d maximum size is %d", i, j, a->m_rowCount);
        return nullptr;
    }
    // Points into the row's own storage, so a write through it is seen by the values sharing the
    // array.
    return &row.m_elements[j];
}
