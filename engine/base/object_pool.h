// ObjectPool: records of one type taken and given back without touching the
// memory manager on each use. It fills itself in rounds: the first filling
// makes the initial total of records, each later refill makes as many as the
// pool has made so far (32, then 32 more, then 64, ...). Records are never
// given back to the memory manager during a run; FreeAll (or the pool's end)
// frees those on the free list.
//
// T is default-constructible (its initial values) and has m_pNext / m_pPrev.
#pragma once
#include <cstdint>
#include <new>

#include "base/memory_manager.h"
#include "base/intrusive_list.h"

template <typename T>
class ObjectPool {
public:
    explicit ObjectPool(int32_t initialTotal) : m_Total(initialTotal > 0 ? initialTotal : 1) {}
    ~ObjectPool() { FreeAll(); }
    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;

    // The first filling; Take does it when it has not happened yet.
    void Fill() {
        if (m_Filled) return;
        int32_t made = Make(m_Total);
        m_Filled = made > 0;  // nothing made: try again on the next Take
        if (m_Filled) m_Total = made;
    }

    // A record with its initial values; null when memory ran out.
    T* Take() {
        if (!m_Filled) Fill();
        else if (m_Free.Empty() && m_Total <= INT32_MAX / 2) m_Total += Make(m_Total);
        T* record = m_Free.First();
        if (record) m_Free.Remove(record);
        return record;
    }

    // Resets the record to its initial values and keeps it for re-use.
    void Give(T* record) {
        if (!record) return;
        record->~T();
        new (record) T();
        m_Free.AddFirst(record);
    }

    void FreeAll() { m_Free.Clear(); }

    int32_t Total() const { return m_Total; }
    int32_t FreeCount() const { return m_Free.Count(); }

    LinkedList<T> m_Free{kListCleanAndFreeItems};
    int32_t m_Total;

private:
    bool m_Filled = false;

    // Makes up to n records onto the free list; answers how many were made.
    int32_t Make(int32_t n) {
        int32_t made = 0;
        for (; made < n; ++made) {
            void* memory = MemAllocClear(sizeof(T));
            if (!memory) break;
            m_Free.AddFirst(new (memory) T());
        }
        return made;
    }
};
