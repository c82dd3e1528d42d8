// The object kind resource built-ins: queries and settings of an object
// kind's sprite, mask, depth, flags and parent, adding and deleting kinds.
// A missing kind makes a setter do nothing.
#include "gamedata/general_info.h"
#include "script/vm/arguments.h"
#include "script/vm/builtin_functions.h"
#include "script/vm/runtime_error.h"
#include "world/builtins_resource.h"
#include "world/object_kinds.h"

namespace builtins_resource_object_detail {

// Gives every built-in below the full signature the registration tables expect, while naming only
// result and args. The setters do not use result and cast it to void to keep the compiler quiet.
#define OBJECT_FN(name) void name(RValue* result, CInstance*, CInstance*, int32_t, [[maybe_unused]] RValue* args)

void Real(RValue* result, double value) { RValue_SetReal(result, value); }

// Gives null when argument 0 names no kind, so each caller has to test the pointer before using
// it.
CObject* ObjectArg(RValue* args) { return Object_Get(ZoGetInt32(args, 0)); }

// Accepts null, which lets the flag getters pass ObjectArg straight in: a missing kind answers 0,
// just like a kind whose flag is clear.
double FlagOf(const CObject* o, uint32_t bit) { return o != nullptr && (o->m_flags & bit) != 0 ? 1 : 0; }

// Changes the one bit and keeps the others, since solid, visible and persistent share m_flags. For
// a missing kind it returns before argument 1 is read.
void SetFlag(RValue* args, uint32_t bit) {
    CObject* o = ObjectArg(args);
    if (o == nullptr) return;
    if (ZoGetBool(args, 1)) o->m_flags |= bit;
    else o->m_flags &= ~bit;
}

OBJECT_FN(Exists) { Real(result, Object_Exists(ZoGetInt32(args, 0)) ? 1 : 0); }
OBJECT_FN(GetName) { RValue_SetString(result, Object_GetName(ZoGetInt32(args, 0))); }
// The getters that answer with an index use -1 for a missing kind, while the flag and physics
// getters use 0.
OBJECT_FN(GetSprite) {
    const CObject* o = ObjectArg(args);
    Real(result, o != nullptr ? o->m_spriteIndex : -1);
}
OBJECT_FN(GetSolid) { Real(result, FlagOf(ObjectArg(args), OBJECT_FLAG_SOLID)); }
OBJECT_FN(GetVisible) { Real(result, FlagOf(ObjectArg(args), OBJECT_FLAG_VISIBLE)); }
OBJECT_FN(GetDepth) {
    const CObject* o = ObjectArg(args);
    Real(result, o != nullptr ? o->m_depth : -1);
}
OBJECT_FN(GetPersistent) { Real(result, FlagOf(ObjectArg(args), OBJECT_FLAG_PERSISTENT)); }
OBJECT_FN(GetMask) {
    const CObject* o = ObjectArg(args);
    Real(result, o != nullptr ? o->m_maskIndex : -1);
}
OBJECT_FN(GetParent) {
    const CObject* o = ObjectArg(args);
    Real(result, o != nullptr ? o->m_parentIndex : -1);
}
OBJECT_FN(GetPhysics) {
    const CObject* o = ObjectArg(args);
    Real(result, o != nullptr ? o->m_physics : 0);
}

// Walks the parent chain; a link to an index that holds no kind ends it. The
// walk is bounded so that a chain made into a loop at run time ends too.
OBJECT_FN(IsAncestor) {
    // The kind itself is not tested, only what its parent links lead to, so a kind is not its own
    // ancestor unless the links form a loop. With links 5 to 3 to 1, asking whether 1 is an
    // ancestor of 5 reads parent 3, then parent 1, and answers 1 after two steps.
    const CObject* o = ObjectArg(args);
    const int32_t ancestor = ZoGetInt32(args, 1);
    bool found = false;
    // One step more than there are kinds is enough to follow a chain without repeats to its end.
    for (int32_t steps = g_ObjectCount + 1; o != nullptr && steps > 0 && !found; --steps) {
        const int32_t parent = o->m_parentIndex;
        o = parent >= 0 ? Object_Get(parent) : nullptr;
        // The parent must exist as well as match, so asking for -1, or for an index that holds no
        // kind, answers 0 even when the link carries that very number.
        found = o != nullptr && parent == ancestor;
    }
    Real(result, found ? 1 : 0);
}

OBJECT_FN(SetSprite) {
    (void)result;
    // The new index is stored as given; whether it names a sprite is not checked here.
    if (CObject* o = ObjectArg(args)) o->m_spriteIndex = ZoGetInt32(args, 1);
}
OBJECT_FN(SetSolid) { (void)result, SetFlag(args, OBJECT_FLAG_SOLID); }
OBJECT_FN(SetVisible) { (void)result, SetFlag(args, OBJECT_FLAG_VISIBLE); }
OBJECT_FN(SetDepth) {
    (void)result;
    if (CObject* o = ObjectArg(args)) o->m_depth = ZoGetInt32(args, 1);
}
OBJECT_FN(SetPersistent) { (void)result, SetFlag(args, OBJECT_FLAG_PERSISTENT); }
OBJECT_FN(SetMask) {
    (void)result;
    if (CObject* o = ObjectArg(args)) o->m_maskIndex = ZoGetInt32(args, 1);
}
OBJECT_FN(Add) { Real(result, Object_Add()); }
// Existence is tested first so that a missing kind gets its own message and the answer 0. An
// Object_Delete that fails also answers 0, but shows no message from here.
OBJECT_FN(Delete) {
    const int32_t index = ZoGetInt32(args, 0);
    if (!Object_Exists(index)) {
        Error_ShowRuntime("Trying to delete non-existing object.", false);
        return Real(result, 0);
    }
    Real(result, Object_Delete(index) ? 1 : 0);
}

#undef OBJECT_FN

// The names are split over three tables so that the depth getter and setter can be registered at
// the two gaps. A new entry belongs in the table that matches its place in the order. object_name
// is a second name for object_get_name.
const BuiltinRegistration kQueries[] = {
    {"object_exists", Exists, 1, 0},         {"object_get_name", GetName, 1, 0},
    {"object_name", GetName, 1, 0},          {"object_get_sprite", GetSprite, 1, 0},
    {"object_get_solid", GetSolid, 1, 0},    {"object_get_visible", GetVisible, 1, 0},
};
const BuiltinRegistration kMoreQueries[] = {
    {"object_get_persistent", GetPersistent, 1, 0}, {"object_get_mask", GetMask, 1, 0},
    {"object_get_parent", GetParent, 1, 0},         {"object_get_physics", GetPhysics, 1, 0},
    {"object_is_ancestor", IsAncestor, 2, 0},       {"object_set_sprite", SetSprite, 2, 1},
    {"object_set_solid", SetSolid, 2, 1},           {"object_set_visible", SetVisible, 2, 1},
};
const BuiltinRegistration kSettings[] = {
    {"object_set_persistent", SetPersistent, 2, 1},
    {"object_set_mask", SetMask, 2, 1},
    {"object_add", Add, 0, 1},
    {"object_delete", Delete, 1, 1},
};

}  // namespace builtins_resource_object_detail

// Object depths are a setting of older game data only; layer-era data keeps
// depths on layers.
void InitObjectResourceFunctions() {
    using namespace builtins_resource_object_detail;
    // The game data header must be loaded before this runs. The three tables add 18 names, and the
    // two depth functions make it 20 when newFormat is not set.
    const bool layerEra = g_GeneralInfo.newFormat;
    Function_AddTable(kQueries, static_cast<int32_t>(sizeof(kQueries) / sizeof(kQueries[0])));
    if (!layerEra) Function_Add("object_get_depth", GetDepth, 1, 0);
    Function_AddTable(kMoreQueries, static_cast<int32_t>(sizeof(kMoreQueries) / sizeof(kMoreQueries[0])));
    if (!layerEra) Function_Add("object_set_depth", SetDepth, 2, 1);
    Function_AddTable(kSettings, static_cast<int32_t>(sizeof(kSettings) / sizeof(kSettings[0])));
}
