// Script-object forms of the arithmetic and logic operations: both operands
// read as value records and coerced with the script-object library's
// conversions; faults are thrown as TypeError or ReferenceError.
#include <cmath>
#include <cstring>

#include "script/vm/vm_host.h"
#include "script/vm/vm_ops.h"

namespace vm_arith_object_detail {

// Runs binary and unary operations by script-object rules: operands become value records, are
// converted through g_VMObjectHooks, and the result goes back on the stack. VM_ObjectBinary and
// VM_ObjectUnary follow the same path of pop check, read, test for unset values, conversion,
// computation, release and store. TextsOf supplies the messages for the binary operations, while
// Converted and Throw turn a failed step into a pending exception or an aborted frame. After such
// a failure the operands are popped and no result is stored, so the failure shows in g_VMException
// or m_aborted, not on the stack.
struct Texts {
    const char* missingL;
    const char* missingR;
    const char* convertL;
    const char* convertR;
};

// The mode matters for VM_OP_ADD alone, and bit 0x8000 for the right shift, which is the default
// case.
Texts TextsOf(uint32_t op, uint32_t word) {
    const bool numeric = VM_Mode(word) == 2;
    switch (op) {
        case VM_OP_ADD:
            return numeric ? Texts{"could not find variable before '+'", "could not find variable after '+'",
                                   "Could not convert left-hand-side of add operator to a number # 2",
                                   "Could not convert right-hand-side of add operator to a number # 2"}
                           : Texts{"could not find variable before '+' operator", "could not find variable after '+' operator",
                                   "Could not convert left-hand-side of add operator to a number",
                                   "Could not convert right-hand-side of add operator to a number"};
        case VM_OP_SUB:
            return {"could not find variable before '-'", "could not find variable after '-'",
                    "Could not convert left-hand-side of subtraction operator to a number",
                    "Could not convert right-hand-side of subtraction operator to a number"};
        case VM_OP_MUL:
            return {"could not find lhs variable on multiply", "could not find lhs variable on multiply",
                    "Could not convert left-hand-side of '*' operator to a number",
                    "Could not convert right-hand-side of '*' operator to a number"};
        case VM_OP_DIV:
            return {"could not find lhs variable on div", "could not find lhs variable on div",
                    "Could not convert left-hand-side of '*' operator to a number",
                    "Could not convert right-hand-side of '*' operator to a number"};
        case VM_OP_MOD:
            return {"could not find lhs variable on mod", "could not find lhs variable on mod",
                    "Could not convert left-hand-side of '%' operator to a number",
                    "Could not convert right-hand-side of '%' operator to a number"};
        case VM_OP_AND:
            return {"could not find variable before '&'", "could not find variable after '&'",
                    "DoAdd - could not convert lhs expr to a number", "DoAdd - could not convert rhs expr to a number"};
        case VM_OP_OR:
            return {"could not find variable before '|'", "could not find variable after '|'",
                    "DoOr - could not convert lhs expr to a number", "DoOr - could not convert rhs expr to a number"};
        case VM_OP_XOR:
            return {"could not find variable before '^'", "could not find variable after '^'",
                    "DoXor - could not convert lhs expr to a number", "DoXor - could not convert rhs expr to a number"};
        case VM_OP_SHL:
            return {"could not find variable before '<<'", "could not find variable after '<<'",
                    "DoOr - could not convert lhs expr to a number", "DoOr - could not convert rhs expr to a number"};
        default:
            return (word & 0x8000) != 0
                       ? Texts{"could not find variable before '>>'", "could not find variable after '>>'",
                               "DoOr - could not convert lhs expr to a number #1", "DoOr - could not convert rhs expr to a number #1"}
                       : Texts{"could not find variable before '>>'", "could not find variable after '>>'",
                               "DoOr - could not convert lhs expr to a number #2", "DoOr - could not convert rhs expr to a number #2"};
    }
}

// Throws; without the script-object library nothing is pending afterwards and
// the invocation ends.
void Throw(VMExec* frame, bool reference, const char* message) {
    if (reference) g_VMObjectHooks.throwReferenceError(message);
    else g_VMObjectHooks.throwTypeError(message);
    if (!g_VMException.m_pending) frame->m_aborted = true;
}

// A conversion's answer: true to go on; false after a throw or a pending exception.
bool Converted(VMExec* frame, int32_t answer, const char* message) {
    if (answer == VM_CONVERT_OK) return true;
    // VM_CONVERT_FAILED means the message still has to be thrown here. With another answer nothing
    // is thrown, and the frame is aborted if no exception is pending.
    if (answer == VM_CONVERT_FAILED) Throw(frame, false, message);
    else if (!g_VMException.m_pending) frame->m_aborted = true;
    return false;
}

// Reads val without looking at the kind, so v must be the result of a number conversion.
int32_t Int32Of(const RValue& v) { return Real_ToInt32Wrap(v.val); }

}  // namespace vm_arith_object_detail

uint8_t* VM_ObjectBinary(uint32_t op, uint32_t word, uint8_t* sp, VMExec* frame) {
    using namespace vm_arith_object_detail;
    const uint32_t tR = VM_Type1(word), tL = VM_Type2(word);
    // A type code of 7 or more that is not the variable type counts as zero bytes wide, so nothing
    // is popped for it.
    const int64_t wR = tR == VM_T_VARIABLE ? 16 : tR < 7 ? VM_EntrySize(tR) : 0;
    const int64_t wL = tL == VM_T_VARIABLE ? 16 : tL < 7 ? VM_EntrySize(tL) : 0;
    if (!VM_CanPop(frame, sp, wR + wL)) return sp;
    // Both records begin unset, and one that is still unset after the read is reported as a
    // missing variable.
    RValue R = VM_MakeUnset(), L = VM_MakeUnset();
    VM_ReadEntryAsValue(tR, sp, &R);
    VM_ReadEntryAsValue(tL, sp + wR, &L);
    uint8_t* end = sp + wR + wL;
    const Texts texts = TextsOf(op, word);
    RValue x = RValue_MakeUndefined(), y = RValue_MakeUndefined(), result = RValue_MakeReal(0.0);
    bool ok = true;
    // The left operand is tested first, so when both are missing a single ReferenceError names the
    // left one.
    if (L.kind == VALUE_UNSET) {
        Throw(frame, true, texts.missingL);
        ok = false;
    } else if (R.kind == VALUE_UNSET) {
        Throw(frame, true, texts.missingR);
        ok = false;
    }
    const VMObjectHooks& h = g_VMObjectHooks;
    if (ok) {
        switch (op) {
            case VM_OP_ADD:
                if (VM_Mode(word) == 1) {
                    RValue pl = RValue_MakeUndefined(), pr = RValue_MakeUndefined();
                    // The && stops at the first failure, so the right operand is not converted
                    // once the left has failed. The chains below work the same way.
                    ok = Converted(frame, h.toPrimitive(&pl, &L, 0), "Could not convert left-hand-side of add operator to a primitive") &&
                         Converted(frame, h.toPrimitive(&pr, &R, 0), "Could not convert right-hand-side of add operator to a primitive");
                    // One string among the two primitives is enough to join: "1" and 2 give "12",
                    // while 1 and 2 give 3. The test looks at the primitives rather than L and R,
                    // since an object may convert to a string.
                    if (ok && (pl.Kind() == VALUE_STRING || pr.Kind() == VALUE_STRING)) {
                        ok = Converted(frame, h.toString(&x, &pl), texts.convertL) && Converted(frame, h.toString(&y, &pr), texts.convertR);
                        if (ok) {
                            const char* a = RValue_GetString(&x);
                            const char* b = RValue_GetString(&y);
                            char* joined = String_Concat(a ? a : "", b ? b : "");
                            RValue_Release(&result);
                            // Adopt gets the joined buffer, which is not freed here. The kind is
                            // set by hand because result was made as a real.
                            result.pRefString = RefString::Adopt(joined, static_cast<int32_t>(std::strlen(joined)));
                            result.flags = 0;
                            result.kind = VALUE_STRING;
                        }
                    } else if (ok) {
                        ok = Converted(frame, h.toNumber(&x, &pl), texts.convertL) && Converted(frame, h.toNumber(&y, &pr), texts.convertR);
                        if (ok) result.val = x.val + y.val;
                    }
                    // Both started as undefined, so there is a defined record to release even when
                    // toPrimitive failed before filling it.
                    RValue_Release(&pl);
                    RValue_Release(&pr);
                } else {
                    // Without toPrimitive and the string test, this mode turns strings into
                    // numbers instead of joining them.
                    ok = Converted(frame, h.toNumber(&x, &L), texts.convertL) && Converted(frame, h.toNumber(&y, &R), texts.convertR);
                    if (ok) result.val = x.val + y.val;
                }
                break;
            case VM_OP_SUB:
            case VM_OP_MUL:
            case VM_OP_DIV:
            case VM_OP_MOD:
                ok = Converted(frame, h.toNumber(&x, &L), texts.convertL) && Converted(frame, h.toNumber(&y, &R), texts.convertR);
                if (ok) {
                    const double a = x.val, b = y.val;
                    // For modulo, a NaN on either side, an infinite left operand or a zero divisor
                    // writes the bits of a NaN through v64 while the kind stays real. An infinite
                    // divisor or a zero on the left gives back the left operand, so 5 by infinity
                    // is 5. Otherwise fmod keeps the sign of the left: -7 by 3 gives -1.
                    if (op == VM_OP_SUB) result.val = a - b;
                    else if (op == VM_OP_MUL) result.val = a * b;
                    else if (op == VM_OP_DIV) result.val = a / b;
                    else if (a != a || b != b || std::isinf(a) || b == 0.0) result.v64 = 0x7FFFFFFFFFFFFFFFll;
                    else if (std::isinf(b) || a == 0.0) result.val = a;
                    else result.val = std::fmod(a, b);
                }
                break;
            case VM_OP_SHR:
                if ((word & 0x8000) != 0) {
                    ok = Converted(frame, h.toUint32(&x, &L), texts.convertL) && Converted(frame, h.toUint32(&y, &R), texts.convertR);
                    // The casts rely on toUint32 to give values from 0 to 4294967295, since
                    // casting a double outside that range is undefined. A left value of 4294967288
                    // shifted by 1 gives 2147483644.
                    if (ok) result.val = static_cast<double>(static_cast<uint32_t>(x.val) >> (static_cast<uint32_t>(y.val) & 31));
                } else {
                    ok = Converted(frame, h.toInteger(&x, &L), texts.convertL) && Converted(frame, h.toUint32(&y, &R), texts.convertR);
                    // The left value is a signed int32 here, so the shift copies its sign: -8 by 1
                    // gives -4. A count of 33 is masked to 1.
                    if (ok) result.val = static_cast<double>(Int32Of(x) >> (static_cast<uint32_t>(y.val) & 31));
                }
                break;
            default: {  // And, Or, Xor, Shl
                ok = Converted(frame, h.toInteger(&x, &L), texts.convertL) && Converted(frame, h.toInteger(&y, &R), texts.convertR);
                if (ok) {
                    const int32_t a = Int32Of(x), b = Int32Of(y);
                    // These operations work in 32 bits. The left shift goes through unsigned so
                    // that a bit can move into the sign: 1 shifted by 31 gives -2147483648.
                    int32_t v = op == VM_OP_AND ? (a & b) : op == VM_OP_OR ? (a | b) : op == VM_OP_XOR ? (a ^ b)
                              : static_cast<int32_t>(static_cast<uint32_t>(a) << (b & 31));
                    result.val = v;
                }
                break;
            }
        }
    }
    // Releasing L and R is what consumes the operands, as the stack bytes are not released
    // separately. This runs after a failure too.
    RValue_Release(&x);
    RValue_Release(&y);
    RValue_Release(&L);
    RValue_Release(&R);
    // Unlike the typed form, which keeps a zero in the result entry when a computation fails, this
    // form leaves no entry at all.
    if (!ok) {
        RValue_Release(&result);
        return end;
    }
    // The result is a 16-byte variable whatever the operands were. Two int32 entries take 8 bytes,
    // so out is then sp - 8 and the stack grows.
    uint8_t* out = end - 16;
    VM_Store(out, result);
    return out;
}

// The result has one of two shapes: a logical not, or a conversion with mode bit 0 set, leaves a
// 4-byte bool, and the rest leave a 16-byte variable. Code that reads the result must know which
// one to expect.
uint8_t* VM_ObjectUnary(uint32_t op, uint32_t word, uint8_t* sp, VMExec* frame) {
    using namespace vm_arith_object_detail;
    const uint32_t t = VM_Type1(word);
    const int64_t w = t == VM_T_VARIABLE ? 16 : t < 7 ? VM_EntrySize(t) : 0;
    if (!VM_CanPop(frame, sp, w)) return sp;
    RValue v = VM_MakeUnset();
    VM_ReadEntryAsValue(t, sp, &v);
    uint8_t* end = sp + w;
    const uint32_t mode = VM_Mode(word);
    const VMObjectHooks& h = g_VMObjectHooks;
    RValue x = RValue_MakeUndefined();
    RValue result = RValue_MakeReal(0.0);
    bool ok = true;
    bool boolEntry = false;
    int32_t boolValue = 0;
    if (op == VM_OP_NEG) {
        if (v.kind == VALUE_UNSET) {
            Throw(frame, true, mode == 1 ? "could not find lhs variable in unary-" : "could not find lhs variable in unary - #2");
            ok = false;
        } else if ((ok = Converted(frame, h.toNumber(&x, &v), "Unary - could not convert expr to a number"))) {
            // Mode 1 negates, and any other mode keeps the converted number, as a unary plus does.
            // A NaN is stored as one fixed bit pattern instead of being negated.
            if (mode == 1) {
                if (x.val != x.val) result.v64 = 0x7FFFFFFFFFFFFFFFll;
                else result.val = -x.val;
            } else {
                result.val = x.val;
            }
        }
    } else if (op == VM_OP_NOT) {
        // Mode 2 is the bitwise form on 32 bits, so 5 becomes -6. The other modes give the logical
        // not.
        if (mode == 2) {
            if (v.kind == VALUE_UNSET) {
                Throw(frame, true, "could not find lhs variable in binary not");
                ok = false;
            } else if ((ok = Converted(frame, h.toInteger(&x, &v), "Unary ~ could not convert expr to a number"))) {
                result.val = static_cast<double>(~Real_ToInt32Wrap(x.val));
            }
        } else {
            if (v.kind == VALUE_UNSET) {
                Throw(frame, true, "could not find lhs variable in logical not");
                ok = false;
            } else {
                boolEntry = true;
                // The answer of toBoolean is used directly, so this branch has no conversion
                // failure to handle.
                boolValue = h.toBoolean(&v) ? 0 : 1;
            }
        }
    } else {  // Conv
        if (v.kind == VALUE_UNSET) {
            Throw(frame, true, "could not find lhs variable on conv");
            ok = false;
        } else if ((mode & 1) != 0) {
            // Just bit 0 of the mode is tested, so modes 1 and 3 both give a bool.
            boolEntry = true;
            boolValue = h.toBoolean(&v) ? 1 : 0;
        } else if ((ok = Converted(frame, h.toNumber(&x, &v), "DoConv - could not convert expr to a number"))) {
            result.val = x.val;
        }
    }
    RValue_Release(&v);
    RValue_Release(&x);
    // result holds a real on each path through this function, so it is not released here.
    if (!ok) return end;
    if (boolEntry) {
        // The bool ends where the operand ended: for a 16-byte variable operand it lands at sp +
        // 12.
        VM_Store(end - 4, boolValue);
        return end - 4;
    }
    VM_Store(end - 16, result);
    return end - 16;
}
