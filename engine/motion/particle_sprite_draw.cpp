// Sprite particles draw a frame of a sprite from the sprite table.
#include "motion/particle_sprite_draw.h"

#include "assets/asset_tables.h"

// Looks a sprite index up in the sprite table, then reports its frame count or passes one frame on
// to be drawn.
int32_t ParticleSprite_FrameCount(int32_t sprite) {
    const CSprite* s = Sprite_Exists(sprite) ? Sprite_Data(sprite) : nullptr;
    return s != nullptr ? s->m_frameCount : -1;
}

void ParticleSprite_Draw(int32_t sprite, int32_t frame, float x, float y, float xScale, float yScale, float angle,
                         uint32_t colour, float alpha) {
    const CSprite* s = Sprite_Exists(sprite) ? Sprite_Data(sprite) : nullptr;
    // Sprites without frames stop here too, since there is no frame to draw.
    if (s == nullptr || s->m_frameCount <= 0) return;
    s->Draw(frame, colour, x, y, xScale, yScale, angle, alpha);
}
