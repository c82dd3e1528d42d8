// Background element built-ins: find, make, destroy, change and read the
// background elements of the target room's layers.
#include "room/builtins_layer_functions.h"
#include "room/builtins_layer_support.h"
#include "room/layer_manager.h"

using namespace layer_builtins;

namespace builtins_layer_background_detail {

// The background record of the element in argument 0 after the count check;
// the result is -1 for a wrong count, else `fallback` until a value is read.
CLayerBackground* Background(const char* name, RValue* r, int32_t argc, const RValue* a, int32_t wanted,
                             double fallback) {
    Real(r, -1);
    if (!CountIs(name, argc, wanted)) return nullptr;
    // The two defaults tell a bad call from a missing element. layer_background_get_xscale with
    // two arguments answers -1, but with one unknown id it answers 1, the neutral scale.
    Real(r, fallback);
    auto* e = ElementArg<CBackgroundElement>(Target(), a, 0, kLayerElementBackground);
    // An element without a background record counts as not found, so callers have one pointer to
    // test before they touch any field.
    return e != nullptr ? e->m_pBackground : nullptr;
}

}  // namespace builtins_layer_background_detail

using namespace builtins_layer_background_detail;

LAYER_BUILTIN(F_LayerBackgroundGetId) {
    Real(r, -1);
    if (!CountIs("layer_background_get_id", argc, 1)) return;
    CLayer* l = LayerArg(Target(), a, 0);
    if (l == nullptr) return;
    // The element is looked up under the layer's own name, so a background element on this layer
    // with a different name is not found and the answer stays -1.
    CLayerElement* e = CLayerManager::FindElementInLayer(l, l->m_pName);
    // The lookup goes by name alone, so the kind is checked before the id is given out.
    if (e != nullptr && e->m_type == kLayerElementBackground) Real(r, e->m_id);
}

LAYER_BUILTIN(F_LayerBackgroundExists) {
    Real(r, -1);
    if (!CountIs("layer_background_exists", argc, 2)) return;
    // Past the count check the default changes from -1 to 0: -1 means a bad call, 0 means no such
    // background.
    Real(r, 0);
    // The element must be on the layer given in argument 0 and be a background; the id of a sprite
    // element on that layer answers 0.
    CLayerElement* e = CLayerManager::FindElementInLayerByID(LayerArg(Target(), a, 0), ZoGetInt32(a, 1));
    if (e != nullptr && e->m_type == kLayerElementBackground) Real(r, 1);
}

LAYER_BUILTIN(F_LayerBackgroundCreate) {
    Real(r, -1);
    if (!CountIs("layer_background_create", argc, 2)) return;
    CRoom* room = Target();
    CLayer* l = LayerArg(room, a, 0);
    if (l == nullptr) return DebugLine("layer_background_create() - could not find specified layer in current room");
    // Whatever the creation returns is passed to the script unchanged, so this call decides the
    // answer once the layer is found.
    Real(r, Layer_CreateBackground(room, l, ZoGetInt32(a, 1)));
}

// The element is named by its id alone, with no layer argument, and the answer is -1 in every
// case.
LAYER_BUILTIN(F_LayerBackgroundDestroy) {
    Real(r, -1);
    if (!CountIs("layer_background_destroy", argc, 1)) return;
    CLayerManager::RemoveElement(Target(), ZoGetInt32(a, 0), true, false);
}

// Each setter takes two arguments and answers -1 whether or not it stored a value. `assign` is
// pasted inside the null test, so it may use b freely, and argument 1 is read only once the count
// is right and the element is found. The getters below follow the same pattern with one argument
// and a fallback of their own, which should be a sensible value for a missing element.
#define BACKGROUND_SETTER(fn, name, assign)                               \
    LAYER_BUILTIN(fn) {                                                   \
        if (CLayerBackground* b = Background(name, r, argc, a, 2, -1)) { \
            assign;                                                       \
        }                                                                 \
    }
// Flags are stored as exactly 1 or 0. The numbers are stored without a range check, so an alpha of
// 2.5 stays 2.5. The blend is read as a signed integer and kept as unsigned with the same bits;
// its getter casts back, so -1 is stored as 4294967295 and read as -1 again. Setting the sprite
// changes only the index and leaves the image index, speed and scale as they were.
BACKGROUND_SETTER(F_LayerBackgroundVisible, "layer_background_visible", b->visible = ZoGetBool(a, 1) ? 1 : 0)
BACKGROUND_SETTER(F_LayerBackgroundHtiled, "layer_background_htiled", b->htiled = ZoGetBool(a, 1) ? 1 : 0)
BACKGROUND_SETTER(F_LayerBackgroundVtiled, "layer_background_vtiled", b->vtiled = ZoGetBool(a, 1) ? 1 : 0)
BACKGROUND_SETTER(F_LayerBackgroundStretch, "layer_background_stretch", b->stretch = ZoGetBool(a, 1) ? 1 : 0)
BACKGROUND_SETTER(F_LayerBackgroundXscale, "layer_background_xscale", b->xscale = ZoGetFloat(a, 1))
BACKGROUND_SETTER(F_LayerBackgroundYscale, "layer_background_yscale", b->yscale = ZoGetFloat(a, 1))
BACKGROUND_SETTER(F_LayerBackgroundBlend, "layer_background_blend",
                  b->blend = static_cast<uint32_t>(ZoGetInt32(a, 1)))
BACKGROUND_SETTER(F_LayerBackgroundAlpha, "layer_background_alpha", b->alpha = ZoGetFloat(a, 1))
BACKGROUND_SETTER(F_LayerBackgroundIndex, "layer_background_index", b->imageIndex = ZoGetFloat(a, 1))
BACKGROUND_SETTER(F_LayerBackgroundSpeed, "layer_background_speed", b->imageSpeed = ZoGetFloat(a, 1))
// layer_background_change is registered with this function too.
BACKGROUND_SETTER(F_LayerBackgroundSprite, "layer_background_sprite", b->index = ZoGetInt32(a, 1))
#undef BACKGROUND_SETTER

#define BACKGROUND_GETTER(fn, name, fallback, value)                            \
    LAYER_BUILTIN(fn) {                                                         \
        if (CLayerBackground* b = Background(name, r, argc, a, 1, fallback)) { \
            Real(r, value);                                                     \
        }                                                                       \
    }
BACKGROUND_GETTER(F_LayerBackgroundGetVisible, "layer_background_get_visible", 1, b->visible ? 1 : 0)
BACKGROUND_GETTER(F_LayerBackgroundGetSprite, "layer_background_get_sprite", -1, b->index)
BACKGROUND_GETTER(F_LayerBackgroundGetHtiled, "layer_background_get_htiled", 0, b->htiled ? 1 : 0)
BACKGROUND_GETTER(F_LayerBackgroundGetVtiled, "layer_background_get_vtiled", 0, b->vtiled ? 1 : 0)
BACKGROUND_GETTER(F_LayerBackgroundGetStretch, "layer_background_get_stretch", 0, b->stretch ? 1 : 0)
BACKGROUND_GETTER(F_LayerBackgroundGetXscale, "layer_background_get_xscale", 1, b->xscale)
BACKGROUND_GETTER(F_LayerBackgroundGetYscale, "layer_background_get_yscale", 1, b->yscale)
BACKGROUND_GETTER(F_LayerBackgroundGetBlend, "layer_background_get_blend", 0, static_cast<int32_t>(b->blend))
BACKGROUND_GETTER(F_LayerBackgroundGetAlpha, "layer_background_get_alpha", 0, b->alpha)
BACKGROUND_GETTER(F_LayerBackgroundGetIndex, "layer_background_get_index", -1, b->imageIndex)
BACKGROUND_GETTER(F_LayerBackgroundGetSpeed, "layer_background_get_speed", 0, b->imageSpeed)
#undef BACKGROUND_GETTER
