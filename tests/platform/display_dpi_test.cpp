// display_get_dpi_x/y answer a positive number: 96 where SDL cannot tell
// (no video subsystem, or a display such as Xvfb's that reports none), and
// what SDL reports otherwise. Game code divides by it.
#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/system_info.h"

TEST(DisplayDpiTest, WithoutAVideoSubsystemTheDefaultIs96) {
    const bool wasUp = SDL_WasInit(SDL_INIT_VIDEO) != 0;
    if (wasUp) GTEST_SKIP() << "video already initialised by another test";
    EXPECT_FLOAT_EQ(Platform_GetDisplayDPIX(), 96.0f);
    EXPECT_FLOAT_EQ(Platform_GetDisplayDPIY(), 96.0f);
}

TEST(DisplayDpiTest, WithAVideoSubsystemTheAnswerIsPositive) {
    const bool wasUp = SDL_WasInit(SDL_INIT_VIDEO) != 0;
    if (!wasUp) {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    }
    float x = 0.0f, y = 0.0f;
    const bool told = ShellSDL_DisplayDPI(&x, &y) && x > 0.0f && y > 0.0f;
    EXPECT_GT(Platform_GetDisplayDPIX(), 0.0f);
    EXPECT_GT(Platform_GetDisplayDPIY(), 0.0f);
    // Where SDL cannot tell, the default stands in.
    if (!told) {
        EXPECT_FLOAT_EQ(Platform_GetDisplayDPIX(), 96.0f);
        EXPECT_FLOAT_EQ(Platform_GetDisplayDPIY(), 96.0f);
    }
    if (!wasUp) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
