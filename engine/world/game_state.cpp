// Least stand-in for the runner-wide game state read by the built-in variables.
#include "world/game_state.h"

#include "base/memory_manager.h"
#include "script/value/rvalue.h"

RunnerGlobals g_RunnerGlobals;
int32_t g_EventDataMap = -1;
int64_t g_DeltaTime = 0;

void RunnerGlobals_FreeCaptions() {
    RefString** captions[] = {&g_RunnerGlobals.m_pCaptionScore, &g_RunnerGlobals.m_pCaptionLives,
                              &g_RunnerGlobals.m_pCaptionHealth};
    for (RefString** caption : captions) {
        if (*caption != nullptr) (*caption)->DecRef();
        *caption = nullptr;
    }
}

