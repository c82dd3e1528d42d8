// Byte reader and writer of debugger-link packets. Every field is
// little-endian. The reader never reads past the packet: a field that does
// not fit marks the reader failed and reads as zero, and a failed reader stays
// failed, so a handler checks `Ok()` once before acting on what it read.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

constexpr uint32_t kDebugMagic = 0xBE11C0DEu;
constexpr uint32_t kDebugRequestTag = 44;
constexpr uint32_t kDebugRequestHeaderSize = 16;
constexpr uint32_t kDebugReplyHeaderSize = 12;
constexpr uint32_t kDebugNoData = 0xFFFFFFFFu;
// Longest string field a request may carry (names, watch texts).
constexpr uint32_t kDebugMaxString = 64 * 1024;

class DebugReader {
public:
    DebugReader(const uint8_t* bytes, size_t size) : m_bytes(bytes), m_size(size) {}
    uint8_t U8();
    uint32_t U32();
    int32_t S32() { return static_cast<int32_t>(U32()); }
    uint64_t U64();
    double F64();
    // A string field: u32 length L, then L bytes. The text stops at its first
    // NUL. False (and the reader failed) when L runs past the packet or is
    // above kDebugMaxString.
    bool String(std::string* out);
    // n raw bytes; null (and the reader failed) when they do not fit.
    const uint8_t* Bytes(size_t n);
    bool Ok() const { return !m_failed; }
    void Fail() { m_failed = true; }
    size_t Position() const { return m_pos; }
    size_t Remaining() const { return m_failed ? 0 : m_size - m_pos; }

private:
    const uint8_t* m_bytes;
    size_t m_size;
    size_t m_pos = 0;
    bool m_failed = false;
};

class DebugWriter {
public:
    void U8(uint8_t v) { m_bytes.push_back(v); }
    void U16(uint16_t v);
    void U32(uint32_t v);
    void S32(int32_t v) { U32(static_cast<uint32_t>(v)); }
    void U64(uint64_t v);
    void F32(float v);
    void F64(double v);
    // u32 length + 1, the text and its NUL; "<null>" for a missing text.
    void String(const char* text);
    // u32 n, the n bytes, zero bytes up to the next multiple of 4.
    void Bytes(const void* data, uint32_t n);
    void Raw(const void* data, size_t n);
    void NoData() { U32(kDebugNoData); }
    size_t Position() const { return m_bytes.size(); }
    void PatchU32(size_t at, uint32_t v);
    // The reply header: magic, size (patched by Finish), command.
    void BeginReply(uint32_t command);
    // Patches the size word at offset 4 with the whole length.
    void Finish() { PatchU32(4, static_cast<uint32_t>(m_bytes.size())); }
    const std::vector<uint8_t>& Data() const { return m_bytes; }
    void Clear() { m_bytes.clear(); }

private:
    std::vector<uint8_t> m_bytes;
};

// A counted block: a u32 placeholder whose value is patched with the number
// of items written after it.
class DebugCountedBlock {
public:
    explicit DebugCountedBlock(DebugWriter& w) : m_writer(w), m_at(w.Position()) { w.U32(0); }
    void Add() { ++m_count; }
    void Close() { m_writer.PatchU32(m_at, m_count); }
    uint32_t Count() const { return m_count; }

private:
    DebugWriter& m_writer;
    size_t m_at;
    uint32_t m_count = 0;
};

// The request header of a whole packet: false unless the magic and tag are
// right and the length word equals the bytes received (at least 16).
bool Debug_CheckRequestHeader(const uint8_t* bytes, size_t size, uint32_t* command);
