// What a walk of a linked list met, in order, kept for the next walk of the
// same list: that walk loads the items it will meet some steps ahead from
// this record instead of waiting on each link in turn. The record is only a
// guess. Walks still follow the links, so a list that changed since costs
// some wasted loads until the next walk has recorded it afresh, never a
// different visit (prefetching any address is harmless).
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// How far ahead a walk loads: about a memory latency's worth of visits.
constexpr int32_t WALK_HINT_AHEAD = 12;

struct WalkHint {
    std::vector<const void*> items;  // [position] what the last walk met there
    int32_t count = 0;               // positions the last walk recorded
};

// One walk over a hinted list: Next(item) for each item met, in order, before
// visiting it, answers what the last walk met `ahead` positions further on
// (null when it met none there). Finishing the walk (Done or the destructor)
// keeps what it met for the next one.
class WalkCursor {
public:
    explicit WalkCursor(WalkHint& hint, int32_t ahead = WALK_HINT_AHEAD)
        : m_hint(hint), m_previous(hint.count), m_ahead(ahead) {}
    ~WalkCursor() { Done(); }
    WalkCursor(const WalkCursor&) = delete;
    WalkCursor& operator=(const WalkCursor&) = delete;

    const void* Next(const void* item) {
        std::vector<const void*>& items = m_hint.items;
        const auto at = static_cast<size_t>(m_at);
        const auto ahead = at + static_cast<size_t>(m_ahead);
        // A walk nested in another of the same list shares the record: both
        // only write positions, and read ones below what the last walk kept.
        const void* guess = ahead < static_cast<size_t>(m_previous) && ahead < items.size() ? items[ahead] : nullptr;
        // Written only when it differs: a list that stays as it was leaves
        // the record's memory clean.
        if (at < items.size()) {
            if (items[at] != item) items[at] = item;
        } else {
            items.push_back(item);
        }
        ++m_at;
        return guess;
    }
    void Done() {
        if (m_at < 0) return;
        m_hint.count = m_at;
        m_at = -1;
    }

private:
    WalkHint& m_hint;
    int32_t m_previous;  // positions the last walk recorded
    int32_t m_ahead;     // how far ahead Next answers
    int32_t m_at = 0;    // -1 once done
};
