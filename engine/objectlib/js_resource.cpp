// The global "resource" object.
#include "objectlib/js_resource.h"

#include "objectlib/js_object.h"
#include "script/vm/context_stack.h"

// Fills a new script object by walking the slots of each table through its callbacks, then
// attaches it to the global object once it is complete.
void JS_CreateResourceObject(const JSResourceTable* tables, int32_t tableCount) {
    ZoObjectBase* global = g_JSLibrary.globalObject;
    if (global == nullptr) return;
    RValue v;
    JS_StandardObject(&v);
    ZoObjectBase* r = v.pObj;
    ContextStack_Push(r);
    for (int32_t t = 0; t < tableCount; ++t) {
        const JSResourceTable& table = tables[t];
        // The count and name callbacks are required, or the table is skipped. Without an exists
        // callback, each slot that has a name is taken.
        if (table.count == nullptr || table.name == nullptr) continue;
        const int32_t count = table.count();
        for (int32_t i = 0; i < count; ++i) {
            if (table.exists != nullptr && !table.exists(i)) continue;
            const char* name = table.name(i);
            if (name == nullptr) continue;
            const RValue index = RValue_MakeReal(static_cast<double>(i));
            r->AddRValue(name, &index, JS_ATTR_ENUMERABLE);
        }
    }
    ContextStack_Pop();
    global->AddObject("resource", r, JS_ATTR_ENUMERABLE);
}
