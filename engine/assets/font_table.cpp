// The font table: slots of fonts and their asset names.
#include "assets/font_table.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "gamedata/game_file.h"
#include "graphics/font.h"
#include "graphics/font_truetype.h"
#include "assets/font_sprite.h"
#include "assets/font_table_fill.h"

// A reference, not a copy, so a change made through either name is seen through the other.
int32_t& g_FontTexturePageSize = FontDynamicTextureSize;

namespace font_table_detail {

// Two parallel arrays that must always be resized together. The table owns both sides: fonts are
// released with delete, names with free because they come from strdup.
struct Table {
    std::vector<CFontLW*> fonts;   // capacity entries; the first `count` are slots
    std::vector<char*> names;
    int32_t count = 0;
};

Table g_table;

// Tests against count, not the array size, so the spare slots made by growth are not valid ids.
bool InRange(int32_t id) { return id >= 0 && id < g_table.count; }

char* CopyName(const char* text) { return text != nullptr ? strdup(text) : nullptr; }

// Slots of deleted fonts hold null in both arrays, which delete and free accept.
void Empty() {
    for (int32_t i = 0; i < g_table.count; ++i) {
        delete g_table.fonts[static_cast<size_t>(i)];
        std::free(g_table.names[static_cast<size_t>(i)]);
    }
    g_table.fonts.clear();
    g_table.names.clear();
    g_table.count = 0;
}

int32_t Append(CFontLW* font) {
    Table& t = g_table;
    // Grows only when full. After a chunk of 10 fonts the arrays hold exactly 10, so the first
    // added font makes them 15 and gets id 10 and the name "__newfont10". Emptied slots are not
    // reused, which keeps old ids from meaning a new font.
    if (static_cast<size_t>(t.count) == t.fonts.size()) {
        t.fonts.resize(static_cast<size_t>(t.count) + 5, nullptr);
        t.names.resize(static_cast<size_t>(t.count) + 5, nullptr);
    }
    const int32_t id = t.count++;
    char name[256];
    std::snprintf(name, sizeof name, "__newfont%d", id);
    t.fonts[static_cast<size_t>(id)] = font;
    t.names[static_cast<size_t>(id)] = CopyName(name);
    return id;
}

// Takes ownership of the font whatever the outcome: for a bad id it is deleted here, so the caller
// must not touch it after a false answer.
bool Replace(int32_t id, CFontLW* font) {
    if (!InRange(id)) {
        delete font;
        return false;
    }
    delete g_table.fonts[static_cast<size_t>(id)];
    g_table.fonts[static_cast<size_t>(id)] = font;
    return true;
}

}  // namespace font_table_detail

int32_t Font_Count() { return font_table_detail::g_table.count; }

// This is the arrays' size, spare slots included, and not the vector's own reserve.
int32_t Font_Capacity() { return static_cast<int32_t>(font_table_detail::g_table.fonts.size()); }

bool Font_Exists(int32_t id) { return Font_Data(id) != nullptr; }

// Null covers both an id outside the table and a slot whose font was deleted. The table keeps
// ownership, and the pointer dies when the slot is replaced, deleted or reset.
CFontLW* Font_Data(int32_t id) {
    return font_table_detail::InRange(id) ? font_table_detail::g_table.fonts[static_cast<size_t>(id)] : nullptr;
}

const char* Font_GetName(int32_t id) {
    using namespace font_table_detail;
    if (!Font_Exists(id) || g_table.names[static_cast<size_t>(id)] == nullptr) return "<undefined>";
    // The table's own string, so it is good only until the slot is deleted or the table is
    // emptied.
    return g_table.names[static_cast<size_t>(id)];
}

int32_t Font_Find(const char* name) {
    using namespace font_table_detail;
    if (name == nullptr) return -1;
    for (int32_t i = 0; i < g_table.count; ++i) {
        const char* n = g_table.names[static_cast<size_t>(i)];
        // Compares case-sensitively, and the lowest id wins when two fonts share a name.
        if (g_table.fonts[static_cast<size_t>(i)] != nullptr && n != nullptr && std::strcmp(n, name) == 0) return i;
    }
    return -1;
}

int32_t Font_AddTrueType(const char* fileName, int32_t size, bool bold, bool italic, int32_t first, int32_t last) {
    // Appends whatever the loader made, even a font without glyphs, so the caller always gets a
    // new id.
    return font_table_detail::Append(Font_CreateTrueType(fileName, size, bold, italic, first, last));
}

int32_t Font_AddTrueTypeChecked(const char* fileName, int32_t size, bool bold, bool italic, int32_t first,
                                int32_t last) {
    CFontLW* font = Font_CreateTrueType(fileName, size, bold, italic, first, last);
    // Decided before Append, because an id once given out cannot be taken back.
    if (!font->IsTrueType() || font->m_glyphCount == 0) {
        delete font;
        return -1;
    }
    return font_table_detail::Append(font);
}

int32_t Font_AddSprite(int32_t sprite, int32_t first, bool proportional, int32_t separation) {
    // Goes through the code table, while Font_ReplaceSprite uses consecutive codes. With first
    // 128, frame 0 stands for FontCharCodeTable[128] here but for code 128 there.
    return font_table_detail::Append(Font_CreateFromSprite(sprite, Font_SpriteCodeTableMap(sprite, first),
                                                           proportional, separation));
}

int32_t Font_AddSpriteExt(int32_t sprite, const char* map, bool proportional, int32_t separation) {
    return font_table_detail::Append(Font_CreateFromSprite(sprite, map != nullptr ? map : "", proportional, separation));
}

bool Font_ReplaceTrueType(int32_t id, const char* fileName, int32_t size, bool bold, bool italic, int32_t first,
                          int32_t last) {
    // Replace checks the id too, but testing here avoids loading a font file only to throw the
    // result away.
    if (!font_table_detail::InRange(id)) return false;
    return font_table_detail::Replace(id, Font_CreateTrueType(fileName, size, bold, italic, first, last));
}

bool Font_ReplaceSprite(int32_t id, int32_t sprite, int32_t first, bool proportional, int32_t separation) {
    if (!font_table_detail::InRange(id)) return false;
    return font_table_detail::Replace(
        id, Font_CreateFromSprite(sprite, Font_SpriteConsecutiveMap(sprite, first), proportional, separation));
}

bool Font_ReplaceSpriteExt(int32_t id, int32_t sprite, const char* map, bool proportional, int32_t separation) {
    if (!font_table_detail::InRange(id)) return false;
    return font_table_detail::Replace(
        id, Font_CreateFromSprite(sprite, map != nullptr ? map : "", proportional, separation));
}

bool Font_Delete(int32_t id) {
    using namespace font_table_detail;
    if (!Font_Exists(id)) return false;
    delete g_table.fonts[static_cast<size_t>(id)];
    std::free(g_table.names[static_cast<size_t>(id)]);
    // Both pointers are cleared so that a later Empty or Replace does not free them a second time.
    // The count stays, so the other ids do not shift.
    g_table.fonts[static_cast<size_t>(id)] = nullptr;
    g_table.names[static_cast<size_t>(id)] = nullptr;
    return true;
}

// Runs at start-up and also as the reset hook for game data, so it must cope with a table that is
// already filled.
void Font_Init() {
    Font_InitFreeType();
    font_table_detail::Empty();
}

void Font_FreeAll() {
    using namespace font_table_detail;
    // Textures are released while the fonts still exist; Font_Init then deletes the fonts and
    // leaves an empty table.
    for (int32_t i = 0; i < g_table.count; ++i)
        if (g_table.fonts[static_cast<size_t>(i)] != nullptr) g_table.fonts[static_cast<size_t>(i)]->FreeTexture();
    Font_Init();
}

void Font_InitTextures() {}

namespace font_table_detail {

bool LoadChunk(const uint8_t* body, uint32_t size, const uint8_t* base) { return Font_Load(body, size, base); }

}  // namespace font_table_detail

void Font_RegisterChunkReader() {
    GameData_RegisterChunkReader(ChunkTag("FONT"), font_table_detail::LoadChunk);
    GameData_AddResetHook(Font_Init);
}

// The chunk reader fills the table through these.
void Font_TableReset(int32_t slots) {
    using namespace font_table_detail;
    // Must come before the assigns, which would overwrite the old pointers and leak what they own.
    Empty();
    // Sized exactly to the chunk, with no spare slots, so the first font added afterwards makes
    // the arrays grow.
    g_table.fonts.assign(static_cast<size_t>(slots), nullptr);
    g_table.names.assign(static_cast<size_t>(slots), nullptr);
    g_table.count = slots;
}

// Owns the font from the call on, and deletes it when the id is out of range.
void Font_TableSet(int32_t id, CFontLW* font, const char* name) {
    using namespace font_table_detail;
    if (!InRange(id)) {
        delete font;
        return;
    }
    delete g_table.fonts[static_cast<size_t>(id)];
    std::free(g_table.names[static_cast<size_t>(id)]);
    g_table.fonts[static_cast<size_t>(id)] = font;
    // The name is copied, since the reader passes text inside the game file. A null name stays
    // null, and Font_GetName then answers "<undefined>".
    g_table.names[static_cast<size_t>(id)] = CopyName(name);
}
