// Feeds arbitrary bytes to the JSON decoder as a text; a decoded map must
// encode, its text must decode again, and destroying the maps must leave no
// structure behind.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "base/memory_manager.h"
#include "data/ds_pools.h"
#include "data/json_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);  // cut at the first zero byte by the decoder
    int32_t id = Json_DecodeText(text.c_str());
    if (id >= 0) {
        char* encoded = Json_EncodeMap(id);
        if (encoded == nullptr) std::abort();
        int32_t again = Json_DecodeText(encoded);
        if (again < 0) std::abort();
        MemFree(encoded);
        DS_DestroyMapSlot(again);
        DS_DestroyMapSlot(id);
    }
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
