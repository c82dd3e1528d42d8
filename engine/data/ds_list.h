// The growable list behind ds_list_*, JSON arrays and the engine's own lists.
// An entry whose kind word carries a mark (data/ds_nested.h) makes the list
// the owner of the nested list or map it names: clearing or destroying the
// list destroys that structure too.
#pragma once
#include <cstdint>

#include "script/value/rvalue.h"
#include "data/ds_storage.h"

class CDS_List {
public:
    CDS_List() = default;
    virtual ~CDS_List();
    CDS_List(const CDS_List&) = delete;
    CDS_List& operator=(const CDS_List&) = delete;

    // Appends a copy (growth: max(capacity / 8, 16) slots). Plain numbers
    // with room left are stored inline; the slot at count owns nothing.
    void Add(const RValue* value) {
        uint32_t k = value->kind;
        if (m_count < m_capacity && IsPlainKindWord(k)) {
            // Field by field: a value just built by the caller forwards from
            // its stores, where one wide copy would stall on them.
            RValue* slot = &m_entries[m_count++];
            slot->v64 = value->v64;
            slot->flags = value->flags;
            slot->kind = k;
            if (m_count > m_initialized) m_initialized = m_count;
            return;
        }
        AddSlow(value);
    }
    // 0 <= index <= count: later entries move up, a copy goes to index; else nothing.
    void Insert(int32_t index, const RValue* value);
    // index < 0 or at least DS_MAX_ENTRIES, or no memory for the longer list:
    // nothing, answers null. Otherwise extends the list to index + 1 entries
    // when needed; out (a valid record, or null) receives a copy of the
    // entry as it was; the entry becomes a copy of value. Answers out.
    RValue* Set(int32_t index, const RValue* value, RValue* out);
    // 0 <= index < count: the entry becomes a copy of value; else nothing.
    void Replace(int32_t index, const RValue* value);
    // 0 <= index < count: removes the entry; later entries move down.
    void Delete(int32_t index);
    RValue* Get(int32_t index) { return index >= 0 && index < m_count ? &m_entries[index] : nullptr; }
    // Lowest index whose entry compares equal (container epsilon), else -1.
    int32_t FindIndex(const RValue* value) const;
    // In-place insertion sort; ascending is stable.
    void Sort(bool ascending);
    // 8 x count swaps of two random entries (16 x count draws).
    void Shuffle();
    // Destroys marked nested structures, releases every entry (left undefined),
    // count 0; capacity and storage kept. Takes the data-structure lock.
    void Clear();
    // Previous values released (nested structures left alone); copies count,
    // capacity and every slot of the source without the nested-structure
    // marks (the copy names the source's nested ids without owning them).
    // Null source: Clear.
    void Assign(const CDS_List* source);
    bool Empty() const { return m_count == 0; }
    int32_t Size() const { return m_count; }
    bool IsClearing() const { return m_clearing; }

    char* WriteText() const;
    bool ReadText(const char* text, bool legacy);

    // The garbage collector's visit: entries 0 .. count - 1.
    void VisitObjects(TDSValueVisitor visit, void* context);

    void SwapContents(CDS_List& other);

    int32_t m_count = 0;
    int32_t m_capacity = 0;
    RValue* m_entries = nullptr;
    // Slots at and above count never own anything: they are real 0 or undefined
    // (fresh slots are cleared only when they first become visible).

    // Makes the capacity newCapacity (never less than it is; false above
    // DS_MAX_ENTRIES or when memory runs out). The storage behind it grows
    // geometrically, so adding stays cheap.
    bool Reserve(int64_t newCapacity);
    // Slots [0, upTo) that were never written become real 0 (fresh storage).
    void MarkFresh(int32_t upTo);

private:
    // Whole kind word of a plain number or undefined: nothing to count or release.
    static bool IsPlainKindWord(uint32_t k) {
        constexpr uint32_t kPlain = 1u << VALUE_REAL | 1u << VALUE_INT32 | 1u << VALUE_INT64 | 1u << VALUE_BOOL |
                                    1u << VALUE_UNDEFINED;
        return k < 32 && ((kPlain >> k) & 1u) != 0;
    }
    void AddSlow(const RValue* value);
    int32_t m_allocated = 0;    // slots in the storage block (>= capacity)
    int32_t m_initialized = 0;  // slots [0, m_initialized) hold values; the rest
                                // read as real 0 (fresh) and are cleared on demand
    bool m_clearing = false;
};
