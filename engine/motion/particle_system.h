// Particle systems: containers of particles and emitters with their drawing
// settings, in one runner-wide table by id; and the particles and emitters
// themselves with the simulation step. Bad ids are ignored everywhere.
#pragma once
#include <cstdint>
#include <vector>

struct CParticle {
    bool alive;
    int32_t type;
    int32_t age;
    int32_t life;
    float x, y;
    float speed;
    float direction;
    float orientation;
    int32_t colour;
    float alpha;
    float size;
    int32_t firstFrame;
    int32_t wiggleSeed;
};

struct CParticleEmitter {
    bool exists = true;
    int32_t streamNumber = 0;
    float xMin = 0, xMax = 0, yMin = 0, yMax = 0;
    int32_t distribution = 0;
    int32_t shape = 0;
    int32_t streamType = 0;
};

enum ParticleDistribution : int32_t { PS_DISTR_LINEAR = 0, PS_DISTR_GAUSSIAN = 1, PS_DISTR_INVGAUSSIAN = 2 };
enum ParticleRegionShape : int32_t { PS_SHAPE_RECTANGLE = 0, PS_SHAPE_ELLIPSE = 1, PS_SHAPE_DIAMOND = 2, PS_SHAPE_LINE = 3 };

struct CParticleSystem {
    // Living particles first, in creation order; the vector's size is the
    // particle count.
    std::vector<CParticle> particles;
    std::vector<CParticleEmitter> emitters;
    bool oldToNew = true;
    float depth = 0;
    float x = 0, y = 0;
    bool autoUpdate = true;
    bool autoDraw = true;
    int32_t elementId = -1;
    int32_t layerId = -1;
    bool destroyAtRoomEnd = false;
};

// What the automatic update and the depth-ordered draw read of each slot,
// kept in a row apart from the records: in a room with many systems most sit
// idle (no particle, no stream), and those passes step over them without
// reaching their records.
struct ParticleSystemBrief {
    float depth = 0;
    uint8_t live = 0;  // the slot holds a system
    uint8_t autoDraw = 0;
    uint8_t autoUpdate = 0;
    // Set when the system may have particles or a stream; cleared only by an
    // update or a clear that leaves it with neither.
    uint8_t busy = 0;
};

// ---- The table ----
CParticleSystem* ParticleSystem_Get(int32_t id);
int32_t ParticleSystem_SlotCount();
// One brief a slot (ParticleSystem_SlotCount of them); valid until a system
// is created.
const ParticleSystemBrief* ParticleSystem_Briefs();
// The system has gained particles or a stream (or may have).
void ParticleSystem_MarkBusy(int32_t id);
// After an update: whether it still has particles or a stream.
void ParticleSystem_SettleBusy(int32_t id);
// Layer -1 and persistent true for part_system_create. In layer mode the
// new system gets an element on a layer of the current room; -1 when the
// layer cannot be found or refuses it.
int32_t ParticleSystem_Create(int32_t layerId, bool persistent);
bool ParticleSystem_Exists(int32_t id);
void ParticleSystem_Clear(int32_t id);
void ParticleSystem_Destroy(int32_t id);
void ParticleSystem_DestroyAll();
void ParticleSystem_SetDrawOrder(int32_t id, bool oldToNew);
void ParticleSystem_SetPosition(int32_t id, float x, float y);
void ParticleSystem_SetAutoUpdate(int32_t id, bool on);
void ParticleSystem_SetAutoDraw(int32_t id, bool on);
void ParticleSystem_SetDepth(int32_t id, float depth);
int32_t ParticleSystem_GetLayer(int32_t id);
void ParticleSystem_SetLayer(int32_t id, int32_t layerId);
// The automatic update of every system, once per game step.
void ParticleSystem_UpdateAll();
// Room start and end (layer mode only).
void ParticleSystem_AttachToRoom();
void ParticleSystem_DetachFromRoom();

// Module start-up and shutdown.
void Particle_Init();
void Particle_Shutdown();

// ---- Particles and emitters ----
void Particles_Create(int32_t system, int32_t type, int32_t number, float x, float y);
void Particles_CreateColour(int32_t system, int32_t type, int32_t colour, int32_t number, float x, float y);
void Particles_Clear(int32_t system);
int32_t Particles_Count(int32_t system);

int32_t ParticleEmitter_Create(int32_t system);
bool ParticleEmitter_Exists(int32_t system, int32_t emitter);
void ParticleEmitter_Clear(int32_t system, int32_t emitter);
void ParticleEmitter_Destroy(int32_t system, int32_t emitter);
void ParticleEmitter_DestroyAll(int32_t system);
void ParticleEmitter_SetRegion(int32_t system, int32_t emitter, float xMin, float xMax, float yMin, float yMax,
                               int32_t shape, int32_t distribution);
void ParticleEmitter_SetStream(int32_t system, int32_t emitter, int32_t type, int32_t number);
void ParticleEmitter_Burst(int32_t system, int32_t emitter, int32_t type, int32_t number);

// One simulation step of a system, whatever its automatic-update switch.
void ParticleSystem_Update(int32_t id);

// Particles born during one step's ageing pass are aged, killed and made to
// spawn in that same pass only up to this many per system; the rest wait
// for the next step. This ends the pass for types whose death or step type
// spawns themselves (or a chain through types that die at once).
constexpr int32_t kParticleBornHandledPerPass = 100000;
