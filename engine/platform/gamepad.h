// Gamepads: `LWGamePad` (buttons and axes as floats with their previous
// values, threshold, dead zone, motor speeds, description) in a table of pad
// slots, and the gamepad system that fills the slots each step from the
// controller feed. The feed is a back end (sdl/sdl_gamepads.cpp) reached
// through `g_GamepadFeed`; without one no controller is ever listed.
#pragma once
#include <cstdint>

constexpr int32_t kGamePadDescriptionSize = 512;
// Pads the engine creates itself: four slots of 23 buttons and 4 axes.
constexpr int32_t kGamePadDefaultSlots = 4;
constexpr int32_t kGamePadDefaultButtons = 23;
constexpr int32_t kGamePadDefaultAxes = 4;

// Flag bits of button and axis indices.
constexpr int32_t kGamePadAxisAsButton = 0x1000;   // button index names half an axis
constexpr int32_t kGamePadNegativeHalf = 0x2000;   // ... its negative half
constexpr int32_t kGamePadButtonAsAxis = 0x1000;   // axis index names a button
constexpr int32_t kGamePadInvertAxis = 0x8000;     // axis value times -1

// Asynchronous event sub-kind of pad connections.
constexpr int32_t kGamePadAsyncEvent = 75;

class LWGamePad {
public:
    LWGamePad();
    LWGamePad(int32_t buttons, int32_t axes);
    ~LWGamePad();
    LWGamePad(const LWGamePad&) = delete;
    LWGamePad& operator=(const LWGamePad&) = delete;

    void Clear();
    void SetDeviceId(const char* text);
    // Stores the flag; a change posts "gamepad discovered" or "gamepad lost".
    // A pad left not connected has its values zeroed.
    void SetConnected(bool connected);
    void UpdateCounts(int32_t buttons, int32_t axes);
    // Current values become the previous ones, then the given ones are copied in.
    void Update(const float* buttons, const float* axes);

    int32_t ButtonCount() const { return connected ? buttonCount : 0; }
    int32_t AxisCount() const { return connected ? axisCount : 0; }
    bool ButtonDown(int32_t b) const;
    bool ButtonPressed(int32_t b) const;
    bool ButtonReleased(int32_t b) const;
    float ButtonValue(int32_t b) const;
    float AxisValue(int32_t a) const;
    void SetMotorSpeeds(float left, float right);
    void SetColour(int32_t index, uint32_t colour);

    // Slot table.
    static void SetGamePadCount(int32_t n);
    static LWGamePad** ms_ppGamePads;
    static int32_t msGamePadCount;

    bool connected = false;
    int32_t buttonCount = 0;
    int32_t axisCount = 0;
    float* previousButtons = nullptr;
    float* buttons = nullptr;
    float* axes = nullptr;
    float* previousAxes = nullptr;
    float buttonThreshold = 0.5f;
    float axisDeadZone = 0.0f;
    float motorSpeeds[2] = {0.0f, 0.0f};
    char description[kGamePadDescriptionSize] = {};

private:
    // The value of a button index (plain or half axis), now or before.
    float RawButton(int32_t b, bool previous) const;
    int32_t SlotIndex() const;
    // A half axis, or a plain button below the count.
    bool NamesButton(int32_t b) const;
};

// The pad in a valid slot, or null.
LWGamePad* GamePad_Get(int32_t pad);

// One controller as the feed reads it in an update.
enum GamePadProfile : int32_t { kGamePadProfileNone = 0, kGamePadProfileStandard = 1, kGamePadProfileExtended = 2 };
struct GamePadReading {
    int32_t profile = kGamePadProfileNone;
    // Values 0..1 of A, B, X, Y, left and right shoulder, d-pad up, down,
    // left, right, left and right trigger.
    float a = 0, b = 0, x = 0, y = 0, shoulderL = 0, shoulderR = 0;
    float padUp = 0, padDown = 0, padLeft = 0, padRight = 0;
    float triggerL = 0, triggerR = 0;
    // Sticks -1..1, y down positive (up is negative).
    float leftX = 0, leftY = 0, rightX = 0, rightY = 0;
    // The start (pause) button went down since the previous read.
    bool pause = false;
    // The controller's own name (as the system's controller library names
    // it, e.g. "PS4 Controller"); null or empty: the profile's generic name.
    const char* name = nullptr;
};

// The controller feed: the controllers present, in the order they were
// attached. Do-nothing defaults: no controller.
struct GamepadFeed {
    // Starts the feed; false when it cannot run.
    bool (*start)() = nullptr;
    // Refreshes the list of controllers (attachments and removals).
    void (*poll)() = nullptr;
    int32_t (*count)() = nullptr;
    // Reads controller i of the list; false when there is none.
    bool (*read)(int32_t i, GamePadReading* out) = nullptr;
    void (*stop)() = nullptr;
};
extern GamepadFeed g_GamepadFeed;

// The engine's own pads: four slots of new, not connected pads.
void LoadGamepadLibrary();
// Once per step outside playback, after the latch.
void GamePadUpdate();
// Button and axis codes: below 32768 unchanged, gamepad constants translated
// for the slot's controller profile (-1 when they name nothing).
int32_t GamePadTranslateButton(int32_t pad, int32_t code);
int32_t GamePadTranslateAxis(int32_t pad, int32_t code);
// Destroys every pad and empties the slot table.
void GamePadQuit();
void ForgetAllGamePads();
// The profile that the last update found in a slot (0 when none).
int32_t GamePad_Profile(int32_t pad);
