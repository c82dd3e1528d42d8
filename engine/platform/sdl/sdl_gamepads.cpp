// The controller feed over SDL2's game controller API. Devices are kept in
// the order they were attached: a removed device leaves the list and the
// later ones move up, so slot i is always the i-th device present. A device
// SDL has no controller mapping for is listed as an unrecognised controller.
#include <SDL2/SDL.h>

#include <vector>

#include "platform/gamepad.h"
#include "platform/sdl/sdl_shell.h"

namespace sdl_gamepads_detail {

// Feeds controller state to the engine through the function pointers in g_GamepadFeed. Start
// brings up SDL's controller subsystem, Poll then matches g_Devices to what is attached, and Count
// and Read work on that list without changing its order. A slot number therefore holds only until
// the next Poll. Stop closes the devices and shuts the subsystem down, after which Poll does
// nothing until Start succeeds again.
struct Device {
    SDL_JoystickID id;
    SDL_GameController* controller;  // null for a device without a mapping
    SDL_Joystick* joystick;
    bool startWasDown;
};

std::vector<Device> g_Devices;
bool g_Started = false;

float Axis(SDL_GameController* c, SDL_GameControllerAxis a) {
    const float v = static_cast<float>(SDL_GameControllerGetAxis(c, a)) / 32767.0f;
    // SDL's axes run from -32768 to 32767, so the lowest value divides to just under -1 and is
    // clamped.
    return v < -1.0f ? -1.0f : (v > 1.0f ? 1.0f : v);
}

float Button(SDL_GameController* c, SDL_GameControllerButton b) {
    return SDL_GameControllerGetButton(c, b) != 0 ? 1.0f : 0.0f;
}

// A controller owns the joystick got from it, so only one of the two is closed. Clearing both
// pointers makes a second Close harmless.
void Close(Device& d) {
    if (d.controller != nullptr) SDL_GameControllerClose(d.controller);
    else if (d.joystick != nullptr) SDL_JoystickClose(d.joystick);
    d.controller = nullptr;
    d.joystick = nullptr;
}

bool Start() {
    if (!g_Started) {
        // On failure g_Started stays false, so a later Start tries again.
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return false;
        g_Started = true;
    }
    return true;
}

void Poll() {
    if (!g_Started) return;
    // Refreshes the state that the attachment tests here and the later reads rely on.
    SDL_GameControllerUpdate();
    for (size_t i = 0; i < g_Devices.size();) {
        Device& d = g_Devices[i];
        if (SDL_JoystickGetAttached(d.joystick) == SDL_TRUE) {
            ++i;
            continue;
        }
        Close(d);
        // The next device moves into slot i, so i is not advanced. Close has to come first,
        // because d no longer refers to the removed device after this.
        g_Devices.erase(g_Devices.begin() + static_cast<std::ptrdiff_t>(i));
    }
    const int n = SDL_NumJoysticks();
    for (int index = 0; index < n; ++index) {
        // The index can shift as devices come and go; the instance id stays with a device while it
        // is attached, so known devices are matched by id.
        const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(index);
        bool known = false;
        for (const Device& d : g_Devices) known = known || d.id == id;
        if (known || id < 0) continue;
        Device d{id, nullptr, nullptr, false};
        if (SDL_IsGameController(index) == SDL_TRUE) {
            d.controller = SDL_GameControllerOpen(index);
            if (d.controller != nullptr) d.joystick = SDL_GameControllerGetJoystick(d.controller);
        } else {
            d.joystick = SDL_JoystickOpen(index);
        }
        // A device that could not be opened is left out, and the next Poll tries it again.
        if (d.joystick != nullptr) g_Devices.push_back(d);
    }
}

int32_t Count() { return static_cast<int32_t>(g_Devices.size()); }

bool Read(int32_t i, GamePadReading* out) {
    if (i < 0 || i >= Count()) return false;
    Device& d = g_Devices[static_cast<size_t>(i)];
    *out = GamePadReading{};
    SDL_GameController* c = d.controller;
    // Only the default values are reported, but true keeps the slot counted.
    if (c == nullptr) return true;  // listed, but unrecognised
    out->name = SDL_GameControllerName(c);
    const bool sticks = SDL_GameControllerHasAxis(c, SDL_CONTROLLER_AXIS_LEFTX) == SDL_TRUE &&
                        SDL_GameControllerHasAxis(c, SDL_CONTROLLER_AXIS_RIGHTX) == SDL_TRUE;
    out->profile = sticks ? kGamePadProfileExtended : kGamePadProfileStandard;
    out->a = Button(c, SDL_CONTROLLER_BUTTON_A);
    out->b = Button(c, SDL_CONTROLLER_BUTTON_B);
    out->x = Button(c, SDL_CONTROLLER_BUTTON_X);
    out->y = Button(c, SDL_CONTROLLER_BUTTON_Y);
    out->shoulderL = Button(c, SDL_CONTROLLER_BUTTON_LEFTSHOULDER);
    out->shoulderR = Button(c, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
    out->padUp = Button(c, SDL_CONTROLLER_BUTTON_DPAD_UP);
    out->padDown = Button(c, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    out->padLeft = Button(c, SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    out->padRight = Button(c, SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    // The start button stands for the pause handler: it fires on going down.
    const bool start = Button(c, SDL_CONTROLLER_BUTTON_START) != 0.0f;
    // Reading uses up the press: with start held over two reads, the first gives true and the
    // second false, until it is released and pressed again.
    out->pause = start && !d.startWasDown;
    d.startWasDown = start;
    // Without both sticks, the triggers and stick axes keep their defaults.
    if (sticks) {
        out->triggerL = Axis(c, SDL_CONTROLLER_AXIS_TRIGGERLEFT);
        out->triggerR = Axis(c, SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
        // SDL's y axes already grow downwards.
        out->leftX = Axis(c, SDL_CONTROLLER_AXIS_LEFTX);
        out->leftY = Axis(c, SDL_CONTROLLER_AXIS_LEFTY);
        out->rightX = Axis(c, SDL_CONTROLLER_AXIS_RIGHTX);
        out->rightY = Axis(c, SDL_CONTROLLER_AXIS_RIGHTY);
    }
    return true;
}

void Stop() {
    // Devices are closed while the subsystem is still up.
    for (Device& d : g_Devices) Close(d);
    g_Devices.clear();
    // SDL counts subsystem starts, so this quits only what Start brought up.
    if (g_Started) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    g_Started = false;
}

}  // namespace sdl_gamepads_detail

// Only sets the pointers; SDL is not called until the feed is started.
void ShellSDL_InstallGamepads() {
    using namespace sdl_gamepads_detail;
    g_GamepadFeed.start = Start;
    g_GamepadFeed.poll = Poll;
    g_GamepadFeed.count = Count;
    g_GamepadFeed.read = Read;
    g_GamepadFeed.stop = Stop;
}
