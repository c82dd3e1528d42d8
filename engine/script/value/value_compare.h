// Three-way comparison of two values, with a tolerance for reals, and the
// container epsilon that the data-structure containers pass to it.
//
// Compiled game code and other engine code call the same comparison with the
// math epsilon (g_MathEpsilon) instead.
#pragma once
#include <cstdint>

#include "script/value/rvalue.h"

// Container epsilon: reals closer than this compare equal inside containers.
// Starts at 1e-8, changed only by DS_SetPrecision, never reset.
extern double g_DSEpsilon;

// Sets the container epsilon to |x| (any double accepted, 0 included).
void DS_SetPrecision(double x);

// -1, 0 or 1. 0 means equal; -1 means a orders before b; 1 means a orders after
// b or, for kind pairs without an order, just "not equal" (so the result is not
// always antisymmetric). Only the low 24 bits of the kind words are looked at.
int32_t RValue_Compare(const RValue* a, const RValue* b, double epsilon);
inline int32_t RValue_Compare(const RValue& a, const RValue& b, double epsilon) {
    return RValue_Compare(&a, &b, epsilon);
}
