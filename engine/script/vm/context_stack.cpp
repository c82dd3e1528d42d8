// The context stack, grown by doubling in the memory manager.
#include "script/vm/context_stack.h"

#include "base/memory_manager.h"
#include "script/value/script_object.h"

namespace context_stack_detail {
// Keeps object pointers in one array whose last used slot is the top; pushes double the array when
// it is full (1, 2, 4, 8 slots), and pops only lower the count, so the memory is kept for later
// pushes.
ZoObjectBase** g_ContextItems = nullptr;
int32_t g_ContextCount = 0;
int32_t g_ContextCapacity = 0;
}  // namespace context_stack_detail

void ContextStack_Push(ZoObjectBase* object) {
    using namespace context_stack_detail;
    if (!ScriptObjectModelEnabled) return;
    if (g_ContextCount == g_ContextCapacity) {
        int32_t grown = g_ContextCapacity == 0 ? 1 : g_ContextCapacity * 2;
        g_ContextItems = static_cast<ZoObjectBase**>(MemReAlloc(g_ContextItems, sizeof(ZoObjectBase*) * grown));
        g_ContextCapacity = grown;
    }
    g_ContextItems[g_ContextCount++] = object;
}

void ContextStack_Pop() {
    // Pushes do nothing while the script-object model is off, so the matching pop must tolerate an
    // empty stack.
    if (context_stack_detail::g_ContextCount > 0) context_stack_detail::g_ContextCount--;
}

ZoObjectBase* ContextStack_Top() {
    using namespace context_stack_detail;
    return g_ContextCount > 0 ? g_ContextItems[g_ContextCount - 1] : nullptr;
}

int32_t ContextStack_Count() { return context_stack_detail::g_ContextCount; }
