// Inflates the input as a compressed buffer and decodes it as base64 text:
// a bad stream gives no block and never a crash; a good one compresses back
// and inflates to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "base/console.h"
#include "base/memory_manager.h"
#include "data/buffer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1 << 16) return 0;
    static DummyConsole quiet;
    g_pDebugConsole = &quiet;  // the inflate messages are expected here

    auto* copy = static_cast<uint8_t*>(MemAlloc(size + 1));
    if (size > 0) std::memcpy(copy, data, size);
    copy[size] = 0;
    Buffer_Standard packed;
    packed.InitWrapping(copy, static_cast<int32_t>(size), BUFFER_FIXED, 1, true);
    int32_t length = 0;
    uint8_t* inflated = packed.Decompress(&length);
    if (inflated != nullptr) {
        Buffer_Standard plain;
        plain.InitWrapping(inflated, length, BUFFER_FIXED, 1, true);
        int32_t again = 0;
        uint8_t* repacked = plain.Compress(0, -1, &again);
        if (length > 0) {
            Buffer_Standard round;
            round.InitWrapping(repacked, again, BUFFER_FIXED, 1, true);
            int32_t back = 0;
            uint8_t* check = round.Decompress(&back);
            if (check == nullptr || back != length || std::memcmp(check, inflated, static_cast<size_t>(length)) != 0)
                std::abort();
            MemFree(check);
        }
    }

    // The same bytes as base64 text into a small wrap buffer and a grow buffer.
    Buffer_Standard wrap(5, BUFFER_WRAP, 1);
    wrap.Base64Decode(reinterpret_cast<const char*>(copy), static_cast<int32_t>(size % 7) - 1, -1);
    Buffer_Standard grow;
    grow.Base64Decode(reinterpret_cast<const char*>(copy), 0, -1);
    return 0;
}
