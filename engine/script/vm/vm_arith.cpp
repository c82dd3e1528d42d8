// Typed forms of the binary arithmetic and logic operations: the operands'
// raw stack bytes, unwrapped variables, fixed promotion rules between
// double, int32 and int64, and the result entry at the deep end of the
// operands' area.
#include <cmath>
#include <cstring>

#include "base/memory_manager.h"
#include "script/vm/runtime_error.h"
#include "script/vm/vm_ops.h"

namespace vm_arith_detail {

// Runs one binary operation on the two entries at the top of the stack and leaves a single result
// entry in their place. A handler that does not choose the script-object form calls Binary, which
// has Read turn both entries into Operand records, asks ResultType which entry the raw pair gives,
// and lets Arith, Remainder, Modulo, Bitwise or Shift fill a Result. The operands are released
// after that step, because their strings are borrowed until then. The right operand lies at sp and
// the left one above it. Op values index kMessages and are computed from opcodes in
// VM_BinaryResultType, so their order matters.
enum Op { kMul, kDiv, kRem, kMod, kAdd, kSub, kAnd, kOr, kXor, kShl, kShr };

// Working types: the raw types, with variables unwrapped; kBad marks an
// operand that no row accepts.
constexpr uint32_t kD = 0, kF = 1, kI = 2, kL = 3, kB = 4, kV = 5, kS = 6, kBad = 15;

// Longest text a string repetition may make.
constexpr int64_t kMaxRepeatBytes = 0x7FFFFFFE;

// The string texts are null for kAdd and kMul, which take strings, and zero is null where no
// function sets r.zero. An operation that starts to refuse strings or to report a zero divisor
// needs its text here first, or a null goes to a %s.
struct Messages {
    const char* name;
    const char* unsupported;
    const char* rawStringR;  // null: raw strings are accepted
    const char* rawStringL;
    const char* varStringR;
    const char* varStringL;
    const char* zero;
};

// Indexed directly by Op, so the rows must stay in the order of that enum.
const Messages kMessages[] = {
    {"DoMul", "DoMul :: Execution Error", nullptr, nullptr, nullptr, nullptr, nullptr},
    {"DoDiv", "DoDiv :: Execution Error", "DoDiv :: Execution Engine - Cannot operate on string type",
     "DoDiv :: Execution Engine - Cannot operate on string type", "DoDiv :1: Execution Engine - Cannot operate on string type",
     "DoDiv :: Execution Engine - Cannot operate on string type", "DoDiv :: Divide by zero"},
    {"DoRem", "DoRem :: Execution Error", "DoRem :: Execution Engine - Cannot operate on string type",
     "DoRem :: Execution Engine - Cannot operate on string type", "DoRem :1: Execution Engine - Cannot operate on string type",
     "DoRem :: Execution Engine - Cannot operate on string type", "DoRem :: Divide by zero"},
    {"DoMod", "DoMod :: Execution Error", "DoMod :: Execution Engine - Cannot operate on string type",
     "DoMod :: Execution Engine - Cannot operate on string type", "DoMod :1: Execution Engine - Cannot operate on string type",
     "DoMod :: Execution Engine - Cannot operate on string type", "DoMod :: Divide by zero"},
    {"DoAdd", "DoAdd :: Execution Error", nullptr, nullptr, nullptr, nullptr, nullptr},
    {"DoSub", "DoSub:: Execution Error", "DoSub :: Execution Engine - Cannot operate on string type",
     "DoSub :: Execution Engine - Cannot operate on string type", "DoSub :: Execution Engine - Cannot operate on string type",
     "DoSub :: Execution Engine - Cannot operate on string type", nullptr},
    {"DoAnd", "DoAnd :: Execution Error", "DoAnd :: Execution Engine - Cannot operate on string type",
     "DoAnd :: Execution Engine - Cannot operate on string type", "DoAnd :1: Execution Engine - Cannot operate on string type",
     "DoAnd :2: Execution Engine - Cannot operate on string type", nullptr},
    {"DoOr", "DoOr :: Execution Error", "DoOr :: Execution Engine - Cannot operate on string type",
     "DoOr :2: Execution Engine - Cannot operate on string type", "DoOr :1: Execution Engine - Cannot operate on string type",
     "DoOr :2: Execution Engine - Cannot operate on string type", nullptr},
    {"DoXor", "DoXor :: Execution Error", "DoXor :1: Execution Engine - Cannot operate on string type",
     "DoXor :2: Execution Engine - Cannot operate on string type", "DoXor :1: Execution Engine - Cannot operate on string type",
     "DoXor :2: Execution Engine - Cannot operate on string type", nullptr},
    {"DoShl", "DoShl :: Execution Error", "DoShl :: Execution Engine - Cannot operate on string type",
     "DoShl :2: Execution Engine - Cannot operate on string type", "DoShl :: Execution Engine - Cannot operate on string type",
     "DoShl :2: Execution Engine - Cannot operate on string type", nullptr},
    {"DoShr", "DoShr :: Execution Error", "DoShr :1: Execution Engine - Cannot operate on string type",
     "DoShr :2: Execution Engine - Cannot operate on string type", "DoShr :1: Execution Engine - Cannot operate on string type",
     "DoShr :2: Execution Engine - Cannot operate on string type", nullptr},
};

// One unwrapped operand; t says which field counts, and i serves both kI and kB. The other fields
// stay zero, so reading l of a kI operand gives 0 rather than its value.
struct Operand {
    uint32_t t = kBad;
    double d = 0;
    int32_t i = 0;
    int64_t l = 0;
    RefString* s = nullptr;  // borrowed from the entry; released when consumed
};

// The message for a variable of an unusable kind (right: side 1, left: side 2).
void ReportKind(Op op, uint32_t kind, int side) {
    const char* name = kMessages[op].name;
    const char* what = kind == VALUE_ARRAY       ? "illegal array use"
                       : kind == VALUE_PTR       ? "illegal pointer use"
                       : kind == VALUE_UNDEFINED || kind == VALUE_NULL ? "undefined value"
                                                 : "Malformed variable";
    // kMul prints a bare text without name or side. Most other cases carry both, so an array on
    // the left of kAdd gives "DoAdd :2: illegal array use".
    if (op == kMul) {
        if (side == 2 && kind == VALUE_ARRAY) what = "Variable is malformed";
        else if (std::strcmp(what, "Malformed variable") == 0) what = "Variable is malformed";
        VM_Error("%s", what);
        return;
    }
    // The right side of kShl leaves out the side number, as in "DoShl :: undefined value".
    if (op == kShl && side == 1) {
        VM_Error("%s :: %s", name, what);
        return;
    }
    VM_Error("%s :%d: %s", name, side, what);
}

// Must agree with the null string texts in kMessages, since Read prints those texts for an
// operation that answers false here.
bool AcceptsStrings(Op op) { return op == kAdd || op == kMul; }

// Reads the entry at p of raw type `raw` into o; answers its width.
int32_t Read(Op op, uint32_t raw, const uint8_t* p, Operand& o, int side) {
    switch (raw) {
        case kD: o.t = kD; o.d = VM_Load<double>(p); return 8;
        // The value of a kF entry is not loaded, as neither ResultType nor the computing functions
        // have a row for that type.
        case kF: o.t = kF; return 4;
        case kI: o.t = kI; o.i = VM_Load<int32_t>(p); return 4;
        case kL: o.t = kL; o.l = VM_Load<int64_t>(p); return 8;
        // A raw bool stays kB, while a bool inside a variable becomes kD below, so the bool rows
        // of Bitwise apply to raw bools alone.
        case kB: o.t = kB; o.i = VM_Load<int32_t>(p); return 4;
        case kS:
            o.s = VM_Load<RefString*>(p);
            o.t = kS;
            if (!AcceptsStrings(op)) {
                VM_Error("%s", side == 1 ? kMessages[op].rawStringR : kMessages[op].rawStringL);
                o.t = kBad;
            }
            return 8;
        case kV: {
            const RValue v = VM_Load<RValue>(p);
            // A kind word with bits outside KIND_MASK matches no case even if the masked kind is a
            // number. ReportKind then gets the masked kind and calls such a number a malformed
            // variable.
            switch (v.kind) {  // the whole kind word
                case VALUE_REAL:
                case VALUE_BOOL: o.t = kD; o.d = v.val; break;
                case VALUE_INT32: o.t = kI; o.i = v.v32; break;
                case VALUE_INT64: o.t = kL; o.l = v.v64; break;
                case VALUE_STRING:
                    o.s = v.pRefString;
                    o.t = kS;
                    if (!AcceptsStrings(op)) {
                        VM_Error("%s", side == 1 ? kMessages[op].varStringR : kMessages[op].varStringL);
                        o.t = kBad;
                    }
                    break;
                default:
                    ReportKind(op, v.kind & KIND_MASK, side);
                    o.t = kBad;
                    break;
            }
            return 16;
        }
        default: o.t = kBad; return 0;
    }
}

// What a computing function leaves for Binary. A zero divisor sets the flag and leaves t at kBad,
// so it gets its own text but still no value. A string in s carries a reference that must be
// stored in the result entry or dropped.
struct Result {
    uint32_t t = kBad;  // kD, kI, kL, kB, kS; kBad: no row
    double d = 0;
    int32_t i = 0;
    int64_t l = 0;
    RefString* s = nullptr;
    bool zero = false;  // divide by zero
};

// A kD operand would come out as 0 here, so callers deal with doubles before they use it.
int64_t Wide(const Operand& o) { return o.t == kL ? o.l : static_cast<int64_t>(o.i); }
// An int64 beyond 2^53 in magnitude may be rounded: 9007199254740993 becomes 9007199254740992.
double Num(const Operand& o) { return o.t == kD ? o.d : o.t == kL ? static_cast<double>(o.l) : static_cast<double>(o.i); }
// The sums go through unsigned types because signed overflow is undefined in C++, and here the
// result has to wrap: 2147483647 + 1 gives -2147483648.
int32_t Add32(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b)); }
int32_t Sub32(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b)); }
int32_t Mul32(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b)); }
int64_t Add64(int64_t a, int64_t b) { return static_cast<int64_t>(static_cast<uint64_t>(a) + static_cast<uint64_t>(b)); }
int64_t Sub64(int64_t a, int64_t b) { return static_cast<int64_t>(static_cast<uint64_t>(a) - static_cast<uint64_t>(b)); }
int64_t Mul64(int64_t a, int64_t b) { return static_cast<int64_t>(static_cast<uint64_t>(a) * static_cast<uint64_t>(b)); }
// Truncating division that cannot fault: the most negative value by -1 wraps.
int32_t Div32(int32_t a, int32_t b) { return b == -1 ? Sub32(0, a) : a / b; }
// b must not be 0; the test for -1 covers just the overflow case.
int64_t Div64(int64_t a, int64_t b) { return b == -1 ? Sub64(0, a) : a / b; }
// Dividing the most negative value by -1 can fault even when just the remainder is wanted, so that
// divisor is answered with 0 directly. b must not be 0. The sign follows a: -7 and 3 give -1.
int32_t Rem32(int32_t a, int32_t b) { return b == -1 ? 0 : a % b; }
int64_t Rem64(int64_t a, int64_t b) { return b == -1 ? 0 : a % b; }

// A null reference or a null text counts as an empty string. The joined buffer is handed to
// RefString::Adopt and is not freed here.
RefString* Concat(RefString* a, RefString* b) {
    const char* x = (a != nullptr && a->m_text != nullptr) ? a->m_text : "";
    const char* y = (b != nullptr && b->m_text != nullptr) ? b->m_text : "";
    char* text = String_Concat(x, y);
    return RefString::Adopt(text, static_cast<int32_t>(std::strlen(text)));
}

// Builds n copies in one buffer: "ab" with n = 3 has length 2 and total 6, and 7 bytes are
// allocated to fit the terminator. A count of 0 or less gives an empty string.
RefString* Repeat(RefString* s, int32_t n) {
    const char* text = (s != nullptr && s->m_text != nullptr) ? s->m_text : "";
    const int64_t length = static_cast<int64_t>(std::strlen(text));
    // The product is taken in 64 bits so that a large count cannot wrap around and slip under the
    // limit below.
    const int64_t total = n > 0 ? length * n : 0;
    // The limit keeps the total within the int32 length that Adopt is given. Past it, an empty
    // string still comes back, so Binary has a string to store.
    if (total > kMaxRepeatBytes) {
        VM_Error("DoMul :: string repetition of %lld bytes is too long", static_cast<long long>(total));
        return RefString::Create("");
    }
    auto* out = static_cast<char*>(MemAlloc(static_cast<uint64_t>(total) + 1));
    for (int64_t k = 0; k < (n > 0 ? n : 0); ++k) std::memcpy(out + k * length, text, static_cast<size_t>(length));
    out[total] = '\0';
    return RefString::Adopt(out, static_cast<int32_t>(total));
}

// A double on either side makes the result kD, two int32 operands stay kI, and other integer pairs
// work in int64. So 7 / 2 is 3, but 7 / 2.0 is 3.5.
void Arith(Op op, const Operand& L, const Operand& R, Result& r) {
    const uint32_t a = L.t, b = R.t;
    const bool numeric = (a == kD || a == kI || a == kL) && (b == kD || b == kI || b == kL);
    if (numeric) {
        if (a == kD || b == kD) {
            const double x = Num(L), y = Num(R);
            r.t = kD;
            // Double division has no zero test: 1 / 0.0 gives infinity by IEEE rules, while the
            // integer branches below set r.zero.
            r.d = op == kAdd ? x + y : op == kSub ? x - y : op == kMul ? x * y : x / y;
            return;
        }
        if (a == kI && b == kI) {
            if (op == kDiv && R.i == 0) return void(r.zero = true);
            r.t = kI;
            r.i = op == kAdd ? Add32(L.i, R.i) : op == kSub ? Sub32(L.i, R.i) : op == kMul ? Mul32(L.i, R.i) : Div32(L.i, R.i);
            return;
        }
        const int64_t x = Wide(L), y = Wide(R);
        if (op == kDiv && y == 0) return void(r.zero = true);
        r.t = kL;
        r.l = op == kAdd ? Add64(x, y) : op == kSub ? Sub64(x, y) : op == kMul ? Mul64(x, y) : Div64(x, y);
        return;
    }
    // Adding needs strings on both sides. Repetition takes the count on the left and the string on
    // the right, as in 3 * "ab"; an int64 count or a string on the left has no row, so r.t stays
    // kBad.
    if (op == kAdd && a == kS && b == kS) {
        r.t = kS;
        r.s = Concat(L.s, R.s);
    } else if (op == kMul && b == kS && (a == kD || a == kI)) {
        r.t = kS;
        r.s = Repeat(R.s, a == kI ? L.i : Real_ToInt32(L.d));
    }
}

// Gives the truncated quotient, not what is left over: 7 and 2 give 3, and -7 and 2 give -3. The
// result type depends on the side the double is on: double by int64 gives kL, int64 by double
// gives kD.
void Remainder(const Operand& L, const Operand& R, Result& r) {
    const uint32_t a = L.t, b = R.t;
    if (!((a == kD || a == kI || a == kL) && (b == kD || b == kI || b == kL))) return;
    // A double divisor is tested after conversion to int32, so whatever converts to 0 is reported
    // as a zero divide, not just 0.0 itself.
    const bool zero = b == kD ? Real_ToInt32(std::fabs(R.d)) == 0 : (b == kI ? R.i == 0 : R.l == 0);
    if (zero) return void(r.zero = true);
    if (a == kD && b == kD) {
        r.t = kD;
        r.d = static_cast<double>(Div64(Real_ToInt64(L.d), Real_ToInt64(R.d)));
    } else if (a == kD && b == kI) {
        r.t = kD;
        r.d = static_cast<double>(Div64(Real_ToInt64(L.d), R.i));
    } else if (a == kD && b == kL) {
        r.t = kL;
        r.l = Div64(Real_ToInt64(L.d), R.l);
    } else if (a == kI && b == kD) {
        const int32_t y = Real_ToInt32(R.d);
        r.t = kD;
        // The test above converted the absolute value and y comes from the signed one, so y is
        // tested again to keep 0 away from Div32.
        r.d = y == 0 ? 0.0 : static_cast<double>(Div32(L.i, y));
    } else if (a == kI && b == kI) {
        r.t = kI;
        r.i = Div32(L.i, R.i);
    } else if (a == kL && b == kD) {
        const int64_t y = Real_ToInt64(R.d);
        r.t = kD;
        // The test above converted to int32 and this division uses int64, so the divisor is tested
        // again in the width that is used.
        r.d = y == 0 ? 0.0 : static_cast<double>(Div64(L.l, y));
    } else {
        r.t = kL;
        r.l = Div64(Wide(L), Wide(R));
    }
}

// The sign follows the left operand, as with fmod and the C++ % operator: -7 and 3 give -1, and
// -7.5 and 2 give -1.5.
void Modulo(const Operand& L, const Operand& R, Result& r) {
    const uint32_t a = L.t, b = R.t;
    if (!((a == kD || a == kI || a == kL) && (b == kD || b == kI || b == kL))) return;
    // The negated comparison also catches NaN, because comparing with NaN is false. A NaN divisor
    // is therefore reported as zero, and so is 1e-11.
    const bool zero = b == kD ? !(std::fabs(R.d) >= 1e-10) : (b == kI ? R.i == 0 : R.l == 0);
    if (zero) return void(r.zero = true);
    if (a == kD || b == kD) {
        r.t = kD;
        r.d = std::fmod(Num(L), Num(R));
    } else if (a == kI && b == kI) {
        r.t = kI;
        r.i = Rem32(L.i, R.i);
    } else {
        r.t = kL;
        r.l = Rem64(Wide(L), Wide(R));
    }
}

int64_t Bits(Op op, int64_t x, int64_t y) { return op == kAnd ? (x & y) : op == kOr ? (x | y) : (x ^ y); }

// Integer pairs keep an integer type. A pair of numbers with a double in it works on int64 values
// and returns a double, so 6.0 and 3 under kAnd give 2.0.
void Bitwise(Op op, const Operand& L, const Operand& R, Result& r) {
    const uint32_t a = L.t, b = R.t;
    const bool ints = (a == kI || a == kL) && (b == kI || b == kL);
    if (ints) {
        if (a == kI && b == kI) {
            r.t = kI;
            // The operands are sign-extended for Bits, and the low 32 bits still hold the int32
            // answer: -1 and 5 under kAnd give 5.
            r.i = static_cast<int32_t>(Bits(op, L.i, R.i));
        } else {
            r.t = kL;
            r.l = Bits(op, Wide(L), Wide(R));
        }
        return;
    }
    if ((a == kD || a == kI || a == kL) && (b == kD || b == kI || b == kL)) {
        const int64_t x = a == kD ? Real_ToInt64(L.d) : Wide(L);
        const int64_t y = b == kD ? Real_ToInt64(R.d) : Wide(R);
        r.t = kD;
        r.d = static_cast<double>(Bits(op, x, y));
        return;
    }
    if (a == kB && b == kB) {
        r.t = kB;
        // Bools are combined as truth values, not as bits: stored words 1 and 2 give 1 under kAnd,
        // where their bits would give 0.
        const bool x = L.i != 0, y = R.i != 0;
        r.i = op == kAnd ? (x && y) : op == kOr ? (x || y) : (x != y);
        return;
    }
    if (op == kXor) return;
    if (a == kD && b == kB) {
        r.t = kD;
        // kAnd uses the bool's stored word as it is, while kOr sets the low bit when that word is
        // exactly 1: 6.0 or a bool 1 gives 7.0.
        r.d = static_cast<double>(op == kAnd ? (Real_ToInt64(L.d) & R.i) : (Real_ToInt64(L.d) | (R.i == 1 ? 1 : 0)));
    } else if (a == kB && b == kD) {
        r.t = kD;
        r.d = static_cast<double>(op == kAnd ? (L.i & Real_ToInt64(R.d)) : ((L.i == 1 ? 1 : 0) | Real_ToInt64(R.d)));
    }
}

// An int32 with an int32 or double count shifts in 32 bits; the other pairs shift in 64, even an
// int32 with an int64 count. So 1 shifted left by an int32 33 gives 2, but by an int64 33 it gives
// 8589934592.
void Shift(Op op, bool unsignedShift, const Operand& L, const Operand& R, Result& r) {
    const uint32_t a = L.t, b = R.t;
    if (!((a == kD || a == kI || a == kL) && (b == kD || b == kI || b == kL))) return;
    const int64_t count = b == kD ? Real_ToInt64(R.d) : Wide(R);
    const bool left = op == kShl;
    if (a == kI && b != kL) {
        // C++ leaves negative and too large shift counts undefined, so the mask brings them into 0
        // to 31; -1 becomes 31.
        const int32_t c = static_cast<int32_t>(count & 31);
        int32_t v = left ? static_cast<int32_t>(static_cast<uint32_t>(L.i) << c) : (L.i >> c);
        // The shift above copies the sign bit, and the flag then clears bit 31: -8 by 1 goes from
        // -4 to 2147483644.
        if (!left && unsignedShift) v &= 0x7FFFFFFF;
        if (b == kD) {
            r.t = kD;
            // A right shift with a double count reads the 32 bits as unsigned: -8 by 1.0 without
            // the flag gives 4294967292.0, where an int32 count gives -4.
            r.d = left ? static_cast<double>(v) : static_cast<double>(static_cast<uint32_t>(v));
        } else {
            r.t = kI;
            r.i = v;
        }
        return;
    }
    const int64_t x = a == kD ? Real_ToInt64(L.d) : Wide(L);
    const int32_t c = static_cast<int32_t>(count & 63);
    int64_t v = left ? static_cast<int64_t>(static_cast<uint64_t>(x) << c) : (x >> c);
    if (!left && unsignedShift) v &= 0x7FFFFFFFFFFFFFFFll;
    if (a == kD || b == kD) {
        r.t = kD;
        // As in the 32-bit form, a right shift that ends as a double is read as unsigned first.
        r.d = left ? static_cast<double>(v) : static_cast<double>(static_cast<uint64_t>(v));
    } else {
        r.t = kL;
        r.l = v;
    }
}

// Raw pairs (besides the numeric and variable ones) that have a result entry.
bool ExtraPair(Op op, uint32_t l, uint32_t r) {
    switch (op) {
        case kAdd: return (l == kS && r == kS) || (l == kS && r == kV) || (l == kV && r == kS);
        // A row here promises an entry, not a value. A raw string to the left of a variable has
        // one, yet Arith finds no row for it, so the entry is a variable holding the real 0.
        case kMul: return ((l == kD || l == kI) && r == kS) || (l == kS && r == kV) || (l == kV && r == kS);
        case kAnd:
        case kOr: return (l == kD && r == kB) || (l == kB && r == kD) || (l == kB && r == kB);
        case kXor: return l == kB && r == kB;
        default: return false;
    }
}

int32_t ResultWidth(uint32_t t) { return (t == kI || t == kB) ? 4 : 8; }

// The natural result type of a raw pair without variables (so the entry's
// width is known before computing).
uint32_t NaturalType(Op op, uint32_t l, uint32_t r) {
    // The order of the tests matters: a bool that gets past the first two can be paired only with
    // a double, by the rows of ExtraPair.
    if (l == kS || r == kS) return kS;
    if (l == kB && r == kB) return kB;
    if (l == kB || r == kB) return kD;
    // Mirrors the types that Remainder sets. kL and kD are equally wide, so a mismatch would pass
    // the width checks in Binary and the bits would be read as the wrong type.
    if (op == kRem) {
        if (l == kD && r == kL) return kL;
        if (l == kD || r == kD) return kD;
        return (l == kI && r == kI) ? kI : kL;
    }
    if (l == kD || r == kD) return kD;
    return (l == kI && r == kI) ? kI : kL;
}

// The result entry of a raw pair: its type, or -1 when there is none.
int32_t ResultType(Op op, uint32_t rawL, uint32_t rawR) {
    const bool numR = rawR == kD || rawR == kI || rawR == kL || rawR == kV;
    const bool numL = rawL == kD || rawL == kI || rawL == kL || rawL == kV;
    if (!(numR && numL) && !ExtraPair(op, rawL, rawR)) return -1;
    // A variable on either side makes the result a variable, whose kind depends on what the
    // operands hold at run time.
    if (rawR == kV || rawL == kV) return static_cast<int32_t>(kV);
    return static_cast<int32_t>(NaturalType(op, rawL, rawR));
}

// The result ends where the left operand ended: with an int32 at sp and a variable above it, end
// is sp + 20 and the 16-byte result starts at sp + 4. It fits in the operands' area, since a
// 16-byte result needs a variable among them.
uint8_t* Binary(Op op, uint32_t word, uint8_t* sp, VMExec* frame) {
    const uint32_t rawR = VM_Type1(word), rawL = VM_Type2(word);
    const int64_t wR = VM_EntrySize(rawR), wL = VM_EntrySize(rawL);
    // Nothing has been read or released yet, so a failed check hands back the stack pointer
    // unchanged.
    if (!VM_CanPop(frame, sp, wR + wL)) return sp;
    Operand R, L;
    Read(op, rawR, sp, R, 1);
    Read(op, rawL, sp + wR, L, 2);
    uint8_t* end = sp + wR + wL;

    const int32_t resultType = ResultType(op, rawL, rawR);
    const bool hasEntry = resultType >= 0;
    const bool variable = resultType == static_cast<int32_t>(kV);
    const int32_t width = !hasEntry ? 0 : variable ? 16 : ResultWidth(static_cast<uint32_t>(resultType));

    Result r;
    // A kBad operand skips the computation, so r.t stays kBad and the unsupported text follows any
    // message Read gave.
    if (L.t != kBad && R.t != kBad) {
        switch (op) {
            case kAdd:
            case kSub:
            case kMul:
            case kDiv: Arith(op, L, R, r); break;
            case kRem: Remainder(L, R, r); break;
            case kMod: Modulo(L, R, r); break;
            case kAnd:
            case kOr:
            case kXor: Bitwise(op, L, R, r); break;
            case kShl:
            case kShr: Shift(op, (word & 0x8000) != 0, L, R, r); break;
        }
    }
    // The operands are consumed.
    VM_ReleaseEntry(rawR, sp);
    // Both releases must come before the result is stored, since it overwrites these bytes. L.s
    // and R.s must not be used from here on.
    VM_ReleaseEntry(rawL, sp + wR);
    if (r.zero) VM_Error("%s", kMessages[op].zero);
    else if (r.t == kBad || !hasEntry) VM_Error("%s", kMessages[op].unsupported);
    if (!hasEntry) {
        // No entry can take the string over, so its reference is dropped here.
        if (r.s != nullptr) r.s->DecRef();
        return end;
    }
    uint8_t* out = end - width;
    if (variable) {
        RValue v = RValue_MakeReal(0.0);
        switch (r.t) {
            case kD: v.val = r.d; break;
            case kI: v = RValue_MakeInt32(r.i); break;
            case kL: v = RValue_MakeInt64(r.l); break;
            case kB: v = RValue_MakeBool(r.i != 0); break;
            // The entry takes over the reference in r.s, so no DecRef follows.
            case kS: v.pRefString = r.s; v.kind = VALUE_STRING; break;
            default: break;  // execution error or divide by zero: the real 0
        }
        VM_Store(out, v);
        return out;
    }
    // A natural entry whose computation failed keeps a zero of its width.
    std::memset(out, 0, static_cast<size_t>(width));
    switch (r.t) {
        case kD:
            // The width checks in this switch keep a value from being written into an entry of
            // another size.
            if (width == 8) VM_Store(out, r.d);
            break;
        case kI:
        case kB:
            if (width == 4) VM_Store(out, r.i);
            break;
        case kL:
            if (width == 8) VM_Store(out, r.l);
            break;
        case kS:
            if (width == 8) VM_Store(out, r.s);
            else r.s->DecRef();
            break;
        default: break;
    }
    return out;
}

}  // namespace vm_arith_detail

using vm_arith_detail::Binary;

// Answers which entry type a raw pair will leave, by the same rules Binary uses, or -1 for none.
// The opcodes from VM_OP_MUL to VM_OP_XOR must follow the order of Op without gaps; the shifts are
// counted from kShl, so a gap before them does no harm.
int32_t VM_BinaryResultType(uint32_t opcode, uint32_t rawL, uint32_t rawR) {
    using namespace vm_arith_detail;
    const Op op = static_cast<Op>(opcode <= VM_OP_XOR ? opcode - VM_OP_MUL : opcode - VM_OP_SHL + kShl);
    return ResultType(op, rawL, rawR);
}

VM_HANDLER(DoMul) {
    (void)operand;
    if (VM_Mode(word) == 1) return VM_ObjectBinary(VM_OP_MUL, word, sp, frame);
    return Binary(vm_arith_detail::kMul, word, sp, frame);
}
VM_HANDLER(DoDiv) {
    (void)operand;
    if (VM_Mode(word) == 1) return VM_ObjectBinary(VM_OP_DIV, word, sp, frame);
    return Binary(vm_arith_detail::kDiv, word, sp, frame);
}
// There is no script-object form here, so the mode is not looked at.
VM_HANDLER(DoRem) {
    (void)operand;
    return Binary(vm_arith_detail::kRem, word, sp, frame);
}
VM_HANDLER(DoMod) {
    (void)operand;
    if (VM_Mode(word) == 1) return VM_ObjectBinary(VM_OP_MOD, word, sp, frame);
    return Binary(vm_arith_detail::kMod, word, sp, frame);
}
// Modes 1 and 2 both go to the script-object form, which tells them apart: mode 1 may join
// strings, mode 2 adds numbers.
VM_HANDLER(DoAdd) {
    (void)operand;
    if (VM_Mode(word) == 1 || VM_Mode(word) == 2) return VM_ObjectBinary(VM_OP_ADD, word, sp, frame);
    return Binary(vm_arith_detail::kAdd, word, sp, frame);
}
VM_HANDLER(DoSub) {
    (void)operand;
    if (VM_Mode(word) == 1) return VM_ObjectBinary(VM_OP_SUB, word, sp, frame);
    return Binary(vm_arith_detail::kSub, word, sp, frame);
}
// This handler and the ones below send any mode but 0 to the script-object form, while those above
// test for particular modes.
VM_HANDLER(DoAnd) {
    (void)operand;
    if (VM_Mode(word) != 0) return VM_ObjectBinary(VM_OP_AND, word, sp, frame);
    return Binary(vm_arith_detail::kAnd, word, sp, frame);
}
VM_HANDLER(DoOr) {
    (void)operand;
    if (VM_Mode(word) != 0) return VM_ObjectBinary(VM_OP_OR, word, sp, frame);
    return Binary(vm_arith_detail::kOr, word, sp, frame);
}
VM_HANDLER(DoXor) {
    (void)operand;
    if (VM_Mode(word) != 0) return VM_ObjectBinary(VM_OP_XOR, word, sp, frame);
    return Binary(vm_arith_detail::kXor, word, sp, frame);
}
VM_HANDLER(DoShl) {
    (void)operand;
    if (VM_Mode(word) != 0) return VM_ObjectBinary(VM_OP_SHL, word, sp, frame);
    return Binary(vm_arith_detail::kShl, word, sp, frame);
}
// Both forms test bit 0x8000 of the word to choose the unsigned right shift.
VM_HANDLER(DoShr) {
    (void)operand;
    if (VM_Mode(word) != 0) return VM_ObjectBinary(VM_OP_SHR, word, sp, frame);
    return Binary(vm_arith_detail::kShr, word, sp, frame);
}
