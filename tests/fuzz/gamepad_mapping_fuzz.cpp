// Feeds arbitrary bytes to the gamepad mapping database as a database text,
// then exports and looks up what was read: never a crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/gamepad_mapping.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1 << 16) return 0;
    SGamepadMapping::FreeAll();
    SGamepadMapping::CreateFromFileAsString(reinterpret_cast<const char*>(data), static_cast<int32_t>(size));
    const std::string text = SGamepadMapping::Export();
    SGamepadMapping::CreateFromFileAsString(text.c_str(), static_cast<int32_t>(text.size()));
    uint8_t guid[16] = {};
    for (size_t i = 0; i < 16 && i < size; ++i) guid[i] = data[i];
    SGamepadMapping::FindFromGUID(guid);
    SGamepadMapping::FreeAll();
    return 0;
}
