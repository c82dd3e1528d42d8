// Growth and packing of the collision tree's work lists.
#include "world/collision_tree_lists.h"

void CollisionWorkList::MakeRoom() {
    if (m_live <= m_count / 2 && m_count > 0) {
        // Keeps the members in order and gives them their new slot numbers.
        int32_t used = 0;
        for (int32_t i = 0; i < m_count; ++i) {
            CInstance* instance = m_items[i];
            if (instance == nullptr) continue;
            m_items[used++] = instance;
            instance->m_workSlot[m_which] = static_cast<uint32_t>(used);
        }
        m_count = used;
        if (m_count < m_capacity) return;
    }
    const int32_t grown = m_capacity < 64 ? 128 : m_capacity * 2;
    m_items.resize(static_cast<size_t>(grown));
    m_capacity = grown;
}
