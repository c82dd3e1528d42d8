// The sprite table: records by index with their names (owned here) and the
// name map, filled from the SPRT chunk or by callers adding records.
#include <memory>
#include <string>
#include <vector>

#include "assets/asset_tables.h"
#include "assets/runtime_sprites.h"
#include "gamedata/game_file.h"
#include "gamedata/general_info.h"
#include "script/vm/builtin_variables.h"

namespace sprite_table_detail {

// Keeps sprite records in slots whose position is the sprite index, and resolves names to indices
// through a map that points at text held with the table. Records enter through Store, which ties
// the record, its name and its map entry together; the chunk loader, the add functions and
// Sprite_EnsureRecord all end there. Deleting a record empties its slot but keeps the index, so
// readers go through Sprite_Data, which gives null for an empty slot. Sprite_ShapeChanged follows
// when records are stored or removed.
struct Slot {
    std::unique_ptr<CSprite> sprite;
    std::unique_ptr<char[]> name;
};

struct SpriteTable {
    // Growing this vector moves the slots, but records and name texts are separate heap blocks, so
    // m_pName, the map's pointers and CSprite pointers stay valid.
    std::vector<Slot> slots;
    NameMap* names = NameMap_Create(128);
    // Names of deleted sprites: the map has no removal and keeps pointing at
    // them, so they live until the table is emptied.
    std::vector<std::unique_ptr<char[]>> retiredNames;
};

[[gnu::noinline]] SpriteTable& MakeTable() {
    static SpriteTable table;
    return table;
}

// Sprite_Data is asked for every instance drawn or tested: the table is
// reached through a plain pointer once made.
SpriteTable* g_table = nullptr;

inline SpriteTable& Table() {
    if (g_table == nullptr) [[unlikely]] g_table = &MakeTable();
    return *g_table;
}

// A null name becomes an empty string, so a stored name is a real text.
std::unique_ptr<char[]> CopyName(const char* name) {
    const std::string text = name != nullptr ? name : "";
    auto copy = std::make_unique<char[]>(text.size() + 1);
    text.copy(copy.get(), text.size());
    // string::copy writes no terminator of its own.
    copy[text.size()] = '\0';
    return copy;
}

// Expects an index in range and a slot without a name: assigning over a name would free text the
// map still points at.
void Store(int32_t index, std::unique_ptr<CSprite> sprite, const char* name) {
    Slot& slot = Table().slots[static_cast<size_t>(index)];
    slot.name = CopyName(name);
    sprite->m_index = index;
    sprite->m_pName = slot.name.get();
    slot.sprite = std::move(sprite);
    NameMap_Insert(Table().names, slot.name.get(), index);
    Sprite_ShapeChanged();
}

bool ReadChunk(const uint8_t* data, uint32_t size, const uint8_t* base) {
    // Sprite_Load returns before touching the table when the entry list does not fit; clearing
    // here first leaves the table empty in that case too.
    Sprite_Init();
    return Sprite_Load(data, size, base);
}

}  // namespace sprite_table_detail

void Sprite_Init() {
    auto& t = sprite_table_detail::Table();
    // The names go first: the map points at the texts the slots own.
    NameMap_Delete(t.names);
    t.names = NameMap_Create(128);
    t.slots.clear();
    Sprite_ShapeChanged();
    t.retiredNames.clear();
}

void Sprite_Free() { Sprite_Init(); }

bool Sprite_Load(const uint8_t* data, uint32_t size, const uint8_t* base) {
    using namespace sprite_table_detail;
    ChunkView v{data, size};
    uint32_t count = 0;
    // The product is 64-bit: in 32 bits a count of 0x40000000 would give 4 * count = 0 and pass.
    if (!v.ReadU32(0, count) || !v.Has(4, 4ull * count)) {
        GameData_Fail("the SPRT chunk lists %u entries but holds only %u bytes", count, size);
        return false;
    }
    Sprite_Init();
    Table().slots.resize(count);
    // For another image the end of this chunk is the limit: data 1000 bytes past base with size
    // 200 gives 1200.
    const uint32_t fileSize = base == g_GameData.base ? g_GameData.size : static_cast<uint32_t>(data - base) + size;
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t entry = v.U32(4 + 4 * i);
        // A zero offset leaves the slot empty, so later sprites keep their indices.
        if (entry == 0) continue;
        auto sprite = std::make_unique<CSprite>();
        // A refused entry ends the load; records stored before it stay in the table.
        if (!sprite->LoadFromChunk(entry, base, fileSize, g_GeneralInfo.newFormat)) return false;
        const char* name = nullptr;
        // The entry's first word locates its name, read once LoadFromChunk has accepted the entry.
        // A name left null is stored as an empty one.
        GameData_TextAt(ReadLE32(base + entry), name);
        Store(static_cast<int32_t>(i), std::move(sprite), name);
    }
    return true;
}

void Sprite_RegisterChunkReader() {
    GameData_RegisterChunkReader(ChunkTag("SPRT"), sprite_table_detail::ReadChunk);
    // Each load starts empty: sprites of an earlier file point into its image.
    GameData_AddResetHook(Sprite_Init);
}

// Counts empty slots too, so it bounds the indices rather than telling how many sprites exist.
int32_t Sprite_Count() { return static_cast<int32_t>(sprite_table_detail::Table().slots.size()); }

bool Sprite_Exists(int32_t index) { return Sprite_Data(index) != nullptr; }

CSprite* Sprite_Data(int32_t index) {
    auto& slots = sprite_table_detail::Table().slots;
    if (index < 0 || index >= static_cast<int32_t>(slots.size())) return nullptr;
    return slots[static_cast<size_t>(index)].sprite.get();
}

const char* Sprite_GetName(int32_t index) {
    const CSprite* sprite = Sprite_Data(index);
    return sprite != nullptr ? sprite->m_pName : "<undefined>";
}

int32_t Sprite_Find(const char* name) {
    if (name == nullptr) return -1;
    // The map still knows the names of deleted sprites, so the index it gives counts only if its
    // slot holds a record.
    const int32_t index = NameMap_Find(sprite_table_detail::Table().names, name);
    return Sprite_Exists(index) ? index : -1;
}

// The source may be a record of this table: growing the slots does not move it. Store then
// replaces the index and name pointer copied from it.
int32_t Sprite_AddRecord(const char* name, const CSprite& sprite) {
    auto& t = sprite_table_detail::Table();
    const int32_t index = static_cast<int32_t>(t.slots.size());
    t.slots.emplace_back();
    sprite_table_detail::Store(index, std::make_unique<CSprite>(sprite), name);
    return index;
}

int32_t Sprite_AddEmpty() {
    auto& t = sprite_table_detail::Table();
    const int32_t index = static_cast<int32_t>(t.slots.size());
    t.slots.emplace_back();
    auto sprite = std::make_unique<CSprite>();
    sprite->Clear();
    sprite_table_detail::Store(index, std::move(sprite), ("__newsprite" + std::to_string(index)).c_str());
    return index;
}

// Fills an empty slot in place and returns an existing record untouched; an index past the end is
// refused, not grown to.
CSprite* Sprite_EnsureRecord(int32_t index) {
    auto& t = sprite_table_detail::Table();
    if (index < 0 || index >= static_cast<int32_t>(t.slots.size())) return nullptr;
    auto& slot = t.slots[static_cast<size_t>(index)];
    if (!slot.sprite) {
        auto sprite = std::make_unique<CSprite>();
        sprite->Clear();
        sprite_table_detail::Store(index, std::move(sprite), ("__newsprite" + std::to_string(index)).c_str());
    }
    return slot.sprite.get();
}

// Ties a record back to its slot, for use after its index and name pointer were overwritten, as by
// copying a whole record.
void Sprite_SetIndexAndName(int32_t index) {
    auto& t = sprite_table_detail::Table();
    if (index < 0 || index >= static_cast<int32_t>(t.slots.size())) return;
    auto& slot = t.slots[static_cast<size_t>(index)];
    if (!slot.sprite) return;
    slot.sprite->m_index = index;
    slot.sprite->m_pName = slot.name.get();
    NameMap_Insert(t.names, slot.name.get(), index);
    Sprite_ShapeChanged();
}

bool Sprite_DeleteSlot(int32_t index) {
    auto& t = sprite_table_detail::Table();
    if (!Sprite_Exists(index)) return false;
    auto& slot = t.slots[static_cast<size_t>(index)];
    slot.sprite.reset();
    Sprite_ShapeChanged();
    t.retiredNames.push_back(std::move(slot.name));
    return true;
}

void Sprite_DropLast() {
    auto& t = sprite_table_detail::Table();
    if (t.slots.empty()) return;
    // A slot that is already empty has no name to retire. The next sprite added gets the dropped
    // index again.
    if (t.slots.back().name) t.retiredNames.push_back(std::move(t.slots.back().name));
    t.slots.pop_back();
    Sprite_ShapeChanged();
}

void Assets_ClearTables() {
    Sprite_Init();
    Background_ClearTable();
}
