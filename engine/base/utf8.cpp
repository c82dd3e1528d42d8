#include "base/utf8.h"

#include <cstring>
#include <cwctype>

#include "base/memory_manager.h"

namespace utf8_detail {

inline int CharSize(uint8_t b0) { return b0 < 0x80 ? 1 : (b0 & 0x20) ? 3 : 2; }

inline uint16_t Combine(int size, uint32_t b0, uint32_t b1, uint32_t b2) {
    if (size == 1) return static_cast<uint16_t>(b0);
    if (size == 2) return static_cast<uint16_t>(((b0 & 0x1F) << 6) | (b1 & 0x3F));
    return static_cast<uint16_t>(((b0 & 0x0F) << 12) | ((b1 & 0x3F) << 6) | (b2 & 0x3F));
}

const char kEmpty[1] = {0};
inline const char* OrEmpty(const char* t) { return t ? t : kEmpty; }

}  // namespace utf8_detail

uint16_t UTF8_DecodeChar(const char** text) {
    auto* p = reinterpret_cast<const uint8_t*>(*text);
    if (p == nullptr || p[0] == 0) return 0;
    int size = utf8_detail::CharSize(p[0]);
    uint32_t b[3] = {p[0], 0, 0};
    int used = 1;
    while (used < size && p[used] != 0) {
        b[used] = p[used];
        ++used;
    }
    *text += used;
    return utf8_detail::Combine(size, b[0], b[1], b[2]);
}

uint16_t UTF8_DecodeCharBounded(const char** text, const char* end) {
    auto* p = reinterpret_cast<const uint8_t*>(*text);
    if (p == nullptr || *text >= end) return 0;
    int size = utf8_detail::CharSize(p[0]);
    int avail = static_cast<int>(end - *text < 3 ? end - *text : 3);
    uint32_t b[3] = {p[0], 0, 0};
    int used = 1;
    for (; used < size && used < avail; ++used) b[used] = p[used];
    *text += used;
    return utf8_detail::Combine(size, b[0], b[1], b[2]);
}

uint16_t UTF8_PeekChar(const char* text) { return UTF8_DecodeChar(&text); }

void UTF8_EncodeChar(char** out, uint32_t code) {
    auto* p = reinterpret_cast<uint8_t*>(*out);
    if (code < 0x80) {
        p[0] = static_cast<uint8_t>(code);
        *out += 1;
    } else if (code < 0x800) {
        p[0] = static_cast<uint8_t>(0xC0 | ((code >> 6) & 0x1F));
        p[1] = static_cast<uint8_t>(0x80 | (code & 0x3F));
        *out += 2;
    } else {
        p[0] = static_cast<uint8_t>(0xE0 | ((code >> 12) & 0x0F));
        p[1] = static_cast<uint8_t>(0x80 | ((code >> 6) & 0x3F));
        p[2] = static_cast<uint8_t>(0x80 | (code & 0x3F));
        *out += 3;
    }
}

void UTF8_AppendChar(std::string& s, uint32_t c) {
    if (c < 0x80) {
        s.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        s.push_back(static_cast<char>(0xC0 | (c >> 6)));
        s.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        s.push_back(static_cast<char>(0xE0 | (c >> 12)));
        s.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        s.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x110000) {
        s.push_back(static_cast<char>(0xF0 | (c >> 18)));
        s.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        s.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        s.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

int32_t UTF8_EncodedSize(uint32_t code) { return code < 0x80 ? 1 : code < 0x800 ? 2 : 3; }

int32_t UTF8_Length(const char* text) {
    const char* p = utf8_detail::OrEmpty(text);
    int32_t n = 0;
    while (*p) {
        UTF8_DecodeChar(&p);
        ++n;
    }
    return n;
}

int32_t UTF8_Compare(const char* a, const char* b, int32_t n) {
    a = utf8_detail::OrEmpty(a);
    b = utf8_detail::OrEmpty(b);
    for (int32_t i = 0; i < n; ++i) {
        if (*a == 0 && *b == 0) return 0;
        int32_t ca = UTF8_DecodeChar(&a);
        int32_t cb = UTF8_DecodeChar(&b);
        if (ca != cb) return ca - cb;
    }
    return 0;
}

int32_t UTF8_CompareAll(const char* a, const char* b) {
    a = utf8_detail::OrEmpty(a);
    b = utf8_detail::OrEmpty(b);
    for (;;) {
        if (*a == 0 && *b == 0) return 0;
        int32_t ca = UTF8_DecodeChar(&a);
        int32_t cb = UTF8_DecodeChar(&b);
        if (ca != cb) return ca - cb;
    }
}

int32_t UTF8_CompareNoCase(const char* a, const char* b) {
    a = utf8_detail::OrEmpty(a);
    b = utf8_detail::OrEmpty(b);
    for (;;) {
        if (*a == 0 && *b == 0) return 0;
        int32_t ca = UTF8_DecodeChar(&a);
        int32_t cb = UTF8_DecodeChar(&b);
        // towlower is the wide form of tolower: defined for every 16-bit code.
        if (std::towlower(static_cast<wint_t>(ca)) != std::towlower(static_cast<wint_t>(cb))) return ca - cb;
    }
}

const char* UTF8_Find(const char* haystack, const char* needle) {
    if (haystack == nullptr) return nullptr;
    int32_t len = UTF8_Length(needle);
    for (const char* p = haystack; *p; UTF8_DecodeChar(&p))
        if (UTF8_Compare(p, needle, len) == 0) return p;
    return nullptr;
}

const char* UTF8_FindLast(const char* text, char c1, char c2) {
    if (text == nullptr) return nullptr;
    for (const char* p = text + std::strlen(text); p != text;) {
        --p;
        if (*p == c1 || *p == c2) return p;
    }
    return nullptr;
}

void UTF8_Substring(char** owned, const char* text, int32_t start, int32_t count) {
    const char* p = utf8_detail::OrEmpty(text);
    for (int32_t i = 0; i < start && *p; ++i) UTF8_DecodeChar(&p);
    const char* q = p;
    for (int32_t i = 0; i < count && *q; ++i) UTF8_DecodeChar(&q);
    size_t bytes = static_cast<size_t>(q - p);
    // Build the new text before freeing the old one: text may point into it.
    auto* result = static_cast<char*>(MemAlloc(bytes + 1));
    std::memcpy(result, p, bytes);
    result[bytes] = 0;
    MemFree(*owned);
    *owned = result;
}
