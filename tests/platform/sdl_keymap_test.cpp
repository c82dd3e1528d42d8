// SDL scancodes give the engine codes of the same physical keys.
#include <SDL2/SDL_keyboard.h>
#include <gtest/gtest.h>

#include "platform/sdl/sdl_keymap.h"

namespace {

// The two tests check the scancode table in both directions. The way to engine codes is many to
// one: Return and the keypad's Enter both give 13, and both minus keys give 109. The way back can
// name only one scancode per code, so the round trip is checked from code to scancode to code and
// not the other way. A scancode without an engine code gives 0, and a code without a key gives
// SDL_SCANCODE_UNKNOWN.
TEST(SDLKeyMap, PhysicalKeysGiveTheirEngineCodes) {
    const struct {
        SDL_Scancode scancode;
        int32_t key;
    } cases[] = {
        {SDL_SCANCODE_A, 65}, {SDL_SCANCODE_Z, 90}, {SDL_SCANCODE_0, 48}, {SDL_SCANCODE_1, 49}, {SDL_SCANCODE_9, 57},
        {SDL_SCANCODE_F1, 112}, {SDL_SCANCODE_F10, 121}, {SDL_SCANCODE_F11, 128}, {SDL_SCANCODE_F12, 129},
        {SDL_SCANCODE_KP_0, 96}, {SDL_SCANCODE_KP_9, 105}, {SDL_SCANCODE_KP_PERIOD, 110},
        {SDL_SCANCODE_KP_MULTIPLY, 106}, {SDL_SCANCODE_KP_PLUS, 107}, {SDL_SCANCODE_KP_DIVIDE, 111},
        {SDL_SCANCODE_KP_MINUS, 109}, {SDL_SCANCODE_KP_ENTER, 13}, {SDL_SCANCODE_RETURN, 13},
        {SDL_SCANCODE_MINUS, 109}, {SDL_SCANCODE_RIGHTBRACKET, 221}, {SDL_SCANCODE_LEFTBRACKET, 219},
        {SDL_SCANCODE_APOSTROPHE, 222}, {SDL_SCANCODE_SEMICOLON, 186}, {SDL_SCANCODE_BACKSLASH, 220},
        {SDL_SCANCODE_COMMA, 188}, {SDL_SCANCODE_SLASH, 191}, {SDL_SCANCODE_PERIOD, 190},
        {SDL_SCANCODE_PAGEDOWN, 34}, {SDL_SCANCODE_PAGEUP, 33}, {SDL_SCANCODE_HOME, 36}, {SDL_SCANCODE_END, 35},
        {SDL_SCANCODE_INSERT, 45}, {SDL_SCANCODE_DELETE, 46}, {SDL_SCANCODE_SPACE, 32}, {SDL_SCANCODE_TAB, 9},
        {SDL_SCANCODE_ESCAPE, 27}, {SDL_SCANCODE_BACKSPACE, 8}, {SDL_SCANCODE_UP, 38}, {SDL_SCANCODE_RIGHT, 39},
        {SDL_SCANCODE_LEFT, 37}, {SDL_SCANCODE_DOWN, 40},
        {SDL_SCANCODE_LSHIFT, 0},  // modifiers take their own path
        {SDL_SCANCODE_F13, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ShellSDL_KeyForScancode(c.scancode), c.key) << SDL_GetScancodeName(c.scancode);
    // One below and one past the scancodes: both must answer 0 like a key without a code.
    EXPECT_EQ(ShellSDL_KeyForScancode(-1), 0);
    EXPECT_EQ(ShellSDL_KeyForScancode(SDL_NUM_SCANCODES), 0);
}

// The replay's way back: an engine code gives a scancode that maps to it.
TEST(SDLKeyMap, EngineCodesGiveAScancodeOfTheirKey) {
    EXPECT_EQ(ShellSDL_ScancodeForKey(39), SDL_SCANCODE_RIGHT);
    EXPECT_EQ(ShellSDL_ScancodeForKey(65), SDL_SCANCODE_A);
    EXPECT_EQ(ShellSDL_ScancodeForKey(48), SDL_SCANCODE_0);
    // Shift works in this direction only: 16 gives the left Shift, whose scancode gives 0 in the
    // table above.
    EXPECT_EQ(ShellSDL_ScancodeForKey(16), SDL_SCANCODE_LSHIFT);
    EXPECT_EQ(ShellSDL_ScancodeForKey(0), SDL_SCANCODE_UNKNOWN);
    EXPECT_EQ(ShellSDL_ScancodeForKey(250), SDL_SCANCODE_UNKNOWN);
    for (int32_t key = 1; key < 256; ++key) {
        const int32_t sc = ShellSDL_ScancodeForKey(key);
        // Codes without a key, such as 250, have nothing to compare. Codes up to 18 are left out
        // because the trip does not close for all of them: 16 would come back as 0.
        if (sc != SDL_SCANCODE_UNKNOWN && key > 18) {
            EXPECT_EQ(ShellSDL_KeyForScancode(sc), key) << key;
        }
    }
}

}  // namespace
