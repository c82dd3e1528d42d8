/*
 * Moves matrices and vectors between script arrays and plain float arrays, and holds two pieces of
 * transform arithmetic. Reading goes from the array's first row to floats and then, for a matrix,
 * through a check of its length.
 */
#include "graphics/matrix_values.h"

#include <cmath>

#include "graphics/texture_handles.h"
#include "script/value/ref_array.h"
#include "script/value/rvalue.h"
#include "script/vm/arguments.h"

const RValue* Value_ArrayFirstRow(const RValue* v, int32_t* length) {
    *length = 0;
    if (v == nullptr || v->Kind() != VALUE_ARRAY || v->pRefArray == nullptr) return nullptr;
    const RefArray* a = v->pRefArray;
    if (a->m_rowCount < 1 || a->m_rows == nullptr) return nullptr;
    *length = a->m_rows[0].m_length;
    // This points into the array's own storage, so it must not outlive that row.
    return a->m_rows[0].m_elements;
}

// The length answered can exceed max: a row of 20 with max 16 fills 16 floats and answers 20,
// which is how Value_ReadMatrix refuses it. A shorter row leaves the rest of out untouched.
int32_t Value_ReadFloatRow(const RValue* v, float* out, int32_t max) {
    if (v == nullptr || v->Kind() != VALUE_ARRAY) return -1;
    int32_t n = 0;
    const RValue* row = Value_ArrayFirstRow(v, &n);
    for (int32_t i = 0; i < n && i < max; ++i) {
        const RValue& e = row[i];
        out[i] = e.Kind() == VALUE_REAL ? static_cast<float>(e.val) : static_cast<float>(RValue_ToReal(&e));
    }
    return n;
}

bool Value_ReadMatrix(const RValue* v, float out[16]) {
    // Read into a local first, so a refused value leaves out unchanged.
    float m[16];
    if (Value_ReadFloatRow(v, m, 16) != 16) return false;
    for (int i = 0; i < 16; ++i) out[i] = m[i];
    return true;
}

void Value_MakeFloatArray(RValue* result, int32_t n, const float* values) {
    double d[16];
    // The buffer holds 16 values; further ones are dropped.
    if (n > 16) n = 16;
    for (int32_t i = 0; i < n; ++i) d[i] = values[i];
    CreateRealArray(result, n, d);
}

void Matrix_BuildTransform(float m[16], const float v[9]) {
    const float k = 0.017453292f;
    const float cx = std::cos(v[3] * k), sx = std::sin(v[3] * k);
    const float cy = std::cos(v[4] * k), sy = std::sin(v[4] * k);
    const float cz = std::cos(v[5] * k), sz = std::sin(v[5] * k);
    const float xs = v[6], ys = v[7], zs = v[8];
    // Each scale multiplies one column, xs elements 0, 4 and 8, while the translation row stays
    // unscaled.
    m[0] = (cz * cy + sz * sx * sy) * xs, m[1] = (cz * sx * sy - sz * cy) * ys, m[2] = cx * sy * zs, m[3] = 0;
    m[4] = sz * cx * xs, m[5] = cz * cx * ys, m[6] = -sx * zs, m[7] = 0;
    m[8] = (sz * sx * cy - cz * sy) * xs, m[9] = (sz * sy + cz * sx * cy) * ys, m[10] = cx * cy * zs, m[11] = 0;
    m[12] = v[0], m[13] = v[1], m[14] = v[2], m[15] = 1;
}

// out must not be p, whose components are read again for each element.
void Matrix_TransformPoint(float out[3], const float m[16], const float p[3]) {
    for (int i = 0; i < 3; ++i) out[i] = p[0] * m[i] + p[1] * m[4 + i] + p[2] * m[8 + i] + m[12 + i];
}
