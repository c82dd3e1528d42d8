// The Date constructor and prototype, and the time arithmetic behind them.
// Local time is UTC: there is no time-zone offset and no daylight saving.
#pragma once
#include <cstdint>
#include <string>

#include "script/value/script_object.h"

void JS_Date_Init();

// Time values: milliseconds since 1970-01-01T00:00:00Z, NaN when invalid.
double JS_DateMakeDay(double year, double month, double date);
double JS_DateMakeTime(double hours, double minutes, double seconds, double ms);
double JS_DateMakeDate(double day, double time);
double JS_DateTimeClip(double time);
double JS_DateYearFromTime(double time);
double JS_DateMonthFromTime(double time);
double JS_DateDateFromTime(double time);
// The time value of up to seven parts (year, month, date, hours, minutes,
// seconds, ms); missing parts take their defaults, a year 0 to 99 means 19xx.
double JS_DateFromParts(const double* parts, int32_t count);
// The time value of "YYYY[-MM[-DD[THH[:mm[:ss[.sss[+hh[:mm]]]]]]]]" (0 when no year).
double JS_DateParse(const char* text);
// Whole seconds of the system clock, in milliseconds.
double JS_DateNow();
// "YYYY-MM-DDTHH:mm:ss.sssZ"; false when the time value has no such text.
bool JS_DateISOText(double time, std::string* out);

void JS_Date_Call(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void JS_Date_Construct(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void JS_Date_Now(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void JS_Date_UTC(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void JS_Date_ParseBuiltin(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void JS_Date_ToISOString(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
