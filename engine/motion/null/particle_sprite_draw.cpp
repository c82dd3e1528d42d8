// Stand-in for sprite particles until sprites draw their frames: the sprite
// table's records are known, but nothing is drawn.
#include "motion/particle_sprite_draw.h"

#include "assets/asset_tables.h"

int32_t ParticleSprite_FrameCount(int32_t sprite) {
    const CSprite* s = Sprite_Exists(sprite) ? Sprite_Data(sprite) : nullptr;
    return s != nullptr ? s->m_frameCount : -1;
}

void ParticleSprite_Draw(int32_t, int32_t, float, float, float, float, float, uint32_t, float) {}
