// Watches and breakpoint conditions: bytecode that the IDE compiled, sent
// with tables of the variable and function names it uses. The names are
// resolved into the code, the code is checked by the interpreter's verifier
// like any bytecode from outside, and it runs in a frame of its own with the
// paused frame's self, other and locals. Errors are not shown: the result
// is then the text "Unable to evaluate".
#include <cstring>
#include <string>
#include <vector>

#include "net/debug_commands.h"
#include "net/debug_hooks.h"
#include "net/debug_packet.h"
#include "script/value/script_object.h"
#include "script/vm/builtin_functions.h"
#include "script/vm/code.h"
#include "script/vm/runtime_error.h"
#include "script/vm/variable_names.h"
#include "script/vm/vm_buffer.h"
#include "script/vm/vm_debug.h"
#include "script/vm/vm_exec.h"

namespace debug_watches_detail {

constexpr uint32_t kEndMark = 0xC0070000u;
constexpr int32_t kScopeGlobal = -5;
constexpr int32_t kScopeLocal = -7;

// One compiled expression with its names resolved into the code.
struct Expression {
    std::vector<uint8_t> code;
    std::vector<std::string> strings;
    bool usable = true;  // false when a table names a place outside the code
};

// The 4-byte word at byte `at` of the code, or null when it is not a whole
// aligned word inside it.
uint8_t* WordAt(Expression& e, int64_t at) {
    if (at < 0 || at % 4 != 0 || at + 4 > static_cast<int64_t>(e.code.size())) return nullptr;
    return e.code.data() + at;
}

uint32_t Load(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}
void Store(uint8_t* p, uint32_t v) { std::memcpy(p, &v, 4); }

int32_t VariableId(const std::string& name, int32_t scope) {
    const int32_t kind = scope == kScopeGlobal ? 0 : scope == kScopeLocal ? 2 : 3;
    const int32_t id = Variable_FindByName(name.c_str(), kind);
    return id >= 0 ? id : Variable_FindOrAddUser(name.c_str());
}

// Reads one expression; false when its fields run past the request.
bool ReadExpression(DebugReader& r, Expression& e) {
    std::string text;
    if (!r.String(&text)) return false;  // its name is not used further
    const uint32_t length = r.U32();
    const uint8_t* code = r.Bytes(length);
    if (code == nullptr) return false;
    e.code.assign(code, code + length);
    const uint32_t variables = r.U32();
    if (!r.Ok() || variables > r.Remaining() / 8) return false;
    for (uint32_t v = 0; v < variables; ++v) {
        if (!r.String(&text)) return false;
        const uint32_t k = r.U32();
        if (!r.Ok() || k > r.Remaining() / 8) return false;
        for (uint32_t j = 0; j < k; ++j) {
            const int32_t scope = r.S32();
            const uint32_t offset = r.U32();
            uint8_t* word = WordAt(e, static_cast<int64_t>(offset) + 4);
            if (word == nullptr) {
                e.usable = false;
                continue;
            }
            const uint32_t id = static_cast<uint32_t>(VariableId(text, scope));
            Store(word, (Load(word) & 0xF0000000u) | (id & 0x0FFFFFFFu));
        }
    }
    const uint32_t functions = r.U32();
    if (!r.Ok() || functions > r.Remaining() / 8) return false;
    for (uint32_t f = 0; f < functions; ++f) {
        if (!r.String(&text)) return false;
        const uint32_t k = r.U32();
        if (!r.Ok() || k > r.Remaining() / 4) return false;
        int32_t index = -1;
        Function_Find(text.c_str(), &index);
        for (uint32_t j = 0; j < k; ++j) {
            uint8_t* word = WordAt(e, static_cast<int64_t>(r.U32()) + 4);
            if (word == nullptr) e.usable = false;
            else Store(word, static_cast<uint32_t>(index));
        }
    }
    const uint32_t strings = r.U32();
    if (!r.Ok() || strings > r.Remaining() / 4) return false;
    e.strings.resize(strings);
    for (uint32_t s = 0; s < strings; ++s)
        if (!r.String(&e.strings[s])) return false;
    const uint32_t marks = r.U32();
    if (!r.Ok() || marks > r.Remaining() / 4) return false;
    for (uint32_t m = 0; m < marks; ++m) {
        uint8_t* word = WordAt(e, static_cast<int64_t>(r.U32()) - 4);
        if (word == nullptr) e.usable = false;
        else Store(word, kEndMark);
    }
    return r.Ok();
}

void SetUnableToEvaluate(RValue* result) {
    RValue_Release(result);
    RValue_InitString(result, "Unable to evaluate");
}

// Runs a resolved expression into result (released first); false when it
// could not be evaluated.
bool Run(const Expression& e, RValue* result) {
    RValue_Release(result);
    result->v64 = 0;
    result->flags = 0;
    result->kind = VALUE_UNSET;
    if (!e.usable || e.code.empty()) {
        SetUnableToEvaluate(result);
        return false;
    }
    std::vector<const char*> strings;
    for (const std::string& s : e.strings) strings.push_back(s.c_str());

    auto* bytes = new uint8_t[e.code.size()];
    std::memcpy(bytes, e.code.data(), e.code.size());
    CCode code;
    code.m_pVM = new VMBuffer(bytes, static_cast<int32_t>(e.code.size()), true);
    code.m_pName = "watch";
    code.m_notListed = 1;

    VMExec* current = g_pCurrentExec;
    CInstance* self = current != nullptr ? current->m_pSelf : g_DebugLinkHooks.watchInstance();
    CInstance* other = current != nullptr ? current->m_pOther : self;
    ZoObjectBase* locals = current != nullptr ? current->m_pLocals : nullptr;
    // The run writes its (absent) arguments object into slot 0 of the locals
    // it is given; the paused frame keeps its own.
    RValue savedSlot0{};
    const bool keepSlot0 = ScriptObjectModelEnabled && locals != nullptr;
    if (keepSlot0) savedSlot0 = *locals->SlotCell(0);

    const bool savedQuiet = g_Error.quietMode, savedFlag = g_Error.flag;
    const VMStepState savedStep = g_VMStep;
    const char* const* savedStrings = g_VMExpressionStrings;
    const int32_t savedStringCount = g_VMExpressionStringCount;
    g_Error.quietMode = true;
    g_Error.flag = false;
    g_VMStep.m_mode = -1;
    g_VMStep.m_breakRequest = false;
    g_VMExpressionStrings = strings.data();
    g_VMExpressionStringCount = static_cast<int32_t>(strings.size());

    VM::Exec(&code, self, other, result, locals, 0, nullptr, nullptr);
    const bool failed = g_Error.flag;

    g_VMExpressionStrings = savedStrings;
    g_VMExpressionStringCount = savedStringCount;
    g_VMStep = savedStep;
    g_Error.quietMode = savedQuiet;
    g_Error.flag = savedFlag;
    g_pCurrentExec = current;
    if (keepSlot0) *locals->SlotCell(0) = savedSlot0;
    if (failed) SetUnableToEvaluate(result);
    return !failed;
}

// The number a condition's value stands for.
double AsReal(const RValue& v) {
    switch (v.Kind()) {
        case VALUE_REAL:
        case VALUE_BOOL: return v.val;
        case VALUE_INT32: return v.v32;
        case VALUE_INT64: return static_cast<double>(v.v64);
        default: return 0.0;
    }
}

}  // namespace debug_watches_detail

using namespace debug_watches_detail;

void Debug_ReadWatches(DebugReader& request, DebugWriter& reply) {
    const uint32_t n = request.U32();
    if (!request.Ok() || n > request.Remaining() / 24) {
        request.Fail();
        return;
    }
    reply.U32(n);
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t id = request.U32();
        Expression e;
        if (!ReadExpression(request, e)) {
            request.Fail();
            return;
        }
        RValue result = RValue_MakeReal(0.0);
        Run(e, &result);
        reply.U32(id);
        Debug_WriteValue(reply, result);
        RValue_Release(&result);
    }
}

bool Debug_EvaluateExpressions(const uint8_t* data, uint32_t length, double* value) {
    *value = 0.0;
    DebugReader request(data, length);
    Expression e;
    if (data == nullptr || !ReadExpression(request, e) || !e.usable) return false;
    RValue result = RValue_MakeReal(0.0);
    const bool evaluated = Run(e, &result);
    *value = AsReal(result);
    RValue_Release(&result);
    return evaluated;
}
