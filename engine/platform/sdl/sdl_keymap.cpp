// SDL scancodes to engine key codes, by physical key.
#include "platform/sdl/sdl_keymap.h"

#include <SDL2/SDL_scancode.h>

#include <array>

namespace sdl_keymap_detail {

// One row of the table below: a physical key and the engine code it yields. Letters and the digit
// row have no rows, since Build() computes them.
struct Pair {
    SDL_Scancode scancode;
    int32_t key;
};

// Row order does not matter, as each row is stored at its own scancode. Two scancodes may share a
// code: both minus keys give 109, Return and keypad Enter give 13, Insert and Help give 45.
constexpr Pair kPairs[] = {
    // Main block punctuation.
    {SDL_SCANCODE_MINUS, 109}, {SDL_SCANCODE_EQUALS, 187}, {SDL_SCANCODE_RIGHTBRACKET, 221},
    {SDL_SCANCODE_LEFTBRACKET, 219}, {SDL_SCANCODE_APOSTROPHE, 222}, {SDL_SCANCODE_SEMICOLON, 186},
    {SDL_SCANCODE_BACKSLASH, 220}, {SDL_SCANCODE_COMMA, 188}, {SDL_SCANCODE_SLASH, 191},
    {SDL_SCANCODE_PERIOD, 190}, {SDL_SCANCODE_GRAVE, 192}, {SDL_SCANCODE_NONUSBACKSLASH, 10},
    // Keypad.
    {SDL_SCANCODE_KP_PERIOD, 110}, {SDL_SCANCODE_KP_MULTIPLY, 106}, {SDL_SCANCODE_KP_PLUS, 107},
    {SDL_SCANCODE_KP_DIVIDE, 111}, {SDL_SCANCODE_KP_MINUS, 109}, {SDL_SCANCODE_KP_ENTER, 13},
    {SDL_SCANCODE_KP_0, 96}, {SDL_SCANCODE_KP_1, 97}, {SDL_SCANCODE_KP_2, 98}, {SDL_SCANCODE_KP_3, 99},
    {SDL_SCANCODE_KP_4, 100}, {SDL_SCANCODE_KP_5, 101}, {SDL_SCANCODE_KP_6, 102}, {SDL_SCANCODE_KP_7, 103},
    {SDL_SCANCODE_KP_8, 104}, {SDL_SCANCODE_KP_9, 105}, {SDL_SCANCODE_NUMLOCKCLEAR, 144},
    // Navigation and editing.
    {SDL_SCANCODE_PAGEDOWN, 34}, {SDL_SCANCODE_PAGEUP, 33}, {SDL_SCANCODE_HOME, 36}, {SDL_SCANCODE_END, 35},
    {SDL_SCANCODE_INSERT, 45}, {SDL_SCANCODE_HELP, 45}, {SDL_SCANCODE_DELETE, 46}, {SDL_SCANCODE_RETURN, 13},
    {SDL_SCANCODE_SPACE, 32}, {SDL_SCANCODE_TAB, 9}, {SDL_SCANCODE_ESCAPE, 27}, {SDL_SCANCODE_BACKSPACE, 8},
    {SDL_SCANCODE_UP, 38}, {SDL_SCANCODE_RIGHT, 39}, {SDL_SCANCODE_LEFT, 37}, {SDL_SCANCODE_DOWN, 40},
    {SDL_SCANCODE_CAPSLOCK, 20}, {SDL_SCANCODE_PRINTSCREEN, 44}, {SDL_SCANCODE_SCROLLLOCK, 145},
    {SDL_SCANCODE_PAUSE, 19}, {SDL_SCANCODE_APPLICATION, 93},
    // Function keys: F11 and F12 are the engine's 128 and 129.
    {SDL_SCANCODE_F1, 112}, {SDL_SCANCODE_F2, 113}, {SDL_SCANCODE_F3, 114}, {SDL_SCANCODE_F4, 115},
    {SDL_SCANCODE_F5, 116}, {SDL_SCANCODE_F6, 117}, {SDL_SCANCODE_F7, 118}, {SDL_SCANCODE_F8, 119},
    {SDL_SCANCODE_F9, 120}, {SDL_SCANCODE_F10, 121}, {SDL_SCANCODE_F11, 128}, {SDL_SCANCODE_F12, 129},
};

std::array<int32_t, SDL_NUM_SCANCODES> Build() {
    // Value-initialised to zeros, so a scancode that nothing below fills reads as 0, the answer
    // for no code.
    std::array<int32_t, SDL_NUM_SCANCODES> t{};
    // Relies on SDL numbering A to Z without gaps: C is i = 2 and gets 67.
    for (int i = 0; i < 26; ++i) t[SDL_SCANCODE_A + i] = 65 + i;
    // SDL numbers the digit row 1..9 then 0.
    for (int i = 0; i < 9; ++i) t[SDL_SCANCODE_1 + i] = 49 + i;
    t[SDL_SCANCODE_0] = 48;
    for (const Pair& p : kPairs) t[p.scancode] = p.key;
    return t;
}

}  // namespace sdl_keymap_detail

int32_t ShellSDL_KeyForScancode(int32_t scancode) {
    // Built on the first call and only read afterwards.
    static const std::array<int32_t, SDL_NUM_SCANCODES> table = sdl_keymap_detail::Build();
    // Must come before the cast below, which would turn a negative scancode into a huge index.
    if (scancode < 0 || scancode >= SDL_NUM_SCANCODES) return 0;
    return table[static_cast<size_t>(scancode)];
}

int32_t ShellSDL_ScancodeForKey(int32_t key) {
    // The table holds no modifiers, so the search below would miss these three. The mapping is
    // one-way: ShellSDL_KeyForScancode gives 0 for the left shift scancode.
    switch (key) {
        case 16: return SDL_SCANCODE_LSHIFT;
        case 17: return SDL_SCANCODE_LCTRL;
        case 18: return SDL_SCANCODE_LALT;
        default: break;
    }
    // 0 marks empty slots and no entry is negative, so there is nothing to search for.
    if (key <= 0) return SDL_SCANCODE_UNKNOWN;
    // Ascending order settles shared codes by the lowest scancode: 109 returns the main block's
    // minus (45), not the keypad's (86).
    for (int32_t sc = 0; sc < SDL_NUM_SCANCODES; ++sc)
        if (ShellSDL_KeyForScancode(sc) == key) return sc;
    return SDL_SCANCODE_UNKNOWN;
}
