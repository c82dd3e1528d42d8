// Writing and reading the value stream.
#include "script/value/value_serialise.h"

#include <cstring>

#include "base/memory_manager.h"
#include "script/value/rvalue.h"
#include "script/value/ref_array.h"

namespace value_serialise_detail {

// Turns script values into a flat run of bytes and back. RValue_Serialise writes a kind word and
// then the payload, calling itself for array elements; RValue_Deserialise releases its target and
// hands over to Read, which passes arrays to ReadArray and is called back for their elements. Both
// directions go through an IValueBuffer, and MemoryValueBuffer supplies the padding, growth and
// bounds checks. Writer and reader must handle the same items in the same order for a kind, since
// the stream has no markers to resynchronise by.
constexpr char kNoText[2] = {4, 0};

// The shifts fix the byte order whatever the host uses: n = 258 is stored as 2, 1, 0, 0.
void WriteS32(IValueBuffer* b, int32_t n) {
    uint8_t bytes[4] = {static_cast<uint8_t>(n), static_cast<uint8_t>(n >> 8), static_cast<uint8_t>(n >> 16),
                        static_cast<uint8_t>(n >> 24)};
    b->WriteItem(BUFFER_S32, bytes, 4);
}

void WriteU64(IValueBuffer* b, int32_t type, uint64_t n) {
    uint8_t bytes[8];
    for (int i = 0; i < 8; ++i) bytes[i] = static_cast<uint8_t>(n >> (8 * i));
    b->WriteItem(type, bytes, 8);
}

// Leaves *out alone on failure. The bytes are widened to unsigned before shifting, because a top
// byte of 128 or more would reach the sign bit of an int.
bool ReadS32(IValueBuffer* b, int32_t* out) {
    uint8_t bytes[4];
    if (!b->ReadItem(BUFFER_S32, bytes, 4)) return false;
    *out = static_cast<int32_t>(static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
                                static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24);
    return true;
}

bool ReadU64(IValueBuffer* b, int32_t type, uint64_t* out) {
    uint8_t bytes[8];
    if (!b->ReadItem(type, bytes, 8)) return false;
    uint64_t n = 0;
    for (int i = 0; i < 8; ++i) n |= static_cast<uint64_t>(bytes[i]) << (8 * i);
    *out = n;
    return true;
}

bool Read(RValue* v, IValueBuffer* b, int32_t depth);

// An array of rowCount rows owned by v; every count is bounded by the bytes left.
bool ReadArray(RValue* v, IValueBuffer* b, int32_t depth) {
    // The outermost array arrives with depth 0 and its elements with 1, so 64 nested arrays pass
    // and the 65th is refused.
    if (depth >= VALUE_STREAM_MAX_DEPTH) return false;
    int32_t rows = 0;
    // A row takes at least its 4-byte length, so with 39 bytes left a count of 10 is refused (39 /
    // 4 = 9). The test has to precede the allocation, whose size comes straight from the count.
    if (!ReadS32(b, &rows) || rows < 0 || static_cast<uint64_t>(rows) > b->Remaining() / 4) return false;
    RefArray* array = RefArray_Create(v);
    v->pRefArray = array;
    if (rows == 0) return true;
    // The rows start cleared, so if a later read fails, the rows not yet reached have no elements
    // and length 0.
    array->m_rows = static_cast<RefArrayRow*>(MemAllocClear(sizeof(RefArrayRow) * static_cast<uint64_t>(rows)));
    array->m_rowCount = rows;
    for (int32_t r = 0; r < rows; ++r) {
        int32_t length = 0;
        if (!ReadS32(b, &length) || length < 0 || static_cast<uint64_t>(length) > b->Remaining() / 4) return false;
        RefArrayRow& row = array->m_rows[r];
        if (length == 0) continue;
        row.m_elements = static_cast<RValue*>(MemAllocClear(sizeof(RValue) * static_cast<uint64_t>(length)));
        row.m_length = length;
        for (int32_t i = 0; i < length; ++i) {
            // Read rather than RValue_Deserialise: the cell is newly allocated and holds nothing
            // to release. On failure the partial array stays attached to v for the top-level call
            // to release.
            if (!Read(&row.m_elements[i], b, depth + 1)) return false;
        }
    }
    return true;
}

// v holds nothing on entry. It leaves with flags 0 and a kind this reader
// knows: a value that could only come back as a kind without its payload
// (objects, accessors, vectors, iterators, a pointer, a kind word with high
// bits or one no value has) comes back undefined.
bool Read(RValue* v, IValueBuffer* b, int32_t depth) {
    v->v64 = 0;
    v->flags = 0;
    v->kind = VALUE_UNDEFINED;
    int32_t kindWord = 0;
    if (!ReadS32(b, &kindWord)) return false;
    const uint32_t kind = static_cast<uint32_t>(kindWord);
    switch (kind) {
        case VALUE_REAL:
        case VALUE_BOOL: {
            uint64_t bits = 0;
            if (!ReadU64(b, BUFFER_F64, &bits)) return false;
            std::memcpy(&v->val, &bits, 8);
            // Reals and bools share the 8-byte payload, so the kind word alone tells them apart.
            v->kind = kind;
            return true;
        }
        case VALUE_STRING: {
            const char* text = nullptr;
            if (!b->ReadText(&text)) return false;
            RValue_SetString(v, text);
            return true;
        }
        case VALUE_ARRAY:
            // Set before the rows are read, so that after a failure the release in
            // RValue_Deserialise sees an array and not an undefined value.
            v->kind = VALUE_ARRAY;
            return ReadArray(v, b, depth);
        case VALUE_INT64: {
            uint64_t n = 0;
            if (!ReadU64(b, BUFFER_U64, &n)) return false;
            v->v64 = static_cast<int64_t>(n);
            v->kind = VALUE_INT64;
            return true;
        }
        case VALUE_PTR: {
            // A stored address means nothing in this process: never trust it.
            uint64_t ignored = 0;
            // The eight bytes must still be consumed, or the next value would start inside them. v
            // keeps the undefined kind set at the top.
            return ReadU64(b, BUFFER_U64, &ignored);
        }
        case VALUE_INT32: {
            int32_t n = 0;
            if (!ReadS32(b, &n)) return false;
            v->v32 = n;
            v->kind = VALUE_INT32;
            return true;
        }
        case VALUE_NULL:
            v->kind = VALUE_NULL;
            return true;
        default:
            return true;  // no payload follows: undefined
    }
}

}  // namespace value_serialise_detail

MemoryValueBuffer::MemoryValueBuffer(uint32_t alignment) : m_alignment(alignment == 0 ? 1 : alignment) {}

// The caller keeps ownership and must keep the bytes alive as long as this object. With m_owned
// false, WriteItem does nothing and the destructor frees nothing, so the cast never leads to a
// write.
MemoryValueBuffer::MemoryValueBuffer(const void* data, size_t size, uint32_t alignment)
    : m_pData(static_cast<uint8_t*>(const_cast<void*>(data))),
      m_size(size),
      m_capacity(size),
      m_alignment(alignment == 0 ? 1 : alignment),
      m_owned(false) {}

MemoryValueBuffer::~MemoryValueBuffer() {
    if (m_owned) MemFree(m_pData);
}

// Rounds up to the smaller of the buffer's alignment and the item's size. With alignment 4,
// position 5 becomes 8 for a 4-byte item: (5 + 3) / 4 * 4.
uint64_t MemoryValueBuffer::Aligned(uint64_t position, uint32_t itemSize) const {
    uint64_t a = m_alignment < itemSize ? m_alignment : itemSize;
    if (a <= 1) return position;
    return (position + a - 1) / a * a;
}

void MemoryValueBuffer::WriteItem(int32_t type, const void* bytes, uint32_t size) {
    if (!m_owned) return;  // a view of outside bytes is read-only
    uint64_t at = Aligned(m_position, type == BUFFER_STRING ? 1 : size);
    uint64_t end = at + size;
    if (end > m_capacity) {
        // Capacity starts at 64 and doubles until the item fits: from 64, an end of 300 gives 512.
        // The first write passes a null m_pData to MemReAlloc.
        uint64_t grown = m_capacity < 64 ? 64 : m_capacity * 2;
        while (grown < end) grown *= 2;
        m_pData = static_cast<uint8_t*>(MemReAlloc(m_pData, grown));
        m_capacity = grown;
    }
    // Zeroes the alignment gap, which would otherwise carry leftover heap bytes into the output.
    if (at > m_size) std::memset(m_pData + m_size, 0, at - m_size);
    std::memcpy(m_pData + at, bytes, size);
    m_position = end;
    // Writing after a Seek backwards overwrites in place and does not shorten the data.
    if (end > m_size) m_size = end;
}

bool MemoryValueBuffer::ReadItem(int32_t type, void* out, uint32_t size) {
    uint64_t at = Aligned(m_position, type == BUFFER_STRING ? 1 : size);
    // The first test protects the subtraction: with size 10 and an aligned position of 12, the
    // unsigned 10 - 12 would wrap to a huge number and pass.
    if (at > m_size || m_size - at < size) return false;
    std::memcpy(out, m_pData + at, size);
    m_position = at + size;
    return true;
}

bool MemoryValueBuffer::ReadText(const char** text) {
    if (m_position >= m_size) return false;
    // Searches from the unaligned position, matching WriteItem, which adds no padding before
    // strings.
    const void* zero = std::memchr(m_pData + m_position, 0, m_size - m_position);
    if (zero == nullptr) return false;
    *text = reinterpret_cast<const char*>(m_pData + m_position);
    m_position = static_cast<const uint8_t*>(zero) - m_pData + 1;
    return true;
}

uint64_t MemoryValueBuffer::Remaining() const { return m_position < m_size ? m_size - m_position : 0; }

void RValue_Serialise(const RValue* v, IValueBuffer* buffer) {
    using namespace value_serialise_detail;
    WriteS32(buffer, static_cast<int32_t>(v->kind));
    switch (v->kind) {
        case VALUE_REAL:
        case VALUE_BOOL: {
            uint64_t bits;
            std::memcpy(&bits, &v->val, 8);
            WriteU64(buffer, BUFFER_F64, bits);
            break;
        }
        case VALUE_STRING: {
            const char* text = RValue_GetString(v);
            // A null text therefore reads back as this placeholder, not as null.
            if (text == nullptr) text = kNoText;
            buffer->WriteItem(BUFFER_STRING, text, static_cast<uint32_t>(std::strlen(text) + 1));
            break;
        }
        case VALUE_ARRAY: {
            const RefArray* array = v->pRefArray;
            int32_t rows = array != nullptr ? array->m_rowCount : 0;
            WriteS32(buffer, rows);
            for (int32_t r = 0; r < rows; ++r) {
                const RefArrayRow& row = array->m_rows[r];
                // A row without elements is written with length 0 whatever m_length says, so the
                // count always matches the elements that follow.
                int32_t length = row.m_elements != nullptr ? row.m_length : 0;
                WriteS32(buffer, length);
                for (int32_t i = 0; i < length; ++i) RValue_Serialise(&row.m_elements[i], buffer);
            }
            break;
        }
        case VALUE_PTR:
        case VALUE_INT64:
            WriteU64(buffer, BUFFER_U64, static_cast<uint64_t>(v->v64));
            break;
        case VALUE_INT32:
            WriteS32(buffer, v->v32);
            break;
        // Other kinds are just their kind word, and Read's default case likewise consumes nothing
        // more.
        default:
            break;
    }
}

bool RValue_Deserialise(RValue* v, IValueBuffer* buffer) {
    // What v held before is released first: a string or array it held is
    // not lost.
    RValue_Release(v);
    if (value_serialise_detail::Read(v, buffer, 0)) return true;
    // Whatever was built before the fault is released; nothing half-read stays.
    RValue_Release(v);
    return false;
}
