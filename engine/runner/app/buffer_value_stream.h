// A value stream over a game buffer: each item goes through the buffer's own
// typed write and read, at the buffer's position rounded up to its alignment,
// so saved games keep the buffer's layout rules.
#pragma once
#include <cstdint>
#include <string>

#include "script/value/value_serialise.h"

class IBuffer;

class BufferValueStream final : public IValueBuffer {
public:
    explicit BufferValueStream(IBuffer* buffer) : m_buffer(buffer) {}
    // A failed write (a full fixed buffer) is remembered.
    void WriteItem(int32_t type, const void* bytes, uint32_t size) override;
    // False (position unchanged) when the item does not fit before the end.
    bool ReadItem(int32_t type, void* out, uint32_t size) override;
    // False when no terminator lies before the end of the written bytes.
    bool ReadText(const char** text) override;
    uint64_t Remaining() const override;
    bool WriteFailed() const { return m_writeFailed; }

private:
    IBuffer* m_buffer;
    std::string m_text;
    bool m_writeFailed = false;
};
