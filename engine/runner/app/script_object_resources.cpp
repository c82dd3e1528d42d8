// Describes the resource tables to the script object library, in the order
// in which a later table's name wins. Sprites, backgrounds and fonts have no
// enumeration yet (their tables are stand-ins) and contribute nothing.
#include "runner/app/script_object_resources.h"

#include "audio/audio_engine.h"
#include "audio/legacy_sound.h"
#include "gamedata/general_info.h"
#include "gamedata/scripts.h"
#include "gamedata/timelines.h"
#include "graphics/shader_table.h"
#include "motion/path_table.h"
#include "objectlib/js_resource.h"
#include "room/room_table.h"
#include "world/object_kinds.h"

namespace script_object_resources_detail {

int32_t ObjectCount() { return g_ObjectCount; }

const char* ShaderName(int32_t index) {
    const CShader* shader = Shader_GetCShader(index);
    return shader != nullptr ? shader->name : nullptr;
}

}  // namespace script_object_resources_detail

void Runner_CreateResourceObject() {
    using namespace script_object_resources_detail;
    if (!g_GeneralInfo.scriptObjects) return;
    const JSResourceTable tables[] = {
        {ObjectCount, Object_Exists, Object_GetName},
        {Sound_GetCount, Sound_Exists, Sound_GetName},
        {Audio_GetSoundCount, nullptr, Audio_GetSoundNameAt},
        {Path_GetCount, Path_Exists, Path_GetName},
        {TimeLine_GetCount, TimeLine_Exists, TimeLine_GetName},
        {Script_GetCount, Script_Exists, Script_GetName},
        {Room_Count, Room_Exists, Room_GetName},
        {Shader_Count, Shader_Exists, ShaderName},
    };
    JS_CreateResourceObject(tables, static_cast<int32_t>(sizeof tables / sizeof tables[0]));
}
