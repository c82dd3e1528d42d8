// The value stream in which saved games and variable lists store values: the
// 32-bit kind word, then the payload by kind, each item little-endian at the
// position the buffer's alignment gives.
//
// Save data can be edited and shared by players, so reading trusts nothing: a
// stored pointer never comes back as a pointer, every count and length is
// bounded by the bytes that remain, and arrays nest only so deep. A bad stream
// is an error, never a crash.
#pragma once
#include <cstddef>
#include <cstdint>

struct RValue;

// Buffer data types of the items.
constexpr int32_t BUFFER_U32 = 5;
constexpr int32_t BUFFER_S32 = 6;
constexpr int32_t BUFFER_F32 = 8;
constexpr int32_t BUFFER_F64 = 9;
constexpr int32_t BUFFER_STRING = 11;
constexpr int32_t BUFFER_U64 = 12;

// Arrays nested deeper than this are refused when reading.
constexpr int32_t VALUE_STREAM_MAX_DEPTH = 64;

// The byte buffer a value stream goes through.
struct IValueBuffer {
    virtual ~IValueBuffer() = default;
    // Writes one item of the type: `size` bytes (a string's include its zero).
    virtual void WriteItem(int32_t type, const void* bytes, uint32_t size) = 0;
    // Reads one item of `size` bytes; false (position unchanged) when fewer remain.
    virtual bool ReadItem(int32_t type, void* out, uint32_t size) = 0;
    // Reads a zero-terminated text; the pointer stays valid until the buffer
    // changes. False when no terminator lies before the end.
    virtual bool ReadText(const char** text) = 0;
    // Bytes left to read.
    virtual uint64_t Remaining() const = 0;
};

// A growable byte buffer in memory (or a read-only view of existing bytes).
class MemoryValueBuffer final : public IValueBuffer {
public:
    explicit MemoryValueBuffer(uint32_t alignment = 1);
    // Reads the given bytes without copying them.
    MemoryValueBuffer(const void* data, size_t size, uint32_t alignment = 1);
    ~MemoryValueBuffer() override;
    MemoryValueBuffer(const MemoryValueBuffer&) = delete;
    MemoryValueBuffer& operator=(const MemoryValueBuffer&) = delete;

    void WriteItem(int32_t type, const void* bytes, uint32_t size) override;
    bool ReadItem(int32_t type, void* out, uint32_t size) override;
    bool ReadText(const char** text) override;
    uint64_t Remaining() const override;

    const uint8_t* Data() const { return m_pData; }
    uint64_t Size() const { return m_size; }
    uint64_t Position() const { return m_position; }
    void Seek(uint64_t position) { m_position = position <= m_size ? position : m_size; }

private:
    uint64_t Aligned(uint64_t position, uint32_t itemSize) const;

    uint8_t* m_pData = nullptr;
    uint64_t m_size = 0;
    uint64_t m_capacity = 0;
    uint64_t m_position = 0;
    uint32_t m_alignment = 1;
    bool m_owned = true;
};

void RValue_Serialise(const RValue* v, IValueBuffer* buffer);
// Reads one value into v (a valid record: what it held is released first).
// The value comes back with flags 0; a kind word that no value of the stream
// has, or one whose payload cannot come back (objects, accessors, pointers,
// vectors), reads as undefined. False for a bad stream: v is then undefined
// and holds nothing.
bool RValue_Deserialise(RValue* v, IValueBuffer* buffer);
