// The vertex-buffer table and building vertices into a buffer.
#include "graphics/vertex_buffer.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "data/buffer.h"
#include "graphics/frozen_vertex_buffer.h"
#include "graphics/vertex_format.h"

// The header spells the limit out as a number; this stops the build if the byte buffers' alignment
// constant changes without it.
static_assert(VERTEX_BUFFER_MAX_SIZE == 0x7FFFFFFF - BUFFER_MAX_ALIGNMENT, "vertex buffers share the byte buffers' limit");

namespace vertex_buffer_detail {

// Gives a table slot ownership of the block and the frozen object, since VertexBuffer itself frees
// nothing. Emptying a slot runs the destructor, as does an early return from VertexBuffer_Create.
struct Owned {
    VertexBuffer buffer;
    ~Owned() {
        if (buffer.frozenBuffer != nullptr) {
            FrozenVertexBuffer_Release(buffer.frozenBuffer);
            delete buffer.frozenBuffer;
        }
        std::free(buffer.data);
    }
};

// Room for `need` more bytes after the write offset: the block grows by half
// its size plus one vertex until it holds them. False when it cannot grow.
bool Reserve(VertexBuffer& b, uint32_t need) {
    // Summed in 64 bits, so an offset near the 32-bit limit cannot wrap and pass the test below.
    const uint64_t end = static_cast<uint64_t>(b.writeOffset) + need;
    if (end <= b.capacity) return true;
    // With capacity 256, stride 20 and end 260, one step gives 256 + 128 + 20 = 404. The added
    // stride keeps the loop moving from capacity 0, where half the size is also 0.
    uint64_t capacity = b.capacity;
    while (capacity < end) capacity += capacity / 2 + (b.stride > 0 ? b.stride : need);
    if (capacity > UINT32_MAX) return false;
    // On failure realloc leaves the old block alive, so b.data is replaced after the null check
    // and the vertices written so far survive.
    auto* grown = static_cast<uint8_t*>(std::realloc(b.data, static_cast<size_t>(capacity)));
    if (grown == nullptr) return false;
    // realloc leaves the new tail undefined; clearing it keeps the zero fill that calloc gave the
    // first block.
    std::memset(grown + b.capacity, 0, static_cast<size_t>(capacity - b.capacity));
    b.data = grown;
    b.capacity = static_cast<uint32_t>(capacity);
    return true;
}

// The gate for fast writes: null unless the buffer exists, is not frozen and is between begin and
// end.
VertexBuffer* Building(int32_t id) {
    VertexBuffer* b = GetVertexBuffer(id);
    return b != nullptr && !b->frozen && b->format != -1 && b->data != nullptr ? b : nullptr;
}

}  // namespace vertex_buffer_detail

// Vertex buffer ids index this table; a deleted buffer leaves its slot empty.
static std::vector<std::unique_ptr<vertex_buffer_detail::Owned>> g_VertexBufferTable;

int32_t VertexBuffer_Create(uint32_t size) {
    if (size > VERTEX_BUFFER_MAX_SIZE) return -1;
    auto owned = std::make_unique<vertex_buffer_detail::Owned>();
    // At least one byte is requested, since calloc may answer null for zero bytes and that would
    // look like a failure. The capacity still records 0, so the first write grows the block.
    owned->buffer.data = static_cast<uint8_t*>(std::calloc(size > 0 ? size : 1, 1));
    if (owned->buffer.data == nullptr) return -1;
    owned->buffer.capacity = size;
    for (size_t i = 0; i < g_VertexBufferTable.size(); ++i) {
        if (g_VertexBufferTable[i] == nullptr) {
            g_VertexBufferTable[i] = std::move(owned);
            return static_cast<int32_t>(i);
        }
    }
    const size_t slot = g_VertexBufferTable.size();
    // No slot was empty, so the table doubles and the first new slot is used: with 32 live buffers
    // the next id is 32 and the table holds 64.
    g_VertexBufferTable.resize(slot == 0 ? 32 : slot * 2);
    g_VertexBufferTable[slot] = std::move(owned);
    return static_cast<int32_t>(slot);
}

// Each buffer is allocated on its own, so the pointer survives growth of the table, but not
// deletion of the buffer.
VertexBuffer* GetVertexBuffer(int32_t id) {
    if (id < 0 || static_cast<size_t>(id) >= g_VertexBufferTable.size() || g_VertexBufferTable[static_cast<size_t>(id)] == nullptr) return nullptr;
    return &g_VertexBufferTable[static_cast<size_t>(id)]->buffer;
}

// The emptied slot can be handed out again by the next create, so a kept id may later name a
// different buffer.
bool VertexBuffer_Delete(int32_t id) {
    if (GetVertexBuffer(id) == nullptr) return false;
    g_VertexBufferTable[static_cast<size_t>(id)].reset();
    return true;
}

// Counts slots, empty ones included: an upper bound for ids, not the number of live buffers.
int32_t VertexBuffer_TableCount() { return static_cast<int32_t>(g_VertexBufferTable.size()); }

void VertexBuffer_ReleaseFrozenAll() {
    for (auto& owned : g_VertexBufferTable) {
        if (owned == nullptr || owned->buffer.frozenBuffer == nullptr) continue;
        FrozenVertexBuffer_Release(owned->buffer.frozenBuffer);
        delete owned->buffer.frozenBuffer;
        // Cleared so that the destructor of Owned does not release the same object again. The
        // frozen flag stays set, so begin and the writers still refuse this buffer.
        owned->buffer.frozenBuffer = nullptr;
    }
}

// Swapping with an empty vector destroys the buffers and also gives up the table's own memory; ids
// then start from 0 again.
void VertexBuffer_FreeAll() { std::vector<std::unique_ptr<vertex_buffer_detail::Owned>>().swap(g_VertexBufferTable); }

// Both checks come before any change, so a refused begin leaves the buffer as it was. A successful
// one rewinds to the start and keeps the block with its capacity.
const char* VertexBuffer_Begin(int32_t id, int32_t format) {
    VertexBuffer* b = GetVertexBuffer(id);
    if (b == nullptr || b->frozen) return "Illegal vertex buffer specified";
    const VertexFormat* record = VertexFormat_Find(static_cast<uint32_t>(format));
    if (record == nullptr) return "Illegal vertex format specified";
    b->writtenMask = 0;
    b->format = format;
    b->writeOffset = 0;
    b->vertexCount = 0;
    b->elementCounter = 0;
    b->elementCount = static_cast<uint32_t>(record->elementCount);
    b->stride = record->stride;
    return nullptr;
}

const char* VertexBuffer_End(int32_t id) {
    VertexBuffer* b = GetVertexBuffer(id);
    if (b == nullptr || b->frozen) return "Illegal vertex buffer specified.";
    // A nonzero mask means a checked write left a vertex half filled; the build stays open so the
    // missing elements can still be written.
    if (b->writtenMask != 0) return "Must finish writing vertex before end.";
    b->lastFormat = b->format;
    b->format = -1;
    return nullptr;
}

const char* VertexBuffer_WriteElement(int32_t id, uint32_t usage, uint32_t type, const void* bytes, uint32_t size) {
    VertexBuffer* b = GetVertexBuffer(id);
    if (b == nullptr || b->frozen || b->data == nullptr) return "VERTEX BUILDER: Illegal vertex buffer specified.";
    if (b->format == -1) return "VERTEX BUILDER: Must use vertex_begin() before writing to buffer";
    const VertexFormat* record = VertexFormat_Find(static_cast<uint32_t>(b->format));
    // The offsets below come from the record while the reserved room comes from the stride stored
    // at begin, so the two must agree.
    if (record == nullptr || record->stride != b->stride) return "VERTEX BUILDER: vertex format invalid\n\n";
    // Room for the whole vertex is taken at its first element; the later ones land inside it,
    // because writeOffset stays put until the vertex is complete.
    if (b->writtenMask == 0 && !vertex_buffer_detail::Reserve(*b, b->stride)) return nullptr;
    bool matched = false;
    for (int32_t i = 0; i < record->elementCount; ++i) {
        const VertexElement& e = record->elements[i];
        if (e.type != type || (usage != 0 && e.usage != usage)) continue;
        matched = true;
        // A format may hold several elements of one type and usage. With two alike, the first
        // write fills the earlier one and the second skips it and fills the next.
        if (b->writtenMask & e.bit) continue;
        b->writtenMask |= e.bit;
        std::memcpy(b->data + b->writeOffset + e.offset, bytes, size);
        if (b->writtenMask == record->elementBits) {
            b->writtenMask = 0;
            b->writeOffset += b->stride;
            ++b->vertexCount;
        }
        return nullptr;
    }
    // Tells a format lacking such an element from one whose matching elements are all filled in
    // the current vertex.
    return matched ? "VERTEX BUILDER: element already written, must write the whole vertex first\n\n"
                   : "VERTEX BUILDER: Vertex format does not contain selected type.\n\n";
}

void VertexBuffer_WriteFast(int32_t id, const void* bytes, uint32_t size) {
    VertexBuffer* b = vertex_buffer_detail::Building(id);
    if (b == nullptr) return;
    // An element wider than the stride still stays inside the block.
    if (!vertex_buffer_detail::Reserve(*b, b->stride > size ? b->stride : size)) return;
    std::memcpy(b->data + b->writeOffset, bytes, size);
    // Unlike checked writes, the offset moves with every element and no format offset is looked
    // up, so elements have to arrive in the format's order and sizes.
    b->writeOffset += size;
    if (++b->elementCounter >= b->elementCount) {
        b->elementCounter = 0;
        ++b->vertexCount;
    }
}

// The colour's own top byte is dropped. Alpha 0.5 gives 127.5, cut to 127, so 0x0000FF becomes
// 0x7F0000FF. Values are limited before the cast, as converting an out-of-range double is
// undefined; negative and NaN alpha fail both tests and give 0.
uint32_t VertexBuffer_Colour(uint32_t colour, double alpha) {
    double scaled = std::trunc(alpha * 255.0);
    uint32_t a = 0;
    if (scaled >= 256.0) {
        a = 255;
    } else if (scaled > 0.0) {
        a = static_cast<uint32_t>(scaled);
    }
    return (colour & 0xFFFFFFu) | a << 24;
}

// 0x80112233 becomes 0x80332211; a second call restores the original.
uint32_t VertexBuffer_ARGB(uint32_t argb) {
    return (argb & 0xFF00FF00u) | ((argb >> 16) & 255u) | ((argb & 255u) << 16);
}
