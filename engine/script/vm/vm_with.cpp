// `with` blocks of bytecode: `PushEnv` collects the instances a target names
// and starts the first pass, `PopEnv` moves to the next instance or ends the
// block. One or two instances keep their state in stack entries; three or
// more use an instance array.
#include "base/memory_manager.h"
#include "script/value/script_object.h"
#include "script/vm/runtime_error.h"
#include "script/vm/vm_host.h"
#include "script/vm/vm_ops.h"

namespace vm_with_detail {

// Instance designators of `with` targets.
constexpr int32_t kSelf = -1, kOther = -2, kAll = -3, kNoone = -4, kGlobal = -5, kSelfAlt = -6, kLocal = -7;

uint8_t* StackEnd(const VMExec* f) { return f->m_pStack + f->m_stackSize; }

uint8_t* Push8(uint8_t* sp, uint64_t v) {
    sp -= 8;
    VM_Store(sp, v);
    return sp;
}

// Open blocks an invocation may hold: code that opens blocks without end
// stops here instead of filling memory.
constexpr size_t kMaxOpenBlocks = 65536;

uint64_t Bits(const void* p) { return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(p)); }

// Pushes the saved pair and a sentinel form state; notes the shadow state.
uint8_t* OpenSentinel(VMExec* f, uint8_t* sp, CInstance* pending) {
    VMWithState s{0, f->m_pSelf, f->m_pOther, nullptr, nullptr, pending};
    sp = Push8(sp, Bits(f->m_pSelf));
    sp = Push8(sp, Bits(f->m_pOther));
    sp = Push8(sp, 0);
    if (pending != nullptr) sp = Push8(sp, Bits(pending));
    s.m_depth = StackEnd(f) - sp;
    f->m_with.push_back(s);
    return sp;
}

void SkipToPopEnv(VMExec* f, uint32_t word) { VM_Jump(f, f->m_currentOffset + 4 * VM_BranchOffset(word)); }

// The block's end: the state and the saved pair leave the stack.
uint8_t* Close(VMExec* f, uint8_t* sp, const VMWithState& s) {
    sp += s.m_pArray != nullptr ? 40 : s.m_pPending != nullptr ? 32 : 24;
    if (s.m_pArray != nullptr) MemFree(s.m_pArray);
    f->m_pSelf = s.m_pSavedSelf;
    f->m_pOther = s.m_pSavedOther;
    f->m_with.pop_back();
    return sp;
}

}  // namespace vm_with_detail

void VM_DropWithStates(VMExec* frame, int64_t depth) {
    while (!frame->m_with.empty() && frame->m_with.back().m_depth > depth) {
        if (frame->m_with.back().m_pArray != nullptr) MemFree(frame->m_with.back().m_pArray);
        frame->m_with.pop_back();
    }
}

VM_HANDLER(DoPushEnv) {
    using namespace vm_with_detail;
    (void)operand;
    VMExec* f = frame;
    if (f->m_with.size() >= kMaxOpenBlocks) {
        VM_ErrorInFrame(f, "PushEnv :: too many nested with blocks");
        return sp;
    }
    if ((word & 0x800000) != 0) {
        if (!VM_CanPop(f, sp, 16)) return sp;
        RValue v = VM_Load<RValue>(sp);
        sp += 16;
        // Only a game instance can be the self of the body.
        CInstance* object = (v.Kind() == VALUE_OBJECT && v.pObj != nullptr) ? g_VMHost.instanceOf(v.pObj) : nullptr;
        if (object == nullptr) {
            RValue_Release(&v);
            VM_ErrorInFrame(f, "FOo");
            return sp;
        }
        RValue_Release(&v);
        sp = OpenSentinel(f, sp, nullptr);
        f->m_pOther = f->m_pSelf;
        f->m_pSelf = object;
        return sp;
    }
    if (!VM_CanPop(f, sp, 4)) return sp;
    const int32_t target = VM_Load<int32_t>(sp);
    sp += 4;
    if (target == kLocal || target == kGlobal) {
        VM_ErrorInFrame(f, target == kLocal ? "Cannot use local in with statement" : "Cannot use global in with statement");
        return sp;
    }
    CInstance* self = f->m_pSelf;
    CInstance* other = f->m_pOther;
    if (target == kSelf || target == kSelfAlt) {
        sp = OpenSentinel(f, sp, nullptr);
        f->m_pOther = self;
        return sp;
    }
    if (target == kOther) {
        sp = OpenSentinel(f, sp, nullptr);
        f->m_pSelf = other;
        f->m_pOther = self;
        return sp;
    }
    CInstance** array = nullptr;
    const int32_t count = (target == kNoone || (target < 0 && target != kAll)) ? 0 : g_VMHost.collectTargets(target, &array);
    if (count <= 0) {
        if (array != nullptr) MemFree(array);
        sp = OpenSentinel(f, sp, nullptr);
        SkipToPopEnv(f, word);
        return sp;
    }
    if (count <= 2) {
        // The collection order: the first instance now, the second after it.
        CInstance* first = array[1];
        CInstance* second = count == 2 ? array[2] : nullptr;
        if (array != nullptr) MemFree(array);
        sp = OpenSentinel(f, sp, second);
        f->m_pSelf = first;
        f->m_pOther = self;
        return sp;
    }
    VMWithState state{0, self, other, array, array + count, nullptr};
    sp = Push8(sp, Bits(self));
    sp = Push8(sp, Bits(other));
    sp = Push8(sp, Bits(array));
    sp = Push8(sp, Bits(array + count));
    sp = Push8(sp, ~0ull);
    state.m_depth = StackEnd(f) - sp;
    f->m_with.push_back(state);
    f->m_pSelf = array[count];
    f->m_pOther = self;
    return sp;
}

VM_HANDLER(DoPopEnv) {
    using namespace vm_with_detail;
    (void)operand;
    VMExec* f = frame;
    if (f->m_with.empty() || f->m_with.back().m_depth != StackEnd(f) - sp) {
        VM_ErrorInFrame(f, "PopEnv :: no with block is open here");
        return sp;
    }
    VMWithState& s = f->m_with.back();
    if (((word >> 16) & 0xFF) == 0xF0) return Close(f, sp, s);  // break out of the block
    if (s.m_pArray != nullptr) {
        --s.m_pCursor;
        CInstance* next = *s.m_pCursor;
        if (next == nullptr) return Close(f, sp, s);
        VM_Store(sp + 8, Bits(s.m_pCursor));
        f->m_pSelf = next;
        VM_Jump(f, f->m_currentOffset + 4 * VM_BranchOffset(word));
        return sp;
    }
    if (s.m_pPending != nullptr) {
        f->m_pSelf = s.m_pPending;
        s.m_pPending = nullptr;
        sp += 8;
        s.m_depth = StackEnd(f) - sp;
        VM_Jump(f, f->m_currentOffset + 4 * VM_BranchOffset(word));
        return sp;
    }
    return Close(f, sp, s);
}
