// The twelve built-in effect kinds as recipes over their own particle types.
#include "motion/particle_effects.h"

#include <cmath>

#include "base/random.h"
#include "gamedata/general_info.h"
#include "motion/particle_room_hooks.h"
#include "motion/particle_system.h"
#include "motion/particle_types.h"

namespace particle_effects_detail {

// The two systems that hold all effect particles; -1 until Effect_Prepare makes them.
int32_t g_below = -1, g_above = -1;
// Type ids are trusted on this flag alone, without asking whether the types still exist, so
// Effect_ForgetTypes must be called once they are gone.
bool g_typesMade = false;

// Type ids in creation order.
struct Types {
    // Stored in pairs: size s uses entries 2 * s and 2 * s + 1, so large (2) has 4 and 5.
    int32_t explosion[6];   // first and second of small, medium, large
    int32_t ring[3], ellipse[3], firework[3], smoke[3], smokeUp[3], star[3], spark[3], flare[3], cloud[3];
    int32_t rain, snow;
} g_t;

// Maps any size to an index of the three-entry tables: 0 is small, 2 is large, and everything
// else, such as -1 or 7, is medium.
int32_t Pick(int32_t size) { return size == 0 ? 0 : (size == 2 ? 2 : 1); }

// Lifetime n scaled by the time factor, ties to even.
int32_t LifeTimes(float n, float f) { return static_cast<int32_t>(std::nearbyint(n * (1.0f / f))); }
int32_t LifeOver(float n, float f) { return static_cast<int32_t>(std::nearbyint(n / f)); }

// Only creates the types. Each recipe sets its own type's properties on every call, because they
// depend on the current time factor.
void MakeTypes() {
    auto make = [](int32_t* ids, int n) {
        for (int k = 0; k < n; ++k) ids[k] = ParticleType_Create();
    };
    make(g_t.explosion, 6);
    make(g_t.ring, 3);
    make(g_t.ellipse, 3);
    make(g_t.firework, 3);
    make(g_t.smoke, 3);
    make(g_t.smokeUp, 3);
    make(g_t.star, 3);
    make(g_t.spark, 3);
    make(g_t.flare, 3);
    make(g_t.cloud, 3);
    g_t.rain = ParticleType_Create();
    g_t.snow = ParticleType_Create();
}

void Explosion(int32_t ps, int32_t s, int32_t colour, float x, float y, float f) {
    static const float kSize[3] = {0.1f, 0.3f, 0.4f}, kSizeIncr[3] = {0.05f, 0.1f, 0.2f};
    static const float kSpeed[3] = {2, 4, 7}, kSpeedIncr[3] = {-0.1f, -0.18f, -0.2f};
    static const float kLifeMin[3] = {10, 12, 15}, kLifeMax[3] = {15, 17, 20};
    static const float kSecondIncr[3] = {0.1f, 0.2f, 0.4f};
    const int32_t a = g_t.explosion[2 * s], b = g_t.explosion[2 * s + 1];
    ParticleType_SetShape(a, 10);
    ParticleType_SetSize(a, kSize[s], kSize[s], kSizeIncr[s] * f, 0);
    ParticleType_SetSpeed(a, kSpeed[s] * f, kSpeed[s] * f, kSpeedIncr[s] * f, 0);
    ParticleType_SetDirection(a, 0, 360, 0, 0);
    ParticleType_SetOrientation(a, 0, 360, 0, 0, false);
    ParticleType_SetAlpha2(a, 0.6f, 0);
    ParticleType_SetLife(a, LifeTimes(kLifeMin[s], f), LifeTimes(kLifeMax[s], f));
    Particles_CreateColour(ps, a, colour, 20, x, y);
    ParticleType_SetShape(b, 10);
    ParticleType_SetSize(b, kSize[s], kSize[s], kSecondIncr[s] * f, 0);
    ParticleType_SetOrientation(b, 0, 360, 0, 0, false);
    ParticleType_SetAlpha2(b, 0.8f, 0);
    // The single puff gets the longest lifetime of the burst as both minimum and maximum, so it
    // does not end before the flying particles.
    ParticleType_SetLife(b, LifeTimes(kLifeMax[s], f), LifeTimes(kLifeMax[s], f));
    Particles_CreateColour(ps, b, 0, 1, x, y);
}

// One particle starts at size 0 and grows until it dies. A small ring at factor 1 grows 0.15 a
// step for 10 to 12 steps, reaching about 1.5 to 1.8.
void RingOrEllipse(bool ellipse, int32_t ps, int32_t s, int32_t colour, float x, float y, float f) {
    static const float kRing[3] = {0.15f, 0.25f, 0.4f}, kEllipse[3] = {0.2f, 0.35f, 0.6f};
    static const float kLifeMin[3] = {10, 13, 18}, kLifeMax[3] = {12, 15, 20};
    const int32_t t = ellipse ? g_t.ellipse[s] : g_t.ring[s];
    ParticleType_SetShape(t, 6);
    ParticleType_SetSize(t, 0, 0, (ellipse ? kEllipse[s] : kRing[s]) * f, 0);
    ParticleType_SetAlpha2(t, 1, 0);
    ParticleType_SetLife(t, LifeTimes(kLifeMin[s], f), LifeTimes(kLifeMax[s], f));
    // Drawing reads the scale from the type, not the particle, so the ellipse needs types of its
    // own; sharing them would flatten living rings as well.
    if (ellipse) ParticleType_SetScale(t, 1, 0.5f);
    Particles_CreateColour(ps, t, colour, 1, x, y);
}

void Firework(int32_t ps, int32_t s, int32_t colour, float x, float y, float f) {
    static const float kSpeedMax[3] = {3, 6, 8}, kLifeMin[3] = {15, 20, 30}, kLifeMax[3] = {25, 30, 40};
    static const float kGravity[3] = {0.1f, 0.15f, 0.17f};
    static const int32_t kCount[3] = {75, 150, 250};
    const int32_t t = g_t.firework[1];
    ParticleType_SetShape(t, 8);
    ParticleType_SetSize(t, 0.1f, 0.2f, 0, 0);
    ParticleType_SetSpeed(t, 0.5f * f, kSpeedMax[s] * f, 0, 0);
    ParticleType_SetDirection(t, 0, 360, 0, 0);
    ParticleType_SetAlpha2(t, 1, 0.4f);
    ParticleType_SetLife(t, LifeTimes(kLifeMin[s], f), LifeTimes(kLifeMax[s], f));
    // The pull along 270 degrees, opposite to the 90 used for rising smoke, makes the sparks sink
    // after the burst.
    ParticleType_SetGravity(t, kGravity[s] * f, 270);
    Particles_CreateColour(ps, t, colour, kCount[s], x, y);
}

void Smoke(bool up, int32_t ps, int32_t s, int32_t colour, float x, float y, float f) {
    static const float kSizeMin[3] = {0.2f, 0.4f, 0.4f}, kSizeMax[3] = {0.4f, 0.7f, 1.0f};
    static const float kLife[3] = {25, 30, 50}, kSpeedMin[3] = {3, 5, 6}, kSpeedMax[3] = {4, 6, 7};
    static const int32_t kCount[3] = {6, 11, 16}, kSpread[3] = {10, 30, 60};
    const int32_t t = up ? g_t.smokeUp[s] : g_t.smoke[s];
    ParticleType_SetShape(t, 10);
    ParticleType_SetSize(t, kSizeMin[s], kSizeMax[s], -0.01f * f, 0);
    ParticleType_SetAlpha2(t, 0.4f, 0);
    ParticleType_SetLife(t, LifeOver(kLife[s], f), LifeOver(kLife[s], f));
    // Both kinds share everything but this motion; plain smoke gets no speed and stays where it is
    // created.
    if (up) {
        ParticleType_SetSpeed(t, kSpeedMin[s] * f, kSpeedMax[s] * f, 0, 0);
        ParticleType_SetDirection(t, 90, 90, 0, 0);
    }
    const int32_t spread = kSpread[s];
    for (int32_t k = 0; k < kCount[s]; ++k) {
        // The random offset is shifted back by half the spread to centre the puffs on the point: a
        // spread of 10 starts from x - 5. Each axis draws its own number, x first, so reordering
        // these lines changes the pattern for a given seed.
        const float px = x - static_cast<float>(spread) / 2 + static_cast<float>(Random_Int(spread));
        const float py = y - static_cast<float>(spread) / 2 + static_cast<float>(Random_Int(spread));
        Particles_CreateColour(ps, t, colour, 1, px, py);
    }
}

void StarSparkFlare(int32_t kind, int32_t ps, int32_t s, int32_t colour, float x, float y, float f) {
    // Size and shrink rate fit the lifetimes below, so a particle reaches zero as it dies: 0.75 -
    // 0.03 * 25 = 0 for medium. With f at 0.5 the rate halves and the life doubles, which keeps
    // this true.
    static const float kSize[3] = {0.4f, 0.75f, 1.2f}, kSizeIncr[3] = {-0.02f, -0.03f, -0.04f};
    static const float kLife[3] = {20, 25, 30};
    const int32_t t = kind == EF_STAR ? g_t.star[s] : (kind == EF_SPARK ? g_t.spark[s] : g_t.flare[s]);
    ParticleType_SetShape(t, kind == EF_STAR ? 4 : (kind == EF_SPARK ? 9 : 8));
    // The small star's range is given in reverse: its particles start at 0.4.
    const float sizeMax = (kind == EF_STAR && s == 0) ? 0.3f : kSize[s];
    ParticleType_SetSize(t, kSize[s], sizeMax, kSizeIncr[s] * f, 0);
    ParticleType_SetOrientation(t, 0, 360, 0, 0, false);
    ParticleType_SetLife(t, LifeOver(kLife[s], f), LifeOver(kLife[s], f));
    Particles_CreateColour(ps, t, colour, 1, x, y);
}

void Cloud(int32_t ps, int32_t s, int32_t colour, float x, float y, float f) {
    static const float kSize[3] = {2, 4, 8};
    const int32_t t = g_t.cloud[s];
    ParticleType_SetShape(t, 10);
    ParticleType_SetScale(t, 1, 0.5f);
    // Three alpha values let the cloud fade in from nothing to 0.3 and out again over its life.
    ParticleType_SetAlpha3(t, 0, 0.3f, 0);
    ParticleType_SetLife(t, LifeOver(100, f), LifeOver(100, f));
    ParticleType_SetSize(t, kSize[s], kSize[s], 0, 0);
    Particles_CreateColour(ps, t, colour, 1, x, y);
}

// Takes no position: drops are spread over the room's width, a few per call, so steady rain needs
// repeated calls.
void Rain(int32_t ps, int32_t s, int32_t colour, float f) {
    static const int32_t kCount[3] = {2, 5, 9};
    const float W = static_cast<float>(g_ParticleRoomHooks.roomWidth());
    const float H = static_cast<float>(g_ParticleRoomHooks.roomHeight());
    const int32_t t = g_t.rain;
    ParticleType_SetShape(t, 3);
    ParticleType_SetSize(t, 0.2f, 0.3f, 0, 0);
    // The relative flag adds the direction when drawing, so the line shape lies along its path.
    ParticleType_SetOrientation(t, 0, 0, 0, 0, true);
    ParticleType_SetSpeed(t, 7 * f, 7 * f, 0, 0);
    ParticleType_SetDirection(t, 260, 260, 0, 0);
    ParticleType_SetAlpha1(t, 0.4f);
    // The lifetime follows the room height so that drops can cross it: a height of 480 at factor 1
    // gives 96 steps, and 96 * 7 = 672 pixels of travel.
    const int32_t life = LifeOver(H * 0.2f, f);
    ParticleType_SetLife(t, life, life);
    for (int32_t k = 0; k < kCount[s]; ++k) {
        // Drops start up to a fifth beyond the right edge, because a direction of 260 drifts left
        // while falling. The start height of -30 to -10 keeps their appearance above the room.
        const float px = W * static_cast<float>(Random_Real(1.0) * 1.2);
        const float py = static_cast<float>(Random_Real(20.0) - 30.0);
        Particles_CreateColour(ps, t, colour, 1, px, py);
    }
}

void Snow(int32_t ps, int32_t s, int32_t colour, float f) {
    static const int32_t kCount[3] = {1, 3, 7};
    const float W = static_cast<float>(g_ParticleRoomHooks.roomWidth());
    const float H = static_cast<float>(g_ParticleRoomHooks.roomHeight());
    const int32_t t = g_t.snow;
    ParticleType_SetShape(t, 13);
    ParticleType_SetSize(t, 0.1f, 0.25f, 0, 0);
    ParticleType_SetOrientation(t, 0, 360, 0, 0, false);
    ParticleType_SetSpeed(t, 2.5f * f, 3 * f, 0, 0);
    ParticleType_SetDirection(t, 240, 300, 0, 20);
    ParticleType_SetAlpha1(t, 0.6f);
    // The minimum in float32, the maximum in double precision.
    const int32_t lifeMin = static_cast<int32_t>(std::nearbyint(H * 0.5f / f));
    const int32_t lifeMax = static_cast<int32_t>(std::nearbyint(static_cast<double>(H) * 0.5 / static_cast<double>(f)));
    ParticleType_SetLife(t, lifeMin, lifeMax);
    for (int32_t k = 0; k < kCount[s]; ++k) {
        // Flakes drift to both sides, so the start range reaches past both edges: a width of 640
        // gives -60 to 708.
        const float px = W * static_cast<float>(Random_Real(1.0) * 1.2) - 60;
        const float py = static_cast<float>(Random_Real(20.0) - 30.0);
        Particles_CreateColour(ps, t, colour, 1, px, py);
    }
}

}  // namespace particle_effects_detail

using namespace particle_effects_detail;

// Scales the recipes, written for 30 steps a second, to the actual speed. Speeds or measured rates
// below 31 leave them unscaled.
float Effect_TimeFactor() {
    const ParticleRoomHooks& h = g_ParticleRoomHooks;
    const float s = g_GeneralInfo.newFormat ? static_cast<float>(static_cast<int32_t>(h.gameSpeed()))
                                            : static_cast<float>(h.roomSpeed());
    const float r = static_cast<float>(h.measuredFps());
    if (s < 31 || r < 31) return 1.0f;
    // When the game runs well behind its set speed, the measured rate counts instead. Set 60 and
    // measured 60 give 30 / 60 = 0.5; set 60 and measured 40 have a ratio of 1.5 and give 30 / 40
    // = 0.75.
    return s / r >= 1.2f ? 30.0f / r : 30.0f / s;
}

// Can be called repeatedly: it makes only what is absent, and replaces a system that was destroyed
// elsewhere.
void Effect_Prepare() {
    const bool layers = g_GeneralInfo.newFormat;
    if (!ParticleSystem_Exists(g_below)) {
        g_below = ParticleSystem_Create(-1, true);
        // Larger depths are drawn first, so this system ends up behind the other one. The depth
        // range depends on whether the game uses the new format.
        ParticleSystem_SetDepth(g_below, layers ? 50.0f : 100000.0f);
    }
    if (!ParticleSystem_Exists(g_above)) {
        g_above = ParticleSystem_Create(-1, true);
        ParticleSystem_SetDepth(g_above, layers ? -15000.0f : -100000.0f);
    }
    if (!g_typesMade) {
        MakeTypes();
        g_typesMade = true;
    }
}

void Effect_Create(bool below, int32_t kind, int32_t size, int32_t colour, float x, float y) {
    // Must come before the system ids are read below, as it may replace them. It runs even for an
    // unknown kind, which then creates no particles.
    Effect_Prepare();
    if (kind < EF_EXPLOSION || kind > EF_SNOW) return;
    const int32_t ps = below ? g_below : g_above;
    const int32_t s = Pick(size);
    const float f = Effect_TimeFactor();
    switch (kind) {
        case EF_EXPLOSION: Explosion(ps, s, colour, x, y, f); break;
        case EF_RING: RingOrEllipse(false, ps, s, colour, x, y, f); break;
        case EF_ELLIPSE: RingOrEllipse(true, ps, s, colour, x, y, f); break;
        case EF_FIREWORK: Firework(ps, s, colour, x, y, f); break;
        case EF_SMOKE: Smoke(false, ps, s, colour, x, y, f); break;
        case EF_SMOKEUP: Smoke(true, ps, s, colour, x, y, f); break;
        case EF_STAR:
        case EF_SPARK:
        case EF_FLARE: StarSparkFlare(kind, ps, s, colour, x, y, f); break;
        case EF_CLOUD: Cloud(ps, s, colour, x, y, f); break;
        case EF_RAIN: Rain(ps, s, colour, f); break;
        // The range check above leaves only snow for this branch.
        default: Snow(ps, s, colour, f); break;
    }
}

// Clears the particles but keeps the stored ids and the types, so the next effect reuses them.
void Effect_Clear() {
    Particles_Clear(g_below);
    Particles_Clear(g_above);
}

// Destroys nothing; it only makes the next Effect_Prepare create a fresh set of types.
void Effect_ForgetTypes() { g_typesMade = false; }

// Likewise drops just the ids, so both systems are made anew on the next effect.
void Effect_ForgetSystems() { g_below = g_above = -1; }

int32_t Effect_BelowSystem() { return g_below; }
int32_t Effect_AboveSystem() { return g_above; }
