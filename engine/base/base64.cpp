/*
 * Turns bytes into Base64 text and back, three bytes against four characters of 6 bits each, and
 * blanks out double quotes in a text. Encoding looks characters up in the alphabet, and decoding
 * uses the reverse lookup, whose negative answer is also what ends its loop. No state is kept
 * between calls, and the caller provides the memory.
 */
#include "base/base64.h"

namespace base64_detail {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Position in the alphabet, or -1 for a character that ends decoding.
inline int Value(unsigned char ch) {
    if (ch >= 'A' && ch <= 'Z') return ch - 'A';
    if (ch >= 'a' && ch <= 'z') return ch - 'a' + 26;
    if (ch >= '0' && ch <= '9') return ch - '0' + 52;
    if (ch == '+') return 62;
    if (ch == '/') return 63;
    return -1;
}

}  // namespace base64_detail

void Base64_Encode(const void* bytes, int32_t count, char* output) {
    const char* alphabet = base64_detail::kAlphabet;
    auto* in = static_cast<const uint8_t*>(bytes);
    char* out = output;
    int32_t i = 0;
    // Each round takes 24 bits: "Man" is 77, 97, 110, which gives the positions 19, 22, 5, 46 and
    // so "TWFu".
    for (; count - i >= 3; i += 3) {
        uint32_t b0 = in[i], b1 = in[i + 1], b2 = in[i + 2];
        *out++ = alphabet[b0 >> 2];
        *out++ = alphabet[((b0 & 3) << 4) | (b1 >> 4)];
        *out++ = alphabet[((b1 & 15) << 2) | (b2 >> 6)];
        *out++ = alphabet[b2 & 63];
    }
    if (count - i > 0) {
        uint32_t b0 = in[i];
        // With one byte left, b1 is 0 instead of a read past the input; "M" alone gives "TQ==".
        uint32_t b1 = count - i == 2 ? in[i + 1] : 0;
        *out++ = alphabet[b0 >> 2];
        *out++ = alphabet[((b0 & 3) << 4) | (b1 >> 4)];
        *out++ = count - i == 2 ? alphabet[(b1 & 15) << 2] : '=';
        *out++ = '=';
    }
    *out = 0;
}

int32_t Base64_Decode(const char* text, int32_t capacity, void* output, bool terminate) {
    auto* out = static_cast<uint8_t*>(output);
    // One byte is held back even when no terminator is asked for. A capacity of 0 gives a limit of
    // -1, so nothing is written.
    int32_t limit = capacity - 1;
    int32_t written = 0;
    auto put = [&](uint32_t byte) {
        // Bytes beyond the limit are dropped while the scan goes on, so the answer counts bytes
        // stored, not bytes the text stands for.
        if (written < limit) out[written++] = static_cast<uint8_t>(byte);
    };
    auto* p = reinterpret_cast<const unsigned char*>(text ? text : "");
    for (;;) {
        int c[4];
        int k = 0;
        // The final 0 of the text has no value in the alphabet, so the scan stops there and does
        // not read past it.
        while (k < 4 && (c[k] = base64_detail::Value(*p)) >= 0) {
            ++k;
            ++p;
        }
        // A short last group still yields its whole bytes: 2 characters give one byte and 3 give
        // two. A single character holds only 6 bits and gives none.
        if (k >= 2) put((uint32_t(c[0]) << 2) | (uint32_t(c[1]) >> 4));
        if (k >= 3) put(((uint32_t(c[1]) & 15) << 4) | (uint32_t(c[2]) >> 2));
        if (k == 4) put(((uint32_t(c[2]) & 3) << 6) | uint32_t(c[3]));
        if (k < 4) break;
    }
    if (terminate && capacity > 0) out[written] = 0;
    return written;
}

char* Text_QuotesToSpaces(char* text) {
    if (!text) return text;
    for (char* p = text; *p; ++p)
        if (*p == '"') *p = ' ';
    return text;
}
