// Particles and emitters: creating particles from their type (random draws
// in a fixed order, so one seed gives one result), bursts and streams over
// an emitter's region, and one simulation step of a system.
#include <algorithm>
#include <cmath>

#include "base/colour.h"
#include "base/console.h"
#include "base/random.h"
#include "motion/particle_maths.h"
#include "motion/particle_system.h"
#include "motion/particle_types.h"
#include "script/vm/runtime_error.h"

namespace particle_simulation_detail {


// min + (max - min) x a draw when max is above min, else min with no draw.
float RangeDraw(float min, float max) {
    // The sum is done in double and narrowed once. As an empty or reversed range uses no draw,
    // opening up a range in a type shifts the random results that follow.
    if (max - min > 0) return static_cast<float>(min + (static_cast<double>(max) - min) * Random_Real(1.0));
    return min;
}

int32_t ChannelDraw(int32_t lo, int32_t hi) {
    const float v = RangeDraw(static_cast<float>(static_cast<uint32_t>(lo)), static_cast<float>(static_cast<uint32_t>(hi)));
    return static_cast<int32_t>(static_cast<int64_t>(v) & 0xFF);
}

void BirthColour(CParticle& p, const CParticleType& t) {
    switch (t.colourMode) {
        case PT_COLOUR_RGB: {
            const int32_t r = ChannelDraw(t.colourPar[0], t.colourPar[1]);
            const int32_t g = ChannelDraw(t.colourPar[2], t.colourPar[3]);
            const int32_t b = ChannelDraw(t.colourPar[4], t.colourPar[5]);
            // Red sits in the low byte: r 255, g 128, b 0 gives 255 + 32768 = 33023.
            p.colour = r + g * 256 + b * 65536;
            break;
        }
        case PT_COLOUR_HSV: {
            uint8_t hsv[3];
            hsv[0] = static_cast<uint8_t>(ChannelDraw(t.colourPar[0], t.colourPar[1]));
            hsv[1] = static_cast<uint8_t>(ChannelDraw(t.colourPar[2], t.colourPar[3]));
            hsv[2] = static_cast<uint8_t>(ChannelDraw(t.colourPar[4], t.colourPar[5]));
            p.colour = static_cast<int32_t>(Colour_FromHSV(hsv));
            break;
        }
        case PT_COLOUR_MIX:
            p.colour = static_cast<int32_t>(Colour_Merge(static_cast<uint32_t>(t.colourPar[0]),
                                                         static_cast<uint32_t>(t.colourPar[1]),
                                                         static_cast<float>(Random_Real(1.0))));
            break;
        // The two- and three-colour modes also land here: they are born with their first colour,
        // and LifeColour blends onwards from it.
        default: p.colour = t.colourPar[0]; break;
    }
}

// Recomputes the colour from age over life for the two- and three-colour modes; other modes keep
// their birth colour. Life must not be zero, which ChangeParticle checks before calling.
void LifeColour(CParticle& p, const CParticleType& t) {
    const float f = static_cast<float>(p.age) / static_cast<float>(p.life);
    const auto c = [&t](int k) { return static_cast<uint32_t>(t.colourPar[k]); };
    if (t.colourMode == PT_COLOUR_TWO) {
        p.colour = static_cast<int32_t>(Colour_Merge(c(0), c(1), std::min(f, 1.0f)));
    } else if (t.colourMode == PT_COLOUR_THREE) {
        // m runs from 0 to 2, one unit per blend. At age 15 of 20, m is 1.5, halfway from the
        // second colour to the third.
        const float m = std::min(2 * f, 2.0f);
        p.colour = static_cast<int32_t>(m >= 1 ? Colour_Merge(c(1), c(2), m - 1) : Colour_Merge(c(0), c(1), m));
    }
}

// Fills a new particle from its type. The order of these lines is the order of the random draws,
// so moving, adding or removing one changes what a given seed produces.
void InitFromType(CParticle& p, int32_t type, const CParticleType& t, float x, float y) {
    p.alive = true;
    p.type = type;
    p.x = x;
    p.y = y;
    p.speed = RangeDraw(t.speedMin, t.speedMax);
    p.direction = RangeDraw(t.dirMin, t.dirMax);
    p.orientation = RangeDraw(t.angMin, t.angMax);
    // The drawn life is cut to whole steps: 10 to 20 with a draw of 0.37 gives 13.7, so 13.
    p.life = static_cast<int32_t>(RangeDraw(static_cast<float>(t.lifeMin), static_cast<float>(t.lifeMax)));
    p.age = 0;
    BirthColour(p, t);
    p.alpha = t.alpha1;
    p.size = RangeDraw(t.sizeMin, t.sizeMax);
    p.firstFrame = t.randomFrame ? static_cast<int32_t>(Random_Int(10000)) : 0;
    p.wiggleSeed = static_cast<int32_t>(Random_Int(100000));
}

// Room for `extra` more particles: the list grows by at least 100 slots.
void Reserve(CParticleSystem& s, size_t extra) {
    const size_t need = s.particles.size() + extra;
    if (need <= s.particles.capacity()) return;
    // Growing by half keeps repeated single additions cheap: a full list of 1000 asked for one
    // more takes the largest of 1001, 1100 and 1500.
    s.particles.reserve(std::max({need, s.particles.size() + 100, s.particles.capacity() * 3 / 2}));
}

// Creates `number` particles; `colour` >= 0 replaces each one's colour.
void Create(int32_t system, int32_t type, int32_t number, float x, float y, bool withColour, int32_t colour) {
    CParticleSystem* s = ParticleSystem_Get(system);
    if (s == nullptr) {
        g_pReleaseConsole->Output("%s", "part_particles_create :: particle system does not exist!");
        return;
    }
    const CParticleType* t = ParticleType_Get(type);
    if (t == nullptr) {
        g_pReleaseConsole->Output("%s", "part_particles_create :: particle type does not exist!");
        return;
    }
    if (number <= 0) return;
    // Marked before the particles are added, so the automatic update does not step over the system
    // as idle.
    ParticleSystem_MarkBusy(system);
    Reserve(*s, static_cast<size_t>(number));
    for (int32_t k = 0; k < number; ++k) {
        s->particles.emplace_back();
        CParticle& p = s->particles.back();
        InitFromType(p, type, *t, x, y);
        // Replaced after the type's own colour was drawn, so both creation calls use the same
        // random draws. A two- or three-colour type blends over this colour once the particle
        // ages.
        if (withColour) p.colour = colour;
    }
}

// Resolves an emitter id to its record, or null for a missing system, an id out of range or a
// destroyed slot. The pointer lasts until the emitter list grows or is emptied.
CParticleEmitter* Emitter(CParticleSystem* s, int32_t emitter) {
    if (s == nullptr || emitter < 0 || static_cast<size_t>(emitter) >= s->emitters.size()) return nullptr;
    CParticleEmitter* e = &s->emitters[static_cast<size_t>(emitter)];
    return e->exists ? e : nullptr;
}

float RandomDistributed(int32_t distribution, float min, float max) {
    // Written as a negated test so that a NaN range also returns min.
    if (!(max - min > 0)) return min;
    const float range = max - min;
    if (distribution != PS_DISTR_GAUSSIAN && distribution != PS_DISTR_INVGAUSSIAN)
        return static_cast<float>(min + range * Random_Real(1.0));
    float r = 0;
    // Rejection sampling of a bell curve: r is uniform from -3 to 3 and is kept with chance
    // exp(-r²/2), about 0.14 at r = 2. The number of draws therefore varies from call to call.
    for (;;) {
        r = static_cast<float>((Random_Real(1.0) - 0.5) * 6);
        const double p = std::exp(-0.5 * r * r);
        const double u = Random_Real(1.0);
        if (p > u) break;
    }
    // Both cases map r onto 0 to 6. Gaussian adds 3, putting the peak mid-range: r = -1 gives 2, a
    // third of the way. The inverse form moves negatives up by 6, putting the peak at both ends: r
    // = -1 gives 5, and r = 1 stays 1.
    if (distribution == PS_DISTR_INVGAUSSIAN) r = r < 0 ? r + 6 : r;
    else r += 3;
    return min + range * 0.16666667f * r;
}

// How many of a death or step number to make: n, or for -n one with chance
// 1 in n (one draw).
int32_t SpawnCount(int32_t n) {
    if (n > 0) return n;
    if (n == 0) return 0;
    // Negated as a double because the lowest int32 has no positive counterpart.
    const double magnitude = -static_cast<double>(n);
    // For -4 the draw is scaled to 0 to 4 and truncated, so a draw below 0.25 yields one particle.
    return static_cast<int64_t>(Random_Real(1.0) * magnitude) == 0 ? 1 : 0;
}

// Phase 1: age, die, spawn. Particles born in this pass are handled in it
// too, up to the per-pass limit; then the living are packed to the front.
void AgeParticles(int32_t id, CParticleSystem* s) {
    const size_t bornLimit = s->particles.size() + static_cast<size_t>(kParticleBornHandledPerPass);
    bool anyDied = false;
    // Indexed, with the size read again on each turn, because spawning appends to this same list.
    for (size_t i = 0; i < s->particles.size() && i < bornLimit; ++i) {
        CParticle& p = s->particles[i];
        // A particle whose type is gone still ages and dies, but spawns nothing.
        const CParticleType* t = ParticleType_Get(p.type);
        p.age += 1;
        // Copied out because a spawn may reallocate the list and leave p dangling; p must not be
        // touched after a Particles_Create call.
        const float x = p.x, y = p.y;
        const int32_t own = p.type;
        bool alive = true;
        if (p.age >= p.life) {
            p.alive = false;
            alive = false;
            anyDied = true;
            if (t != nullptr) {
                const int32_t n = SpawnCount(t->deathNumber);
                if (n > 0) Particles_Create(id, t->deathType, n, x, y);   // may move the list
            }
        }
        if (t != nullptr && alive) {
            const int32_t n = SpawnCount(t->stepNumber);
            if (n > 0) {
                // A step spawn of the particle's own type is refused with an error; a death spawn
                // may name its own type.
                if (t->stepType == own) Error_ShowRuntime("Error: a particle cannot spawn another of the same type", false);
                else Particles_Create(id, t->stepType, n, x, y);
            }
        }
    }
    if (!anyDied) return;
    auto& list = s->particles;
    // remove_if keeps the survivors in creation order, which CParticleSystem promises; swapping
    // the last particle into a gap would break that.
    list.erase(std::remove_if(list.begin(), list.end(), [](const CParticle& p) { return !p.alive; }), list.end());
}

// Phase 2 for one particle: speed, direction and angle change, gravity,
// then the step along the wiggled direction.
void MoveParticle(CParticle& p, const CParticleType* t) {
    p.speed = std::max(p.speed + t->speedIncr, 0.0f);
    p.direction += t->dirIncr;
    p.orientation += t->angIncr;
    // Gravity is added as a vector, then speed and direction are rebuilt from the sum. Angles run
    // anticlockwise while y grows downwards, hence the negated sines.
    if (t->gravAmount != 0) {
        const float g = t->gravAmount;
        const float d = p.direction * kParticleDegToRad, gd = t->gravDir * kParticleDegToRad;
        const float vx = std::cos(d) * p.speed + std::cos(gd) * g;
        const float vy = -std::sin(d) * p.speed - std::sin(gd) * g;
        float dir;
        if (vx != 0) {
            const float a = std::atan2(vy, vx) * kParticleRadToDeg;
            // Turns the atan2 angle back to anticlockwise degrees: vx = 1, vy = 1 gives 45, so
            // 315, down and to the right.
            dir = (a > 0 ? 360.0f : 0.0f) - a;
        } else {
            // With no horizontal part the particle heads straight down or up; no motion at all
            // counts as up.
            dir = vy > 0 ? 270.0f : 90.0f;
        }
        p.direction = dir - 360.0f * std::floor(dir / 360.0f);
        p.speed = std::sqrt(vx * vx + vy * vy);
    }
    // The wiggles act on copies, so the offsets do not build up in the stored direction and speed.
    float angle = p.direction, step = p.speed;
    // The wave repeats after 24 steps: k = 0 gives -1, k = 12 gives 1 and k = 18 is back at 0. The
    // seed shifts the starting point, so particles of one type do not sway together.
    if (t->dirWiggle != 0) angle += Particle_Wave((3 * p.wiggleSeed + p.age) % 24, 0.16666667f) * t->dirWiggle;
    if (t->speedWiggle != 0) step += Particle_Wave((4 * p.wiggleSeed + p.age) % 20, 0.2f) * t->speedWiggle;
    p.x += std::cos(angle * kParticleDegToRad) * step;
    p.y -= std::sin(angle * kParticleDegToRad) * step;
}

// Phase 3 for one particle: size, colour and alpha over the life.
void ChangeParticle(CParticle& p, const CParticleType* t) {
    p.size = std::max(p.size + t->sizeIncr, 0.0f);
    if (p.life > 0) {
        // A particle born beyond the per-pass limit arrives here with age 0 and keeps its birth
        // colour.
        if (p.age > 0) LifeColour(p, *t);
        const float f = 2.0f * static_cast<float>(p.age) / static_cast<float>(p.life);
        // Alpha goes from alpha1 to alpha2 in the first half of life and on to alpha3 in the
        // second. At age 5 of 20, f is 0.5, halfway between the first two.
        p.alpha = f >= 1 ? (2 - f) * t->alpha2 + (f - 1) * t->alpha3 : (1 - f) * t->alpha1 + f * t->alpha2;
    } else {
        p.alpha = t->alpha2;
    }
}

}  // namespace particle_simulation_detail

using namespace particle_simulation_detail;

void Particles_Create(int32_t system, int32_t type, int32_t number, float x, float y) {
    Create(system, type, number, x, y, false, 0);
}

void Particles_CreateColour(int32_t system, int32_t type, int32_t colour, int32_t number, float x, float y) {
    Create(system, type, number, x, y, true, colour);
}

// Drops the particles and asks for their memory back; emitters and their streams stay, so a
// streaming system fills again at its next update.
void Particles_Clear(int32_t system) {
    if (CParticleSystem* s = ParticleSystem_Get(system)) {
        s->particles.clear();
        s->particles.shrink_to_fit();
    }
}

int32_t Particles_Count(int32_t system) {
    const CParticleSystem* s = ParticleSystem_Get(system);
    return s != nullptr ? static_cast<int32_t>(s->particles.size()) : 0;
}

// Takes the lowest free slot, so the id of a destroyed emitter can later name a new one. The
// record is reset, leaving no region or stream from the previous holder.
int32_t ParticleEmitter_Create(int32_t system) {
    CParticleSystem* s = ParticleSystem_Get(system);
    if (s == nullptr) return -1;
    size_t slot = 0;
    while (slot < s->emitters.size() && s->emitters[slot].exists) ++slot;
    if (slot == s->emitters.size()) s->emitters.emplace_back();
    s->emitters[slot] = CParticleEmitter{};
    return static_cast<int32_t>(slot);
}

bool ParticleEmitter_Exists(int32_t system, int32_t emitter) {
    return Emitter(ParticleSystem_Get(system), emitter) != nullptr;
}

// Returns the region, shape and stream to their defaults while the emitter keeps its id.
void ParticleEmitter_Clear(int32_t system, int32_t emitter) {
    if (CParticleEmitter* e = Emitter(ParticleSystem_Get(system), emitter)) *e = CParticleEmitter{};
}

// The slot stays in the list so the ids of the other emitters do not shift; updates and bursts
// skip it.
void ParticleEmitter_Destroy(int32_t system, int32_t emitter) {
    if (CParticleEmitter* e = Emitter(ParticleSystem_Get(system), emitter)) e->exists = false;
}

void ParticleEmitter_DestroyAll(int32_t system) {
    if (CParticleSystem* s = ParticleSystem_Get(system)) {
        s->emitters.clear();
        s->emitters.shrink_to_fit();
    }
}

void ParticleEmitter_SetRegion(int32_t system, int32_t emitter, float xMin, float xMax, float yMin, float yMax,
                               int32_t shape, int32_t distribution) {
    CParticleEmitter* e = Emitter(ParticleSystem_Get(system), emitter);
    if (e == nullptr) return;
    e->xMin = xMin;
    e->xMax = xMax;
    e->yMin = yMin;
    e->yMax = yMax;
    e->shape = shape;
    e->distribution = distribution;
}

// Stores what to emit; the particles come from the burst that each system update makes. A negative
// number gives one particle with chance 1 in that many per update, and zero stops the stream.
void ParticleEmitter_SetStream(int32_t system, int32_t emitter, int32_t type, int32_t number) {
    CParticleSystem* s = ParticleSystem_Get(system);
    if (s == nullptr) {
        g_pReleaseConsole->Output("%s", "part_emitter_stream :: particle system does not exist!");
        return;
    }
    if (emitter < 0 || static_cast<size_t>(emitter) >= s->emitters.size()) {
        g_pReleaseConsole->Output("%s", "part_emitter_stream :: specified emitter does not exist");
        return;
    }
    CParticleEmitter& e = s->emitters[static_cast<size_t>(emitter)];
    e.streamType = type;
    e.streamNumber = number;
    if (number != 0) ParticleSystem_MarkBusy(system);
}

void ParticleEmitter_Burst(int32_t system, int32_t emitter, int32_t type, int32_t number) {
    CParticleSystem* s = ParticleSystem_Get(system);
    const CParticleEmitter* found = Emitter(s, emitter);
    if (found == nullptr) return;
    if (number < 0) {
        if (Random_Int(number) != 0) return;   // a draw modulo |number|
        number = 1;
    }
    if (number == 0) return;
    // Reserved once for the whole burst, since the particles are created one at a time below.
    Reserve(*s, static_cast<size_t>(number));
    // The region is read now; creating particles never touches the emitters.
    const CParticleEmitter e = *found;
    for (int32_t k = 0; k < number; ++k) {
        float rx, ry;
        // Picks a point in the unit square and draws again while it falls outside the shape.
        // Scaling to the region comes afterwards, so an ellipse fits a region of any proportions.
        for (;;) {
            rx = RandomDistributed(e.distribution, 0, 1);
            ry = RandomDistributed(e.distribution, 0, 1);
            // With both coordinates near 0 or 1 the points would gather in the corners; making one
            // of them uniform spreads them along the edges.
            if (e.distribution == PS_DISTR_INVGAUSSIAN && e.shape != PS_SHAPE_LINE) {
                const float r1 = static_cast<float>(Random_Real(1.0));
                const float r2 = static_cast<float>(Random_Real(1.0));
                if (r1 < 0.5f) rx = r2;
                else ry = r2;
            }
            if (e.shape == PS_SHAPE_ELLIPSE) {
                if ((rx - 0.5f) * (rx - 0.5f) + (ry - 0.5f) * (ry - 0.5f) > 0.25f) continue;
            } else if (e.shape == PS_SHAPE_DIAMOND) {
                if (std::fabs(rx - 0.5f) + std::fabs(ry - 0.5f) > 0.5f) continue;
            } else if (e.shape == PS_SHAPE_LINE) {
                // Equal fractions put the point on the line from (xMin, yMin) to (xMax, yMax). The
                // draw for ry has still been used up.
                ry = rx;
            }
            break;
        }
        Particles_Create(system, type, 1, e.xMin + (e.xMax - e.xMin) * rx, e.yMin + (e.yMax - e.yMin) * ry);
    }
}

// Runs one step: ageing and spawning first, then movement and appearance, then the emitters'
// streams. Streamed particles come last, so they stay at their birth position with age 0 until the
// next step.
void ParticleSystem_Update(int32_t id) {
    CParticleSystem* s = ParticleSystem_Get(id);
    if (s == nullptr) return;
    AgeParticles(id, s);
    // Moving and changing draw no random numbers and read no other particle,
    // so both phases run in one pass, each particle's type looked up once.
    for (CParticle& p : s->particles) {
        const CParticleType* t = ParticleType_Get(p.type);
        // Without its type a particle keeps its place and look, but AgeParticles still ends its
        // life.
        if (t == nullptr) continue;
        MoveParticle(p, t);
        ChangeParticle(p, t);
    }
    for (size_t k = 0; k < s->emitters.size(); ++k) {
        const CParticleEmitter& e = s->emitters[k];
        if (e.exists && e.streamNumber != 0)
            ParticleEmitter_Burst(id, static_cast<int32_t>(k), e.streamType, e.streamNumber);
    }
    // Has to follow the streams, so that particles they just made count when deciding whether the
    // system is idle.
    ParticleSystem_SettleBusy(id);
}
