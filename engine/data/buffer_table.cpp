// The buffer id table. See buffer_table.h.
#include "data/buffer_table.h"

#include "base/memory_manager.h"
#include "base/mutex.h"
#include "data/buffer.h"
#include "script/vm/runtime_error.h"

namespace buffer_table_detail {

// A slot is null when free, kReserved when taken but not filled, else a pointer to a buffer that
// Buffer_Free deletes.
IBuffer** g_slots = nullptr;
// Counts the slots, not the live buffers: it is 32 after the first creation.
int32_t g_count = 0;
// Held by a reserved slot that is not filled yet.
IBuffer* const kReserved = reinterpret_cast<IBuffer*>(static_cast<uintptr_t>(1));

// As a local static the mutex is built on the first call, so it does not depend on the order in
// which globals are initialized.
Mutex& AllocMutex() {
    static Mutex mutex("Buffer_Alloc");
    return mutex;
}

}  // namespace buffer_table_detail

int32_t Buffer_SlotCount() { return buffer_table_detail::g_count; }

int32_t Buffer_AllocSlot() {
    namespace d = buffer_table_detail;
    Mutex& mutex = d::AllocMutex();
    mutex.Lock();
    int32_t slot = -1;
    // The search, the growth and the reservation share one lock; otherwise two threads could pick
    // the same empty slot.
    for (int32_t i = 0; i < d::g_count; ++i) {
        if (d::g_slots[i] == nullptr) {
            slot = i;
            break;
        }
    }
    if (slot < 0) {
        int32_t grown = d::g_count == 0 ? 32 : d::g_count * 2;
        auto** slots = static_cast<IBuffer**>(
            MemoryManager::Alloc(sizeof(IBuffer*) * static_cast<uint64_t>(grown), __FILE__, __LINE__, true));
        if (slots != nullptr) {
            for (int32_t i = 0; i < d::g_count; ++i) slots[i] = d::g_slots[i];
            MemoryManager::Free(d::g_slots);
            d::g_slots = slots;
            // The old count is the first index past the copied entries: a full table of 32 answers
            // slot 32 and then has 64. If the allocation fails, the old table stays in use and the
            // answer is -1.
            slot = d::g_count;
            d::g_count = grown;
        }
    }
    if (slot >= 0) d::g_slots[slot] = d::kReserved;
    mutex.Unlock();
    return slot;
}

// Ownership passes in either case: when no slot is found the buffer is deleted, so the caller must
// not touch it after -1.
int32_t Buffer_AddToTable(IBuffer* buffer) {
    int32_t id = Buffer_AllocSlot();
    if (id < 0) {
        delete buffer;
        return -1;
    }
    buffer_table_detail::g_slots[id] = buffer;
    return id;
}

int32_t Buffer_Create(int32_t size, int32_t kind, int32_t alignment) {
    IBuffer* buffer = nullptr;
    if (kind == BUFFER_FAST) {
        buffer = new Buffer_Fast(size, kind, alignment);
    } else if (kind == BUFFER_FIXED || kind == BUFFER_GROW || kind == BUFFER_WRAP || kind == BUFFER_VBUFFER) {
        buffer = new Buffer_Standard(size, kind, alignment);
    } else {
        VM_Error("Unknown buffer type, should be one of buffer_fixed, buffer_grow, buffer_wrap, buffer_fast, "
                 "buffer_vbuffer");
        return -1;
    }
    return Buffer_AddToTable(buffer);
}

int32_t Buffer_CreateFromMemory(void* memory, int32_t size, bool owns) {
    auto* buffer = new Buffer_Standard();
    buffer->InitWrapping(memory, size, BUFFER_FIXED, 1, owns);
    return Buffer_AddToTable(buffer);
}

IBuffer* Buffer_Get(int32_t id) {
    namespace d = buffer_table_detail;
    if (id < 0 || id >= d::g_count) return nullptr;
    IBuffer* b = d::g_slots[id];
    // The marker is not a real object, so a slot that is still being filled looks the same as an
    // empty one.
    return b == d::kReserved ? nullptr : b;
}

int32_t Buffer_WriteValue(int32_t id, int32_t type, const RValue* value) {
    IBuffer* buffer = Buffer_Get(id);
    if (buffer == nullptr) {
        VM_Error("Illegal Buffer Index %d", id);
        return -1;
    }
    return buffer->Write(type, value);
}

void Buffer_Free(int32_t id) {
    namespace d = buffer_table_detail;
    if (id < 0 || id >= d::g_count) return;
    IBuffer* b = d::g_slots[id];
    // The slot is emptied before the delete, so a lookup made while the destructor runs finds
    // null. An already empty slot is harmless, as deleting null does nothing; a reserved one is
    // just released.
    d::g_slots[id] = nullptr;
    if (b != d::kReserved) delete b;
}

void Buffer_FreeAll() {
    namespace d = buffer_table_detail;
    for (int32_t i = 0; i < d::g_count; ++i) Buffer_Free(i);
    // At shutdown the slot array goes too; a later creation starts a new table.
    MemoryManager::Free(d::g_slots);
    d::g_slots = nullptr;
    d::g_count = 0;
}
