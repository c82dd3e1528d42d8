// The priority queue behind ds_priority_*: values and their priorities in two
// parallel arrays, unordered; minimum and maximum are found by a linear scan
// with the value comparison, ties going to the lowest index.
#pragma once
#include <cstdint>

#include "script/value/rvalue.h"
#include "data/ds_storage.h"

class CDS_Priority {
public:
    CDS_Priority() = default;
    virtual ~CDS_Priority();
    CDS_Priority(const CDS_Priority&) = delete;
    CDS_Priority& operator=(const CDS_Priority&) = delete;

    void Add(const RValue* value, const RValue* priority);
    // The first pair whose value compares equal gets a copy of priority.
    void ChangePriority(const RValue* value, const RValue* priority);
    // The priority of the first pair whose value compares equal, or null.
    RValue* FindPriority(const RValue* value);
    // Removes the first pair whose value compares equal (the last pair is
    // copied into its slot).
    void DeleteValue(const RValue* value);
    // The value of the pair with the least (greatest) priority, or null.
    RValue* FindMin();
    RValue* FindMax();
    // result (a valid record) becomes real 0, then, when not empty, a copy of
    // the chosen pair's value; the pair is removed (the last pair moves in).
    void DeleteMin(RValue* result);
    void DeleteMax(RValue* result);
    bool Empty() const { return m_count == 0; }
    int32_t Size() const { return m_count; }
    // count 0, every slot of both arrays released, storage freed.
    void Clear();
    // Copies count, capacities and every slot of both arrays; null source: Clear.
    void Assign(const CDS_Priority* source);

    char* WriteText() const;
    bool ReadText(const char* text, bool legacy);

    // The garbage collector's visit: every priority slot, then every value slot.
    void VisitObjects(TDSValueVisitor visit, void* context);

    // Index of the pair chosen by the minimum (maximum) rule; -1 when empty.
    int32_t IndexOfMin() const;
    int32_t IndexOfMax() const;

    void SwapContents(CDS_Priority& other);

    int32_t m_count = 0;
    int32_t m_valueCapacity = 0;
    RValue* m_values = nullptr;
    int32_t m_priorityCapacity = 0;
    RValue* m_priorities = nullptr;

private:
    int32_t FindValueIndex(const RValue* value) const;
    void RemoveMoving(int32_t index, RValue* result);
};
