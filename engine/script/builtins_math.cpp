// Math family built-ins: thin wrappers over math_functions.h, and the one
// registration table of the family (math, string and array names).
#include "script/builtins_math.h"

#include <cmath>
#include <cstring>

#include "base/console.h"
#include "base/memory_manager.h"
#include "base/random.h"
#include "script/vm/arguments.h"
#include "script/math_functions.h"
#include "script/vm/runtime_error.h"

namespace builtins_math_detail {

// Type tests compare the whole kind word.
template <uint32_t Kind>
void IsKind(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    RValue_SetReal(result, args[0].kind == Kind ? 1.0 : 0.0);
}

// The name comes from RValue_KindName, so scripts that compare typeof strings depend on the
// spellings used there.
void Typeof(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    RValue_SetString(result, RValue_KindName(&args[0]));
}

// ---- Random ----

void Random(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    RValue_SetReal(result, Math_Random(ZoGetReal(args, 0)));
}
void RandomRange(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    // The first bound is converted in its own statement because C++ leaves the evaluation order of
    // call arguments open. The other handlers with several arguments follow the same pattern, so
    // conversions run from left to right.
    double a = ZoGetReal(args, 0);
    RValue_SetReal(result, Math_RandomRange(a, ZoGetReal(args, 1)));
}
// The draw is made in 64-bit integers but returned as a real. A double holds integers exactly only
// up to 2^53, so a draw of 9007199254740993 would come back as 9007199254740992.
void IRandom(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    RValue_SetReal(result, static_cast<double>(Math_IRandom64(ZoGetInt64(args, 0))));
}
void IRandomRange(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    int64_t a = ZoGetInt64(args, 0);
    RValue_SetReal(result, static_cast<double>(Math_IRandomRange64(a, ZoGetInt64(args, 1))));
}
// Values of 1 and above switch the old generator on; 0 and negative numbers switch it off.
void RandomUseOldVersion(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    Random_SetUseOldVersion(ZoGetInt32(args, 0) >= 1);
    RValue_SetReal(result, 0.0);
}
// The seed is taken as an unsigned 32-bit value. RandomGetSeed widens what it reads to a double,
// which holds any 32-bit integer exactly.
void RandomSetSeed(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    Random_Seed(ZoGetUint32(args, 0));
    RValue_SetReal(result, 0.0);
}
void RandomGetSeed(RValue* result, CInstance*, CInstance*, int32_t, RValue*) {
    RValue_SetReal(result, static_cast<double>(Random_GetSeed()));
}
// Gives the script the number that Math_Randomize returns. Two table rows lead here, one for each
// spelling of the name.
void Randomize(RValue* result, CInstance*, CInstance*, int32_t, RValue*) {
    RValue_SetReal(result, static_cast<double>(Math_Randomize()));
}
void Choose(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    // With no arguments there is nothing to pick and no args[0] to fall back on, so the answer is
    // 0.
    if (argc <= 0) {
        RValue_SetReal(result, 0.0);
        return;
    }
    uint32_t k = Random_Int(argc);
    // An index outside the arguments falls back to the first one: with argc = 3, a k of 3 selects
    // args[0]. The whole value is copied, so strings and arrays can be chosen as well as numbers.
    copy_value(result, &args[k < static_cast<uint32_t>(argc) ? k : 0]);
}

// ---- One-argument real functions ----

template <double (*F)(double)>
void Real1(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    // F is a template argument, so each table row gets its own instance and a new function of one
    // real needs only a row. Nothing is checked here; a function that has to report bad input
    // needs its own handler, as Sqrt has.
    RValue_SetReal(result, F(ZoGetReal(args, 0)));
}
// These wrappers give Real1 plain functions from double to double to name, while the std versions
// are overloaded for several types.
double Floor(double x) { return std::floor(x); }
double Ceil(double x) { return std::ceil(x); }
double Sqr(double x) { return x * x; }
double Exp(double x) { return std::exp(x); }
// Shows no error outside its domain: zero gives minus infinity and a negative number gives NaN,
// and both reach the script as they are. Log10 behaves the same way.
double Ln(double x) { return std::log(x); }
double Log10(double x) { return std::log10(x); }

void Sqrt(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    double x = ZoGetReal(args, 0);
    // Written as a negated test so that NaN is caught too: comparisons with NaN are false, so x <
    // 0.0 would let it through. Negative zero passes, because it compares equal to zero.
    if (!(x >= 0.0)) {
        Error_ShowRuntime("Cannot apply sqrt to negative number.", false);
        RValue_SetReal(result, 0.0);
        return;
    }
    RValue_SetReal(result, std::sqrt(x));
}
void Power(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    double x = ZoGetReal(args, 0);
    // std::pow sets the edge cases: a negative base with a fractional exponent gives NaN, and any
    // base to the power 0 gives 1. No error is shown.
    RValue_SetReal(result, std::pow(x, ZoGetReal(args, 1)));
}
void Logn(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    // The base is the first script argument and the number is the second, so logn(2, 8) passes 2
    // as the base.
    double base = ZoGetReal(args, 0);
    RValue_SetReal(result, Math_Logn(base, ZoGetReal(args, 1)));
}

// ---- Trigonometry in single precision ----

template <float (*F)(float, bool), bool Degrees>
void Trig1(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    // The argument is narrowed to float before F sees it, so results carry about seven significant
    // digits although they are stored as reals. Degrees is true for the names that start with d,
    // which share their F with the radian names.
    RValue_SetReal(result, F(ZoGetFloat(args, 0), Degrees));
}
// Takes y before x, the order of the C function atan2. Swapping them would mirror the angle about
// the diagonal.
template <bool Degrees>
void ArcTan2(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    float y = ZoGetFloat(args, 0);
    RValue_SetReal(result, Math_ArcTan2F(y, ZoGetFloat(args, 1), Degrees));
}
// The result is written whether or not the call succeeds. With out preset to 0, a refused input
// such as 2 shows the error and then gives 0, unless Math_ArcSinF stored something before it
// failed. ArcCos follows the same steps.
template <bool Degrees>
void ArcSin(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    float out = 0.0f;
    if (!Math_ArcSinF(ZoGetFloat(args, 0), Degrees, &out)) Error_ShowRuntime("Error in function arcsin().", false);
    RValue_SetReal(result, out);
}
template <bool Degrees>
void ArcCos(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    float out = 0.0f;
    if (!Math_ArcCosF(ZoGetFloat(args, 0), Degrees, &out)) Error_ShowRuntime("Error in function arccos().", false);
    RValue_SetReal(result, out);
}

// ---- Minimum, maximum, averages ----

// Pointers to contiguous arguments, for the typed forms that take a pointer table.
struct ArgPointers {
    // Room for 16 pointers inside the object spares the usual short call an allocation. m_table
    // points either here or to a heap block, and code outside the struct should go through m_table
    // only.
    RValue* m_inline[16];
    RValue** m_table;
    ArgPointers(int32_t argc, RValue* args) : m_table(m_inline) {
        // Seventeen arguments are the first to need the heap. The count is widened before the
        // multiplication so that the byte size is computed in 64 bits.
        if (argc > 16) m_table = static_cast<RValue**>(MemAlloc(static_cast<uint64_t>(argc) * sizeof(RValue*)));
        for (int32_t i = 0; i < argc; ++i) m_table[i] = &args[i];
    }
    ~ArgPointers() {
        // Comparing the two pointers tells whether a heap block exists; the inline array must
        // never reach MemFree.
        if (m_table != m_inline) MemFree(m_table);
    }
    // A member-wise copy would point into the inline array of the source, or leave two objects
    // freeing one heap block.
    ArgPointers(const ArgPointers&) = delete;
    ArgPointers& operator=(const ArgPointers&) = delete;
};

// The arguments as reals, in a buffer that frees itself.
struct ArgReals {
    // Same layout and ownership rule as ArgPointers, but with converted values in place of
    // pointers.
    double m_inline[16];
    double* m_values;
    ArgReals(int32_t argc, RValue* args) : m_values(m_inline) {
        if (argc > 16) m_values = static_cast<double*>(MemAlloc(static_cast<uint64_t>(argc) * sizeof(double)));
        // Each argument is converted once, from left to right. The values are a private copy, so
        // whatever a callee does to the buffer, the script's own arguments stay as they were.
        for (int32_t i = 0; i < argc; ++i) m_values[i] = ZoGetReal(args, i);
    }
    ~ArgReals() {
        if (m_values != m_inline) MemFree(m_values);
    }
    ArgReals(const ArgReals&) = delete;
    ArgReals& operator=(const ArgReals&) = delete;
};

// Works through pointers to the original values, so Math_Min sees their kinds and nothing is
// forced to a real first. The pointers refer into args and are valid only during this call. An
// argc of 0 is passed on with an empty table.
void Min(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    ArgPointers p(argc, args);
    Math_Min(result, argc, p.m_table);
}
void Max(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    ArgPointers p(argc, args);
    Math_Max(result, argc, p.m_table);
}
// Unlike Min and Max, the averages convert each argument to a real first, so the kind of the
// inputs does not carry over to the result. An empty list reaches Math_Mean with a count of 0.
void Mean(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    ArgReals r(argc, args);
    RValue_SetReal(result, Math_Mean(r.m_values, argc));
}
void Median(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    ArgReals r(argc, args);
    RValue_SetReal(result, Math_Median(r.m_values, argc));
}

// Serves clamp and lerp, the only rows of this table with a last column of 1. F receives the
// arguments in script order.
template <double (*F)(double, double, double)>
void Real3(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    double a = ZoGetReal(args, 0);
    double b = ZoGetReal(args, 1);
    RValue_SetReal(result, F(a, b, ZoGetReal(args, 2)));
}

// ---- Geometry ----

void PointDistance(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    // The coordinates are read as floats, so large ones lose precision before any arithmetic:
    // 16777217 becomes 16777216. The loop also fixes the order of conversion.
    float v[4];
    for (int i = 0; i < 4; ++i) v[i] = ZoGetFloat(args, i);
    RValue_SetReal(result, Math_PointDistance(v[0], v[1], v[2], v[3]));
}
void PointDistance3D(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    float v[6];
    for (int i = 0; i < 6; ++i) v[i] = ZoGetFloat(args, i);
    RValue_SetReal(result, Math_PointDistance3D(v[0], v[1], v[2], v[3], v[4], v[5]));
}
// Reads the same four floats in the same order as PointDistance, so a script can pass one set of
// coordinates to both.
void PointDirection(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    float v[4];
    for (int i = 0; i < 4; ++i) v[i] = ZoGetFloat(args, i);
    RValue_SetReal(result, Math_PointDirection(v[0], v[1], v[2], v[3]));
}
void LengthDirX(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    // The length comes first and the direction second; LengthDirY takes them in the same order, so
    // the two can be called as a pair.
    float len = ZoGetFloat(args, 0);
    RValue_SetReal(result, Math_LengthDirX(len, ZoGetFloat(args, 1)));
}
void LengthDirY(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    float len = ZoGetFloat(args, 0);
    RValue_SetReal(result, Math_LengthDirY(len, ZoGetFloat(args, 1)));
}
void DotProduct(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    // The plain dot products work in double, while the normalised forms below read floats. The two
    // can therefore differ slightly even for vectors that already have length 1.
    double v[4];
    for (int i = 0; i < 4; ++i) v[i] = ZoGetReal(args, i);
    RValue_SetReal(result, Math_DotProduct(v[0], v[1], v[2], v[3]));
}
void DotProduct3D(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    double v[6];
    for (int i = 0; i < 6; ++i) v[i] = ZoGetReal(args, i);
    RValue_SetReal(result, Math_DotProduct3D(v[0], v[1], v[2], v[3], v[4], v[5]));
}
void DotProductNormalised(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    float v[4];
    for (int i = 0; i < 4; ++i) v[i] = ZoGetFloat(args, i);
    RValue_SetReal(result, Math_DotProductNormalised(v[0], v[1], v[2], v[3]));
}
void DotProduct3DNormalised(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    float v[6];
    for (int i = 0; i < 6; ++i) v[i] = ZoGetFloat(args, i);
    RValue_SetReal(result, Math_DotProduct3DNormalised(v[0], v[1], v[2], v[3], v[4], v[5]));
}
void AngleDifference(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    float a = ZoGetFloat(args, 0);
    RValue_SetReal(result, Math_AngleDifference(a, ZoGetFloat(args, 1)));
}

// ---- Conversions ----

void Real(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    // A value that is already real is taken from val directly. Other kinds go through
    // RValue_ToReal, not through the ZoGetReal used by the numeric handlers.
    RValue_SetReal(result, args[0].Kind() == VALUE_REAL ? args[0].val : RValue_ToReal(&args[0]));
}
void Bool(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    // Stored with RValue_SetBool, whereas the is_ tests answer with the reals 1.0 and 0.0.
    RValue_SetBool(result, RValue_ToBool(&args[0]));
}
void Int64(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    RValue_SetInt64(result, RValue_ToInt64(&args[0]));
}
void Ptr(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    // The pointer is computed before the release, so the argument is still intact if the result
    // and args[0] are the same value.
    int64_t p = RValue_ToPtr(&args[0]);
    // The next line replaces the whole value, so whatever the result held has to be given up
    // first.
    RValue_Release(result);
    *result = RValue_MakePtr(reinterpret_cast<void*>(static_cast<intptr_t>(p)));
}
void String(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    // The text is passed straight to Builtin_SetOwnedText and not freed here, so ownership goes
    // with it. StringFormat ends the same way.
    Builtin_SetOwnedText(result, Math_ValueToString(&args[0]));
}
void StringFormat(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    // A string is returned unchanged, and the width and decimals are not even converted, so they
    // have no effect on it.
    if (args[0].kind == VALUE_STRING) {
        copy_value(result, &args[0]);
        return;
    }
    // Both layout numbers are converted before the value, so the three conversions do not run in
    // argument order here.
    int32_t total = ZoGetInt32(args, 1);
    int32_t decimals = ZoGetInt32(args, 2);
    Builtin_SetOwnedText(result, Math_StringFormat(ZoGetReal(args, 0), total, decimals));
}

// ---- Epsilon ----

void MathSetEpsilon(RValue*, CInstance*, CInstance*, int32_t, RValue* args) { Math_SetEpsilon(ZoGetReal(args, 0)); }
void MathGetEpsilon(RValue* result, CInstance*, CInstance*, int32_t, RValue*) {
    // Returns the setting that math_set_epsilon replaces. It belongs to the math functions as a
    // whole and not to the calling instance, so a change made by one script is visible to the
    // others.
    RValue_SetReal(result, Math_GetEpsilon());
}

// Stands behind each win8_ name. A call does nothing except answer 0 and print a console line,
// once per call, so a script that polls one of these names fills the console.
void Win8Stub(RValue* result, CInstance*, CInstance*, int32_t, RValue*) {
    RValue_SetReal(result, 0.0);
    g_pDebugConsole->Output("Windows8 functionality not supported\n");
}

// clang-format off
const BuiltinRegistration kMathFamily[] = {
    {"is_bool", IsKind<VALUE_BOOL>, 1, 0},
    {"is_real", IsKind<VALUE_REAL>, 1, 0},
    {"is_string", IsKind<VALUE_STRING>, 1, 0},
    {"is_array", IsKind<VALUE_ARRAY>, 1, 0},
    {"is_undefined", IsKind<VALUE_UNDEFINED>, 1, 0},
    {"is_int32", IsKind<VALUE_INT32>, 1, 0},
    {"is_int64", IsKind<VALUE_INT64>, 1, 0},
    {"is_ptr", IsKind<VALUE_PTR>, 1, 0},
    {"is_vec3", IsKind<VALUE_VEC3>, 1, 0},
    {"is_vec4", IsKind<VALUE_VEC4>, 1, 0},
    {"is_matrix", IsKind<VALUE_VEC44>, 1, 0},
    {"typeof", Typeof, 1, 0},
    {"array_length_1d", F_ArrayLength1D, 1, 0},
    {"array_length_2d", F_ArrayLength2D, 2, 0},
    {"array_height_2d", F_ArrayHeight2D, 1, 0},
    {"array_get", F_ArrayGet, 2, 0},
    {"array_set", F_ArraySet, 3, 0},
    {"array_set_pre", F_ArraySetPre, 3, 0},
    {"array_set_post", F_ArraySetPost, 3, 0},
    {"array_get_2D", F_ArrayGet2D, 3, 0},
    {"array_set_2D", F_ArraySet2D, 4, 0},
    {"array_set_2D_pre", F_ArraySet2DPre, 4, 0},
    {"array_set_2D_post", F_ArraySet2DPost, 4, 0},
    {"array_equals", F_ArrayEquals, 2, 0},
    {"array_create", F_ArrayCreate, -1, 0},
    {"array_copy", F_ArrayCopy, 5, 0},
    {"random", Random, 1, 0},
    {"random_range", RandomRange, 2, 0},
    {"irandom", IRandom, 1, 0},
    {"irandom_range", IRandomRange, 2, 0},
    {"random_use_old_version", RandomUseOldVersion, 1, 0},
    {"random_set_seed", RandomSetSeed, 1, 0},
    {"random_get_seed", RandomGetSeed, 0, 0},
    {"randomize", Randomize, 0, 0},
    {"randomise", Randomize, 0, 0},
    {"abs", Real1<Math_Abs>, 1, 0},
    {"round", Real1<Math_Round>, 1, 0},
    {"floor", Real1<Floor>, 1, 0},
    {"ceil", Real1<Ceil>, 1, 0},
    {"sign", Real1<Math_Sign>, 1, 0},
    {"frac", Real1<Math_Frac>, 1, 0},
    {"sqrt", Sqrt, 1, 0},
    {"sqr", Real1<Sqr>, 1, 0},
    {"exp", Real1<Exp>, 1, 0},
    {"ln", Real1<Ln>, 1, 0},
    {"log2", Real1<Math_Log2>, 1, 0},
    {"log10", Real1<Log10>, 1, 0},
    {"sin", Trig1<Math_SinF, false>, 1, 0},
    {"cos", Trig1<Math_CosF, false>, 1, 0},
    {"tan", Trig1<Math_TanF, false>, 1, 0},
    {"arcsin", ArcSin<false>, 1, 0},
    {"arccos", ArcCos<false>, 1, 0},
    {"arctan", Trig1<Math_ArcTanF, false>, 1, 0},
    {"arctan2", ArcTan2<false>, 2, 0},
    {"dsin", Trig1<Math_SinF, true>, 1, 0},
    {"dcos", Trig1<Math_CosF, true>, 1, 0},
    {"dtan", Trig1<Math_TanF, true>, 1, 0},
    {"darcsin", ArcSin<true>, 1, 0},
    {"darccos", ArcCos<true>, 1, 0},
    {"darctan", Trig1<Math_ArcTanF, true>, 1, 0},
    {"darctan2", ArcTan2<true>, 2, 0},
    {"degtorad", Real1<Math_DegToRad>, 1, 0},
    {"radtodeg", Real1<Math_RadToDeg>, 1, 0},
    {"power", Power, 2, 0},
    {"logn", Logn, 2, 0},
    {"min", Min, -1, 0},
    {"max", Max, -1, 0},
    {"min3", Min, 3, 0},
    {"max3", Max, 3, 0},
    {"mean", Mean, -1, 0},
    {"median", Median, -1, 0},
    {"choose", Choose, -1, 0},
    {"clamp", Real3<Math_Clamp>, 3, 1},
    {"lerp", Real3<Math_Lerp>, 3, 1},
    {"real", Real, 1, 0},
    {"bool", Bool, 1, 0},
    {"string", String, 1, 0},
    {"int64", Int64, 1, 0},
    {"ptr", Ptr, 1, 0},
    {"string_format", StringFormat, 3, 0},
    {"chr", F_Chr, 1, 0},
    {"ansi_char", F_AnsiChar, 1, 0},
    {"ord", F_Ord, 1, 0},
    {"string_length", F_StringLength, 1, 0},
    {"string_pos", F_StringPos, 2, 0},
    {"string_copy", F_StringCopy, 3, 0},
    {"string_char_at", F_StringCharAt, 2, 0},
    {"string_ord_at", F_StringOrdAt, 2, 0},
    {"string_byte_length", F_StringByteLength, 1, 0},
    {"string_byte_at", F_StringByteAt, 2, 0},
    {"string_set_byte_at", F_StringSetByteAt, 3, 0},
    {"string_delete", F_StringDelete, 3, 0},
    {"string_insert", F_StringInsert, 3, 0},
    {"string_lower", F_StringLower, 1, 0},
    {"string_upper", F_StringUpper, 1, 0},
    {"string_repeat", F_StringRepeat, 2, 0},
    {"string_letters", F_StringLetters, 1, 0},
    {"string_digits", F_StringDigits, 1, 0},
    {"string_lettersdigits", F_StringLettersDigits, 1, 0},
    {"string_replace", F_StringReplace, 3, 0},
    {"string_replace_all", F_StringReplaceAll, 3, 0},
    {"string_count", F_StringCount, 2, 0},
    {"string_hash_to_newline", F_StringHashToNewline, 1, 0},
    {"point_distance", PointDistance, 4, 0},
    {"point_direction", PointDirection, 4, 0},
    {"lengthdir_x", LengthDirX, 2, 0},
    {"lengthdir_y", LengthDirY, 2, 0},
    {"point_distance_3d", PointDistance3D, 6, 0},
    {"dot_product", DotProduct, 4, 0},
    {"dot_product_normalised", DotProductNormalised, 4, 0},
    {"dot_product_normalized", DotProductNormalised, 4, 0},
    {"dot_product_3d", DotProduct3D, 6, 0},
    {"dot_product_3d_normalised", DotProduct3DNormalised, 6, 0},
    {"dot_product_3d_normalized", DotProduct3DNormalised, 6, 0},
    {"math_set_epsilon", MathSetEpsilon, 1, 0},
    {"math_get_epsilon", MathGetEpsilon, 0, 0},
    {"angle_difference", AngleDifference, 2, 0},
};
// Stops the build when a row is added or dropped without updating the number here, so a row lost
// in an edit cannot go unnoticed.
static_assert(sizeof kMathFamily / sizeof kMathFamily[0] == 117, "the math family has 117 names");

// The rows differ only in name and argument count. Keeping the names registered lets scripts that
// use them run, with 0 as the answer to each call.
const BuiltinRegistration kWin8Family[] = {
    {"win8_livetile_tile_notification", Win8Stub, 4, 0},
    {"win8_livetile_tile_clear", Win8Stub, 0, 0},
    {"win8_livetile_badge_notification", Win8Stub, 1, 0},
    {"win8_livetile_badge_clear", Win8Stub, 0, 0},
    {"win8_livetile_queue_enable", Win8Stub, 1, 0},
    {"win8_appbar_enable", Win8Stub, 1, 0},
    {"win8_appbar_add_element", Win8Stub, 6, 0},
    {"win8_appbar_remove_element", Win8Stub, 1, 0},
    {"win8_share_image", Win8Stub, 3, 0},
    {"win8_share_screenshot", Win8Stub, 2, 0},
    {"win8_share_file", Win8Stub, 3, 0},
    {"win8_share_url", Win8Stub, 3, 0},
    {"win8_share_text", Win8Stub, 3, 0},
    {"win8_settingscharm_add_entry", Win8Stub, 2, 0},
    {"win8_settingscharm_add_html_entry", Win8Stub, 3, 0},
    {"win8_settingscharm_add_xaml_entry", Win8Stub, 4, 0},
    {"win8_settingscharm_set_xaml_property", Win8Stub, 4, 0},
    {"win8_settingscharm_get_xaml_property", Win8Stub, 3, 0},
    {"win8_settingscharm_remove_entry", Win8Stub, 1, 0},
    {"win8_search_enable", Win8Stub, 1, 0},
    {"win8_search_disable", Win8Stub, 0, 0},
    {"win8_search_add_suggestions", Win8Stub, 1, 0},
    {"win8_device_touchscreen_available", Win8Stub, 0, 0},
    {"win8_secondarytile_pin", Win8Stub, 8, 0},
    {"win8_secondarytile_delete", Win8Stub, 1, 0},
    {"win8_secondarytile_badge_notification", Win8Stub, 2, 0},
    {"win8_livetile_notification_begin", Win8Stub, 1, 0},
    {"win8_livetile_notification_secondary_begin", Win8Stub, 2, 0},
    {"win8_livetile_notification_expiry", Win8Stub, 1, 0},
    {"win8_livetile_notification_tag", Win8Stub, 1, 0},
    {"win8_livetile_notification_text_add", Win8Stub, 1, 0},
    {"win8_livetile_notification_image_add", Win8Stub, 1, 0},
    {"win8_livetile_notification_end", Win8Stub, 0, 0},
};
// clang-format on

}  // namespace builtins_math_detail

// Registers the array and string names along with the math ones, as they share one table. The
// handlers whose names start with F_ are defined elsewhere and must keep the signature the table
// expects.
void InitMathFunctions() {
    namespace d = builtins_math_detail;
    Function_AddTable(d::kMathFamily, static_cast<int32_t>(sizeof d::kMathFamily / sizeof d::kMathFamily[0]));
}

// Separate from InitMathFunctions, so the win8_ names can be registered or left out without
// touching the math family.
void InitWin8Functions() {
    namespace d = builtins_math_detail;
    Function_AddTable(d::kWin8Family, static_cast<int32_t>(sizeof d::kWin8Family / sizeof d::kWin8Family[0]));
}
