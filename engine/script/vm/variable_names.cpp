// User variable names: the user variable list, the global and instance name
// tables, the instance name map and the locals table.
#include "script/vm/variable_names.h"

#include <cstdio>
#include <cstring>

#include "base/memory_manager.h"
#include "script/value/script_object.h"
#include "script/vm/host.h"
#include "script/vm/builtin_variables.h"
#include "script/vm/code.h"
#include "script/vm/global_variables.h"

// Maps variable names to numbers and back. Global and instance names sit in slot-indexed tables,
// instance names also in a hash map for lookup by name, user names in an append-only list, and
// locals in a table per code read from the game data. Functions dealing in ids add
// USER_VARIABLE_BASE to the slot, while the FindSlot family returns bare slots.
// Variable_InitTables sizes the tables before Variable_AddName fills fixed slots; names met later
// take a free slot or are appended. Each container owns its own copies of the texts, and
// Variable_ResetNames frees them all.
cARRAY_CLASS g_GlobalNames = {0, 0, 8, nullptr};
cARRAY_CLASS g_InstanceNames = {0, 0, 8, nullptr};
NameMap* g_InstanceNameMap = nullptr;
TRunningCodeNameHook g_pRunningCodeNameHook = nullptr;

namespace variable_names_detail {

constexpr const char* kUnknown = "<unknown variable>";

// Entry i belongs to id USER_VARIABLE_BASE + i. Names are only appended, never moved or removed
// singly, so an id holds until Variable_ResetNames.
struct UserList {
    char** names = nullptr;
    int32_t count = 0;
    int32_t capacity = 0;
};
UserList g_UserList;

LocalsEntry* g_Locals = nullptr;
int32_t g_LocalsCount = 0;

char* CopyText(const char* text) {
    if (text == nullptr) return nullptr;
    size_t n = std::strlen(text) + 1;
    char* copy = static_cast<char*>(MemAlloc(n));
    std::memcpy(copy, text, n);
    return copy;
}

// Gives a table that was never sized, or was freed, its first 8 null entries, so adding works
// without Variable_InitTables.
void EnsureTable(cARRAY_CLASS* table) {
    if (table->items == nullptr && table->capacity == 0) {
        table->capacity = 8;
        table->items = static_cast<char**>(MemAllocClear(sizeof(char*) * 8));
    }
}

// Stores the pointer in the lowest null slot below the count, else appends.
int32_t PointerArrayAdd(cARRAY_CLASS* table, char* item) {
    EnsureTable(table);
    // With count 3 and entry 1 null, the item goes to slot 1 and the count stays 3. With no gap it
    // goes to slot 3 and the count becomes 4.
    for (int32_t i = 0; i < table->count && i < table->capacity; ++i) {
        if (table->items[i] == nullptr) {
            table->items[i] = item;
            return i;
        }
    }
    if (table->count >= table->capacity) {
        int32_t grown = table->capacity + (table->growth > 0 ? table->growth : 8);
        table->items = static_cast<char**>(MemReAlloc(table->items, sizeof(char*) * grown));
        // New entries must be null: null marks a free slot here, and FreeTable visits the full
        // capacity, not just the count.
        for (int32_t i = table->capacity; i < grown; ++i) table->items[i] = nullptr;
        table->capacity = grown;
    }
    table->items[table->count] = item;
    return table->count++;
}

// Leaves the growth step as it is; the table can be filled again afterwards.
void FreeTable(cARRAY_CLASS* table) {
    if (table->items != nullptr) {
        for (int32_t i = 0; i < table->capacity; ++i) MemFree(table->items[i]);
        MemFree(table->items);
    }
    table->items = nullptr;
    table->capacity = 0;
    table->count = 0;
}

// Sets the capacity but leaves the count at 0: the slots exist, yet count as used only once a name
// is entered.
void ResizeTable(cARRAY_CLASS* table, int32_t count) {
    FreeTable(table);
    if (count > 0) {
        table->items = static_cast<char**>(MemAllocClear(sizeof(char*) * count));
        table->capacity = count;
    }
}

// Keys of the instance map are owned copies; free them with the map.
void FreeInstanceMap() {
    if (g_InstanceNameMap == nullptr) return;
    for (uint32_t i = 0; i < g_InstanceNameMap->capacity; ++i) {
        // Only slots with a non-zero hash are taken to hold a key. The keys go first, since the
        // slots are gone once the map is deleted.
        if (g_InstanceNameMap->slots[i].hash != 0) MemFree(const_cast<char*>(g_InstanceNameMap->slots[i].key));
    }
    NameMap_Delete(g_InstanceNameMap);
    g_InstanceNameMap = nullptr;
}

void FreeLocals() {
    for (int32_t i = 0; i < g_LocalsCount; ++i) {
        MemFree(g_Locals[i].codeName);
        for (int32_t j = 0; j < g_Locals[i].count; ++j) MemFree(g_Locals[i].names[j]);
        MemFree(g_Locals[i].names);
    }
    MemFree(g_Locals);
    g_Locals = nullptr;
    g_LocalsCount = 0;
}

// Creates the map on first use, so a name can be added before Variable_InitTables or after
// Variable_ResetNames.
NameMap* InstanceMap() {
    if (g_InstanceNameMap == nullptr) g_InstanceNameMap = NameMap_Create(128);
    return g_InstanceNameMap;
}

int32_t AppendInstanceName(const char* name) {
    // Table and map each get a copy because each frees its own; one shared text would be freed
    // twice.
    char* tableCopy = CopyText(name);
    int32_t slot = PointerArrayAdd(&g_InstanceNames, tableCopy);
    NameMap_Insert(InstanceMap(), CopyText(name), slot);
    return slot;
}

// Tells which name table serves an object. With ScriptObjectModelEnabled the global object is
// answered no as well, so its properties use the instance names like those of other objects.
bool IsGlobalObjectByTable(ZoObjectBase* object) {
    return object != nullptr && object == g_pGlobalVariables && !ScriptObjectModelEnabled;
}

const char* LocalName(const char* codeName, int32_t slot) {
    const LocalsEntry* entry = Variable_FindLocals(codeName);
    // A script may be asked for by its bare name while its locals are filed under the prefixed
    // one: for scr_log_book the second try is lwl_Script_scr_log_book. The host must know the
    // script first.
    if (entry == nullptr && ScriptObjectModelEnabled && codeName != nullptr && g_ScriptHost.scriptFind(codeName) >= 0) {
        char scriptCode[256];
        std::snprintf(scriptCode, sizeof(scriptCode), "lwl_Script_%s", codeName);
        entry = Variable_FindLocals(scriptCode);
    }
    if (entry == nullptr || slot < 0 || slot >= entry->count || entry->names[slot] == nullptr) return kUnknown;
    return entry->names[slot];
}

// Reads a little-endian 32-bit word, advancing; false at the end.
bool ReadWord(const uint8_t*& p, const uint8_t* end, uint32_t* out) {
    if (end - p < 4) return false;
    *out = static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
    p += 4;
    return true;
}

// A text at an offset of the game data: length word, then the text 4 bytes later.
// Null for offset 0 or a text that does not lie inside the data.
char* TextAt(const uint8_t* base, size_t size, uint32_t offset, bool* ok) {
    // Offset 0 means no name and leaves *ok untouched, so the table still counts as well formed;
    // the two failures below clear it.
    if (offset == 0) return nullptr;
    if (offset >= size) {
        *ok = false;
        return nullptr;
    }
    // The search stops at the end of the data, so a text without a terminator is refused instead
    // of being read past the end.
    const void* zero = std::memchr(base + offset, 0, size - offset);
    if (zero == nullptr) {
        *ok = false;
        return nullptr;
    }
    return CopyText(reinterpret_cast<const char*>(base + offset));
}

}  // namespace variable_names_detail

void Variable_InitTables(int32_t globalCount, int32_t instanceCount) {
    using namespace variable_names_detail;
    ResizeTable(&g_GlobalNames, globalCount);
    ResizeTable(&g_InstanceNames, instanceCount);
    g_GlobalNames.growth = 8;
    g_InstanceNames.growth = 8;
    // The old map (and its key copies) are dropped: a reload starts afresh.
    FreeInstanceMap();
    g_InstanceNameMap = NameMap_Create(128);
}

// Enters a name at a slot fixed by the caller and returns its id, so slot 3 gives 100003. The
// lookup kind adds nothing and ignores the slot.
int32_t Variable_AddName(const char* name, int32_t kind, int32_t slot) {
    using namespace variable_names_detail;
    switch (kind) {
        case VARIABLE_KIND_INSTANCE:
            if (slot >= 0 && slot < g_InstanceNames.capacity) {
                MemFree(g_InstanceNames.items[slot]);
                g_InstanceNames.items[slot] = CopyText(name);
                // The count is the highest used slot plus one. Entering slot 4 first makes it 5,
                // and slots 0 to 3 stay null and open to PointerArrayAdd.
                if (g_InstanceNames.count < slot + 1) g_InstanceNames.count = slot + 1;
            }
            // Done even when the slot lies outside the table; Variable_GetName then recovers the
            // name from the map.
            NameMap_Insert(InstanceMap(), CopyText(name), slot);
            return USER_VARIABLE_BASE + slot;
        case VARIABLE_KIND_GLOBAL:
            // The reader sizes the table first; a slot beyond it is refused.
            if (slot < 0 || slot >= g_GlobalNames.capacity) return USER_VARIABLE_BASE + slot;
            MemFree(g_GlobalNames.items[slot]);
            g_GlobalNames.items[slot] = CopyText(name);
            if (g_GlobalNames.count < slot + 1) g_GlobalNames.count = slot + 1;
            return USER_VARIABLE_BASE + slot;
        case VARIABLE_KIND_LOOKUP: {
            // Globals win over instance names, and built-in variables come last, the reverse of
            // Variable_FindByName, which asks for built-ins first.
            int32_t s = Variable_FindGlobalName(name);
            if (s >= 0) return USER_VARIABLE_BASE + s;
            s = Variable_FindInstanceName(name);
            if (s >= 0) return USER_VARIABLE_BASE + s;
            return BuiltInVariable_Find(name);
        }
        default:
            return USER_VARIABLE_BASE + slot;
    }
}

// Returns an id, not a list position, or -1. The name must not be null, as it goes straight to
// strcmp.
int32_t Variable_FindUser(const char* name) {
    auto& list = variable_names_detail::g_UserList;
    for (int32_t i = 0; i < list.count; ++i) {
        if (std::strcmp(list.names[i], name) == 0) return USER_VARIABLE_BASE + i;
    }
    return -1;
}

int32_t Variable_FindOrAddUser(const char* name) {
    int32_t id = Variable_FindUser(name);
    if (id >= 0) return id;
    auto& list = variable_names_detail::g_UserList;
    if (list.count == list.capacity) {
        // Capacity runs 64, 128, 256 and so on; ids are positions, so moving the array does not
        // change them.
        int32_t grown = list.capacity == 0 ? 64 : list.capacity * 2;
        list.names = static_cast<char**>(MemReAlloc(list.names, sizeof(char*) * grown));
        list.capacity = grown;
    }
    list.names[list.count] = variable_names_detail::CopyText(name);
    return USER_VARIABLE_BASE + list.count++;
}

// Built-in names are settled first, so a name that is also built in gets no user id here.
int32_t Variable_FindOrAddGlobal(const char* name) {
    int32_t builtin = BuiltInVariable_Find(name);
    if (builtin >= 0) return builtin;
    return Variable_FindOrAddUser(name);
}

bool Variable_AlignUserNamesWithGlobals() {
    using namespace variable_names_detail;
    auto& list = g_UserList;
    const int32_t globals = g_GlobalNames.count < g_GlobalNames.capacity ? g_GlobalNames.count : g_GlobalNames.capacity;
    // An unnamed slot reads as an empty text, both when entered and when compared, so the two
    // passes agree.
    auto nameAt = [](int32_t slot) {
        const char* n = g_GlobalNames.items[slot];
        return n != nullptr ? n : "";
    };
    if (list.count == 0) {
        // Appended as they stand (an unnamed slot keeps an empty name), so that
        // each keeps its own position.
        for (int32_t slot = 0; slot < globals; ++slot) {
            if (list.count == list.capacity) {
                // Grows once to a size that holds all globals: for 200 of them 64 doubles to 256.
                int32_t grown = list.capacity == 0 ? 64 : list.capacity * 2;
                while (grown < globals) grown *= 2;
                list.names = static_cast<char**>(MemReAlloc(list.names, sizeof(char*) * grown));
                list.capacity = grown;
            }
            list.names[list.count++] = CopyText(nameAt(slot));
        }
    }
    // A list that already had names is only checked, never reordered. Globals hp, unnamed, gold
    // must stand at ids 100000, 100001 and 100002; more user names may follow.
    if (list.count < globals) return false;
    for (int32_t slot = 0; slot < globals; ++slot) {
        if (std::strcmp(list.names[slot], nameAt(slot)) != 0) return false;
    }
    return true;
}

// Never returns null: an id outside the list gives the unknown text. Other results belong to the
// list, so callers must not free them.
const char* Variable_UserName(int32_t id) {
    auto& list = variable_names_detail::g_UserList;
    if (id < USER_VARIABLE_BASE || id - USER_VARIABLE_BASE >= list.count) return variable_names_detail::kUnknown;
    return list.names[id - USER_VARIABLE_BASE];
}

int32_t Variable_FindInstanceName(const char* name) { return NameMap_Find(g_InstanceNameMap, name); }

int32_t Variable_FindGlobalName(const char* name) {
    for (int32_t i = 0; i < g_GlobalNames.count && i < g_GlobalNames.capacity; ++i) {
        if (g_GlobalNames.items[i] != nullptr && std::strcmp(g_GlobalNames.items[i], name) == 0) return i;
    }
    return -1;
}

int32_t Variable_FindSlot(ZoObjectBase* object, const char* name) {
    if (name == nullptr) return -1;
    if (variable_names_detail::IsGlobalObjectByTable(object)) return Variable_FindGlobalName(name);
    return Variable_FindInstanceName(name);
}

// Returns a slot without the id base. A new global goes to the table alone, a new instance name to
// table and map, because Variable_FindInstanceName searches only the map.
int32_t Variable_FindOrAddSlot(ZoObjectBase* object, const char* name) {
    using namespace variable_names_detail;
    int32_t slot = Variable_FindSlot(object, name);
    if (slot >= 0) return slot;
    if (IsGlobalObjectByTable(object)) return PointerArrayAdd(&g_GlobalNames, CopyText(name));
    return AppendInstanceName(name);
}

// The kinds here are not the VARIABLE_KIND values: 1 searches instance names, 0 globals, 2 the
// running code's locals, and 3 all of them in that order. The id does not tell which one matched,
// so 100002 can be slot 2 of any of the three.
int32_t Variable_FindByName(const char* name, int32_t kind) {
    int32_t builtin = BuiltInVariable_Find(name);
    if (builtin >= 0) return builtin;
    if (kind == 1 || kind == 3) {
        int32_t s = Variable_FindInstanceName(name);
        if (s >= 0) return USER_VARIABLE_BASE + s;
    }
    if (kind == 0 || kind == 3) {
        int32_t s = Variable_FindGlobalName(name);
        if (s >= 0) return USER_VARIABLE_BASE + s;
    }
    if ((kind == 2 || kind == 3) && g_pRunningCodeNameHook != nullptr) {
        const LocalsEntry* entry = Variable_FindLocals(g_pRunningCodeNameHook());
        if (entry != nullptr) {
            for (int32_t i = 0; i < entry->count; ++i) {
                if (entry->names[i] != nullptr && std::strcmp(entry->names[i], name) == 0)
                    return USER_VARIABLE_BASE + i;
            }
        }
    }
    return -1;
}

const char* Variable_GetName(const char* codeName, int32_t kind, int32_t id) {
    using namespace variable_names_detail;
    if (id < USER_VARIABLE_BASE) return BuiltInVariable_GetName(id);
    const int32_t slot = id - USER_VARIABLE_BASE;
    // Without the newer bytecode one user list serves every kind, so kind and code name play no
    // part.
    if (!g_CodeNewerBytecode) return Variable_UserName(id);
    if (kind == VARIABLE_KIND_GLOBAL) {
        // Callers must expect null for a slot beyond the table, whereas a slot inside it without a
        // name gives the unknown text.
        if (slot >= g_GlobalNames.capacity) return nullptr;
        if (slot >= g_GlobalNames.count) return kUnknown;
        return g_GlobalNames.items[slot] != nullptr ? g_GlobalNames.items[slot] : kUnknown;
    }
    if (kind == VARIABLE_KIND_LOCAL || kind == -12) return LocalName(codeName, slot);
    if (kind == VARIABLE_KIND_INSTANCE || kind == -9 || kind == -11 || kind > USER_VARIABLE_BASE) {
        if (slot < g_InstanceNames.count && slot < g_InstanceNames.capacity && g_InstanceNames.items[slot] != nullptr)
            return g_InstanceNames.items[slot];
        // Reached for names kept only in the map. With a table of 10 entries, a name added at slot
        // 12 is found here by its value.
        const char* key = NameMap_FindKeyByValue(g_InstanceNameMap, slot);
        if (key != nullptr) return key;
        if (slot >= g_InstanceNames.capacity) return nullptr;
        return kUnknown;
    }
    return kUnknown;
}

int32_t Variable_InstanceNameCount() { return g_InstanceNames.count; }

int32_t Variable_GlobalNameCount() { return g_GlobalNames.count; }

bool Code_LoadLocals(const uint8_t* data, const uint8_t* end, const uint8_t* gameDataBase, size_t gameDataSize) {
    using namespace variable_names_detail;
    // The old table goes first, so a failed load leaves no locals rather than the previous ones.
    FreeLocals();
    const uint8_t* p = data;
    uint32_t entries = 0;
    if (!ReadWord(p, end, &entries)) return false;
    // Each entry takes at least 8 bytes: a larger count cannot be true.
    if (entries > static_cast<uint32_t>(end - p) / 8) return false;
    // Cleared memory and the full count set up front let FreeLocals clean up after a failure at
    // any entry, since unread entries hold null pointers and a count of 0.
    g_Locals = static_cast<LocalsEntry*>(MemAllocClear(sizeof(LocalsEntry) * (entries > 0 ? entries : 1)));
    g_LocalsCount = static_cast<int32_t>(entries);
    bool ok = true;
    for (uint32_t e = 0; e < entries && ok; ++e) {
        uint32_t count = 0, nameOffset = 0;
        // Each name takes two words, so with 40 bytes left a count above 5 is refused before
        // anything is allocated for it.
        ok = ReadWord(p, end, &count) && ReadWord(p, end, &nameOffset) &&
             count <= static_cast<uint32_t>(end - p) / 8;
        if (!ok) break;
        LocalsEntry& entry = g_Locals[e];
        entry.codeName = TextAt(gameDataBase, gameDataSize, nameOffset, &ok);
        entry.names = static_cast<char**>(MemAllocClear(sizeof(char*) * (count > 0 ? count : 1)));
        entry.count = static_cast<int32_t>(count);
        for (uint32_t i = 0; i < count && ok; ++i) {
            uint32_t index = 0, offset = 0;
            ok = ReadWord(p, end, &index) && ReadWord(p, end, &offset);
            // A name's order in the table is its slot, which LocalName and Variable_FindByName
            // rely on.
            if (ok) entry.names[i] = TextAt(gameDataBase, gameDataSize, offset, &ok);
        }
    }
    if (!ok) FreeLocals();
    return ok;
}

// Returns the first entry with that code name, skipping unnamed ones. The pointer is good only
// until the next Code_LoadLocals or Variable_ResetNames.
const LocalsEntry* Variable_FindLocals(const char* codeName) {
    if (codeName == nullptr) return nullptr;
    for (int32_t i = 0; i < variable_names_detail::g_LocalsCount; ++i) {
        const LocalsEntry& e = variable_names_detail::g_Locals[i];
        if (e.codeName != nullptr && std::strcmp(e.codeName, codeName) == 0) return &e;
    }
    return nullptr;
}

int32_t Variable_LocalsCount() { return variable_names_detail::g_Locals != nullptr ? variable_names_detail::g_LocalsCount : 0; }

const LocalsEntry* Variable_LocalsAt(int32_t index) {
    if (index < 0 || index >= Variable_LocalsCount()) return nullptr;
    return &variable_names_detail::g_Locals[index];
}

void Variable_FreeAll() {}

// Leaves every container empty but usable, since tables, map and user list are allocated again on
// demand. Name pointers handed out earlier are dead afterwards; the running-code hook stays set.
void Variable_ResetNames() {
    using namespace variable_names_detail;
    FreeTable(&g_GlobalNames);
    FreeTable(&g_InstanceNames);
    g_GlobalNames.growth = g_InstanceNames.growth = 8;
    FreeInstanceMap();
    for (int32_t i = 0; i < g_UserList.count; ++i) MemFree(g_UserList.names[i]);
    MemFree(g_UserList.names);
    g_UserList = UserList();
    FreeLocals();
}
