// The Number constructor and prototype, and the typed text forms behind
// Number.prototype's toString, toFixed, toExponential and toPrecision.
#pragma once
#include <cstdint>
#include <string>

#include "script/value/script_object.h"

// Fraction digits of a radix text stop here when the fraction never ends in
// that radix (one half in radix 3); any double's binary fraction fits.
constexpr int32_t JS_RADIX_FRACTION_DIGITS = 1100;

void JS_Number_Init();

// The script's text of a number (the text of F_JS_ToString for numbers).
std::string JS_NumberText(double number);
// The number in a radix from 2 to 36, digits "0-9a-z".
std::string JS_NumberToRadixText(double number, int32_t radix);
// printf-style "%.*f", "%.*e" and "%.*g" in the "C" numeric locale, of any length.
std::string JS_PrintfNumber(char conversion, int32_t digits, double number);
// The texts of toFixed, toExponential and toPrecision for valid digit counts.
std::string JS_NumberToFixed(double number, int32_t fractionDigits);
std::string JS_NumberToExponential(double number, int32_t fractionDigits);
std::string JS_NumberToPrecision(double number, int32_t precision);

// Call and construct bodies and the prototype's methods.
void JS_Number_Construct(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void JS_Number_ToString(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void JS_Number_ToLocaleString(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void JS_Number_ValueOf(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void JS_Number_ToFixed(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void JS_Number_ToExponential(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void JS_Number_ToPrecision(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
