// Time arithmetic of Date objects on the proleptic Gregorian calendar, with
// local time equal to UTC, and the parsing and ISO text of time values.
#include <cmath>
#include <cstdio>
#include <ctime>
#include <limits>

#include "objectlib/js_date.h"

namespace js_date_time_detail {

// Converts between time values in milliseconds, calendar parts and ISO text. Building a time goes
// through JS_DateMakeDay and JS_DateMakeTime, whose results JS_DateMakeDate joins; reading one
// starts with JS_DateYearFromTime, from which month and date are derived. Non-finite input to
// these steps comes out as NaN, so an invalid part makes the whole time invalid. No state is kept
// between calls.
constexpr double kMsPerDay = 86400000.0;
constexpr double kMsPerHour = 3600000.0;
constexpr double kMsPerMinute = 60000.0;
constexpr double kMsPerSecond = 1000.0;
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// x modulo y with the sign of y.
double Mod(double x, double y) {
    // fmod takes the sign of x, so a negative remainder is moved up by y: Mod(-1, 12) is 11. This
    // keeps months and clock fields in range before 1970. y must be positive.
    const double r = std::fmod(x, y);
    return r < 0 ? r + y : r;
}

// Rounds down, not toward zero, so -1 ms belongs to day -1.
double Day(double t) { return std::floor(t / kMsPerDay); }

double DaysInYear(double y) {
    if (Mod(y, 4) != 0) return 365;
    if (Mod(y, 100) != 0) return 366;
    return Mod(y, 400) == 0 ? 366 : 365;
}

double DayFromYear(double y) {
    // Counts days from 1970-01-01 to January 1 of y; the three floor terms add and remove leap
    // days. For 2000: 365 * 30 + 7 - 0 + 0 = 10957.
    return 365 * (y - 1970) + std::floor((y - 1969) / 4) - std::floor((y - 1901) / 100) +
           std::floor((y - 1601) / 400);
}

double TimeFromYear(double y) { return kMsPerDay * DayFromYear(y); }

bool InLeapYear(double t) { return DaysInYear(JS_DateYearFromTime(t)) == 366; }

double DayWithinYear(double t) { return Day(t) - DayFromYear(JS_DateYearFromTime(t)); }

// Days before the first of each month in a common year.
const double kMonthStart[13] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};

// month counts from 0, and the leap day shifts March (2) and later: MonthStart(2, true) is 60.
double MonthStart(int32_t month, bool leap) { return kMonthStart[month] + (leap && month >= 2 ? 1 : 0); }

}  // namespace js_date_time_detail

double JS_DateYearFromTime(double t) {
    using namespace js_date_time_detail;
    if (!std::isfinite(t)) return kNaN;
    // The mean year length gives only an estimate, which the two loops correct. At exactly 365
    // days the quotient is just below 1, so the estimate is 1970 and the second loop moves it to
    // 1971.
    double y = std::floor(t / (kMsPerDay * 365.2425)) + 1970;
    while (TimeFromYear(y) > t) --y;
    while (TimeFromYear(y + 1) <= t) ++y;
    return y;
}

double JS_DateMonthFromTime(double t) {
    using namespace js_date_time_detail;
    if (!std::isfinite(t)) return kNaN;
    const double d = DayWithinYear(t);
    const bool leap = InLeapYear(t);
    // d counts from 0. Day 59 is still below 60 in a leap year, so it stays in February (1); in a
    // common year it reaches 59 and becomes March (2).
    int32_t m = 0;
    while (m < 11 && d >= MonthStart(m + 1, leap)) ++m;
    return m;
}

double JS_DateDateFromTime(double t) {
    using namespace js_date_time_detail;
    if (!std::isfinite(t)) return kNaN;
    const int32_t m = static_cast<int32_t>(JS_DateMonthFromTime(t));
    // The added 1 makes dates start at 1: day 59 of a leap year gives 59 - 31 + 1 = 29.
    return DayWithinYear(t) - MonthStart(m, InLeapYear(t)) + 1;
}

double JS_DateMakeTime(double hours, double minutes, double seconds, double ms) {
    using namespace js_date_time_detail;
    if (!std::isfinite(hours) || !std::isfinite(minutes) || !std::isfinite(seconds) || !std::isfinite(ms)) return kNaN;
    // Parts are not held to their usual ranges; an excess simply carries over, so 25 hours become
    // 90000000 ms.
    return std::floor(hours) * kMsPerHour + std::floor(minutes) * kMsPerMinute + std::floor(seconds) * kMsPerSecond +
           std::floor(ms);
}

double JS_DateMakeDay(double year, double month, double date) {
    using namespace js_date_time_detail;
    if (!std::isfinite(year) || !std::isfinite(month) || !std::isfinite(date)) return kNaN;
    const double y = std::floor(year);
    const double m = std::floor(month);
    const double dt = std::floor(date);
    // Whole years in the month move into the year. Month 14 becomes month 2 of the next year,
    // month -1 becomes month 11 of the year before.
    const double ym = y + std::floor(m / 12);
    const int32_t mn = static_cast<int32_t>(Mod(m, 12));
    const double days = DayFromYear(ym) + MonthStart(mn, DaysInYear(ym) == 366);
    // A finite but huge year can still overflow in the day count.
    if (!std::isfinite(days)) return kNaN;
    // The date is not checked against the month's length, so date 0 is the last day of the
    // previous month.
    return days + dt - 1;
}

double JS_DateMakeDate(double day, double time) {
    using namespace js_date_time_detail;
    if (!std::isfinite(day) || !std::isfinite(time)) return kNaN;
    return day * kMsPerDay + time;
}

double JS_DateTimeClip(double time) {
    using namespace js_date_time_detail;
    // The limit is 100,000,000 days on either side of 1970.
    if (!std::isfinite(time) || std::fabs(time) > 8.64e15) return kNaN;
    // Adding 0.0 turns a negative zero into a positive one.
    return std::floor(time) + 0.0;
}

double JS_DateFromParts(const double* parts, int32_t count) {
    using namespace js_date_time_detail;
    // The defaults are 0 except for the date, which starts at 1.
    double p[7] = {0, 0, 1, 0, 0, 0, 0};
    for (int32_t i = 0; i < count && i < 7; ++i) p[i] = parts[i];
    double year = p[0];
    if (year >= 0 && year <= 99) year += 1900;
    const double day = JS_DateMakeDay(year, p[1], p[2]);
    return JS_DateTimeClip(JS_DateMakeDate(day, JS_DateMakeTime(p[3], p[4], p[5], p[6])));
}

double JS_DateParse(const char* text) {
    using namespace js_date_time_detail;
    // Both lambdas below advance this one cursor.
    const char* p = text != nullptr ? text : "";
    // Reads exactly n digits into *out; false (nothing consumed) otherwise.
    auto digits = [&p](int32_t n, double* out) {
        double v = 0;
        for (int32_t i = 0; i < n; ++i) {
            // The terminating NUL fails this test too, so reading stops at the end of the text.
            if (p[i] < '0' || p[i] > '9') return false;
            v = v * 10 + (p[i] - '0');
        }
        p += n;
        *out = v;
        return true;
    };
    auto field = [&p, &digits](char separator, int32_t n, double* out) {
        if (*p != separator) return false;
        ++p;
        if (digits(n, out)) return true;
        // Puts the separator back, so a failed field consumes nothing.
        --p;
        return false;
    };
    double year = 1970, month = 1, day = 1, hours = 0, minutes = 0, seconds = 0, ms = 0;
    double offsetSign = 0, offsetHours = 0, offsetMinutes = 0;
    // The chain stops at the first field that does not match, and the later ones keep their
    // defaults. In "2020-02T10" the day is missing at 'T', so the hour is not read either.
    if (digits(4, &year) && field('-', 2, &month) && field('-', 2, &day) && field('T', 2, &hours) &&
        field(':', 2, &minutes) && field(':', 2, &seconds) && field('.', 3, &ms)) {
        const char sign = *p;
        if ((sign == '+' || sign == '-') && field(sign, 2, &offsetHours)) {
            offsetSign = sign == '+' ? 1 : -1;
            field(':', 2, &offsetMinutes);
        }
    }
    // Months in the text count from 1, those of JS_DateMakeDay from 0.
    const double t = JS_DateMakeDate(JS_DateMakeDay(year, month - 1, day), JS_DateMakeTime(hours, minutes, seconds, ms));
    // The text gives local time at the offset, so the offset is taken off to reach UTC: "+05:30"
    // subtracts 19800000 ms.
    return t - offsetSign * (offsetHours * kMsPerHour + offsetMinutes * kMsPerMinute);
}

double JS_DateNow() { return static_cast<double>(std::time(nullptr)) * 1000.0; }

bool JS_DateISOText(double t, std::string* out) {
    using namespace js_date_time_detail;
    // Only time values within the clip range have components that fit the format.
    if (!std::isfinite(t) || std::fabs(t) > 8.64e15) return false;
    const int32_t year = static_cast<int32_t>(JS_DateYearFromTime(t));
    const int32_t month = static_cast<int32_t>(JS_DateMonthFromTime(t)) + 1;
    const int32_t date = static_cast<int32_t>(JS_DateDateFromTime(t));
    // Rounding down before Mod keeps the fields right for negative times: -1 gives hour 23, minute
    // 59, second 59 and 999 ms.
    const int32_t hour = static_cast<int32_t>(Mod(std::floor(t / kMsPerHour), 24));
    const int32_t minute = static_cast<int32_t>(Mod(std::floor(t / kMsPerMinute), 60));
    const int32_t second = static_cast<int32_t>(Mod(std::floor(t / kMsPerSecond), 60));
    const int32_t ms = static_cast<int32_t>(Mod(t, kMsPerSecond));
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", year, month, date, hour, minute, second, ms);
    *out = text;
    return true;
}
