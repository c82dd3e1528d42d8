// The script-callback queue: a run of values per call (script index, argument
// count, arguments), kept by the library itself rather than in a ds_queue a
// script could reach or the runner's shutdown could free under it.
#include "services/script_callbacks.h"

#include <cstring>
#include <deque>
#include <vector>

#include "base/mutex.h"
#include "gamedata/scripts.h"
#include "script/vm/runtime_error.h"

namespace script_callbacks_detail {

Mutex& Lock() {
    static Mutex mutex("comslwlcallbacks");
    return mutex;
}

std::deque<RValue> g_queue;

RValue Take() {
    RValue v = g_queue.front();
    g_queue.pop_front();
    return v;
}

struct Held {
    Held() { Lock().Lock(); }
    ~Held() { Lock().Unlock(); }
};

}  // namespace script_callbacks_detail

void Zoko_QueueScriptCallback(int32_t script, int32_t argc, const RValue* args) {
    namespace d = script_callbacks_detail;
    d::Held held;
    d::g_queue.push_back(RValue_MakeReal(script));
    d::g_queue.push_back(RValue_MakeReal(argc));
    for (int32_t i = 0; i < argc; ++i) {
        const RValue& a = args[i];
        RValue v = RValue_MakeUndefined();
        const char* text = a.Kind() == VALUE_STRING ? RValue_GetString(&a) : nullptr;
        if (text != nullptr) {
            RValue_InitString(&v, text);
        } else {
            double bits = 0.0;
            std::memcpy(&bits, &a.v64, sizeof bits);
            v = RValue_MakeReal(bits);
        }
        d::g_queue.push_back(v);
    }
}

void Zoko_ProcessScriptCallbacks() {
    namespace d = script_callbacks_detail;
    // Held while the scripts run: a script that queues a call re-enters the
    // lock on this thread and its call runs in this same pass.
    d::Held held;
    while (!d::g_queue.empty()) {
        RValue first = d::Take();
        if (first.Kind() != VALUE_REAL || !(first.val >= 0.0)) {
            RValue_Release(&first);
            continue;
        }
        const auto script = static_cast<int32_t>(first.val);
        int32_t argc = 0;
        if (!d::g_queue.empty()) {
            RValue count = d::Take();
            argc = count.Kind() == VALUE_REAL && count.val > 0.0 ? static_cast<int32_t>(count.val) : 0;
            RValue_Release(&count);
        }
        std::vector<RValue> args;
        for (int32_t i = 0; i < argc && !d::g_queue.empty(); ++i) args.push_back(d::Take());
        RValue result = RValue_MakeUndefined();
        g_Error.flag = false;
        const bool ok = Script_Execute(script, nullptr, nullptr, static_cast<int32_t>(args.size()), &result,
                                       args.empty() ? nullptr : args.data());
        for (RValue& a : args) RValue_Release(&a);
        RValue_Release(&result);
        if (g_Error.flag || (!ok && Script_Exists(script))) {
            const char* text = RValue_GetString(&g_Error.last);
            Error_ShowRuntime(text != nullptr ? text : "script callback failed", false);
            g_Error.flag = false;
        }
    }
}

int32_t Zoko_ScriptCallbackQueueSize() {
    namespace d = script_callbacks_detail;
    d::Held held;
    return static_cast<int32_t>(d::g_queue.size());
}

void Zoko_ClearScriptCallbacks() {
    namespace d = script_callbacks_detail;
    d::Held held;
    for (RValue& v : d::g_queue) RValue_Release(&v);
    d::g_queue.clear();
}
