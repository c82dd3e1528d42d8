// Sprite element built-ins: find, make, destroy, change and read the sprite
// elements of the target room's layers.
#include "room/builtins_layer_functions.h"
#include "room/builtins_layer_support.h"
#include "room/layer_manager.h"

using namespace layer_builtins;

namespace builtins_layer_sprite_detail {

// The sprite element in argument 0 after the count check; the result is -1
// for a wrong count, else `fallback` until a value is read.
CSpriteElement* Sprite(const char* name, RValue* r, int32_t argc, const RValue* a, int32_t wanted, double fallback) {
    // This -1 survives only a wrong count; the fallback replaces it before the element is looked
    // up.
    Real(r, -1);
    if (!CountIs(name, argc, wanted)) return nullptr;
    Real(r, fallback);
    // An id that belongs to another kind of element gives null, which keeps the cast to
    // CSpriteElement valid. Callers need no kind test of their own.
    return ElementArg<CSpriteElement>(Target(), a, 0, kLayerElementSprite);
}

}  // namespace builtins_layer_sprite_detail

using namespace builtins_layer_sprite_detail;

LAYER_BUILTIN(F_LayerSpriteGetId) {
    Real(r, -1);
    // Two arguments are needed, the layer and the element's name. The background version takes
    // only the layer, because it searches under the layer's own name.
    if (!CountIs("layer_sprite_get_id", argc, 2)) return;
    CLayer* l = LayerArg(Target(), a, 0);
    if (l == nullptr) return;
    CLayerElement* e = CLayerManager::FindElementInLayer(l, ZoGetString(a, 1));
    // An element of another kind under the same name leaves -1.
    if (e != nullptr && e->m_type == kLayerElementSprite) Real(r, e->m_id);
}

LAYER_BUILTIN(F_LayerSpriteExists) {
    Real(r, -1);
    if (!CountIs("layer_sprite_exists", argc, 2)) return;
    // From here 0 means that the sprite is not on this layer, and -1 is left for a wrong count
    // alone.
    Real(r, 0);
    CLayerElement* e = CLayerManager::FindElementInLayerByID(LayerArg(Target(), a, 0), ZoGetInt32(a, 1));
    if (e != nullptr && e->m_type == kLayerElementSprite) Real(r, 1);
}

LAYER_BUILTIN(F_LayerSpriteCreate) {
    Real(r, -1);
    if (!CountIs("layer_sprite_create", argc, 4)) return;
    CRoom* room = Target();
    CLayer* l = LayerArg(room, a, 0);
    if (l == nullptr) return DebugLine("layer_sprite_create() - could not find specified layer in current room\n");
    // Arguments 1 and 2 are read as floats and keep their fractions; argument 3 is read as a whole
    // number. layer_sprite_create("fx", 10.5, 20, 3) passes 10.5, 20 and 3. The returned value
    // becomes the answer.
    Real(r, Layer_CreateSprite(room, l, ZoGetFloat(a, 1), ZoGetFloat(a, 2), ZoGetInt32(a, 3)));
}

// No layer is asked for, as the id alone names the element in the target room. The answer stays -1
// after a removal too.
LAYER_BUILTIN(F_LayerSpriteDestroy) {
    Real(r, -1);
    if (!CountIs("layer_sprite_destroy", argc, 1)) return;
    CLayerManager::RemoveElement(Target(), ZoGetInt32(a, 0), true, false);
}

// The assignment runs only with two arguments and a sprite element found, so `assign` may use s
// and a[1] without further tests. The answer is -1 either way. In the getters below the fallback
// is 1 for the scales, -1 for the sprite and image index, and 0 for the rest, so a missing element
// reads as alpha 0 but scale 1.
#define SPRITE_SETTER(fn, name, assign)                               \
    LAYER_BUILTIN(fn) {                                               \
        if (CSpriteElement* s = Sprite(name, r, argc, a, 2, -1)) {   \
            assign;                                                   \
        }                                                             \
    }
// Changing the sprite replaces only the index; the image index, speed, scale and angle carry over
// to the new sprite. The image index is set separately and is read as a float, so 2.5 is not cut
// to 2 on the way in. Values are stored without a range check.
SPRITE_SETTER(F_LayerSpriteChange, "layer_sprite_change", s->m_spriteIndex = ZoGetInt32(a, 1))
SPRITE_SETTER(F_LayerSpriteIndex, "layer_sprite_index", s->m_imageIndex = ZoGetFloat(a, 1))
SPRITE_SETTER(F_LayerSpriteSpeed, "layer_sprite_speed", s->m_imageSpeed = ZoGetFloat(a, 1))
SPRITE_SETTER(F_LayerSpriteXscale, "layer_sprite_xscale", s->m_imageScaleX = ZoGetFloat(a, 1))
SPRITE_SETTER(F_LayerSpriteYscale, "layer_sprite_yscale", s->m_imageScaleY = ZoGetFloat(a, 1))
SPRITE_SETTER(F_LayerSpriteAngle, "layer_sprite_angle", s->m_imageAngle = ZoGetFloat(a, 1))
SPRITE_SETTER(F_LayerSpriteBlend, "layer_sprite_blend", s->m_imageBlend = static_cast<uint32_t>(ZoGetInt32(a, 1)))
SPRITE_SETTER(F_LayerSpriteAlpha, "layer_sprite_alpha", s->m_imageAlpha = ZoGetFloat(a, 1))
SPRITE_SETTER(F_LayerSpriteX, "layer_sprite_x", s->m_x = ZoGetFloat(a, 1))
SPRITE_SETTER(F_LayerSpriteY, "layer_sprite_y", s->m_y = ZoGetFloat(a, 1))
#undef SPRITE_SETTER

#define SPRITE_GETTER(fn, name, fallback, value)                            \
    LAYER_BUILTIN(fn) {                                                     \
        if (CSpriteElement* s = Sprite(name, r, argc, a, 1, fallback)) {   \
            Real(r, value);                                                 \
        }                                                                   \
    }
SPRITE_GETTER(F_LayerSpriteGetSprite, "layer_sprite_get_sprite", -1, s->m_spriteIndex)
SPRITE_GETTER(F_LayerSpriteGetIndex, "layer_sprite_get_index", -1, s->m_imageIndex)
SPRITE_GETTER(F_LayerSpriteGetSpeed, "layer_sprite_get_speed", 0, s->m_imageSpeed)
SPRITE_GETTER(F_LayerSpriteGetXscale, "layer_sprite_get_xscale", 1, s->m_imageScaleX)
SPRITE_GETTER(F_LayerSpriteGetYscale, "layer_sprite_get_yscale", 1, s->m_imageScaleY)
SPRITE_GETTER(F_LayerSpriteGetAngle, "layer_sprite_get_angle", 0, s->m_imageAngle)
SPRITE_GETTER(F_LayerSpriteGetBlend, "layer_sprite_get_blend", 0, s->m_imageBlend)
SPRITE_GETTER(F_LayerSpriteGetAlpha, "layer_sprite_get_alpha", 0, s->m_imageAlpha)
SPRITE_GETTER(F_LayerSpriteGetX, "layer_sprite_get_x", 0, s->m_x)
SPRITE_GETTER(F_LayerSpriteGetY, "layer_sprite_get_y", 0, s->m_y)
#undef SPRITE_GETTER
