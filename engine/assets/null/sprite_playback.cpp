// Stand-in for the sprite playback speed.
#include "assets/sprite_playback.h"

#include "assets/asset_tables.h"

bool Sprite_GetPlaybackSpeed(int32_t sprite, float* speed, int32_t* speedType) {
    if (Sprite_Data(sprite) == nullptr) return false;
    *speed = 1.0f;
    *speedType = SPRITE_SPEED_FRAMES_PER_GAME_FRAME;
    return true;
}
