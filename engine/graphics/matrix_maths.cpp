/*
 * Builds, multiplies, transposes and inverts 4 x 4 matrices held as plain arrays of 16 floats
 * owned by the caller. Points are row vectors, so the rows of a rotation show where the axes go
 * and a product applies its left factor first. Most builders clear the whole matrix and then fill
 * in the elements that are not zero. The look-at and axis builders share the small vector helpers,
 * whose normalising goes through Matrix_ReciprocalSqrt. No state is kept between calls.
 */
#include "graphics/matrix_maths.h"

#include <cmath>
#include <cstring>

namespace matrix_maths_detail {

constexpr float kDegToRad = 0.017453292f;

void Zero(float m[16]) { std::memset(m, 0, sizeof(float) * 16); }

// A zero vector is left as it is, which keeps a zero out of the reciprocal square root.
void Normalise(float v[3]) {
    const float s = v[0] * v[0] + v[1] * v[1] + v[2] * v[2];
    if (s <= 0.0f) return;
    const float r = Matrix_ReciprocalSqrt(s);
    v[0] *= r, v[1] *= r, v[2] *= r;
}

// The result must not share storage with a or b, because out[0] is written before a[0] and b[0]
// are last read.
void Cross(const float a[3], const float b[3], float out[3]) {
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

float Dot(const float a[3], const float b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

}  // namespace matrix_maths_detail

float Matrix_ReciprocalSqrt(float s) {
    const float r = 1.0f / std::sqrt(s);   // the estimate
    // This is r * (3 - s * r * r) / 2 with the signs rearranged. For s = 4, an estimate of 0.49
    // would become about 0.4997, close to the true 0.5. s must be above zero.
    return r * -0.5f * (s * r * r - 3.0f);
}

void Matrix_Identity(float m[16]) {
    matrix_maths_detail::Zero(m);
    m[0] = m[5] = m[10] = m[15] = 1.0f;
}

// Transforms by a, then by b: for translations of 2 and 3 along x, element 12 is 2 * 1 + 1 * 3 =
// 5. Elements go straight into out while a and b are still being read.
void Matrix_Multiply(float out[16], const float a[16], const float b[16]) {
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            out[i * 4 + j] = a[i * 4] * b[j] + a[i * 4 + 1] * b[4 + j] + a[i * 4 + 2] * b[8 + j] + a[i * 4 + 3] * b[12 + j];
}

void Matrix_Transpose(float out[16], const float in[16]) {
    // The temporary lets out and in be the same matrix.
    float t[16];
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) t[j * 4 + i] = in[i * 4 + j];
    std::memcpy(out, t, sizeof(t));
}

// At 90 degrees row 1 becomes (0, 0, -1), so +Y turns to -Z.
void Matrix_BuildRotationX(float m[16], float angle) {
    const float a = angle * matrix_maths_detail::kDegToRad, c = std::cos(a), s = std::sin(a);
    matrix_maths_detail::Zero(m);
    m[0] = m[15] = 1.0f;
    m[5] = c, m[6] = -s, m[9] = s, m[10] = c;
}

// At 90 degrees row 0 becomes (0, 0, 1), so +X turns to +Z.
void Matrix_BuildRotationY(float m[16], float angle) {
    const float a = angle * matrix_maths_detail::kDegToRad, c = std::cos(a), s = std::sin(a);
    matrix_maths_detail::Zero(m);
    m[5] = m[15] = 1.0f;
    m[0] = c, m[2] = s, m[8] = -s, m[10] = c;
}

// At 90 degrees row 0 becomes (0, -1, 0), so +X turns to -Y.
void Matrix_BuildRotationZ(float m[16], float angle) {
    const float a = angle * matrix_maths_detail::kDegToRad, c = std::cos(a), s = std::sin(a);
    matrix_maths_detail::Zero(m);
    m[10] = m[15] = 1.0f;
    m[0] = c, m[1] = -s, m[4] = s, m[5] = c;
}

// Turns the opposite way to the three single-axis builders for the same angle: 90 degrees about
// (0, 0, 1) takes +X to +Y. The formula needs a unit axis, hence the normalising first; the axis
// must not be zero.
void Matrix_BuildRotationAxis(float m[16], float axis[3], float angle) {
    matrix_maths_detail::Normalise(axis);
    const float a = angle * matrix_maths_detail::kDegToRad, c = std::cos(a), s = std::sin(a), t = 1.0f - c;
    const float x = axis[0], y = axis[1], z = axis[2];
    matrix_maths_detail::Zero(m);
    m[0] = x * x * t + c, m[1] = x * y * t + z * s, m[2] = x * z * t - y * s;
    m[4] = x * y * t - z * s, m[5] = y * y * t + c, m[6] = y * z * t + x * s;
    m[8] = x * z * t + y * s, m[9] = y * z * t - x * s, m[10] = z * z * t + c;
    m[15] = 1.0f;
}

void Matrix_BuildLookAt(float m[16], const float eye[3], const float target[3], const float up[3]) {
    using namespace matrix_maths_detail;
    // Forward runs from the eye to the target and becomes +z. With up (0, 1, 0) and forward (0, 0,
    // 1), the cross product below gives x as (1, 0, 0). The up vector need not be perpendicular to
    // forward, but must not be parallel to it.
    float z[3] = {target[0] - eye[0], target[1] - eye[1], target[2] - eye[2]};
    Normalise(z);
    float x[3];
    Cross(up, z, x);
    Normalise(x);
    float y[3];
    Cross(z, x, y);
    Normalise(y);
    Zero(m);
    // The axes go into the columns, so multiplying a row vector takes its dot product with each
    // axis.
    m[0] = x[0], m[1] = y[0], m[2] = z[0];
    m[4] = x[1], m[5] = y[1], m[6] = z[1];
    m[8] = x[2], m[9] = y[2], m[10] = z[2];
    // Moves the eye to the origin. For an eye at (0, 0, -10) looking at the origin, element 14 is
    // 10, so the target lands at depth 10.
    m[12] = -Dot(x, eye), m[13] = -Dot(y, eye), m[14] = -Dot(z, eye), m[15] = 1.0f;
}

void Matrix_BuildPerspectiveFov(float m[16], float fov, float aspect, float n, float f) {
    // Each of these arguments would otherwise lead to a division by zero below.
    if (fov == 0.0f || aspect == 0.0f || n == f) return Matrix_Identity(m);
    const float ys = 1.0f / std::tan(fov / 2.0f);
    matrix_maths_detail::Zero(m);
    // Element 11 copies view z into w for the perspective divide, and depth runs from 0 at n to 1
    // at f. With n = 1 and f = 101, z = 101 gives (1.01 * 101 - 1.01) / 101 = 1.
    m[0] = ys / aspect, m[5] = ys, m[10] = f / (f - n), m[11] = 1.0f, m[14] = -n * f / (f - n);
}

void Matrix_BuildPerspective(float m[16], float w, float h, float n, float f) {
    if (w == 0.0f || h == 0.0f || n == f) return Matrix_Identity(m);
    matrix_maths_detail::Zero(m);
    // The width and height are those of the view at the near plane: x = w / 2 at z = n comes out
    // as n, and dividing by w = n gives 1.
    m[0] = 2.0f * n / w, m[5] = 2.0f * n / h, m[10] = f / (f - n), m[11] = 1.0f, m[14] = -n * f / (f - n);
}

void Matrix_BuildOrtho(float m[16], float w, float h, float n, float f) {
    if (w == 0.0f || h == 0.0f || n == f) return Matrix_Identity(m);
    matrix_maths_detail::Zero(m);
    // Depth is linear and w stays 1. With n = 10 and f = 110, z = 110 gives 1.1 - 0.1 = 1.
    m[0] = 2.0f / w, m[5] = 2.0f / h, m[10] = 1.0f / (f - n), m[14] = n / (n - f), m[15] = 1.0f;
}

// Fills inv with the transposed cofactors, then divides by the determinant. Since out is written
// only at the end, it may be the same matrix as m.
bool Matrix_Invert(float out[16], const float m[16]) {
    float inv[16];
    inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] + m[9] * m[7] * m[14] + m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
    inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] - m[8] * m[7] * m[14] - m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
    inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] + m[8] * m[7] * m[13] + m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
    inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] - m[8] * m[6] * m[13] - m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
    inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] - m[9] * m[3] * m[14] - m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
    inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] + m[8] * m[3] * m[14] + m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
    inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] - m[8] * m[3] * m[13] - m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
    inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] + m[8] * m[2] * m[13] + m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
    inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] + m[13] * m[2] * m[7] - m[13] * m[3] * m[6];
    inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] - m[4] * m[3] * m[14] - m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
    inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] + m[4] * m[3] * m[13] + m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
    inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] - m[4] * m[2] * m[13] - m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
    inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] - m[5] * m[3] * m[10] - m[9] * m[2] * m[7] + m[9] * m[3] * m[6];
    inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] + m[8] * m[2] * m[7] - m[8] * m[3] * m[6];
    inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] - m[8] * m[1] * m[7] + m[8] * m[3] * m[5];
    inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] + m[8] * m[1] * m[6] - m[8] * m[2] * m[5];
    // The first row of m times the first column of inv gives the determinant without further
    // products. For a scale of 2 on x, y and z, inv[0] is 4 and the determinant 8, so out[0] is
    // 0.5.
    const float det = m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
    // Only an exact zero is refused; a nearly singular matrix goes on and gives very large values.
    if (det == 0.0f) return false;
    const float r = 1.0f / det;
    for (int i = 0; i < 16; ++i) out[i] = inv[i] * r;
    return true;
}
