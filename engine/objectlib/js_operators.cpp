// The operator built-ins that script code calls for language features.
#include "base/console.h"
#include "objectlib/js_for_in.h"
#include "objectlib/js_primitives.h"
#include "objectlib/js_property_queries.h"
#include "script/vm/arguments.h"
#include "script/vm/builtin_functions.h"
#include "script/vm/context_stack.h"
#include "script/vm/runtime_error.h"

namespace js_operators_detail {

// Provides small operator built-ins and registers them, with others implemented elsewhere, under
// the names script code calls. The functions share one calling shape: a result to fill, the
// calling instance, the other instance, and the arguments with their count. Those that answer with
// an object go through SetObject, which turns a null pointer into script null.
void Print(RValue*, CInstance*, CInstance*, int32_t argc, RValue* args) {
    const char* text = argc > 0 ? ZoGetString(args, 0) : nullptr;
    // The text goes in as an argument of "%s", so a percent sign in it is printed and not read as
    // a format.
    if (text != nullptr && g_pDebugConsole != nullptr) g_pDebugConsole->Output("%s", text);
}

void Fail(RValue*, CInstance*, CInstance*, int32_t argc, RValue* args) {
    const char* text = argc > 0 ? ZoGetString(args, 0) : nullptr;
    // A null text becomes "" because passing null to "%s" is undefined.
    VM_Error("%s", text != nullptr ? text : "");
}

void Delete(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    if (argc > 0) RValue_Release(&args[0]);
    RValue_Release(result);
}

// Releases what result held before overwriting it. A null object gets the kind VALUE_NULL, so no
// VALUE_OBJECT with a null pointer leaves here.
void SetObject(RValue* result, ZoObjectBase* o) {
    RValue_Release(result);
    if (o == nullptr) {
        result->v64 = 0;
        result->flags = 0;
        result->kind = VALUE_NULL;
        return;
    }
    result->pObj = o;
    result->flags = 0;
    result->kind = VALUE_OBJECT;
}

void This(RValue* result, CInstance* self, CInstance*, int32_t, RValue*) {
    // The top of the context stack wins over the calling instance; self is used only when the top
    // is null.
    ZoObjectBase* top = ContextStack_Top();
    SetObject(result, top != nullptr ? top : reinterpret_cast<ZoObjectBase*>(self));
}
void Null(RValue* result, CInstance*, CInstance*, int32_t, RValue*) { SetObject(result, nullptr); }
void Other(RValue* result, CInstance*, CInstance* other, int32_t, RValue*) {
    SetObject(result, reinterpret_cast<ZoObjectBase*>(other));
}
// The global object is read at each call, so the answer is script null as long as none is set.
void GlobalScope(RValue* result, CInstance*, CInstance*, int32_t, RValue*) { SetObject(result, g_JSLibrary.globalObject); }

}  // namespace js_operators_detail

void JS_RegisterOperators() {
    using namespace js_operators_detail;
    const BuiltinRegistration rows[] = {
        {"$PRINT", Print, 1, 1},
        {"$FAIL", Fail, 1, 1},
        {"$ERROR", Fail, 1, 1},
        {"ERROR", Fail, 1, 1},
        {"testFailed", Fail, 1, 1},
        {"@@typeof@@", F_JS_Typeof, 1, 1},
        {"@@new@@", F_JS_New, 1, 1},
        {"@@delete@@", Delete, 1, 1},
        {"@@try_hook@@", F_JS_TryHook, 2, 1},
        {"@@try_unhook@@", F_JS_TryUnhook, 0, 1},
        {"@@throw@@", F_JS_ThrowValue, 1, 1},
        {"@@finish_catch@@", F_JS_FinishCatch, 0, 1},
        {"@@finish_finally@@", F_JS_FinishFinally, 0, 1},
        {"@@script_ref@@", F_JS_ScriptRef, 0, 1},
        {"@@instanceof@@", F_JS_Instanceof, 2, 1},
        {"@@This@@", This, 0, 1},
        {"@@Null@@", Null, 0, 1},
        {"@@Other@@", Other, 0, 1},
        {"@@GlobalScope@@", GlobalScope, 0, 1},
        {"@@NewObject@@", F_JS_NewObject, 0, 1},
        {"@@NewProperty@@", F_JS_NewProperty, 0, 1},
        {"@@NewArray@@", F_JS_NewArray, -1, 1},
        {"@@NewLWLArray@@", F_JS_NewLWLArray, -1, 1},
        {"@@ForInIterator@@", F_JS_ForInIterator, 0, 1},
        {"@@ForInIteratorGetNext@@", F_JS_ForInIteratorGetNext, 0, 1},
        {"@@ForInIteratorDelete@@", F_JS_ForInIteratorDelete, 0, 1},
    };
    // The row count comes from the array itself, so adding a row needs no second change.
    Function_AddTable(rows, static_cast<int32_t>(sizeof rows / sizeof rows[0]));
}
