// Feeds arbitrary bytes to the memory stream's readers: the hex text form,
// the length-prefixed strings, sub-streams and zlib blocks. Stored lengths
// and positions come from the input, so every read must stay in bounds.
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/memory_manager.h"
#include "base/stream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // As a hex text.
    std::string text(reinterpret_cast<const char*>(data), size);
    CStream fromText(0);
    fromText.ConvertFromString(text.c_str());

    // As raw bytes: walk the readers until the data runs out.
    CStream raw(0);
    raw.WriteBuffer(data, static_cast<int64_t>(size));
    raw.SetPosition(0);
    for (int i = 0; i < 64 && raw.Remaining() > 0; ++i) {
        switch (raw.ReadInteger() % 5) {
            case 0: MemFree(raw.ReadString()); break;
            case 1: delete raw.ReadStream(); break;
            case 2: raw.SkipBlock(); break;
            case 3: raw.Seek(static_cast<int32_t>(raw.ReadInteger()), 0); break;
            default: delete ZDecompressStream(&raw); break;
        }
    }
    return 0;
}
