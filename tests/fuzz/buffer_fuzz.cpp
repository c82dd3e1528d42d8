// Runs the input as a script of typed writes, reads, seeks, peeks, pokes,
// resizes, block transfers, copies, fills, digests, base64 and compression
// on one small buffer of each kind:
// never a crash, never a byte touched outside a block.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "base/memory_manager.h"
#include "data/buffer.h"

namespace buffer_fuzz_detail {

// The input not yet used. Past its end Byte gives 0 without moving, so a step that starts on the
// last byte still runs through, with zeros for the rest.
struct Reader {
    const uint8_t* p;
    size_t left;
    uint8_t Byte() {
        if (left == 0) return 0;
        --left;
        return *p++;
    }
    // Signed, so offsets and lengths also come out negative: bytes FF FF give -1.
    int32_t Short() { return static_cast<int16_t>(Byte() | (Byte() << 8)); }
};

// Does one operation on b. The case is op % 15, while the low bits of op serve as flags: 12 and 27
// both reach the digests, 12 taking SHA1 and 27 MD5.
void Step(Reader& in, IBuffer& b, IBuffer& other) {
    uint8_t op = in.Byte();
    int32_t type = in.Byte() % 15;
    RValue value = RValue_MakeReal(static_cast<double>(in.Short()) * 1.25);
    switch (op % 15) {
        case 0: b.Write(type, &value); break;
        case 1: {
            RValue out = RValue_MakeUndefined();
            b.Read(type, &out);
            RValue_Release(&out);
            break;
        }
        case 2: b.Seek(in.Byte() % 4, in.Short()); break;
        case 3: {
            RValue out = RValue_MakeUndefined();
            b.Peek(in.Short(), type, &out);
            RValue_Release(&out);
            break;
        }
        case 4: b.Poke(in.Short(), type, &value); break;
        // The mask leaves 0 to 511, for negatives too: -1 becomes 511.
        case 5: b.Resize(in.Short() & 0x1FF); break;
        case 6: {
            uint8_t bytes[64];
            std::memset(bytes, op, sizeof bytes);
            // At most 4 * 16 = 64 bytes, the size of the local block; the read in the next case
            // keeps the same bound.
            b.WriteBlock(bytes, 1 + in.Byte() % 4, in.Byte() % 17);
            break;
        }
        case 7: {
            uint8_t bytes[64];
            b.ReadBlock(bytes, 1 + in.Byte() % 4, in.Byte() % 17);
            break;
        }
        case 8: b.Copy(in.Short(), in.Short(), &other, in.Short()); break;
        case 9: {
            char text[9] = {};
            // Gives 32 to 127, never 0, so the text is always 8 long and text[8] stays its
            // terminator.
            for (int i = 0; i < 8; ++i) text[i] = static_cast<char>(in.Byte() % 96 + 32);
            b.WriteString(text);
            break;
        }
        case 10: {
            char* s = b.ReadString();
            MemoryManager::Free(s);
            break;
        }
        case 11: b.Fill(in.Short(), in.Short(), type, &value, static_cast<int8_t>(in.Byte()), op & 1); break;
        case 12: {
            RValue out = RValue_MakeUndefined();
            if (op & 1) b.MD5(&out, in.Short(), in.Short());
            else b.SHA1(&out, in.Short(), in.Short());
            b.Base64Encode(&out, in.Short(), in.Short());
            b.Base64Decode(RValue_GetString(&out), in.Short(), in.Short());
            RValue_Release(&out);
            break;
        }
        case 13: {
            int32_t length = 0;
            uint8_t* block = b.Compress(in.Short(), in.Short(), &length);
            if (block != nullptr) {
                other.CopyMemory(block, length, 0, -1, in.Short(), op & 1, other.m_kind == BUFFER_WRAP, false);
                MemoryManager::Free(block);
            }
            break;
        }
        default: {
            uint8_t plain[8] = {};
            IBuffer_CopyRegion(plain, 8, b.m_pData, b.m_size, in.Short(), in.Short(), in.Short(), op & 1, op & 2);
            break;
        }
    }
}

}  // namespace buffer_fuzz_detail

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    namespace d = buffer_fuzz_detail;
    if (size < 2 || size > 1 << 16) return 0;
    int32_t bytes = data[0] % 24;
    int32_t alignment = data[1] % 12;
    Buffer_Standard fixed(bytes, BUFFER_FIXED, alignment);
    Buffer_Standard grow(bytes, BUFFER_GROW, alignment);
    // One byte more than the others, so this size runs from 1 to 24 and is never 0.
    Buffer_Standard wrap(bytes + 1, BUFFER_WRAP, alignment);
    Buffer_Fast fast(bytes, BUFFER_FAST, alignment);
    Buffer_Standard vbuffer(bytes, BUFFER_VBUFFER, alignment);
    IBuffer* all[] = {&fixed, &grow, &wrap, &fast, &vbuffer};
    d::Reader in{data + 2, size - 2};
    // The buffers take turns by i. The second one depends on the bytes left and can be the first
    // itself: at i = 0 with 4 left, (0 + 1 + 4) % 5 = 0, so a copy may have one buffer at both
    // ends. Each step uses at least the op byte, so the loop ends.
    for (int32_t i = 0; in.left > 0; ++i) d::Step(in, *all[i % 5], *all[(i + 1 + in.left) % 5]);
    return 0;
}
