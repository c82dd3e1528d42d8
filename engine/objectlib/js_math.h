// The Math object: its constants and functions, with the typed functions
// behind the ones whose rules differ from the C library's.
#pragma once
#include <cstdint>

#include "script/value/script_object.h"

void JS_Math_Init();

// pow with the script rules (y converted first; y is an integer only when it
// survives a round trip through a signed 32-bit integer).
double JS_MathPow(double x, double y);
// Nearest integer with ties to even, through a signed 64-bit integer:
// NaN, the infinities and magnitudes of 2^63 or more give -2^63.
double JS_MathRound(double x);
