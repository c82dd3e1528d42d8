// IdMap: Robin Hood hash map from a 32-bit key to a pointer, the index rooms
// keep of their layers, elements and instance elements.
//
// Hash of a key: (key + 1) & 0x7FFFFFFF; hash 0 marks an empty entry, so the
// two keys that hash to 0 (0x7FFFFFFF and 0xFFFFFFFF, i.e. id -1) cannot be
// held: Insert refuses them and Lookup finds nothing. Keys that share a hash
// (they differ only in bit 31) are told apart by the stored key.
#pragma once
#include <cstdint>
#include <cstring>
#include <utility>

#include "base/memory_manager.h"

template <typename T = void>
class IdMap {
public:
    struct Entry {
        uint32_t key;
        T* value;
        uint32_t hash;
    };

    static constexpr int32_t kDefaultCapacity = 128;
    static constexpr int32_t kMaxCapacity = 1 << 30;

    IdMap() = default;
    explicit IdMap(int32_t capacity) { Setup(capacity); }
    ~IdMap() { MemFree(m_pEntries); }
    IdMap(const IdMap&) = delete;
    IdMap& operator=(const IdMap&) = delete;

    static uint32_t Hash(uint32_t key) { return (key + 1) & 0x7FFFFFFFu; }
    static bool CanHold(uint32_t key) { return Hash(key) != 0; }

    // Fresh empty entries for `capacity` (rounded up to a power of two).
    bool Setup(int32_t capacity) {
        int32_t cap = 1;
        while (cap < capacity && cap < kMaxCapacity) cap <<= 1;
        auto* entries = static_cast<Entry*>(MemAllocClear(sizeof(Entry) * static_cast<uint64_t>(cap)));
        if (!entries) return false;
        MemFree(m_pEntries);
        m_pEntries = entries;
        m_Capacity = cap;
        m_Mask = static_cast<uint32_t>(cap - 1);
        m_Count = 0;
        m_GrowThreshold = Threshold(cap);
        return true;
    }

    // Empties the map for re-use, keeping its capacity. The table is wiped in
    // place (an empty one is already clear): rooms clear their maps often. A
    // map that never had a table stays without one until its first insert.
    void Clear() {
        if (m_pEntries == nullptr) return;
        if (m_Count != 0)
            std::memset(static_cast<void*>(m_pEntries), 0, sizeof(Entry) * static_cast<size_t>(m_Capacity));
        m_Count = 0;
    }

    T* Lookup(uint32_t key) const {
        int32_t slot = Find(key);
        return slot >= 0 ? m_pEntries[slot].value : nullptr;
    }
    bool Contains(uint32_t key) const { return Find(key) >= 0; }

    // Adds the key or replaces its value; false for a key that cannot be held
    // or when memory ran out.
    bool Insert(uint32_t key, T* value) {
        if (!CanHold(key)) return false;
        if (!m_pEntries && !Setup(kDefaultCapacity)) return false;
        if (m_Count > m_GrowThreshold && !Grow()) return false;
        return Place(key, value, Hash(key));
    }

    // Removes the key (backward shift); false when it was absent.
    bool Delete(uint32_t key) {
        int32_t found = Find(key);
        if (found < 0) return false;
        uint32_t s = static_cast<uint32_t>(found);
        uint32_t n = (s + 1) & m_Mask;
        while (m_pEntries[n].hash != 0 && Distance(n) != 0) {
            m_pEntries[s] = m_pEntries[n];
            s = n;
            n = (n + 1) & m_Mask;
        }
        m_pEntries[s] = Entry{0, nullptr, 0};
        --m_Count;
        return true;
    }

    // Doubles the capacity and re-inserts every entry in old slot order.
    bool Grow() {
        if (m_Capacity >= kMaxCapacity) return false;
        int32_t cap = m_Capacity > 0 ? m_Capacity * 2 : kDefaultCapacity;
        auto* entries = static_cast<Entry*>(MemAllocClear(sizeof(Entry) * static_cast<uint64_t>(cap)));
        if (!entries) return false;
        Entry* old = std::exchange(m_pEntries, entries);
        int32_t oldCap = m_Capacity;
        m_Capacity = cap;
        m_Mask = static_cast<uint32_t>(cap - 1);
        m_Count = 0;
        m_GrowThreshold = Threshold(cap);
        for (int32_t i = 0; i < oldCap; ++i) {
            if (old[i].hash != 0) Place(old[i].key, old[i].value, old[i].hash);
        }
        MemFree(old);
        return true;
    }

    // Calls f(key, value) for every entry, in slot order.
    template <typename F>
    void ForEach(F&& f) const {
        for (int32_t i = 0; i < m_Capacity; ++i) {
            if (m_pEntries[i].hash != 0) f(m_pEntries[i].key, m_pEntries[i].value);
        }
    }

    int32_t Count() const { return m_Count; }
    int32_t Capacity() const { return m_Capacity; }
    int32_t GrowThreshold() const { return m_GrowThreshold; }
    // Home slot of a key (for tests of the layout).
    uint32_t HomeSlot(uint32_t key) const { return Hash(key) & m_Mask; }

    int32_t m_Capacity = 0;
    int32_t m_Count = 0;
    uint32_t m_Mask = 0;
    int32_t m_GrowThreshold = 0;
    Entry* m_pEntries = nullptr;

private:
    static int32_t Threshold(int32_t cap) { return static_cast<int32_t>(static_cast<float>(cap) * 0.6f); }

    uint32_t Distance(uint32_t slot) const {
        return (slot - (m_pEntries[slot].hash & m_Mask) + static_cast<uint32_t>(m_Capacity)) & m_Mask;
    }

    int32_t Find(uint32_t key) const {
        if (!m_pEntries || !CanHold(key)) return -1;
        const uint32_t h = Hash(key);
        uint32_t s = h & m_Mask;
        for (uint32_t d = 0; d <= m_Mask; ++d) {
            const Entry& e = m_pEntries[s];
            if (e.hash == 0 || Distance(s) < d) return -1;
            if (e.hash == h && e.key == key) return static_cast<int32_t>(s);
            s = (s + 1) & m_Mask;
        }
        return -1;
    }

    // Robin Hood placement; a key already present only gets its value replaced.
    bool Place(uint32_t key, T* value, uint32_t h) {
        Entry carried{key, value, h};
        uint32_t s = h & m_Mask;
        uint32_t d = 0;
        while (m_pEntries[s].hash != 0) {
            uint32_t e = Distance(s);
            if (e < d) {
                std::swap(carried, m_pEntries[s]);
                d = e;
            } else if (e == d && m_pEntries[s].hash == carried.hash && m_pEntries[s].key == carried.key) {
                m_pEntries[s].value = carried.value;
                return true;
            }
            s = (s + 1) & m_Mask;
            ++d;
        }
        m_pEntries[s] = carried;
        ++m_Count;
        return true;
    }
};
