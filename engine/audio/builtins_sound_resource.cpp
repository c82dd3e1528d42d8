// The sound resource built-ins. With the new audio option the queries answer
// for the audio engine's ids and the legacy editing names do nothing; without
// it they work on the legacy sound table.
#include "audio/builtins_sound_resource.h"

#include <string>

#include "audio/audio_engine.h"
#include "audio/legacy_sound.h"
#include "gamedata/options_chunk.h"
#include "script/vm/arguments.h"
#include "script/vm/builtin_functions.h"
#include "script/vm/runtime_error.h"

namespace builtins_sound_resource_detail {

// The argument count stays unnamed, so handlers read arguments by fixed index and rely on the
// counts registered in kTable.
#define SOUND_FN(name) void name(RValue* result, CInstance*, CInstance*, int32_t, [[maybe_unused]] RValue* args)

bool NewAudio() { return g_Options.newAudioSystem; }

SOUND_FN(Exists) {
    const int32_t id = ZoGetInt32(args, 0);
    // An id is looked up in one table only, so the same number can exist with one audio system and
    // be missing with the other.
    RValue_SetReal(result, (NewAudio() ? Audio_Exists(id) : Sound_Exists(id)) ? 1.0 : 0.0);
}

SOUND_FN(GetName) {
    const int32_t id = ZoGetInt32(args, 0);
    if (NewAudio()) RValue_SetString(result, Audio_GetName(id).c_str());
    else RValue_SetString(result, Sound_GetName(id));
}

SOUND_FN(GetKind) {
    // Kind is read from the legacy table whichever audio system is on. An id without a record
    // gives -1, which is also the default kind of a CSound.
    const CSound* s = Sound_Get(ZoGetInt32(args, 0));
    RValue_SetReal(result, s != nullptr ? s->kind : -1);
}

SOUND_FN(GetPreload) {
    const CSound* s = Sound_Get(ZoGetInt32(args, 0));
    // Any non-zero preload becomes 1. A missing sound also gives 0, so this answer alone does not
    // tell it from a sound without preload.
    RValue_SetReal(result, s != nullptr && s->preload != 0 ? 1.0 : 0.0);
}

SOUND_FN(Discard) {
    (void)result;
    if (NewAudio()) return;
    // An id without a record is ignored silently; Restore does the same.
    if (CSound* s = Sound_Get(ZoGetInt32(args, 0))) s->Discard();
}

SOUND_FN(Restore) {
    (void)result;
    if (NewAudio()) return;
    if (CSound* s = Sound_Get(ZoGetInt32(args, 0))) s->Prepare();
}

SOUND_FN(Add) {
    // With the new audio system the arguments are not read and result stays as the caller left it,
    // so a script gets neither an index nor -1 from here.
    if (NewAudio()) return;
    RValue_SetReal(result, Sound_Add(ZoGetString(args, 0), ZoGetInt32(args, 1), ZoGetBool(args, 2)));
}

SOUND_FN(Replace) {
    if (NewAudio()) return;
    const int32_t id = ZoGetInt32(args, 0);
    // Checked before the file name is read. A script gets 0 both for a missing slot and for an
    // unreadable file.
    if (!Sound_Exists(id)) return RValue_SetReal(result, 0.0);
    const bool ok = Sound_Replace(id, ZoGetString(args, 1), ZoGetInt32(args, 2), ZoGetBool(args, 3));
    RValue_SetReal(result, ok ? 1.0 : 0.0);
}

SOUND_FN(Delete) {
    if (NewAudio()) return;
    const int32_t id = ZoGetInt32(args, 0);
    if (!Sound_Exists(id)) {
        // Unlike Replace, which just answers 0, a missing id is reported here before 0 is
        // returned.
        Error_ShowRuntime("Trying to delete non-existing sound.", false);
        return RValue_SetReal(result, 0.0);
    }
    RValue_SetReal(result, Sound_Delete(id) ? 1.0 : 0.0);
}

#undef SOUND_FN

// sound_name is a second name for sound_get_name. audio_delete shares Delete, so it too acts on
// the legacy table and does nothing under the new audio system. The first number matches how many
// arguments the handler reads, for example 4 for Replace, which reads indices 0 to 3.
const BuiltinRegistration kTable[] = {
    {"sound_exists", Exists, 1, 0},       {"sound_get_name", GetName, 1, 0},
    {"sound_name", GetName, 1, 0},        {"sound_get_kind", GetKind, 1, 0},
    {"sound_get_preload", GetPreload, 1, 0}, {"sound_discard", Discard, 1, 0},
    {"sound_restore", Restore, 1, 0},     {"sound_add", Add, 3, 1},
    {"sound_replace", Replace, 4, 1},     {"sound_delete", Delete, 1, 1},
    {"audio_delete", Delete, 1, 1},
};

}  // namespace builtins_sound_resource_detail

void InitSoundResourceFunctions() {
    using namespace builtins_sound_resource_detail;
    Function_AddTable(kTable, static_cast<int32_t>(sizeof(kTable) / sizeof(kTable[0])));
}
