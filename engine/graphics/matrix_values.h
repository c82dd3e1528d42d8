// Matrices and vectors as scripts hold them: a one-row array of reals.
#pragma once
#include <cstdint>

struct RValue;

// The first row of an array value and its length; null (length 0) when the
// value is not an array or has no rows.
const RValue* Value_ArrayFirstRow(const RValue* v, int32_t* length);
// Reads up to max values of the first row as floats (reals directly, other
// kinds through the real conversion); answers the row's full length, -1
// when the value is not an array.
int32_t Value_ReadFloatRow(const RValue* v, float* out, int32_t max);
// Reads a matrix: true only for an array whose first row holds exactly 16 values.
bool Value_ReadMatrix(const RValue* v, float out[16]);
// Makes the result a new one-row array of the n floats widened to reals.
void Value_MakeFloatArray(RValue* result, int32_t n, const float* values);

// The matrix of matrix_build: rotations (degrees) Y x X x Z, then the scale
// on the right and the translation in row 3. v: x, y, z, xrot, yrot, zrot,
// xscale, yscale, zscale.
void Matrix_BuildTransform(float out[16], const float v[9]);
// (x, y, z, 1) as a row vector times m; the w column is ignored.
void Matrix_TransformPoint(float out[3], const float m[16], const float p[3]);
