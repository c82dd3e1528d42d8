// The runner-wide game state read by the built-in variables, and its reset
// at start-up and shutdown.
#include "world/game_state.h"

#include "base/memory_manager.h"
#include "script/value/rvalue.h"

// Defines the run-wide values behind the built-in variables and puts the score, lives, health and
// caption part into its starting state. Run_CaptionInit first drops the captions still held, so a
// repeated call does not leak the previous health text.
RunnerGlobals g_RunnerGlobals;
int32_t g_EventDataMap = -1;
int64_t g_DeltaTime = 0;

void RunnerGlobals_FreeCaptions() {
    RefString** captions[] = {&g_RunnerGlobals.m_pCaptionScore, &g_RunnerGlobals.m_pCaptionLives,
                              &g_RunnerGlobals.m_pCaptionHealth};
    for (RefString** caption : captions) {
        // Clearing the pointer after DecRef lets a second call find null instead of dropping the
        // same reference twice.
        if (*caption != nullptr) (*caption)->DecRef();
        *caption = nullptr;
    }
}


void Run_CaptionInit() {
    RunnerGlobals& g = g_RunnerGlobals;
    RunnerGlobals_FreeCaptions();
    g.m_score = 0;
    g.m_showScore = 1;
    g.m_scoreDisplaySet = 0;
    g.m_lives = -1;
    g.m_showLives = 0;
    g.m_health = 100.0;
    g.m_showHealth = 0;
    g.m_pCaptionHealth = RefString::Create("Health: ");
    g.m_transitionKind = 0;
    g.m_cursorSprite = -1;
}

void Run_CaptionFree() { RunnerGlobals_FreeCaptions(); }
