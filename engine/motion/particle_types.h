// Particle types: reusable descriptions of how particles look, move, change
// and spawn, kept in one runner-wide table by id. Particles keep the id of
// their type and read the type again every step and every draw.
#pragma once
#include <cstdint>

struct CParticleType {
    int32_t sprite = -1;
    bool animate = true;
    bool stretch = false;
    bool randomFrame = false;
    int32_t shape = 0;
    float sizeMin = 1, sizeMax = 1, sizeIncr = 0, sizeWiggle = 0;
    float xScale = 1, yScale = 1;
    int32_t lifeMin = 100, lifeMax = 100;
    int32_t deathType = 0, deathNumber = 0;
    int32_t stepType = 0, stepNumber = 0;
    float speedMin = 0, speedMax = 0, speedIncr = 0, speedWiggle = 0;
    float dirMin = 0, dirMax = 0, dirIncr = 0, dirWiggle = 0;
    float gravAmount = 0, gravDir = 270;
    float angMin = 0, angMax = 0, angIncr = 0, angWiggle = 0;
    bool angRelative = false;
    int32_t colourMode = 0;
    int32_t colourPar[6] = {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0, 0, 0};
    float alpha1 = 1, alpha2 = 1, alpha3 = 1;
    bool additive = false;
};

// Colour modes.
enum ParticleColourMode : int32_t {
    PT_COLOUR_ONE = 0,
    PT_COLOUR_TWO = 1,
    PT_COLOUR_THREE = 2,
    PT_COLOUR_RGB = 3,
    PT_COLOUR_HSV = 4,
    PT_COLOUR_MIX = 5,
};

constexpr int32_t PT_SHAPE_COUNT = 14;

// The record of a live type, or null for a bad id (negative, past the table,
// or an empty slot).
CParticleType* ParticleType_Get(int32_t id);

int32_t ParticleType_Create();
bool ParticleType_Exists(int32_t id);
// Back to the defaults, keeping the additive flag and colour parameters 4 to 6.
void ParticleType_Clear(int32_t id);
void ParticleType_Destroy(int32_t id);
// Releases every type and the table; the effect types count as not made.
void ParticleType_DestroyAll();
// Slots ever used.
int32_t ParticleType_SlotCount();

void ParticleType_SetShape(int32_t id, int32_t shape);
void ParticleType_SetSprite(int32_t id, int32_t sprite, bool animate, bool stretch, bool random);
void ParticleType_SetSize(int32_t id, float min, float max, float incr, float wiggle);
void ParticleType_SetScale(int32_t id, float xScale, float yScale);
void ParticleType_SetLife(int32_t id, int32_t min, int32_t max);
void ParticleType_SetStep(int32_t id, int32_t number, int32_t type);
void ParticleType_SetDeath(int32_t id, int32_t number, int32_t type);
void ParticleType_SetSpeed(int32_t id, float min, float max, float incr, float wiggle);
void ParticleType_SetDirection(int32_t id, float min, float max, float incr, float wiggle);
void ParticleType_SetOrientation(int32_t id, float min, float max, float incr, float wiggle, bool relative);
void ParticleType_SetGravity(int32_t id, float amount, float direction);
void ParticleType_SetColor1(int32_t id, int32_t c1);
void ParticleType_SetColor2(int32_t id, int32_t c1, int32_t c2);
void ParticleType_SetColor3(int32_t id, int32_t c1, int32_t c2, int32_t c3);
void ParticleType_SetColorMix(int32_t id, int32_t c1, int32_t c2);
void ParticleType_SetColorRGB(int32_t id, int32_t rmin, int32_t rmax, int32_t gmin, int32_t gmax, int32_t bmin,
                              int32_t bmax);
void ParticleType_SetColorHSV(int32_t id, int32_t hmin, int32_t hmax, int32_t smin, int32_t smax, int32_t vmin,
                              int32_t vmax);
void ParticleType_SetAlpha1(int32_t id, float a);
void ParticleType_SetAlpha2(int32_t id, float a1, float a2);
void ParticleType_SetAlpha3(int32_t id, float a1, float a2, float a3);
void ParticleType_SetBlend(int32_t id, bool additive);
