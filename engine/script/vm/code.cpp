// Code objects: creation by code index, the list of all code objects, the code
// array, and execution.
#include "script/vm/code.h"

#include <algorithm>
#include <vector>

#include "base/memory_manager.h"
#include "base/profiler.h"
#include "script/vm/compiled_game.h"
#include "script/vm/runtime_error.h"

// Code objects live in two structures at once: an array whose positions are the slot numbers
// callers keep, and a linked list threaded through `m_pNext` that holds the ones with an index of
// zero or more. A slot is either filled when it is appended, or reserved empty and filled later,
// at the latest when a lookup asks the fill hook for it. Running a code object prefers its
// compiled function and turns to the interpreter hook only when it has none. The descriptor must
// be set before code objects are made, because each takes its function entry from it at
// construction.
CCode* g_pCodeList = nullptr;
int32_t g_CodeListCount = 0;
bool g_CompiledCode = true;
bool g_CodeChunkPresent = false;
bool g_CodeNewerBytecode = false;
const CompiledCodeDescriptor* g_pCodeDescriptor = nullptr;
TCodeInterpretHook g_pCodeInterpretHook = nullptr;
TVMBufferDeleteHook g_pVMBufferDeleteHook = nullptr;
TCodeFillReservedHook g_pCodeFillReservedHook = nullptr;

namespace code_detail {

CCode** g_CodeArray = nullptr;
int32_t g_CodeCapacity = 0;
int32_t g_CodeCount = 0;
bool g_ArgumentRelative = false;

// Reservations not yet ended, by ascending first slot.
struct ReservedRange {
    int32_t first = 0;
    int32_t count = 0;
};
// Stays sorted without a sort: each reservation starts at the current slot count, which only rises
// until Code_DeleteAll clears both.
std::vector<ReservedRange> g_Reserved;

// The reservation holding a slot, or end.
std::vector<ReservedRange>::iterator FindReserved(int32_t slot) {
    // Finds the first reservation starting after the slot, so the one before it is the only
    // candidate. With {10, 3} and {20, 2}, slot 12 steps back to {10, 3} and is inside it; slot 13
    // is not, and gives end.
    auto it = std::upper_bound(g_Reserved.begin(), g_Reserved.end(), slot,
                               [](int32_t s, const ReservedRange& r) { return s < r.first; });
    if (it == g_Reserved.begin()) return g_Reserved.end();
    --it;
    return slot < it->first + it->count ? it : g_Reserved.end();
}

}  // namespace code_detail

CCode::CCode() {
    m_constant = RValue_MakeReal(0.0);
}

CCode::~CCode() {
    // The index test mirrors the one in CCode_Construct that decides whether an object is listed.
    // Code_DeleteAll sets `m_notListed` on objects it has already unlinked, which spares this
    // walk.
    if (!m_notListed && m_index >= 0) {
        CCode** link = &g_pCodeList;
        while (*link != nullptr && *link != this) link = &(*link)->m_pNext;
        if (*link == this) {
            *link = m_pNext;
            g_CodeListCount--;
        }
    }
    if (m_pVM != nullptr && g_pVMBufferDeleteHook != nullptr) g_pVMBufferDeleteHook(m_pVM);
    if (m_pLineTable != nullptr && g_pVMBufferDeleteHook != nullptr) g_pVMBufferDeleteHook(m_pLineTable);
    RValue_Release(&m_constant);
}

void Code_Init() {}

void Code_FreeAll() {}

// Must run once per object: a second run would link an object already in the list again and break
// the chain.
void CCode_Construct(CCode* code, int32_t index, int32_t flag) {
    code->m_notListed = 0;
    code->m_index = index;
    code->m_pCompiled = nullptr;
    code->m_pVM = nullptr;
    code->m_pLineTable = nullptr;
    code->m_pText = "";
    code->m_pSource = "";
    code->m_pName = nullptr;
    const CompiledCodeDescriptor* d = g_pCodeDescriptor;
    // An index outside the table leaves `m_pCompiled` null, and Code_Execute then tries the
    // bytecode.
    if (g_CompiledCode && d != nullptr && index >= 0 && static_cast<uint32_t>(index) < d->codeCount) {
        code->m_pCompiled = &d->pCodeTable[index];
        code->m_pName = code->m_pCompiled->pName;
    }
    code->m_ready = 1;
    // Flag 0 gives CODE_KIND_CODE, 1 CODE_KIND_EXPRESSION and 2 CODE_KIND_CONSTANT.
    code->m_kind = flag + 1;
    code->m_startOffset = code->m_locals = code->m_arguments = code->m_argumentFlags = 0;
    RValue_Release(&code->m_constant);
    code->m_constant = RValue_MakeReal(0.0);
    if (index >= 0) {
        code->m_pNext = g_pCodeList;
        g_pCodeList = code;
        g_CodeListCount++;
    }
}

namespace code_detail {

// Room for `extra` more slots.
void Grow(int32_t extra) {
    if (g_CodeCount + extra <= g_CodeCapacity) return;
    // Rooms add two slots per placed instance: doubling keeps the copies few.
    int32_t grown = g_CodeCapacity == 0 && g_pCodeDescriptor != nullptr
                        ? static_cast<int32_t>(g_pCodeDescriptor->codeCount)
                        : (g_CodeCapacity < (1 << 29) ? g_CodeCapacity * 2 : g_CodeCapacity + (1 << 20));
    // Covers a request larger than the doubling, and the first growth without a descriptor, where
    // doubling 0 gives 0. With capacity 300, count 290 and 400 extra, 600 is raised to 690.
    if (grown < g_CodeCount + extra) grown = g_CodeCount + extra;
    g_CodeArray = static_cast<CCode**>(MemReAlloc(g_CodeArray, sizeof(CCode*) * grown));
    g_CodeCapacity = grown;
}

CCode* Make(int32_t index, int32_t flag) {
    if (index == -1 || !(g_CompiledCode || g_CodeChunkPresent)) return nullptr;
    auto* code = new CCode();
    CCode_Construct(code, index, flag);
    return code;
}

}  // namespace code_detail

void Code_ReserveCapacity(int32_t extra) {
    if (extra > 0) code_detail::Grow(extra);
}

int32_t Code_Create(int32_t index, int32_t flag) {
    using namespace code_detail;
    Grow(1);
    // A null from Make still takes up a slot, so later slot numbers do not shift.
    g_CodeArray[g_CodeCount] = Make(index, flag);
    return g_CodeCount++;
}

int32_t Code_Reserve(int32_t count) {
    using namespace code_detail;
    if (count < 0) count = 0;
    Grow(count);
    // Slots past the count are empty already: MemReAlloc clears what it
    // adds, and only Code_Create writes there, one slot at the count.
    const int32_t first = g_CodeCount;
    // Later creations land behind the reservation: at count 40, reserving 3 answers 40 and the
    // next Code_Create answers 43.
    g_CodeCount += count;
    if (count > 0) g_Reserved.push_back({first, count});
    return first;
}

int32_t Code_CreateAt(int32_t slot, int32_t index, int32_t flag) {
    using namespace code_detail;
    if (slot >= 0 && slot < g_CodeCount && g_CodeArray[slot] == nullptr) g_CodeArray[slot] = Make(index, flag);
    return slot;
}

void Code_EndReserve(int32_t first) {
    using namespace code_detail;
    auto it = FindReserved(first);
    // FindReserved accepts any slot of the range, so this comparison lets only the first slot end
    // it.
    if (it != g_Reserved.end() && it->first == first) g_Reserved.erase(it);
}

void Code_FillReserved() {
    using namespace code_detail;
    while (!g_Reserved.empty()) {
        // Copied because the hook may end this reservation, which erases the front element.
        const int32_t first = g_Reserved.front().first;
        if (g_pCodeFillReservedHook != nullptr) g_pCodeFillReservedHook(first);
        // An owner that could not be found leaves its slots empty.
        if (!g_Reserved.empty() && g_Reserved.front().first == first) g_Reserved.erase(g_Reserved.begin());
    }
}

CCode* Code_GetByIndex(int32_t position) {
    using namespace code_detail;
    if (position < 0 || position >= g_CodeCount) return nullptr;
    if (g_CodeArray[position] == nullptr && !g_Reserved.empty() && g_pCodeFillReservedHook != nullptr &&
        FindReserved(position) != g_Reserved.end())
        g_pCodeFillReservedHook(position);
    // Read again from the array, since filling may have grown and moved it; the slot can still be
    // null.
    return g_CodeArray[position];
}

int32_t Code_Count() { return code_detail::g_CodeCount; }

void Code_DeleteAll() {
    using namespace code_detail;
    // The array's code objects leave the code list in one pass, so deleting
    // them walks nothing, whatever order they were made in (reserved slots
    // are filled late). Others on the list (scripts' own) stay.
    constexpr uint8_t kLeaving = 2;
    for (int32_t i = 0; i < g_CodeCount; ++i) {
        CCode* code = g_CodeArray[i];
        if (code != nullptr && !code->m_notListed && code->m_index >= 0) code->m_notListed = kLeaving;
    }
    for (CCode** link = &g_pCodeList; *link != nullptr;) {
        // After an unlink, `link` stays put because it already points at the next object;
        // advancing would skip one.
        if ((*link)->m_notListed == kLeaving) {
            *link = (*link)->m_pNext;
            g_CodeListCount--;
        } else {
            link = &(*link)->m_pNext;
        }
    }
    for (int32_t i = g_CodeCount - 1; i >= 0; --i) delete g_CodeArray[i];
    g_Reserved.clear();
    MemFree(g_CodeArray);
    g_CodeArray = nullptr;
    g_CodeCount = g_CodeCapacity = 0;
}

bool Code_Execute(CInstance* self, CInstance* other, CCode* code, RValue* result) {
    // Cleared before the null test, so running a null code object also resets the flag.
    g_Error.flag = false;
    if (code == nullptr) return true;
    if (code->m_kind == CODE_KIND_CODE || code->m_kind == CODE_KIND_EXPRESSION) {
        // Read once so that Push and Pop stay paired even if profiling is switched during the run.
        const bool profiled = g_ProfilerActive;
        if (profiled) Profiler::Push(PROFILE_KIND_CODE, static_cast<uint32_t>(code->m_index));
        if (code->m_pCompiled != nullptr) {
            if (code->m_pCompiled->pEvent != nullptr) {
                code->m_pCompiled->pEvent(self, other);
            } else if (code->m_pCompiled->pScript != nullptr) {
                // A script run as code: no arguments, its answer goes to result.
                RValue answer = RValue_MakeUndefined();
                code->m_pCompiled->pScript(self, other, &answer, 0, nullptr);
                // Copied before `answer` is released; without a `result` the script's answer is
                // simply dropped.
                if (result != nullptr) copy_value(result, &answer);
                RValue_Release(&answer);
            }
        } else if (code->m_pVM != nullptr && g_pCodeInterpretHook != nullptr) {
            g_pCodeInterpretHook(code, self, other, result);
        }
        if (profiled) Profiler::Pop();
    } else if (code->m_kind == CODE_KIND_CONSTANT && result != nullptr) {
        copy_value(result, &code->m_constant);
    }
    // The answer is true on every path, so it does not tell whether anything ran.
    return true;
}

bool Code_ExecuteEvent(CInstance* self, CInstance* other, CCode* code, RValue* result) {
    Code_Execute(self, other, code, result);
    return true;
}

bool Code_ExecuteScript(CInstance* self, CInstance* other, CCode* code, RValue* result) {
    Code_Execute(self, other, code, result);
    return true;
}

const char* CCode_GetText(const CCode* code) { return code->m_pText; }

void* Code_Alloc(uint64_t size) { return MemAlloc(size); }

void* Code_Realloc(void* block, uint64_t size) { return MemReAlloc(block, size); }

void Code_Free(void* block) { MemFree(block); }

