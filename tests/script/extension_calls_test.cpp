// Native extension calls against a small library built with the tests.
#include <unistd.h>

#include <cstdarg>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "script/extension_calls.h"
#include "base/file_names.h"
#include "script/vm/builtin_functions.h"
#include "script/builtins_external.h"
#include "script/script_test_support.h"

namespace {

namespace fs = std::filesystem;

const fs::path kLibrary = ZIVUZO_EXT_TEST_LIB;
// Only the bare file name is given to external_define, because a name with a folder part is
// refused; the fixture sets the folder separately from the parent of kLibrary.
const std::string kLibName = kLibrary.filename().string();

// Engine services handed to RegisterCallbacks, recording what the library asks.
struct ServiceLog {
    std::vector<std::string> calls;
};
// Global because the services below are plain functions with no context argument to carry a log.
// SetUp does not empty it, so a test that checks the calls must clear it first.
ServiceLog g_log;

int32_t LogPost(int32_t map, int32_t sub) {
    g_log.calls.push_back("post " + std::to_string(map) + " " + std::to_string(sub));
    // The library hands this number back as the result of ext_use_callbacks, which is how the test
    // sees that a service's return value reached it.
    return 7;
}
// After n come n triples of key, real and text. The va_arg types must match what the caller
// pushed, in that order, or the remaining reads go out of step.
int32_t LogCreate(int32_t n, ...) {
    va_list ap;
    va_start(ap, n);
    std::string line = "create " + std::to_string(n);
    for (int32_t i = 0; i < n; ++i) {
        const char* key = va_arg(ap, const char*);
        double real = va_arg(ap, double);
        const char* text = va_arg(ap, const char*);
        // std::to_string prints six decimals, so a key "first" with 1.5 and no text is logged as
        // "first=1.500000/null". The null check is needed because a null pointer can't be appended
        // to a std::string.
        line += std::string(" ") + key + "=" + std::to_string(real) + "/" + (text ? text : "null");
    }
    va_end(ap);
    g_log.calls.push_back(line);
    // Stands for the id of the new map. The later services receive it as their map argument, so 42
    // in their log lines shows that the library passed it on.
    return 42;
}
void LogAddReal(int32_t map, const char* key, double value) {
    g_log.calls.push_back("real " + std::to_string(map) + " " + key + " " + std::to_string(value));
}
void LogAddString(int32_t map, const char* key, const char* text) {
    g_log.calls.push_back("string " + std::to_string(map) + " " + key + " " + text);
}

// Runs the external_* built-ins by name, as a script would, against the real test library. The
// function table, library table, folders, services and off switch are all process-wide, so SetUp
// builds what a test needs and TearDown puts each of them back.
class ExternalCalls : public ScriptErrorTest {
protected:
    void SetUp() override {
        ScriptErrorTest::SetUp();
        // Empties the function table so that it holds just the external built-ins; the test that
        // expects a count of 21 and ascending ids relies on this.
        Function_Free();
        ExternalCall_RegisterBuiltins();
        DLL_SetLibraryFolder(kLibrary.parent_path().c_str());
        // The process id keeps test processes that run at the same time out of each other's
        // folder. The remove_all that follows clears leftovers from an earlier process that had
        // the same id.
        m_temp = fs::temp_directory_path() / ("zivuzo_ext_" + std::to_string(::getpid()));
        fs::remove_all(m_temp);
        fs::create_directories(m_temp);
    }
    void TearDown() override {
        // The handles are held in the table entries, so the libraries are freed while the entries
        // still exist, and the table is cleared after that. Clearing it also makes the next test's
        // ids start at 0 again.
        DLL_FreeAll();
        DLL_ClearTable();
        DLL_SetLibraryFolder(nullptr);
        DLL_SetCallbackServices({});
        g_ExternalCallsOff = 0;
        File_SetSaveArea(nullptr);
        Function_Free();
        fs::remove_all(m_temp);
        ScriptErrorTest::TearDown();
    }

    // A built-in call as compiled code makes it.
    static Val Call(const char* name, std::vector<Val> args) {
        Val result;
        int32_t id = -1;
        // An EXPECT, since the ASSERT macros return without a value and can't be used in a
        // function that returns a Val.
        EXPECT_TRUE(Function_Find(name, &id)) << name;
        std::vector<RValue*> pointers;
        // These point into args, so args must not grow or be moved from until the call below has
        // returned. Taking the vector by value keeps the elements alive that long.
        for (Val& v : args) pointers.push_back(&v);
        Function_CallByIndex(nullptr, nullptr, &result, static_cast<int32_t>(args.size()), id, pointers.data());
        return result;
    }
    // external_define(library, symbol, call type, result kind, n, kinds...) -> id.
    static double Define(const std::string& library, const char* symbol, double callType, double resultKind,
                         std::vector<double> kinds) {
        // Kind 0 is a real and 1 a string, for the result as well as the arguments; call type 0 is
        // cdecl and 1 is stdcall. The count is taken from kinds, so it can't disagree with it: two
        // kinds give a call with 5 + 2 = 7 arguments. Tests of a wrong count build their arguments
        // by hand.
        std::vector<Val> args = {Val(library.c_str()), Val(symbol), Val(callType), Val(resultKind),
                                 Val(static_cast<double>(kinds.size()))};
        for (double k : kinds) args.emplace_back(k);
        // The id comes back as a real, -1 when the definition failed.
        return Call("external_define", std::move(args)).raw().val;
    }
    static double CallCount(double countId) { return Call("external_call", {Val(countId)}).raw().val; }

    fs::path m_temp;
};

TEST_F(ExternalCalls, DefinesAndCallsEachShape) {
    std::vector<double> sixteen(16, 0.0);
    struct Case {
        const char* symbol;
        double callType, resultKind;
        std::vector<double> kinds;
        std::vector<Val> args;
        double number;     // real results
        const char* text;  // string results
    };
    std::vector<Case> cases;
    cases.push_back({"ext_add", 0, 0, {0, 0}, {Val(2.0), Val(3.5)}, 5.5, nullptr});
    cases.push_back({"ext_add", 1, 0, {0, 0}, {Val(-1.0), Val(0.25)}, -0.75, nullptr});
    cases.push_back({"ext_greet", 0, 1, {1}, {Val("zed")}, 0, "hello zed"});
    cases.push_back({"ext_mixed", 0, 1, {0, 1, 0, 1}, {Val(1.5), Val("a"), Val(2.0), Val("b")}, 0, "1.5|a|2|b"});
    // Above four arguments strings are refused as arguments, but a string result is still allowed,
    // as here.
    cases.push_back({"ext_join5", 1, 1, {0, 0, 0, 0, 0}, {Val(1.0), Val(2.0), Val(3.0), Val(4.0), Val(5.0)}, 0,
                     "1,2,3,4,5"});
    std::vector<Val> ramp;
    for (int i = 1; i <= 16; ++i) ramp.emplace_back(static_cast<double>(i));
    // With 1 to 16 as input the squares add up to 16 * 17 * 33 / 6 = 1496. A plain sum would give
    // 136, so an argument that lands in the wrong place or is dropped is likely to show.
    cases.push_back({"ext_sum16", 0, 0, sixteen, ramp, 1496, nullptr});  // sum of i * i

    for (Case& c : cases) {
        SCOPED_TRACE(c.symbol);
        double id = Define(kLibName, c.symbol, c.callType, c.resultKind, c.kinds);
        ASSERT_GE(id, 0);
        std::vector<Val> args = {Val(id)};
        for (Val& v : c.args) args.push_back(v);
        Val r = Call("external_call", args);
        // A non-null text marks a string case; its number field is a filler and is not checked.
        if (c.text) {
            EXPECT_EQ(r.raw().Kind(), VALUE_STRING);
            EXPECT_EQ(r.text(), c.text);
        } else {
            EXPECT_EQ(r.raw().Kind(), VALUE_REAL);
            EXPECT_DOUBLE_EQ(r.raw().val, c.number);
        }
    }
    EXPECT_EQ(TakeError(), "");
}

TEST_F(ExternalCalls, NumberedFormsAndArgumentConversion) {
    // The numbered forms take no call type and no count: after library and symbol come the
    // argument kinds, then the result kind. So 1, 0 for ext_text_info below means a string
    // argument and a real result.
    double echo = Call("external_define1", {Val(kLibName.c_str()), Val("ext_echo"), Val(0.0), Val(0.0)}).raw().val;
    double info = Call("external_define1", {Val(kLibName.c_str()), Val("ext_text_info"), Val(1.0), Val(0.0)}).raw().val;
    double add = Call("external_define2", {Val(kLibName.c_str()), Val("ext_add"), Val(0.0), Val(0.0), Val(0.0)}).raw().val;
    // From five arguments on the form has no argument kinds, since they can only be reals. The
    // single 1 is the result kind, a string.
    double join = Call("external_define5", {Val(kLibName.c_str()), Val("ext_join5"), Val(1.0)}).raw().val;
    ASSERT_GE(echo, 0);
    ASSERT_GE(info, 0);
    ASSERT_GE(add, 0);
    ASSERT_GE(join, 0);

    static char kHello[] = "hello";
    struct Case {
        double id;
        Val arg;
        double expected;
    };
    // The conversion follows the defined kind, not the kind of the value passed. For ext_text_info
    // the expected numbers are 10 plus the text length, 13 for "abc" and 15 for "hello", while a
    // null pointer gives 1.
    std::vector<Case> cases;
    cases.push_back({echo, Val("2.5"), 2.5});                        // a text read as a number
    cases.push_back({echo, Val(RValue_MakeInt32(7)), 7});
    cases.push_back({echo, Val(RValue_MakeInt64(-9)), -9});
    cases.push_back({echo, Val(RValue_MakeBool(true)), 1});
    cases.push_back({echo, Val(), 0});                               // undefined: 0
    cases.push_back({info, Val(3.0), 1});                            // a real for a text: null pointer
    cases.push_back({info, Val("abc"), 13});
    cases.push_back({info, Val(RValue_MakePtr(kHello)), 15});        // a pointer value passes its pointer
    for (Case& c : cases) {
        Val r = Call("external_call1", {Val(c.id), c.arg});
        EXPECT_DOUBLE_EQ(r.raw().val, c.expected) << c.id << " " << c.expected;
    }
    EXPECT_DOUBLE_EQ(Call("external_call2", {Val(add), Val(40.0), Val(2.0)}).raw().val, 42.0);
    // The falling values show that the arguments arrive in the order they were given.
    EXPECT_EQ(Call("external_call5", {Val(join), Val(5.0), Val(4.0), Val(3.0), Val(2.0), Val(1.0)}).text(),
              "5,4,3,2,1");
}

TEST_F(ExternalCalls, CallsThatCallNothing) {
    double count = Define(kLibName, "ext_call_count", 0, 0, {});
    double add = Define(kLibName, "ext_add", 0, 0, {0, 0});
    // Reading the counter doesn't raise it, or the comparison at the end of the test could not
    // hold.
    double before = CallCount(count);
    struct Case {
        std::vector<Val> args;
        double expected;
    };
    std::vector<Case> cases;
    cases.push_back({{Val(add), Val(1.0)}, 0});                      // too few
    cases.push_back({{Val(add), Val(1.0), Val(2.0), Val(3.0)}, 0});  // too many
    // An unknown id at or above 0 gives 0, while a negative one, such as the -1 of a failed
    // definition, gives -1.
    cases.push_back({{Val(99.0), Val(1.0), Val(2.0)}, 0});           // no such id
    cases.push_back({{Val(-3.0), Val(1.0), Val(2.0)}, -1});          // negative id
    // 17 arguments after the id, one above the limit of 16 and also wrong for ext_add, which takes
    // two.
    std::vector<Val> seventeen = {Val(add)};
    for (int i = 0; i < 17; ++i) seventeen.emplace_back(1.0);
    cases.push_back({seventeen, 0});
    for (Case& c : cases) EXPECT_DOUBLE_EQ(Call("external_call", c.args).raw().val, c.expected);
    // A result of 0 doesn't prove that the function was skipped; the unchanged counter of the
    // library is the check that none of these calls reached it.
    EXPECT_DOUBLE_EQ(CallCount(count), before);
}

TEST_F(ExternalCalls, DefinitionErrors) {
    struct Case {
        std::vector<Val> args;
        const char* message;
    };
    std::vector<Case> cases;
    // Builds the five fixed arguments with n as the claimed count. The kinds are added separately,
    // so a case can claim a count that doesn't match them.
    auto head = [&](double n) {
        return std::vector<Val>{Val(kLibName.c_str()), Val("ext_add"), Val(0.0), Val(0.0), Val(n)};
    };
    std::vector<Val> fiveWithString = head(5);
    for (double k : {0.0, 0.0, 1.0, 0.0, 0.0}) fiveWithString.emplace_back(k);
    cases.push_back({fiveWithString, "DLL functions with more than 4 arguments cannot have string arguments"});
    std::vector<Val> seventeen = head(17);
    for (int i = 0; i < 17; ++i) seventeen.emplace_back(0.0);
    cases.push_back({seventeen, "DLL functions can have at most 16 arguments"});
    // Claims two arguments but gives one kind, so the call has 6 arguments where 5 + 2 = 7 are
    // needed.
    std::vector<Val> sixButTwo = head(2);
    sixButTwo.emplace_back(0.0);
    cases.push_back({sixButTwo, "Wrong number of arguments to external_define()"});
    cases.push_back({{Val(kLibName.c_str()), Val("ext_add"), Val(0.0)}, "Wrong number of arguments to external_define()"});
    cases.push_back({{Val(kLibName.c_str()), Val("no_such_symbol"), Val(0.0), Val(0.0), Val(0.0)},
                     "Error defining an external function."});
    cases.push_back({{Val("no_such_library.so"), Val("ext_add"), Val(0.0), Val(0.0), Val(0.0)},
                     "Error defining an external function."});
    for (Case& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_DOUBLE_EQ(Call("external_define", c.args).raw().val, -1.0);
        // Taken after every case, so each message is matched against its own error. The match is a
        // search because the error may hold more text than the message.
        std::string error = TakeError();
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
    // A failed definition adds no entry, so it uses up no id.
    EXPECT_EQ(DLL_GetCount(), 0);
    // The numbered forms report a failed definition too.
    EXPECT_DOUBLE_EQ(Call("external_define0", {Val("missing.so"), Val("x"), Val(0.0)}).raw().val, -1.0);
    EXPECT_NE(TakeError().find("Error defining an external function."), std::string::npos);
}

TEST_F(ExternalCalls, SharedHandleAndFree) {
    double add = Define(kLibName, "ext_add", 0, 0, {0, 0});
    double greet = Define(kLibName, "ext_greet", 0, 1, {1});
    // Ids count up from 0 in the order of definition; the DLL_Get calls below depend on these two
    // values.
    ASSERT_EQ(add, 0);
    ASSERT_EQ(greet, 1);
    // The library is opened once and its handle shared by the functions defined from it.
    EXPECT_EQ(DLL_Get(0)->m_handle, DLL_Get(1)->m_handle);
    const std::string path = "@loader_path/" + kLibName;
    EXPECT_STREQ(DLL_Get(0)->m_path, path.c_str());

    // Only the opened path text frees the library, not the name given to define.
    Call("external_free", {Val(kLibName.c_str())});
    EXPECT_DOUBLE_EQ(Call("external_call", {Val(add), Val(1.0), Val(2.0)}).raw().val, 3.0);
    Call("external_free", {Val(path.c_str())});
    // One free clears the handle in both entries. The entries themselves stay, so the old ids
    // remain valid to call and give 0.
    EXPECT_EQ(DLL_Get(0)->m_handle, nullptr);
    EXPECT_EQ(DLL_Get(1)->m_handle, nullptr);
    Val r = Call("external_call", {Val(add), Val(1.0), Val(2.0)});
    EXPECT_EQ(r.raw().Kind(), VALUE_REAL);
    EXPECT_DOUBLE_EQ(r.raw().val, 0.0);
    EXPECT_DOUBLE_EQ(Call("external_call", {Val(greet), Val("x")}).raw().val, 0.0);
    // Defining again opens the library anew under a new id.
    EXPECT_EQ(Define(kLibName, "ext_add", 0, 0, {0, 0}), 2);
    EXPECT_NE(DLL_Get(2)->m_handle, nullptr);
}

TEST_F(ExternalCalls, LibraryNamesAndFolders) {
    fs::path libs = m_temp / "libs";
    fs::path save = m_temp / "save";
    fs::create_directories(libs);
    fs::create_directories(save);
    fs::copy_file(kLibrary, libs / "plain.so");
    fs::copy_file(kLibrary, libs / "libprefixed.so");
    fs::copy_file(kLibrary, save / "planted.so");
    DLL_SetLibraryFolder(libs.c_str());
    File_SetSaveArea(save.c_str());
    struct Case {
        std::string name;
        bool defines;
        const char* path;  // the opened path text when it defines
    };
    // The name is tried as given, then cut at the '.' and retried. "plain.dll" becomes "plain.so",
    // which exists. "prefixed.dylib" becomes "prefixed.so", which doesn't, then "libprefixed.so",
    // which does. "libplain.dll" leads to "libplain.so" and "liblibplain.so", neither of which
    // exists.
    const Case cases[] = {
        {"plain.so", true, "@loader_path/plain.so"},
        {"plain.dll", true, "@loader_path/plain.so"},              // retried as <base>.so
        {"prefixed.dylib", true, "@loader_path/libprefixed.so"},  // retried as lib<base>.so
        {"libplain.dll", false, nullptr},                          // only the name without lib exists
        {"plain", false, nullptr},                                 // no '.' to cut at: no retry
        {"planted.so", false, nullptr},                            // the save area is never searched
        {"../libs/plain.so", false, nullptr},
        {"sub/plain.so", false, nullptr},
        {(libs / "plain.so").string(), false, nullptr},            // absolute
        {"", false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        uint32_t kinds[2] = {0, 0};
        // Calls the definition directly, without the script built-in, so the kinds are an array of
        // integers and a failure is just a negative id.
        int32_t id = DLL_Define(c.name.c_str(), "ext_add", DLL_CDECL, 2, kinds, false);
        EXPECT_EQ(id >= 0, c.defines);
        if (id >= 0) {
            EXPECT_STREQ(DLL_Get(id)->m_path, c.path);
        }
    }
    std::string path;
    // The same name asked of the loader itself, which the definition above it doesn't go through
    // the test to show.
    EXPECT_EQ(DLL_Load("planted.so", &path), nullptr);
}

TEST_F(ExternalCalls, CallsOffAndNullTexts) {
    double count = Define(kLibName, "ext_call_count", 0, 0, {});
    double add = Define(kLibName, "ext_add", 0, 0, {0, 0});
    double greet = Define(kLibName, "ext_greet", 0, 1, {1});
    double nullCdecl = Define(kLibName, "ext_null_text", 0, 1, {});
    double nullStd = Define(kLibName, "ext_null_text", 1, 1, {});

    for (double id : {nullCdecl, nullStd}) {
        Val r = Call("external_call", {Val(id)});
        EXPECT_EQ(r.raw().Kind(), VALUE_STRING);
        // A null text from the library stays a string value without a string object, rather than
        // turning into an empty text or a real. Both call types must do this.
        EXPECT_EQ(r.raw().pRefString, nullptr);
    }

    // Read before the switch is set, because CallCount itself goes through external_call and would
    // get 0 while calls are off. For the same reason the switch is cleared before the second read.
    double before = CallCount(count);
    g_ExternalCallsOff = 1;
    Val sum = Call("external_call", {Val(add), Val(1.0), Val(2.0)});
    EXPECT_EQ(sum.raw().Kind(), VALUE_REAL);
    EXPECT_DOUBLE_EQ(sum.raw().val, 0.0);
    Val text = Call("external_call", {Val(greet), Val("x")});
    // The result keeps the kind the function was defined with even though nothing ran: a null
    // string here, a real 0 for ext_add above.
    EXPECT_EQ(text.raw().Kind(), VALUE_STRING);
    EXPECT_EQ(RValue_GetString(&text.raw()), nullptr);
    g_ExternalCallsOff = 0;
    EXPECT_DOUBLE_EQ(CallCount(count), before);  // nothing ran while calls were off
}

TEST_F(ExternalCalls, RegisterCallbacksGetsTheEngineServices) {
    g_log.calls.clear();
    // The services must be set before RegisterCallbacks is defined, since that definition is what
    // passes them to the library.
    DLL_SetCallbackServices({LogPost, LogCreate, LogAddReal, LogAddString});
    double use = Define(kLibName, "ext_use_callbacks", 0, 0, {});
    EXPECT_DOUBLE_EQ(Call("external_call", {Val(use)}).raw().val, -1000.0);  // nothing handed over yet
    // No external_call follows for this id: defining the symbol is enough to hand the services
    // over, as the next result shows.
    ASSERT_GE(Define(kLibName, "RegisterCallbacks", 0, 0, {}), 0);
    EXPECT_DOUBLE_EQ(Call("external_call", {Val(use)}).raw().val, 7.0);
    const std::vector<std::string> expected = {"create 1 first=1.500000/null", "real 42 score 12.500000",
                                               "string 42 name zed", "post 42 70"};
    EXPECT_EQ(g_log.calls, expected);
}

TEST_F(ExternalCalls, RegistrationAndSignatureCodes) {
    // A count of -1 accepts any number. external_define4 takes library, symbol, four kinds and the
    // result kind, which makes 7; external_define8 has no argument kinds and takes 3.
    // external_call8 takes the id and eight values, 9 in all.
    const std::pair<const char*, int32_t> rows[] = {
        {"external_define", -1}, {"external_call", -1}, {"external_free", 1},  {"external_define0", 3},
        {"external_call0", 1},   {"external_define4", 7}, {"external_call4", 5}, {"external_define8", 3},
        {"external_call8", 9},
    };
    int32_t previous = -1;
    for (const auto& [name, count] : rows) {
        int32_t id = -1;
        ASSERT_TRUE(Function_Find(name, &id)) << name;
        EXPECT_GT(id, previous) << name;  // registered in this order
        previous = id;
        EXPECT_EQ(Function_GetArgCount(id), count) << name;
    }
    // Three general forms plus a define and a call for each of 0 to 8 arguments: 3 + 2 * 9.
    EXPECT_EQ(Function_Count(), 21);

    struct Code {
        int32_t n;
        std::vector<uint32_t> kinds;
        bool stringResult;
        int32_t code;
    };
    // Each digit is a kind plus 1, with the result in the units, the first argument in the tens
    // and so on upwards. Kinds 0, 0, 1 with a real result give 1 + 10 + 100 + 2000 = 2111. Five
    // arguments have no code and give -1.
    const Code codes[] = {
        {0, {}, false, 1}, {0, {}, true, 2}, {2, {0, 1}, true, 212}, {4, {1, 1, 1, 1}, true, 22222},
        {3, {0, 0, 1}, false, 2111}, {5, {0, 0, 0, 0, 0}, false, -1},
    };
    for (const Code& c : codes) EXPECT_EQ(DLL_SignatureCode(c.n, c.kinds.data(), c.stringResult), c.code);
}

}  // namespace
