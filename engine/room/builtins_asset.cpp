// The asset lookups by name: the index of an asset of any kind, and the kind
// of the first table that holds a name.
#include "assets/asset_tables.h"
#include "audio/sound_tables.h"
#include "gamedata/scripts.h"
#include "gamedata/timelines.h"
#include "graphics/shader_table.h"
#include "motion/path_table.h"
#include "room/builtins_room_resource.h"
#include "room/room_table.h"
#include "script/vm/arguments.h"
#include "script/vm/builtin_functions.h"
#include "script/vm/constants.h"
#include "world/object_kinds.h"

namespace builtins_asset_detail {

// The kind codes scripts compare asset_get_type's answer with.
enum AssetType : int32_t {
    ASSET_NONE = -1,
    ASSET_OBJECT = 0,
    ASSET_SPRITE = 1,
    ASSET_SOUND = 2,
    ASSET_ROOM = 3,
    ASSET_BACKGROUND = 4,
    ASSET_PATH = 5,
    ASSET_SCRIPT = 6,
    ASSET_FONT = 7,
    ASSET_TIMELINE = 8,
    ASSET_SHADER = 10,
};

struct TypeLookup {
    AssetType type;
    int32_t (*find)(const char* name);
};

// Searched in this order: a name held by two tables answers the first.
const TypeLookup kLookups[] = {
    {ASSET_OBJECT, Object_Find},     {ASSET_SPRITE, Sprite_Find},     {ASSET_SOUND, Sound_Find},
    {ASSET_SOUND, Audio_Find},       {ASSET_BACKGROUND, Background_Find}, {ASSET_PATH, Path_Find},
    {ASSET_FONT, Font_Find},         {ASSET_TIMELINE, TimeLine_Find}, {ASSET_SCRIPT, Script_Find},
    {ASSET_ROOM, Room_Find},         {ASSET_SHADER, Shader_Find},
};

void F_AssetGetIndex(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    Asset_FindIndex(ZoGetString(args, 0), result);
}

void F_AssetGetType(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    RValue_SetReal(result, Asset_GetType(ZoGetString(args, 0)));
}

}  // namespace builtins_asset_detail

int32_t Asset_GetType(const char* name) {
    using namespace builtins_asset_detail;
    if (name == nullptr) return ASSET_NONE;
    for (const TypeLookup& l : kLookups)
        if (l.find(name) >= 0) return l.type;
    return ASSET_NONE;
}

void InitAssetLookupFunctions() {
    using namespace builtins_asset_detail;
    static const BuiltinRegistration rows[] = {
        {"asset_get_index", F_AssetGetIndex, 1, 1},
        {"asset_get_type", F_AssetGetType, 1, 1},
    };
    Function_AddTable(rows, 2);
}
