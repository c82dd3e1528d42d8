// The key/value map behind ds_map_*, asynchronous event results and decoded
// JSON objects: a chained hash table whose bucket count is fixed when the map
// is made (never rehashed). Iteration order is bucket by bucket, and inside a
// bucket the order in which entries were added.
//
// A value whose kind word carries a mark (data/ds_nested.h) makes the map the
// owner of the nested list or map it names. Keys are never marked.
#pragma once
#include <cstddef>
#include <cstdint>

#include "script/value/rvalue.h"
#include "data/ds_storage.h"

struct CDS_MapEntry {
    RValue m_key;
    RValue m_value;
};

struct CDS_MapNode {
    CDS_MapNode* m_prev;
    CDS_MapNode* m_next;
    uint32_t m_hash;  // the key's hash when inserted
    CDS_MapEntry m_entry;
};

struct CDS_MapBucket {
    CDS_MapNode* m_head;
    CDS_MapNode* m_tail;
};

struct CDS_MapTable {
    CDS_MapBucket* m_buckets;  // m_bucketCount buckets
    int32_t m_mask;            // bucket index = hash AND mask
    int32_t m_count;           // entries
    int32_t m_bucketCount;
};

// The hash of a map key: CRC-32 register (no final inversion) of the string's
// text, of the 8 payload bytes of reference kinds and reals, or of the value
// converted to a double for the other numeric kinds; undefined hashes to 0.
uint32_t DS_MapHash(const RValue* key);

class CDS_Map {
public:
    static constexpr int32_t kDefaultBuckets = 256;
    // Bucket counts below 1 make the default table; counts above this are capped.
    static constexpr int32_t kMaxBuckets = 1 << 22;

    CDS_Map();
    explicit CDS_Map(int32_t bucketCount);
    ~CDS_Map();
    CDS_Map(const CDS_Map&) = delete;
    CDS_Map& operator=(const CDS_Map&) = delete;

    // The first entry in its bucket's chain with the key's hash whose key
    // compares equal to key (container epsilon), or null.
    CDS_MapEntry* Find(const RValue* key) const;
    // False when the key exists (nothing changes); else appends copies, true.
    bool Add(const RValue* key, const RValue* value);
    // Found: out (a valid record, or null) receives a copy of the old value and
    // the entry's key and value become copies of those given (it keeps its
    // place). Not found: out receives a copy of value, then the pair is added.
    RValue* Set(const RValue* key, const RValue* value, RValue* out);
    // Found: the value becomes a copy (key untouched), true. Else adds, false.
    bool Replace(const RValue* key, const RValue* value);
    // Removes the first entry whose hash and key both match; true when removed.
    bool Delete(const RValue* key);
    bool Exists(const RValue* key) const { return Find(key) != nullptr; }
    bool Empty() const { return m_table->m_count == 0; }
    int32_t Size() const { return m_table->m_count; }
    int32_t BucketCount() const { return m_table->m_bucketCount; }

    // Iteration (find first / next / previous / last). Next and previous look
    // for the first entry in iteration order whose key compares equal.
    CDS_MapEntry* FindFirst() const;
    CDS_MapEntry* FindLast() const;
    CDS_MapEntry* FindNext(const RValue* key) const;
    CDS_MapEntry* FindPrevious(const RValue* key) const;

    // Add of a string key with a string value (text given) or the real.
    bool AddText(const char* key, const char* valueText, double real);

    // Destroys nested structures named by marked values, releases and frees
    // every entry; the buckets stay. Takes the data-structure lock.
    void Clear();
    // Target entries released and freed (nested structures left alone); then
    // copies of the source's entries without the nested-structure marks (the
    // copy names the source's nested ids without owning them), in the
    // source's iteration order. The target keeps its bucket count.
    void Assign(const CDS_Map* source);
    bool IsClearing() const { return m_clearing; }

    char* WriteText() const;
    // Replaces the content by the text's (the current binary form or the older
    // colon form). A text that is refused leaves the map as it was.
    bool ReadText(const char* text);

    // The garbage collector's visit: each entry's key, then its value.
    void VisitObjects(TDSValueVisitor visit, void* context);

    // Raw node walk in iteration order.
    CDS_MapNode* FirstNode() const;
    CDS_MapNode* LastNode() const;
    CDS_MapNode* NextNode(const CDS_MapNode* node) const;
    CDS_MapNode* PreviousNode(const CDS_MapNode* node) const;

    // Appends copies at the tail of bucket (hash AND mask) without a duplicate check.
    CDS_MapNode* AppendCopy(uint32_t hash, const RValue* key, const RValue* value);

    void SwapContents(CDS_Map& other);

    CDS_MapTable* m_table;

private:
    CDS_MapNode* NewNode();
    void FreeEntries();
    void FreeChunks();
    bool m_clearing = false;
    // Nodes come from chunks of the memory manager, carved up by the map
    // (one allocation per chunk rather than per entry); freed nodes are reused.
    void* m_chunks = nullptr;          // singly linked through each chunk's first word
    CDS_MapNode* m_freeNodes = nullptr;  // linked through m_next
    int32_t m_nextChunkNodes = 16;
};

inline CDS_MapNode* DS_MapNodeOf(CDS_MapEntry* entry) {
    return reinterpret_cast<CDS_MapNode*>(reinterpret_cast<char*>(entry) - offsetof(CDS_MapNode, m_entry));
}
