// String functions over UTF-8 texts of 16-bit characters.
//
// Searching: texts in which every character is written in its shortest form
// with proper continuation bytes ("canonical", the normal case) are searched
// with a byte search, since there equal characters are equal bytes. Other
// texts are walked character by character and compared on decoded codes,
// which is what the byte search stands for.
#include "script/string_functions.h"

#include <langinfo.h>
#include <locale.h>
#include <wctype.h>

#include <cstring>

#include "base/memory_manager.h"
#include "base/utf8.h"

namespace string_functions_detail {

// Null texts are replaced by this shared empty one, so the code after OrEmpty can read at least a
// terminator.
const char kEmpty[1] = {0};
inline const char* OrEmpty(const char* s) { return s ? s : kEmpty; }

inline bool IsContinuation(uint8_t b) { return (b & 0xC0) == 0x80; }

char* NewText(size_t n) {
    char* t = static_cast<char*>(MemAlloc(n + 1));
    t[n] = 0;
    return t;
}

char* CopyBytes(const char* s, size_t n) {
    char* t = NewText(n);
    if (n) std::memcpy(t, s, n);
    return t;
}

// Every character in shortest form with its continuation bytes present.
bool IsCanonical(const char* text, size_t n) {
    auto* p = reinterpret_cast<const uint8_t*>(text);
    size_t i = 0;
    while (i < n) {
        // Runs of ASCII are checked eight bytes at a time.
        while (i + 8 <= n) {
            uint64_t word;
            std::memcpy(&word, p + i, 8);
            // A set top bit only ends the fast run; the byte checks below then judge the
            // character, and the outer loop tries eight bytes again after it.
            if (word & 0x8080808080808080ull) break;
            i += 8;
        }
        if (i >= n) break;
        uint8_t b = p[i];
        if (b < 0x80) {
            ++i;
        } else if (b >= 0xC2 && b <= 0xDF) {
            if (i + 1 >= n || !IsContinuation(p[i + 1])) return false;
            i += 2;
        } else if (b >= 0xE0 && b <= 0xEF) {
            if (i + 2 >= n || !IsContinuation(p[i + 1]) || !IsContinuation(p[i + 2])) return false;
            // E0 9F BF would stand for 7FF, which already fits in two bytes.
            if (b == 0xE0 && p[i + 1] < 0xA0) return false;  // overlong
            i += 3;
        } else {
            // Reached by a stray continuation byte, by C0 and C1, which can start only overlong
            // forms, and by F0 and above, which start no 16-bit character in shortest form.
            return false;
        }
    }
    return true;
}

// Characters in the first n bytes of a canonical text.
int32_t CountChars(const char* text, size_t n) {
    auto* p = reinterpret_cast<const uint8_t*>(text);
    size_t continuations = 0;
    size_t i = 0;
    // Eight bytes at a time: a continuation byte has bit 7 set and bit 6 clear.
    for (; i + 8 <= n; i += 8) {
        uint64_t w;
        std::memcpy(&w, p + i, 8);
        // Shifting left by one puts each byte's bit 6 in its bit 7 place, so the mask keeps a bit
        // just for bytes of the form 10xxxxxx. For C3 A9, C3 has bit 6 set and drops out, A9
        // counts, and 2 - 1 leaves one character.
        continuations += static_cast<size_t>(__builtin_popcountll(w & ~(w << 1) & 0x8080808080808080ull));
    }
    for (; i < n; ++i) continuations += IsContinuation(p[i]);
    return static_cast<int32_t>(n - continuations);
}

// Moves past one character without reading beyond the terminator.
inline const char* Next(const char* p) {
    // At the terminator the pointer stays put, so a caller's loop must test for the end itself or
    // it would never finish.
    if (static_cast<uint8_t>(*p) < 0x80) return *p ? p + 1 : p;
    UTF8_DecodeChar(&p);
    return p;
}

// A text prepared for searching: its bytes, characters and search mode.
struct SearchText {
    const char* text;
    size_t bytes;
    int32_t chars;  // counted only for patterns
    bool canonical;
};

SearchText Prepare(const char* s, bool countChars) {
    SearchText t;
    t.text = OrEmpty(s);
    t.bytes = std::strlen(t.text);
    t.canonical = IsCanonical(t.text, t.bytes);
    t.chars = countChars ? (t.canonical ? CountChars(t.text, t.bytes) : UTF8_Length(t.text)) : 0;
    return t;
}

// First match of pattern at or after from (a character start of hay), or null.
const char* FindFrom(const SearchText& hay, const char* from, const SearchText& pattern) {
    // Both texts must be canonical for the byte search. A lead byte never equals a continuation
    // byte, so a match can only begin at a character start. pattern must not be empty: memmem
    // would match at from itself, and String_Replace would never advance.
    if (hay.canonical && pattern.canonical) {
        size_t left = hay.bytes - static_cast<size_t>(from - hay.text);
        return static_cast<const char*>(memmem(from, left, pattern.text, pattern.bytes));
    }
    for (const char* p = from; *p; p = Next(p))
        if (UTF8_Compare(p, pattern.text, pattern.chars) == 0) return p;
    return nullptr;
}

// Moves past count characters.
const char* Skip(const char* p, int32_t count) {
    for (int32_t i = 0; i < count && *p; ++i) p = Next(p);
    return p;
}

// Growing memory-manager text whose storage is handed to the caller.
struct TextBuffer {
    char* m_text = nullptr;
    size_t m_length = 0;
    size_t m_capacity = 0;

    TextBuffer() = default;
    TextBuffer(const TextBuffer&) = delete;
    TextBuffer& operator=(const TextBuffer&) = delete;
    ~TextBuffer() {
        if (m_text) MemFree(m_text);
    }
    void Reserve(size_t more) {
        // The extra byte is kept free for the terminator, which Take writes without growing the
        // buffer.
        if (m_length + more + 1 <= m_capacity) return;
        // 100 bytes for an empty buffer need 101, so cap goes from 64 to 128.
        size_t cap = m_capacity ? m_capacity * 2 : 64;
        while (cap < m_length + more + 1) cap *= 2;
        m_text = static_cast<char*>(MemReAlloc(m_text, cap));
        m_capacity = cap;
    }
    void Append(const char* p, size_t n) {
        if (n == 0) return;
        Reserve(n);
        std::memcpy(m_text + m_length, p, n);
        m_length += n;
    }
    void AppendByte(char c) {
        Reserve(1);
        m_text[m_length++] = c;
    }
    char* Take() {
        // Nothing was appended, so no storage exists; the caller still gets a text of its own to
        // free.
        if (m_text == nullptr) return NewText(0);
        m_text[m_length] = 0;
        char* t = m_text;
        // Clearing the pointer keeps the destructor from freeing the block now owned by the
        // caller. m_capacity keeps its old value, so nothing may be appended after Take.
        m_text = nullptr;
        return t;
    }
};

// The case-mapping locale of this thread: the environment's when it maps
// UTF-8 text, else C.UTF-8. Never installed as the process locale.
struct CaseLocale {
    locale_t m_locale = static_cast<locale_t>(0);
    uint16_t m_lower[128];
    uint16_t m_upper[128];
    uint8_t m_size[2][128];  // encoded sizes of the lower [0] and upper [1] mappings

    CaseLocale() {
        m_locale = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(0));
        if (m_locale != static_cast<locale_t>(0)) {
            const char* codeset = nl_langinfo_l(CODESET, m_locale);
            if (codeset == nullptr || std::strcmp(codeset, "UTF-8") != 0) {
                freelocale(m_locale);
                m_locale = static_cast<locale_t>(0);
            }
        }
        if (m_locale == static_cast<locale_t>(0)) m_locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
        if (m_locale == static_cast<locale_t>(0)) m_locale = newlocale(LC_CTYPE_MASK, "C", static_cast<locale_t>(0));
        // Runs after the locale is settled, because MapSlow reads m_locale. The sizes are stored
        // since an ASCII letter can map outside ASCII: under Turkish rules i becomes U+0130, which
        // takes two bytes.
        for (uint16_t c = 0; c < 128; ++c) {
            m_lower[c] = MapSlow(c, false);
            m_upper[c] = MapSlow(c, true);
            m_size[0][c] = static_cast<uint8_t>(UTF8_EncodedSize(m_lower[c]));
            m_size[1][c] = static_cast<uint8_t>(UTF8_EncodedSize(m_upper[c]));
        }
    }
    ~CaseLocale() {
        if (m_locale != static_cast<locale_t>(0)) freelocale(m_locale);
    }
    CaseLocale(const CaseLocale&) = delete;
    CaseLocale& operator=(const CaseLocale&) = delete;

    uint16_t MapSlow(uint16_t c, bool upper) const {
        if (m_locale == static_cast<locale_t>(0)) {
            if (upper) return (c >= 'a' && c <= 'z') ? static_cast<uint16_t>(c - 32) : c;
            return (c >= 'A' && c <= 'Z') ? static_cast<uint16_t>(c + 32) : c;
        }
        wint_t w = c;
        wint_t m = w;
        if (upper && iswlower_l(w, m_locale)) m = towupper_l(w, m_locale);
        if (!upper && iswupper_l(w, m_locale)) m = towlower_l(w, m_locale);
        // A mapping outside the 16-bit character range keeps the character.
        return (m == 0 || m > 0xFFFF) ? c : static_cast<uint16_t>(m);
    }
    uint16_t Map(uint16_t c, bool upper) const {
        if (c < 128) return upper ? m_upper[c] : m_lower[c];
        return MapSlow(c, upper);
    }
};

const CaseLocale& ThreadCaseLocale() {
    // Built at the first call in each thread and freed when the thread ends; a later change to the
    // environment's locale settings is not picked up by that thread.
    thread_local CaseLocale locale;
    return locale;
}

char* MapCase(const char* s, bool upper) {
    const CaseLocale& loc = ThreadCaseLocale();
    s = OrEmpty(s);
    // First pass: the size of the mapped text; second pass: write it.
    size_t size = 0;
    for (const char* p = s; *p;) {
        auto b = static_cast<uint8_t>(*p);
        if (b < 0x80) {
            size += loc.m_size[upper][b];
            ++p;
            continue;
        }
        uint16_t c = UTF8_DecodeChar(&p);
        size += static_cast<size_t>(UTF8_EncodedSize(loc.Map(c, upper)));
    }
    // Both passes must map a character the same way, since the second one relies on this size
    // being exact.
    char* out = NewText(size);
    char* w = out;
    for (const char* p = s; *p;) {
        auto b = static_cast<uint8_t>(*p);
        if (b < 0x80) {
            uint16_t m = loc.Map(b, upper);
            if (m < 0x80) *w++ = static_cast<char>(m);
            else UTF8_EncodeChar(&w, m);
            ++p;
            continue;
        }
        UTF8_EncodeChar(&w, loc.Map(UTF8_DecodeChar(&p), upper));
    }
    *w = 0;
    return out;
}

// Keeps the characters whose code passes keep, each written by its code.
template <typename Keep>
char* Filter(const char* s, Keep keep) {
    s = OrEmpty(s);
    // The source length suffices because the filters used here keep only codes below 128, each
    // written as one byte and read from at least one.
    char* out = NewText(std::strlen(s));
    char* w = out;
    for (const char* p = s; *p;) {
        uint16_t c = UTF8_DecodeChar(&p);
        if (keep(c)) UTF8_EncodeChar(&w, c);
    }
    *w = 0;
    return out;
}

inline bool IsLetter(uint16_t c) {
    // Clearing bit 5 folds lower case onto upper: q is 113 and becomes 81. An opening brace is 123
    // and becomes 91, just past Z, so it is refused.
    uint16_t u = c & ~0x20;
    return u >= 65 && u <= 90;
}
inline bool IsDigit(uint16_t c) { return c >= 48 && c <= 57; }

// Byte offset of 0-based character index (the end when the text is shorter).
const char* CharAt(const char* s, int32_t index) { return Skip(s, index); }

}  // namespace string_functions_detail

char* String_Chr(int32_t x) {
    namespace d = string_functions_detail;
    char buf[4] = {0, 0, 0, 0};
    if (x <= 127) {
        // Negative numbers come here too and are masked: -1 gives 127. 0 gives an empty text,
        // since its byte is the terminator.
        buf[0] = static_cast<char>(x & 0x7F);
    } else if (x <= 2047) {
        char* w = buf;
        UTF8_EncodeChar(&w, static_cast<uint32_t>(x));
    } else {
        // Keeps the low 16 bits and writes three bytes whatever is left: 8364 (20AC) gives E2 82
        // AC. 65601 (10041) is cut to 41 and gives E0 81 81, which IsCanonical refuses, so such a
        // text is searched by decoded codes.
        uint32_t c = static_cast<uint32_t>(x) & 0xFFFF;
        buf[0] = static_cast<char>(0xE0 | ((c >> 12) & 0x0F));
        buf[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        buf[2] = static_cast<char>(0x80 | (c & 0x3F));
    }
    return d::CopyBytes(buf, std::strlen(buf));
}

char* String_AnsiChar(int32_t x) {
    // Above 127 this is a lone byte, not a complete UTF-8 character: 233 gives just E9, which
    // IsCanonical refuses. 0 gives an empty text.
    char buf[2] = {static_cast<char>(x & 0xFF), 0};
    return string_functions_detail::CopyBytes(buf, std::strlen(buf));
}

int32_t String_Ord(const char* s) {
    s = string_functions_detail::OrEmpty(s);
    return UTF8_DecodeChar(&s);
}

int32_t String_Length(const char* s) { return UTF8_Length(string_functions_detail::OrEmpty(s)); }

int32_t String_ByteLength(const char* s) {
    return static_cast<int32_t>(std::strlen(string_functions_detail::OrEmpty(s)));
}

int32_t String_Pos(const char* sub, const char* s) {
    namespace d = string_functions_detail;
    if (sub == nullptr || s == nullptr || *sub == 0 || *s == 0) return 0;
    d::SearchText hay = d::Prepare(s, false);
    d::SearchText pattern = d::Prepare(sub, true);
    const char* at = d::FindFrom(hay, hay.text, pattern);
    if (at == nullptr) return 0;
    size_t offset = static_cast<size_t>(at - hay.text);
    // Counts the characters in the bytes before the match: searching for a in the bytes C3 A9 61,
    // offset is 2, one character comes first, and the result is 2.
    if (hay.canonical) return d::CountChars(hay.text, offset) + 1;
    int32_t index = 1;
    for (const char* p = hay.text; p < at; p = d::Next(p)) ++index;
    return index;
}

char* String_Copy(const char* s, int32_t index, int32_t count) {
    namespace d = string_functions_detail;
    s = d::OrEmpty(s);
    if (count <= 0) return d::NewText(0);
    // An index below 1 starts at the first character without shortening count: hello with index -3
    // and count 2 gives he. Past the end, both pointers rest on the terminator and the result is
    // empty.
    const char* from = d::CharAt(s, index <= 1 ? 0 : index - 1);
    const char* to = d::Skip(from, count);
    return d::CopyBytes(from, static_cast<size_t>(to - from));
}

char* String_CharAt(const char* s, int32_t index) { return String_Copy(s, index, 1); }

int32_t String_OrdAt(const char* s, int32_t index) {
    namespace d = string_functions_detail;
    const char* p = d::CharAt(d::OrEmpty(s), index <= 1 ? 0 : index - 1);
    if (*p == 0) return -1;
    return UTF8_DecodeChar(&p);
}

int32_t String_ByteAt(const char* s, int32_t index) {
    s = string_functions_detail::OrEmpty(s);
    size_t n = std::strlen(s);
    if (n == 0) return 0;
    size_t at = index <= 1 ? 0 : static_cast<size_t>(index - 1);
    // An index past the end is held at the last byte: abc at index 10 gives 99, the code of c.
    if (at >= n) at = n - 1;
    return static_cast<uint8_t>(s[at]);
}

char* String_SetByteAt(const char* s, int32_t index, int32_t byte, bool* ok) {
    namespace d = string_functions_detail;
    s = d::OrEmpty(s);
    size_t n = std::strlen(s);
    char* out = d::CopyBytes(s, n);
    *ok = index >= 1 && static_cast<size_t>(index) <= n;
    // A copy is returned either way; when index is out of range it is unchanged and *ok tells the
    // caller. A byte of 0 ends the text at that place.
    if (*ok) out[index - 1] = static_cast<char>(byte & 0xFF);
    return out;
}

char* String_Delete(const char* s, int32_t index, int32_t count) {
    namespace d = string_functions_detail;
    s = d::OrEmpty(s);
    size_t n = std::strlen(s);
    int32_t chars = UTF8_Length(s);
    // Unlike in String_Copy, an index below 1 is not moved up to 1: the whole text comes back.
    if (count < 1 || index < 1 || index > chars) return d::CopyBytes(s, n);
    const char* from = d::CharAt(s, index - 1);
    const char* to = d::Skip(from, count);
    size_t head = static_cast<size_t>(from - s);
    size_t tail = n - static_cast<size_t>(to - s);
    char* out = d::NewText(head + tail);
    std::memcpy(out, s, head);
    std::memcpy(out + head, to, tail);
    return out;
}

char* String_Insert(const char* sub, const char* s, int32_t index) {
    namespace d = string_functions_detail;
    sub = d::OrEmpty(sub);
    s = d::OrEmpty(s);
    size_t n = std::strlen(s);
    size_t m = std::strlen(sub);
    // An index past the end stops at the terminator, so sub is appended: head equals n and the
    // last copy moves 0 bytes. Index 3 puts XY into abcd as abXYcd.
    const char* at = d::CharAt(s, index < 1 ? 0 : index - 1);
    size_t head = static_cast<size_t>(at - s);
    char* out = d::NewText(n + m);
    std::memcpy(out, s, head);
    std::memcpy(out + head, sub, m);
    std::memcpy(out + head + m, at, n - head);
    return out;
}

char* String_Lower(const char* s) { return string_functions_detail::MapCase(s, false); }
char* String_Upper(const char* s) { return string_functions_detail::MapCase(s, true); }

char* String_Repeat(const char* s, int64_t count) {
    namespace d = string_functions_detail;
    s = d::OrEmpty(s);
    size_t n = std::strlen(s);
    // An n of 0 must leave here, because the next test divides by n.
    if (count <= 0 || n == 0) return d::NewText(0);
    // 64-bit size: a count that would pass the cap is refused before multiplying.
    if (count > STRING_MAX_BYTES / static_cast<int64_t>(n)) return nullptr;
    size_t total = n * static_cast<size_t>(count);
    char* out = d::NewText(total);
    std::memcpy(out, s, n);
    // Doubling copies: each step copies what is already written.
    size_t done = n;
    // With n = 3 and total = 15, done goes 3, 6, 12, 15. A chunk is never longer than done, so
    // source and target do not overlap, as memcpy requires.
    while (done < total) {
        size_t chunk = done < total - done ? done : total - done;
        std::memcpy(out + done, out, chunk);
        done += chunk;
    }
    return out;
}

char* String_Letters(const char* s) { return string_functions_detail::Filter(s, string_functions_detail::IsLetter); }
char* String_Digits(const char* s) { return string_functions_detail::Filter(s, string_functions_detail::IsDigit); }
char* String_LettersDigits(const char* s) {
    return string_functions_detail::Filter(
        s, [](uint16_t c) { return string_functions_detail::IsLetter(c) || string_functions_detail::IsDigit(c); });
}

char* String_Replace(const char* s, const char* pattern, const char* replacement, bool all) {
    namespace d = string_functions_detail;
    d::SearchText hay = d::Prepare(s, false);
    if (hay.bytes == 0 || pattern == nullptr || *pattern == 0) return d::CopyBytes(hay.text, hay.bytes);
    d::SearchText pat = d::Prepare(pattern, true);
    replacement = d::OrEmpty(replacement);
    size_t replacementBytes = std::strlen(replacement);
    d::TextBuffer out;
    const char* rest = hay.text;
    for (;;) {
        const char* at = d::FindFrom(hay, rest, pat);
        if (at == nullptr) break;
        // The replacement goes straight to out and is not searched again, so replacing a with aa
        // in aba ends as aabaa.
        out.Append(rest, static_cast<size_t>(at - rest));
        out.Append(replacement, replacementBytes);
        // Without the byte search, a match may be written in a different number of bytes than the
        // pattern, so the step is by characters.
        rest = (hay.canonical && pat.canonical) ? at + pat.bytes : d::Skip(at, pat.chars);
        if (!all) break;
    }
    out.Append(rest, hay.bytes - static_cast<size_t>(rest - hay.text));
    return out.Take();
}

int32_t String_Count(const char* sub, const char* s) {
    namespace d = string_functions_detail;
    if (s == nullptr || *s == 0) return 0;
    d::SearchText hay = d::Prepare(s, false);
    if (sub == nullptr || *sub == 0) return UTF8_Length(s);
    d::SearchText pat = d::Prepare(sub, true);
    int32_t count = 0;
    const char* p = hay.text;
    while (*p) {
        const char* at = d::FindFrom(hay, p, pat);
        if (at == nullptr) break;
        ++count;
        // Moves on by one character, not by the whole match, so overlaps count: aa occurs 3 times
        // in aaaa, where String_Replace would replace 2.
        p = d::Next(at);
    }
    return count;
}

char* String_HashToNewline(const char* s) {
    namespace d = string_functions_detail;
    s = d::OrEmpty(s);
    d::TextBuffer out;
    bool afterBackslash = false;
    for (const char* p = s; *p;) {
        const char* next = d::Next(p);
        if (*p == '#' && !afterBackslash) {
            out.Append("\r\n", 2);
        } else {
            out.Append(p, static_cast<size_t>(next - p));
        }
        // Set from the character just handled, before p moves on. It looks at that one alone, so
        // two backslashes before a # also keep it.
        afterBackslash = *p == '\\';
        p = next;
    }
    return out.Take();
}

char* String_AsciiOnly(const char* s) {
    return string_functions_detail::Filter(s, [](uint16_t c) { return c < 128; });
}
