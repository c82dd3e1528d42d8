// Printing any value as text to a console, and a small hashed list of
// variables keyed by variable id (or by name, or by any value) with its own
// save, load and dump. List nodes are recycled through one program-wide pool.
#pragma once
#include <cstdint>

#include "script/value/rvalue.h"

struct tagIConsole;
struct IValueBuffer;

// Writes the value as text through the console's Output.
void Variable_PrintValue(tagIConsole* console, const RValue* value);

struct VariableNode {
    VariableNode* m_pNext;   // next node of the same bucket
    VariableNode* m_pOrder;  // next older node of the list, or next free node in the pool
    RValue m_key;            // int32 variable id, string name, or any value
    RValue m_value;
    uint32_t m_hash;
};

// The node pool. Taken nodes hold the real 0 as value; the id form hashes as
// id & 3, the name form by CRC32_String, the value form by RValue_ToHash.
VariableNode* VariableNode_TakeId(int32_t id);
VariableNode* VariableNode_TakeName(const char* name);
VariableNode* VariableNode_TakeValue(const RValue* key);
// A copy of another node (key and value with their references, hash kept).
VariableNode* VariableNode_TakeCopy(const VariableNode* other);
// Releases key and value (both left undefined) and pushes the node on the pool.
void VariableNode_Return(VariableNode* node);
// Nodes waiting in the pool (for tests).
int32_t VariableNode_PoolSize();

class CVariableList {
public:
    CVariableList() = default;
    virtual ~CVariableList();
    CVariableList(const CVariableList&) = delete;
    CVariableList& operator=(const CVariableList&) = delete;

    void Add(VariableNode* node);
    VariableNode* Find(int32_t id) const;
    VariableNode* FindName(const char* name) const;
    VariableNode* FindValue(const RValue* value) const;
    bool Contains(int32_t id) const { return Find(id) != nullptr; }
    VariableNode* FindOrAdd(int32_t id);
    // arrayIndex: a flat element index, or ARRAY_INDEX_NONE for the whole value.
    void SetValue(int32_t id, int32_t arrayIndex, const RValue* value);
    bool GetValue(int32_t id, int32_t arrayIndex, RValue* out);
    void Clear();
    void Assign(const CVariableList& other);
    void Save(IValueBuffer* buffer) const;
    // False for a bad stream; the list is then left empty.
    bool Load(IValueBuffer* buffer);
    void Dump(tagIConsole* console) const;

    int32_t Count() const { return m_count; }
    VariableNode* Bucket(int32_t i) const { return m_buckets[i & 3]; }
    VariableNode* Newest() const { return m_pNewest; }

private:
    VariableNode* m_buckets[4] = {nullptr, nullptr, nullptr, nullptr};
    VariableNode* m_pNewest = nullptr;
    int32_t m_count = 0;
};

// Reads of a variable the list does not hold answer 12345678.9 and fail
// instead of answering 0 (the options chunk's missing-variable marker).
extern bool g_VariableListMissingMarker;
