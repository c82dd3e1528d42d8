// The collision tree's two work lists, dirty and moved. Each is an array of
// instances in the order they were last added (the front, the most recently
// added, is the last used slot), every instance on a list at most once. An
// instance keeps its slot number in each list, so adding it again (which
// brings it to the front) or taking it off clears its old slot in constant
// time; walking a list reads consecutive slots instead of chasing links.
// A list whose cleared slots outnumber its members is packed in place.
#pragma once
#include <cstdint>
#include <vector>

#include "world/instance.h"

// Which of an instance's two slot numbers serves which list.
constexpr int32_t COLLISION_LINK_MOVED = 0;
constexpr int32_t COLLISION_LINK_DIRTY = 1;

class CollisionWorkList {
public:
    // which: the instance's slot field that serves this list.
    explicit constexpr CollisionWorkList(int32_t which) : m_which(which) {}
    CollisionWorkList(const CollisionWorkList&) = delete;
    CollisionWorkList& operator=(const CollisionWorkList&) = delete;

    bool Contains(const CInstance* instance) const {
        const uint32_t slot = instance->m_workSlot[m_which];
        return slot != 0 && slot <= static_cast<uint32_t>(m_count) && m_items[slot - 1] == instance;
    }
    // Puts the instance at the front (off its old place when it was on).
    void PushFront(CInstance* instance) {
        Remove(instance);
        if (m_count == m_capacity) MakeRoom();
        m_items[m_count++] = instance;
        instance->m_workSlot[m_which] = static_cast<uint32_t>(m_count);
        ++m_live;
    }
    void Remove(CInstance* instance) {
        if (!Contains(instance)) return;
        ClearSlot(static_cast<int32_t>(instance->m_workSlot[m_which]) - 1);
    }
    // Takes the front instance off and answers it; null when the list is empty.
    CInstance* TakeFront() {
        while (m_count > 0) {
            CInstance* instance = m_items[--m_count];
            if (instance == nullptr) continue;
            --m_live;
            return instance;
        }
        return nullptr;
    }
    // An instance's slot number left from before counts only while that slot
    // holds the instance, so emptying touches no instance.
    void Clear() { m_count = m_live = 0; }
    int32_t Count() const { return m_live; }
    bool Empty() const { return m_live == 0; }

    // Slots from the back (the front of the list) to 0 walk the list in
    // order; a slot whose instance was taken off holds null.
    int32_t SlotCount() const { return m_count; }
    CInstance* At(int32_t slot) const { return m_items[slot]; }
    void RemoveAt(int32_t slot) {
        if (m_items[slot] != nullptr) ClearSlot(slot);
    }

private:
    void ClearSlot(int32_t slot) {
        m_items[slot]->m_workSlot[m_which] = 0;
        m_items[slot] = nullptr;
        --m_live;
    }
    // Packs the list when at least half its slots are cleared, else grows it.
    void MakeRoom();

    std::vector<CInstance*> m_items;  // its size is the capacity
    int32_t m_count = 0;             // slots in use, cleared ones included
    int32_t m_capacity = 0;
    int32_t m_live = 0;  // instances on the list
    int32_t m_which;
};

// The walks over a work list are bound by memory: they ask for the parts of
// an instance some slots ahead of the one at work (slot) that the walk
// reads, so that it is there when its turn comes.
constexpr int32_t COLLISION_PREFETCH_AHEAD = 16;
inline void Collision_PrefetchAhead(const CollisionWorkList& list, int32_t slot) {
    const int32_t ahead = slot - COLLISION_PREFETCH_AHEAD;
    if (ahead < 0) return;
    const CInstance* instance = list.At(ahead);
    if (instance == nullptr) return;
    __builtin_prefetch(&instance->i_marked());
    __builtin_prefetch(&instance->m_bboxDeferred);
}
