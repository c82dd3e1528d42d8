// SDL events to the view's input rules and the shell's window rules.
#include <SDL2/SDL.h>

#include "platform/message_box.h"
#include "platform/sdl/sdl_keymap.h"
#include "platform/sdl/sdl_shell.h"
#include "platform/shell.h"
#include "platform/view_input.h"
#include "platform/window_options.h"

namespace sdl_events_detail {

// A text event adds characters only for a new key press: a held key's
// repeats add none. Presses are counted, not flagged, because a second
// key-down may arrive before the first one's text (input methods, fast
// typing); each counted press admits one text event.
int32_t g_TextPending = 0;
// A press that never brings text leaves its count behind; the cap bounds how many later text
// events such leftovers can admit.
constexpr int32_t kMaxTextPending = 16;

// A key that may type text: a character key without control or command.
bool TypesText(const SDL_Keysym& k) {
    if ((k.mod & (KMOD_CTRL | KMOD_GUI)) != 0) return false;
    // SDL sets the scancode bit in the codes of keys without a character, such as arrows and
    // function keys. Codes below 32 are control keys such as Return (13) and Escape (27), and
    // Delete is 127, so it needs its own test.
    return (k.sym & SDLK_SCANCODE_MASK) == 0 && k.sym >= 32 && k.sym != SDLK_DELETE;
}

// On false neither output is written, so the caller may read them only after true.
bool Modifier(SDL_Scancode sc, ViewModifier* m, bool* right) {
    switch (sc) {
        case SDL_SCANCODE_LSHIFT: *m = kViewShift; *right = false; return true;
        case SDL_SCANCODE_RSHIFT: *m = kViewShift; *right = true; return true;
        case SDL_SCANCODE_LCTRL: *m = kViewControl; *right = false; return true;
        case SDL_SCANCODE_RCTRL: *m = kViewControl; *right = true; return true;
        case SDL_SCANCODE_LALT: *m = kViewOption; *right = false; return true;
        case SDL_SCANCODE_RALT: *m = kViewOption; *right = true; return true;
        case SDL_SCANCODE_LGUI: *m = kViewCommand; *right = false; return true;
        case SDL_SCANCODE_RGUI: *m = kViewCommand; *right = true; return true;
        default: return false;
    }
}

// The position is in window units, while the drawing may have more pixels than that on a dense
// display, so both sizes go along with it.
void MousePos(int32_t x, int32_t y) {
    SDL_Window* w = static_cast<SDL_Window*>(ShellSDL_Window());
    if (w == nullptr) return;
    int32_t ww = 0, wh = 0, dw = 0, dh = 0;
    // Without measured sizes SDL is asked directly.
    if (!ShellSDL_MeasuredSizes(&ww, &wh, &dw, &dh)) {
        SDL_GetWindowSize(w, &ww, &wh);
        SDL_GL_GetDrawableSize(w, &dw, &dh);
    }
    View_UpdateMousePos(x, y, ww, wh, dw, dh);
}

// Modifiers are handled first and reach the view even while a text-entry box is up. Other keys go
// either to the box or to the game, never to both.
void Key(const SDL_KeyboardEvent& k, bool down) {
    ViewModifier m;
    bool right = false;
    if (Modifier(k.keysym.scancode, &m, &right)) {
        if (k.repeat == 0) View_ModifierKey(m, right, down);
        return;
    }
    const int32_t key = ShellSDL_KeyForScancode(k.keysym.scancode);
    // 0 means the scancode has no engine key; such a key also admits no text.
    if (key == 0) return;
    // A text-entry box takes the keys; the paused game sees none of them.
    if (Message_TextEntryActive()) {
        if (!down) return;
        // Pressing A raises the count to 1 and its text event takes it back to 0. Each repeat sets
        // it to 0 again, so the text of a held key finds nothing owed and is dropped.
        if (k.repeat != 0) g_TextPending = 0;
        else if (TypesText(k.keysym) && g_TextPending < kMaxTextPending) ++g_TextPending;
        // Backspace repeats while held, as in any text field.
        if (k.repeat == 0 || key == 8) Message_TypeKey(key);
        return;
    }
    if (!down) {
        View_KeyUp(key);
        return;
    }
    // The view's answer decides whether this press may admit text and set the last character.
    const bool fresh = View_KeyDown(key);
    // A repeat means a key is held: text owed to earlier presses has come.
    if (k.repeat != 0) g_TextPending = 0;
    else if (fresh && TypesText(k.keysym) && g_TextPending < kMaxTextPending) ++g_TextPending;
    // Keys that type no text give no last character; backspace deletes.
    if (fresh) View_AppendToIOString(k.keysym.scancode == SDL_SCANCODE_BACKSPACE ? 127 : 0);
}

// One count admits the whole event, however many characters it holds, as an input method may send
// several at once.
void Text(const char* utf8) {
    if (g_TextPending <= 0) return;
    --g_TextPending;
    const auto* p = reinterpret_cast<const unsigned char*>(utf8);
    while (*p != 0) {
        uint32_t c = *p++;
        int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        // Keeps the payload bits of the lead byte. For C3 A9, extra is 1 and the mask 1F, so c
        // becomes 3; the next byte adds 29 hex and gives E9, the code point of é.
        if (extra > 0) c &= 0x3Fu >> extra;
        // The test for a continuation byte also fails on the terminating zero, so a sequence cut
        // short never reads past the end of the text.
        for (; extra > 0 && (*p & 0xC0) == 0x80; --extra) c = (c << 6) | (*p++ & 0x3Fu);
        if (Message_TextEntryActive()) Message_TypeCharacter(c);
        else View_AppendToIOString(static_cast<int32_t>(c));
    }
}

void Window(const SDL_WindowEvent& w) {
    // Runs ahead of the switch, so the shell hears of every window event, including the kinds
    // ignored below.
    ShellSDL_WindowChanged();
    switch (w.event) {
        // SDL follows the close of the last window with SDL_QUIT, so one close can ask for the
        // quit twice.
        case SDL_WINDOWEVENT_CLOSE: Shell_RequestQuit(); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: Shell_FocusChanged(true); break;
        case SDL_WINDOWEVENT_FOCUS_LOST: Shell_FocusChanged(false); break;
        case SDL_WINDOWEVENT_ENTER: Shell_MouseEntered(); break;
        case SDL_WINDOWEVENT_LEAVE: Shell_MouseExited(); break;
        // SDL sends this for any change of size, by the user or by the program, so
        // SDL_WINDOWEVENT_RESIZED needs no case of its own. data1 and data2 are the new width and
        // height.
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            ShellSDL_WindowNeedsRedraw();
            Shell_WindowResized(w.data1, w.data2);
            break;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_RESTORED: ShellSDL_WindowNeedsRedraw(); break;
        default: break;
    }
}

}  // namespace sdl_events_detail

// Text events still queued for earlier presses are dropped after this, until a new press is
// counted.
void ShellSDL_ResetTyping() { sdl_events_detail::g_TextPending = 0; }

void ShellSDL_HandleEvent(const void* event) {
    using namespace sdl_events_detail;
    const SDL_Event& e = *static_cast<const SDL_Event*>(event);
    switch (e.type) {
        case SDL_QUIT: Shell_RequestQuit(); break;
        case SDL_WINDOWEVENT: Window(e.window); break;
        case SDL_KEYDOWN: Key(e.key, true); break;
        case SDL_KEYUP: Key(e.key, false); break;
        case SDL_TEXTINPUT: Text(e.text.text); break;
        case SDL_MOUSEMOTION: MousePos(e.motion.x, e.motion.y); break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // The pointer is moved before the button is reported, so the click counts at its own
            // place even if no motion event came first.
            MousePos(e.button.x, e.button.y);
            // Buttons other than left and right are passed on as 0.
            const int32_t button = e.button.button == SDL_BUTTON_LEFT ? 1 : e.button.button == SDL_BUTTON_RIGHT ? 2 : 0;
            // The event carries no modifiers, so control is read from SDL's keyboard state at the
            // time of handling.
            View_MouseButton(button, e.type == SDL_MOUSEBUTTONDOWN, (SDL_GetModState() & KMOD_CTRL) != 0);
            break;
        }
        case SDL_MOUSEWHEEL: {
            // A flipped wheel reports the opposite sign; negating it makes -1 into 1, so both
            // settings scroll alike.
            const int32_t y = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
            View_ScrollWheel(y);
            break;
        }
        default: break;
    }
}

// SDL answers from its own record, which is as fresh as the last events it gathered.
void ShellSDL_ReadMousePosition() {
    int x = 0, y = 0;
    SDL_GetMouseState(&x, &y);
    sdl_events_detail::MousePos(x, y);
}

// The key goes through SDL's queue and takes effect when ShellSDL_PumpEvents hands it to Key, like
// a real one. A key without a scancode is dropped.
void ShellSDL_QueueKey(int32_t key, bool down) {
    const int32_t sc = ShellSDL_ScancodeForKey(key);
    if (sc == SDL_SCANCODE_UNKNOWN) return;
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.type = e.type;
    e.key.timestamp = SDL_GetTicks();
    SDL_Window* w = static_cast<SDL_Window*>(ShellSDL_Window());
    e.key.windowID = w != nullptr ? SDL_GetWindowID(w) : 0;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    // With repeat at 0, Key takes every queued key-down as a new press.
    e.key.repeat = 0;
    e.key.keysym.scancode = static_cast<SDL_Scancode>(sc);
    e.key.keysym.sym = SDL_GetKeyFromScancode(static_cast<SDL_Scancode>(sc));
    e.key.keysym.mod = KMOD_NONE;
    SDL_PushEvent(&e);
}

// Button 0 queues a motion and ignores `down`; 1 is the left button and any other value the right.
// The place is in window units, as in real events.
void ShellSDL_QueueMouse(int32_t x, int32_t y, int32_t button, bool down) {
    SDL_Window* w = static_cast<SDL_Window*>(ShellSDL_Window());
    SDL_Event e{};
    if (button == 0) {
        // The system pointer goes there too, so a later read of its place agrees.
        if (w != nullptr) SDL_WarpMouseInWindow(w, x, y);
        e.type = SDL_MOUSEMOTION;
        e.motion.timestamp = SDL_GetTicks();
        e.motion.windowID = w != nullptr ? SDL_GetWindowID(w) : 0;
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.timestamp = SDL_GetTicks();
        e.button.windowID = w != nullptr ? SDL_GetWindowID(w) : 0;
        e.button.button = button == 1 ? SDL_BUTTON_LEFT : SDL_BUTTON_RIGHT;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = x;
        e.button.y = y;
    }
    SDL_PushEvent(&e);
}

// Runs until the queue is empty, so events pushed while one is being handled are taken in the same
// call.
void ShellSDL_PumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) ShellSDL_HandleEvent(&e);
}
