// The language tables (LANG): entry keys and, per language, its name, region
// and one text per key. The tables point into the loaded game data; the texts
// are not copied.
#pragma once
#include <cstdint>

struct LanguageRecord {
    const char* name;
    const char* region;
    const char** entries;   // entry count texts, in key order (null: none)
};

struct LanguageTables {
    int32_t languageCount = 0;
    int32_t entryCount = 0;
    const char** keys = nullptr;
    LanguageRecord* languages = nullptr;
    int32_t current = -1;   // -1 before any non-empty chunk, then 0
};

extern LanguageTables g_Languages;

// Reads the chunk. A chunk whose table would run past its end, or whose texts
// lie outside the file, fails with the game data error and leaves no tables.
bool Language_Load(const uint8_t* data, uint32_t size, const uint8_t* base);

// Chooses the current language: an exact name and region match at once, else
// the first language of that name, replaced by a later one of that name with
// an empty region; language 0 when no language has the name. Null texts or no
// languages change nothing.
void Language_Select(const char* name, const char* region);

// Copies (from the memory manager; free with MemFree) of the current
// language's name and region, or two nulls when there is none.
void Language_GetCurrent(char** name, char** region);

// The current language's text for an entry key, null when there is none.
const char* Language_Lookup(const char* key);

// Frees the tables (counts 0, current -1).
void Language_Free();
