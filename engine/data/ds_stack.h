// Stack and queue: growable arrays of values behind ds_stack_* and ds_queue_*.
// Both grow in steps of 16 slots and own copies of the values put in. Popped
// and dequeued slots keep their values (and references) until overwritten.
#pragma once
#include <cstdint>

#include "script/value/rvalue.h"
#include "data/ds_storage.h"

class CDS_Stack {
public:
    CDS_Stack() = default;
    virtual ~CDS_Stack();
    CDS_Stack(const CDS_Stack&) = delete;
    CDS_Stack& operator=(const CDS_Stack&) = delete;

    // Stores a copy at slot count, then count + 1.
    void Push(const RValue* value);
    // The old top (it stays in its slot until the next push), or null when empty.
    RValue* Pop();
    RValue* Top();
    bool Empty() const { return m_count == 0; }
    int32_t Size() const { return m_count; }
    // Releases every slot, frees the storage.
    void Clear();
    // A copy of every slot of the source (popped slots too); null source: Clear.
    void Assign(const CDS_Stack* source);

    // Text form: a new memory-manager text; ReadText answers false and changes
    // nothing for a text that is not a sound stack text.
    char* WriteText() const;
    bool ReadText(const char* text, bool legacy);

    // The garbage collector's visit: slots 0 .. count - 1.
    void VisitObjects(TDSValueVisitor visit, void* context);

    void SwapContents(CDS_Stack& other);

    int32_t m_count = 0;
    int32_t m_capacity = 0;
    RValue* m_entries = nullptr;  // slot 0 is the bottom
};

class CDS_Queue {
public:
    CDS_Queue() = default;
    virtual ~CDS_Queue();
    CDS_Queue(const CDS_Queue&) = delete;
    CDS_Queue& operator=(const CDS_Queue&) = delete;

    // Stores a copy at slot tail, then tail + 1.
    void Enqueue(const RValue* value);
    // The oldest value, or null when empty. It stays valid until the next
    // operation on the queue (compaction never moves values onto its slot).
    RValue* Dequeue();
    RValue* Head();
    RValue* Tail();
    bool Empty() const { return m_head == m_tail; }
    int32_t Size() const { return m_tail - m_head; }
    // head = tail = 0, every slot released, storage freed (capacity 0).
    void Clear();
    // A copy of every slot of the source; null source: Clear.
    void Assign(const CDS_Queue* source);

    char* WriteText() const;
    bool ReadText(const char* text, bool legacy);

    // The garbage collector's visit: every slot up to the capacity.
    void VisitObjects(TDSValueVisitor visit, void* context);

    void SwapContents(CDS_Queue& other);

    int32_t m_tail = 0;      // next slot to write
    int32_t m_head = 0;      // next slot to read
    int32_t m_capacity = 0;
    RValue* m_entries = nullptr;  // queued values: slots head .. tail - 1, oldest first
};
