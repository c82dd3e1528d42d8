// How the built-in variable setters convert an assigned value.
#pragma once
#include <cmath>
#include <cstdint>

#include "script/value/rvalue.h"
#include "script/vm/arguments.h"

namespace builtin_convert {

// A real as it is; any other kind through the value conversion.
inline double Number(const RValue* v) { return v->Kind() == VALUE_REAL ? v->val : RValue_ToReal(v); }
// Nearest integer, ties to even, in 32 bits (NaN and out of range: the most negative).
inline int32_t Integer(double d) { return Real_ToInt32(std::nearbyint(d)); }
inline int32_t Integer(const RValue* v) { return Integer(Number(v)); }
// The value first narrowed to a float, then rounded.
inline int32_t Rounded(const RValue* v) { return Integer(static_cast<double>(static_cast<float>(Number(v)))); }
inline float Single(const RValue* v) { return static_cast<float>(Number(v)); }
inline uint8_t Flag(const RValue* v) { return Integer(v) > 0 ? 1 : 0; }

inline void SetReal(RValue* out, double d) { RValue_SetReal(out, d); }

}  // namespace builtin_convert
