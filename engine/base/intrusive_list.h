// LinkedList: an intrusive doubly linked list. The links are fields of the
// items themselves (m_pNext and m_pPrev unless named otherwise), so an item is
// in at most one list of a kind at a time. The ownership mode says what
// emptying the list does to the items still in it.
#pragma once
#include <cstdint>

#include "base/memory_manager.h"

enum LinkedListOwnership : uint32_t {
    kListKeepItems = 0,         // nothing
    kListDeleteItems = 1,       // destroyed and deleted with the general allocator
    kListFreeItems = 2,         // memory given back to the memory manager
    kListCleanAndFreeItems = 3  // destroyed, then given back to the memory manager
};

template <typename T, T* T::*Next = &T::m_pNext, T* T::*Prev = &T::m_pPrev>
class LinkedList {
public:
    explicit LinkedList(uint32_t deleteType = kListKeepItems) : m_DeleteType(deleteType) {}
    ~LinkedList() { Clear(); }
    LinkedList(const LinkedList&) = delete;
    LinkedList& operator=(const LinkedList&) = delete;

    T* First() const { return m_pFirst; }
    T* Last() const { return m_pLast; }
    int32_t Count() const { return m_Count; }
    bool Empty() const { return m_Count == 0; }
    static T* NextOf(const T* item) { return item->*Next; }
    static T* PrevOf(const T* item) { return item->*Prev; }

    // An item that is already linked somewhere is refused.
    bool AddFirst(T* item) {
        if (!Unlinked(item)) return false;
        item->*Next = m_pFirst;
        if (m_pFirst) m_pFirst->*Prev = item;
        else m_pLast = item;
        m_pFirst = item;
        ++m_Count;
        return true;
    }

    bool AddLast(T* item) {
        if (!Unlinked(item)) return false;
        item->*Prev = m_pLast;
        if (m_pLast) m_pLast->*Next = item;
        else m_pFirst = item;
        m_pLast = item;
        ++m_Count;
        return true;
    }

    // Links `item` just before `before` (at the end when `before` is null).
    bool InsertBefore(T* item, T* before) {
        if (!before) return AddLast(item);
        if (before == m_pFirst) return AddFirst(item);
        if (!Unlinked(item) || !(before->*Prev)) return false;
        item->*Prev = before->*Prev;
        item->*Next = before;
        (before->*Prev)->*Next = item;
        before->*Prev = item;
        ++m_Count;
        return true;
    }

    // Unlinks an item of this list; an item that is plainly not in it
    // (unlinked, or a first item of another list) is left alone.
    bool Remove(T* item) {
        if (!item || m_Count == 0) return false;
        T* prev = item->*Prev;
        T* next = item->*Next;
        if ((prev == nullptr) != (item == m_pFirst) || (next == nullptr) != (item == m_pLast)) return false;
        if (prev) prev->*Next = next;
        else m_pFirst = next;
        if (next) next->*Prev = prev;
        else m_pLast = prev;
        item->*Next = nullptr;
        item->*Prev = nullptr;
        --m_Count;
        return true;
    }

    bool Contains(const T* item) const {
        for (T* p = m_pFirst; p; p = p->*Next)
            if (p == item) return true;
        return false;
    }

    // Empties the list, treating the items by the ownership mode.
    void Clear() {
        T* p = m_pFirst;
        m_pFirst = m_pLast = nullptr;
        m_Count = 0;
        while (p) {
            T* next = p->*Next;
            p->*Next = nullptr;
            p->*Prev = nullptr;
            switch (m_DeleteType) {
                case kListDeleteItems: delete p; break;
                case kListFreeItems: MemFree(p); break;
                case kListCleanAndFreeItems:
                    p->~T();
                    MemFree(p);
                    break;
                default: break;
            }
            p = next;
        }
    }

    T* m_pFirst = nullptr;
    T* m_pLast = nullptr;
    int32_t m_Count = 0;
    uint32_t m_DeleteType;

private:
    bool Unlinked(const T* item) const { return item && !(item->*Next) && !(item->*Prev) && item != m_pFirst; }
};
