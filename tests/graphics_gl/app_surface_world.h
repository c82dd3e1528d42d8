// The step world on the alpha-window back end (as the runner's window is)
// with a square room whose application surface is wanted and drawn
// automatically: the room the application-surface suites play their probes
// in. TearDown gives back every target and surface and the stand-in's switch.
#pragma once

#include "graphics/graphics_state.h"
#include "graphics/render_state.h"
#include "graphics/window_mapping.h"
#include "graphics_gl/back_end_fixture.h"
#include "room/room_draw.h"
#include "runner/step_world_fixture.h"
#include "services/gui_settings.h"

class AppSurfaceWorldGL : public StepWorld {
protected:
    static void SetUpTestSuite() { AlphaWindowBackEnd::Start(); }
    static void TearDownTestSuite() { AlphaWindowBackEnd::End(); }

    // The world, the frame's own target level (as the shell makes it) and the
    // room: `size` square, cleared to its colour, no views.
    void SetUpRoom(int size) {
        ASSERT_TRUE(AlphaWindowBackEnd::Started());
        StepWorld::SetUp();
        Textures_ResetTargetStack();
        ASSERT_TRUE(Textures_PushTargetLevel());
        m_room->m_width = m_room->m_height = size;
        m_room->m_showColour = 1;
        m_room->m_colour = 0x402010;
        m_room->m_enableViews = 0;
        g_DisplayMapping.appSurfaceWanted = true;
        g_GuiSettings.surfaceDrawAutomatically = 1;
    }
    void TearDown() override {
        while (GR_Surface_ResetTarget()) {
        }
        GR_Surface_FreeAll();
        g_ApplicationSurface = kNoApplicationSurface;
        g_AppSurfaceInWindow = true;
        g_GuiSettings.surfaceDrawAutomatically = 1;
        StepWorld::TearDown();
    }
};
