// Conversion of a value to a number with the script-object rules.
#pragma once
#include <cstdint>

#include "script/value/rvalue.h"

// Conversion answers shared by the script-object conversions.
constexpr int32_t JS_CONVERT_OK = 0;
constexpr int32_t JS_CONVERT_FAILED = 1;

// out (released first) receives a real: strings parse as decimal,
// hexadecimal (0x..) or "Infinity" forms after trimming white space (empty
// text gives 0, anything else NaN); objects through their primitive value.
// Answers JS_CONVERT_OK, JS_CONVERT_FAILED, or another value when an
// exception is pending.
int32_t F_JS_ToNumber(RValue* out, const RValue* v);

// The number a text stands for under the rules above (NaN when none).
double JS_StringToNumber(const char* text);
