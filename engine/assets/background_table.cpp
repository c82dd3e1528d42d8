// The background table: records by index with the names it owns, filled from
// the BGND chunk and by run-time additions. Names are found by a linear scan.
#include <memory>
#include <string>
#include <vector>

#include "assets/background_table.h"
#include "gamedata/game_file.h"
#include "gamedata/general_info.h"

namespace background_table_detail {

// Keeps the backgrounds in a vector of slots, each owning a record and its name; a slot without a
// record is empty but still holds its index. Background_Load fills the vector from the chunk, all
// or nothing, and the run-time functions append to it or empty single slots. Lookups go through
// Background_Data, which answers null for an empty or out-of-range index. Records sit behind
// unique_ptr, so their addresses survive growth of the vector.
struct Slot {
    std::unique_ptr<CBackground> background;
    std::string name;
};

// Being local to the function, the vector is built on first use, whatever the start-up order of
// other files.
std::vector<Slot>& Slots() {
    static std::vector<Slot> slots;
    return slots;
}

bool ReadChunk(const uint8_t* data, uint32_t size, const uint8_t* base) { return Background_Load(data, size, base); }

}  // namespace background_table_detail

// Destroying the records releases their textures, bitmaps and owned page entries, so every pointer
// obtained from Background_Data is invalid afterwards.
void Background_Init() { background_table_detail::Slots().clear(); }

void Background_Free() { Background_Init(); }

void Background_ClearTable() { Background_Init(); }

bool Background_Load(const uint8_t* data, uint32_t size, const uint8_t* base) {
    using namespace background_table_detail;
    Background_Init();
    const ChunkView v{data, size};
    uint32_t count = 0;
    // The 64-bit product matters: a count of 0x40000001 times 4 would wrap to 4 in 32 bits and
    // pass the check.
    if (!v.ReadU32(0, count) || !v.Has(4, 4ull * count)) {
        GameData_Fail("the BGND chunk lists %u entries but holds only %u bytes", count, size);
        return false;
    }
    // Entries are offsets from base, so they are checked against the file's size, not the chunk's.
    // For a base other than the loaded game data, the end of the chunk is the limit: a chunk 1000
    // bytes in with size 200 gives 1200.
    const uint32_t fileSize = base == g_GameData.base ? g_GameData.size : static_cast<uint32_t>(data - base) + size;
    std::vector<Slot>& slots = Slots();
    slots.resize(count);
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t entry = v.U32(4 + 4 * i);
        // A zero offset leaves the slot empty but keeps its place. Of three entries with the
        // middle one zero, the last is still index 2.
        if (entry == 0) continue;
        auto background = std::make_unique<CBackground>();
        if (!background->LoadFromChunk(entry, base, fileSize, g_GeneralInfo.newFormat)) {
            // One bad entry discards the whole table, including the records already read.
            Background_Init();
            return false;
        }
        const char* name = nullptr;
        // Reads the name word a second time because LoadFromChunk does not hand the name back. Its
        // success also proves that the word at entry lies in the file, so this must stay after it.
        GameData_TextAt(ReadLE32(base + entry), name);
        slots[i].name = name != nullptr ? name : "";
        slots[i].background = std::move(background);
    }
    return true;
}

void Background_RegisterChunkReader() {
    GameData_RegisterChunkReader(ChunkTag("BGND"), background_table_detail::ReadChunk);
    // Each load starts empty: records of an earlier file point into its image.
    GameData_AddResetHook(Background_Init);
}

void Background_InitTextures() {
    for (auto& slot : background_table_detail::Slots()) {
        // Game-data records without a bitmap are skipped; they already draw from their entry in
        // the file image.
        if (!slot.background || slot.background->m_pBitmap == nullptr) continue;
        slot.background->CreateTexture();
        slot.background->BuildPageEntry();
    }
}

// Counts empty slots too, so it is the bound for indices and not the number of backgrounds.
int32_t Background_Count() { return static_cast<int32_t>(background_table_detail::Slots().size()); }

bool Background_Exists(int32_t index) { return Background_Data(index) != nullptr; }

CBackground* Background_Data(int32_t index) {
    auto& slots = background_table_detail::Slots();
    if (index < 0 || index >= static_cast<int32_t>(slots.size())) return nullptr;
    // The pointer stays good when slots are added, until this slot is deleted or dropped or the
    // table is cleared.
    return slots[static_cast<size_t>(index)].background.get();
}

const char* Background_GetName(int32_t index) {
    if (!Background_Exists(index)) return "<undefined>";
    // Points into the slot's own string, so adding a slot, which may move the strings, can
    // invalidate it.
    return background_table_detail::Slots()[static_cast<size_t>(index)].name.c_str();
}

int32_t Background_Find(const char* name) {
    if (name == nullptr) return -1;
    const auto& slots = background_table_detail::Slots();
    for (size_t i = 0; i < slots.size(); ++i)
        if (slots[i].background && slots[i].name == name) return static_cast<int32_t>(i);
    return -1;
}

// The record gets a size only: no bitmap, texture or page entry.
int32_t Background_AddRecord(const char* name, int32_t width, int32_t height) {
    auto& slots = background_table_detail::Slots();
    background_table_detail::Slot slot;
    slot.background = std::make_unique<CBackground>();
    slot.background->m_width = width;
    slot.background->m_height = height;
    slot.name = name != nullptr ? name : "";
    slots.push_back(std::move(slot));
    return static_cast<int32_t>(slots.size()) - 1;
}

int32_t Background_AddEmpty() {
    auto& slots = background_table_detail::Slots();
    // Taken before the append, so it is the new slot's index: with 7 slots present the name
    // becomes "__newbackground7".
    const int32_t index = static_cast<int32_t>(slots.size());
    background_table_detail::Slot slot;
    slot.background = std::make_unique<CBackground>();
    slot.name = "__newbackground" + std::to_string(index);
    slots.push_back(std::move(slot));
    return index;
}

int32_t Background_CreateEmpty() { return Background_AddEmpty(); }

// Drops the last slot (a run-time addition that failed).
void Background_DropLast() {
    auto& slots = background_table_detail::Slots();
    // The next addition then gets the same index again.
    if (!slots.empty()) slots.pop_back();
}

bool Background_Delete(int32_t index) {
    if (!Background_Exists(index)) return false;
    auto& slot = background_table_detail::Slots()[static_cast<size_t>(index)];
    // The slot itself stays, so later backgrounds keep their indices and Background_Count does not
    // change.
    slot.background.reset();
    slot.name.clear();
    return true;
}

// Makes sure the slot holds a record (the index must be in range).
CBackground* Background_EnsureRecord(int32_t index) {
    auto& slots = background_table_detail::Slots();
    if (index < 0 || index >= static_cast<int32_t>(slots.size())) return nullptr;
    auto& slot = slots[static_cast<size_t>(index)];
    if (!slot.background) {
        slot.background = std::make_unique<CBackground>();
        // Slots emptied by Background_Delete or skipped during loading have no name and get one
        // here; a name that is already set is kept.
        if (slot.name.empty()) slot.name = "__newbackground" + std::to_string(index);
    }
    return slot.background.get();
}
