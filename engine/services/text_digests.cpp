// Text digests over the base services' base64, MD5 and SHA-1.
#include "services/text_digests.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "base/base64.h"
#include "base/file_locations.h"
#include "base/file_writer.h"
#include "base/md5.h"
#include "base/memory_manager.h"
#include "base/sha1.h"
#include "base/utf8.h"

namespace text_digests_detail {

// Encodes and decodes base64 and computes MD5 and SHA-1 digests of memory and of files. The two
// digest structs share one shape, Add for any number of pieces and then Hex once, which lets
// FileDigest serve both as a template. Files are looked up in the save area first and in the game
// folder second.
struct MD5 {
    MD5Context c;
    MD5() { MD5_Init(&c); }
    void Add(const void* b, size_t n) { MD5_Update(&c, b, static_cast<uint32_t>(n)); }
    std::string Hex() {
        // Finishes the context, so Hex ends the digest: no Add and no second Hex may follow on the
        // same object.
        MD5_Final(&c);
        char out[33];
        // Each write is two digits and a 0 byte, and the next one overwrites that 0. Byte 10 at i
        // = 1 puts "0a" at out[2] and out[3]; the last 0 lands in out[32].
        for (int i = 0; i < 16; ++i) std::snprintf(out + 2 * i, 3, "%02x", c.digest[i]);
        return std::string(out, 32);
    }
};

struct SHA1 {
    SHA1Context c;
    SHA1() { SHA1_Reset(&c); }
    void Add(const void* b, size_t n) { SHA1_Input(&c, b, static_cast<uint32_t>(n)); }
    std::string Hex() {
        if (SHA1_Result(&c) == 0) return std::string();
        char out[41];
        // Five 32-bit words of eight digits each make the 40. Printing them as numbers keeps the
        // text independent of the machine's byte order.
        for (int i = 0; i < 5; ++i) std::snprintf(out + 8 * i, 9, "%08x", c.hash[i]);
        return std::string(out, 40);
    }
};

// A save-area file is read in pieces of at most 2048 bytes; a game-folder
// file whole.
template <class Digest>
std::string FileDigest(const char* name) {
    Digest d;
    if (LoadSave_SaveFileExists(name)) {
        const std::string path = LoadSave_GetSavePath(name);
        // Must come before the open: a file still being written would be digested only in part.
        FileWriter_WaitFor(path.c_str());
        FILE* f = std::fopen(path.c_str(), "rb");
        // A save file that exists but cannot be opened ends the search; the game folder's file of
        // the same name is not used instead.
        if (f == nullptr) return std::string();
        char piece[2048];
        size_t n = 0;
        while ((n = std::fread(piece, 1, sizeof piece, f)) > 0) d.Add(piece, n);
        std::fclose(f);
        // An empty file still gives a full digest, that of zero bytes, so empty text always means
        // failure.
        return d.Hex();
    }
    const std::string bundle = LoadSave_FindBundleFile(name);
    if (bundle.empty()) return std::string();
    int32_t size = 0;
    char* data = LoadSave_ReadPath(bundle.c_str(), &size);
    if (data == nullptr) return std::string();
    d.Add(data, static_cast<size_t>(size));
    MemFree(data);
    return d.Hex();
}

}  // namespace text_digests_detail

std::string Text_Base64Encode(const char* text) {
    const size_t length = text != nullptr ? std::strlen(text) : 0;
    // Every 3 bytes, or part of 3, become 4 characters, plus the closing 0: 5 bytes need 4 * 2 + 1
    // = 9.
    std::vector<char> out(4 * ((length + 2) / 3) + 1, '\0');
    Base64_Encode(text, static_cast<int32_t>(length), out.data());
    return std::string(out.data());
}

std::string Text_Base64Decode(const char* text) {
    const size_t length = text != nullptr ? std::strlen(text) : 0;
    // Four characters hold at most 3 bytes; the extra 4 leave room for the rest and a closing 0.
    // "QUJD" gives a capacity of 7 for 3 bytes.
    const int32_t capacity = static_cast<int32_t>((3 * length) / 4 + 4);
    std::vector<char> out(static_cast<size_t>(capacity), '\0');
    Base64_Decode(text != nullptr ? text : "", capacity, out.data(), true);
    return std::string(out.data());
}

std::string Digest_MD5Hex(const void* bytes, size_t length) {
    text_digests_detail::MD5 d;
    d.Add(bytes, length);
    return d.Hex();
}

std::string Digest_SHA1Hex(const void* bytes, size_t length) {
    text_digests_detail::SHA1 d;
    d.Add(bytes, length);
    return d.Hex();
}

std::string Digest_UTF16Units(const char* text) {
    std::string units;
    const char* p = text != nullptr ? text : "";
    while (*p != '\0') {
        const uint16_t c = UTF8_DecodeChar(&p);
        // Low byte first: "A" becomes 41 00 in hexadecimal. The result contains 0 bytes, so use
        // its size, not a C string's length.
        units += static_cast<char>(c & 0xFF);
        units += static_cast<char>(c >> 8);
    }
    return units;
}

std::string Digest_MD5File(const char* name) { return text_digests_detail::FileDigest<text_digests_detail::MD5>(name); }
std::string Digest_SHA1File(const char* name) {
    return text_digests_detail::FileDigest<text_digests_detail::SHA1>(name);
}
