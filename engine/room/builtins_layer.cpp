// The layer built-ins: make, destroy, find and change layers, and put
// instances on them. Each answers its default first and changes it only on
// success; they act on the target room.
#include "base/memory_manager.h"
#include "room/builtins_layer_functions.h"
#include "room/builtins_layer_support.h"
#include "room/layer_manager.h"
#include "script/value/ref_array.h"

using namespace layer_builtins;

namespace builtins_layer_detail {

// A layer argument after the count check, or null.
CLayer* Layer(const char* name, RValue* r, double fallback, int32_t argc, const RValue* a, int32_t wanted) {
    // The default goes in before either check, so a wrong count and an unknown layer leave the
    // same answer. Only the wrong count is reported; callers just test the pointer and stay silent
    // on null.
    Real(r, fallback);
    if (!CountIs(name, argc, wanted)) return nullptr;
    // A null target room needs no test here, because LayerArg answers null for it.
    return LayerArg(Target(), a, 0);
}

}  // namespace builtins_layer_detail

using namespace builtins_layer_detail;

// The argument is read only as a name, never as an id, unlike the functions that go through
// LayerArg. A name that is not found leaves -1 without any report.
LAYER_BUILTIN(F_LayerGetId) {
    Real(r, -1);
    if (!CountIs("layer_get_id", argc, 1)) return;
    if (CLayer* l = CLayerManager::GetLayerFromName(Target(), ZoGetString(a, 0))) Real(r, l->m_id);
}

LAYER_BUILTIN(F_LayerGetIdAtDepth) {
    // Failure answers an array too: one entry holding -1. A script can therefore index the result
    // without first checking what it got.
    const auto none = [r] { RefArray_NewRow(r, 1)[0] = RValue_MakeReal(-1); };
    if (argc != 1) {
        ShowError("layer_get_id_at_depth() - takes a single argument");
        return none();
    }
    CRoom* room = Target();
    const int32_t depth = ZoGetInt32(a, 0);
    // The first call has no buffer and only counts; the second fills the ids in. Both need the
    // same room and depth, with no layer change between them, or n would no longer match. Three
    // layers at depth 100 give n = 3, a row of 3 and a buffer of 12 bytes.
    const int32_t n = Layer_IdsAtDepth(room, depth, nullptr, 0);
    if (n == 0) return none();
    RValue* row = RefArray_NewRow(r, n);
    int32_t* ids = static_cast<int32_t*>(MemAlloc(static_cast<uint64_t>(n) * sizeof(int32_t)));
    if (ids == nullptr) return none();
    Layer_IdsAtDepth(room, depth, ids, n);
    // The ids come as 32-bit integers and script numbers are reals, so each is converted on its
    // way into the row. The buffer is only a stopover and is freed right after.
    for (int32_t k = 0; k < n; ++k) row[k] = RValue_MakeReal(ids[k]);
    MemFree(ids);
}

LAYER_BUILTIN(F_LayerGetDepth) {
    // A layer may itself lie at depth -1, so this default alone does not prove that the layer is
    // missing; the console line does.
    Real(r, -1);
    if (!CountIs("layer_get_depth", argc, 1)) return;
    CRoom* room = Target();
    if (room == nullptr) return;
    if (CLayer* l = LayerArg(room, a, 0)) Real(r, l->m_depth);
    else DebugLine("layer_get_depth() - layer not found in current room\n");
}

// One argument is enough, and those after the second are ignored. The result is the id of the new
// layer, which the other layer functions accept in place of a name.
LAYER_BUILTIN(F_LayerCreate) {
    Real(r, -1);
    if (argc < 1) return ShowError("layer_create() - must have at least 1 argument");
    CRoom* room = Target();
    if (room == nullptr) return;
    const int32_t depth = ZoGetInt32(a, 0);
    // The name is optional. With one argument a[1] must not be read, so AddLayer gets null as the
    // name.
    const char* name = argc > 1 ? ZoGetString(a, 1) : nullptr;
    CLayer* l = CLayerManager::AddLayer(room, depth, name);
    if (l == nullptr) return ShowError("layer_create() - can't create layer");
    Real(r, l->m_id);
}

// The answer stays -1 even when the layer was removed; a script that needs to know can ask
// layer_exists.
LAYER_BUILTIN(F_LayerDestroy) {
    Real(r, -1);
    if (!CountIs("layer_destroy", argc, 1)) return;
    CRoom* room = Target();
    if (room == nullptr) return;
    // The argument is resolved to a layer first, so a name works as well as an id, although
    // RemoveLayer itself takes the id.
    if (CLayer* l = LayerArg(room, a, 0)) CLayerManager::RemoveLayer(room, l->m_id);
    else DebugLine("layer_destroy() - layer not found in current room\n");
}

LAYER_BUILTIN(F_LayerDestroyInstances) {
    Real(r, -1);
    if (!CountIsOr("layer_destroy_instances() - takes one argument", argc, 1)) return;
    CRoom* room = Target();
    if (room == nullptr) return;
    if (CLayer* l = LayerArg(room, a, 0)) Layer_DestroyInstances(room, l);
    else DebugLine("layer_destroy_instances() - can't find specified layer\n");
}

LAYER_BUILTIN(F_LayerAddInstance) {
    Real(r, -1);
    if (!CountIs("layer_add_instance", argc, 2)) return;
    CRoom* room = Target();
    if (room == nullptr) return;
    CLayer* l = LayerArg(room, a, 0);
    // A missing layer is shown as an error here, while most neighbours only write a console line
    // for it.
    if (l == nullptr) return ShowError("layer_add_instance() - could not find specified layer in current room");
    // Only the missing instance is reported. Any other outcome is silent, and the result is -1 in
    // each case.
    if (Layer_AddInstance(room, l, ZoGetInt32(a, 1)) == kLayerAddNoInstance)
        ShowError("layer_add_instance() - could not find specified instance");
}

// The answer is 1 or -1, never 0.
LAYER_BUILTIN(F_LayerHasInstance) {
    Real(r, -1);
    if (!CountIs("layer_has_instance", argc, 2)) return;
    CRoom* room = Target();
    if (room == nullptr) return;
    CLayer* l = LayerArg(room, a, 0);
    if (l == nullptr) return DebugLine("layer_has_instance() - could not find specified layer in current room\n");
    // This separates two kinds of no: the instance was not found, or it was found but is not on
    // the layer. Both leave -1, and only the first writes a console line.
    bool missing = false;
    if (Layer_HasInstance(room, l, ZoGetInt32(a, 1), &missing)) Real(r, 1);
    if (missing) DebugLine("layer_has_instance() - could not find specified instance\n");
}

LAYER_BUILTIN(F_LayerSetVisible) {
    Real(r, -1);
    if (!CountIs("layer_set_visible", argc, 2)) return;
    CRoom* room = Target();
    if (room == nullptr) return;
    CLayer* l = LayerArg(room, a, 0);
    if (l == nullptr) return DebugLine("layer_set_visible() - could not find specified layer in current room\n");
    l->m_visible = ZoGetBool(a, 1) ? 1 : 0;
}

LAYER_BUILTIN(F_LayerGetVisible) {
    // The default is 0, so a layer that can't be found reads as invisible.
    Real(r, 0);
    if (!CountIs("layer_get_visible", argc, 1)) return;
    CRoom* room = Target();
    if (room == nullptr) return;
    CLayer* l = LayerArg(room, a, 0);
    if (l == nullptr) return DebugLine("layer_get_visible() - could not find specified layer in current room\n");
    Real(r, l->m_visible ? 1 : 0);
}

// A wrong count answers 0 as well, after its error has been shown.
LAYER_BUILTIN(F_LayerExists) {
    if (Layer("layer_exists", r, 0, argc, a, 1) != nullptr) Real(r, 1);
}

// The setters from here on keep the answer -1 whether or not they stored anything. For example,
// layer_x("sky", 32) sets the offset to 32 and still answers -1.
LAYER_BUILTIN(F_LayerX) {
    if (CLayer* l = Layer("layer_x", r, -1, argc, a, 2)) l->m_xoffset = ZoGetFloat(a, 1);
}
LAYER_BUILTIN(F_LayerY) {
    if (CLayer* l = Layer("layer_y", r, -1, argc, a, 2)) l->m_yoffset = ZoGetFloat(a, 1);
}
// The fallback 0 is also what a layer with no offset answers, so layer_exists is the way to tell
// the two apart.
LAYER_BUILTIN(F_LayerGetX) {
    if (CLayer* l = Layer("layer_get_x", r, 0, argc, a, 1)) Real(r, l->m_xoffset);
}
LAYER_BUILTIN(F_LayerGetY) {
    if (CLayer* l = Layer("layer_get_y", r, 0, argc, a, 1)) Real(r, l->m_yoffset);
}
LAYER_BUILTIN(F_LayerHspeed) {
    if (CLayer* l = Layer("layer_hspeed", r, -1, argc, a, 2)) l->m_hspeed = ZoGetFloat(a, 1);
}
LAYER_BUILTIN(F_LayerVspeed) {
    if (CLayer* l = Layer("layer_vspeed", r, -1, argc, a, 2)) l->m_vspeed = ZoGetFloat(a, 1);
}
LAYER_BUILTIN(F_LayerGetHspeed) {
    if (CLayer* l = Layer("layer_get_hspeed", r, 0, argc, a, 1)) Real(r, l->m_hspeed);
}
LAYER_BUILTIN(F_LayerGetVspeed) {
    if (CLayer* l = Layer("layer_get_vspeed", r, 0, argc, a, 1)) Real(r, l->m_vspeed);
}
// The flag picks the slot: true for the begin script, false for the end script in the next
// function.
LAYER_BUILTIN(F_LayerScriptBegin) {
    if (CLayer* l = Layer("layer_script_begin", r, -1, argc, a, 2)) Layer_SetScript(l, true, ZoGetInt32(a, 1));
}
LAYER_BUILTIN(F_LayerScriptEnd) {
    if (CLayer* l = Layer("layer_script_end", r, -1, argc, a, 2)) Layer_SetScript(l, false, ZoGetInt32(a, 1));
}
// The number is stored as given; whether a shader has that index is not checked here.
LAYER_BUILTIN(F_LayerShader) {
    if (CLayer* l = Layer("layer_shader", r, -1, argc, a, 2)) l->m_shader = ZoGetInt32(a, 1);
}
LAYER_BUILTIN(F_LayerGetScriptBegin) {
    if (CLayer* l = Layer("layer_get_script_begin", r, -1, argc, a, 1)) Real(r, l->m_beginScript);
}
LAYER_BUILTIN(F_LayerGetScriptEnd) {
    if (CLayer* l = Layer("layer_get_script_end", r, -1, argc, a, 1)) Real(r, l->m_endScript);
}
LAYER_BUILTIN(F_LayerGetShader) {
    if (CLayer* l = Layer("layer_get_shader", r, -1, argc, a, 1)) Real(r, l->m_shader);
}
