// A clean particle module for each test: no types, no systems, no layer mode,
// the room hooks at their defaults, consoles captured in memory and runtime
// errors kept out of any window.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "base/console.h"
#include "base/random.h"
#include "gamedata/general_info.h"
#include "motion/particle_room_hooks.h"
#include "motion/particle_system.h"
#include "motion/particle_types.h"
#include "script/vm/runtime_error.h"

class ParticleTest : public ::testing::Test {
protected:
    void SetUp() override {
        Particle_Init();
        ParticleRoomHooks_Reset();
        m_savedLayerMode = g_GeneralInfo.newFormat;
        g_GeneralInfo.newFormat = false;
        m_savedDebug = g_pDebugConsole;
        m_savedRelease = g_pReleaseConsole;
        g_pDebugConsole = &m_debug;
        g_pReleaseConsole = &m_release;
        m_savedHeadless = g_Error.headless;
        g_Error.headless = true;
        Random_Seed(1234);
    }
    void TearDown() override {
        Particle_Init();
        ParticleRoomHooks_Reset();
        g_GeneralInfo.newFormat = m_savedLayerMode;
        g_pDebugConsole = m_savedDebug;
        g_pReleaseConsole = m_savedRelease;
        g_Error.headless = m_savedHeadless;
    }
    // Number of times the text appears in what the runner logged.
    int Logged(const std::string& text) const {
        const std::string all = std::string(m_debug.Text()) + m_release.Text();
        int n = 0;
        for (size_t at = all.find(text); at != std::string::npos; at = all.find(text, at + 1)) ++n;
        return n;
    }
    static const CParticle& P(int32_t system, int32_t index) {
        return ParticleSystem_Get(system)->particles[static_cast<size_t>(index)];
    }

    TErrStreamConsole m_debug, m_release;
    tagIConsole* m_savedDebug = nullptr;
    tagIConsole* m_savedRelease = nullptr;
    bool m_savedLayerMode = false;
    bool m_savedHeadless = false;
};
