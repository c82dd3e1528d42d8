// Date built-ins: thin wrappers over date_functions.h.
#include <cmath>

#include "script/vm/arguments.h"
#include "script/builtins_math.h"
#include "script/date_functions.h"
#include "script/vm/runtime_error.h"

namespace builtins_date_detail {

// One handler is registered under three names, so date_current_date and date_current_time return
// the same full value as date_current_datetime. A script that needs one half can pass the value on
// to date_date_of or date_time_of.
void CurrentDateTime(RValue* result, CInstance*, CInstance*, int32_t, RValue*) {
    RValue_SetReal(result, Date_CurrentDateTime());
}

// Shared tail of the three creators. They preset the date to 0.0 and pass it in with the ok flag;
// the error is raised before the result is written, and a good date goes out unchanged.
void Created(RValue* result, bool ok, double date) {
    if (!ok) VM_Error("invalid date conversion - dates earlier than 1 Jan 1970 will be incorrect");
    RValue_SetReal(result, date);
}

// The loop converts the arguments strictly from 0 to 5 before the date is built. Conversions
// written straight into the call would run in an unspecified order, because C++ does not fix the
// order in which call arguments are evaluated.
void CreateDateTime(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    int32_t v[6];
    for (int i = 0; i < 6; ++i) v[i] = ZoGetInt32(args, i);
    double date = 0.0;
    bool ok = Date_CreateDateTime(v[0], v[1], v[2], v[3], v[4], v[5], &date);
    Created(result, ok, date);
}
void CreateDate(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    int32_t v[3];
    for (int i = 0; i < 3; ++i) v[i] = ZoGetInt32(args, i);
    double date = 0.0;
    bool ok = Date_CreateDate(v[0], v[1], v[2], &date);
    Created(result, ok, date);
}
void CreateTime(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    int32_t v[3];
    for (int i = 0; i < 3; ++i) v[i] = ZoGetInt32(args, i);
    double date = 0.0;
    bool ok = Date_CreateTime(v[0], v[1], v[2], &date);
    Created(result, ok, date);
}

void ValidDateTime(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    int32_t v[6];
    for (int i = 0; i < 6; ++i) v[i] = ZoGetInt32(args, i);
    // The time half is tested only once the date half has passed. A bad combination gives 0.0 and
    // raises no error, unlike Created, so a script can test values here before it creates a date
    // from them.
    RValue_SetReal(result, Date_ValidDate(v[0], v[1], v[2]) && Date_ValidTime(v[3], v[4], v[5]) ? 1.0 : 0.0);
}
void ValidDate(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    int32_t v[3];
    for (int i = 0; i < 3; ++i) v[i] = ZoGetInt32(args, i);
    RValue_SetReal(result, Date_ValidDate(v[0], v[1], v[2]) ? 1.0 : 0.0);
}
void ValidTime(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    int32_t v[3];
    for (int i = 0; i < 3; ++i) v[i] = ZoGetInt32(args, i);
    RValue_SetReal(result, Date_ValidTime(v[0], v[1], v[2]) ? 1.0 : 0.0);
}

// The unit is fixed at compile time, one instance per date_inc_ name. The outcome of
// Date_Increment is not tested: out is preset to -1.0, and that is what the script gets unless the
// call stores a new date.
template <DateField Field>
void Inc(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    double d = ZoGetReal(args, 0);
    int32_t n = ZoGetInt32(args, 1);
    double out = -1.0;
    Date_Increment(d, Field, n, &out);
    RValue_SetReal(result, out);
}

// The parts of a decomposed date; each getter names its preset for a date
// that cannot be broken down.
enum class Part {
    Year, Month, Day, Hour, Minute, Second, Weekday, Week, DayOfYear, HourOfYear, MinuteOfYear, SecondOfYear,
    DaysInMonth, DaysInYear, LeapYear
};

double PartOf(const struct tm& t, Part part) {
    // tm_year counts from 1900, so 124 means 2024. The sum is made in 64 bits because the
    // day-count and leap-year cases need the full year too.
    int64_t year = static_cast<int64_t>(t.tm_year) + 1900;
    switch (part) {
        case Part::Year: return static_cast<double>(year);
        // tm_mon runs from 0 to 11 and scripts count months from 1, so March, stored as 2, is
        // returned as 3. The weekday gets no such shift: Sunday stays 0.
        case Part::Month: return t.tm_mon + 1;
        case Part::Day: return t.tm_mday;
        case Part::Hour: return t.tm_hour;
        case Part::Minute: return t.tm_min;
        case Part::Second: return t.tm_sec;
        case Part::Weekday: return t.tm_wday;
        case Part::Week: return Date_DayOfYear(t) / 7;
        case Part::DayOfYear: return Date_DayOfYear(t);
        // The division comes before the cast, so an integral second count loses its remainder:
        // 7325 seconds give 2 hours here and 122 minutes in the next case.
        case Part::HourOfYear: return static_cast<double>(Date_SecondOfYear(t) / 3600);
        case Part::MinuteOfYear: return static_cast<double>(Date_SecondOfYear(t) / 60);
        case Part::SecondOfYear: return static_cast<double>(Date_SecondOfYear(t));
        // The month goes in as the raw tm_mon, counted from 0, and not as the number that
        // Part::Month returns.
        case Part::DaysInMonth: return Date_DaysInMonth(year, t.tm_mon);
        case Part::DaysInYear: return Date_IsLeapYear(year) ? 366 : 365;
        case Part::LeapYear: return Date_IsLeapYear(year) ? 1 : 0;
    }
    // Reached only with a value that is none of the enumerators, since each case above returns.
    return 0;
}

// The tm is filled and read only when Date_Decompose succeeds; otherwise the preset is the answer.
// The table picks -1 for the calendar fields, 0 for the counts within the year, and 365 for
// date_days_in_year.
template <Part P, int Preset>
void Get(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    struct tm t;
    RValue_SetReal(result, Date_Decompose(ZoGetReal(args, 0), &t) ? PartOf(t, P) : Preset);
}

// Dates count in days, so the absolute difference is scaled by a factor per unit and argument
// order does not matter. Dates 10.0 and 11.5 differ by 1.5, which Span<4> turns into 36 hours and
// Span<6> into 129600 seconds.
template <int Kind>
void Span(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    double a = ZoGetReal(args, 0);
    double diff = std::fabs(a - ZoGetReal(args, 1));
    // Indexed by Kind, so the order must match the Span rows of the table. The first two factors
    // equal 1/365.25 and 12/365.25, an average year and month.
    static const double kFactor[] = {0.0027378507871321013, 0.03285420944558522, 1.0 / 7.0, 1.0, 24.0, 1440.0, 86400.0};
    // Weeks are divided by 7 because multiplying by the rounded reciprocal can differ in the last
    // bit.
    RValue_SetReal(result, Kind == 2 ? diff / 7.0 : diff * kFactor[Kind]);
}

void CompareDateTime(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    double a = ZoGetReal(args, 0);
    RValue_SetReal(result, Date_Compare(a, ZoGetReal(args, 1)));
}
void CompareDate(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    int32_t a = ZoGetInt32(args, 0);
    RValue_SetReal(result, Date_Compare(a, ZoGetInt32(args, 1)));
}
// Both sides pass through Date_TimeOf before the comparison, so values from different days can
// still match.
void CompareTime(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    double a = Date_TimeOf(ZoGetReal(args, 0));
    RValue_SetReal(result, Date_Compare(a, Date_TimeOf(ZoGetReal(args, 1))));
}
// Uses the same integer conversion as CompareDate, so both agree on which day a value belongs to.
void DateOf(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    RValue_SetReal(result, ZoGetInt32(args, 0));
}
void TimeOf(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    RValue_SetReal(result, Date_TimeOf(ZoGetReal(args, 0)));
}

// Builds a two-character format such as %c, plus its terminator, from the template argument. The
// table uses c for date and time, x for the date and X for the time.
template <char Conversion>
void Text(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    const char format[3] = {'%', Conversion, 0};
    char text[1024];
    Date_Format(ZoGetReal(args, 0), format, text, sizeof text);
    RValue_SetString(result, text);
}

void IsToday(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    struct tm t;
    double answer = 0.0;
    if (Date_Decompose(ZoGetReal(args, 0), &t)) {
        struct tm now = Date_CurrentTm();
        // Year and day of the year together already settle the calendar day. A date that cannot be
        // decomposed never gets here and keeps the answer 0.0.
        answer = (t.tm_year == now.tm_year && t.tm_mon == now.tm_mon && t.tm_yday == now.tm_yday) ? 1.0 : 0.0;
    }
    RValue_SetReal(result, answer);
}

// Zero selects local time and anything else turns it off. GetTimezone reports only 0 or 1, so
// after setting 5 a script reads back 1.
void SetTimezone(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    Date_SetUseLocalTime(ZoGetInt32(args, 0) == 0);
    RValue_SetReal(result, 0.0);
}
void GetTimezone(RValue* result, CInstance*, CInstance*, int32_t, RValue*) {
    RValue_SetReal(result, Date_UseLocalTime() ? 0.0 : 1.0);
}

// clang-format off
const BuiltinRegistration kDateFamily[] = {
    {"date_current_datetime", CurrentDateTime, 0, 0},
    {"date_current_date", CurrentDateTime, 0, 0},
    {"date_current_time", CurrentDateTime, 0, 0},
    {"date_create_datetime", CreateDateTime, 6, 0},
    {"date_create_date", CreateDate, 3, 0},
    {"date_create_time", CreateTime, 3, 0},
    {"date_valid_datetime", ValidDateTime, 6, 0},
    {"date_valid_date", ValidDate, 3, 0},
    {"date_valid_time", ValidTime, 3, 0},
    {"date_inc_year", Inc<DateField::Year>, 2, 0},
    {"date_inc_month", Inc<DateField::Month>, 2, 0},
    {"date_inc_week", Inc<DateField::Week>, 2, 0},
    {"date_inc_day", Inc<DateField::Day>, 2, 0},
    {"date_inc_hour", Inc<DateField::Hour>, 2, 0},
    {"date_inc_minute", Inc<DateField::Minute>, 2, 0},
    {"date_inc_second", Inc<DateField::Second>, 2, 0},
    {"date_get_year", Get<Part::Year, -1>, 1, 0},
    {"date_get_month", Get<Part::Month, -1>, 1, 0},
    {"date_get_week", Get<Part::Week, -1>, 1, 0},
    {"date_get_day", Get<Part::Day, -1>, 1, 0},
    {"date_get_hour", Get<Part::Hour, -1>, 1, 0},
    {"date_get_minute", Get<Part::Minute, -1>, 1, 0},
    {"date_get_second", Get<Part::Second, -1>, 1, 0},
    {"date_get_weekday", Get<Part::Weekday, -1>, 1, 0},
    {"date_get_day_of_year", Get<Part::DayOfYear, 0>, 1, 0},
    {"date_get_hour_of_year", Get<Part::HourOfYear, 0>, 1, 0},
    {"date_get_minute_of_year", Get<Part::MinuteOfYear, 0>, 1, 0},
    {"date_get_second_of_year", Get<Part::SecondOfYear, 0>, 1, 0},
    {"date_year_span", Span<0>, 2, 0},
    {"date_month_span", Span<1>, 2, 0},
    {"date_week_span", Span<2>, 2, 0},
    {"date_day_span", Span<3>, 2, 0},
    {"date_hour_span", Span<4>, 2, 0},
    {"date_minute_span", Span<5>, 2, 0},
    {"date_second_span", Span<6>, 2, 0},
    {"date_compare_datetime", CompareDateTime, 2, 0},
    {"date_compare_date", CompareDate, 2, 0},
    {"date_compare_time", CompareTime, 2, 0},
    {"date_date_of", DateOf, 1, 0},
    {"date_time_of", TimeOf, 1, 0},
    {"date_datetime_string", Text<'c'>, 1, 0},
    {"date_date_string", Text<'x'>, 1, 0},
    {"date_time_string", Text<'X'>, 1, 0},
    {"date_days_in_month", Get<Part::DaysInMonth, 0>, 1, 0},
    {"date_days_in_year", Get<Part::DaysInYear, 365>, 1, 0},
    {"date_leap_year", Get<Part::LeapYear, 0>, 1, 0},
    {"date_is_today", IsToday, 1, 0},
    {"date_set_timezone", SetTimezone, 1, 0},
    {"date_get_timezone", GetTimezone, 0, 0},
};
// clang-format on

}  // namespace builtins_date_detail

void InitDateFunctions() {
    namespace d = builtins_date_detail;
    // The row count is derived from the array, so new rows need no other change. Most handlers
    // ignore argc, so the count in a row must cover the highest argument index its handler reads.
    Function_AddTable(d::kDateFamily, static_cast<int32_t>(sizeof d::kDateFamily / sizeof d::kDateFamily[0]));
}
