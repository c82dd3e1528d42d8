// The Date object: time arithmetic, Date.UTC, Date.parse and toISOString,
// under UTC and under a local time zone (which must change nothing).
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <string>

#include "js_fixture.h"
#include "objectlib/js_date.h"

namespace {

using js_test::JsFixture;

// Runs with TZ set to a zone far from UTC and with daylight saving, then restores it.
class DateObject : public JsFixture, public ::testing::WithParamInterface<const char*> {
protected:
    // The zone has to be in place before the base fixture starts, so that everything it sets up
    // already runs under it. The old value is copied into a string because setenv may invalidate
    // the pointer that getenv returned.
    void SetUp() override {
        const char* tz = std::getenv("TZ");
        m_hadTz = tz != nullptr;
        if (m_hadTz) m_savedTz = tz;
        setenv("TZ", GetParam(), 1);
        tzset();
        JsFixture::SetUp();
    }
    // Undoes SetUp in reverse. A TZ that was not set before is removed rather than set to empty
    // text, and tzset makes the C library take up the restored zone.
    void TearDown() override {
        JsFixture::TearDown();
        if (m_hadTz) setenv("TZ", m_savedTz.c_str(), 1);
        else unsetenv("TZ");
        tzset();
    }
    ZoObjectBase* Ctor() { return GetObject(global, "Date"); }
    // A result that is not a number becomes -12345, a time no table row expects, so it shows up as
    // a mismatch. NaN is still of kind VALUE_REAL and passes through to the caller.
    double Utc(std::vector<RValue> args) {
        RValue r = Invoke(Ctor(), Ctor(), "UTC", std::move(args));
        return r.Kind() == VALUE_REAL ? r.val : -12345.0;
    }
    double ParseText(const char* text) {
        RValue r = Invoke(Ctor(), Ctor(), "parse", {Str(text)});
        return r.Kind() == VALUE_REAL ? r.val : -12345.0;
    }
    // Calls the native constructor directly instead of going through the global object. The
    // exception state is reset first so that an earlier throw is not taken for one from this call.
    RValue Construct(std::vector<RValue> args) {
        RValue r = RValue_MakeUndefined();
        JS_ResetExceptionState();
        JS_Date_Construct(&r, nullptr, nullptr, static_cast<int32_t>(args.size()), args.empty() ? nullptr : args.data());
        return r;
    }
    // Folds both outcomes into one string, so a single table can hold dates as well as expected
    // exceptions.
    std::string Iso(double t) {
        RValue d = Construct({RValue_MakeReal(t)});
        RValue r = Method(d.pObj, "toISOString");
        if (!Thrown().empty()) return "throw: " + Thrown();
        return Text(r);
    }
    // Reads the time from the object's internal slot, without relying on any Date method.
    static double TimeValue(const RValue& date) {
        const RValue* cell = date.pObj->FindSlotByName("[[PrimitiveValue]]");
        return cell != nullptr ? cell->val : -12345.0;
    }

private:
    bool m_hadTz = false;
    std::string m_savedTz;
};

RValue R(double d) { return RValue_MakeReal(d); }
constexpr double kDay = 86400000.0;

TEST_P(DateObject, UtcTable) {
    struct Case {
        std::vector<RValue> args;
        double time;
    };
    // Months count from 0, so (2000, 1, 29) is 29 February. Year 99 means 1999, but 100 is taken
    // literally. No arguments at all give the start of 1900. Out-of-range parts carry over, as
    // hour -1 does into the previous day, and -0.5 milliseconds rounds down to -1.
    const std::vector<Case> cases = {
        {{R(1970), R(0)}, 0},
        {{R(2000), R(1), R(29)}, 951782400000.0},
        {{R(2000), R(2), R(1)}, 951782400000.0 + kDay},
        {{R(99), R(0)}, 915148800000.0},
        {{R(100), R(0)}, -59011459200000.0},
        {{}, -2208988800000.0},
        {{R(2001), R(13), R(1)}, 1012521600000.0},  // month 13 is February of the next year
        {{R(1969), R(11), R(31), R(23), R(59), R(59), R(999)}, -1},
        {{R(2000), R(0), R(1), R(-1)}, 946684800000.0 - 3600000.0},
        {{R(2000), R(0), R(1), R(0), R(0), R(0), R(-0.5)}, 946684800000.0 - 1},
        {{R(1e9), R(0)}, NAN},
        {{R(2000), R(NAN)}, NAN},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const double t = Utc(cases[i].args);
        if (std::isnan(cases[i].time)) EXPECT_TRUE(std::isnan(t)) << i;
        else EXPECT_EQ(t, cases[i].time) << i;
    }
}

TEST_P(DateObject, ParseTable) {
    struct Case {
        const char* text;
        double time;
    };
    // An offset is subtracted to reach UTC: 23:00+01:00 is hour 22, and 23:00-01:30 is hour 24.5.
    // Without the milliseconds the offset has no effect, so hour 23 remains. A one-digit month
    // ends the reading and leaves 1 January of the year. Text without a four-digit year gives 0,
    // not NaN.
    const Case cases[] = {
        {"2000", 946684800000.0},
        {"2000-02-29T23:00:00.000+01:00", 951782400000.0 + 22 * 3600000.0},
        {"2000-02-29T23:00:00.000-01:30", 951782400000.0 + 24.5 * 3600000.0},
        {"2000-02-29T23:00:00+01:00", 951782400000.0 + 23 * 3600000.0},
        {"2000-02-29T23:00:00.000Z", 951782400000.0 + 23 * 3600000.0},
        {"2000-02", 949363200000.0},
        {"2000-2-29", 946684800000.0},
        {"1969-12-31T23:59:59.999", -1},
        {"hello", 0},
        {"", 0},
        {"200", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseText(c.text), c.time) << c.text;
}

TEST_P(DateObject, IsoTextTable) {
    struct Case {
        double time;
        const char* text;
    };
    // Times before 1970 must round down to the day: -86400001 is one millisecond before 31
    // December 1969 begins, so it falls on the 30th. Times with no calendar date throw instead of
    // giving text.
    const Case cases[] = {
        {0, "1970-01-01T00:00:00.000Z"},
        {951782400000.0, "2000-02-29T00:00:00.000Z"},
        {-1, "1969-12-31T23:59:59.999Z"},
        {-86400001.0, "1969-12-30T23:59:59.999Z"},
        {-62135596800000.0, "0001-01-01T00:00:00.000Z"},
        {1234567890123.0, "2009-02-13T23:31:30.123Z"},
        {4102444800000.0, "2100-01-01T00:00:00.000Z"},
        {NAN, "throw: RangeError: NoMessage"},
        {1e20, "throw: RangeError: NoMessage"},
    };
    for (const Case& c : cases) EXPECT_EQ(Iso(c.time), c.text) << c.time;
}

TEST_P(DateObject, ConstructorForms) {
    // A single number is stored as it is, even far outside the calendar range; only toISOString
    // objects to it. A time built from parts is range-checked, and year 300000 lies beyond the
    // last year a Date can hold, about 275760.
    EXPECT_EQ(TimeValue(Construct({R(1e20)})), 1e20);
    EXPECT_EQ(TimeValue(Construct({Str("2000")})), 946684800000.0);
    EXPECT_EQ(TimeValue(Construct({R(2000), R(1), R(29)})), 951782400000.0);
    EXPECT_TRUE(std::isnan(TimeValue(Construct({R(300000), R(0)}))));
    const double now = TimeValue(Construct({}));
    // The clock is read in whole seconds, so the milliseconds are always 0. The lower bound,
    // 1.6e12, falls in September 2020 and assumes a machine clock set later than that.
    EXPECT_EQ(std::fmod(now, 1000.0), 0.0);
    EXPECT_GT(now, 1.6e12);
    RValue nowValue = Invoke(Ctor(), Ctor(), "now");
    EXPECT_EQ(std::fmod(nowValue.val, 1000.0), 0.0);
    RValue d = Construct({R(0)});
    EXPECT_STREQ(d.pObj->m_class, "Date");
    EXPECT_EQ(d.pObj->m_pPrototype, g_JSLibrary.datePrototype);
    EXPECT_EQ(GetReal(Ctor(), "length"), 7.0);
    EXPECT_EQ(GetReal(GetObject(Ctor(), "UTC"), "length"), 7.0);
}

TEST_P(DateObject, UnimplementedMethodsThrow) {
    RValue d = Construct({R(0)});
    for (const char* name : {"getTime", "toString", "getTimezoneOffset", "setFullYear", "toJSON"}) {
        Method(d.pObj, name);
        EXPECT_EQ(Thrown(), "ReferenceError: unimplemented function") << name;
    }
    RValue r = RValue_MakeUndefined();
    // The loop above expects the very same message, so the state is cleared to keep an old
    // exception from standing in for this one.
    JS_ResetExceptionState();
    JS_Date_Call(&r, nullptr, nullptr, 0, nullptr);
    EXPECT_EQ(Thrown(), "ReferenceError: unimplemented function");
}

// Each zone's tests are named by the letters and digits of its text before
// the first comma (UTC0, EST5EDT, JST9).
INSTANTIATE_TEST_SUITE_P(Zones, DateObject, ::testing::Values("UTC0", "EST5EDT,M3.2.0,M11.1.0", "JST-9"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, and they must be unique within the suite.
                             std::string name;
                             for (const char* c = info.param; *c != '\0' && *c != ','; ++c)
                                 if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                             return name;
                         });

}  // namespace
