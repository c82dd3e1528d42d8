// Priority queue: parallel value and priority arrays with linear scans.
#include "data/ds_priority.h"

#include <utility>

#include "script/value/value_compare.h"

// Keeps values and priorities at matching indexes of two unsorted arrays, so adding appends at the
// end while lookups and removals scan the first m_count slots. A removal fills the hole with the
// last pair, which keeps the live range dense but changes its order. Slots past the count can
// still own values, so releasing, copying and visiting run over the capacity instead of the count.
CDS_Priority::~CDS_Priority() { Clear(); }

void CDS_Priority::Add(const RValue* value, const RValue* priority) {
    if (m_count >= m_valueCapacity) {
        // Either argument may point into either array, for instance a pointer from FindPriority
        // passed back in as the value, and growth frees the old blocks. The positions are
        // therefore taken as indexes before growing. A value at &m_priorities[3] gives valueAliasP
        // 3 and is found again at slot 3 of the new block.
        int64_t valueAlias = ds_storage::IndexOf(m_values, m_valueCapacity, value);
        int64_t valueAliasP = ds_storage::IndexOf(m_priorities, m_priorityCapacity, value);
        int64_t priorityAlias = ds_storage::IndexOf(m_priorities, m_priorityCapacity, priority);
        int64_t priorityAliasV = ds_storage::IndexOf(m_values, m_valueCapacity, priority);
        int64_t wanted = static_cast<int64_t>(m_count) + 16;
        if (!ds_storage::Grow(&m_values, &m_valueCapacity, wanted)) return;
        if (!ds_storage::Grow(&m_priorities, &m_priorityCapacity, wanted)) return;
        if (valueAlias >= 0) value = m_values + valueAlias;
        if (valueAliasP >= 0) value = m_priorities + valueAliasP;
        if (priorityAlias >= 0) priority = m_priorities + priorityAlias;
        if (priorityAliasV >= 0) priority = m_values + priorityAliasV;
    }
    copy_value(&m_values[m_count], value);
    copy_value(&m_priorities[m_count], priority);
    ++m_count;
}

// Scans from slot 0, so among equal values the one at the lowest index is found, which after a
// removal need not be the one added first.
int32_t CDS_Priority::FindValueIndex(const RValue* value) const {
    double epsilon = g_DSEpsilon;
    for (int32_t i = 0; i < m_count; ++i) {
        if (RValue_Compare(&m_values[i], value, epsilon) == 0) return i;
    }
    return -1;
}

void CDS_Priority::ChangePriority(const RValue* value, const RValue* priority) {
    int32_t i = FindValueIndex(value);
    if (i >= 0) copy_value(&m_priorities[i], priority);
}

// The pointer leads into the live array: a growing Add or a Clear frees the memory under it, and a
// removal can put another pair's priority there.
RValue* CDS_Priority::FindPriority(const RValue* value) {
    int32_t i = FindValueIndex(value);
    return i >= 0 ? &m_priorities[i] : nullptr;
}

void CDS_Priority::DeleteValue(const RValue* value) {
    int32_t i = FindValueIndex(value);
    if (i < 0) return;
    int32_t last = m_count - 1;
    // With 5 pairs and a match at slot 1, pair 4 is copied to slot 1 and the count becomes 4.
    if (i != last) {
        // The old last slots keep their own copies until overwritten or cleared.
        copy_value(&m_values[i], &m_values[last]);
        copy_value(&m_priorities[i], &m_priorities[last]);
    } else {
        RValue_Release(&m_values[i]);
        RValue_Release(&m_priorities[i]);
    }
    m_count = last;
}

int32_t CDS_Priority::IndexOfMin() const {
    if (m_count <= 0) return -1;
    double epsilon = g_DSEpsilon;
    int32_t best = 0;
    for (int32_t i = 1; i < m_count; ++i) {
        // The strict comparison keeps the earlier index on a tie; priorities 3, 1, 1 give index 1.
        if (RValue_Compare(&m_priorities[i], &m_priorities[best], epsilon) < 0) best = i;
    }
    return best;
}

int32_t CDS_Priority::IndexOfMax() const {
    if (m_count <= 0) return -1;
    double epsilon = g_DSEpsilon;
    int32_t best = 0;
    for (int32_t i = 1; i < m_count; ++i) {
        if (RValue_Compare(&m_priorities[i], &m_priorities[best], epsilon) > 0) best = i;
    }
    return best;
}

RValue* CDS_Priority::FindMin() {
    int32_t i = IndexOfMin();
    return i >= 0 ? &m_values[i] : nullptr;
}

RValue* CDS_Priority::FindMax() {
    int32_t i = IndexOfMax();
    return i >= 0 ? &m_values[i] : nullptr;
}

// Equal priorities need not leave in the order they were added. With priorities 1, 3, 5, 3,
// removing the minimum moves the last pair to slot 0, so it wins the next tie against the older 3
// at slot 1.
void CDS_Priority::RemoveMoving(int32_t best, RValue* result) {
    // Set before the empty check, so an empty queue (best is -1) still hands back a defined
    // result.
    RValue_SetReal(result, 0.0);
    if (best < 0) return;
    // The copy must come before the release, since the slot's own reference is dropped next.
    copy_value(result, &m_values[best]);
    RValue_Release(&m_values[best]);
    RValue_Release(&m_priorities[best]);
    int32_t last = m_count - 1;
    // Moved record for record: the last slots then no longer own anything.
    m_values[best] = m_values[last];
    m_priorities[best] = m_priorities[last];
    if (last != best) {
        // Overwritten without a release, because the slot at best now owns what these records
        // referred to; releasing here would drop that reference too early.
        ds_storage::SetRealZero(&m_values[last]);
        ds_storage::SetRealZero(&m_priorities[last]);
    }
    m_count = last;
}

void CDS_Priority::DeleteMin(RValue* result) { RemoveMoving(IndexOfMin(), result); }

void CDS_Priority::DeleteMax(RValue* result) { RemoveMoving(IndexOfMax(), result); }

void CDS_Priority::Clear() {
    // Runs to the capacity because DeleteValue can leave owned copies beyond the count.
    ds_storage::ReleaseAll(m_values, m_valueCapacity);
    ds_storage::ReleaseAll(m_priorities, m_priorityCapacity);
    MemFree(m_values);
    MemFree(m_priorities);
    m_values = m_priorities = nullptr;
    m_valueCapacity = m_priorityCapacity = 0;
    m_count = 0;
}

void CDS_Priority::Assign(const CDS_Priority* source) {
    // Without this check the Clear below would destroy the source before it is copied.
    if (source == this) return;
    Clear();
    if (!source) return;
    if (!ds_storage::Grow(&m_values, &m_valueCapacity, source->m_valueCapacity)) return;
    if (!ds_storage::Grow(&m_priorities, &m_priorityCapacity, source->m_priorityCapacity)) {
        // Drops the value array already allocated, so a failed copy leaves an empty queue, not one
        // array without its partner.
        Clear();
        return;
    }
    // The target slots come fresh from Grow as real 0 and own nothing, so they can be written
    // without a release.
    ds_storage::CopyAll(m_values, source->m_values, source->m_valueCapacity);
    ds_storage::CopyAll(m_priorities, source->m_priorities, source->m_priorityCapacity);
    m_count = source->m_count;
}

void CDS_Priority::VisitObjects(TDSValueVisitor visit, void* context) {
    // Slots past the count are visited as well, since copies left there by DeleteValue still hold
    // references.
    for (int32_t i = 0; i < m_priorityCapacity; ++i) visit(&m_priorities[i], context);
    for (int32_t i = 0; i < m_valueCapacity; ++i) visit(&m_values[i], context);
}

// Exchanges only counts and pointers, so no value is copied; ReadText uses it to install a fully
// read queue and let the temporary destroy the old content.
void CDS_Priority::SwapContents(CDS_Priority& other) {
    std::swap(m_count, other.m_count);
    std::swap(m_valueCapacity, other.m_valueCapacity);
    std::swap(m_values, other.m_values);
    std::swap(m_priorityCapacity, other.m_priorityCapacity);
    std::swap(m_priorities, other.m_priorities);
}
