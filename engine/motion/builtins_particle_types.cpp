// The part_type_* built-ins: arguments read, the type operation called.
#include "motion/builtins_particle.h"
#include "motion/particle_types.h"
#include "script/vm/arguments.h"
#include "script/vm/builtin_functions.h"

namespace builtins_particle_types_detail {

using Args = RValue*;

// These repeat the helpers of the particle built-ins with the same signatures. They have external
// linkage, so it is the separate detail namespace that keeps the two sets from clashing when the
// program is linked.
int32_t I(Args a, int32_t k) { return ZoGetInt32(a, k); }
float F(Args a, int32_t k) { return ZoGetFloat(a, k); }
bool B(Args a, int32_t k) { return ZoGetBool(a, k); }

// Makes a built-in that only performs the call and leaves its result unwritten. The call text
// refers to the argument array as a, so the parameter has to keep that name.
#define ZV_PART_TYPE(Name, call) \
    void Name(RValue*, CInstance*, CInstance*, int32_t, RValue* a) { call; }

// The id returned here is what the other part_type built-ins expect as argument 0. This function
// and F_PartTypeExists are the only two here that write a result.
void F_PartTypeCreate(RValue* result, CInstance*, CInstance*, int32_t, RValue*) {
    RValue_SetReal(result, ParticleType_Create());
}

void F_PartTypeExists(RValue* result, CInstance*, CInstance*, int32_t, RValue* a) {
    // The yes or no becomes 1.0 or 0.0 because the result is stored as a real.
    RValue_SetReal(result, ParticleType_Exists(I(a, 0)) ? 1.0 : 0.0);
}

ZV_PART_TYPE(F_PartTypeDestroy, ParticleType_Destroy(I(a, 0)))
ZV_PART_TYPE(F_PartTypeClear, ParticleType_Clear(I(a, 0)))
ZV_PART_TYPE(F_PartTypeShape, ParticleType_SetShape(I(a, 0), I(a, 1)))
ZV_PART_TYPE(F_PartTypeSprite, ParticleType_SetSprite(I(a, 0), I(a, 1), B(a, 2), B(a, 3), B(a, 4)))
ZV_PART_TYPE(F_PartTypeSize, ParticleType_SetSize(I(a, 0), F(a, 1), F(a, 2), F(a, 3), F(a, 4)))
ZV_PART_TYPE(F_PartTypeScale, ParticleType_SetScale(I(a, 0), F(a, 1), F(a, 2)))
ZV_PART_TYPE(F_PartTypeLife, ParticleType_SetLife(I(a, 0), I(a, 1), I(a, 2)))
ZV_PART_TYPE(F_PartTypeStep, ParticleType_SetStep(I(a, 0), I(a, 1), I(a, 2)))
ZV_PART_TYPE(F_PartTypeDeath, ParticleType_SetDeath(I(a, 0), I(a, 1), I(a, 2)))
ZV_PART_TYPE(F_PartTypeSpeed, ParticleType_SetSpeed(I(a, 0), F(a, 1), F(a, 2), F(a, 3), F(a, 4)))
ZV_PART_TYPE(F_PartTypeDirection, ParticleType_SetDirection(I(a, 0), F(a, 1), F(a, 2), F(a, 3), F(a, 4)))
ZV_PART_TYPE(F_PartTypeOrientation,
             ParticleType_SetOrientation(I(a, 0), F(a, 1), F(a, 2), F(a, 3), F(a, 4), B(a, 5)))
ZV_PART_TYPE(F_PartTypeGravity, ParticleType_SetGravity(I(a, 0), F(a, 1), F(a, 2)))
ZV_PART_TYPE(F_PartTypeColorMix, ParticleType_SetColorMix(I(a, 0), I(a, 1), I(a, 2)))
ZV_PART_TYPE(F_PartTypeColorRGB,
             ParticleType_SetColorRGB(I(a, 0), I(a, 1), I(a, 2), I(a, 3), I(a, 4), I(a, 5), I(a, 6)))
ZV_PART_TYPE(F_PartTypeColorHSV,
             ParticleType_SetColorHSV(I(a, 0), I(a, 1), I(a, 2), I(a, 3), I(a, 4), I(a, 5), I(a, 6)))
ZV_PART_TYPE(F_PartTypeColor1, ParticleType_SetColor1(I(a, 0), I(a, 1)))
ZV_PART_TYPE(F_PartTypeColor2, ParticleType_SetColor2(I(a, 0), I(a, 1), I(a, 2)))
ZV_PART_TYPE(F_PartTypeColor3, ParticleType_SetColor3(I(a, 0), I(a, 1), I(a, 2), I(a, 3)))
ZV_PART_TYPE(F_PartTypeAlpha1, ParticleType_SetAlpha1(I(a, 0), F(a, 1)))
ZV_PART_TYPE(F_PartTypeAlpha2, ParticleType_SetAlpha2(I(a, 0), F(a, 1), F(a, 2)))
ZV_PART_TYPE(F_PartTypeAlpha3, ParticleType_SetAlpha3(I(a, 0), F(a, 1), F(a, 2), F(a, 3)))
ZV_PART_TYPE(F_PartTypeBlend, ParticleType_SetBlend(I(a, 0), B(a, 1)))

#undef ZV_PART_TYPE

}  // namespace builtins_particle_types_detail

// InitParticleFunctions calls this before adding its own tables. It depends on nothing set up
// there, as the rows below are constant.
void InitParticleTypeFunctions() {
    using namespace builtins_particle_types_detail;
    // Several names lead to one function. The color and colour spellings are paired,
    // part_type_color and part_type_colour are the three-colour form, and part_type_alpha is the
    // three-alpha form. For example, part_type_color(t, c1, c2, c3) ends in
    // ParticleType_SetColor3(t, c1, c2, c3). When an alias is added its count must match its
    // twin's, and the count is one more than the highest index read: the orientation function
    // reads up to a[5], so its row says 6.
    static const BuiltinRegistration rows[] = {
        {"part_type_create", F_PartTypeCreate, 0, 1},
        {"part_type_destroy", F_PartTypeDestroy, 1, 1},
        {"part_type_exists", F_PartTypeExists, 1, 1},
        {"part_type_clear", F_PartTypeClear, 1, 1},
        {"part_type_shape", F_PartTypeShape, 2, 1},
        {"part_type_sprite", F_PartTypeSprite, 5, 1},
        {"part_type_size", F_PartTypeSize, 5, 1},
        {"part_type_scale", F_PartTypeScale, 3, 1},
        {"part_type_life", F_PartTypeLife, 3, 1},
        {"part_type_step", F_PartTypeStep, 3, 1},
        {"part_type_death", F_PartTypeDeath, 3, 1},
        {"part_type_speed", F_PartTypeSpeed, 5, 1},
        {"part_type_direction", F_PartTypeDirection, 5, 1},
        {"part_type_orientation", F_PartTypeOrientation, 6, 1},
        {"part_type_gravity", F_PartTypeGravity, 3, 1},
        {"part_type_color_mix", F_PartTypeColorMix, 3, 1},
        {"part_type_colour_mix", F_PartTypeColorMix, 3, 1},
        {"part_type_color_rgb", F_PartTypeColorRGB, 7, 1},
        {"part_type_colour_rgb", F_PartTypeColorRGB, 7, 1},
        {"part_type_color_hsv", F_PartTypeColorHSV, 7, 1},
        {"part_type_colour_hsv", F_PartTypeColorHSV, 7, 1},
        {"part_type_color1", F_PartTypeColor1, 2, 1},
        {"part_type_colour1", F_PartTypeColor1, 2, 1},
        {"part_type_color2", F_PartTypeColor2, 3, 1},
        {"part_type_colour2", F_PartTypeColor2, 3, 1},
        {"part_type_color3", F_PartTypeColor3, 4, 1},
        {"part_type_colour3", F_PartTypeColor3, 4, 1},
        {"part_type_color", F_PartTypeColor3, 4, 1},
        {"part_type_colour", F_PartTypeColor3, 4, 1},
        {"part_type_alpha1", F_PartTypeAlpha1, 2, 1},
        {"part_type_alpha2", F_PartTypeAlpha2, 3, 1},
        {"part_type_alpha3", F_PartTypeAlpha3, 4, 1},
        {"part_type_alpha", F_PartTypeAlpha3, 4, 1},
        {"part_type_blend", F_PartTypeBlend, 2, 1},
    };
    // The row count is worked out from the array itself, so a new row needs no other change.
    Function_AddTable(rows, static_cast<int32_t>(sizeof rows / sizeof rows[0]));
}
