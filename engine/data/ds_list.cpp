// List storage, growth, search, sort and shuffle.
#include "data/ds_list.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "base/random.h"
#include "data/ds_nested.h"
#include "script/value/value_compare.h"

// Keeps a growable array of values and tracks three sizes beside the count: the capacity the list
// admits to, the block really allocated, and how many leading slots have been written. The code
// relies on count <= initialized <= capacity <= allocated. Methods that may outgrow the block
// remember a value lying inside the list by its index, because Reserve can free the memory it
// points into. Records move as raw bytes, which leaves references unchanged. The destructor runs
// Clear before freeing the block, since Clear releases the entries and destroys the nested
// structures they own.
CDS_List::~CDS_List() {
    Clear();
    MemFree(m_entries);
    m_entries = nullptr;
    m_capacity = m_allocated = m_initialized = 0;
}

bool CDS_List::Reserve(int64_t newCapacity) {
    if (newCapacity <= m_capacity) return true;
    if (newCapacity > DS_MAX_ENTRIES) return false;
    // Capacity can grow inside the block already held. Filling an empty list by Add gives
    // capacities 16, 32, 48, 64 but blocks of 16, 32, 64, so the step from 48 to 64 allocates
    // nothing.
    if (newCapacity > m_allocated) {
        // Doubling: a list filled one entry at a time copies each entry about once.
        int64_t geometric = static_cast<int64_t>(m_allocated) * 2;
        int64_t slots = std::max<int64_t>(newCapacity, std::min<int64_t>(geometric, DS_MAX_ENTRIES));
        auto* grown = static_cast<RValue*>(MemAlloc(static_cast<uint64_t>(slots) * sizeof(RValue)));
        // The list is still untouched here, so a failed allocation loses no entries.
        if (!grown) return false;
        if (m_initialized > 0) {
            std::memcpy(static_cast<void*>(grown), m_entries, static_cast<size_t>(m_initialized) * sizeof(RValue));
        }
        // Freed only after the copy. Pointers into the old block, such as those from Get, are
        // invalid from here on.
        MemFree(m_entries);
        m_entries = grown;
        m_allocated = static_cast<int32_t>(slots);
    }
    m_capacity = static_cast<int32_t>(newCapacity);
    return true;
}

void CDS_List::MarkFresh(int32_t upTo) {
    if (upTo > m_capacity) upTo = m_capacity;
    if (upTo <= m_initialized) return;
    // All-zero bytes make a real 0 record. With 4 slots written and upTo = 7, slots 4 to 6 are
    // cleared; slots written earlier keep what they hold.
    std::memset(static_cast<void*>(m_entries + m_initialized), 0,
                static_cast<size_t>(upTo - m_initialized) * sizeof(RValue));
    m_initialized = upTo;
}

namespace ds_list_detail {
// A copy into a slot at or above count, which owns nothing: counted kinds take
// their reference, plain numbers are stored without reading the slot first.
inline void StoreFresh(RValue* slot, const RValue* value) {
    // The whole word is compared, so a kind that carries mark bits fails the test and goes through
    // CopyFrom.
    uint32_t k = value->kind;
    if (k == VALUE_REAL || k == VALUE_INT32 || k == VALUE_INT64 || k == VALUE_BOOL || k == VALUE_UNDEFINED) {
        *slot = *value;
    } else {
        slot->CopyFrom(*value);
    }
}
}  // namespace ds_list_detail

void CDS_List::AddSlow(const RValue* value) {
    if (m_count >= m_capacity) {
        // value may be one of this list's own entries. Its index is taken before Reserve and
        // turned back into a pointer afterwards, when the entries may lie elsewhere.
        int64_t alias = ds_storage::IndexOf(m_entries, m_capacity, value);
        int64_t step = std::max(m_capacity / 8, 16);
        if (!Reserve(std::min(static_cast<int64_t>(m_capacity) + step, DS_MAX_ENTRIES))) return;
        if (alias >= 0) value = m_entries + alias;
    }
    ds_list_detail::StoreFresh(&m_entries[m_count], value);
    ++m_count;
    if (m_count > m_initialized) m_initialized = m_count;
}

void CDS_List::Insert(int32_t index, const RValue* value) {
    // index == count is allowed and appends: the move below then covers zero records.
    if (index < 0 || index > m_count) return;
    int64_t alias = ds_storage::IndexOf(m_entries, m_capacity, value);
    if (m_count >= m_capacity) {
        if (!Reserve(std::min(static_cast<int64_t>(m_count) + 16, DS_MAX_ENTRIES))) return;
    }
    // The slot at count owns nothing, so moving over it loses nothing.
    std::memmove(static_cast<void*>(&m_entries[index + 1]), &m_entries[index],
                 static_cast<size_t>(m_count - index) * sizeof(RValue));
    // If value was an entry at or above index, the move has shifted it up by one. Inserting a copy
    // of entry 3 at index 1 must therefore read slot 4.
    if (alias >= index && alias < m_count) ++alias;
    // Slot index now duplicates the record moved up; overwrite it without release.
    m_entries[index].CopyFrom(alias >= 0 ? m_entries[alias] : *value);
    ++m_count;
    if (m_count > m_initialized) m_initialized = m_count;
}

RValue* CDS_List::Set(int32_t index, const RValue* value, RValue* out) {
    if (index < 0 || index >= DS_MAX_ENTRIES) return nullptr;
    if (index >= m_count) {
        int64_t newCount = static_cast<int64_t>(index) + 1;
        if (newCount >= m_capacity) {
            int64_t alias = ds_storage::IndexOf(m_entries, m_capacity, value);
            if (!Reserve(std::min(newCount + 16, DS_MAX_ENTRIES))) return nullptr;
            if (alias >= 0) value = m_entries + alias;
        }
        // Must come before the count grows, or the gap would expose slots never written. With 2
        // entries in fresh storage, Set(5) makes entries 2 to 4 real 0; slots left over from a
        // Clear read as undefined instead.
        MarkFresh(static_cast<int32_t>(newCount));
        m_count = static_cast<int32_t>(newCount);
    }
    // The old entry is copied out before it is overwritten. When out is null, the answer is null
    // on success as well.
    if (out) copy_value(out, &m_entries[index]);
    copy_value(&m_entries[index], value);
    return out;
}

void CDS_List::Replace(int32_t index, const RValue* value) {
    if (index < 0 || index >= m_count) return;
    copy_value(&m_entries[index], value);
}

void CDS_List::Delete(int32_t index) {
    if (index < 0 || index >= m_count) return;
    RValue_Release(&m_entries[index]);
    std::memmove(static_cast<void*>(&m_entries[index]), &m_entries[index + 1],
                 static_cast<size_t>(m_count - index - 1) * sizeof(RValue));
    // After the move the last record exists twice, so the spare is overwritten without a release.
    // Deleting entry 1 of 5 moves entries 2 to 4 into slots 1 to 3 and makes slot 4 real 0.
    ds_storage::SetRealZero(&m_entries[m_count - 1]);
    --m_count;
}

int32_t CDS_List::FindIndex(const RValue* value) const {
    double epsilon = g_DSEpsilon;
    for (int32_t i = 0; i < m_count; ++i) {
        if (RValue_Compare(&m_entries[i], value, epsilon) == 0) return i;
    }
    return -1;
}

void CDS_List::Sort(bool ascending) {
    double epsilon = g_DSEpsilon;
    for (int32_t i = 1; i < m_count; ++i) {
        for (int32_t j = i; j >= 1; --j) {
            int32_t c = RValue_Compare(&m_entries[j - 1], &m_entries[j], epsilon);
            // Ascending stops at an equal neighbour and keeps ties in order. Descending moves past
            // equals too, so ties end up reversed: equal entries a, b, c become c, b, a.
            bool swap = ascending ? c > 0 : c <= 0;
            if (!swap) break;
            std::swap(m_entries[j - 1], m_entries[j]);  // whole records: references unchanged
        }
    }
}

void CDS_List::Shuffle() {
    // An empty list makes no passes, so Random_Int is not called with 0. Three entries give 24
    // swaps.
    int64_t passes = static_cast<int64_t>(m_count) * 8;
    for (int64_t p = 0; p < passes; ++p) {
        uint32_t a = Random_Int(m_count);
        uint32_t b = Random_Int(m_count);
        std::swap(m_entries[a], m_entries[b]);
    }
}

void CDS_List::Clear() {
    // Destroying nested structures can lead back to this list when they contain each other; the
    // inner call returns here and leaves the work to the outer loop.
    if (m_clearing) return;
    DSNestedLock lock;
    m_clearing = true;
    for (int32_t i = 0; i < m_count; ++i) {
        RValue* entry = &m_entries[i];
        const uint32_t k = entry->kind;
        // Plain numbers (the common case) only need the undefined written.
        if ((k & DS_MARK_BITS) != 0 || RValue_NeedsRelease(k)) {
            if (k & DS_MARK_BITS) {
                // The nested structure goes first, while the entry still names it. The mark is
                // then removed so that RValue_Release sees the kind word without it.
                DS_DestroyNested(entry);
                entry->kind &= ~DS_MARK_BITS;
            }
            RValue_Release(entry);
            continue;
        }
        entry->v64 = 0;
        entry->flags = 0;
        entry->kind = VALUE_UNDEFINED;
    }
    m_count = 0;
    m_clearing = false;
}

void CDS_List::Assign(const CDS_List* source) {
    // Without this test, assigning a list to itself would release its entries before copying them.
    if (source == this) return;
    if (!source) {
        Clear();
        return;
    }
    ds_storage::ReleaseAll(m_entries, m_count);
    m_count = 0;
    MemFree(m_entries);
    m_entries = nullptr;
    // Zeroing the sizes makes Reserve allocate a new block, of exactly the source's capacity since
    // there is nothing to double.
    m_capacity = m_allocated = m_initialized = 0;
    if (source->m_capacity <= 0) return;
    // The old contents are already gone, so a failure here leaves an empty list.
    if (!Reserve(source->m_capacity)) return;
    // Every slot of the source: the ones it never wrote are fresh here too.
    ds_storage::CopyAll(m_entries, source->m_entries, source->m_initialized);
    // The copy names the same nested structures but does not own them: the
    // source's marks stay with the source.
    for (int32_t i = 0; i < source->m_initialized; ++i) m_entries[i].kind &= ~DS_MARK_BITS;
    m_initialized = source->m_initialized;
    m_count = source->m_count;
}

void CDS_List::VisitObjects(TDSValueVisitor visit, void* context) {
    for (int32_t i = 0; i < m_count; ++i) visit(&m_entries[i], context);
}

// m_clearing is not swapped, because it belongs to a Clear running on this object. Marks travel
// with the entries, and ownership of nested structures with them.
void CDS_List::SwapContents(CDS_List& other) {
    std::swap(m_count, other.m_count);
    std::swap(m_capacity, other.m_capacity);
    std::swap(m_entries, other.m_entries);
    std::swap(m_allocated, other.m_allocated);
    std::swap(m_initialized, other.m_initialized);
}
