// The external-call built-ins.
#include "script/builtins_external.h"

#include "script/extension_calls.h"
#include "script/vm/arguments.h"
#include "script/vm/builtin_functions.h"
#include "script/vm/runtime_error.h"

namespace builtins_external_detail {

constexpr const char* kWrongCount = "Wrong number of arguments to external_define()";
constexpr const char* kTooMany = "DLL functions can have at most 16 arguments";
// Applies from five arguments up, the same border that separates DefineMixed from DefineReals.
constexpr const char* kNoStrings = "DLL functions with more than 4 arguments cannot have string arguments";
constexpr const char* kDefineFailed = "Error defining an external function.";

// external_defineN(library, symbol, kind 1 .. kind N, result kind), N = 0 .. 4.
template <int N>
void DefineMixed(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    // Zero-filled, with only the first N entries set below. For N = 2 the kinds come from
    // arguments 2 and 3 and the result kind from argument 4, which makes the five arguments that
    // the table row states.
    uint32_t kinds[DLL_MAX_ARGS + 1] = {};
    for (int i = 0; i < N; ++i) kinds[i] = ZoGetInt32(args, 2 + i) == 1 ? DLL_TY_STRING : DLL_TY_REAL;
    bool stringResult = ZoGetInt32(args, 2 + N) == 1;
    int32_t id = DLL_Define(ZoGetString(args, 0), ZoGetString(args, 1), DLL_CDECL, N, kinds, stringResult);
    // The id is stored before the failure is reported, so the script holds -1 after a failed
    // definition.
    RValue_SetReal(result, id);
    if (id == -1) Error_ShowRuntime(kDefineFailed, false);
}

// external_defineN(library, symbol, result kind), N = 5 .. 8: N real arguments.
template <int N>
void DefineReals(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    // No kinds are read from the script and the array stays zero, so this form relies on
    // DLL_TY_REAL being 0.
    uint32_t kinds[DLL_MAX_ARGS + 1] = {};
    bool stringResult = ZoGetInt32(args, 2) == 1;
    int32_t id = DLL_Define(ZoGetString(args, 0), ZoGetString(args, 1), DLL_CDECL, N, kinds, stringResult);
    RValue_SetReal(result, id);
    if (id == -1) Error_ShowRuntime(kDefineFailed, false);
}

// external_callN(id, argument 1 .. argument N).
template <int N>
void CallN(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    // Argument 0 is the id, so the values for the function start at args + 1. The table rows
    // therefore state N + 1 arguments.
    DLL_Call(ZoGetInt32(args, 0), N, args + 1, result);
}

}  // namespace builtins_external_detail

void F_ExternalDefine(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    using namespace builtins_external_detail;
    // Stored first so that each early return below leaves -1, the same value as a failed
    // definition.
    RValue_SetReal(result, -1.0);
    // Arguments 0 to 4 are read unconditionally below, so their presence has to be settled first.
    if (argc < 5) {
        Error_ShowRuntime(kWrongCount, false);
        return;
    }
    const char* library = ZoGetString(args, 0);
    const char* symbol = ZoGetString(args, 1);
    int32_t callType = ZoGetInt32(args, 2);
    int32_t resultKind = ZoGetInt32(args, 3);
    int32_t n = ZoGetInt32(args, 4);
    // The sum is made in 64 bits because n comes from the script and n + 5 could overflow an
    // int32_t. As argc is at least 5 here, a match also proves that n is not negative: n = -1
    // gives 4 and is refused.
    if (static_cast<int64_t>(n) + 5 != argc) {
        Error_ShowRuntime(kWrongCount, false);
        return;
    }
    // Must come before the loop that fills kinds, since n is its bound.
    if (n >= 17) {
        Error_ShowRuntime(kTooMany, false);
        return;
    }
    uint32_t kinds[DLL_MAX_ARGS + 1] = {};
    for (int32_t i = 0; i < n; ++i) kinds[i] = ZoGetInt32(args, 5 + i) == 1 ? DLL_TY_STRING : DLL_TY_REAL;
    if (n >= 5) {
        for (int32_t i = 0; i < n; ++i) {
            // Stricter than the mapping above: a kind of 2 counts as real there, but with five or
            // more arguments anything except 0 is refused.
            if (ZoGetInt32(args, 5 + i) != 0) {
                Error_ShowRuntime(kNoStrings, false);
                return;
            }
        }
    }
    int32_t id = DLL_Define(library, symbol, static_cast<uint32_t>(callType), n, kinds, resultKind == 1);
    RValue_SetReal(result, id);
    if (id == -1) Error_ShowRuntime(kDefineFailed, false);
}

void F_ExternalCall(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    // Without even an id nothing can be called: the answer of a call that calls nothing.
    if (argc < 1) {
        RValue_SetReal(result, 0.0);
        return;
    }
    int32_t id = ZoGetInt32(args, 0);
    // A failed definition returns -1, so passing that id on yields -1 again without reaching
    // DLL_Call.
    if (id < 0) {
        RValue_SetReal(result, -1.0);
        return;
    }
    DLL_Call(id, argc - 1, args + 1, result);
}

// Takes the library name, not an id from external_define, and leaves the result untouched.
void F_ExternalFree(RValue*, CInstance*, CInstance*, int32_t, RValue* args) { DLL_Free(ZoGetString(args, 0)); }

void ExternalCall_RegisterBuiltins() {
    using namespace builtins_external_detail;
    // Static storage keeps the rows valid after this function returns, in case the registry holds
    // on to the pointer.
    static const BuiltinRegistration rows[] = {
        {"external_define", F_ExternalDefine, -1, 1},    {"external_call", F_ExternalCall, -1, 1},
        {"external_free", F_ExternalFree, 1, 1},         {"external_define0", DefineMixed<0>, 3, 1},
        {"external_call0", CallN<0>, 1, 1},              {"external_define1", DefineMixed<1>, 4, 1},
        {"external_call1", CallN<1>, 2, 1},              {"external_define2", DefineMixed<2>, 5, 1},
        {"external_call2", CallN<2>, 3, 1},              {"external_define3", DefineMixed<3>, 6, 1},
        {"external_call3", CallN<3>, 4, 1},              {"external_define4", DefineMixed<4>, 7, 1},
        {"external_call4", CallN<4>, 5, 1},              {"external_define5", DefineReals<5>, 3, 1},
        {"external_call5", CallN<5>, 6, 1},              {"external_define6", DefineReals<6>, 3, 1},
        {"external_call6", CallN<6>, 7, 1},              {"external_define7", DefineReals<7>, 3, 1},
        {"external_call7", CallN<7>, 8, 1},              {"external_define8", DefineReals<8>, 3, 1},
        {"external_call8", CallN<8>, 9, 1},
    };
    Function_AddTable(rows, static_cast<int32_t>(sizeof rows / sizeof rows[0]));
}
