// Map: chained hash table with a fixed bucket count.
#include "data/ds_map.h"

#include <cstring>
#include <utility>

#include "base/crc32.h"
#include "base/memory_manager.h"
#include "data/ds_nested.h"
#include "script/value/value_compare.h"
#include "script/vm/arguments.h"

// Hashes a key, picks a bucket by masking the hash, and walks that bucket's doubly linked chain to
// find, add, overwrite or remove a pair. Adding ends in AppendCopy, which takes its node from
// chunks the map allocates for itself. A node keeps its hash, so unlinking, stepping to a
// neighbour and copying into another map need no rehash. Teardown has a fixed order: nested
// structures are destroyed first, then keys and values are released, and last the chunks that hold
// the nodes are freed.
uint32_t DS_MapHash(const RValue* key) {
    double d;
    switch (key->kind & KIND_MASK) {
        case VALUE_STRING:
            return CRC32_String(RValue_GetString(key));
        case VALUE_ARRAY:
        case VALUE_PTR:
        case VALUE_VEC3:
        case VALUE_OBJECT:
        case VALUE_VEC4:
        case VALUE_VEC44:
        case VALUE_ACCESSOR:
        case VALUE_REAL:
            // For the reference kinds this hashes the payload itself, not the contents it refers
            // to. A real's payload is its double, which the converted kinds below have to match.
            return CRC32_Buffer(&key->v64, 8);
        case VALUE_UNDEFINED:
            return 0;
        case VALUE_INT32:
            // Widening gives equal numbers one hash: an int32 5, an int64 5 and a real 5.0 all
            // hash the bytes of 5.0. Otherwise FindNode would reject the pair on m_hash before
            // comparing the keys.
            d = static_cast<double>(key->v32);
            break;
        case VALUE_INT64:
            d = static_cast<double>(key->v64);
            break;
        case VALUE_BOOL:
            d = key->val;
            break;
        default:
            d = RValue_ToReal(key);
            break;
    }
    return CRC32_Buffer(&d, 8);
}

namespace ds_map_detail {

CDS_MapTable* NewTable(int32_t bucketCount) {
    if (bucketCount < 1) bucketCount = CDS_Map::kDefaultBuckets;
    if (bucketCount > CDS_Map::kMaxBuckets) bucketCount = CDS_Map::kMaxBuckets;
    auto* table = static_cast<CDS_MapTable*>(MemAllocClear(sizeof(CDS_MapTable)));
    // Cleared memory matters here: a null head and tail is how an empty chain looks to the other
    // methods.
    table->m_buckets =
        static_cast<CDS_MapBucket*>(MemAllocClear(static_cast<uint64_t>(bucketCount) * sizeof(CDS_MapBucket)));
    // Masking with count - 1 cannot give an index past the last bucket. With 256 buckets the mask
    // is 255, so hash 300 goes to bucket 300 & 255 = 44.
    table->m_mask = bucketCount - 1;
    table->m_count = 0;
    table->m_bucketCount = bucketCount;
    return table;
}

inline CDS_MapBucket& BucketOf(const CDS_MapTable* table, uint32_t hash) {
    return table->m_buckets[hash & static_cast<uint32_t>(table->m_mask)];
}

inline CDS_MapNode* FindNode(const CDS_MapTable* table, const RValue* key, uint32_t hash) {
    double epsilon = g_DSEpsilon;
    for (CDS_MapNode* n = BucketOf(table, hash).m_head; n; n = n->m_next) {
        // The cheap hash test spares most full comparisons. It also means that a key within
        // epsilon of a stored one, but with another hash, is not found here, while FindNext and
        // FindPrevious compare keys alone.
        if (n->m_hash == hash && RValue_Compare(&n->m_entry.m_key, key, epsilon) == 0) return n;
    }
    return nullptr;
}

// Joins the neighbours, or moves the bucket's head or tail when the node is at an end. The bucket
// is derived from m_hash, so that field must not change while the node is chained. Releasing the
// entry and recycling the node are left to the caller.
void Unlink(CDS_MapTable* table, CDS_MapNode* node) {
    CDS_MapBucket& b = BucketOf(table, node->m_hash);
    if (node->m_prev) node->m_prev->m_next = node->m_next; else b.m_head = node->m_next;
    if (node->m_next) node->m_next->m_prev = node->m_prev; else b.m_tail = node->m_prev;
    --table->m_count;
}

constexpr int32_t kMaxChunkNodes = 4096;

// A chunk: one pointer to the next chunk, then its nodes.
struct ChunkHeader {
    void* next;
    // Makes the header two pointers long, 16 bytes where a pointer takes 8; the nodes start right
    // behind it.
    void* pad;
};

}  // namespace ds_map_detail

CDS_Map::CDS_Map() : m_table(ds_map_detail::NewTable(kDefaultBuckets)) {}

CDS_Map::CDS_Map(int32_t bucketCount) : m_table(ds_map_detail::NewTable(bucketCount)) {}

CDS_Map::~CDS_Map() {
    Clear();
    FreeChunks();
    MemFree(m_table->m_buckets);
    MemFree(m_table);
}

// Pops the free list, carving a new chunk first when the list is empty. The node comes back with
// no valid hash, links or entry, so the caller must fill in all of them.
CDS_MapNode* CDS_Map::NewNode() {
    if (!m_freeNodes) {
        int32_t n = m_nextChunkNodes;
        auto* chunk = static_cast<ds_map_detail::ChunkHeader*>(
            MemAlloc(sizeof(ds_map_detail::ChunkHeader) + static_cast<uint64_t>(n) * sizeof(CDS_MapNode)));
        if (!chunk) return nullptr;
        chunk->next = m_chunks;
        m_chunks = chunk;
        auto* nodes = reinterpret_cast<CDS_MapNode*>(chunk + 1);
        // Pushing from the last node to the first leaves node 0 at the head, so a fresh chunk is
        // handed out in address order.
        for (int32_t i = n - 1; i >= 0; --i) {
            nodes[i].m_next = m_freeNodes;
            m_freeNodes = &nodes[i];
        }
        // Chunks hold 16, 32, 64 and so on up to 4096 nodes, which keeps small maps small and
        // large ones low in allocations.
        if (m_nextChunkNodes < ds_map_detail::kMaxChunkNodes) m_nextChunkNodes *= 2;
    }
    CDS_MapNode* node = m_freeNodes;
    m_freeNodes = node->m_next;
    return node;
}

// Frees the memory of all nodes at once, so their keys and values must be released beforehand. The
// free list points into the chunks and has to be dropped with them.
void CDS_Map::FreeChunks() {
    while (m_chunks) {
        void* next = static_cast<ds_map_detail::ChunkHeader*>(m_chunks)->next;
        MemFree(m_chunks);
        m_chunks = next;
    }
    m_freeNodes = nullptr;
    m_nextChunkNodes = 16;
}

CDS_MapEntry* CDS_Map::Find(const RValue* key) const {
    CDS_MapNode* n = ds_map_detail::FindNode(m_table, key, DS_MapHash(key));
    return n ? &n->m_entry : nullptr;
}

CDS_MapNode* CDS_Map::AppendCopy(uint32_t hash, const RValue* key, const RValue* value) {
    CDS_MapNode* node = NewNode();
    if (!node) return nullptr;
    node->m_hash = hash;
    // The entry holds no live value at this point, being fresh chunk memory or already released,
    // so it is filled with CopyFrom and not with copy_value, which releases the old content.
    node->m_entry.m_key.CopyFrom(*key);
    node->m_entry.m_value.CopyFrom(*value);
    CDS_MapBucket& b = ds_map_detail::BucketOf(m_table, hash);
    node->m_next = nullptr;
    node->m_prev = b.m_tail;
    if (b.m_tail) b.m_tail->m_next = node; else b.m_head = node;
    b.m_tail = node;
    ++m_table->m_count;
    return node;
}

bool CDS_Map::Add(const RValue* key, const RValue* value) {
    uint32_t hash = DS_MapHash(key);
    if (ds_map_detail::FindNode(m_table, key, hash)) return false;
    return AppendCopy(hash, key, value) != nullptr;
}

RValue* CDS_Map::Set(const RValue* key, const RValue* value, RValue* out) {
    uint32_t hash = DS_MapHash(key);
    if (CDS_MapNode* n = ds_map_detail::FindNode(m_table, key, hash)) {
        // The old value has to reach out before the entry is overwritten.
        if (out) copy_value(out, &n->m_entry.m_value);
        // Both keys have the same hash, or FindNode would not have matched, so m_hash and the
        // bucket stay right.
        copy_value(&n->m_entry.m_key, key);
        copy_value(&n->m_entry.m_value, value);
        return out;
    }
    if (out) copy_value(out, value);
    AppendCopy(hash, key, value);
    return out;
}

bool CDS_Map::Replace(const RValue* key, const RValue* value) {
    uint32_t hash = DS_MapHash(key);
    if (CDS_MapNode* n = ds_map_detail::FindNode(m_table, key, hash)) {
        copy_value(&n->m_entry.m_value, value);
        return true;
    }
    AppendCopy(hash, key, value);
    return false;
}

bool CDS_Map::Delete(const RValue* key) {
    // The key is compared as well as the hash, so a colliding key stays.
    CDS_MapNode* n = ds_map_detail::FindNode(m_table, key, DS_MapHash(key));
    if (!n) return false;
    ds_map_detail::Unlink(m_table, n);
    RValue_Release(&n->m_entry.m_key);
    RValue_Release(&n->m_entry.m_value);
    // The next added entry reuses this node; its memory goes back to the manager only with the
    // whole chunk.
    n->m_next = m_freeNodes;
    m_freeNodes = n;
    return true;
}

CDS_MapNode* CDS_Map::FirstNode() const {
    for (int32_t b = 0; b < m_table->m_bucketCount; ++b) {
        if (m_table->m_buckets[b].m_head) return m_table->m_buckets[b].m_head;
    }
    return nullptr;
}

CDS_MapNode* CDS_Map::LastNode() const {
    for (int32_t b = m_table->m_bucketCount - 1; b >= 0; --b) {
        if (m_table->m_buckets[b].m_tail) return m_table->m_buckets[b].m_tail;
    }
    return nullptr;
}

CDS_MapNode* CDS_Map::NextNode(const CDS_MapNode* node) const {
    if (node->m_next) return node->m_next;
    // At the end of a chain the bucket is worked out again from the stored hash. With 256 buckets
    // a node with hash 300 sits in bucket 44, so the search for a non-empty bucket starts at 45.
    int32_t b = static_cast<int32_t>(node->m_hash & static_cast<uint32_t>(m_table->m_mask));
    for (++b; b < m_table->m_bucketCount; ++b) {
        if (m_table->m_buckets[b].m_head) return m_table->m_buckets[b].m_head;
    }
    return nullptr;
}

CDS_MapNode* CDS_Map::PreviousNode(const CDS_MapNode* node) const {
    if (node->m_prev) return node->m_prev;
    int32_t b = static_cast<int32_t>(node->m_hash & static_cast<uint32_t>(m_table->m_mask));
    for (--b; b >= 0; --b) {
        if (m_table->m_buckets[b].m_tail) return m_table->m_buckets[b].m_tail;
    }
    return nullptr;
}

CDS_MapEntry* CDS_Map::FindFirst() const {
    CDS_MapNode* n = FirstNode();
    return n ? &n->m_entry : nullptr;
}

CDS_MapEntry* CDS_Map::FindLast() const {
    CDS_MapNode* n = LastNode();
    return n ? &n->m_entry : nullptr;
}

// Searches from the first node for the key, so each step costs a linear walk; NextNode is the
// cheaper way to visit a whole map. Null stands both for a key that is absent and for one that is
// last.
CDS_MapEntry* CDS_Map::FindNext(const RValue* key) const {
    double epsilon = g_DSEpsilon;
    for (CDS_MapNode* n = FirstNode(); n; n = NextNode(n)) {
        if (RValue_Compare(key, &n->m_entry.m_key, epsilon) == 0) {
            CDS_MapNode* next = NextNode(n);
            return next ? &next->m_entry : nullptr;
        }
    }
    return nullptr;
}

CDS_MapEntry* CDS_Map::FindPrevious(const RValue* key) const {
    double epsilon = g_DSEpsilon;
    for (CDS_MapNode* n = FirstNode(); n; n = NextNode(n)) {
        if (RValue_Compare(key, &n->m_entry.m_key, epsilon) == 0) {
            CDS_MapNode* previous = PreviousNode(n);
            return previous ? &previous->m_entry : nullptr;
        }
    }
    return nullptr;
}

// Add stores copies, so both local records are released whether or not the pair went in.
bool CDS_Map::AddText(const char* key, const char* valueText, double real) {
    RValue k = RValue_MakeUndefined();
    RValue v = RValue_MakeReal(real);
    RValue_InitString(&k, key);
    if (valueText) RValue_InitString(&v, valueText);
    bool added = Add(&k, &v);
    RValue_Release(&k);
    RValue_Release(&v);
    return added;
}

// Ignores nested-structure marks: Clear deals with them beforehand, and Assign leaves those
// structures alone. Nodes stay allocated until FreeChunks, so m_next can still be read after a
// release.
void CDS_Map::FreeEntries() {
    if (m_table->m_count > 0) {
        for (int32_t b = 0; b < m_table->m_bucketCount; ++b) {
            CDS_MapBucket& bucket = m_table->m_buckets[b];
            for (CDS_MapNode* n = bucket.m_head; n; n = n->m_next) {
                RValue_Release(&n->m_entry.m_key);
                RValue_Release(&n->m_entry.m_value);
            }
            bucket.m_head = bucket.m_tail = nullptr;
        }
    }
    m_table->m_count = 0;
    // Needed for an empty map too, since deleted nodes still occupy their chunks.
    FreeChunks();
}

void CDS_Map::Clear() {
    // A mark may lead back to this map while its nested structures are destroyed. A second pass
    // would free the chains that the first is still walking.
    if (m_clearing) return;
    DSNestedLock lock;
    m_clearing = true;
    if (m_table->m_count > 0) {
        for (int32_t b = 0; b < m_table->m_bucketCount; ++b) {
            for (CDS_MapNode* n = m_table->m_buckets[b].m_head; n; n = n->m_next) {
                if (n->m_entry.m_value.kind & DS_MARK_BITS) DS_DestroyNested(&n->m_entry.m_value);
            }
        }
    }
    FreeEntries();
    m_clearing = false;
}

void CDS_Map::Assign(const CDS_Map* source) {
    // Without the self test, FreeEntries would empty the source before anything was copied.
    if (!source || source == this) return;
    FreeEntries();
    // The copy names the same nested structures but does not own them: the
    // source's marks stay with the source.
    for (CDS_MapNode* n = source->FirstNode(); n; n = source->NextNode(n)) {
        // The stored hash is masked again with the target's own mask, so bucket counts may differ:
        // hash 300 goes to bucket 44 of 256 but to bucket 12 of 32.
        if (CDS_MapNode* copy = AppendCopy(n->m_hash, &n->m_entry.m_key, &n->m_entry.m_value))
            copy->m_entry.m_value.kind &= ~DS_MARK_BITS;
    }
}

void CDS_Map::VisitObjects(TDSValueVisitor visit, void* context) {
    for (CDS_MapNode* n = FirstNode(); n; n = NextNode(n)) {
        visit(&n->m_entry.m_key, context);
        visit(&n->m_entry.m_value, context);
    }
}

// The nodes in the table live in the chunks, so all four fields must move together; otherwise one
// map would free nodes the other still links. m_clearing stays with each object.
void CDS_Map::SwapContents(CDS_Map& other) {
    std::swap(m_table, other.m_table);
    std::swap(m_chunks, other.m_chunks);
    std::swap(m_freeNodes, other.m_freeNodes);
    std::swap(m_nextChunkNodes, other.m_nextChunkNodes);
}
