// Typed math, random and conversion functions behind the math built-ins, and
// the direct forms that compiled game code calls without the function table.
//
// The float functions take single-precision arguments and compute in single
// precision, as the built-ins that read their arguments as floats do.
#pragma once
#include <cstdint>

#include "script/value/rvalue.h"

// Cuts used by the float built-ins: results closer to 0 than these become 0.
constexpr float MATH_TRIG_CUT = 1e-5f;       // 9.9999997e-06
constexpr float MATH_LENGTHDIR_CUT = 1e-4f;  // 9.9999997e-05
constexpr float MATH_DEG_TO_RAD_F = 0.017453292f;
constexpr float MATH_RAD_TO_DEG_F = 57.295776f;

// ---- Random numbers (the runner's one generator) ----
// 63-bit number from two draws: the first gives the low 32 bits, the low 31
// bits of the second the high 31 bits.
uint64_t Math_Random63();
double Math_Random(double x);
double Math_RandomRange(double a, double b);
// Whole number in [0, n] for n >= 0, in [n, 0] for n < 0.
int64_t Math_IRandom64(int64_t n);
// Whole number between a and b inclusive, in either order.
int64_t Math_IRandomRange64(int64_t a, int64_t b);
int32_t Math_IRandom(int32_t n);
int32_t Math_IRandomRange(int32_t a, int32_t b);
// 0 <= r < n for positive n, n < r <= 0 for negative n; 0 for n == 0.
int64_t Math_IRandomBelow(int64_t n);
// Seeds the generator from the wall clock; returns the seed.
uint32_t Math_Randomize();

// ---- Rounding, roots, logarithms ----
double Math_Abs(double x);
double Math_Sign(double x);
// Nearest integer, ties to even (the current rounding mode). Values outside
// the 64-bit range come back rounded but unconverted.
double Math_Round(double x);
double Math_Frac(double x);
double Math_Log2(double x);
double Math_Logn(double base, double x);
double Math_DegToRad(double x);
double Math_RadToDeg(double x);

// ---- Trigonometry ----
// Double-precision sine and cosine with the small-result cut.
double Math_Sin(double x);
double Math_Cos(double x);
// Applies the trigonometric cut to a float result (NaN also becomes 0).
float Math_TrigCut(float f);
// The float forms of the built-ins; degrees select the degree variants.
float Math_SinF(float x, bool degrees);
float Math_CosF(float x, bool degrees);
float Math_TanF(float x, bool degrees);
float Math_ArcTanF(float x, bool degrees);
float Math_ArcTan2F(float y, float x, bool degrees);
// False (and 0) when x lies outside [-1, 1] or is NaN.
bool Math_ArcSinF(float x, bool degrees, float* out);
bool Math_ArcCosF(float x, bool degrees, float* out);

// ---- Minimum, maximum, averages ----
// result (released first) becomes a copy of the winning value; count 0 gives real 0.
RValue* Math_Min(RValue* result, int32_t count, RValue** values);
RValue* Math_Max(RValue* result, int32_t count, RValue** values);
// result becomes a copy of a randomly chosen value; count 0 gives real 0.
RValue* Math_Choose(RValue* result, int32_t count, RValue** values);
double Math_Mean(const double* values, int32_t count);
// Sorts values ascending in place and returns the element at count / 2.
double Math_Median(double* values, int32_t count);
double Math_Clamp(double x, double lo, double hi);
double Math_Lerp(double a, double b, double t);

// ---- Geometry ----
float Math_PointDistance(float x1, float y1, float x2, float y2);
float Math_PointDistance3D(float x1, float y1, float z1, float x2, float y2, float z2);
double Math_DotProduct(double x1, double y1, double x2, double y2);
double Math_DotProduct3D(double x1, double y1, double z1, double x2, double y2, double z2);
float Math_DotProductNormalised(float x1, float y1, float x2, float y2);
float Math_DotProduct3DNormalised(float x1, float y1, float z1, float x2, float y2, float z2);
float Math_PointDirection(float x1, float y1, float x2, float y2);
float Math_LengthDirX(float length, float direction);
float Math_LengthDirY(float length, float direction);
float Math_AngleDifference(float a, float b);

// ---- Conversions ----
// The value's text as a new memory-manager text; the caller frees it.
char* Math_ValueToString(const RValue* v);
// x printed with width total + decimals and precision decimals (negative
// counts as 0), as a new memory-manager text. Widths past 4096 are clamped.
char* Math_StringFormat(double x, int32_t total, int32_t decimals);

// ---- Epsilon ----
// Accepts 0 <= e < 1 (0 is stored as 1e-11); anything else is ignored.
void Math_SetEpsilon(double e);
double Math_GetEpsilon();

// ---- Direct forms over texts ----
int32_t Math_Ord(const char* text);
// 0-based character index of the first occurrence, -1 when none or either text is null or empty.
int32_t Math_StringPos(const char* sub, const char* text);
double Math_StringByteAt(const char* text, int32_t index);
