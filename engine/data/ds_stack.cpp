// Stack and queue storage, growth and queue compaction.
#include "data/ds_stack.h"

#include <utility>

namespace ds_stack_detail {
// Implements a stack and a queue over the same kind of growable value array, with shared helpers
// for storing, freeing and copying slots. The stack writes and reads at its count, while the queue
// writes at the tail, reads at the head and now and then shifts its live values back to slot 0.
// Taking a value out only moves an index and leaves the value in its slot, so the returned pointer
// stays usable for a while and cleanup has to cover the whole capacity.
constexpr int32_t kGrowStep = 16;

// Stores a copy of value at slot index, growing to index + 16 slots first when
// needed. The value may live in the same storage.
bool StoreGrowing(RValue** entries, int32_t* capacity, int32_t index, const RValue* value) {
    if (index >= *capacity) {
        // Growth frees the old block, so a value inside it is remembered by index. Pushing the top
        // of a full 16-slot stack gives alias 15; the storage grows to 32 slots and value is
        // pointed at slot 15 of the new block.
        int64_t alias = ds_storage::IndexOf(*entries, *capacity, value);
        // The sum is made in 64 bits so it cannot overflow near the int32 limit; Grow refuses what
        // is too large.
        if (!ds_storage::Grow(entries, capacity, static_cast<int64_t>(index) + kGrowStep)) return false;
        if (alias >= 0) value = *entries + alias;
    }
    copy_value(&(*entries)[index], value);
    return true;
}

void FreeStorage(RValue** entries, int32_t* capacity) {
    ds_storage::ReleaseAll(*entries, *capacity);
    MemFree(*entries);
    *entries = nullptr;
    *capacity = 0;
}

// Replaces target's slots by copies of source's (capacity slots).
bool CopyStorage(RValue** entries, int32_t* capacity, const RValue* source, int32_t sourceCapacity) {
    // The target is emptied before anything is read, so source must not be its own storage; both
    // Assign methods rule that out first.
    FreeStorage(entries, capacity);
    if (sourceCapacity <= 0) return true;
    if (!ds_storage::Grow(entries, capacity, sourceCapacity)) return false;
    for (int32_t i = 0; i < sourceCapacity; ++i) {
        RValue_Release(&(*entries)[i]);
        (*entries)[i].CopyFrom(source[i]);
    }
    return true;
}
}  // namespace ds_stack_detail

// ---- stack

CDS_Stack::~CDS_Stack() { Clear(); }

void CDS_Stack::Push(const RValue* value) {
    // The count advances only after a successful store, so a failed growth leaves the stack as it
    // was.
    if (ds_stack_detail::StoreGrowing(&m_entries, &m_capacity, m_count, value)) ++m_count;
}

RValue* CDS_Stack::Pop() {
    if (m_count <= 0) return nullptr;
    --m_count;
    // The slot is not released, which is why the pointer remains readable until a push reuses it.
    return &m_entries[m_count];
}

RValue* CDS_Stack::Top() { return m_count > 0 ? &m_entries[m_count - 1] : nullptr; }

void CDS_Stack::Clear() {
    ds_stack_detail::FreeStorage(&m_entries, &m_capacity);
    m_count = 0;
}

void CDS_Stack::Assign(const CDS_Stack* source) {
    if (source == this) return;
    if (!source) {
        Clear();
        return;
    }
    // Zeroed first because CopyStorage frees the old slots even when it then fails; the stack ends
    // up empty instead of counting slots that are gone.
    m_count = 0;
    if (ds_stack_detail::CopyStorage(&m_entries, &m_capacity, source->m_entries, source->m_capacity)) {
        m_count = source->m_count;
    }
}

void CDS_Stack::VisitObjects(TDSValueVisitor visit, void* context) {
    for (int32_t i = 0; i < m_count; ++i) visit(&m_entries[i], context);
}

void CDS_Stack::SwapContents(CDS_Stack& other) {
    std::swap(m_count, other.m_count);
    std::swap(m_capacity, other.m_capacity);
    std::swap(m_entries, other.m_entries);
}

// ---- queue

CDS_Queue::~CDS_Queue() { Clear(); }

void CDS_Queue::Enqueue(const RValue* value) {
    // Slots before the head are not reused here, so the array can grow while few values are
    // queued; the compaction in Dequeue wins that space back.
    if (ds_stack_detail::StoreGrowing(&m_entries, &m_capacity, m_tail, value)) ++m_tail;
}

RValue* CDS_Queue::Dequeue() {
    if (m_head == m_tail) return nullptr;
    int32_t oldHead = m_head;
    RValue* result = &m_entries[oldHead];
    m_head = oldHead + 1;
    // Compact once the dead space before head is at least 16 slots and half the queue.
    if (oldHead >= 16 && oldHead >= m_tail / 2) {
        if (m_head == m_tail) {
            // Nothing is left to move, and the result's slot, at index 16 or higher, is left
            // untouched.
            m_head = m_tail = 0;
        } else {
            // n <= oldHead, so the moved values never reach the result's slot.
            int32_t n = m_tail - m_head;
            // With tail 33 and old head 16, n is 16: slots 17 to 32 are copied to 0 to 15, just
            // short of the result in slot 16. The originals keep their references until
            // overwritten or cleared.
            for (int32_t i = 0; i < n; ++i) copy_value(&m_entries[i], &m_entries[m_head + i]);
            m_tail = n;
            m_head = 0;
        }
    }
    return result;
}

RValue* CDS_Queue::Head() { return m_head != m_tail ? &m_entries[m_head] : nullptr; }

RValue* CDS_Queue::Tail() { return m_head != m_tail ? &m_entries[m_tail - 1] : nullptr; }

void CDS_Queue::Clear() {
    ds_stack_detail::FreeStorage(&m_entries, &m_capacity);
    m_head = m_tail = 0;
}

void CDS_Queue::Assign(const CDS_Queue* source) {
    if (source == this) return;
    if (!source) {
        Clear();
        return;
    }
    m_head = m_tail = 0;
    if (ds_stack_detail::CopyStorage(&m_entries, &m_capacity, source->m_entries, source->m_capacity)) {
        // The slots were copied at their original indexes, so the source's positions fit
        // unchanged.
        m_head = source->m_head;
        m_tail = source->m_tail;
    }
}

void CDS_Queue::VisitObjects(TDSValueVisitor visit, void* context) {
    // Dequeued slots and originals left by compaction lie outside head to tail but still hold
    // references, so the visit covers them too.
    for (int32_t i = 0; i < m_capacity; ++i) visit(&m_entries[i], context);
}

void CDS_Queue::SwapContents(CDS_Queue& other) {
    std::swap(m_tail, other.m_tail);
    std::swap(m_head, other.m_head);
    std::swap(m_capacity, other.m_capacity);
    std::swap(m_entries, other.m_entries);
}
