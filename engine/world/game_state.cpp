// Least stand-in for the runner-wide game state read by the built-in variables.
#include "world/game_state.h"

#include "base/memory_manager.h"
#include "script/value/rvalue.h"

RunnerGlobals g_RunnerGlobals;
int32_t g_EventDataMap = -1;
int64_t g_DeltaTime = 0;
DepthChangeList g_DepthChangeList;

void RunnerGlobals_FreeCaptions() {
    RefString** captions[] = {&g_RunnerGlobals.m_pCaptionScore, &g_RunnerGlobals.m_pCaptionLives,
                              &g_RunnerGlobals.m_pCaptionHealth};
    for (RefString** caption : captions) {
        if (*caption != nullptr) (*caption)->DecRef();
        *caption = nullptr;
    }
}

void DepthChangeList::AddOnce(CInstance* instance) {
    for (int32_t i = 0; i < m_count; ++i) {
        if (m_pData[i] == instance) return;
    }
    if (m_count == m_capacity) {
        int32_t grown = m_capacity == 0 ? 32 : m_capacity * 2;
        m_pData = static_cast<CInstance**>(MemReAlloc(m_pData, sizeof(CInstance*) * grown));
        m_capacity = grown;
    }
    m_pData[m_count++] = instance;
}
