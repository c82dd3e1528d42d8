// The value wrapper's out-of-line cases: comparisons of other kinds than two
// reals, the remainder, and calls of scripts, extension functions and
// unresolved names.
#include "script/vm/game_value.h"

#include <vector>

#include "script/extension_calls.h"
#include "script/value/value_compare.h"

namespace lwl {

namespace game_api_detail {

bool IsNumeric(uint32_t kind) {
    kind &= KIND_MASK;
    return kind == VALUE_REAL || kind == VALUE_INT32 || kind == VALUE_INT64 || kind == VALUE_BOOL;
}
bool IsInteger(uint32_t kind) {
    kind &= KIND_MASK;
    return kind == VALUE_INT32 || kind == VALUE_INT64;
}
int64_t IntegerOf(const RValue& v) { return v.Kind() == VALUE_INT32 ? v.v32 : v.v64; }

void ReportInvalidType(const char* op, const RValue& l, const RValue& r) {
    StringBuilder ls;
    StringBuilder rs;
    ls.AppendValue(&l);
    rs.AppendValue(&r);
    VM_Error("invalid type for %s lhs=%s (type=%d), rhs=%s (type=%d)", op, ls.Text(), static_cast<int>(l.Kind()),
             rs.Text(), static_cast<int>(r.Kind()));
}

}  // namespace game_api_detail

namespace {

// The row of a built-in named through `global`, or null after reporting why
// it has no global form.
const BuiltinVariable* GlobalBuiltinRow(int32_t id) {
    if (id >= g_VariableTable.count) {
        VM_Error("global built-in variable index (%d) out of range", id);
        return nullptr;
    }
    const BuiltinVariable& row = g_VariableTable.rows[id];
    if (id < g_VariableTable.globalStart) {
        VM_Error("global.%s is an instance's built-in variable, not a global one",
                 row.name != nullptr ? row.name : "<unknown>");
        return nullptr;
    }
    return &row;
}

}  // namespace

void GetGlobalBuiltin(int32_t id, uint32_t index, RValue* out) {
    const BuiltinVariable* row = GlobalBuiltinRow(id);
    if (row != nullptr && row->getter != nullptr) row->getter(g_Context.self, index, out);
}

void SetGlobalBuiltin(int32_t id, uint32_t index, RValue* v) {
    const BuiltinVariable* row = GlobalBuiltinRow(id);
    if (row == nullptr) return;
    if (!row->writable || row->setter == nullptr) {
        VM_Error("global.%s is read-only", row->name != nullptr ? row->name : "<unknown>");
        return;
    }
    row->setter(g_Context.self, index, v);
}

int32_t CompareSlow(const RValue& a, const RValue& b) { return RValue_Compare(&a, &b, g_MathEpsilon); }

int32_t CompareOrdered(const RValue& a, const RValue& b) {
    using namespace game_api_detail;
    const bool numbers = IsNumeric(a.kind) && IsNumeric(b.kind);
    const bool texts = a.Kind() == VALUE_STRING && b.Kind() == VALUE_STRING;
    if (!numbers && !texts) return 2;
    return RValue_Compare(&a, &b, g_MathEpsilon);
}

// The remainder with the sign of the left operand: integers stay integers
// (int64 when either is), any real makes it fmod of the two as reals. A zero
// right operand (an integer 0, a real within 1e-10 of 0, NaN) is reported and
// leaves the left value as it was.
void Modulo(RValue* left, const RValue& right) {
    using namespace game_api_detail;
    if (!IsNumeric(left->kind) || !IsNumeric(right.kind)) {
        ReportInvalidType("%", *left, right);
        return;
    }
    if (IsInteger(left->kind) && IsInteger(right.kind)) {
        const int64_t r = IntegerOf(right);
        if (r == 0) {
            VM_Error("DoMod :: Divide by zero");
            return;
        }
        const int64_t l = IntegerOf(*left);
        const int64_t m = r == -1 ? 0 : l % r;  // MIN % -1 is 0, not a trap
        if (left->Kind() == VALUE_INT32 && right.Kind() == VALUE_INT32) {
            left->v64 = 0;
            left->v32 = static_cast<int32_t>(m);
        } else {
            left->v64 = m;
            left->kind = VALUE_INT64;
        }
        return;
    }
    const double r = right.Kind() == VALUE_REAL || right.Kind() == VALUE_BOOL ? right.val : RValue_ToReal(&right);
    if (!(std::fabs(r) >= 1e-10)) {
        VM_Error("DoMod :: Divide by zero");
        return;
    }
    const double l = left->Kind() == VALUE_REAL || left->Kind() == VALUE_BOOL ? left->val : RValue_ToReal(left);
    const double m = std::fmod(l, r);
    if (left->Kind() == VALUE_BOOL) {
        left->val = m;  // a bool left operand keeps its kind, as in the compound operators
    } else {
        left->val = m;
        left->kind = VALUE_REAL;
    }
}

void CallFunction(const CompiledFunctionRef& f, CInstance* self, CInstance* other, RValue* result, int32_t argc,
                  RValue** args) {
    const int32_t index = f.index;
    if (index >= FUNCTION_ID_SCRIPT && index < FUNCTION_ID_SCRIPT_EXECUTE) {
        ScriptCall_ByIndex(self, other, result, argc, index - FUNCTION_ID_SCRIPT, args);
        return;
    }
    if (index >= FUNCTION_ID_EXTENSION) {
        // The extension call takes its arguments side by side, borrowed.
        std::vector<RValue> flat(static_cast<size_t>(argc));
        for (int32_t i = 0; i < argc; ++i) flat[static_cast<size_t>(i)] = *args[i];
        RValue_Release(result);
        Extension_CallById(index, argc, flat.data(), result);
        return;
    }
    // Never linked (or linked to nothing): a clear error, not a call through
    // a bad index.
    RValue_Release(result);
    VM_Error("Unable to find function %s", f.pName != nullptr ? f.pName : "(null)");
}

}  // namespace lwl
