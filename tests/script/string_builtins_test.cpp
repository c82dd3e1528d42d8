// The string built-ins, called by name through the function table.
#include <clocale>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/memory_manager.h"
#include "script/vm/builtin_functions.h"
#include "script/builtins_math.h"
#include "script/string_functions.h"
#include "script/script_test_support.h"

namespace {

// Calls the string built-ins by their script names and compares what comes back with tables of
// expected results. Each test starts from an emptied function table that InitMathFunctions fills
// again, and Call looks the function up there by name. Text and number results have separate
// tables, and both of those tests end by requiring that no error text was collected. A case that
// reports an error therefore belongs in ErrorsAndMissingTexts, which takes the error text after
// the call. The last test checks that case mapping does not change the process locale.
class StringBuiltins : public ScriptErrorTest {
protected:
    // Runs once, ahead of the suite's first test, because setting the variable after a mapping had
    // read it would have no effect on that thread. The final 1 overwrites a value already in the
    // environment.
    static void SetUpTestSuite() {
        // Case mapping reads the environment's locale once per thread.
        setenv("LC_ALL", "C.UTF-8", 1);
    }
    // The table is freed before it is filled, so entries left by an earlier test cannot answer to
    // these names.
    void SetUp() override {
        ScriptErrorTest::SetUp();
        Function_Free();
        InitMathFunctions();
    }
    void TearDown() override {
        Function_Free();
        ScriptErrorTest::TearDown();
    }
    // Takes the arguments by value, so passing a const table row copies its vector and the move
    // empties just that copy.
    static Val Call(const char* name, std::vector<Val> args) { return CallBuiltin(name, std::move(args)); }
};

const char* const kE = "\xC3\xA9";  // é, two bytes

TEST_F(StringBuiltins, TextResults) {
    struct Case {
        const char* name;
        std::vector<Val> args;
        std::string expected;
    };
    // Positions count characters from 1, so copying 2 from position 2 of "héllo" gives "él".
    // Out-of-range starts differ by function: string_copy treats -5 as the start and string_insert
    // clamps to both ends, but string_delete at 0 changes nothing. Replacement goes left to right
    // without rereading its output: "aaa" with "aa" to "b" gives "ba", and "." to ".." ends. For
    // chr, 65536 + 65 keeps 65, which is 1 * 64 + 1, hence the bytes E0 81 81.
    const std::vector<Case> cases = {
        {"chr", {Val(65.0)}, "A"},
        {"chr", {Val(233.0)}, kE},
        {"chr", {Val(0x20AC)}, "\xE2\x82\xAC"},
        {"chr", {Val(0.0)}, ""},
        {"chr", {Val(-1.0)}, "\x7F"},
        {"chr", {Val(65536.0 + 65)}, "\xE0\x81\x81"},  // three-byte form of the low 16 bits
        {"ansi_char", {Val(233.0)}, "\xE9"},
        {"ansi_char", {Val(256.0)}, ""},
        {"string_copy", {Val("hello"), Val(2.0), Val(3.0)}, "ell"},
        {"string_copy", {Val("hello"), Val(2.0), Val(10.0)}, "ello"},
        {"string_copy", {Val("hello"), Val(2.0), Val(0.0)}, ""},
        {"string_copy", {Val("hello"), Val(-5.0), Val(2.0)}, "he"},
        {"string_copy", {Val("hello"), Val(9.0), Val(2.0)}, ""},
        {"string_copy", {Val("h\xC3\xA9llo"), Val(2.0), Val(2.0)}, "\xC3\xA9l"},
        {"string_char_at", {Val("abc"), Val(0.0)}, "a"},
        {"string_char_at", {Val("abc"), Val(1.0)}, "a"},
        {"string_char_at", {Val("abc"), Val(4.0)}, ""},
        {"string_char_at", {Val(""), Val(1.0)}, ""},
        {"string_set_byte_at", {Val("abc"), Val(2.0), Val(65.0)}, "aAc"},
        {"string_set_byte_at", {Val("abc"), Val(2.0), Val(0.0)}, "a"},
        {"string_delete", {Val("hello"), Val(2.0), Val(2.0)}, "hlo"},
        {"string_delete", {Val("hello"), Val(6.0), Val(1.0)}, "hello"},
        {"string_delete", {Val("hello"), Val(4.0), Val(10.0)}, "hel"},
        {"string_delete", {Val("hello"), Val(0.0), Val(1.0)}, "hello"},
        {"string_delete", {Val("hello"), Val(1.0), Val(0.0)}, "hello"},
        {"string_insert", {Val("XY"), Val("abc"), Val(1.0)}, "XYabc"},
        {"string_insert", {Val("XY"), Val("abc"), Val(-3.0)}, "XYabc"},
        {"string_insert", {Val("XY"), Val("abc"), Val(3.0)}, "abXYc"},
        {"string_insert", {Val("XY"), Val("abc"), Val(10.0)}, "abcXY"},
        {"string_lower", {Val("ABC d\xC3\x89")}, "abc d\xC3\xA9"},
        {"string_upper", {Val("abc \xC3\xA9\xCF\x89")}, "ABC \xC3\x89\xCE\xA9"},
        {"string_upper", {Val(12.5)}, "12.50"},
        {"string_repeat", {Val("ab"), Val(3.0)}, "ababab"},
        {"string_repeat", {Val("ab"), Val(0.0)}, ""},
        {"string_repeat", {Val("ab"), Val(-2.0)}, ""},
        {"string_letters", {Val("a1-B")}, "aB"},
        {"string_digits", {Val("a1-B")}, "1"},
        {"string_lettersdigits", {Val("a1-B\xC3\xA9")}, "a1B"},
        {"string_replace_all", {Val("aaa"), Val("aa"), Val("b")}, "ba"},
        {"string_replace_all", {Val("a.b.c"), Val("."), Val("..")}, "a..b..c"},
        {"string_replace_all", {Val("abc"), Val(""), Val("x")}, "abc"},
        {"string_replace_all", {Val("abc"), Val("z"), Val("x")}, "abc"},
        {"string_replace_all", {Val(""), Val("a"), Val("x")}, ""},
        {"string_replace_all", {Val("\xC3\xA9t\xC3\xA9"), Val(kE), Val("e")}, "ete"},
        {"string_replace", {Val("abcabc"), Val("b"), Val("X")}, "aXcabc"},
        {"string_hash_to_newline", {Val("a#b")}, "a\r\nb"},
        {"string_hash_to_newline", {Val("a\\#b")}, "a\\#b"},
        {"string_hash_to_newline", {Val("#\\x#")}, "\r\n\\x\r\n"},
        {"string_hash_to_newline", {Val(7.0)}, "7"},
    };
    for (const Case& c : cases) {
        // The index tells apart rows that share a function name. It is pointer arithmetic, so c
        // must stay a reference into the vector.
        SCOPED_TRACE(std::string(c.name) + " case " + std::to_string(&c - cases.data()));
        Val r = Call(c.name, c.args);
        // Must stop the test on a mismatch, since the next lines read the value's string record.
        ASSERT_EQ(r.kind(), VALUE_STRING);
        EXPECT_EQ(r.text(), c.expected);
        // The stored size counts bytes, not characters, and must end where the text ends: writing
        // byte 0 at position 2 of "abc" leaves size 1, not 3.
        EXPECT_EQ(r.raw().pRefString->m_size, static_cast<int32_t>(c.expected.size()));
    }
    EXPECT_EQ(TakeError(), "");
}

TEST_F(StringBuiltins, NumberResults) {
    struct Case {
        const char* name;
        std::vector<Val> args;
        double expected;
    };
    // In "é€ab" the b is character 4 but byte 7, so string_pos must count characters. In the
    // malformed text the lead byte C3 takes the first b with it, which puts the match at 3.
    // string_count accepts overlaps: "aa" occurs 3 times in "aaaa". Past the end, string_ord_at
    // gives -1 while string_byte_at gives the last byte. Literals such as "\xC3" "bxb" are split
    // because a hex escape would otherwise swallow the b as another digit.
    const std::vector<Case> cases = {
        {"string_length", {Val(kE)}, 1},
        {"string_length", {Val(123.0)}, 3},
        {"string_byte_length", {Val(kE)}, 2},
        {"ord", {Val(kE)}, 233},
        {"ord", {Val("")}, 0},
        {"string_pos", {Val("lo"), Val("hello")}, 4},
        {"string_pos", {Val("z"), Val("hello")}, 0},
        {"string_pos", {Val(""), Val("hello")}, 0},
        {"string_pos", {Val("lo"), Val("")}, 0},
        {"string_pos", {Val("b"), Val("\xC3\xA9\xE2\x82\xAC" "ab")}, 4},
        // A text that is not canonical UTF-8 is searched by decoded characters.
        {"string_pos", {Val("b"), Val("\xC3" "bxb")}, 3},
        {"string_ord_at", {Val("abc"), Val(0.0)}, 97},
        {"string_ord_at", {Val("a\xC3\xA9"), Val(2.0)}, 233},
        {"string_ord_at", {Val("abc"), Val(4.0)}, -1},
        {"string_ord_at", {Val(""), Val(1.0)}, -1},
        {"string_byte_at", {Val(kE), Val(0.0)}, 0xC3},
        {"string_byte_at", {Val(kE), Val(2.0)}, 0xA9},
        {"string_byte_at", {Val(kE), Val(9.0)}, 0xA9},
        {"string_byte_at", {Val(""), Val(1.0)}, 0},
        {"string_count", {Val("aa"), Val("aaaa")}, 3},
        {"string_count", {Val("x"), Val("abc")}, 0},
        {"string_count", {Val(""), Val("a\xC3\xA9")}, 2},
        {"string_count", {Val("a"), Val("")}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " case " + std::to_string(&c - cases.data()));
        Val r = Call(c.name, c.args);
        ASSERT_EQ(r.kind(), VALUE_REAL);
        EXPECT_EQ(r.raw().val, c.expected);
    }
    EXPECT_EQ(TakeError(), "");
}

TEST_F(StringBuiltins, ErrorsAndMissingTexts) {
    // Position 4 is one past the last byte of "abc"; the text comes back unchanged along with the
    // error.
    Val r = Call("string_set_byte_at", {Val("abc"), Val(4.0), Val(65.0)});
    EXPECT_EQ(r.text(), "abc");
    EXPECT_NE(TakeError().find("string_set_byte_at : index beyond end of string"), std::string::npos);

    // A repeat past the size cap is refused, computed without 32-bit overflow.
    r = Call("string_repeat", {Val("abcd"), Val(2147483647.0)});
    // The full size is 4 * 2147483647 = 8589934588 bytes. Cut to 32 bits that is -4, which would
    // slip under a check against an upper cap.
    EXPECT_EQ(r.text(), "");
    EXPECT_EQ(ExitCount(), 1);
    EXPECT_NE(TakeError().find("string_repeat"), std::string::npos);
    // This is the smallest count of a two-byte text that passes the cap. The direct call returns
    // null, where the built-in above gives the empty text.
    char* big = String_Repeat("ab", STRING_MAX_BYTES / 2 + 1);
    EXPECT_EQ(big, nullptr);

    // A string value without a text reads as the empty text.
    Val missing;
    RValue_SetString(&missing, nullptr);
    const char* names[] = {"string_length", "string_byte_length", "ord"};
    for (const char* name : names) EXPECT_EQ(Call(name, {missing}).raw().val, 0.0) << name;
    EXPECT_EQ(Call("string_upper", {missing}).text(), "");
    EXPECT_EQ(Call("string_replace_all", {missing, Val("a"), Val("b")}).text(), "");
    EXPECT_EQ(TakeError(), "");
}

TEST_F(StringBuiltins, CaseMappingLeavesTheProcessLocaleAlone) {
    // The copy is needed because later setlocale calls may overwrite the text behind the returned
    // pointer. A null second argument queries the locale without setting it.
    std::string before = std::setlocale(LC_ALL, nullptr);
    // Codes above 255 go to the wide-character functions, never to the byte ones.
    std::string all;
    // Samples 9362 codes, from 1 to 65528. Starting at 1 avoids code 0, whose text is empty, and
    // the range also takes in surrogate codes, which are not characters by themselves.
    for (uint32_t c = 1; c < 0xFFFF; c += 7) {
        char* ch = String_Chr(static_cast<int32_t>(c));
        all += ch;
        // String_Chr hands over its memory, and the append has already copied the bytes.
        MemFree(ch);
    }
    Val upper = Call("string_upper", {Val(all.c_str())});
    Val lower = Call("string_lower", {upper});
    // Checks just that text survives the mapping; the exact mapping is checked with Ω to ω on the
    // next line.
    EXPECT_GT(upper.text().size(), 0u);
    EXPECT_EQ(Call("string_lower", {Val("\xCE\xA9")}).text(), "\xCF\x89");
    EXPECT_EQ(std::setlocale(LC_ALL, nullptr), before);
}

}  // namespace
