// Matrix arithmetic: 4 x 4 floats, row-major, row vectors (translation in
// elements 12..14). Angles in degrees unless noted.
#pragma once

void Matrix_Identity(float out[16]);
// out = a x b; out must not alias a or b.
void Matrix_Multiply(float out[16], const float a[16], const float b[16]);
void Matrix_Transpose(float out[16], const float in[16]);
void Matrix_BuildRotationX(float out[16], float angle);
void Matrix_BuildRotationY(float out[16], float angle);
void Matrix_BuildRotationZ(float out[16], float angle);
// Normalises `axis` in place.
void Matrix_BuildRotationAxis(float out[16], float axis[3], float angle);
void Matrix_BuildLookAt(float out[16], const float eye[3], const float target[3], const float up[3]);
// fov in radians. Degenerate arguments give the identity.
void Matrix_BuildPerspectiveFov(float out[16], float fov, float aspect, float zNear, float zFar);
void Matrix_BuildPerspective(float out[16], float width, float height, float zNear, float zFar);
void Matrix_BuildOrtho(float out[16], float width, float height, float zNear, float zFar);
// False (out unchanged) for a singular matrix.
bool Matrix_Invert(float out[16], const float in[16]);
// 1 / sqrt(s): an estimate refined by one Newton step.
float Matrix_ReciprocalSqrt(float s);
