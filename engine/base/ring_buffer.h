// A byte ring buffer guarded by its own mutex: one producer thread writes,
// one consumer thread reads (the audio capture callback and its reader).
// One byte always stays empty, so a buffer of capacity n holds n - 1 bytes.
#pragma once
#include <cstdint>

class Mutex;

class RingBuffer {
public:
    explicit RingBuffer(uint64_t capacity);
    ~RingBuffer();
    RingBuffer(const RingBuffer&) = delete;
    RingBuffer& operator=(const RingBuffer&) = delete;

    uint32_t GetReadAvailable();
    uint32_t GetWriteAvailable();
    // Copy min(length, available) bytes; answer the count copied.
    uint32_t Write(const void* source, uint32_t length);
    uint32_t Read(void* destination, uint32_t length);

    uint64_t Capacity() const { return m_capacity; }

private:
    uint32_t ReadableLocked() const;
    uint32_t WritableLocked() const;

    Mutex* m_pMutex;
    uint8_t* m_pData;
    uint64_t m_capacity;
    uint32_t m_read = 0;
    uint32_t m_write = 0;
};
