// Typed functions behind the array built-ins: lengths, element reads and
// writes by flat index (row * 32000 + column), comparison, creation, copying.
// Writes go into the array the value refers to, with no copy-on-write step.
#pragma once
#include <cstdint>

#include "script/value/rvalue.h"

// Most elements array_create makes in one row; larger requests are refused.
constexpr int32_t ARRAY_CREATE_MAX = 1 << 27;

// True when the whole kind word is array and the value holds an array record.
bool Array_IsArray(const RValue* v);
// Flat index of (i, j) in 32-bit wrapping arithmetic.
int32_t Array_FlatIndex(int32_t i, int32_t j);

// Length of row 0; 0 for anything that is not an array.
int32_t Array_Length1D(const RValue* a);
// Length of a row; 0 for a missing row or a non-array.
int32_t Array_Length2D(const RValue* a, int32_t row);
int32_t Array_Height2D(const RValue* a);

// out (released first) becomes a copy of the element; outside the array it
// becomes real 0, g_ArrayAccessFailure is filled and the answer is false.
// The array's owner is not touched.
bool Array_Read(RValue* out, const RValue* a, int32_t index);
// Stores a copy of v (Array_IsArray(a) must hold).
void Array_Write(RValue* a, int32_t index, const RValue* v);

// Same row count, row lengths and elements (reals within epsilon).
bool Array_Equals(const RValue* a, const RValue* b, double epsilon);

// out (released first) becomes a new one-row array of n elements, each a
// copy of fill (real 0 when fill is null); n <= 0 gives an empty array.
// False, with out an empty array, when n passes ARRAY_CREATE_MAX.
bool Array_Create(RValue* out, int32_t n, const RValue* fill);

// Copies src elements s + k to dest elements d + k for k from length - 1
// down to 0, skipping elements that src does not have.
void Array_Copy(RValue* dest, int32_t d, const RValue* src, int32_t s, int32_t length);
