// The sprite playback speed that the per-step image animation reads: the speed
// and speed type the sprite chunk (or sprite_set_speed) stored in the record.
#include "assets/sprite_playback.h"

#include "assets/asset_tables.h"
#include "assets/sprite_record.h"

bool Sprite_GetPlaybackSpeed(int32_t sprite, float* speed, int32_t* speedType) {
    const CSprite* s = Sprite_Data(sprite);
    if (s == nullptr) return false;
    *speed = s->m_playbackSpeed;
    *speedType = s->m_playbackSpeedType;
    return true;
}
