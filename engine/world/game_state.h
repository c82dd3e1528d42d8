// The runner-wide game state that the built-in variables read and write (room
// number, score, lives, health and their display, frame rate, the asynchronous
// map ids, the frame delta, the pending depth changes).
#pragma once
#include <cstdint>

#include "base/timing.h"
#include "data/event_maps.h"

struct CInstance;
struct RefString;

struct RunnerGlobals {
    int32_t m_currentRoom = 0;
    int32_t m_transitionKind = 0;
    int32_t m_score = 0;
    int32_t m_lives = 0;
    double m_health = 0.0;
    uint8_t m_showScore = 0, m_showLives = 0, m_showHealth = 0;
    uint8_t m_scoreDisplaySet = 0;
    RefString* m_pCaptionScore = nullptr;   // one reference each when set
    RefString* m_pCaptionLives = nullptr;
    RefString* m_pCaptionHealth = nullptr;
    int32_t m_cursorSprite = -1;
    int32_t m_cursorImage = 0;  // the cursor sprite's frame counter
    int32_t m_fps = 0;
    float m_fpsReal = 0.0f;
    // The frame-time flag: the game speed comes from the runner's frame timer
    // instead of the room's speed.
    uint8_t m_useFrameTime = 0;
    TimingSource m_frameTimer;  // the runner's frame timer
};
extern RunnerGlobals g_RunnerGlobals;
// Drops the caption references (shutdown and tests).
void RunnerGlobals_FreeCaptions();
// The run state at start-up: score 0 shown, lives -1, health 100, no score or
// lives caption, the health caption "Health: ", transition 0, no cursor
// sprite. Run_CaptionFree drops the captions at shutdown.
void Run_CaptionInit();
void Run_CaptionFree();

// Map ids behind async_load and event_data (-1 at start) and the frame delta
// in microseconds behind delta_time.
extern int32_t g_EventDataMap;
extern int64_t g_DeltaTime;

