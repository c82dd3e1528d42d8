// The interpreter entry, its two loops, and the stack services the
// operations share (room, growth, underflow checks, runtime errors).
#include "script/vm/vm_exec.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "base/cell_pool.h"
#include "base/console.h"
#include "base/memory_manager.h"
#include "script/value/script_object.h"
#include "script/vm/script_arguments.h"
#include "script/vm/code.h"
#include "script/vm/runtime_error.h"
#include "script/vm/vm_debug.h"
#include "script/vm/vm_host.h"
#include "script/vm/vm_ops.h"
#include "script/vm/context_stack.h"

// Runs verified bytecode on a stack that grows towards lower addresses. VM::Exec builds a frame
// with the arguments and first call record at the high end of the block, links it to the running
// frame and picks the plain or debug loop. Run passes sp to a handler and takes back the new one,
// until the code ends, the frame aborts or an exception is meant for another frame. It then
// delivers the result and frees the stack. VM_GrowStack may move the block, so callers must go on
// with the pointer it returns. Exec restores the global argument list and current frame
// afterwards.
VMExec* g_pCurrentExec = nullptr;
// Carries a thrown value between frames: only the frame named by m_pTarget resumes, and other
// frames unwind while m_pending is set.
VMPendingException g_VMException;

namespace vm_exec_detail {

uint8_t* StackEnd(const VMExec* f) { return f->m_pStack + f->m_stackSize; }

// The flag must tell where the block came from, since pool cells and heap blocks are returned
// differently.
void FreeBlock(uint8_t* block, bool fromPool) {
    if (block == nullptr) return;
    if (fromPool) VMStackPool.FreeCell(block);
    else MemFree(block);
}

// The chain depth the stepping test compares: (call depth + 1) over the frames.
int32_t ChainDepth(const VMExec* f) {
    int32_t depth = 0;
    // A frame in two nested calls whose parent has none gives 3 + 1 = 4, so calls inside a frame
    // and calls to new frames count alike.
    for (; f != nullptr; f = f->m_pParent) depth += f->m_callDepth + 1;
    return depth;
}

bool StepBreakWanted(VMExec* f) {
    if (!g_VMHost.debuggerActive() || g_VMStep.m_mode < 0) return false;
    const int32_t* entry = VM_FindLineEntry(f->m_pLineTable, f->m_pc);
    const int32_t line = VM_FindSourceLine(entry, f->m_pSource, nullptr);
    if (f->m_pSource == nullptr) return false;
    // Still on the line where the step began, so the remaining instructions of that line run
    // without a pause.
    if (f->m_pSource == g_VMStep.m_pSource && line == g_VMStep.m_line) return false;
    const int32_t depth = ChainDepth(f);
    if (g_VMStep.m_mode == 0) return true;
    // Leaving a text needs both a different source and a depth no greater than the saved one. With
    // 3 saved, a callee at depth 4 runs on, while a caller at depth 2 pauses.
    if (g_VMStep.m_mode == 2) return f->m_pSource != g_VMStep.m_pSource && depth <= g_VMStep.m_depth;
    return depth <= g_VMStep.m_depth;
}

// One loop for both forms: the debug form dispatches by opcode and runs the
// stepping test before each instruction.
template <bool Debug>
void Run(VMExec* f, RValue* result, bool freeLocals) {
    g_pCurrentExec = f;
    const int32_t savedArgCount = g_ArgumentCount;
    uint8_t* sp = f->m_pStackBase;
    for (;;) {
        while (!f->m_aborted && !(g_VMException.m_pending && g_VMException.m_pTarget != f) && f->m_pc < f->m_codeSize) {
            // The distance from the block's start to sp is the free space. Checking it before each
            // instruction gives handlers VM_STACK_HEADROOM bytes to push into; larger pushes go
            // through VM_Reserve.
            if (sp - f->m_pStack < VM_STACK_HEADROOM) {
                uint8_t* grown = VM_GrowStack(f, sp, VM_STACK_HEADROOM);
                // VM_GrowStack has already aborted the frame, so leaving the inner loop leads into
                // the unwinding below.
                if (grown == nullptr) break;
                sp = grown;
            }
            // Errors report this offset, because m_pc moves past the instruction before its
            // handler runs.
            f->m_currentOffset = f->m_pc;
            uint32_t word = VM_Load<uint32_t>(f->m_pCode + f->m_pc);
            const uint8_t* operand = f->m_pCode + f->m_pc + 4;
            VMHandler handler;
            if constexpr (Debug) {
                if (g_VMStep.m_breakRequest || StepBreakWanted(f)) {
                    g_VMStep.m_breakRequest = false;
                    // Clearing the mode makes a step pause once; the debugger has to set it again
                    // for the next one.
                    g_VMStep.m_mode = -1;
                    word = VM_WORD_STEP_BREAK;
                }
                // The next index always moves past the current instruction; a
                // pause runs that instruction itself.
                handler = g_VMOpTable[VM_Opcode(word)];
                f->m_pc += word == VM_WORD_STEP_BREAK ? 4 : VM_InstructionSize(word);
                f->m_nextIndex++;
            } else {
                // The handler table has one entry per instruction, so m_nextIndex and m_pc must
                // advance together; jumps bring them back in line through the offset map.
                handler = f->m_pHandlers[f->m_nextIndex++];
                // A breakpoint written after the buffer was prepared.
                if (VM_IsBreakWord(word)) handler = g_VMOpTable[VM_OP_BREAK];
                f->m_pc += VM_InstructionSize(word);
            }
            // m_pc already points at the next instruction, so a jump handler only has to overwrite
            // it.
            sp = handler(word, sp, operand, f);
            if constexpr (Debug) g_pCurrentExec = f;
            if (f->m_aborted) break;
            if (g_VMException.m_pending) {
                VMPendingException& e = g_VMException;
                if (e.m_pTarget != f) break;
                uint8_t* resume = e.m_pResumeSp;
                // The resume point needs 16 bytes below it for the thrown value and may not lie
                // above the stack base.
                if (resume == nullptr || resume - 16 < f->m_pStack || resume > f->m_pStackBase) {
                    VM_ErrorInFrame(f, "exception resumes outside the interpreter stack");
                    break;
                }
                sp = resume - 16;
                VM_Store(sp, e.m_value);
                // The value now belongs to the stack; resetting the global copy keeps it from
                // being released twice.
                e.m_value = RValue_MakeUndefined();
                e.m_pending = false;
            }
        }
        // A fault, an exception for another frame or the end of a nested
        // call's code: leave the nested calls.
        const bool unwinding = f->m_aborted || g_VMException.m_pending;
        if (f->m_callDepth > 0) {
            sp = VM_PopCallRecord(f, sp);
            if (unwinding) {
                // With m_aborted set the inner loop ends at once, so each further pass of the
                // outer loop just pops another call record until none is left.
                f->m_aborted = true;
                continue;
            }
            // A nested call that reaches the end of its code without returning leaves 0.0 as its
            // value, and the calling code continues.
            sp -= 16;
            VM_Store(sp, RValue_MakeReal(0.0));
            continue;
        }
        break;
    }
    g_ArgumentCount = savedArgCount;
    VM_DropWithStates(f, -1);
    // A value is delivered by Ret, or at the end of code whose every path ends with a variable on top.
    const bool deliver = f->m_end == 1 || (f->m_end == 0 && f->m_pBuffer != nullptr && f->m_pBuffer->m_endsWithValue);
    if (!f->m_aborted && deliver && result != nullptr && sp + 16 <= f->m_pStackBase) {
        RValue value = VM_Load<RValue>(sp);
        const uint32_t kind = value.Kind();
        // An unknown kind is replaced by undefined, so a malformed value does not reach the
        // caller.
        if (kind > VALUE_ITERATOR && kind != VALUE_UNSET) value = RValue_MakeUndefined();
        // The old result is released first, then the value moves over without a new reference,
        // since the stack holding it is about to go.
        RValue_Release(result);
        *result = value;
    }
    // The arguments of the invocation hold references of their own.
    for (int32_t i = 0; i < f->m_argCount; ++i) {
        // Read through m_pArgs, which follows the block when it grows. This has to happen before
        // the block is freed below.
        RValue* arg = f->m_pArgs + i;
        RValue v = VM_Load<RValue>(reinterpret_cast<uint8_t*>(arg));
        RValue_Release(&v);
        VM_Store(reinterpret_cast<uint8_t*>(arg), v);
    }
    // Handlers left by the outermost call (a return from inside a try statement).
    if (f->m_pStack != nullptr && f->m_pStackBase != nullptr && f->m_pStackBase + sizeof(VMCallRecord) <= f->m_pStack + f->m_stackSize) {
        VMCallRecord record = VM_Load<VMCallRecord>(f->m_pStackBase);
        if (record.m_pHandlerBlock != nullptr) g_VMObjectHooks.freeHandlerList(record.m_pHandlerBlock);
        record.m_pHandlerBlock = nullptr;
        VM_Store(f->m_pStackBase, record);
    }
    FreeBlock(f->m_pStack, f->m_stackFromPool);
    f->m_pStack = nullptr;
    // Locals supplied by the caller are left alone; the plain loop frees the frame's own ones
    // whatever freeLocals says.
    if ((freeLocals || !Debug) && f->m_localsOwnedByCaller == 0 && f->m_pLocals != nullptr) FreeObject(f->m_pLocals);
    if (f->m_localsOwnedByCaller == 0) f->m_pLocals = nullptr;
}

}  // namespace vm_exec_detail

void VM_RunLoop(VMExec* frame, RValue* result) { vm_exec_detail::Run<false>(frame, result, true); }

void VM_RunLoopDebug(VMExec* frame, RValue* result, bool freeLocals) {
    vm_exec_detail::Run<true>(frame, result, freeLocals);
}

ZoObjectBase* VM_CreateLocalsObject(int32_t slots) {
    // A negative count becomes 0 before the unsigned cast, which would turn -1 into 4294967295.
    ZoObjectBase* locals = AllocateObject(static_cast<uint32_t>(std::max(slots, 0)), VALUE_UNSET, true);
    locals->m_class = "Locals";
    locals->m_pNextScope = nullptr;
    return locals;
}

void VM_ErrorInFrame(VMExec* frame, const char* format, ...) {
    char text[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    // Set before the report, so the loop stops if VM_Error returns. Text beyond the 1024-byte
    // buffer is cut off.
    if (frame != nullptr) frame->m_aborted = true;
    VM_Error("%s", text);
}

bool VM_CanPop(VMExec* frame, const uint8_t* sp, int64_t bytes) {
    // Entries lie between sp and m_pStackBase: with sp 32 bytes below the base, 32 bytes can be
    // popped but not 33. On failure the frame is aborted and the handler should return without
    // touching the stack.
    if (bytes >= 0 && sp + bytes <= frame->m_pStackBase) return true;
    VM_ErrorInFrame(frame, "%s :: Stack underflow at byte %d", frame->m_pName != nullptr ? frame->m_pName : "",
                    frame->m_currentOffset);
    return false;
}

// Makes room for the given bytes and still keeps the headroom. The result replaces sp; null means
// overflow, already reported.
uint8_t* VM_Reserve(VMExec* frame, uint8_t* sp, int64_t bytes) {
    if (sp - frame->m_pStack >= bytes + VM_STACK_HEADROOM) return sp;
    return VM_GrowStack(frame, sp, bytes + VM_STACK_HEADROOM);
}

uint8_t* VM_GrowStack(VMExec* f, uint8_t* sp, int64_t bytes) {
    // Steps of 16384 bytes, or half the stack once it is large, so that deep
    // recursion does not copy the stack over and over.
    const int64_t half = f->m_stackSize / 2 / VM_STACK_GROWTH * VM_STACK_GROWTH;
    const int64_t needed = (bytes + VM_STACK_GROWTH - 1) / VM_STACK_GROWTH * VM_STACK_GROWTH;
    // The largest of the three wins. A stack of 65536 bytes asked for 1000 more grows by half,
    // 32768; asked for 40000, it grows by 49152, the request rounded up to whole steps.
    int64_t step = std::max<int64_t>({VM_STACK_GROWTH, half, needed});
    // Near the limit the step shrinks to what is left, provided the rounded request still fits.
    if (f->m_stackSize + step > VM_STACK_LIMIT && f->m_stackSize + needed <= VM_STACK_LIMIT)
        step = VM_STACK_LIMIT - f->m_stackSize;
    const int64_t newSize = f->m_stackSize + step;
    if (newSize > VM_STACK_LIMIT || step < bytes) {
        VM_ErrorInFrame(f, "%s :: Stack overflow (the interpreter stack may not pass %lld bytes)",
                        f->m_pName != nullptr ? f->m_pName : "", static_cast<long long>(VM_STACK_LIMIT));
        return nullptr;
    }
    auto* block = static_cast<uint8_t*>(MemAlloc(static_cast<uint64_t>(newSize)));
    uint8_t* oldBlock = f->m_pStack;
    uint8_t* oldEnd = oldBlock + f->m_stackSize;
    // The old contents go to the high end of the new block, so the added space lies below them,
    // where the stack grows.
    std::memcpy(block + step, oldBlock, static_cast<size_t>(f->m_stackSize));
    uint8_t* newEnd = block + newSize;
    // Pointers keep their distance from the end: an sp 100 bytes below the old end lands 100 below
    // the new one. Pointers outside the old block are returned unchanged.
    auto rebase = [&](uint8_t* p) { return (p >= oldBlock && p <= oldEnd) ? newEnd - (oldEnd - p) : p; };
    sp = rebase(sp);
    f->m_pStackBase = rebase(f->m_pStackBase);
    auto* args = reinterpret_cast<uint8_t*>(f->m_pArgs);
    if (args >= oldBlock && args <= oldEnd) f->m_pArgs = reinterpret_cast<RValue*>(rebase(args));
    auto* list = reinterpret_cast<uint8_t*>(g_ArgumentList);
    // The global list may belong to memory other than this stack, so it is moved only when it
    // points into the old block.
    if (list >= oldBlock && list <= oldEnd) g_ArgumentList = reinterpret_cast<RValue*>(rebase(list));
    if (g_VMException.m_pending && g_VMException.m_pTarget == f) g_VMException.m_pResumeSp = rebase(g_VMException.m_pResumeSp);
    // Must come before m_stackFromPool is cleared, because the flag still describes the old block
    // here.
    vm_exec_detail::FreeBlock(oldBlock, f->m_stackFromPool);
    f->m_pStack = block;
    f->m_stackFromPool = false;
    f->m_stackSize = static_cast<int32_t>(newSize);
    return sp;
}

void VM_Enter(VMExec* frame, VMBuffer* buffer, int32_t pc) {
    frame->m_pBuffer = buffer;
    frame->m_pCode = buffer->m_pCode;
    frame->m_codeSize = buffer->m_size;
    frame->m_pHandlers = buffer->m_pHandlers;
    frame->m_pOffsetMap = buffer->m_pOffsetMap;
    frame->m_pc = pc;
    // The map is indexed by 4-byte words: pc 12 reads entry 3, the index of the instruction
    // starting there.
    frame->m_nextIndex = buffer->m_pOffsetMap != nullptr ? buffer->m_pOffsetMap[pc / 4] : 0;
}

void VM_Jump(VMExec* frame, int32_t offset) {
    // Both positions change together; with m_pc alone, the plain loop would run the handler of
    // another instruction.
    frame->m_pc = offset;
    frame->m_nextIndex = frame->m_pOffsetMap != nullptr ? frame->m_pOffsetMap[offset / 4] : 0;
}

uint8_t* VM_DoEnd(uint32_t, uint8_t* sp, const uint8_t*, VMExec*) { return sp; }

void VM::Exec(CCode* code, CInstance* self, CInstance* other, RValue* result, ZoObjectBase* locals, int32_t argc,
              RValue* args, ZoObjectBase* argumentsObject) {
    if (code == nullptr || code->m_pVM == nullptr || code->m_pVM->m_size <= 0) return;
    VMBuffer* buffer = code->m_pVM;
    const char* name = code->m_pName != nullptr ? code->m_pName : "<code>";
    // Checked before anything is allocated or linked, so a refusal has nothing to undo.
    if (!VM_Verify(buffer, code->m_startOffset)) {
        VM_Error("%s :: bytecode refused: %s", name, buffer->m_refusal.c_str());
        return;
    }
    if (g_VMTrace && g_pDebugConsole != nullptr) g_pDebugConsole->Output("script = %s\n", name);
    if (argc < 0 || args == nullptr) argc = 0;

    VMExec frame;
    // The arguments, the 16 bytes above them and the first call record must
    // fit with room to spare; a larger call gets a block of its own.
    const int64_t needed = 16ll * argc + 16 + static_cast<int64_t>(sizeof(VMCallRecord)) + VM_STACK_HEADROOM;
    if (needed <= VM_STACK_SIZE) {
        frame.m_pStack = static_cast<uint8_t*>(VMStackPool.AllocCell());
        frame.m_stackSize = VM_STACK_SIZE;
        frame.m_stackFromPool = true;
    }
    // Reached when the call is too large for a pool cell and also when the pool returned none.
    if (frame.m_pStack == nullptr) {
        if (needed + VM_STACK_SIZE > VM_STACK_LIMIT) {
            VM_Error("%s :: too many arguments (%d) for the interpreter stack", name, argc);
            return;
        }
        // Rounds the need up to whole VM_STACK_SIZE units and adds one more as working space.
        frame.m_stackSize = static_cast<int32_t>((needed + 2 * VM_STACK_SIZE - 1) / VM_STACK_SIZE * VM_STACK_SIZE);
        frame.m_pStack = static_cast<uint8_t*>(MemAlloc(static_cast<uint64_t>(frame.m_stackSize)));
        frame.m_stackFromPool = false;
    }
    uint8_t* end = frame.m_pStack + frame.m_stackSize;
    // With three arguments the area starts 64 bytes below the end: 48 for the values and 16 left
    // free above them.
    uint8_t* argArea = end - 16 - 16ll * argc;
    // The invocation holds its own references to the arguments.
    for (int32_t i = 0; i < argc; ++i) {
        RValue copy;
        copy.CopyFrom(args[i]);
        VM_Store(argArea + 16 * i, copy);
    }
    uint8_t* recordAt = argArea - sizeof(VMCallRecord);
    VMCallRecord record{};
    record.m_stackBase = -1;
    VM_Store(recordAt, record);

    RValue* savedList = g_ArgumentList;
    const int32_t savedCount = g_ArgumentCount;
    g_ArgumentList = reinterpret_cast<RValue*>(argArea);
    g_ArgumentCount = argc;

    frame.m_pArgs = reinterpret_cast<RValue*>(argArea);
    frame.m_argCount = argc;
    frame.m_pStackBase = recordAt;
    frame.m_pSelf = self;
    frame.m_pOther = other;
    frame.m_pName = name;
    frame.m_pLineTable = code->m_pLineTable;
    frame.m_pSource = code->m_pSource;
    frame.m_callDepth = 0;
    VM_Enter(&frame, buffer, code->m_startOffset);
    VMExec* parent = g_pCurrentExec;
    // The frame is a local variable, so both links to it have to be undone before this function
    // returns.
    frame.m_pParent = parent;
    if (parent != nullptr) parent->m_pChild = &frame;
    g_pCurrentExec = &frame;

    if (locals != nullptr) {
        frame.m_pLocals = locals;
        frame.m_localsOwnedByCaller = 1;
    } else {
        // The larger count is used, so the slots cover both the host's number of locals and the
        // code's own.
        frame.m_pLocals = VM_CreateLocalsObject(std::max(g_VMHost.localCount(), code->m_locals));
        frame.m_localsOwnedByCaller = 0;
    }
    if (ScriptObjectModelEnabled && frame.m_pLocals != nullptr) {
        ContextStack_Push(frame.m_pLocals);
        RValue* slot0 = frame.m_pLocals->SlotCell(0);
        // The previous content is released before the slot is overwritten; no reference to the
        // arguments object is added here.
        RValue_Release(slot0);
        slot0->pObj = argumentsObject;
        slot0->flags = 5;
        slot0->kind = VALUE_OBJECT;
        ContextStack_Pop();
    }

    // Chosen once on entry, so a debugger that becomes active later does not switch this frame to
    // the debug loop.
    if (g_VMHost.debuggerActive()) VM_RunLoopDebug(&frame, result, true);
    else VM_RunLoop(&frame, result);

    g_pCurrentExec = parent;
    if (parent != nullptr) parent->m_pChild = nullptr;
    // The calling script may still be running, so it has to find its own argument list and count
    // again.
    g_ArgumentList = savedList;
    g_ArgumentCount = savedCount;
}
