// Drawing particle systems: each particle as a frame of its type's sprite or
// as its type's shape (a built-in shape texture, or an embedded image of the
// game data file that replaces it), through the vertex batch. Also the
// shape textures and the entry points of the room drawing.
#pragma once
#include <cstdint>

struct CParticleSystem;
struct ZoTPageEntry;

// Draws particles from index `from`, by `step`, until `to` (not drawn).
void ParticleSystem_DrawRange(const CParticleSystem* system, int32_t from, int32_t to, int32_t step);
// part_system_drawit: the system now, in its order, automatic draw or not.
void ParticleSystem_DrawIt(int32_t id);
// A layer element's system: drawn when it exists and automatic draw is on.
void ParticleSystem_DrawIndex(int32_t id);
// Depth interleaving for rooms without layers; -1e9 means no system left.
float ParticleSystem_GetMaxDepth();
float ParticleSystem_GetNextDepth(float depth);
void ParticleSystem_DrawAtDepth(float depth);

// The 14 built-in shape textures, made from the embedded resource
// directory's entries 1 to 14 (start-up, once the graphics are up).
void Particle_CreateTextures();
void Particle_FreeTextures();
// Texture id of built-in shape s, -1 when not made.
int32_t Particle_ShapeTexture(int32_t shape);

// Embedded images of the game data file that replace shapes: for each shape
// the first image whose name contains the shape's constant name
// ("pt_shape_disk" ...). `find` answers an image's page entry by name with
// partial matching, or null.
using ParticleImageFinder = ZoTPageEntry* (*)(const char* name, bool partial);
void Particle_FindShapeImages(ParticleImageFinder find);
void Particle_SetShapeImage(int32_t shape, ZoTPageEntry* image);
