// Typed forms of the one-operand operations: negation, complement and
// conversion between the stack types.
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/memory_manager.h"
#include "script/vm/arguments.h"
#include "script/vm/runtime_error.h"
#include "script/vm/vm_ops.h"

namespace vm_unary_detail {

void ReportVariableKind(const char* name, uint32_t kind) {
    const char* what = kind == VALUE_ARRAY       ? "illegal array use"
                       : kind == VALUE_PTR       ? "illegal pointer use"
                       : kind == VALUE_UNDEFINED || kind == VALUE_NULL ? "undefined value"
                                                 : "Malformed variable";
    VM_Error("%s :1: %s", name, what);
}

// Declared apart from its definition to carry the printf attribute, which lets the compiler check
// the arguments against the format.
RefString* Text(const char* format, ...) __attribute__((format(printf, 1, 2)));
RefString* Text(const char* format, ...) {
    char buffer[64];
    va_list args;
    va_start(args, format);
    // Output beyond 63 characters is cut off; the numbers formatted here with %g, %d and %lld stay
    // well below that.
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    return RefString::Create(buffer);
}

// A converted value in every target form.
struct Source {
    // Selects which of the fields below is valid; a bool shares i with int32. For a variable entry
    // DoConv replaces the type with that of the value inside, so the variable type itself does not
    // reach WriteConverted.
    uint32_t t;  // working source type: 0 double, 1 float, 2 int32, 3 int64, 4 bool, 6 string
    double d = 0;
    float f = 0;
    int32_t i = 0;
    int64_t l = 0;
    RefString* s = nullptr;  // owned by the entry (moved to a string target)
};

// Written as a negated comparison so that NaN counts as true: 0.5 gives false, 0.6 gives true, and
// NaN fails the comparison and gives true.
bool ToBool(double x) { return !(x <= 0.5); }

// Writes the source converted to `target` at out; false for targets above 6.
bool WriteConverted(const Source& s, uint32_t target, uint8_t* out, bool& stringMoved) {
    // A null string reads as empty text, which converts to 0 or false.
    const char* text = (s.s != nullptr && s.s->m_text != nullptr) ? s.s->m_text : "";
    switch (target) {
        case VM_T_DOUBLE: {
            // atof reads a leading number and ignores the rest: "12abc" gives 12, and text without
            // a number gives 0.
            double v = s.t == 0 ? s.d : s.t == 1 ? static_cast<double>(s.f) : s.t == 2 ? s.i : s.t == 3 ? static_cast<double>(s.l)
                     : s.t == 4 ? (s.i != 0 ? 1.0 : 0.0) : std::atof(text);
            VM_Store(out, v);
            return true;
        }
        case VM_T_FLOAT: {
            float v = s.t == 0 ? static_cast<float>(s.d) : s.t == 1 ? s.f : s.t == 2 ? static_cast<float>(s.i)
                    : s.t == 3 ? static_cast<float>(s.l) : s.t == 4 ? (s.i != 0 ? 1.0f : 0.0f) : static_cast<float>(std::atof(text));
            VM_Store(out, v);
            return true;
        }
        case VM_T_INT32: {
            // An int64 keeps just its low 32 bits, so 4294967301 becomes 5, while reals go through
            // Real_ToInt32.
            int32_t v = s.t == 0 ? Real_ToInt32(s.d) : s.t == 1 ? Real_ToInt32(s.f) : s.t == 2 ? s.i
                      : s.t == 3 ? static_cast<int32_t>(s.l) : s.t == 4 ? (s.i != 0 ? 1 : 0) : std::atoi(text);
            VM_Store(out, v);
            return true;
        }
        case VM_T_INT64: {
            int64_t v = s.t == 0 ? Real_ToInt64(s.d) : s.t == 1 ? Real_ToInt64(s.f) : s.t == 2 ? s.i : s.t == 3 ? s.l
                      : s.t == 4 ? (s.i != 0 ? 1 : 0) : std::atol(text);
            VM_Store(out, v);
            return true;
        }
        case VM_T_BOOL: {
            // Integers are true only above zero, so -1 is false, as it is for reals through
            // ToBool. Of the strings only the exact text "true" counts; "1" and "True" are false.
            int32_t v = s.t == 0 ? ToBool(s.d) : s.t == 1 ? ToBool(s.f) : s.t == 2 ? s.i > 0 : s.t == 3 ? s.l > 0
                      : s.t == 4 ? s.i != 0 : std::strcmp(text, "true") == 0;
            VM_Store(out, v);
            return true;
        }
        case VM_T_STRING: {
            RefString* r;
            if (s.t == 6) {
                // The entry's reference moves to the result unchanged, null included. Setting
                // stringMoved keeps DoConv from releasing it.
                r = s.s;
                stringMoved = true;
            } else if (s.t == 0) r = Text("%g", s.d);
            else if (s.t == 1) r = Text("%g", static_cast<double>(s.f));
            else if (s.t == 2) r = Text("%d", s.i);
            else if (s.t == 3) r = Text("%lld", static_cast<long long>(s.l));
            else r = RefString::Create(s.i != 0 ? "true" : "false");
            VM_Store(out, r);
            return true;
        }
        case VM_T_VARIABLE: {
            // An int32 becomes a real here, while int64 and bool keep their own kinds.
            RValue v = RValue_MakeReal(0.0);
            if (s.t == 0) v.val = s.d;
            else if (s.t == 1) v.val = s.f;
            else if (s.t == 2) v.val = s.i;
            else if (s.t == 3) v = RValue_MakeInt64(s.l);
            else if (s.t == 4) v = RValue_MakeBool(s.i != 0);
            else {
                v.pRefString = s.s;
                v.kind = VALUE_STRING;
                // The variable now owns the string reference, so the caller must not drop it.
                stringMoved = true;
            }
            VM_Store(out, v);
            return true;
        }
        default: return false;
    }
}

// An unusable variable converted with the general value conversion.
bool WriteGeneral(RValue* v, uint32_t target, uint8_t* out) {
    // Unlike WriteConverted this has no variable target; DoConv deals with that refusal. The
    // source value is not released here but by the caller.
    switch (target) {
        case VM_T_DOUBLE: VM_Store(out, RValue_ToReal(v)); return true;
        case VM_T_FLOAT: VM_Store(out, static_cast<float>(RValue_ToReal(v))); return true;
        case VM_T_INT32: VM_Store(out, RValue_ToInt32(v)); return true;
        case VM_T_INT64: VM_Store(out, RValue_ToInt64(v)); return true;
        case VM_T_BOOL: VM_Store(out, static_cast<int32_t>(RValue_ToBool(v))); return true;
        case VM_T_STRING: {
            char* text = RValue_PrintToNewText(v);
            VM_Store(out, RefString::Adopt(text, static_cast<int32_t>(std::strlen(text))));
            return true;
        }
        default: return false;
    }
}

}  // namespace vm_unary_detail

// Changes the top entry in place, so sp is returned unmoved. Modes 1 and 2 go to VM_ObjectUnary
// instead. A string, or a variable of a kind without a negative, is reported and left unchanged.
VM_HANDLER(DoNeg) {
    (void)operand;
    if (VM_Mode(word) == 1 || VM_Mode(word) == 2) return VM_ObjectUnary(VM_OP_NEG, word, sp, frame);
    const uint32_t t = VM_Type1(word);
    if (t > VM_T_STRING) return sp;
    if (!VM_CanPop(frame, sp, VM_EntrySize(t))) return sp;
    switch (t) {
        // Flipping the sign bit also works for zero and NaN: 0.0 becomes -0.0, which a subtraction
        // from 0.0 would not give.
        case VM_T_DOUBLE: VM_Store(sp, VM_Load<uint64_t>(sp) ^ 0x8000000000000000ull); break;
        case VM_T_FLOAT: VM_Store(sp, VM_Load<uint32_t>(sp) ^ 0x80000000u); break;
        case VM_T_INT32:
        // Negated in unsigned arithmetic, where overflow is defined: -2147483648 wraps to itself.
        case VM_T_BOOL: VM_Store(sp, static_cast<int32_t>(0u - VM_Load<uint32_t>(sp))); break;
        case VM_T_INT64: VM_Store(sp, static_cast<int64_t>(0ull - VM_Load<uint64_t>(sp))); break;
        case VM_T_STRING: VM_Error("DoNeg :: Execution Engine - Cannot operate on string type"); break;
        case VM_T_VARIABLE: {
            RValue v = VM_Load<RValue>(sp);
            switch (v.kind) {
                case VALUE_REAL:
                case VALUE_BOOL: v.v64 ^= static_cast<int64_t>(0x8000000000000000ull); break;
                case VALUE_INT32: v.v32 = static_cast<int32_t>(0u - static_cast<uint32_t>(v.v32)); break;
                case VALUE_INT64: v.v64 = static_cast<int64_t>(0ull - static_cast<uint64_t>(v.v64)); break;
                case VALUE_STRING: VM_Error("DoNeg :1: Execution Engine - Cannot operate on string type"); break;
                default: vm_unary_detail::ReportVariableKind("DoNeg", v.kind & KIND_MASK); break;
            }
            VM_Store(sp, v);
            break;
        }
    }
    return sp;
}

// Complements the top entry in place, with the same mode dispatch and bounds check as DoNeg. Reals
// have no bits to complement directly, so they pass through an integer.
VM_HANDLER(DoNot) {
    (void)operand;
    if (VM_Mode(word) == 1 || VM_Mode(word) == 2) return VM_ObjectUnary(VM_OP_NOT, word, sp, frame);
    const uint32_t t = VM_Type1(word);
    if (t > VM_T_STRING) return sp;
    if (!VM_CanPop(frame, sp, VM_EntrySize(t))) return sp;
    switch (t) {
        // By way of int64 5.0 becomes ~5 and so -6.0. A float goes through int32 instead.
        case VM_T_DOUBLE: VM_Store(sp, static_cast<double>(~Real_ToInt64(VM_Load<double>(sp)))); break;
        case VM_T_FLOAT: VM_Store(sp, static_cast<float>(~Real_ToInt32(VM_Load<float>(sp)))); break;
        case VM_T_INT32: VM_Store(sp, ~VM_Load<int32_t>(sp)); break;
        case VM_T_INT64: VM_Store(sp, ~VM_Load<int64_t>(sp)); break;
        // A bool entry is negated logically, so the result stays 0 or 1.
        case VM_T_BOOL: VM_Store(sp, VM_Load<int32_t>(sp) == 0 ? 1 : 0); break;
        case VM_T_STRING: VM_Error("DoNot :: Execution Engine - Cannot operate on string type"); break;
        case VM_T_VARIABLE: {
            RValue v = VM_Load<RValue>(sp);
            switch (v.kind) {
                case VALUE_REAL:
                case VALUE_BOOL: v.val = static_cast<double>(~Real_ToInt64(v.val)); break;
                case VALUE_INT32: v.v32 = ~v.v32; break;
                case VALUE_INT64: v.v64 = ~v.v64; break;
                case VALUE_STRING: VM_Error("DoNot :: Execution Engine - Cannot operate on string type"); break;
                case VALUE_ARRAY: VM_Error("DoNot :: illegal array use"); break;
                default: VM_Error("DoNot :: Malformed variable"); break;
            }
            VM_Store(sp, v);
            break;
        }
    }
    return sp;
}

// Converts the top entry in three steps: load it into locals, find room for the target width,
// write the result. Loading first matters, because the result may overlap the source and
// VM_Reserve may answer a different stack address.
VM_HANDLER(DoConv) {
    using namespace vm_unary_detail;
    (void)operand;
    const uint32_t mode = VM_Mode(word);
    if ((mode & 3) != 0) return VM_ObjectUnary(VM_OP_CONV, word, sp, frame);
    const uint32_t from = VM_Type1(word), to = VM_Type2(word);
    const int32_t width = VM_EntrySize(from);
    // Rejected before any stack access; the entry stays as it is.
    if (width == 0 || to > VM_T_STRING) {
        VM_Error("DoConv :: Execution Error");
        return sp;
    }
    if (!VM_CanPop(frame, sp, width)) return sp;
    Source s{};
    s.t = from;
    RValue general = RValue_MakeUndefined();
    bool useGeneral = false;
    switch (from) {
        case VM_T_DOUBLE: s.d = VM_Load<double>(sp); break;
        case VM_T_FLOAT: s.f = VM_Load<float>(sp); break;
        case VM_T_INT32:
        case VM_T_BOOL: s.i = VM_Load<int32_t>(sp); break;
        case VM_T_INT64: s.l = VM_Load<int64_t>(sp); break;
        case VM_T_STRING: s.s = VM_Load<RefString*>(sp); break;
        case VM_T_VARIABLE: {
            RValue v = VM_Load<RValue>(sp);
            switch (v.kind) {
                case VALUE_REAL:
                // A bool inside a variable keeps its number in val, so it converts as a double,
                // unlike a 4-byte bool entry.
                case VALUE_BOOL: s.t = 0; s.d = v.val; break;
                case VALUE_INT32: s.t = 2; s.i = v.v32; break;
                case VALUE_INT64: s.t = 3; s.l = v.v64; break;
                case VALUE_STRING: s.t = 6; s.s = v.pRefString; break;
                case VALUE_UNDEFINED:
                case VALUE_NULL: s.t = 4; s.i = v.v32; break;
                // Returns before anything is written, so the unset entry stays on the stack.
                case VALUE_UNSET: VM_ErrorInFrame(frame, "DoConv :1: Could not find variable"); return sp;
                default:
                    VM_Error("DoConv :1: %s", v.Kind() == VALUE_ARRAY ? "illegal array use"
                                              : v.Kind() == VALUE_PTR ? "illegal pointer use"
                                                                      : "Malformed variable");
                    // Kinds outside the direct conversions are reported, then still converted
                    // through WriteGeneral, so the stack gets an entry of the target width.
                    general = v;
                    useGeneral = true;
                    break;
            }
            break;
        }
        default: break;
    }
    const int32_t outWidth = to == VM_T_VARIABLE ? 16 : VM_EntrySize(to);
    // The end of the entry farthest from the top stays fixed, so the entries beneath are not
    // touched. From int32 to variable this is sp + 4 - 16, 12 bytes lower; from variable to int32
    // it is sp + 12.
    uint8_t* out = sp + width - outWidth;
    if (out < sp) {
        // Only a growing entry needs room. The answer is the address of the same entry, from which
        // out is worked out again; on null the entry is left unconverted.
        out = VM_Reserve(frame, sp, outWidth - width);
        if (out == nullptr) return sp;
        sp = out;
        out = sp + width - outWidth;
    }
    if (useGeneral) {
        // Refused for a variable target, whose 16 bytes have room for the real 0 stored instead.
        if (!WriteGeneral(&general, to, out)) {
            VM_Error("DoConv :: Execution Error");
            VM_Store(out, RValue_MakeReal(0.0));
        }
        // The source was a variable entry owned by the stack; its reference ends here, after the
        // conversion has read it.
        RValue_Release(&general);
        return out;
    }
    bool moved = false;
    WriteConverted(s, to, out, moved);
    // A string that was read as a number or a bool is released.
    if (s.t == 6 && !moved && s.s != nullptr) s.s->DecRef();
    return out;
}

// A direct form of DoConv for an int32 turned into a variable. The 4-byte entry grows to 16 bytes,
// so the new top lies 12 bytes lower. The number is loaded first, because the new record covers
// the old entry.
uint8_t* VM_DoConvInt32ToVariable(uint32_t word, uint8_t* sp, const uint8_t* operand, VMExec* frame) {
    (void)word;
    (void)operand;
    if (!VM_CanPop(frame, sp, 4)) return sp;
    const int32_t n = VM_Load<int32_t>(sp);
    uint8_t* out = sp - 12;
    VM_Store(out, RValue_MakeReal(n));
    return out;
}
