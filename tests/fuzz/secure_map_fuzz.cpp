// Feeds arbitrary bytes to the secure map reader. An input whose first byte
// is even gets this machine's tag put in front, so the base64 and JSON parts
// are reached; an odd first byte leaves the bytes as they are (tag tests). A
// map that loads is destroyed again, and no structure may be left behind.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "data/ds_pools.h"
#include "data/secure_map_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A fixed identifier keeps the stored corpus meaningful on every machine.
    DsSecure_SetDeviceIdForTesting("00112233445566778899aabbccddeeff00112233");
    std::string bytes(reinterpret_cast<const char*>(data), size);
    if (size > 0 && (data[0] & 1) == 0) bytes = DsSecure_MachineTag() + bytes.substr(1);
    const int32_t id = DsSecure_Decode(bytes.data(), static_cast<int32_t>(bytes.size()));
    if (id >= 0) DS_DestroyMapSlot(id);
    int32_t count = 0;
    CDS_Map** maps = DS_GetMapPool(&count);
    for (int32_t i = 0; i < count; ++i) {
        if (maps[i] != nullptr) std::abort();
    }
    CDS_List** lists = DS_GetListPool(&count);
    for (int32_t i = 0; i < count; ++i) {
        if (lists[i] != nullptr) std::abort();
    }
    return 0;
}
