// RegExp source and subject texts through compile, exec, test, replace,
// match and split. Input: a flag byte (1 g, 2 i, 4 m), then the pattern, the
// subject and the replacement template separated by line feeds. Every object
// made for an input is collected before the next one, compiled patterns with it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "objectlib/js_primitives.h"
#include "objectlib/js_regexp.h"
#include "objectlib/js_string.h"
#include "script/vm/context_stack.h"
#include "script/vm/garbage_collector.h"
#include "script/vm/runtime_error.h"
#include "script/vm/variable_names.h"

namespace {

void IgnoreExit(int) {}

void SetUpOnce() {
    static bool done = false;
    if (done) return;
    done = true;
    Variable_InitTables(0, 0);
    ScriptObjectModelEnabled = 1;
    JS_InstallHooks();
    JS_InitGlobalObjects(nullptr);
    g_pVMErrorExitHook = IgnoreExit;
    g_Error.windowEnabled = false;
    g_Error.headless = true;
}

RValue Text(const std::string& s) {
    RValue v = RValue_MakeUndefined();
    RValue_InitString(&v, s.c_str());
    return v;
}

// Calls a String.prototype method on a String object of the subject.
void OnSubject(const RValue& subject, TNativeFunction method, RValue* args, int32_t argc) {
    RValue object = RValue_MakeUndefined();
    if (F_JS_ToObject(&object, &subject) != JS_STATUS_OK) return;
    RValue result = RValue_MakeUndefined();
    ContextStack_Push(object.pObj);
    method(&result, nullptr, nullptr, argc, args);
    ContextStack_Pop();
    RValue_Release(&result);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SetUpOnce();
    if (size < 1) return 0;
    const uint8_t flagBits = data[0];
    std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
    const size_t a = rest.find('\n');
    const std::string pattern = rest.substr(0, a);
    const size_t b = a == std::string::npos ? std::string::npos : rest.find('\n', a + 1);
    const std::string subject = a == std::string::npos ? "" : rest.substr(a + 1, b == std::string::npos ? b : b - a - 1);
    const std::string templ = b == std::string::npos ? "$&" : rest.substr(b + 1);
    std::string flags;
    if (flagBits & 1) flags += 'g';
    if (flagBits & 2) flags += 'i';
    if (flagBits & 4) flags += 'm';

    RValue args[2] = {Text(pattern), Text(flags)};
    RValue rx = RValue_MakeUndefined();
    JS_RegExp_Construct(&rx, nullptr, nullptr, 2, args);
    RValue_Release(&args[0]);
    RValue_Release(&args[1]);
    if (rx.Kind() == VALUE_OBJECT) {
        RValue s = Text(subject);
        RValue r = RValue_MakeUndefined();
        ContextStack_Push(rx.pObj);
        for (int i = 0; i < 3; ++i) {
            JS_RegExp_Exec(&r, nullptr, nullptr, 1, &s);
            RValue_Release(&r);
        }
        JS_RegExp_Test(&r, nullptr, nullptr, 1, &s);
        JS_RegExp_ToString(&r, nullptr, nullptr, 0, nullptr);
        RValue_Release(&r);
        ContextStack_Pop();
        RValue replaceArgs[2] = {rx, Text(templ)};
        OnSubject(s, JS_String_Replace, replaceArgs, 2);
        OnSubject(s, JS_String_Match, replaceArgs, 1);
        OnSubject(s, JS_String_Search, replaceArgs, 1);
        OnSubject(s, JS_String_Split, replaceArgs, 1);
        RValue_Release(&replaceArgs[1]);
        RValue_Release(&s);
    }
    // The pattern text as a plain search and separator too.
    RValue s = Text(subject);
    RValue plain[2] = {Text(pattern), Text(templ)};
    OnSubject(s, JS_String_Replace, plain, 2);
    OnSubject(s, JS_String_Split, plain, 1);
    RValue_Release(&plain[0]);
    RValue_Release(&plain[1]);
    RValue_Release(&s);
    JS_ResetExceptionState();
    g_Error.ending = false;
    g_Error.flag = false;
    ObjectGC_Collect();
    return 0;
}
