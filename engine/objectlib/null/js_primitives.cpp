// Until the object library has function objects and prototypes: nothing is
// callable, no property is found, no value converts.
#include "objectlib/js_primitives.h"

bool JS_IsFunctionObject(const ZoObjectBase*) { return false; }
bool JS_IsCallable(const RValue*) { return false; }
void JS_GetProperty(ZoObjectBase*, RValue* out, const char*) {
    out->v64 = 0;
    out->flags = 0;
    out->kind = VALUE_UNSET;
}
int32_t JS_CallIfCallable(ZoObjectBase*, RValue*, const RValue*, int32_t, RValue*) { return 1; }
int32_t F_JS_ToPrimitive(RValue*, const RValue*, int32_t) { return 1; }
