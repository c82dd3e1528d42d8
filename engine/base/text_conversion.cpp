#include "base/text_conversion.h"

#include <cstring>

#include "base/console.h"
#include "base/memory_manager.h"

uint16_t* String_ToWide(const char* text) {
    size_t len = text ? std::strlen(text) : 0;
    auto* out = static_cast<uint16_t*>(MemAlloc(2 * (len + 1)));
    for (size_t i = 0; i < len; ++i)
        out[i] = static_cast<uint16_t>(static_cast<int16_t>(static_cast<int8_t>(text[i])));
    out[len] = 0;
    return out;
}

char* String_FromWide(const uint16_t* text) {
    size_t len = 0;
    if (text)
        while (text[len] != 0) ++len;
    auto* out = static_cast<char*>(MemAlloc(len + 1));
    for (size_t i = 0; i < len; ++i) out[i] = static_cast<char>(text[i] & 0xFF);
    out[len] = 0;
    return out;
}

void Spine_ReportError(const char* message) {
    g_pDebugConsole->Output("Spine Error:%s\n", message ? message : "");
}
