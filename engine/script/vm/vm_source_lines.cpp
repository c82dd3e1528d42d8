// Source lines of running bytecode: the line table's entry for an offset,
// the line number it falls on (honouring "#line " markers) and its text.
#include <cstdlib>
#include <cstring>

#include "script/vm/vm_buffer.h"
#include "script/vm/vm_debug.h"

namespace vm_source_lines_detail {

constexpr const char* kMarker = "#line ";

// Bytes of the UTF-8 character a first byte starts (one to three).
int32_t CharBytes(unsigned char c) { return c < 0xC0 ? 1 : c < 0xE0 ? 2 : 3; }

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace vm_source_lines_detail

// Binary search over 8-byte pairs of bytecode offset and source position, which must be sorted by
// offset. An offset before the first pair has no entry, and one past the last falls to the last
// pair. With offsets 0, 10 and 20, offset 15 answers the pair at 10.
const int32_t* VM_FindLineEntry(const VMBuffer* table, int32_t offset) {
    if (table == nullptr || table->m_pCode == nullptr || table->m_size < 8) return nullptr;
    const auto* pairs = reinterpret_cast<const int32_t*>(table->m_pCode);
    const int32_t count = table->m_size / 8;
    if (pairs[0] > offset) return nullptr;
    int32_t lo = 0, hi = count - 1;  // the last pair whose offset is not greater
    while (lo < hi) {
        // Rounding the middle up keeps the loop moving: with lo 1 and hi 2 it tries 2, while
        // rounding down would try 1 and could set lo to 1 forever.
        const int32_t mid = lo + (hi - lo + 1) / 2;
        if (pairs[2 * mid] <= offset) lo = mid;
        else hi = mid - 1;
    }
    return pairs + 2 * lo;
}

// Counts newlines backwards from the entry's position until a marker or the start of the text. A
// missing entry or source, or an empty text, gives -1. When a marker is found, name receives a
// malloc block that the caller has to free; otherwise it stays null.
int32_t VM_FindSourceLine(const int32_t* entry, const char* source, char** name) {
    using namespace vm_source_lines_detail;
    if (name != nullptr) *name = nullptr;
    if (entry == nullptr || source == nullptr) return -1;
    const int64_t length = static_cast<int64_t>(std::strlen(source));
    int64_t p = entry[1];
    if (p > length - 1) p = length - 1;
    if (p < 0) return -1;
    if (p == 0) return 1;
    int32_t lines = 0;
    for (int64_t i = p - 1; i >= 0; --i) {
        if (source[i] != '\n') continue;
        if (std::strncmp(source + i + 1, kMarker, std::strlen(kMarker)) == 0) {
            const char* s = source + i + 1 + std::strlen(kMarker);
            const char* start = s;
            while (*s != '\0' && !IsSpace(*s)) ++s;
            const char* nameEnd = s;
            while (*s == ' ' || *s == '\t') ++s;
            const int32_t n = std::atoi(s);
            if (name != nullptr) {
                const size_t bytes = static_cast<size_t>(nameEnd - start);
                *name = static_cast<char*>(std::malloc(bytes + 1));
                std::memcpy(*name, start, bytes);
                (*name)[bytes] = '\0';
            }
            // The newline ending the marker line is already counted, hence the minus 1: right
            // below "#line a 10" this gives 10 + 1 - 1 = 10.
            return n + lines - 1;
        }
        ++lines;
    }
    return 1 + lines;
}

const char* VM_SourceLineText(const int32_t* entry, const char* source) {
    using namespace vm_source_lines_detail;
    // The answer points into this one static buffer, so the next call overwrites it.
    static char line[256];
    if (entry == nullptr || source == nullptr) return "<unknown source line>";
    int64_t chars = 0;
    for (const char* s = source; *s != '\0'; ++chars) {
        for (int32_t k = CharBytes(static_cast<unsigned char>(*s)); k > 0 && *s != '\0'; --k) ++s;
    }
    int64_t position = entry[1];
    if (position > chars - 1) position = chars - 1;
    if (position < 0) position = 0;
    const char* lineStart = source;
    const char* s = source;
    for (int64_t c = 0; c < position && *s != '\0'; ++c) {
        const bool feed = *s == '\n';
        for (int32_t k = CharBytes(static_cast<unsigned char>(*s)); k > 0 && *s != '\0'; --k) ++s;
        // Moves only after a newline has been passed, so a position on a newline still belongs to
        // the line it ends.
        if (feed) lineStart = s;
    }
    int32_t used = 0;
    for (const char* t = lineStart; *t != '\0' && *t != '\n';) {
        const int32_t k = CharBytes(static_cast<unsigned char>(*t));
        // A character is copied whole or not at all, leaving the last byte for the terminator.
        if (used + k > 255) break;
        for (int32_t j = 0; j < k && *t != '\0'; ++j) line[used++] = *t++;
    }
    line[used] = '\0';
    return line;
}
