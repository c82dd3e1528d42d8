// Names behind user variable ids. A variable id of 100000 or more names value
// slot (id - 100000) of an instance, of the global-variables object or of a
// code's locals. These tables give the compiled game its ids, give script
// objects the slot of a property name, and turn ids back into names.
#pragma once
#include <cstddef>
#include <cstdint>

struct ZoObjectBase;
struct NameMap;

// Growable array of owned name texts; a freed entry (null) is reused first.
struct cARRAY_CLASS {
    int32_t capacity;
    int32_t count;
    int32_t growth;
    char** items;
};

struct LocalsEntry {
    char* codeName;
    int32_t count;
    char** names;
};

extern cARRAY_CLASS g_GlobalNames;
extern cARRAY_CLASS g_InstanceNames;
extern NameMap* g_InstanceNameMap;

// Access kinds passed to Variable_AddName / Variable_GetName.
constexpr int32_t VARIABLE_KIND_INSTANCE = -1;
constexpr int32_t VARIABLE_KIND_GLOBAL = -5;
constexpr int32_t VARIABLE_KIND_LOOKUP = -6;
constexpr int32_t VARIABLE_KIND_LOCAL = -7;

void Variable_InitTables(int32_t globalCount, int32_t instanceCount);
int32_t Variable_AddName(const char* name, int32_t kind, int32_t slot);
int32_t Variable_FindOrAddGlobal(const char* name);
int32_t Variable_FindOrAddUser(const char* name);
int32_t Variable_FindUser(const char* name);
// Enters the global names, in slot order, as the first user names when none
// is entered yet, so that a global's user id is 100000 + its slot and later
// names get ids past the globals. True when the user names begin with the
// global names.
bool Variable_AlignUserNamesWithGlobals();
const char* Variable_UserName(int32_t id);
int32_t Variable_FindSlot(ZoObjectBase* object, const char* name);
int32_t Variable_FindOrAddSlot(ZoObjectBase* object, const char* name);
int32_t Variable_FindInstanceName(const char* name);
int32_t Variable_FindGlobalName(const char* name);
int32_t Variable_FindByName(const char* name, int32_t kind);
const char* Variable_GetName(const char* codeName, int32_t kind, int32_t id);
// Number of instance variable names (the slot count of new plain objects).
int32_t Variable_InstanceNameCount();
// Number of global variable names.
int32_t Variable_GlobalNameCount();

// Reads the locals table that follows the function list of the game data's
// function chunk: [data, end) is the table; name offsets count from
// gameDataBase and must lie inside its gameDataSize bytes. False for a
// malformed table (nothing kept).
bool Code_LoadLocals(const uint8_t* data, const uint8_t* end, const uint8_t* gameDataBase, size_t gameDataSize);
// The locals entry of a code name, or null.
const LocalsEntry* Variable_FindLocals(const char* codeName);
// The locals table in file order (the debugger link lists it whole).
int32_t Variable_LocalsCount();
const LocalsEntry* Variable_LocalsAt(int32_t index);

// The interpreter tells which code it is running (for the locals lookup of
// Variable_FindByName); null when none.
typedef const char* (*TRunningCodeNameHook)();
extern TRunningCodeNameHook g_pRunningCodeNameHook;

void Variable_FreeAll();
// Frees every table and name (tests and program exit).
void Variable_ResetNames();
