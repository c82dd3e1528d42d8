// Registration of the sprite and background built-ins: the resource groups
// (queries, settings, creation, management) and the sprite and background
// drawing. Each reads the game data's format number and era when it runs.
#pragma once
#include <cstdint>

void InitSpriteResourceFunctions();
void InitBackgroundResourceFunctions();
void InitSpriteDrawFunctions();

// g_pDrawingInstance, the instance whose drawing is under way (draw_self and
// the room drawing set it), lives with the skeleton renderer that reads it.
#include "assets/skeleton_sprites.h"

// The vector-sprite anti-alias switch and level (0..1, initially off and 1).
struct VectorDrawSettings {
    bool antiAlias = false;   // draw_enable_swf_aa
    float level = 1.0f;
};
extern VectorDrawSettings g_VectorDrawSettings;

// Entries for compiled game code: plain arguments, the calling instance
// first. A negative frame is the instance's image index truncated toward
// zero. Only DrawSelf_Direct checks that the sprite exists.
void DrawSelf_Direct(CInstance* self);
void DrawSprite_Direct(CInstance* self, int32_t sprite, int32_t frame, float x, float y);
void DrawSpriteExt_Direct(CInstance* self, int32_t sprite, int32_t frame, float x, float y, float xScale,
                          float yScale, float angle, uint32_t colour, float alpha);
void DrawSpritePart_Direct(CInstance* self, int32_t sprite, int32_t frame, float left, float top, float width,
                           float height, float x, float y);
