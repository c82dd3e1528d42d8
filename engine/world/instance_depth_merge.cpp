// Many instances into the active list at once, in one pass.
//
// Inserting one instance walks back from the list's end past every instance
// of greater list depth and links it after the first one that is not greater.
// For a whole batch the same result comes from a stable sort of the batch by
// depth and one merge: an instance lands just before the first remaining
// list position from which every later list depth is greater than its own
// (so after every unmoved instance of equal depth), and the batch keeps its
// sorted order inside each such gap. The minimum of the list depths from each
// position to the end gives those positions even when the list is not sorted.
// Depths that are not numbers compare false both ways and break the order
// this relies on, so a batch or list holding one goes one by one.
#include <algorithm>
#include <cmath>
#include <vector>

#include "world/instance.h"
#include "world/instance_lists.h"

namespace instance_depth_merge_detail {

// Below this many the one-by-one walk from the end is as cheap.
constexpr int32_t kMergeFrom = 8;

void InsertBefore(InstanceLists* lists, CInstance* at, CInstance* instance) {
    instance->m_pNext() = at;
    instance->m_pPrev = at != nullptr ? at->m_pPrev : lists->m_pActiveLast;
    if (instance->m_pPrev != nullptr) instance->m_pPrev->m_pNext() = instance;
    else lists->m_pActiveFirst = instance;
    if (at != nullptr) at->m_pPrev = instance;
    else lists->m_pActiveLast = instance;
    instance->m_listDepth = instance->i_depth;
    instance->m_pListOwner = lists;
    instance->m_listKind = INSTANCE_LIST_ACTIVE;
    lists->m_instanceCount++;
    ++g_ActiveListChanges;
}

// The stable sort by depth, done on (depth, position) keys held apart from
// the instances: equal depths keep their given order. No depth may be NaN.
void SortByDepth(CInstance** instances, int32_t count) {
    struct Key {
        float depth;
        int32_t position;
    };
    static thread_local std::vector<Key> keys;
    static thread_local std::vector<CInstance*> sorted;
    keys.resize(static_cast<size_t>(count));
    bool inOrder = true;
    for (int32_t i = 0; i < count; ++i) {
        keys[static_cast<size_t>(i)] = Key{instances[i]->i_depth, i};
        if (i > 0 && keys[static_cast<size_t>(i)].depth < keys[static_cast<size_t>(i - 1)].depth) inOrder = false;
    }
    if (!inOrder) {
        std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.depth < b.depth; });
        sorted.resize(static_cast<size_t>(count));
        for (int32_t i = 0; i < count; ++i) sorted[static_cast<size_t>(i)] = instances[keys[static_cast<size_t>(i)].position];
        std::copy(sorted.begin(), sorted.end(), instances);
    }
}

}  // namespace instance_depth_merge_detail

void InstanceLists::InsertActiveManyByDepth(CInstance** instances, int32_t count) {
    using namespace instance_depth_merge_detail;
    bool oneByOne = count < kMergeFrom;
    for (int32_t i = 0; i < count && !oneByOne; ++i) oneByOne = std::isnan(instances[i]->i_depth);

    // Suffix minima of the list depths, back to front.
    static thread_local std::vector<float> suffixMin;
    suffixMin.clear();
    if (!oneByOne) {
        float low = INFINITY;
        for (CInstance* e = m_pActiveLast; e != nullptr; e = e->m_pPrev) {
            if (std::isnan(e->m_listDepth)) {
                oneByOne = true;
                break;
            }
            low = std::min(low, e->m_listDepth);
            suffixMin.push_back(low);
        }
    }
    if (oneByOne) {
        for (int32_t i = 0; i < count; ++i) InsertActiveByDepth(instances[i], instances[i]->i_depth);
        return;
    }

    SortByDepth(instances, count);
    // suffixMin runs from the end: the minimum from list position k is at
    // [size - 1 - k].
    const auto listSize = static_cast<int64_t>(suffixMin.size());
    int64_t k = 0;
    CInstance* at = m_pActiveFirst;
    for (int32_t i = 0; i < count; ++i) {
        CInstance* moved = instances[i];
        while (k < listSize && suffixMin[static_cast<size_t>(listSize - 1 - k)] <= moved->i_depth) {
            at = at->m_pNext();
            ++k;
        }
        InsertBefore(this, at, moved);
    }
}

bool InstanceLists::RelinkAllByDepth(CInstance** instances, int32_t count) {
    using namespace instance_depth_merge_detail;
    if (count != m_instanceCount) return false;
    for (int32_t i = 0; i < count; ++i) {
        if (std::isnan(instances[i]->i_depth) || !OnActiveList(instances[i])) return false;
    }
    // Every instance of the list is in the batch: taking them all out leaves
    // the list empty, and inserting the batch one by one into an empty list
    // gives the batch in stable depth order.
    SortByDepth(instances, count);
    CInstance* prev = nullptr;
    for (int32_t i = 0; i < count; ++i) {
        CInstance* e = instances[i];
        e->m_pPrev = prev;
        e->m_pNext() = i + 1 < count ? instances[i + 1] : nullptr;
        e->m_listDepth = e->i_depth;
        prev = e;
    }
    m_pActiveFirst = count > 0 ? instances[0] : nullptr;
    m_pActiveLast = prev;
    ++g_ActiveListChanges;
    return true;
}
