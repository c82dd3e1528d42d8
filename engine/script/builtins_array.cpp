// Array built-ins: thin wrappers over array_functions.h.
#include "script/array_functions.h"
#include "script/vm/arguments.h"
#include "script/builtins_math.h"
#include "script/value/ref_array.h"
#include "script/vm/runtime_error.h"

void F_ArrayLength1D(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    RValue_SetReal(result, Array_Length1D(&args[0]));
}

void F_ArrayLength2D(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    int32_t row = ZoGetInt32(args, 1);
    RValue_SetReal(result, Array_Length2D(&args[0], row));
}

void F_ArrayHeight2D(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    // Any argument count other than 1 answers 0 without raising an error.
    RValue_SetReal(result, argc == 1 ? Array_Height2D(&args[0]) : 0);
}

void F_ArrayGet(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    // For a non-array the result is left as the caller set it and no error is raised, unlike an
    // index outside the array, which sets real 0 and reports.
    if (!Array_IsArray(&args[0])) return;
    int32_t index = ZoGetInt32(args, 1);
    if (!Array_Read(result, &args[0], index)) {
        // The record is shared and describes the latest failed read, so it is used before anything
        // else can read an array. Index 5 in a single row of 3 elements reports [0,5] out of range
        // [1,3].
        const ArrayAccessFailure& f = g_ArrayAccessFailure;
        VM_Error("array_get :: Index [%d,%d] out of range [%d,%d]", f.m_row, f.m_column, f.m_rowCount, f.m_rowLength);
    }
}

namespace builtins_array_detail {

// The checks of array_set and its pre form; true when the write may go ahead.
bool CheckSet(int32_t argc, const RValue* args) {
    // Tests the whole kind word, as Array_IsArray does, while ReadThenWrite goes through Kind().
    if (args[0].kind != VALUE_ARRAY) {
        VM_Error("array_set :: argument 0 is not an array");
        return false;
    }
    // A value of kind array that holds no record is turned away here as well, under the same
    // message as a wrong count, so callers may write once this answers true.
    if (argc != 3 || args[0].pRefArray == nullptr) {
        VM_Error("array_set :: takes 3 arguments");
        return false;
    }
    return true;
}

bool CheckSet2D(int32_t argc, const RValue* args) {
    if (args[0].kind != VALUE_ARRAY) {
        VM_Error("array_set_2d :: argument 0 is not an array");
        return false;
    }
    // One argument more than array_set, because the position comes as separate row and column.
    if (argc != 4 || args[0].pRefArray == nullptr) {
        VM_Error("array_set_2d :: takes 4 arguments");
        return false;
    }
    return true;
}

// Reads the previous element into result, then writes value (the post forms).
void ReadThenWrite(RValue* result, RValue* array, int32_t index, const RValue* value) {
    if (array->Kind() != VALUE_ARRAY) {
        VM_Error("trying to index a variable which is not an array");
        return;
    }
    // The old element has to be copied out before the write replaces it. A failed read is not an
    // error here: result becomes real 0, g_ArrayAccessFailure is filled, and the write still goes
    // ahead if there is a record.
    Array_Read(result, array, index);
    // A value of kind array without a record has nothing to write into.
    if (array->pRefArray != nullptr) Array_Write(array, index, value);
}

}  // namespace builtins_array_detail

void F_ArraySet(RValue*, CInstance*, CInstance*, int32_t argc, RValue* args) {
    if (!builtins_array_detail::CheckSet(argc, args)) return;
    Array_Write(&args[0], ZoGetInt32(args, 1), &args[2]);
}

void F_ArraySetPre(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    if (!builtins_array_detail::CheckSet(argc, args)) return;
    Array_Write(&args[0], ZoGetInt32(args, 1), &args[2]);
    // The pre form answers the new value, taken from the argument instead of being read back from
    // the array.
    copy_value(result, &args[2]);
}

void F_ArraySetPost(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    // The array test is left to ReadThenWrite, so a non-array gets its message and not the
    // array_set one.
    builtins_array_detail::ReadThenWrite(result, &args[0], ZoGetInt32(args, 1), &args[2]);
}

void F_ArrayGet2D(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    // A wrong count or a non-array returns silently with result untouched.
    if (argc != 3 || !Array_IsArray(&args[0])) return;
    int32_t i = ZoGetInt32(args, 1);
    int32_t j = ZoGetInt32(args, 2);
    // The answer is ignored, so a position outside the array gives real 0 with no error, where
    // array_get reports one.
    Array_Read(result, &args[0], Array_FlatIndex(i, j));
}

void F_ArraySet2D(RValue*, CInstance*, CInstance*, int32_t argc, RValue* args) {
    if (!builtins_array_detail::CheckSet2D(argc, args)) return;
    int32_t i = ZoGetInt32(args, 1);
    int32_t j = ZoGetInt32(args, 2);
    // Row and column are folded into one flat index before the write, so a column of 32000 or more
    // addresses a later row.
    Array_Write(&args[0], Array_FlatIndex(i, j), &args[3]);
}

void F_ArraySet2DPre(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    if (!builtins_array_detail::CheckSet2D(argc, args)) return;
    int32_t i = ZoGetInt32(args, 1);
    int32_t j = ZoGetInt32(args, 2);
    Array_Write(&args[0], Array_FlatIndex(i, j), &args[3]);
    copy_value(result, &args[3]);
}

void F_ArraySet2DPost(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    if (!builtins_array_detail::CheckSet2D(argc, args)) return;
    int32_t i = ZoGetInt32(args, 1);
    int32_t j = ZoGetInt32(args, 2);
    // The previous element is looked up and replaced through the same flat index, so both steps
    // meet the same cell.
    builtins_array_detail::ReadThenWrite(result, &args[0], Array_FlatIndex(i, j), &args[3]);
}

void F_ArrayEquals(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    if (argc != 2) {
        VM_Error("array_equals :: takes 2 arguments");
        return;
    }
    if (args[0].Kind() != VALUE_ARRAY) {
        VM_Error("array_equals :: argument 0 is not an array");
        return;
    }
    if (args[1].Kind() != VALUE_ARRAY) {
        VM_Error("array_equals :: argument 1 is not an array");
        return;
    }
    // An array value without a record passes the kind checks above and compares as an array of no
    // rows. Reals are compared within the math epsilon, not exactly.
    RValue_SetBool(result, Array_Equals(&args[0], &args[1], g_MathEpsilon));
}

void F_ArrayCreate(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    // Both arguments are optional: no size gives an empty array, and no fill value gives elements
    // of real 0.
    int32_t n = argc >= 1 ? ZoGetInt32(args, 0) : 0;
    // On refusal result already holds an empty array by the time the error is raised.
    if (!Array_Create(result, n, argc >= 2 ? &args[1] : nullptr))
        VM_Error("array_create :: size %d is too large", n);
}

void F_ArrayCopy(RValue*, CInstance*, CInstance*, int32_t argc, RValue* args) {
    if (argc != 5) {
        VM_Error("array_copy :: takes 5 arguments");
        return;
    }
    // Arguments run dest, dest index, src, src index, length. Only the kinds are checked here;
    // Array_Copy itself does nothing when a record is missing or the length is not positive.
    if (args[0].Kind() != VALUE_ARRAY) {
        VM_Error("array_copy :: argument 0 is not an array");
        return;
    }
    if (args[2].Kind() != VALUE_ARRAY) {
        VM_Error("array_copy :: argument 2 is not an array");
        return;
    }
    int32_t d = ZoGetInt32(args, 1);
    int32_t s = ZoGetInt32(args, 3);
    Array_Copy(&args[0], d, &args[2], s, ZoGetInt32(args, 4));
}
