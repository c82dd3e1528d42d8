// Sprites made while the game runs: the table operations behind the sprite
// resource built-ins (files, downloads, copies, deletion). The frame work
// itself is CSprite's (sprite_record.h).
#pragma once
#include <cstdint>
#include <memory>

class CBitmap32;
struct CSprite;

// Filled by the layer that knows the rooms: instances showing the sprite
// recompute their boxes after its frames change. Does nothing by default.
struct SpriteRuntimeHooks {
    void (*spriteChanged)(int32_t index) = nullptr;
};
extern SpriteRuntimeHooks g_SpriteRuntimeHooks;
void Sprite_NotifyChanged(int32_t index);
// Grows whenever some sprite's collision shape may have changed (origin,
// collision box, masks, frames, a table slot filled or emptied), so that
// what was worked out from a sprite's shape can tell it is stale.
extern uint32_t g_SpriteShapeGeneration;
inline void Sprite_ShapeChanged() { ++g_SpriteShapeGeneration; }

// Files in the save area or the bundle, or http/https addresses (the image
// arrives later with the image-loaded asynchronous event). -1 / false on
// failure.
int32_t Sprite_Add(const char* name, int32_t imageCount, bool precise, bool transparent, bool smooth, bool preload,
                   int32_t xOrigin, int32_t yOrigin);
bool Sprite_Replace(int32_t index, const char* name, int32_t imageCount, bool precise, bool transparent, bool smooth,
                    bool preload, int32_t xOrigin, int32_t yOrigin);
int32_t Sprite_AddAlpha(const char* name, int32_t imageCount, bool precise, bool preload, int32_t xOrigin,
                        int32_t yOrigin);
bool Sprite_ReplaceAlpha(int32_t index, const char* name, int32_t imageCount, bool precise, bool preload,
                         int32_t xOrigin, int32_t yOrigin);
int32_t Sprite_Duplicate(int32_t index);
bool Sprite_Assign(int32_t destination, int32_t source);
bool Sprite_Delete(int32_t index);

// A 32-bit copy of a run-time frame (frame wrapped); null when the sprite
// has no run-time bitmap for it.
std::unique_ptr<CBitmap32> Sprite_GetFrameImage(const CSprite& sprite, int32_t frame);
