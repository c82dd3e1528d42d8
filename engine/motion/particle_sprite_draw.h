// The one call particle drawing makes into the sprite table: frame counts
// and drawing one frame of a sprite.
#pragma once
#include <cstdint>

// Frame count of the sprite, or -1 when the index names no sprite.
int32_t ParticleSprite_FrameCount(int32_t sprite);
// Draws frame `frame` (taken modulo the frame count) with its origin at
// (x, y), scaled, turned by `angle` degrees, blended with colour and alpha.
void ParticleSprite_Draw(int32_t sprite, int32_t frame, float x, float y, float xScale, float yScale, float angle,
                         uint32_t colour, float alpha);
