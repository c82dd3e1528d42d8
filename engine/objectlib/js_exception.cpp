// Exceptions: the thrown value, the handlers of try statements kept on the
// interpreter's call records, the search for a handler from the innermost
// activation outward, and the report of an exception that nothing catches.
#include <cstring>

#include "base/memory_manager.h"
#include "objectlib/js_call.h"
#include "objectlib/js_convert.h"
#include "objectlib/js_error.h"
#include "objectlib/js_object.h"
#include "script/vm/runtime_error.h"
#include "script/vm/vm_exec.h"

// Carries a thrown value from JS_Throw to the try statement that handles it. F_JS_TryHook puts a
// handler on the current call record and F_JS_TryUnhook takes the newest one off.
// JS_FindExceptionHandler walks the activations outward and fills g_VMException with the value,
// the activation and the stack position to resume at. F_JS_FinishCatch ends the throw, while
// F_JS_FinishFinally continues the search if the throw is still in progress.
JSExceptionState g_JSException;

namespace js_exception_detail {

// One active try statement; newest first on its call record's list.
struct ExceptionHandler {
    ExceptionHandler* previous;
    // Either target is -1 when the try statement has no such clause.
    int32_t catchTarget;
    int32_t finallyTarget;
    int64_t resumeDistance;  // stack height of the try statement, from the end of the stack
};

// Heights are kept as distances from this end: a top at byte 900 of a 1000-byte stack is stored as
// 100, and the search subtracts that from the end again.
uint8_t* StackEnd(const VMExec* f) { return f->m_pStack + f->m_stackSize; }

ExceptionHandler* Handlers(const VMExec* f) {
    return static_cast<ExceptionHandler*>(VM_Load<VMCallRecord>(f->m_pStackBase).m_pHandlerBlock);
}

void SetHandlers(VMExec* f, ExceptionHandler* list) {
    // The record is loaded as a copy, so the new list takes effect only with the store below.
    VMCallRecord record = VM_Load<VMCallRecord>(f->m_pStackBase);
    record.m_pHandlerBlock = list;
    VM_Store(f->m_pStackBase, record);
}

void ReportUncaught() {
    RValue text = RValue_MakeUndefined();
    // The conversion may run script code and fail; without a text nothing is reported.
    if (F_JS_ToString(&text, &g_JSException.thrown) != JS_STATUS_OK || RValue_GetString(&text) == nullptr) {
        RValue_Release(&text);
        return;
    }
    const char* stack = "NO CALLSTACK";
    RValue callstack = JS_Absent();
    // Only an object can carry a "callstack" property, so other thrown values are reported with
    // the fixed text.
    if (g_JSException.thrown.Kind() == VALUE_OBJECT && g_JSException.thrown.pObj != nullptr) {
        JS_GetProperty(g_JSException.thrown.pObj, &callstack, "callstack");
        if (RValue_GetString(&callstack) != nullptr) stack = RValue_GetString(&callstack);
    }
    VM_Error("Unable to find a handler for exception %s\n%s\n", RValue_GetString(&text), stack);
    RValue_Release(&text);
}

// JS_Throw takes its own copy, so both values can be released afterwards. This is no C++ throw:
// control comes back to the calling built-in, which has to return by itself.
void ThrowNew(const char* kind, ZoObjectBase* prototype, const char* message) {
    RValue text = RValue_MakeUndefined();
    RValue_InitString(&text, message);
    RValue error = RValue_MakeUndefined();
    JS_NewErrorObject(kind, prototype, &error, 1, &text);
    JS_Throw(&error);
    RValue_Release(&text);
    RValue_Release(&error);
}

}  // namespace js_exception_detail

bool JS_ExceptionPending() { return g_VMException.m_pending; }

void JS_FreeHandlerList(void* list) {
    auto* h = static_cast<js_exception_detail::ExceptionHandler*>(list);
    while (h != nullptr) {
        // Read before the block is freed.
        auto* previous = h->previous;
        MemFree(h);
        h = previous;
    }
}

// Clears the library's record of the throw and the interpreter's pending state together. Handler
// lists are left alone; JS_FreeHandlerList frees those.
void JS_ResetExceptionState() {
    RValue_Release(&g_JSException.thrown);
    g_JSException.throwInProgress = false;
    g_JSException.handlingActivation = nullptr;
    RValue_Release(&g_VMException.m_value);
    g_VMException.m_pending = false;
    g_VMException.m_pTarget = nullptr;
    g_VMException.m_pResumeSp = nullptr;
}

void JS_Throw(const RValue* v) {
    // The copy comes first because v may be g_JSException.thrown itself, which the next step
    // releases.
    RValue copy;
    copy.CopyFrom(*v);
    RValue_Release(&g_JSException.thrown);
    g_JSException.thrown = copy;
    g_JSException.throwInProgress = true;
    JS_FindExceptionHandler();
}

void JS_FindExceptionHandler() {
    using namespace js_exception_detail;
    for (VMExec* f = g_pCurrentExec; f != nullptr; f = f->m_pParent) {
        // Activations without a stack have no call record to hold handlers.
        if (f->m_pStack == nullptr || f->m_pStackBase == nullptr) continue;
        while (f->m_callDepth > 0 && Handlers(f) == nullptr) VM_PopCallRecord(f, nullptr);
        // By now the calls without a handler have been popped, so the record on top either has one
        // or is the activation's outermost.
        g_VMException.m_pending = true;
        ExceptionHandler* h = Handlers(f);
        if (h == nullptr) continue;
        // A catch clause goes before finally. A handler with neither target sends the search on to
        // the parent activation.
        const int32_t target = h->catchTarget != -1 ? h->catchTarget : h->finallyTarget;
        if (target == -1) continue;
        VM_Jump(f, target);
        RValue_Release(&g_VMException.m_value);
        // The interpreter gets its own copy, since g_JSException.thrown is still needed if a
        // finally clause passes the exception on.
        g_VMException.m_value.CopyFrom(g_JSException.thrown);
        g_VMException.m_pTarget = f;
        g_VMException.m_pResumeSp = StackEnd(f) - h->resumeDistance;
        g_JSException.handlingActivation = f;
        return;
    }
    // Cleared before the report, whose text conversion may run script code of its own.
    g_VMException.m_pending = false;
    g_JSException.handlingActivation = nullptr;
    ReportUncaught();
}

void JSThrowTypeError(const char* message) {
    js_exception_detail::ThrowNew("TypeError", g_JSLibrary.typeErrorPrototype, message);
}
void JSThrowReferenceError(const char* message) {
    js_exception_detail::ThrowNew("ReferenceError", g_JSLibrary.referenceErrorPrototype, message);
}
void JSThrowSyntaxError(const char* message) {
    js_exception_detail::ThrowNew("SyntaxError", g_JSLibrary.syntaxErrorPrototype, message);
}
void JSThrowRangeError(const char* message) {
    js_exception_detail::ThrowNew("RangeError", g_JSLibrary.rangeErrorPrototype, message);
}

void F_JS_ThrowValue(RValue*, CInstance*, CInstance*, int32_t argc, RValue* args) {
    const RValue v = argc > 0 ? args[0] : RValue_MakeUndefined();
    JS_Throw(&v);
}

void F_JS_TryHook(RValue*, CInstance*, CInstance*, int32_t argc, RValue* args) {
    using namespace js_exception_detail;
    VMExec* f = g_pCurrentExec;
    if (f == nullptr || f->m_pStackBase == nullptr) return;
    auto* h = static_cast<ExceptionHandler*>(MemAlloc(sizeof(ExceptionHandler)));
    h->previous = Handlers(f);
    RValue n = RValue_MakeReal(-1.0);
    // A missing or unconvertible argument counts as -1, meaning no clause; n is reset before the
    // second conversion so that nothing carries over from the first.
    h->catchTarget = argc > 0 && F_JS_ToNumber(&n, &args[0]) == 0 ? Real_ToInt32Wrap(n.val) : -1;
    n = RValue_MakeReal(-1.0);
    h->finallyTarget = argc > 1 && F_JS_ToNumber(&n, &args[1]) == 0 ? Real_ToInt32Wrap(n.val) : -1;
    uint8_t* top = f->m_pCallTop != nullptr ? f->m_pCallTop : f->m_pStackBase;
    h->resumeDistance = StackEnd(f) - top;
    SetHandlers(f, h);
}

void F_JS_TryUnhook(RValue*, CInstance*, CInstance*, int32_t, RValue*) {
    using namespace js_exception_detail;
    VMExec* f = g_pCurrentExec;
    if (f == nullptr || f->m_pStackBase == nullptr) return;
    ExceptionHandler* h = Handlers(f);
    if (h == nullptr) return;
    // The list is relinked before the handler is freed, so the record does not point at freed
    // memory.
    SetHandlers(f, h->previous);
    MemFree(h);
}

void F_JS_FinishCatch(RValue*, CInstance*, CInstance*, int32_t, RValue*) {
    // With the flag down, a later F_JS_FinishFinally returns at once and the exception goes no
    // further.
    g_JSException.throwInProgress = false;
    g_JSException.handlingActivation = nullptr;
}

void F_JS_FinishFinally(RValue* result, CInstance*, CInstance*, int32_t, RValue*) {
    // When the finally clause was reached without an exception, there is nothing to pass on.
    if (!g_JSException.throwInProgress) return;
    JS_FindExceptionHandler();
    RValue_Release(result);
    result->CopyFrom(g_JSException.thrown);
}
