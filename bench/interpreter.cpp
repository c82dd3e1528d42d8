// The bytecode interpreter against compiled code doing the same work: a loop
// that sums 1..1000 in local variables, as bytecode run by VM::Exec and as
// the value operators that compiled game code calls. Also a nested script
// call per iteration.
#include <benchmark/benchmark.h>

#include <cstring>

#include "base/memory_manager.h"
#include "script/value/rvalue.h"
#include "script/vm/code.h"
#include "script/vm/vm_exec.h"
#include "script/vm/vm_host.h"

namespace {

// Packs one instruction: op in bits 24-31, t2 in 20-23, t1 in 16-19 and a 16-bit field below. Only
// low16 is masked, so a type above 15 would spill into its neighbour.
uint32_t Word(uint32_t op, uint32_t t1 = 0, uint32_t t2 = 0, uint32_t low16 = 0) {
    return (op << 24) | (t2 << 20) | (t1 << 16) | (low16 & 0xFFFF);
}

// Appends instructions to a buffer it allocates but does not free: the finished buffer is handed
// to a CCode through m_pVM.
struct Writer {
    VMWriteBuffer* b = new VMWriteBuffer(256);
    void W(uint32_t w) { b->Write32(w); }
    void W(uint32_t w, uint32_t operand) {
        b->Write32(w | VM_WORD_HAS_OPERAND);
        b->Write32(operand);
    }
    void D(double d) {
        uint64_t bits;
        std::memcpy(&bits, &d, 8);
        b->Write32(Word(VM_OP_PUSH, VM_T_DOUBLE) | VM_WORD_HAS_OPERAND);
        b->Write64(bits);
    }
    void PopLocal(int32_t id) {
        W(Word(VM_OP_POP, VM_T_VARIABLE, VM_T_VARIABLE, static_cast<uint16_t>(-7)), static_cast<uint32_t>(id) | 0xA0000000u);
    }
    int32_t Here() const { return b->m_cursor; }
    // The offset counts 4-byte words from the branch instruction itself, so Here() has to be read
    // before the word is written. The mask keeps a negative offset to 23 bits, clear of the
    // opcode: -22 becomes 0x7FFFEA.
    void Branch(uint32_t op, int32_t target) {
        W((op << 24) | (static_cast<uint32_t>((target - Here()) / 4) & 0x7FFFFF));
    }
};

// sum = 0; i = 1000; while (i > 0) { sum += i; i -= 1 } (optionally calling script 0 each pass)
CCode* Loop(bool call) {
    Writer w;
    w.D(0);
    w.W(Word(VM_OP_CONV, VM_T_DOUBLE, VM_T_VARIABLE));
    w.PopLocal(100000);
    w.D(1000);
    w.W(Word(VM_OP_CONV, VM_T_DOUBLE, VM_T_VARIABLE));
    w.PopLocal(100001);
    const int32_t test = w.Here();
    w.W(Word(VM_OP_PUSHLOCAL, VM_T_VARIABLE), 100001);
    w.D(0);
    w.W(Word(VM_OP_CMP, VM_T_DOUBLE, VM_T_VARIABLE, 6 << 8));
    const int32_t exitBranch = w.Here();
    // Written with offset 0 as a placeholder, since the loop's end is not known yet; the word is
    // replaced once `done` is.
    w.W(Word(VM_OP_BF));
    w.W(Word(VM_OP_PUSHLOCAL, VM_T_VARIABLE), 100000);
    w.W(Word(VM_OP_PUSHLOCAL, VM_T_VARIABLE), 100001);
    w.W(Word(VM_OP_ADD, VM_T_VARIABLE, VM_T_VARIABLE));
    w.PopLocal(100000);
    if (call) {
        w.W(Word(VM_OP_CALL, VM_T_INT32), 100000);
        // Drops the script's return value, which would otherwise pile up on the stack with each
        // pass.
        w.W(Word(VM_OP_POPNULL, VM_T_VARIABLE));
    }
    w.W(Word(VM_OP_PUSHLOCAL, VM_T_VARIABLE), 100001);
    w.D(1);
    w.W(Word(VM_OP_SUB, VM_T_DOUBLE, VM_T_VARIABLE));
    w.PopLocal(100001);
    w.Branch(VM_OP_B, test);
    const int32_t done = w.Here();
    w.W(Word(VM_OP_PUSHLOCAL, VM_T_VARIABLE), 100000);
    w.W(Word(VM_OP_RET, VM_T_VARIABLE));
    // Fills in the exit branch, counted from its own position like Branch does. Without the call,
    // the branch sits at byte 72 and the loop ends at byte 140, giving 17 words; the call adds 12
    // bytes and makes it 20.
    uint32_t patched = Word(VM_OP_BF) | (static_cast<uint32_t>((done - exitBranch) / 4) & 0x7FFFFF);
    std::memcpy(w.b->m_pCode + exitBranch, &patched, 4);
    w.b->Finish();
    auto* code = new CCode();
    code->m_pVM = w.b;
    code->m_pName = "bench_loop";
    code->m_locals = 2;
    return code;
}

CCode* g_empty = nullptr;

// Script lookup for the nested call. The outputs are filled for any index, but only index 0 is
// reported as found.
bool OneScript(int32_t index, CCode** code, const char** name) {
    *code = g_empty;
    *name = "bench_empty";
    return index == 0;
}

// The library may enter a benchmark several times while it settles the iteration count, so each
// entry builds its own code and takes it down again.
void Interpreted(benchmark::State& state, bool call) {
    VM_Init();
    if (call) {
        Writer w;
        w.D(1);
        w.W(Word(VM_OP_CONV, VM_T_DOUBLE, VM_T_VARIABLE));
        w.W(Word(VM_OP_RET, VM_T_VARIABLE));
        w.b->Finish();
        g_empty = new CCode();
        g_empty->m_pVM = w.b;
        g_empty->m_pName = "bench_empty";
        g_VMHost.findScript = OneScript;
    }
    CCode* code = Loop(call);
    RValue result = RValue_MakeUndefined();
    for (auto _ : state) {
        VM::Exec(code, nullptr, nullptr, &result, nullptr, 0, nullptr, nullptr);
        benchmark::DoNotOptimize(result);
    }
    // 1000 * 1001 / 2 = 500500, which a double holds exactly, so a plain comparison is enough to
    // catch bytecode that was built or run wrongly.
    if (result.val != 500500.0) state.SkipWithError("wrong sum");
    delete code;
    delete g_empty;
    g_empty = nullptr;
    VMHost_Reset();
}

}  // namespace

static void BM_InterpretedLoop(benchmark::State& state) { Interpreted(state, false); }
BENCHMARK(BM_InterpretedLoop);

// The same loop as compiled code writes it: value records and their operators.
static void BM_CompiledLoop(benchmark::State& state) {
    for (auto _ : state) {
        RValue sum = RValue_MakeReal(0.0);
        RValue i = RValue_MakeReal(1000.0);
        const RValue one = RValue_MakeReal(1.0);
        // The epsilon does not change the pass count here: i takes whole values from 1000 down to
        // 1, and the loop stops at 0.
        while (i.val > 0.0 + g_MathEpsilon) {
            sum += i;
            i -= one;
            benchmark::DoNotOptimize(sum);
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_CompiledLoop);

static void BM_InterpretedLoopWithCalls(benchmark::State& state) { Interpreted(state, true); }
BENCHMARK(BM_InterpretedLoopWithCalls);
BENCHMARK_MAIN();
