// The sprite playback speed that the per-step image animation reads.
#pragma once
#include <cstdint>

// Sprite playback speed types.
constexpr int32_t SPRITE_SPEED_FRAMES_PER_SECOND = 0;
constexpr int32_t SPRITE_SPEED_FRAMES_PER_GAME_FRAME = 1;

// The sprite's speed and speed type; false when no such sprite exists.
// Sprites read without speed data keep the record's 30 frames per second.
bool Sprite_GetPlaybackSpeed(int32_t sprite, float* speed, int32_t* speedType);
