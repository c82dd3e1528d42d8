// The date built-ins, called by name through the function table, in UTC and
// in a zone with daylight saving time.
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "script/vm/builtin_functions.h"
#include "script/builtins_math.h"
#include "script/date_functions.h"
#include "script/script_test_support.h"

namespace {

// Numbers as argument values (a bare 0 would also match the text constructor).
Val V(double d) { return Val(d); }

// The zone and the local/UTC setting belong to the whole process, so each test starts in UTC with
// local time on and the caller's TZ is put back afterwards. With TZ at UTC both settings agree,
// until a test picks another zone.
class DateBuiltins : public ScriptErrorTest {
protected:
    // Set once for the suite, so that the expected date texts do not depend on the machine's
    // language.
    static void SetUpTestSuite() { setenv("LC_ALL", "C.UTF-8", 1); }
    void SetUp() override {
        ScriptErrorTest::SetUp();
        const char* tz = std::getenv("TZ");
        // Copied, because the pointer from getenv may stop being valid once setenv changes the
        // variable. The flag beside it keeps an unset TZ apart from an empty one.
        m_savedTz = tz ? tz : "";
        m_hadTz = tz != nullptr;
        SetZone("UTC");
        Date_SetUseLocalTime(true);
        // Emptied first, so that the exact count in the registration test covers this family
        // alone.
        Function_Free();
        InitDateFunctions();
    }
    void TearDown() override {
        Function_Free();
        Date_SetUseLocalTime(true);
        if (m_hadTz) setenv("TZ", m_savedTz.c_str(), 1);
        else unsetenv("TZ");
        // Changing the variable is not enough: tzset makes the C library read it again.
        tzset();
        ScriptErrorTest::TearDown();
    }
    static void SetZone(const char* zone) {
        setenv("TZ", zone, 1);
        tzset();
    }
    static Val Call(const char* name, std::vector<Val> args) { return CallBuiltin(name, std::move(args)); }
    static double Num(const char* name, std::vector<Val> args) {
        Val r = Call(name, std::move(args));
        EXPECT_EQ(r.kind(), VALUE_REAL) << name;
        return r.raw().val;
    }
    // Builds dates through the built-in itself, so the result depends on the zone and setting in
    // force at the call. Tests that switch zones must do so before or after it deliberately.
    static double DateTime(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
        return Num("date_create_datetime", {V(y), V(mo), V(d), V(h), V(mi), V(s)});
    }
    std::string m_savedTz;
    bool m_hadTz = false;
};

TEST_F(DateBuiltins, RegistersTheFamily) {
    // Exact, so adding or removing a date built-in means changing this number.
    EXPECT_EQ(Function_Count(), 49);
    int32_t id = -1;
    ASSERT_TRUE(Function_Find("date_get_timezone", &id));
    EXPECT_EQ(Function_GetArgCount(id), 0);
    ASSERT_TRUE(Function_Find("date_create_datetime", &id));
    EXPECT_EQ(Function_GetArgCount(id), 6);
}

TEST_F(DateBuiltins, CreateAndDecomposeInUtc) {
    const double epoch = DateTime(1970, 1, 1);
    // Dates count days, with 1 January 1970 as day 25569. Half a second, 0.5 / 86400 of a day, is
    // added on creation.
    EXPECT_EQ(epoch, 25569.0 + 0.5 / 86400.0);
    // A time alone is placed on day 1, so noon is 1.5. The tolerance is just wide enough for the
    // half second, about 0.0000058.
    EXPECT_NEAR(Num("date_create_time", {V(12), V(0), V(0)}), 1.5, 1e-5);  // 31 December 1899
    EXPECT_EQ(Num("date_create_date", {V(2000), V(3), V(1)}), DateTime(2000, 3, 1));

    struct Case {
        const char* name;
        double date;
        double expected;
    };
    // The week is the day of the year, counted from 1, divided by 7 without remainder: 6 January
    // gives 0 and 7 January gives 1. Hours, minutes and seconds of the year count full days from
    // 0, so 2 January 00:03 is 1440 + 3 = 1443. Weekday 4 is Thursday, with Sunday as 0.
    const std::vector<Case> cases = {
        {"date_get_hour", epoch, 0},
        {"date_get_year", DateTime(1850, 6, 1), 1900},  // years before 1900 count as 1900
        {"date_get_month", DateTime(2021, 12, 31), 12},
        {"date_get_day", DateTime(2021, 12, 31), 31},
        {"date_get_minute", DateTime(2021, 5, 6, 7, 8, 9), 8},
        {"date_get_second", DateTime(2021, 5, 6, 7, 8, 9), 9},
        {"date_get_weekday", DateTime(1970, 1, 1), 4},
        {"date_get_week", DateTime(2021, 1, 6), 0},
        {"date_get_week", DateTime(2021, 1, 7), 1},
        {"date_get_day_of_year", DateTime(2021, 1, 1), 1},
        {"date_get_day_of_year", DateTime(2020, 12, 31), 366},
        {"date_get_hour_of_year", DateTime(2021, 1, 1, 5), 5},
        {"date_get_minute_of_year", DateTime(2021, 1, 2, 0, 3), 1443},
        {"date_get_second_of_year", DateTime(2021, 1, 1, 0, 1, 2), 62},
        {"date_days_in_month", DateTime(1900, 2, 10), 28},
        {"date_days_in_month", DateTime(2000, 2, 10), 29},
        {"date_days_in_year", DateTime(2000, 6, 1), 366},
        {"date_days_in_year", DateTime(1900, 6, 1), 365},
        {"date_leap_year", DateTime(2016, 1, 1), 1},
        {"date_leap_year", DateTime(2100, 1, 1), 0},
        // Before 1970 the second is kept exactly.
        {"date_get_second", DateTime(1969, 12, 31, 23, 59, 59), 59},
        {"date_get_year", DateTime(1960, 7, 1, 12), 1960},
        {"date_get_day", DateTime(1960, 7, 1, 12), 1},
        // Dates that cannot be broken down keep the preset.
        {"date_get_year", NAN, -1},
        {"date_get_week", 1e300, -1},
        {"date_get_day_of_year", NAN, 0},
        {"date_days_in_year", NAN, 365},
        {"date_leap_year", NAN, 0},
    };
    for (const Case& c : cases) {
        // The case number comes from the element's address, so the loop variable has to stay a
        // reference.
        SCOPED_TRACE(std::string(c.name) + " case " + std::to_string(&c - cases.data()));
        EXPECT_EQ(Num(c.name, {V(c.date)}), c.expected);
    }
    // The dates that cannot be broken down gave their presets without raising an error.
    EXPECT_EQ(TakeError(), "");
}

// This instant is -1 in seconds since 1970, the same value mktime returns for failure, so a
// conversion that trusts the return value alone would reject it.
TEST_F(DateBuiltins, TheLastSecondOf1969IsAValidInstant) {
    struct Zone {
        const char* tz;
        int hour;  // local hour of 1969-12-31 23:59:59 UTC
    };
    const Zone zones[] = {{"UTC", 23}, {"America/New_York", 18}};
    for (const Zone& z : zones) {
        SCOPED_TRACE(z.tz);
        SetZone(z.tz);
        double d = DateTime(1969, 12, 31, z.hour, 59, 59);
        EXPECT_EQ(ExitCount(), 0);
        EXPECT_EQ(TakeError(), "");
        // One second before the epoch plus the added half second leaves 25569 minus half a second,
        // in both zones.
        EXPECT_EQ(d, 25569.0 - 0.5 / 86400.0);
        EXPECT_EQ(Num("date_get_hour", {V(d)}), z.hour);
    }
}

TEST_F(DateBuiltins, LocalZoneAndTimezoneSetting) {
    SetZone("America/New_York");
    double summer = DateTime(2020, 7, 4, 12);  // EDT, UTC-4
    double winter = DateTime(2020, 1, 4, 12);  // EST, UTC-5
    EXPECT_EQ(Num("date_get_hour", {V(summer)}), 12);
    EXPECT_EQ(Num("date_get_timezone", {}), 0);
    // The call returns 0; the new setting shows in the next read. The stored dates do not change,
    // only how they are broken down: noon reads as 12 + 4 = 16 in summer and 12 + 5 = 17 in
    // winter.
    EXPECT_EQ(Num("date_set_timezone", {V(1)}), 0);
    EXPECT_EQ(Num("date_get_timezone", {}), 1);
    EXPECT_EQ(Num("date_get_hour", {V(summer)}), 16);
    EXPECT_EQ(Num("date_get_hour", {V(winter)}), 17);
    EXPECT_EQ(Num("date_get_hour", {V(DateTime(2020, 7, 4, 12))}), 12);  // now created in UTC too
    // The increments always work in UTC.
    Call("date_set_timezone", {V(0)});
    // Local time is on again, yet one hour adds exactly 1/24 of a day.
    double inc = Num("date_inc_hour", {V(summer), V(1)});
    EXPECT_NEAR(inc - summer, 1.0 / 24, 1e-9);
}

TEST_F(DateBuiltins, IncrementsNormalise) {
    const double jan31 = DateTime(2015, 1, 31);
    struct Case {
        const char* name;
        double date;
        double n;
        double expected;
    };
    // Overflowing fields roll over. One month after 31 January 2015 is 31 February, three days
    // past the 28th, so 3 March. 3661 seconds are 1 hour, 1 minute and 1 second. A year beyond the
    // range, or a date that is not a number, gives -1.
    const std::vector<Case> cases = {
        {"date_inc_month", jan31, 1, DateTime(2015, 3, 3)},
        {"date_inc_year", DateTime(2016, 2, 29), 1, DateTime(2017, 3, 1)},
        {"date_inc_week", jan31, 2, DateTime(2015, 2, 14)},
        {"date_inc_day", jan31, -31, DateTime(2014, 12, 31)},
        {"date_inc_hour", jan31, 25, DateTime(2015, 2, 1, 1)},
        {"date_inc_minute", jan31, -1, DateTime(2015, 1, 30, 23, 59)},
        {"date_inc_second", jan31, 3661, DateTime(2015, 1, 31, 1, 1, 1)},
        {"date_inc_year", jan31, 2147483647, -1},
        {"date_inc_day", NAN, 1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " case " + std::to_string(&c - cases.data()));
        // Exact equality works because an incremented date carries the same half second as a
        // created one.
        EXPECT_EQ(Num(c.name, {V(c.date), V(c.n)}), c.expected);
    }
}

TEST_F(DateBuiltins, ValidationComparisonAndSpans) {
    struct Case {
        const char* name;
        std::vector<Val> args;
        double expected;
    };
    // Validity starts at 1970, so a real day in 1969 is refused. Date comparison drops the
    // fraction and time comparison drops the day: 25569.9 and 25569.1 are equal as dates, but the
    // first is later as a time. The time of -1.25 is -0.25, so the split is towards zero. Spans
    // ignore the order of their arguments; a year is 365.25 days and a month a twelfth of that,
    // 30.4375.
    const std::vector<Case> cases = {
        {"date_valid_date", {V(1969), V(12), V(31)}, 0},
        {"date_valid_date", {V(2016), V(2), V(29)}, 1},
        {"date_valid_date", {V(2015), V(2), V(29)}, 0},
        {"date_valid_date", {V(2015), V(13), V(1)}, 0},
        {"date_valid_date", {V(2015), V(4), V(0)}, 0},
        {"date_valid_time", {V(-1), V(0), V(0)}, 0},
        {"date_valid_time", {V(23), V(59), V(59)}, 1},
        {"date_valid_time", {V(24), V(0), V(0)}, 0},
        {"date_valid_datetime", {V(2000), V(1), V(1), V(0), V(60), V(0)}, 0},
        {"date_valid_datetime", {V(2000), V(1), V(1), V(0), V(0), V(0)}, 1},
        {"date_compare_date", {V(25569.9), V(25569.1)}, 0},
        {"date_compare_time", {V(25569.9), V(25569.1)}, 1},
        {"date_compare_datetime", {V(1.0), V(2.0)}, -1},
        {"date_compare_datetime", {V(2.0), V(2.0)}, 0},
        {"date_compare_date", {V(-1.5), V(-0.5)}, -1},
        {"date_date_of", {V(25569.75)}, 25569},
        {"date_time_of", {V(25569.75)}, 0.75},
        {"date_time_of", {V(-1.25)}, -0.25},
        {"date_year_span", {V(0.0), V(365.25)}, 1},
        {"date_month_span", {V(30.4375), V(0.0)}, 1},
        {"date_week_span", {V(0.0), V(14.0)}, 2},
        {"date_day_span", {V(3.0), V(1.0)}, 2},
        {"date_hour_span", {V(0.0), V(0.5)}, 12},
        {"date_minute_span", {V(0.0), V(1.0)}, 1440},
        {"date_second_span", {V(0.0), V(1.0)}, 86400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " case " + std::to_string(&c - cases.data()));
        EXPECT_NEAR(Num(c.name, c.args), c.expected, 1e-12);
    }
}

TEST_F(DateBuiltins, CurrentTimeTodayAndTexts) {
    double a = Num("date_current_datetime", {});
    double b = Num("date_current_date", {});
    double c = Num("date_current_time", {});
    // The clock may tick between the calls, so one second is allowed. The bound also shows that
    // the current date includes the time of day.
    EXPECT_LE(std::fabs(b - a), 1.0 / 86400 + 1e-9);
    EXPECT_LE(std::fabs(c - a), 1.0 / 86400 + 1e-9);
    EXPECT_NEAR(a, Date_FromSeconds(static_cast<int64_t>(time(nullptr))), 2.0 / 86400);
    EXPECT_EQ(Num("date_is_today", {V(a)}), 1);
    EXPECT_EQ(Num("date_is_today", {V(a - 1)}), 0);
    // 366 days on can be the same day and month, when a 29 February lies between, so the year has
    // to count too.
    EXPECT_EQ(Num("date_is_today", {V(a + 366)}), 0);
    EXPECT_EQ(Num("date_is_today", {V(NAN)}), 0);

    const double when = DateTime(1970, 1, 2, 3, 4, 5);
    struct Case {
        const char* name;
        double date;
        const char* text;
    };
    // The full text pads the day to two columns, hence the double space before the 2. The short
    // date puts the month first and has a two-digit year. A date that cannot be converted gives a
    // fixed text.
    const Case cases[] = {
        {"date_datetime_string", when, "Fri Jan  2 03:04:05 1970"},
        {"date_date_string", when, "01/02/70"},
        {"date_time_string", when, "03:04:05"},
        {"date_time_string", NAN, "invalid time"},
    };
    for (const Case& t : cases) EXPECT_EQ(Call(t.name, {V(t.date)}).text(), t.text) << t.name;
}

}  // namespace
