// Dates as reals: days since 30 December 1899 00:00 (25569.0 is 1 January
// 1970), broken down through the system calendar in local time or in UTC
// according to one runner-wide setting.
#pragma once
#include <cstdint>
#include <ctime>

constexpr double DATE_UNIX_EPOCH = 25569.0;

// The time-zone setting: local time (the default) or UTC.
void Date_SetUseLocalTime(bool local);
bool Date_UseLocalTime();

// Seconds since 1970 to a date: (t + 0.5) / 86400 + 25569.
double Date_FromSeconds(int64_t t);
// Date to seconds since 1970, rounded down; false for a date whose
// seconds do not fit in 64 bits (NaN, infinities).
bool Date_ToSeconds(double d, int64_t* t);

// Broken-down time of a date by the setting (or always UTC); false when the
// calendar cannot break it down.
bool Date_Decompose(double d, struct tm* out);
bool Date_DecomposeUTC(double d, struct tm* out);
// Broken-down time to seconds by the setting, normalising out-of-range
// fields; false when the calendar cannot represent the time. A result of -1
// is the valid instant 1969-12-31 23:59:59, not a failure.
bool Date_Compose(struct tm* fields, int64_t* t);
bool Date_ComposeUTC(struct tm* fields, int64_t* t);

// The current broken-down time by the setting (the current_* variables).
struct tm Date_CurrentTm();
double Date_CurrentDateTime();

bool Date_IsLeapYear(int64_t year);
int32_t Date_DaysInMonth(int64_t year, int32_t month0);

// Creating dates. False when the calendar cannot represent the fields; the
// date is then that of -1 seconds.
bool Date_CreateDateTime(int32_t y, int32_t mo, int32_t d, int32_t h, int32_t mi, int32_t s, double* out);
bool Date_CreateDate(int32_t y, int32_t mo, int32_t d, double* out);
bool Date_CreateTime(int32_t h, int32_t mi, int32_t s, double* out);

bool Date_ValidDate(int32_t y, int32_t mo, int32_t d);
bool Date_ValidTime(int32_t h, int32_t mi, int32_t s);

// Fields that Date_Increment adds to.
enum class DateField { Year, Month, Week, Day, Hour, Minute, Second };
// Adds n of the field in UTC; false when the result cannot be represented.
bool Date_Increment(double d, DateField field, int32_t n, double* out);

// Day of the year counted from 1, and seconds since 1 January 00:00, of a
// broken-down time; 0 for years before year 0.
int32_t Date_DayOfYear(const struct tm& t);
int64_t Date_SecondOfYear(const struct tm& t);

// -1, 0 or 1.
int32_t Date_Compare(double a, double b);
double Date_TimeOf(double d);

// d formatted with a strftime format in the user's locale (at most 1023
// bytes); "invalid time" when d cannot be broken down.
void Date_Format(double d, const char* format, char* out, int32_t capacity);
