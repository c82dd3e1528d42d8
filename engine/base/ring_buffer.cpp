// Byte ring buffer between one producer and one consumer thread.
#include "base/ring_buffer.h"

#include <cstring>

#include "base/memory_manager.h"
#include "base/mutex.h"

RingBuffer::RingBuffer(uint64_t capacity)
    : m_pMutex(new Mutex("ZoRingBufferMutex")), m_pData(nullptr), m_capacity(0) {
    // Positions are 32-bit: larger capacities are cut to what they can address.
    if (capacity > 0xFFFFFFFFu) capacity = 0xFFFFFFFFu;
    m_pData = static_cast<uint8_t*>(MemAllocClear(capacity));
    if (m_pData) m_capacity = capacity;
}

RingBuffer::~RingBuffer() {
    MemFree(m_pData);
    delete m_pMutex;
}

uint32_t RingBuffer::ReadableLocked() const {
    if (m_capacity == 0) return 0;
    return static_cast<uint32_t>((m_write + m_capacity - m_read) % m_capacity);
}

uint32_t RingBuffer::WritableLocked() const {
    if (m_capacity == 0) return 0;
    return static_cast<uint32_t>((m_read + m_capacity - 1 - m_write) % m_capacity);
}

uint32_t RingBuffer::GetReadAvailable() {
    m_pMutex->Lock();
    uint32_t n = ReadableLocked();
    m_pMutex->Unlock();
    return n;
}

uint32_t RingBuffer::GetWriteAvailable() {
    m_pMutex->Lock();
    uint32_t n = WritableLocked();
    m_pMutex->Unlock();
    return n;
}

// With one producer and one consumer the space seen by the first check can
// only grow before the copy, so the two steps may take the mutex separately.
uint32_t RingBuffer::Write(const void* source, uint32_t length) {
    uint32_t writable = GetWriteAvailable();
    m_pMutex->Lock();
    uint32_t n = length < writable ? length : writable;
    if (n > 0) {
        const auto* src = static_cast<const uint8_t*>(source);
        uint64_t first = m_capacity - m_write;
        if (first > n) first = n;
        std::memcpy(m_pData + m_write, src, first);
        if (n > first) std::memcpy(m_pData, src + first, n - first);
        m_write = static_cast<uint32_t>((m_write + n) % m_capacity);
    }
    m_pMutex->Unlock();
    return n;
}

uint32_t RingBuffer::Read(void* destination, uint32_t length) {
    uint32_t readable = GetReadAvailable();
    m_pMutex->Lock();
    uint32_t n = length < readable ? length : readable;
    if (n > 0) {
        auto* dst = static_cast<uint8_t*>(destination);
        uint64_t first = m_capacity - m_read;
        if (first > n) first = n;
        std::memcpy(dst, m_pData + m_read, first);
        if (n > first) std::memcpy(dst + first, m_pData, n - first);
        m_read = static_cast<uint32_t>((m_read + n) % m_capacity);
    }
    m_pMutex->Unlock();
    return n;
}
