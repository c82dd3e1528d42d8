// Comparisons: the typed kinds over raw stack entries within the math
// epsilon, and the script-object relational, membership and equality kinds.
#include <cmath>
#include <cstring>

#include "script/value/script_object.h"
#include "script/vm/runtime_error.h"
#include "script/vm/vm_host.h"
#include "script/vm/vm_ops.h"

namespace vm_compare_detail {

// Pops two operands, compares them and pushes a 4-byte 0 or 1. DoSet takes the kind and both type
// codes from the instruction word: kinds below 7 go through Read, which turns each raw entry into
// a Side, and then Typed, which picks a rule from the pair of Work tags. Kinds from 7 up are
// loaded as RValues and handed to ObjectCompare, which relies on the hooks in g_VMObjectHooks. The
// right operand lies on top of the stack, at sp, and the left one above it in memory. Operands are
// released only after the answer is known.
enum Work : uint32_t { kD, kF, kI, kL, kB, kU, kS, kBad };

// The tag t says which member counts: d for kD, l for kL, s for kS, and i for kI, kB and kU. The
// text in s is borrowed from the operand, so a Side must not outlive the release of its stack
// entry.
struct Side {
    Work t = kBad;
    double d = 0;
    int32_t i = 0;
    int64_t l = 0;
    const char* s = nullptr;
    bool nullString = false;
};

Side Read(uint32_t raw, const uint8_t* p, int side) {
    Side o;
    switch (raw) {
        case VM_T_DOUBLE: o.t = kD; o.d = VM_Load<double>(p); break;
        case VM_T_FLOAT: o.t = kF; break;
        case VM_T_INT32: o.t = kI; o.i = VM_Load<int32_t>(p); break;
        case VM_T_INT64: o.t = kL; o.l = VM_Load<int64_t>(p); break;
        case VM_T_BOOL: o.t = kB; o.i = VM_Load<int32_t>(p); break;
        case VM_T_STRING: {
            RefString* s = VM_Load<RefString*>(p);
            o.t = kS;
            // A null string reads as "" in text comparisons; nullString keeps the difference,
            // which the bool against string rules need.
            o.nullString = s == nullptr;
            o.s = (s != nullptr && s->m_text != nullptr) ? s->m_text : "";
            break;
        }
        case VM_T_VARIABLE: {
            const RValue v = VM_Load<RValue>(p);
            switch (v.kind) {
                case VALUE_REAL:
                // A bool inside a variable becomes a double here, while a raw VM_T_BOOL entry
                // becomes kB, so the two follow different rules in Typed.
                case VALUE_BOOL: o.t = kD; o.d = v.val; break;
                case VALUE_STRING:
                    o.t = kS;
                    o.nullString = v.pRefString == nullptr;
                    o.s = RValue_GetString(&v) != nullptr ? RValue_GetString(&v) : "";
                    break;
                // Arrays, pointers and objects are compared by their 64-bit payload, not by their
                // contents.
                case VALUE_ARRAY:
                case VALUE_PTR:
                case VALUE_OBJECT:
                case VALUE_INT64: o.t = kL; o.l = v.v64; break;
                case VALUE_INT32: o.t = kI; o.i = v.v32; break;
                case VALUE_UNDEFINED: o.t = kU; o.i = v.v32; break;
                // The side number in the message is 1 for the right operand and 2 for the left. If
                // VM_Error returns, the tag stays kBad and only kind 4 answers true.
                default: VM_Error("DoSet :%d: Malformed variable", side); break;
            }
            break;
        }
        default: break;
    }
    return o;
}

// D is left minus right, and kinds 1 to 6 mean <, <=, ==, !=, >= and >. With e at 0.001, a D of
// -0.0005 fails kind 1 but passes kinds 2, 3 and 5. A NaN difference passes kinds 1, 2 and 4 and
// fails the others.
bool Test(uint32_t kind, double D, double e) {
    const bool nan = D != D;
    switch (kind) {
        case 1: return nan || D < -e;
        case 2: return nan || D <= e;
        case 3: return !nan && D >= -e && D <= e;
        case 4: return nan || D < -e || D > e;
        case 5: return !nan && D >= -e;
        case 6: return !nan && D > e;
        default: return false;
    }
}

bool TestOrder(uint32_t kind, int c) {
    switch (kind) {
        case 1: return c < 0;
        case 2: return c <= 0;
        case 3: return c == 0;
        case 4: return c != 0;
        case 5: return c >= 0;
        case 6: return c > 0;
        default: return false;
    }
}

bool Typed(uint32_t kind, const Side& L, const Side& R) {
    const Work a = L.t, b = R.t;
    const double e = g_MathEpsilon;
    auto isIB = [](Work w) { return w == kI || w == kB; };
    // Strings are ordered by strcmp, so bytes decide and the epsilon plays no part.
    if (a == kS && b == kS) {
        const int c = std::strcmp(L.s, R.s);
        return TestOrder(kind, c < 0 ? -1 : c > 0 ? 1 : 0);
    }
    if (a == kD && b == kD) return Test(kind, L.d - R.d, e);
    if (a == kD && (b == kI || b == kL)) return Test(kind, L.d - (b == kI ? R.i : static_cast<double>(R.l)), e);
    if ((a == kI || a == kL) && b == kD) return Test(kind, (a == kI ? L.i : static_cast<double>(L.l)) - R.d, e);
    // Widening to 64 bits before subtracting keeps extreme values from overflowing: -2147483648
    // against 1 gives -2147483649, which a double holds exactly.
    if (isIB(a) && isIB(b)) return Test(kind, static_cast<double>(static_cast<int64_t>(L.i) - static_cast<int64_t>(R.i)), e);
    if ((a == kI || a == kL) && (b == kI || b == kL)) {
        const int64_t x = a == kI ? L.i : L.l, y = b == kI ? R.i : R.l;
        // Only the order is passed on, as -1, 0 or 1. Subtracting two int64 values could overflow,
        // and converting them to double could make close large values look equal.
        return Test(kind, x < y ? -1.0 : x > y ? 1.0 : 0.0, e);
    }
    if (a == kD && b == kB) return Test(kind, static_cast<double>(Real_ToInt32(L.d - R.i)), e);
    if (a == kB && b == kD) return Test(kind, static_cast<double>(Real_ToInt32(L.i - R.d)), e);
    // A string counts as 0 when null and as 1 otherwise, whatever its text, so bool 1 against
    // "abc" gives 1 - 1 = 0 and tests equal.
    if (a == kB && b == kS) return Test(kind, R.nullString ? L.i : L.i - 1.0, e);
    if (a == kS && b == kB) return Test(kind, L.nullString ? -static_cast<double>(R.i) : 1.0 - R.i, e);
    // The payloads of two undefined values are subtracted as unsigned numbers, so the difference
    // wraps instead of overflowing.
    if (a == kU && b == kU) return Test(kind, static_cast<double>(static_cast<int32_t>(static_cast<uint32_t>(L.i) - static_cast<uint32_t>(R.i))), e);
    // Pairs without a rule are unequal and unordered: a string against an int32 answers true for
    // kind 4 and false for the rest.
    return kind == 4;
}

void Throw(VMExec* frame, bool reference, const char* message) {
    if (reference) g_VMObjectHooks.throwReferenceError(message);
    else g_VMObjectHooks.throwTypeError(message);
    // If the hook left no exception pending, aborting the frame still makes the interpreter loop
    // stop.
    if (!g_VMException.m_pending) frame->m_aborted = true;
}

// The script-object kinds; false when the comparison threw.
bool ObjectCompare(uint32_t kind, RValue& L, RValue& R, VMExec* frame, int32_t& answer) {
    const VMObjectHooks& h = g_VMObjectHooks;
    if (kind >= 7 && kind <= 10) {
        if (L.kind == VALUE_UNSET || R.kind == VALUE_UNSET) {
            Throw(frame, true, "could not find lhs variable on assignment");
            return false;
        }
        // One "less than" hook serves four operators. Kinds 8 (>) and 9 (<=) ask whether R is less
        // than L; the flag is false when the operands are swapped.
        const bool swap = kind == 8 || kind == 9;
        const int32_t r = swap ? h.relationalCompare(&R, &L, false) : h.relationalCompare(&L, &R, true);
        if (r >= VM_CONVERT_PENDING + 10) return false;
        // Kinds 7 and 8 want the hook to say 1, kinds 9 and 10 want 0. For 3 <= 5 the question is
        // 5 < 3, so a result of 0 gives answer 1. A negative result answers 0 for all four kinds.
        answer = r < 0 ? 0 : (kind == 7 || kind == 8) ? (r == 1) : (r == 0);
        return true;
    }
    if (kind == 11) {
        if (L.kind == VALUE_UNSET) return Throw(frame, true, "could not find variable before 'in'"), false;
        if (R.kind == VALUE_UNSET) return Throw(frame, true, "could not find variable after 'in'"), false;
        if (R.Kind() != VALUE_OBJECT || R.pObj == nullptr)
            return Throw(frame, false, "right-hand side of in operator must be an object"), false;
        RValue name = RValue_MakeUndefined();
        if (h.toString(&name, &L) != VM_CONVERT_OK || RValue_GetString(&name) == nullptr) {
            RValue_Release(&name);
            return Throw(frame, false, "could not convert left-hand side of in operator to a string"), false;
        }
        answer = 0;
        // The search climbs the prototype chain and stops at the first object that has the
        // property. The name must stay alive until the loop ends.
        for (ZoObjectBase* o = R.pObj; o != nullptr && !answer; o = o->m_pPrototype) answer = o->HasProperty(RValue_GetString(&name));
        RValue_Release(&name);
        return true;
    }
    if (kind == 12 || kind == 13) {
        if (L.kind == VALUE_UNSET) return Throw(frame, true, "could not find variable before comparison"), false;
        if (R.kind == VALUE_UNSET) return Throw(frame, true, "could not find variable after comparison"), false;
        // Comparing with (kind == 12) inverts the result for kind 13: operands that are loosely
        // equal give true == false, hence 0.
        answer = h.looseEquals(&L, &R) == (kind == 12);
        return true;
    }
    if (L.kind == VALUE_UNSET) return Throw(frame, true, "could not find variable before '==='/'!=='"), false;
    if (R.kind == VALUE_UNSET) return Throw(frame, true, "could not find variable after '==='/'!=='"), false;
    answer = h.strictEquals(&L, &R) == (kind == 14);
    return true;
}

}  // namespace vm_compare_detail

VM_HANDLER(DoSet) {
    using namespace vm_compare_detail;
    (void)operand;
    const uint32_t kind = VM_Mode(word);
    const uint32_t tR = VM_Type1(word), tL = VM_Type2(word);
    if (kind >= 7) {
        // Type codes from 7 up count as zero bytes wide, so such an operand adds nothing to what
        // is popped.
        const int64_t wR = tR < 7 ? VM_EntrySize(tR) : 0, wL = tL < 7 ? VM_EntrySize(tL) : 0;
        if (!VM_CanPop(frame, sp, wR + wL)) return sp;
        RValue R = VM_MakeUnset(), L = VM_MakeUnset();
        VM_ReadEntryAsValue(tR, sp, &R);
        VM_ReadEntryAsValue(tL, sp + wR, &L);
        int32_t answer = 0;
        const bool ok = ObjectCompare(kind, L, R, frame, answer);
        RValue_Release(&L);
        RValue_Release(&R);
        uint8_t* end = sp + wR + wL;
        // After a throw both operands are gone and no answer is pushed; the loop then acts on the
        // pending exception or the aborted frame.
        if (!ok) return end;
        VM_Store(end - 4, answer);
        return end - 4;
    }
    const int64_t wR = VM_EntrySize(tR), wL = VM_EntrySize(tL);
    if (!VM_CanPop(frame, sp, wR + wL)) return sp;
    const Side R = Read(tR, sp, 1);
    const Side L = Read(tL, sp + wR, 2);
    const int32_t answer = Typed(kind, L, R) ? 1 : 0;
    // Released only now because the Sides point into the text of these strings.
    VM_ReleaseEntry(tR, sp);
    VM_ReleaseEntry(tL, sp + wR);
    uint8_t* end = sp + wR + wL;
    // The answer takes the highest 4 bytes of the popped area: operands totalling 32 bytes leave
    // it at sp + 28, which becomes the new top.
    VM_Store(end - 4, answer);
    return end - 4;
}
