// Language tables read from the game data, and the current language.
#include "gamedata/language.h"

#include <cstring>

#include "base/memory_manager.h"
#include "gamedata/game_file.h"

// Holds the game's translated texts as arrays of pointers into the loaded game data, plus the
// index of the current language. Language_Load replaces the tables and picks language 0,
// Language_Select moves the index, and Language_Lookup and Language_GetCurrent read through it.
// Only the arrays are owned here, so the tables must be freed or reloaded before the game data
// goes away.
LanguageTables g_Languages;

namespace language_detail {

char* Duplicate(const char* text) {
    if (text == nullptr) return nullptr;
    size_t n = std::strlen(text) + 1;
    char* copy = static_cast<char*>(MemAlloc(n));
    std::memcpy(copy, text, n);
    return copy;
}

// Null equals nothing, not even another null.
bool SameText(const char* a, const char* b) { return a != nullptr && b != nullptr && std::strcmp(a, b) == 0; }

bool EmptyText(const char* t) { return t == nullptr || t[0] == 0; }

bool ReadText(const ChunkView& v, uint64_t offset, const char*& out) {
    if (GameData_TextAt(v.U32(static_cast<uint32_t>(offset)), out)) return true;
    GameData_Fail("the language chunk's text at body offset %llu lies outside the file",
                  static_cast<unsigned long long>(offset));
    return false;
}

}  // namespace language_detail

void Language_Free() {
    LanguageTables& t = g_Languages;
    if (t.languages) {
        // Only the pointer arrays are freed; the names, regions and texts belong to the game data.
        for (int32_t i = 0; i < t.languageCount; ++i) MemFree(t.languages[i].entries);
        MemFree(t.languages);
    }
    MemFree(t.keys);
    t = LanguageTables{};
}

bool Language_Load(const uint8_t* data, uint32_t size, const uint8_t* base) {
    using language_detail::ReadText;
    (void)base;
    Language_Free();
    ChunkView v{data, size};
    if (!v.Has(0, 12)) {
        GameData_Fail("the language chunk holds only %u bytes", size);
        return false;
    }
    int32_t languages = v.I32(4);
    int32_t entries = v.I32(8);
    // No languages or no entries is a valid chunk: it succeeds with empty tables and current at
    // -1.
    if (languages < 1 || entries < 1) return true;
    uint64_t l = static_cast<uint64_t>(languages), e = static_cast<uint64_t>(entries);
    uint64_t record = 8 + 4 * e;
    // Dividing avoids a product that could overflow. With 2 entries and 3 languages a record is 16
    // bytes and the chunk needs 12 + 8 + 48 = 68; at 67 bytes, 47 / 16 gives 2, fewer than 3, and
    // the load fails.
    if (!v.Has(12, 4 * e) || (size - 12 - 4 * e) / record < l) {
        GameData_Fail("the language chunk declares %d languages of %d entries, more than its %u bytes hold",
                      languages, entries, size);
        return false;
    }
    LanguageTables t;
    t.languageCount = languages;
    t.entryCount = entries;
    // The arrays start zeroed so that a load stopped halfway leaves null entries in the records it
    // never reached.
    t.keys = static_cast<const char**>(MemAllocClear(sizeof(const char*) * e));
    t.languages = static_cast<LanguageRecord*>(MemAllocClear(sizeof(LanguageRecord) * l));
    bool ok = true;
    for (uint64_t k = 0; k < e && ok; ++k) ok = ReadText(v, 12 + 4 * k, t.keys[k]);
    for (uint64_t i = 0; i < l && ok; ++i) {
        uint64_t at = 12 + 4 * e + i * record;
        LanguageRecord& r = t.languages[i];
        r.entries = static_cast<const char**>(MemAllocClear(sizeof(const char*) * e));
        ok = ReadText(v, at, r.name) && ReadText(v, at + 4, r.region);
        for (uint64_t k = 0; k < e && ok; ++k) ok = ReadText(v, at + 8 + 4 * k, r.entries[k]);
    }
    // The tables are published even after a failure, because Language_Free works on the global and
    // releases the partial arrays from there.
    g_Languages = t;
    if (!ok) {
        Language_Free();
        return false;
    }
    g_Languages.current = 0;
    return true;
}

void Language_Select(const char* name, const char* region) {
    using namespace language_detail;
    const LanguageTables& t = g_Languages;
    if (name == nullptr || region == nullptr || t.languageCount < 1) return;
    int32_t chosen = -1;
    for (int32_t i = 0; i < t.languageCount; ++i) {
        const LanguageRecord& r = t.languages[i];
        if (!SameText(r.name, name)) continue;
        // A null region counts as empty, so asking for region "" matches it exactly.
        if (SameText(r.region ? r.region : "", region)) {
            chosen = i;
            break;
        }
        // With "en" records GB, empty and US, asking for "en" and "AU" takes record 0 first, moves
        // to 1 for its empty region and stays there.
        if (chosen < 0 || EmptyText(r.region)) chosen = i;
    }
    g_Languages.current = chosen < 0 ? 0 : chosen;
}

void Language_GetCurrent(char** name, char** region) {
    if (name == nullptr || region == nullptr) return;
    const LanguageTables& t = g_Languages;
    if (t.current < 0 || t.current >= t.languageCount) {
        *name = nullptr;
        *region = nullptr;
        return;
    }
    *name = language_detail::Duplicate(t.languages[t.current].name);
    *region = language_detail::Duplicate(t.languages[t.current].region);
}

// The scan is linear and the first equal key wins. The result points into the game data and must
// not be freed or kept past it.
const char* Language_Lookup(const char* key) {
    const LanguageTables& t = g_Languages;
    if (key == nullptr || t.current < 0 || t.current >= t.languageCount) return nullptr;
    for (int32_t k = 0; k < t.entryCount; ++k)
        if (language_detail::SameText(t.keys[k], key)) return t.languages[t.current].entries[k];
    return nullptr;
}
