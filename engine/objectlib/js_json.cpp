// JSON.parse and JSON.stringify. json-c reads and writes the text; this file
// turns its trees into script values and script objects into trees.
#include "objectlib/js_json.h"

#include <json-c/json.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "data/json_codec.h"
#include "objectlib/js_array.h"
#include "objectlib/js_call.h"
#include "objectlib/js_convert.h"
#include "objectlib/js_error.h"
#include "objectlib/js_for_in.h"
#include "objectlib/js_object.h"
#include "script/vm/context_stack.h"

namespace js_json_detail {

// Converts between JSON text and script values, with json-c trees as the middle step. Parsing runs
// the text through a json-c tokener, then Json_ToScriptValue walks the tree, recursing into
// members and elements. Writing starts at Json_FromDsMap, which reaches script objects through the
// g_pJsonFromScriptObject hook set by JS_JSON_Init; Json_FromScriptObject hands the members back
// to it. That recursion shares g_stringify, so JS_JSONStringify clears it before and after a run
// and turns its flags into exceptions.
constexpr uint32_t kWC = JS_ATTR_WRITABLE | JS_ATTR_CONFIGURABLE;

// The objects being written, outermost first: a cycle meets one of them again.
struct StringifyState {
    // Holds only the objects on the current path, since each is popped once its members are
    // written. An object reached twice side by side, as in {a: o, b: o}, is therefore written
    // twice and is no cycle.
    std::vector<const ZoObjectBase*> open;
    bool cycle = false;
    bool tooDeep = false;
};
StringifyState g_stringify;

}  // namespace js_json_detail

// A null result alone does not mean failure, because a value that holds no object gives null too.
// The cycle and tooDeep flags tell the cases apart.
json_object* Json_FromScriptObject(const RValue* value) {
    using namespace js_json_detail;
    ZoObjectBase* o = value->Kind() == VALUE_OBJECT ? value->pObj : nullptr;
    if (o == nullptr) return nullptr;
    StringifyState& s = g_stringify;
    for (const ZoObjectBase* open : s.open) {
        if (open == o) {
            s.cycle = true;
            return nullptr;
        }
    }
    // Tested before the push: 512 nested objects are written, and the 513th sets the flag.
    if (static_cast<int32_t>(s.open.size()) >= JS_JSON_MAX_DEPTH) {
        s.tooDeep = true;
        return nullptr;
    }
    s.open.push_back(o);
    json_object* tree = json_object_new_object();
    ForInIterator it;
    JS_ForInIterator_Init(&it, o, JS_ATTR_ENUMERABLE);
    RValue name = RValue_MakeUndefined();
    while (JS_ForInIterator_Next(&it, &name)) {
        const char* text = RValue_GetString(&name);
        if (text != nullptr) {
            RValue member;
            JS_GetProperty(o, &member, text);
            // An accessor pair is written as it is stored: JSON has no form for it.
            const bool accessor = member.Kind() == VALUE_OBJECT && member.pObj != nullptr && member.pObj->m_classKind == OBJECT_KIND_ACCESSOR;
            // The tree takes ownership of the member's node, so it is not put here. A null pointer
            // is json-c's own form of JSON null.
            json_object_object_add(tree, text, accessor ? nullptr : Json_FromDsMap(&member));
        }
        RValue_Release(&name);
        // Leaves only after the name is released. The iterator is still freed and the object
        // popped, so the path stays balanced while the outer levels stop in turn.
        if (s.cycle || s.tooDeep) break;
    }
    JS_ForInIterator_Free(&it);
    s.open.pop_back();
    return tree;
}

void Json_ToScriptObject(json_object* node, RValue* out) {
    using namespace js_json_detail;
    RValue object = RValue_MakeUndefined();
    JS_StandardObject(&object);
    ZoObjectBase* o = object.pObj;
    ContextStack_Push(o);
    // json-c keeps one entry per key, the last one read: {"a":1,"a":2} arrives here as a single a
    // with 2.
    json_object_object_foreach(node, key, member) {
        RValue v = RValue_MakeUndefined();
        Json_ToScriptValue(member, &v);
        o->AddRValue(key, &v, JS_ATTR_ALL);
        RValue_Release(&v);
    }
    ContextStack_Pop();
    RValue_Release(out);
    *out = object;
}

void Json_ToScriptValue(json_object* node, RValue* out) {
    using namespace js_json_detail;
    switch (json_object_get_type(node)) {
        case json_type_object: Json_ToScriptObject(node, out); return;
        case json_type_array: {
            const size_t n = json_object_array_length(node);
            RValue array = RValue_MakeUndefined();
            if (!JS_NewArrayObject(&array, static_cast<uint32_t>(n))) {
                RValue_Release(out);
                return;
            }
            ZoObjectBase* store = JS_ArrayStore(array.pObj);
            ContextStack_Push(array.pObj);
            for (size_t i = 0; i < n; ++i) {
                RValue v = RValue_MakeUndefined();
                Json_ToScriptValue(json_object_array_get_idx(node, i), &v);
                // Looked up after the element is converted, so no cell pointer is held across the
                // nested conversion.
                RValue* cell = store->SlotCell(static_cast<int32_t>(i));
                RValue_Release(cell);
                *cell = v;
                // The assignment above also copied the flags of v, so the element's attributes
                // have to be set after it.
                cell->flags = kWC;
            }
            ContextStack_Pop();
            RValue_Release(out);
            *out = array;
            return;
        }
        default:
            // Scalars and null start from undefined, which is what out keeps if Json_ToValue
            // writes nothing.
            RValue_Release(out);
            *out = RValue_MakeUndefined();
            Json_ToValue(node, out);
            return;
    }
}

int32_t JS_JSONParse(const char* text, size_t length, RValue* out) {
    using namespace js_json_detail;
    json_tokener* tok = json_tokener_new();
    // The terminating NUL goes in too: it tells json-c the input ends there,
    // which a number or a literal at the very end needs to be complete.
    json_object* tree = json_tokener_parse_ex(tok, text, static_cast<int>(length) + 1);
    const json_tokener_error error = json_tokener_get_error(tok);
    const size_t end = json_tokener_get_parse_end(tok);
    json_tokener_free(tok);
    // Catches a syntax error inside the text as well as text left over after a complete value:
    // "[1] x" stops at 4 of 5. Input that breaks off, such as "[1,", is read up to its NUL and
    // falls to the error test below.
    if (end < length) {
        json_object_put(tree);
        char message[128];
        std::snprintf(message, sizeof message, "JSON.parse - unexpected non-whitespace character at pos %d of input",
                      static_cast<int>(end));
        JSThrowSyntaxError(message);
        return JS_STATUS_PENDING;
    }
    // The tokener's error decides, not a null tree: the text null parses successfully into a null
    // pointer.
    if (error != json_tokener_success) {
        json_object_put(tree);
        JSThrowSyntaxError("JSON.parse - error parsing input data");
        return JS_STATUS_PENDING;
    }
    Json_ToScriptValue(tree, out);
    json_object_put(tree);
    return JS_STATUS_OK;
}

int32_t JS_JSONStringify(const RValue* value, RValue* out) {
    using namespace js_json_detail;
    StringifyState& s = g_stringify;
    s = StringifyState();
    json_object* tree = Json_FromDsMap(value);
    // Both flags are copied out before the reset, which also empties the path for the next run.
    const bool cycle = s.cycle;
    const bool tooDeep = s.tooDeep;
    s = StringifyState();
    if (cycle || tooDeep) {
        json_object_put(tree);
        JSThrowTypeError(cycle ? "JSON.stringify - cannot convert a circular structure"
                               : "JSON.stringify - objects nested too deeply");
        return JS_STATUS_PENDING;
    }
    // The text belongs to the tree, so it has to be taken before the put frees it. A null tree
    // gives the text "null".
    RValue_SetString(out, json_object_to_json_string(tree));
    json_object_put(tree);
    return JS_STATUS_OK;
}

void JS_JSON_Parse(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    using namespace js_json_detail;
    const RValue arg = argc > 0 ? args[0] : RValue_MakeUndefined();
    RValue text = RValue_MakeUndefined();
    const int32_t status = F_JS_ToString(&text, &arg);
    // An exception is already on its way, so no second one is thrown over it.
    if (status == JS_STATUS_PENDING) return;
    const char* chars = status == JS_STATUS_OK ? RValue_GetString(&text) : nullptr;
    if (chars == nullptr) {
        RValue_Release(&text);
        JSThrowTypeError("Could not convert JSON.parse argument to string before parsing");
        return;
    }
    // The status can be dropped: on failure the exception is already thrown and result is left as
    // it was. The characters belong to text, which is released only afterwards.
    JS_JSONParse(chars, std::strlen(chars), result);
    RValue_Release(&text);
}

void JS_JSON_Stringify(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    using namespace js_json_detail;
    const RValue arg = argc > 0 ? args[0] : RValue_MakeUndefined();
    JS_JSONStringify(&arg, result);
}

void JS_JSON_Init() {
    using namespace js_json_detail;
    g_pJsonFromScriptObject = Json_FromScriptObject;
    RValue v = RValue_MakeUndefined();
    JS_StandardObject(&v);
    ZoObjectBase* json = v.pObj;
    ContextStack_Push(json);
    json->m_class = "JSON";
    json->AddObject("parse", JS_NewNativeFunction(JS_JSON_Parse, 0), kWC);
    json->AddObject("stringify", JS_NewNativeFunction(JS_JSON_Stringify, 0), kWC);
    ContextStack_Pop();
    JS_AddGlobal("JSON", json);
}
