// The particle type table: slots taken lowest-empty-first, never shrinking
// while the game runs; every operation ignores a bad id.
#include "motion/particle_types.h"

#include <memory>
#include <vector>

#include "motion/particle_effects.h"

namespace particle_types_detail {

// Stores particle types as heap records in a table indexed by id, with functions to create, look
// up, reset, change and release them. The setters all go through ParticleType_Get, do nothing for
// an id without a record, and store what they are given without clamping. Because particles read
// their type again by id, a change also reaches particles already alive.
std::vector<std::unique_ptr<CParticleType>> g_types;

}  // namespace particle_types_detail

using particle_types_detail::g_types;

CParticleType* ParticleType_Get(int32_t id) {
    // The sign test comes before the cast, which would turn -1 into a huge index.
    if (id < 0 || static_cast<size_t>(id) >= g_types.size()) return nullptr;
    return g_types[static_cast<size_t>(id)].get();
}

int32_t ParticleType_Create() {
    size_t slot = 0;
    while (slot < g_types.size() && g_types[slot] != nullptr) ++slot;
    // The table grows only when it has no gap: with slots 0 and 2 live the new type takes 1, with
    // 0 to 2 live it takes 3. Growth moves the pointers, not the records, so a CParticleType* held
    // elsewhere stays valid.
    if (slot == g_types.size()) g_types.emplace_back();
    g_types[slot] = std::make_unique<CParticleType>();
    return static_cast<int32_t>(slot);
}

bool ParticleType_Exists(int32_t id) { return ParticleType_Get(id) != nullptr; }

void ParticleType_Clear(int32_t id) {
    CParticleType* t = ParticleType_Get(id);
    if (t == nullptr) return;
    CParticleType fresh;
    fresh.additive = t->additive;
    // Indexes 3 to 5 are carried over and 0 to 2 return to 0xFFFFFF. Parameters 1, 2, 3, 4, 5, 6
    // thus become white, white, white, 4, 5, 6.
    for (int k = 3; k < 6; ++k) fresh.colourPar[k] = t->colourPar[k];
    *t = fresh;
}

void ParticleType_Destroy(int32_t id) {
    // Only the slot is emptied, so other ids do not shift. The next Create may hand this id out
    // again, and particles still holding it would then read the new type.
    if (ParticleType_Get(id) != nullptr) g_types[static_cast<size_t>(id)].reset();
}

void ParticleType_DestroyAll() {
    g_types.clear();
    g_types.shrink_to_fit();
    // With the table gone the effect types' ids name nothing, so they have to be made anew.
    Effect_ForgetTypes();
}

// Counts emptied slots too, so it is a bound for looping over ids, not the number of live types.
int32_t ParticleType_SlotCount() { return static_cast<int32_t>(g_types.size()); }

// Each setter writes only the fields it names.
#define ZV_PARTICLE_TYPE(id, ...)              \
    CParticleType* t = ParticleType_Get(id);   \
    if (t == nullptr) return;                  \
    __VA_ARGS__

void ParticleType_SetShape(int32_t id, int32_t shape) {
    // Choosing a shape drops the sprite, as -1 is the value of a type without one. SetSprite
    // leaves the shape as it was.
    ZV_PARTICLE_TYPE(id, t->shape = shape; t->sprite = -1;)
}

void ParticleType_SetSprite(int32_t id, int32_t sprite, bool animate, bool stretch, bool random) {
    ZV_PARTICLE_TYPE(id, t->sprite = sprite; t->animate = animate; t->stretch = stretch; t->randomFrame = random;)
}

void ParticleType_SetSize(int32_t id, float min, float max, float incr, float wiggle) {
    ZV_PARTICLE_TYPE(id, t->sizeMin = min; t->sizeMax = max; t->sizeIncr = incr; t->sizeWiggle = wiggle;)
}

void ParticleType_SetScale(int32_t id, float xScale, float yScale) {
    ZV_PARTICLE_TYPE(id, t->xScale = xScale; t->yScale = yScale;)
}

void ParticleType_SetLife(int32_t id, int32_t min, int32_t max) {
    ZV_PARTICLE_TYPE(id, t->lifeMin = min; t->lifeMax = max;)
}

void ParticleType_SetStep(int32_t id, int32_t number, int32_t type) {
    ZV_PARTICLE_TYPE(id, t->stepNumber = number; t->stepType = type;)
}

void ParticleType_SetDeath(int32_t id, int32_t number, int32_t type) {
    ZV_PARTICLE_TYPE(id, t->deathNumber = number; t->deathType = type;)
}

void ParticleType_SetSpeed(int32_t id, float min, float max, float incr, float wiggle) {
    ZV_PARTICLE_TYPE(id, t->speedMin = min; t->speedMax = max; t->speedIncr = incr; t->speedWiggle = wiggle;)
}

void ParticleType_SetDirection(int32_t id, float min, float max, float incr, float wiggle) {
    ZV_PARTICLE_TYPE(id, t->dirMin = min; t->dirMax = max; t->dirIncr = incr; t->dirWiggle = wiggle;)
}

void ParticleType_SetOrientation(int32_t id, float min, float max, float incr, float wiggle, bool relative) {
    ZV_PARTICLE_TYPE(id, t->angMin = min; t->angMax = max; t->angIncr = incr; t->angWiggle = wiggle;
                     t->angRelative = relative;)
}

void ParticleType_SetGravity(int32_t id, float amount, float direction) {
    ZV_PARTICLE_TYPE(id, t->gravAmount = amount; t->gravDir = direction;)
}

void ParticleType_SetColor1(int32_t id, int32_t c1) {
    // Only the first parameter is written; the other five keep what earlier calls left there.
    ZV_PARTICLE_TYPE(id, t->colourMode = PT_COLOUR_ONE; t->colourPar[0] = c1;)
}

void ParticleType_SetColor2(int32_t id, int32_t c1, int32_t c2) {
    ZV_PARTICLE_TYPE(id, t->colourMode = PT_COLOUR_TWO; t->colourPar[0] = c1; t->colourPar[1] = c2;)
}

void ParticleType_SetColor3(int32_t id, int32_t c1, int32_t c2, int32_t c3) {
    ZV_PARTICLE_TYPE(id, t->colourMode = PT_COLOUR_THREE; t->colourPar[0] = c1; t->colourPar[1] = c2;
                     t->colourPar[2] = c3;)
}

void ParticleType_SetColorMix(int32_t id, int32_t c1, int32_t c2) {
    // Uses the same two parameters as SetColor2, so only the mode tells the two apart.
    ZV_PARTICLE_TYPE(id, t->colourMode = PT_COLOUR_MIX; t->colourPar[0] = c1; t->colourPar[1] = c2;)
}

void ParticleType_SetColorRGB(int32_t id, int32_t rmin, int32_t rmax, int32_t gmin, int32_t gmax, int32_t bmin,
                              int32_t bmax) {
    // The bounds are stored in pairs, minimum at the even index and maximum after it: red at 0 and
    // 1, green at 2 and 3, blue at 4 and 5.
    ZV_PARTICLE_TYPE(id, t->colourMode = PT_COLOUR_RGB; const int32_t v[6] = {rmin, rmax, gmin, gmax, bmin, bmax};
                     for (int k = 0; k < 6; ++k) t->colourPar[k] = v[k];)
}

void ParticleType_SetColorHSV(int32_t id, int32_t hmin, int32_t hmax, int32_t smin, int32_t smax, int32_t vmin,
                              int32_t vmax) {
    // Shares the six parameters with the RGB mode in the same pair order, so each call overwrites
    // the other's bounds.
    ZV_PARTICLE_TYPE(id, t->colourMode = PT_COLOUR_HSV; const int32_t v[6] = {hmin, hmax, smin, smax, vmin, vmax};
                     for (int k = 0; k < 6; ++k) t->colourPar[k] = v[k];)
}

void ParticleType_SetAlpha1(int32_t id, float a) { ZV_PARTICLE_TYPE(id, t->alpha1 = t->alpha2 = t->alpha3 = a;) }

void ParticleType_SetAlpha2(int32_t id, float a1, float a2) {
    // The middle alpha is the mean of the ends, so the three values lie on a straight line: 1 and
    // 0 give 1, 0.5, 0.
    ZV_PARTICLE_TYPE(id, t->alpha1 = a1; t->alpha2 = (a1 + a2) * 0.5f; t->alpha3 = a2;)
}

void ParticleType_SetAlpha3(int32_t id, float a1, float a2, float a3) {
    ZV_PARTICLE_TYPE(id, t->alpha1 = a1; t->alpha2 = a2; t->alpha3 = a3;)
}

// This flag survives ParticleType_Clear, so turning it off on a live type takes a call here.
void ParticleType_SetBlend(int32_t id, bool additive) { ZV_PARTICLE_TYPE(id, t->additive = additive;) }

#undef ZV_PARTICLE_TYPE
