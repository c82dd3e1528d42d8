// The vertex format table and the format builder.
#include "graphics/vertex_format.h"

#include <cstdio>

#include "base/memory_manager.h"
#include "graphics/vertex_batch.h"

namespace vertex_format_detail {

// A link in a bucket's two-way chain. The key repeats the record's id, so a search need not touch
// the records.
struct TableEntry {
    TableEntry* prev;
    TableEntry* next;
    uint32_t key;
    VertexFormat* record;
};

// Must stay a power of two, since the bucket is picked by masking with kBuckets - 1. The custom
// bit lies above that mask, so formats numbered 0 and 128 both land in bucket 0.
constexpr uint32_t kBuckets = 128;
TableEntry* g_heads[kBuckets] = {};
TableEntry* g_tails[kBuckets] = {};
int32_t g_entryCount = 0;
// Remembers the last lookup, including one that found nothing: then the cache is valid and this is
// null. Code that adds or removes a record must therefore drop a matching cache entry.
VertexFormat* g_cached = nullptr;
uint32_t g_cachedId = 0;
bool g_cacheValid = false;

// Null except between a begin and its end; the adders use that to tell whether a build is open.
VertexFormat* g_building = nullptr;
// The bit the next element receives. It is 0 when no format is being built and also once all 32
// bits are used up.
uint32_t g_orderBit = 0;
// VertexFormat_FreeAll does not reset this, so numbering goes on after a clear.
uint32_t g_idCounter = 0;

constexpr uint32_t kGLFloat = 0x1406;          // GL_FLOAT
constexpr uint32_t kGLUnsignedByte = 0x1401;   // GL_UNSIGNED_BYTE

TableEntry* FindEntry(uint32_t id) {
    for (TableEntry* e = g_heads[id & (kBuckets - 1)]; e != nullptr; e = e->next)
        if (e->key == id) return e;
    return nullptr;
}

void Insert(VertexFormat* record) {
    uint32_t b = record->id & (kBuckets - 1);
    // New entries go to the tail, so a chain stays in order of creation.
    auto* e = static_cast<TableEntry*>(MemAlloc(sizeof(TableEntry)));
    *e = {g_tails[b], nullptr, record->id, record};
    if (g_tails[b])
        g_tails[b]->next = e;
    else
        g_heads[b] = e;
    g_tails[b] = e;
    ++g_entryCount;
}

void Unlink(TableEntry* e) {
    // Frees the link but not the record, so the caller has to take e->record beforehand.
    uint32_t b = e->key & (kBuckets - 1);
    (e->prev ? e->prev->next : g_heads[b]) = e->next;
    (e->next ? e->next->prev : g_tails[b]) = e->prev;
    --g_entryCount;
    MemFree(e);
}

void FreeRecord(VertexFormat* record) {
    if (record == nullptr) return;
    // The two arrays come from the memory manager and the record from new, so each is freed by its
    // own counterpart.
    MemFree(record->glInfo);
    MemFree(record->elements);
    delete record;
}

}  // namespace vertex_format_detail

uint32_t VertexFormat_TypeSize(uint32_t type) {
    switch (type) {
        case VET_FLOAT: return 4;
        case VET_FLOAT2: return 8;
        case VET_FLOAT3: return 12;
        case VET_FLOAT4: return 16;
        case VET_COLOUR:
        case VET_UBYTE4: return 4;
        default: return 0;
    }
}

VertexFormat* VertexFormat_Find(uint32_t id) {
    using namespace vertex_format_detail;
    // Repeated lookups of one id, as in a run of draws, skip the hash chain. A miss is answered
    // from here too.
    if (g_cacheValid && g_cachedId == id) return g_cached;
    TableEntry* e = FindEntry(id);
    g_cached = e ? e->record : nullptr;
    g_cachedId = id;
    g_cacheValid = true;
    return g_cached;
}

bool VertexFormat_Exists(uint32_t id) { return VertexFormat_Find(id) != nullptr; }

// Elements are packed without padding: each offset is the sum of the sizes before it. FLOAT3,
// COLOUR and FLOAT2 land at 0, 12 and 16 and give a stride of 24.
void VertexFormat_AddElement(VertexFormat* record, uint32_t type, uint32_t usage, uint32_t bit) {
    if (record == nullptr) return;
    uint32_t offset = 0;
    for (int32_t i = 0; i < record->elementCount; ++i) offset += VertexFormat_TypeSize(record->elements[i].type);
    record->elements = static_cast<VertexElement*>(
        MemReAlloc(record->elements, sizeof(VertexElement) * static_cast<size_t>(record->elementCount + 1)));
    record->elements[record->elementCount++] = {offset, type, usage, bit};
    record->elementBits |= bit;
    record->stride = offset + VertexFormat_TypeSize(type);
    // The remainder keeps the shift below 32, beyond which it would be undefined.
    record->usageMask |= 1u << (usage % 32);
}

void VertexFormat_BuildGLInfo(VertexFormat* record) {
    using namespace vertex_format_detail;
    if (record == nullptr) return;
    // Dropping the old array first lets this be run again on the same record.
    MemFree(record->glInfo);
    // At least one entry is allocated, so a format without elements still has a non-null array to
    // point at if the allocation succeeds.
    record->glInfo = static_cast<VertexElementGL*>(
        MemAllocClear(sizeof(VertexElementGL) * static_cast<size_t>(record->elementCount > 0 ? record->elementCount : 1)));
    for (int32_t i = 0; i < record->elementCount; ++i) {
        const VertexElement& e = record->elements[i];
        VertexElementGL& g = record->glInfo[i];
        // A colour is marked normalised, so GL reads its bytes 0 to 255 as 0 to 1, while UBYTE4
        // keeps the plain numbers. FLOAT4 is handled by the default case.
        switch (e.type) {
            case VET_FLOAT: g = {kGLFloat, 1, 0, 0}; break;
            case VET_FLOAT2: g = {kGLFloat, 2, 0, 0}; break;
            case VET_FLOAT3: g = {kGLFloat, 3, 0, 0}; break;
            case VET_COLOUR: g = {kGLUnsignedByte, 4, 1, 0}; break;
            case VET_UBYTE4: g = {kGLUnsignedByte, 4, 0, 0}; break;
            default: g = {kGLFloat, 4, 0, 0}; break;
        }
        // Counts the earlier elements of the same usage, so two texture coordinates get the
        // indices 0 and 1.
        for (int32_t k = 0; k < i; ++k)
            if (record->elements[k].usage == e.usage) ++g.usageIndex;
    }
}

void VertexFormat_FreeAll() {
    using namespace vertex_format_detail;
    // Batched vertices refer to formats by id, so they are drawn while the records still exist.
    FlushVerts();
    for (uint32_t b = 0; b < kBuckets; ++b) {
        while (g_heads[b] != nullptr) {
            VertexFormat* record = g_heads[b]->record;
            // Unlinking moves the head on to the next entry, which is what ends the loop. The
            // record was read first because the entry is freed here.
            Unlink(g_heads[b]);
            FreeRecord(record);
        }
    }
    g_cacheValid = false;
    g_cached = nullptr;
    // A half-built format is in no bucket and has to be freed separately.
    FreeRecord(g_building);
    g_building = nullptr;
    g_orderBit = 0;
}

const char* VertexFormat_Begin() {
    using namespace vertex_format_detail;
    if (g_building != nullptr) return "vertex_format_begin(): Can't start a new format, still creating another one.";
    g_building = new VertexFormat();
    g_orderBit = 1;
    return nullptr;
}

const char* VertexFormat_AddFixed(const char* builtin, uint32_t type, uint32_t usage) {
    using namespace vertex_format_detail;
    // One static text is shared by all calls, so a returned message holds only until the next
    // failing call.
    static char message[128];
    if (g_building == nullptr) {
        std::snprintf(message, sizeof(message), "%s(): haven't started a new format.", builtin);
        return message;
    }
    // The bit has been shifted out after 32 elements, so the 33rd is refused.
    if (g_orderBit == 0) {
        std::snprintf(message, sizeof(message), "%s(): Too many elements", builtin);
        return message;
    }
    VertexFormat_AddElement(g_building, type, usage, g_orderBit);
    g_orderBit <<= 1;
    return nullptr;
}

const char* VertexFormat_AddCustom(int32_t type, int32_t usage) {
    using namespace vertex_format_detail;
    // Both ranges are checked while the values are still signed, so a negative number cannot pass
    // as a large unsigned one.
    if (type < 1 || type > 6) return "vertex_format_add_custom(): illegal types";
    if (usage < 1 || usage > 14) return "vertex_format_add_custom(): illegal usage";
    // No format under construction: reported like the fixed adders.
    if (g_building == nullptr) return "vertex_format_add_custom(): haven't started a new format.";
    VertexFormat_AddElement(g_building, static_cast<uint32_t>(type), static_cast<uint32_t>(usage), g_orderBit);
    g_orderBit <<= 1;
    return nullptr;
}

const char* VertexFormat_End(uint32_t* id) {
    using namespace vertex_format_detail;
    if (g_building == nullptr) return "vertex_format_end(): Can't end format, you haven't started one yet.";
    VertexFormat* record = g_building;
    // The build is closed before the record enters the table, so from here on the table owns it
    // and a new begin is allowed.
    g_building = nullptr;
    g_orderBit = 0;
    record->id = g_idCounter++ | VERTEX_FORMAT_CUSTOM_BIT;
    Insert(record);
    // A script may have asked for this id before it existed. That leaves a remembered miss, which
    // would hide the new format from VertexFormat_Find.
    if (g_cacheValid && g_cachedId == record->id) g_cacheValid = false;
    VertexFormat_BuildGLInfo(record);
    if (id) *id = record->id;
    return nullptr;
}

void VertexFormat_Delete(uint32_t id) {
    using namespace vertex_format_detail;
    FlushVerts();
    TableEntry* e = FindEntry(id);
    if (e == nullptr) return;
    VertexFormat* record = e->record;
    Unlink(e);
    // Compared by record, not id: a remembered miss or another format stays cached, while a
    // pointer to the record about to be freed does not.
    if (g_cacheValid && g_cached == record) {
        g_cacheValid = false;
        g_cached = nullptr;
    }
    FreeRecord(record);
}

VertexFormat* VertexFormat_Building() { return vertex_format_detail::g_building; }
