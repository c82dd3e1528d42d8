// Date values through the system calendar (64-bit seconds since 1970).
#include "script/date_functions.h"

#include <locale.h>

#include <climits>
#include <cmath>
#include <cstring>

namespace date_functions_detail {

// Converts between date reals, whole seconds since 1970 and broken-down calendar fields. Reading a
// date goes through Date_ToSeconds and then localtime_r or gmtime_r; building one goes through
// mktime or timegm and then Date_FromSeconds. This flag picks the local or the UTC branch for the
// calls that follow the setting, while the UTC variants and Date_Increment ignore it. Changing it
// does not alter existing date values, only how they are broken down or composed afterwards.
bool g_useLocalTime = true;

// One day divided by 86400 seconds.
constexpr double kSecondsToDays = 1.1574074074074073e-05;

// The user's locale for date texts, made once per thread; never installed
// as the process locale, so other threads are not affected.
struct DateLocale {
    locale_t m_locale;
    DateLocale() {
        m_locale = newlocale(LC_ALL_MASK, "", static_cast<locale_t>(0));
        // When the user's locale cannot be made, the plain "C" locale takes its place.
        if (m_locale == static_cast<locale_t>(0)) m_locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    }
    ~DateLocale() {
        if (m_locale != static_cast<locale_t>(0)) freelocale(m_locale);
    }
    // The destructor frees the handle, so a copy would free it twice.
    DateLocale(const DateLocale&) = delete;
    DateLocale& operator=(const DateLocale&) = delete;
};

// Adds n to an int field; false when the sum leaves the int range.
bool AddField(int* field, int64_t n) {
    // The sum is made in 64 bits because overflow of an int is undefined; the field stays
    // unchanged when the sum does not fit.
    int64_t v = static_cast<int64_t>(*field) + n;
    if (v < INT_MIN || v > INT_MAX) return false;
    *field = static_cast<int>(v);
    return true;
}

bool ComposeWith(struct tm* fields, int64_t* t, bool local) {
    // mktime and timegm answer -1 both for failure and for 1969-12-31
    // 23:59:59; a successful call fills the weekday, so a marker there tells them apart.
    fields->tm_wday = -1;
    // Both calls also write the normalised values back into fields, so the caller's struct
    // changes.
    time_t r = local ? mktime(fields) : timegm(fields);
    if (r == static_cast<time_t>(-1) && fields->tm_wday == -1) return false;
    *t = static_cast<int64_t>(r);
    return true;
}

bool DecomposeWith(double d, struct tm* out, bool local) {
    int64_t t;
    if (!Date_ToSeconds(d, &t)) return false;
    time_t tt = static_cast<time_t>(t);
    return (local ? localtime_r(&tt, out) : gmtime_r(&tt, out)) != nullptr;
}

bool Create(struct tm* fields, double* out) {
    // A negative value lets mktime work out whether daylight saving time applies at that moment.
    fields->tm_isdst = -1;
    int64_t t;
    bool ok = Date_Compose(fields, &t);
    *out = Date_FromSeconds(ok ? t : -1);
    return ok;
}

}  // namespace date_functions_detail

void Date_SetUseLocalTime(bool local) { date_functions_detail::g_useLocalTime = local; }
bool Date_UseLocalTime() { return date_functions_detail::g_useLocalTime; }

double Date_FromSeconds(int64_t t) {
    // The half second keeps rounding errors of the double from slipping into the previous second.
    // For t = 0 the date is 25569 plus 0.5 / 86400, and Date_ToSeconds gets about 0.5 and floors
    // it to 0; for t = -1 it gets about -0.5 and floors it to -1.
    return (static_cast<double>(t) + 0.5) * date_functions_detail::kSecondsToDays + DATE_UNIX_EPOCH;
}

bool Date_ToSeconds(double d, int64_t* t) {
    // Every date, including those within 0.0001 day of 1970, is taken relative
    // to 1970. Rounding down (not toward zero) undoes the half second that
    // Date_FromSeconds adds on both sides of 1970.
    double s = std::floor((d - DATE_UNIX_EPOCH) * 86400.0);
    // Written as a negated test so that NaN, which fails every comparison, is refused too. The
    // upper bound is exclusive because 2^63 itself does not fit, and casting it would be
    // undefined.
    if (!(s >= -9223372036854775808.0 && s < 9223372036854775808.0)) return false;
    *t = static_cast<int64_t>(s);
    return true;
}

bool Date_Decompose(double d, struct tm* out) {
    return date_functions_detail::DecomposeWith(d, out, date_functions_detail::g_useLocalTime);
}

bool Date_DecomposeUTC(double d, struct tm* out) { return date_functions_detail::DecomposeWith(d, out, false); }

bool Date_Compose(struct tm* fields, int64_t* t) {
    return date_functions_detail::ComposeWith(fields, t, date_functions_detail::g_useLocalTime);
}

bool Date_ComposeUTC(struct tm* fields, int64_t* t) { return date_functions_detail::ComposeWith(fields, t, false); }

struct tm Date_CurrentTm() {
    time_t now = time(nullptr);
    struct tm out;
    std::memset(&out, 0, sizeof out);
    if (date_functions_detail::g_useLocalTime) localtime_r(&now, &out);
    else gmtime_r(&now, &out);
    return out;
}

// The setting plays no part here: the current instant is the same number in either zone.
double Date_CurrentDateTime() { return Date_FromSeconds(static_cast<int64_t>(time(nullptr))); }

bool Date_IsLeapYear(int64_t year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

int32_t Date_DaysInMonth(int64_t year, int32_t month0) {
    static const int32_t kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month0 < 0 || month0 > 11) return 0;
    // Centuries are leap years only when divisible by 400, so February has 29 days in 2000 but 28
    // in 1900.
    return month0 == 1 && Date_IsLeapYear(year) ? 29 : kDays[month0];
}

bool Date_CreateDateTime(int32_t y, int32_t mo, int32_t d, int32_t h, int32_t mi, int32_t s, double* out) {
    struct tm f;
    std::memset(&f, 0, sizeof f);
    // The smallest int would overflow in mo - 1 below.
    if (mo == INT_MIN) {
        *out = Date_FromSeconds(-1);
        return false;
    }
    // Years before 1900 are all taken as 1900.
    f.tm_year = y < 1900 ? 0 : y - 1900;
    f.tm_mon = mo - 1;
    f.tm_mday = d;
    f.tm_hour = h;
    f.tm_min = mi;
    f.tm_sec = s;
    return date_functions_detail::Create(&f, out);
}

bool Date_CreateDate(int32_t y, int32_t mo, int32_t d, double* out) {
    struct tm f;
    std::memset(&f, 0, sizeof f);
    // Unlike Date_CreateDateTime, earlier years are kept, so the subtractions are done in 64 bits
    // and checked before narrowing.
    int64_t year = static_cast<int64_t>(y) - 1900;
    int64_t month = static_cast<int64_t>(mo) - 1;
    if (year < INT_MIN || month < INT_MIN) {
        *out = Date_FromSeconds(-1);
        return false;
    }
    f.tm_year = static_cast<int>(year);
    f.tm_mon = static_cast<int>(month);
    f.tm_mday = d;
    return date_functions_detail::Create(&f, out);
}

bool Date_CreateTime(int32_t h, int32_t mi, int32_t s, double* out) {
    struct tm f;
    std::memset(&f, 0, sizeof f);  // year, month and day 0: 31 December 1899
    f.tm_hour = h;
    f.tm_min = mi;
    f.tm_sec = s;
    return date_functions_detail::Create(&f, out);
}

bool Date_ValidDate(int32_t y, int32_t mo, int32_t d) {
    if (y < 1970 || mo < 1 || mo > 12 || d < 1) return false;
    return d <= Date_DaysInMonth(y, mo - 1);
}

bool Date_ValidTime(int32_t h, int32_t mi, int32_t s) {
    return h >= 0 && h <= 23 && mi >= 0 && mi <= 59 && s >= 0 && s <= 59;
}

bool Date_Increment(double d, DateField field, int32_t n, double* out) {
    namespace dd = date_functions_detail;
    struct tm f;
    // Working in UTC keeps a day at 86400 seconds, with no daylight saving shifts. On any failure
    // *out is left untouched.
    if (!Date_DecomposeUTC(d, &f)) return false;
    bool ok = true;
    switch (field) {
        case DateField::Year: ok = dd::AddField(&f.tm_year, n); break;
        // Overflowing days roll on when composed: 31 January 2023 plus one month is 31 February,
        // which becomes 3 March.
        case DateField::Month: ok = dd::AddField(&f.tm_mon, n); break;
        // The 64-bit product cannot overflow for a large n.
        case DateField::Week: ok = dd::AddField(&f.tm_mday, int64_t{7} * n); break;
        case DateField::Day: ok = dd::AddField(&f.tm_mday, n); break;
        case DateField::Hour: ok = dd::AddField(&f.tm_hour, n); break;
        case DateField::Minute: ok = dd::AddField(&f.tm_min, n); break;
        case DateField::Second: ok = dd::AddField(&f.tm_sec, n); break;
    }
    int64_t t;
    if (!ok || !Date_ComposeUTC(&f, &t)) return false;
    *out = Date_FromSeconds(t);
    return true;
}

int32_t Date_DayOfYear(const struct tm& t) { return t.tm_year < -1900 ? 0 : t.tm_yday + 1; }

int64_t Date_SecondOfYear(const struct tm& t) {
    if (t.tm_year < -1900) return 0;
    // For 2 January 01:00:05 this gives 86400 + 3600 + 5 = 90005.
    return static_cast<int64_t>(t.tm_yday) * 86400 + t.tm_hour * 3600 + t.tm_min * 60 + t.tm_sec;
}

int32_t Date_Compare(double a, double b) {
    if (a == b) return 0;
    return a > b ? 1 : -1;
}

// The fraction keeps the sign of the date: 2.75 gives 0.75 and -1.25 gives -0.25.
double Date_TimeOf(double d) { return d - std::trunc(d); }

void Date_Format(double d, const char* format, char* out, int32_t capacity) {
    if (capacity <= 0) return;
    struct tm t;
    if (!Date_Decompose(d, &t)) {
        std::strncpy(out, "invalid time", static_cast<size_t>(capacity) - 1);
        // strncpy adds no terminator when the text fills the space.
        out[capacity - 1] = 0;
        return;
    }
    thread_local date_functions_detail::DateLocale locale;
    size_t n = strftime_l(out, static_cast<size_t>(capacity), format, &t, locale.m_locale);
    // strftime_l answers 0 when the text does not fit and leaves the buffer unspecified, so the
    // result is then made empty.
    out[n < static_cast<size_t>(capacity) ? n : 0] = 0;
}
