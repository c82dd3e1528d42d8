// The compiled game's link to the engine. The game's C++ functions (scripts,
// object events, room and instance creation code) and the variable and
// built-in function records they use are registered beside each function with
// the macros below; CompiledGame_Describe fills the descriptor from those
// registrations and CompiledGame_Link binds the records by name.
//
// Registrations are static objects: they must live in object files linked
// directly into the program (the game, a test), not in the engine's static
// library, whose unreferenced members the linker drops. Each goes into a
// registration table: the program's default one, or a named set of its own
// (a test fixture), selected before CompiledGame_Describe.
#pragma once
#include <cstdint>

#include "script/value/rvalue.h"

struct CInstance;
struct CallFrame;

// Event and creation code shape.
typedef void (*TCompiledEventFunction)(CInstance* self, CInstance* other);
// A Step handler's walk form: its body run over one kind's walk
// (world/event_walk.h, EventWalk_Run).
struct CompiledWalk;
typedef void (*TCompiledWalkFunction)(CompiledWalk& walk);
// Script shape.
typedef RValue* (*TCompiledScriptFunctionShape)(CInstance* self, CInstance* other, RValue* result, int32_t argc,
                                                RValue** args);

// Variable record: every variable the compiled code names; its id is filled at link.
struct CompiledVariable {
    const char* pName;
    int32_t id;
};

// Function record: every built-in the compiled code calls; its index is filled at link.
struct CompiledFunctionRef {
    const char* pName;
    int32_t index;
};

// Code table entry. Exactly one of pEvent and pScript is set. pEventInFrame,
// where set, is pEvent without the frame it makes: for a caller that calls
// the handler many times in a row inside one frame of its own (the code name
// linked into the frame chain, the call context the handler's self and
// other; lwl::SharedFrame).
struct CompiledCodeEntry {
    const char* pName;
    TCompiledEventFunction pEvent;
    TCompiledScriptFunctionShape pScript;
    TCompiledEventFunction pEventInFrame = nullptr;
    // Where set (Step handlers), the handler's body run by the step walk in
    // its own loop over a kind's instances, inside the walk's one frame.
    TCompiledWalkFunction pEventWalk = nullptr;
};

struct CompiledCodeDescriptor {
    const void* pEmbeddedData;  // null: the game data file is read
    uint32_t embeddedSize;
    uint32_t globalNameCount;
    uint32_t instanceNameCount;
    uint32_t codeCount;
    CompiledVariable** ppVariables;       // null-terminated
    CompiledFunctionRef** ppFunctions;    // null-terminated
    CompiledCodeEntry* pCodeTable;        // codeCount entries, sorted by name
    CallFrame** ppFrameChainHead;
};

// Fills the descriptor from the registrations linked into the program. The
// tables it points to live until the program ends.
void CompiledGame_Describe(CompiledCodeDescriptor* descriptor);
// The code index of a code name in the descriptor's table, or -1.
int32_t CompiledGame_FindCode(const CompiledCodeDescriptor* descriptor, const char* name);
// Binds the records by name: sizes the variable name tables from the
// descriptor's counts, enters the first names, gives every variable record its
// id (built-in id, or 100000 + user variable number) and every function record
// its built-in index. When the game data already named the globals (its VARI
// chunk), those names keep the file's slots: a record of a global name gets
// 100000 + its file slot and the tables are not re-entered. Answers the number of function names that resolved to
// nothing (their index is -1; each is logged).
int32_t CompiledGame_Link(const CompiledCodeDescriptor* descriptor);

// ---- Registration ----
//
// Registrations go into a table. The program's default table holds the game;
// a named table (a registration set) holds one fixture, so that several
// fixtures with the same object names can live in one test program. Describe
// reads the selected table.

struct CompiledGameRegistry;
// The named table (made on first use); null or "" names the default table.
CompiledGameRegistry* CompiledGame_Registrations(const char* setName);
// The table CompiledGame_Describe and CompiledGame_ClearRegistrations use
// from now on; null selects the default table again.
void CompiledGame_SelectRegistrations(const char* setName);

void CompiledGame_RegisterVariable(CompiledVariable* record, CompiledGameRegistry* set = nullptr);
void CompiledGame_RegisterFunction(CompiledFunctionRef* record, CompiledGameRegistry* set = nullptr);
void CompiledGame_RegisterEvent(const char* name, TCompiledEventFunction function, CompiledGameRegistry* set = nullptr,
                                TCompiledEventFunction inFrame = nullptr, TCompiledWalkFunction walk = nullptr);
void CompiledGame_RegisterScript(const char* name, TCompiledScriptFunctionShape function,
                                 CompiledGameRegistry* set = nullptr);
void CompiledGame_SetNameCounts(uint32_t globalCount, uint32_t instanceCount, CompiledGameRegistry* set = nullptr);
// The frame-chain head the compiled game keeps (default: the engine's own).
void CompiledGame_SetFrameChainHead(CallFrame** head, CompiledGameRegistry* set = nullptr);
// Forgets every registration of the selected table (tests that build several
// games in one run).
void CompiledGame_ClearRegistrations();

// The table that the registration macros below write into: the default one,
// unless a namespace declares its own with LWL_REGISTRATION_SET (unqualified
// lookup finds the innermost declaration).
inline CompiledGameRegistry* lwl_registration_set() { return nullptr; }

// Inside a namespace: every registration in that namespace goes into the
// table `name`, e.g. namespace fixture_a { LWL_REGISTRATION_SET(fixture_a); ... }.
#define LWL_REGISTRATION_SET(name) \
    [[maybe_unused]] static CompiledGameRegistry* lwl_registration_set() { return CompiledGame_Registrations(#name); }

struct CompiledGameRegistrar {
    CompiledGameRegistrar(CompiledGameRegistry* set, CompiledVariable* record) {
        CompiledGame_RegisterVariable(record, set);
    }
    CompiledGameRegistrar(CompiledGameRegistry* set, CompiledFunctionRef* record) {
        CompiledGame_RegisterFunction(record, set);
    }
    CompiledGameRegistrar(CompiledGameRegistry* set, const char* name, TCompiledEventFunction f,
                          TCompiledEventFunction inFrame = nullptr, TCompiledWalkFunction walk = nullptr) {
        CompiledGame_RegisterEvent(name, f, set, inFrame, walk);
    }
    CompiledGameRegistrar(CompiledGameRegistry* set, const char* name, TCompiledScriptFunctionShape f) {
        CompiledGame_RegisterScript(name, f, set);
    }
    CompiledGameRegistrar(CompiledGameRegistry* set, CallFrame** head) { CompiledGame_SetFrameChainHead(head, set); }
    CompiledGameRegistrar(CompiledGameRegistry* set, uint32_t globalCount, uint32_t instanceCount) {
        CompiledGame_SetNameCounts(globalCount, instanceCount, set);
    }
};

// The raw forms below give the compiled-game shapes as they are; game code
// normally uses the value wrapper's macros (world/game_api.h).

// A script with the raw shape: LWL_SCRIPT_RAW(scr_move) { ... return result; }
// defines lwl_Script_scr_move(self, other, result, argc, args) and registers it.
#define LWL_SCRIPT_RAW(name)                                                                               \
    RValue* lwl_Script_##name(CInstance* self, CInstance* other, RValue* result, int32_t argc,             \
                              RValue** args);                                                             \
    static CompiledGameRegistrar lwl_register_Script_##name(lwl_registration_set(), "lwl_Script_" #name,  \
                                                            &lwl_Script_##name);                          \
    RValue* lwl_Script_##name(CInstance* self, CInstance* other, RValue* result, int32_t argc, RValue** args)

// Event or creation code under its full code name, e.g.
// LWL_EVENT(lwl_Object_obj_hero_Step_0) { ... }.
#define LWL_EVENT(codeName)                                                                     \
    void codeName(CInstance* self, CInstance* other);                                           \
    static CompiledGameRegistrar codeName##_register(lwl_registration_set(), #codeName, &codeName); \
    void codeName(CInstance* self, CInstance* other)

// A variable record `lwl_var_<name>` whose id the link fills in.
#define LWL_VARIABLE(name)                                   \
    static CompiledVariable lwl_var_##name = {#name, -1}; \
    static CompiledGameRegistrar lwl_var_##name##_register(lwl_registration_set(), &lwl_var_##name)

// A function record `lwl_fn_<name>` whose built-in index the link fills in.
#define LWL_FUNCTION(name)                                      \
    static CompiledFunctionRef lwl_fn_##name = {#name, -1}; \
    static CompiledGameRegistrar lwl_fn_##name##_register(lwl_registration_set(), &lwl_fn_##name)

// The game's global and instance variable name counts.
#define LWL_NAME_COUNTS(globalCount, instanceCount)                                                     \
    static CompiledGameRegistrar lwl_name_counts_register(lwl_registration_set(), (uint32_t)(globalCount), \
                                                          (uint32_t)(instanceCount))

// The variable that holds the compiled game's innermost call frame.
#define LWL_FRAME_CHAIN_HEAD(variable) \
    static CompiledGameRegistrar lwl_frame_chain_register(lwl_registration_set(), &(variable))
