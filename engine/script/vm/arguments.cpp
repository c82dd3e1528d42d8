// Argument accessors of the built-ins and the scratch texts of ZoGetString.
#include "script/vm/arguments.h"
#include "script/vm/script_arguments.h"

#include "base/memory_manager.h"
#include "script/vm/vm_host.h"
#include "script/vm/builtin_functions.h"
#include "script/vm/runtime_error.h"

// Turns the values passed to a built-in into machine types and reports arguments whose kind does
// not fit. The accessors choose by the value's kind; some also turn strings and objects into
// numbers through ScriptNumber, and an unsupported kind goes to ReportType before a fallback value
// is returned. Texts printed by ZoGetString pile up on one shared stack. ArgumentText_Mark notes
// its height and ArgumentText_ReleaseTo cuts it back, so nested scopes must end in the reverse
// order of their start.
RValue* g_ArgumentList = nullptr;
int32_t g_ArgumentCount = 0;

namespace arguments_detail {

// Scratch texts printed by ZoGetString, freed when the built-in call returns.
char** g_texts = nullptr;
// Doubles as the mark handed to scopes: entries below this count are live texts owned by the
// stack.
int32_t g_textCount = 0;
int32_t g_textCapacity = 0;

// Function_CallRecord sets g_pRunningBuiltin for the length of a call, so a null here means that
// no built-in is running through it.
const char* RunningName() {
    if (g_pRunningBuiltin != nullptr) return g_pRunningBuiltin->name;
    // Called directly from compiled code: name the innermost compiled function.
    if (*g_ppCallFrameHead != nullptr && (*g_ppCallFrameHead)->m_name != nullptr) return (*g_ppCallFrameHead)->m_name;
    return "<unknown>";
}

// Indexes count from 0 but the message counts from 1, so index 0 is reported as argument 1.
void ReportType(const RValue* args, int32_t index, const char* expecting) {
    VM_Error("%s argument %d incorrect type (%s) expecting a %s", RunningName(), index + 1,
             RValue_KindName(&args[index]), expecting);
}

// A string or object argument as a number (NaN when it has none).
double ScriptNumber(const RValue* v) {
    // Starts as a real 0 so that releasing it is valid even if the hook fails without writing a
    // result.
    RValue n = RValue_MakeReal(0.0);
    if (g_VMObjectHooks.toNumber(&n, v) != VM_CONVERT_OK) {
        RValue_Release(&n);
        return __builtin_nan("");
    }
    // A successful conversion that yields some other kind than a real counts as 0, not as NaN.
    double d = n.Kind() == VALUE_REAL ? n.val : 0.0;
    RValue_Release(&n);
    return d;
}

}  // namespace arguments_detail

int32_t ArgumentText_Mark() { return arguments_detail::g_textCount; }

// Frees from the top down: with five texts and mark 2, entries 4, 3 and 2 go while 0 and 1 stay
// valid for the outer scope.
void ArgumentText_ReleaseTo(int32_t mark) {
    namespace d = arguments_detail;
    if (mark < 0) mark = 0;
    while (d::g_textCount > mark) MemFree(d::g_texts[--d::g_textCount]);
    // Once the last text is gone the pointer table goes too. Capacity must drop to 0 with it, or
    // KeepText would write through the null table instead of allocating a new one.
    if (d::g_textCount == 0 && d::g_texts != nullptr) {
        MemFree(d::g_texts);
        d::g_texts = nullptr;
        d::g_textCapacity = 0;
    }
}

namespace arguments_detail {
// Takes ownership of the text and returns the same pointer, which stays valid until a release to a
// mark at or below its position. Growing the table moves the pointers, not the texts, so texts
// handed out earlier are unaffected.
const char* KeepText(char* text) {
    if (g_textCount == g_textCapacity) {
        // Capacity runs 16, 32, 64 and so on; the first growth passes a null table to MemReAlloc.
        int32_t cap = g_textCapacity ? g_textCapacity * 2 : 16;
        g_texts = static_cast<char**>(MemReAlloc(g_texts, static_cast<uint64_t>(cap) * sizeof(char*)));
        g_textCapacity = cap;
    }
    g_texts[g_textCount++] = text;
    return text;
}
}  // namespace arguments_detail

int32_t ZoGetInt32(const RValue* args, int32_t index) {
    const RValue& v = args[index];
    switch (v.Kind()) {
        case VALUE_REAL:
        case VALUE_BOOL:
            // Reals and bools share this branch because both keep their number in val.
            return Real_ToInt32Wrap(v.val);
        case VALUE_STRING:
        case VALUE_OBJECT:
            return Real_ToInt32Wrap(arguments_detail::ScriptNumber(&v));
        case VALUE_INT32:
            return v.v32;
        case VALUE_INT64:
            // Keeps the low 32 bits: 4294967297 becomes 1.
            return static_cast<int32_t>(v.v64);
        default:
            arguments_detail::ReportType(args, index, "Number (ZoGI32)");
            return 0;
    }
}

uint32_t ZoGetUint32(const RValue* args, int32_t index) {
    const RValue& v = args[index];
    switch (v.Kind()) {
        case VALUE_REAL:
        case VALUE_BOOL:
            return static_cast<uint32_t>(Real_ToInt32Wrap(v.val));
        case VALUE_STRING:
        case VALUE_OBJECT:
            return static_cast<uint32_t>(Real_ToInt32Wrap(arguments_detail::ScriptNumber(&v)));
        case VALUE_INT32:
            // Negative values wrap around: -1 becomes 4294967295.
            return static_cast<uint32_t>(v.v32);
        case VALUE_INT64:
            return static_cast<uint32_t>(v.v64);
        default:
            arguments_detail::ReportType(args, index, "Number (ZoGU32)");
            return 0;
    }
}

int64_t ZoGetInt64(const RValue* args, int32_t index) {
    const RValue& v = args[index];
    switch (v.Kind()) {
        case VALUE_REAL:
        case VALUE_BOOL:
            return Real_ToInt64(v.val);
        case VALUE_STRING:
        case VALUE_OBJECT:
            return Real_ToInt64(arguments_detail::ScriptNumber(&v));
        case VALUE_INT32:
            return v.v32;
        case VALUE_INT64:
            return v.v64;
        default:
            arguments_detail::ReportType(args, index, "Number");
            return 0;
    }
}

double ZoGetReal(const RValue* args, int32_t index) {
    const RValue& v = args[index];
    switch (v.Kind()) {
        case VALUE_REAL:
        case VALUE_BOOL:
            return v.val;
        case VALUE_STRING:
        case VALUE_OBJECT:
            // A text or object without a number reaches the caller as NaN and raises no type error
            // here.
            return arguments_detail::ScriptNumber(&v);
        case VALUE_INT32:
            return v.v32;
        case VALUE_INT64:
            return static_cast<double>(v.v64);
        default:
            arguments_detail::ReportType(args, index, "Number (ZoGR)");
            return 0.0;
    }
}

// Strings and objects fall to the error branch here, whereas ZoGetReal converts them.
float ZoGetFloat(const RValue* args, int32_t index) {
    const RValue& v = args[index];
    switch (v.Kind()) {
        case VALUE_REAL:
        case VALUE_BOOL:
            return static_cast<float>(v.val);
        case VALUE_INT32:
            return static_cast<float>(v.v32);
        case VALUE_INT64:
            // A float holds 24 significant bits, so large integers are rounded: 16777217 becomes
            // 16777216.
            return static_cast<float>(v.v64);
        default:
            arguments_detail::ReportType(args, index, "Number (ZoGF)");
            return 0.0f;
    }
}

// The threshold depends on the kind: a real 0.5 is false and 0.6 is true, integers must be above
// 0, so -1 is false, while a bool is true for any nonzero val.
bool ZoGetBool(const RValue* args, int32_t index) {
    const RValue& v = args[index];
    switch (v.Kind()) {
        case VALUE_REAL:
            return !(v.val <= 0.5);  // NaN counts as greater
        case VALUE_BOOL:
            return v.val != 0.0;
        case VALUE_INT32:
            return v.v32 > 0;
        case VALUE_INT64:
            return v.v64 > 0;
        default:
            arguments_detail::ReportType(args, index, "Number (ZoGB)");
            return false;
    }
}

int64_t ZoGetPtrOrInt(const RValue* args, int32_t index) {
    const RValue& v = args[index];
    switch (v.Kind()) {
        case VALUE_REAL:
            return Real_ToInt64(v.val);
        case VALUE_INT32:
            return v.v32;
        case VALUE_INT64:
            return v.v64;
        case VALUE_PTR:
            return static_cast<int64_t>(reinterpret_cast<intptr_t>(v.ptr));
        default:
            arguments_detail::ReportType(args, index, "Number or Pointer");
            // The fallback is -1 here, not 0 as in the other integer accessors.
            return -1;
    }
}

void* ZoGetPtr(const RValue* args, int32_t index) {
    const RValue& v = args[index];
    if (v.Kind() == VALUE_PTR) return v.ptr;
    arguments_detail::ReportType(args, index, "Pointer");
    return nullptr;
}

const char* ZoGetString(const RValue* args, int32_t index) {
    const RValue& v = args[index];
    switch (v.Kind()) {
        case VALUE_STRING:
            return RValue_GetString(&v);
        case VALUE_REAL:
        case VALUE_BOOL:
        case VALUE_INT32:
        case VALUE_INT64:
        case VALUE_OBJECT:
            // Each call prints anew, so reading the same number twice leaves two texts on the
            // stack until the scope ends.
            return arguments_detail::KeepText(RValue_PrintToNewText(&v));
        default:
            arguments_detail::ReportType(args, index, "String (ZoGS)");
            return nullptr;
    }
}
