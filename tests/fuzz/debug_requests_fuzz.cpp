// Feeds arbitrary debugger requests to the link's dispatcher: raw bytes as
// they arrive, or (when the first byte is odd) the rest behind a well-formed
// header for the command the second byte picks, so every command's reader
// sees hostile fields. Never a crash, never a read past the packet.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "net/debug_link.h"
#include "net/debug_packet.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    DebugWriter reply;
    if (size >= 2 && (data[0] & 1) != 0) {
        DebugWriter request;
        request.U32(kDebugMagic);
        request.U32(kDebugRequestTag);
        request.U32(static_cast<uint32_t>(16 + size - 2));
        request.U32(data[1] % 23);
        request.Raw(data + 2, size - 2);
        std::vector<uint8_t> bytes = request.Data();
        Debug_HandleRequest(bytes.data(), static_cast<uint32_t>(bytes.size()), reply);
    } else {
        std::vector<uint8_t> bytes(data, data + size);  // exactly the input, so overreads show
        Debug_HandleRequest(bytes.data(), static_cast<uint32_t>(bytes.size()), reply);
    }
    if (!reply.Data().empty() && reply.Data().size() < 12) std::abort();
    return 0;
}
