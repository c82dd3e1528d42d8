// Buffers: a block of raw bytes with a cursor through which typed values are
// written and read at aligned positions. Every transfer is bounds-checked:
// wrap buffers wrap, grow buffers grow, fixed (and vbuffer) buffers refuse.
// Multi-byte values are little-endian; buffer_f16 is IEEE half precision.
#pragma once
#include <cstdint>

#include "script/value/rvalue.h"
// The value stream defines the types it shares with buffers (u32, s32, f64,
// string, u64).
#include "script/value/value_serialise.h"

// Buffer kinds.
constexpr int32_t BUFFER_FIXED = 0;
constexpr int32_t BUFFER_GROW = 1;
constexpr int32_t BUFFER_WRAP = 2;
constexpr int32_t BUFFER_FAST = 3;
constexpr int32_t BUFFER_VBUFFER = 4;
constexpr int32_t BUFFER_NETWORK = 5;

// Data types.
constexpr int32_t BUFFER_U8 = 1;
constexpr int32_t BUFFER_S8 = 2;
constexpr int32_t BUFFER_U16 = 3;
constexpr int32_t BUFFER_S16 = 4;
constexpr int32_t BUFFER_F16 = 7;
constexpr int32_t BUFFER_BOOL = 10;
constexpr int32_t BUFFER_TEXT = 13;

constexpr int32_t BUFFER_MAX_ALIGNMENT = 1024;

// Byte size of a type as buffer_sizeof answers it (0 for texts and non-types).
int32_t Buffer_SizeOf(int32_t type);
// Smallest power of two not below the request, from 1 to 1024.
int32_t Buffer_RoundAlignment(int32_t alignment);

class IBuffer {
public:
    IBuffer();  // no block, size 0, alignment 1, kind grow
    IBuffer(int32_t size, int32_t kind, int32_t alignment);
    virtual ~IBuffer();
    IBuffer(const IBuffer&) = delete;
    IBuffer& operator=(const IBuffer&) = delete;

    // 0 done; -1 bad type (or no room for a read, out value the real -3);
    // -2 no room for a write; -4 (fast buffers) a type other than u8.
    virtual int32_t Write(int32_t type, const RValue* value);
    virtual int32_t Read(int32_t type, RValue* out);
    virtual int32_t Seek(int32_t base, int32_t offset);
    virtual void Peek(int32_t offset, int32_t type, RValue* out);
    virtual void Poke(int32_t offset, int32_t type, const RValue* value);
    // New size (negative requests count as 0). Answers the unchanged size
    // when memory runs out, while the buffer is in use (use count above 0),
    // and for a wrap buffer asked to go below 1 byte.
    virtual int32_t Resize(int32_t newSize);
    // Copies a range of this buffer into another (grow when the destination
    // grows or is empty, wrapping as each side's kind says); the copy rule's answer.
    virtual int32_t Copy(int32_t srcOffset, int32_t size, IBuffer* dst, int32_t dstOffset);

    // Whole-range operations. A range (offset, size) over a buffer of S
    // bytes starts at the offset limited to 0..S-1 and holds size bytes (S
    // when negative), limited to what lies after the start.

    // Writes the range as the whole file of that name in the save area
    // (making missing folders; atomically). True when written.
    virtual bool Save(const char* name, int32_t offset, int32_t size);
    // Copies bytes of a file (save area first, then the game folder) into
    // the buffer at dstOffset with the copy rule (count -1: all). False for
    // an http(s) name, a missing file, or a buffer that had to grow and could not.
    virtual bool Load(const char* name, int32_t srcOffset, int32_t srcSize, int32_t dstOffset);
    // The range as standard base64 text.
    virtual void Base64Encode(RValue* out, int32_t offset, int32_t size);
    // Copies the decoded bytes (count -1: all) in at the offset. False for a
    // null text or a buffer that had to grow and could not.
    virtual bool Base64Decode(const char* text, int32_t offset, int32_t size);
    // Lower-case hexadecimal digests; nothing for an empty buffer. A wrap
    // buffer hashes cyclically from the offset for the whole count.
    virtual void MD5(RValue* out, int32_t offset, int32_t size);
    virtual void SHA1(RValue* out, int32_t offset, int32_t size);
    // Repeats a value over a range: values at aligned positions (stride < 1)
    // or every stride bytes, the gaps zeroed when asked.
    virtual void Fill(int32_t offset, int32_t size, int32_t type, const RValue* value, int32_t stride, bool zeroGaps);
    // Surface pixels (RGBA, 4 bytes each) into the buffer, rows modulo bytes
    // apart; nothing unless every row fits.
    virtual void GetSurface(int32_t surface, int32_t mode, int32_t offset, int32_t modulo);
    // Buffer bytes from the offset into the surface: 0 when there is no
    // surface, the needed size when the buffer is too small (-1 for a
    // negative offset), else the surface write's answer.
    virtual int32_t SetSurface(int32_t surface, int32_t offset);
    // A new memory-manager block with the range in zlib format (caller owns
    // it), or null for an empty range or a failure.
    virtual uint8_t* Compress(int32_t offset, int32_t size, int32_t* outLength);
    // A new memory-manager block with the inflated used bytes, or null (the
    // inflate messages go to the debug console).
    virtual uint8_t* Decompress(int32_t* outLength);

    // False while a playing sound holds the buffer, and for a wrap buffer
    // below 1 byte.
    bool CanResizeTo(int32_t newSize) const;
    // Held by another object that reads the block (a buffer sound): while
    // held the buffer is neither resized nor deleted.
    void AddUse() { ++m_useCount; }
    void ReleaseUse() {
        if (m_useCount > 0) --m_useCount;
    }

    // Uses the memory as block and data without copying.
    void InitWrapping(void* memory, int32_t size, int32_t kind, int32_t alignment, bool owns);

    // The copy rule; the destination position after the copy, -2 when the
    // buffer had to grow and could not, or -1.
    int32_t CopyMemory(const uint8_t* src, int32_t srcSize, int32_t srcOffset, int32_t count, int32_t dstOffset,
                       bool grow, bool wrapDst, bool wrapSrc);
    int32_t WriteBlock(const void* bytes, int32_t elementSize, int32_t count);
    int32_t ReadBlock(void* dst, int32_t elementSize, int32_t count);
    int32_t WriteString(const char* text);
    // A new memory-manager copy of the text read, or null.
    char* ReadString();

    uint8_t* m_pBlock = nullptr;
    uint32_t m_blockSize = 0;
    uint8_t* m_pData = nullptr;
    int32_t m_size = 0;
    int32_t m_alignment = 1;
    int32_t m_kind = BUFFER_GROW;
    int32_t m_position = 0;
    int32_t m_usedSize = 0;
    int32_t m_alignPhase = 0;
    int32_t m_useCount = 0;
    RValue m_scratch;
    uint8_t m_ownsBlock = 1;

protected:
    void AlignCursor();
    void RaiseUsed(int64_t end);
    void ReleaseBlock();
};

class Buffer_Standard : public IBuffer {
public:
    using IBuffer::IBuffer;
};

class Buffer_Fast : public IBuffer {
public:
    using IBuffer::IBuffer;
    int32_t Write(int32_t type, const RValue* value) override;
    int32_t Read(int32_t type, RValue* out) override;
    void Peek(int32_t offset, int32_t type, RValue* out) override;
    void Poke(int32_t offset, int32_t type, const RValue* value) override;
};

// The copy rule between two plain blocks (no growing, no used size).
int32_t IBuffer_CopyRegion(uint8_t* dst, int32_t dstSize, const uint8_t* src, int32_t srcSize, int32_t srcOffset,
                           int32_t count, int32_t dstOffset, bool wrapDst, bool wrapSrc);
